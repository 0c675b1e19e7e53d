#pragma once

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"

namespace platform::gui {

// The fixture of tests that make windows: the application exists before the suite's first test.
class ApplicationFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

} // namespace platform::gui
