// The base source: column map, pacing by send and refresh timers, the end of sending, archives.

#include "series/Source.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "SourceTestSupport.h"
#include "platform/core/Archive.h"
#include "series/DataPoint.h"

using platform::OleDate;
using plintar::DataPoint;
using plintar::Source;
using plintar_test::ManualClock;
using plintar_test::SourceRecorder;

namespace {

// A source over records held in memory: column c of a row is row[c]; a missing column is
// unreadable. Every pass starts from the first row.
class ListSource : public Source {
public:
    using Row = std::map<int, double>;
    std::vector<Row> rows;
    int passes = 0;
    int cleanups = 0;
    // Zero makes PrepareSource fail before it touches the counter or the cursor, so passes counts
    // only the passes that were really prepared.
    int prepareResult = 1;
    void* opened = nullptr; // what InitFromName hands out

    void* InitFromName() override { return opened; }
    int PrepareSource() override {
        if (!prepareResult)
            return 0;
        ++passes;
        current = 0;
        return 1;
    }
    int IsEOF() override { return current >= static_cast<int>(rows.size()) ? 1 : 0; }
    int MoveNext() override {
        if (IsEOF())
            return 0;
        ++current;
        return 1;
    }
    // Indexes rows[current] unchecked, so the caller must have seen IsEOF() return 0 first. On
    // failure value keeps what it held.
    int GetDataItem(int item, double& value, std::string*) override {
        const int column = GetColumn(item);
        auto it = rows[current].find(column);
        if (column < 0 || it == rows[current].end())
            return 0;
        value = it->second;
        return 1;
    }
    int GetDataItem(int item, OleDate& date) override {
        double v = 0;
        if (!GetDataItem(item, v, nullptr))
            return 0;
        date = OleDate(v);
        return 1;
    }
    void Cleanup() override { ++cleanups; }

private:
    int current = 0;
};

// Three rows: price in column 0, volume in column 1, sequence in column 2.
std::unique_ptr<ListSource> ThreeRows() {
    auto s = std::make_unique<ListSource>();
    // The sequence peaks in the middle row (7, 9, 8), so a test can tell the highest value seen
    // from the last one.
    s->rows = {
        {{0, 10}, {1, 100}, {2, 7}}, {{0, 11}, {1, 200}, {2, 9}}, {{0, 12}, {1, 300}, {2, 8}}};
    s->MapCol(plintar::ItemPrice, 0);
    s->MapCol(plintar::ItemVolume, 1);
    s->MapCol(plintar::ItemSequence, 2);
    return s;
}

// The same rows sent at a rate (-1: all at once).
std::unique_ptr<ListSource> ThreeRows(int sendRate) {
    auto s = ThreeRows();
    s->SetSendRate(sendRate);
    return s;
}

int token; // any non-null object to bind

} // namespace

TEST(SourceColumnMap, MapsEachItemOnceAndSetsSecondColumnsInBits4To8) {
    Source s;
    struct Case {
        int item, column, result;
    };
    // The rows share one source and run in order, so results build on each other: column 4 is
    // refused for item 1 because column 3 is already there. Adding 100 to an item addresses its
    // second column; items 12, 99 and -1 are out of range and answer 0.
    const Case cases[] = {
        {1, 3, 1},   {1, 4, 0},   // mapped once: the first column stays
        {101, 5, 1}, {101, 6, 1}, // the second column may change
        {12, 1, 0},  {99, 1, 0},  {112, 1, 0},
        {-1, 1, 0},  {111, 2, 1}, // on an unmapped item: -1 with bits 4..8 replaced
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.MapCol(c.item, c.column), c.result) << c.item << "," << c.column;
    // The low bits hold the first column, 3; bits 4 to 8 hold the second, where 6 has replaced 5:
    // 3 + 96 = 99.
    EXPECT_EQ(s.GetColumn(1), 3 | 6 << 4);
    // Clearing bits 4 to 8 (0x1F0) of -1 leaves 0xFFFFFE0F, and 2 << 4 makes it 0xFFFFFE2F, which
    // is -465 as an int.
    EXPECT_EQ(s.GetColumn(11), static_cast<int>(0xFFFFFE0Fu | 2u << 4));
    EXPECT_EQ(s.GetColumn(0), -1);
}

