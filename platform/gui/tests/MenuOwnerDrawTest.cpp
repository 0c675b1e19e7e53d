/*
 * Tests popups and menu bars whose items are measured and painted by an owner window through
 * messages. The owner records what it was asked and fills each item with a flat colour, so single
 * pixels and measured heights show who painted what. Popups are run either directly or through
 * TrackPopupMenu, which blocks; there a zero timer acts on the popup from inside its loop. Further
 * tests follow item states from the command handlers into the menu, run the shortcuts a bar shows,
 * and replace a bar's menu while its popup or command is still active.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "platform/gui/Window.h"
#include "platform/gui/tests/ApplicationFixture.h"

using namespace platform::gui;

namespace {

// Each colour sets a different byte, so one pixel tells which paint it got. Pixels are masked with
// 0xFFFFFF before the comparison.
constexpr COLORREF kPlain = 0x00C000, kSelected = 0x0000FF, kReach = 0xFF0000;

// Creates the directory when it is absent and returns a path inside it; tests that loop add a tag
// to the name to keep their pictures apart.
std::string Shot(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "qeb-menu-shots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// An owner that measures its owner-drawn items by a table of heights and paints each one
// in a flat colour by state. Command 13 is left to the standard look; the item of command
// `reach` also paints, and takes out of the clip, the rest of the surface to its right.
class Owner : public Window {
public:
    std::vector<std::uint32_t> initPopups; // wParam of each WM_INITMENUPOPUP
    std::vector<LPARAM> initPositions;     // and its lParam
    // Keyed by command and overwritten at each paint, so it holds the state of the latest one. An
    // item that was never painted has no entry.
    std::map<std::uint32_t, std::uint32_t> drawnState;
    // The highlight bit as the menu itself reports it in the middle of drawing, separate from the
    // state passed along in the draw message.
    std::map<std::uint32_t, std::uint32_t> hiliteWhileDrawn;
    std::vector<WPARAM> commands;
    // Heights by command, where 0 is the separator. A command without an entry, such as 14, gets
    // 22.
    std::map<std::uint32_t, int> heights{{11, 24}, {12, 30}, {0, 6}};
    // Zero turns this off. As the separator's command is also 0, the drawing code tests for zero
    // explicitly.
    std::uint32_t reach = 0;
    // Called after the opening has been recorded, while the menu may still be changed.
    std::function<void(HMENU)> onInit;

    Owner() {
        // Commands a handler takes; the routed popups grey the rest.
        for (std::uint32_t id : {11u, 12u, 13u, 14u, 21u})
            AddCommand(id, [] {});
    }

    // For measuring and drawing, 1 means that the item was dealt with and 0 leaves it to someone
    // else. WM_COMMAND is only recorded and does not go on to the base class; messages not listed
    // here do.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_INITMENUPOPUP:
            initPopups.push_back(std::uint32_t(w));
            initPositions.push_back(l);
            if (onInit)
                onInit(HMENU(w));
            return 0;
        case WM_MEASUREITEM: {
            // The message carries a pointer to the structure in its last parameter, and the answer
            // is written into it.
            auto* mis = reinterpret_cast<MeasureItemStruct*>(l);
            if (mis->itemID == 13)
                return 0;
            mis->itemWidth = 120;
            mis->itemHeight = heights.count(mis->itemID) ? heights[mis->itemID] : 22;
            return 1;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<MenuDrawItemStruct*>(l);
            if (dis->itemID == 13)
                return 0;
            drawnState[dis->itemID] = dis->itemState;
            MENUITEMINFO info;
            info.fMask = MIIM_STATE | MIIM_ID;
            // Goes through the menu by position and matches on the command, reading the state
            // while the item is being drawn.
            for (int pos = 0; pos < GetMenuItemCount(dis->hwndItem); ++pos)
                if (GetMenuItemInfo(dis->hwndItem, pos, true, info) && info.wID == dis->itemID)
                    hiliteWhileDrawn[dis->itemID] = info.fState & MF_HILITE;
            const bool on = dis->itemState & (ODS_SELECTED | ODS_HOTLIGHT);
            dis->hDC->FillSolidRect(dis->rcItem, on ? kSelected : kPlain);
            // Has to come after the fill: taking the rectangle out of the clip first would block
            // this owner's own paint. Afterwards, later painting on the surface cannot cover it.
            dis->hDC->ExcludeClipRect(dis->rcItem);
            if (dis->itemID == reach && reach != 0) {
                QRect rest = dis->rcItem;
                // QRect::right() is the last column inside the item, so the rest starts one
                // further on and runs to the end of the painter's window.
                rest.setLeft(dis->rcItem.right() + 1);
                rest.setRight(dis->hDC->Painter().window().right());
                dis->hDC->FillSolidRect(rest, kReach);
                dis->hDC->ExcludeClipRect(rest);
            }
            return 1;
        }
        case WM_COMMAND:
            commands.push_back(w);
            return 0;
        default:
            return Window::WindowProc(msg, w, l);
        }
    }
};

// New (11), Open (12), an owner-drawn separator, Plain (13, left to the standard look) and a
// submenu Recent with One (21); every item but the submenu's is owner-drawn.
HMENU MakeMenu() {
    // Positions are New 0, Open 1, the separator 2, Plain 3 and Recent 4. The tests index actions
    // by them and rely on there being five items.
    auto recent = std::make_shared<Menu>();
    recent->AppendMenu(MF_OWNERDRAW, 21, "One");
    Menu m;
    m.AppendMenu(MF_OWNERDRAW, 11, "New");
    m.AppendMenu(MF_OWNERDRAW | MF_CHECKED, 12, "Open");
    m.AppendMenu(MF_OWNERDRAW | MF_SEPARATOR, 0, "");
    m.AppendMenu(MF_OWNERDRAW, 13, "Plain");
    m.AppendPopup("Recent", recent);
    return CreateMenuFrom(std::move(m));
}

// A bar of the menu for the owner across the top of `host`, shown and laid out.
OwnerDrawMenuBar* ShownBar(QWidget& host, HMENU menu, Window& owner, int width) {
    // The host becomes the parent and so the owner of the bar, which tests may also delete earlier
    // themselves.
    auto* bar = new OwnerDrawMenuBar(&host);
    bar->SetMenu(menu, &owner);
    bar->setGeometry(0, 0, width, 30);
    host.show();
    // Item rectangles are asked for right after this returns, so the layout and the first paint
    // have to be through.
    PumpPending();
    return bar;
}

// A bar of the menu in the frame's layout, the frame shown and asked to be active.
OwnerDrawMenuBar* FramedBar(Window& frame, HMENU menu, MenuCommandFn onCommand = {}) {
    auto* bar = new OwnerDrawMenuBar(&frame);
    bar->SetMenu(menu, &frame, std::move(onCommand));
    auto* layout = new QVBoxLayout(&frame);
    layout->setMenuBar(bar);
    frame.resize(300, 200);
    frame.show();
    // Only a request. Tests that send shortcuts still wait for the frame to become active, since
    // Qt runs a window's shortcuts only while it is active.
    frame.activateWindow();
    return bar;
}

using OwnerDrawnMenus = ApplicationFixture;

TEST_F(OwnerDrawnMenus, PopupAsksTheOwnerBeforeOpeningThenMeasuresAndDraws) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        Owner owner;
        const HMENU h = MakeMenu();
        // The owner adds an item as the popup opens; it shows in the same opening.
        owner.onInit = [&](HMENU m) {
            // Five items identify the unchanged outer menu. The submenu has one, and after the
            // addition the count is six, so nothing is added twice.
            if (GetMenuItemCount(m) == 5)
                AppendMenu(m, MF_OWNERDRAW, 14, "Added");
        };
        OwnerDrawMenu popup(h, &owner, {});
        popup.setLayoutDirection(dir);
        popup.popup(QPoint(40, 40));
        PumpPending();
        // Exactly one entry: the submenu is not announced until it is itself about to open.
        ASSERT_EQ(owner.initPopups, std::vector<std::uint32_t>{h});
        const QList<QAction*> actions = popup.actions();
        ASSERT_EQ(actions.size(), 6);
        // Heights as measured: 24, 30, 6 (separator), the standard look's, -, 22.
        EXPECT_EQ(popup.actionGeometry(actions[0]).height(), 24);
        EXPECT_EQ(popup.actionGeometry(actions[1]).height(), 30);
        EXPECT_EQ(popup.actionGeometry(actions[2]).height(), 6);
        EXPECT_EQ(popup.actionGeometry(actions[5]).height(), 22);

        // Choosing the item asks for a repaint, and the events must run before the picture and the
        // recorded states show it as selected.
        popup.setActiveAction(actions[0]);
        PumpPending();
        const QImage img = GrabWindow(&popup);
        const std::string tag = dir == Qt::LeftToRight ? "en" : "ar";
        EXPECT_TRUE(GrabToPng(&popup, Shot("owner-drawn-popup-" + tag)));
        const QPoint selected = popup.actionGeometry(actions[0]).center();
        const QPoint plain = popup.actionGeometry(actions[1]).center();
        const QPoint standard = popup.actionGeometry(actions[3]).center();
        EXPECT_EQ(PixelAt(img, selected.x(), selected.y()) & 0xFFFFFF, kSelected) << tag;
        EXPECT_EQ(PixelAt(img, plain.x(), plain.y()) & 0xFFFFFF, kPlain) << tag;
        // The owner returned 0 for this item, so its colour must not appear there.
        EXPECT_NE(PixelAt(img, standard.x(), standard.y()) & 0xFFFFFF, kPlain) << tag;
        // The states: selected with MF_HILITE set while drawn, checked, and the rest plain.
        EXPECT_EQ(owner.drawnState[11] & ODS_SELECTED, ODS_SELECTED);
        EXPECT_EQ(owner.hiliteWhileDrawn[11], MF_HILITE);
        // Compared whole, not masked: the checked item must carry no other state bit, in
        // particular not selected.
        EXPECT_EQ(owner.drawnState[12], ODS_CHECKED);
        EXPECT_EQ(owner.hiliteWhileDrawn[12], 0u);
        EXPECT_EQ(owner.drawnState.count(13), 0u);
        // A submenu about to open: the owner hears of it with its handle and position.
        QMenu* recent = actions[4]->menu();
        ASSERT_NE(recent, nullptr);
        // The signal is emitted by hand, which takes the submenu through its opening steps without
        // showing it on the screen.
        emit recent->aboutToShow();
        ASSERT_EQ(owner.initPopups.size(), 2u);
        EXPECT_EQ(owner.initPopups[1], GetSubMenu(h, 4));
        EXPECT_EQ(owner.initPositions[1], 4);
        ASSERT_EQ(recent->actions().size(), 1);
        EXPECT_EQ(ActionCommandId(recent->actions()[0]), 21u);
        popup.close();
        DestroyMenu(h);
    }
}

TEST_F(OwnerDrawnMenus, WhatTheOwnerTakesOutOfTheClipStaysOnTheBar) {
    // The pass with 0 is the control: without the owner painting beyond its item, the same spot
    // must not have that colour.
    for (std::uint32_t reach : {0u, 12u}) {
        QWidget host;
        host.resize(400, 60);
        Owner owner;
        // Set before the bar is shown, since the first paint already uses it.
        owner.reach = reach;
        Menu m;
        m.AppendMenu(MF_OWNERDRAW, 11, "File");
        m.AppendMenu(MF_OWNERDRAW, 12, "View");
        const HMENU h = CreateMenuFrom(std::move(m));
        auto* bar = ShownBar(host, h, owner, 400);
        const QImage img = GrabWindow(bar);
        EXPECT_TRUE(GrabToPng(bar, Shot("owner-drawn-bar-" + std::to_string(reach))));
        // Items follow one another at the measured width and a check mark's.
        EXPECT_EQ(bar->actionGeometry(bar->actions()[0]).width(), 120 + kOwnerDrawBarExtra);
        EXPECT_EQ(bar->actionGeometry(bar->actions()[1]).left(), 120 + kOwnerDrawBarExtra);
        // The first item starts at 0 and is at least the measured 120 wide, so x 60 falls inside
        // it. The checks below look at x 390, close to the end of the 400 wide bar.
        EXPECT_EQ(PixelAt(img, 60, 10) & 0xFFFFFF, kPlain);
        if (reach)
            EXPECT_EQ(PixelAt(img, 390, 10) & 0xFFFFFF, kReach) << "kept from the bar's own paint";
        else
            EXPECT_NE(PixelAt(img, 390, 10) & 0xFFFFFF, kReach);
        DestroyMenu(h);
    }
}

// Runs TrackPopupMenu while `act` looks at the open popup and ends it (by a key).
int Track(HMENU h, std::uint32_t flags, QPoint at, Owner& owner,
          const std::function<void(OwnerDrawMenu*)>& act) {
    // TrackPopupMenu does not return until the menu closes, so this timer fires in the loop
    // running inside it. The action must therefore close the popup, or the call would go on
    // waiting.
    QTimer::singleShot(0, [act] {
        auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        act(popup);
    });
    return TrackPopupMenu(h, flags, at.x(), at.y(), &owner);
}

// sendEvent delivers the key before it returns, so the popup has already reacted when the caller
// goes on.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

TEST_F(OwnerDrawnMenus, TrackPopupMenuReturnsOrPostsTheChoice) {
    struct Case {
        std::uint32_t flags;
        int key;
        int answer;
        std::vector<WPARAM> posted;
        std::size_t initPopups;
    };
    // With TPM_RETURNCMD the answer is the chosen command, or 0 after Escape, and nothing is
    // posted. Without it the answer is 1 even after Escape, and a choice arrives as WM_COMMAND.
    // TPM_NONOTIFY also keeps the owner from hearing of the opening.
    const std::vector<Case> cases = {
        {TPM_RETURNCMD, Qt::Key_Return, 12, {}, 1},
        {TPM_RETURNCMD | TPM_NONOTIFY, Qt::Key_Return, 12, {}, 0},
        {TPM_RIGHTBUTTON, Qt::Key_Return, 1, {12}, 1},
        {TPM_RETURNCMD, Qt::Key_Escape, 0, {}, 1},
        {0, Qt::Key_Escape, 1, {}, 1},
    };
    for (const Case& c : cases) {
        Owner owner;
        const HMENU h = MakeMenu();
        const int answer = Track(h, c.flags, QPoint(50, 50), owner, [&](OwnerDrawMenu* popup) {
            // Position 1 is Open, command 12, which is the number the table expects.
            popup->setActiveAction(popup->actions()[1]);
            Press(popup, c.key);
        });
        EXPECT_EQ(answer, c.answer) << c.flags << " " << c.key;
        // The command is posted, not sent, so it reaches the owner only when events are run.
        PumpPending();
        EXPECT_EQ(owner.commands, c.posted) << c.flags << " " << c.key;
        EXPECT_EQ(owner.initPopups.size(), c.initPopups) << c.flags;
        EXPECT_TRUE(IsMenu(h)) << "tracking does not destroy the menu";
        DestroyMenu(h);
    }
}

TEST_F(OwnerDrawnMenus, TrackPopupMenuPlacesThePointByTheAlignmentFlags) {
    struct Case {
        std::uint32_t flags;
        bool right, bottom, hcentre, vcentre;
    };
    const std::vector<Case> cases = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, false, false, false, false},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true, false, false},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN, false, false, true, true},
    };
    const QPoint at(300, 300);
    for (const Case& c : cases) {
        Owner owner;
        const HMENU h = MakeMenu();
        QRect shown;
        Track(h, c.flags, at, owner, [&](OwnerDrawMenu* popup) {
            // Read while the popup is open, because the popup belongs to the tracking call and is
            // not available afterwards.
            shown = popup->geometry();
            popup->close();
        });
        // Right and bottom of a QRect lie inside it, hence the added one: a popup right-aligned at
        // 300 ends at column 299. Halving an even width rounds, which the tolerance of 1 allows
        // for.
        const int x = c.right ? shown.right() + 1 : c.hcentre ? shown.center().x() : shown.left();
        const int y = c.bottom ? shown.bottom() + 1 : c.vcentre ? shown.center().y() : shown.top();
        EXPECT_NEAR(x, at.x(), 1) << c.flags;
        EXPECT_NEAR(y, at.y(), 1) << c.flags;
        DestroyMenu(h);
    }
}

TEST_F(OwnerDrawnMenus, TrackPopupMenuFailsWithoutAMenuOrAnOwner) {
    Owner owner;
    const HMENU h = MakeMenu();
    EXPECT_EQ(TrackPopupMenu(h, TPM_RETURNCMD, 10, 10, nullptr), 0);
    DestroyMenu(h);
    EXPECT_EQ(TrackPopupMenu(h, 0, 10, 10, &owner), 0) << "a destroyed menu";
    // Both calls must fail before anything opens: no popup is left active, and the owner was not
    // told of one.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(owner.initPopups.empty());
}

// Items the owner leaves unanswered go to the menu object attached to the menu shown.
TEST_F(OwnerDrawnMenus, UnansweredItemsGoToTheAttachedMenuObject) {
    // Stands in where the owner returns 0. Its height of 40 and its colour differ from what the
    // owner uses for these items, so the checks can tell the two apart.
    struct Painter : CMenu {
        int measured = 0, drawn = 0;
        void MeasureItem(MeasureItemStruct* mis) override {
            ++measured;
            mis->itemWidth = 90;
            mis->itemHeight = 40;
        }
        void DrawItem(MenuDrawItemStruct* dis) override {
            ++drawn;
            dis->hDC->FillSolidRect(dis->rcItem, kReach);
        }
    };
    Owner owner;
    Painter object;
    // The attached object now owns the menu and destroys it, so there is no DestroyMenu here. It
    // is declared before the popup and therefore outlives it.
    ASSERT_TRUE(object.Attach(MakeMenu()));
    OwnerDrawMenu popup(object.m_hMenu, &owner, {});
    popup.popup(QPoint(20, 20));
    PumpPending();
    const QAction* plain = popup.actions()[3]; // command 13: the owner answers nothing
    EXPECT_EQ(popup.actionGeometry(const_cast<QAction*>(plain)).height(), 40);
    const QImage img = GrabWindow(&popup);
    const QPoint p = popup.actionGeometry(const_cast<QAction*>(plain)).center();
    EXPECT_EQ(PixelAt(img, p.x(), p.y()) & 0xFFFFFF, kReach);
    // Only more than zero, as the number of measure and paint calls depends on how often the popup
    // is laid out and drawn.
    EXPECT_GT(object.measured, 0);
    EXPECT_GT(object.drawn, 0);
    popup.close();
}

} // namespace

namespace {

// A frame whose active view holds a child window; the popup's owner is the child.
struct RoutedChain {
    // The order of the members matters: the view is constructed on the frame and the child on the
    // view. Both are raw pointers because their Qt parents delete them.
    FrameWnd frame;
    View* view = new View(&frame);
    Window* child = new Window(view);
    RoutedChain() {
        // Makes the view part of the command route, so that handlers on the child, the view and
        // the frame can all count for a popup owned by the child.
        frame.SetActiveView(view);
        view->AddCommand(1, [] {});
        view->AddCommand(2, [] {});
        // The command is handled by the view but its update handler sits on the frame, so the
        // state has to be gathered along the whole route.
        frame.AddUpdate(2, [](CmdUI& ui) { ui.Enable(false); });
        frame.AddCommand(3, [] {});
        frame.AddCommand(7, [] {});
        frame.AddUpdate(3, [](CmdUI& ui) {
            ui.SetCheck(1);
            ui.SetText("Three &checked");
        });
        child->AddUpdate(5, [](CmdUI& ui) { ui.Enable(true); }); // no command, yet enabled
    }
};

} // namespace

TEST_F(OwnerDrawnMenus, RoutedPopupsTakeEachItemsStateFromTheHandlers) {
    struct Case {
        std::uint32_t id;
        std::uint32_t given; // the menu's own flags
        bool grayed, checked;
    };
    const std::vector<Case> cases = {
        {1, 0, false, false},         // the view handles it
        {7, MF_GRAYED, true, false},  // handled, greyed by the menu's maker: kept
        {2, 0, true, false},          // the frame's update handler disables it
        {3, MF_CHECKED, false, true}, // an update handler's check and text
        {4, 0, true, false},          // nobody handles it
        {5, MF_GRAYED, false, false}, // only an update handler, which enables
        {6, MF_CHECKED, true, true},  // unhandled: greyed, its check left alone
        {0xF060, 0, false, false},    // a system command is not routed
    };
    RoutedChain ch;
    Menu m;
    // Items go in by table order, so position 3, read further down for its text, is command 3.
    for (const Case& c : cases)
        m.AppendMenu(c.given, c.id, "Item " + std::to_string(c.id));
    const HMENU h = CreateMenuFrom(std::move(m));
    // Writes the states into the menu itself, and they are then read back from it by command.
    ApplyRoutedStates(h, *ch.child);
    for (const Case& c : cases) {
        const std::uint32_t state = GetMenuState(h, c.id, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, c.grayed) << c.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, c.checked) << c.id;
    }
    EXPECT_EQ(MenuFromHandle(h)->ItemAt(3)->text, "Three &checked");

    // Through TrackPopupMenu the shown actions carry the states; a caller that takes the
    // command back keeps the menu as it made it.
    for (bool returnCmd : {false, true}) {
        Menu fresh;
        fresh.AppendMenu(0, 4, "Nobody");
        fresh.AppendMenu(0, 1, "View's");
        const HMENU p = CreateMenuFrom(std::move(fresh));
        std::vector<bool> enabled;
        // The references stay valid because TrackPopupMenu returns only after this has run and
        // closed the popup.
        QTimer::singleShot(0, [&] {
            auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* a : popup->actions())
                enabled.push_back(a->isEnabled());
            popup->close();
        });
        TrackPopupMenu(p, returnCmd ? TPM_RETURNCMD : TPM_RIGHTBUTTON, 40, 40, ch.child);
        // Without TPM_RETURNCMD the unhandled command 4 is greyed, giving false and true. With it
        // no routing takes place and both stay enabled, so the flag itself is the first expected
        // value.
        EXPECT_EQ(enabled, (std::vector<bool>{returnCmd, true})) << returnCmd;
        DestroyMenu(p);
    }
    DestroyMenu(h);
}

TEST_F(OwnerDrawnMenus, TheShortcutsTheBarShowsRunTheirCommandsWhenEnabled) {
    struct Frame : FrameWnd {
        std::vector<std::uint32_t> ran;
        // Read by the update handler each time it runs, so a test can switch the command on and
        // off without touching the menu.
        bool refreshOn = false;
        Frame() {
            for (std::uint32_t id : {100u, 102u, 103u, 104u})
                AddCommand(id, [this, id] { ran.push_back(id); });
            AddUpdate(102, [this](CmdUI& ui) { ui.Enable(refreshOn); });
        }
    } frame;
    auto file = std::make_shared<Menu>();
    // The part after the tab names the shortcut, and it is these keys that the cases below press.
    file->AppendMenu(0, 100, "&New\tCtrl+N");
    file->AppendMenu(0, 101, "&Open...\tCtrl+O"); // nobody handles it
    auto more = std::make_shared<Menu>();
    more->AppendMenu(0, 103, "&Print\tCtrl+P");
    more->AppendMenu(MF_GRAYED, 104, "Print &to File\tCtrl+T"); // greyed by its maker
    file->AppendPopup("More", more);
    Menu bar;
    bar.AppendPopup("&File", file);
    auto view = std::make_shared<Menu>();
    view->AppendMenu(0, 102, "&Refresh\tF5");
    view->AppendMenu(0, 100, "&Help\tF1"); // the window's own shortcut keeps F1
    int helps = 0;
    // Two active shortcuts on one key are ambiguous in Qt and neither is activated. The bar
    // therefore has to leave F1 alone for this one to fire.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &frame);
    QObject::connect(help, &QShortcut::activated, [&helps] { ++helps; });
    bar.AppendPopup("&View", view);
    const HMENU h = CreateMenuFrom(std::move(bar));

    OwnerDrawMenuBar* menuBar = FramedBar(frame, h);
    // Until the frame is active its shortcuts do not run, and the key presses below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool refreshOn;
        std::vector<std::uint32_t> ran;
    };
    const std::vector<Case> cases = {
        {Qt::Key_N, Qt::ControlModifier, false, {100}},
        {Qt::Key_O, Qt::ControlModifier, false, {}},    // unhandled: disabled
        {Qt::Key_P, Qt::ControlModifier, false, {103}}, // from a submenu
        {Qt::Key_T, Qt::ControlModifier, false, {}},    // greyed
        {Qt::Key_F5, Qt::NoModifier, false, {}},        // its update handler disables it
        {Qt::Key_F5, Qt::NoModifier, true, {102}},
    };
    frame.ran.clear();
    QTest::keyClick(&frame, Qt::Key_F1);
    PumpPending();
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(frame.ran.empty());
    for (const Case& c : cases) {
        frame.ran.clear();
        // The two F5 cases differ only in this flag, so the command's state must be worked out
        // anew for the key press, not kept from when the bar was filled.
        frame.refreshOn = c.refreshOn;
        QTest::keyClick(&frame, c.key, c.mods);
        PumpPending();
        EXPECT_EQ(frame.ran, c.ran) << QKeySequence(c.key | c.mods).toString().toStdString();
    }
    // A new menu takes the old one's keys away.
    Menu other;
    auto edit = std::make_shared<Menu>();
    edit->AppendMenu(0, 103, "&Print\tCtrl+P");
    other.AppendPopup("&Edit", edit);
    const HMENU h2 = CreateMenuFrom(std::move(other));
    // Ctrl+N occurs only in the old menu and must do nothing now. Ctrl+P occurs in both and must
    // run once: an old shortcut left behind would clash with the new one.
    menuBar->SetMenu(h2, &frame);
    frame.ran.clear();
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
    PumpPending();
    EXPECT_EQ(frame.ran, std::vector<std::uint32_t>{103});
    // The bar is deleted while both menus still exist, and the handles are destroyed after it.
    delete menuBar;
    DestroyMenu(h);
    DestroyMenu(h2);
}

// A command that runs a modal loop from inside the menu (a dialog, a property sheet) while
// the bar is rebuilt in that loop: the popup still on the stack lives on, and the bar shows
// the new menu once the command has ended.
TEST_F(OwnerDrawnMenus, ABarRebuiltDuringAModalCommandWaitsForTheCommandToEnd) {
    enum class Way { PopupClick, Shortcut };
    for (Way way : {Way::PopupClick, Way::Shortcut}) {
        SCOPED_TRACE(way == Way::PopupClick ? "chosen in the popup" : "by its shortcut");
        struct Frame : FrameWnd {
            // Filled in further down, before the command is triggered; calling an empty
            // std::function would throw.
            std::function<void()> onDefaults;
            Frame() {
                AddCommand(100, [this] { onDefaults(); });
            }
        } frame;
        auto admin = std::make_shared<Menu>();
        admin->AppendMenu(0, 100, "&Defaults...\tCtrl+D");
        Menu first;
        first.AppendPopup("&Administrator", admin);
        const HMENU h = CreateMenuFrom(std::move(first));
        auto tools = std::make_shared<Menu>();
        // The same command and key as in the first menu, so only the title tells the old bar from
        // the new one.
        tools->AppendMenu(0, 100, "&Defaults...\tCtrl+D");
        Menu second;
        second.AppendPopup("&Tools", tools);
        const HMENU h2 = CreateMenuFrom(std::move(second));

        // As the main frame runs them: at once, from inside the menu.
        const MenuCommandFn now = [&frame](std::uint32_t id) {
            // SendMessage runs the handler before it returns, so the modal loop below is nested
            // inside the menu's own event handling.
            frame.SendMessage(WM_COMMAND, id, 0);
        };
        OwnerDrawMenuBar* bar = FramedBar(frame, h, now);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

        // A QPointer turns null when its object is deleted, which is how the test learns whether
        // the popup survived.
        QPointer<QMenu> popup = bar->actions()[0]->menu();
        bool popupLived = false, ran = false;
        frame.onDefaults = [&] {
            ran = true;
            QEventLoop modal;
            // Fires inside the modal loop, while the command and, in the popup case, the popup's
            // key handling are still on the stack. It must also quit the loop, or exec would not
            // return.
            QTimer::singleShot(0, [&] {
                bar->SetMenu(h2, &frame, now);
                // Deletions asked for with deleteLater would normally wait for the outer loop.
                // Forcing them here exposes a popup that was scheduled to go too early.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                popupLived = !popup.isNull();
                modal.quit();
            });
            modal.exec();
        };
        if (way == Way::PopupClick) {
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(bar->actions()[0]).center());
            // Opening may take a few rounds of events. The pointer is tested first, as the popup
            // could have been replaced in the meantime.
            ASSERT_TRUE(PumpUntil([&] { return popup && popup->isVisible(); }));
            ASSERT_FALSE(popup->actions().isEmpty());
            ASSERT_TRUE(popup->actions()[0]->isEnabled());
            popup->setActiveAction(popup->actions()[0]);
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(&frame, Qt::Key_D, Qt::ControlModifier);
        }
        // Without this the next check could not tell a popup that died from a command that never
        // ran.
        ASSERT_TRUE(ran);
        EXPECT_TRUE(popupLived);
        // The rebuild comes some time after the command has ended, so events are pumped until the
        // new title shows. The bar is tested for being empty before its first action is read.
        ASSERT_TRUE(PumpUntil(
            [&] { return !bar->actions().isEmpty() && bar->actions()[0]->text() == "&Tools"; }));
        delete bar;
        DestroyMenu(h);
        DestroyMenu(h2);
    }
}

TEST_F(OwnerDrawnMenus, ABarRebuiltWhileItsPopupIsOpenWaitsForItToClose) {
    Owner owner;
    QWidget host;
    host.resize(300, 200);
    auto file = std::make_shared<Menu>();
    file->AppendMenu(0, 11, "New");
    Menu first;
    first.AppendPopup("File", file);
    const HMENU h = CreateMenuFrom(std::move(first));
    Menu second;
    // An empty submenu will do, since only the title of this menu is looked at.
    second.AppendPopup("View", std::make_shared<Menu>());
    const HMENU h2 = CreateMenuFrom(std::move(second));
    auto* bar = ShownBar(host, h, owner, 300);

    QPointer<QMenu> popup = bar->actions()[0]->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
    ASSERT_TRUE(PumpUntil([&] { return popup && popup->isVisible(); }));
    // The new menu is set while the popup is visible. Pumping afterwards gives a rebuild every
    // chance to happen too soon, yet the title must still be File.
    bar->SetMenu(h2, &owner);
    PumpPending();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(bar->actions()[0]->text(), "File");
    // Closing the popup releases the held-back rebuild, which then arrives through the event loop
    // and is waited for.
    popup->close();
    ASSERT_TRUE(PumpUntil([&] { return bar->actions()[0]->text() == "View"; }));
    delete bar;
    DestroyMenu(h);
    DestroyMenu(h2);
}
