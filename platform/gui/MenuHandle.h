#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"

// Menus by handle, as the platform hands them out. A handle is a number that names one live
// menu and is never reused in the process: once the menu is destroyed every call with its
// handle does nothing and fails (-1, 0xFFFFFFFF, false or 0, as each call documents), so a
// holder of a stale handle cannot reach another menu. The items are the Menu values of
// Menu.h; a submenu gets its own handle the first time someone asks for it. UI thread only.
namespace platform::gui {

using HMENU = std::uint32_t; // 0: no menu

// Item type bits (MFT_) and the fields MENUITEMINFO carries (MIIM_).
constexpr std::uint32_t MFT_STRING = 0x0000;
constexpr std::uint32_t MFT_OWNERDRAW = 0x0100;
constexpr std::uint32_t MFT_SEPARATOR = 0x0800;
constexpr std::uint32_t MFS_GRAYED = 0x0003;
constexpr std::uint32_t MFS_CHECKED = 0x0008;
constexpr std::uint32_t MFS_HILITE = 0x0080;
constexpr std::uint32_t MIIM_STATE = 0x0001;
constexpr std::uint32_t MIIM_ID = 0x0002;
constexpr std::uint32_t MIIM_SUBMENU = 0x0004;
constexpr std::uint32_t MIIM_TYPE = 0x0010; // the type, and the text for a string item
constexpr std::uint32_t MIIM_DATA = 0x0020;
constexpr std::uint32_t MIIM_STRING = 0x0040;
constexpr std::uint32_t MIIM_FTYPE = 0x0100;

// One item's fields; fMask says which ones a call reads or writes. The text is UTF-8 and of
// any length (the platform's caller-sized buffer is not needed).
struct MENUITEMINFO {
    std::uint32_t fMask = 0;
    std::uint32_t fType = 0;  // MFT_
    std::uint32_t fState = 0; // MFS_ (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE)
    std::uint32_t wID = 0;
    HMENU hSubMenu = 0;
    std::uintptr_t dwItemData = 0;
    std::string text;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// A new menu holding the items of the value (a resource menu from Resources::LoadMenu).
HMENU CreateMenuFrom(Menu menu);
bool IsMenu(HMENU menu);
// Destroys the menu and its submenus; false when the handle names no live menu.
bool DestroyMenu(HMENU menu);
// The live menu of the handle, null when it was destroyed. The pointer is valid until the
// menu is destroyed or its parent drops it.
Menu* MenuFromHandle(HMENU menu);
// The handle of a live menu, given one for it when it had none; 0 for null.
HMENU HandleOfMenu(const std::shared_ptr<Menu>& menu);

// -1 for a dead handle.
int GetMenuItemCount(HMENU menu);
// The command id by position; 0xFFFFFFFF for a popup, a bad position or a dead handle.
std::uint32_t GetMenuItemID(HMENU menu, int pos);
// 0 when the item has no submenu or the handle is dead.
HMENU GetSubMenu(HMENU menu, int pos);
// By command (searching submenus) or by position with MF_BYPOSITION in `flags`.
std::uint32_t GetMenuState(HMENU menu, std::uint32_t item, std::uint32_t flags);
int EnableMenuItem(HMENU menu, std::uint32_t item, std::uint32_t flags);
int CheckMenuItem(HMENU menu, std::uint32_t item, std::uint32_t flags);
bool GetMenuItemInfo(HMENU menu, std::uint32_t item, bool byPosition, MENUITEMINFO& info);
bool SetMenuItemInfo(HMENU menu, std::uint32_t item, bool byPosition, const MENUITEMINFO& info);
// With MF_POPUP `idOrMenu` is the submenu's handle (which must be live), else the command id.
bool AppendMenu(HMENU menu, std::uint32_t flags, std::uintptr_t idOrMenu, const std::string& text);
// Before the item at `item` (a position with MF_BYPOSITION, else the item of that command);
// a position past the end appends.
bool InsertMenu(HMENU menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrMenu,
                const std::string& text);
// Takes the item out; its submenu stays alive under its handle.
bool RemoveMenu(HMENU menu, std::uint32_t item, std::uint32_t flags);
// Takes the item out and destroys its submenu.
bool DeleteMenu(HMENU menu, std::uint32_t item, std::uint32_t flags);

class Window;
struct MeasureItemStruct;
struct MenuDrawItemStruct;

// The class library's menu object: it holds at most one handle. An object attached to a
// handle is found again by it (FromHandlePermanent) until it is detached or destroyed.
class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys the attached menu, as the class library's menu object does.
    virtual ~CMenu();

    HMENU m_hMenu = 0;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // False when the object already holds a menu or the handle is not live.
    bool Attach(HMENU menu);
    // Lets go of the handle (the menu lives on) and returns it.
    HMENU Detach();
    static CMenu* FromHandlePermanent(HMENU menu);

    bool CreateMenu();
    bool CreatePopupMenu();
    // The resource menu of that id from the resource chain; false when there is none.
    bool LoadMenu(int resourceId);
    bool DestroyMenu();

    int GetMenuItemCount() const { return platform::gui::GetMenuItemCount(m_hMenu); }
    std::uint32_t GetMenuItemID(int pos) const {
        return platform::gui::GetMenuItemID(m_hMenu, pos);
    }
    HMENU GetSubMenu(int pos) const { return platform::gui::GetSubMenu(m_hMenu, pos); }
    std::uint32_t GetMenuState(std::uint32_t item, std::uint32_t flags) const {
        return platform::gui::GetMenuState(m_hMenu, item, flags);
    }
    bool AppendMenu(std::uint32_t flags, std::uintptr_t idOrMenu, const std::string& text) {
        return platform::gui::AppendMenu(m_hMenu, flags, idOrMenu, text);
    }
    bool InsertMenu(std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrMenu,
                    const std::string& text) {
        return platform::gui::InsertMenu(m_hMenu, item, flags, idOrMenu, text);
    }
    bool RemoveMenu(std::uint32_t item, std::uint32_t flags) {
        return platform::gui::RemoveMenu(m_hMenu, item, flags);
    }
    bool DeleteMenu(std::uint32_t item, std::uint32_t flags) {
        return platform::gui::DeleteMenu(m_hMenu, item, flags);
    }
    bool GetMenuItemInfo(std::uint32_t item, MENUITEMINFO& info, bool byPosition) const {
        return platform::gui::GetMenuItemInfo(m_hMenu, item, byPosition, info);
    }
    bool SetMenuItemInfo(std::uint32_t item, const MENUITEMINFO& info, bool byPosition) {
        return platform::gui::SetMenuItemInfo(m_hMenu, item, byPosition, info);
    }

    // Owner-drawn items of this menu, when the owner passes them on.
    virtual void DrawItem(MenuDrawItemStruct* item) {}
    virtual void MeasureItem(MeasureItemStruct* item) {}
};

} // namespace platform::gui
