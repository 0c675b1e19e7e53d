#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "recordsets/queries/GRset.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/tests/QueryTestSupport.h"
#include "recordsets/tests/RecordsTestSupport.h"

namespace kelmora {
namespace {

using testing::QuoteSet;
using testing::Recorder;

// The group record's text of a named output column.
std::string Out(const GRset& g, const std::string& key, const std::string& column) {
    const WRecord* r = g.GetRecord(key);
    if (!r)
        return "<no group>";
    return r->GetData(g.GetColumnSeq(column));
}

// The texts of several output columns of one group record, each checked on its own.
void ExpectOut(const GRset& g, const std::string& key,
               std::initializer_list<std::pair<const char*, const char*>> columns) {
    for (const auto& [column, text] : columns)
        EXPECT_EQ(Out(g, key, column), text) << key << " " << column;
}

TEST(GroupedSets, SumCountAvgFollowInsertsUpdatesAndDeletes) {
    QuoteSet q;
    q.Add({{"T1", "4=Banks;5=10;2=1;"}, {"T2", "4=Banks;5=20;2=2;"}, {"T3", "4=Banks;5=30;2=3;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) Vol|Count(Volume) N|Avg(Last) AvgP", ""), 1);
    const std::string key = "Banks|";
    EXPECT_EQ(Out(g, key, "_ID"), "1");
    EXPECT_EQ(Out(g, key, "_Key"), key);
    ExpectOut(g, key, {{"_CC", "3"}, {"Vol", "60.0000"}, {"N", "3.0000"}, {"AvgP", "2.0000"}});
    q.set.Delete("T3");
    ExpectOut(g, key, {{"_CC", "2"}, {"Vol", "30.0000"}, {"AvgP", "1.5000"}});
    q.set.Update("T1", "5=15;");
    ExpectOut(g, key, {{"Vol", "35.0000"}, {"_CC", "2"}});
}

// A long run of changes leaves the average of the members as it would be computed afresh.
TEST(GroupedSets, AnAverageDoesNotDriftOverALongRunOfChanges) {
    QuoteSet q;
    // Turnover-sized values, where each rounding of the average costs a visible fraction.
    const char* prices[] = {"100000000000.1", "200000000000.2", "300000000000.3", "0.7"};
    for (int i = 0; i < 3; ++i)
        q.Add("T" + std::to_string(i), std::string("4=Banks;2=") + prices[i] + ";");
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Avg(Last) AvgP", ""), 1);
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const std::string id = "T" + std::to_string(random() % 3);
        q.set.Update(id, std::string("2=") + prices[random() % 4] + ";");
    }
    for (int i = 0; i < 3; ++i) // every member back to its first price
        q.set.Update("T" + std::to_string(i), std::string("2=") + prices[(i + 1) % 4] + ";");
    for (int i = 0; i < 3; ++i)
        q.set.Update("T" + std::to_string(i), std::string("2=") + prices[i] + ";");
    EXPECT_EQ(Out(g, "Banks|", "AvgP"), "200000000000.2000");
    q.set.Delete("T2");
    q.set.Delete("T1");
    EXPECT_EQ(Out(g, "Banks|", "AvgP"), "100000000000.1000");
}

TEST(GroupedSets, MemberChangingGroupMovesAndEmptyGroupsGo) {
    QuoteSet q;
    q.Add({{"T1", "4=Banks;5=10;"}, {"T2", "4=Banks;5=20;"}});
    Recorder rec; // outlives the grouped set, which tells it event 1
    rec.isView = false;
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) Vol", ""), 1);
    g.Watch(1, &Recorder::Callback, &rec);
    q.set.Update("T1", "4=Steel;");
    EXPECT_EQ(Out(g, "Banks|", "Vol"), "20.0000");
    ExpectOut(g, "Steel|", {{"Vol", "10.0000"}, {"_ID", "2"}});
    q.set.Update("T2", "4=Steel;");
    EXPECT_EQ(g.GetRecord("Banks|"), nullptr);
    ExpectOut(g, "Steel|", {{"Vol", "30.0000"}, {"_CC", "2"}});
    q.set.Update("T2", "4=Banks;");
    EXPECT_EQ(Out(g, "Banks|", "_ID"), "3"); // numbers are never reused
    const std::vector<testing::Event> expected = {{5, "Banks|", -1}, {3, "Steel|", -1},
                                                  {9, "Banks|", -1}, {5, "Steel|", -1},
                                                  {5, "Steel|", -1}, {3, "Banks|", -1}};
    EXPECT_EQ(rec.events, expected);
}

// A group record deleted from the grouped set itself: the next member to join starts the
// group afresh, and the former members count again only as they come back one by one.
TEST(GroupedSets, AGroupWhoseRecordWentAwayStartsAfresh) {
    QuoteSet q;
    q.Add({{"T1", "4=Banks;5=10;"}, {"T2", "4=Banks;5=20;"}, {"T3", "4=Banks;5=30;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) Vol|Max(Volume) Hi", ""), 1);
    const std::string key = "Banks|";
    ASSERT_TRUE(g.Delete(key));
    q.set.Update("T1", "5=11;"); // a former member changing brings nothing back
    EXPECT_EQ(g.GetRecord(key), nullptr);
    q.Add("T4", "4=Banks;5=5;");
    ExpectOut(g, key, {{"_ID", "2"}, {"_CC", "1"}, {"Vol", "5.0000"}, {"Hi", "5.0000"}});
    q.set.Update("T3", "5=25;");
    ExpectOut(g, key, {{"_CC", "2"}, {"Vol", "30.0000"}, {"Hi", "25.0000"}});
    q.set.Update("T1", "5=12;");
    q.set.Delete("T4"); // the first place goes: the last member fills it
    ExpectOut(g, key, {{"_CC", "2"}, {"Vol", "37.0000"}});
    q.set.Update("T3", "5=1;");
    ExpectOut(g, key, {{"Vol", "13.0000"}, {"Hi", "12.0000"}});
}

TEST(GroupedSets, SourceDestroyedFirstEmptiesTheGroupedSet) {
    auto q = std::make_unique<QuoteSet>();
    q->Add({{"T1", "4=Banks;5=10;"}, {"T2", "4=Steel;5=20;"}});
    Recorder rec;
    rec.isView = false;
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) Vol", ""), 1);
    ASSERT_EQ(g.GetCount(), 2);
    g.Watch(1, &Recorder::Callback, &rec);
    q.reset();
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(g.GetRecord("Banks|"), nullptr);
    ASSERT_EQ(rec.events.size(), 2u); // each group record leaves with its event 9
    EXPECT_EQ(rec.events[0].event, 9u);
    EXPECT_EQ(rec.events[1].event, 9u);
}

TEST(GroupedSets, EmptyGroupValueIsLeftFromItsOldValue) {
    QuoteSet q;
    q.Add("T1", "5=10;"); // no sector yet
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) Vol", ""), 1);
    EXPECT_EQ(Out(g, "|", "Vol"), "10.0000");
    q.set.Update("T1", "4=Banks;");
    EXPECT_EQ(g.GetRecord("|"), nullptr);
    EXPECT_EQ(Out(g, "Banks|", "Vol"), "10.0000");
}

