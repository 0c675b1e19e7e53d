/*
 * Checks the indicator functions run by GFunc and the window statistics of PGraph against
 * hand-computed numbers and against each other. The helpers build small dated or undated price
 * series, and each indicator is computed by up to three routes: over the finished series, by
 * calling AddPoint index by index, and through a follower attached to a source that then grows.
 * The routes must agree in values, number of points and stamps, in several tests to the bit. The
 * series are long enough to cross the places where running sums are re-anchored.
 */
#include "series/GFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "series/PGraph.h"

using platform::OleDate;
using platform::OleDateSpan;
using plintar::GFunc;
using plintar::PGraph;
using plintar::PObj;

namespace {

// Bars are written as positional lists all through the tests, so the field order matters: {10, 11,
// 9, 1} is close 10, high 11, low 9 and volume 1. Swapping two fields would still compile and
// silently change the expected values.
struct Bar {
    double close, high, low, volume;
};

// The whole offset goes into the seconds part of the span, far beyond 59: k = 7000 lands at
// 11:56:40. The longest series here, 8203 points, still ends on the same day, so these stamps
// never cross midnight.
OleDate TickStamp(int k) {
    return OleDate(2024, 5, 16, 10, 0, 0) + OleDateSpan(0, 0, 0, k);
}

// A tick series (unit 1) of bars one second apart.
std::unique_ptr<PGraph> Ticks(const std::vector<Bar>& bars) {
    auto g = std::make_unique<PGraph>();
    g->SetType(7);
    g->SetTimeUnit(1, 1);
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const Bar& b = bars[k];
        // The close is passed twice, as the first and the fourth argument, because Bar holds no
        // separate value for the latter.
        g->AddPoint(b.close, TickStamp(static_cast<int>(k)), b.volume, b.close, b.high, b.low, 0);
    }
    return g;
}

// High and low equal the close, so each bar has no range of its own; any range in a window comes
// from closes that differ between bars.
std::unique_ptr<PGraph> Closes(const std::vector<double>& closes, double volume = 100) {
    std::vector<Bar> bars;
    for (double c : closes)
        bars.push_back({c, c, c, volume});
    return Ticks(bars);
}

std::vector<double> ClosesOf(const PGraph& g) {
    std::vector<double> v;
    for (int i = 0; i < g.GetSize(); ++i)
        v.push_back(g.GetPoint(i)->GetClose());
    return v;
}

// Sets only parameters 0 and 1; the others stay as a new GFunc has them. A p1 of 0 lets the
// exponential average use its default factor, 2 / (n + 1), which is 0.5 for a period of 3.
GFunc Make(std::uint32_t type, double p0 = 0, double p1 = 0) {
    GFunc f;
    f.SetType(type);
    f.SetParam(0, p0);
    f.SetParam(1, p1);
    return f;
}

// The function is taken by value, so running state gathered during the computation does not reach
// the caller's copy. With no target given, MakePGraph makes the graph and the unique_ptr takes it
// over. The pointer is null for types that compute nothing, which is why callers that loop over
// types assert it first.
std::unique_ptr<PGraph> Whole(GFunc f, PGraph& source) {
    return std::unique_ptr<PGraph>(f.MakePGraph(nullptr, source, -1));
}

// One point a close, each a tick apart when dated, bare closes otherwise.
void FillCloses(PGraph& source, const std::vector<double>& closes, bool dated) {
    source.SetTimeUnit(1, 1);
    for (std::size_t k = 0; k < closes.size(); ++k) {
        if (dated)
            source.AddPoint(closes[k], TickStamp(static_cast<int>(k)), 100, 0, 0, 0, 0);
        else
            source.AddPoint(closes[k]);
    }
}

// Runs check with the whole moving average four points a step (where the processor can) and
// two, the setting put back after each.
template <class Check> void BothStepWidths(Check&& check) {
    for (bool wide : {true, false}) {
        // The width is a setting shared by all GFunc objects, so the earlier value must come back
        // before other tests run. A failing ASSERT inside check returns only from that lambda, so
        // the restoring call below is still reached.
        const bool before = GFunc::UseWideSteps(wide);
        check(wide ? " four a step" : " two a step");
        GFunc::UseWideSteps(before);
    }
}

// Deterministic bars around 100.
std::vector<Bar> RandomBars(int count, unsigned seed) {
    std::vector<Bar> bars;
    double price = 100;
    for (int k = 0; k < count; ++k) {
        // Unsigned arithmetic wraps by definition, so a given seed yields the same bars on each
        // run. The draws below take different bits of the one state.
        seed = seed * 1103515245u + 12345u;
        // The remainder 0 to 200 becomes a move of -1.00 to 1.00 in steps of 0.01.
        const double move = (static_cast<int>((seed >> 16) % 201) - 100) / 100.0;
        // The floor of 1 keeps closes positive for the indicators that divide by a price. The
        // spread is at most 0.49, so a low never falls below 0.51.
        price = std::max(1.0, price + move);
        const double spread = ((seed >> 8) % 50) / 100.0;
        // About one bar in seven has no volume, which exercises windows with little or no money
        // flow; the others lie between 100 and 999.
        const double volume = ((seed >> 4) % 7 == 0) ? 0 : 100 + (seed >> 20) % 900;
        bars.push_back({price, price + spread, price - spread, volume});
    }
    return bars;
}

} // namespace

