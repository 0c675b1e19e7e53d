// The catalog readers on PostgreSQL (the private cluster the CTest fixture starts), opened as
// an Access-type database through a data-link file naming the ODBC driver: the same schema as
// on SQLite, read through information_schema where ODBC has no call.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "../CatalogFixture.h"
#include "dbdriver/OObj.h"
#include "dbdriver/OledbDb.h"
#include "platform/core/Archive.h"

using namespace sorbix;

namespace {

// Rebuilds a scratch database for each test, fills it from the shared catalog statements and
// checks what the readers return. SetUp reads the port and password, uses a first connection to
// recreate the database and leaves a second one open in db. The tests fetch into list, pick
// objects by name and compare their descriptions and scripts, sometimes after changing the schema
// between fetches. TearDown frees the fetched objects.
std::string ReadLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The port must be read before Link is called, as it goes into the link file. The objects in list
// are raw pointers that stay valid for a test until they are fetched anew or torn down.
class PostgresCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dirEnv = std::getenv("QEB_PG_DIR");
        // A fatal assertion in SetUp ends it and keeps the test body from running, so the tests
        // can rely on db being open.
        ASSERT_NE(dirEnv, nullptr) << "the cluster fixture sets QEB_PG_DIR";
        const std::filesystem::path dir = dirEnv;
        port = ReadLine(dir / "port");
        password = ReadLine(dir / "password");
        ASSERT_FALSE(port.empty()) << "the cluster fixture did not start";
        // A database of its own, made afresh.
        DDb admin(0x22000);
        // Connects to another database first, since PostgreSQL will not drop the one a session is
        // connected to.
        ASSERT_EQ(admin.Init(Link(dir, "qeb"), "", password), 1);
        ASSERT_EQ(admin.Open(), 1);
        // The result is not asserted: if the old database survives, the create below fails because
        // the name is taken.
        admin.Execute("drop database if exists qebcatalog");
        ASSERT_EQ(admin.Execute("create database qebcatalog"), 1);
        admin.Close();
        db = std::make_unique<DDb>(0x22000);
        ASSERT_EQ(db->Init(Link(dir, "qebcatalog"), "", password), 1);
        ASSERT_EQ(db->Open(), 1);
        // The statements run in the order given and stop at the first failure, which prints the
        // statement.
        for (const std::string& statement : CatalogFixture(FixtureEngine::Postgres))
            ASSERT_EQ(db->Execute(statement), 1) << statement;
    }
    void TearDown() override { DeleteAllObjects(list); }
    // Overwrites any link file of the same name. The password is not written to it but handed to
    // Init separately. The stream closes on return, so the file is complete before the driver
    // opens it.
    std::string Link(const std::filesystem::path& dir, const std::string& database) {
        const std::filesystem::path udl = dir / (database + ".udl");
        std::ofstream out(udl);
        out << "[oledb]\n; Everything after this line is an OLE DB initstring\n"
            << "Provider=MSDASQL;Driver=PostgreSQL Unicode;Data Source=127.0.0.1:" << port
            << ";Initial Catalog=" << database << ";User ID=qeb\n";
        return udl.string();
    }
    // Compares with regard to case and returns the first match or null. The object still belongs
    // to the list, so callers must not delete it.
    OObj* Named(const std::string& name) {
        for (OObj* object : list)
            if (object->name == name)
                return object;
        return nullptr;
    }
    std::string port, password;
    std::unique_ptr<DDb> db;
    ObjectList list;
};

// The engine's generated names of its not-null checks carry object numbers.
std::string Show(OObj& object) {
    std::string out;
    object.Describe(out, 0);
    out += "~\r\n";
    object.ScriptCreate(out, 0);
    // A name such as 2200_16390_1_not_null becomes <nn>; its numbers change whenever the table is
    // created again, which would break a fixed literal.
    return std::regex_replace(out, std::regex("[0-9]+_[0-9]+_[0-9]+_not_null"), "<nn>");
}

} // namespace

// The part before the tilde is the description, the part after it the script. The description
// lists both not-null checks while the script leaves them out. The condition of ck_name arrives
// with its own parentheses and the script adds another pair, hence the three in a row.
const char* const kCustomers =
    "Table: customers\r\n"
    "\t(P) customers.customers_pkey\r\n\t\tid\r\n"
    "\t(U) customers.ux_customers_name\r\n\t\tname\r\n"
    "\t(CHECK) <nn>\r\n\t\tCheck id IS NOT NULL\r\n"
    "\t(CHECK) <nn>\r\n\t\tCheck name IS NOT NULL\r\n"
    "\t(CHECK) ck_name\r\n\t\tCheck ((length((name)::text) > 0))\r\n"
    "Columns:\r\n"
    "\tid Counter Not Null\r\n\t[name] Varchar(40) Not Null\r\n"
    "\tregion Varchar(10) Default 'EU'::character varying\r\n"
    "-----------------------------------------------------------\r\n"
    "~\r\n"
    "Create Table customers\r\n(\r\n"
    "\tid Counter Not Null, \r\n\t[name] Varchar(40) Not Null, \r\n"
    "\tregion Varchar(10) Default 'EU'::character varying\r\n)\r\n/\r\n"
    "Alter Table customers Add Constraint customers_pkey Primary Key (id)\r\n/\r\n"
    "Alter Table customers Add Constraint ux_customers_name Unique ([name])\r\n/\r\n"
    "Alter Table customers Add Constraint ck_name Check (((length((name)::text) > 0)))\r\n/\r\n";

