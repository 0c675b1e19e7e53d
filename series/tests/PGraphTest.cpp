/*
 * Exercises PGraph, a series of price points, through its public calls and compares the results
 * with numbers worked out by hand. The helpers build small series whose calendar positions are
 * known, mostly around Thursday 16 May 2024 and the Friday/Saturday weekend after it. From there
 * the checks cover how ticks merge into time units, how dates turn into trading-unit offsets and
 * back, what series arithmetic leaves out, and which events reach watchers. Others feed a series
 * from a source or from another series, and read and write its archive record. Settings such as
 * point type and close type must come before the first point, so the set-up order in the helpers
 * and tests matters.
 */
#include "series/PGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/tests/ArchiveBytes.h"
#include "series/DataPoint.h"
#include "series/GFunc.h"
#include "series/Source.h"

#include "DateTestSupport.h"

using platform::Archive;
using platform::OleDate;
using plintar::DataPoint;
using plintar::GFunc;
using plintar::PGraph;
using plintar::PObj;

namespace {

using plintar_test::D;
using plintar_test::Text;
using qebtest::Bytes;
using qebtest::Double;
using qebtest::Join;
using qebtest::Long;

// Records what a series tells its watchers.
struct Recorder {
    struct Event {
        // The codes met in the tests are 1 for a sender going away, 3 for a point added, 9 for a
        // new title, 17 for a new time unit and 129 for points cleared.
        unsigned long event;
        // Kept for comparing addresses only. After event 1 the object behind it is gone, so it
        // must not be dereferenced.
        void* sender;
    };
    std::vector<Event> events;
    kelmora::WatchList list;
    // The context is the Recorder handed over in Watch, which therefore has to stay at one address
    // while it watches. Event 1 is recorded first and then drops the item from the list, so the
    // Recorder holds no entry for a sender that no longer exists.
    static int Callback(long, unsigned long event, void* context, void* sender, void* item, void*) {
        auto* self = static_cast<Recorder*>(context);
        self->events.push_back({event, sender});
        if (event == 1)
            self->list.Remove(item, 1);
        return 0;
    }
    void Watch(kelmora::Watcher& w) { list.Add(w.Add(1, &Callback, this)); }
    std::vector<unsigned long> Codes() const {
        std::vector<unsigned long> codes;
        for (const Event& e : events)
            codes.push_back(e.event);
        return codes;
    }
};

// A series of one-minute units. Both types are set before any point exists, since the series
// refuses them once it holds data. Point type 3 serves closes and volumes; tests that need open,
// high and low pass 7.
std::unique_ptr<PGraph> Minutes(int closeType, std::uint32_t pointType = 3) {
    auto g = std::make_unique<PGraph>();
    g->SetType(pointType);
    g->SetCloseType(closeType);
    g->SetTimeUnit(3, 1);
    return g;
}

// Daily bars Monday 2024-05-13 on, skipping the Friday/Saturday weekend.
std::unique_ptr<PGraph> Days(const std::vector<double>& closes) {
    auto g = std::make_unique<PGraph>();
    g->SetType(7);
    g->SetTimeUnit(5, 1);
    OleDate d = D(2024, 5, 13);
    for (double c : closes) {
        // Day numbers start with Sunday as 1, so 6 and 7 are Friday and Saturday. The skip runs
        // before the point is added; otherwise a bar would fall on the weekend and turn that day
        // into a trading day.
        while (d.GetDayOfWeek() == 6 || d.GetDayOfWeek() == 7)
            d += platform::OleDateSpan(1.0);
        g->AddPoint(c, d, 100, c, c + 1, c - 1, 0);
        d += platform::OleDateSpan(1.0);
    }
    return g;
}

} // namespace

// With close type 1 the latest tick replaces the earlier one in the same minute, volume included:
// 7 remains, not 5 + 7. Only the count remembers that two ticks went in.
TEST(PriceSeriesMerging, LastCloseMergesTicksOfOneMinute) {
    auto g = Minutes(1);
    g->AddPoint(10, D(2024, 5, 16, 10, 0, 10), 5, 0, 0, 0, 0);
    g->AddPoint(11, D(2024, 5, 16, 10, 0, 40), 7, 0, 0, 0, 0);
    g->AddPoint(12, D(2024, 5, 16, 10, 1, 5), 9, 0, 0, 0, 0);
    ASSERT_EQ(g->GetSize(), 2);
    const PObj* first = g->GetPoint(0L);
    EXPECT_EQ(first->GetClose(), 11);
    EXPECT_EQ(first->GetVolume(), 7);
    EXPECT_EQ(first->GetCount(), 2);
    OleDate stamp;
    ASSERT_EQ(first->GetDate(stamp), 1);
    // The stamp is cut to the start of its unit, so ticks at 10:00:10 and 10:00:40 both read 10:00
    // and can be matched as one minute.
    EXPECT_EQ(stamp, D(2024, 5, 16, 10, 0));
    EXPECT_EQ(g->GetPoint(1L)->GetSeq(), 1);
    // A tick older than the last unit merges into the last point.
    g->AddPoint(13, D(2024, 5, 16, 9, 50), 1, 0, 0, 0, 0);
    // The 09:50 tick neither opens a point nor goes back to an earlier one, so points stay in time
    // order. Its 13 replaces the close of the 10:01 point.
    ASSERT_EQ(g->GetSize(), 2);
    EXPECT_EQ(g->GetPoint(1L)->GetClose(), 13);
    EXPECT_EQ(g->GetPoint(-1L), nullptr);
    EXPECT_EQ(g->GetPoint(2L), nullptr);
}

// Type 0 adds closes, 1 keeps the last and 2 weights by volume: (10 * 100 + 12 * 300) / 400 =
// 11.5. The tick without volume that follows still counts as one tick of three, (11.5 * 2 + 13) /
// 3 = 12, and leaves the volume at 400.
TEST(PriceSeriesMerging, ByCloseType) {
    struct Tick {
        double close, volume;
    };
    struct Case {
        int closeType;
        std::vector<Tick> ticks;
        double close, volume;
    } cases[] = {
        {0, {{1, 0}, {2, 0}, {3, 0}}, 6, 0},
        {1, {{1, 5}, {2, 6}, {3, 7}}, 3, 7},
        {2, {{10, 100}, {12, 300}}, 11.5, 400},
        {2, {{10, 100}, {12, 300}, {13, 0}}, 12, 400},
        {2, {{10, 100}, {12, -100}}, 10, 0}, // volumes summing to 0 keep the close
        {7, {{1, 5}, {2, 6}}, 1, 5},         // an unknown close type merges nothing
    };
    for (const Case& c : cases) {
        auto g = Minutes(c.closeType);
        // Ticks are a second apart from 10:00:00, so they share one minute and any second point
        // would mean that a merge failed.
        int second = 0;
        for (const Tick& t : c.ticks)
            g->AddPoint(t.close, D(2024, 5, 16, 10, 0, second++), t.volume, 0, 0, 0, 0);
        ASSERT_EQ(g->GetSize(), 1);
        EXPECT_DOUBLE_EQ(g->GetPoint(0L)->GetClose(), c.close) << "close type " << c.closeType;
        EXPECT_DOUBLE_EQ(g->GetPoint(0L)->GetVolume(), c.volume) << "close type " << c.closeType;
    }
}