// Runs each case of the table by two routes, whole and followed, and compares both with the same
// expected list. The number of values is compared first, since it shows at which source point the
// indicator starts.
TEST(IndicatorValues, FromHandComputedCases) {
    struct Case {
        const char* what;
        GFunc f;
        std::vector<Bar> bars;
        std::vector<double> expected;
    };
    auto flat = [](std::vector<double> closes, double volume = 100) {
        std::vector<Bar> bars;
        for (double c : closes)
            bars.push_back({c, c, c, volume});
        return bars;
    };
    // The exponential average starts from the mean of its first window and then steps towards that
    // window's last close, so the close counts twice: for 1, 2, 3 the mean is 2 and the first
    // value 2 + (3 - 2) * 0.5 = 2.5, then 2.5 + (4 - 2.5) * 0.5 = 3.25. RSI weighs gains against
    // all moves: 4, 6, 5 gains 2 and loses 1, giving 100 * 2 / 3. On-balance volume, the Williams
    // sum, accumulation and volume give 0 at the first point.
    const std::vector<Case> cases = {
        {"moving average", Make(1, 3), flat({1, 2, 3, 4}), {2, 3}},
        {"exponential average", Make(4, 3), flat({1, 2, 3, 4}), {2.5, 3.25}},
        {"exponential average with factor",
         Make(4, 2, 0.25),
         flat({2, 4, 8}),
         {3 + (4 - 3) * 0.25, 3.25 + (8 - 3.25) * 0.25}},
        {"rate of change", Make(3, 3), flat({10, 11, 12}), {120}},
        {"rate of change from 0", Make(3, 2), flat({0, 5}), {0}},
        {"on-balance volume", Make(9), flat({10, 11, 11, 9}), {0, 100, 100, 0}},
        {"rsi rising", Make(2, 3), flat({1, 2, 4, 7}), {100, 100}},
        {"rsi flat", Make(2, 3), flat({5, 5, 5}), {100}},
        {"rsi mixed", Make(2, 3), flat({4, 6, 5}), {2 * 100.0 / 3}},
        {"rsi falling", Make(2, 2), flat({4, 3}), {0}},
        {"bollinger", Make(5, 2, 2), flat({1, 3, 3}), {2 + 2 * 1, 3}},
        {"money flow rising", Make(14, 2), flat({1, 2, 3}), {100, 100}},
        {"money flow falling", Make(14, 2), {{12, 12, 12, 100}, {11, 11, 11, 200}}, {0}},
        {"stochastic flat", Make(6, 2), flat({5, 5, 5}), {0, 0}},
        {"stochastic",
         Make(6, 2),
         {{10, 11, 9, 1}, {12, 13, 10, 1}},
         {(12 - 9) * 100.0 / (13 - 9)}},
        {"diff of averages", Make(7, 2, 3), flat({1, 2, 3, 4}), {49.5, 49.5}},
        {"diff of exponential averages", Make(8, 2, 3), flat({1, 2, 3, 4}), {49.5, 49.5}},
        {"williams", Make(10), {{10, 11, 9, 1}, {12, 13, 11, 1}, {11, 12, 10, 1}}, {0, 2, 1}},
        // A falling day whose high is above the previous close counts from the high, a rising
        // day whose low is below it from the low.
        {"williams from high and low",
         Make(10),
         {{10, 11, 9, 1}, {12, 13, 11, 1}, {11, 14, 10, 1}, {13, 13.5, 10.5, 1}},
         {0, 2, 2 + (11 - 14), -1 + (13 - 10.5)}},
        {"accumulation", Make(12), {{10, 12, 9, 100}, {12, 12.5, 10, 100}}, {0, 150}},
        {"accumulation falling",
         Make(12),
         {{10, 12, 9, 100}, {12, 12.5, 10, 100}, {10.5, 12, 10, 50}},
         {0, 150, 150 + 50 * (21 - 22)}},
        {"volume", Make(13), flat({1, 2, 3}, 70), {0, 70, 70}},
        // Windows that slide: the value leaving each window counts no more.
        {"moving average sliding",
         Make(1, 3),
         flat({1, 2, 4, 8, 16}),
         {7 / 3.0, 14 / 3.0, 28 / 3.0}},
        {"exponential average sliding",
         Make(4, 3),
         flat({1, 2, 3, 4, 10}),
         {2.5, 3.25, 3.25 + (10 - 3.25) * 0.5}},
        {"rate of change sliding", Make(3, 2), flat({10, 12, 15}), {120, 125}},
        {"bollinger sliding",
         Make(5, 3, 1),
         flat({1, 2, 4, 8}),
         {7 / 3.0 + std::sqrt(14.0) / 3, 14 / 3.0 + std::sqrt(56.0) / 3}},
        {"rsi sliding", Make(2, 3), flat({4, 6, 5, 8}), {200 / 3.0, 75}},
        {"money flow mixed", Make(14, 3), flat({10, 12, 11}), {100 - 100 / (1200.0 / 1100 + 1)}},
        {"stochastic sliding",
         Make(6, 3),
         {{10, 11, 9, 1}, {12, 13, 10, 1}, {11, 12, 10.5, 1}, {9, 10, 8, 1}},
         {(11 - 9) * 100.0 / (13 - 9), (9 - 8) * 100.0 / (13 - 8)}},
        {"diff of averages sliding",
         Make(7, 2, 3),
         flat({1, 2, 4, 8}),
         {50 - 2 / 3.0, 50 - 4 / 3.0}},
        {"diff of exponential averages sliding",
         Make(8, 2, 3),
         flat({1, 2, 4, 8}),
         {50 - 5 / 6.0, 50 - 11 / 9.0}},
    };
    // Whole and point by point (a follower fed one bar at a time), each against the hand values.
    for (const Case& c : cases) {
        auto source = Ticks(c.bars);
        auto target = Whole(c.f, *source);
        ASSERT_TRUE(target) << c.what;
        PGraph fed;
        fed.SetType(7);
        fed.SetTimeUnit(1, 1);
        PGraph follower;
        // The follower is attached while fed is still empty, so each of its values comes from an
        // AddPoint on fed below and none from a computation over existing points.
        ASSERT_EQ(follower.FillGraph(&fed, &c.f, 1), 1);
        for (std::size_t k = 0; k < c.bars.size(); ++k) {
            const Bar& b = c.bars[k];
            fed.AddPoint(b.close, TickStamp(static_cast<int>(k)), b.volume, b.close, b.high, b.low,
                         0);
        }
        for (const PGraph* g :
             {static_cast<const PGraph*>(target.get()), static_cast<const PGraph*>(&follower)}) {
            const char* how = g == target.get() ? " whole" : " point by point";
            const std::vector<double> got = ClosesOf(*g);
            // A size mismatch must stop here, because the loop below indexes expected by the
            // positions of got.
            ASSERT_EQ(got.size(), c.expected.size()) << c.what << how;
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], c.expected[k], 1e-12) << c.what << how << " at " << k;
        }
    }
}

// A window of 3 is first full at index 2, so the two values carry the stamps of source points 2
// and 3, not those of the points where their windows begin.
TEST(IndicatorValues, StampedAtTheSourcePoints) {
    auto source = Closes({1, 2, 3, 4});
    auto target = Whole(Make(1, 3), *source);
    ASSERT_EQ(target->GetSize(), 2);
    OleDate d;
    ASSERT_EQ(target->GetPoint(0L)->GetDate(d), 1);
    EXPECT_EQ(d, TickStamp(2));
    ASSERT_EQ(target->GetPoint(1L)->GetDate(d), 1);
    EXPECT_EQ(d, TickStamp(3));
    EXPECT_EQ(target->GetTimeUnit(), 1);

    // Points added as bare closes have no date, and the values computed from them have none
    // either: GetDate returns 0 instead of 1.
    PGraph undated;
    for (double c : {1.0, 2.0, 3.0})
        undated.AddPoint(c);
    auto t = Whole(Make(1, 2), undated);
    ASSERT_EQ(t->GetSize(), 2);
    EXPECT_EQ(t->GetPoint(0L)->GetDate(d), 0);
}

// For these types the result is null even when a target is passed in. The target must be left
// empty and stays with the caller; here it is a local object, so nothing else may delete it.
TEST(IndicatorValues, TypesWithoutComputation) {
    auto source = Closes({1, 2, 3});
    for (std::uint32_t type : {0u, 11u, 16u, 99u}) {
        GFunc f = Make(type, 2);
        EXPECT_EQ(f.MakePGraph(nullptr, *source, -1), nullptr) << type;
        PGraph given;
        EXPECT_EQ(f.MakePGraph(&given, *source, -1), nullptr);
        EXPECT_EQ(given.GetSize(), 0);
        EXPECT_EQ(f.AddPoint(*source, given, 2), 0);
    }
}

