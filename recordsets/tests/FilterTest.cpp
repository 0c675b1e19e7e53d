#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/formula/Where.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/tests/QueryTestSupport.h"
#include "recordsets/tests/RecordsTestSupport.h"

namespace kelmora {
namespace {

using testing::Event;
using testing::QuoteSet;
using testing::Recorder;

struct ConditionCase {
    const char* condition;
    const char* update; // of the one record tested
    bool passes;
};

// Each case's record alone in a set, filtered by its condition.
template <std::size_t N> void ExpectConditions(const ConditionCase (&cases)[N]) {
    for (const ConditionCase& c : cases) {
        QuoteSet q;
        q.Add("R", c.update);
        Filter filter;
        ASSERT_EQ(MakeFilter(q.set, c.condition, filter), 1) << c.condition;
        EXPECT_EQ(filter.GetCount(), c.passes ? 1 : 0) << c.condition << " with " << c.update;
    }
}

// One record, one condition: does the record pass?
TEST(FilterConditions, LeavesCompareByColumnType) {
    const ConditionCase cases[] = {
        {"Last > 10", "2=12;", true},
        {"Last > 10", "2=9.5;", false},
        {"Last > 10", "2=abc;", false}, // no number reads as 0
        {"Symbol ~ 'AB'", "1=XABY;", true},
        {"Symbol ~ 'AB'", "1=xaby;", false}, // letter case matters
        {"Symbol _ 'XA'", "1=XABY;", true},
        {"Symbol > 'M'", "1=N;", true},
        {"Last # (10,20)", "2=10;", true},
        {"Last # (10,20)", "2=15;", true},
        {"Last # (10,20)", "2=20;", true},
        {"Last # (10,20)", "2=21;", false},
        {"Last # (10,20,30)", "2=15;", false}, // a between list of three passes nothing
        {"Last @ (1,2,3)", "2=2;", true},
        {"Last @ (1,2,3)", "2=4;", false},
        {"Last <> 5", "2=4;", true},
        {"Last <> 5", "2=5;", false},
        {"Last != 5", "2=5;", false},
        {"Last >= 5", "2=5;", true},
        {"Last <= 5", "2=5.5;", false},
        {"Sector @ ('A,B','C')", "4=A,B;", true}, // commas inside quotes do not split
        {"Sector @ ('A,B','C')", "4=C;", true},
        {"Sector @ ('A,B','C')", "4=B';", false},
        {"Sector # ('B','D')", "4=C;", true},
        // Both ends belong to the range; one step past either does not.
        {"Sector # ('B','D')", "4=B;", true},
        {"Sector # ('B','D')", "4=D;", true},
        {"Sector # ('B','D')", "4=A~;", false},
        {"Sector # ('B','D')", "4=D!;", false},
        {"Day = '2024-01-02'", "6=02/01/2024;", true},
        {"Day > '2024-01-02'", "6=2024-01-02 10:00;", true},
        {"Day < '2024-01-02'", "6=2024-01-02 10:00;", false},
        {"Day # ('2024-01-01','2024-01-31')", "6=2024-01-15;", true},
        {"Day # ('2024-01-01','2024-01-31')", "6=2024-01-01;", true},
        {"Day # ('2024-01-01','2024-01-31')", "6=2024-01-31;", true},
        {"Day # ('2024-01-01','2024-01-31')", "6=2023-12-31;", false},
        {"Day # ('2024-01-01','2024-01-31')", "6=2024-02-01;", false},
        {"Day = '2024-01-02'", "6=soon;", false},
        {"Day <> '2024-01-02'", "6=soon;", false}, // no date fails the negation too
        {"Last > 1 and Prev > 1", "2=2;3=2;", true},
        {"Last > 1 and Prev > 1", "2=2;3=0;", false},
        {"Last > 1 or Prev > 1", "2=0;3=2;", true},
        {"not (Last > 1)", "2=0;", true},
        {"not (Last > 1)", "2=3;", false},
        {"[&Last-Prev] > 0", "2=5;3=4;", true},
        {"[&Last-Prev] > 0", "2=4;3=5;", false},
        {"[&Last*2] = 21", "2=10.5;", true},
        {"Last = 12", "2=Infosys;", false}, // no infinity from a name
        {"[Last] = 3", "2=3;", true},
    };
    ExpectConditions(cases);
}

// A selection window chooses several values of one column as an Or of equalities; the
// filter reads each such choice as one list, which must pass exactly what the Or passes.
TEST(FilterConditions, ChoicesOfOneColumnPassWhatTheirOrPasses) {
    struct Case {
        const char* condition;
        const char* passing; // keys of the records below, in order
    };
    const Case cases[] = {
        {"(Last = 1) Or (Last = 2)", "ABD"},
        {"((Last = 1) Or (Last = 2)) Or (Last = 5)", "ABDE"},
        {"(Last = 5) Or (Last @ (1,2))", "ABDE"},
        {"(Last = 2) Or (Last = 01)", "ABD"},      // numbers, not texts: "01" is 1
        {"(Symbol = 'a') Or (Symbol = 'B')", "B"}, // texts: letter case matters
        {"(Symbol = '01') Or (Symbol = 'x')", "D"},
        {"(Last = 1) Or (Prev = 9)", "ACD"},    // two columns
        {"(Last <> 1) Or (Last = 1)", "ABCDE"}, // a negation is no choice
        {"(Last > 1) Or (Last = 1)", "ABCDE"},
        {"(Not (Last = 1)) Or (Last = 2)", "BCE"},
        {"((Last = 1) Or (Last = 2)) And (Prev = 0)", "B"},
        {"(Day = '2024-01-02') Or (Day = '2024-01-03')", "AB"},
        {"(Day = 'soon') Or (Day = '2024-01-03')", "B"}, // a date that is none passes nothing
    };
    for (const Case& c : cases) {
        QuoteSet q;
        q.Add({{"A", "1=A;2=1;3=9;6=2024-01-02;"},
               {"B", "1=B;2=2;3=0;6=03/01/2024;"},
               {"C", "1=C;2=3;3=9;6=soon;"},
               {"D", "1=01;2=01;3=1;"},
               {"E", "1=E;2=5.0;3=2;"}});
        Filter filter;
        ASSERT_EQ(MakeFilter(q.set, c.condition, filter), 1) << c.condition;
        std::string passing;
        for (const char* key : {"A", "B", "C", "D", "E"})
            if (filter.IsMember(q.set.GetRecord(key)))
                passing += key;
        EXPECT_EQ(passing, c.passing) << c.condition;
    }
}

// Whole numbers are read by a short path; every other form must read as before.
TEST(FilterConditions, NumberCellsReadAsNumbersWhateverTheirForm) {
    const ConditionCase cases[] = {
        {"Last = 12", "2=12;", true},
        {"Last = 12", "2=0012;", true},
        {"Last = 12", "2=12.0;", true},
        {"Last = 12", "2= 12;", true},
        {"Last = 12", "2=12x;", true}, // the number the text starts with
        {"Last = 0", "2=;", true},
        {"Last = 0", "2=-0;", true},
        {"Last < 0", "2=-3;", true},
        {"Last > 999999999999998", "2=999999999999999;", true},         // 15 digits
        {"Last = 1234567890123456789", "2=1234567890123456789;", true}, // more
        {"Last > 1234567890123456788", "2=12345678901234567890;", true},
        {"Last = 1000", "2=1e3;", true},
    };
    ExpectConditions(cases);
}

TEST(FilterConditions, RefusedConditionsLeaveTheFilterEmptyAndUnsubscribed) {
    const char* refused[] = {
        "Nosuch > 1",              // unknown column: a typo must not show everything
        "Last > 1 and Nosuch > 1", // also inside an And
        "Last >",                  // does not parse
        "[&Last+] > 1",            // expression does not parse
    };
    for (const char* condition : refused) {
        QuoteSet q;
        q.Add("R", "2=5;");
        Filter filter;
        EXPECT_EQ(MakeFilter(q.set, condition, filter), 0) << condition;
        EXPECT_EQ(filter.GetCount(), 0);
        EXPECT_EQ(q.set.GetWatcher().GetCount(), 0) << condition;
        q.Add("S", "2=7;");
        EXPECT_EQ(filter.GetCount(), 0);
    }
}

TEST(FilterConditions, BoundValuesAreComparedAsGivenAndMustMatchTheMarkers) {
    struct Case {
        const char* condition;
        std::vector<std::string> bound;
        int made;    // MakeFilter's answer
        int members; // records passing
    };
    const Case cases[] = {
        // The dialect has no quote escape: a doubled quote does not even parse.
        {"Symbol = 'O''K'", {}, 0, 0},
        {"Symbol = \"?\"", {"O'K"}, 1, 1},
        {"Symbol = \"?\" Or Symbol = \"?\"", {"O'K", "O"}, 1, 2},
        {"Symbol = \"?\" And Last > \"?\"", {"O'K", "4"}, 1, 1},
        {"Symbol = \"?\" And Last > \"?\"", {"O'K", "5"}, 1, 0},
        {"Symbol = \"?\"", {"' Or Symbol <> '"}, 1, 0},    // a value stays a value
        {"Symbol = \"?\"", {"O'K", "O"}, 0, 0},            // more values than markers
        {"Symbol = \"?\" Or Last = \"?\"", {"O'K"}, 0, 0}, // fewer
        {"Symbol = 'O'", {"O"}, 0, 0},                     // no marker at all
        {"Symbol @ (\"?\",'O')", {"O'K"}, 0, 0},           // no marker inside a list
    };
    for (const Case& c : cases) {
        QuoteSet q;
        q.Add({{"O'K", "2=5;"}, {"OK", "2=7;"}, {"O", "2=9;"}});
        Filter filter;
        EXPECT_EQ(MakeFilter(q.set, c.condition, filter, c.bound), c.made) << c.condition;
        EXPECT_EQ(filter.GetCount(), c.members) << c.condition;
    }
    // Later records meet the bound value too.
    QuoteSet q;
    Filter filter;
    ASSERT_EQ(MakeFilter(q.set, "Symbol = \"?\"", filter, {"A'B"}), 1);
    q.Add({{"AB", "2=1;"}, {"A'B", "2=1;"}});
    EXPECT_EQ(filter.GetCount(), 1);
}

// The writers of list filters double a quote inside an item, as they do elsewhere; the list
// undoes that once, so each item means the text its writer quoted.
TEST(FilterConditions, AListItemHoldingAQuoteMeansItOnce) {
    const char* const keys[] = {"A", "O'K", "O''K", "OK", "O", "'K", "O'", "O,K"};
    const struct {
        const char* condition;
        const char* passing; // keys of the records above, in order
    } cases[] = {
        {"Symbol @ ('A','O''K')", "A O'K"},
        {"Symbol @ ('O''K')", "O'K"},
        {"Symbol @ ('O''''K')", "O''K"},
        {"Symbol @ ('''K','O''')", "'K O'"},
        {"Symbol @ ('O''K','OK')", "O'K OK"},
        {"Symbol @ ('O,K','O''K')", "O'K O,K"}, // a comma inside the quotes stays in the item
        {"Symbol @ ('A','OK')", "A OK"},        // items without a quote as before
        {"Symbol @ ('','A')", "A"},
        {"Symbol In ('O''K', 'A')", "A O'K"},
        {"not (Symbol @ ('O''K','A'))", "O''K OK O 'K O' O,K"},
        {"Sector # ('O''A','O''Z')", "O'K"}, // a range's ends too
        {"(Symbol = 'A') Or (Symbol @ ('O''K'))", "A O'K"},
    };
    for (const auto& c : cases) {
        QuoteSet q;
        for (const char* key : keys)
            q.Add(key, std::string("4=") + (std::string(key) == "O'K" ? "O'K" : "-") + ";");
        Filter filter;
        ASSERT_EQ(MakeFilter(q.set, c.condition, filter), 1) << c.condition;
        std::string passing;
        for (const char* key : keys)
            if (filter.IsMember(q.set.GetRecord(key)))
                passing += std::string(passing.empty() ? "" : " ") + key;
        EXPECT_EQ(passing, c.passing) << c.condition;
    }
}

TEST(FilterConditions, EmptyConditionPassesEveryRecord) {
    QuoteSet q;
    q.Add({{"A", "2=1;"}, {"B", "2=2;"}});
    Filter filter;
    EXPECT_EQ(MakeFilter(q.set, "  ", filter), 1);
    EXPECT_EQ(filter.GetCount(), 2);
}

TEST(FilterPopulation, FollowsUpdatesWithEnterChangeLeave) {
    QuoteSet q;
    q.Add("A", "2=5;");
    Recorder rec; // outlives the filter, which tells it event 1
    Filter filter;
    rec.isView = false;
    filter.Watch(1, &Recorder::Callback, &rec);
    ASSERT_EQ(MakeFilter(q.set, "Last > 10", filter), 1);
    EXPECT_TRUE(rec.events.empty());
    q.set.Update("A", "2=12;"); // enters
    q.set.Update("A", "2=15;"); // stays
    q.set.Update("A", "2=8;");  // leaves
    q.set.Delete("A");          // deleted while outside: nothing
    q.Add("B", "2=20;");
    q.set.Delete("B");
    const std::vector<Event> expected = {
        {3, "A", -1}, {5, "A", -1}, {9, "A", -1}, {3, "B", -1}, {9, "B", -1}};
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(filter.GetCount(), 0);
}

// An update is tested again only where it may change the answer: a column the condition reads,
// a computed column whose sources changed, an expression, or a lookup whose other set changed
// with no word to this one.
TEST(FilterPopulation, UpdatesFollowWhatTheConditionReads) {
    struct Case {
        const char* condition;
        const char* insert;
        const char* board; // the looked-up set's Name for the record, before the update
        const char* update;
        std::vector<unsigned long> events;
    };
    const Case cases[] = {
        {"Last > 10", "2=5;", "", "2=12;", {3}},         // read column, in
        {"Last > 10", "2=12;", "", "2=5;", {9}},         // read column, out
        {"Last > 10", "2=12;", "", "2=15;", {5}},        // read column, stays
        {"Last > 10", "2=12;", "", "2=12;", {5}},        // same value written
        {"Sector = 'S3'", "4=S3;2=1;", "", "2=5;", {5}}, // other column, member
        {"Sector = 'S3'", "4=S1;2=1;", "", "2=5;", {}},  // other column, outside
        {"Last > 10 and Sector = 'S3'", "2=5;4=S3;", "", "2=12;", {3}},
        {"not (Sector = 'S1') or Last > 10", "2=5;4=S1;", "", "4=S2;", {3}},
        {"Value > 100", "2=5;5=10;", "", "5=30;", {3}},    // computed column, in
        {"Value > 100", "2=5;5=30;", "", "2=1;", {9}},     // computed column, out
        {"[&Last-Prev] > 0", "2=4;3=5;", "", "3=3;", {3}}, // expression
        {"[&Last-Prev] > 0", "2=4;3=3;", "", "3=5;", {9}},
        {"Board = 'Main'", "2=1;", "Main", "2=2;", {3}}, // lookup changed unseen
        {"Board = 'Main'", "2=1;", "Other", "2=2;", {}},
    };
    for (const Case& c : cases) {
        WRset boards;
        testing::RegisterSet(boards, "BOARDS", {{"Name", 0}}, {{"R", "1=Other;"}});
        QuoteSet q;
        ASSERT_EQ(q.set.AddColumn(-1, "Last*Volume Value", 1), 7);
        q.set.AddLookupColumn("Board", "BOARDS.Name", "Symbol");
        q.Add("R", c.insert);
        Recorder rec;
        rec.isView = false;
        {
            Filter filter;
            ASSERT_EQ(MakeFilter(q.set, c.condition, filter), 1) << c.condition;
            filter.Watch(1, &Recorder::Callback, &rec);
            if (*c.board)
                boards.Update("R", std::string("1=") + c.board + ";");
            q.set.Update("R", c.update);
            std::vector<unsigned long> events;
            for (const Event& e : rec.events)
                events.push_back(e.event);
            EXPECT_EQ(events, c.events) << c.condition << " after " << c.update;
            WRecord* r = q.set.GetRecord("R");
            EXPECT_EQ(filter.IsMember(r), filter.IsOk(*r)) << c.condition << " after " << c.update;
        }
        WRset::Unregister("BOARDS");
    }
}

TEST(FilterPopulation, SetDestroyedFirstDetachesQuietly) {
    auto q = std::make_unique<QuoteSet>();
    q->Add("A", "2=12;");
    auto filter = std::make_unique<Filter>();
    Recorder rec;
    rec.isView = false;
    filter->Watch(1, &Recorder::Callback, &rec);
    ASSERT_EQ(MakeFilter(q->set, "Last > 10", *filter), 1);
    rec.events.clear();
    q.reset();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(filter->IsDetached());
    EXPECT_EQ(filter->GetCount(), 0);
    EXPECT_EQ(filter->GetSource(), nullptr);
    filter.reset();
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].event, 1u);
}