TEST(PriceSeriesMerging, BarsTrackHighAndLow) {
    auto g = Minutes(1, 7);
    g->AddPoint(10, D(2024, 5, 16, 10, 0, 0), 1, 0, 0, 0, 0); // no open, high or low given
    g->AddPoint(11, D(2024, 5, 16, 10, 0, 1), 1, 0, 0, 0, 0);
    // The pointer is read again after each later tick of the same minute, which works because a
    // merge changes the point in place.
    const PObj* p = g->GetPoint(0L);
    EXPECT_EQ(p->GetHigh(), 11);
    // Low is 11 and not 10: the first tick gave no high or low and its close was not taken for
    // them. The second tick's close fills both, while the open stays 0.
    EXPECT_EQ(p->GetLow(), 11);
    EXPECT_EQ(p->GetOpen(), 0);
    g->AddPoint(9, D(2024, 5, 16, 10, 0, 2), 1, 0, 14, 8, 0);
    EXPECT_EQ(p->GetHigh(), 14);
    EXPECT_EQ(p->GetLow(), 8);
    // A high of 13 is under 14 and a low of 8.5 is over 8, so the range stays put and only the
    // close moves.
    g->AddPoint(12, D(2024, 5, 16, 10, 0, 3), 1, 0, 13, 8.5, 0);
    EXPECT_EQ(p->GetHigh(), 14);
    EXPECT_EQ(p->GetLow(), 8);
    EXPECT_EQ(p->GetClose(), 12);
    g->AddPoint(20, D(2024, 5, 16, 10, 1), 1, 19, 21, 18, 0);
    EXPECT_EQ(g->GetPoint(1L)->GetOpen(), 19);
    EXPECT_EQ(g->GetPoint(1L)->GetHigh(), 21);
}

// Point type and close type decide how stored points are read and merged, so the setters answer 0
// and change nothing while points exist. RemoveAll opens them again.
TEST(PriceSeriesSetup, ConfigurationOnlyWhileEmpty) {
    auto g = std::make_unique<PGraph>();
    EXPECT_EQ(g->GetType(), 3u);
    EXPECT_EQ(g->GetCloseType(), 1);
    EXPECT_EQ(g->SetType(7), 1);
    EXPECT_EQ(g->SetCloseType(2), 1);
    g->AddPoint(1);
    EXPECT_EQ(g->SetType(5), 0);
    EXPECT_EQ(g->SetCloseType(0), 0);
    EXPECT_EQ(g->GetType(), 7u);
    g->RemoveAll();
    EXPECT_EQ(g->SetType(5), 1);
    // Names match whatever their case, and the answers 4 and 0 are the item numbers GetValue uses
    // for volume and close. An unknown name gives -1, since 0 is a valid item.
    EXPECT_EQ(PGraph::Str2Type("vOlUmE"), 4);
    EXPECT_EQ(PGraph::Str2Type("close"), 0);
    EXPECT_EQ(PGraph::Str2Type("Last"), -1);
}

TEST(PriceSeriesSetup, WeekendDataAndIdentification) {
    // Declared before the series, because the series keeps the map's address and must not outlive
    // it.
    plintar::HolidayMap holidays;
    auto g = Minutes(1);
    g->SetHolidays(&holidays, 96);
    g->AddPoint(10, D(2024, 5, 17, 10, 0), 1, 0, 0, 0, 0); // a Friday
    // The weekend mask was set to 96, and a tick on Friday clears that day's bit: 96 - 32 = 64. A
    // day with data counts as a trading day whatever the mask said.
    EXPECT_EQ(g->GetFirstDate().GetWeekendMask(), 64);
    std::string key, name;
    long number = 0;
    EXPECT_EQ(g->GetID(key, name, number), 0);
    g->SetID("db", "", 5);
    EXPECT_EQ(g->GetID(key, name, number), 0); // an empty name
    // SetID puts the weekend mask back to 96, even with an empty name that leaves the series
    // unidentified.
    EXPECT_EQ(g->GetFirstDate().GetWeekendMask(), 96);
    g->SetID("db", "O'Neil", 5);
    EXPECT_EQ(g->GetID(key, name, number), 1);
    EXPECT_EQ(number, 5);
    std::string sql;
    EXPECT_EQ(g->GetSql(0, sql), 1);
    // The apostrophe in the name is doubled so that it does not end the SQL string. The stamp is
    // year, month, day, hour and minute in two digits each, followed by close and volume.
    EXPECT_EQ(sql, "'O''Neil',2405171000,10.000,1");
    EXPECT_EQ(g->GetSql(1, sql), 0);
    EXPECT_EQ(g->GetFirstDate().GetHolidays(), &holidays);
}

// Mode 0 wants the exact unit, -1 takes the point at or before the date and 1 the point at or
// after it. For 10:03, between points 1 and 2, these give null, 1 and 2. A date past the last
// point finds nothing, even with mode -1.
TEST(PriceSeriesPoints, LookupByDate) {
    auto g = Minutes(1);
    for (int m : {0, 1, 5})
        g->AddPoint(10 + m, D(2024, 5, 16, 10, m), 1, 0, 0, 0, 0);
    struct Case {
        OleDate date;
        int mode;
        int index; // -1: null
    } cases[] = {
        {D(2024, 5, 16, 10, 1), 0, 1},   {D(2024, 5, 16, 10, 1), -1, 1},
        {D(2024, 5, 16, 10, 1), 1, 1},   {D(2024, 5, 16, 10, 3), 0, -1},
        {D(2024, 5, 16, 10, 3), -1, 1},  {D(2024, 5, 16, 10, 3), 1, 2},
        {D(2024, 5, 16, 9, 0), -1, -1},  {D(2024, 5, 16, 9, 0), 1, 0},
        {D(2024, 5, 16, 10, 6), 1, -1},  {D(2024, 5, 16, 10, 6), -1, -1},
        {OleDate::InvalidDate(), 1, -1},
    };
    for (const Case& c : cases) {
        const PObj* p = g->GetPoint(c.date, c.mode);
        EXPECT_EQ(p ? p->GetSeq() : -1, c.index) << c.date.Format("%H:%M") << " mode " << c.mode;
    }
    // Undated points are passed over but count as the last point before the stop.
    g->AddPoint(99);
    g->AddPoint(30, D(2024, 5, 16, 10, 9), 1, 0, 0, 0, 0);
    EXPECT_EQ(g->GetPoint(D(2024, 5, 16, 10, 7), -1)->GetSeq(), 3);
    EXPECT_EQ(g->GetPoint(D(2024, 5, 16, 10, 7), 1)->GetSeq(), 4);
    EXPECT_EQ(g->GetPoint(D(2024, 5, 16, 10, 5), 0)->GetSeq(), 2);

    // With no dated point there is nothing to compare with, so neither direction may fall back on
    // some undated point.
    PGraph undated;
    undated.AddPoint(1);
    undated.AddPoint(2);
    EXPECT_EQ(undated.GetPoint(OleDate(), -1), nullptr);
    EXPECT_EQ(undated.GetPoint(OleDate(), 1), nullptr);
}

