#include <gtest/gtest.h>

#include <set>

#include <QPointer>
#include <QTest>

#include "charting/GShape.h"
#include "charting/Handle.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/MouseTracking.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

class ShapeDrag : public OnFixedScreen<> {
protected:
    // The base goes first so that the fixed screen is in place before the chart's windows are made
    // and shown.
    void SetUp() override {
        OnFixedScreen::SetUp();
        chart = std::make_unique<OnePane>();
    }
    void TearDown() override {
        // The ellipse test finishes with warping forbidden, so it is allowed again here for
        // whatever test runs next.
        SetCursorWarpAllowed(true);
        // The chart's windows go before the base undoes its screen setup.
        chart.reset();
        OnFixedScreen::TearDown();
    }
    // The pane's list keeps the object, so callers never delete the pointer. Objects made in a
    // loop therefore pile up in the same pane, beside the ones from earlier passes.
    GShape* Make(int kind, QRect rect, QPoint click) {
        GShape* s = chart->pane.Objects().NewShape(rect, kind, click, 0);
        chart->pane.Objects().RecalcInds(0);
        return s;
    }
    // Drags the handle's centre by d in steps through the scripted mouse, then releases.
    static void Drag(vantrel::Handle* h, QPoint d, int steps = 4) {
        // A handle is 8 by 8, so (4, 4) is its centre. The start is taken once, before the press,
        // and stays fixed in pane coordinates while the handle moves away from it.
        const QPoint start = h->PaneRectOfWindow().topLeft() + QPoint(4, 4);
        // The handle moves under the mouse: each position is given in its current place.
        auto local = [h](QPoint pane) { return pane - h->PaneRectOfWindow().topLeft(); };
        QTest::mousePress(h, Qt::LeftButton, {}, local(start));
        // The path is cut into steps so that the object is re-placed several times on the way. The
        // last step, with i equal to steps, lands on start + d exactly, whatever rounding the
        // earlier ones had.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(h, local(start + d * i / steps));
        QTest::mouseRelease(h, Qt::LeftButton, {}, local(start + d));
    }
    // Handle i belongs to point i of the object. An unselected object has an empty list, so select
    // it before calling this.
    static vantrel::Handle* HandleOf(GShape* s, int i) {
        return s->Handles()[static_cast<std::size_t>(i)];
    }
    std::unique_ptr<OnePane> chart;
};

TEST_F(ShapeDrag, LineRatiosFollowTheCornerTheDragStartedFrom) {
    struct Case {
        QPoint start;
        double x0, y0, x1, y1;
    };
    const QRect band(100, 50, 200, 150);
    // The band spans x 100 to 300 and y 50 to 200, taking the far edges as left plus width and top
    // plus height. Point 0 is the left end in each case, so the starting corner picks the diagonal
    // and not the order: dragging from either end of the same diagonal gives equal ratios.
    const Case cases[] = {
        {QPoint(300, 50), 0, 1, 1, 0},  // top-right to bottom-left
        {QPoint(100, 50), 0, 0, 1, 1},  // top-left to bottom-right
        {QPoint(300, 200), 0, 0, 1, 1}, // from the bottom-right corner
    };
    for (const Case& c : cases) {
        GShape* line = Make(GShape::Line, band, c.start);
        ASSERT_EQ(line->Points().size(), 2u);
        EXPECT_EQ(line->Points()[0].xRatio, c.x0);
        EXPECT_EQ(line->Points()[0].yRatio, c.y0);
        EXPECT_EQ(line->Points()[1].xRatio, c.x1);
        EXPECT_EQ(line->Points()[1].yRatio, c.y1);
        // Placed back from its anchors: the band widened by the margins.
        EXPECT_EQ(line->PaneRectOfWindow(), band.adjusted(-3, -3, 3, 3));
    }
}

