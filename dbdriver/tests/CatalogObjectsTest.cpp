// The catalog keys, constraints, triggers and stored texts: scripts per dialect, names,
// orders, copies, archives, and reading from catalog rows of a real SQLite file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SchemaObjectSupport.h"
#include "TestDatabase.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SKeys.h"
#include "dbdriver/STexts.h"
#include "dbdriver/XKeys.h"
#include "platform/core/Text.h"

using namespace sorbix;

namespace {

// The low twelve bits of these codes are zero, which leaves room for an object code: kSql | 3 is
// how the factory test asks for an SQL Server index, and kAccess | CodeIndexColumn is the type of
// a copied column.
constexpr std::int32_t kOracle = 0x3000, kSql = 0x12000, kAccess = 0x22000;

// Builds a key in memory in the shape the catalog reader gives it, so a test can check scripts and
// copies with no database. The columns get their positions from the order of the list.
std::unique_ptr<SIndDef> Key(std::int32_t db, const std::string& table, const std::string& name,
                             const std::string& kind, std::initializer_list<const char*> cols) {
    auto key = Made<SIndDef>(db);
    key->tableName = table;
    // The key's own name carries its table as a prefix, as in "Quotes.PK_Quotes", while its
    // columns hold the bare index name. Scripts write the part after the table, so the expected
    // texts say PK_Quotes.
    key->name = table + "." + name;
    key->kind = kind;
    key->status = "ENABLED";
    // Positions count from 1, like the Ordinal_Position values in the catalog rows further down.
    std::int32_t position = 1;
    for (const char* c : cols) {
        auto* column = new SIndColDef;
        column->name = c;
        column->tableName = table;
        column->indexName = name;
        column->position = position++;
        key->columns.push_back(column);
    }
    return key;
}

// Fills in what the constraint tests share, with Lines as the table. The condition, column lists
// and delete rule stay as constructed, so a test sets those its kind needs before it asks for a
// script.
std::unique_ptr<SConDef> Constraint(std::int32_t db, const std::string& kind,
                                    const std::string& name) {
    auto c = Made<SConDef>(db);
    c->kind = kind;
    c->name = name;
    c->tableName = "Lines";
    c->status = "ENABLED";
    return c;
}

} // namespace

TEST(CatalogKeys, ScriptsFollowTheDialect) {
    const struct {
        std::int32_t db;
        const char* name;
        const char* kind;
        const char* status;
        const char* script;
    } cases[] = {
        {kSql, "PK_Quotes", "P", "ENABLED",
         "Alter Table Quotes Add Constraint PK_Quotes Primary Key ([Code])\r\n/\r\n"},
        {kSql, "UK_Quotes", "U", "DISABLED",
         "Alter Table Quotes Add Constraint UK_Quotes Unique ([Code]) Disable\r\n/\r\n"},
        // A system-generated name is left to the engine.
        {kOracle, "SYS_C0012", "P", "ENABLED",
         "Alter Table Quotes Add Primary Key (Code)\r\n/\r\n"},
        {kAccess, "ByCode", "X", "ENABLED", "Create Unique Index ByCode On Quotes (Code)\r\n/\r\n"},
        {kAccess, "ByCode", "I", "ENABLED", "Create Index ByCode On Quotes (Code)\r\n/\r\n"},
    };
    for (const auto& c : cases) {
        auto key = Key(c.db, "Quotes", c.name, c.kind, {"Code"});
        key->status = c.status;
        EXPECT_EQ(CreateScript(*key), c.script) << c.name << " " << c.kind;
    }
    auto pair = Key(kSql, "Quotes", "PK_Quotes", "P", {"Code", "Day"});
    EXPECT_EQ(CreateScript(*pair),
              "Alter Table Quotes Add Constraint PK_Quotes Primary Key ([Code],[Day])\r\n/\r\n");
    // A drop text is the bare statement, without the slash line that ends a create script.
    EXPECT_EQ(pair->GetDropText(), "Alter Table Quotes Drop Constraint PK_Quotes");
    std::string text;
    // Action 3 asks for the disabling statement, and the result 1 says that a text was written.
    // The blank at its end is part of the expected text.
    ASSERT_EQ(pair->GetEnableText(3, text), 1);
    EXPECT_EQ(text, "Alter Table Quotes Disable Constraint PK_Quotes ");
    auto index = Key(kAccess, "Quotes", "ByCode", "I", {"Code"});
    EXPECT_EQ(index->GetDropText(), "Drop Index ByCode");
    // A plain index has no enabled state to change, so the call answers 0. The variable still
    // holds the text of the earlier call, which is why only the answer is checked.
    EXPECT_EQ(index->GetEnableText(1, text), 0);
}

