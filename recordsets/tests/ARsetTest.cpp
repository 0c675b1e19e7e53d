/*
 * Tests ARset views: each test opens a select text over a named set or compares sort values, and
 * most then change records and check the rows, their order and the events relayed. A change made
 * to the set reaches the view by its watches, and the view tells the Recorder, which notes event,
 * key and row. Recorders are declared before the view they watch and attached after Open, so they
 * log only later changes and still exist when the view sends event 1. The large tests compare the
 * view with an independent sort or with a second view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Number.h"

#include "recordsets/queries/ARset.h"
#include "recordsets/tests/QueryTestSupport.h"

namespace kelmora {
namespace {

using testing::Cell;
using testing::Event;
using testing::Keys;
using testing::QuoteSet;
using testing::Recorder;

// The row has Last 10 and Prev 7.5, so Chg computes to 2.50 with two decimals, while the plain
// column [Last] shows 10 as it was given. An unknown column still takes its place and shows a
// single space.
TEST(QueryViewOpen, ColumnsOfEveryKind) {
    QuoteSet q;
    q.Add("AAA", "2=10;3=7.5;4=Banks;");
    ARset view;
    ASSERT_EQ(view.Open("select Symbol, Last-Prev Chg, Upper(Sector) as US, $Key$ K, Nosuch, "
                        "[Last] from [QUOTES]"),
              1);
    ASSERT_EQ(view.GetColumnCount(), 6);
    EXPECT_EQ(Cell(view, 0, 0), "AAA");
    EXPECT_EQ(Cell(view, 0, 1), "2.50");
    EXPECT_EQ(Cell(view, 0, 2), "BANKS");
    EXPECT_EQ(Cell(view, 0, 3), "AAA");
    EXPECT_EQ(Cell(view, 0, 4), " ");
    EXPECT_EQ(Cell(view, 0, 5), "10");
    EXPECT_EQ(view.GetFieldNum("chg"), 1);
    EXPECT_EQ(view.GetFieldNum("US"), 2);
    std::string name;
    EXPECT_EQ(view.GetFieldName(0, name), 1);
    EXPECT_EQ(name, "Symbol");
    EXPECT_EQ(view.GetFieldName(1, name), 0);
    std::string v;
    EXPECT_EQ(view.GetFieldValue(0, 6, v), 0);
    EXPECT_EQ(view.GetFieldValue(1, 0, v), 0);
}

// Result 0 means the text was refused; result 1 with count 0 means the view opened but shows no
// rows. The record has Last 10, so the tabbed condition Last > 50 must hide it: if the tabs kept
// the condition from being found, the count would be 1.
TEST(QueryViewOpen, TextsThatAreRefusedOrInert) {
    QuoteSet q;
    q.Add("AAA", "2=10;");
    struct Case {
        const char* text;
        int result;
        int count;
    } cases[] = {
        {"choose Symbol from QUOTES", 0, 0},
        {"select Symbol from QUOTES having x", 0, 0},
        {"select Symbol", 0, 0},
        {"select Symbol from NOSUCH", 1, 0},
        {"SELECT Symbol FROM quotes", 1, 1},
        {"select Symbol from QUOTES\twhere\tLast > 50", 1, 0}, // tabs still find the condition
        {"select Symbol from QUOTES where Nosuch > 1", 1, 0},  // a typo shows nothing
    };
    for (const Case& c : cases) {
        ARset view;
        EXPECT_EQ(view.Open(c.text), c.result) << c.text;
        EXPECT_EQ(view.GetCount(), c.count) << c.text;
    }
    ARset none;
    EXPECT_EQ(none.Open(nullptr), 0);
    ARset inert;
    ASSERT_EQ(inert.Open("select Symbol from NOSUCH"), 1);
    std::string v;
    EXPECT_EQ(inert.GetFieldValue(0, 0, v), 0);
}

TEST(QueryViewOpen, SortTermsFindColumnsWithOrWithoutBrackets) {
    QuoteSet q;
    q.Add({{"A", "2=5;"}, {"B", "2=9;"}, {"C", "2=7;"}});
    const char* texts[] = {
        "select [Symbol], [Last] from [QUOTES] order by Last desc",
        "select [Symbol], [Last] from [QUOTES] order by [Last] desc",
        "select Symbol, Last from QUOTES order by [Last] desc",
        "select Symbol, Last from QUOTES order by Last desc",
    };
    for (const char* text : texts) {
        ARset view;
        ASSERT_EQ(view.Open(text), 1) << text;
        EXPECT_EQ(Keys(view), (std::vector<std::string>{"B", "C", "A"})) << text;
        EXPECT_EQ(view.GetFieldNum("last"), 1) << text;
        EXPECT_EQ(view.GetFieldNum("[LAST]"), 1) << text;
    }
    // "[" alone or "[]" is no column.
    ARset view;
    ASSERT_EQ(view.Open("select Symbol, Last from QUOTES order by [], Last"), 1);
    EXPECT_EQ(view.GetSortKeys().size(), 1u);
}

// Last+ lacks its right operand, so that column is dropped and Good becomes column 0. The sort
// term Bad then names nothing and is skipped, which leaves one key, the descending one for Good.
TEST(QueryViewOpen, FailedExpressionLeavesNoAlias) {
    QuoteSet q;
    q.Add("AAA", "2=10;");
    ARset view;
    ASSERT_EQ(view.Open("select Last+ Bad, Last Good from QUOTES order by Bad, Good desc"), 1);
    EXPECT_EQ(view.GetColumnCount(), 1);
    EXPECT_EQ(view.GetFieldNum("BAD"), -1);
    EXPECT_EQ(view.GetFieldNum("GOOD"), 0);
    EXPECT_EQ(view.GetSortKeys(), (std::vector<std::int32_t>{-2}));
}

// Ordered by Last desc over 5, 9, 7.
struct DescView : ::testing::Test {
    QuoteSet q;
    Recorder rec; // outlives the view, which tells it event 1
    ARset view;
    void SetUp() override {
        q.Add({{"A", "2=5;"}, {"B", "2=9;"}, {"C", "2=7;"}});
        ASSERT_EQ(view.Open("select Symbol, Last from QUOTES order by Last desc"), 1);
        view.Watch(1, &Recorder::Callback, &rec);
    }
};

TEST_F(DescView, UpdatesRelayMovesAndPlainChanges) {
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"B", "C", "A"}));
    q.set.Update("A", "2=10;");  // moves to the top
    q.set.Update("A", "2=8;");   // between B (9) and C (7)
    q.set.Update("B", "2=9.5;"); // still first: plain change
    q.set.Update("C", "3=1;");   // no view column touched: still relayed
    // Each Event is the event code, the record key and the row after the change. A goes from 5 to
    // 10 and lands in row 0, then to 8 and lands in row 1 below B at 9; B at 9.5 keeps row 0, so
    // it gets 5 and not 17.
    const std::vector<Event> expected = {{17, "A", 0}, {17, "A", 1}, {5, "B", 0}, {5, "C", 2}};
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"B", "A", "C"}));
}

// After A rises to 10, B at 8 still lies between 10 and 7 and keeps row 1, so its event is 5. D
// ties with C at 7 and takes row 2, pushing C to row 3. Deleting B reports the row it held, 1, and
// C moves back up to row 2.
TEST_F(DescView, MovesInsertsBeforeEqualsAndDeletes) {
    q.set.Update("A", "2=10;");
    EXPECT_EQ(rec.events.back(), (Event{17, "A", 0}));
    q.set.Update("B", "2=8;");
    EXPECT_EQ(rec.events.back(), (Event{5, "B", 1}));
    // Equal in every key: goes before its equals.
    q.Add("D", "2=7;");
    EXPECT_EQ(rec.events.back(), (Event{3, "D", 2}));
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"A", "B", "D", "C"}));
    q.set.Delete("B");
    EXPECT_EQ(rec.events.back(), (Event{9, "B", 1}));
    EXPECT_EQ(view.GetRecordSeq(q.set.GetRecord("C")), 2);
}

TEST(QueryViewSort, EqualRowsKeepTheirOrderWhenAnotherMoves) {
    QuoteSet q;
    for (const char* k : {"A", "B", "C", "D", "E"})
        q.Add(k, "2=5;");
    q.Add("F", "2=1;");
    Recorder rec;
    ARset view;
    ASSERT_EQ(view.Open("select Symbol, Last from QUOTES order by Last"), 1);
    // The query fixes no order among the five tied rows, so their first order is read from the
    // view and used as the reference.
    const std::vector<std::string> before = Keys(view);
    ASSERT_EQ(before.front(), "F");
    view.Watch(1, &Recorder::Callback, &rec);
    q.set.Update("F", "2=5;"); // in order with its neighbours now: no move
    EXPECT_EQ(rec.events.back(), (Event{5, "F", 0}));
    q.set.Update("F", "2=6;");
    EXPECT_EQ(rec.events.back(), (Event{17, "F", 5}));
    std::vector<std::string> after = Keys(view);
    after.pop_back();
    std::vector<std::string> rest(before.begin() + 1, before.end());
    EXPECT_EQ(after, rest);
    // A row that drops below its equals from the end goes after those that stood before it.
    q.set.Update("F", "2=5;");
    EXPECT_EQ(rec.events.back(), (Event{5, "F", 5}));
    q.set.Update(rest[2], "2=0;");
    EXPECT_EQ(rec.events.back(), (Event{17, rest[2], 0}));
}

// Record keys of the large random tests.
std::string NumberedKey(int n) {
    // Padded to one width, so that text order and number order agree: 42 gives K000042, which
    // sorts before K000100.
    char text[16];
    std::snprintf(text, sizeof text, "K%06d", n);
    return text;
}

// count random changes to the records keyed 0 .. next - 1: nine in ten an update by values(),
// one in twenty a new record, one in twenty a delete of a key that may already be gone.
template <class Values>
void Churn(QuoteSet& q, std::mt19937& rng, int& next, int count, Values values) {
    // An update whose key is already deleted changes nothing, and next only grows, so a deleted
    // key never comes back. next must be above 0 on entry, since it is the divisor in the key
    // draw.
    for (int i = 0; i < count; ++i) {
        const int pick = static_cast<int>(rng() % 100);
        const std::string k = NumberedKey(static_cast<int>(rng() % static_cast<unsigned>(next)));
        if (pick < 90)
            q.set.Update(k, values());
        else if (pick < 95)
            q.Add(NumberedKey(next++), values());
        else
            q.set.Delete(k);
    }
}

// Many rows over many blocks, moved, added and removed at random: the order kept step by step
// must be the order a sort from scratch gives, and each row must find its own place.
TEST(QueryViewSort, RandomUpdatesOfALargeSetKeepTheSortedOrder) {
    // Prices run from 0 to 499 and the view keeps those below 450, so updates also carry rows in
    // and out of it. About 100 of the 50000 records share each price, and K decides between them.
    constexpr int kRows = 50000;
    QuoteSet q("BIGQ");
    std::mt19937 rng(4242);
    auto price = [&] { return "2=" + std::to_string(rng() % 500) + ";"; }; // many ties
    for (int n = 0; n < kRows; ++n)
        q.Add(NumberedKey(n), price());
    ARset view;
    ASSERT_EQ(view.Open("select $Key$ K, Last from BIGQ where Last < 450 order by Last desc, K"),
              1);
    int next = kRows;
    auto check = [&](const char* at) {
        // Pairs sort by first, then second: with the price negated, ascending order gives Last
        // descending and the key ascending, as the query asks. Prices 300 and 20 become -300 and
        // -20, so 300 comes first.
        std::vector<std::pair<double, std::string>> expected;
        Position pos = q.set.GetStartPosition();
        while (pos)
            if (const WRecord* r = q.set.GetNextRecord(pos)) {
                const double last = platform::ReadNumber(r->GetData(1));
                if (last < 450)
                    expected.emplace_back(-last, r->GetKey());
            }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(view.GetCount(), static_cast<int>(expected.size())) << at;
        for (int row = 0; row < view.GetCount(); ++row) {
            const WRecord* r = view.GetRecord(row);
            ASSERT_EQ(r->GetKey(), expected[static_cast<std::size_t>(row)].second)
                << at << " row " << row;
            ASSERT_EQ(view.GetRecordSeq(r), row) << at << " " << r->GetKey();
        }
    };
    check("after the fill");
    for (int round = 0; round < 4; ++round) {
        Churn(q, rng, next, 20000, price);
        check("after a round of updates");
        // An ASSERT in check returns from the lambda only, so the test itself has to stop here.
        if (HasFatalFailure())
            return;
    }
}

// A view ordered by one kept number searches its rows by the numbers alone; the same order
// written with the key twice goes the general way. Under random updates, inserts and deletes
// with many ties (and a Calc key that goes infinite), both must hold the same rows in the same
// places, event for event.
TEST(QueryViewSort, OneNumericKeyMovesRowsAsTheGeneralComparison) {
    // With 60 prices over 6000 records, about 100 rows tie on each. Prev is drawn from 0 to 3, so
    // about one row in four divides by zero in Last/Prev.
    constexpr int kRows = 6000;
    QuoteSet q("LONEQ");
    std::mt19937 rng(77);
    auto values = [&] {
        return "2=" + std::to_string(rng() % 60) + ";3=" + std::to_string(rng() % 4) + ";";
    };
    for (int n = 0; n < kRows; ++n)
        q.Add(NumberedKey(n), values());
    // Repeating a key cannot change the order, since the second use is reached only when the first
    // found a tie.
    const struct {
        const char* lone;
        const char* twice;
    } pairs[] = {
        {"select $Key$ K, Last from LONEQ order by Last desc",
         "select $Key$ K, Last from LONEQ order by Last desc, Last desc"},
        {"select $Key$ K, Last from LONEQ where Last < 40 order by Last",
         "select $Key$ K, Last from LONEQ where Last < 40 order by Last, Last"},
        {"select $Key$ K, Last/Prev R from LONEQ order by R desc",
         "select $Key$ K, Last/Prev R from LONEQ order by R desc, R desc"},
    };
    struct Views {
        Recorder loneEvents, twiceEvents; // first: the views' last event reaches them
        ARset lone, twice;
    };
    // Held by pointer: the views are given the recorders' addresses, which must not move when the
    // vector grows.
    std::vector<std::unique_ptr<Views>> views;
    for (const auto& p : pairs) {
        views.push_back(std::make_unique<Views>());
        ASSERT_EQ(views.back()->lone.Open(p.lone), 1) << p.lone;
        ASSERT_EQ(views.back()->twice.Open(p.twice), 1) << p.twice;
        views.back()->lone.Watch(1, &Recorder::Callback, &views.back()->loneEvents);
        views.back()->twice.Watch(1, &Recorder::Callback, &views.back()->twiceEvents);
    }
    int next = kRows;
    for (int round = 0; round < 3; ++round) {
        Churn(q, rng, next, 15000, values);
        for (std::size_t v = 0; v < views.size(); ++v) {
            const Views& w = *views[v];
            ASSERT_EQ(w.lone.GetCount(), w.twice.GetCount()) << pairs[v].lone;
            for (int row = 0; row < w.lone.GetCount(); ++row) {
                ASSERT_EQ(w.lone.GetRecord(row), w.twice.GetRecord(row))
                    << pairs[v].lone << " row " << row;
                ASSERT_EQ(w.lone.GetRecordSeq(w.lone.GetRecord(row)), row) << pairs[v].lone;
            }
            // The lists are not emptied between rounds, so the whole history must agree, even
            // where a passing difference would have evened out in the final rows.
            ASSERT_TRUE(w.loneEvents.events == w.twiceEvents.events) << pairs[v].lone;
        }
    }
}

// Text sort values are kept with the rows when short and read live when long: with names of
// every kind changing at random (numbered names, lengths about the kept size, separators the
// store escapes, empty), the rows must stay in the order a stable sort by the same comparison
// gives.
TEST(QueryViewSort, TextKeysOfEveryLengthKeepTheSortedOrder) {
    // The M names are 15, 16, 15, 18 and 17 characters long and differ only near their ends, so
    // comparing shortened copies could tie where the full texts do not.
    const std::string names[] = {
        "",
        "A9",
        "A10",
        "a10",
        "SYM2",
        "SYM10",
        "B",
        std::string(15, 'M'),
        std::string(15, 'M') + "1",
        std::string(14, 'M') + "2",
        std::string(16, 'M') + "10",
        std::string(16, 'M') + "9",
        std::string("X\x1E") + "Y",
        std::string("X\x1C") + "Y" + std::string(20, 'z'),
        "\xD8\xB3\xD9\x87\xD9\x85",
    };
    QuoteSet q("TEXTQ");
    std::mt19937 rng(77);
    auto pick = [&] { return names[rng() % std::size(names)]; };
    auto key = [](int n) { // one width: keys of other widths do not order transitively
        char text[16];
        std::snprintf(text, sizeof text, "K%04d", n);
        return std::string(text);
    };
    for (int n = 0; n < 400; ++n) {
        WRecord* r = q.Add(key(n), "");
        ASSERT_NE(r, nullptr);
        // Given as a value held apart, so that names with separators need not be written into an
        // update text. The array behind the span is a temporary that lives until this statement
        // ends.
        q.set.Update(r->GetKey(), std::span<const CodedValue>({CodedValue{4, pick()}}));
    }
    ARset view;
    ASSERT_EQ(view.Open("select Sector, $Key$ K from TEXTQ order by Sector desc, K"), 1);
    auto check = [&](int step) {
        std::vector<const WRecord*> expected;
        Position pos = q.set.GetStartPosition();
        while (pos)
            if (const WRecord* r = q.set.GetNextRecord(pos))
                expected.push_back(r);
        // The query's order written out: Sector descending, hence c > 0, then the key ascending.
        // Keys are unique and of one width, so no two records tie and the arbitrary order of the
        // walk has no effect.
        std::stable_sort(expected.begin(), expected.end(), [](const WRecord* a, const WRecord* b) {
            const int c = ARset::Compare(a->GetData(3), b->GetData(3), 0);
            if (c != 0)
                return c > 0;
            return ARset::Compare(a->GetKey(), b->GetKey(), 0) < 0;
        });
        ASSERT_EQ(view.GetCount(), static_cast<int>(expected.size())) << step;
        for (int row = 0; row < view.GetCount(); ++row)
            ASSERT_EQ(view.GetRecord(row), expected[static_cast<std::size_t>(row)])
                << "step " << step << " row " << row;
    };
    check(-1);
    for (int step = 0; step < 3000; ++step) {
        const std::string name = pick();
        q.set.Update(key(static_cast<int>(rng() % 400)),
                     std::span<const CodedValue>({CodedValue{4, name}}));
        // A check sorts all 400 records again, so it runs at steps 0, 500 and so on to 2500, and
        // once more after the loop.
        if (step % 500 == 0)
            check(step);
        if (HasFatalFailure())
            return;
    }
    check(3000);
}

// Types are those of ColDef; 7 is none of them and compares equal. In the numeric cases a text
// that is no number acts like 0: abc equals 0, and the name beginning with Inf sorts below 5 and
// is not taken for infinity. SYM2 precedes SYM10 because digit runs compare by value. The two
// dates compare by day although written differently, and a text that is no date ties with one that
// is.
TEST(QueryViewSort, ComparisonsByColumnType) {
    struct Case {
        const char* a;
        const char* b;
        int type;
        int result;
    } cases[] = {
        {"9", "10", 1, -1},
        {"10", "9", 1, 1},
        {"abc", "0", 1, 0},
        {"Infosys", "5", 1, -1},
        {"SYM2", "SYM10", 0, -1},
        {"B", "A", 0, 1},
        {"2024-01-02", "01/01/2024", 2, 1},
        {"soon", "2024-01-01", 2, 0},
        {"x", "y", 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ARset::Compare(c.a, c.b, c.type), c.result) << c.a << " " << c.b;
}

// Text keys of mixed widths sort as read (K9 before K10), codes of one width that differ before
// their last digits keep their byte order, and all in one order: any three keys compare
// transitively, so a sorted view never depends on the order its records came in.
TEST(QueryViewSort, TextKeysOfMixedWidthsOrderConsistently) {
    // Listed in the expected order. Digit runs compare by value, so K99 precedes K100, and at
    // equal value fewer leading zeros go first, K9 before K09. The two EGS codes have one width
    // and differ early, so bytes decide: 0 before G, although 3 is less than 30901. The last two
    // literals are split because a hex escape would otherwise take in the digit after it.
    const std::vector<std::string> sorted = {"2AB",
                                             "AB9",
                                             "AB09",
                                             "AB10",
                                             "AB-1",
                                             "EGS30901C010",
                                             "EGS3G0Z1C014",
                                             "K",
                                             "K1",
                                             "K9",
                                             "K09",
                                             "K10",
                                             "K99",
                                             "K100",
                                             "KA",
                                             "SYM2",
                                             "SYM10",
                                             "\xd8\xa7"
                                             "1",
                                             "\xd8\xa7"
                                             "2"};
    // Starting from the reverse order exposes ties: a stable sort leaves keys that compare equal
    // as it found them, and the result would then differ from sorted.
    std::vector<std::string> keys(sorted.rbegin(), sorted.rend());
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return ARset::Compare(a, b, 0) < 0;
    });
    EXPECT_EQ(keys, sorted);
    for (const std::string& a : sorted)
        for (const std::string& b : sorted) {
            EXPECT_EQ(ARset::Compare(a, b, 0), -ARset::Compare(b, a, 0)) << a << " " << b;
            // With 19 keys this tries 6859 triples; a single intransitive one could make a sorted
            // result depend on the starting order.
            for (const std::string& c : sorted)
                if (ARset::Compare(a, b, 0) < 0 && ARset::Compare(b, c, 0) < 0) {
                    EXPECT_LT(ARset::Compare(a, c, 0), 0) << a << " " << b << " " << c;
                }
        }
}

TEST(QueryViewSort, NumericAscendingCalcDescendingAndKey) {
    QuoteSet q;
    // Chosen so that text and number order differ: by value 9, 10, 100 gives K2, K1, K3, where
    // byte order would put 9 last. Chg is 9, 4 and 1, so its descending order is K1, K2, K3.
    q.Add({{"K1", "2=10;3=1;"}, {"K2", "2=9;3=5;"}, {"K3", "2=100;3=99;"}});
    Recorder rec;
    ARset byLast, byChg, byKey;
    ASSERT_EQ(byLast.Open("select Last from QUOTES order by Last asc"), 1);
    EXPECT_EQ(Keys(byLast), (std::vector<std::string>{"K2", "K1", "K3"}));
    ASSERT_EQ(byChg.Open("select Last-Prev Chg from QUOTES order by Chg desc"), 1);
    EXPECT_EQ(Keys(byChg), (std::vector<std::string>{"K1", "K2", "K3"}));
    ASSERT_EQ(byKey.Open("select $Key$ K from QUOTES order by K desc"), 1);
    EXPECT_EQ(Keys(byKey), (std::vector<std::string>{"K3", "K2", "K1"}));
    // The Calc column moves when a source it reads changes.
    byChg.Watch(1, &Recorder::Callback, &rec);
    // Chg of K3 goes from 1 to 100, so the row moves from 2 to 0 although Prev is not itself a
    // column of the view.
    q.set.Update("K3", "3=0;");
    EXPECT_EQ(rec.events.back(), (Event{17, "K3", 0}));
}

TEST(QueryViewFilter, WhereOnExpressionAliasAndLeaving) {
    QuoteSet q;
    q.Add({{"A", "2=10;3=5;"}, {"B", "2=10;3=15;"}});
    Recorder rec;
    ARset view;
    ASSERT_EQ(view.Open("select Symbol, Last-Prev Chg from QUOTES where &Chg > 0 order by Chg"), 1);
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"A"}));
    view.Watch(1, &Recorder::Callback, &rec);
    // Chg of B goes from -5 to 9: an update in the set that reaches the view's watchers as an
    // insert, at row 1 behind A at 5. The next change takes A to -10 and goes out as a delete,
    // though the record stays in the set.
    q.set.Update("B", "3=1;");
    EXPECT_EQ(rec.events.back(), (Event{3, "B", 1}));
    q.set.Update("A", "3=20;");
    EXPECT_EQ(rec.events.back(), (Event{9, "A", 0}));
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"B"}));
}

TEST(QueryViewLifetime, SetDestroyedFirstLeavesAnEmptyView) {
    auto q = std::make_unique<QuoteSet>();
    q->Add("A", "2=1;");
    ARset view;
    ASSERT_EQ(view.Open("select Symbol from QUOTES"), 1);
    ASSERT_EQ(view.GetCount(), 1);
    // The records are freed here while the view is open, so it must have let go of its rows and
    // its source by the time this returns.
    q.reset();
    EXPECT_EQ(view.GetCount(), 0);
    EXPECT_EQ(view.GetRecord(0), nullptr);
    std::string v;
    EXPECT_EQ(view.GetFieldValue(0, 0, v), 0);
    EXPECT_EQ(view.GetSource(), nullptr);
}

// The first condition names an unknown column and the second lacks its right side. Neither filter
// has a source, so the view needs its own watch on the set to learn that the set is gone.
TEST(QueryViewLifetime, SetDestroyedUnderAFilterFollowingNothingLeavesNoSource) {
    for (const char* text : {"select Symbol, Last from QUOTES where Nothing > 1",
                             "select Symbol, Last from QUOTES where Last >"}) {
        auto q = std::make_unique<QuoteSet>();
        q->Add("A", "2=1;");
        ARset view;
        ASSERT_EQ(view.Open(text), 1) << text;
        ASSERT_EQ(view.GetFilter()->GetSource(), nullptr) << text;
        ASSERT_EQ(view.GetSource(), &q->set) << text;
        q.reset();
        EXPECT_EQ(view.GetSource(), nullptr) << text;
        EXPECT_EQ(view.GetCount(), 0) << text;
        std::string name;
        EXPECT_EQ(view.GetFieldName(1, name), 0) << text;
    }
}

TEST(QueryViewLifetime, ViewDestroyedTellsSubscribersAndLeavesTheSet) {
    QuoteSet q;
    Recorder rec;
    {
        ARset view;
        ASSERT_EQ(view.Open("select Symbol from QUOTES"), 1);
        view.Watch(1, &Recorder::Callback, &rec);
        // The filter's watch, and the view's own on the set's end.
        EXPECT_EQ(q.set.GetWatcher().GetCount(), 2);
    }
    // The view's last event concerns no record, hence the empty key and row -1. Its watches on the
    // set must be gone as well, or the Add below would call into a destroyed view.
    EXPECT_EQ(rec.events, (std::vector<Event>{{1, "", -1}}));
    EXPECT_EQ(q.set.GetWatcher().GetCount(), 0);
    q.Add("A", "2=1;"); // nobody left to reach
}

TEST(QueryViewLifetime, SecondOpenReplacesTheRows) {
    QuoteSet q;
    q.Add({{"A", "2=1;"}, {"B", "2=20;"}});
    ARset view;
    ASSERT_EQ(view.Open("select Symbol from QUOTES"), 1);
    ASSERT_EQ(view.Open("select Symbol from QUOTES where Last > 10"), 1);
    EXPECT_EQ(Keys(view), (std::vector<std::string>{"B"}));
    // A was a row of the first query only; deleting both records shows that no row from either
    // Open is left behind.
    q.set.Delete("A");
    q.set.Delete("B");
    EXPECT_EQ(view.GetCount(), 0);
}

TEST(QueryViewDirty, TouchedColumnsIncludeExpressionReaders) {
    QuoteSet q;
    ARset view;
    ASSERT_EQ(view.Open("select Prev, Last-Prev Chg, Last, Last*2 Dbl from QUOTES"), 1);
    // The set clears a record's dirty list once event 5 has gone out, so the list has to be read
    // from inside the callback.
    struct Probe {
        ARset* view;
        std::vector<int> touched;
        static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
            auto* self = static_cast<Probe*>(context);
            // The view outlives probe and sends event 1 as it is destroyed, so self may be used
            // only once the event is known to be an update.
            if (event == WatchUpdate)
                self->view->GetDirtyList(static_cast<WRecord*>(item), self->touched);
            return 0;
        }
    } probe{&view, {}};
    q.Add("A", "2=1;3=1;")->ResetUpdates();
    view.Watch(1, &Probe::Callback, &probe);
    q.set.Update("A", "2=4;");
    // Last is column 2 and comes first; then follow the expressions that read it, Chg at 1 and Dbl
    // at 3. Prev at 0 was not changed.
    EXPECT_EQ(probe.touched, (std::vector<int>{2, 1, 3}));
}

// Expression columns may read any number of source columns.
TEST(QueryViewDirty, ManyDependencySources) {
    // Codes run from 1 to 30 over ordinals 0 to 29, and each source column has an expression that
    // doubles it, so code 30 in an update is C29, which D29 reads.
    WRset wide;
    std::string select = "select ";
    for (int c = 0; c < 30; ++c) {
        wide.AddColumn(c + 1, testing::Numbered("C", c), 1);
        if (c)
            select += ", ";
        select += testing::Numbered("C", c) + "*2 " + testing::Numbered("D", c);
    }
    WRset::Register(&wide, "WIDE");
    {
        Recorder rec;
        ARset view;
        ASSERT_EQ(view.Open((select + " from WIDE order by D29 desc").c_str()), 1);
        view.Watch(1, &Recorder::Callback, &rec);
        wide.Insert("A", "30=1;");
        wide.Insert("B", "30=2;");
        EXPECT_EQ(Keys(view), (std::vector<std::string>{"B", "A"}));
        // D29 of A goes from 2 to 6 and passes B at 4, so A moves from row 1 to row 0.
        wide.Update("A", "30=3;"); // the 30th source column still moves the row
        EXPECT_EQ(rec.events.back(), (Event{17, "A", 0}));
        EXPECT_EQ(Cell(view, 0, 29), "6.00");
    }
    WRset::Unregister("WIDE");
}

} // namespace
} // namespace kelmora
