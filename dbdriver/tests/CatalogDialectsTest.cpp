// The SQL Server and Oracle catalog questions run as written on SQLite files that imitate the
// system tables and dictionary views they name (only the columns the questions use, rows made
// by hand), opened under the dialect's type code through a data-link file; the schema requests
// of those dialects go to the file's real tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SchemaObjectSupport.h"
#include "TestDatabase.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SKeys.h"
#include "dbdriver/SObjects.h"
#include "dbdriver/STables.h"
#include "dbdriver/STexts.h"

using namespace sorbix;

namespace {

// A derived fixture fills the SQLite file with tables named like the system's own and then calls
// Open with the dialect's code, which makes the driver put that dialect's questions to the file.
// Fetched objects gather in `list` and are released in TearDown, while the connection still
// exists.
class ImitatedCatalog : public ::testing::Test {
protected:
    // The link names the file, while the type code given to DDb chooses the dialect. A failed
    // ASSERT here counts as fatal for the calling SetUp as well, so gtest skips the test body.
    void Open(std::int32_t typeCode) {
        const std::string link = file.WriteDataLink(
            "dialect.udl", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.Path(), true);
        db = std::make_unique<DDb>(typeCode);
        ASSERT_EQ(db->Init(link, "", ""), 1);
        ASSERT_EQ(db->Open(), 1);
    }
    void TearDown() override { DeleteAllObjects(list); }
    // Returns the first object of that name, still held by `list`, or null. Tests check for null
    // before they dereference the result.
    OObj* Named(const std::string& name) {
        for (OObj* object : list)
            if (object->name == name)
                return object;
        return nullptr;
    }
    // Passes on only the text; the result code of ScriptCreate is dropped, so a script that failed
    // shows up as a difference in the text.
    std::string Script(OObj& object) {
        std::string out;
        object.ScriptCreate(out, 0);
        return out;
    }
    // Declared before `db` and therefore destroyed after it: the connection goes before its file
    // does.
    TestDatabase file;
    std::unique_ptr<DDb> db;
    ObjectList list;
};

// The rows are tied together by number. Object 10 is the table Quotes: parent_obj names it as the
// owner of constraints and triggers, syscolumns.id gives it its columns, and a column's xtype is
// looked up in systypes, where 231 is nvarchar.
class SqlServerCatalog : public ImitatedCatalog {
protected:
    void SetUp() override {
        // The real table the schema requests see, with its key.
        file.Exec("create table Quotes (Id int, Code varchar(20) not null, Price numeric(18,4) "
                  "not null, primary key (Code))");
        file.Exec("create table sysobjects (id int, name varchar(60), xtype varchar(2), "
                  "parent_obj int, status int)");
        file.Exec("create table syscolumns (id int, colid int, name varchar(60), xtype int, "
                  "length int, xprec int, xscale int, isnullable int, status int)");
        file.Exec("create table systypes (xusertype int, name varchar(30))");
        file.Exec("create table syscomments (id int, colid int, text varchar(200))");
        file.Exec("create table sysconstraints (constid int, colid int)");
        file.Exec("insert into systypes values (56, 'int'), (167, 'varchar'), (108, 'numeric'), "
                  "(231, 'nvarchar')");
        // The status 2048 marks a disabled trigger. TR_Quotes has it and TR_Audit does not, so
        // only the first may script a Disable statement.
        file.Exec("insert into sysobjects values (10, 'Quotes', 'U', 0, 0), "
                  "(20, 'DF_Quotes_Price', 'D', 10, 0), (21, 'CK_Quotes_Price', 'C', 10, 0), "
                  "(30, 'TR_Quotes', 'TR', 10, 2048), (31, 'TR_Audit', 'TR', 10, 0), "
                  "(40, 'LongView', 'V', 0, 0)");
        // Id has the identity bit 0x80; Code is nvarchar of length 40 (20 characters).
        file.Exec("insert into syscolumns values (10, 1, 'Id', 56, 4, 10, 0, 1, 128), "
                  "(10, 2, 'Code', 231, 40, 0, 0, 0, 0), (10, 3, 'Price', 108, 9, 18, 4, 0, 0)");
        // The texts of TR_Quotes and LongView are split over two rows numbered by colid. The first
        // piece ends with its own blank, so the pieces must be joined with nothing between them.
        file.Exec("insert into syscomments values (20, 1, '(0)'), (21, 1, '([Price] >= 0)'), "
                  "(30, 1, 'create trigger TR_Quotes on Quotes for insert as '), "
                  "(30, 2, 'select 1'), (31, 1, 'create trigger TR_Audit on Quotes for delete "
                  "as select 2'), (40, 1, 'create view LongView as select Code, '), "
                  "(40, 2, 'Price from Quotes')");
        // Ties the default 20 and the check 21 to column 3, Price; this is how the text '(0)'
        // finds the column it belongs to.
        file.Exec("insert into sysconstraints values (20, 3), (21, 3)");
        // What the loads by object id read besides.
        file.Exec("create table sysindexes (id int, indid int, name varchar(60), status int)");
        file.Exec("create table sysindexkeys (id int, indid int, colid int, keyno int)");
        file.Exec("create table sysforeignkeys (constid int, fkeyid int, rkeyid int, fkey int, "
                  "rkey int, keyno int)");
        file.Exec("insert into sysobjects values (11, 'PK_Quotes', 'K', 10, 0), "
                  "(50, 'Doubled', 'FN', 0, 0)");
        file.Exec("insert into sysindexes values (10, 1, 'PK_Quotes', 0)");
        // Column 2 of the table is Code, so index 1, PK_Quotes, has Code as its only key column.
        file.Exec("insert into sysindexkeys values (10, 1, 2, 1)");
        // The second piece is inserted before the first, so the function's text comes out right
        // only if the rows are read in the order of colid.
        file.Exec("insert into syscomments values (50, 2, 'return @x * 2'), "
                  "(50, 1, 'create function Doubled(@x int) returns int as ')");
        // Comes last, when the tables the questions name are all in place.
        Open(0x12000);
    }
};

} // namespace