// Names from a catalog are data: whatever they hold, each stands as one quoted name and
// cannot end the statement or add to it.
TEST(CatalogKeys, HostileNamesStayNamesInEveryDialect) {
    // The blanks and semicolons make this a name that has to be quoted; a plain one such as Quotes
    // is written bare.
    const std::string table = "V2 RENAME TO GONE; DROP TABLE VICTIM; --";
    const struct {
        std::int32_t db;
        const char* kind;
        const char* script;
        const char* drop;
    } cases[] = {
        {kAccess, "I",
         "Create Index [ix]]; Drop Table X] On [V2 RENAME TO GONE; DROP TABLE VICTIM; --] "
         "([a]]b],[c\"d])\r\n/\r\n",
         "Drop Index [ix]]; Drop Table X]"},
        {kSql, "P",
         "Alter Table [V2 RENAME TO GONE; DROP TABLE VICTIM; --] Add Constraint "
         "[ix]]; Drop Table X] Primary Key ([a]]b],[c\"d])\r\n/\r\n",
         "Alter Table [V2 RENAME TO GONE; DROP TABLE VICTIM; --] Drop Constraint "
         "[ix]]; Drop Table X]"},
        {kOracle, "U",
         "Alter Table \"V2 RENAME TO GONE; DROP TABLE VICTIM; --\" Add Constraint "
         "\"ix]; Drop Table X\" Unique (\"a]b\",\"c\"\"d\")\r\n/\r\n",
         "Alter Table \"V2 RENAME TO GONE; DROP TABLE VICTIM; --\" Drop Constraint "
         "\"ix]; Drop Table X\""},
    };
    for (const auto& c : cases) {
        // Each dialect doubles just its own closing mark. In brackets a]b becomes [a]]b] and c"d
        // stays as it is; in Oracle's double quotes a]b stays and c"d becomes "c""d".
        auto key = Key(c.db, table, "ix]; Drop Table X", c.kind, {"a]b", "c\"d"});
        EXPECT_EQ(CreateScript(*key), c.script) << c.db;
        EXPECT_EQ(key->GetDropText(), c.drop) << c.db;
    }
    // Foreign keys: both lists and the referenced table.
    auto fk = Constraint(kOracle, "R", "FK 1");
    // A column text holds a table name followed by its columns in parentheses. The script takes
    // the two apart and quotes them separately, and the semicolon in "Id; x" does not split the
    // list: it stays one column name.
    fk->columnText = "Lines (Order Id)";
    fk->refColumnText = "Old Orders (Id; x)";
    EXPECT_EQ(CreateScript(*fk), "Alter Table Lines Add (Constraint \"FK 1\" Foreign Key "
                                 "(\"Order Id\") References \"Old Orders\" (\"Id; x\"))\r\n/\r\n");
}

// A key name made from the table's is cut at 30 characters, never inside one.
TEST(CatalogKeys, MadeNamesAreCutAtCharacters) {
    XIndDef source;
    source.name = "IX";
    // Thirty Arabic letters, each two bytes long in UTF-8. With the index name added the result
    // passes the limit, and a cut at 30 bytes would keep just 15 letters, so the length check
    // below tells characters from bytes.
    source.SetTableName("\u062c\u062f\u0648\u0644\u0627\u0644\u0623\u0633\u0639\u0627\u0631"
                        "\u0627\u0644\u064a\u0648\u0645\u064a\u0629\u0644\u0644\u0633\u0648"
                        "\u0642\u0627\u0644\u0645\u0627\u0644\u064a\u0629");
    SIndDef made;
    made.SetDbType(kSql);
    // The table name leads in the made name, so the cut falls on the end and the start still
    // matches the table.
    made.CopyFrom(&source);
    EXPECT_EQ(platform::CharLength(made.name), 30u) << made.name;
    EXPECT_EQ(platform::CharMid(made.name, 0, 29), platform::CharMid(source.GetTableName(), 0, 29));
}

