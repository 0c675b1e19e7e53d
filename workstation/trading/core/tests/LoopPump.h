#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/EventLoop.h"

namespace olbem::test {

// Advances the loop in 10 ms steps until `done` holds, for 20 seconds at most; `between` runs
// after each step (a window's test hands Qt's events on there). False on time-out.
template <class F>
bool PumpLoopUntil(platform::ManualLoop& loop, F done, const std::function<void()>& between = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.Advance(10);
        if (between)
            between();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace olbem::test
