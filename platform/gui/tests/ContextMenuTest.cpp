/*
 * Tests which windows a context-menu request visits on its way up from the leaf, and the point it
 * carries. Each run builds a new window tree, sends a right click or a key press to the leaf, and
 * compares the shared log with the expected order of names. Two kinds of handler take part: one
 * answers WM_CONTEXTMENU in WindowProc, the other takes the Qt event before it becomes a message.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>
#include <QVBoxLayout>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "platform/gui/tests/ApplicationFixture.h"

using namespace platform::gui;

namespace {

// A window that records the context requests it sees and takes them when told to.
class Asked : public Window {
public:
    explicit Asked(std::string name, QWidget* parent = nullptr)
        : Window(parent), m_name(std::move(name)) {}
    bool takes = false;
    std::vector<std::string>* log = nullptr;
    std::vector<QPoint> points;

    // The request is recorded before the decision, so a window that declines still appears in the
    // log. Returning 0 takes the request; otherwise the base class handles it.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == WM_CONTEXTMENU) {
            points.emplace_back(PointParamX(l), PointParamY(l));
            if (log)
                log->push_back(m_name);
            if (takes)
                return 0;
        }
        return Window::WindowProc(msg, w, l);
    }

private:
    std::string m_name;
};

// A window that takes the Qt event itself when it has something to show, as some views do.
class QtLevel : public Window {
public:
    using Window::Window;
    bool hasMenu = false;
    int shown = 0;
    std::vector<std::string>* log = nullptr;

protected:
    // Nothing is logged when there is no menu, so a declined request leaves no "qt-level" entry.
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (hasMenu) {
            ++shown;
            if (log)
                log->push_back("qt-level");
            e->accept();
            return;
        }
        Window::contextMenuEvent(e);
    }
};

// top (frame) > middle (a Qt-level handler) > plain QWidget > leaf.
struct Tree {
    std::vector<std::string> log;
    // Declared after the log it writes to and before its descendants, which are created with their
    // parent in this order. Being the root, it deletes them with itself.
    Asked top{"top"};
    QtLevel* middle = new QtLevel(&top);
    QWidget* plain = new QWidget(middle);
    Asked* leaf = new Asked("leaf", plain);

    Tree() {
        top.log = &log;
        leaf->log = &log;
        middle->log = &log;
        top.resize(300, 200);
        middle->setGeometry(10, 10, 280, 180);
        plain->setGeometry(10, 10, 260, 160);
        leaf->setGeometry(10, 10, 200, 100);
        leaf->setFocusPolicy(Qt::StrongFocus);
        top.show();
        (void)QTest::qWaitForWindowExposed(&top);
    }
    // A right click the way the platform delivers it: through the top-level window.
    void RightClick(QPoint inLeaf) {
        // Sent to the native window, so that Qt finds the widget under the mouse and makes the
        // context event itself. With the three offsets of 10, the leaf's point (30, 20) becomes
        // (60, 50) in the top window.
        QWindow* handle = top.windowHandle();
        QTest::mouseClick(handle, Qt::RightButton, {}, leaf->mapTo(&top, inLeaf));
        PumpPending();
    }
};

using ContextMenus = ApplicationFixture;

TEST_F(ContextMenus, RightClickAndKeysReachTheWindowThenItsParents) {
    struct Case {
        const char* name;
        bool leafTakes;
        bool middleHasMenu;
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"taken by the window under the mouse", true, false, {"leaf"}},
        {"passed over a plain widget to a Qt-level handler", false, true, {"leaf", "qt-level"}},
        {"nobody takes it: the top window is asked last", false, false, {"leaf", "top"}},
    };
    for (const Case& c : cases) {
        for (const char* how : {"mouse", "menu key", "shift+f10"}) {
            // A new tree for each way of asking, so no log entries or points carry over.
            Tree t;
            t.leaf->takes = c.leafTakes;
            t.middle->hasMenu = c.middleHasMenu;
            const std::string h = how;
            if (h == "mouse") {
                t.RightClick(QPoint(30, 20));
            } else {
                t.leaf->setFocus();
                // Focus may arrive late, so the key is sent after the leaf really has it.
                ASSERT_TRUE(PumpUntil([&] { return t.leaf->hasFocus(); })) << how;
                if (h == "menu key")
                    QTest::keyClick(t.leaf, Qt::Key_Menu);
                else
                    QTest::keyClick(t.leaf, Qt::Key_F10, Qt::ShiftModifier);
                PumpPending();
            }
            EXPECT_EQ(t.log, c.seen) << c.name << " / " << how;
            ASSERT_FALSE(t.leaf->points.empty()) << c.name << " / " << how;
            // A request from the keyboard has no mouse position and carries (-1, -1); a click
            // carries screen coordinates.
            const QPoint expected =
                h == "mouse" ? t.leaf->mapToGlobal(QPoint(30, 20)) : QPoint(-1, -1);
            EXPECT_EQ(t.leaf->points.front(), expected) << c.name << " / " << how;
            // In the other cases the request is taken below the top window, which then has no
            // points to compare.
            if (!c.leafTakes && !c.middleHasMenu) {
                EXPECT_EQ(t.top.points, t.leaf->points) << "the parent sees the same point";
            }
        }
    }
}

} // namespace
