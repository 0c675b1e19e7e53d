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

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// Where the text of one plain item sits: the blank left between it and each side.
struct Ink {
    int count = 0;
    int leftGap = 0;
    int rightGap = 0;
};

Ink InkOf(const QImage& img, const QRect& whole) {
    const QRect item = whole.adjusted(3, 2, -3, -2); // inside the menu's frame
    const QColor bg = QColor::fromRgb(img.pixel(item.center().x(), item.top() + 1));
    Ink ink;
    int minX = item.right(), maxX = item.left();
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (std::abs(qGray(img.pixel(x, y)) - qGray(bg.rgb())) > 40) {
                ++ink.count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ink.leftGap = minX - item.left();
    ink.rightGap = item.right() - maxX;
    return ink;
}

struct Seen {
    bool shown = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool submenusFollow = true;
    std::vector<Ink> items; // of each item with text
};

// Every item's text starts one distance in from the leading side (past the check column);
// the texts' different lengths show on the other side.
void ExpectTextsOnTheLeadingSide(const Seen& seen, bool rightToLeft) {
    ASSERT_GE(seen.items.size(), 2u);
    std::vector<int> lead;
    for (const Ink& i : seen.items) {
        ASSERT_GT(i.count, 10);
        lead.push_back(rightToLeft ? i.rightGap : i.leftGap);
    }
    const auto [lo, hi] = std::minmax_element(lead.begin(), lead.end());
    EXPECT_LE(*hi - *lo, 3) << "texts not lined up at the " << (rightToLeft ? "right" : "left");
}

// Looks at the pop-up open at the next turn of the event loop (the tracked ones run their
// own loop), saves it and closes it choosing nothing.
void InspectNextPopup(Seen& seen, const std::string& png, Qt::LayoutDirection dir) {
    QTimer::singleShot(0, [&seen, png, dir] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.shown = true;
        seen.direction = menu->layoutDirection();
        PumpPending();
        GrabToPng(menu, png);
        const QImage img = GrabWindow(menu);
        for (QAction* a : menu->actions()) {
            if (a->menu() && a->menu()->layoutDirection() != dir)
                seen.submenusFollow = false;
            if (!a->isSeparator() && !a->text().isEmpty())
                seen.items.push_back(InkOf(img, menu->actionGeometry(a)));
        }
        menu->close();
    });
}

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
        Seen seen;
        InspectNextPopup(seen, "charting-png/popup-" + std::string(m.name) + "-" + tag + ".png",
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
