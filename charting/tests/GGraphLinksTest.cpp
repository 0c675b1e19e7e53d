/*
 * Checks how a graph converts between horizontal units, dates, values and pixel rows, how it
 * describes the point under the mouse, and how an indicator graph stays tied to its source. Daily
 * supplies series with predictable closes, and Owner plays the pane that gives out ids and looks
 * graphs up. Conversions that involve rows need MakeFactor first, which the tests call once
 * margins are set. The last test covers the search for a font size that fits a given height.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "charting/ChartHelpers.h"
#include "charting/GGraph.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"
#include "series/GFunc.h"

using namespace vantrel;

namespace {

// Daily closes from Monday 2024-05-13 on, on the trading days of the default calendar.
plintar::PGraph* Daily(int count) {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitDays, 1);
    platform::OleDate day(2024, 5, 13);
    for (int i = 0; i < count; ++i) {
        s->AddPoint(100 + i, day, 10, 100 + i, 101 + i, 99 + i, 0);
        // The next day is sought with the calendar of the series itself, through its first date,
        // so a point has to be added before this loop runs. Friday and Saturday are skipped:
        // Thursday the 16th is followed by Sunday the 19th.
        do
            day = day + platform::OleDateSpan(1.0);
        while (s->GetFirstDate().IsWeekend(day));
    }
    return s;
}

// A pane stand-in that hands out ids and finds one graph.
struct Owner : GraphOwner {
    PaneRect rect{0, 0, 399, 199};
    GGraph* known = nullptr;
    // Raised before use, so the first id handed out is 41, which the link test expects.
    int nextId = 40;
    PaneRect GraphClientRect() const override { return rect; }
    void RepaintAll() override {}
    int NewGraphID() override { return ++nextId; }
    GGraph* FindGraph(int gid) override {
        return known && known->GetGid() == gid ? known : nullptr;
    }
};

TEST(GraphUnits, DatesAndUnitsBothWaysWithTheLag) {
    GGraph g;
    // Without a series there is no start to count from: the date is either invalid or 0, and a
    // date maps to unit 0.
    EXPECT_FALSE(g.DateFromX(3).IsValid() && g.DateFromX(3).Value() != 0);
    EXPECT_EQ(g.XFromDate(platform::OleDate(2024, 5, 13)), 0);
    g.AddGraphWatch(Daily(10));
    const platform::OleDate first(2024, 5, 13);
    EXPECT_EQ(g.DateFromX(0), first);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(g.XFromDate(g.DateFromX(k)), k) << k;
    // Two trading days on from Monday is Wednesday; Thursday's next is Sunday.
    EXPECT_EQ(g.DateFromX(2), platform::OleDate(2024, 5, 15));
    EXPECT_EQ(g.DateFromX(4), platform::OleDate(2024, 5, 19));
    // The third argument is the lag. It moves the first date from unit 0 to unit 3 and adds 3 to
    // the span, which becomes 13.
    g.SetMargins(60, 40, 3, 0);
    EXPECT_EQ(g.DateFromX(3), first);
    EXPECT_EQ(g.XFromDate(first), 3);
    double value = 0;
    g.MakeFactor(PaneRect{0, 0, 399, 199});
    EXPECT_EQ(g.PositionToValue(5, 0, value), g.DateFromX(5));
    EXPECT_DOUBLE_EQ(value, g.Y2Value(0));
    int y = 0;
    EXPECT_EQ(g.ValueToPosition(first, g.GetMinVal(), y), 3);
    // Rows count up from the minimum, so the lowest value sits at 0.
    EXPECT_EQ(y, 0);
    EXPECT_EQ(g.GetSpan(), 10 + 3);
}

TEST(GraphUnits, TickStringsFromTheGraphsStart) {
    GGraph none;
    std::string text = "kept";
    EXPECT_EQ(none.GetTickString(5, 0, text), 0);
    EXPECT_EQ(text, "kept");
    GGraph g;
    g.AddGraphWatch(Daily(30));
    plintar::TradeDate start = g.GetPGraph()->GetFirstDate();
    // The labels are expected to be those of the first date with its time of day cleared, so the
    // comparison starts from the same value.
    start.ResetTime();
    for (int i = 0; i < 4; ++i) {
        std::string mine, direct;
        const int answer = g.GetTickString(5, i, mine);
        EXPECT_EQ(answer, start.GetTickString(5, i, direct)) << i;
        EXPECT_EQ(mine, direct) << i;
        EXPECT_FALSE(mine.empty()) << i;
    }
    // The first label, at the axis's left edge, names the first day shown.
    EXPECT_EQ(g.GetTickString(5, 0, text), 1);
    EXPECT_EQ(text, "13May24");
    EXPECT_EQ(g.GetTickString(31, 0, text), 1);
    EXPECT_EQ(text, "May24");
}

TEST(GraphDescription, NearestPointWithinFivePixels) {
    GGraph g;
    g.AddGraphWatch(Daily(5));
    g.SetMargins(60, 40, 0, 0);
    g.SetHRez(10);
    std::string text;
    // Three kinds of answer: 0 when the graph has no factor, -1 when no point is near, otherwise
    // the point's number counted from 1. Point 2 below therefore answers 3. A distance of 3 rows
    // still hits, 6 does not.
    EXPECT_EQ(g.GetDescription(80, 50, 400, 200, text), 0); // no factor yet
    const PaneRect rect{0, 0, 400, 200};
    g.MakeFactor(rect);
    g.SetStyle(GGraph::Curve);
    const int x = g.XOfPoint(2);
    const int row = g.RowOf(g.GetPGraph()->GetClose(2), rect);
    EXPECT_EQ(g.GetDescription(x, row + 3, 400, 200, text), 3);
    std::string expected;
    g.GetPGraph()->GetDescription(expected, g.GetPGraph()->GetPoint(2L));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(g.GetDescription(x, row + 6, 400, 200, text), -1);
    EXPECT_EQ(g.GetDescription(10, row, 400, 200, text), -1); // left of the first unit
}

TEST(GraphLinks, FillFromASourceAndRelinkAfterLoading) {
    Owner owner;
    GGraph source;
    source.AddGraphWatch(Daily(12));
    source.GetPGraph()->SetGid(7);
    plintar::GFunc ma;
    ma.SetType(plintar::IndMovingAverage);
    ma.SetParam(0, 3);
    GGraph indicator;
    indicator.SetOwner(&owner);
    // A missing source and the graph itself are both refused with 0, and the same indicator can
    // still be filled afterwards.
    EXPECT_EQ(indicator.FillGraph(nullptr, &ma, 1), 0);
    EXPECT_EQ(indicator.FillGraph(&indicator, &ma, 1), 0);
    EXPECT_NE(indicator.FillGraph(&source, &ma, 1), 0);
    EXPECT_EQ(indicator.GetMainGraph(), &source);
    EXPECT_EQ(indicator.GetGid(), 41);
    // An average over 3 points has no value for the first two, so 12 closes leave 10. The first is
    // (100 + 101 + 102) / 3 = 101.
    EXPECT_EQ(indicator.GetPGraph()->GetSize(), 12 - 3 + 1);
    EXPECT_DOUBLE_EQ(indicator.GetPGraph()->GetClose(0), 101);
    // Following: the next source point reaches the indicator.
    source.GetPGraph()->AddPoint(112, platform::OleDate(2024, 6, 2), 10, 112, 113, 111, 0);
    EXPECT_EQ(indicator.GetPGraph()->GetSize(), 11);

    // A loaded graph whose series names a parent id is refilled from that graph, through the
    // indicator its series definition keeps.
    platform::Archive out;
    indicator.Serialize(out);
    GGraph loaded;
    platform::Archive in(out.Buffer());
    loaded.Serialize(in);
    // 7 is the id given to the source's series above. The owner must know the source before
    // MakeLinks runs, since the parent is found through FindGraph; the indicator function itself
    // is not passed again.
    loaded.GetPGraph()->SetPid(7);
    owner.known = &source;
    EXPECT_EQ(loaded.MakeLinks(&owner), 1);
    EXPECT_EQ(loaded.GetMainGraph(), &source);
    EXPECT_EQ(loaded.GetPGraph()->GetSize(), indicator.GetPGraph()->GetSize());
    EXPECT_DOUBLE_EQ(loaded.GetPGraph()->GetClose(0), 101);
}

TEST(FitFont, LargestSizeWhoseLetterFits) {
    platform::gui::EnsureApplication();
    QImage image(10, 10, QImage::Format_RGB32);
    platform::gui::DC dc(&image);
    EXPECT_EQ(FitFontSize(dc, "Arial", 0), 0);
    // A height that is not a number gets the same answer as 0: no size fits.
    EXPECT_EQ(FitFontSize(dc, "Arial", std::nan("")), 0);
    EXPECT_EQ(FitFontSize(dc, "Arial", 1e300), 10000); // bounded
    const int fit = FitFontSize(dc, "Arial", 30);
    ASSERT_GT(fit, 0);
    QFont font("Arial");
    // Sizes are in tenths of a point, hence the division by 10.
    font.setPointSizeF(fit / 10.0);
    EXPECT_LE(QFontMetrics(font, &image).height(), 30);
    // One full point larger must break the limit in height or in the width of the letter, which
    // shows that the size found is close to the largest possible.
    font.setPointSizeF(fit / 10.0 + 1);
    const QFontMetrics next(font, &image);
    EXPECT_TRUE(next.height() > 30 || next.horizontalAdvance('A') > 30);
    EXPECT_GT(FitFontSize(dc, "Arial", 60), fit);
}

} // namespace