// Rebuilds the first value by hand from averages of 12, 26 and 9 periods. The 26-period average
// exists from index 25, and the ninth difference after that is at index 33, so 34 closes give
// exactly one value.
TEST(IndicatorValues, MacdFirstValue) {
    std::vector<double> closes;
    for (const Bar& b : RandomBars(40, 7))
        closes.push_back(b.close);
    // Reference: the two averages, their difference and its 9-period average, separately.
    std::vector<double> e12(40), e26(40), line(40);
    double seed12 = 0, seed26 = 0;
    for (int k = 0; k < 12; ++k)
        seed12 += closes[k];
    for (int k = 0; k < 26; ++k)
        seed26 += closes[k];
    // The seed is the mean of the first 12 closes, stepped once towards close 11 although that
    // close is already in the mean. Leaving out this step would shift all later values; the
    // 26-period and 9-period averages below start the same way.
    e12[11] = seed12 / 12 + (closes[11] - seed12 / 12) * (2.0 / 13);
    for (int k = 12; k < 40; ++k)
        e12[k] = e12[k - 1] + (closes[k] - e12[k - 1]) * (2.0 / 13);
    e26[25] = seed26 / 26 + (closes[25] - seed26 / 26) * (2.0 / 27);
    for (int k = 26; k < 40; ++k)
        e26[k] = e26[k - 1] + (closes[k] - e26[k - 1]) * (2.0 / 27);
    // Differences exist only from index 25, where both averages do; the earlier entries of line
    // stay 0 and are not read.
    for (int k = 25; k < 40; ++k)
        line[k] = e12[k] - e26[k];
    double seed9 = 0;
    for (int k = 25; k < 34; ++k)
        seed9 += line[k];
    // The factor 0.2 is 2 / (9 + 1). The result under test is the last difference minus this
    // signal, not the signal itself.
    const double signal = seed9 / 9 + (line[33] - seed9 / 9) * 0.2;

    auto source = Closes(std::vector<double>(closes.begin(), closes.begin() + 34));
    auto target = Whole(Make(15, 9), *source);
    ASSERT_EQ(target->GetSize(), 1);
    EXPECT_NEAR(target->GetPoint(0L)->GetClose(), line[33] - signal, 1e-12);
    OleDate d;
    target->GetPoint(0L)->GetDate(d);
    EXPECT_EQ(d, TickStamp(33));

    // One close fewer leaves only eight differences, so the signal cannot start and the graph is
    // returned empty, not null.
    auto short33 = Closes(std::vector<double>(closes.begin(), closes.begin() + 33));
    EXPECT_EQ(Whole(Make(15, 9), *short33)->GetSize(), 0);
    // Starting from null makes the delete below valid even if nothing is stored here, as deleting
    // a null pointer does nothing.
    PGraph* none = nullptr;
    EXPECT_EQ(short33->NewMACD(&none)->GetSize(), 0);
    delete none;
}

// With two window lengths the first value comes at index max(n, m) - 1. For 6 points, lengths 2
// and 4 give 6 - 4 + 1 = 3 values, and %K with 2 and 5 gives 6 - 5 + 1 = 2.
TEST(IndicatorValues, LongPeriodsStartLater) {
    auto source = Closes({1, 2, 3, 4, 5, 6});
    // Types 7 and 8 with m > n and %K with smoothing > n give nothing while a window would
    // start before point 0.
    EXPECT_EQ(Whole(Make(7, 2, 4), *source)->GetSize(), 3);
    EXPECT_EQ(Whole(Make(8, 2, 4), *source)->GetSize(), 3);
    EXPECT_EQ(Whole(Make(6, 2, 5), *source)->GetSize(), 2);
    auto k = Whole(Make(6, 1, 3), *source); // rising closes: each close is the high
    ASSERT_EQ(k->GetSize(), 4);
    EXPECT_EQ(ClosesOf(*k), (std::vector<double>{0, 0, 0, 0})); // flat bars: H equals L
}

// An unusable period still gives a graph, only without points, unlike a type that has no
// computation. Converting NaN, an infinity or 1e300 to int is undefined in C++, so a period has to
// be range-checked as a double before it is truncated; 0.5 covers the value that truncates to 0.
TEST(IndicatorValues, BadParametersMakeNoPoints) {
    auto source = Closes({1, 2, 3, 4, 5});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::uint32_t type : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 14u}) {
        for (double p0 :
             {nan, 0.0, -3.0, 0.5, 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
            // The second parameter is a usable 2, so for the types with two periods the empty
            // result is due to p0 alone. The name must also be built without a valid period.
            GFunc f = Make(type, p0, 2);
            EXPECT_EQ(Whole(f, *source)->GetSize(), 0) << type << " p0 " << p0;
            EXPECT_FALSE(f.GetName().empty());
        }
    }
    // The reverse case: the first period is a valid 2 and only the second is bad.
    for (std::uint32_t type : {7u, 8u})
        for (double p1 : {nan, 0.0, -2.0})
            EXPECT_EQ(Whole(Make(type, 2, p1), *source)->GetSize(), 0) << type << " p1 " << p1;
}

TEST(IndicatorValues, FlatAndShortDataStayFinite) {
    // Each set removes a divisor or a full window: equal closes have no range and no moves, zeros
    // make a rate of change divide by 0, and the last three are shorter than the period of 3.
    // Sixty points are enough for type 15, which needs 34. A volume of 0 or -1 tests the money
    // flow and volume types in the same way.
    const std::vector<std::vector<double>> data = {
        std::vector<double>(60, 5), std::vector<double>(60, 0), {7}, {7, 7}, {}};
    for (const auto& closes : data) {
        for (double volume : {0.0, 100.0, -1.0}) {
            auto source = Closes(closes, volume);
            // The types that compute nothing are left out, because they would return null and fail
            // the assertion below.
            for (std::uint32_t type :
                 {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 12u, 13u, 14u, 15u}) {
                auto target = Whole(Make(type, 3, 2), *source);
                ASSERT_TRUE(target);
                for (double v : ClosesOf(*target))
                    EXPECT_TRUE(std::isfinite(v)) << "type " << type << " size " << closes.size();
            }
        }
    }
}

// Values too large for a double (sums of closes near the largest) are left out of a whole
// result as they are of one computed point by point, and the points around them stay.
TEST(IndicatorValues, ValuesBeyondADoubleAreLeftOutAlike) {
    std::vector<double> closes;
    // From index 2500 to 2599 the closes alternate between 1.7e308 and -1.7e308. Each fits in a
    // double, whose largest value is about 1.8e308, but the difference of two neighbours, 3.4e308,
    // does not. The finite closes on both sides show that the computation recovers once the large
    // ones have left the window.
    for (int k = 0; k < 5000; ++k)
        closes.push_back(k >= 2500 && k < 2600 ? (k % 2 ? -1.7e308 : 1.7e308) : 100 + k % 13);
    for (bool dated : {true, false}) {
        PGraph source;
        FillCloses(source, closes, dated);
        for (const GFunc& f : {Make(1, 20), Make(5, 20, 2), Make(4, 20), Make(15, 9)}) {
            const std::string what = f.GetName() + (dated ? " dated" : " undated");
            auto whole = Whole(f, source);
            PGraph stepped;
            stepped.SetTimeUnit(1, 1);
            // The copy carries the running state from one call to the next, so the indexes are fed
            // in order from 0. A fresh copy for each function keeps the state of one run out of
            // another.
            GFunc running = f;
            for (int i = 0; i < source.GetSize(); ++i)
                running.AddPoint(source, stepped, i);
            ASSERT_EQ(whole->GetSize(), stepped.GetSize()) << what;
            // A period of 20 over 5000 points gives 4981 values when none is dropped, so a smaller
            // count shows that the large closes did have an effect. Without this, two routes that
            // dropped nothing would pass as well.
            EXPECT_LT(whole->GetSize(), 5000 - 19) << what; // some were left out
            for (int i = 0; i < whole->GetSize(); ++i) {
                const double a = whole->GetClose(i), b = stepped.GetClose(i);
                ASSERT_TRUE(std::isfinite(a)) << what << " at " << i;
                // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << " at " << i;
                OleDate da, db;
                ASSERT_EQ(whole->GetPoint(i)->GetDate(da), stepped.GetPoint(i)->GetDate(db));
                ASSERT_EQ(da, db) << what << " at " << i;
            }
        }
    }
}

