/*
 * Tests how an event loop watches sockets, using connected local pairs so that readiness can be
 * caused at will. One end is watched and the other is written to or closed; the callback records
 * what it was told. The manual loop looks at sockets only inside PollSockets, whose result is
 * compared with the number of callbacks run, while the real loop is driven by a second thread.
 */
#include "platform/core/EventLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using platform::EventLoop;
using platform::ManualLoop;
using platform::RealLoop;

// Both ends are non-blocking, so a callback can read until nothing is left without hanging. The
// destructor closes whatever is not -1; a test that closes an end itself must set it to -1.
struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd), 0); }
    ~SocketPair() {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    void Write(int side, const std::string& s) {
        EXPECT_EQ(::write(fd[side], s.data(), s.size()), ssize_t(s.size()));
    }
};

TEST(LoopSockets, ManualLoopReportsReadinessOnlyWhenPolled) {
    ManualLoop loop;
    SocketPair p;
    std::vector<unsigned> seen;
    auto id = loop.WatchSocket(p.fd[0], EventLoop::kSocketRead, [&](int fd, unsigned ready) {
        char c;
        EXPECT_EQ(fd, p.fd[0]);
        // Drains the socket, since unread bytes would make it ready again at the next poll.
        while (::read(fd, &c, 1) == 1) {
        }
        seen.push_back(ready);
    });
    ASSERT_NE(id, 0u);
    EXPECT_EQ(loop.PollSockets(0), 0); // nothing written yet
    p.Write(1, "x");
    loop.Advance(10); // timers and tasks only
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(loop.PollSockets(0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], EventLoop::kSocketRead);

    // Write readiness only while asked for.
    std::vector<unsigned> both;
    EXPECT_TRUE(loop.SetSocketEvents(id, EventLoop::kSocketRead | EventLoop::kSocketWrite));
    // Once dropped, an id is dead: a second drop and a change of events both return false.
    EXPECT_TRUE(loop.UnwatchSocket(id));
    EXPECT_FALSE(loop.UnwatchSocket(id));
    EXPECT_FALSE(loop.SetSocketEvents(id, EventLoop::kSocketRead));
    auto w = loop.WatchSocket(p.fd[0], EventLoop::kSocketWrite,
                              [&](int, unsigned ready) { both.push_back(ready); });
    EXPECT_EQ(loop.PollSockets(0), 1);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0], EventLoop::kSocketWrite);
    // An empty event set silences the watch but keeps it registered, so it still counts as live
    // below.
    EXPECT_TRUE(loop.SetSocketEvents(w, 0));
    EXPECT_EQ(loop.PollSockets(0), 0);
    EXPECT_EQ(loop.LiveSocketWatches(), 1u);
}

TEST(LoopSockets, AWatchDroppedByAnEarlierCallbackIsNotCalled) {
    ManualLoop loop;
    SocketPair a, b;
    int calls = 0;
    // Declared ahead of its watch because the first callback captures it by reference and the id
    // is not known yet.
    platform::SocketWatchId second = 0;
    // Both ready in the same round; whichever runs first drops the other.
    auto first = loop.WatchSocket(a.fd[0], EventLoop::kSocketRead, [&](int, unsigned) {
        ++calls;
        loop.UnwatchSocket(second);
    });
    second = loop.WatchSocket(b.fd[0], EventLoop::kSocketRead, [&](int, unsigned) {
        ++calls;
        loop.UnwatchSocket(first);
    });
    a.Write(1, "x");
    b.Write(1, "y");
    // One callback, not two: the watch dropped during the round is skipped although its socket was
    // ready too.
    EXPECT_EQ(loop.PollSockets(0), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loop.LiveSocketWatches(), 1u);
}

TEST(LoopSockets, AHangUpReadsAsReadable) {
    ManualLoop loop;
    SocketPair p;
    unsigned got = 0;
    loop.WatchSocket(p.fd[0], EventLoop::kSocketRead, [&](int, unsigned ready) { got = ready; });
    ::close(p.fd[1]);
    // Keeps the destructor from closing a descriptor number that is no longer ours.
    p.fd[1] = -1;
    EXPECT_EQ(loop.PollSockets(0), 1);
    EXPECT_EQ(got, EventLoop::kSocketRead);
}

TEST(LoopSockets, RealLoopWakesForSocketsAndForPostsFromOtherThreads) {
    RealLoop loop;
    SocketPair p;
    std::string got;
    loop.WatchSocket(p.fd[0], EventLoop::kSocketRead, [&](int fd, unsigned) {
        char buf[16];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, std::size_t(n));
        // The letters may arrive in separate reads, so they are gathered until both are in.
        if (got == "ab")
            loop.Quit();
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        p.Write(1, "a");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A post must break the socket wait even with no socket ready.
        loop.Post([&] { p.Write(1, "b"); });
    });
    loop.Run(5000);
    // The thread uses loop and p by reference and must end before they are destroyed.
    writer.join();
    EXPECT_EQ(got, "ab");
}

} // namespace
