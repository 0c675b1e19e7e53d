#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "workstation/toolkit/THeme.h"

namespace platform::gui {
class Window;
}

// Menus drawn in the colours of the current palette: gradient item backgrounds, a gradient
// highlight, two-line separators, check and submenu glyphs and small icons by item text. A
// GMenu is a menu bar (bar mode, for a document type) or a popup; the windows that get
// WM_MEASUREITEM and WM_DRAWITEM for menus pass them to MeasureMenuItem and DrawMenuItem,
// which work for any menu handle whose items MakeOwnerDraw prepared. Slots read: colours
// 24-30 (MenuCol1, MenuCol2, MenuSelCol1, MenuSelCol2, MenuPen, MenuSepCol1, MenuSepCol2),
// numbers 2004 (MenuGradMode: 0 one gradient, any other value out and back) and 2005
// (MenuGradVert: 1 vertical). UI thread only; the shared state below is not locked.
namespace olbem {

using platform::gui::HMENU;

// What an owner-drawn item remembers. An item's data value is the record's id, looked up in
// a table of live records, so a data value set by anyone else reaches no record.
struct GMenuRecord {
    HMENU menu = 0;         // the menu that held the item
    int index = 0;          // the item's position when it was made owner-drawn
    bool separator = false; // MF_SEPARATOR without MF_POPUP
    bool bar = false;       // the menu's bar flag
    bool last = false;      // bar mode and the menu's last item
};

class GMenu : public platform::gui::CMenu {
public:
    // Fills the icon map when empty, becomes the current GMenu, binds the section "Menu" and
    // the current menu style; popup mode.
    GMenu();
    // Clears the current GMenu, drops the records and destroys the menu handle.
    ~GMenu() override;

    void DrawItem(platform::gui::MenuDrawItemStruct* item) override;
    void MeasureItem(platform::gui::MeasureItemStruct* item) override;

    // Gives every item of the menu's own level that is not owner-drawn yet MF_OWNERDRAW and a
    // record (submenus are prepared when they open, by whoever handles WM_INITMENUPOPUP).
    // Records of a GMenu's items are the GMenu's; those of another menu live as long as that
    // menu's handle. A GMenu becomes the current one.
    static void MakeOwnerDraw(platform::gui::CMenu* menu);
    static void MakeOwnerDraw(HMENU menu);

    static void MeasureMenuItem(HMENU menu, platform::gui::MeasureItemStruct* item);
    static void DrawMenuItem(HMENU menu, platform::gui::MenuDrawItemStruct* item);

    bool IsBar() const { return m_bar; }
    void SetBar(bool bar) { m_bar = bar; }
    Theme& MenuTheme() { return m_theme; }

    // The record an item's data value names; null when it names none.
    static const GMenuRecord* RecordOf(std::uintptr_t data);
    // The GMenu most recently constructed or prepared; null after any GMenu is destroyed.
    static GMenu* Current();

private:
    std::vector<std::uintptr_t> m_records; // ids of the records this menu owns
    Theme m_theme;
    bool m_bar = false;
};

// The style later GMenus bind (not owned).
void SetMenuTheme(THeme* style);
THeme* GetMenuTheme();
// True: the 9-point menu font; false (the start): the 11-point one.
void SetMenuSmallFont(bool small);
bool HasMenuSmallFont();
// The menu font in use: Arial, heaviest weight, 9 or 11 points.
const QFont& MenuFont();
// The next time the item of that command is drawn highlighted, WmMenuItemHighlighted (0, 0) is
// posted once to the window (when it still lives) and the watch ends.
void WatchMenuHighlight(platform::gui::Window* window, std::uint32_t commandId);
// The icon shown beside a popup item of that text: null when the text has none; loaded once
// and kept; a text whose icon fails to load is dropped from the map and not tried again.
QImage MenuIcon(const std::string& text);
// Whether the text is still in the icon map (tests).
bool MenuIconKnown(const std::string& text);
// Test set-up: the icon map as the first GMenu fills it, the cache emptied.
void ResetMenuIcons();

// Shows the menu as an owner-drawn popup at (x, y) for the window: the handle is detached
// from `menu`, attached to a temporary GMenu made owner-drawn, tracked, and destroyed with
// it, so `menu` holds no menu afterwards. Returns what TrackPopupMenu returns.
int TrackGMenuPopup(platform::gui::CMenu* menu, std::uint32_t flags, int x, int y,
                    platform::gui::Window* window);

} // namespace olbem