// A mean that alone goes beyond a double while the running sums stay finite (two large
// closes measured from a large negative one at the start of a re-anchored window) is left
// out as point by point, here and there in a long run of finite means: in each of the four
// lanes of a step and in the points after the last whole step of a stretch, over series
// ending at each offset of a step.
TEST(IndicatorValues, SingleMeansBeyondADoubleAreLeftOutAlike) {
    for (std::uint32_t type : {1u, 5u})
        for (int n : {2, 3})
            for (int length : {8200, 8201, 8202, 8203}) {
                std::vector<double> closes;
                for (int k = 0; k < length; ++k)
                    closes.push_back(100 + k % 17);
                // Anchors are multiples of 1024. With n = 3 and anchor 1024 the large negative
                // close sits at index 1022, the start of the window 1022 to 1024.
                for (int anchor : {1024, 3072, 5120}) {
                    closes[anchor - n + 1] = -0.85e308; // the first close of the re-anchored window
                    // The stride of 37 is one more than a multiple of 4, so each pair of large
                    // closes falls one lane further in a step of four and the eight pairs visit
                    // each lane twice. The plain sum of a pair, 1.69e308, still fits in a double.
                    for (int k = anchor + 9; k < anchor + 300; k += 37) {
                        closes[k] = 0.85e308;
                        closes[k + 1] = 0.84e308;
                    }
                }
                // Alone in its block of values: a mean beyond a double in a point after the last
                // whole step of the stretch up to the next re-anchoring.
                closes[7168 - n + 1] = -0.85e308;
                // Index 8189 is three before the next multiple of 1024, 8192. The 1023 points from
                // 7169 to 8191 make 255 steps of four with three left over, 8189 to 8191, so this
                // close is the first of the leftovers.
                closes[7168 + 1021] = 0.85e308;
                for (bool dated : {true, false}) {
                    PGraph source;
                    FillCloses(source, closes, dated);
                    // The point-by-point result is computed once, outside the width loop, and
                    // serves as the reference for both widths.
                    PGraph stepped;
                    stepped.SetTimeUnit(1, 1);
                    GFunc running = Make(type, n, 2);
                    for (int i = 0; i < source.GetSize(); ++i)
                        running.AddPoint(source, stepped, i);
                    BothStepWidths([&](const char* width) {
                        const std::string what = running.GetName() + " of " +
                                                 std::to_string(length) +
                                                 (dated ? " dated" : " undated") + width;
                        auto whole = Whole(Make(type, n, 2), source);
                        ASSERT_EQ(whole->GetSize(), stepped.GetSize()) << what;
                        EXPECT_LT(whole->GetSize(), length - n + 1) << what; // some were left out
                        for (int i = 0; i < whole->GetSize(); ++i) {
                            const double a = whole->GetClose(i), b = stepped.GetClose(i);
                            ASSERT_TRUE(std::isfinite(a)) << what << " at " << i;
                            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << " at " << i;
                        }
                    });
                }
            }
}

namespace {

// Feeds bars tick by tick into a source that an indicator follows; each bar arrives as up to
// three ticks of the same stamp, so the follower sees repeated indexes.
void FeedWithRepeats(PGraph& source, const std::vector<Bar>& bars, bool minutes) {
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const Bar& b = bars[k];
        OleDate stamp = TickStamp(static_cast<int>(k));
        // Bar k gets a running minute count that is then split into days of 90 minutes from 09:45.
        // The counts for k = 1 to 4 are 2, 4, 5 and 8, so successive bars lie one to three minutes
        // apart.
        if (minutes) {
            // Trading minutes of the default session with gaps, over several days.
            const int offset = static_cast<int>(k * 2 - (k % 3 == 0 ? 1 : 0));
            OleDate day(2024, 5, 12);
            // Moves on by offset / 90 days, stepping over days numbered 6 and 7 without counting
            // them. For k = 46 the offset is 92: one day on and 2 minutes into the session, 13 May
            // at 09:47.
            for (int d = offset / 90; d > 0;) {
                day += OleDateSpan(1.0);
                if (day.GetDayOfWeek() != 6 && day.GetDayOfWeek() != 7)
                    --d;
            }
            stamp = day + OleDateSpan(0, 9, 45 + offset % 90, 0);
        }
        const int ticks = 1 + static_cast<int>(k % 3);
        for (int t = 0; t < ticks; ++t) {
            // With three ticks the closes are b.close + 0.74, b.close + 0.37 and b.close. Earlier
            // ticks thus give the follower values it must replace, while the finished bar ends at
            // the close the whole computation reads.
            const double c = b.close + (ticks - 1 - t) * 0.37; // the last tick gives the close
            source.AddPoint(c, stamp, b.volume, b.close, b.high, b.low, 0);
        }
    }
}

} // namespace

// Compares a follower fed with repeated ticks against the whole computation of the finished
// source. The parameter sets include a period of 1, a second period both longer and shorter than
// the first, an explicit factor and fractional periods.
TEST(IndicatorValues, WholeEqualsPointByPoint) {
    const std::vector<GFunc> funcs = {
        Make(1, 5),    Make(1, 1),      Make(2, 14),    Make(2, 1),         Make(3, 5),
        Make(4, 10),   Make(4, 5, 0.3), Make(5, 20, 2), Make(5, 1, 2),      Make(6, 14, 3),
        Make(6, 3, 5), Make(7, 5, 10),  Make(7, 10, 5), Make(8, 12.15, 26), Make(8, 5, 3.5),
        Make(9),       Make(10),        Make(12),       Make(13),           Make(14, 14),
        Make(15, 9),
    };
    // The 1100 tick bars pass index 1024, where running sums are re-anchored; the 260 minute bars
    // spread over several days instead.
    struct Series {
        bool minutes;
        int count;
    } series[] = {{false, 1100}, {true, 260}};
    for (const Series& s : series) {
        const std::vector<Bar> bars = RandomBars(s.count, 11);
        for (const GFunc& f : funcs) {
            PGraph source;
            source.SetType(7);
            source.SetTimeUnit(s.minutes ? 3 : 1, 1);
            PGraph follower;
            follower.FillGraph(&source, &f, 1);
            FeedWithRepeats(source, bars, s.minutes);
            auto whole = Whole(f, source);
            ASSERT_EQ(follower.GetSize(), whole->GetSize())
                << f.GetName() << (s.minutes ? " minutes" : " ticks");
            // Keeps two empty results from passing as equal.
            EXPECT_GT(whole->GetSize(), 0) << f.GetName();
            for (int i = 0; i < whole->GetSize(); ++i) {
                // This check allows a difference of four units in the last place, where the memcmp
                // tests elsewhere allow none.
                ASSERT_DOUBLE_EQ(follower.GetPoint(i)->GetClose(), whole->GetPoint(i)->GetClose())
                    << f.GetName() << " at " << i << (s.minutes ? " minutes" : " ticks");
                OleDate a, b;
                follower.GetPoint(i)->GetDate(a);
                whole->GetPoint(i)->GetDate(b);
                ASSERT_EQ(a, b);
            }
        }
    }
}