// Covers the texts and names made from a key's kind. A unique index of kind X is still described
// with (I), and IsUnique is what tells it apart from a plain one.
TEST(CatalogKeys, DescriptionsNamesAndKindOrder) {
    auto unique = Key(kSql, "Quotes", "X1", "X", {"Code"});
    std::string text;
    unique->GetDescription(text);
    EXPECT_EQ(text, "(I) Quotes.X1");
    EXPECT_EQ(unique->IsUnique(), 1);

    // One set is passed to all the calls, because a name is unique only against those already
    // taken. The second index finds Quotes_IX in use and becomes Quotes_IX2; the primary key has
    // another ending, so Quotes_PK needs no number.
    NameSet names;
    auto first = Key(kSql, "Quotes", "a", "I", {"Code"});
    auto second = Key(kSql, "Quotes", "b", "I", {"Price"});
    auto primary = Key(kSql, "Quotes", "c", "P", {"Code"});
    ASSERT_EQ(first->MakeUniqueName(names), 1);
    ASSERT_EQ(second->MakeUniqueName(names), 1);
    ASSERT_EQ(primary->MakeUniqueName(names), 1);
    EXPECT_EQ(first->name, "Quotes_IX");
    EXPECT_EQ(second->name, "Quotes_IX2");
    EXPECT_EQ(primary->name, "Quotes_PK");
    // Renaming a key must reach its columns as well, since each of them holds the index name in a
    // field of its own.
    EXPECT_EQ(static_cast<XIndColDef*>(second->columns.front())->indexName, "Quotes_IX2");
    SIndDef empty;
    // The ending of a made name comes from the kind, so a key without one gets no name and the
    // call answers 0.
    empty.kind.clear();
    EXPECT_EQ(empty.MakeUniqueName(names), 0);

    // The list holds plain pointers, so this vector keeps the keys alive while they are being
    // sorted.
    std::vector<std::unique_ptr<SIndDef>> owned;
    ObjectList list;
    for (const char* kind : {"I", "P", "X", "U", "P"}) {
        owned.push_back(Key(kSql, "T", kind, kind, {"A"}));
        list.push_back(owned.back().get());
    }
    // The call sorts the list it is given, not the key it is called on, and answers 5, the number
    // of members. Primary keys come first, then U, X and I.
    EXPECT_EQ(owned.front()->OrderKinds(list), 5);
    std::string order;
    for (OObj* member : list)
        order += static_cast<SIndDef*>(member)->kind;
    EXPECT_EQ(order, "PPUXI");
}

TEST(CatalogKeys, CopiesWithinAndAcrossFamilies) {
    auto source = Key(kSql, "Quotes", "PK_Quotes", "P", {"Code"});
    auto same = Made<SIndDef>(kAccess);
    same->CopyFrom(source.get());
    // The two keys belong to different databases and still compare equal, so the database type
    // takes no part in the comparison.
    EXPECT_EQ(same->IsEqual(source.get()), 1);
    ASSERT_EQ(same->columns.size(), 1u);
    // The copied column takes the database of the key it now belongs to, not that of its source.
    EXPECT_EQ(same->columns.front()->type, kAccess | CodeIndexColumn);

    // A source of the general class gets converted on the way: the table name is put before the
    // key name with an underscore, a blank kind becomes "Index", the status becomes ENABLED and
    // the blank in a column name turns into an underscore.
    XIndDef generic;
    generic.name = "PK1";
    generic.tableName = "QUOTES";
    generic.kind = " ";
    auto* column = new XIndColDef;
    column->name = "Trade Code";
    generic.columns.push_back(column);
    auto copy = Made<SIndDef>(kSql);
    copy->CopyFrom(&generic);
    EXPECT_EQ(copy->name, "QUOTES_PK1");
    EXPECT_EQ(copy->kind, "Index");
    EXPECT_EQ(copy->status, "ENABLED");
    ASSERT_EQ(copy->columns.size(), 1u);
    EXPECT_EQ(copy->columns.front()->name, "Trade_Code");
    // The columns have to be made anew in the target's class; taking over the XIndColDef objects
    // would leave a key with columns of the wrong family.
    EXPECT_EQ(copy->columns.front()->GetRuntimeClass()->name, std::string("SIndColDef"));

    // "QUOTES_" and forty letters make 47 characters, which the copy cuts to 30.
    generic.name = std::string(40, 'n');
    copy = Made<SIndDef>(kSql);
    copy->CopyFrom(&generic);
    EXPECT_EQ(copy->name.size(), 30u);
}

TEST(CatalogConstraints, DescriptionsAndScriptsPerDialect) {
    const struct {
        std::int32_t db;
        const char* kind;
        const char* name;
        const char* description;
        const char* script;
    } cases[] = {
        {kAccess, "C", "CK_Lines_1", "Check Qty > 0",
         "Alter Table Lines Add Constraint CK_Lines_1 Check (Qty > 0)\r\n/\r\n"},
        {kAccess, "D", "DF_Qty", "Default (1)",
         "Alter Table Lines Add Constraint DF_Qty Qty Default 1\r\n/\r\n"},
        {kOracle, "C", "SYS_C0012", "Qty > 0", "Alter Table Lines Add (Check (Qty > 0))\r\n/\r\n"},
        {kSql, "C", "CK_Qty", "Check Qty > 0",
         "Alter Table Lines Add Constraint CK_Qty Check Qty > 0\r\n/\r\n"},
    };
    for (const auto& c : cases) {
        auto con = Constraint(c.db, c.kind, c.name);
        // The default is given in parentheses: the description keeps them as "Default (1)", while
        // the script drops them and writes "Default 1".
        con->condition = c.kind[0] == 'D' ? "(1)" : "Qty > 0";
        con->columnText = "Qty";
        std::string text;
        con->GetDescription(text);
        EXPECT_EQ(text, c.description) << c.name;
        EXPECT_EQ(CreateScript(*con), c.script) << c.name;
    }

    // A name the engine made up is replaced by the fixed word SYS_Name in the description, and the
    // create script above leaves it out altogether.
    auto system = Constraint(kOracle, "C", "SYS_C0012");
    system->condition = "Qty > 0";
    std::string described;
    system->Describe(described, 0);
    EXPECT_EQ(described, "(C) SYS_Name\r\n\tQty > 0\r\n");

    auto hidden = Constraint(kAccess, "C", "CK");
    // A hidden constraint writes no script. The answer 0 and the untouched text let a caller tell
    // this from a script that was written.
    hidden->OOBJ::SetFlags(FlagHidden, 1);
    std::string nothing;
    EXPECT_EQ(hidden->ScriptCreate(nothing, 0), 0);
    EXPECT_EQ(nothing, "");
}

