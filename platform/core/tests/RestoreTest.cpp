// The guards that put a test's process-wide hooks back: a failed assertion returns from the
// test body early, and the hook must not outlive the locals it points at.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/tests/Restore.h"

namespace {

std::function<int()> g_hook;
std::string g_name = "before";
int g_undone = 0;

TEST(TestGuards, AFailedAssertionStillPutsTheHooksBack) {
    EXPECT_FATAL_FAILURE(
        {
            int local = 7;
            g_hook = [&local] { return local; };
            const qebtest::AtScopeEnd undo([] {
                g_hook = nullptr;
                ++g_undone;
            });
            const qebtest::Override name(g_name, "during");
            ASSERT_TRUE(g_name == "after") << "fails on purpose";
        },
        "fails on purpose");
    EXPECT_FALSE(g_hook);
    EXPECT_EQ(g_name, "before");
    EXPECT_EQ(g_undone, 1);
}

TEST(TestGuards, NestedOverridesComeBackInTurn) {
    {
        const qebtest::Override outer(g_name, "outer");
        {
            const qebtest::Override inner(g_name, "inner");
            EXPECT_EQ(g_name, "inner");
        }
        EXPECT_EQ(g_name, "outer");
    }
    EXPECT_EQ(g_name, "before");
}

} // namespace