TEST(SourcePacing, APacedSourceSendsOneRecordPerIntervalThenEvent65) {
    ManualClock clock;
    auto s = ThreeRows(10);
    SourceRecorder rec(*s);
    EXPECT_EQ(s->Fetch(&token, nullptr, 0), 1);
    EXPECT_TRUE(rec.events.empty()); // the first record waits for the first tick
    clock.Step(10, 1);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10}));
    clock.Step(10, 2);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200, 300}));
    // The tick that sends the last record does not yet end the run; the next tick finds no record
    // left and does.
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);
    clock.Step(10, 1); // the end step
    ASSERT_EQ(rec.events.size(), 4u);
    EXPECT_EQ(rec.events.back().event, kelmora::WatchSendEnd);
    EXPECT_EQ(rec.events.back().sender, nullptr);
    EXPECT_EQ(s->cleanups, 1);
    EXPECT_FALSE(s->HasSendTimer());
    EXPECT_FALSE(s->HasRefreshTimer());
    EXPECT_EQ(clock.loop.LiveTimers(), 0u);
    clock.Step(10, 5);
    EXPECT_EQ(rec.events.size(), 4u);
    // Unmapped items are absent, and item 11 never travels in a record.
    DataPoint last = *rec.events[2].point;
    double v = 0;
    EXPECT_EQ(last.GetValue(plintar::ItemOpen, v), 0);
    OleDate stamp;
    EXPECT_EQ(last.GetTime(stamp), 0);
    // Two bits for the two values carried, price and volume. The sequence column is mapped and
    // readable but adds no bit.
    EXPECT_EQ(last.GetMask(), 0b11u);
}

TEST(SourcePacing, Event65OnlyWhenPacedAndNotRefreshing) {
    struct Case {
        int sendRate, refreshRate, event65;
    };
    // Event 65 needs a send rate above zero and a refresh rate of zero or less. Five ticks cover
    // three records, the end step and one spare, 50 ms in all, so a refresh rate of 1000 cannot
    // start a second pass and the update count stays 3.
    const Case cases[] = {{10, 0, 1}, {10, -1, 1}, {-1, 0, 0}, {-1, -1, 0}, {10, 1000, 0}};
    for (const Case& c : cases) {
        ManualClock clock;
        auto s = ThreeRows(c.sendRate);
        SourceRecorder rec(*s);
        EXPECT_EQ(s->Fetch(&token, nullptr, c.refreshRate), 1);
        clock.Step(10, 5);
        EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 3) << c.sendRate << "," << c.refreshRate;
        EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), c.event65)
            << c.sendRate << "," << c.refreshRate;
    }
}

TEST(SourcePacing, SendRateBelowZeroSendsEverythingInsideFetch) {
    ManualClock clock;
    auto s = ThreeRows(-1);
    SourceRecorder rec(*s);
    EXPECT_EQ(s->Fetch(&token, nullptr, 0), 1);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(s->cleanups, 1);
    EXPECT_EQ(clock.loop.LiveTimers(), 0u);
}

TEST(SourcePacing, SendRateZeroPreparesButSendsNothing) {
    ManualClock clock;
    // No rate is set, so this also pins the default: the pass is prepared, yet 100 ms go by
    // without a record.
    auto s = ThreeRows();
    SourceRecorder rec(*s);
    EXPECT_EQ(s->Fetch(&token, nullptr, 0), 1);
    clock.Step(10, 10);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(s->passes, 1);
}

TEST(SourceRefresh, APacedSourceRunsAgainAfterTheRefreshInterval) {
    ManualClock clock;
    auto s = ThreeRows(10);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(&token, nullptr, 100), 1);
    // Records go out at 10, 20 and 30 ms. The end step at 40 ms starts the 100 ms refresh
    // interval, so the second pass is due at 140 ms, not at 100.
    clock.Step(10, 4); // three records and the end step
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 3);
    EXPECT_TRUE(s->HasRefreshTimer());
    EXPECT_FALSE(s->HasSendTimer());
    // The high-water mark follows item 11 while refreshing: the highest, not the last.
    EXPECT_EQ(s->GetHighWaterMark(), 9);
    clock.Step(10, 9);
    EXPECT_EQ(s->passes, 1);
    clock.Step(10, 1); // the refresh fires: a second pass, paced again
    EXPECT_EQ(s->passes, 2);
    EXPECT_FALSE(s->HasRefreshTimer()); // stopped while pacing
    EXPECT_TRUE(s->HasSendTimer());
    clock.Step(10, 4);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 11, 12, 10, 11, 12}));
    EXPECT_EQ(s->cleanups, 2);
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);
}