// Of the two delete rules only CASCADE adds a clause; NO ACTION is left unwritten. Order Items
// needs brackets because of its blank, whereas Orders stands bare.
TEST(CatalogConstraints, ForeignKeysQuoteTheReferencedTableWhereItNeedsIt) {
    const struct {
        const char* refTable;
        const char* rule;
        const char* script;
    } cases[] = {
        {"Orders", "CASCADE",
         "Alter Table Lines Add Constraint FK_Lines_1 Foreign Key (OrderId, Line) References "
         "Orders (Id, Line) On Delete Cascade\r\n/\r\n"},
        {"Order Items", "NO ACTION",
         "Alter Table Lines Add Constraint FK_Lines_1 Foreign Key (OrderId, Line) References "
         "[Order Items] (Id, Line)\r\n/\r\n"},
    };
    for (const auto& c : cases) {
        auto fk = Constraint(kAccess, "R", "FK_Lines_1");
        fk->columnText = "Lines (OrderId, Line)";
        fk->refTable = c.refTable;
        fk->refColumnText = std::string(c.refTable) + " (Id, Line)";
        fk->deleteRule = c.rule;
        EXPECT_EQ(CreateScript(*fk), c.script) << c.refTable;
        std::string table, owner;
        // Starts at -1 so that the 0 expected below shows the call really set it.
        std::int32_t other = -1;
        ASSERT_EQ(fk->GetReferencedTable(table, owner, other), 1);
        EXPECT_EQ(table, c.refTable);
        EXPECT_EQ(other, 0);
    }
    // SQL Server writes the lists in brackets.
    auto fk = Constraint(kSql, "R", "FK_Lines_1");
    fk->columnText = "Lines (OrderId)";
    fk->refColumnText = "Orders (Id)";
    EXPECT_EQ(CreateScript(*fk),
              "Alter Table Lines Add Constraint FK_Lines_1 Foreign Key ([OrderId]) "
              "References Orders ([Id])\r\n/\r\n");
}

// Only a check, of kind C or CHECK, whose whole condition is "name IS NOT NULL" gives a column.
// Outer parentheses and the quotes around the name are taken off, and doubled marks inside it
// become single. In "([a]]b) ] IS NOT NULL)" the parenthesis and blank within the brackets belong
// to the name, which leaves "a]b) ".
TEST(CatalogConstraints, NotNullChecksNameTheirColumn) {
    const struct {
        const char* kind;
        const char* condition;
        int answer;
        const char* column;
    } cases[] = {
        {"C", "([Price] IS NOT NULL)", 1, "Price"},
        {"C", "id IS NOT NULL", 1, "id"},
        {"CHECK", "\"Qty\" IS NOT NULL", 1, "Qty"},
        {"CHECK", "((\"كمية\" IS NOT NULL))", 1, "كمية"}, // a name of Arabic letters only
        {"C", "كمية IS NOT NULL", 1, "كمية"},
        // Names are kept byte for byte: the engine writes its own checks with the bare name.
        {"CHECK", "col X/3VIEW/ IS NOT NULL", 1, "col X/3VIEW/"},
        {"CHECK", "_x IS NOT NULL", 1, "_x"},
        {"CHECK", "1st IS NOT NULL", 1, "1st"},
        {"CHECK", "\"a\"\"b\" IS NOT NULL", 1, "a\"b"},
        {"C", "([a]]b) ] IS NOT NULL)", 1, "a]b) "},
        {"C", "Price > 0", 0, ""},
        {"C", " IS NOT NULL", 0, ""}, // nothing before it
        {"D", "x IS NOT NULL", 0, ""},
    };
    for (const auto& c : cases) {
        auto con = Constraint(kAccess, c.kind, "CK");
        con->condition = c.condition;
        std::string column;
        EXPECT_EQ(con->GetNotNullColumn(column), c.answer) << c.condition;
        // Where the answer is 0 the column stays empty, so a refused condition leaves no half-read
        // name behind.
        EXPECT_EQ(column, c.column) << c.condition;
    }
}

