#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using platform::EventLoop;
using platform::gui::QtEventLoop;
using namespace platform::gui;

TEST(QtLoopSockets, ReadAndWriteReadinessFollowTheWatchedEvents) {
    EnsureApplication();
    QtEventLoop loop;
    int fd[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd), 0);
    std::string got;
    int writes = 0;
    platform::SocketWatchId id = 0;
    id = loop.WatchSocket(fd[0], EventLoop::kSocketWrite, [&](int s, unsigned ready) {
        if (ready & EventLoop::kSocketWrite) {
            ++writes;
            loop.SetSocketEvents(id, EventLoop::kSocketRead); // once is enough
        }
        if (ready & EventLoop::kSocketRead) {
            char buf[8];
            ssize_t n = ::read(s, buf, sizeof buf);
            if (n > 0)
                got.append(buf, std::size_t(n));
            if (got == "ok")
                loop.UnwatchSocket(id); // from inside its own callback
        }
    });
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PumpUntil([&] { return writes == 1; }));
    ASSERT_EQ(::write(fd[1], "ok", 2), 2);
    ASSERT_TRUE(PumpUntil([&] { return got == "ok"; }));
    EXPECT_FALSE(loop.UnwatchSocket(id));
    ASSERT_EQ(::write(fd[1], "more", 4), 4);
    PumpPending();
    EXPECT_EQ(got, "ok");
    EXPECT_EQ(writes, 1);
    ::close(fd[0]);
    ::close(fd[1]);
}

} // namespace
