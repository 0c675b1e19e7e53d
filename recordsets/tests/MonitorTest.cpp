// Stopwatch counters on a hand-driven clock.

#include <gtest/gtest.h>

#include "recordsets/database/Monitor.h"

using namespace kelmora;

namespace {
// The clock lambda captures this, so the struct must stay at the address where it was built; tests
// move time by changing now.
struct ClockedMonitor {
    // Declared before monitor so that it is initialised before the clock can be called.
    std::int64_t now = 1000;
    Monitor monitor{[this] { return now; }};
};
} // namespace

TEST(Monitor, StartStopAndResetFollowTheActions) {
    ClockedMonitor m;
    EXPECT_EQ(m.monitor.Record("load", 0), 1);
    m.now += 250;
    // A second start stops the counter rather than restarting it.
    EXPECT_EQ(m.monitor.Record("load", 0), 1);
    MonitorBit* bit = m.monitor.Find("load");
    ASSERT_NE(bit, nullptr);
    EXPECT_EQ(bit->totalTicks, 250);
    EXPECT_EQ(bit->count, 1);
    EXPECT_EQ(bit->running, 0);

    // A stop while not running still adds the time since the last start.
    m.now += 100;
    // The earlier stop left the start time at 1000, so at 1350 this adds 350 to the 250 already
    // held.
    EXPECT_EQ(m.monitor.Record("load", 1), 1);
    EXPECT_EQ(bit->totalTicks, 250 + 350);
    EXPECT_EQ(bit->count, 2);

    EXPECT_EQ(m.monitor.Record("load", 7), 1); // no such action: nothing changes
    EXPECT_EQ(bit->totalTicks, 600);
    // Action 3 zeroes the counter but keeps its entry, so bit still points at it.
    EXPECT_EQ(m.monitor.Record("load", 3), 1);
    EXPECT_EQ(bit->totalTicks, 0);
    EXPECT_EQ(bit->count, 0);
}

TEST(Monitor, OnlyAStartCreatesACounter) {
    ClockedMonitor m;
    for (int action : {1, 3, 2})
        EXPECT_EQ(m.monitor.Record("missing", action), 0) << action;
    EXPECT_EQ(m.monitor.Find("missing"), nullptr);
    // Preset so that a report on an unknown name can be seen to leave the text alone.
    std::string text = "x";
    EXPECT_EQ(m.monitor.Report("missing", text), 0);
    EXPECT_EQ(text, "x");
}

TEST(Monitor, ReportLinesHaveTheFixedLayout) {
    struct Case {
        std::int64_t total;
        std::int64_t count;
        const char* line;
    } cases[] = {
        {12345, 2, "c:Total=   12.345, Count=2, Avg=    6.172\r\n"},
        {7, 1, "c:Total=    0.007, Count=1, Avg=    0.007\r\n"},
        {123456789, 3, "c:Total=123456.789, Count=3, Avg=41152.263\r\n"},
        {500, 0, "c:None\r\n"},
    };
    for (const Case& c : cases) {
        ClockedMonitor m;
        m.monitor.Record("c", 0);
        MonitorBit* bit = m.monitor.Find("c");
        // Set directly to test the layout without the clock. Ticks print as thousandths and the
        // average truncates: 12345 / 2 gives 6172, shown as 6.172. A zero count gives None
        // whatever the total.
        bit->totalTicks = c.total;
        bit->count = c.count;
        std::string text = "replaced";
        EXPECT_EQ(m.monitor.Report("c", text), 1);
        EXPECT_EQ(text, c.line);
    }
}

TEST(Monitor, TheFullReportAppendsOneLinePerCounterInNameOrder) {
    ClockedMonitor m;
    for (const char* name : {"zeta", "alpha", "mid"})
        m.monitor.Record(name, 0);
    m.now += 1500;
    // Both counters run from 1000 to 2500, adding 1500. Then alpha restarts and gains 500 more,
    // giving 2000 over two stops, while mid never stops and so has no count.
    m.monitor.Record("zeta", 1);
    m.monitor.Record("alpha", 1);
    m.monitor.Record("alpha", 0);
    m.now += 500;
    m.monitor.Record("alpha", 1);
    std::string text = "head\r\n";
    EXPECT_EQ(m.monitor.Report(text), 1);
    EXPECT_EQ(text, "head\r\n"
                    "alpha:Total=    2.000, Count=2, Avg=    1.000\r\n"
                    "mid:None\r\n"
                    "zeta:Total=    1.500, Count=1, Avg=    1.500\r\n");
    // Clears values and running flags but keeps the names, which still report as None.
    EXPECT_EQ(m.monitor.Reset(), 1);
    text.clear();
    m.monitor.Report(text);
    EXPECT_EQ(text, "alpha:None\r\nmid:None\r\nzeta:None\r\n");
    EXPECT_EQ(m.monitor.Find("mid")->running, 0);
}
