#pragma once

// Waiting on an owner's loop while real threads (a link, a server) do their part: long
// enough that a slow machine passes, short enough that a hung test fails.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/EventLoop.h"

namespace feedtest {

inline constexpr int kWaitMs = 20000;

// Runs what the loop has pending until `done` holds; false after kWaitMs.
inline bool RunPendingUntil(platform::ManualLoop& loop, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        loop.RunPending();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace feedtest