// An offset counts trading units from the first point, so hours outside the session and weekend
// days take up no room. Thursday 10:00 is 0, its 11:14 close is 74 and Sunday 09:45 is 75; the
// span is one more than the last offset.
TEST(PriceSeriesPoints, OffsetsAndSpans) {
    auto g = Minutes(1);
    for (int m : {0, 1, 5})
        g->AddPoint(10 + m, D(2024, 5, 16, 10, m), 1, 0, 0, 0, 0);
    g->AddPoint(20, D(2024, 5, 19, 9, 45), 1, 0, 0, 0, 0); // next session (Sunday)
    EXPECT_EQ(g->GetSpan(), 75 + 1); // 74 minutes to Thursday's close, one more to Sunday's open
    // An offset in a gap answers the point before it but the date of the offset itself: offset 3
    // gives point 1, stamped 10:01, with the date 10:03. Offset 76 is past the last unit and gives
    // -1.
    struct Case {
        int offset;
        int seq;
        const char* date;
    } cases[] = {{0, 0, "10:00"}, {1, 1, "10:01"},  {3, 1, "10:03"},
                 {5, 2, "10:05"}, {75, 3, "09:45"}, {76, -1, ""}};
    for (const Case& c : cases) {
        OleDate date;
        EXPECT_EQ(g->GetSeqFromOffset(c.offset, &date), c.seq) << c.offset;
        if (c.seq >= 0) {
            EXPECT_EQ(date.Format("%H:%M"), c.date);
        }
    }
    EXPECT_EQ(g->GetOffset(g->GetPoint(2L)), 5);
    EXPECT_EQ(g->GetOffset(g->GetPoint(3L)), 75);
    EXPECT_EQ(g->FindPoint(5, 0)->GetSeq(), 2);
    EXPECT_EQ(g->FindPoint(4, 0), nullptr);
    EXPECT_EQ(g->FindPoint(4, -1)->GetSeq(), 1);
    // The session from 09:45 to 11:14 has 90 minutes with both ends counted.
    EXPECT_EQ(g->GetDayInfo(1), 90);
    EXPECT_EQ(g->GetDayInfo(2), -1); // 180 is not below 90 + 77
    EXPECT_EQ(g->GetDateFormatA(), "%H:%M");

    // With time unit 1 every tick is a unit of its own, so offsets and sequence numbers are the
    // same thing and stamps play no part.
    PGraph ticks;
    ticks.SetTimeUnit(1, 1);
    ticks.AddPoint(1, D(2024, 5, 16, 10, 0, 1), 0, 0, 0, 0, 0);
    ticks.AddPoint(2, D(2024, 5, 16, 10, 0, 2), 0, 0, 0, 0, 0);
    ticks.AddPoint(3);
    EXPECT_EQ(ticks.GetSpan(), 3);
    // A tick series hands the offset back without checking it against its size: 7 comes back
    // although there are three points. The date may be null when the caller doesn't want it.
    EXPECT_EQ(ticks.GetSeqFromOffset(7, nullptr), 7);
    EXPECT_EQ(ticks.GetOffset(ticks.GetPoint(1L)), 1);
    EXPECT_EQ(ticks.GetOffset(ticks.GetPoint(2L)), 2);
    EXPECT_EQ(ticks.FindPoint(2, 0)->GetSeq(), 2);
    EXPECT_EQ(ticks.GetDayInfo(1), -1);

    PGraph bars; // undated bars answer their sequence number
    bars.SetType(5);
    bars.SetTimeUnit(3, 1);
    bars.AddPoint(1);
    bars.AddPoint(2);
    EXPECT_EQ(bars.GetOffset(bars.GetPoint(1L)), 1);
    EXPECT_EQ(bars.GetOffset(nullptr), -1);
}

// An offset counts trading units of the calendar it was found in: a change of the calendar
// finds it again.
TEST(PriceSeriesPoints, OffsetsFollowACalendarChange) {
    auto g = Days({1, 2, 3, 4}); // Monday 13 to Thursday 16
    PObj* thursday = g->GetPoint(3L);
    ASSERT_EQ(g->GetOffset(thursday), 3);
    // This map is destroyed before the series that points to it, so the later SetHolidays(nullptr,
    // 96) is also what detaches it in time.
    const plintar::HolidayMap tuesday{plintar::TradeDate::Date2Val(D(2024, 5, 14))};
    g->SetHolidays(&tuesday, 96);
    // With Tuesday closed only Wednesday and Thursday are counted after Monday, so an offset
    // remembered from before, 3, would be wrong.
    EXPECT_EQ(g->GetOffset(thursday), 2);
    g->SetHolidays(nullptr, 96);
    EXPECT_EQ(g->GetOffset(thursday), 3);

    auto m = Minutes(1);
    m->AddPoint(10, D(2024, 5, 16, 10, 0), 1, 0, 0, 0, 0);
    m->AddPoint(20, D(2024, 5, 19, 9, 45), 1, 0, 0, 0, 0); // the next session (Sunday)
    PObj* sunday = m->GetPoint(1L);
    ASSERT_EQ(m->GetOffset(sunday), 75); // 74 minutes to Thursday's 11:14 close, then 09:45
    m->SetSessionTimes(OleDate(1899, 12, 30, 9, 45, 0), OleDate(1899, 12, 30, 10, 30, 0));
    // Thursday's session now ends at 10:30, which leaves 30 minutes after 10:00 and one more to
    // Sunday's open.
    EXPECT_EQ(m->GetOffset(sunday), 31);
}

// The offsets a chart's walk keeps answer as the calendar does after each change that moves
// them: a holiday added to the shared map, the calendar set again, a point's stamp moved.
TEST(PriceSeriesPoints, KeptOffsetsFollowTheCalendarAndMovedStamps) {
    plintar::HolidayMap holidays;
    auto g = Days({1, 2, 3, 4, 5, 6, 7}); // Monday 13 to Tuesday 21
    g->SetHolidays(&holidays, 96);
    // The steps build on one another, so their order matters. With Wednesday a holiday its bar
    // shares Tuesday's offset 1 and later bars drop by one. Moving Sunday's bar to Monday makes
    // points 4 and 5 both 4, and dropping the holiday map lifts them to 5.
    const struct {
        const char* step;
        std::function<void()> change;
        std::vector<int> offsets;
    } steps[] = {
        {"first walk", [] {}, {0, 1, 2, 3, 4, 5, 6}},
        {"kept", [] {}, {0, 1, 2, 3, 4, 5, 6}},
        {"a holiday added to the map",
         [&] { holidays.insert(plintar::TradeDate::Date2Val(D(2024, 5, 15))); },
         {0, 1, 1, 2, 3, 4, 5}},
        {"a stamp moved", [&] { g->GetPoint(4L)->SetDate(D(2024, 5, 20)); }, {0, 1, 1, 2, 4, 4, 5}},
        {"the calendar set again", [&] { g->SetHolidays(nullptr, 96); }, {0, 1, 2, 3, 5, 5, 6}},
        {"the last stamp moved",
         [&] { g->GetPoint(6L)->SetDate(D(2024, 5, 22)); },
         {0, 1, 2, 3, 5, 5, 7}},
    };
    for (const auto& s : steps) {
        s.change();
        for (std::size_t i = 0; i < s.offsets.size(); ++i) {
            EXPECT_EQ(g->OffsetAt(i), s.offsets[i]) << s.step << ", point " << i;
            // Checks the kept offset against one counted afresh from the point's own stamp, so a
            // stale answer shows up even if the table above were wrong.
            EXPECT_EQ(g->OffsetAt(i), g->UnitDiff(*g->StampAt(i))) << s.step << ", point " << i;
        }
    }
    PGraph ticks; // tick series and undated points answer their sequence number
    ticks.SetTimeUnit(1, 1);
    ticks.AddPoint(1, D(2024, 5, 16, 10, 0, 1), 0, 0, 0, 0, 0);
    ticks.AddPoint(2, D(2024, 5, 16, 10, 0, 9), 0, 0, 0, 0, 0);
    ticks.AddPoint(3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ticks.OffsetAt(i), static_cast<int>(i));
}