TEST_F(ShapeDrag, SelectionShowsHandlesOnVisiblePointsOnly) {
    GShape* fib = Make(GShape::Fib, QRect(100, 40, 200, 200), QPoint(100, 40));
    fib->ToggleSelect();
    ASSERT_EQ(fib->Handles().size(), 12u);
    int shown = 0;
    for (vantrel::Handle* h : fib->Handles()) {
        EXPECT_EQ(h->size(), QSize(8, 8));
        EXPECT_EQ(h->parentWidget(), &chart->pane);
        shown += h->isVisible();
    }
    // All twelve points get a handle, but only those of visible points are shown, so the list size
    // and the visible count differ.
    EXPECT_EQ(shown, 6);
    // Point 5 sits at the right end of the middle line.
    EXPECT_EQ(HandleOf(fib, 5)->Centre(), QPoint(300, 140));
    fib->ToggleSelect();
    EXPECT_TRUE(fib->Handles().empty());
}

TEST_F(ShapeDrag, EllipseTopMirrorsTheBottomAndMovesOnlyVertically) {
    // The outcome must be the same whether or not the program may move the cursor itself.
    for (bool warp : {true, false}) {
        SetCursorWarpAllowed(warp);
        GShape* e = Make(GShape::Ellipse, QRect(100, 50, 200, 100), QPoint(100, 50));
        e->ToggleSelect();
        vantrel::Handle* top = HandleOf(e, 0);
        ASSERT_EQ(top->Centre(), QPoint(200, 50));
        Drag(top, QPoint(30, -20));
        // The 30 pixels sideways are dropped and the 20 upwards kept: the top goes from 50 to 30
        // and the bottom from 150 to 170. The height becomes 140, and with 3 pixels of margin on
        // each side the window is 146 high, starting at 27.
        EXPECT_EQ(HandleOf(e, 0)->Centre(), QPoint(200, 30)) << warp;
        EXPECT_EQ(HandleOf(e, 2)->Centre(), QPoint(200, 170)) << warp;
        EXPECT_EQ(e->PaneRectOfWindow(), QRect(97, 27, 206, 146)) << warp;
        e->ToggleSelect();
    }
}

TEST_F(ShapeDrag, RectangleCentreMovesEveryCornerAndKeepsTheSize) {
    GShape* r = Make(GShape::Rect, QRect(100, 50, 200, 100), QPoint(100, 50));
    r->ToggleSelect();
    vantrel::Handle* centre = HandleOf(r, 4);
    ASSERT_EQ(centre->Centre(), QPoint(200, 100));
    Drag(centre, QPoint(20, 12));
    // Handles 0 to 3 run clockwise from the top left. Each corner shifts by (20, 12), so (100, 50)
    // becomes (120, 62).
    const QPoint corners[] = {{120, 62}, {320, 62}, {320, 162}, {120, 162}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(HandleOf(r, i)->Centre(), corners[i]) << i;
    // The 200 by 100 rectangle plus 3 pixels of margin on each side.
    EXPECT_EQ(r->FixedSize(), QSize(206, 106));
}

TEST_F(ShapeDrag, FibonacciTopReSpacesTheLevels) {
    GShape* fib = Make(GShape::Fib, QRect(100, 40, 200, 200), QPoint(100, 40));
    fib->ToggleSelect();
    vantrel::Handle* top = HandleOf(fib, 0);
    Drag(top, QPoint(0, 40));
    // The top moves from 40 to 80 while the bottom stays at 240, leaving a span of 160. The level
    // offsets are cut, not rounded: 160 * 0.618 is 98.88, so that line lies at 80 + 98 = 178.
    const double levels[] = {0.382, 0.618, 0.764};
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = 6 + 2 * static_cast<std::size_t>(k);
        EXPECT_EQ(fib->Points()[i].yRatio, levels[k]); // ratios never change
        EXPECT_EQ(fib->Handles()[i]->Centre().y(), 80 + static_cast<int>(160 * levels[k])) << k;
    }
    EXPECT_EQ(HandleOf(fib, 4)->Centre().y(), 160); // the middle line
    EXPECT_EQ(HandleOf(fib, 1)->Centre().y(), 80);
    EXPECT_EQ(HandleOf(fib, 3)->Centre().y(), 240);
}

