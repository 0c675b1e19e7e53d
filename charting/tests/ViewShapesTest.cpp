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
        view = std::make_unique<GraphView>();
        view->Create(nullptr, QRect(0, 0, 700, 500), 1);
        view->OnInitialUpdate();
        view->resize(700, 500);
        view->show();
        PumpPending();
    }
    void TearDown() override {
        view.reset();
        SetScreenCaps(nullptr);
    }
    std::unique_ptr<GraphView> view;
};

TEST_F(ViewShapes, TheVerticalLineToolLinksALineInEveryPane) {
    XInd* ind = view->OnNewInd();
    ASSERT_NE(ind, nullptr);
    for (XWnd* p : {&view->m_Price, static_cast<XWnd*>(&view->m_Volume), static_cast<XWnd*>(ind)})
        p->ShowGraph(Bars100());
    view->SetHRez(4);
    PumpPending();
    view->SendMessage(WM_COMMAND, 32832); // the vertical line tool
    XWnd& price = view->m_Price;
    const QPoint at = price.ClientOrigin() + QPoint(200, 40);
    QTest::mousePress(&price, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&price, Qt::LeftButton, {}, at);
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

} // namespace