// Days({10, 11}) makes the second bar 11, 11, 12, 10 with volume 100, which is what items 0 to 4
// read back as close, open, high, low and volume.
TEST(PriceSeriesPoints, ValuesAndTexts) {
    auto g = Days({10, 11});
    EXPECT_EQ(g->GetValue(1, 0), 11);
    EXPECT_EQ(g->GetValue(1, 1), 11);
    EXPECT_EQ(g->GetValue(1, 2), 12);
    EXPECT_EQ(g->GetValue(1, 3), 10);
    EXPECT_EQ(g->GetValue(1, 4), 100);
    EXPECT_EQ(g->GetValue(1, 5), 0);
    // A missing item or point reads as 0, the same as a real zero, so callers that must tell them
    // apart have to check the index first.
    EXPECT_EQ(g->GetValue(2, 0), 0);
    g->SetTitle("Title");
    g->SetID("k", "Name", 1);
    std::string text;
    g->GetDescription(text, nullptr);
    EXPECT_EQ(text, "Title\r\nName\r\n");
    // The text is replaced, not appended to: the title appears once although the same string was
    // filled before. A null point leaves out the lines about the point.
    g->GetDescription(text, g->GetPoint(1L));
    EXPECT_EQ(text, "Title\r\nName\r\nSeq = 1\r\n14May24\r\nClose = 11.000\r\nVolume = 100\r\n"
                    "Open = 11.000\r\nHigh = 12.000\r\nLow  = 10.000\r\n");
    EXPECT_EQ(g->GetText(0, text), 1);
    EXPECT_EQ(text, "0,2024-05-13,10.000,11.000,9.000,10.00,100");
    EXPECT_EQ(g->GetText(5, text), 0);
    OleDate last;
    EXPECT_EQ(g->GetLastDate(last), 1);
    EXPECT_EQ(last, D(2024, 5, 14));
}

// Points are paired by date, not by index. Thursday is only in a and the 20th only in b, so both
// drop out and at most three results remain.
TEST(PriceSeriesArithmetic, Operators) {
    auto a = Days({4, 8, 0, 6});
    auto b = Days({2, 0, 5});
    b->AddPoint(3, D(2024, 5, 20), 0, 0, 0, 0, 0); // nothing matches a's Thursday
    struct Case {
        // The operators take a PGraph by non-const reference and return one by reference as well,
        // which the member pointer type has to match exactly.
        PGraph& (PGraph::*op)(PGraph&);
        std::vector<double> closes;
    } cases[] = {
        {&PGraph::operator+, {6, 8, 5}},
        {&PGraph::operator-, {2, 8, -5}},
        {&PGraph::operator*, {8, 0, 0}},
        {&PGraph::operator/, {2, 0}}, // the quotient by 0 is left out
    };
    for (const Case& c : cases) {
        // Each binary operator returns a reference to a new heap object that the caller must
        // delete, so its address goes straight into a unique_ptr. A chained a + b + c would lose
        // the object in the middle.
        std::unique_ptr<PGraph> r(&((*a).*c.op)(*b));
        ASSERT_EQ(r->GetSize(), static_cast<int>(c.closes.size()));
        EXPECT_EQ(r->GetTimeUnit(), 5);
        EXPECT_EQ(r->GetTitle(), "");
        for (int i = 0; i < r->GetSize(); ++i) {
            EXPECT_EQ(r->GetPoint(i)->GetClose(), c.closes[i]);
            EXPECT_EQ(r->GetPoint(i)->GetVolume(), 0);
        }
    }

    // Two of these put the operand first: %= 10 divides it by the close, 10 / 4 = 2.5, and ^= 10
    // subtracts the close from it, 10 - 4 = 6. A zero divisor, whether operand or close, yields 0
    // instead of infinity.
    struct InPlace {
        PGraph& (PGraph::*op)(double);
        double x;
        std::vector<double> closes;
    } inPlace[] = {
        {&PGraph::operator+=, 1, {5, 1}},   {&PGraph::operator-=, 1, {3, -1}},
        {&PGraph::operator*=, 2, {8, 0}},   {&PGraph::operator/=, 2, {2, 0}},
        {&PGraph::operator/=, 0, {0, 0}},   {&PGraph::operator%=, 10, {2.5, 0}},
        {&PGraph::operator^=, 10, {6, 10}},
    };
    for (const InPlace& c : inPlace) {
        auto g = Days({4, 0});
        PGraph& same = ((*g).*c.op)(c.x);
        // In-place operators return the series itself, so here, unlike above, nothing new has to
        // be deleted.
        EXPECT_EQ(&same, g.get());
        EXPECT_EQ(g->GetPoint(0L)->GetClose(), c.closes[0]);
        EXPECT_EQ(g->GetPoint(1L)->GetClose(), c.closes[1]);
    }
}

// The ratio is scaled so that its first point is 100. Here 10 / 5 = 2 needs the factor 0.5, and
// the last day gives 30 / 10 * 0.5 * 100 = 150. Tuesday falls out because b is 0 there.
TEST(PriceSeriesArithmetic, RatioAndDup) {
    auto a = Days({10, 20, 30});
    auto b = Days({5, 0, 10});
    a->SetTitle("A");
    b->SetTitle("B");
    std::unique_ptr<PGraph> r(a->PriceRatio(b.get()));
    EXPECT_EQ(r->GetTitle(), "A Relative B");
    ASSERT_EQ(r->GetSize(), 2);
    EXPECT_DOUBLE_EQ(r->GetPoint(0L)->GetClose(), 100);
    EXPECT_DOUBLE_EQ(r->GetPoint(1L)->GetClose(), 30.0 / 10 * 0.5 * 100);
    auto zero = Days({0, 1});
    // No factor brings Monday's 0 / 5 to 100 and Tuesday would divide by 0, so the result is an
    // empty series, not null.
    std::unique_ptr<PGraph> none(zero->PriceRatio(b.get()));
    EXPECT_EQ(none->GetSize(), 0);
    // Dup(0) copies closes and Dup(1) puts the volumes where the closes go, so a volume can be
    // treated like any other series.
    std::unique_ptr<PGraph> closes(a->Dup(0)), volumes(a->Dup(1));
    ASSERT_EQ(closes->GetSize(), 3);
    EXPECT_EQ(closes->GetPoint(2L)->GetClose(), 30);
    EXPECT_EQ(volumes->GetPoint(2L)->GetClose(), 100);
}

// The series deletes itself when its last user leaves, so it must come from new and must not be
// touched after the DecUser that answers 0. It clears its points first, event 129, and says
// goodbye last, event 1.
TEST(PriceSeriesLifetime, UseCountsAndSelfDeletion) {
    Recorder r;
    auto* g = new PGraph;
    r.Watch(g->GetWatcher());
    EXPECT_EQ(g->AddUser(), 1);
    EXPECT_EQ(g->AddUser(), 2);
    EXPECT_EQ(g->DecUser(), 1);
    g->AddPoint(1);
    EXPECT_EQ(g->DecUser(), 0); // deleted
    ASSERT_EQ(r.Codes(), (std::vector<unsigned long>{3, 129, 1}));
    EXPECT_EQ(r.events.back().sender, g);
    EXPECT_TRUE(r.list.IsEmpty());
}

// Each call sends one event, in the order of the calls. The Recorder is declared before the
// series, so it is still alive to receive event 1 when the series is destroyed at the end.
TEST(PriceSeriesLifetime, EventsOfSetup) {
    Recorder r;
    PGraph g;
    r.Watch(g.GetWatcher());
    g.SetTitle("x");
    g.SetTimeUnit(3, 5);
    g.AddPoint(1);
    g.RemoveAll();
    EXPECT_EQ(r.Codes(), (std::vector<unsigned long>{9, 17, 3, 129}));
    EXPECT_EQ(g.GetSize(), 0);
}

namespace {
// A source that sends data points on demand and reports its own destruction, which lets a test see
// whether the series deleted it.
class TestSource : public plintar::Source {
public:
    explicit TestSource(bool* deleted) : m_deleted(deleted) {}
    ~TestSource() override { *m_deleted = true; }
    void Send(const DataPoint& dp) {
        // Event 5 brings a data point to the watchers; the cast drops const to fit the argument.
        GetWatcher().NotifyAll(0, 5, const_cast<DataPoint*>(&dp), nullptr, nullptr);
    }

private:
    // Points to the test's own flag, which must outlive the source because the destructor writes
    // to it.
    bool* m_deleted;
};
} // namespace