TEST(SourceRefresh, AnAllAtOnceSourceRunsOnEveryRefreshTick) {
    ManualClock clock;
    auto s = ThreeRows(-1);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(&token, nullptr, 50), 1);
    EXPECT_EQ(s->passes, 1);
    EXPECT_TRUE(s->HasRefreshTimer());
    // One pass ran inside Fetch and three ticks add one each: 4 passes of 3 records give 12
    // updates.
    clock.Step(50, 3);
    EXPECT_EQ(s->passes, 4);
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 12);
    // A pass that cannot be prepared sends nothing and leaves the timer running.
    s->prepareResult = 0;
    clock.Step(50, 2);
    EXPECT_EQ(s->passes, 4);
    EXPECT_TRUE(s->HasRefreshTimer());
}

TEST(SourceRefresh, TheHighWaterMarkStaysWithoutARefreshInterval) {
    ManualClock clock;
    auto s = ThreeRows(-1);
    ASSERT_EQ(s->Fetch(&token, nullptr, 0), 1);
    EXPECT_EQ(s->GetHighWaterMark(), 0);
}

TEST(SourceFetch, RefusesWhenBoundOrWhenNothingOpens) {
    ManualClock clock;
    auto s = ThreeRows(-1);
    // A null object makes Fetch ask InitFromName for one; when that is null too, it gives up
    // before preparing a pass.
    EXPECT_EQ(s->Fetch(nullptr, nullptr, 0), 0); // InitFromName gives nothing
    EXPECT_EQ(s->passes, 0);
    s->opened = &token;
    EXPECT_EQ(s->Fetch(nullptr, nullptr, 7), 1);
    EXPECT_EQ(s->GetBound(), &token);
    int other = 0;
    // A source keeps its first binding. The refused call must also leave the refresh rate at 7
    // rather than take its own 9, and start no pass.
    EXPECT_EQ(s->Fetch(&other, nullptr, 9), 0);
    EXPECT_EQ(s->GetBound(), &token);
    EXPECT_EQ(s->GetRefreshRate(), 7);
    EXPECT_EQ(s->passes, 1);

    ListSource failing;
    failing.prepareResult = 0;
    SourceRecorder rec(failing);
    // The interval of 100 shows that a failed first pass starts no refresh timer, unlike a failed
    // later pass, which leaves a running one alone.
    EXPECT_EQ(failing.Fetch(&token, nullptr, 100), 0);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(failing.HasRefreshTimer());
    EXPECT_FALSE(failing.HasSendTimer());
}

TEST(SourceRecords, ANegativePriceIsAbsentAndUnreadableItemsAreLeftOut) {
    ManualClock clock;
    ListSource s;
    // The two rows lack a price for different reasons: -5 is readable but negative, while the
    // second row has no column 0. Neither row has column 3, so the stamp is missing as well.
    s.rows = {{{0, -5}, {1, 100}}, {{1, 200}}};
    s.MapCol(plintar::ItemPrice, 0);
    s.MapCol(plintar::ItemVolume, 1);
    s.MapCol(plintar::ItemStamp, 3); // never readable
    s.SetSendRate(-1);
    SourceRecorder rec(s);
    ASSERT_EQ(s.Fetch(&token, nullptr, 0), 1);
    ASSERT_EQ(rec.events.size(), 2u);
    for (const auto& e : rec.events) {
        double v = 0;
        EXPECT_EQ(e.point->GetValue(plintar::ItemPrice, v), 0);
        OleDate d;
        EXPECT_EQ(e.point->GetTime(d), 0);
    }
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200}));
}

