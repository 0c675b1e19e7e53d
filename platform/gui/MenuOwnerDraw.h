#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include "platform/gui/DC.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"

// Qt menus shown from menu handles, with owner-drawn items. Before a popup opens its owner
// gets WM_INITMENUPOPUP (wParam the popup's handle, lParam its position in the parent) and
// may change the items; the popup is then built from them. An item with MF_OWNERDRAW is
// measured by WM_MEASUREITEM and painted by WM_DRAWITEM, both sent to the owner window with
// lParam pointing to the structure below (wParam 0). An owner that answers 0 leaves the item
// to the menu object (CMenu::MeasureItem, CMenu::DrawItem) attached to the item's menu or to
// the nearest menu shown above it; with none, the item shows empty. Qt's own item for an
// owner-drawn one carries no text: the owner shows it, and keyboard mnemonics are the
// owner's as well. The owner paints on a surface as large as the menu, unclipped when each
// item begins: what it takes out of the clip region (ExcludeClipRect) is shown even outside
// the item and is left alone by the menu's own background painting. UI thread only.
namespace platform::gui {

class Window;

constexpr std::uint32_t WM_MEASUREITEM = 0x002C;
constexpr std::uint32_t WM_INITMENUPOPUP = 0x0117;
constexpr std::uint32_t ODT_MENU = 1;
constexpr std::uint32_t ODS_GRAYED = 0x0002;
constexpr std::uint32_t ODS_DISABLED = 0x0004;
constexpr std::uint32_t ODS_CHECKED = 0x0008;
constexpr std::uint32_t ODS_HOTLIGHT = 0x0040;
// Added to a measured owner-drawn bar item, as the platform adds a check mark's width.
constexpr int kOwnerDrawBarExtra = 12;

// TrackPopupMenu flags.
constexpr std::uint32_t TPM_LEFTBUTTON = 0x0000;
constexpr std::uint32_t TPM_RIGHTBUTTON = 0x0002;
constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
constexpr std::uint32_t TPM_CENTERALIGN = 0x0004;
constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
constexpr std::uint32_t TPM_TOPALIGN = 0x0000;
constexpr std::uint32_t TPM_VCENTERALIGN = 0x0010;
constexpr std::uint32_t TPM_BOTTOMALIGN = 0x0020;
constexpr std::uint32_t TPM_NONOTIFY = 0x0080;
constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

// WM_MEASUREITEM for a menu item: the owner sets the size.
struct MeasureItemStruct {
    std::uint32_t CtlType = ODT_MENU;
    std::uint32_t itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    std::uintptr_t itemData = 0;
    HMENU menu = 0; // the menu holding the item
};

// WM_DRAWITEM for a menu item. The item's MF_HILITE state agrees with ODS_SELECTED (popups)
// or ODS_HOTLIGHT and ODS_SELECTED (bars) while it is drawn.
struct MenuDrawItemStruct {
    std::uint32_t CtlType = ODT_MENU;
    std::uint32_t itemID = 0;
    std::uint32_t itemAction = ODA_DRAWENTIRE;
    std::uint32_t itemState = 0; // ODS_
    HMENU hwndItem = 0;          // the menu holding the item
    DC* hDC = nullptr;           // the menu's surface, in the menu's coordinates
    QRect rcItem;
    std::uintptr_t itemData = 0;
    bool rightToLeft = false; // the menu is laid out right to left
};

// Chosen items call the function with their command id.
using MenuCommandFn = std::function<void(std::uint32_t)>;

// A popup of a menu handle. Its items are built when it is about to show, after
// WM_INITMENUPOPUP (unless `notify` is false), and its submenus likewise. With `routed` the
// owner's command route (RouteCommand) then gives each command item its state: an update
// handler's Enable, SetCheck and SetText apply; an item no command handler takes is greyed;
// other items keep the state the menu gave them.
// What an owner-drawn menu or menu bar paints its items on, made afresh for each paint.
class MenuPaintSurface {
public:
    // The paint surface while a paint is under way, else null.
    DC* Surface() const { return m_dc.get(); }
    QImage* SurfaceImage() { return &m_surface; }
    QRegion& Excluded() { return m_excluded; }

protected:
    // A clear surface the size of `widget`, its font selected; EndSurface lets it go.
    void BeginSurface(QWidget* widget);
    void EndSurface() { m_dc.reset(); }

private:
    QImage m_surface;
    std::unique_ptr<DC> m_dc;
    QRegion m_excluded;
};

class OwnerDrawMenu : public QMenu, public MenuPaintSurface {
public:
    OwnerDrawMenu(HMENU menu, Window* owner, MenuCommandFn onCommand, QWidget* parent = nullptr,
                  int indexInParent = 0, bool notify = true, bool routed = false);
    ~OwnerDrawMenu() override;

    HMENU Handle() const { return m_menu; }
    Window* Owner() const;
    // Builds the actions from the menu's current items (nothing when the handle is dead).
    void Rebuild();
    // WM_INITMENUPOPUP (when notifying) and Rebuild, now rather than when the popup shows.
    void PrepareNow();

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    HMENU m_menu;
    QPointer<QWidget> m_owner;
    MenuCommandFn m_onCommand;
    int m_index;
    bool m_notify;
    bool m_routed;
    bool m_prepared = false;
};

// A menu bar of a menu handle; its popups are OwnerDrawMenus whose items take their states
// from the owner's command route. Chosen commands go to `onCommand`, or are posted to the
// owner as WM_COMMAND when none is given. The shortcut an item shows after its tab
// ("&New\tCtrl+N", "F5") works in the owner's window whenever the item would be enabled.
class OwnerDrawMenuBar : public QMenuBar, public MenuPaintSurface {
public:
    explicit OwnerDrawMenuBar(QWidget* parent = nullptr);
    ~OwnerDrawMenuBar() override;

    void SetMenu(HMENU menu, Window* owner, MenuCommandFn onCommand = {});
    HMENU Handle() const { return m_menu; }
    Window* Owner() const;
    // Builds the bar again from its menu; while one of its popups is open, or a menu command
    // is still running, the bar is built when that ends.
    void Rebuild();

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    void RebuildShortcuts(const MenuCommandFn& onCommand);
    bool PopupRunning() const;

    HMENU m_menu = 0;
    QPointer<QWidget> m_owner;
    MenuCommandFn m_onCommand;
    std::vector<QPointer<QAction>> m_shortcuts;
    bool m_rebuildWaiting = false;
};

// Shows the popup at the screen point for the owner and returns when it closes. With
// TPM_RETURNCMD the chosen command id comes back (0 for none) and nothing is sent; else
// the choice is posted to the owner as WM_COMMAND and the answer is 1 (0 on failure: a dead
// handle or no owner). TPM_NONOTIFY leaves out WM_INITMENUPOPUP; the alignment flags place
// the point at the popup's left, centre or right and top, middle or bottom. Unless the
// caller takes the command back (TPM_RETURNCMD), the items take their states from the
// owner's command route before each level shows, as the chosen command will go that way.
int TrackPopupMenu(HMENU menu, std::uint32_t flags, int x, int y, Window* owner);
// A chosen menu command to the owner, later: as WM_COMMAND when its id fits, else straight
// through the owner's command route.
void PostMenuCommand(Window* owner, std::uint32_t id);

// The states of one menu level's command items as the owner's route gives them (above).
void ApplyRoutedStates(HMENU menu, Window& owner);

} // namespace platform::gui
