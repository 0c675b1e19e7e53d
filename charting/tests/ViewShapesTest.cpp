#include <gtest/gtest.h>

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

// The chart view's own answers to the panes' drawing tools.
class ViewShapes : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        FixScreen();
        ASSERT_TRUE(InstallLibraryResources());
        view = MakeShownChartView();
        PumpPending();
    }
    void TearDown() override {
        view.reset();
        SetScreenCaps(nullptr);
    }
    // Bars in the price, volume and a new indicator pane, and one click of the vertical line
    // tool on the price pane; the indicator pane, or null where none could be made.
    XInd* ClickAVerticalLine() {
        XInd* ind = view->OnNewInd();
        if (!ind)
            return nullptr;
        for (XWnd* p :
             {&view->m_Price, static_cast<XWnd*>(&view->m_Volume), static_cast<XWnd*>(ind)})
            p->ShowGraph(Bars100());
        view->Zoom().SetHRez(4);
        PumpPending();
        view->SendMessage(WM_COMMAND, res::ID_VERTICAL_LINE);
        XWnd& price = view->m_Price;
        const QPoint at = price.ClientOrigin() + QPoint(200, 40);
        QTest::mousePress(&price, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&price, Qt::LeftButton, {}, at);
        return ind;
    }
    std::unique_ptr<GraphView> view;
};

TEST_F(ViewShapes, TheVerticalLineToolLinksALineInEveryPane) {
    XInd* ind = ClickAVerticalLine();
    ASSERT_NE(ind, nullptr);
    std::vector<GShape*> lines;
    for (XWnd* p : {&view->m_Price, static_cast<XWnd*>(&view->m_Volume), static_cast<XWnd*>(ind)}) {
        ASSERT_EQ(p->Shapes().size(), 1u);
        EXPECT_EQ(p->Shapes()[0]->GetKind(), GShape::VertLine);
        lines.push_back(p->Shapes()[0]);
    }
    // One ring through the three.
    int members = 1;
    for (GShape* g = lines[0]->RingNext(); g && g != lines[0]; g = g->RingNext())
        ++members;
    EXPECT_EQ(members, 3);
}

TEST_F(ViewShapes, RingsOfVerticalLinesAreRebuiltAfterALoad) {
    XInd* ind = ClickAVerticalLine();
    ASSERT_NE(ind, nullptr);
    XWnd& price = view->m_Price;
    // A line of the price pane alone, no other pane has its id.
    price.Objects().NewShape(QRect(300, 0, 1, 100), GShape::VertLine, QPoint(300, 0), 77);
    platform::Archive out;
    view->Serialize(out);

    GraphView back;
    back.Create(nullptr, QRect(0, 0, 700, 500), 1);
    platform::Archive in(out.Buffer());
    back.Serialize(in);
    back.OnInitialUpdate();
    back.resize(700, 500);
    back.show();
    // The price series comes back from its source before the objects are placed.
    back.m_Price.SetMainPGraph(Bars100());
    back.CreateShapes(1);
    ASSERT_EQ(back.Inds().size(), 1u);
    XWnd* panes[] = {&back.m_Price, &back.m_Volume, back.Inds().front()};
    ASSERT_EQ(back.m_Price.Shapes().size(), 2u);
    auto members = [](GShape* first) {
        std::vector<GShape*> out{first};
        for (GShape* g = first->RingNext(); g && g != first && out.size() < 10; g = g->RingNext())
            out.push_back(g);
        return out;
    };
    GShape* first = back.m_Price.Shapes()[0];
    const std::vector<GShape*> expected{first, panes[1]->Shapes().at(0), panes[2]->Shapes().at(0)};
    EXPECT_EQ(members(first), expected);
    EXPECT_EQ(back.m_Price.Shapes()[1]->RingNext(), nullptr);
    // A second placing pass (the series arriving again) links nothing twice.
    back.CreateShapes(1);
    EXPECT_EQ(members(first), expected);

    // The ring works as one: selecting one selects each, removing one removes each once.
    panes[2]->Shapes()[0]->ToggleSelect();
    for (GShape* g : expected)
        EXPECT_EQ(g->IsSelected(), 1);
    panes[1]->Shapes()[0]->SendMessage(WM_COMMAND, res::ID_SHAPE_REMOVE);
    EXPECT_EQ(back.m_Price.Shapes().size(), 1u);
    EXPECT_TRUE(panes[1]->Shapes().empty());
    EXPECT_TRUE(panes[2]->Shapes().empty());
    EXPECT_TRUE(back.Selection().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
