#include <atomic>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/tests/LinkPeer.h"
#include "workstation/feed/wire/Listsener.h"

using feedtest::HeldPort;
using feedtest::LinkPeer;
using olbem::Listsener;

namespace {

struct Owner : platform::MessageTarget {
    std::vector<std::uintptr_t> states;
    int wakes = 0;
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) override {
        if (msg == olbem::WmLinkState)
            states.push_back(wParam);
        else if (msg == olbem::WmLinkWake)
            ++wakes;
    }
    int Count(std::uintptr_t state) const {
        int n = 0;
        for (auto s : states)
            n += s == state;
        return n;
    }
};

// A link thread wired to an owner, with short pauses so that reconnects come quickly.
struct LinkFixture : ::testing::Test {
    platform::ManualLoop loop;
    Owner owner;
    std::deque<std::string> incoming;
    std::mutex lock;
    LinkPeer peer;
    Listsener link;

    void SetUp() override {
        ASSERT_TRUE(peer.Ok());
        link.SetIncoming(&incoming, &lock);
        link.SetHost("127.0.0.1");
        link.SetPort(peer.Port());
        link.SetLoginLine("Log:_user/secret=me [0.01]");
        link.SetOwner(&loop, &owner, olbem::WmLinkState);
        link.SetWakeMessage(olbem::WmLinkWake);
        link.SetRetryPause(std::chrono::milliseconds(5));
    }
    // Runs the owner's loop until `done` or the time-out.
    bool WaitFor(const std::function<bool()>& done) {
        return feedtest::RunPendingUntil(loop, done);
    }
    std::vector<std::string> Incoming() {
        std::lock_guard g(lock);
        return {incoming.begin(), incoming.end()};
    }
    std::string ReadOne() {
        std::string m;
        return peer.Read(m) == 1 ? m : "<none>";
    }
};

TEST_F(LinkFixture, LoginLineGoesFirstOnEveryConnection) {
    link.Post("queued before any connection");
    link.Start();
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
    ASSERT_TRUE(WaitFor([&] { return link.IsConnected(); }));
    EXPECT_EQ(link.GetStateText(), "OK");
    EXPECT_EQ(link.GetLocalAddress(), "127.0.0.1");
    link.Post("Update:71");
    EXPECT_EQ(ReadOne(), "Update:71");

    // The server drops the link: notice 1 after the pause, then a new connection that again
    // begins with the login line.
    peer.Close();
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
    ASSERT_TRUE(WaitFor([&] { return owner.Count(olbem::LinkConnected) == 2; }));
    EXPECT_EQ(owner.states, (std::vector<std::uintptr_t>{olbem::LinkConnected, olbem::LinkLost,
                                                         olbem::LinkConnected}));
    EXPECT_EQ(link.Connections(), 2);
}

TEST_F(LinkFixture, IncomingMessagesKeepTheirOrderWhateverTheSegments) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    std::string many;
    for (const char* body : {"DateTime:18/12/2026 10:00:00", "", "E:8=Market"})
        olbem::AppendFrame(many, body);
    ASSERT_TRUE(peer.SendRaw(many)); // three in one segment
    std::string split;
    olbem::AppendFrame(split, "T:8;101=SymbolID;");
    for (char c : split) { // the length bytes and the body one byte at a time
        ASSERT_TRUE(peer.SendRaw(std::string(1, c)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WaitFor([&] { return Incoming().size() == 4; }));
    EXPECT_EQ(Incoming(), (std::vector<std::string>{"DateTime:18/12/2026 10:00:00", "",
                                                    "E:8=Market", "T:8;101=SymbolID;"}));
}

// The owner's pump sleeps on an empty list: the thread wakes it when it fills the list it
// left empty, and when the connection comes or goes, and not for a list it has not drained.
TEST_F(LinkFixture, TheOwnerIsWokenWhenItsEmptyListFillsAndWhenTheLinkMoves) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    ASSERT_TRUE(WaitFor([&] { return owner.wakes == 1 && link.IsConnected(); }));
    auto send = [&](const char* body) {
        std::string frame;
        olbem::AppendFrame(frame, body);
        ASSERT_TRUE(peer.SendRaw(frame));
    };
    send("A:1");
    ASSERT_TRUE(WaitFor([&] { return owner.wakes == 2 && Incoming().size() == 1; }));
    send("B:2"); // the list still holds A
    ASSERT_TRUE(WaitFor([&] { return Incoming().size() == 2; }));
    {
        std::lock_guard g(lock);
        incoming.clear();
    }
    send("C:3");
    // Notices keep their order: one for B would be counted before C's.
    ASSERT_TRUE(WaitFor([&] { return owner.wakes >= 3; }));
    loop.RunPending();
    EXPECT_EQ(owner.wakes, 3);
    peer.Close();
    ASSERT_TRUE(WaitFor([&] { return owner.wakes >= 4; }));
}