// %K followed tick by tick, each tick merged into its bar moving the high and low, equals the
// window scan of GetK after every tick.
TEST(IndicatorValues, FollowedStochasticEqualsTheWindowScan) {
    std::vector<Bar> bars = RandomBars(700, 5);
    for (int k = 300; k < 340; ++k) // flat: no range, %K 0
        bars[k] = {50, 50, 50, 100};
    struct Case {
        double n, smooth;
    } cases[] = {{1, 0}, {3, 5}, {14, 3}, {20, 1}, {5, 9}, {60, 2}};
    for (const Case& c : cases) {
        const GFunc f = Make(6, c.n, c.smooth);
        // The periods are taken from the function, not from the case, so the expected values use
        // what it makes of a smoothing of 0.
        const int n = f.Period(), smooth = f.SecondPeriod();
        PGraph source;
        source.SetType(7);
        source.SetTimeUnit(1, 1);
        PGraph follower;
        follower.FillGraph(&source, &f, 1);
        for (std::size_t k = 0; k < bars.size(); ++k) {
            const Bar& b = bars[k];
            const int ticks = 1 + static_cast<int>(k % 3);
            for (int t = 0; t < ticks; ++t) {
                // Later ticks of a bar widen its range, by 0.4 on each side for the third, so a
                // stored high or low goes out of date while the index stays the same. Inside the
                // flat stretch nothing is widened.
                const double wide = k >= 300 && k < 340 ? 0 : 0.2 * t;
                source.AddPoint(b.close - 0.1 * t, TickStamp(static_cast<int>(k)), b.volume,
                                b.close, b.high + wide, b.low - wide, 0);
                const int i = source.GetSize() - 1;
                // No value may appear until the longer of the two windows is full: with 14 and 3
                // the first is at index 13.
                if (i < std::max(n, smooth) - 1) {
                    ASSERT_EQ(follower.GetSize(), 0);
                    continue;
                }
                // For 14 and 3 at index 13 this is 13 - 14 + 2 = 1. Further ticks of the same bar
                // leave i and the size unchanged, so the last value must be replaced, not followed
                // by another.
                ASSERT_EQ(follower.GetSize(), i - std::max(n, smooth) + 2) << n << " " << i;
                EXPECT_EQ(follower.GetClose(follower.GetSize() - 1),
                          source.GetK(i - n + 1, n, smooth))
                    << n << "/" << smooth << " at " << i << " tick " << t;
            }
        }
    }
}

// The whole-series RSI gives the very bits of the point-by-point one, across the re-anchoring
// every 1024 points and through flat stretches where a side has no moves.
TEST(IndicatorValues, WholeRsiIsBitForBitThePointByPointOne) {
    std::vector<double> closes;
    double price = 100;
    unsigned seed = 9;
    for (int k = 0; k < 3000; ++k) {
        seed = seed * 1103515245u + 12345u;
        // The first 12 of every 40 closes repeat the one before them. A period of 2 looks at a
        // single change, so there the window has neither a rise nor a fall.
        const int move = k % 40 < 12 ? 0 : static_cast<int>((seed >> 16) % 201) - 100;
        price *= 1 + move / 7919.0; // steps no binary fraction holds exactly
        closes.push_back(price);
    }
    auto source = Closes(closes);
    // A period of 1500 is longer than the 1024 points between re-anchorings, so its windows reach
    // across at least one anchor.
    for (int n : {2, 14, 1500}) {
        auto whole = Whole(Make(2, n), *source);
        PGraph each;
        each.SetTimeUnit(1, 1);
        GFunc f = Make(2, n);
        for (int i = 0; i < source->GetSize(); ++i)
            f.AddPoint(*source, each, i);
        ASSERT_EQ(whole->GetSize(), each.GetSize()) << n;
        for (int i = 0; i < whole->GetSize(); ++i) {
            const double a = whole->GetClose(i), b = each.GetClose(i);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << n << " at " << i << ": " << a << " " << b;
        }
    }
}

// The whole moving average gives the point-by-point bits, and a window whose closes are all
// the same is that close exactly, for stretches of repeated closes just shorter than, as long
// as and longer than a window, at the first points, across the re-anchoring every 1024 points
// and the blocks of 2048, at the end, and in ticks that repeat their close a few times.
TEST(IndicatorValues, WholeMovingAverageKeepsFlatWindowsExact) {
    // The periods include lengths below, at and above a step of four points, multiples of four and
    // others. The stretches below are sized from n, so each period meets the same borders.
    for (int n : {2, 3, 4, 5, 7, 20, 64}) {
        struct Flat {
            int start, length;
        } flats[] = {{0, n + 3},        {300, n - 2},     {400, n - 1},      {500, n},
                     {600, n + 1},      {700, 2 * n + 1}, {1024 - n / 2, n}, {2048 - n, 2 * n},
                     {3000 - 1, n - 1}, {4096, 1500},     {6143 - n, n + 2}, {6990, 10}};
        std::vector<double> closes;
        double price = 100;
        unsigned seed = 17;
        for (int k = 0; k < 7000; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Steps no binary fraction holds exactly: the sums round.
            price *= 1 + (static_cast<int>((seed >> 16) % 201) - 100) / 7919.0;
            // Ticks repeating their close one to three times.
            if (k >= 5700 && k < 6100 && (seed >> 8) % 4 != 0)
                price = closes.back();
            closes.push_back(price);
        }
        // The stretches are laid over the finished prices and do not change the walk itself. Each
        // copies its first close forward, so a length of 0 or 1, as n - 2 and n - 1 are for n = 2,
        // changes nothing.
        for (const Flat& f : flats)
            for (int k = f.start + 1; k < f.start + f.length && k < 7000; ++k)
                closes[k] = closes[f.start];
        // A window is flat when each close equals its neighbour exactly. For the first window, i =
        // n - 1, the loop starts at k = 1, so it never reads before index 0.
        auto flatAt = [&](int i) {
            for (int k = i - n + 2; k <= i; ++k)
                if (closes[k] != closes[k - 1])
                    return false;
            return true;
        };
        for (bool dated : {true, false}) {
            PGraph source;
            FillCloses(source, closes, dated);
            PGraph stepped;
            stepped.SetTimeUnit(1, 1);
            GFunc running = Make(1, n);
            for (int i = 0; i < source.GetSize(); ++i)
                running.AddPoint(source, stepped, i);
            BothStepWidths([&](const char* width) {
                const std::string what =
                    std::to_string(n) + (dated ? " dated" : " undated") + width;
                auto whole = Whole(Make(1, n), source);
                ASSERT_EQ(whole->GetSize(), 7000 - n + 1) << what;
                ASSERT_EQ(stepped.GetSize(), whole->GetSize()) << what;
                int flatWindows = 0;
                for (int j = 0; j < whole->GetSize(); ++j) {
                    const int i = j + n - 1;
                    const double a = whole->GetClose(j), b = stepped.GetClose(j);
                    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << " at " << i;
                    if (flatAt(i)) {
                        ++flatWindows;
                        // Summing n equal closes and dividing can round away from the close, so a
                        // flat window has to give back the very bits of the close, not just a near
                        // value.
                        ASSERT_EQ(std::memcmp(&a, &closes[i], sizeof a), 0) << what << " at " << i;
                    }
                }
                // Guards against checking too few flat windows. A stretch of length L holds L - n
                // + 1 of them: for n = 64 the 1500 closes from 4096 give 1437 and the other
                // stretches 142, or 1579 together.
                EXPECT_GT(flatWindows, 1500) << what;
            });
        }
    }
}

