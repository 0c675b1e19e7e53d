#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem::test {

// A window test on a manual clock, the clock current while it runs.
class ManualLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
    }
    void TearDown() override { platform::EventLoop::SetCurrent(nullptr); }

    platform::ManualLoop loop;
};

// The same on the program's resources.
class ResourcesLoopTest : public ManualLoopTest {
protected:
    void SetUp() override {
        ManualLoopTest::SetUp();
        std::string error;
        ASSERT_TRUE(InstallProgramResources(&error)) << error;
    }
};

} // namespace olbem::test
