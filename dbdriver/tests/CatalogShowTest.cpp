// The catalog readers end to end on a SQLite file read as an Access-type database through a
// data-link file: fetched objects, their descriptions and scripts, masks, refetches, state.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CatalogFixture.h"
#include "CatalogReplay.h"
#include "OpenedCatalog.h"
#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/OObj.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/STables.h"
#include "dbdriver/SchemaDialogs.h"
#include "dbdriver/ScriptOrder.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"

using namespace sorbix;

namespace {

class CatalogShow : public OpenedCatalog {
protected:
    void SetUp() override {
        for (const std::string& statement : CatalogFixture(FixtureEngine::Sqlite))
            file.Exec(statement);
        link = file.WriteDataLink(
            "show.udl", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.Path(), true);
        OpenOn(link);
    }
    std::string link;
};

struct ScriptedUi : SchemaUi {
    std::int32_t answer = 1;
    platform::ManualLoop* loop = nullptr;
    std::function<void(Selection&)> onSelection;
    std::function<void(CopyTableDlg&)> onCopy;
    std::int32_t ShowSelection(Selection& s) override {
        if (onSelection)
            onSelection(s);
        return answer;
    }
    std::int32_t ShowSelState(SelState&) override { return answer; }
    std::int32_t RunCopyTable(CopyTableDlg& d) override {
        if (onCopy)
            onCopy(d);
        return answer;
    }
    void ReportError(const std::string&) override {}
    void PumpMessages() override {
        if (loop)
            loop->RunPending();
    }
};

struct Registered {
    explicit Registered(SchemaUi* ui) { SorbixSetSchemaUi(ui); }
    ~Registered() { SorbixSetSchemaUi(nullptr); }
};

// Both ends of a copy or a replay, each on its own file.
void InitBoth(DDb& from, const TestDatabase& source, DDb& to, const TestDatabase& destination) {
    ASSERT_EQ(from.Init(source.Path(), "", ""), 1);
    ASSERT_EQ(to.Init(destination.Path(), "", ""), 1);
}

} // namespace

std::string Show(OObj& object) {
    std::string out;
    object.Describe(out, 0);
    out += "~\r\n";
    object.ScriptCreate(out, 0);
    return out;
}

// Read from SQLite, scripts take its own form: declared types, keys and checks inside the
// table, indexes apart as the engine made them.
const char* const kCustomers =
    "Table: Customers\r\n"
    "\t(P) Customers.PK_Customers\r\n\t\tId\r\n"
    "\t(U) Customers.UX_Customers_Name\r\n\t\tName\r\n"
    "\t(CHECK) CK_Name\r\n\t\tCheck length(Name) > 0\r\n"
    "Columns:\r\n"
    "\tId INTEGER\r\n\tName varchar(40) Not Null\r\n\tRegion varchar(10) Default 'EU'\r\n"
    "-----------------------------------------------------------\r\n"
    "~\r\n"
    "Create Table Customers\r\n(\r\n"
    "\tId INTEGER, \r\n\tName varchar(40) Not Null, \r\n\tRegion varchar(10) Default 'EU', \r\n"
    "\tConstraint PK_Customers Primary Key (Id), \r\n"
    "\tConstraint CK_Name Check (length(Name) > 0)\r\n"
    ")\r\n/\r\n"
    "CREATE UNIQUE INDEX UX_Customers_Name on Customers (Name)\r\n/\r\n";

const char* const kOrders =
    "Table: Orders\r\n"
    "\t(P) Orders.PK_Orders\r\n\t\tId\r\n\t\tLine\r\n"
    "\t(I) Orders.IX_Orders_Customer\r\n\t\tCustomerId\r\n"
    "\t(R) FK_Orders_1\r\n\t\tOrders (CustomerId) = Customers (Id)\r\n"
    "\t(CHECK) CK_Orders_1\r\n\t\tCheck Qty > 0\r\n"
    "Columns:\r\n"
    "\tId INTEGER Not Null\r\n\tLine INTEGER Not Null\r\n\tCustomerId INTEGER\r\n"
    "\tQty INTEGER\r\n"
    "-----------------------------------------------------------\r\n"
    "~\r\n"
    "Create Table Orders\r\n(\r\n"
    "\tId INTEGER Not Null, \r\n\tLine INTEGER Not Null, \r\n\tCustomerId INTEGER, \r\n"
    "\tQty INTEGER, \r\n"
    "\tConstraint PK_Orders Primary Key (Id,Line), \r\n"
    "\tConstraint FK_Orders_1 Foreign Key (CustomerId) References Customers (Id), \r\n"
    "\tConstraint CK_Orders_1 Check (Qty > 0)\r\n)\r\n/\r\n"
    "CREATE INDEX IX_Orders_Customer on Orders (CustomerId)\r\n/\r\n";