// Point by point, as a caller stepping the indexes and as a follower fed tick by tick, gives
// the whole computation's values to the bit, its stamps, and the volumes points added one by
// one read (0 dated, absent undated): over dated ticks, undated closes, dated ticks with
// undated points among them, and ticks merged into their point, across the re-anchoring and
// a flat stretch.
TEST(IndicatorValues, PointByPointIsTheWholeComputationToTheBit) {
    const std::vector<GFunc> funcs = {Make(1, 20), Make(4, 20), Make(5, 20, 2), Make(2, 14),
                                      Make(15, 9)};
    enum Shape { Dated, Undated, DatedWithUndated, DatedWithMerges };
    struct Case {
        Shape shape;
        const char* name;
    } cases[] = {{Dated, "dated"},
                 {Undated, "undated"},
                 {DatedWithUndated, "dated with undated points"},
                 {DatedWithMerges, "dated with merges"}};
    std::vector<Bar> bars = RandomBars(2600, 21);
    // Sixty equal closes are longer than the windows of 20 and 14, so some windows lie wholly
    // inside the stretch.
    for (int k = 1200; k < 1260; ++k) // flat windows: the close itself, exactly
        bars[k].close = 50;
    for (const Case& c : cases) {
        PGraph source;
        source.SetTimeUnit(1, 1);
        std::vector<std::unique_ptr<PGraph>> followers;
        for (const GFunc& f : funcs) {
            // Each follower is held by pointer, so it keeps its address when the vector grows.
            // That matters because a follower is tied to the source from FillGraph on.
            followers.push_back(std::make_unique<PGraph>());
            followers.back()->FillGraph(&source, &f, 1);
        }
        for (std::size_t k = 0; k < bars.size(); ++k) {
            // In the mixed shape three undated points in a row come at the start of every 97. In
            // the merging shape each fifth bar arrives as three ticks, 0.5 above, 0.25 below and
            // at the close, so it ends at the same close as in the other shapes.
            const double close = bars[k].close;
            const OleDate stamp = TickStamp(static_cast<int>(k));
            if (c.shape == Undated || (c.shape == DatedWithUndated && k % 97 < 3))
                source.AddPoint(close);
            else if (c.shape == DatedWithMerges && k % 5 == 0)
                for (double d : {0.5, -0.25, 0.0})
                    source.AddPoint(close + d, stamp, 100, 0, 0, 0, 0);
            else
                source.AddPoint(close, stamp, 100, 0, 0, 0, 0);
        }
        for (std::size_t f = 0; f < funcs.size(); ++f) {
            PGraph stepped;
            stepped.SetTimeUnit(1, 1);
            GFunc running = funcs[f];
            for (int i = 0; i < source.GetSize(); ++i)
                running.AddPoint(source, stepped, i);
            BothStepWidths([&](const char* width) {
                const std::string what = funcs[f].GetName() + ", " + c.name + width;
                auto whole = Whole(funcs[f], source);
                ASSERT_GT(whole->GetSize(), 2000) << what;
                for (const PGraph* each : {&stepped, followers[f].get()}) {
                    const char* how = each == &stepped ? " stepped" : " followed";
                    ASSERT_EQ(each->GetSize(), whole->GetSize()) << what << how;
                    for (int i = 0; i < whole->GetSize(); ++i) {
                        const double a = whole->GetClose(i), b = each->GetClose(i);
                        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << how << " at " << i;
                        const PObj* p = each->GetPoint(i);
                        const PObj* q = whole->GetPoint(i);
                        ASSERT_EQ(p->GetType(), q->GetType()) << what << how << " at " << i;
                        OleDate da, db;
                        ASSERT_EQ(p->GetDate(da), q->GetDate(db)) << what << how << " at " << i;
                        ASSERT_EQ(da, db) << what << how << " at " << i;
                        // Points of type 1 are the undated ones, and their volume reads -1; dated
                        // values made by an indicator carry 0.
                        ASSERT_EQ(p->GetVolume(), p->GetType() == 1 ? -1 : 0) << what << how;
                    }
                }
            });
        }
    }
}

// A running state belongs to one series: a series made later in the place of the one it was
// taken from (the same address, never cleared) starts its windows afresh.
TEST(IndicatorValues, RunningStateStaysWithItsSeries) {
    std::vector<double> before, after;
    for (int k = 0; k < 60; ++k) {
        before.push_back(100 + k % 7);
        after.push_back(50 + (k % 5) * 3.5);
    }
    auto fill = [](PGraph& g, const std::vector<double>& closes) {
        g.SetTimeUnit(1, 1);
        for (std::size_t k = 0; k < closes.size(); ++k)
            g.AddPoint(closes[k], TickStamp(static_cast<int>(k)), 100, 0, 0, 0, 0);
    };
    for (const GFunc& proto : {Make(1, 20), Make(5, 20, 2), Make(2, 14), Make(15, 9)}) {
        // An optional builds its value inside its own storage, so reset followed by emplace gives
        // a new series at the old address. This makes the address useless for telling the two
        // series apart.
        std::optional<PGraph> source;
        source.emplace();
        fill(*source, before);
        GFunc f = proto;
        PGraph target;
        target.SetTimeUnit(1, 1);
        // Stops after index 39 with state taken from the first series, which is then destroyed.
        for (int i = 0; i < 40; ++i)
            f.AddPoint(*source, target, i);
        const PGraph* place = &*source;
        source.reset();
        source.emplace();
        ASSERT_EQ(&*source, place);
        fill(*source, after);
        // The next index continues the old count, but its window must be read from the new series:
        // for a period of 20, index 40 covers new closes 21 to 40. Carrying on the old sums would
        // mix both series. Type 15 has values from index 33, so each call here must add one.
        for (int i = 40; i < 60; ++i)
            ASSERT_EQ(f.AddPoint(*source, target, i), 1) << proto.GetName();
        auto whole = Whole(proto, *source);
        for (int j = 1; j <= 20; ++j)
            EXPECT_EQ(target.GetClose(target.GetSize() - j), whole->GetClose(whole->GetSize() - j))
                << proto.GetName() << " at " << 60 - j;
    }
}

// A follower's points, one AddPoint per index, carry the stamps, the weekend days seen and
// the last date that the same values added through AddAtStamp do, over ticks through
// weekends, with the calendar reset on a weekend day and a point of someone else's between.
TEST(IndicatorValues, FollowerKeepsTheCalendarOfTheLongWay) {
    const std::vector<Bar> bars = RandomBars(1800, 31);
    PGraph source;
    source.SetTimeUnit(1, 1);
    const OleDate start(2024, 5, 16, 10, 0, 0); // a Thursday
    // Steps of 17 minutes carry 1800 points over a little more than 21 days, so the run passes
    // through three weekends.
    for (std::size_t k = 0; k < bars.size(); ++k)
        source.AddPoint(bars[k].close, start + OleDateSpan(0, 0, static_cast<int>(17 * k), 0), 100,
                        0, 0, 0, 0);
    ASSERT_EQ(source.GetSize(), 1800);
    for (const GFunc& proto :
         {Make(1, 20), Make(4, 20), Make(5, 20, 2), Make(2, 14), Make(15, 9)}) {
        GFunc f = proto;
        PGraph target, longWay;
        // Both graphs start alike and get the same calendar reset and the same extra point below;
        // they differ only in how the indicator values are added.
        for (PGraph* g : {&target, &longWay})
            g->SetTimeUnit(1, 1);
        for (int i = 0; i < source.GetSize(); ++i) {
            if (i == 760) { // Saturday 25 May, 09:20: its day counts as a weekend again
                for (PGraph* g : {&target, &longWay})
                    g->SetHolidays(nullptr, 96);
            }
            if (i == 1200) {
                for (PGraph* g : {&target, &longWay})
                    g->AddPoint(5.0);
            }
            // The size before the call is the index of the new value, if one is added. While the
            // window is still filling nothing is added, and the second graph must be skipped as
            // well to stay in step.
            const int size = target.GetSize();
            f.AddPoint(source, target, i);
            if (target.GetSize() > size)
                longWay.AddAtStamp(target.GetClose(size), *source.GetPoint(i));
            // Compared after each index, not only at the end, because the weekend days seen build
            // up over time and the reset at 760 would hide an earlier difference.
            ASSERT_EQ(target.GetFirstDate().GetWeekendMask(),
                      longWay.GetFirstDate().GetWeekendMask())
                << proto.GetName() << " at " << i;
        }
        const std::string what = proto.GetName();
        ASSERT_EQ(target.GetSize(), longWay.GetSize()) << what;
        ASSERT_GT(target.GetSize(), 1700) << what;
        for (int j = 0; j < target.GetSize(); ++j) {
            const PObj* p = target.GetPoint(j);
            const PObj* q = longWay.GetPoint(j);
            ASSERT_EQ(p->GetType(), q->GetType()) << what << " at " << j;
            OleDate a, b;
            ASSERT_EQ(p->GetDate(a), q->GetDate(b)) << what << " at " << j;
            ASSERT_EQ(a, b) << what << " at " << j;
            ASSERT_EQ(p->GetVolume(), q->GetVolume()) << what << " at " << j;
        }
        EXPECT_EQ(target.GetLastDateRef(), longWay.GetLastDateRef()) << what;
        EXPECT_EQ(target.FirstPlus(600), longWay.FirstPlus(600)) << what;
    }
}

