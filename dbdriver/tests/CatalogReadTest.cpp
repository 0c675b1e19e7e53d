// Catalog readers against a real SQLite file read as an Access-type database.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "OpenedCatalog.h"
#include "SchemaObjectSupport.h"
#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/OObj.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SKeys.h"
#include "dbdriver/SObjects.h"
#include "dbdriver/STables.h"
#include "dbdriver/STexts.h"

using namespace sorbix;

namespace {

// Gives each test two small tables in a fresh file, already opened through the driver.
class SqliteCatalog : public OpenedCatalog {
protected:
    // The tables are made before the driver opens the file. The primary key of Quotes is left
    // unnamed, so any name seen for it in a script was supplied by the reader.
    void SetUp() override {
        file.Exec("create table Quotes (Code varchar(20) not null, Price numeric(18,4) default 0 "
                  "not null, Qty int, primary key (Code))");
        file.Exec("create table Auto (Id integer primary key, Name varchar(10))");
        OpenOn(file.Path());
    }
    // Returns null both when no object has the name and when the object is not a table, so callers
    // assert before using it.
    STabDef* Table(const std::string& name) { return dynamic_cast<STabDef*>(Named(name)); }
};

} // namespace

TEST_F(SqliteCatalog, SilentFetchReadsTablesWithTheirColumns) {
    int32_t count = -1;
    // The mask 0x80 asks for tables, and the same mask is used again below so that the two fetches
    // can be compared.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    EXPECT_EQ(JoinNames(list), "Auto,Quotes");
    STabDef* quotes = Table("Quotes");
    ASSERT_NE(quotes, nullptr);
    // Read from SQLite, the objects take its own dialect.
    EXPECT_EQ(quotes->type, kSqliteTypeCode | CodeTable);
    EXPECT_EQ(quotes->ColumnNames(), (std::vector<std::string>{"Code", "Price", "Qty"}));
    std::string script;
    quotes->ScriptCreate(script, 0);
    // Compares only the first statement, cut just before its closing bracket; if that ending were
    // missing, find would give npos and the whole script would be compared. The unnamed key comes
    // back as PK_Quotes, and "int" as "INT".
    EXPECT_EQ(script.substr(0, script.find("\r\n)\r\n/\r\n")),
              "Create Table Quotes\r\n(\r\n\tCode varchar(20) Not Null, \r\n"
              "\tPrice numeric(18,4) Default 0 Not Null, \r\n\tQty INT, \r\n"
              "\tConstraint PK_Quotes Primary Key (Code)")
        << script;

    // A second silent fetch finds the same objects: nothing differs.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    // The count is of differences, not of objects read: two tables are fetched again and it is 0.
    // The list stays at two because the refetch must not add the same tables a second time.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.size(), 2u);
}

// Takes one table through both ways of duplicating it, the archive and CopyFrom, and holds each
// copy to IsEqual against the fetched original.
TEST_F(SqliteCatalog, TablesArchiveAndCopyWithTheirColumns) {
    int32_t count = -1;
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    STabDef* quotes = Table("Quotes");
    ASSERT_NE(quotes, nullptr);
    platform::Archive out;
    out.WriteObject(quotes);
    platform::Archive in(out.Buffer());
    // The object read back belongs to the caller, hence the unique_ptr.
    std::unique_ptr<platform::Serializable> read(in.ReadObject(nullptr));
    auto* copy = dynamic_cast<STabDef*>(read.get());
    ASSERT_NE(copy, nullptr);
    // Wrapping the literal in std::string compares the characters, not two pointers.
    EXPECT_EQ(copy->GetRuntimeClass()->name, std::string("STabDef"));
    EXPECT_EQ(copy->ColumnNames(), quotes->ColumnNames());
    EXPECT_EQ(copy->IsEqual(quotes), 1);

    STabDef cloned;
    // A default-constructed table has not come from a database, so its type code is set by hand
    // before the copy.
    cloned.SetDbType(kSqliteTypeCode);
    cloned.CopyFrom(quotes);
    EXPECT_EQ(cloned.IsEqual(quotes), 1);
}

TEST_F(SqliteCatalog, ViewsAreFetchedAndScriptedInTheEnginesForm) {
    file.Exec("create view Dear as select Code from Quotes where Price > 10");
    int32_t count = -1;
    // Here 0x200 asks for views alone, so Auto and Quotes must not appear in the list.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8200, nullptr), 1);
    ASSERT_EQ(JoinNames(list), "Dear");
    EXPECT_EQ(list.front()->type, kSqliteTypeCode | CodeView);
    std::string script;
    list.front()->ScriptCreate(script, 0);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The header is expected in the scripts' own form, not as typed in the statement above.
    EXPECT_EQ(script.rfind("Create View Dear As \r\n", 0), 0u) << script;
}

