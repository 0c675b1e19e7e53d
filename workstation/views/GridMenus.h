#pragma once

#include <cstdint>
#include <map>

#include <QPoint>

#include "platform/gui/MenuHandle.h"

namespace olbem {

class GridView;

// A grid view's context menu, its symbol-list submenus and the Manage popup, shown with the
// view as their command target.
class GridMenus {
public:
    explicit GridMenus(GridView& view) : m_view(view) {}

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

    GridView& m_view;
    std::map<std::uint32_t, long> m_listIds; // symbol-list command -> list ID
};

} // namespace olbem