TEST(IndicatorValues, RunningWindowsMatchTheStatistics) {
    std::vector<Bar> bars = RandomBars(2500, 3);
    for (int k = 1500; k < 1600; ++k) // a flat stretch
        bars[k] = {50, 50, 50, 100};
    auto source = Ticks(bars);
    for (int n : {1, 2, 20, 300}) {
        auto ma = Whole(Make(1, n), *source);
        auto bb = Whole(Make(5, n, 2), *source);
        auto rsi = Whole(Make(2, n), *source);
        auto mfi = Whole(Make(14, n), *source);
        auto diff = Whole(Make(7, n, 7), *source);
        ASSERT_EQ(ma->GetSize(), source->GetSize() - n + 1);
        ASSERT_EQ(mfi->GetSize(), ma->GetSize());
        // The difference starts when the longer window is full: index 6 for n = 1, 2 and index 299
        // for n = 300. The expected value is 50 minus the first average plus the second.
        const int m0 = std::max(n, 7) - 1;
        ASSERT_EQ(diff->GetSize(), source->GetSize() - m0);
        for (int j = 0; j < diff->GetSize(); ++j) {
            const int i = m0 + j;
            EXPECT_NEAR(diff->GetPoint(j)->GetClose(),
                        50 - (source->GetAverage(i - n + 1, n) - source->GetAverage(i - 6, 7)),
                        1e-9)
                << n << " " << j;
        }
        // Value j belongs to source index j + n - 1, so its window starts at source point j.
        for (int j = 0; j < ma->GetSize(); ++j) {
            const int s = j;
            EXPECT_NEAR(ma->GetPoint(j)->GetClose(), source->GetAverage(s, n), 1e-9)
                << n << " " << j;
            // The band gets a wider tolerance than the average because a square root magnifies
            // errors near 0: an error of 1e-14 in a variance of 0 becomes 1e-7.
            EXPECT_NEAR(bb->GetPoint(j)->GetClose(),
                        source->GetAverage(s, n) + 2 * source->GetStd(s, n), 1e-6)
                << n << " " << j;
            EXPECT_NEAR(rsi->GetPoint(j)->GetClose(), source->GetRSI(s, n), 1e-8) << n << " " << j;
            EXPECT_NEAR(mfi->GetPoint(j)->GetClose(), source->GetMFI(s, n), 1e-8) << n << " " << j;
        }
        // Value 1590 - n + 1 = 1571 covers source points 1571 to 1590, wholly inside the flat
        // stretch from 1500 to 1599.
        if (n == 20) {
            // Inside the flat stretch the bands close exactly and RSI has no falls.
            EXPECT_EQ(bb->GetPoint(1590 - n + 1)->GetClose(), 50);
            EXPECT_EQ(rsi->GetPoint(1590 - n + 1)->GetClose(), 100);
        }
    }
}

