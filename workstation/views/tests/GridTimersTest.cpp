#include <gtest/gtest.h>

#include "workstation/views/GridTimers.h"

namespace olbem {
namespace {

TEST(GridTimerRules, OpenRetriesThenFallsBack) {
    OpenRetry retry;
    EXPECT_EQ(retry.Failed(), OpenRetry::RetryAfter500ms);
    EXPECT_EQ(retry.Failed(), OpenRetry::RetryAfter500ms);
    EXPECT_EQ(retry.Failed(), OpenRetry::RetryAfter500ms);
    EXPECT_EQ(retry.Failed(), OpenRetry::FallBackToRequeryTimer); // the fourth
    // The next requery starts a fresh round; a success clears the count.
    EXPECT_EQ(retry.Failed(), OpenRetry::RetryAfter500ms);
    retry.Succeeded();
    EXPECT_EQ(retry.Failures(), 0);
}

TEST(GridTimerRules, AlarmIntervalAndSounding) {
    const std::pair<double, int> intervals[] = {{0.0, 2000}, {0.4, 2000}, {1.9, 2000}, {3.2, 6000}};
    for (auto [seconds, ms] : intervals)
        EXPECT_EQ(AlarmIntervalMs(seconds), ms) << seconds;

    RowCountAlarm alarm;
    EXPECT_FALSE(alarm.CountChanged()); // switched off
    EXPECT_FALSE(alarm.Toggle());       // on; nothing to stop
    EXPECT_TRUE(alarm.CountChanged());
    EXPECT_FALSE(alarm.CountChanged()); // already sounding: it repeats until reset
    EXPECT_TRUE(alarm.Sounding());
    EXPECT_TRUE(alarm.Reset());
    EXPECT_FALSE(alarm.Sounding());
    EXPECT_TRUE(alarm.CountChanged());
    EXPECT_TRUE(alarm.Toggle()); // switching off silences it
    EXPECT_FALSE(alarm.Sounding());
}

} // namespace
} // namespace olbem
