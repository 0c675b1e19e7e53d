#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "charting/ChartMessages.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/tests/PopupProbe.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;
using namespace platform::gui::testing;

namespace {

class PopupDirection : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    void SetUp() override {
        EnsureApplication();
        FixScreen();
        ASSERT_TRUE(InstallLibraryResources());
        // As the program runs: the application itself stays left to right, only the
        // windows take the language's direction.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        view = MakeShownChartView(GetParam());
        view->m_Price.ShowGraph(Bars100());
        PumpPending();
        std::filesystem::create_directories("charting-png");
    }
    void TearDown() override {
        view.reset();
        SetMenuTracker({});
        SetScreenCaps(nullptr);
    }
    std::unique_ptr<GraphView> view;
};

// The pane's graph menu, the axis menu and the view's menu (tracked), each a plain pop-up.
TEST_P(PopupDirection, ChartPopupsTakeTheirWindowsDirection) {
    const Qt::LayoutDirection dir = GetParam();
    const std::string tag = dir == Qt::RightToLeft ? "ar" : "en";
    XWnd& pane = view->m_Price;
    const QPoint at = pane.mapToGlobal(pane.rect().center());
    struct Maker {
        const char* name;
        std::function<void()> show;
    };
    const Maker makers[] = {
        {"pane-graph",
         [&] {
             pane.SetCurrGraph(pane.GetMainGGraph());
             pane.SendMessage(WM_CONTEXTMENU, 0, MakePointParam(at.x(), at.y()));
         }},
        {"axis",
         [&] { pane.GetYAxis()->SendMessage(WM_CONTEXTMENU, 0, MakePointParam(at.x(), at.y())); }},
        {"pane-view",
         [&] {
             QPoint point = at;
             ContextRequest request{0, &point, &pane};
             view->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&request));
         }},
    };
    for (const Maker& m : makers) {
        SCOPED_TRACE(std::string(m.name) + " " + tag);
        SeenPopup seen;
        LookAtNextPopup(seen, "charting-png/popup-" + std::string(m.name) + "-" + tag + ".png",
                         dir);
        m.show();
        PumpUntil([&] { return seen.shown; }, 2000);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.direction, dir);
        EXPECT_TRUE(seen.submenusFollow);
        ExpectTextsOnTheLeadingSide(seen, dir == Qt::RightToLeft);
        PumpPending();
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, PopupDirection,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return info.param == Qt::RightToLeft ? "Arabic" : "English";
                         });

} // namespace