// An exponential average shows its factor as the two decimals of its period: 12 has 2 / 13 =
// 0.153, hence 12.15, and 26 has 2 / 27 = 0.074, hence 26.07. A fraction in the first period
// replaces it, as in 12.30; for type 8 the second period's fraction does not show, so 26.5 still
// reads 26.07.
TEST(IndicatorNames, EveryType) {
    struct Case {
        GFunc f;
        const char* name;
    } cases[] = {
        {Make(1, 20), "20 Moving Avg"},
        {Make(2, 14), "14 RSI"},
        {Make(3, 10), "10 ROC"},
        {Make(4, 12), "12.15 Exp Moving Avg"},
        {Make(4, 12.3), "12.30 Exp Moving Avg"},
        {Make(4, 12, 0.1), "12.10 Exp Moving Avg"},
        {Make(5, 20, 2), "20,2.000000 BB"},
        {Make(6, 14, 3.7), "14,3 %K"},
        {Make(7, 5, 10), "5,10 Diff Moving Avg"},
        {Make(8, 12, 26), "12.15, 26.07 Diff Exp Moving Avg"},
        {Make(8, 12.5, 26.5), "12.50, 26.07 Diff Exp Moving Avg"},
        {Make(9), "OBV"},
        {Make(10), "Williams's Acc/Dist"},
        {Make(11), ""},
        {Make(12), "AD"},
        {Make(13), "Volume"},
        {Make(14, 14), "14 MFI"},
        {Make(15, 9), "9 MACD"},
        {Make(16, 9), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f.GetName(), c.name);
    // Five parameters exist, numbered 0 to 4. Setting or reading outside that range returns 0.
    GFunc f;
    double v = 0;
    EXPECT_EQ(f.SetParam(4, 1.5), 1);
    EXPECT_EQ(f.GetParam(4, v), 1);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(f.SetParam(5, 1), 0);
    EXPECT_EQ(f.SetParam(-1, 1), 0);
    EXPECT_EQ(f.GetParam(-1, v), 0);
    // A fractional period is cut off, not rounded: 14.9 gives 14.
    EXPECT_EQ(Make(1, 14.9).GetLag(), 14);
}

TEST(IndicatorArchive, FortyFourBytes) {
    GFunc f = Make(5, 20, 2);
    f.SetParam(4, -1.25);
    platform::Archive out;
    f.Serialize(out);
    // The stored form is a 4-byte type followed by five 8-byte parameters, 4 + 5 * 8 = 44 bytes.
    // The unset parameters 2 and 3 are written as zeros, so the size does not depend on what was
    // set.
    std::vector<std::uint8_t> expected = {5, 0, 0, 0};
    for (double d : {20.0, 2.0, 0.0, 0.0, -1.25}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        // Shifting out the lowest byte first builds the expected bytes in the same order on any
        // machine, whatever its own byte order.
        for (int i = 0; i < 8; ++i) // little-endian
            expected.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    EXPECT_EQ(out.Buffer(), expected);
    // An archive built from bytes makes the same Serialize call read instead of write, so both
    // directions must keep one field order.
    platform::Archive in(expected);
    GFunc back;
    back.Serialize(in);
    EXPECT_EQ(back.GetType(), 5u);
    EXPECT_EQ(back.GetName(), f.GetName());
    double v = 0;
    back.GetParam(4, v);
    EXPECT_EQ(v, -1.25);
}

TEST(SeriesStatistics, WindowsAndExtremes) {
    auto g =
        Ticks({{10, 11, 9, 100}, {12, 14, 11.5, 100}, {11, 12, 8, 100}, {13, 13.5, 12.5, 100}});
    EXPECT_EQ(g->GetTrueRange(0, 1), 0);
    EXPECT_EQ(g->GetTrueRange(1, 1), 14 - 10); // previous close below the low
    EXPECT_EQ(g->GetTrueRange(2, 0), 12 - 8);  // previous close within
    EXPECT_EQ(g->GetTrueRange(3, 0), 13.5 - 12.5);
    EXPECT_EQ(g->GetTrueRange(9, 0), 0);
    // A gap up needs the previous high below this low: 11 against 11.5 at index 1 and 12 against
    // 12.5 at index 3. The first point has nothing before it and so has no gap.
    EXPECT_EQ(g->IsGap(0, 1), 0);
    EXPECT_EQ(g->IsGap(0, 0), 0);
    EXPECT_EQ(g->IsGap(1, 1), 1); // 11 below 11.5
    EXPECT_EQ(g->IsGap(3, 1), 1);
    EXPECT_EQ(g->IsGap(2, 0), 0);
    // The count runs back from the index: 9 bars at index 3 cover just the four that exist, and a
    // count of 0 gives -1.
    EXPECT_EQ(g->MaxHL(3, 0, 1), -1);
    EXPECT_EQ(g->MaxHL(3, 4, 1), 14);
    EXPECT_EQ(g->MaxHL(3, 9, 0), 8);
    EXPECT_EQ(g->MaxHL(1, 1, 0), 11.5);
    // A negative count also runs backwards: -2 from index 3 takes bars 3 and 2, so the high of 14
    // at bar 1 is not seen and 13.5 is the answer.
    EXPECT_EQ(g->GetMaxValue(3, -2, 2), 13.5);
    EXPECT_EQ(g->GetMinValue(0, 3, 3), 8);
    EXPECT_EQ(g->GetMaxValue(9, 3, 2), 0);
    double high = 0, low = 0;
    EXPECT_EQ(g->GetKValues(1, 2, high, low), 12);
    EXPECT_EQ(high, 14);
    EXPECT_EQ(low, 8);
    EXPECT_DOUBLE_EQ(g->GetK(1, 3, 1), (13 - 8) * 100.0 / (14 - 8));
    EXPECT_EQ(PGraph::GetMax(-1, 3, 1), 3);
    EXPECT_EQ(PGraph::GetMax(4, 3, 1), 4);
    EXPECT_EQ(PGraph::GetMax(4, 3, 0), 3);
    EXPECT_EQ(g->GetHL(9, 1), -1);
    double mean = 0;
    // The deviation divides by the number of points: closes 10, 12, 11, 13 have mean 11.5 and
    // squared distances adding to 5, so the variance is 5 / 4 = 1.25. The mean comes back through
    // the argument.
    EXPECT_DOUBLE_EQ(g->GetStd(mean), std::sqrt(1.25));
    EXPECT_EQ(mean, 11.5);
    EXPECT_DOUBLE_EQ(g->GetAverage(1, 2), 11.5);
    EXPECT_EQ(g->GetAverage(3, 5), 13); // only the points that exist
    EXPECT_EQ(g->GetAverage(9, 2), 0);
    EXPECT_EQ(g->GetAverage(0, 0), 0);
    // Counts the rises in a row at the end: 11 to 13 is one, and the fall from 12 to 11 before it
    // ends the run.
    EXPECT_EQ(g->Increase(), 1);
    EXPECT_EQ(g->GetMACD(0, 3), 0);

    // An empty series gives 0 for the averages and deviations but 100 for RSI, the same value as a
    // series without falls.
    PGraph empty;
    EXPECT_EQ(empty.GetAvg(), 0);
    EXPECT_EQ(empty.GetStd(mean), 0);
    EXPECT_EQ(empty.GetStd(0, 3), 0);
    EXPECT_EQ(empty.GetRSI(0, 3), 100);
    EXPECT_EQ(empty.Increase(), 0);
}

TEST(SeriesStatistics, CorrelationLiquidityAbove) {
    auto a = Closes({1, 2, 3, 4});
    auto b = Closes({2, 4, 6, 8});
    auto c = Closes({4, 3, 2, 1});
    auto flat = Closes({5, 5, 5, 5});
    EXPECT_NEAR(a->GetCorr(b.get()), 1, 1e-12);
    EXPECT_NEAR(a->GetCorr(c.get()), -1, 1e-12);
    // A series that never moves has no deviation to divide by, so its correlation is reported as
    // 0.
    EXPECT_EQ(a->GetCorr(flat.get()), 0);
    EXPECT_EQ(a->GetCorr(nullptr), 0);
    EXPECT_EQ(a->Above(c.get(), 0, 0), 2); // 1 <= 4, 2 <= 3, then 3 > 2
    EXPECT_EQ(c->Above(a.get(), 0, 0), 0);
    EXPECT_EQ(a->Increase(), 3);

    // Liquidity is the mean of (high - low) / close in percent from the given stamp on: (11 - 9) /
    // 10 and (22 - 18) / 20 are both 0.2, giving 20. Bars with a close of 0 are skipped, and 0 is
    // returned when no bar is left.
    auto bars = Ticks({{10, 11, 9, 1}, {0, 1, 0, 1}, {20, 22, 18, 1}});
    EXPECT_DOUBLE_EQ(bars->Liquidity(TickStamp(0)),
                     (0.2 + 0.2) / 2 * 100); // the close of 0 left out
    EXPECT_DOUBLE_EQ(bars->Liquidity(TickStamp(2)), 20);
    EXPECT_EQ(bars->Liquidity(TickStamp(7)), 0);
    auto zeros = Ticks({{0, 1, 0, 1}});
    EXPECT_EQ(zeros->Liquidity(TickStamp(0)), 0);
}

// Traces a simulated deal: 100 bought at 10, another 100 at 8 after the fall, so the average is 9,
// and all 200 sold at 20 for 200 * (20 - 9) = 2200.
TEST(SeriesStatistics, DealSimulation) {
    auto g = std::make_unique<PGraph>();
    g->SetTimeUnit(5, 1);
    g->AddPoint(10, OleDate(2024, 5, 13), 0, 0, 0, 0, 0);
    g->AddPoint(8, OleDate(2024, 5, 14), 0, 0, 0, 0, 0);
    g->AddPoint(20, OleDate(2024, 5, 15), 0, 0, 0, 0, 0);
    int days = -1;
    // The -1 values cannot be mistaken for results, so the 0 days checked after the first call
    // shows that the call wrote them.
    double percent = -1, factor = -1;
    EXPECT_EQ(g->GenerateDeals(OleDate(2024, 5, 16), 100, 1, &days, &percent, &factor),
              "No Data on this day");
    EXPECT_EQ(days, 0);
    const std::string text =
        g->GenerateDeals(OleDate(2024, 5, 13), 100, 1, &days, &percent, &factor);
    EXPECT_EQ(text,
              "On 13/05/2024 Buy 100 At 10.00 Old Avg 0.00 Total worth 1000.00\r\n"
              "On 14/05/2024 Buy 100 At 8.00 Old Avg 10.00 Total worth 1800.00\r\n"
              "On 15/05/2024 Sell -200 At 20.00 Old Avg 9.00 Profit 2200.00 pc = 22305.56\r\n");
    // The yield is annualised: 11 / 9 over 2 days times 365 / 2, about 223.06 as a fraction, which
    // the text prints times 100. The factor 1.8 is the total spent, 1800, over the first purchase
    // of 1000.
    EXPECT_EQ(days, 2);
    EXPECT_DOUBLE_EQ(percent, 11.0 / 9 * 365 / 2);
    EXPECT_DOUBLE_EQ(factor, 1.8);
    // A step of 0 buys nothing more and divides by nothing.
    const std::string noStep =
        g->GenerateDeals(OleDate(2024, 5, 13), 100, 0, &days, &percent, &factor);
    EXPECT_EQ(noStep.find("Buy 100 At 8.00"), std::string::npos);
    EXPECT_EQ(days, 2);
    // Without a start date the simulation runs once from each day and prints a line for each.
    // Starting on the last day leaves nothing to follow, so its line holds zeros.
    const std::string all = g->GenerateDeals(1);
    EXPECT_EQ(all.substr(0, all.find("\r\n")), "13052024 pc = 22305.56, span = 2, Factor = 1.80");
    EXPECT_NE(all.find("15052024 pc = 0.00, span = 0, Factor = 0.00"), std::string::npos);
}
