/*
 * Checks a single chart pane as a window: the axes and box it creates, its placement, frame hit
 * tests, sizing and closing, and how it answers messages about graphs, scrolling and dates. The
 * PaneWindow fixture puts one sized pane into a stub view that counts the notices it receives, so
 * tests can check both the pane and what it told its parent. Mouse input goes through a helper
 * that takes points of the whole widget, frame included. Several tests add further panes to the
 * same view to check stacking, copying or repainting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCoreApplication>
#include <QMouseEvent>

#include "charting/ChartMessages.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

class PaneWindow : public OnFixedScreen<> {
protected:
    void SetUp() override {
        OnFixedScreen::SetUp();
        view = std::make_unique<ViewStub>(800, 500);
        // The view owns the pane once Create has made it a child, and deletes it with its other
        // children. The panes that tests keep as locals go before the view and so take themselves
        // off it.
        pane = new XWnd;
        ASSERT_TRUE(pane->Create(view.get(), QRect(0, 0, 800, 400), 200));
        view->show();
        pane->Size(0, 800, 500, 0, 0);
        PumpPending();
    }
    // Qt keeps sibling widgets in stacking order, so a higher index lies above a lower one. A
    // widget that is not a child of the view gives -1.
    int IndexOf(QWidget* w) const {
        return static_cast<int>(view->children().indexOf(w)); // bottom first
    }
    // Sends one event straight to the pane. As Qt expects, a move names no button of its own, and
    // the held buttons are those after the event: left for a press, none for a release.
    void Mouse(QEvent::Type type, QPoint windowPoint, Qt::MouseButtons buttons) {
        const QPoint global = pane->mapToGlobal(windowPoint);
        QMouseEvent e(type, QPointF(windowPoint), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(pane, &e);
    }
    std::unique_ptr<ViewStub> view;
    XWnd* pane = nullptr;
};

TEST_F(PaneWindow, CreationMakesAxesAndBoxAsTheViewsChildrenInOrder) {
    GAxis* y = pane->GetYAxis();
    GAxis* x = pane->GetXAxis();
    ASSERT_TRUE(y && x && pane->GetInfo());
    EXPECT_EQ(y->parentWidget(), view.get());
    EXPECT_EQ(x->parentWidget(), view.get());
    EXPECT_EQ(y->GetDlgCtrlID(), 1010);
    EXPECT_EQ(x->GetDlgCtrlID(), 1020);
    EXPECT_EQ(pane->GetInfo()->GetDlgCtrlID(), 99);
    // The view is told of the axes as they are made, the Y axis first.
    EXPECT_EQ(view->axes, (std::vector<GAxis*>{y, x}));
    // Y axis over the X axis over the pane; the box above them all, hidden.
    EXPECT_GT(IndexOf(y), IndexOf(x));
    EXPECT_GT(IndexOf(x), IndexOf(pane));
    EXPECT_GT(IndexOf(pane->GetInfo()), IndexOf(y));
    EXPECT_FALSE(pane->GetInfo()->isVisible());
    EXPECT_EQ(pane->GetInfo()->size(), QSize(100, 50));
    EXPECT_EQ(pane->GetInfo()->GetBgColor(), 0xC0FFFFu);
    EXPECT_EQ(y->m_BackColor, pane->m_BgColor);
    // Made once: a second creation changes nothing.
    EXPECT_FALSE(pane->Create(view.get(), QRect(0, 0, 10, 10), 201));
    EXPECT_EQ(pane->GetYAxis(), y);
    EXPECT_EQ(view->axes.size(), 2u);
}

TEST_F(PaneWindow, SizePlacesTheFrameOutsideAndTheAxesOverTheClient) {
    // Price pane filling a 800 x 500 client: frame pushed out to the left and above.
    EXPECT_EQ(pane->geometry(), QRect(-kFrameWidth, -kFrameWidth, 800 + 2 * kFrameWidth, 499));
    const QPoint client = pane->mapTo(view.get(), pane->ClientOrigin());
    EXPECT_EQ(client, QPoint(0, kSmallCaption));
    const QSize clientSize = pane->ClientRect().size();
    // The Y axis stops 40 pixels above the client's bottom to leave room for the X axis, which
    // runs the full width.
    EXPECT_EQ(pane->GetYAxis()->geometry(),
              QRect(client.x(), client.y(), 60, clientSize.height() - 40));
    EXPECT_EQ(pane->GetXAxis()->geometry(),
              QRect(client.x(), client.y() + clientSize.height() - 40, clientSize.width(), 40));
    // The indicator pane spans rows 300 to 359 of a 400 high area.
    XInd ind;
    ind.Create(view.get(), QRect(0, 300, 800, 60), 300);
    // The pane starts one frame width above row 300 and is 59 high; the returned height leaves
    // that frame width out. The expected width of 808 is 800 plus a frame on both sides.
    EXPECT_EQ(ind.Size(0, 800, 400, 300, -1), 59 - kFrameWidth);
    EXPECT_EQ(ind.geometry(), QRect(-kFrameWidth, 300 - kFrameWidth, 808, 59));
    EXPECT_EQ(ind.GetXAxis(), nullptr); // the view's, which this stand-in has not
}

TEST_F(PaneWindow, FrameHitTestsCaptionCloseBoxAndOnlyTheLowerEdge) {
    const int w = pane->width(), h = pane->height();
    // Points are in widget coordinates, frame included. The left, right and upper edges answer as
    // plain border, so that they cannot start sizing; the lower edge alone answers HTBOTTOM.
    const struct {
        QPoint at;
        int code;
    } cases[] = {
        {{w / 2, kFrameWidth + 5}, HTCAPTION},
        {{w - kFrameWidth - 8, kFrameWidth + 5}, HTCLOSE},
        {{w / 2, h - 2}, HTBOTTOM},
        {{1, h / 2}, HTBORDER},
        {{w - 2, h / 2}, HTBORDER},
        {{w / 2, 1}, HTBORDER},
        {{w / 2, h / 2}, HTCLIENT},
    };
    for (const auto& c : cases) {
        // WM_NCHITTEST carries a screen position, hence the mapping before the point is packed.
        const QPoint g = pane->mapToGlobal(c.at);
        EXPECT_EQ(pane->SendMessage(WM_NCHITTEST, 0, MakePointParam(g.x(), g.y())), c.code)
            << c.at.x() << "," << c.at.y();
    }
}

TEST_F(PaneWindow, CaptionClickIsSwallowedAndTheLowerEdgeSizes) {
    const QRect before = pane->geometry();
    // A press on the caption would normally start moving a window. Releasing elsewhere and finding
    // the same geometry shows that the pane stays where it is.
    Mouse(QEvent::MouseButtonPress, {200, kFrameWidth + 5}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {260, kFrameWidth + 30}, Qt::NoButton);
    EXPECT_EQ(pane->geometry(), before);
    EXPECT_TRUE(pane->isVisible());

    const int h = pane->height();
    Mouse(QEvent::MouseButtonPress, {200, h - 2}, Qt::LeftButton);
    EXPECT_EQ(pane->m_Sizing, 1);
    // The top of the pane stays put while it shrinks, so widget coordinates keep naming the same
    // screen points during the drag.
    Mouse(QEvent::MouseMove, {200, h - 2 - 100}, Qt::LeftButton);
    EXPECT_EQ(pane->height(), h - 100);
    // At least one notice is asked for, as the number sent during a drag is not fixed here.
    EXPECT_GE(view->counts[CM_SIZING], 1);
    Mouse(QEvent::MouseButtonRelease, {200, h - 2 - 100}, Qt::NoButton);
    EXPECT_EQ(pane->m_Sizing, 0);
    // The new height is also kept in the stored placement, not just in the window.
    EXPECT_EQ(pane->m_Place.height, h - 100);
    // The axes follow the pane's new height.
    EXPECT_EQ(pane->GetYAxis()->height(), pane->ClientRect().height() - 40);
}

TEST_F(PaneWindow, CloseBoxClosesOnlyWhileClosable) {
    const QPoint box(pane->width() - kFrameWidth - 8, kFrameWidth + 5);
    // The same click is made twice and only the flag differs, so the hit on the box itself cannot
    // explain the result.
    pane->m_Closable = 0;
    Mouse(QEvent::MouseButtonPress, box, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, box, Qt::NoButton);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(view->counts[CM_CLOSED], 0);
    pane->m_Closable = 1;
    Mouse(QEvent::MouseButtonPress, box, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, box, Qt::NoButton);
    EXPECT_FALSE(pane->isVisible());
    // The axis is a sibling of the pane and not its child, so hiding the pane does not hide it by
    // itself.
    EXPECT_FALSE(pane->GetYAxis()->isVisible());
    EXPECT_EQ(view->counts[CM_CLOSED], 1);
}

TEST_F(PaneWindow, PenCycleRestartsAfterEightAndOnShowGraph) {
    std::vector<GGraph*> graphs;
    // Nine graphs for eight pens: the one at index 8 starts the cycle again, with 0xFF0000, which
    // is blue because COLORREF keeps red in the low byte.
    for (int i = 0; i < 9; ++i)
        graphs.push_back(pane->NewGraph(Closes({1, 2, 3}), 0, 0));
    EXPECT_EQ(graphs[1]->GetColor(), 0xFFu);
    EXPECT_EQ(graphs[7]->GetColor(), 0x808080u);
    EXPECT_EQ(graphs[8]->GetColor(), 0xFF0000u);
    EXPECT_EQ(graphs[8]->GetMainGraph(), graphs[0]);
    pane->Clean();
    // Two pens are used up first. Without the restart, ShowGraph would give its graph the third
    // pen instead of the first.
    pane->GetColor();
    pane->GetColor();
    EXPECT_EQ(pane->ShowGraph(Closes({1, 2}))->GetColor(), 0xFF0000u);
    EXPECT_EQ(view->counts[CM_NEWPOINT], 1);
}

TEST_F(PaneWindow, PropertiesExtentStyleListAndGrid) {
    // Span 100 at HRez 3, shift -20, client width 500: left 40, right 840.
    std::vector<double> values(100, 5.0);
    pane->NewGraph(Closes(values), 0, 0);
    pane->SetHRez(3);
    pane->SetXShift(-20);
    // The frame is added on both sides to leave a client exactly 500 wide. The expected numbers
    // then are left = 60 - 20 = 40 and right = 40 + 100 * 3 + 500 = 840.
    pane->resize(500 + 2 * kFrameWidth, pane->height());
    PaneRect extent;
    pane->SendMessage(CM_GETVALUE, 22, reinterpret_cast<LPARAM>(&extent));
    EXPECT_EQ(extent.left, 40);
    EXPECT_EQ(extent.right, 840);

    EXPECT_EQ(pane->SendMessage(CM_GETVALUE, 35, 0), 0); // no current graph
    pane->SetCurrGraph(pane->GetMainGGraph());
    // The answer is a pointer carried in the message result, and the caller owns it, so it goes
    // into a unique_ptr at once.
    std::unique_ptr<OptionList> list(
        reinterpret_cast<OptionList*>(pane->SendMessage(CM_GETVALUE, 35, 0)));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->current, 0);
    EXPECT_EQ(list->names,
              (std::vector<std::string>{"Curve", "Histogram", "Point", "Bar", "Candle"}));
    // 0x100 | 35 is 0x123, whose low byte is 0x23, again 35. The value 1 is an index into the list
    // of names above, Histogram.
    pane->SendMessage(CM_SETVALUE, 0x100 | 35, 1); // only the low byte names the property
    EXPECT_EQ(pane->GetMainGGraph()->GetStyle(), unsigned(GGraph::Histogram));

    const int repaints = pane->FullRepaints();
    // The property already is 1, and setting the same value must not cost a repaint; changing it
    // to 0 costs exactly one.
    pane->SendMessage(CM_SETVALUE, 23, 1);
    EXPECT_EQ(pane->FullRepaints(), repaints);
    pane->SendMessage(CM_SETVALUE, 23, 0);
    EXPECT_EQ(pane->FullRepaints(), repaints + 1);
    EXPECT_EQ(pane->SendMessage(CM_GETVALUE, 23, 0), 0);
    EXPECT_EQ(pane->SendMessage(CM_GETVALUE, 32, 0), 1);
}

TEST_F(PaneWindow, ScrollCodesMoveTheShift) {
    // A line step is 5 and a page step is 50, and the shift never rises above 0: -30 + 50 would be
    // 20 and becomes 0, while -100 + 50 stays -50. A thumb position of 40 gives a shift of -40.
    const struct {
        int start;
        unsigned code, pos;
        int after;
    } cases[] = {
        {-30, SB_PAGELEFT, 0, 0},    {0, SB_PAGELEFT, 0, 0},          {0, SB_LINELEFT, 0, 0},
        {-30, SB_LINELEFT, 0, -25},  {0, SB_LINERIGHT, 0, -5},        {0, SB_PAGERIGHT, 0, -50},
        {-100, SB_PAGELEFT, 0, -50}, {-7, SB_THUMBPOSITION, 40, -40},
    };
    for (const auto& c : cases) {
        pane->SetXShift(c.start);
        // As in Windows, the low word holds the scroll code and the high word the thumb position.
        pane->SendMessage(WM_HSCROLL, c.code | (WPARAM(c.pos) << 16), 0);
        EXPECT_EQ(pane->GetXShift(), c.after) << c.start << " code " << c.code;
    }
}

// A point inside the limits invalidates only the band from the previous right edge - 10 to
// the new one + 10, and never repaints the whole pane.
TEST_F(PaneWindow, AddPointInvalidatesOnlyItsBand) {
    GGraph* g = pane->ShowGraph(Closes({10, 20, 30}));
    // Fixed limits of 0 to 100 keep the values 40, 50 and 60 inside, so no point can force new
    // limits and with them a full repaint.
    g->SetMaxVal(100);
    g->SetMinVal(0);
    pane->Redraw();
    // Recording starts after the redraw, so that its invalidations are not in the list.
    pane->RecordInvalidations(true);
    const int repaints = pane->FullRepaints();
    plintar::PGraph* s = g->GetPGraph();
    int previous = 0;
    std::vector<QRect> expected;
    for (double v : {40.0, 50.0, 60.0}) {
        s->AddPoint(v);
        const int x = pane->GetSpan() * pane->GetHRez() + pane->GetXShift() + 60;
        if (previous == 0)
            previous = x;
        // The first point has no previous edge, so its band is 20 wide around x. A later one spans
        // the step between the two edges plus 10 on either side: a step of 5 would give 25.
        expected.push_back(QRect(previous - 10, 0, x - previous + 20, view->height()));
        previous = x;
    }
    EXPECT_EQ(pane->Invalidations(), expected);
    // Makes sure that the right edge really moved; otherwise three equal bands could pass
    // unnoticed.
    EXPECT_GT(expected.back().left(), expected.front().left());
    EXPECT_EQ(pane->FullRepaints(), repaints);
    EXPECT_EQ(view->counts[CM_NEWPOINT], 1 + 3);
    // A point past the limits of an automatic graph repaints the whole pane.
    XWnd other;
    other.Create(view.get(), QRect(0, 0, 800, 200), 210);
    GGraph* automatic = other.ShowGraph(Closes({10, 20, 30}));
    const int before = other.FullRepaints();
    // 25 lies within the 10 to 30 already shown and needs no new limits; 1000 does.
    automatic->GetPGraph()->AddPoint(25);
    EXPECT_EQ(other.FullRepaints(), before);
    automatic->GetPGraph()->AddPoint(1000);
    EXPECT_EQ(other.FullRepaints(), before + 1);
    // The repaint makes the new limits; the graph tells the pane (event 33), whose Y axis
    // takes them.
    view->show();
    GrabWindow(view.get());
    GAxis* y = other.GetYAxis();
    // The axis keeps its maximum scaled down by a power of ten, so it is scaled back up before it
    // is compared with the graph's.
    EXPECT_GE(y->GetMaxVal() * std::pow(10.0, y->m_Exponent), 1000);
    EXPECT_EQ(y->GetMaxVal() * std::pow(10.0, y->m_Exponent), automatic->GetMaxVal());
}

TEST_F(PaneWindow, ReferenceDateFromAScreenPoint) {
    GGraph* g =
        pane->ShowGraph(DailyBars({{10, 12, 9, 10, 1}, {20, 22, 19, 20, 1}, {40, 42, 39, 40, 1}}));
    pane->SetHRez(10);
    pane->Redraw();
    // Unit 1 lies at x = 60 + 10 in the client.
    const QPoint screen = pane->mapToGlobal(pane->ClientOrigin() + QPoint(60 + 10 + 2, 50));
    pane->SetRefDate(screen);
    EXPECT_EQ(g->GetRefDate(), *g->GetPGraph()->StampAt(1));
    EXPECT_EQ(g->GetRefValue(), 20);
    platform::OleDate asked;
    pane->SendMessage(CM_GETVALUE, 25, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(asked, g->GetRefDate());
}

TEST_F(PaneWindow, SetCoverStacksTheOtherPaneAboveThisOnesAxes) {
    XInd ind;
    ind.Create(view.get(), QRect(0, 300, 800, 60), 300);
    // The indicator was made last: above everything of the price pane.
    ASSERT_GT(IndexOf(&ind), IndexOf(pane->GetYAxis()));
    XInd other;
    other.Create(view.get(), QRect(0, 360, 800, 60), 301);
    // SetCover returns the pane that was covering before: none here, and other in the last call,
    // which takes the cover away again.
    EXPECT_EQ(ind.SetCover(&other), nullptr);
    // other's axis, other, then ind's axis, ind.
    EXPECT_EQ(IndexOf(other.GetYAxis()), IndexOf(&other) + 1);
    EXPECT_EQ(IndexOf(&other), IndexOf(ind.GetYAxis()) + 1);
    // Each pane sits directly below its own axis with nothing in between, so restacking has to
    // move the two together.
    EXPECT_EQ(IndexOf(ind.GetYAxis()), IndexOf(&ind) + 1);
    EXPECT_EQ(ind.SetCover(nullptr), &other);
}

TEST_F(PaneWindow, GraphCopyAndPasteThroughTheClipboard) {
    GGraph* g = pane->ShowGraph(Closes({1, 2, 3}));
    g->SetColor(0x123456);
    g->SetStyle(GGraph::Point);
    g->GetPGraph()->SetTitle("Copied");
    ASSERT_TRUE(pane->Copy(g));
    XWnd other;
    other.Create(view.get(), QRect(0, 0, 800, 200), 210);
    // Pasting into a second pane shows that colour, style and title travel through the clipboard
    // and are not read from the first pane.
    other.Paste();
    ASSERT_EQ(other.GraphCount(), 1);
    GGraph* pasted = other.GetMainGGraph();
    EXPECT_EQ(pasted->GetColor(), 0x123456u);
    EXPECT_EQ(pasted->GetStyle(), unsigned(GGraph::Point));
    EXPECT_EQ(pasted->GetPGraph()->GetTitle(), "Copied");
    EXPECT_EQ(pasted->GetGid(), view->lastGid); // a new id from the view

    // A block whose length runs past its end pastes nothing.
    std::string bad("\xFF\x00\x00\x00\x01\x02", 6);
    SetClipboardData(RegisterClipboardFormat("Graph"), bad);
    EXPECT_EQ(other.Paste(), nullptr);
    // A refused paste leaves the graph from before in place and adds no half-made one.
    EXPECT_EQ(other.GraphCount(), 1);
}

} // namespace
