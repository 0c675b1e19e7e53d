#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTest>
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

class PopupDirection : public ShownChart {
protected:
    void SetUp() override {
        // As the program runs: the application itself stays left to right, only the
        // windows take the language's direction.
        ASSERT_NO_FATAL_FAILURE(ShowChart(Qt::LeftToRight));
        PumpPending();
    }
    void TearDown() override {
        view.reset();
        SetMenuTracker({});
        ShownChart::TearDown();
    }
};

// The pane's graph menu, the axis menu and the view's menu (tracked), each a plain pop-up.
TEST_P(PopupDirection, ChartPopupsTakeTheirWindowsDirection) {
    const Qt::LayoutDirection dir = GetParam();
    const std::string tag = dir == Qt::RightToLeft ? "ar" : "en";
    XWnd& pane = view->m_Price;
    const QPoint at = pane.mapToGlobal(pane.rect().center());
    const std::vector<PopupMaker> makers = {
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
    ExpectPlainPopups(makers, dir, [&](const std::string& name) {
        return "charting-png/popup-" + name + "-" + tag + ".png";
    });
}

// A real right click on the pane or on its axis opens the menu that window's own context
// handler opens.
TEST_P(PopupDirection, RightClicksOpenThePaneAndAxisMenus) {
    XWnd& pane = view->m_Price;
    Window* axis = pane.GetYAxis();
    ASSERT_NE(axis, nullptr);
    auto texts = [](const std::function<void()>& open) {
        std::vector<std::string> seen;
        QTimer::singleShot(0, [&seen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                seen.push_back(a->text().toStdString());
            menu->close();
        });
        open();
        PumpUntil([&] { return !seen.empty(); }, 2000);
        PumpPending();
        return seen;
    };
    struct Case {
        const char* name;
        Window* target;
    };
    for (const Case& c : {Case{"pane", &pane}, Case{"axis", axis}}) {
        SCOPED_TRACE(c.name);
        const QPoint local = c.target->rect().center();
        const QPoint global = c.target->mapToGlobal(local);
        // The click first: its press picks the pane's current graph (here none), and the
        // message then finds the pane as the click left it.
        pane.SetCurrGraph(pane.GetMainGGraph());
        QWidget* top = c.target->window();
        const std::vector<std::string> byClick = texts([&] {
            QTest::mouseClick(top->windowHandle(), Qt::RightButton, {},
                              c.target->mapTo(top, local));
        });
        ASSERT_FALSE(byClick.empty());
        const std::vector<std::string> byMessage = texts([&] {
            c.target->SendMessage(WM_CONTEXTMENU, 0, MakePointParam(global.x(), global.y()));
        });
        EXPECT_EQ(byClick, byMessage);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, PopupDirection,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return info.param == Qt::RightToLeft ? "Arabic" : "English";
                         });

} // namespace