TEST_F(SqlServerCatalog, TableReadWithIdentityDefaultAndKey) {
    // The caller owns the object found. Its script puts the rows together: status 128 gives
    // Identity, the 40 bytes of Code give Nvarchar(20), and the default row '(0)' gives Default 0
    // on Price.
    std::unique_ptr<OObj> quotes(db->FindObject(CodeTable, "Quotes"));
    ASSERT_TRUE(quotes);
    // The default constraint became the column's default and left the constraints.
    EXPECT_EQ(Script(*quotes),
              "Create Table [Quotes]\r\n(\r\n\t[Id] Int Identity, \r\n"
              "\t[Code] Nvarchar(20) Not Null, \r\n\t[Price] Numeric(18,4) Default 0 Not Null\r\n"
              ")\r\n/\r\n"
              "Alter Table Quotes Add Constraint PK_Quotes Primary Key ([Code])\r\n/\r\n"
              "Alter Table Quotes Add Constraint CK_Quotes_Price Check ([Price] >= 0)\r\n/\r\n");
    auto* table = dynamic_cast<STabDef*>(quotes.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->constraints.size(), 1u);
}

TEST_F(SqlServerCatalog, TriggersAndViewsSpanTheirCatalogRows) {
    std::int32_t count = -1;
    // Triggers and views.
    ASSERT_EQ(db->Fetch(list, count, 0x8000 | 0x100 | 0x200, nullptr), 1);
    // The names come back sorted, not in the order of the inserts: the view was added last and
    // TR_Audit after TR_Quotes.
    EXPECT_EQ(JoinNames(list), "LongView,TR_Audit,TR_Quotes");
    ASSERT_NE(Named("TR_Quotes"), nullptr);
    // The two pieces form one statement, and the disabled state follows as a statement of its own,
    // since the trigger's text cannot express it.
    EXPECT_EQ(Script(*Named("TR_Quotes")),
              "create trigger TR_Quotes on Quotes for insert as select 1\r\n/\r\n"
              "Alter Table Quotes Disable Trigger TR_Quotes\r\n/\r\n");
    EXPECT_EQ(Script(*Named("TR_Audit")),
              "create trigger TR_Audit on Quotes for delete as select 2\r\n/\r\n");
    ASSERT_NE(Named("LongView"), nullptr);
    EXPECT_EQ(Script(*Named("LongView")),
              "create view LongView as select Code, Price from Quotes\r\n/\r\n");
}