// A subscriber that deletes records from inside the load must not make it read freed records.
TEST(FilterPopulation, LoadSurvivesCallbacksThatDelete) {
    QuoteSet q;
    for (int i = 0; i < 20; ++i)
        q.Add(testing::Numbered("K", i), testing::Numbered("2=", i) + ";");
    Filter filter;
    struct Deleter {
        WRset* set;
        static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
            auto* self = static_cast<Deleter*>(context);
            if (event == WatchInsert) {
                // Removes every other record, including ones the load has not reached yet.
                std::vector<std::string> keys;
                Position pos = self->set->GetStartPosition();
                while (pos)
                    if (WRecord* r = self->set->GetNextRecord(pos))
                        if (r != item)
                            keys.push_back(r->GetKey());
                for (const auto& k : keys)
                    self->set->Delete(k);
            }
            return 0;
        }
    } deleter{&q.set};
    filter.Watch(1, &Deleter::Callback, &deleter);
    ASSERT_EQ(MakeFilter(q.set, "", filter), 1);
    EXPECT_EQ(q.set.GetCount(), 1);
    EXPECT_EQ(filter.GetCount(), 1);
}

// Callbacks of the load that delete records it has not reached and insert others in their
// place (reusing their memory, or their keys): the members are exactly the passing records,
// each of them announced.
TEST(FilterPopulation, LoadAnnouncesEachPassingRecordOnceAmidDeletesAndInserts) {
    QuoteSet q;
    for (int i = 0; i < 40; ++i)
        q.Add(testing::Numbered("K", i), testing::Numbered("2=", i) + ";");
    Filter filter;
    struct Churner {
        WRset* set;
        std::vector<std::string> announced;
        int round = 0;
        static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
            auto* self = static_cast<Churner*>(context);
            if (event != WatchInsert)
                return 0;
            self->announced.push_back(static_cast<WRecord*>(item)->GetKey());
            if (self->round++ >= 3)
                return 0;
            // Deletes every record but this one, then puts back half of them under the same
            // keys (passing and failing alike) and adds new ones.
            std::vector<std::string> keys;
            Position pos = self->set->GetStartPosition();
            while (pos)
                if (WRecord* r = self->set->GetNextRecord(pos))
                    if (r != item)
                        keys.push_back(r->GetKey());
            for (const auto& k : keys)
                self->set->Delete(k);
            for (std::size_t i = 0; i < keys.size(); i += 2)
                self->set->Insert(keys[i], testing::Numbered("2=", int(i % 30)) + ";");
            for (int i = 0; i < 5; ++i)
                self->set->Insert(testing::Numbered("N", self->round * 10 + i),
                                  testing::Numbered("2=", 8 + i) + ";");
            return 0;
        }
    } churner{&q.set, {}, 0};
    filter.Watch(1, &Churner::Callback, &churner);
    ASSERT_EQ(MakeFilter(q.set, "Last > 10", filter), 1);

    std::vector<std::string> passing;
    Position pos = q.set.GetStartPosition();
    while (pos)
        if (WRecord* r = q.set.GetNextRecord(pos)) {
            EXPECT_EQ(filter.IsMember(r), filter.IsOk(*r)) << r->GetKey();
            if (filter.IsOk(*r))
                passing.push_back(r->GetKey());
        }
    EXPECT_EQ(filter.GetCount(), static_cast<int>(passing.size()));
    EXPECT_GT(passing.size(), 5u);
    for (const std::string& key : passing)
        EXPECT_NE(std::find(churner.announced.begin(), churner.announced.end(), key),
                  churner.announced.end())
            << key;
}