TEST(GroupedSets, MaxAndMinAreRecomputedWhenTheirHolderGoes) {
    QuoteSet q;
    q.Add({{"A", "5=5;"}, {"B", "5=9;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "",
                      "Max(Volume) Hi|Min(Volume) Lo|Highest(Volume) H|"
                      "Lowest(Volume) L",
                      ""),
              1);
    EXPECT_EQ(Out(g, "Main", "Hi"), "9.0000");
    q.Add("C", "5=12;");
    EXPECT_EQ(Out(g, "Main", "Hi"), "12.0000");
    q.set.Delete("A");
    EXPECT_EQ(Out(g, "Main", "Hi"), "12.0000");
    EXPECT_EQ(Out(g, "Main", "Lo"), "9.0000"); // the holder of the minimum left
    EXPECT_EQ(Out(g, "Main", "L"), "5.0000");  // a running mark
    q.set.Update("C", "5=1;");
    ExpectOut(g, "Main", {{"Hi", "9.0000"}, {"Lo", "1.0000"}, {"H", "12.0000"}});
    EXPECT_EQ(Out(g, "Main", "L"), "1.0000"); // Lowest lowers on a smaller value
}

TEST(GroupedSets, PerValueColumnsMoveWithTheSelector) {
    QuoteSet q;
    q.Add({{"A", "7=1;5=10;"}, {"B", "7=2;5=4;"}, {"C", "7=5;5=1;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "",
                      "Sum(Volume)[Side:1,BuyVol:2,SellVol:*,Other]|"
                      "Avg(Volume)[Side:1,BuyAvg:*,RestAvg] x",
                      ""),
              1);
    ExpectOut(
        g, "Main",
        {{"BuyVol", "10.0000"}, {"SellVol", "4.0000"}, {"Other", "1.0000"}, {"RestAvg", "2.5000"}});
    q.set.Update("A", "7=2;");
    ExpectOut(g, "Main",
              {{"BuyVol", "0.0000"},
               {"SellVol", "14.0000"},
               {"RestAvg", "5.0000"},
               {"BuyAvg", "0.0000"}});
    q.set.Update("A", "7=9;5=20;"); // both "*" for the second item: one aggregate changes
    ExpectOut(g, "Main", {{"RestAvg", "8.3333"}, {"Other", "21.0000"}});
}

TEST(GroupedSets, CarriedAndValueColumns) {
    QuoteSet q;
    q.Add({{"A", "4=Banks;2=3;"}, {"B", "4=Banks;2=4;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Symbol$ First$|Value(Last) Latest|Last L0", ""), 1);
    EXPECT_TRUE(Out(g, "Banks|", "First") == "A" || Out(g, "Banks|", "First") == "B");
    const std::string first = Out(g, "Banks|", "First");
    q.Add("C", "4=Banks;2=9;");
    EXPECT_EQ(Out(g, "Banks|", "First"), first);
    EXPECT_EQ(Out(g, "Banks|", "Latest"), "9");
}

TEST(GroupedSets, ConditionAndExpressionGroups) {
    QuoteSet q;
    q.Add({{"A", "2=10;3=5;5=1;"}, {"B", "2=10;3=15;5=2;"}, {"C", "2=20;3=5;5=4;"}});
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "&Last-Prev", "Sum(Volume) V", "Volume > 1"), 1);
    EXPECT_EQ(g.GetRecord("5.00|"), nullptr); // A does not pass
    EXPECT_EQ(Out(g, "-5.00|", "V"), "2.0000");
    EXPECT_EQ(Out(g, "15.00|", "V"), "4.0000");
    q.set.Update("A", "5=3;");
    EXPECT_EQ(Out(g, "5.00|", "V"), "3.0000");
    q.set.Update("C", "5=0;"); // leaves through the condition
    EXPECT_EQ(g.GetRecord("15.00|"), nullptr);
}

// A member's group is read again only when the update may have changed it: for a group by
// a plain column, when that column changed; for a group by an expression, on every update.
TEST(GroupedSets, AMemberMovesWhenWhatItsGroupReadsChanges) {
    const struct {
        const char* groups;
        const char* update; // of A, which starts in group "from" with B (volumes 1 and 2)
        const char* from;
        const char* fromVolume;
        const char* to; // A's group after the update, null when it stays
        const char* toVolume;
    } cases[] = {
        {"Sector", "5=7;", "Banks|", "9.0000", nullptr, nullptr},
        {"Sector", "4=Steel;", "Banks|", "2.0000", "Steel|", "1.0000"},
        {"Sector", "4=Steel;5=7;", "Banks|", "2.0000", "Steel|", "7.0000"},
        {"&Last-Prev", "5=7;", "5.00|", "9.0000", nullptr, nullptr},
        {"&Last-Prev", "2=30;", "5.00|", "2.0000", "25.00|", "1.0000"},
        {"&Last-Prev", "3=1;5=7;", "5.00|", "2.0000", "9.00|", "7.0000"},
        {"Sector|&Last-Prev", "3=1;", "Banks|5.00|", "2.0000", "Banks|9.00|", "1.0000"},
    };
    for (const auto& c : cases) {
        QuoteSet q;
        q.Add({{"A", "2=10;3=5;4=Banks;5=1;"}, {"B", "2=10;3=5;4=Banks;5=2;"}});
        GRset g;
        ASSERT_EQ(g.Group("QUOTES", c.groups, "Sum(Volume) V", ""), 1) << c.groups;
        q.set.Update("A", c.update);
        EXPECT_EQ(Out(g, c.from, "V"), c.fromVolume) << c.groups << " " << c.update;
        EXPECT_EQ(g.GetCount(), c.to ? 2 : 1) << c.groups << " " << c.update;
        if (c.to) {
            EXPECT_EQ(Out(g, c.to, "V"), c.toVolume) << c.groups << " " << c.update;
        }
    }
}

TEST(GroupedSets, MalformedSpecificationsAreRefused) {
    QuoteSet q;
    struct Case {
        const char* source;
        const char* groups;
        const char* aggregates;
        const char* condition;
    } cases[] = {
        {"NOSUCH", "", "Sum(Volume) V", ""},         {"QUOTES", "Nosuch", "Sum(Volume) V", ""},
        {"QUOTES", "&Last+", "Sum(Volume) V", ""},   {"QUOTES", "", "Sum(Volume V", ""},
        {"QUOTES", "", "Sum(Nosuch) V", ""},         {"QUOTES", "", "Sum(Volume)[Side] V", ""},
        {"QUOTES", "", "Sum(Volume)[Side:1] V", ""}, {"QUOTES", "", "Sum(Volume) V", "Nosuch > 1"},
    };
    q.Add("T1", "4=Banks;5=10;");
    for (const Case& c : cases) {
        GRset g;
        EXPECT_EQ(g.Group(c.source, c.groups, c.aggregates, c.condition), 0) << c.aggregates;
        // Nothing was built, so the set takes a whole text afterwards.
        EXPECT_EQ(g.GetColumnCount(), 0) << c.aggregates;
        EXPECT_EQ(g.GetView(), nullptr) << c.aggregates;
        ASSERT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) V", ""), 1) << c.aggregates;
        EXPECT_EQ(Out(g, "Banks|", "V"), "10.0000") << c.aggregates;
        EXPECT_EQ(g.Group("QUOTES", "Sector", "Sum(Volume) V", ""), 0) << "grouped once only";
    }
}