// Each object starts empty and is filled from its number in sysobjects: 10 is the table, 40 the
// view, 30 the trigger and 50 the function.
TEST_F(SqlServerCatalog, LoadsByObjectIdReadTheirOwnQueries) {
    auto table = Made<STabDef>(0x12000);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->LoadById(*db, "Quotes", 10), 1);
    EXPECT_EQ(table->ColumnNames(), (std::vector<std::string>{"Id", "Code", "Price"}));
    // The key comes from sysindexkeys, whose colid 2 is turned into the name of the table's second
    // column.
    EXPECT_EQ(table->PrimaryKeyColumns(), std::vector<std::string>{"Code"});
    // The default constraint gives the column its default and stays among the constraints.
    EXPECT_EQ(table->constraints.size(), 2u);
    std::string script;
    table->ScriptCreate(script, 0);
    // Only the Create Table statement is compared. The cut falls before its closing parenthesis,
    // the first one followed by a slash line, which leaves out whatever the constraints script
    // after it.
    EXPECT_EQ(script.substr(0, script.find(")\r\n/\r\n")),
              "Create Table [Quotes]\r\n(\r\n\t[Id] Int Identity, \r\n"
              "\t[Code] Nvarchar(20) Not Null, \r\n\t[Price] Numeric(18,4) Default 0 Not Null\r\n")
        << script;

    auto v = Made<SViewDef>(0x12000);
    ASSERT_EQ(v->LoadById(*db, "LongView", 40), 1);
    EXPECT_EQ(v->text, "create view LongView as select Code, Price from Quotes");

    auto t = Made<STrigDef>(0x12000);
    ASSERT_EQ(t->LoadById(*db, "TR_Quotes", 30), 1);
    EXPECT_EQ(t->body, "create trigger TR_Quotes on Quotes for insert as select 1");
    // Comes from the status 2048 of object 30.
    EXPECT_EQ(t->status, "DISABLED");

    auto f = Made<STextDef>(0x12000, CodeFunction);
    ASSERT_EQ(f->LoadById(*db, "Doubled", 50), 1);
    EXPECT_EQ(f->source, "create function Doubled(@x int) returns int as return @x * 2");
    // An id the catalog does not know leaves the name alone.
    auto n = Made<STextDef>(0x12000, CodeFunction);
    // An unknown id still answers 1, so the return value does not tell whether anything was found;
    // the empty `source` does.
    EXPECT_EQ(n->LoadById(*db, "Gone", 99), 1);
    EXPECT_EQ(n->source, "");
}

namespace {

// The rows are tied by name instead of by number: EMP links its columns, checks and trigger, and
// EMP_BI links the trigger to its source lines and to its validity.
class OracleCatalog : public ImitatedCatalog {
protected:
    void SetUp() override {
        file.Exec("create table user_Sequences (Sequence_Name varchar(30), Min_Value varchar(40), "
                  "Max_Value varchar(40), Increment_By varchar(10), Cycle_Flag varchar(1), "
                  "Order_Flag varchar(1), Last_Number varchar(40))");
        // S_ORDERS differs from the plain values only in its last number, 20, and its maximum is
        // 27 nines, which the script leaves out. S_DOWN counts down, has a real maximum of 1000
        // and cycles, so those three parts must appear in its script.
        file.Exec("insert into user_Sequences values ('S_ORDERS', '1', '" + std::string(27, '9') +
                  "', '1', 'N', 'N', '20'), "
                  "('S_DOWN', '1', '1000', '-1', 'Y', 'N', '1')");
        file.Exec("create table user_Synonyms (Synonym_Name varchar(30), Table_Owner "
                  "varchar(30), Table_Name varchar(30), Db_Link varchar(30))");
        // An empty link makes a local synonym; REMOTE has to appear after an @ in the script.
        file.Exec("insert into user_Synonyms values ('EMPS', 'SCOTT', 'EMP', ''), "
                  "('FAR', 'HR', 'DEPT', 'REMOTE')");
        file.Exec("create table User_Tab_Privs (Grantee varchar(30), Owner varchar(30), "
                  "Table_Name varchar(30), Grantor varchar(30), Privilege varchar(30), "
                  "Grantable varchar(3))");
        file.Exec("insert into User_Tab_Privs values ('CLERK', 'SCOTT', 'EMP', 'SCOTT', "
                  "'SELECT', 'YES')");
        file.Exec("create table User_triggers (Trigger_Name varchar(30), Table_Name "
                  "varchar(30), Status varchar(10))");
        file.Exec("create table user_source (Name varchar(30), Line int, Text varchar(200), "
                  "Type varchar(20))");
        file.Exec("insert into User_triggers values ('EMP_BI', 'EMP', 'DISABLED')");
        // The first source line carries its own line feed, which the script turns into \r\n, and
        // the text begins with the word TRIGGER.
        file.Exec("insert into user_source values ('EMP_BI', 1, 'TRIGGER EMP_BI BEFORE INSERT ON "
                  "EMP'||char(10), 'TRIGGER'), ('EMP_BI', 2, 'BEGIN NULL; END;', 'TRIGGER')");
        file.Exec("create table User_Tab_Columns (Table_Name varchar(30), Column_Name "
                  "varchar(30), Data_Type varchar(30), Data_Length int, Data_Precision int, "
                  "Data_Scale int, Column_ID int, Nullable varchar(1), Default_Length int, "
                  "Data_Default varchar(40))");
        // NUMBER takes its precision for the script, giving Number(10) and not 22, while VARCHAR2
        // takes its length, 30.
        file.Exec("insert into User_Tab_Columns values ('EMP', 'ID', 'NUMBER', 22, 10, 0, 1, "
                  "'N', 0, ''), ('EMP', 'NAME', 'VARCHAR2', 30, 0, 0, 2, 'Y', 0, '')");
        file.Exec("create table User_Constraints (Table_Name varchar(30), Constraint_Name "
                  "varchar(30), Constraint_Type varchar(1), Search_Condition varchar(200), "
                  "Status varchar(10), R_Constraint_Name varchar(30), Delete_Rule varchar(20))");
        // Two kinds of check: one with a name the system generated, which only repeats that ID is
        // not null, and one named by a user. The doubled quotes around X are stored as single
        // ones.
        file.Exec("insert into User_Constraints values ('EMP', 'SYS_C0012', 'C', "
                  "'\"ID\" IS NOT NULL', 'ENABLED', null, null), ('EMP', 'CK_NAME', 'C', "
                  "'NAME <> ''X''', 'ENABLED', null, null)");
        // Left without rows; it has to exist so that a question naming it can run.
        file.Exec("create table User_Cons_Columns (Constraint_Name varchar(30), Table_Name "
                  "varchar(30), Column_Name varchar(30), Position int)");
        file.Exec("create table User_Objects (Object_Name varchar(30), Object_Type varchar(20), "
                  "Status varchar(10))");
        // The type text matters as much as the name: EMP_BI is listed only as a trigger and PK_EMP
        // only as an index. The last name is stored with one quote, as O'NEIL.
        file.Exec("insert into User_Objects values ('EMP_BI', 'TRIGGER', 'INVALID'), ('PK_EMP', "
                  "'INDEX', 'VALID'), ('CK_NAME', 'CHECK', 'VALID'), ('O''NEIL', 'TRIGGER', "
                  "'VALID')");
        Open(0x3000);
    }
};

} // namespace