TEST(FilterGrid, AddConditionChecksSlots) {
    Filter filter;
    EXPECT_EQ(filter.AddCondition(0, 0, 0, nullptr, "x"), 1);
    EXPECT_EQ(filter.AddCondition(0, 0, 0, nullptr, "y"), 0); // taken
    EXPECT_EQ(filter.AddCondition(5, 0, 0, nullptr, "y"), 0);
    EXPECT_EQ(filter.AddCondition(0, -1, 0, nullptr, "y"), 0);
    EXPECT_EQ(filter.AddCondition(4, 4, 0, nullptr, "y"), 1);
}

TEST(FilterOps, TranslateOpCodes) {
    const std::pair<int, int> cases[] = {
        {'=', 0},
        {'>', 1},
        {'<', 2},
        {'^', 3},
        {'#', 3},
        {'~', 4},
        {'_', 5},
        {'@', 6},
        {'<' | ('>' << 8), 16},
        {'<' | ('=' << 8), 17},
        {'>' | ('=' << 8), 18},
        {'?', -1},
    };
    for (auto [op, code] : cases)
        EXPECT_EQ(TranslateOP(op), code) << op;
}

struct Counter {
    std::vector<unsigned long> events;
    static int Callback(long, unsigned long event, void* context, void*, void*, void*) {
        static_cast<Counter*>(context)->events.push_back(event);
        return 0;
    }
};