// Copying from the general class also cleans names inside a column text: Order Id becomes
// Order_Id, while the table and parentheses around it stay. The missing status is filled in as
// ENABLED.
TEST(CatalogConstraints, CopiesKeepKindAndCondition) {
    XConDef generic;
    generic.name = "CK_Qty";
    generic.kind = "C";
    generic.condition = "Qty > 0";
    generic.tableName = "Lines";
    generic.columnText = "Lines (Order Id)";
    auto copy = Made<SConDef>(kAccess);
    copy->CopyFrom(&generic);
    EXPECT_EQ(copy->kind, "C");
    EXPECT_EQ(copy->condition, "Qty > 0");
    EXPECT_EQ(copy->columnText, "Lines (Order_Id)");
    EXPECT_EQ(copy->status, "ENABLED");

    auto source = Constraint(kSql, "R", "FK_Lines_1");
    source->columnText = "Lines (OrderId)";
    source->refColumnText = "Orders (Id)";
    source->refTable = "Orders";
    source->deleteRule = "CASCADE";
    auto same = Made<SConDef>(kAccess);
    same->CopyFrom(source.get());
    EXPECT_EQ(same->IsEqual(source.get()), 1);
    // A change of the delete rule alone is enough to make two foreign keys differ.
    source->deleteRule = "NO ACTION";
    EXPECT_EQ(same->IsEqual(source.get()), 0);
}

// Each object is written and read back, and the class name of the result is checked as well as its
// content. A general class in its place could hold the same fields but would lose the dialect
// scripts.
TEST(CatalogObjects, ArchivesRoundTripWithTheirClassNames) {
    auto key = Key(kSql, "Quotes", "PK_Quotes", "P", {"Code", "Day"});
    auto keyCopy = RoundTrip(*key);
    ASSERT_TRUE(keyCopy);
    EXPECT_EQ(keyCopy->GetRuntimeClass()->name, std::string("SIndDef"));
    keyCopy->SetDbType(kSql);
    EXPECT_EQ(keyCopy->IsEqual(key.get()), 1);
    EXPECT_EQ(keyCopy->columns.back()->GetRuntimeClass()->name, std::string("SIndColDef"));

    // The name mixes Latin letters, quotation marks outside ASCII and an Arabic letter, so it
    // returns equal only if its bytes pass through the archive unchanged.
    auto fk = Constraint(kAccess, "R", "FK «ز»");
    fk->columnText = "Lines (OrderId)";
    fk->refColumnText = "Orders (Id)";
    fk->deleteRule = "CASCADE";
    auto fkCopy = RoundTrip(*fk);
    ASSERT_TRUE(fkCopy);
    EXPECT_EQ(fkCopy->GetRuntimeClass()->name, std::string("SConDef"));
    fkCopy->SetDbType(kAccess);
    EXPECT_EQ(fkCopy->IsEqual(fk.get()), 1);

    STrigDef trigger;
    trigger.name = "TR";
    trigger.tableName = "Quotes";
    trigger.status = "ENABLED";
    // The line break inside the body has to come back exactly, since the comparison below covers
    // the whole trigger.
    trigger.body = "create trigger TR on Quotes for insert as\r\nselect 1";
    auto triggerCopy = RoundTrip(trigger);
    ASSERT_TRUE(triggerCopy);
    EXPECT_EQ(triggerCopy->GetRuntimeClass()->name, std::string("STrigDef"));
    EXPECT_EQ(triggerCopy->IsEqual(&trigger), 1);

    SPkgbDef body;
    body.name = "P";
    body.source = "package body P is end;";
    auto bodyCopy = RoundTrip(body);
    ASSERT_TRUE(bodyCopy);
    EXPECT_EQ(bodyCopy->GetRuntimeClass()->name, std::string("SPkgbDef"));
    EXPECT_EQ(bodyCopy->source, body.source);
}