TEST_F(ShapeDrag, LockedHandles) {
    GShape* r = Make(GShape::Rect, QRect(100, 50, 200, 100), QPoint(100, 50));
    r->ToggleSelect();
    vantrel::Handle* corner = HandleOf(r, 2);
    // Lock 3 holds the handle in both directions, so the drag must change neither the corner nor
    // the object's window.
    corner->SetLock(3);
    const QRect before = r->PaneRectOfWindow();
    Drag(corner, QPoint(25, 25));
    EXPECT_EQ(HandleOf(r, 2)->Centre(), QPoint(300, 150));
    EXPECT_EQ(r->PaneRectOfWindow(), before);

    // Lock 2: only horizontal moves.
    corner->SetLock(2);
    Drag(corner, QPoint(10, 30));
    EXPECT_EQ(HandleOf(r, 2)->Centre(), QPoint(310, 150));
}

TEST_F(ShapeDrag, AReleaseWithoutAMoveReAnchors) {
    GShape* r = Make(GShape::Rect, QRect(100, 50, 200, 100), QPoint(100, 50));
    const platform::OleDate d0 = r->AnchorDate(0), d1 = r->AnchorDate(1);
    const double v0 = r->AnchorValue(0), v1 = r->AnchorValue(1);
    r->ToggleSelect();
    // Both anchors are spoiled on purpose. The release has to work them out again from where the
    // object stands, even though no move came between press and release.
    r->SetAnchor(0, platform::OleDate(), -50);
    r->SetAnchor(1, platform::OleDate(), -60);
    vantrel::Handle* h = HandleOf(r, 1);
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(r->AnchorDate(0).Value(), d0.Value());
    EXPECT_EQ(r->AnchorDate(1).Value(), d1.Value());
    EXPECT_DOUBLE_EQ(r->AnchorValue(0), v0);
    EXPECT_DOUBLE_EQ(r->AnchorValue(1), v1);
}

TEST_F(ShapeDrag, OutlineRegionTakesTheMouseOnlyOnTheLines) {
    GShape* r = Make(GShape::Rect, QRect(100, 50, 200, 100), QPoint(100, 50));
    const QRegion m = r->mask();
    // Client coordinates of the object: its lines run 3 pixels in from the window's edges.
    EXPECT_TRUE(m.contains(QPoint(3, 3)));
    EXPECT_TRUE(m.contains(QPoint(100, 6)));   // within 4 of the top line
    EXPECT_FALSE(m.contains(QPoint(100, 10))); // beyond the band
    EXPECT_FALSE(m.contains(QPoint(100, 50))); // the middle
    EXPECT_TRUE(r->isVisible());

    // A triangle has no points, so there is no outline to build a region from and no handle to
    // make.
    GShape* none = Make(GShape::Triangle, QRect(10, 10, 50, 50), QPoint(10, 10));
    EXPECT_FALSE(none->isVisible()); // nothing to show, nothing takes the mouse
    none->ToggleSelect();
    EXPECT_TRUE(none->Handles().empty());
}

TEST_F(ShapeDrag, RemovingOneRingMemberRemovesEachOnceAfterTheCommand) {
    GShape* a = Make(GShape::VertLine, QRect(100, 0, 1, 300), QPoint(100, 0));
    GShape* b = Make(GShape::VertLine, QRect(200, 0, 1, 300), QPoint(200, 0));
    GShape* c = Make(GShape::VertLine, QRect(300, 0, 1, 300), QPoint(300, 0));
    a->LinkAfter(b);
    b->LinkAfter(c);
    // The count leaves out the sender: two of the three ring members receive the message.
    EXPECT_EQ(a->SendToLinked(SM_CROSSHAIR, 0, 0), 2);
    a->ToggleSelect();
    // Drops the reports made by selecting, so that only those caused by the removal are counted
    // below.
    chart->view->selects.clear();
    QPointer<GShape> pa(a), pb(b), pc(c);
    // The command goes to b although a was the one selected, which shows that any member takes the
    // whole ring with it.
    b->SendMessage(WM_COMMAND, res::ID_SHAPE_REMOVE);
    // The command has returned; the objects are out of the pane but not yet deleted.
    EXPECT_TRUE(chart->pane.Shapes().empty());
    EXPECT_TRUE(pa && pb && pc);
    EXPECT_TRUE(a->IsRemoving() && b->IsRemoving() && c->IsRemoving());
    // Selecting one selected the ring; each is reported deselected to the view, once.
    ASSERT_EQ(chart->view->selects.size(), 3u);
    // The order of the reports is left open. Three reports that yield three different objects
    // prove that none was reported twice.
    std::set<void*> who;
    for (const auto& s : chart->view->selects) {
        EXPECT_EQ(s.flag, 0);
        who.insert(s.who);
    }
    EXPECT_EQ(who, (std::set<void*>{a, b, c}));
    // Deletion waits as a posted event, so the pointers turn null only once those events are
    // delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pa || pb || pc);
}

