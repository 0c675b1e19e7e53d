/*
 * Checks the chart helpers as plain functions, without a window or an application: axis limits and
 * label formats, rounding of points and ratios, packed pen and brush styles, and small date and
 * number texts. Most tests walk a table of cases and stream the input into the failure message, so
 * a failing row can be told from its neighbours. The tests share no state and can run in any
 * order.
 */
#include "charting/ChartHelpers.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// The expected limits are in scaled units: times ten to the exponent they give data values. In the
// second row 1250 and 940 with exponent 2 mean 125000 and 94000, which enclose 123456 and 100000.
struct LimitsCase {
    double max, min;
    double outMax, outMin;
    int exponent;
};

TEST(NiceLimits, ChoosesEvenStepsAndTightens) {
    const LimitsCase cases[] = {
        {50, 0, 50, 0, 0},              // odd five steps become six, -10 clamps to 0
        {123456, 100000, 1250, 940, 2}, // four steps, then tightened by tens
        {-3, -8, -3, -9, 0},
        {8, -3, 8, -6, 0},
    };
    for (const auto& c : cases) {
        double M = 0, m = 0;
        // No row expects 99, so an exponent that NiceLimits leaves unset fails.
        int e = 99;
        NiceLimits(c.max, c.min, M, m, e);
        EXPECT_NEAR(M, c.outMax, 1e-9) << c.max << " " << c.min;
        EXPECT_NEAR(m, c.outMin, 1e-9) << c.max << " " << c.min;
        EXPECT_EQ(e, c.exponent) << c.max << " " << c.min;
    }
}

// Flat, infinite and reversed data: limits stay finite, ordered and apart, and the call ends.
TEST(NiceLimits, DegenerateInputsGiveFiniteOrderedLimits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double max, min;
    } cases[] = {{0, 0}, {5, 5},    {-5, -5},       {1e-320, 0}, {inf, 0},    {nan, 3},
                 {1, 9}, {-inf, 2}, {1e300, 1e300}, {0.5, 0.5},  {1e-5, 1e-5}};
    for (const auto& c : cases) {
        double M = 0, m = 0;
        int e = 0;
        NiceLimits(c.max, c.min, M, m, e);
        // Finiteness needs its own check, as an infinite maximum would pass the order check below.
        EXPECT_TRUE(std::isfinite(M) && std::isfinite(m)) << c.max << " " << c.min;
        EXPECT_GT(M, m) << c.max << " " << c.min;
        // An exponent above 308 would overflow the power of ten that the limits are scaled by.
        EXPECT_TRUE(std::isfinite(std::pow(10.0, e)));
    }
    double M = 0, m = 0;
    int e = 0;
    NiceLimits(5, 5, M, m, e); // a constant series: one step of 0.1 below the value
    EXPECT_NEAR(M, 5, 1e-12);
    EXPECT_NEAR(m, 4.9, 1e-12);
    NiceLimits(1, 9, M, m, e); // swapped
    double M2 = 0, m2 = 0;
    int e2 = 0;
    NiceLimits(9, 1, M2, m2, e2);
    // Compared exactly, since swapped arguments should end in the very same calculation.
    EXPECT_EQ(M, M2);
    EXPECT_EQ(m, m2);
}

TEST(ScaleHelpers, NiceUpperAndLabelFormat) {
    // A value already on a round number still moves up, 50 to 55, and a negative one gives 1.
    const struct {
        double x, upper;
    } uppers[] = {{47.3, 50}, {50, 55}, {0.5, 1}, {1234, 1500}, {-7, 1}};
    for (const auto& c : uppers)
        EXPECT_DOUBLE_EQ(NiceUpper(c.x), c.upper) << c.x;
    EXPECT_TRUE(std::isfinite(NiceUpper(std::numeric_limits<double>::infinity())));

    // The decimals shrink as the step grows: three for 0.05, two for 0.5, one for 2 and none for
    // 10. A step of exactly 1 still goes with the fractions and gets two. A step as tiny as 1e-12
    // gives the empty format, for which FormatValue returns an empty text.
    const struct {
        double step;
        const char* format;
    } formats[] = {{0.05, "%.3f"}, {0.5, "%.2f"}, {2, "%.1f"},
                   {10, "%.0f"},   {1, "%.2f"},   {1e-12, ""}};
    for (const auto& c : formats)
        EXPECT_EQ(LabelFormat(c.step), c.format) << c.step;
}

TEST(ScaleHelpers, FormatValueTakesOnlyFixedFormats) {
    // The value is a double, so only a fixed-point conversion fits it; %s or %n would take it for
    // a pointer. A second conversion after a good one is refused too, and so is the width 999.
    // Refusal is an empty text, not an error.
    EXPECT_EQ(FormatValue("%.2f", 1.5), "1.50");
    EXPECT_EQ(FormatValue("%7.0f", 1000), "   1000");
    EXPECT_EQ(FormatValue("", 1), "");
    EXPECT_EQ(FormatValue("%s", 1), "");
    EXPECT_EQ(FormatValue("%n", 1), "");
    EXPECT_EQ(FormatValue("%.2f%s", 1), "");
    EXPECT_EQ(FormatValue("%999.2f", 1), "");
}