// The factory picks the class from the object code in the low bits, with the database code added
// by OR. The same code 3 therefore means an index whichever database stands above it.
TEST(CatalogObjects, TheFactoryServesKeysTriggersAndStoredTexts) {
    const FactoryCase cases[] = {
        {kSql | 3, "SIndDef", "Index"},
        {kSql | 256, "SIndColDef", "Index Column"},
        {kSql | 258, "SConDef", "Check"},
        {kOracle | 5, "SFuncDef", "Function"},
        {kOracle | 6, "SProcDef", "Procedure"},
        {kOracle | 7, "SPkgDef", "Package"},
        {kOracle | 8, "SPkgbDef", "Package Body"},
        {kOracle | 9, "STrigDef", "Trigger"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<OObj> object(NewSchemaObject(c.type));
        ASSERT_TRUE(object) << c.type;
        ExpectMadeAs(*object, c);
    }
    std::unique_ptr<OObj> body(NewSchemaObject(kOracle | 8));
    // A package body differs from a function here: it does not keep its dependents, while a
    // function keeps them and must also be put in dependency order.
    EXPECT_EQ(body->KeepsDependents(), 0);
    std::unique_ptr<OObj> function(NewSchemaObject(kOracle | 5));
    EXPECT_EQ(function->KeepsDependents(), 1);
    EXPECT_EQ(function->NeedsDependencyOrder(), 1);
}

// What a catalog stores decides what has to be added. SQL Server keeps the full create statement,
// so nothing is; Oracle's text starts at the word PROCEDURE and gets "Create Or Replace"; Access
// keeps the bare query, so the whole head is built from the object's name.
TEST(CatalogTexts, StoredTextsAndTriggersAreWrittenAsTheDialectAsks) {
    const struct {
        std::int32_t db;
        const char* source;
        const char* script;
    } texts[] = {
        {kSql, "create procedure P as select 1", "create procedure P as select 1\r\n/\r\n"},
        {kOracle, "PROCEDURE P IS BEGIN NULL; END;",
         "Create Or Replace PROCEDURE P IS BEGIN NULL; END;\r\n/\r\n"},
        {kAccess, "select * from T", "Create Procedure P As select * from T\r\n/\r\n"},
    };
    for (const auto& c : texts) {
        auto p = Made<SProcDef>(c.db);
        p->name = "P";
        p->source = c.source;
        EXPECT_EQ(CreateScript(*p), c.script) << c.db;
    }

    // The create statement says nothing of the state, so a disabled trigger needs a second
    // statement after it, which names the table too.
    auto disabled = Made<STrigDef>(kSql);
    disabled->name = "TR";
    disabled->tableName = "Quotes";
    disabled->status = "DISABLED";
    disabled->body = "create trigger TR on Quotes for insert as select 1";
    EXPECT_EQ(CreateScript(*disabled), "create trigger TR on Quotes for insert as select 1\r\n/\r\n"
                                       "Alter Table Quotes Disable Trigger TR\r\n/\r\n");
    // The body starts at the trigger's name, so the script puts just the leading words before it.
    // Adding the name again would write it twice.
    auto oracle = Made<STrigDef>(kOracle);
    oracle->name = "TR";
    oracle->status = "ENABLED";
    oracle->body = "TR BEFORE INSERT ON EMP BEGIN NULL; END;";
    EXPECT_EQ(CreateScript(*oracle),
              "Create or Replace Trigger TR BEFORE INSERT ON EMP BEGIN NULL; END;\r\n/\r\n");
    auto access = Made<STrigDef>(kAccess);
    access->name = "TR";
    access->status = "ENABLED";
    access->body = "TR after insert on T begin end";
    EXPECT_EQ(CreateScript(*access), "Create Trigger TR after insert on T begin end\r\n/\r\n");
}

// Catalog rows as the readers see them, from tables of a SQLite file (varchar columns: a
// long text column reads once per row, as from a stream).
class CatalogRows : public ::testing::Test {
protected:
    // The type code given here decides which dialect the readers follow, whatever file lies behind
    // the link. Init must come before Open, as it takes in the link. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Open(std::int32_t typeCode) {
        db = std::make_unique<DDb>(typeCode);
        const std::string link = file.WriteDataLink(
            "rows.udl", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.Path(), false);
        ASSERT_EQ(db->Init(link, "", ""), 1);
        ASSERT_EQ(db->Open(), 1);
    }
    // A null row set is reported here but still returned, because ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<DRset> Rows(const std::string& sql) {
        auto rs = db->OpenRS(sql, 1, 0);
        EXPECT_TRUE(rs);
        return rs;
    }
    // Members are destroyed in reverse order, so the connection declared after the file is closed
    // before the file goes away.
    TestDatabase file;
    std::unique_ptr<DDb> db;
};

