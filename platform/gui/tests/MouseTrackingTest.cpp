#include "platform/gui/MouseTracking.h"

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"

using namespace platform::gui;

namespace {

TEST(MouseLeave, OneLeavePerRequest) {
    EnsureApplication();
    Window w;
    int leaves = 0;
    w.OnMessage(WM_MOUSELEAVE_CLIENT, [&](WPARAM, LPARAM) {
        ++leaves;
        return LRESULT(0);
    });
    auto leave = [&] {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&w, &e);
    };
    leave(); // nothing asked
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(TrackMouseLeave(&w));
    EXPECT_TRUE(TrackMouseLeave(&w)); // a second request while pending: still one
    EXPECT_TRUE(IsTrackingMouseLeave(&w));
    leave();
    leave();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(IsTrackingMouseLeave(&w));
    TrackMouseLeave(&w);
    leave();
    EXPECT_EQ(leaves, 2);
}

TEST(MouseCapture, OneHolderAtATime) {
    EnsureApplication();
    auto a = std::make_unique<Window>();
    Window b;
    EXPECT_EQ(SetCapture(a.get()), nullptr);
    EXPECT_EQ(GetCapture(), a.get());
    EXPECT_EQ(SetCapture(&b), a.get());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(ReleaseCapture());
    // A holder that goes away holds nothing.
    SetCapture(a.get());
    a.reset();
    EXPECT_EQ(GetCapture(), nullptr);
}

// Qt sends a last leave to a widget under the mouse while it is destroyed; a window that has
// asked for one must not get it then.
TEST(MouseLeave, NoneToAWindowBeingDestroyed) {
    EnsureApplication();
    Window top;
    top.resize(200, 200);
    top.show();
    int leaves = 0;
    auto* child = new Window(&top);
    child->setGeometry(20, 20, 50, 50);
    child->setMouseTracking(true);
    child->show();
    child->OnMessage(WM_MOUSELEAVE_CLIENT, [&](WPARAM, LPARAM) {
        ++leaves;
        return LRESULT(0);
    });
    PumpPending();
    QTest::mouseMove(child, QPoint(10, 10));
    TrackMouseLeave(child);
    delete child;
    EXPECT_EQ(leaves, 0);
}

TEST(CursorWarp, RefusedWhereForbidden) {
    EnsureApplication();
    SetCursorWarpAllowed(false);
    EXPECT_FALSE(WarpCursor(QPoint(5, 5)));
    SetCursorWarpAllowed(true);
}

} // namespace
