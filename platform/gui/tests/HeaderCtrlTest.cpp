#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "platform/gui/HeaderCtrl.h"
#include "platform/gui/TestSupport.h"

using namespace platform::gui;

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A drag on an edge never takes a hidden (zero-width) item, whatever its index or place in the
// order, and takes the visible item whose edge is under the mouse.
TEST(HeaderEdges, ADragTakesTheVisibleItemsEdgeNeverAHiddenOne) {
    EnsureApplication();
    struct Case {
        const char* name;
        std::vector<int> widths;
        std::vector<int> order; // empty: index order
        int edgeX;              // logical x of the edge pressed (from the leading side)
        int tracked;            // the item whose width the drag changes, -1 none
    };
    const Case cases[] = {
        {"hidden first in index, shown after", {0, 100, 80}, {1, 0, 2}, 100, 1},
        {"hidden at the leading border", {0, 100}, {}, 1, -1},
        {"two hidden after a shown one", {0, 0, 60, 40}, {2, 0, 1, 3}, 60, 2},
        {"hidden last", {90, 70, 0}, {}, 160, 1},
        {"plain edge", {90, 70}, {}, 90, 0},
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            HeaderCtrl header;
            header.setLayoutDirection(dir);
            header.resize(300, 20);
            for (std::size_t i = 0; i < c.widths.size(); ++i)
                header.InsertItem(int(i), {"H" + std::to_string(i), c.widths[i]});
            if (!c.order.empty()) {
                ASSERT_TRUE(header.SetOrderArray(c.order));
            }
            std::vector<int> tracked;
            header.onTrack = [&](int index, int) { tracked.push_back(index); };
            const bool rtl = dir == Qt::RightToLeft;
            auto at = [&](int logicalX) { return QPoint(rtl ? 300 - logicalX : logicalX, 10); };
            Mouse(&header, QEvent::MouseButtonPress, at(c.edgeX));
            Mouse(&header, QEvent::MouseMove, at(c.edgeX + 20));
            Mouse(&header, QEvent::MouseButtonRelease, at(c.edgeX + 20));
            const std::string name = std::string(c.name) + (rtl ? " (rtl)" : "");
            if (c.tracked < 0) {
                EXPECT_TRUE(tracked.empty()) << name;
            } else {
                ASSERT_FALSE(tracked.empty()) << name;
                EXPECT_EQ(tracked.back(), c.tracked) << name;
            }
            for (std::size_t i = 0; i < c.widths.size(); ++i) {
                HeaderItem item;
                header.GetItem(int(i), item);
                if (c.widths[i] == 0) {
                    EXPECT_EQ(item.width, 0) << name << " item " << i;
                }
            }
        }
    }
}

} // namespace

// With drag and drop on, an item pressed and moved sideways goes to the display position it
// is released over (past the last item: last), reports the new order and is not clicked; with
// it off, the same gesture is an ordinary press that clicks nothing.
TEST(HeaderCarry, AnItemCarriedSidewaysTakesThePositionReleasedOver) {
    EnsureApplication();
    struct Case {
        const char* name;
        bool dragDrop;
        int fromX, toX; // logical x
        std::vector<int> order;
    };
    const Case cases[] = {
        {"first to last", true, 20, 250, {1, 2, 0}},
        {"last to first", true, 250, 5, {2, 0, 1}},
        {"middle over the first", true, 150, 50, {1, 0, 2}},
        {"released on itself", true, 150, 130, {0, 1, 2}},
        {"drag and drop off", false, 20, 250, {0, 1, 2}},
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            const bool rtl = dir == Qt::RightToLeft;
            SCOPED_TRACE(std::string(c.name) + (rtl ? " (rtl)" : ""));
            HeaderCtrl header;
            header.setLayoutDirection(dir);
            header.resize(300, 20);
            for (int i = 0; i < 3; ++i)
                header.InsertItem(i, {"H" + std::to_string(i), 100});
            header.SetDragDrop(c.dragDrop);
            int clicks = 0, reports = 0;
            header.onItemClick = [&](int) { ++clicks; };
            header.onOrderChanged = [&](const std::vector<int>& order) {
                ++reports;
                EXPECT_EQ(order, c.order);
            };
            auto at = [&](int logicalX) { return QPoint(rtl ? 299 - logicalX : logicalX, 10); };
            Mouse(&header, QEvent::MouseButtonPress, at(c.fromX));
            Mouse(&header, QEvent::MouseMove, at(c.toX));
            Mouse(&header, QEvent::MouseButtonRelease, at(c.toX));
            EXPECT_EQ(header.GetOrderArray(), c.order);
            const bool moved = c.order != std::vector<int>{0, 1, 2};
            EXPECT_EQ(reports, moved ? 1 : 0);
            EXPECT_EQ(clicks, 0);
        }
    }
}
