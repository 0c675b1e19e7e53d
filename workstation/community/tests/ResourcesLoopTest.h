#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem::test {

// A window test on the program's resources and a manual clock, the clock current while it runs.
class ResourcesLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        std::string error;
        ASSERT_TRUE(InstallProgramResources(&error)) << error;
    }
    void TearDown() override { platform::EventLoop::SetCurrent(nullptr); }

    platform::ManualLoop loop;
};

} // namespace olbem::test