TEST_F(ShapeDrag, ARingOfOneSendsNothing) {
    GShape* a = Make(GShape::VertLine, QRect(100, 0, 1, 300), QPoint(100, 0));
    EXPECT_EQ(a->SendToLinked(SM_CROSSHAIR, 0, 0), 0);
    EXPECT_EQ(a->MoveLinked(10, 0), 0);
}

TEST_F(ShapeDrag, LineWidthSteps) {
    struct Case {
        int start, request, expected;
    };
    // A request of -1 steps the width up and stops at 6, -2 steps it down and stops at 1, and 0
    // leaves it alone. A positive request is the width itself.
    const Case cases[] = {{6, -1, 6}, {5, -1, 6}, {1, -2, 1}, {2, -2, 1}, {3, 3, 3}, {3, 0, 3}};
    for (const Case& c : cases) {
        GShape* s = Make(GShape::Line, QRect(100, 50, 100, 50), QPoint(100, 50));
        s->SetLineWidth(c.start);
        s->SendMessage(CM_SETVALUE, 15, c.request);
        EXPECT_EQ(s->m_LineWidth, c.expected) << c.start << " " << c.request;
        EXPECT_EQ(s->m_MarginX, c.expected + 1);
    }
}

TEST_F(ShapeDrag, PropertyProtocol) {
    GShape* s = Make(GShape::Rect, QRect(100, 50, 100, 50), QPoint(100, 50));
    struct Case {
        unsigned id;
        long value;
    };
    // Set, then read back as the sheet would.
    const Case cases[] = {{4, 0x112233},     {5, 0x0000FF}, {6, 0x00FFFF}, {7, 0x808080},
                          {8, 2 | (3 << 2)}, {15, 4},       {26, 1 << 2}};
    for (const Case& c : cases) {
        s->SendMessage(CM_SETVALUE, c.id, c.value);
        EXPECT_EQ(s->SendMessage(CM_GETVALUE, c.id, 0), c.value) << c.id;
    }
    for (unsigned id : {29u, 31u, 33u})
        EXPECT_EQ(s->SendMessage(CM_GETVALUE, id, 0), 1) << id;
    EXPECT_EQ(s->SendMessage(CM_GETVALUE, 30, 0), 0);
    std::string name = "Box";
    // Strings and doubles travel by address in the last argument, while the plain numbers above
    // travel in it directly.
    s->SendMessage(CM_SETVALUE, 13, reinterpret_cast<LPARAM>(&name));
    std::string back;
    s->SendMessage(CM_GETVALUE, 13, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back, "Box");
    EXPECT_EQ(s->SendMessage(CM_GETVALUE, 13, 0), 0); // a null buffer writes nothing
    // A new anchor value re-places the object.
    const QRect before = s->PaneRectOfWindow();
    // Values grow up the pane, so raising anchor value 0 by 10 must give the window a smaller top.
    double up = s->AnchorValue(0) + 10;
    s->SendMessage(CM_SETVALUE, 16, reinterpret_cast<LPARAM>(&up));
    EXPECT_LT(s->PaneRectOfWindow().top(), before.top());
}

} // namespace