TEST_F(LinkFixture, RefusedLengthResetsTheConnection) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    ASSERT_TRUE(peer.SendRaw(std::string("\x00\x80", 2) + std::string(100, 'x')));
    ASSERT_TRUE(peer.Accept()); // the client gave the link up and came back
    EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
    ASSERT_TRUE(WaitFor([&] { return owner.Count(olbem::LinkLost) == 1; }));
    EXPECT_TRUE(Incoming().empty());
}

TEST_F(LinkFixture, BreakEndsTheConnectionWithoutBeingSent) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    link.Post("before");
    link.Post(olbem::kBreakMessage);
    link.Post("after: dropped with the old connection");
    EXPECT_EQ(ReadOne(), "before");
    std::string m;
    EXPECT_EQ(peer.Read(m), 0); // closed, "_Break_:" never on the wire
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
    link.Post("next");
    EXPECT_EQ(ReadOne(), "next");
}

TEST_F(LinkFixture, TooLongMessageDropsTheLinkAndNothingOfItIsSent) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    link.Post(std::string(32768, 'q'));
    std::string m;
    EXPECT_EQ(peer.Read(m), 0);
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
}

TEST_F(LinkFixture, StopWhileConnectedSaysBye) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    ASSERT_TRUE(WaitFor([&] { return link.IsConnected(); }));
    link.Stop();
    EXPECT_EQ(ReadOne(), olbem::kByeMessage);
    std::string m;
    EXPECT_EQ(peer.Read(m), 0);
    EXPECT_EQ(link.GetStateText(), "Closed");
    EXPECT_FALSE(link.IsConnected());
    link.Start(); // a stopped link thread is never reused
    EXPECT_FALSE(peer.Pending(100));
}

TEST_F(LinkFixture, StopReturnsWhileThePeerNeverStopsSending) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    std::string burst;
    for (int i = 0; i < 2000; ++i)
        olbem::AppendFrame(burst, "D:8;AB;1;|103=1.5;");
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        while (flooding && peer.SendRaw(burst)) {
        }
    });
    ASSERT_TRUE(WaitFor([&] { return Incoming().size() > 4000; }));
    link.Stop(); // must not wait for the stream to pause
    flooding = false;
    EXPECT_FALSE(link.IsRunning());
    // The link's side is closed now, so the flood's send fails and it ends; only then may
    // its connection go.
    flood.join();
    peer.Close();
}

TEST_F(LinkFixture, AFullIncomingListLeavesTheRestInTheSocketAndLosesNothing) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    const std::size_t total = olbem::kMaxIncomingBacklog + 5000;
    std::vector<std::string> sent;
    std::string bytes;
    for (std::size_t i = 0; i < total; ++i) {
        sent.push_back("M:" + std::to_string(i));
        olbem::AppendFrame(bytes, sent.back());
    }
    // The peer blocks once the list is full and the socket's buffers fill behind it.
    std::thread sender([&] { peer.SendRaw(bytes); });
    auto queued = [&] {
        std::lock_guard g(lock);
        return incoming.size();
    };
    ASSERT_TRUE(WaitFor([&] { return queued() >= olbem::kMaxIncomingBacklog; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(queued(), olbem::kMaxIncomingBacklog);

    // Taken in small bites while the thread reads on: every message once, in order.
    std::vector<std::string> got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(feedtest::kWaitMs);
    while (got.size() < total && std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard g(lock);
            for (int n = 0; n < 100 && !incoming.empty(); ++n) {
                got.push_back(std::move(incoming.front()));
                incoming.pop_front();
            }
        }
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_TRUE(got == sent) << got.size() << " of " << total;
}

// The largest frames fill the list by its bytes long before its count: the rest waits in the
// socket, the owner is told once, and nothing is lost.
TEST_F(LinkFixture, LargeFramesAreHeldBackByTheListsBytes) {
    link.Start();
    ASSERT_TRUE(peer.Accept());
    ReadOne();
    const std::size_t total = 3 * olbem::kMaxIncomingBytes / olbem::kMaxFrameBody;
    std::string bytes;
    for (std::size_t i = 0; i < total; ++i) {
        std::string m = "M:" + std::to_string(i) + ":";
        m.resize(olbem::kMaxFrameBody, char('a' + i % 26));
        olbem::AppendFrame(bytes, m);
    }
    std::thread sender([&] { peer.SendRaw(bytes); });
    auto held = [&] {
        std::lock_guard g(lock);
        std::size_t n = 0;
        for (const auto& m : incoming)
            n += m.size() + olbem::kIncomingMessageOverhead;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return owner.Count(olbem::LinkFlooded) == 1; }));
    EXPECT_EQ(link.Floods(), 1);
    EXPECT_LE(held(),
              olbem::kMaxIncomingBytes + olbem::kMaxFrameBody + olbem::kIncomingMessageOverhead);
    EXPECT_GE(held(), olbem::kMaxIncomingBytes);

    std::size_t got = 0;
    bool inOrder = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(feedtest::kWaitMs);
    while (got < total && std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard g(lock);
            while (!incoming.empty()) {
                inOrder = inOrder &&
                          incoming.front().rfind("M:" + std::to_string(got) + ":", 0) == 0 &&
                          incoming.front().size() == olbem::kMaxFrameBody;
                ++got;
                incoming.pop_front();
            }
        }
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(got, total);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(link.IsConnected());
}

