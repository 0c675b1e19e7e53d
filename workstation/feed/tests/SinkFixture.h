#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/requests/Sink.h"

namespace feedtest {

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

// A loop and a main window for the drop notices; every request is gone afterwards.
class SinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        olbem::SetSinkMainWindow(&mainWindow);
    }
    void TearDown() override {
        olbem::DeleteAllSinks();
        olbem::SetSinkMainWindow(nullptr);
        platform::EventLoop::SetCurrent(nullptr);
    }
    platform::ManualLoop loop;
    MessageRecorder mainWindow;
};

} // namespace feedtest
