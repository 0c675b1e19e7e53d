// Table row archives written through the plug-in's bound procedures, on SQLite files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "WriteTableBytes.h"
#include "dbdriver/DriverProcs.h"
#include "dbdriver/OledbDb.h"
#include "platform/core/Archive.h"
#include "platform/core/SharedLibrary.h"

using namespace sorbix;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Loads the driver library and drives it through its exported procedures, as a host would. The
// calls depend on their order: NewDB fills the handle, Init gives it the file path, Open connects,
// and Delete ends it.
struct Driver {
    platform::SharedLibrary lib;
    NewDBProc newDb = nullptr;
    InitProc init = nullptr;
    DbProc open = nullptr;
    DeleteProc del = nullptr;
    WriteTableProc writeTable = nullptr;
    GetErrorStrProc getErrorStr = nullptr;
    DriverHandle db = 0;

    explicit Driver(const std::string& path) {
        EXPECT_TRUE(lib.Load("Sorbix.dll")) << lib.Error();
        // The casts are unchecked, so each name must go with the procedure type of the same
        // export; a mismatch would compile and fail at the call.
        newDb = reinterpret_cast<NewDBProc>(lib.Symbol("NewDB"));
        init = reinterpret_cast<InitProc>(lib.Symbol("Init"));
        open = reinterpret_cast<DbProc>(lib.Symbol("Open"));
        del = reinterpret_cast<DeleteProc>(lib.Symbol("Delete"));
        writeTable = reinterpret_cast<WriteTableProc>(lib.Symbol("WriteTable"));
        getErrorStr = reinterpret_cast<GetErrorStrProc>(lib.Symbol("GetErrorStr"));
        // The database type given here, not the engine behind the file, decides the source text
        // "Access Oledb" in the archive header.
        EXPECT_EQ(newDb(&db, DbAccess), 1);
        init(db, path, "", "");
        EXPECT_EQ(open(db), 1);
    }
    // Runs before the members are destroyed, so the library is still loaded when its Delete
    // procedure is called.
    ~Driver() { del(db); }
};

// Builders of the expected bytes, one per field kind of the layout.
void Long(Bytes& b, std::uint32_t v) {
    // Lowest byte first: 2 is written as 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Count(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Text(Bytes& b, const std::string& s) {
    // Lengths up to 254 take one byte. From 255 on, FF marks a 16-bit length, so 255 becomes FF FF
    // 00. The cast limits this helper to texts of at most 65535 bytes.
    if (s.size() < 255) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
    } else {
        b.push_back(0xFF);
        Count(b, static_cast<std::uint16_t>(s.size()));
    }
    b.insert(b.end(), s.begin(), s.end());
}
Bytes Header(const std::string& table, const std::vector<std::string>& columns,
             const std::vector<std::uint32_t>& kinds) {
    Bytes b;
    // The number of columns is written twice, here in four bytes and again in two bytes before the
    // names.
    Long(b, static_cast<std::uint32_t>(columns.size()));
    Text(b, table);
    Text(b, "");
    Text(b, "Access Oledb");
    Count(b, static_cast<std::uint16_t>(columns.size()));
    for (const auto& c : columns)
        Text(b, c);
    Count(b, static_cast<std::uint16_t>(kinds.size()));
    for (auto k : kinds)
        Long(b, k);
    return b;
}
void Row(Bytes& b, const std::vector<std::string>& values) {
    // Each row starts with its number of values, which is not zero, so the zero count the tests
    // append after the last row can mark the end.
    Count(b, static_cast<std::uint16_t>(values.size()));
    for (const auto& v : values)
        Text(b, v);
}

} // namespace

TEST(WriteTable, GoldenBytesOfATwoColumnRow) {
    TestDatabase file;
    file.Exec("create table T(a integer, b text); insert into T values (1, 'x');");
    Driver driver(file.Path());
    platform::Archive ar;
    ASSERT_EQ(driver.writeTable(driver.db, ar, "T"), 1);
    // These bytes are written out by hand rather than built with the helpers above, so a mistake
    // in the helpers cannot hide one in the driver.
    const std::vector<std::uint8_t>& expected = TableTBytes();
    EXPECT_EQ(ar.Buffer(), expected);
}