TEST(PriceSeriesFeeding, DataPointsFromASource) {
    bool deleted = false;
    auto* source = new TestSource(&deleted);
    source->SetID(42);
    {
        auto g = Minutes(1, 7);
        EXPECT_EQ(g->WatchSource(source, 1, 1), 1);
        // The series takes the source's ID as its own sid when it starts watching.
        EXPECT_EQ(g->GetSid(), 42);
        DataPoint dp;
        dp.SetValue(1, 10);
        dp.SetValue(0, 100);
        dp.SetValue(3, 12);
        dp.SetTime(D(2024, 5, 16, 10, 0, 5));
        source->Send(dp);
        ASSERT_EQ(g->GetSize(), 1);
        const PObj* p = g->GetPoint(0L);
        EXPECT_EQ(p->GetClose(), 10);
        EXPECT_EQ(p->GetVolume(), 100);
        EXPECT_EQ(p->GetOpen(), 10); // absent items take the close
        EXPECT_EQ(p->GetHigh(), 12);
        // Items 1, 0 and 3 carry price, volume and high. No low was sent, so it falls back on the
        // price 10, as the open does.
        EXPECT_EQ(p->GetLow(), 10);
        DataPoint noPrice;
        noPrice.SetValue(1, -1); // a negative price is absent
        noPrice.SetTime(D(2024, 5, 16, 10, 1));
        source->Send(noPrice);
        // Without a usable price there is no point at all, even though the data point has a valid
        // time.
        EXPECT_EQ(g->GetSize(), 1);
        DataPoint undated;
        undated.SetValue(1, 3);
        source->Send(undated);
        // With no time to match against the last minute, the value can't merge and becomes a point
        // of its own.
        EXPECT_EQ(g->GetSize(), 2);
        EXPECT_EQ(g->IsReady(), 0);
        // Data alone doesn't make the series ready; event 65 from its source does.
        source->GetWatcher().NotifyAll(0, 65, nullptr, nullptr, nullptr);
        EXPECT_EQ(g->IsReady(), 1);
        EXPECT_EQ(g->IsVolume(), 0);
    }
    EXPECT_TRUE(deleted); // owned sources go with the series

    // A source deleted first is forgotten, never deleted twice.
    bool gone = false;
    auto* early = new TestSource(&gone);
    auto g = Minutes(1);
    g->WatchSource(early, 0, 1);
    // The source's end has to clear both the series' pointer and its watch entry. If the pointer
    // stayed, destroying the series would delete the source again.
    delete early;
    EXPECT_TRUE(gone);
    EXPECT_EQ(g->GetSource(), nullptr);
    EXPECT_TRUE(g->GetWatchList().IsEmpty());
    EXPECT_EQ(g->IsVolume(), 1);
}

// An average over 3 closes needs three of them before it has a value, so closes 1, 2, 3, 4 give
// two points: (1 + 2 + 3) / 3 = 2 and (2 + 3 + 4) / 3 = 3.
TEST(PriceSeriesFeeding, FollowingAnIndicator) {
    auto source = Minutes(1);
    source->SetTitle("SYM");
    source->SetGid(7);
    for (int m = 0; m < 4; ++m)
        source->AddPoint(1 + m, D(2024, 5, 16, 10, m), 1, 0, 0, 0, 0);
    GFunc ma;
    ma.SetType(1);
    ma.SetParam(0, 3);
    PGraph indicator;
    Recorder r;
    r.Watch(indicator.GetWatcher());
    indicator.AddPoint(99); // cleared by the fill
    EXPECT_EQ(indicator.FillGraph(source.get(), &ma, 1), 1);
    EXPECT_EQ(indicator.GetTitle(), "3 Moving Avg Of SYM");
    // The parent id of the indicator is the gid of the series it is computed from.
    EXPECT_EQ(indicator.GetPid(), 7);
    EXPECT_EQ(indicator.GetTimeUnit(), 3);
    ASSERT_EQ(indicator.GetSize(), 2);
    EXPECT_DOUBLE_EQ(indicator.GetPoint(0L)->GetClose(), 2);
    EXPECT_DOUBLE_EQ(indicator.GetPoint(1L)->GetClose(), 3);
    source->AddPoint(8, D(2024, 5, 16, 10, 4), 1, 0, 0, 0, 0);
    ASSERT_EQ(indicator.GetSize(), 3);
    // The new close 8 makes (3 + 4 + 8) / 3 = 5. No further FillGraph is needed, because the
    // indicator watches its source.
    EXPECT_DOUBLE_EQ(indicator.GetPoint(2L)->GetClose(), 5);
    source->AddPoint(11, D(2024, 5, 16, 10, 4, 30), 1, 0, 0, 0, 0); // merged: recomputed, not added
    ASSERT_EQ(indicator.GetSize(), 3);
    // The merge turned the source's last close from 8 into 11, so the window is 3, 4, 11 and gives
    // 6 in the same indicator point.
    EXPECT_DOUBLE_EQ(indicator.GetPoint(2L)->GetClose(), 6);
    source->SetTitle("NEW");
    EXPECT_EQ(indicator.GetTitle(), "3 Moving Avg Of NEW");
    // Unlike the point type, the time unit can be changed while points exist, and the follower
    // takes it over.
    source->SetTimeUnit(3, 5);
    EXPECT_EQ(indicator.GetUnits(), 5);
    source.reset(); // event 1: the indicator lets go
    EXPECT_TRUE(indicator.GetWatchList().IsEmpty());
    const std::vector<unsigned long> codes = r.Codes();
    // Only the first six codes are compared, since how many follow depends on each later change of
    // the source.
    ASSERT_GE(codes.size(), 6u); // added, retitled, time unit, cleared, time unit, added, ...
    EXPECT_EQ(std::vector<unsigned long>(codes.begin(), codes.begin() + 6),
              (std::vector<unsigned long>{3, 9, 17, 129, 17, 3}));
}

namespace {

// The record of a series with its identification and an indicator, field by field.
Bytes DefinitionRecord() {
    return Join({Long(256 + 7),               // has identification, point type 7
                 Long(11),                    // gid
                 Long(12),                    // pid
                 Long(13),                    // sid
                 Long(-1),                    // value kind not set
                 Long(0),                     // follow flag
                 Long(((2 | 0x80) << 4) | 3), // close type 2, minutes
                 Long(5),                     // units
                 {1, 'T'},                    // title
                 Long(1),                     // has indicator
                 Long(4),                     // indicator type
                 Double(12),
                 Double(0.5),
                 Double(0),
                 Double(0),
                 Double(0),
                 {2, 'd', 'b'},
                 {3, 'S', 'y', 'm'},
                 Long(77)});
}

// The old form: without bit 0x800 the time field is the unit alone; no identification.
Bytes PlainRecord() {
    return Join({Long(3),
                 Long(0),
                 Long(0),
                 Long(0),
                 Long(0),
                 Long(0),
                 Long(5),
                 Long(0),
                 {0},
                 Long(0),
                 {1, 'k'},
                 {1, 'n'},
                 Long(9)});
}

// Six four-byte fields come before the time field in both records, hence offset 24. The record is
// taken by value, so the caller's bytes stay as they were.
Bytes WithTimeField(Bytes record, std::uint32_t time) {
    const Bytes field = Long(static_cast<std::int32_t>(time));
    std::copy(field.begin(), field.end(), record.begin() + 24);
    return record;
}

} // namespace