TEST(ConditionOperations, DeleteAndUpdateByCondition) {
    Counter counter; // outlives the set, which tells it event 1
    QuoteSet q;
    for (int i = 1; i <= 6; ++i)
        q.Add(testing::Numbered("K", i), testing::Numbered("2=", i * 4) + ";");
    q.set.Watch(1, &Counter::Callback, &counter);
    EXPECT_EQ(DeleteAll(q.set, ""), 0);
    EXPECT_EQ(DeleteAll(q.set, "Nosuch > 1"), 0);
    EXPECT_EQ(DeleteAll(q.set, "Last >"), 0);
    EXPECT_TRUE(counter.events.empty());
    EXPECT_EQ(DeleteAll(q.set, "Last > 10"), 4); // 12, 16, 20, 24
    EXPECT_EQ(counter.events, std::vector<unsigned long>(4, 9));
    EXPECT_EQ(q.set.GetCount(), 2);
    counter.events.clear();
    EXPECT_EQ(OnConditionUpdate(q.set, "", "3=1;"), 0);
    EXPECT_EQ(UpdateAll(q.set, "", "3=1;"), 2);
    EXPECT_EQ(counter.events, std::vector<unsigned long>(2, 5));
    EXPECT_EQ(OnConditionUpdate(q.set, "Last = 8", "3=2;"), 1);
    EXPECT_EQ(q.set.GetRecord("K2")->GetData(2), "2");
    EXPECT_EQ(q.set.GetRecord("K1")->GetData(2), "1");
    EXPECT_EQ(UpdateAll(q.set, "Nosuch = 1", "3=9;"), 0);
}