TEST(CatalogFactory, ServesTheReadersWithTheirCodesAndClassNames) {
    // The last two codes are sums: 257 is 0x101, so the column is 0x3101, and 259 is 0x103, so the
    // dependency is 0x3103. Both privilege codes share the class SPrivDef and differ in their
    // description.
    const FactoryCase cases[] = {
        {0x12000, "SSeqDef", "Sequence"},    {0x3001, "SSynDef", "Synonym"},
        {0x22002, "STabDef", "Table"},       {0x22004, "SViewDef", "View"},
        {0x300A, "SPrivDef", "Privilege"},   {0x300C, "SPrivDef", "Privilege Received"},
        {0x3000 | 257, "SColDef", "Column"}, {0x3000 | 259, "SDepDef", "Dependency"},
    };
    for (const auto& c : cases) {
        OObj* object = nullptr;
        ASSERT_EQ(NewObj(c.type, &object), 1) << c.type;
        // Takes ownership at once, so the object is freed whatever the checks below find.
        std::unique_ptr<OObj> owned(object);
        ExpectMadeAs(*object, c);
    }
}

TEST_F(SqliteCatalog, NamesNeverAddRestrictionsToSchemaRequests) {
    // Read as text, "/2Auto" would restrict the columns to those of the table Auto.
    file.Exec("create table \"Odd/2Auto\" (Only1 int)");
    file.Exec("create table \"#7\" (Seven int)");
    int32_t count = -1;
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    STabDef* odd = Table("Odd/2Auto");
    ASSERT_NE(odd, nullptr);
    // If the name were taken apart, the columns of Auto, Id and Name, would come back in place of
    // Only1.
    EXPECT_EQ(odd->ColumnNames(), std::vector<std::string>{"Only1"});
    STabDef* seven = Table("#7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->ColumnNames(), std::vector<std::string>{"Seven"});
}

TEST(CatalogViews, AViewStoredInSeveralRowsIsReadWhole) {
    TestDatabase file;
    file.Exec("create table Texts (View_Name varchar(20), Seq int, View_Definition text)");
    file.Exec("insert into Texts values ('Long', 1, 'create view Long as select '), "
              "('Long', 2, 'a from t'), ('Next', 1, 'create view Next as select 1')");
    file.Exec("create table OneRow (View_Name varchar(20), View_Definition text)");
    file.Exec("insert into OneRow values ('V', 'select 2'), ('W', 'select 3')");
    DDb db(0x22000);
    ASSERT_EQ(db.Init(file.Path(), "", ""), 1);
    ASSERT_EQ(db.Open(), 1);

    // The order matters: rows of one view must be adjacent and in Seq order, since the reader
    // joins consecutive pieces.
    auto rs = db.OpenRS("select * from Texts order by View_Name, Seq", 1, 0);
    ASSERT_TRUE(rs);
    SViewDef first, second;
    // A return of 0 tells the caller not to advance: the reader has used both rows of Long and
    // stands on Next. Advancing here as well would skip that view.
    EXPECT_EQ(first.LoadFromRow(*rs), 0); // it moved past its rows itself
    EXPECT_EQ(first.name, "Long");
    EXPECT_EQ(first.text, "create view Long as select a from t");
    EXPECT_EQ(second.LoadFromRow(*rs), 0);
    EXPECT_EQ(second.name, "Next");
    EXPECT_TRUE(rs->IsEOF());

    // Without Seq a row is one view and the caller moves on.
    auto plain = db.OpenRS("select * from OneRow order by View_Name", 1, 0);
    ASSERT_TRUE(plain);
    SViewDef one;
    // A return of 1 leaves the cursor on the row just read. The row of W follows so that a reader
    // that went on joining would show "select 2select 3".
    EXPECT_EQ(one.LoadFromRow(*plain), 1);
    EXPECT_EQ(one.text, "select 2");
}

TEST(CatalogValidity, OnlyTheOracleDialectAnswers) {
    TestDatabase file;
    // A table of the Oracle name, so only the dialect decides.
    file.Exec("create table User_Objects (Object_Name varchar(30), Object_Type varchar(20), "
              "Status varchar(10))");
    file.Exec("insert into User_Objects values ('PK_T', 'INDEX', 'VALID'), ('T_BI', "
              "'TRIGGER', 'VALID'), ('CK_T', 'CHECK', 'VALID')");
    DDb db(0x22000);
    ASSERT_EQ(db.Init(file.Path(), "", ""), 1);
    ASSERT_EQ(db.Open(), 1);
    SIndDef key;
    // The index carries its table's name in front, while the row in User_Objects holds only PK_T.
    key.name = "T.PK_T";
    SConDef check;
    check.name = "CK_T";
    STrigDef trigger;
    trigger.name = "T_BI";
    SViewDef view;
    view.name = "T_BI";
    // Every kind must return 0 and leave both strings as they were. The rows say VALID, so an
    // answer taken from them could not pass for "unset".
    for (OObj* object : std::initializer_list<OObj*>{&key, &check, &trigger, &view}) {
        std::string status = "unset", validity = "unset";
        EXPECT_EQ(object->GetValidity(&db, status, validity), 0) << object->name;
        EXPECT_EQ(status, "unset");
        EXPECT_EQ(validity, "unset");
    }
}

TEST_F(SqliteCatalog, TheEnginesOwnTablesAreLeftOut) {
    // For an autoincrement key SQLite keeps a table of its own, sqlite_sequence, in the same file,
    // and the insert gives it a row. It must not be listed beside the three user tables.
    file.Exec("create table Counted (Id integer primary key autoincrement, N int)");
    file.Exec("insert into Counted (N) values (1)");
    int32_t count = -1;
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    EXPECT_EQ(JoinNames(list), "Auto,Counted,Quotes");
}
