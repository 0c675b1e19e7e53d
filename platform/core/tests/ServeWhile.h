#pragma once

#include <chrono>
#include <future>

#include "platform/core/EventLoop.h"

namespace qebtest {

// Runs a blocking client step on another thread while this one serves the loop's sockets, so
// that a client and a server in one process can talk; gives the step's result.
template <class F> auto ServeWhile(platform::ManualLoop& loop, F step) {
    auto done = std::async(std::launch::async, step);
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        loop.PollSockets(5);
    loop.PollSockets(0);
    return done.get();
}

} // namespace qebtest
