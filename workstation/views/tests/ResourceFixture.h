#pragma once

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem::test {

// A window test on the program's resources: the application and the resources first, and the
// interface back in English afterwards, whichever language the test switched to.
class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
    }
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
};

} // namespace olbem::test