const char* const kOrderItemsKey =
    "\tConstraint FK_OrderItems_1 Foreign Key (OrderId, OrderLine) References Orders (Id, Line) "
    "On Delete Cascade\r\n)\r\n/\r\n";

TEST_F(CatalogShow, SilentFetchGivesTheObjectsTheirTextsAndScripts) {
    int32_t count = -1;
    // Indexes alone, then tables and views with them: the tables hold their indexes.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8000 | 0x2, nullptr), 1);
    EXPECT_EQ(JoinNames(list),
              "Alpha.PK_Alpha,Beta.PK_Beta,Customers.PK_Customers,Customers.UX_Customers_Name,"
              "Orders.IX_Orders_Customer,Orders.PK_Orders,Zone.PK_Zone");
    DeleteAllObjects(list);
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8000 | 0x2 | 0x80 | 0x200, nullptr), 1);
    EXPECT_EQ(JoinNames(list), "Alpha,Beta,Customers,OrderItems,Orders,Zone,BigOrders");
    ASSERT_NE(Named("Customers"), nullptr);
    EXPECT_EQ(Show(*Named("Customers")), kCustomers);
    ASSERT_NE(Named("Orders"), nullptr);
    EXPECT_EQ(Show(*Named("Orders")), kOrders);
    std::string items;
    ASSERT_NE(Named("OrderItems"), nullptr);
    Named("OrderItems")->ScriptCreate(items, 0);
    EXPECT_NE(items.find(kOrderItemsKey), std::string::npos) << items;
    std::string zone;
    Named("Zone")->ScriptCreate(zone, 0);
    EXPECT_NE(zone.find("Foreign Key (ParentId) References Zone (Id)"), std::string::npos);
    std::string view;
    Named("BigOrders")->ScriptCreate(view, 0);
    EXPECT_EQ(view,
              "Create View BigOrders As \r\nselect Id, Qty from Orders where Qty > 10\r\n/\r\n");

    // The same again differs in nothing; a changed table counts once.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    EXPECT_EQ(count, 0);
    file.Exec("alter table Zone add column Label varchar(8)");
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    EXPECT_EQ(count, 1);
}

TEST_F(CatalogShow, StateGivesKeysAndChecksInScriptOrder) {
    file.Exec("create trigger TR_Orders after insert on Orders begin select 1; end");
    int32_t count = -1;
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    ScriptedUi ui;
    Registered hook(&ui);
    ObjectList result;
    // The triggers are the result's; keys and checks stay their tables'.
    const qebtest::AtScopeEnd freeTriggers([&] {
        for (OObj* o : result)
            if (ObjectCodeOf(*o) == CodeTrigger)
                delete o;
    });
    ASSERT_EQ(MakeState(db, list, result, 0), 1);
    // Referenced tables first; the cycle and the self-reference after them.
    EXPECT_EQ(JoinNames(result),
              "Customers.PK_Customers,Customers.UX_Customers_Name,CK_Name,TR_Orders,"
              "Orders.PK_Orders,Orders.IX_Orders_Customer,FK_Orders_1,CK_Orders_1,"
              "FK_OrderItems_1,Alpha.PK_Alpha,"
              "FK_Alpha_1,Beta.PK_Beta,FK_Beta_1,Zone.PK_Zone,FK_Zone_1");
}

TEST_F(CatalogShow, FindObjectReadsOneTableWhole) {
    DDb direct(0x22000);
    ASSERT_EQ(direct.Init(link, "", ""), 1);
    ASSERT_EQ(direct.Open(), 1);
    std::unique_ptr<OObj> orders(direct.FindObject(CodeTable, "Orders"));
    ASSERT_TRUE(orders);
    EXPECT_EQ(Show(*orders), kOrders);
    std::unique_ptr<OObj> none(direct.FindObject(CodeTable, "Missing"));
    EXPECT_FALSE(none);
}

