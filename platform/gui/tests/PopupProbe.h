// Looks at a plain pop-up menu as a user sees it: its direction, its submenus' and where
// each item's text sits.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include "platform/gui/TestSupport.h"

namespace platform::gui::testing {

// The blank between one item's text and each side of the item.
struct Ink {
    int count = 0;
    int leftGap = 0;
    int rightGap = 0;
};

inline Ink InkOf(const QImage& img, const QRect& whole) {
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

struct SeenPopup {
    bool shown = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool submenusFollow = true;
    std::vector<Ink> items; // of each item with text
};

// Every item's text starts one distance in from the leading side (past the check column);
// the texts' different lengths show on the other side.
inline void ExpectTextsOnTheLeadingSide(const SeenPopup& seen, bool rightToLeft) {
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
inline void LookAtNextPopup(SeenPopup& seen, const std::string& png, Qt::LayoutDirection dir) {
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

// One way a test opens a pop-up, and the name of its picture.
struct PopupMaker {
    const char* name;
    std::function<void()> show;
};

// Opens each pop-up in turn and looks at it: it takes the direction, its submenus follow, its
// texts line up on the leading side. Each is saved where png(name) says.
inline void ExpectPlainPopups(const std::vector<PopupMaker>& makers, Qt::LayoutDirection dir,
                              const std::function<std::string(const std::string&)>& png) {
    const std::string tag = dir == Qt::RightToLeft ? "ar" : "en";
    for (const PopupMaker& m : makers) {
        SCOPED_TRACE(std::string(m.name) + " " + tag);
        SeenPopup seen;
        LookAtNextPopup(seen, png(m.name), dir);
        m.show();
        PumpUntil([&] { return seen.shown; }, 2000);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.direction, dir);
        EXPECT_TRUE(seen.submenusFollow);
        ExpectTextsOnTheLeadingSide(seen, dir == Qt::RightToLeft);
        PumpPending();
    }
}

} // namespace platform::gui::testing
