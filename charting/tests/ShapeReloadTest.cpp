/*
 * Checks that the drawing objects of a chart pane survive a save and a load, and that two kinds
 * land on exact pixel rows. One pane is filled, serialized into an archive and photographed. A
 * second pane reads the archive, makes its windows, gets its series back and then places the
 * objects, after which both pictures must agree pixel by pixel. Everything runs once left to right
 * and once right to left.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "charting/GShape.h"
#include "charting/Signal.h"
#include "charting/Text.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

class ShapeReload : public OnFixedScreen<::testing::TestWithParam<Qt::LayoutDirection>> {};

// One object of every kind on the pane.
void Populate(XWnd& pane) {
    auto make = [&](int kind, QRect r, QPoint click) {
        GShape* s = pane.Objects().NewShape(r, kind, click, 0);
        return s;
    };
    make(GShape::Line, QRect(80, 40, 120, 80), QPoint(200, 40));
    make(GShape::HorzLine, QRect(0, 120, 580, 1), QPoint(0, 120));
    make(GShape::VertLine, QRect(420, 0, 1, 300), QPoint(420, 0));
    GShape* rect = make(GShape::Rect, QRect(240, 30, 100, 60), QPoint(240, 30));
    rect->m_FillStyle = 1;
    rect->m_FillColor = 0x80FFFF;
    make(GShape::Triangle, QRect(10, 10, 30, 30), QPoint(10, 10));
    GShape* e = make(GShape::Ellipse, QRect(360, 150, 120, 70), QPoint(360, 150));
    e->m_LineColor = 0x008000;
    e->SetLineWidth(2);
    auto* t = static_cast<Text*>(make(GShape::TextKind, QRect(100, 200, 90, 24), QPoint(100, 200)));
    t->m_Text = "Breakout";
    t->m_TextColor = 0x000080;
    make(GShape::Fib, QRect(480, 40, 90, 160), QPoint(480, 40));
    pane.Objects().RecalcInds(0);
    double value = 0;
    // Turns pixel column 60 + 4 * 30 = 180 into a date. Both signals below share that date, one at
    // 30 as a high (1) and one at 26 as a low (0); the value returned beside the date is not used.
    const platform::OleDate day = pane.PositionToValue(60 + 4 * 30, 0, value);
    pane.Objects().DisplaySignal(day, 30, 1);
    pane.Objects().DisplaySignal(day, 26, 0);
}

TEST_P(ShapeReload, EveryKindSavedAndReloadedInTwoPhasesLooksTheSame) {
    const bool rtl = GetParam() == Qt::RightToLeft;
    OnePane a(GetParam());
    Populate(a.pane);
    PumpPending();
    platform::Archive out;
    a.pane.Serialize(out);
    const QImage before = GrabWindow(a.view.get());

    OnePane b(GetParam());
    ASSERT_TRUE(b.pane.Shapes().empty());
    platform::Archive in(out.Buffer());
    b.pane.Serialize(in);
    // The load has to consume exactly what the save wrote. Bytes left over would mean that the two
    // directions of Serialize disagree about some field.
    EXPECT_TRUE(in.AtEnd());
    // Fatal on a mismatch, because the loops below index both lists with the same i.
    ASSERT_EQ(b.pane.Shapes().size(), a.pane.Shapes().size());
    b.pane.MakeLinks();
    b.pane.Objects().CreateShapes(0);
    // Phase 0 made the windows with their stored ids, not placed yet.
    for (std::size_t i = 0; i < b.pane.Shapes().size(); ++i)
        EXPECT_EQ(b.pane.Shapes()[i]->GetDlgCtrlID(), a.pane.Shapes()[i]->GetDlgCtrlID());
    // New ids must start beyond the last loaded one, or the next object drawn could take the id of
    // a window that already exists.
    EXPECT_GT(b.pane.m_NextChildId, a.pane.Shapes().back()->GetDlgCtrlID());
    // The series comes back from its data source before the second phase.
    b.pane.SetMainPGraph(Bars100());
    b.pane.SetHRez(4);
    b.pane.Objects().CreateShapes(1);
    PumpPending();
    for (std::size_t i = 0; i < b.pane.Shapes().size(); ++i) {
        GShape* x = a.pane.Shapes()[i];
        GShape* y = b.pane.Shapes()[i];
        // A loaded object's margins are its line width + 1 (a new one's 3): its window may be
        // smaller, its anchors sit at the same pixels.
        auto anchors = [](GShape* s) {
            // Shrinks the window by the anchor offset on each side, which removes the margin from
            // the comparison. A window starting at x 77 with offset 3 and one starting at 78 with
            // offset 2 both give 80.
            const QPoint off = s->GetAnchorOffset();
            return s->PaneRectOfWindow().adjusted(off.x(), off.y(), -off.x(), -off.y());
        };
        // For a horizontal line just the row is compared; its left and right ends may differ
        // between the two panes.
        if (x->GetKind() != GShape::HorzLine)
            EXPECT_EQ(anchors(y), anchors(x)) << i << " " << x->m_Name;
        else
            EXPECT_EQ(anchors(y).top(), anchors(x).top());
        EXPECT_EQ(y->isVisible(), x->isVisible()) << i;
    }
    const QImage after = GrabWindow(b.view.get());
    std::filesystem::create_directories("charting-png");
    // Both pictures are written before the comparison, so a failure leaves them on disk to look
    // at.
    before.save(rtl ? "charting-png/shapes-saved-ar.png" : "charting-png/shapes-saved-en.png");
    after.save(rtl ? "charting-png/shapes-reloaded-ar.png" : "charting-png/shapes-reloaded-en.png");
    // The loop below takes its bounds from the first picture and reads the second at the same
    // coordinates, so the sizes have to match first.
    ASSERT_EQ(before.size(), after.size());
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differ += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_P(ShapeReload, FibonacciLevelsAndTheHorizontalLineInPixelRows) {
    OnePane c(GetParam());
    c.pane.Objects().NewShape(QRect(100, 40, 200, 200), GShape::Fib, QPoint(100, 40), 0);
    c.pane.Objects().NewShape(QRect(0, 120, c.pane.ClientRect().width(), 1), GShape::HorzLine,
                              QPoint(0, 120), 0);
    c.pane.Objects().RecalcInds(0);
    const QImage shot = GrabWindow(c.view.get());
    const COLORREF blue = 0xFF0000; // the default line colour
    // The object runs from row 40 to row 240, a height of 200. Offsets 76, 100 and 123 are 38.2%,
    // 50% and 61.8% of it with the fraction dropped: 76.4 gives row 116 and 123.6 gives row 163.
    for (int row : {40, 40 + 76, 40 + 100, 40 + 123, 40 + 152, 240})
        EXPECT_EQ(PixelAt(shot, c.InView(200, row).x(), c.InView(200, row).y()), blue) << row;
    // These rows lie between levels, 130 for instance between 116 and 140. Row 120 would not do as
    // a gap, since the horizontal line runs there.
    for (int row : {60, 130, 200})
        EXPECT_NE(PixelAt(shot, c.InView(200, row).x(), c.InView(200, row).y()), blue) << row;
    // The horizontal line spans the client at row 120; its window covers 120 and 121 and more.
    for (int x : {70, 320, 630})
        EXPECT_EQ(PixelAt(shot, c.InView(x, 120).x(), c.InView(x, 120).y()), blue) << x;
    // The horizontal line was created last, so it is at the back of the list.
    GShape* h = c.pane.Shapes().back();
    // The line was made one pixel high, yet its two anchors must keep different values, the first
    // one the higher.
    EXPECT_EQ(h->AnchorValue(0) > h->AnchorValue(1), true);
    EXPECT_TRUE(h->PaneRectOfWindow().contains(QPoint(320, 121)));
}

INSTANTIATE_TEST_SUITE_P(Directions, ShapeReload,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

} // namespace
