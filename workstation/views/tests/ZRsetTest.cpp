#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recordsets/database/MemTable.h"
#include "recordsets/records/WRset.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

// A registered table of symbols: key = SymbolID.
struct Table {
    Table(const std::string& name, const std::vector<std::string>& keys) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Price", 1}, {"Name", 0}});
        t.Register();
        int n = 0;
        for (const std::string& k : keys)
            Write(k, ++n);
    }
    void Write(const std::string& key, int price) {
        test::WriteRow(t, {key, std::to_string(price), "n" + key});
    }
    kelmora::MemTable t;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("S" + std::to_string(100 + i));
    return keys;
}

TEST(ZRsetOpenTest, QueryEdgeCases) {
    Table twenty("Twenty", Keys(20));
    struct Case {
        const char* query;
        bool open;
        long count;
    };
    const Case cases[] = {
        {"Select Top 5 SymbolID, Price from Twenty", true, 5},
        {"select top 0 SymbolID from Twenty", true, 20},
        {"SELECT SymbolID FROM [Twenty] WHERE Price > 10 ORDER BY Price DESC", true, 10},
        {"sElEcT SymbolID fRoM Twenty wHeRe Price <= 3", true, 3},
        // A tab counts as a blank around where.
        {"select SymbolID from Twenty\twhere Price <= 3", true, 3},
        {"select SymbolID from Twenty group by Price", false, 0},
        {"select SymbolID from NoSuchTable", false, 0},
        {"update Twenty set Price = 1", false, 0},
        {"select SymbolID from", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        ZRset z;
        z.Open(2, c.query, 0);
        EXPECT_EQ(z.IsOpen(), c.open ? 1 : 0);
        EXPECT_EQ(z.GetRecordCount(), c.count);
    }
}

TEST(ZRsetOpenTest, TopLimitNavigationAndSecondOpen) {
    Table twenty("Twenty", Keys(20));
    ZRset z;
    z.Open(2, "Select Top 5 SymbolID, Price from Twenty order by Price", 0);
    ASSERT_EQ(z.IsOpen(), 1);
    int rows = 0;
    for (z.MoveFirst(); !z.IsEOF(); z.MoveNext())
        ++rows;
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(z.MoveNext(), 0);
    EXPECT_EQ(z.SetAbsolutePosition(10), 1);
    std::string v;
    EXPECT_EQ(z.GetFieldValue(1, v), 1);
    EXPECT_EQ(v, "11");
    EXPECT_EQ(z.SetAbsolutePosition(20), 0);
    EXPECT_EQ(z.GetFieldValue(-1, v), 0);
    z.MoveFirst();
    int price = 0;
    EXPECT_EQ(z.GetFieldValue("Price", price), 1);
    EXPECT_EQ(price, 1);
    // Not in join mode: a second open changes nothing.
    z.Open(2, "Select SymbolID from Twenty", 0);
    EXPECT_EQ(z.Count(), 1);
    EXPECT_EQ(z.GetFieldCount(), 2);
    z.Close();
    EXPECT_EQ(z.IsOpen(), 0);
    EXPECT_EQ(z.GetRecordCount(), 0);
    EXPECT_EQ(z.IsEOF(), 1);
}

struct JoinedEvents {
    explicit JoinedEvents(ZRset& z) { handle = z.JoinedWatcher().Add(1, &JoinedEvents::On, this); }
    static int On(long, unsigned long event, void* context, void*, void* item, void* extra) {
        auto* self = static_cast<JoinedEvents*>(context);
        if (event != 1) {
            self->seen.push_back(std::to_string(event) + ":" +
                                 static_cast<kelmora::WRecord*>(item)->GetKey());
            self->rowsGiven = self->rowsGiven || extra != nullptr;
        }
        return 0;
    }
    void* handle = nullptr;
    std::vector<std::string> seen;
    bool rowsGiven = false;
};

TEST(ZRsetJoinTest, TwoResultsJoinedAndEventsRelayed) {
    Table a("TabA", {"A", "B", "C"});
    Table b("TabB", {"B", "C", "D"});
    ZRset z;
    EXPECT_EQ(z.SetJoinKey("SymbolID"), 1);
    z.Open(2, "select SymbolID, Price from TabA", 0);
    z.Open(2, "select Name, SymbolID from TabB", 0);
    ASSERT_EQ(z.Count(), 2);
    EXPECT_EQ(z.SetJoinKey("Other"), 0);
    EXPECT_EQ(z.Join(), 2);
    EXPECT_EQ(z.SeekKey("A"), 0);
    ASSERT_EQ(z.SeekKey("C"), 1);
    z.MoveFirst();
    // Column 2 is the second result's first column.
    EXPECT_EQ(z.GetVariant(2).ToString(), "nC");
    EXPECT_EQ(z.GetVariant("Name").ToString(), "nC");
    EXPECT_EQ(z.GetVariant(9).IsEmpty(), true);

    JoinedEvents ev(z);
    b.Write("A", 7);        // event 3 on B: A now in both
    a.Write("B", 50);       // event 5 on A
    a.Write("D", 1);        // event 3 on A: D joins
    b.t.WriteRec("C", "*"); // event 9
    a.t.WriteRec("Q", "0=Q;1=1;2=nQ;");
    a.t.WriteRec("Q", "*"); // event 9 for a key never joined
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"3:A", "5:B", "3:D", "9:C", "9:Q"}));
    EXPECT_FALSE(ev.rowsGiven);
    EXPECT_EQ(z.Join(), 3); // A, B, D
}

