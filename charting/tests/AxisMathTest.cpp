#include "charting/AxisMath.h"

#include <gtest/gtest.h>

using namespace vantrel;
using platform::OleDate;

namespace {

// The test screen: 1024 pixels over 270 mm.
TEST(AxisTicks, TickUnitsFromTheScreen) {
    const struct {
        int pixels, mm, hRez, units;
    } cases[] = {
        {1024, 270, 1, 113}, {1024, 270, 5, 22},
        {1024, 270, 113, 1}, {1024, 270, 114, 1}, // would be 0
        {1024, 270, 0, 113}, {1024, 270, -4, 113},
        {1024, 0, 1, 113}, // a screen reporting 0 mm counts as 96 dpi
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickUnits(c.pixels, c.mm, c.hRez), c.units) << c.mm << " " << c.hRez;
    EXPECT_EQ(TickCount(250, 113), 3);
    EXPECT_EQ(TickCount(226, 113), 2);
    EXPECT_EQ(TickCount(250, 0), 0);
    EXPECT_EQ(TickCount(0, 113), 0);
}

TEST(AxisTicks, PositionsOfYAndXTicks) {
    // Client rows 0..209: spacing (209 - 9) / 4 = 50.
    const struct {
        int i, y;
    } ys[] = {{-1, 4}, {-2, 50}, {-3, 209}, {0, 209}, {1, 159}, {4, 9}, {5, -1}};
    for (const auto& c : ys)
        EXPECT_EQ(YTick(c.i, 0, 0, 209), c.y) << c.i;
    EXPECT_EQ(YTick(-1, 5, 0, 209), 5);
    // X ticks: every 22 units at HRez 5 from a 40-pixel offset.
    EXPECT_EQ(XTick(0, 3, 22, 5, 40, 0), 21 * 5 + 40);
    EXPECT_EQ(XTick(2, 3, 22, 5, 40, 0), 65 * 5 + 40);
    EXPECT_EQ(XTick(3, 3, 22, 5, 40, 0), -1);
    EXPECT_EQ(XTick(-1, 3, 22, 5, 40, 0), -1);
}

TEST(AxisLabels, LinearLogarithmicAndExponent) {
    const double expected[] = {0, 25, 50, 75, 100};
    for (int k = 0; k <= 4; ++k)
        EXPECT_DOUBLE_EQ(YLabelValue(k, 4, 100, 0, 1), expected[k]) << k;
    EXPECT_NEAR(YLabelValue(2, 4, 10000, 1, 0), 100, 1e-9);
    // A logarithmic axis whose maximum is not above 1 labels linearly, never NaN.
    EXPECT_DOUBLE_EQ(YLabelValue(2, 4, 0.5, -0.5, 0), 0);
    EXPECT_EQ(ExponentLabel(3), "x1000");
    EXPECT_EQ(ExponentLabel(0), "x1");
}

TEST(AxisDates, OfferAndAlignToTicks) {
    AxisDates d;
    const OleDate t0(2024, 3, 15, 10, 0, 0);
    EXPECT_EQ(d.Offer(t0), 1);
    EXPECT_EQ(d.first, t0);
    EXPECT_EQ(d.Offer(t0), 0); // not later
    EXPECT_EQ(d.Offer(OleDate(2024, 3, 15, 10, 0, 30)), 1);
    d.Align(113); // 30 s moves on to 113 s
    EXPECT_EQ(d.last, OleDate(2024, 3, 15, 10, 1, 53));
    EXPECT_EQ(d.Offer(OleDate(2024, 3, 15, 10, 1, 0)), 0); // before the rounded date
    EXPECT_EQ(d.Offer(OleDate(2024, 3, 15, 10, 2, 0)), 1);
    EXPECT_EQ(d.first, t0);
    d.Align(113); // 120 s becomes 226 s
    EXPECT_EQ(d.last, OleDate(2024, 3, 15, 10, 3, 46));
}

} // namespace
