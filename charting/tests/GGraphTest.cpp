#include "charting/GGraph.h"

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A pane stand-in: a fixed client rectangle and a count of full repaints.
struct RecordingOwner : GraphOwner {
    PaneRect rect{0, 0, 399, 208};
    int repaints = 0;
    PaneRect GraphClientRect() const override { return rect; }
    void RepaintAll() override { ++repaints; }
};

// Counts what the graph tells its own watchers.
struct EventLog {
    int inserts = 0, scales = 0, cleared = 0;
    static int On(long, unsigned long event, void* context, void*, void*, void*) {
        auto* log = static_cast<EventLog*>(context);
        if (event == kelmora::WatchInsert)
            ++log->inserts;
        if (event == kelmora::WatchScale)
            ++log->scales;
        if (event == kelmora::WatchCleared)
            ++log->cleared;
        return 0;
    }
};

plintar::PGraph* Series(std::initializer_list<double> closes) {
    auto* s = new plintar::PGraph;
    for (double c : closes)
        s->AddPoint(c);
    return s;
}

TEST(GGraph, DefaultsAndLineWidthSteps) {
    GGraph g;
    EXPECT_EQ(g.GetStyle(), 2u);
    EXPECT_EQ(g.GetColor(), 0xFF0000u);
    EXPECT_EQ(g.GetValue(15, 0), 1);
    EXPECT_EQ(g.GetLimits(), 0x11);
    EXPECT_EQ(g.GetLag(), 0);
    EXPECT_EQ(g.GetValue(29, 0), 1);
    EXPECT_EQ(g.GetValue(99, 0), 0);

    RecordingOwner owner;
    g.SetOwner(&owner);
    const struct {
        long set;
        int width;
        int repaints;
    } steps[] = {{-2, 1, 0}, {6, 6, 1}, {-1, 6, 1}, {0, 6, 1}, {-2, 5, 2}, {5, 5, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(g.SetValue(15, s.set), 0);
        EXPECT_EQ(g.GetValue(15, 0), s.width) << s.set;
        EXPECT_EQ(owner.repaints, s.repaints) << s.set;
    }
    g.SetValue(4, 0); // the current back colour: nothing to repaint
    EXPECT_EQ(owner.repaints, 2);
    g.SetValue(4, 0xFF0000); // equal to the line colour, still stored
    EXPECT_EQ(g.GetValue(4, 0), 0xFF0000);
    EXPECT_EQ(owner.repaints, 3);
}

TEST(GGraph, FixedLimitsStayOnLaterPoints) {
    GGraph g;
    g.AddGraphWatch(Series({10, 20, 30}));
    g.SetMaxVal(100);
    EXPECT_EQ(g.GetLimits(), 0x12);
    g.SetMinVal(0);
    EXPECT_EQ(g.GetLimits(), 0x22);
    g.GetPGraph()->AddPoint(500);
    g.MakeFactor({0, 0, 399, 208});
    EXPECT_EQ(g.GetMaxVal(), 100);
    EXPECT_EQ(g.GetMinVal(), 0);
}

TEST(GGraph, FactorWidensForDependentsAndHistogramIsSymmetric) {
    GGraph main, dependent;
    main.AddGraphWatch(Series({10, 20, 30}));
    dependent.AddGraphWatch(Series({5, 45, 20}));
    EventLog log;
    main.GetWatcher().Add(1, &EventLog::On, &log);
    main.MakeFactor({0, 0, 399, 208});
    const double alone = main.GetMaxVal();
    EXPECT_EQ(log.scales, 1);
    ASSERT_EQ(main.AddDependent(&dependent), 1);
    EXPECT_EQ(main.AddDependent(nullptr), 0);
    main.MakeFactor({0, 0, 399, 208});
    EXPECT_GE(main.GetMaxVal(), 45);
    EXPECT_LE(main.GetMinVal(), 5);
    EXPECT_GT(main.GetMaxVal(), alone);
    EXPECT_EQ(log.scales, 2);
    main.MakeFactor({0, 0, 399, 208}); // same limits: no event
    EXPECT_EQ(log.scales, 2);
    EXPECT_EQ(main.RemoveDependent(&dependent), 1);
    EXPECT_EQ(main.RemoveDependent(&dependent), 0);

    GGraph histogram;
    histogram.SetStyle(GGraph::Histogram);
    histogram.AddGraphWatch(Series({-3, 8}));
    histogram.MakeFactor({0, 0, 399, 208});
    EXPECT_DOUBLE_EQ(histogram.GetMaxVal(), 8);
    EXPECT_DOUBLE_EQ(histogram.GetMinVal(), -8);
}

TEST(GGraph, PointEventsRescaleOnlyOutsideTheLimits) {
    RecordingOwner owner;
    GGraph g;
    g.SetOwner(&owner);
    g.AddGraphWatch(Series({10, 20, 30}));
    EventLog log;
    g.GetWatcher().Add(1, &EventLog::On, &log);
    g.MakeFactor(owner.rect);
    const double max = g.GetMaxVal();

    g.GetPGraph()->AddPoint(25); // inside: factor made again at once, no full repaint
    EXPECT_EQ(owner.repaints, 0);
    EXPECT_NE(g.GetYFactor(), 0);
    EXPECT_EQ(g.GetFactorCount(), 4);
    EXPECT_EQ(log.inserts, 1);

    g.GetPGraph()->AddPoint(max * 10); // outside: reset and full repaint
    EXPECT_EQ(owner.repaints, 1);
    EXPECT_EQ(g.GetYFactor(), 0);
    EXPECT_EQ(log.inserts, 2);

    g.GetPGraph()->RemoveAll();
    EXPECT_EQ(g.GetFactorCount(), 0);
    EXPECT_EQ(owner.repaints, 2);
    EXPECT_EQ(log.cleared, 1);
}

TEST(GGraph, ValueRowRoundTripsInEveryMode) {
    const struct {
        int linear, percent;
        std::initializer_list<double> closes;
    } modes[] = {{1, 0, {10, 50, 90}}, {0, 0, {10, 500, 9000}}, {1, 1, {40, 50, 60}}};
    for (const auto& mode : modes) {
        GGraph g;
        g.AddGraphWatch(Series(mode.closes));
        g.SetScale(mode.linear, 0);
        g.SetScale(mode.percent, 1);
        g.MakeFactor({0, 0, 399, 208});
        ASSERT_GT(g.GetYFactor(), 0);
        for (double v : mode.closes) {
            const double y = g.Value2Y(v);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, 208 - 5 - 9 + 1e-9);
            EXPECT_NEAR(g.Y2Value(y), v, 1e-9 * std::fabs(v)) << mode.linear << mode.percent;
        }
    }
}

