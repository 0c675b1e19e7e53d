#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QPoint>

#include "platform/gui/MenuHandle.h"

namespace platform::gui {
class MDIChildWnd;
class Window;
} // namespace platform::gui

namespace olbem {

class GridAlarm;
class GridViewCore;
class ListMenuItems;
class TList;

// A grid view's context menu, its symbol-list submenus and the Manage popup, shown with the
// view as their command target.
class GridMenus {
public:
    // What the menus need of their view: the window that is their command target, the core
    // the items are judged by, the alarm (whether it sounds), the list items the list
    // commands read, the list, whether the view has a symbol column, a column's field, the
    // header's hit test (a click there is the header's), the frame and the current row.
    struct Host {
        platform::gui::Window* target = nullptr;
        GridViewCore& core;
        const GridAlarm& alarm;
        ListMenuItems& listItems;
        std::function<TList&()> list;
        std::function<bool()> hasSymbolColumn;
        std::function<std::string(int column)> columnField;
        std::function<bool(const QPoint& screen)> headerHitTest;
        std::function<platform::gui::MDIChildWnd*()> frame;
        std::function<void(int row)> setCurrentRow;
    };

    explicit GridMenus(Host host) : m_host(std::move(host)) {}

    // The context menu at a screen point; the chosen command is dispatched.
    void OnContextMenu(const QPoint& screen, Qt::KeyboardModifiers keys);
    // Fills the symbol-list submenus of a popup about to open over the view and makes it
    // owner-drawn; false when the popup was not one of those.
    bool FillContextMenu(platform::gui::HMENU popup);
    // The list ID of a symbol-list command of the last filled popups; -1 when none.
    long ListIdOfCommand(std::uint32_t id) const;
    // The context submenu as it would open; 0 when the list has no columns.
    platform::gui::HMENU BuildContextMenu(int row);
    platform::gui::HMENU BuildManageMenu();
    void OnManage();

private:
    void FillListPopup(platform::gui::HMENU popup, std::uint32_t base);

    Host m_host;
    std::map<std::uint32_t, long> m_listIds; // symbol-list command -> list ID
};

} // namespace olbem