TEST(GroupedSets, OldGroupKeyReadsOldValuesOnlyWhileAnnounced) {
    QuoteSet q;
    q.Add("A", "4=Banks;");
    GRset g;
    ASSERT_EQ(g.Group("QUOTES", "Sector", "Count(Volume) N", ""), 1);
    struct Probe {
        GRset* g;
        std::string old;
        static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
            auto* self = static_cast<Probe*>(context);
            if (event == WatchUpdate)
                self->g->MakeGroupKey(static_cast<WRecord*>(item), self->old, 1);
            return 0;
        }
    } probe{&g, ""};
    q.set.Watch(1, &Probe::Callback, &probe);
    q.set.Update("A", "4=Steel;");
    EXPECT_EQ(probe.old, "Banks|");
    std::string key;
    EXPECT_EQ(g.MakeGroupKey(q.set.GetRecord("A"), key, 1), 1);
    EXPECT_EQ(key, "Steel|"); // not being announced: current values
}

// Trades grouped by the name of their sector, read through a lookup column.
TEST(GroupedSets, LookupGroupColumnLeavesTheGroupOfItsOldKey) {
    WRset sectors;
    testing::RegisterSet(sectors, "LKSECTORS", {{"Id", 0}, {"Name", 0}},
                         {{"1", "1=1;2=Banks;"}, {"2", "1=2;2=Steel;"}});
    {
        WRset trades;
        kelmora::testing::AddColumns(trades, {{"SectorId", 0}, {"Volume", 1}});
        ASSERT_EQ(trades.AddLookupColumn("SectorName", "LKSECTORS.Name", "SectorId"), 2);
        WRset::Register(&trades, "LKTRADES");
        trades.Insert("T1", "1=1;2=10;");
        trades.Insert("T2", "1=1;2=5;");
        GRset g;
        ASSERT_EQ(g.Group("LKTRADES", "SectorName", "Sum(Volume) V", ""), 1);
        struct Probe {
            GRset* g;
            std::string old;
            static int Callback(long, unsigned long event, void* context, void*, void* item,
                                void*) {
                auto* self = static_cast<Probe*>(context);
                if (event == WatchUpdate)
                    self->g->MakeGroupKey(static_cast<WRecord*>(item), self->old, 1);
                return 0;
            }
        } probe{&g, ""};
        trades.Watch(1, &Probe::Callback, &probe);
        trades.Update("T1", "1=2;");
        EXPECT_EQ(probe.old, "Banks|");
        EXPECT_EQ(Out(g, "Banks|", "V"), "5.0000");
        EXPECT_EQ(Out(g, "Steel|", "V"), "10.0000");
        WRset::Unregister("LKTRADES");
    }
    WRset::Unregister("LKSECTORS");
}

