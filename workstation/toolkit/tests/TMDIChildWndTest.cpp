/*
 * Drives themed MDI child frames through real windows, messages and mouse events, then checks
 * their painted pixels, geometry and state. ThreeFrames gives several frames known colours for the
 * painting tests, while OneFrame puts one frame over a view and document, with recorded services,
 * for the behaviour tests. Two orders matter throughout: a frame must be painted before its
 * caption buttons have places, and pending events must be pumped before results are read.
 * Services, language, drag loop and pop-up presenter are installed through global calls, so
 * whatever a test installs has to be taken out again.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/Workspaces.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using namespace platform::gui;

namespace {

constexpr COLORREF kActiveBg = 0x000000FF, kActiveFg = 0x00FF0000; // red to blue
// COLORREF keeps red in the low byte, so these are green and dark grey. None of the four colours
// is black, which lets HasDarkText tell title text from any part of a gradient.
constexpr COLORREF kInactiveBg = 0x0000FF00, kInactiveFg = 0x00404040;

// Used as the first base of a fixture or as the first local of a test, so that the set-up has run
// before any window member or variable is constructed.
struct AppFirst {
    AppFirst() { olbem::test::SetUpThemedWindows(); }
};

struct ThreeFrames : AppFirst {
    MDIFrameWnd main;
    TMDIChildWnd* c[3];
    // The sens value goes to integer slot 2000, which turns the caption gradient: with 0 the tests
    // look for the colour change along x, with 1 along y.
    explicit ThreeFrames(Qt::LayoutDirection dir, int sens = 0) {
        main.setLayoutDirection(dir);
        main.resize(600, 420);
        const char* names[] = {"Report.sav", "Alert.alt", "Quotes.sav"};
        for (int i = 0; i < 3; ++i) {
            c[i] = new TMDIChildWnd;
            // Slots 10 and 8 are the start and end of the active gradient, 11 and 9 those of the
            // inactive one. All are set before the frame is added and painted.
            c[i]->SetColorBySlot(10, kActiveBg);
            c[i]->SetColorBySlot(8, kActiveFg);
            c[i]->SetColorBySlot(11, kInactiveBg);
            c[i]->SetColorBySlot(9, kInactiveFg);
            c[i]->SetIntBySlot(2000, sens);
            c[i]->SetWindowText(names[i]);
            c[i]->setLayoutDirection(dir); // as the language switch sets it on every window
            main.AddChild(c[i]);
            // Each frame is shifted by (60, 70) from the one before: the corners are (30, 20),
            // (90, 90) and (150, 160). The frames overlap, but every caption keeps a visible part.
            c[i]->SubWindow()->setGeometry(30 + 60 * i, 20 + 70 * i, 300, 180);
        }
        main.show();
        main.MDIActivate(c[0]);
        PumpPending();
        // Runs after activation has been pumped, so the non-client area is worked out again with
        // the final active state of each frame; the second pump lets the resulting paints through.
        for (auto* f : c)
            f->RecalcNonClient();
        PumpPending();
    }
};

// Compares the three colour bytes one by one and ignores the top byte. With the default tolerance
// 0xFF against 0xE7 passes, a difference of 24, and 0xFF against 0xE6 fails with 25.
bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// One wholly black pixel is enough, since smoothed glyph edges are only greyish. The bounds are
// inclusive because QRect::right() and bottom() name the last column and row inside the rectangle.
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
        // Stops here if the caption is not 20 pixels high, since the sample rows below (8, 2 to
        // 17, and 30 onwards) are chosen for that height.
        ASSERT_EQ(t.c[0]->NonClientInsets().top(), 20);
        const std::string name = dir == Qt::LeftToRight ? "en" : "ar";
        EXPECT_TRUE(GrabToPng(&t.main, olbem::test::TestRoot().string() + "/mdi-" + name + ".png"));
        const QImage active = GrabWindow(t.c[0]);
        const QImage inactive = GrabWindow(t.c[1]);
        const int W = active.width();
        // The first colour is expected at column 0 and the second already at the middle, in both
        // directions: unlike the title, the gradient's start does not change sides in a
        // right-to-left frame.
        EXPECT_TRUE(Near(PixelAt(active, 0, 8), kActiveBg)) << name;
        EXPECT_TRUE(Near(PixelAt(active, W / 2, 8), kActiveFg)) << name;
        EXPECT_TRUE(Near(PixelAt(inactive, 0, 8), kInactiveBg)) << name;
        EXPECT_TRUE(Near(PixelAt(inactive, W / 2, 8), kInactiveFg)) << name;
        // The title "Report" in black, from x 30 (from the right in Arabic).
        EXPECT_EQ(t.c[0]->CaptionTitle(), "Report");
        // The second rectangle mirrors the first: columns 30 to 69 become W - 70 to W - 31,
        // because column x maps to W - 1 - x.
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
    // Row 9 is about the middle of the 20-pixel caption. Going from red to blue in some ten rows
    // changes a channel by about 25 per row, more than the default tolerance of 24, hence the
    // wider 40.
    EXPECT_TRUE(Near(PixelAt(img, 150, 9), kActiveFg, 40));
    EXPECT_TRUE(GrabToPng(t.c[0], olbem::test::TestRoot().string() + "/mdi-vertical.png"));
}

// The outline below the caption keeps the pixels of the two pens it was once stroked with,
// at every border width a theme gives (the narrowest draws one more pixel on the left), in
// both directions.
TEST(ThemedMdiChild, TheOutlineKeepsItsPixelsAtEveryBorderWidth) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft})
        for (int border : {1, 2, 3, 6}) {
            AppFirst app;
            MDIFrameWnd main;
            main.setLayoutDirection(dir);
            main.resize(500, 400);
            auto* c = new TMDIChildWnd;
            // Set on the frame as well as on the main window, so the frame's own direction is
            // fixed before it is added.
            c->setLayoutDirection(dir);
            c->SetColorBySlot(8, kActiveFg);
            c->SetIntBySlot(2002, border);
            c->SetWindowText("Quotes.sav");
            main.AddChild(c);
            c->SubWindow()->setGeometry(20, 20, 257, 181);
            main.show();
            main.MDIActivate(c);
            PumpPending();
            c->RecalcNonClient();
            PumpPending();
            ASSERT_EQ(c->BorderWidth(), border);
            // A new size gives a new surface, painted at this border alone.
            c->SubWindow()->setGeometry(20, 20, 258, 181);
            PumpPending();
            // The image is thrown away; the call is made for the painting it causes, so that the
            // surface read next holds the outline at the new size.
            GrabWindow(c);
            const QImage drawn = c->NonClientSurface();
            const int W = drawn.width(), H = drawn.height();
            // The comparison starts at row 20, so a surface of 40 rows or fewer would leave too
            // little outline to prove anything.
            ASSERT_GT(H, 40);
            QImage pens(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            // Starts transparent, so the check also covers the pixels just inside the outline: the
            // drawn surface must have nothing there.
            pens.fill(Qt::transparent);
            {
                QPainter p(&pens);
                // Source mode replaces pixels instead of blending them, so the second stroke
                // cannot change the colour where it crosses the first.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                // The colour is taken from the drawn surface itself, so only the shape is tested.
                // The pen is twice the border because it is centred on the edge and its outer half
                // falls outside the image: border 3 gives a pen of 6, of which 3 pixels show.
                QPen wide(drawn.pixelColor(0, H / 2), 2.0 * border);
                wide.setJoinStyle(Qt::MiterJoin);
                p.setPen(wide);
                p.drawRect(QRectF(0, 0, W, H));
                QPen three = wide;
                three.setWidthF(3.0);
                p.setPen(three);
                // The rectangle is one taller than the image, which moves this pen's bottom edge
                // outwards. From border 2 upwards the wide stroke already covers what this one
                // adds at the sides.
                p.drawRect(QRectF(0, 0, W, H + 1));
            }
            int differ = 0;
            // Counts differences only below the caption, in strips along the left, right and
            // bottom that reach 3 pixels past the border. At border 2 that is columns 0 to 4 on
            // the left; the middle is not compared.
            for (int y = 20; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if ((x < border + 3 || x >= W - border - 3 || y >= H - border - 3) &&
                        drawn.pixel(x, y) != pens.pixel(x, y))
                        ++differ;
            EXPECT_EQ(differ, 0) << "border " << border << " direction " << dir;
        }
}

TEST(ThemedMdiChild, WorkspaceMessages) {
    ThreeFrames t(Qt::LeftToRight);
    TMDIChildWnd* c = t.c[1];
    // The state is a hexadecimal mask with one bit per workspace: 08 is bit 3, so the frame
    // belongs to workspace 3 alone.
    std::string state = "08";
    // With wParam 1 the message sets the state from the string, with 0 it writes the state into
    // it. The address of a local is fine because SendMessage returns only after the frame has
    // handled the message.
    ASSERT_EQ(c->SendMessage(res::WmWorkspaceState, 1, LPARAM(&state)), 1);
    // A wParam of 0 means from workspace 0 to 0. The mask has no bit 0, so the frame hides.
    c->SendMessage(res::WmWorkspace, 0, 0);
    EXPECT_FALSE(c->IsChildVisible());
    // The old workspace sits in the upper four bits and the new one in the lower four: 2 * 16 + 3
    // is 0x23. Bit 3 is set in the mask, so the frame shows again.
    c->SendMessage(res::WmWorkspace, 2 * 16 + 3, 0); // from workspace 2 to 3
    EXPECT_TRUE(c->IsChildVisible());
    std::string out;
    ASSERT_EQ(c->SendMessage(res::WmWorkspaceState, 0, LPARAM(&out)), 1);
    EXPECT_EQ(out, "08");
    Menu menu;
    EXPECT_EQ(c->SendMessage(res::WmWorkspaceMenu, 0, LPARAM(&menu)), 1);
    EXPECT_EQ(menu.GetMenuItemCount(), 6);
    // As a pop-up shows them: the only workspace it shows on can't be left, and is checked.
    Menu items;
    // The command ids are consecutive, the workspaces first and the single-workspace switch last,
    // so one loop reaches them all and CmdWorkspace0 + 3 is workspace 3.
    for (std::uint32_t id = res::CmdWorkspace0; id <= res::CmdOneWorkspace; ++id)
        items.AppendMenu(0, id, "item");
    const HMENU h = CreateMenuFrom(std::move(items));
    // Asks the frame for the state of each item and writes it into the menu, where GetMenuState
    // then finds it by command id.
    ApplyRoutedStates(h, *c);
    for (std::uint32_t id = res::CmdWorkspace0; id <= res::CmdOneWorkspace; ++id) {
        const std::uint32_t s = GetMenuState(h, id, 0);
        const bool own = id == res::CmdWorkspace0 + 3;
        EXPECT_EQ((s & MF_GRAYED) != 0, own) << id;
        EXPECT_EQ((s & MF_CHECKED) != 0, own) << id;
    }
    DestroyMenu(h);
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
    // A wParam of 1 pins the frame and 0 releases it. In the z-order list the back is the bottom
    // and the front is the top.
    f[1]->SendMessage(res::WmPinFrameBottom, 1, 1);
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    main.MDIActivate(f[1]);
    PumpPending();
    EXPECT_EQ(main.MDIGetActive(), f[1]); // it may be the active one
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    // Raises the window through Qt, past the frame's own handling; the caption press that follows
    // must then put it back at the bottom.
    f[1]->SubWindow()->raise();
    f[1]->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_EQ(main.ChildrenInZOrder().back(), f[1]);
    f[1]->SendMessage(res::WmPinFrameBottom, 0, 0);
    // The pinned frame is still the active one, so another is activated first. That makes the next
    // call a real change of activation, which is what should raise it.
    main.MDIActivate(f[0]);
    main.MDIActivate(f[1]);
    PumpPending();
    EXPECT_EQ(main.ChildrenInZOrder().front(), f[1]); // unpinned, it rises again
}

} // namespace

// ---- caption buttons, bars, closing and dragging ----

namespace {

// Answers the frame's questions from plain fields a test can set at any time, and keeps the number
// of each message meant for the main window instead of delivering it.
class FrameServices : public olbem::test::DefaultToolkitServices {
public:
    bool admin = false;
    std::string systemFile;
    std::vector<std::uint32_t> sent;
    bool HasAdminRights() const override { return admin; }
    bool IsSystemFile(const std::string& path) const override {
        // The test for empty comes first so that no path counts as a system file until a test
        // names one.
        return !systemFile.empty() && path == systemFile;
    }
    LRESULT SendToMainWindow(std::uint32_t msg, WPARAM, LPARAM) override {
        sent.push_back(msg);
        return 0;
    }
};

// Windows belong in a derived fixture: its members are destroyed before this destructor runs, so
// the services are still there while those windows are taken down.
struct WithServices : AppFirst {
    FrameServices services;
    WithServices() { SetToolkitServices(&services); }
    ~WithServices() { SetToolkitServices(nullptr); }
};

// One frame over a document in an MDI area, laid out as the document templates do.
template <class Frame> struct OneFrame : WithServices {
    MDIFrameWnd main;
    Document doc;
    Frame* frame;
    View* view;
    explicit OneFrame(Qt::LayoutDirection dir = Qt::LeftToRight, bool admin = false) {
        // Set before the frame is created, because the rights decide whether its tool bar shows
        // the theme button.
        services.admin = admin;
        std::string error;
        // The right-to-left case loads a module that holds nothing but the language line, so the
        // frame is created under a right-to-left language without needing translated resources.
        Resources::SwitchLanguage(dir == Qt::RightToLeft
                                      ? ResourceModule::Parse(
                                            "LANGUAGE arabic RTL\n",
                                            [](std::string_view) { return std::nullopt; }, &error)
                                      : nullptr);
        main.setLayoutDirection(dir);
        main.resize(600, 400);
        doc.SetTitle("Report.sav");
        doc.SetPathName("c:\\qeb\\Report.sav");
        frame = new Frame;
        view = new View;
        auto* layout = new QVBoxLayout(frame);
        // With no margins in the layout, the view's offset comes from the frame's non-client
        // insets alone, which is what the tests measure.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The frame is not handed the document directly; it is linked to it here through its
        // active view, so both calls are made before the frame is added and painted.
        view->SetDocument(&doc);
        frame->SetActiveView(view);
        main.AddChild(frame);
        frame->SubWindow()->setGeometry(40, 30, 320, 200);
        main.show();
        main.MDIActivate(frame);
        PumpPending();
        // Puts the default language back once the frame is built and its events are handled, so
        // that the next fixture does not begin under the Arabic module.
        Resources::SwitchLanguage(nullptr);
    }
    // Where the mouse is on the screen; a drag keeps the origin it began with.
    std::optional<QPoint> origin;
    QPoint Screen(QPoint local) const {
        // A frame that moves during a drag would shift mapToGlobal along with it, and the same
        // local point would then mean another screen point. A fixed origin keeps the simulated
        // mouse path independent of the frame.
        return origin ? *origin + local : frame->mapToGlobal(local);
    }
    void Press(QPoint local, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(local), QPointF(Screen(local)), button,
                      button, Qt::NoModifier);
        // Sent straight to the frame and handled before the call returns, so the view gets no
        // chance to take the event even where it covers the point.
        QCoreApplication::sendEvent(frame, &e);
    }
    void Move(QPoint local, Qt::MouseButtons buttons = Qt::LeftButton) {
        QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(Screen(local)), Qt::NoButton,
                      buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &e);
    }
    void Release(QPoint local, Qt::MouseButton button = Qt::LeftButton) {
        // The list of held buttons is empty here, since Qt reports the state after the release,
        // while a press already includes its own button.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(local), QPointF(Screen(local)), button,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &e);
    }
    void Click(QPoint local) {
        // The move comes first because a caption button must be hot, that is under the mouse,
        // before a press and release on it count as a click.
        Move(local, Qt::NoButton);
        Press(local);
        Release(local);
        PumpPending();
    }
    QRect ButtonRect(int i) {
        GrabWindow(frame); // paints, which places the buttons
        return frame->CaptionButtonRect(i);
    }
};

TEST(ThemedMdiChild, BorderAndDirectionComeFromThemeAndLanguage) {
    OneFrame<TMDIChildWnd> en;
    EXPECT_EQ(en.frame->BorderWidth(), 4); // WindowBorderPix of the theme
    // The order is left, top, right, bottom: the caption takes 20 pixels at the top and the border
    // 4 on each other side.
    EXPECT_EQ(en.frame->NonClientInsets(), QMargins(4, 20, 4, 4));
    EXPECT_EQ(en.frame->layoutDirection(), Qt::LeftToRight);
    OneFrame<TMDIChildWnd> ar(Qt::RightToLeft);
    EXPECT_EQ(ar.frame->layoutDirection(), Qt::RightToLeft);
    // The view lies inside the client area.
    EXPECT_EQ(ar.view->geometry().topLeft(), QPoint(4, 20));
}

TEST(ThemedMdiChild, CaptionButtonsInBothDirections) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        OneFrame<TMDIChildWnd> t(dir);
        const std::string lang = dir == Qt::LeftToRight ? "en" : "ar";
        ASSERT_EQ(t.frame->CaptionButtonCount(), 4);
        const int W = t.frame->width();
        QRect close = t.ButtonRect(0);
        // The close button is 23 wide and stands 4 pixels in from the frame metric, hence 27.
        // Mirrored, W - expectedLeft - 23 comes to SM_CXFRAME + 4, the same gap on the left.
        const int expectedLeft = W - GetSystemMetrics(SM_CXFRAME) - 27;
        EXPECT_EQ(close.size(), QSize(23, 17));
        EXPECT_EQ(close.left(), dir == Qt::LeftToRight ? expectedLeft : W - expectedLeft - 23);
        // Neighbouring buttons are 27 apart, 23 for the button and 4 for the gap. The absolute
        // value serves both directions, as the row runs leftwards in one and rightwards in the
        // other.
        EXPECT_EQ(std::abs(t.ButtonRect(1).left() - close.left()), 27);
        EXPECT_TRUE(GrabToPng(&t.main, olbem::test::ShotPath("mdi-buttons-" + lang)));

        // Maximise, then restore, through the maximise button.
        t.Click(t.ButtonRect(1).center());
        EXPECT_TRUE(t.frame->IsZoomed());
        t.Click(t.ButtonRect(1).center());
        EXPECT_FALSE(t.frame->IsZoomed());

        // Minimised: three buttons, and the minimise button offers "Restore".
        t.Click(t.ButtonRect(2).center());
        ASSERT_TRUE(t.frame->IsIconic());
        EXPECT_FALSE(t.ButtonRect(2).isNull());
        // A button that is not shown has a null rectangle; while the frame is minimised that is
        // the bar toggle, number 3.
        EXPECT_TRUE(t.ButtonRect(3).isNull());
        EXPECT_EQ(t.frame->CaptionButton(2)->GetText(), "Restore");
        EXPECT_EQ(t.frame->CaptionButton(1)->GetText(), "Maximize");
        EXPECT_TRUE(GrabToPng(&t.main, olbem::test::ShotPath("mdi-minimised-" + lang)));
        t.Click(t.ButtonRect(2).center());
        EXPECT_FALSE(t.frame->IsIconic());
        EXPECT_EQ(t.frame->CaptionButton(2)->GetText(), "Minimize");
        EXPECT_FALSE(t.ButtonRect(3).isNull());

        // The hover tool-tip names the button under the mouse.
        const QRect close2 = t.ButtonRect(0);
        t.Move(close2.center(), Qt::NoButton);
        t.Move(close2.center() + QPoint(1, 0), Qt::NoButton);
        // The hover message is sent by hand, so the test does not wait for the system's hover
        // time. Its position is in screen coordinates, as for other non-client mouse messages.
        t.frame->SendMessage(
            WM_NCMOUSEHOVER, HTCAPTION,
            MakePointParam(t.Screen(close2.center()).x(), t.Screen(close2.center()).y()));
        ASSERT_NE(t.frame->Tooltip(), nullptr);
        EXPECT_EQ(t.frame->Tooltip()->Text(), "Close");
    }
}

// The language switch turns the main frame and every window inside it.
void TurnFrame(QWidget& main, Qt::LayoutDirection dir) {
    main.setLayoutDirection(dir);
    // Qt does not pass a direction down to a widget that had its own set, so each one is turned
    // explicitly. Separate top-level windows are left out.
    for (QWidget* w : main.findChildren<QWidget*>())
        if (!w->isWindow())
            w->setLayoutDirection(dir);
    PumpPending();
}

// Pixels of a caption button's face or glyph: anything but the plain caption colour.
int ButtonPixels(const QImage& img, QRect r, COLORREF caption) {
    int n = 0;
    // Trims a button of 23 by 17 to 19 by 13, which leaves 247 pixels to count.
    r.adjust(2, 2, -2, -2); // clear of the title's first pixels
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Near(PixelAt(img, x, y), caption, 8) ? 0 : 1;
    return n;
}

TEST(ThemedMdiChild, CaptionButtonsFollowALanguageSwitchMadeLater) {
    OneFrame<TMDIChildWnd> t; // made in English
    constexpr COLORREF kCaption = 0x0000C000;
    // Both ends of the active gradient get the same colour, so the caption is flat and any pixel
    // that differs belongs to something drawn on top of it.
    for (int slot : {8, 10})
        t.frame->SetColorBySlot(slot, kCaption);
    t.frame->RecalcNonClient();
    const int W = t.frame->width();
    const int right = W - GetSystemMetrics(SM_CXFRAME) - 27;
    const QRect onRight(right, 1, 23, 17), onLeft(W - right - 23, 1, 23, 17);
    struct Step {
        Qt::LayoutDirection dir;
        const char* shot;
    };
    // The first step is the starting point, the second moves the buttons over, and the third shows
    // that going back leaves none of them on the left.
    for (const Step& step :
         {Step{Qt::LeftToRight, "mdi-switch-en"}, Step{Qt::RightToLeft, "mdi-switch-ar"},
          Step{Qt::LeftToRight, "mdi-switch-en-again"}}) {
        TurnFrame(t.main, step.dir);
        const bool rtl = step.dir == Qt::RightToLeft;
        const QImage img = GrabWindow(t.frame);
        EXPECT_TRUE(GrabToPng(&t.main, olbem::test::ShotPath(step.shot)));
        EXPECT_EQ(t.frame->CaptionButtonRect(0).left(), (rtl ? onLeft : onRight).left())
            << step.shot;
        // More than 40 of the 247 counted pixels must differ where the button belongs, and not a
        // single one at the mirrored place, so a leftover from the earlier direction would fail.
        EXPECT_GT(ButtonPixels(img, rtl ? onLeft : onRight, kCaption), 40) << step.shot;
        EXPECT_EQ(ButtonPixels(img, rtl ? onRight : onLeft, kCaption), 0) << step.shot;
        // A click lands on the button drawn there.
        EXPECT_EQ(t.frame->CaptionButtonAt(t.Screen((rtl ? onLeft : onRight).center())), 0)
            << step.shot;
    }
}

TEST(ThemedMdiChild, IconOfTheTemplateAtTen) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        OneFrame<TMDIChildWnd> t(dir);
        const QImage icon = Resources::LoadImage("ICON", res::IDR_TGRTYPE);
        ASSERT_FALSE(icon.isNull());
        // Taken before the template is set, so the later comparison proves that the white pixel
        // came from the icon and not from the gradient.
        const QImage before = GrabWindow(t.frame);
        t.frame->SetTemplateInfo(res::IDR_TGRTYPE, "Chart");
        const QImage img = GrabWindow(t.frame);
        const int W = img.width();
        // The icon's white face shows where the caption had its gradient.
        const int textTop = (20 - QFontMetrics(QFont("Arial", 10)).height()) / 2;
        // Samples the fourth column of the icon, 13 from the left, or W - 23 when its 16 columns
        // start at W - 26. The offset counts from the icon's left edge both times, as the icon
        // changes sides but is not itself mirrored.
        const int x = dir == Qt::LeftToRight ? 10 + 3 : W - 10 - 16 + 3;
        EXPECT_EQ(PixelAt(img, x, textTop + 3), 0xFFFFFFu);
        EXPECT_NE(PixelAt(before, x, textTop + 3), 0xFFFFFFu);
        EXPECT_EQ(t.frame->CaptionTitle(), "Report");
        EXPECT_TRUE(
            GrabToPng(t.frame, olbem::test::ShotPath(std::string("mdi-icon-") +
                                                     (dir == Qt::LeftToRight ? "en" : "ar"))));
    }
}

// A new document, not named yet, shows its template's kind in the caption, never a blank.
TEST(ThemedMdiChild, AnUntitledDocumentShowsItsKind) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        OneFrame<TMDIChildWnd> t(dir);
        t.doc.SetTitle("");
        t.frame->SetTemplateInfo(0, "Data Display");
        // Changing the document and template here is followed by an explicit redraw, so the
        // caption is painted again with the new text before it is read.
        t.frame->RedrawNonClient();
        PumpPending();
        EXPECT_EQ(t.frame->CaptionTitle(), "Data Display");
        const QImage img = GrabWindow(t.frame);
        const int W = img.width();
        EXPECT_TRUE(HasDarkText(img, dir == Qt::LeftToRight ? QRect(30, 2, 60, 16)
                                                            : QRect(W - 90, 2, 60, 16)));
        GrabToPng(t.frame, olbem::test::ShotPath(std::string("mdi-untitled-") +
                                                 (dir == Qt::LeftToRight ? "en" : "ar")));
    }
}

TEST(ThemedMdiChild, BarToggleAndCommandsShowTheRebar) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        OneFrame<TMDIChildWnd> t(dir, true);
        ASSERT_NE(t.frame->ReBar(), nullptr);
        // The bar exists from the start and is merely hidden, so its pointer being set says
        // nothing about whether it is shown.
        EXPECT_FALSE(t.frame->IsReBarShown());
        t.Click(t.ButtonRect(3).center());
        ASSERT_TRUE(t.frame->IsReBarShown());
        PumpPending();
        const int barHeight = t.frame->ReBar()->height();
        EXPECT_EQ(barHeight, 24);
        EXPECT_EQ(t.frame->ReBar()->geometry().topLeft(), QPoint(4, 20));
        // The view gives up exactly the bar's height: 20 for the caption and 24 for the bar put
        // its top at 44, and hiding the bar brings it back to 20.
        EXPECT_EQ(t.view->geometry().top(), 20 + barHeight); // the view under the bar
        EXPECT_TRUE(
            GrabToPng(&t.main, olbem::test::ShotPath(std::string("mdi-rebar-") +
                                                     (dir == Qt::LeftToRight ? "en" : "ar"))));
        EXPECT_FALSE(t.frame->ToolBar()->IsButtonHidden(res::ID_FRAME_THEME)); // administrator
        t.Click(t.ButtonRect(3).center());
        EXPECT_FALSE(t.frame->IsReBarShown());
        // Unlike the caption button, which toggles, these two commands each ask for a fixed state.
        t.frame->SendMessage(WM_COMMAND, res::ID_MAINVIEW_SHOW, 0);
        EXPECT_TRUE(t.frame->IsReBarShown());
        t.frame->SendMessage(WM_COMMAND, res::ID_MAINVIEW_HIDE, 0);
        EXPECT_FALSE(t.frame->IsReBarShown());
        EXPECT_EQ(t.view->geometry().top(), 20);
    }
}

TEST(ThemedMdiChild, ThemeButtonOnlyForAdministrators) {
    OneFrame<TMDIChildWnd> user(Qt::LeftToRight, false);
    EXPECT_TRUE(user.frame->ToolBar()->IsButtonHidden(res::ID_FRAME_THEME));
    QRect r;
    EXPECT_FALSE(user.frame->ToolBar()->GetRect(res::ID_FRAME_THEME, r));
    EXPECT_TRUE(user.frame->ToolBar()->GetRect(res::ID_MAINVIEW_COPY, r));
    // This constructor installs its own services through the same global call, so every check on
    // the ordinary user comes before it.
    OneFrame<TMDIChildWnd> admin(Qt::LeftToRight, true);
    EXPECT_FALSE(admin.frame->ToolBar()->IsButtonHidden(res::ID_FRAME_THEME));
    // Its command opens the theme editor on the frame, which is released with the frame.
    admin.frame->SendMessage(WM_COMMAND, res::ID_FRAME_THEME, 0);
    EXPECT_EQ(admin.frame->Flags() & TMDIChildWnd::kEditedByThemeEditor,
              TMDIChildWnd::kEditedByThemeEditor);
    // The frame does not open the editor itself: it marks itself as being edited and sends one
    // message to the main window, which the services have recorded.
    ASSERT_EQ(admin.services.sent.size(), 1u);
    EXPECT_EQ(admin.services.sent[0], std::uint32_t(res::WmOpenThemeEditor));
}

TEST(ThemedMdiChild, MovedByTheCaptionAndSizedByTheBorder) {
    OneFrame<TMDIChildWnd> t;
    QMdiSubWindow* sub = t.frame->SubWindow();
    const QRect start = sub->geometry();
    // Taken before the press and again before the second drag, because the first one has moved the
    // frame by then.
    t.origin = t.frame->mapToGlobal(QPoint(0, 0));
    t.Press(QPoint(120, 8));
    t.Move(QPoint(150, 28));
    t.Release(QPoint(150, 28));
    // The mouse went from (120, 8) to (150, 28), so the window must move by (30, 20) and keep its
    // size.
    EXPECT_EQ(sub->geometry(), start.translated(30, 20));
    const QRect moved = sub->geometry();
    t.origin = t.frame->mapToGlobal(QPoint(0, 0));
    // Two pixels in from the right lies within the 4-pixel border, and row 100 is well away from
    // the corners, so the press sizes the width alone.
    const QPoint edge(t.frame->width() - 2, 100);
    t.Press(edge);
    t.Move(edge + QPoint(40, 0));
    t.Release(edge + QPoint(40, 0));
    EXPECT_EQ(sub->geometry().width(), moved.width() + 40);
    EXPECT_EQ(sub->geometry().topLeft(), moved.topLeft());
}

TEST(ThemedMdiChild, AlertDocumentIsOnlyHidden) {
    OneFrame<CChildFrame> alert;
    alert.doc.SetPathName("c:\\qeb\\DEFAULT.ALT");
    alert.services.systemFile = "c:\\qeb\\DEFAULT.ALT";
    alert.frame->SetTemplateInfo(0, "Alert");
    // A QPointer turns null when its object is destroyed, so it can tell a hidden frame from a
    // deleted one where a plain pointer could not.
    QPointer<CChildFrame> kept = alert.frame;
    kept->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->IsChildVisible());

    // Another frame, or an alert document that is not the system's, closes.
    for (const char* type : {"Report", "Alert"}) {
        OneFrame<CChildFrame> other;
        // The document's own path stays Report.sav here, so neither frame holds the system file;
        // the second shows that the type Alert is not enough to keep a frame alive.
        other.services.systemFile = "c:\\qeb\\DEFAULT.ALT";
        other.frame->SetTemplateInfo(0, type);
        QPointer<CChildFrame> gone = other.frame;
        gone->SendMessage(WM_CLOSE);
        PumpPending();
        // Pumping events outside a running event loop does not carry out deleteLater, so the
        // deferred deletes are sent explicitly. After this the fixture's frame and view pointers
        // dangle, and only the QPointer may be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull()) << type;
    }
}

TEST(ThemedMdiChild, RightDragFromTheCaptionOffersTheDocument) {
    OneFrame<CChildFrame> t;
    std::unique_ptr<QMimeData> seen;
    SetDragLoop([&](QMimeData* data, int allowed, QWidget* source) {
        EXPECT_EQ(allowed, DROPEFFECT_COPY);
        EXPECT_EQ(source, t.frame);
        // The formats are copied into a new object because the data handed to the loop need not
        // outlive the call, while the checks below still need it.
        seen.reset(MakeDragData({}));
        for (const QString& f : data->formats())
            seen->setData(f, data->data(f));
    });
    // The installed function holds references to locals of this test, so it is removed even when
    // an ASSERT leaves early.
    const qebtest::AtScopeEnd undoSetDragLoop([&] { SetDragLoop(nullptr); });
    t.Press(QPoint(150, 8), Qt::RightButton);
    SetDragLoop(nullptr);
    ASSERT_TRUE(seen);
    // A drop in this process finds the document...
    EXPECT_EQ(ResolveMainDoc(DataObject(seen.get())), &t.doc);
    // ...the same bytes from elsewhere, or bytes naming nothing, find none.
    const std::uint32_t format = RegisterClipboardFormat("_MainDoc");
    const std::string bytes = ReadMimeData(seen.get(), format).value_or("");
    // Built with MakeMimeData instead of MakeDragData, so it lacks what marks a drag of this
    // process; the right bytes alone must not be enough.
    std::unique_ptr<QMimeData> forged(MakeMimeData({{format, bytes}}));
    EXPECT_EQ(ResolveMainDoc(DataObject(forged.get())), nullptr);
    std::string other = bytes;
    // One byte goes up by one and the rest stay, so length and format still fit and only the value
    // is wrong.
    other[8] = char(other[8] + 1);
    std::unique_ptr<QMimeData> wrong(MakeDragData({{format, other}}));
    EXPECT_EQ(ResolveMainDoc(DataObject(wrong.get())), nullptr);
    // A press in the client area starts nothing.
    bool dragged = false;
    SetDragLoop([&](QMimeData*, int, QWidget*) { dragged = true; });
    t.Press(QPoint(150, 100), Qt::RightButton);
    SetDragLoop(nullptr);
    EXPECT_FALSE(dragged);
}

TEST(ThemedMdiChild, WorkspaceMenuFromTheIconBox) {
    OneFrame<TMDIChildWnd> t;
    // Starts at -1, so a presenter that is never called fails the count at the end instead of
    // passing unnoticed.
    int items = -1;
    SetPopupPresenter([&](const Menu& m, QPoint, std::uint32_t flags, Window* owner) {
        items = m.GetMenuItemCount();
        EXPECT_EQ(flags, kPopupRightButton);
        EXPECT_EQ(owner, t.frame);
    });
    const QPoint icon = t.frame->IconBox().center();
    t.Press(icon, Qt::RightButton);
    t.Release(icon, Qt::RightButton);
    SetPopupPresenter(nullptr);
    EXPECT_EQ(items, 6); // "One WS" and five workspaces
}

// The system menu's workspace items ask the frame through the command chain, as every
// pop-up item does: greyed and checked by its rules, and run by it.
TEST(ThemedMdiChild, WorkspaceItemsTakeTheirStatesFromTheFramesRules) {
    OneFrame<TMDIChildWnd> t;
    struct Expected {
        bool enabled, checked;
    };
    // The list must hold six entries in id order, since an item is looked up by its id minus 4360;
    // the trace names the step in any failure.
    auto check = [&](const char* step, const std::vector<Expected>& items) {
        SCOPED_TRACE(step);
        // 4360..4364 the workspaces, 4365 "One WS".
        for (std::uint32_t id = 4360; id <= 4365; ++id) {
            const platform::gui::CmdUI ui = t.frame->QueryState(id);
            EXPECT_TRUE(ui.m_handled) << id;
            EXPECT_EQ(ui.m_enabled, items[id - 4360].enabled) << id;
            EXPECT_EQ(ui.m_checked, items[id - 4360].checked ? 1 : 0) << id;
        }
    };
    // A new frame shows on workspace 0 alone: that item is the one it cannot move to.
    check(
        "new",
        {{false, false}, {true, false}, {true, false}, {true, false}, {true, false}, {true, true}});
    // Switches "One WS" off. Workspace 0 is now checked, but it stays disabled, because leaving
    // the last workspace would make the frame unreachable.
    ASSERT_TRUE(t.frame->ExecuteCommand(4365));
    check(
        "several workspaces",
        {{false, true}, {true, false}, {true, false}, {true, false}, {true, false}, {true, false}});
    // With "One WS" off this adds workspace 2 instead of moving there. Both are now enabled, since
    // either can be left while the other remains.
    ASSERT_TRUE(t.frame->ExecuteCommand(4362));
    check("on 0 and 2",
          {{true, true}, {true, false}, {true, true}, {true, false}, {true, false}, {true, false}});
    EXPECT_TRUE(t.frame->IsChildVisible());
    std::string state;
    ASSERT_EQ(t.frame->SendMessage(res::WmWorkspaceState, 0, LPARAM(&state)), 1);
    // Workspaces 0 and 2 are bits 1 and 4, together 5, written as two hexadecimal digits.
    EXPECT_EQ(state, "05");
}

} // namespace

namespace {

TEST(ThemedMdiChild, AddedCaptionButtonPostsItsMessage) {
    OneFrame<TMDIChildWnd> t;
    struct Target : Window {
        int got = 0;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg == WM_USER + 77)
                ++got;
            return Window::WindowProc(msg, w, l);
        }
    } target;
    auto* button = new TShapeButton; // the frame owns it once added
    button->SetCustom(1);
    button->SetText("Info");
    button->SetTarget(&target, WM_USER + 77);
    EXPECT_EQ(t.frame->SendMessage(res::WmAddCaptionButton, 0, LPARAM(button)), 1);
    ASSERT_EQ(t.frame->CaptionButtonCount(), 5);
    // The standard buttons have the numbers 0 to 3, so the added one is number 4 and takes the
    // next place in the row.
    const QRect r = t.ButtonRect(4);
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(r.left(), t.ButtonRect(3).left() - 27); // left of the bar toggle
    t.Click(r.center());
    PumpPending();
    // Exactly one message for one click: press and release together must not post it twice.
    EXPECT_EQ(target.got, 1);
    EXPECT_TRUE(t.frame->IsChildVisible()); // no standard action ran
    EXPECT_FALSE(t.frame->IsZoomed());
}

// A standard caption button acts only when pressed and released on it: moved off before the
// release, it is no longer hot; released off it, with or without a move, nothing happens.
TEST(ThemedMdiChild, CaptionButtonsActOnlyWhenReleasedOnThemselves) {
    // MovedOff sends a move to the title before the release, Off releases there with no move in
    // between. The second shows that the frame goes by the release position and not just by the
    // last hot button.
    enum Release { On, MovedOff, Off };
    const struct Case {
        int button;
        Release release;
        bool open, zoomed, iconic, bar;
    } cases[] = {
        {0, On, false, false, false, false},      {0, MovedOff, true, false, false, false},
        {0, Off, true, false, false, false},      {1, On, true, true, false, false},
        {1, MovedOff, true, false, false, false}, {1, Off, true, false, false, false},
        {2, On, true, false, true, false},        {2, MovedOff, true, false, false, false},
        {3, On, true, false, false, true},        {3, MovedOff, true, false, false, false},
        {3, Off, true, false, false, false},
    };
    for (const Case& c : cases) {
        OneFrame<TMDIChildWnd> t(Qt::LeftToRight, true);
        const QPointer<TMDIChildWnd> frame(t.frame);
        const QPoint on = t.ButtonRect(c.button).center(), off(60, 10); // the title
        // Labels a failure with the button and the number of the release kind: "1 release 2" is
        // the maximise button released off it.
        const std::string what =
            std::to_string(c.button) + " release " + std::to_string(static_cast<int>(c.release));
        t.Move(on, Qt::NoButton);
        EXPECT_EQ(frame->HotButton(), c.button) << what;
        t.Press(on);
        if (c.release == MovedOff) {
            t.Move(off);
            EXPECT_EQ(frame->HotButton(), -1) << what;
        }
        t.Release(c.release == On ? on : off);
        PumpPending();
        // A closed frame may be gone altogether, so the null check comes first; the QPointer makes
        // it reliable, and the states below are read only if the frame is still there.
        EXPECT_EQ(frame && frame->IsChildVisible(), c.open) << what;
        if (!frame)
            continue;
        EXPECT_EQ(frame->HotButton(), -1) << what;
        EXPECT_EQ(frame->IsZoomed(), c.zoomed) << what;
        EXPECT_EQ(frame->IsIconic(), c.iconic) << what;
        EXPECT_EQ(frame->IsReBarShown(), c.bar) << what;
    }
}

} // namespace