// Degenerate scales: every factor and row is finite.
TEST(GGraph, DegenerateScalesStayFinite) {
    GGraph log; // a logarithmic scale over values at or below 1
    log.AddGraphWatch(Series({-0.5, 0.2, 0.8}));
    log.SetScale(0, 0);
    log.MakeFactor({0, 0, 399, 208});
    EXPECT_TRUE(std::isfinite(log.GetYFactor()));
    EXPECT_GT(log.GetYFactor(), 0);
    EXPECT_TRUE(std::isfinite(log.Value2Y(-0.5)));

    GGraph logMixed; // logarithmic with values below the floor of 1: row 0
    logMixed.AddGraphWatch(Series({0.5, 100, 1000}));
    logMixed.SetScale(0, 0);
    logMixed.MakeFactor({0, 0, 399, 208});
    EXPECT_EQ(logMixed.Value2Y(0.5), 0);
    EXPECT_EQ(logMixed.Value2Y(-7), 0);

    GGraph percent; // a reference close of 0
    percent.AddGraphWatch(Series({0, 1, -2}));
    percent.SetScale(1, 1);
    percent.MakeFactor({0, 0, 399, 208});
    EXPECT_TRUE(std::isfinite(percent.GetMaxVal()) && std::isfinite(percent.GetMinVal()));
    EXPECT_EQ(percent.ValueToPercent(5), 0);

    GGraph equal; // equal fixed limits in a pane dragged small
    equal.AddGraphWatch(Series({5, 5}));
    equal.SetMaxVal(5);
    equal.SetMinVal(5);
    equal.MakeFactor({0, 0, 399, 3});
    EXPECT_GT(equal.GetYFactor(), 0);
    EXPECT_TRUE(std::isfinite(equal.Value2Y(1e300)));
    EXPECT_EQ(equal.RowOf(1e300, {0, 0, 399, 3}), std::numeric_limits<int>::min());

    GGraph flat; // a constant series
    flat.AddGraphWatch(Series({7, 7, 7}));
    flat.MakeFactor({0, 0, 399, 208});
    EXPECT_GT(flat.GetMaxVal(), flat.GetMinVal());
    EXPECT_GT(flat.GetYFactor(), 0);
}