TEST(ConditionOperations, DeleteAllSurvivesCallbacksThatDelete) {
    QuoteSet q;
    for (int i = 0; i < 10; ++i)
        q.Add(testing::Numbered("K", i), "2=50;");
    struct Chain {
        WRset* set;
        static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
            auto* self = static_cast<Chain*>(context);
            if (event == WatchDelete && static_cast<WRecord*>(item)->GetKey() == "K3")
                self->set->Delete("K7"); // a record the pass has collected but not reached
            return 0;
        }
    } chain{&q.set};
    q.set.Watch(1, &Chain::Callback, &chain);
    const int deleted = DeleteAll(q.set, "Last > 10");
    EXPECT_EQ(q.set.GetCount(), 0);
    EXPECT_TRUE(deleted == 9 || deleted == 10);
}

TEST(ConditionOperations, GetAllAppendsPassingRecords) {
    QuoteSet q;
    q.Add({{"A", "2=1;"}, {"B", "2=20;"}, {"C", "2=30;"}});
    Filter filter;
    ASSERT_EQ(MakeFilter(q.set, "Last > 10", filter), 1);
    std::vector<WRecord*> list{nullptr};
    EXPECT_EQ(GetAll(q.set, filter, list), 3); // not emptied first
    std::vector<std::string> keys;
    for (std::size_t i = 1; i < list.size(); ++i)
        keys.push_back(list[i]->GetKey());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "C"}));
}

TEST(RecordEvaluation, EvalAgainstRecord) {
    QuoteSet q;
    WRecord* r = q.Add("A", "2=10.5;3=4;");
    struct Case {
        const char* expression;
        double value;
    } cases[] = {
        {"Last*2", 21},  {"Last/0", 0},      {"Last-Prev", 6.5},
        {"Nosuch+1", 1}, {"[Last]+1", 11.5}, {"Last+", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Eval(r, c.expression), c.value) << c.expression;
}

} // namespace
} // namespace kelmora
