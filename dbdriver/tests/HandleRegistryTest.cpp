#include <gtest/gtest.h>

#include <set>

#include "dbdriver/DriverHandleRegistry.h"

using namespace sorbix;

namespace {
struct Probe : DriverObject {};
} // namespace

TEST(HandleRegistry, KindsStaleAndReusedSlots) {
    DriverHandleRegistry& registry = DriverHandleRegistry::Instance();
    Probe a, b;
    DriverHandle ha = registry.Register(&a, KindDatabase);
    ASSERT_NE(ha, 0u);
    EXPECT_EQ(registry.KindOf(ha), KindDatabase);
    EXPECT_EQ(registry.Find(ha, KindDatabase), &a);
    EXPECT_EQ(registry.Find(ha, KindRecordSet), nullptr); // the other kind is refused
    EXPECT_EQ(registry.KindOf(0), 0);
    EXPECT_EQ(registry.Register(nullptr, KindDatabase), 0u);

    DriverObject* removed = nullptr;
    EXPECT_EQ(registry.Unregister(ha, &removed), KindDatabase);
    EXPECT_EQ(removed, &a);
    EXPECT_EQ(registry.Unregister(ha), 0);
    EXPECT_EQ(registry.KindOf(ha), 0);

    // Whatever slot the next object gets, the old handle never names it.
    std::set<DriverHandle> seen;
    for (int i = 0; i < 2000; ++i) {
        DriverHandle h = registry.Register(&b, KindRecordSet);
        ASSERT_NE(h, 0u);
        EXPECT_NE(h, ha);
        EXPECT_TRUE(seen.insert(h).second) << "handle reused: " << h;
        EXPECT_EQ(registry.Find(ha, KindDatabase), nullptr);
        EXPECT_EQ(registry.Find(ha, KindRecordSet), nullptr);
        registry.Unregister(h);
    }
}

// One slot taken and freed over and over runs through every generation the handle can carry;
// the stale handle must still name nothing after that.
TEST(HandleRegistry, AStaleHandleNeverNamesALiveObjectAgain) {
    DriverHandleRegistry& registry = DriverHandleRegistry::Instance();
    Probe a, b;
    const DriverHandle stale = registry.Register(&a, KindDatabase);
    ASSERT_NE(stale, 0u);
    registry.Unregister(stale);
    for (std::uint32_t i = 0; i <= DriverHandleRegistry::kGenerationMask + 1; ++i) {
        const DriverHandle h = registry.Register(&b, KindDatabase);
        ASSERT_NE(h, 0u);
        ASSERT_NE(h, stale) << "after " << i << " cycles";
        ASSERT_EQ(registry.Find(stale, KindDatabase), nullptr);
        registry.Unregister(h);
    }
}