TEST(ZRsetJoinTest, AKeyTwiceInOneResultCountsOnce) {
    // Two rows of one result hold key K (two records whose SymbolID column says K).
    Table a("DupA", {});
    a.t.WriteRec("r1", "0=K;1=1;2=first;");
    a.t.WriteRec("r2", "0=K;1=2;2=second;");
    a.t.WriteRec("r3", "0=L;1=3;2=x;");
    Table b("DupB", {"L"});
    ZRset z;
    z.SetJoinKey("SymbolID");
    z.Open(2, "select SymbolID, Name, Price from DupA order by Price", 0);
    z.Open(2, "select SymbolID from DupB", 0);
    // K is held by one result only: never joined, however often it occurs there.
    EXPECT_EQ(z.Join(), 1);
    EXPECT_EQ(z.SeekKey("K"), 0);
    b.Write("K", 9);
    EXPECT_EQ(z.Join(), 2);
    ASSERT_EQ(z.SeekKey("K"), 1);
    z.MoveFirst();
    // The key map keeps the last record in row order.
    EXPECT_EQ(z.GetVariant(1).ToString(), "second");
}

TEST(ZRsetJoinTest, NoCurrentRecordOutlivesItsRow) {
    Table a("LiveA", {"A", "B"});
    Table b("LiveB", {"A", "B"});
    ZRset z;
    z.SetJoinKey("SymbolID");
    z.Open(2, "select SymbolID, Name from LiveA", 0);
    z.Open(2, "select SymbolID, Name from LiveB", 0);
    ASSERT_EQ(z.SeekKey("B"), 1);
    z.MoveFirst();
    b.t.WriteRec("B", "*");
    EXPECT_TRUE(z.GetVariant(3).IsEmpty());
    ASSERT_EQ(z.SeekKey("A"), 1);
    z.Close();
    EXPECT_EQ(z.SeekKey("A"), 0);
    EXPECT_TRUE(z.GetVariant(1).IsEmpty());
}

// Joins one after another as keys leave, come back and change under a record: each join
// answers only for the keys held now, and relays nothing for a key that left.
TEST(ZRsetJoinTest, RepeatedJoinsFollowKeysThatLeaveAndReturn) {
    const std::vector<std::string> keys = Keys(100);
    Table a("ChurnA", keys);
    Table b("ChurnB", keys);
    ZRset z;
    z.SetJoinKey("SymbolID");
    z.Open(2, "select SymbolID, Price from ChurnA", 0);
    z.Open(2, "select SymbolID, Name from ChurnB", 0);
    ASSERT_EQ(z.Join(), 100);
    for (int i = 10; i < 100; ++i)
        b.t.WriteRec(keys[std::size_t(i)], "*");
    EXPECT_EQ(z.Join(), 10);
    EXPECT_EQ(z.Join(), 10); // dropped keys outnumber the joined ones: still right
    EXPECT_EQ(z.SeekKey(keys[50]), 0);
    JoinedEvents ev(z);
    a.Write(keys[50], 5); // held by one result only now
    a.Write(keys[5], 5);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"5:" + keys[5]}));
    for (int i = 50; i < 55; ++i)
        b.Write(keys[std::size_t(i)], i);
    EXPECT_EQ(z.Join(), 15);
    ASSERT_EQ(z.SeekKey(keys[52]), 1);
    z.MoveFirst();
    EXPECT_EQ(z.GetVariant(3).ToString(), "n" + keys[52]);
    // The record of S100 in A now says X: S100 leaves, X is not in B.
    a.t.WriteRec(keys[0], "0=X;");
    EXPECT_EQ(z.Join(), 14);
    EXPECT_EQ(z.SeekKey(keys[0]), 0);
    EXPECT_EQ(z.SeekKey("X"), 0);
    b.t.WriteRec("X", "0=X;1=1;2=nX;");
    EXPECT_EQ(z.Join(), 15);
    ASSERT_EQ(z.SeekKey("X"), 1);
    z.MoveFirst();
    EXPECT_EQ(z.GetVariant(0).ToString(), "X");
}

// A sorted result moves a record to another row on update (the view's event 17): the update
// is relayed all the same, with that record's joined row current.
TEST(ZRsetJoinTest, ARecordThatChangesRowIsRelayedWithItsOwnJoinedRow) {
    Table a("MoveA", {"A", "B", "C"}); // prices 1, 2, 3
    Table b("MoveB", {"A", "B", "C"});
    ZRset z;
    z.SetJoinKey("SymbolID");
    z.Open(2, "select SymbolID, Price from MoveA order by Price", 0);
    z.Open(2, "select SymbolID, Name from MoveB", 0);
    ASSERT_EQ(z.Join(), 3);
    struct Seen {
        static int On(long, unsigned long event, void* context, void*, void*, void*) {
            auto* self = static_cast<Seen*>(context);
            self->z->MoveFirst();
            self->rows.push_back(std::to_string(event) + ":" + self->z->GetVariant(0).ToString() +
                                 "/" + self->z->GetVariant(3).ToString());
            return 0;
        }
        ZRset* z;
        std::vector<std::string> rows;
    } seen{&z, {}};
    void* h = z.JoinedWatcher().Add(1, &Seen::On, &seen);
    a.Write("A", 10); // from the first row to the last
    a.Write("C", 0);  // from the last row to the first
    a.Write("B", 5);
    z.JoinedWatcher().Remove(h);
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"17:A/nA", "17:C/nC", "5:B/nB"}));
}

TEST(ZRsetJoinTest, ASixthOpenStacksNothing) {
    Table a("SixA", {"A"});
    ZRset z;
    z.SetJoinKey("SymbolID");
    for (int i = 0; i < 6; ++i)
        z.Open(2, "select SymbolID from SixA", 0);
    EXPECT_EQ(z.Count(), 5);
    EXPECT_EQ(z.Join(), 1);
}

} // namespace
} // namespace olbem
