#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using namespace platform::gui;

namespace {

constexpr COLORREF kActiveBg = 0x000000FF, kActiveFg = 0x00FF0000; // red to blue
constexpr COLORREF kInactiveBg = 0x0000FF00, kInactiveFg = 0x00404040;

struct AppFirst {
    AppFirst() { olbem::test::SetUpThemedWindows(); }
};

struct ThreeFrames : AppFirst {
    MDIFrameWnd main;
    TMDIChildWnd* c[3];
    explicit ThreeFrames(Qt::LayoutDirection dir, int sens = 0) {
        main.setLayoutDirection(dir);
        main.resize(600, 420);
        const char* names[] = {"Report.sav", "Alert.alt", "Quotes.sav"};
        for (int i = 0; i < 3; ++i) {
            c[i] = new TMDIChildWnd;
            c[i]->SetColorBySlot(10, kActiveBg);
            c[i]->SetColorBySlot(8, kActiveFg);
            c[i]->SetColorBySlot(11, kInactiveBg);
            c[i]->SetColorBySlot(9, kInactiveFg);
            c[i]->SetIntBySlot(2000, sens);
            c[i]->SetWindowText(names[i]);
            c[i]->setLayoutDirection(dir); // as the language switch sets it on every window
            main.AddChild(c[i]);
            c[i]->SubWindow()->setGeometry(30 + 60 * i, 20 + 70 * i, 300, 180);
        }
        main.show();
        main.MDIActivate(c[0]);
        PumpPending();
        for (auto* f : c)
            f->RecalcNonClient();
        PumpPending();
    }
};

bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

bool HasDarkText(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((PixelAt(img, x, y) & 0xFFFFFF) == 0)
                return true;
    return false;
}

TEST(ThemedMdiChild, CaptionsActiveAndInactiveInBothDirections) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        ThreeFrames t(dir);
        ASSERT_EQ(t.c[0]->NonClientInsets().top(), 20);
        const std::string name = dir == Qt::LeftToRight ? "en" : "ar";
        EXPECT_TRUE(GrabToPng(&t.main, olbem::test::TestRoot().string() + "/mdi-" + name + ".png"));
        EXPECT_TRUE(GrabToPng(&t.main, "/tmp/frames-mdi-" + name + ".png"));
        const QImage active = GrabWindow(t.c[0]);
        const QImage inactive = GrabWindow(t.c[1]);
        const int W = active.width();
        EXPECT_TRUE(Near(PixelAt(active, 0, 8), kActiveBg)) << name;
        EXPECT_TRUE(Near(PixelAt(active, W / 2, 8), kActiveFg)) << name;
        EXPECT_TRUE(Near(PixelAt(inactive, 0, 8), kInactiveBg)) << name;
        EXPECT_TRUE(Near(PixelAt(inactive, W / 2, 8), kInactiveFg)) << name;
        // The title "Report" in black, from x 30 (from the right in Arabic).
        EXPECT_EQ(t.c[0]->CaptionTitle(), "Report");
        const QRect title =
            dir == Qt::LeftToRight ? QRect(30, 2, 40, 16) : QRect(W - 70, 2, 40, 16);
        EXPECT_TRUE(HasDarkText(active, title)) << name;
        EXPECT_FALSE(HasDarkText(active, QRect(0, 30, W, 20))) << name; // client stays clean
    }
}

TEST(ThemedMdiChild, VerticalCaptionGradient) {
    ThreeFrames t(Qt::LeftToRight, 1);
    const QImage img = GrabWindow(t.c[0]);
    EXPECT_TRUE(Near(PixelAt(img, 150, 0), kActiveBg));
    EXPECT_TRUE(Near(PixelAt(img, 150, 9), kActiveFg, 40));
    EXPECT_TRUE(GrabToPng(t.c[0], "/tmp/frames-mdi-vertical.png"));
}

TEST(ThemedMdiChild, WorkspaceMessages) {
    ThreeFrames t(Qt::LeftToRight);
    TMDIChildWnd* c = t.c[1];
    std::string state = "08";
    ASSERT_EQ(c->SendMessage(res::WmWorkspaceState, 1, LPARAM(&state)), 1);
    c->SendMessage(res::WmWorkspace, 0, 0);
    EXPECT_FALSE(c->IsChildVisible());
    c->SendMessage(res::WmWorkspace, 2 * 16 + 3, 0); // from workspace 2 to 3
    EXPECT_TRUE(c->IsChildVisible());
    std::string out;
    ASSERT_EQ(c->SendMessage(res::WmWorkspaceState, 0, LPARAM(&out)), 1);
    EXPECT_EQ(out, "08");
    Menu menu;
    EXPECT_EQ(c->SendMessage(res::WmWorkspaceMenu, 0, LPARAM(&menu)), 1);
    EXPECT_EQ(menu.GetMenuItemCount(), 6);
}

TEST(ThemedMdiChild, PinnedFrameGoesBackToTheBottom) {
    AppFirst app;
    MDIFrameWnd main;
    main.resize(500, 400);
    CChildFrame* f[3];
    for (auto*& c : f) {
        c = new CChildFrame;
        main.AddChild(c);
    }
    main.show();
    PumpPending();
    f[1]->SendMessage(res::WmPinFrameBottom, 1, 1);
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    main.MDIActivate(f[1]);
    PumpPending();
    EXPECT_EQ(main.MDIGetActive(), f[1]); // it may be the active one
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    f[1]->SubWindow()->raise();
    f[1]->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    f[1]->SendMessage(res::WmPinFrameBottom, 0, 0);
    main.MDIActivate(f[0]);
    main.MDIActivate(f[1]);
    PumpPending();
    EXPECT_EQ(main.ChildrenInZOrder().front(), f[1]); // unpinned, it rises again
}

} // namespace