// Index objects by their own names: a bar is part of a name, SQLite's reserved names of the
// indexes behind its unique keys never reach a script, and a table fetched with its indexes
// scripts them once, itself.
TEST(CatalogIndexes, NamesStayWholeAndEachIsScriptedOnce) {
    TestDatabase file;
    file.Exec("create table T (Id int primary key, Code varchar(5) unique, Name varchar(10))");
    file.Exec("create index \"ix|a\" on T (Name)");
    file.Exec("create table \"ix\" (a int)");
    DriverHandle db = 0;
    ASSERT_EQ(NewDB(&db, 0x22000), 1);
    ASSERT_EQ(Init(db, file.Path(), "", ""), 1);
    ObjectList list;
    int32_t count = -1;
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8000 | 0x2, nullptr), 1);
    EXPECT_EQ(JoinNames(list), "T.ix|a,T.PK_T,T.UK_T_Code");
    std::string all;
    for (OObj* object : list) {
        EXPECT_FALSE(object->name.empty());
        object->ScriptCreate(all, 0);
    }
    EXPECT_EQ(all.find("sqlite_autoindex"), std::string::npos) << all;
    EXPECT_NE(all.find("CREATE INDEX \"ix|a\" on T (Name)"), std::string::npos) << all;
    DeleteAllObjects(list);

    // Tables and indexes together: every key and index statement once.
    ASSERT_EQ(Fetch(db, list, &count, nullptr, 0x8000 | 0x2 | 0x80, nullptr), 1);
    EXPECT_EQ(JoinNames(list), "ix,T");
    all.clear();
    for (OObj* object : list)
        object->ScriptCreate(all, 0);
    for (const char* once : {"Primary Key (Id)", "Unique (Code)", "CREATE INDEX \"ix|a\""}) {
        const std::size_t at = all.find(once);
        EXPECT_NE(at, std::string::npos) << once << "\n" << all;
        EXPECT_EQ(all.find(once, at + 1), std::string::npos) << once << "\n" << all;
    }
    EXPECT_EQ(all.find("sqlite_autoindex"), std::string::npos) << all;
    DeleteAllObjects(list);
    Delete(db);
}

TEST(CatalogMasks, MasksChooseByTheNamesAsTheCatalogGivesThem) {
    TestDatabase file;
    for (const char* table :
         {"ORDERS", "ORDLINES", "CUSTOMERS", "ITEMS", "ALPHA", "MARKET", "ZONE", "Orders2"})
        file.Exec(std::string("create table ") + table + " (Id int)");
    DriverHandle db = 0;
    ASSERT_EQ(NewDB(&db, 0x22000), 1);
    ASSERT_EQ(Init(db, file.Path(), "", ""), 1);
    ScriptedUi ui;
    Registered hook(&ui);
    const struct {
        const char* mask;
        const char* names;
    } cases[] = {
        {"ord*,cust*", "CUSTOMERS,ORDERS,ORDLINES"}, // the mask is upper-cased, the names not
        {"A-M,Z*", "ALPHA,CUSTOMERS,ITEMS,ZONE"},
    };
    for (const auto& c : cases) {
        ui.onSelection = [&](Selection& s) {
            s.checks = {};
            s.checks[2] = 1; // tables
            s.mask = c.mask;
            s.append = 0;
        };
        ObjectList list;
        int32_t count = -1;
        ASSERT_EQ(Fetch(db, list, &count, nullptr, 0, nullptr), 1);
        EXPECT_EQ(JoinNames(list), c.names) << c.mask;
        DeleteAllObjects(list);
    }
    Delete(db);
}