TEST_F(OracleCatalog, SequencesSynonymsGrantsAndTriggersFromTheirSourceLines) {
    std::int32_t count = -1;
    // Sequences, synonyms, triggers and privileges.
    ASSERT_EQ(db->Fetch(list, count, 0x8000 | 0x20 | 0x40 | 0x100 | 0x400, nullptr), 1);
    // The kinds follow one another as sequences, synonyms, trigger and privilege, each sorted by
    // name. A privilege has no name of its own in the catalog, so one is composed of owner, table,
    // grantee and right.
    EXPECT_EQ(JoinNames(list), "S_DOWN,S_ORDERS,EMPS,FAR,EMP_BI,SCOTT.EMP>CLERK=SELECT");
    // A script states only what departs from the default. S_DOWN says nothing of its start at 1 or
    // its minimum of 1, and S_ORDERS nothing of its increment. A Grantable of YES adds With Grant
    // Option, and the status DISABLED adds the Alter Trigger statement.
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"S_ORDERS", "Create Sequence S_ORDERS Start With 20\r\n/\r\n"},
        {"S_DOWN", "Create Sequence S_DOWN Increment By -1 Maxvalue 1000 Cycle\r\n/\r\n"},
        {"EMPS", "Create Synonym EMPS For SCOTT.EMP\r\n/\r\n"},
        {"FAR", "Create Synonym FAR For HR.DEPT @REMOTE\r\n/\r\n"},
        // The source's own first word is not written twice.
        {"EMP_BI", "Create or Replace TRIGGER EMP_BI BEFORE INSERT ON EMP\r\nBEGIN NULL; "
                   "END;\r\n/\r\nAlter Trigger EMP_BI Disable\r\n/\r\n"},
        {"SCOTT.EMP>CLERK=SELECT", "Grant SELECT On EMP To CLERK With Grant Option\r\n/\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Named(c.name), nullptr) << c.name;
        EXPECT_EQ(Script(*Named(c.name)), c.script) << c.name;
    }
}