TEST_F(CatalogRows, IndexesReadTheirRowsTogetherInPositionOrder) {
    file.Exec("create table Ix (Table_Name varchar(200), Index_Name varchar(200), Primary_Key "
              "varchar(200), "
              "\"Unique\" varchar(200), Column_Name varchar(200), Ordinal_Position int)");
    // The flags come as text in two spellings, 'False' and '0', and both must read as no. Index A
    // has its second column in the first row, which tests the sorting by position.
    file.Exec("insert into Ix values ('T', 'A', 'False', 'True', 'y', 2), "
              "('T', 'A', 'False', 'True', 'x', 1), ('T', 'B', 'True', 'True', 'id', 1), "
              "('T', 'C', '0', '0', 'z', 1)");
    file.Exec("create table Typed (Table_Name varchar(200), Index_Name varchar(200), Index_Type "
              "varchar(200), "
              "Column_Name varchar(200), Ordinal_Position int)");
    file.Exec("insert into Typed values ('T', 'I1', 'X', 'x', 1)");
    Open(kAccess);
    auto rs = Rows("select * from Ix");
    ASSERT_TRUE(rs);
    // "Unique" alone gives U; the columns come in position order, whatever the row order.
    const char* expected[][2] = {{"U", "x,y"}, {"P", "id"}, {"I", "z"}};
    for (const auto& e : expected) {
        SIndDef index;
        // An index may span several rows, so the reader goes on until the name changes and answers
        // 0. A caller that moved on after this would skip the first row of the next index.
        EXPECT_EQ(index.LoadFromRow(*rs), 0); // it moved past its rows itself
        EXPECT_EQ(index.kind, e[0]);
        EXPECT_EQ(JoinNames(index.columns), e[1]);
        EXPECT_EQ(index.status, "ENABLED");
    }
    EXPECT_TRUE(rs->IsEOF());

    auto again = Rows("select * from Ix");
    SIndDef a;
    a.LoadFromRow(*again);
    EXPECT_EQ(a.name, "T.A");
    // This key was given no database type, so its columns carry the bare object code.
    EXPECT_EQ(a.columns.front()->type, CodeIndexColumn);

    // With an Index_Type column present the kind is taken from it as it stands, instead of being
    // worked out from the two flags.
    auto typed = Rows("select * from Typed");
    SIndDef t;
    t.LoadFromRow(*typed);
    EXPECT_EQ(t.kind, "X");
}

TEST_F(CatalogRows, ForeignKeysCollectTheirColumnsByOrdinal) {
    file.Exec("create table Fk (FK_Table_Name varchar(200), FK_Name varchar(200), PK_Table_Name "
              "varchar(200), "
              "PK_Name varchar(200), FK_Column_Name varchar(200), Ordinal int, Delete_Rule "
              "varchar(200))");
    // Line comes first in the rows but has ordinal 2, so the text must read "Lines (OrderId,
    // Line)". The third row has another name and ends the first key.
    file.Exec("insert into Fk values ('Lines', 'F1', 'Orders', 'PK', 'Line', 2, 'CASCADE'), "
              "('Lines', 'F1', 'Orders', 'PK', 'OrderId', 1, 'CASCADE'), "
              "('Lines', 'F2', 'Parts', 'PK', 'Part', 1, 'NO ACTION')");
    Open(kAccess);
    auto rs = Rows("select * from Fk");
    ASSERT_TRUE(rs);
    SConDef first;
    // These rows have no column for the constraint type, so the kind is set before loading to say
    // that they describe foreign keys.
    first.kind = "R";
    first.LoadFromRow(*rs);
    EXPECT_EQ(first.name, "F1");
    EXPECT_EQ(first.columnText, "Lines (OrderId, Line)");
    EXPECT_EQ(first.refTable, "Orders");
    EXPECT_EQ(first.deleteRule, "CASCADE");
    EXPECT_EQ(first.status, "ENABLED");
    SConDef second;
    second.kind = "R";
    second.LoadFromRow(*rs);
    EXPECT_EQ(second.name, "F2");
    EXPECT_EQ(second.columnText, "Lines (Part)");
    EXPECT_TRUE(rs->IsEOF());
}

TEST_F(CatalogRows, ChecksWithoutTheirClauseAskTheCheckCatalog) {
    file.Exec("create table Checked (Qty int constraint CK_Qty check (Qty > 0))");
    file.Exec("create table Cons (Table_Name varchar(200), Constraint_Name varchar(200), "
              "Constraint_Type varchar(200))");
    // The rows carry no condition, so the reader has to look it up by name. 'ck_qty' finds the
    // constraint declared as CK_Qty, which shows that letter case does not matter, while 'Other'
    // matches no check and ends with an empty condition.
    file.Exec("insert into Cons values ('Checked', 'ck_qty', 'CHECK'), ('Checked', 'Other', 'C')");
    Open(kAccess);
    auto rs = Rows("select * from Cons");
    ASSERT_TRUE(rs);
    SConDef check;
    // A check takes one row and the reader stays on it, answering 1, so the move to the next row
    // is left to the caller.
    EXPECT_EQ(check.LoadFromRow(*rs), 1);
    EXPECT_EQ(check.kind, "CHECK");
    EXPECT_EQ(check.condition, "Qty > 0");
    rs->MoveNext();
    SConDef unknown;
    unknown.LoadFromRow(*rs);
    EXPECT_EQ(unknown.condition, "");
}