TEST(CatalogCopyTable, LookupsComeFromTheSourceThroughItsOwnConnection) {
    TestDatabase source, destination;
    source.Exec("create table Markets (Id int primary key, Code varchar(10) unique, Name "
                "varchar(20) unique)");
    source.Exec("create table Quotes (Id int primary key, MarketId int references Markets (Id), "
                "Price numeric(18,4))");
    destination.Exec("create table MARKETS (ID int primary key, CODE varchar(10) unique)");
    destination.Exec("create table QUOTES (ID int primary key, MARKETID int references MARKETS "
                     "(ID), PRICE numeric(18,4))");
    DDb from(0x22000), to(0x22000);
    ASSERT_NO_FATAL_FAILURE(InitBoth(from, source, to, destination));
    ASSERT_EQ(from.Open(), 1);
    ASSERT_EQ(to.Open(), 1);
    std::unique_ptr<OObj> quotes(from.FindObject(CodeTable, "Quotes"));
    std::unique_ptr<OObj> target(to.FindObject(CodeTable, "QUOTES"));
    ASSERT_TRUE(quotes && target);
    from.Close(); // the dialog reads the source's lookups through a connection of its own

    ScriptedUi ui;
    Registered hook(&ui);
    ui.onCopy = [](CopyTableDlg& d) {
        EXPECT_EQ(d.sourceKeys, "Id|Primary|");
        // The unique keys in the engine's index order.
        EXPECT_EQ(d.sourceReferences, "MarketId|Markets (Id)/Name/Code/|");
        EXPECT_EQ(d.destReferences, "MARKETID|MARKETS (ID)/CODE/|");
        ASSERT_EQ(d.sourceRows.size(), 3u);
        d.CycleLookup(d.sourceRows, 1); // the market by its name
        EXPECT_EQ(d.sourceRows[1].lookup, "Name");
    };
    XFer transfer;
    transfer.typeCode = 0x22000;
    transfer.server = source.Path();
    transfer.source = quotes.get();
    transfer.destination = target.get();
    ASSERT_EQ(to.CopyTable(transfer), 1);
    EXPECT_EQ(transfer.destinationColumns, "ID,MARKETID,PRICE");
    // A lookup name that is a reserved word is quoted.
    EXPECT_EQ(transfer.selectList,
              "Id,(Select [Name] From Markets Where Id = MarketId ) as MarketId,Price");
}

// A progress window that deletes the database on the first object it is told of.
struct DeletingTarget : platform::MessageTarget {
    DriverHandle db = 0;
    std::vector<OObj*> seen;
    void OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) override {
        if (msg != 0x900)
            return;
        seen.push_back(reinterpret_cast<OObj*>(lParam));
        if (seen.size() == 1) {
            EXPECT_EQ(Delete(db), 1);
        }
    }
};

TEST_F(CatalogShow, ProgressTargetDeletingTheDatabaseEndsTheFetch) {
    platform::ManualLoop loop;
    platform::EventLoop* before = platform::EventLoop::Current();
    platform::EventLoop::SetCurrent(&loop);
    ScriptedUi ui;
    ui.loop = &loop;
    Registered hook(&ui);
    DeletingTarget target;
    target.db = db;
    int32_t count = -1;
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0x8080, &target), 1);
    platform::EventLoop::SetCurrent(before);
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(target.seen.front(), list.front());
    EXPECT_EQ(IsOpen(db), 0);          // the handle went at once
    ASSERT_EQ(NewDB(&db, 0x22000), 1); // for TearDown
}

namespace {

// Tables and views of a SQLite file in script order, each as it describes and scripts itself.
std::vector<std::pair<std::string, std::string>> Catalog(DDb& db, std::string& script) {
    return CatalogInScriptOrder(db, 0x8000 | 0x80 | 0x100 | 0x200, script, Show);
}

} // namespace