TEST_F(OracleCatalog, SystemNamedChecksAreDescribedWithoutTheirName) {
    // The row holds nothing but the table's name, so the columns and checks that appear below must
    // have been looked up from it.
    auto row = db->OpenRS("select 'EMP' Table_Name", 1, 0);
    ASSERT_TRUE(row);
    auto emp = Made<STabDef>(0x3000);
    ASSERT_NE(emp, nullptr);
    emp->LoadFromRow(*row);
    std::string described;
    emp->Describe(described, 0);
    // The generated number is replaced by a fixed word: SYS_C0012 is described as SYS_Name, so two
    // databases that numbered the same check differently give the same text.
    EXPECT_NE(described.find("\t(C) SYS_Name\r\n\t\t\"ID\" IS NOT NULL\r\n"), std::string::npos)
        << described;
    // The engine's own not-null check is implied by the column and scripts nothing.
    EXPECT_EQ(Script(*emp), "Create Table EMP\r\n(\r\n\tID Number(10) Not Null, \r\n\tNAME "
                            "Varchar2(30)\r\n)\r\n/\r\nAlter Table EMP Add (Constraint CK_NAME "
                            "Check (NAME <> 'X'))\r\n/\r\n");
}

TEST_F(OracleCatalog, ValidityIsAskedByNameWithoutOwnerAndTypeText) {
    SIndDef key;
    // The part before the dot is dropped and PK_EMP is looked up among the indexes.
    key.name = "EMP.PK_EMP";
    SIndDef sameNameOtherType;
    // The name exists, but as a trigger; asked for as an index it must find nothing.
    sameNameOtherType.name = "EMP.EMP_BI";
    SConDef check;
    check.name = "CK_NAME";
    STrigDef trigger, lowerCase, quoted, injected, unknown;
    trigger.name = "EMP_BI";
    // Finds the same row as the upper-case name, so letter case must not matter to the lookup.
    lowerCase.name = "emp_bi";
    // The quote has to be doubled inside the question's text, or the literal would end after the
    // O.
    quoted.name = "O'NEIL";
    // The whole text must be compared as one name, which matches no row. If its quotes ended the
    // literal, the condition after them would hold for other rows and the answer would be 1.
    injected.name = "X') or ('1'='1";
    unknown.name = "NOWHERE";
    const struct {
        OObj* object;
        std::int32_t answer;
        const char* validity;
    } cases[] = {
        {&key, 1, "VALID"},       {&sameNameOtherType, 0, ""}, {&check, 1, "VALID"},
        {&trigger, 1, "INVALID"}, {&lowerCase, 1, "INVALID"},  {&quoted, 1, "VALID"},
        {&injected, 0, ""},       {&unknown, 0, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that an untouched output can be told from one set to an empty text.
        std::string status = "unset", validity = "unset";
        EXPECT_EQ(c.object->GetValidity(db.get(), status, validity), c.answer) << c.object->name;
        // Without a row both outputs are left as they were.
        EXPECT_EQ(status, c.answer ? "NA" : "unset") << c.object->name;
        EXPECT_EQ(validity, c.answer ? c.validity : "unset") << c.object->name;
    }
    std::string status, validity;
    // Without a database there is nothing to ask, and the answer is 0, as for an unknown name.
    EXPECT_EQ(trigger.GetValidity(nullptr, status, validity), 0);
}

TEST(OracleQuestions, TheIndexQuestionStaysAsWritten) {
    DDb db(0x3000);
    std::map<std::int32_t, std::string> columns;
    std::string text;
    // The question's text comes from the dialect object alone, so no open connection is needed.
    // SQLite could not run it anyway, since it has no (+) outer join; hence the text itself is
    // compared.
    auto dialect = CreateProvider(0x3000);
    ASSERT_TRUE(dialect);
    ASSERT_EQ(dialect->GetCatalogQuery(4, "EMP", text, columns), 1);
    // The comparison is exact, down to the two blanks after the last "where". In the question nvl
    // takes the constraint's type where there is one; otherwise translate maps the first letter of
    // the uniqueness, so UNIQUE gives X and NONUNIQUE gives I.
    EXPECT_EQ(text,
              "select c.Index_Name, c.Table_Name, c.Column_Name, c.Column_Length, "
              "c.Column_Position Ordinal_Position , x.R_Constraint_Name PK_Name, "
              "nvl(x.Constraint_type, translate(substr(uniqueness, 1, 1), 'UN', 'XI')) Index_Type "
              "from user_ind_columns c, user_indexes u, (select * from user_constraints ) x where "
              " c.index_name = x.Constraint_name (+) and c.index_name = u.index_name and "
              "c.Table_Name = 'EMP' order by c.table_name, c.index_name, c.column_position");
}
