#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QString;
class QMenu;
class QMenuBar;

namespace platform::gui {

class CmdTarget;

// A menu as the platform keeps it: items by position, each with a command id (0 for a
// separator or a popup), text, MF_ state flags, an optional submenu and item data. Menus
// are values; a submenu is shared between copies of one item only by copying the item.
class Menu {
public:
    struct Item {
        std::uint32_t id = 0;
        std::string text;
        std::uint32_t flags = 0; // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_OWNERDRAW ...
        std::shared_ptr<Menu> submenu;
        std::uintptr_t data = 0;
    };

    int GetMenuItemCount() const { return int(m_items.size()); }
    // 0 for a separator, -1 for a popup or a position out of range (as the platform answers).
    int GetMenuItemID(int pos) const;
    Menu* GetSubMenu(int pos) const;
    const Item* ItemAt(int pos) const;
    Item* ItemAt(int pos);
    // The position of the item with the command id at this level, -1 when none.
    int FindPosition(std::uint32_t id) const;

    void AppendMenu(std::uint32_t flags, std::uint32_t id, const std::string& text);
    void AppendPopup(const std::string& text, std::shared_ptr<Menu> submenu,
                     std::uint32_t flags = 0);
    void AppendSeparator() { AppendMenu(0x0800, 0, {}); }
    // Inserts before the position (at the end when out of range).
    void InsertItem(int pos, Item item);
    bool RemoveMenu(int pos);

    // By command (searching submenus) or by position (MF_BYPOSITION). Return the previous
    // state, or -1 when the item does not exist, as the platform does.
    int EnableMenuItem(std::uint32_t item, std::uint32_t flags);
    int CheckMenuItem(std::uint32_t item, std::uint32_t flags);
    // State flags of the item, or 0xFFFFFFFF when it does not exist.
    std::uint32_t GetMenuState(std::uint32_t item, std::uint32_t flags) const;
    // Text of the item; empty when it does not exist.
    std::string GetMenuString(std::uint32_t item, std::uint32_t flags) const;
    bool ModifyMenuText(std::uint32_t item, std::uint32_t flags, const std::string& text);

    const std::vector<Item>& Items() const { return m_items; }
    // A deep copy (submenus copied too).
    Menu Clone() const;

private:
    Item* Locate(std::uint32_t item, std::uint32_t flags);
    const Item* Locate(std::uint32_t item, std::uint32_t flags) const;
    std::vector<Item> m_items;
};

// Builds Qt menus from a Menu. Chosen items call `onCommand` with their id; when `router`
// is given, each popup runs the update handlers of its items before it opens (enabled,
// checked and text), and items with no handler anywhere are disabled. "&" marks keep
// their meaning; "\t" separates the shortcut text. A popup not given a direction of its own
// takes its parent widget's (the current language's when it has none).
void FillQMenu(QMenu* target, const Menu& menu, CmdTarget* router,
               std::function<void(std::uint32_t)> onCommand);
void FillQMenuBar(QMenuBar* target, const Menu& menu, CmdTarget* router,
                  std::function<void(std::uint32_t)> onCommand);
// The Qt action's command id (0 for none).
std::uint32_t ActionCommandId(const QAction* action);
void SetActionCommandId(QAction* action, std::uint32_t id);
// An item's text as a Qt action shows it ("&" marks kept, the shortcut after a blank).
QString MenuItemQtText(const std::string& text);

} // namespace platform::gui