TEST_F(LinkFixture, AMessagePostedOnceConnectedIsNeverDropped) {
    // The pump posts "Update:" the moment it sees the link connected: the thread must have
    // emptied its list and queued the login line before it says so.
    for (int round = 0; round < 20; ++round) {
        Listsener l;
        l.SetHost("127.0.0.1");
        l.SetPort(peer.Port());
        l.SetLoginLine("Log:_user/secret=me [0.01]");
        l.Start();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(WaitFor([&] { return l.IsConnected(); }));
        l.Post("Update:71");
        EXPECT_EQ(ReadOne(), "Log:_user/secret=me [0.01]");
        EXPECT_EQ(ReadOne(), "Update:71") << round;
        l.Stop();
        EXPECT_EQ(ReadOne(), olbem::kByeMessage);
        peer.Close();
    }
}

TEST_F(LinkFixture, StopBeforeStartAndTwice) {
    link.Stop();
    link.Stop();
    EXPECT_EQ(link.GetStateText(), "Closed");
}

// A link to a port that refuses it for the whole test, its notices going to the owner.
class LinkFailures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(closed.Ok());
        port = closed.Port();
        link.SetHost("127.0.0.1");
        link.SetPort(port);
        link.SetOwner(&loop, &owner, olbem::WmLinkState);
    }

    platform::ManualLoop loop;
    Owner owner;
    HeldPort closed;
    int port = 0;
    Listsener link;
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(feedtest::kWaitMs);
};

TEST_F(LinkFailures, EveryFifthFailureInARowIsNoticed) {
    link.SetRetryPause(std::chrono::milliseconds(1));
    link.Start();
    // Between attempts the state shows the error: ECONNREFUSED.
    bool unable = false;
    while ((link.ConnectAttempts() < 12 || !unable) &&
           std::chrono::steady_clock::now() < deadline) {
        unable = unable || link.GetStateText() == "Unable to connect (111)";
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(unable);
    link.Stop();
    loop.RunPending();
    int attempts = link.ConnectAttempts();
    ASSERT_GE(attempts, 12);
    // The last attempt's failure may not have been counted when the stop came.
    int notices = owner.Count(olbem::LinkConnectFailed);
    EXPECT_TRUE(notices == attempts / 5 || notices == (attempts - 1) / 5)
        << notices << " notices after " << attempts << " attempts";
    EXPECT_EQ(owner.Count(olbem::LinkConnected), 0);
}

TEST_F(LinkFailures, StopCutsALongPauseShort) {
    link.SetRetryPause(std::chrono::hours(1));
    link.Start();
    while (link.ConnectAttempts() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    link.Stop(); // returns although the pause has an hour to go
    EXPECT_EQ(link.GetStateText(), "Closed");
}

TEST_F(LinkFailures, ASuccessStartsTheFailureCountAgain) {
    link.SetRetryPause(std::chrono::milliseconds(1));
    link.SetFailuresPerNotice(3);
    link.Start();
    auto waitAttempts = [&](int n) {
        while (link.ConnectAttempts() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    waitAttempts(3); // some failures before the server exists
    auto peer = std::make_unique<LinkPeer>(port);
    ASSERT_TRUE(peer->Ok());
    ASSERT_TRUE(peer->Accept());
    while (!link.IsConnected() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(link.IsConnected());
    // Attempts that connected are no failures (a slow run may connect twice to the listener).
    int failuresBefore = link.ConnectAttempts() - link.Connections();
    peer.reset(); // the server goes away; every attempt now fails
    waitAttempts(failuresBefore + 1 + 7);
    link.Stop();
    loop.RunPending();
    int failuresAfter = link.ConnectAttempts() - failuresBefore - link.Connections();
    // Counted apart: the failures before the connection do not bring the next notice closer.
    int expected = failuresBefore / 3 + failuresAfter / 3;
    int expectedIfLastUncounted = failuresBefore / 3 + (failuresAfter - 1) / 3;
    int notices = owner.Count(olbem::LinkConnectFailed);
    EXPECT_TRUE(notices == expected || notices == expectedIfLastUncounted)
        << notices << " notices; failures " << failuresBefore << " then " << failuresAfter;
}

} // namespace