TEST(WriteTable, EmptyLongNullAndAwkwardlyNamedTables) {
    TestDatabase file;
    file.Exec("create table E(a integer);"
              "create table L(v text);"
              "create table \"order\"(k integer, v text);"
              "create table \"a b\"(v text);"
              "create table N(v text);");
    // The shortest value that needs the long form of the length.
    const std::string longValue(255, 'y');
    file.Exec("insert into L values ('" + longValue +
              "');"
              "insert into \"order\" values (1, null), (2, '');"
              "insert into \"a b\" values ('z');"
              "insert into N values ('سهم Ω');");
    Driver driver(file.Path());

    // A table without rows still has its full header, followed at once by the end mark.
    Bytes empty = Header("E", {"a"}, {2});
    Count(empty, 0);
    Bytes longRow = Header("L", {"v"}, {1});
    Row(longRow, {longValue}); // FF FF 00 and the 255 characters
    Count(longRow, 0);
    Bytes order = Header("order", {"k", "v"}, {2, 1});
    Row(order, {"1", ""}); // NULL and empty are one text
    Row(order, {"2", ""});
    Count(order, 0);
    Bytes blank = Header("a b", {"v"}, {1});
    Row(blank, {"z"});
    Count(blank, 0);

    // The length counts bytes in the archive's code page: the value is 9 bytes in UTF-8, but its
    // length byte here is 5.
    Bytes arabic = Header("N", {"v"}, {1});
    Row(arabic, {"\xD3\xE5\xE3 ?"}); // the archive's code page; a character outside it is '?'
    Count(arabic, 0);

    const struct {
        const char* table;
        const Bytes& bytes;
    } cases[] = {{"E", empty}, {"L", longRow}, {"order", order}, {"a b", blank}, {"N", arabic}};
    for (const auto& c : cases) {
        // A new archive for each table, so the buffer holds that table's bytes and nothing from
        // the one before.
        platform::Archive ar;
        EXPECT_EQ(driver.writeTable(driver.db, ar, c.table), 1) << c.table;
        EXPECT_EQ(ar.Buffer(), c.bytes) << c.table;
    }
    // Checks the expected bytes themselves: stepping back over the 2-byte end mark, the 255
    // characters and the 3 length bytes lands on the FF marker.
    EXPECT_EQ(longRow[longRow.size() - 2 - 255 - 3], 0xFF);
}

TEST(WriteTable, AMissingTableWritesNothingAndKeepsTheEnginesText) {
    TestDatabase file;
    file.Exec("create table T(a integer);");
    Driver driver(file.Path());
    // Quoted as the engine quotes, a name with a statement in it is only a name.
    const struct {
        const char* table;
        const char* error;
    } cases[] = {{"Missing", "no such table"},
                 {"T; drop table T", "no such table: T; drop table T"},
                 {"x.y.z", "no such table"}};
    for (const auto& [table, error] : cases) {
        platform::Archive ar;
        EXPECT_EQ(driver.writeTable(driver.db, ar, table), 0) << table;
        // The buffer must be empty, so no header may be written before the table is known to be
        // readable.
        EXPECT_TRUE(ar.Buffer().empty()) << table;
        std::string text;
        std::int32_t code = 0;
        driver.getErrorStr(driver.db, text, &code);
        EXPECT_NE(text.find(error), std::string::npos) << table << ": " << text;
    }
    // Had the table been dropped, the query would fail to prepare and Scalar would return an empty
    // text instead of "0".
    EXPECT_EQ(file.Scalar("select count(*) from T"), "0"); // the table is still there
    platform::Archive ar;
    // A zero handle is answered with the failure result 0.
    EXPECT_EQ(driver.writeTable(0, ar, "T"), 0);
}

TEST(WriteTable, TableNamesAreQuotedPartByPart) {
    // Quoting needs no open connection, so the object is used directly, without the library, Init
    // or Open.
    DDb db(DbAccess);
    // Plain names stay bare, while reserved words and names with other characters get brackets.
    // One dot separates two parts that are judged on their own, so dbo.order becomes dbo.[order].
    // With two dots the whole name is taken as one part. A closing bracket inside a name is
    // doubled: a]b becomes [a]]b].
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {{"T", "T"},
                 {"order", "[order]"},
                 {"a b", "[a b]"},
                 {"dbo.Orders", "dbo.Orders"},
                 {"dbo.order", "dbo.[order]"},
                 {"x.y.z", "[x.y.z]"},
                 {"a]b", "[a]]b]"},
                 {"T; drop table T", "[T; drop table T]"}};
    for (const auto& c : cases)
        EXPECT_EQ(db.QuoteTableName(c.name), c.quoted) << c.name;
}
