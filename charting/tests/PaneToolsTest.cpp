/*
 * Drives chart panes with synthetic mouse events and checks the objects, crosshair, graph
 * selection, zoom request and hover box that result, in both layout directions. ThreePanes builds
 * a view with three stacked panes, and the PaneTools fixture gives each of its tests a fresh set.
 * A test picks a tool on the view, sends events to a pane, then reads the pane's state, what the
 * view recorded, or the pixels of a grabbed window. Positions are mostly client points, shifted
 * past frame and caption before an event is sent. The last test stands apart and compares the tool
 * cursors as pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QMouseEvent>
#include <QTest>

#include "charting/ChartCursors.h"
#include "charting/GShape.h"
#include "charting/Handle.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MouseTracking.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// A view with a price pane, an indicator pane and the volume pane, all over the same days.
struct ThreePanes {
    // Declared first so that it is destroyed last. The panes are its child widgets but also plain
    // members here, and a Qt parent deletes the children it still has; panes that go first take
    // themselves off its list.
    std::unique_ptr<ToolView> view;
    XWnd price;
    XInd ind;
    XVolume volume;
    // The two directions differ in the titles and in the view's layout direction, not in the
    // rectangles. The tests use the same pixel positions for both, so the panes must not mirror
    // their contents.
    explicit ThreePanes(Qt::LayoutDirection direction) {
        view = std::make_unique<ToolView>(640, 520);
        view->setLayoutDirection(direction);
        const bool rtl = direction == Qt::RightToLeft;
        price.Create(view.get(), QRect(0, 0, 640, 300), 200);
        price.SetTitle(rtl ? "الإغلاق" : "Close");
        // Create has to come first, since it makes the axis that the view is given here.
        view->xAxis = price.GetXAxis();
        ind.Create(view.get(), QRect(0, 300, 640, 100), 300);
        ind.SetTitle(rtl ? "المؤشر" : "Indicator");
        volume.Create(view.get(), QRect(0, 420, 640, 80), 400);
        volume.SetTitle(rtl ? "الحجم" : "Volume");
        view->panes = {&price, &ind, &volume};
        // Four pixels a unit: unit n starts at client x = 60 + 4n, so unit 20 starts at 140. The
        // tests work out their columns from this, and the X axis gets the same resolution to stay
        // in step with the graphs.
        for (XWnd* p : view->panes)
            p->SetHRez(4);
        price.GetXAxis()->SetHRez(4);
        price.ShowGraph(Bars100());
        ind.ShowGraph(Bars100());
        volume.ShowGraph(Bars100());
        view->show();
        // The panes are sized after the view is shown, and pending events are then run, so that
        // the layout has settled before a test reads geometry or grabs pixels.
        price.Size(0, 640, 520, 0, 200);
        ind.Size(0, 640, 520, 300, -1);
        volume.Size(0, 640, 520, 0, -1);
        PumpPending();
    }
    // Widget coordinates of a client point.
    static QPoint W(XWnd& pane, QPoint client) { return pane.ClientOrigin() + client; }
    // A grab covers the whole view, so a client point is first moved past the pane's frame and
    // caption and then mapped into the view.
    QPoint InView(XWnd& pane, QPoint client) {
        return pane.mapTo(view.get(), pane.ClientOrigin() + client);
    }
    COLORREF Px(const QImage& shot, XWnd& pane, QPoint client) {
        const QPoint p = InView(pane, client);
        return PixelAt(shot, p.x(), p.y());
    }
};

// The parameter is the layout direction, so a test body has to hold for both without asking which
// one it runs in.
class PaneTools : public OnFixedScreen<::testing::TestWithParam<Qt::LayoutDirection>> {
protected:
    void SetUp() override {
        OnFixedScreen::SetUp();
        chart = std::make_unique<ThreePanes>(GetParam());
        SetMainWnd(chart->view.get());
        // The path is relative to the working directory. A directory that is already there is no
        // error.
        std::filesystem::create_directories("charting-png");
    }
    // Undoes SetUp backwards: the main window is cleared while the view still exists, so that it
    // is not left pointing at a deleted widget, and the base class comes last.
    void TearDown() override {
        SetMainWnd(nullptr);
        chart.reset();
        OnFixedScreen::TearDown();
    }
    // The suffix keeps the pictures of the two directions apart; without it the second run would
    // overwrite those of the first.
    std::string Png(const std::string& name) {
        return "charting-png/" + name + (GetParam() == Qt::RightToLeft ? "-ar.png" : "-en.png");
    }
    // Presses at one corner, moves by way of the middle and releases at the other corner. The stop
    // in the middle gives the outline two positions, so one that is not taken back properly can
    // show up. The tool is set on each call, so a band does not depend on what the one before left
    // selected.
    void Band(XWnd& pane, int tool, QPoint from, QPoint to) {
        chart->view->tool = tool;
        QTest::mousePress(&pane, Qt::LeftButton, {}, ThreePanes::W(pane, from));
        QTest::mouseMove(&pane, ThreePanes::W(pane, (from + to) / 2));
        QTest::mouseMove(&pane, ThreePanes::W(pane, to));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, ThreePanes::W(pane, to));
    }
    std::unique_ptr<ThreePanes> chart;
};

TEST_P(PaneTools, RubberBandToolsMakeTheirObjects) {
    XWnd& price = chart->price;
    Band(price, GShape::Line, QPoint(300, 40), QPoint(100, 180)); // top-right to bottom-left
    Band(price, GShape::Rect, QPoint(340, 30), QPoint(440, 90));
    Band(price, GShape::Ellipse, QPoint(340, 120), QPoint(460, 200));
    Band(price, GShape::Fib, QPoint(480, 20), QPoint(580, 220));
    // An ASSERT, because the lines below index the list and a shorter one must end the test here.
    // The shapes stand in the order in which they were drawn.
    ASSERT_EQ(price.Shapes().size(), 4u);
    GShape* line = price.Shapes()[0];
    EXPECT_EQ(line->GetKind(), GShape::Line);
    EXPECT_EQ(line->Points()[0].yRatio, 1);
    EXPECT_EQ(line->Points()[1].yRatio, 0);
    // The band covers x 100 to 300 and y 40 to 180, and the window is 3 pixels larger on each
    // side: 100 - 3 = 97, 40 - 3 = 37, 200 + 6 = 206 and 140 + 6 = 146.
    EXPECT_EQ(line->PaneRectOfWindow(), QRect(97, 37, 206, 146));
    EXPECT_EQ(price.Shapes()[2]->GetKind(), GShape::Ellipse);
    EXPECT_TRUE(price.Overlay().IsEmpty()); // every band outline went away
    // Selecting the rectangle shows its green handles.
    price.Shapes()[1]->ToggleSelect();
    PumpPending();
    const QImage shot = GrabWindow(chart->view.get());
    GrabToPng(chart->view.get(), Png("pane-tools"));
    // The corner handle covers 340,30 and 343,33 but must end before 345,35. The centre one sits
    // at (340 + 440) / 2 = 390 and (30 + 90) / 2 = 60.
    EXPECT_EQ(chart->Px(shot, price, QPoint(340, 30)), 0x00FF00u);
    EXPECT_EQ(chart->Px(shot, price, QPoint(343, 33)), 0x00FF00u);
    EXPECT_EQ(chart->Px(shot, price, QPoint(390, 60)), 0x00FF00u); // the centre handle
    EXPECT_NE(chart->Px(shot, price, QPoint(345, 35)), 0x00FF00u); // 8 x 8 only
    // Fibonacci levels in pixel rows of the band 20..220.
    for (int row : {20, 20 + 76, 20 + 100, 20 + 123, 20 + 152, 220})
        EXPECT_EQ(chart->Px(shot, price, QPoint(530, row)), 0xFF0000u) << row;
}

TEST_P(PaneTools, HorizontalAndLinkedVerticalLines) {
    XWnd& price = chart->price;
    chart->view->tool = GShape::HorzLine;
    QTest::mousePress(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(200, 100)));
    EXPECT_EQ(price.Mouse().LineDrag(), 1);
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(210, 120)));
    EXPECT_EQ(price.Mouse().CrossY(), 120);
    QTest::mouseRelease(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(210, 120)));
    ASSERT_EQ(price.Shapes().size(), 1u);
    GShape* h = price.Shapes()[0];
    EXPECT_EQ(h->GetKind(), GShape::HorzLine);
    // -1 stands for no line. The drag line has to go once the real object has taken its place.
    EXPECT_EQ(price.Mouse().CrossY(), -1);
    // Turns the stored date and value of both anchors back into rows. The mouse was released at
    // 120, and the second anchor lies one pixel below, at 121.
    int y0 = 0, y1 = 0;
    price.ValueToPosition(h->AnchorDate(0), h->AnchorValue(0), y0);
    price.ValueToPosition(h->AnchorDate(1), h->AnchorValue(1), y1);
    EXPECT_EQ(y0, 120);
    EXPECT_EQ(y1, 121);

    chart->view->tool = GShape::VertLine;
    QTest::mousePress(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(260, 60)));
    // Every pane shows the vertical line while it is dragged.
    for (XWnd* p : chart->view->panes)
        EXPECT_EQ(p->Mouse().CrossX(), 260);
    QTest::mouseRelease(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(260, 60)));
    std::set<GShape*> ring;
    for (XWnd* p : chart->view->panes) {
        EXPECT_EQ(p->Mouse().CrossX(), -1);
        // The price pane also holds the horizontal line made above, so the vertical one is picked
        // by its kind.
        GShape* v = nullptr;
        for (GShape* s : p->Shapes())
            if (s->GetKind() == GShape::VertLine)
                v = s;
        ASSERT_NE(v, nullptr);
        // The anchor offset leads from the left edge of the object's window to the line itself,
        // which must stand in the same column of every pane.
        EXPECT_EQ(v->PaneRectOfWindow().left() + v->GetAnchorOffset().x(), 260);
        ring.insert(v);
    }
    GShape* first = *ring.begin();
    // Follows the links from an arbitrary member until they return to it or end. The set found
    // must equal the lines collected from the panes, so a chain that does not close, or a pane
    // left out, fails.
    std::set<GShape*> walked{first};
    for (GShape* g = first->RingNext(); g && g != first; g = g->RingNext())
        walked.insert(g);
    EXPECT_EQ(walked, ring);
    PumpPending();
    GrabToPng(chart->view.get(), Png("pane-lines"));

    // 0x60F: low bits set answer nothing; id 3 is found again once made.
    QPoint screen = price.mapToGlobal(ThreePanes::W(price, QPoint(150, 10)));
    EXPECT_EQ(price.SendMessage(SM_VERTLINE, 0x31, reinterpret_cast<LPARAM>(&screen)), 0);
    auto* three = reinterpret_cast<GShape*>(
        price.SendMessage(SM_VERTLINE, 0x30, reinterpret_cast<LPARAM>(&screen)));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetDlgCtrlID(), 3);
    EXPECT_EQ(price.SendMessage(SM_VERTLINE, 0x30, reinterpret_cast<LPARAM>(&screen)),
              reinterpret_cast<LRESULT>(three));
}

TEST_P(PaneTools, CrosshairInEveryPaneThroughTheOverlay) {
    chart->view->crossOn = true;
    XWnd& price = chart->price;
    std::vector<int> paints;
    // The plain picture is taken before the paint counts are read, so that painting caused by the
    // grab is not blamed on the mouse moves. For the same reason the counts are compared before
    // the second grab.
    const QImage plain = GrabWindow(chart->view.get());
    for (XWnd* p : chart->view->panes)
        paints.push_back(p->ContentPaints());
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(200, 80)));
    // The second move shows that the crosshair leaves its old column: x 200 must look plain again
    // while x 222 is inverted.
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(222, 90)));
    PumpPending();
    // No graph was drawn again for the moves: only the overlay changed.
    for (std::size_t i = 0; i < paints.size(); ++i)
        EXPECT_EQ(chart->view->panes[i]->ContentPaints(), paints[i]) << i;
    // The mask drops the top byte, which the complement would fill with ones: 0xFF0000 becomes
    // 0x00FFFF.
    auto inverted = [&](XWnd& p, QPoint at) { return 0xFFFFFF & ~chart->Px(plain, p, at); };
    const QImage shot = GrabWindow(chart->view.get());
    GrabToPng(chart->view.get(), Png("pane-crosshair"));
    EXPECT_EQ(chart->Px(shot, price, QPoint(222, 10)), inverted(price, QPoint(222, 10)));
    EXPECT_EQ(chart->Px(shot, price, QPoint(600, 90)), inverted(price, QPoint(600, 90)));
    EXPECT_EQ(chart->Px(shot, price, QPoint(200, 10)), chart->Px(plain, price, QPoint(200, 10)));
    for (XWnd* p : {static_cast<XWnd*>(&chart->ind), static_cast<XWnd*>(&chart->volume)}) {
        EXPECT_EQ(p->Mouse().CrossX(), 222);
        EXPECT_EQ(p->Mouse().CrossY(), -1); // only the pane under the mouse
        EXPECT_EQ(chart->Px(shot, *p, QPoint(222, 10)), inverted(*p, QPoint(222, 10)));
        EXPECT_EQ(chart->Px(shot, *p, QPoint(600, 10)), chart->Px(plain, *p, QPoint(600, 10)));
    }
    EXPECT_EQ(price.Mouse().CrossY(), 90);
    EXPECT_EQ(price.SendMessage(CM_GETPARAM, 1), 1);

    // The event is handed to the pane directly, as no real pointer leaves it. sendEvent delivers
    // before it returns, so the event can live on the stack.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&price, &leave);
    for (XWnd* p : chart->view->panes) {
        EXPECT_EQ(p->Mouse().CrossX(), -1);
        EXPECT_TRUE(p->Overlay().IsEmpty());
    }
    EXPECT_EQ(price.Mouse().HoldsMouse(), 0);

    // While the view's crosshair is off, codes 10 and above still pass.
    chart->view->crossOn = false;
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(230, 90)));
    EXPECT_EQ(chart->ind.Mouse().CrossX(), -1);
    chart->view->tool = GShape::VertLine;
    // Dragging a vertical line still reaches the other panes, although the plain move just before
    // did not.
    QTest::mousePress(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(230, 90)));
    EXPECT_EQ(chart->ind.Mouse().CrossX(), 230);
    QTest::mouseRelease(&price, Qt::LeftButton, {}, ThreePanes::W(price, QPoint(230, 90)));
}

TEST_P(PaneTools, GraphSelectionTellsTheViewOnTheFirstAndTheLast) {
    XWnd& price = chart->price;
    // A second graph above the first: closes 30 higher on its own scale.
    std::vector<Bar> bars;
    // The fourth number of bar i is 100 - i, so it falls from 100 to 1 and is 80 at unit 20. The
    // test needs the two graphs in different rows of that column, or a click could not tell them
    // apart.
    for (int i = 0; i < 100; ++i)
        bars.push_back({double(i), double(i), double(i), 100.0 - i, 1000});
    GGraph* second = price.NewGraph(DailyBars(bars), 0, 0);
    second->SetColor(0x0000FF);
    price.Redraw();
    chart->view->tool = 0;
    auto click = [&](QPoint p) {
        QTest::mousePress(&price, Qt::LeftButton, {}, ThreePanes::W(price, p));
        QTest::mouseRelease(&price, Qt::LeftButton, {}, ThreePanes::W(price, p));
    };
    // Where each graph runs in the column of unit 20.
    const int x = 60 + 4 * 20 + 1;
    // Scans the column downwards and returns the first row in which the pane names this graph, or
    // -1 if there is none, which the assertions below turn into a failure.
    auto rowOf = [&](GGraph* g) {
        std::string text;
        for (int y = 0; y < price.ClientRect().height(); ++y)
            if (price.GetPtDescription(x, y, text) == g)
                return y;
        return -1;
    };
    const int y1 = rowOf(price.GetMainGGraph()), y2 = rowOf(second);
    ASSERT_GE(y1, 0);
    ASSERT_GE(y2, 0);
    // The count of selected graphs runs 1, 2, 1, 0 over these four clicks. The view hears of the
    // steps from 0 to 1 (flag 1) and from 1 to 0 (flag 0), not of those between.
    click(QPoint(x, y1));
    ASSERT_EQ(chart->view->selects.size(), 1u);
    EXPECT_EQ(chart->view->selects[0].flag, 1);
    EXPECT_EQ(chart->view->selects[0].who, &price);
    click(QPoint(x, y2)); // the second: nothing for the view
    EXPECT_EQ(chart->view->selects.size(), 1u);
    EXPECT_EQ(price.Mouse().SelCount(), 2);
    click(QPoint(x, y1)); // one left selected: still nothing
    EXPECT_EQ(chart->view->selects.size(), 1u);
    click(QPoint(x, y2)); // the last goes
    ASSERT_EQ(chart->view->selects.size(), 2u);
    EXPECT_EQ(chart->view->selects[1].flag, 0);
    EXPECT_EQ(price.Mouse().SelCount(), 0);
    // A click on no graph deselects every one and tells the view once.
    click(QPoint(x, y1));
    // x 30 is left of unit 0, which starts at 60, so no graph is hit. The click before it added
    // entry 2, and this one adds entry 3.
    click(QPoint(30, 5));
    ASSERT_EQ(chart->view->selects.size(), 4u);
    EXPECT_EQ(chart->view->selects[3].flag, 0);
    EXPECT_FALSE(price.GetMainGGraph()->IsSelected() || second->IsSelected());
}

TEST_P(PaneTools, AnObjectUnderTheMouseIsDescribedAfterASecond) {
    // Time in this loop moves when Advance is called, so the one second delay needs no real
    // waiting.
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    // A failed ASSERT returns early, so a guard clears the current loop. It is declared after the
    // loop and therefore runs before the loop is destroyed.
    const qebtest::AtScopeEnd undoSetCurrent([&] { platform::EventLoop::SetCurrent(nullptr); });
    XWnd& price = chart->price;
    GShape* h = price.Objects().NewShape(QRect(0, 150, price.ClientRect().width(), 1),
                                         GShape::HorzLine, QPoint(0, 150), 0);
    price.Objects().RecalcInds(0);
    PumpPending();
    // On the line: the object becomes hot and asks the pane for its description. The move is
    // given to the object itself: the window system would route it by the object's shape.
    const QPoint onLine = QPoint(300, 150) - h->PaneRectOfWindow().topLeft();
    // Builds the move by hand with both the local and the global position, since the handler may
    // read either.
    auto moveTo = [h](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, h->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(h, &e);
    };
    moveTo(onLine);
    EXPECT_EQ(h->m_Hot, 1);
    // The mouse reaches the object on its line only; 10 pixels off it is over the pane.
    auto under = [&](QPoint local) {
        return chart->view->childAt(chart->view->mapFromGlobal(h->mapToGlobal(local)));
    };
    EXPECT_EQ(under(onLine), h);
    EXPECT_EQ(under(onLine + QPoint(0, 10)), &price);
    EXPECT_EQ(price.m_PendingShape, h);
    loop.Advance(1000);
    ASSERT_TRUE(price.GetInfo()->IsShown());
    EXPECT_EQ(price.GetInfo()->Text().rfind("Horizontal Line at ", 0), 0u);
    // The whole line shows: the box is as wide as its text (wider than the 100 it starts at).
    EXPECT_GT(price.GetInfo()->width(), 100);
    PumpPending();
    GrabToPng(chart->view.get(), Png("pane-object-readout"));
    // Removed while its description is pending: nothing is asked of it later.
    price.Mouse().InfoHide(0);
    // The hot flag is cleared by hand so that the next move counts as entering the object again
    // and asks for a new description.
    h->m_Hot = 0;
    moveTo(onLine + QPoint(5, 0));
    EXPECT_EQ(price.m_PendingShape, h);
    // The pane must forget the object as it is removed. A pointer left behind would be used when
    // the timer runs out in the Advance below.
    h->Remove();
    EXPECT_EQ(price.m_PendingShape, nullptr);
    loop.Advance(1000);
    EXPECT_FALSE(price.GetInfo()->IsShown());
}

TEST_P(PaneTools, ReadoutOneSecondAfterRestAndPositionReport) {
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    XWnd& price = chart->price;
    double value = 0;
    // Client x 220 is the start of unit 40. Its date, together with the value 40, is then turned
    // into the exact pixel of the graph's point.
    const platform::OleDate day = price.PositionToValue(60 + 4 * 40, 0, value);
    int y = 0;
    const int x = price.ValueToPosition(day, 40, y);
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(x, y)));
    EXPECT_FALSE(chart->view->status.empty()); // the point's description
    EXPECT_FALSE(chart->view->statusDate.empty());
    // A pixel row stands for a small range of values, so the reported value may be off by up to 1.
    EXPECT_NEAR(chart->view->statusValue, 40, 1);
    // 999 and then 1 more pin the delay: the box must not show before 1000 milliseconds and must
    // show at that point.
    loop.Advance(999);
    EXPECT_FALSE(price.GetInfo()->IsShown());
    loop.Advance(1);
    EXPECT_TRUE(price.GetInfo()->IsShown());
    EXPECT_FALSE(price.GetInfo()->Text().empty());
    PumpPending();
    GrabToPng(chart->view.get(), Png("pane-readout"));
    QTest::mouseMove(&price, ThreePanes::W(price, QPoint(x + 40, 20)));
    EXPECT_FALSE(price.GetInfo()->IsShown());
    loop.Advance(2000);
    EXPECT_FALSE(price.GetInfo()->IsShown()); // not over a graph: no timer
    // The loop is local to this test, so it must stop being the current one before it goes out of
    // scope.
    platform::EventLoop::SetCurrent(nullptr);
}

TEST_P(PaneTools, ZoomBandGivesTheNewResolutionAndFirstUnit) {
    XWnd& price = chart->price;
    // With this tool the band is a request to the view and leaves no object. 632 / 50 gives 12
    // pixels a unit in whole numbers, and the first unit is (100 - 60) / 4 = 10.
    Band(price, 9, QPoint(100, 50), QPoint(300, 150));
    // 200 pixels are 50 units at 4 a unit; the client is 632 wide.
    EXPECT_EQ(chart->view->zoomRez, price.ClientRect().width() / 50);
    EXPECT_EQ(chart->view->zoomUnit, (100 - 60) / 4);
    EXPECT_TRUE(price.Shapes().empty());
    // Set to 0 so that an ignored band can be told from one that reports. The next band is 2
    // pixels wide, half a unit.
    chart->view->zoomRez = 0;
    Band(price, 9, QPoint(100, 50), QPoint(102, 150)); // under one unit: ignored
    EXPECT_EQ(chart->view->zoomRez, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, PaneTools,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

TEST(ToolCursors, EveryToolCursorAndTheDragCursorAreInTheLibrary) {
    // This test has no fixture, and Qt needs an application object before pixmaps and cursors can
    // be made.
    EnsureApplication();
    struct Row {
        const char* name;
        int id;
        const char* kind;
    };
    static constexpr Row rows[] = {
#include "charting/resources/ResourceSymbolRows.inc"
    };
    std::vector<int> ids;
    for (const Row& r : rows)
        if (std::string_view(r.kind) == "cursor")
            ids.push_back(r.id);
    // A filter that matched nothing would let the last check pass with 0 equal to 0; the fixed
    // count rules that out.
    ASSERT_EQ(ids.size(), 55u);
    std::set<QByteArray> pictures;
    for (int id : ids) {
        const QCursor c = LoadLibraryCursor(id);
        ASSERT_EQ(c.shape(), Qt::BitmapCursor) << id;
        const QImage image = c.pixmap().toImage();
        // The byte array copies the pixels, because the image is gone after this pass. Equal
        // pictures fall together in the set, so its size drops below the number of ids if two
        // cursors look alike.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                   static_cast<int>(image.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), ids.size()); // each one its own picture
}

} // namespace
