/*
 * Drives the worker that sends a refresh command to the chart windows of another program, using a
 * made-up desktop. Keys such as ABC05 are queued; ticks scan the windows from time to time, match
 * keys to window titles and send at most one command each. The tick tests call Tick by hand, which
 * keeps the counts exact, while the thread tests run the real loop and look at starting and
 * stopping.
 */
#include "workstation/feed/links/EquisWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

namespace {

using namespace olbem;
using Handle = ChartWindows::Handle;

// A desktop of a few windows: each has a title, a process and children.
class FakeWindows : public ChartWindows {
public:
    struct Win {
        std::string title;
        int process = 0;
        std::vector<Handle> children;
    };
    std::map<Handle, Win> windows;
    std::vector<Handle> top;
    // Commands are recorded, not delivered. Nothing here is locked, so with a running worker read
    // this only after Stop.
    std::vector<std::pair<Handle, unsigned>> sent;

    std::vector<Handle> TopLevelWindows() override { return top; }
    std::vector<Handle> ChildWindows(Handle p) override { return windows[p].children; }
    bool IsWindow(Handle w) override { return windows.count(w) != 0; }
    // The count check keeps a query for a closed window from adding an empty entry, which would
    // make IsWindow answer true for it.
    std::string GetTitle(Handle w) override { return windows.count(w) ? windows[w].title : ""; }
    int GetProcessId(Handle w) override { return windows[w].process; }
    void SendCommand(Handle w, unsigned id) override { sent.emplace_back(w, id); }
};

constexpr int kOwn = 100;

// Our own window carries the prefix too; the charting program's main window is the second,
// with the charts ABC at 5 minutes and XYZ daily and a child that is no chart.
std::shared_ptr<FakeWindows> Desktop() {
    // A chart's key is the text between the parentheses of its title, here a symbol and two
    // digits. Window 1 comes first in the top-level list with the same title prefix, so its
    // process id has to rule it out.
    auto d = std::make_shared<FakeWindows>();
    d->windows[1] = {"MetaStock Professional (our own)", kOwn, {9}};
    d->windows[9] = {"(OWN00) Own", kOwn, {}};
    d->windows[2] = {"MetaStock Professional - Charts", 200, {21, 22, 23}};
    d->windows[21] = {"(ABC05) Abc Company", 200, {}};
    d->windows[22] = {"(XYZ00) Xyz", 200, {}};
    d->windows[23] = {"Toolbox", 200, {}};
    d->top = {1, 2};
    return d;
}

TEST(EquisWorkerTicks, PokesOneChartATickFromTheThirdTickAfterQueueing) {
    auto desk = Desktop();
    EquisWorker worker(desk, 5782, kOwn);
    ASSERT_TRUE(worker.Queue("ABC05"));
    ASSERT_TRUE(worker.Queue("XYZ00"));
    EXPECT_FALSE(worker.Queue("ABC05")) << "a pending key is queued once";
    // Sends seen after each tick: none on the first two, then one a tick.
    const std::vector<std::size_t> after = {0, 0, 1, 2, 2};
    for (std::size_t t = 0; t < after.size(); ++t) {
        worker.Tick();
        EXPECT_EQ(desk->sent.size(), after[t]) << "tick " << t + 1;
    }
    ASSERT_EQ(desk->sent.size(), 2u);
    EXPECT_EQ(desk->sent[0], std::make_pair(Handle(21), 5782u));
    EXPECT_EQ(desk->sent[1], std::make_pair(Handle(22), 5782u));
    EXPECT_EQ(worker.PendingCount(), 0u);
}

TEST(EquisWorkerTicks, UnknownChartsAreDroppedAndRefusedAfterTheScan) {
    auto desk = Desktop();
    EquisWorker worker(desk, 7, kOwn);
    EXPECT_TRUE(worker.Queue("NOPE01")) << "before the first scan every key is taken";
    EXPECT_TRUE(worker.Queue("OWN00"));
    // The first tick scans, and only then can unknown keys be told apart; both are dropped without
    // a command.
    worker.Tick();
    EXPECT_EQ(worker.PendingCount(), 0u) << "neither is a chart of the program";
    EXPECT_EQ(worker.ChartCount(), 2u) << "ABC05 and XYZ00; our own window skipped";
    EXPECT_FALSE(worker.Queue("NOPE01"));
    EXPECT_TRUE(worker.Queue("XYZ00"));
    for (int i = 0; i < 3; ++i)
        worker.Tick();
    ASSERT_EQ(desk->sent.size(), 1u);
    EXPECT_EQ(desk->sent[0].first, Handle(22));
}

TEST(EquisWorkerTicks, RescansEverySixthTickAndFollowsAClosedWindow) {
    auto desk = Desktop();
    EquisWorker worker(desk, 7, kOwn);
    worker.Tick();
    EXPECT_EQ(worker.ScanCount(), 1);
    // Scans fall on ticks 1, 7 and 13. These five ticks end at tick 6 and so cause none.
    for (int i = 0; i < 5; ++i)
        worker.Tick();
    EXPECT_EQ(worker.ScanCount(), 1);
    // The program closes a chart and then its main window reopens under another handle.
    desk->windows[2].children = {21};
    worker.Tick();
    EXPECT_EQ(worker.ScanCount(), 2);
    EXPECT_EQ(worker.ChartCount(), 1u);
    // Window 21 still exists, but no listed window owns it any more, so the next scan must lose
    // ABC05 and find XYZ00 under window 3.
    desk->windows.erase(2);
    desk->windows[3] = {"MetaStock Professional - Again", 200, {22}};
    desk->top = {1, 3};
    for (int i = 0; i < 6; ++i)
        worker.Tick();
    EXPECT_EQ(worker.ScanCount(), 3);
    EXPECT_TRUE(worker.Queue("XYZ00"));
    EXPECT_FALSE(worker.Queue("ABC05"));
}

TEST(EquisWorkerThread, StopsDuringTheFirstWaitAndWhenNeverStarted) {
    {
        EquisWorker idle(Desktop(), 7, kOwn);
        idle.Stop(); // never started: returns at once
        EXPECT_FALSE(idle.IsRunning());
    }
    auto desk = Desktop();
    EquisWorker worker(desk, 7, kOwn);
    worker.Queue("ABC05");
    worker.Start();
    EXPECT_TRUE(worker.IsRunning());
    const auto t0 = std::chrono::steady_clock::now();
    // The thread waits before its first tick, so an immediate Stop has to cut that wait short and
    // leaves no scan and no command behind.
    worker.Stop();
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(waited, std::chrono::milliseconds(500)) << "the wait ends on the stop request";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.ScanCount(), 0) << "stopped before its first tick";
    EXPECT_TRUE(desk->sent.empty());
}

TEST(EquisWorkerThread, TheProcessWorkerStartsOnFirstUseAndStops) {
    auto desk = Desktop();
    int made = 0;
    // The maker captures locals by reference, so it has to be cleared before the test returns,
    // once the last worker is stopped.
    SetMetaStockWorkerMaker([&] {
        ++made;
        return std::make_unique<EquisWorker>(desk, 7, kOwn);
    });
    EXPECT_TRUE(QueueMetaStockChartRefresh("ABC05"));
    EXPECT_FALSE(QueueMetaStockChartRefresh("ABC05"));
    EXPECT_EQ(made, 1);
    StopMetaStockWorker();
    StopMetaStockWorker(); // none left: nothing to do
    EXPECT_TRUE(QueueMetaStockChartRefresh("ABC05")) << "a new worker after the stop";
    EXPECT_EQ(made, 2);
    StopMetaStockWorker();
    SetMetaStockWorkerMaker(nullptr);
}

} // namespace