TEST(GGraph, XAndHitTest) {
    GGraph g;
    g.AddGraphWatch(Series({10, 20, 30, 40}));
    EXPECT_EQ(g.SeqFromX(20, 0), -1); // no factor yet
    g.SetHRez(0);                     // counts as 1
    EXPECT_EQ(g.GetHRez(), 1);
    g.SetHRez(5);
    g.MakeFactor({0, 0, 399, 208});
    const struct { int seq, x; } xs[] = {{0, 5}, {1, 10}, {3, 20}};
    for (const auto& c : xs) {
        EXPECT_EQ(g.XFromSeq(c.seq), c.x);
        EXPECT_EQ(g.SeqFromX(c.x, 0), c.seq);
    }
    EXPECT_EQ(g.XFromSeq(9), -1);
    EXPECT_EQ(g.SeqFromX(2, 0), -1);
    const PaneRect rect{0, 0, 399, 208};
    int distance = -1;
    const int row = g.RowOf(20, rect);
    EXPECT_EQ(g.OnPoint(1, row + 2, rect, 3, &distance), 1);
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(g.OnPoint(1, row + 9, rect, 3, &distance), 0);
}

} // namespace

namespace {

// Limits kept between factors follow a last point that a tick merged into, and equal those
// of a graph that sees the same points for the first time.
TEST(GGraph, KeptExtremesFollowAMergedLastPoint) {
    auto* s = new plintar::PGraph;
    s->SetTimeUnit(plintar::UnitDays, 1);
    s->SetCloseType(plintar::CloseLast);
    GGraph g;
    g.AddGraphWatch(s);
    const PaneRect rect{0, 0, 399, 208};
    const struct {
        double close;
        int day, hour;
    } ticks[] = {{10, 12, 10}, {14, 13, 10}, {90, 14, 10}, {20, 14, 11}, {12, 15, 10}};
    for (const auto& t : ticks) {
        s->AddPoint(t.close, platform::OleDate(2024, 5, t.day, t.hour, 0, 0), 0, 0, 0, 0, 0);
        g.MakeFactor(rect);
        GGraph fresh;
        auto* copy = new plintar::PGraph;
        for (int i = 0; i < s->GetSize(); ++i)
            copy->AddPoint(s->GetClose(i));
        fresh.AddGraphWatch(copy);
        fresh.MakeFactor(rect);
        EXPECT_EQ(g.GetMaxVal(), fresh.GetMaxVal()) << t.close;
        EXPECT_EQ(g.GetMinVal(), fresh.GetMinVal()) << t.close;
    }
    EXPECT_EQ(s->GetSize(), 4); // the 11 o'clock tick merged
    EXPECT_LT(g.GetMaxVal(), 90);
}

} // namespace

namespace {

// A graph scrolled to its last points and rescaled (as a point outside its limits does) takes
// the scale of the points in sight, not of its first ones, and keeps it while nothing changes.
TEST(GGraph, ARescaledGraphTakesTheScaleOfThePointsInSight) {
    auto* s = new plintar::PGraph;
    for (int i = 0; i < 300; ++i)
        s->AddPoint(i < 100 ? 100 + i % 7 : 10 + i % 5);
    GGraph g;
    g.SetHRez(5);
    g.AddGraphWatch(s);
    const PaneRect rect{0, 0, 399, 208};
    const int xShift = -5 * 220; // the last 80 points in sight
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first paint" : "after a rescale");
        if (pass == 1)
            g.Reset(nullptr);
        for (int paint = 0; paint < 2; ++paint) {
            EXPECT_EQ(g.ScaleToSight(rect, xShift), 220);
            EXPECT_LT(g.GetMaxVal(), 20);
            EXPECT_GE(g.GetMaxVal(), 14);
            EXPECT_LE(g.GetMinVal(), 10);
        }
    }
}

} // namespace
