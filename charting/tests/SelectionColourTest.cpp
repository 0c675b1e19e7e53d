/*
 * Checks that a colour command of the view reaches just what is selected, both in the stored
 * colours and in the pixels on screen. The fixture shows a chart with a graph in two panes and a
 * rectangle on the price pane; helpers select the graph by a real click, count coloured pixels in
 * a screenshot and locate the rectangle's edge. Events are pumped after each change that a
 * screenshot must show. The tests run in both layout directions.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QTest>

#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// A chart view with graphs in the price and volume panes and a rectangle on the price pane.
class SelectionColour : public ShownChart {
protected:
    void SetUp() override {
        // A fatal failure inside a helper leaves only that helper, so the macro is needed to end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ShowChart());
        view->m_Volume.ShowGraph(Bars100());
        // Each unit is 4 pixels wide from here on; ClickMainGraph relies on the same 4 to find its
        // column.
        view->Zoom().SetHRez(4);
        PumpPending();
        box = view->m_Price.Objects().NewShape(QRect(300, 30, 120, 60), GShape::Rect,
                                               QPoint(300, 30), 0);
        view->m_Price.Objects().RecalcInds(0);
        PumpPending();
    }
    std::string Png(const std::string& name) {
        return "charting-png/" + name + (GetParam() == Qt::RightToLeft ? "-ar.png" : "-en.png");
    }
    // Clicks the price pane's main graph in the column of unit 20.
    void ClickMainGraph() {
        // Unit 20 begins 4 * 20 = 80 pixels after the axis, and 1 more steps inside it. The rows
        // are tried from the top until the pane itself names its main graph at that point, so the
        // click needs no knowledge of the graph's height there.
        XWnd& price = view->m_Price;
        const int x = price.m_YAxisWidth + 4 * 20 + 1;
        std::string text;
        for (int y = 0; y < price.ClientRect().height(); ++y)
            if (price.GetPtDescription(x, y, text) == price.GetMainGGraph()) {
                // The hit test works in client coordinates while mouse events take widget
                // coordinates, hence the added origin.
                const QPoint at = price.ClientOrigin() + QPoint(x, y);
                QTest::mousePress(&price, Qt::LeftButton, {}, at);
                QTest::mouseRelease(&price, Qt::LeftButton, {}, at);
                return;
            }
        FAIL() << "the main graph is in no row of its column";
    }
    // Pixels of the colour inside a pane's client area, the object's window left out.
    int CountIn(const QImage& shot, XWnd& pane, COLORREF c) {
        // Both rectangles are brought into the view's coordinates, those of the screenshot.
        // Leaving out the object keeps its own line from being counted as the graph's.
        const QRect client(pane.mapTo(view.get(), pane.ClientOrigin()), pane.ClientRect().size());
        QRect object = box->geometry();
        object.moveTopLeft(box->parentWidget()->mapTo(view.get(), object.topLeft()));
        int n = 0;
        for (int y = client.top(); y <= client.bottom(); ++y)
            for (int x = client.left(); x <= client.right(); ++x)
                n += !object.contains(x, y) && PixelAt(shot, x, y) == c;
        return n;
    }
    // The object's top edge, half-way along, in view coordinates.
    QPoint ObjectTop() {
        // The object's window is larger than the shape by a margin, so m_MarginY is added to get
        // from the window's top to the drawn line.
        const QRect r = box->PaneRectOfWindow();
        const QPoint inPane =
            view->m_Price.ClientOrigin() + QPoint(r.center().x(), r.top() + box->m_MarginY);
        return view->m_Price.mapTo(view.get(), inPane);
    }
    GShape* box = nullptr;
};

TEST_P(SelectionColour, TheViewsColourReachesTheSelectedGraphAndObjectOnScreen) {
    ClickMainGraph();
    box->ToggleSelect();
    PumpPending();
    ASSERT_EQ(view->Selection().size(), 2u); // the pane for its graph, and the object
    GGraph* volumeGraph = view->m_Volume.GetMainGGraph();
    const COLORREF volumeBefore = volumeGraph->GetColor();
    const struct {
        void (GraphView::*handler)();
        COLORREF colour;
        const char* png;
    } table[] = {{&GraphView::OnRed, 0x0000FF, "colour-red"},
                 {&GraphView::OnBrown, 0x404080, "colour-brown"}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.png);
        // The colour must be absent beforehand, or the later count would prove nothing. In the
        // second round this still holds, because red has been put on and only brown is looked for.
        ASSERT_EQ(CountIn(GrabWindow(view.get()), view->m_Price, t.colour), 0);
        (view.get()->*t.handler)();
        PumpPending();
        const QImage shot = GrabWindow(view.get());
        shot.save(QString::fromStdString(Png(t.png)));
        EXPECT_EQ(view->m_Price.GetMainGGraph()->GetColor(), t.colour);
        EXPECT_GT(CountIn(shot, view->m_Price, t.colour), 50); // the graph's line
        EXPECT_EQ(box->m_LineColor, t.colour);
        const QPoint top = ObjectTop();
        EXPECT_EQ(PixelAt(shot, top.x(), top.y()), t.colour);
        // The unselected pane keeps its graph's colour.
        EXPECT_EQ(volumeGraph->GetColor(), volumeBefore);
        EXPECT_EQ(CountIn(shot, view->m_Volume, t.colour), 0);
    }
}

TEST_P(SelectionColour, APaneWithoutSelectedGraphsKeepsItsColours) {
    GGraph* main = view->m_Price.GetMainGGraph();
    const COLORREF before = main->GetColor();
    // Nothing has been clicked, so no graph is selected: the message answers 0 and changes no
    // colour.
    EXPECT_EQ(view->m_Price.SendMessage(CM_SETCOLOR, 0, 0x0000FF), 0);
    EXPECT_EQ(main->GetColor(), before);
    // Deselected again, the object no longer takes the view's colours.
    box->ToggleSelect();
    box->ToggleSelect();
    view->OnRed();
    // 0xFF0000 is blue, since a COLORREF keeps blue in its high byte; the red command would have
    // left 0x0000FF.
    EXPECT_EQ(box->m_LineColor, 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(Directions, SelectionColour,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

} // namespace
