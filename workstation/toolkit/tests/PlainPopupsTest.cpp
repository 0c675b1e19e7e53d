#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/Title.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace platform::gui;

namespace olbem {
namespace {

// The blank between one item's text and each side of the item.
struct Ink {
    int count = 0;
    int leftGap = 0;
    int rightGap = 0;
};

Ink InkOf(const QImage& img, const QRect& whole) {
    const QRect item = whole.adjusted(3, 2, -3, -2); // inside the menu's frame
    const int bg = qGray(img.pixel(item.center().x(), item.top() + 1));
    Ink ink;
    int minX = item.right(), maxX = item.left();
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (std::abs(qGray(img.pixel(x, y)) - bg) > 40) {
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

// The pop-up open at the next turn of the event loop (tracked ones run their own loop):
// looked at, saved and closed choosing nothing.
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

class PlainPopups : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { test::SetUpThemedWindows(); }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
        // As the program runs: only the windows take the language's direction.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        previousTracker = SetPopupTracker(nullptr);
        SetPopupPresenter(nullptr);
    }
    void TearDown() override {
        SetPopupTracker(previousTracker);
        std::string error;
        SwitchResourceLanguage(false, &error);
    }
    PopupTrackFn previousTracker;
};

TEST_P(PlainPopups, TakeTheirOwnersDirection) {
    const bool arabic = GetParam();
    const Qt::LayoutDirection dir = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    const std::string tag = arabic ? "ar" : "en";
    Window owner; // a top-level window made in the language
    owner.resize(300, 200);
    ASSERT_EQ(owner.layoutDirection(), dir);
    Title title;
    ASSERT_TRUE(title.Create("Caption", QRect(0, 0, 300, 30), &owner, 1));
    owner.show();
    PumpPending();
    const QPoint at = owner.mapToGlobal(QPoint(40, 40));

    Menu menu;
    menu.AppendMenu(0, 101, "Open");
    auto sub = std::make_shared<Menu>();
    sub->AppendMenu(0, 102, "Inner");
    menu.AppendPopup("More", sub);
    menu.AppendSeparator();
    menu.AppendMenu(0, 103, "Close all windows");

    struct Maker {
        const char* name;
        std::function<void()> show;
    };
    const Maker makers[] = {
        {"title-context",
         [&] {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 title.mapToGlobal(QPoint(10, 10)));
             QApplication::sendEvent(&title, &e);
         }},
        {"tracked", [&] { TrackPopupReturnCmd(menu, at, &owner, true); }},
        {"shown", [&] { ShowPopupMenu(menu, at, 0, &owner); }},
    };
    for (const Maker& m : makers) {
        SCOPED_TRACE(std::string(m.name) + " " + tag);
        Seen seen;
        InspectNextPopup(seen, test::ShotPath("plain-popup-" + std::string(m.name) + "-" + tag),
                         dir);
        m.show();
        PumpUntil([&] { return seen.shown; }, 2000);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.direction, dir);
        EXPECT_TRUE(seen.submenusFollow);
        ExpectTextsOnTheLeadingSide(seen, arabic);
        PumpPending();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PlainPopups, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Arabic" : "English"; });

} // namespace
} // namespace olbem