TEST(SourceTimers, TwoPacedSourcesKeepTheirOwnTimers) {
    ManualClock clock;
    auto a = ThreeRows();
    auto b = ThreeRows();
    for (auto& row : b->rows)
        row[0] += 100;
    a->SetSendRate(10);
    b->SetSendRate(20);
    SourceRecorder ra(*a), rb(*b);
    ASSERT_EQ(a->Fetch(&token, nullptr, 0), 1);
    ASSERT_EQ(b->Fetch(&token, nullptr, 0), 1);
    // In 40 ms a ticks four times, for three records and the end step, while b ticks only at 20
    // and 40 ms and is still sending.
    clock.Step(10, 4);
    EXPECT_EQ(ra.Values(plintar::ItemPrice), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(rb.Values(plintar::ItemPrice), (std::vector<double>{110, 111}));
    EXPECT_EQ(ra.Count(kelmora::WatchSendEnd), 1);
}

TEST(SourceTimers, DestroyingASourceStopsItsTimersAndTellsEvent1) {
    ManualClock clock;
    auto s = ThreeRows(10);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(&token, nullptr, 0), 1);
    clock.Step(10, 1);
    EXPECT_EQ(clock.loop.LiveTimers(), 1u);
    // The recorder drops its own subscription during the going-away event, so it holds no link to
    // the destroyed source when it is itself destroyed later.
    s.reset();
    EXPECT_EQ(clock.loop.LiveTimers(), 0u);
    EXPECT_EQ(rec.events.back().event, kelmora::WatchGoingAway);
    clock.Step(10, 5); // nothing fires on a source that is gone
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 1);
}

TEST(SourceTimers, ASubscriberMayDeleteTheSourceWhileItSends) {
    ManualClock clock;
    struct Killer {
        std::unique_ptr<ListSource> source;
        int seen = 0;
        static int Callback(long, unsigned long event, void* context, void*, void*, void*) {
            auto* self = static_cast<Killer*>(context);
            // The event is tested first so that only updates count; the going-away event raised by
            // reset() does not disturb the count. Resetting here destroys the source inside its
            // own sending code, which must not touch the object once the callback returns.
            if (event == kelmora::WatchUpdate && ++self->seen == 2)
                self->source.reset();
            return 0;
        }
    };
    // Rate 10 deletes the source inside a timer tick, at 20 ms; rate -1 deletes it inside Fetch.
    // In both, the third record is never sent and no refresh timer is left behind in spite of the
    // interval of 100.
    for (int sendRate : {10, -1}) {
        Killer k;
        k.source = ThreeRows();
        k.source->SetSendRate(sendRate);
        k.source->GetWatcher().Add(1, &Killer::Callback, &k);
        k.source->Fetch(&token, nullptr, 100);
        clock.Step(10, 5);
        EXPECT_EQ(k.source, nullptr);
        EXPECT_EQ(k.seen, 2);
        EXPECT_EQ(clock.loop.LiveTimers(), 0u);
    }
}

TEST(SourceArchive, StoresKindSendRateIdNameAndRefreshRate) {
    Source s;
    s.SetSendRate(10);
    s.SetID(7);
    s.SetName("ab");
    s.SetRefreshRate(-1);
    // Numbers take four bytes, lowest byte first; the name is a length byte and its characters
    // with no terminator: 4 + 4 + 4 + 3 + 4 = 19 bytes.
    const std::vector<std::uint8_t> expected = {
        0,    0,    0,    0,    // kind 0
        10,   0,    0,    0,    // send rate
        7,    0,    0,    0,    // id
        2,    'a',  'b',        // name
        0xFF, 0xFF, 0xFF, 0xFF, // refresh rate -1
    };
    const std::vector<std::uint8_t> written = plintar_test::Written(s);
    EXPECT_EQ(written, expected);
    platform::Archive in(written);
    Source back;
    back.Serialize(in);
    EXPECT_EQ(back.GetSendRate(), 10);
    EXPECT_EQ(back.GetID(), 7);
    EXPECT_EQ(back.GetName(), "ab");
    EXPECT_EQ(back.GetRefreshRate(), -1);
    EXPECT_TRUE(in.AtEnd());
}
