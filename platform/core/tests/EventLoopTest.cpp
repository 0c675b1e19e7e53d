#include "platform/core/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::EventLoop;
using platform::ManualLoop;
using platform::MessageTarget;
using platform::RealLoop;
using platform::TimerId;

class Recorder : public MessageTarget {
public:
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        log->push_back("msg " + std::to_string(msg) + " " + std::to_string(w) + " " +
                       std::to_string(l));
    }
};

TEST(ManualLoop, TimersFireInDueOrderAfterPostedTasks) {
    ManualLoop loop;
    std::vector<std::string> log;
    auto logger = [&](const char* name) {
        return [&log, &loop, name](TimerId) {
            log.push_back(std::string(name) + "@" + std::to_string(loop.NowMs()));
        };
    };
    TimerId slow = loop.SetTimer(30, logger("slow"));
    TimerId fast = loop.SetTimer(20, [&](TimerId id) {
        logger("fast")(id);
        loop.Post([&] { log.push_back("posted by fast"); });
    });
    TimerId tie = loop.SetTimer(30, logger("tie"));
    loop.Post([&] { log.push_back("task"); });
    EXPECT_NE(slow, 0u);
    EXPECT_NE(fast, slow);
    EXPECT_NE(tie, fast);

    loop.Advance(25);
    loop.Advance(10);
    loop.Advance(100); // all three are late by several periods
    loop.Advance(20);  // periods count from the late firing: fast due at 155, the others 165
    const std::vector<std::string> expected = {
        "task",                       // posted work runs before due timers
        "fast@25",  "posted by fast", // a task posted by a timer runs before the next timer
        "slow@35",  "tie@35",         // ties in order of setting
        "fast@135", "posted by fast", "slow@135", "tie@135", // late: once each, in due order
        "fast@155", "posted by fast",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(loop.NowMs(), 155);
}

TEST(ManualLoop, KilledTimerIsSilentEvenWhenDue) {
    ManualLoop loop;
    int victimFired = 0, killerFired = 0;
    TimerId victim = 0;
    loop.SetTimer(10, [&](TimerId self) {
        ++killerFired;
        EXPECT_TRUE(loop.KillTimer(victim)); // victim is due at the same instant
        loop.KillTimer(self);
    });
    victim = loop.SetTimer(10, [&](TimerId) { ++victimFired; });
    loop.Advance(10);
    EXPECT_EQ(killerFired, 1);
    EXPECT_EQ(victimFired, 0);
    EXPECT_FALSE(loop.KillTimer(victim));
    EXPECT_EQ(loop.LiveTimers(), 0u);

    // A posted task that kills a due timer also runs first.
    int fired = 0;
    TimerId t = loop.SetTimer(5, [&](TimerId) { ++fired; });
    loop.Post([&] { loop.KillTimer(t); });
    loop.Advance(100);
    EXPECT_EQ(fired, 0);
}

TEST(ManualLoop, TimerMayKillItselfAndReset) {
    ManualLoop loop;
    int fired = 0;
    loop.SetTimer(10, [&](TimerId id) {
        ++fired;
        loop.KillTimer(id);
    });
    loop.Advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(loop.LiveTimers(), 0u);

    std::vector<std::int64_t> at;
    TimerId t = loop.SetTimer(10, [&](TimerId) { at.push_back(loop.NowMs()); });
    loop.Advance(5);
    EXPECT_TRUE(loop.ResetTimer(t, 50)); // counts from now (105): due at 155
    loop.Advance(49);
    EXPECT_TRUE(at.empty());
    loop.Advance(1);
    loop.Advance(50);
    EXPECT_EQ(at, (std::vector<std::int64_t>{155, 205}));
    EXPECT_FALSE(loop.ResetTimer(0xBEEF, 10));
}

TEST(ManualLoop, IdsNonZeroSixteenBitUniqueWhileLive) {
    ManualLoop loop;
    std::set<TimerId> ids;
    for (int i = 0; i < 0xFFFF; ++i) {
        TimerId id = loop.SetTimer(1000, [](TimerId) {});
        ASSERT_NE(id, 0u);
        ASSERT_LE(id, 0xFFFFu);
        ASSERT_TRUE(ids.insert(id).second);
    }
    EXPECT_EQ(loop.SetTimer(1000, [](TimerId) {}), 0u); // none free
    ASSERT_TRUE(loop.KillTimer(1234));
    EXPECT_EQ(loop.SetTimer(1000, [](TimerId) {}), 1234u); // the only free one
}

TEST(MessageTarget, DeliveredOnlyWhileAlive) {
    ManualLoop loop;
    std::vector<std::string> log;
    auto live = std::make_unique<Recorder>(&log);
    auto doomed = std::make_unique<Recorder>(&log);
    loop.PostMessage(live.get(), 0x401, 7, -3);
    loop.PostMessage(doomed.get(), 0x402);
    EXPECT_TRUE(MessageTarget::IsAlive(doomed.get()));
    doomed.reset();
    EXPECT_FALSE(MessageTarget::IsAlive(nullptr));
    loop.RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"msg 1025 7 -3"}));

    // A new target at a dead one's address does not receive its messages.
    log.clear();
    alignas(Recorder) unsigned char storage[sizeof(Recorder)];
    auto* first = new (storage) Recorder(&log);
    loop.PostMessage(first, 1);
    first->~Recorder();
    auto* second = new (storage) Recorder(&log);
    loop.RunPending();
    EXPECT_TRUE(log.empty());
    loop.PostMessage(second, 2);
    loop.RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"msg 2 0 0"}));
    second->~Recorder();
}

TEST(EventLoopCurrent, SetAndForgottenWithTheLoop) {
    {
        ManualLoop loop;
        EventLoop::SetCurrent(&loop);
        EXPECT_EQ(EventLoop::Current(), &loop);
    }
    EXPECT_EQ(EventLoop::Current(), nullptr);
}

TEST(RealLoop, PostsFromOtherThreadsRunInOrderThenQuit) {
    RealLoop loop;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            loop.Post([&seen, i] { seen.push_back(i); });
        loop.Post([&] { loop.Quit(); });
    });
    loop.Run(); // returns only once the worker's Quit ran
    worker.join();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST(RealLoop, TimersFireAndKilledOnesStaySilent) {
    RealLoop loop;
    int fired = 0, killed = 0;
    TimerId dead = loop.SetTimer(1, [&](TimerId) { ++killed; });
    ASSERT_TRUE(loop.KillTimer(dead));
    loop.SetTimer(1, [&](TimerId id) {
        if (++fired == 3) {
            loop.KillTimer(id);
            loop.Quit();
        }
    });
    loop.Run();
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(killed, 0);
}

TEST(RealLoop, BoundedRunReturns) {
    // A bound of 0 has passed at the first look, as a longer one has on a busy machine: what
    // was posted before still runs, and what it posts waits for the next run.
    for (std::int64_t bound : {0, 1}) {
        RealLoop loop;
        int ran = 0;
        loop.Post([&] {
            ++ran;
            loop.Post([&] { ran += 10; });
        });
        loop.Post([&] { ++ran; });
        loop.Run(bound); // no Quit: the bound ends it
        EXPECT_GE(ran, 2) << bound;
        if (bound == 0) {
            EXPECT_EQ(ran, 2);
        }
    }
}

} // namespace
