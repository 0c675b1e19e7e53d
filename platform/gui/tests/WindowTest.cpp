/*
 * Tests windows, the event loop and command routing on a live Qt application. Messages are sent or
 * posted to a Recorder, the queue is pumped, and the recorded log or timer ids are compared with
 * the expected ones. Posted messages, tasks and timers need the pump to be seen, whereas sent
 * messages have taken effect when the call returns. The routing tests build a view, document,
 * frame and application joined together, and give commands to the frame to see who answers.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/Application.h"
#include "platform/gui/Document.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "platform/gui/Window.h"
#include "platform/gui/tests/ApplicationFixture.h"

using namespace platform::gui;

namespace {

// Logs each message from WM_USER upward as "offset:wParam", so WM_USER + 5 with 2 becomes "5:2",
// and keeps the ids of the timers that reach OnTimer. Lower messages, such as those of the system,
// stay out of the log, which lets tests compare it exactly.
class Recorder : public Window {
public:
    std::vector<std::string> log;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg >= WM_USER)
            log.push_back(std::to_string(msg - WM_USER) + ":" + std::to_string(w));
        // This one number is answered here without going on to the base, so that a test can
        // recognise the result: 21 gives 42.
        if (msg == WM_USER + 99)
            return LRESULT(w * 2);
        return Window::WindowProc(msg, w, l);
    }
    std::vector<std::uint32_t> timers;
    void OnTimer(std::uint32_t id) override { timers.push_back(id); }
};

using WindowLayer = ApplicationFixture;

TEST_F(WindowLayer, PostedMessagesArriveInOrderAfterSentOnes) {
    struct Step {
        bool send;
        std::uint32_t msg;
        WPARAM w;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> arrival;
    };
    // Each row is a series of calls and the log expected once the queue has been pumped.
    const Case cases[] = {
        {{{false, 1, 10}, {false, 2, 20}, {false, 1, 30}}, {"1:10", "2:20", "1:30"}},
        // A sent message is handled at once, before anything still queued.
        {{{false, 1, 1}, {true, 5, 2}, {false, 3, 3}}, {"5:2", "1:1", "3:3"}},
        {{{true, 4, 7}, {true, 4, 8}}, {"4:7", "4:8"}},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps one log from running into the next.
        Recorder r;
        for (const Step& s : c.steps) {
            if (s.send)
                r.SendMessage(WM_USER + s.msg, s.w);
            else
                r.PostMessage(WM_USER + s.msg, s.w);
        }
        // In the second case the log already holds "5:2" here; pumping then adds "1:1" and "3:3".
        PumpPending();
        EXPECT_EQ(r.log, c.arrival);
    }
}

TEST_F(WindowLayer, SendReturnsTheHandlersResultAndHandlersChainToTheBase) {
    Recorder r;
    EXPECT_EQ(r.SendMessage(WM_USER + 99, 21), 42);
    int seen = 0;
    r.OnMessage(WM_USER + 7, [&](WPARAM w, LPARAM l) -> LRESULT {
        // Both parameters must arrive: 2 + 3 gives 5 in seen, apart from the 5 the handler
        // returns.
        seen = int(w + l);
        return 5;
    });
    EXPECT_EQ(r.SendMessage(WM_USER + 7, 2, 3), 5);
    EXPECT_EQ(seen, 5);
    // Unhandled numbers answer 0.
    EXPECT_EQ(r.SendMessage(WM_USER + 8), 0);
}

TEST_F(WindowLayer, MessagesPostedFromAnotherThreadKeepTheirOrder) {
    Recorder r;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            r.PostMessage(WM_USER + 1, WPARAM(i));
    });
    // The worker uses r by reference, so it has to finish before r can go. All fifty messages are
    // posted by then, though none need have been delivered.
    worker.join();
    PumpUntil([&] { return r.log.size() == 50; });
    // A fatal check, because the loop below indexes fifty entries and the wait may have ended
    // without them.
    ASSERT_EQ(r.log.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(r.log[std::size_t(i)], "1:" + std::to_string(i));
}

TEST_F(WindowLayer, MessageQueuedForADestroyedWindowIsDropped) {
    // On the heap so that it can be destroyed while its message is still queued.
    auto* r = new Recorder;
    r->PostMessage(WM_USER + 1, 1);
    delete r;
    PumpPending(); // nothing to deliver, nothing crashes
    SUCCEED();
}

TEST_F(WindowLayer, SendToDescendantsReachesEveryChildWindowButTheSender) {
    Recorder top;
    auto* a = new Recorder;
    a->setParent(&top);
    // An ordinary widget between top and b: the search for descendants has to pass through widgets
    // that are not Windows themselves.
    auto* plain = new QWidget(&top);
    auto* b = new Recorder;
    b->setParent(plain);
    top.SendMessageToDescendants(WM_USER + 3, 9);
    EXPECT_TRUE(top.log.empty());
    EXPECT_EQ(a->log, std::vector<std::string>{"3:9"});
    EXPECT_EQ(b->log, std::vector<std::string>{"3:9"});
}

TEST_F(WindowLayer, TimersFireByIdUntilKilled) {
    Recorder r;
    ASSERT_TRUE(r.SetTimer(7, 1));
    ASSERT_TRUE(r.SetTimer(9, 1));
    ASSERT_TRUE(PumpUntil([&] {
        bool seven = false, nine = false;
        // The conditional picks which flag to set; an id other than 7 counts as nine.
        for (auto id : r.timers)
            (id == 7 ? seven : nine) = true;
        return seven && nine;
    }));
    EXPECT_TRUE(r.KillTimer(7));
    // The second kill finds no such timer and says so.
    EXPECT_FALSE(r.KillTimer(7));
    EXPECT_FALSE(r.HasTimer(7));
    // Firings from before the kill are forgotten, so the next three or more must all come from
    // timer 9.
    r.timers.clear();
    ASSERT_TRUE(PumpUntil([&] { return r.timers.size() >= 3; }));
    for (auto id : r.timers)
        EXPECT_EQ(id, 9u);
    EXPECT_TRUE(r.KillTimer(9));
    r.timers.clear();
    PumpPending();
    EXPECT_TRUE(r.timers.empty());
}

TEST_F(WindowLayer, TimerMessageGoesThroughTheWindowProcedure) {
    Recorder r;
    std::vector<WPARAM> seen;
    r.OnMessage(WM_TIMER, [&](WPARAM w, LPARAM) -> LRESULT {
        seen.push_back(w);
        // WM_TIMER carries the timer's id in w. Killing it inside the handler means that exactly
        // one firing is expected, even after more pumping.
        r.KillTimer(std::uint32_t(w));
        return 0;
    });
    r.SetTimer(0x1234, 1);
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    PumpPending();
    EXPECT_EQ(seen, std::vector<WPARAM>{0x1234});
    EXPECT_TRUE(r.timers.empty()); // the handler replaced the default
}

TEST(QtLoop, PostedTasksRunInOrderFromAnyThread) {
    EnsureApplication();
    QtEventLoop loop;
    std::vector<int> order;
    // Posted before the worker starts, so 0 must run ahead of the worker's 1 to 20.
    loop.Post([&] { order.push_back(0); });
    std::thread worker([&] {
        // Each task copies i, since it may run after the loop has moved on or ended; order can be
        // held by reference because it outlives the pumping.
        for (int i = 1; i <= 20; ++i)
            loop.Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    PumpUntil([&] { return order.size() == 21; });
    ASSERT_EQ(order.size(), 21u);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(order[std::size_t(i)], i);
}

TEST(QtLoop, TimersHaveDistinctIdsAndStopWhenKilled) {
    EnsureApplication();
    QtEventLoop loop;
    std::vector<platform::TimerId> fired;
    platform::TimerId a = loop.SetTimer(1, [&](platform::TimerId id) { fired.push_back(id); });
    platform::TimerId b = loop.SetTimer(1, [&](platform::TimerId id) {
        fired.push_back(id);
        loop.KillTimer(id); // a timer may kill itself from its callback
    });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Waiting for a second firing of a shows that it repeats, while b has stopped itself after
    // one.
    ASSERT_TRUE(PumpUntil([&] { return std::count(fired.begin(), fired.end(), a) >= 2; }));
    EXPECT_EQ(std::count(fired.begin(), fired.end(), b), 1);
    // Only a is left, as b was killed in its own callback.
    EXPECT_EQ(loop.LiveTimers(), 1u);
    EXPECT_TRUE(loop.ResetTimer(a, 2));
    // A killed id can be neither reset nor killed again.
    EXPECT_FALSE(loop.ResetTimer(b, 2));
    EXPECT_TRUE(loop.KillTimer(a));
    EXPECT_FALSE(loop.KillTimer(a));
    fired.clear();
    PumpPending();
    EXPECT_TRUE(fired.empty());
}

// ---- command routing ----

struct AppFirst {
    AppFirst() { EnsureApplication(); }
};

// A complete command route: the view shows doc and is the frame's active view. AppFirst is a base
// and not a member because bases are built before members, so the Qt application exists before the
// frame and the view are made.
struct Chain : AppFirst {
    Application app;
    Document doc;
    FrameWnd frame;
    View* view = new View(&frame);
    Chain() {
        view->SetDocument(&doc);
        frame.SetActiveView(view);
    }
};

TEST(CommandRouting, TheFirstTargetOfViewDocumentFrameApplicationHandlesIt) {
    // Powers of two, so that a case can combine targets with | and the code below can test each
    // with &.
    enum Who { ViewT = 1, DocT = 2, FrameT = 4, AppT = 8 };
    struct Case {
        int handlers; // which targets have a handler for the command
        std::string expected;
    };
    // Each row takes away the foremost target of the row above, so the next one in line should get
    // the command; the last row has no handler at all.
    const Case cases[] = {
        {ViewT | DocT | FrameT | AppT, "view"},
        {DocT | FrameT | AppT, "doc"},
        {FrameT | AppT, "frame"},
        {AppT, "app"},
        {0, ""},
    };
    for (const Case& c : cases) {
        Chain ch;
        // The handlers append instead of assigning, so a command handled twice would show up as
        // "viewdoc".
        std::string who;
        const std::uint32_t id = 33000;
        if (c.handlers & ViewT)
            ch.view->AddCommand(id, [&] { who += "view"; });
        if (c.handlers & DocT)
            ch.doc.AddCommand(id, [&] { who += "doc"; });
        if (c.handlers & FrameT)
            ch.frame.AddCommand(id, [&] { who += "frame"; });
        if (c.handlers & AppT)
            ch.app.AddCommand(id, [&] { who += "app"; });
        EXPECT_EQ(ch.frame.HasHandler(id), c.handlers != 0);
        EXPECT_EQ(ch.frame.ExecuteCommand(id), c.handlers != 0);
        EXPECT_EQ(who, c.expected) << "handlers " << c.handlers;
        // A WM_COMMAND to the frame takes the same road.
        who.clear();
        ch.frame.SendMessage(WM_COMMAND, id);
        EXPECT_EQ(who, c.expected);
    }
}

TEST(CommandRouting, UpdateHandlersGiveEnabledCheckedAndText) {
    Chain ch;
    ch.doc.AddCommand(100, [] {});
    // The command handler is in the document and the update handler in the frame; the item ends up
    // disabled although somebody handles the command.
    ch.frame.AddUpdate(100, [](CmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
        ui.SetText("Tick");
    });
    // The view's update handler comes first and wins.
    ch.view->AddUpdate(101, [](CmdUI& ui) { ui.SetCheck(1); });
    // If routing went on past the view, this handler would disable 101. The item is expected to be
    // enabled and checked, even with no command handler for it.
    ch.app.AddUpdate(101, [](CmdUI& ui) { ui.Enable(false); });
    ch.app.AddCommand(102, [] {});

    CmdUI a = ch.frame.QueryState(100);
    EXPECT_FALSE(a.m_enabled);
    EXPECT_EQ(a.m_checked, 1);
    EXPECT_EQ(a.m_text.value_or(""), "Tick");
    CmdUI b = ch.frame.QueryState(101);
    EXPECT_TRUE(b.m_enabled);
    EXPECT_EQ(b.m_checked, 1);
    // Without an update handler an item is enabled exactly when someone handles it.
    EXPECT_TRUE(ch.frame.QueryState(102).m_enabled);
    EXPECT_FALSE(ch.frame.QueryState(103).m_enabled);
}

TEST(CommandRouting, RangesAndAViewWithoutDocument) {
    Chain ch;
    std::vector<std::uint32_t> got;
    ch.frame.AddCommandRange(32937, 32941, [&](std::uint32_t id) { got.push_back(id); });
    EXPECT_TRUE(ch.frame.ExecuteCommand(32939));
    // 32942 is the first number past the range.
    EXPECT_FALSE(ch.frame.ExecuteCommand(32942));
    EXPECT_EQ(got, std::vector<std::uint32_t>{32939});
    // Detaching cuts both ways: commands no longer reach the document from the frame, and the
    // document no longer lists the view.
    ch.view->SetDocument(nullptr);
    ch.doc.AddCommand(5, [] {});
    EXPECT_FALSE(ch.frame.HasHandler(5));
    EXPECT_TRUE(ch.doc.Views().empty());
}

} // namespace

namespace {

// Keeps the message numbers in order of arrival and ignores both parameters.
struct Target : platform::MessageTarget {
    std::vector<std::uint32_t> got;
    void OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t) override {
        got.push_back(msg);
    }
};

TEST(QtLoop, NumberedMessagesReachLiveTargetsOnly) {
    EnsureApplication();
    QtEventLoop loop;
    Target live;
    auto* gone = new Target;
    loop.PostMessage(&live, 5, 1, 2);
    loop.PostMessage(gone, 6);
    loop.PostMessage(&live, 7);
    // Its message 6 is still queued between 5 and 7; dropping it must not hold up the 7 behind it.
    delete gone;
    PumpPending();
    EXPECT_EQ(live.got, (std::vector<std::uint32_t>{5, 7}));
}

} // namespace
