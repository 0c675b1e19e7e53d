#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EventLoop.h"

namespace qebtest {

// Records every message posted or sent to it, in order.
struct MessageRecorder : platform::MessageTarget {
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        got.push_back({msg, w, l});
    }
    struct Got {
        std::uint32_t msg;
        std::uintptr_t w;
        std::intptr_t l;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
};

} // namespace qebtest
