#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/MessageRecorder.h"
#include "workstation/feed/requests/Sink.h"

namespace feedtest {

using qebtest::MessageRecorder;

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