// Writing is checked against bytes built by hand and reading against those same bytes, so an error
// made alike in both directions can't cancel out.
TEST(PriceSeriesArchive, DefinitionBytes) {
    PGraph g;
    g.SetType(7);
    g.SetCloseType(2);
    g.SetTimeUnit(3, 5);
    g.SetGid(11);
    g.SetPid(12);
    g.SetSid(13);
    g.SetTitle("T");
    g.SetID("db", "Sym", 77);
    GFunc f;
    f.SetType(4);
    f.SetParam(0, 12);
    f.SetParam(1, 0.5);
    g.SetFunc(&f);
    Archive out;
    g.Serialize(out);
    EXPECT_EQ(out.Buffer(), DefinitionRecord());

    PGraph back;
    Recorder r;
    r.Watch(back.GetWatcher());
    Archive in(out.Buffer());
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.GetType(), 7u);
    EXPECT_EQ(back.GetCloseType(), 2);
    EXPECT_EQ(back.GetTimeUnit(), 3);
    EXPECT_EQ(back.GetUnits(), 5);
    EXPECT_EQ(back.GetTitle(), "T");
    ASSERT_NE(back.GetFunc(), nullptr);
    EXPECT_EQ(back.GetFunc()->GetName(), "12.50 Exp Moving Avg");
    std::string key, name;
    long number = 0;
    EXPECT_EQ(back.GetID(key, name, number), 1);
    EXPECT_EQ(name, "Sym");
    EXPECT_EQ(number, 77);
    // Loading announces itself once, with event 17. The title it sets brings no event 9 of its
    // own.
    EXPECT_EQ(r.Codes(), (std::vector<unsigned long>{17}));
}

TEST(PriceSeriesArchive, OldFormRecord) {
    // Close type stays 1. No identification is applied when the flag is 0, and a units field
    // of 0 is kept but never divides.
    PGraph p;
    Archive in(PlainRecord());
    p.Serialize(in);
    EXPECT_EQ(p.GetCloseType(), 1);
    EXPECT_EQ(p.GetTimeUnit(), 5);
    EXPECT_EQ(p.GetUnits(), 0);
    std::string key, name;
    long number = 0;
    EXPECT_EQ(p.GetID(key, name, number), 0);
    p.AddPoint(1, D(2024, 5, 16, 10, 0), 0, 0, 0, 0, 0);
    p.AddPoint(2, D(2024, 5, 19, 10, 0), 0, 0, 0, 0, 0);
    EXPECT_EQ(p.GetSpan(), 2);
    EXPECT_EQ(p.GetDayInfo(1), -1);

    // Every unit it takes writes back to a record that reads the same.
    for (std::uint32_t time = 0; time <= 0xF; ++time) {
        PGraph read;
        Archive oldIn(WithTimeField(PlainRecord(), time));
        read.Serialize(oldIn);
        Archive again;
        read.Serialize(again);
        PGraph back2;
        Archive againIn(again.Buffer());
        // In the newer layout, unit 5 with the default close type 1 becomes 0x815. Units 0 to 15
        // all fit the low four bits, so none of them spills into the close type.
        ASSERT_NO_THROW(back2.Serialize(againIn)) << time;
        EXPECT_EQ(back2.GetTimeUnit(), static_cast<int>(time));
        EXPECT_EQ(back2.GetCloseType(), read.GetCloseType());
    }
}

TEST(PriceSeriesArchive, BadRecordsThrowAndChangeNothing) {
    // A close type outside the known ones, and a unit past the four bits the writer keeps it
    // in (old form, no 0x800).
    struct Case {
        Bytes record;
        std::uint32_t time;
    };
    // The first three carry bit 0x800 with a close type other than 0, 1 or 2. The others lack that
    // bit, so the whole field is the unit: 0x10 is the first that four bits can't hold and 0x7FF
    // the largest below the mark.
    const std::vector<Case> cases = {
        {DefinitionRecord(), 0xFFFFFFFFu},
        {DefinitionRecord(), ((3u | 0x80) << 4) | 3},
        {DefinitionRecord(), ((0x7Fu | 0x80) << 4) | 3},
        {PlainRecord(), 0x10u},
        {PlainRecord(), 0x11u},
        {PlainRecord(), 0x7FFu},
        {PlainRecord(), 0x80000000u},
    };
    for (const Case& c : cases) {
        // Each record gets a fresh series, so the defaults checked below can't have been touched
        // by an earlier case.
        PGraph kept;
        kept.SetTitle("keep");
        Archive badIn(WithTimeField(c.record, c.time));
        EXPECT_THROW(kept.Serialize(badIn), platform::ArchiveError) << c.time;
        EXPECT_EQ(kept.GetTitle(), "keep");
        EXPECT_EQ(kept.GetCloseType(), 1);
        EXPECT_EQ(kept.GetTimeUnit(), 0);
    }

    // Truncated bytes throw and change nothing.
    PGraph untouched;
    untouched.SetTitle("keep");
    const Bytes whole = DefinitionRecord();
    // Sixty bytes reach past the title and end inside the indicator's third parameter. That the
    // old title survives shows that nothing may be assigned until the whole record has been read.
    Archive in(Bytes(whole.begin(), whole.begin() + 60));
    EXPECT_THROW(untouched.Serialize(in), platform::ArchiveError);
    EXPECT_EQ(untouched.GetTitle(), "keep");
    EXPECT_EQ(untouched.GetFunc(), nullptr);
}

// In a composite series a tick belongs to one constituent, named by the last argument, and moves
// the shared value by its price change times its weight. The close stored is that value, not the
// tick's price.
TEST(PriceSeriesMerging, CompositeMap) {
    auto* map = new plintar::PMap;
    map->SetValue(100);
    auto g = Minutes(1);
    g->SetPMap(map);
    // An unknown constituent joins with weight 0; the composite value is unchanged.
    g->AddPoint(10, D(2024, 5, 16, 10, 0), 5, 0, 0, 0, 1);
    EXPECT_EQ(g->GetPoint(0L)->GetClose(), 100);
    map->Constituents()[1].weight = 2;
    // Known constituent with volume: volume-weighted price, composite moves by weight.
    g->AddPoint(13, D(2024, 5, 16, 10, 0, 30), 10, 0, 0, 0, 1);
    // The volumes of both ticks weight the price: (50 + 130) / 15 = 12. The rise from 10 to 12 at
    // weight 2 lifts the composite from 100 to 104.
    EXPECT_DOUBLE_EQ(map->Constituents()[1].price, (10 * 5 + 13 * 10) / 15.0);
    EXPECT_DOUBLE_EQ(g->GetPoint(0L)->GetClose(), 100 + (12 - 10) * 2);
    // A new point first resets every constituent's volume; volume 0 replaces the price.
    g->AddPoint(11, D(2024, 5, 16, 10, 1), 0, 0, 0, 0, 1);
    EXPECT_EQ(map->Constituents()[1].volume, 0);
    // The price falls from 12 to 11 at weight 2, so the composite goes from 104 to 102.
    EXPECT_DOUBLE_EQ(g->GetPoint(1L)->GetClose(), 104 + (11 - 12) * 2);
    // Without an id the close type applies as usual.
    g->AddPoint(50, D(2024, 5, 16, 10, 1, 10), 0, 0, 0, 0, 0);
    EXPECT_EQ(g->GetPoint(1L)->GetClose(), 50);
}

TEST(PriceSeriesStatistics, WindowsOfTimeUnits) {
    // Minutes 10:00 and 10:02: the first point stands for two units, the last for the rest.
    auto g = Minutes(1);
    g->AddPoint(1, D(2024, 5, 16, 10, 0), 10, 0, 0, 0, 0);
    g->AddPoint(3, D(2024, 5, 16, 10, 2), 10, 0, 0, 0, 0);
    // Each point fills the units up to the next one, so the window holds 1, 1, 3 with mean 5 / 3.
    // The variance is 11 / 3 - 25 / 9 = 8 / 9, divided by the three units and not by two.
    EXPECT_DOUBLE_EQ(g->GetStd(0, 3), std::sqrt(8.0 / 9));
    EXPECT_DOUBLE_EQ(g->GetStd(0, 1), 0);
    EXPECT_DOUBLE_EQ(g->GetStd(2, 2), 0); // offset 2 is the second point alone
    // The window only rises, and with no losses the index is at its upper limit.
    EXPECT_EQ(g->GetRSI(0, 3), 100);
    EXPECT_EQ(g->GetStd(5, 3), 0); // past the last date
    OleDate end;
    // Here the 2 takes in both points, (1 + 3) / 2 = 2, and the end is the second point's minute.
    // Two units as GetStd counts them would be 1 and 1.
    EXPECT_DOUBLE_EQ(g->GetAverage(0, 2, &end), 2);
    EXPECT_EQ(end, D(2024, 5, 16, 10, 2));
}