// A schema read from SQLite, scripted, run in an empty file and read again: the same catalog.
TEST(CatalogReplay, SqliteSchemaComesBackTheSame) {
    TestDatabase source, copy;
    for (const std::string& statement : CatalogFixture(FixtureEngine::Sqlite))
        source.Exec(statement);
    source.Exec("create table Kinds (Id integer primary key autoincrement, Amount decimal(12,2) "
                "not null, Ratio double, Weight real, Flag boolean default 0, Stamp timestamp, "
                "Day date, Code char(4) unique, Note text, Data blob, Loose, \"a b\" int, "
                "\"order\" int, CustomerId integer references Customers (Id) on delete set null, "
                "unique (Ratio, Weight), check (Amount >= 0))");
    source.Exec("create index IX_Kinds_Day on Kinds (Day desc, lower(Note)) where Day > 0");
    // Names that would end a statement stay names.
    source.Exec("create table \"V2\"\"; drop table Zone; --\" (\"\u0633\u0639\u0631\" int "
                "primary key, \"[x]\" int)");
    // A name of 128 characters, Arabic with a quote, a blank and a comment inside, keyed to
    // itself.
    std::string longName;
    for (int i = 0; i < 121; ++i)
        longName += "\u0642";
    longName += "\"; --x\u0632";
    std::string quoted = "\"";
    for (char c : longName)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    source.Exec("create table " + quoted + " (Id int primary key, Up int references " + quoted +
                " (Id))");
    source.Exec("create view V_Base as select Id, Qty from Orders where Qty > 0");
    source.Exec("create view A_Top as select Id from V_Base where Qty > 5");
    source.Exec("create trigger TR_Kinds after insert on Kinds begin update Kinds set Note = "
                "'new' where Id = new.Id; end");
    DDb from(0x22000), to(0x22000);
    ASSERT_NO_FATAL_FAILURE(InitBoth(from, source, to, copy));
    std::string script;
    const auto before = Catalog(from, script);
    ASSERT_EQ(before.size(), 13u);
    // Views over views after what they select from; triggers as the engine made them.
    EXPECT_EQ(before[9].first, "BigOrders");
    EXPECT_EQ(before[10].first, "V_Base");
    EXPECT_EQ(before[11].first, "A_Top");
    EXPECT_EQ(before[12].first, "TR_Kinds");
    EXPECT_NE(before[12].second.find("\r\nCREATE TRIGGER TR_Kinds after insert on Kinds"),
              std::string::npos)
        << before[12].second;
    bool longSeen = false;
    for (const auto& [name, shown] : before)
        longSeen = longSeen || name == longName;
    EXPECT_TRUE(longSeen);

    // An index with an order, an expression and a condition, as the engine made it.
    EXPECT_NE(script.find("CREATE INDEX IX_Kinds_Day on Kinds (Day desc, lower(Note)) where Day "
                          "> 0\r\n/\r\n"),
              std::string::npos)
        << script;

    EXPECT_GE(RunScript(to, script), 15u);

    std::string again;
    const auto after = Catalog(to, again);
    ExpectSameCatalog(before, after);
    EXPECT_EQ(again, script);
}

// An AUTOINCREMENT key numbers past the highest id it ever gave, deleted rows included: a
// replayed table keeps the keyword, and the word in a comment or a text is no keyword.
TEST(CatalogReplay, SqliteAutoincrementKeysComeBackAsTheyWere) {
    const struct {
        const char* table;
        const char* column;  // as scripted
        std::int32_t nextId; // after ids 1 to 3 and the deletion of 3
    } cases[] = {
        {"create table Customer (Id integer primary key autoincrement, Name text)",
         "\tId INTEGER Primary Key Autoincrement, \r\n", 4},
        {"create table Customer (Name text, \"Id\" INTEGER not null constraint PK_Own primary key "
         "AutoIncrement)",
         "\tId INTEGER Primary Key Autoincrement Not Null\r\n", 4},
        {"create table Customer (Id integer /* autoincrement */ primary key, Name text default "
         "'autoincrement', \"autoincrement\" int)",
         "\tId INTEGER, \r\n", 3},
    };
    for (const auto& c : cases) {
        TestDatabase source, copy;
        source.Exec(c.table);
        DDb from(0x22000), to(0x22000);
        ASSERT_NO_FATAL_FAILURE(InitBoth(from, source, to, copy));
        std::string script;
        Catalog(from, script);
        EXPECT_NE(script.find(c.column), std::string::npos) << c.table << "\n" << script;
        // The key is written once, with its column or after the columns.
        const std::size_t key = script.find("Primary Key");
        ASSERT_NE(key, std::string::npos) << script;
        EXPECT_EQ(script.find("Primary Key", key + 1), std::string::npos) << script;

        std::size_t start = 0;
        const std::string end = "\r\n/\r\n";
        for (std::size_t at; (at = script.find(end, start)) != std::string::npos;
             start = at + end.size())
            EXPECT_EQ(to.Execute(script.substr(start, at - start)), 1) << script;
        to.Close();
        copy.Exec("insert into Customer (Name) values ('a'), ('b'), ('c')");
        copy.Exec("delete from Customer where Id = 3");
        copy.Exec("insert into Customer (Name) values ('d')");
        EXPECT_EQ(copy.Scalar("select max(Id) from Customer"), std::to_string(c.nextId)) << c.table;

        std::string again;
        Catalog(to, again);
        EXPECT_EQ(again, script);
    }
}
