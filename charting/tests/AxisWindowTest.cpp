/*
 * Drives chart axes, the readout box, the plain plot and the cursor resources through real widgets
 * and checks positions, labels and sizes as numbers. The axis tests mostly show a series in a
 * pane, take the axis from that pane and then change it through SetHRez or SetLimits. Painting is
 * what fills the time axis's labels, so tests that read Labels() show the view and grab it first.
 * The expected tick numbers hold only for the test screen's pixel and millimetre size.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "charting/ChartCursors.h"
#include "charting/GAxis.h"
#include "charting/Info.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/Archive.h"
#include "platform/gui/Resources.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

class AxisWindow : public PaneOnStub {
protected:
    void SetUp() override { MakePane(800, 500, 400); }
};

// 1024 pixels over 270 mm: 113 pixels per 30 mm, so 113 units per tick at HRez 1 and 22 at 5.
TEST_F(AxisWindow, XTicksOnTheFixedScreen) {
    pane->ShowGraph(Closes(std::vector<double>(300, 1.0))); // span 300
    GAxis* x = pane->GetXAxis();
    // The count is the span over the units, rounded up: 300 / 113 gives 3 and 300 / 22 gives 14.
    // The last tick can therefore stand past the data.
    const struct { int hRez, units, count; } cases[] = {{1, 113, 3}, {5, 22, 14}};
    for (const auto& c : cases) {
        x->SetHRez(c.hRez);
        EXPECT_EQ(x->m_TickUnits, c.units) << c.hRez;
        // A tick marks the last unit of its group, hence the minus 1, and 60 is the pane's offset.
        // At HRez 1 the first two ticks are at 172 and 285, at HRez 5 at 165 and 275.
        EXPECT_EQ(x->GetTick(0), (c.units - 1) * c.hRez + 60) << c.hRez;
        EXPECT_EQ(x->GetTick(1), (2 * c.units - 1) * c.hRez + 60) << c.hRez;
        EXPECT_NE(x->GetTick(c.count - 1), -1) << c.hRez;
        EXPECT_EQ(x->GetTick(c.count), -1) << c.hRez;
        EXPECT_EQ(x->GetTick(-1), -1) << c.hRez;
    }
    // Without graphs the pane answers no ticks.
    XWnd empty;
    empty.Create(view.get(), QRect(0, 0, 800, 100), 201);
    EXPECT_EQ(empty.GetXAxis()->GetTick(0), -1);
}

TEST_F(AxisWindow, LabelCacheFilledByPaintingAndEmptiedBySetHRez) {
    plintar::PGraph* s = DailyBars(std::vector<Bar>(400, Bar{10, 12, 9, 11, 100}));
    pane->ShowGraph(s);
    view->show();
    GAxis* x = pane->GetXAxis();
    GrabWindow(view.get()); // paints the axis, which asks the pane for its labels
    int cached = 0;
    for (const std::string& l : x->Labels())
        cached += !l.empty();
    // Without this check the comparison after SetHRez would also pass on a cache that was never
    // filled.
    EXPECT_GT(cached, 0);
    x->SetHRez(2);
    // The cache keeps its 50 slots and only their texts go, because a label belongs to a tick
    // whose date changes with the resolution.
    EXPECT_EQ(x->Labels(), std::vector<std::string>(50));
}

TEST_F(AxisWindow, APaintAsksOnlyForTheLabelsInSight) {
    // 200,000 bars at 113 per tick: about 1,770 ticks, of which a few fit the 800 pixels.
    plintar::PGraph* s = DailyBars(std::vector<Bar>(200000, Bar{10, 12, 9, 11, 100}));
    pane->ShowGraph(s);
    view->show();
    GAxis* x = pane->GetXAxis();
    GrabWindow(view.get());
    // Tick 1000 lies at 1001 * 113 - 1 + 60 = 113172, far off the window. This proves the ticks
    // exist there, so the small label count below comes from painting only the visible strip.
    ASSERT_GT(x->GetTick(1000), 0);
    int cached = 0;
    for (const std::string& l : x->Labels())
        cached += !l.empty();
    EXPECT_GT(cached, 0);
    EXPECT_LT(cached, 30);
}

// The ticks within a strip are those whose GetTick lies in it, at every resolution.
TEST_F(AxisWindow, TheTicksWithinAStripAreTheOnesGetTickPlacesThere) {
    pane->ShowGraph(Closes(std::vector<double>(3000, 1.0)));
    GAxis* x = pane->GetXAxis();
    // At HRez 1 the first tick is at 172: one strip is exactly that pixel, the next starts just
    // after it and holds ticks 1 and 2 at 285 and 398. The first two strips end before any tick
    // and the last starts past the data even at HRez 7, so they test the empty answer.
    const struct {
        int from, to;
    } strips[] = {{-500, -1}, {0, 59},      {0, 800},      {172, 172},
                  {173, 400}, {1000, 2500}, {90000, 99999}};
    for (int hRez : {1, 3, 7}) {
        x->SetHRez(hRez);
        for (const auto& s : strips) {
            // Walking all ticks through GetTick is slow but independent of XTicksWithin. A want0
            // still at -1 after the walk means the strip holds no tick.
            int want0 = -1, want1 = -2;
            for (int i = 0; x->GetTick(i) != -1; ++i) {
                const int at = x->GetTick(i);
                if (at >= s.from && at <= s.to) {
                    if (want0 < 0)
                        want0 = i;
                    want1 = i;
                }
            }
            int first = 0, last = 0;
            x->XTicksWithin(s.from, s.to, first, last);
            if (want0 < 0) {
                // An empty strip is reported as first greater than last. Both start at 0, so a
                // call that left them untouched would fail here.
                EXPECT_GT(first, last) << hRez << " " << s.from << ".." << s.to;
            } else {
                EXPECT_EQ(first, want0) << hRez << " " << s.from << ".." << s.to;
                EXPECT_EQ(last, want1) << hRez << " " << s.from << ".." << s.to;
            }
        }
    }
}

// The label at the axis's left edge names the first day of the data, not the day before.
TEST_F(AxisWindow, TheFirstLabelIsTheFirstDay) {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitDays, 1);
    platform::OleDate day(2024, 1, 1);
    // The first bar falls on the first day of a month and year, so a label taken one day early
    // would read Dec23 and not Jan24.
    for (int i = 0; i < 400; ++i, day = day + platform::OleDateSpan(1.0))
        s->AddPoint(11, day, 100, 10, 12, 9, 0);
    pane->ShowGraph(s);
    view->show();
    const QImage shot = GrabWindow(view.get()); // paints the axis and fills its labels
    // The picture is saved only when the variable is set; the checks below do not depend on it.
    if (const char* dir = std::getenv("QEB_TEST_PNG_DIR"))
        shot.save(QString::fromUtf8(dir) + "/first-axis-label.png");
    const std::vector<std::string> labels = pane->GetXAxis()->Labels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "Jan24");
}

TEST_F(AxisWindow, YLabelsDivisionsAndExponent) {
    GAxis* y = pane->GetYAxis();
    EXPECT_TRUE(y->YLabels().empty()); // a maximum of 0 draws ticks without labels
    y->SetLimits(100, 0, 0);
    EXPECT_EQ(y->YLabels(), (std::vector<std::string>{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(y->ExponentText(), "");
    // The third argument is a power of ten taken out of the limits: 100000 is kept as 100 and the
    // axis shows x1000 beside its labels.
    y->SetLimits(100000, 25000, 3);
    EXPECT_EQ(y->m_MaxVal, 100);
    EXPECT_EQ(y->ExponentText(), "x1000");
    // A locked axis answers 0 and keeps its limits, so the maximum stays 100.
    y->m_Locked = 1;
    EXPECT_EQ(y->SetLimits(5, 1, 0), 0);
    EXPECT_EQ(y->m_MaxVal, 100);
    // Ticks: -1 divisions, -2 spacing, -3 bottom, then the rows upward.
    const int bottom = y->height() - 1;
    EXPECT_EQ(y->GetTick(-1), 4);
    // The spacing is an integer division, so the top row can land a few pixels below 9. With a
    // bottom of 211 the spacing is 202 / 4 = 50 and row 4 is at 11.
    EXPECT_EQ(y->GetTick(-2), (bottom - 9) / 4);
    EXPECT_EQ(y->GetTick(-3), bottom);
    EXPECT_EQ(y->GetTick(4), bottom - 4 * ((bottom - 9) / 4));
    // Four divisions have five rows, 0 to 4, so row 5 is the first without a position.
    EXPECT_EQ(y->GetTick(5), -1);
    EXPECT_EQ(y->SetType(3), 0);
    EXPECT_EQ(y->GetType(), 2);
}

TEST_F(AxisWindow, AddedPointsOfferTheirDatesToTheXAxis) {
    GGraph* g = pane->ShowGraph(DailyBars({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 100}}));
    plintar::PGraph* s = g->GetPGraph();
    // The point goes into the series, not the pane, and still reaches the axis. The two bars
    // present when the graph was shown do not set the first date; this point does, and later ones
    // move only the last.
    s->AddPoint(13, platform::OleDate(2024, 5, 20), 100, 12, 14, 11, 0);
    GAxis* x = pane->GetXAxis();
    EXPECT_EQ(x->m_Dates.first, platform::OleDate(2024, 5, 20));
    EXPECT_EQ(x->m_Dates.last, platform::OleDate(2024, 5, 20));
    s->AddPoint(14, platform::OleDate(2024, 5, 21), 100, 12, 14, 11, 0);
    EXPECT_EQ(x->m_Dates.last, platform::OleDate(2024, 5, 21));
    EXPECT_EQ(x->m_Dates.first, platform::OleDate(2024, 5, 20));
}

TEST(ReadoutBox, TextRepaintsOnlyWhenItChangesAndHidingForgetsThePlace) {
    EnsureApplication();
    ViewStub view(400, 300);
    Info box(&view);
    box.resize(100, 50);
    box.SetText("A");
    // Counted after the first text, so repaints caused by creating and sizing the box do not
    // matter.
    const int once = box.RepaintCount();
    box.SetText("A");
    EXPECT_EQ(box.RepaintCount(), once);
    box.SetText("B");
    EXPECT_EQ(box.RepaintCount(), once + 1);
    EXPECT_EQ(box.Text(), "B");

    box.m_AutoSize = 1;
    box.SetText("A much longer line of text\r\nand a second");
    EXPECT_GT(box.width(), 100);

    box.SetPos(QPoint(5, 5));
    box.ShowInfo(1);
    EXPECT_FALSE(box.isHidden());
    box.SendMessage(WM_CLOSE); // hides, never destroys
    EXPECT_TRUE(box.isHidden());
    EXPECT_EQ(box.GetPos(), QPoint(-1, -1));
    EXPECT_EQ(box.IsShown(), 0);

    // Near the right edge the box goes to the left of the point; near the bottom, up.
    box.resize(100, 50);
    QPoint p(350, 100);
    // PlaceNear rewrites the point it is given. From x 350 the box would cross the view's edge at
    // 400, so it moves left to 350 - 100 - 5 = 245, while y becomes 100 + 20 = 120.
    box.PlaceNear(p);
    EXPECT_EQ(p, QPoint(350 - 100 - 5, 120));
    QPoint low(10, 260);
    box.PlaceNear(low);
    // Below y 260 the box would end at 260 + 20 + 50 = 330, past the view's 300, so it is lifted
    // to 234. There is room to the right, so x is 10 + 40 = 50.
    EXPECT_EQ(low, QPoint(50, 300 - 16 - 50));
    QRect r(0, 0, 100, 10);
    box.SetText("One");
    box.MeasureText(r);
    EXPECT_GT(r.height(), 9);
}

TEST(ChartClasses, RegisteredForCreationByName) {
    for (const char* name : {"XWnd", "XInd", "GGraph", "Target", "GObj", "GAxis"}) {
        const platform::ClassInfo* info = platform::ClassRegistry::Instance().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create, nullptr) << name;
        EXPECT_EQ(info->schema, 0) << name;
    }
    // The run-time class chain is declared apart from the C++ inheritance, so it is checked on its
    // own.
    EXPECT_TRUE(XInd::ClassInfoOf()->IsDerivedFrom(XWnd::ClassInfoOf()));
    EXPECT_TRUE(GAxis::ClassInfoOf()->IsDerivedFrom(GObj::ClassInfoOf()));
}

TEST(PlainPlot, FactorPointsAndMovingAverages) {
    EnsureApplication();
    GObj plot;
    plot.resize(109, 105);
    const std::vector<double> values = {1, 2, 3, 4, 10};
    plot.SetData(&values);
    plot.MakeFactor();
    EXPECT_EQ(plot.m_MaxVal, 15); // next multiple of 5 above 10
    EXPECT_EQ(plot.m_DrawCount, 5);
    EXPECT_EQ(plot.m_PixelsPerPoint, 20);
    EXPECT_EQ(plot.GetPoint(4), -1);
    // Points start 5 pixels in and are 20 wide, so pixel 50 gives (50 - 5) / 20 = 2. Left of the
    // margin the answer is -1, past the last value it is 0.
    EXPECT_EQ(plot.GetPoint(5 + 45), 2);
    EXPECT_EQ(plot.GetPoint(5 + 200), 0); // past the values
    const struct {
        int n;
        // Averages are cut to whole numbers: for n = 2, 1.5 becomes 1 and 14 / 2 stays 7. An n of
        // 0 or above the five values gives an empty list, yet MakeMa still answers 1.
        std::vector<double> ma;
    } cases[] = {{2, {1, 2, 3, 7}}, {5, {4}}, {1, {1, 2, 3, 4, 10}}, {0, {}}, {6, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(plot.MakeMa(c.n), 1);
        EXPECT_EQ(plot.GetMa(), c.ma) << c.n;
    }
    // A relayed move reports the index under it to the parent, as a move does.
    ViewStub parent;
    plot.setParent(&parent);
    QPoint at(5 + 45, 10);
    plot.SendMessage(CM_MOUSEMOVE2, 0, reinterpret_cast<LPARAM>(&at));
    EXPECT_EQ(parent.counts[CM_STATUS], 1);
    // A Qt parent deletes its children, and this parent is destroyed before the plot. Leaving the
    // plot attached would delete an object that lives on the stack.
    plot.setParent(nullptr);
}

} // namespace

namespace {

TEST(LibraryCursors, PicturesAndHotSpotsFromTheResources) {
    EnsureApplication();
    const std::optional<std::string> cross = Resources::FindData("CURSOR", res::IDC_CURSOR_CROSS);
    const std::optional<std::string> arrow = Resources::FindData("CURSOR", res::IDC_CURSOR_GRAPH);
    ASSERT_TRUE(cross && arrow);
    const auto c = ParseCursor(*cross);
    const auto a = ParseCursor(*arrow);
    ASSERT_TRUE(c && a);
    EXPECT_EQ(c->hotSpot, QPoint(7, 7));
    EXPECT_EQ(c->image.pixelColor(7, 0), QColor(0, 0, 0));
    EXPECT_EQ(c->image.pixelColor(0, 0).alpha(), 0); // clear
    EXPECT_EQ(a->hotSpot, QPoint(0, 0));
    EXPECT_EQ(a->image.pixelColor(1, 2), QColor(255, 255, 255));
    // The text before the bar is the hot spot, the rest the picture. A missing bar, a coordinate
    // that is no number or a picture cut short gives no cursor at all.
    for (const char* bad : {"", "7 7", "x 7|", "7 7|short", "20 0|"})
        EXPECT_FALSE(ParseCursor(bad)) << bad;
    // A pane has both cursors from construction on, before Create is called.
    XWnd pane;
    EXPECT_EQ(pane.m_GraphCursor.hotSpot(), QPoint(0, 0));
    EXPECT_EQ(pane.m_CrossCursor.hotSpot(), QPoint(7, 7));
}

} // namespace