TEST(PriceSeriesPoints, FirstPlusFollowsTheCalendar) {
    plintar::HolidayMap holidays;
    auto g = Minutes(1);
    g->SetHolidays(&holidays, 96);
    g->AddPoint(1, D(2024, 5, 16, 11, 0), 1, 0, 0, 0, 0);
    // Compares with a fresh step from the first date. Both sides are worked out at each call, so
    // the same check stays valid after the calendar changes.
    auto check = [&](int n) { EXPECT_EQ(Text(g->FirstPlus(n)), Text(g->GetFirstDate() + n)) << n; };
    // The first point is at 11:00, so 14 is the last minute of that session and 15 the first of
    // the next. The order goes back and forth, below the first date too, to catch answers that
    // lean on the one before.
    for (int n : {0, 5, 6, 14, 15, 100, 3, -1, 0, 200, 201, 1500})
        check(n);
    g->AddPoint(2, D(2024, 5, 17, 10, 0), 1, 0, 0, 0, 0); // Friday becomes a trading day
    check(201);
    holidays.insert(plintar::TradeDate::Date2Val(D(2024, 5, 19)));
    check(202);
    g->SetTimeUnit(3, 5);
    check(203);
}

// Whatever order offsets are asked in (a scroll goes back a step at the newest end), each
// answer is the first date walked n units along the calendar.
TEST(PriceSeriesPoints, FirstPlusInAnyOrderIsTheWalkFromTheFirstDate) {
    // Two points are enough for each case: they fix the first and last dates, and every date in
    // between comes from the calendar alone.
    struct Case {
        const char* name;
        int unit, n;
        OleDate first, last;
    };
    const Case cases[] = {
        {"seconds", 2, 1, D(2024, 5, 12, 9, 45), D(2024, 5, 14, 11, 0)},
        {"minutes", 3, 1, D(2024, 1, 1, 9, 45), D(2024, 4, 1, 11, 0)},
        {"seven minutes", 3, 7, D(2023, 1, 1, 9, 45), D(2024, 4, 1, 11, 0)},
        {"hours", 4, 1, D(2016, 1, 3, 10, 0), D(2024, 1, 1, 10, 0)},
        {"days", 5, 1, D(2000, 1, 2), D(2024, 1, 1)},
        {"three days", 5, 3, D(1960, 1, 3), D(2024, 1, 1)},
        {"months", 7, 1, D(1700, 1, 1), D(2024, 1, 1)},
        {"no points", 3, 1, OleDate(), OleDate()},
    };
    for (const Case& c : cases) {
        plintar::HolidayMap holidays;
        PGraph g;
        g.SetType(3);
        g.SetTimeUnit(c.unit, c.n);
        g.SetHolidays(&holidays, 96);
        // The last case has no valid dates and leaves the series empty, where stepping must still
        // agree with its first date.
        if (c.first.IsValid()) {
            g.AddPoint(1, c.first, 1, 0, 0, 0, 0);
            g.AddPoint(2, c.last, 1, 0, 0, 0, 0);
        }
        // At least 3000, so that an empty or short range is still asked far enough from its first
        // date.
        const int end = std::max(g.GetFirstDate().UnitDiff(g.GetLastDateRef()), 3000);
        // The questions jump forward and back, stand on either side of 1024, step back from the
        // newest end, and go past the last point and before the first.
        const int asked[] = {0,    1,       1023,    1024,    1025,       3000,
                             2999, end,     end - 1, end - 2, end - 1500, end + 5,
                             2055, end * 2, -3,      5000,    3072,       end - 1};
        // A failed ASSERT_EQ returns only from this lambda, so the later calls still run and
        // report under their own label.
        auto checkAll = [&](const char* when) {
            for (int n : asked)
                ASSERT_EQ(Text(g.FirstPlus(n)), Text(g.GetFirstDate() + n))
                    << c.name << " " << when << " at " << n;
        };
        checkAll("first");
        // A holiday inside the range moves every later date.
        holidays.insert(plintar::TradeDate::Date2Val(g.FirstPlus(2000)));
        checkAll("after a holiday");
    }
}

// Following another series takes the place of watching the source, but ownership is separate: the
// source sends to no one here and is still deleted with the series.
TEST(PriceSeriesFeeding, FollowingDropsTheFirstWatchButKeepsTheOwnedSource) {
    bool deleted = false;
    auto* source = new TestSource(&deleted);
    auto followed = Minutes(1);
    {
        PGraph g;
        g.WatchSource(source, 1, 1);
        g.AddFuncWatch(followed.get());
        EXPECT_EQ(g.GetFollow(), 1);
        EXPECT_EQ(g.GetWatchList().GetCount(), 1);
        DataPoint dp;
        dp.SetValue(1, 10);
        source->Send(dp); // no longer watched
        EXPECT_EQ(g.GetSize(), 0);
        EXPECT_EQ(g.GetSource(), source);
    }
    EXPECT_TRUE(deleted);
    // The followed series lives on after its follower, so no entry may remain that would call into
    // the destroyed one.
    EXPECT_TRUE(followed->GetWatcher().IsEmpty());
}

TEST(PriceSeriesStatistics, WindowsFollowCalendarChanges) {
    auto g = Minutes(1);
    g->AddPoint(1, D(2024, 5, 16, 11, 14), 1, 0, 0, 0, 0); // Thursday's last minute
    g->AddPoint(3, D(2024, 5, 19, 9, 45), 1, 0, 0, 0, 0);  // Sunday's first
    // The two minutes are next to each other in trading time, so the window holds 1 and 3, with
    // mean 2 and deviation 1.
    EXPECT_DOUBLE_EQ(g->GetStd(0, 2), 1);
    // A Friday tick (merged into the last point) makes Friday a trading day: Thursday's last
    // minute now stands for more than the whole window.
    g->AddPoint(3, D(2024, 5, 17, 10, 0), 1, 0, 0, 0, 0);
    ASSERT_EQ(g->GetSize(), 2);
    // Friday adds a session of 90 minutes between the two points, so Sunday's open moves from
    // offset 1 to 91.
    EXPECT_EQ(g->UnitDiff(D(2024, 5, 19, 9, 45)), 91);
    // Both units of the window now belong to the first point, so the values are 1 and 1.
    EXPECT_DOUBLE_EQ(g->GetStd(0, 2), 0);
}

TEST(PriceSeriesSetup, SessionTimesSetTheTradingMinutes) {
    auto g = Minutes(1);
    g->SetSessionTimes(D(1899, 12, 30, 10, 0), D(2001, 1, 1, 13, 0)); // the dates do not count
    EXPECT_EQ(g->GetFirstDate().GetOpenTime().Format("%H:%M"), "10:00");
    EXPECT_EQ(g->GetLastDateRef().GetCloseTime().Format("%H:%M"), "13:00");
    g->AddPoint(1, D(2024, 5, 16, 12, 0), 1, 0, 0, 0, 0); // Thursday
    g->AddPoint(2, D(2024, 5, 19, 10, 0), 1, 0, 0, 0, 0); // Sunday's open
    // 12:00 to the 13:00 close, then the next session's first minute.
    EXPECT_EQ(g->GetOffset(g->GetPoint(1L)), 61);
    EXPECT_EQ(g->GetSpan(), 62);
    // A shorter session after the points came: the span follows it.
    g->SetSessionTimes(D(1899, 12, 30, 10, 0), D(1899, 12, 30, 12, 30));
    // Thursday has 30 minutes left after 12:00 and Sunday's open adds one, so the last offset is
    // 31 and the span 32.
    EXPECT_EQ(g->GetSpan(), 32);
}

