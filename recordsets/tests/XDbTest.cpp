// The database and record-set proxies, unbound and over the real driver on a SQLite file.

#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "DriverDatabase.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

using namespace kelmora;

namespace {
// Handed to NewDB and expected back from GetType and DbType.
constexpr int kAccess = 0x22000;

// The real driver and one open database on a file with a small table.
struct RealDatabase : kelmora_test::DriverDatabase {
    // The doubled quote is SQL escaping, so the second name is stored as O'Neil. The tests rely on
    // these three rows and their ids.
    RealDatabase()
        : DriverDatabase(
              "create table Orders(Id integer primary key, Name varchar(50), Price double,"
              " Qty integer);"
              "insert into Orders values(1, 'Alpha', 10.5, 3);"
              "insert into Orders values(2, 'O''Neil', 20.25, 4);"
              "insert into Orders values(3, 'Gamma', 30, 5);") {}
    // A record set of the text through the database (`a` as OpenRS takes it).
    std::unique_ptr<XRset> Open(std::string sql, int a) { return db->OpenRS(sql, a, 0); }
};
} // namespace

TEST(DatabaseProxies, UnboundProxiesAnswerZeroAndDoNothing) {
    // No driver is attached, so the calls below must fail by return value and not crash.
    XDb db;
    std::string text;
    // A nonzero start shows that a failed Execute leaves the row count alone: it must still be 5
    // afterwards.
    int n = 5, code = 0;
    std::int32_t value = 0;
    sorbix::OObj* object = nullptr;
    sorbix::TextMap map;
    EXPECT_EQ(db.Init("a", "b", "c"), 0);
    EXPECT_EQ(db.NewDB(kAccess), 0);
    EXPECT_EQ(db.GetType(), kAccess); // stored before the driver is asked
    EXPECT_EQ(db.Open(), 0);
    EXPECT_EQ(db.Execute("x", n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(db.GetLastError(text, code), 0);
    EXPECT_EQ(db.OpenRS(text, 1, 0), nullptr);
    EXPECT_EQ(db.DbType(), 0);
    EXPECT_EQ(db.NewObj(1, object), 0);
    EXPECT_EQ(db.EditParamFile("p", text), 0);
    EXPECT_EQ(db.GetDaoFieldInfo("t", -1, text, value), 0);
    EXPECT_EQ(db.Parameters(map, 0), 0);

    XRset rs;
    sorbix::ByteArray bytes;
    platform::Variant mark;
    long l = 9;
    EXPECT_EQ(rs.Open(&db, "select 1", 0), 0);
    EXPECT_EQ(rs.MoveNext(), 0);
    // Without a driver the answer is "not at the end", so a loop that waits for IsEOF must first
    // make sure the record set is open.
    EXPECT_EQ(rs.IsEOF(), 0);
    EXPECT_EQ(rs.GetFieldValue(0, text), 0);
    EXPECT_EQ(rs.GetFieldValue("x", l), 0);
    EXPECT_EQ(l, 9);
    EXPECT_EQ(rs.GetFieldValue(0, bytes), 0);
    EXPECT_EQ(rs.SetFieldValue(0, 1.5), 0);
    EXPECT_EQ(rs.GetBookmark(mark), 0);
    EXPECT_EQ(rs.SetBookmark(mark), 0);
    EXPECT_EQ(rs.FindFirst("Id = 1"), 0);
    EXPECT_EQ(rs.GetRecordCount(), 0);
    // Positions count from 0, so -1 is needed to tell "no position" from the first row.
    EXPECT_EQ(rs.GetAbsolutePosition(), -1);
    EXPECT_EQ(rs.GetDatabase(), nullptr);
}

TEST(DatabaseProxies, ARecordSetReadsRowsThroughTheDriver) {
    RealDatabase r;
    // Stops the test here when the driver or database could not be opened, before the pointer is
    // used.
    ASSERT_NE(r.db, nullptr);
    EXPECT_EQ(r.db->IsOpen(), 1);
    EXPECT_EQ(r.db->DbType(), kAccess);
    // The ordering matters: the row comparison and the position checked further down both depend
    // on it.
    std::unique_ptr<XRset> rs = r.Open("select Id, Name, Price, Qty from Orders order by Id", 1);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->GetDatabase(), r.db.get());
    ASSERT_EQ(rs->GetFieldCount(), 4);
    std::string name;
    EXPECT_EQ(rs->GetFieldName(1, name), 1);
    EXPECT_EQ(name, "Name");
    // The text column answers 1 and the double column 2. Index 9 is beyond the four columns and
    // gives -1.
    EXPECT_EQ(rs->GetFieldType(1), 1);
    EXPECT_EQ(rs->GetFieldType(2), 2);
    EXPECT_EQ(rs->GetFieldType(9), -1);

    struct Row {
        int id;
        std::string name;
        double price;
        long qty;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    // Columns are read by index and by name in turn, into int, string, double and long, so both
    // kinds of lookup and four conversions are covered.
    for (; !rs->IsEOF(); rs->MoveNext()) {
        Row row{};
        EXPECT_EQ(rs->GetFieldValue(0, row.id), 1);
        EXPECT_EQ(rs->GetFieldValue("Name", row.name), 1);
        EXPECT_EQ(rs->GetFieldValue(2, row.price), 1);
        EXPECT_EQ(rs->GetFieldValue("Qty", row.qty), 1);
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<Row>{
                        {1, "Alpha", 10.5, 3}, {2, "O'Neil", 20.25, 4}, {3, "Gamma", 30, 5}}));
    std::string missing;
    EXPECT_EQ(rs->GetFieldValue("NoSuchColumn", missing), 0);
    // Checked after the loop has walked past the last row.
    EXPECT_EQ(rs->GetRecordCount(), 3);

    EXPECT_EQ(rs->FindFirst("Name = 'Gamma'"), 1);
    platform::Variant mark;
    EXPECT_EQ(rs->GetBookmark(mark), 1);
    // Moves away from the found row, so that landing on id 3 again can come only from the
    // bookmark.
    EXPECT_EQ(rs->MoveFirst(), 1);
    EXPECT_EQ(rs->SetBookmark(mark), 1);
    int id = 0;
    rs->GetFieldValue(0, id);
    EXPECT_EQ(id, 3);
    // Gamma is the third row, hence position 2 when counting from 0.
    EXPECT_EQ(rs->GetAbsolutePosition(), 2);

    // Closing the record set goes to the record-set procedure, not the database's.
    EXPECT_EQ(rs->Close(), 1);
    EXPECT_EQ(rs->IsOpen(), 0);
    EXPECT_EQ(r.db->IsOpen(), 1);
    // The same proxy object is opened again with a new query, which works because closing it left
    // the database open.
    EXPECT_EQ(rs->Open(r.db.get(), "select Name from Orders where Id = 2", 0), 1);
    rs->GetFieldValue(0, name);
    EXPECT_EQ(name, "O'Neil");
}

TEST(DatabaseProxies, StatementsAndErrorsGoThroughTheDriver) {
    RealDatabase r;
    ASSERT_NE(r.db, nullptr);
    // Starts at a value no statement reports, so the 2 below must have been written by Execute.
    int rows = -1;
    EXPECT_EQ(r.db->Execute("update Orders set Qty = Qty + 1 where Id >= 2", rows), 1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(r.db->Execute("delete from Orders where Id = 1"), 1);
    // Read through the file helper and not the proxy. Quantities 4 and 5 became 5 and 6, and row 1
    // is gone.
    EXPECT_EQ(r.file.Rows("select Id, Qty from Orders order by Id"),
              (std::vector<std::vector<std::string>>{{"2", "5"}, {"3", "6"}}));

    EXPECT_EQ(r.db->Execute("insert into NoSuchTable values(1)"), 0);
    std::string text;
    int code = 0;
    EXPECT_EQ(r.db->GetLastError(text, code), 1);
    EXPECT_NE(text.find("NoSuchTable"), std::string::npos) << text;
    std::string bad = "select * from NoSuchTable";
    // A query that fails yields a null pointer, not an empty record set.
    EXPECT_EQ(r.db->OpenRS(bad, 1, 0), nullptr);
    // Bound, yet never called.
    EXPECT_EQ(r.db->StartAddRecords("Orders", 1), 0);
}

TEST(DatabaseProxies, ARecordSetOutlivingItsDatabaseStillReleasesItsDriverObject) {
    RealDatabase r;
    ASSERT_NE(r.db, nullptr);
    std::unique_ptr<XRset> rs = r.Open("select Name from Orders", 1);
    ASSERT_NE(rs, nullptr);
    // The raw handle is copied now because the proxy that holds it is destroyed before the final
    // check.
    const sorbix::DriverHandle handle = rs->GetHandle();
    // Holding the link keeps the driver's procedures callable after the database proxy is gone.
    std::shared_ptr<DllLink> keep = r.db->GetLink();
    auto del = keep->GetProcs().Get<sorbix::DeleteProc>(ProcDelete);
    EXPECT_EQ(r.db->Close(), 1);
    // The order is the point of the test: the database goes first, then the record set must still
    // find its way to the driver to release its object.
    r.db.reset();
    rs.reset();
    EXPECT_EQ(del(handle), 0); // already released by the proxy
}

TEST(DatabaseProxies, AnUpdatableRecordSetWritesRowsThroughTheDriver) {
    RealDatabase r;
    ASSERT_NE(r.db, nullptr);
    // The 0 asks for an updatable record set, where the reading tests pass 1 to OpenRS.
    std::unique_ptr<XRset> rs = r.Open("select Id, Name, Price, Qty from Orders", 0);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->AddNew(), 1);
    std::string name = "Delta";
    EXPECT_EQ(rs->SetFieldValue(0, 9L), 1);
    // The driver's long is 32 bits: a wider value is refused, never wrapped.
    EXPECT_EQ(rs->SetFieldValue("Qty", 3000000000L), 0);
    // The 32-bit range ends at -2147483648, so this is refused as well. A refused value does not
    // spoil the pending row: the later calls succeed and Qty ends up as 6.
    EXPECT_EQ(rs->SetFieldValue(3, -3000000000L), 0);
    EXPECT_EQ(rs->SetFieldValue("Name", name), 1);
    EXPECT_EQ(rs->SetFieldValue(2, 1.75), 1);
    EXPECT_EQ(rs->SetFieldValue("Qty", 6L), 1);
    EXPECT_EQ(rs->Update(), 1);

    // Moves from the added row to an existing one; Edit then opens that row for changes, as AddNew
    // did for the new one.
    ASSERT_EQ(rs->FindFirst("Id = 1"), 1);
    EXPECT_EQ(rs->Edit(), 1);
    std::string renamed = "Alef";
    EXPECT_EQ(rs->SetFieldValue(1, renamed), 1);
    EXPECT_EQ(rs->Update(), 1);
    // The record set is released before the table is read back through the file helper.
    rs.reset();
    EXPECT_EQ(r.file.Rows("select Id, Name, Price, Qty from Orders where Id in (1, 9) order by Id"),
              (std::vector<std::vector<std::string>>{{"1", "Alef", "10.5", "3"},
                                                     {"9", "Delta", "1.75", "6"}}));
}