TEST_F(PostgresCatalog, SilentFetchReadsTheSchemaAsOnSqlite) {
    std::int32_t count = -1;
    // Indexes, procedures, tables and views.
    ASSERT_EQ(db->Fetch(list, count, 0x8000 | 0x2 | 0x10 | 0x80 | 0x200, nullptr), 1);
    // The tables hold their keys and indexes.
    EXPECT_EQ(JoinNames(list), "alpha,beta,customers,orderitems,orders,zone,bigorders,doubled");
    ASSERT_NE(Named("customers"), nullptr);
    // The engine's not-null checks are hidden in the script; the columns say Not Null.
    EXPECT_EQ(Show(*Named("customers")), kCustomers);
    // A key over two columns has to keep its pairs in order: orderid with id, orderline with line.
    std::string items;
    Named("orderitems")->ScriptCreate(items, 0);
    EXPECT_NE(items.find("Foreign Key (orderid, orderline) References orders (id, line) On "
                         "Delete Cascade\r\n"),
              std::string::npos)
        << items;
    // In the list alpha comes before beta, the table it refers to, and its script still has to
    // carry the foreign key.
    std::string alpha;
    Named("alpha")->ScriptCreate(alpha, 0);
    EXPECT_NE(alpha.find("Foreign Key (betaid) References beta (id)"), std::string::npos);
    std::string function;
    ASSERT_NE(Named("doubled"), nullptr);
    Named("doubled")->ScriptCreate(function, 0);
    EXPECT_EQ(function, "Create Procedure doubled As select x * 2\r\n/\r\n");
    std::string view;
    Named("bigorders")->ScriptCreate(view, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The rest is the engine's own layout of the query.
    EXPECT_EQ(view.rfind("Create View bigorders As \r\n SELECT orders.id,", 0), 0u) << view;

    ASSERT_EQ(db->Fetch(list, count, 0x8080, nullptr), 1);
    // The count covers changes, not objects: nothing changed since the last fetch, so it is 0, and
    // adding one column to zone makes it 1.
    EXPECT_EQ(count, 0);
    ASSERT_EQ(db->Execute("alter table zone add column label varchar(8)"), 1);
    ASSERT_EQ(db->Fetch(list, count, 0x8080, nullptr), 1);
    EXPECT_EQ(count, 1);
}

// Names that differ only in case are two tables here: each is fetched, found and written with
// its own columns and rows.
TEST_F(PostgresCatalog, NamesDifferingInCaseAreTwoTables) {
    // PostgreSQL folds unquoted names to lower case and keeps quoted ones, so "Mixed" and mixed
    // are separate tables.
    for (const char* statement :
         {"create table \"Mixed\" (\"UpperOnly\" int)", "create table mixed (loweronly int)",
          "insert into \"Mixed\" values (11)", "insert into mixed values (22), (33)",
          "create table \"A\" (\"X\" int)", "create table a (y int)"})
        ASSERT_EQ(db->Execute(statement), 1) << statement;
    // Turns the archive's bytes into a string so that names and values can be searched for
    // directly.
    const auto archived = [&](const std::string& table) {
        platform::Archive ar;
        EXPECT_EQ(db->WriteTable(ar, table), 1) << table;
        return std::string(ar.Buffer().begin(), ar.Buffer().end());
    };
    // The rows hold different numbers, so a mix-up of the two tables would show 22 in the upper
    // archive.
    const std::string upper = archived("Mixed"), lower = archived("mixed");
    EXPECT_NE(upper.find("UpperOnly"), std::string::npos);
    EXPECT_NE(upper.find("11"), std::string::npos);
    EXPECT_EQ(upper.find("22"), std::string::npos);
    EXPECT_NE(lower.find("loweronly"), std::string::npos);
    EXPECT_NE(lower.find("33"), std::string::npos);

    std::int32_t count = -1;
    ASSERT_EQ(db->Fetch(list, count, 0x8080, nullptr), 1);
    ASSERT_NE(Named("A"), nullptr);
    ASSERT_NE(Named("a"), nullptr);
    std::string big, small;
    Named("A")->ScriptCreate(big, 0);
    Named("a")->ScriptCreate(small, 0);
    EXPECT_NE(big.find("X"), std::string::npos) << big;
    // The blank after the letter ties the search to a column name followed by its type.
    EXPECT_EQ(big.find("y "), std::string::npos) << big;
    EXPECT_NE(small.find("y "), std::string::npos) << small;
    // The caller owns the object found here, unlike those returned by Named.
    std::unique_ptr<OObj> found(db->FindObject(CodeTable, "Mixed"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Mixed");
}