// Aggregate texts are made often, so the fixed forms take a short path; they must still give
// the general conversion's text for every double, halves (which round to even) included.
TEST(FixedTexts, MatchTheGeneralConversion) {
    const auto general = [](double v, int precision) {
        char buf[400];
        auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
        return ec == std::errc() ? std::string(buf, end) : std::string("<error>");
    };
    const auto check = [&](double v) {
        ASSERT_EQ(Format2(v), general(v, 2)) << v;
        ASSERT_EQ(Format4(v), general(v, 4)) << v;
        ASSERT_EQ(Format8(v), general(v, 8)) << v;
    };
    const double fixedCases[] = {0.0,      -0.0,        1.03125,     0.125,   2.5e-5,
                                 0.00005,  0.99995,     1.005,       -1.005,  9999.99995,
                                 1e9,      999999999.9, 1.7592186e9, 1e300,   5e-324,
                                 2.2e-308, 1e-5,        -1e-5,       123.456, 4294967296.5};
    for (double v : fixedCases)
        check(v);
    check(std::numeric_limits<double>::infinity());
    check(std::numeric_limits<double>::quiet_NaN());
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        // Dyadic halves and quarters at every scale, near-ties, and plain prices.
        const double k = static_cast<double>(rng() % 100000000);
        check(k / 32.0);
        check(-k / 256.0);
        check(k / 1e4 + 0.00005);
        check(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 70));
        check(static_cast<double>(static_cast<long>(rng() % 1000000)) / 100.0);
    }
}

} // namespace
} // namespace kelmora