// What counts is that AddPoint returns at all: two series that notified each other would otherwise
// go on without end.
TEST(PriceSeriesFeeding, FollowingRingsEnd) {
    GFunc ma;
    ma.SetType(1);
    ma.SetParam(0, 1);
    PGraph a, b;
    a.SetTimeUnit(1, 1);
    EXPECT_EQ(a.FillGraph(&a, &ma, 1), 0); // not itself
    b.FillGraph(&a, &ma, 1);
    a.FillGraph(&b, &ma, 1);
    a.AddPoint(5, D(2024, 5, 16, 10, 0, 1), 0, 0, 0, 0, 0);
    EXPECT_GE(a.GetSize(), 1);
    EXPECT_GE(b.GetSize(), 1);
}

// One call to AddPoint travels down the chain from a to b to c. An average over a single close is
// that close, so each series gets its point at once.
TEST(PriceSeriesFeeding, RingsOfFollowersAreRefused) {
    GFunc ma;
    ma.SetType(1);
    ma.SetParam(0, 1);
    PGraph a, b, c;
    a.SetTitle("a");
    a.SetTimeUnit(1, 1);
    ASSERT_EQ(b.FillGraph(&a, &ma, 1), 1);
    ASSERT_EQ(c.FillGraph(&b, &ma, 1), 1);
    // a following c (or b) would close a ring: refused, and a stays as it was.
    EXPECT_EQ(a.FillGraph(&c, &ma, 1), 0);
    EXPECT_EQ(a.FillGraph(&b, &ma, 1), 0);
    // The refusal comes before anything is taken over, so function, title and follow flag are
    // those from before the call.
    EXPECT_EQ(a.GetFunc(), nullptr);
    EXPECT_EQ(a.GetTitle(), "a");
    EXPECT_EQ(a.GetFollow(), 0);
    a.AddPoint(5, D(2024, 5, 16, 10, 0, 1), 0, 0, 0, 0, 0);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(b.GetSize(), 1);
    EXPECT_EQ(c.GetSize(), 1);
    // Following along the chain stays allowed.
    PGraph d;
    EXPECT_EQ(d.FillGraph(&c, &ma, 1), 1);
}

TEST(PriceSeriesPoints, ValuesThatAreNotFiniteNeverEnter) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Summing closes is the merge that can overflow: 1e308 + 1e308 passes the largest double,
    // about 1.8e308.
    auto g = Minutes(plintar::CloseSum, 7);
    EXPECT_EQ(g->AddPoint(inf, D(2024, 5, 16, 10, 0), 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(g->AddPoint(nan, D(2024, 5, 16, 10, 0), 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(g->GetSize(), 0);
    // Other values that are not finite count as 0.
    PObj* p = g->AddPoint(1e308, D(2024, 5, 16, 10, 0), inf, nan, -inf, inf, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetVolume(), 0);
    EXPECT_EQ(p->GetOpen(), 0);
    EXPECT_EQ(p->GetHigh(), 0);
    EXPECT_EQ(p->GetLow(), 0);
    // A merge that would overflow keeps the close it had.
    g->AddPoint(1e308, D(2024, 5, 16, 10, 0, 30), 0, 0, 0, 0, 0);
    // The merged tick is dropped from the close, which stays finite. The multiplication by 10
    // further on is refused for this point in the same way.
    EXPECT_EQ(p->GetClose(), 1e308);
    *g *= 10;
    EXPECT_EQ(p->GetClose(), 1e308);
    // Finite values whose sum would overflow are all kept.
    PObj* big = g->AddPoint(1, D(2024, 5, 16, 10, 1), 1.5e308, 1.5e308, 1.7e308, 1e308, 0);
    ASSERT_NE(big, nullptr);
    // Testing the values through their sum would reject this bar, as 1.5e308 + 1.5e308 is infinite
    // already. Each has to be tested alone.
    EXPECT_EQ(big->GetVolume(), 1.5e308);
    EXPECT_EQ(big->GetOpen(), 1.5e308);
    EXPECT_EQ(big->GetHigh(), 1.7e308);
    EXPECT_EQ(big->GetLow(), 1e308);
    // Undated and indicator points too.
    PGraph u;
    EXPECT_EQ(u.AddPoint(nan), nullptr);
    EXPECT_EQ(u.AddAtStamp(inf, *p), nullptr);
    EXPECT_EQ(u.GetSize(), 0);
    // A source's value that is not finite is absent.
    DataPoint dp;
    dp.SetValue(plintar::ItemPrice, inf);
    double v = 0;
    EXPECT_EQ(dp.GetValue(plintar::ItemPrice, v), 0);
    dp.SetTime(OleDate::FromRaw(nan, OleDate::Invalid));
    OleDate t;
    // A date that isn't valid is treated as not sent, so a series would see an undated value.
    EXPECT_EQ(dp.GetTime(t), 0);
}

// A date stepped k units on from the first is the stamp of the k-th bar of a series with a bar
// in every unit, whatever the bucket: its offset finds that bar, not the one before.
TEST(PriceSeriesPoints, EveryUnitsOffsetFindsItsOwnBar) {
    const struct {
        int unit, n;
        long days;
        int hours, minutes, seconds; // between bars
        int count;
    } cases[] = {
        {2, 30, 0, 0, 0, 30, 40}, {3, 1, 0, 0, 1, 0, 40}, {3, 5, 0, 0, 5, 0, 40},
        {3, 15, 0, 0, 15, 0, 20}, {4, 1, 0, 1, 0, 0, 6},  {5, 1, 1, 0, 0, 0, 40},
    };
    // The intraday counts keep inside the session: twenty bars of 15 minutes end at 14:45, and six
    // hourly bars end exactly at the 15:00 close. The forty daily bars also fall on Fridays and
    // Saturdays, which become trading days by having data.
    for (const auto& c : cases) {
        PGraph g;
        g.SetType(7);
        g.SetTimeUnit(c.unit, c.n);
        g.SetSessionTimes(D(1899, 12, 30, 10, 0), D(1899, 12, 30, 15, 0));
        // Sunday 10:00 on; the intraday bars stay within the session.
        OleDate d = D(2024, 5, 12, 10, 0);
        const int count = c.count;
        for (int k = 0; k < count; ++k) {
            g.AddPoint(10 + k, d, 100, 10, 11, 9, 0);
            // Dates are fractions of a day in a double, and a minute, 1 / 1440, has no exact
            // binary form. The bars' stamps gather small rounding errors this way, which the
            // lookups below have to absorb.
            d = d + platform::OleDateSpan(c.days, c.hours, c.minutes, c.seconds);
        }
        ASSERT_EQ(g.GetSize(), count) << c.unit << "/" << c.n;
        for (int k = 0; k < count; ++k) {
            OleDate date;
            EXPECT_EQ(g.GetSeqFromOffset(k, &date), k) << c.unit << "/" << c.n << " unit " << k;
            EXPECT_EQ(Text(date), Text(*g.StampAt(k))) << c.unit << "/" << c.n << " unit " << k;
            // Mode 0 accepts only the exact unit, so a date that came out a hair too early would
            // find the bar before or none.
            const PObj* found = g.GetPoint(date, 0);
            EXPECT_EQ(found ? found->GetSeq() : -1, k) << c.unit << "/" << c.n << " unit " << k;
        }
        // The offset just past the last bar is refused, where a tick series would return it
        // unchanged.
        EXPECT_EQ(g.GetSeqFromOffset(count, nullptr), -1) << c.unit << "/" << c.n;
    }
}