TEST_F(CatalogRows, SqlServerTriggerStatusBitsAndLongTexts) {
    file.Exec("create table Tr (Trigger_Name varchar(200), Table_Name varchar(200), Seq int, Text "
              "varchar(200), "
              "Status int)");
    // The text of TR1 is split over two rows and joined with nothing between them; the blank that
    // ends the first piece keeps "Quotes" and "for" apart. The lone line feed becomes a carriage
    // return and line feed.
    file.Exec("insert into Tr values ('TR1', 'Quotes', 1, 'create trigger TR1 on Quotes ', 0), "
              "('TR1', 'Quotes', 2, 'for insert as'||char(10)||'select 1', 0), "
              "('TR2', 'Quotes', 1, 'create trigger TR2 on Quotes for delete as select 2', "
              "2048)");
    Open(kSql);
    // The order matters, since the reader joins rows as they come: the pieces of one trigger must
    // be adjacent and in sequence.
    auto rs = Rows("select * from Tr order by Trigger_Name, Seq");
    ASSERT_TRUE(rs);
    auto first = Made<STrigDef>(kSql);
    EXPECT_EQ(first->LoadFromRow(*rs), 0);
    EXPECT_EQ(first->status, "ENABLED");
    EXPECT_EQ(first->body, "create trigger TR1 on Quotes for insert as\r\nselect 1");
    auto second = Made<STrigDef>(kSql);
    second->LoadFromRow(*rs);
    // The status is a number here: 0 reads as enabled and 2048 as disabled. The script must then
    // contain the extra disabling statement.
    EXPECT_EQ(second->status, "DISABLED");
    const std::string script = CreateScript(*second);
    EXPECT_NE(script.find("Alter Table Quotes Disable Trigger TR2\r\n/\r\n"), std::string::npos)
        << script;
    EXPECT_TRUE(rs->IsEOF());
}

TEST_F(CatalogRows, OracleTriggerDescriptionsLoseTheirOwner) {
    file.Exec("create table Tr (Trigger_Name varchar(200), Table_Name varchar(200), Description "
              "varchar(200), "
              "Text varchar(200), Status varchar(200))");
    file.Exec("insert into Tr values ('TR', 'EMP', '\"SCOTT\".TR before insert on EMP'||char(10), "
              "'begin null; end;', 'DISABLED')");
    Open(kOracle);
    auto rs = Rows("select * from Tr");
    ASSERT_TRUE(rs);
    auto trigger = Made<STrigDef>(kOracle);
    trigger->LoadFromRow(*rs);
    // The body is put together from two columns, the description and then the text. The quoted
    // owner and its dot are removed from the front, so the script creates the trigger under its
    // bare name.
    EXPECT_EQ(trigger->body, "TR before insert on EMP\r\nbegin null; end;");
    // Oracle disables a trigger by its own name with Alter Trigger, unlike the Alter Table form
    // used for SQL Server.
    EXPECT_EQ(CreateScript(*trigger),
              "Create or Replace Trigger TR before insert on EMP\r\nbegin null; "
              "end;\r\n/\r\nAlter Trigger TR Disable\r\n/\r\n");
}

TEST_F(CatalogRows, StoredTextsSpanRowsOnlyWithASequence) {
    file.Exec("create table Src (Procedure_Name varchar(200), Seq int, Procedure_Definition "
              "varchar(200))");
    file.Exec("insert into Src values ('P', 1, '  create procedure P'||char(10)), "
              "('P', 2, 'as select 1'), ('Q', 1, 'create procedure Q as select 2')");
    file.Exec("create table Jet (Procedure_Name varchar(200), Procedure_Definition varchar(200))");
    file.Exec("insert into Jet values ('A', 'select 1'), ('B', 'select 2')");
    Open(kSql);
    auto rs = Rows("select * from Src order by Procedure_Name, Seq");
    ASSERT_TRUE(rs);
    SProcDef p, q;
    // With a Seq column the reader gathers both rows of P and stops at Q, answering 0 because it
    // has already moved. The blanks before "create" are dropped, and the line feed between the
    // pieces becomes a full line break.
    EXPECT_EQ(p.LoadFromRow(*rs), 0);
    EXPECT_EQ(p.source, "create procedure P\r\nas select 1");
    EXPECT_EQ(q.LoadFromRow(*rs), 0);
    EXPECT_EQ(q.name, "Q");
    EXPECT_TRUE(rs->IsEOF());

    auto jet = Rows("select * from Jet order by Procedure_Name");
    SProcDef a;
    EXPECT_EQ(a.LoadFromRow(*jet), 1); // one row: the caller moves on
    EXPECT_EQ(a.source, "select 1");
    // The row set still stands on A, because without a sequence column a text is one row and the
    // reader does not move. B would be reached by the caller's own step.
    EXPECT_EQ(jet->IsEOF(), 0);
}