TEST(Rounding, RotateAndScaleTruncateThenAddHalf) {
    // The arguments are the centre, the angle in degrees and the point. Turning (10, 0) by 90
    // about the origin gives (0, 10), so a positive angle goes from the x axis towards the y axis.
    EXPECT_EQ(RotatePoint({0, 0}, 90, 10, 0), (IntPoint{0, 10}));
    EXPECT_EQ(RotatePoint({5, 5}, 180, 10, 5), (IntPoint{0, 5}));
    EXPECT_EQ(RotatePoint({0, 0}, 0, -3, 7), (IntPoint{-3, 7}));
    // The result is a * c / b. In the last row the product is 4e18, far beyond an int, and the
    // result stops at the largest int instead of wrapping.
    const struct {
        int a, b, c, result;
    } scales[] = {
        {5, 2, 1, 3},     // 2.5 rounds up
        {-27, 10, 1, -2}, // -2.7 truncates to -2
        {-25, 10, 1, -2}, // -2.5: the fraction is negative, nothing is added
        {7, 0, 3, 0},     // no divisor
        {2000000000, 1, 2000000000, std::numeric_limits<int>::max()},
    };
    for (const auto& c : scales)
        EXPECT_EQ(ScaleRound(c.a, c.b, c.c), c.result) << c.a << "/" << c.b;
}

TEST(PackedStyles, PensAndBrushesDecode) {
    // Whole specs are compared, so the fields not set here must come back with their defaults.
    PenSpec dotted;
    dotted.kind = PenKind::UserDash;
    dotted.dash = 1;
    dotted.gap = 1;
    EXPECT_EQ(DecodePen(0x46, 0), dotted);
    PenSpec dashDot;
    dashDot.kind = PenKind::Standard;
    dashDot.style = 3;
    EXPECT_EQ(DecodePen(0x0C, 0), dashDot);
    EXPECT_EQ(DecodePen(0x0C, 1).kind, PenKind::Solid);
    // The style number sits above the two low bits: 4 << 2 comes back as hatch 4, just as 0x0C
    // above gives style 3.
    const PenSpec hatch = DecodePen(0x1000 | (4 << 2) | 1, 0);
    EXPECT_EQ(hatch.kind, PenKind::GeometricHatch);
    EXPECT_EQ(hatch.hatch, 4);
    EXPECT_TRUE(hatch.opaque);
    EXPECT_FALSE(DecodePen(0x46, 0).opaque);

    // In these rows the two low bits choose the kind, from 0 for hollow to 3 for none. The result
    // is 2 where 0x1000 is set and 1 where it is not.
    const struct {
        unsigned style;
        BrushKind kind;
        int hatch, result;
    } brushes[] = {{0x100A, BrushKind::Hatched, 2, 2},
                   {0x0, BrushKind::Hollow, 0, 1},
                   {0x1, BrushKind::Solid, 0, 1},
                   {0x1003, BrushKind::None, 0, 2}};
    for (const auto& c : brushes) {
        const BrushSpec b = DecodeBrush(c.style);
        EXPECT_EQ(b.kind, c.kind) << c.style;
        EXPECT_EQ(b.hatch, c.hatch) << c.style;
        EXPECT_EQ(b.result, c.result) << c.style;
    }
}

TEST(SmallTexts, DateKeyKindsAndNumbers) {
    // The key is year * 512 + month * 32 + day: 1036288 + 96 + 15 = 1036399. Keys therefore sort
    // as their dates do.
    EXPECT_EQ(DateKey(platform::OleDate(2024, 3, 15)), 1036399);
    // The range runs past both ends of the kinds, so -1 and 12 must be refused as well.
    for (int k = -1; k <= 12; ++k) {
        EXPECT_EQ(IsKind2To4(k), k >= 2 && k <= 4) << k;
        EXPECT_EQ(IsKind0To6Or11(k), (k >= 0 && k <= 6) || k == 11) << k;
    }
    // Two decimals are the least shown. A third appears when it is not zero, as in 3.125, or when
    // keep asks for it, as in 1.250.
    const struct {
        double value;
        int keep;
        const char* text;
    } numbers[] = {{1.25, 0, "1.25"},   {1.25, 1, "1.250"}, {1.2, 0, "1.20"},
                   {10.25, 0, "10.25"}, {-0.5, 0, "-0.50"}, {3.125, 0, "3.125"}};
    for (const auto& c : numbers)
        EXPECT_EQ(NumberText(c.value, c.keep), c.text) << c.value;
}

} // namespace
