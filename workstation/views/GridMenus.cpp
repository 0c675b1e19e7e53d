/*
 * Builds a grid view's popups from copies of the menu resource and fits them to the view's state
 * before they are shown. A right click sets the current row, builds the context menu and tracks it
 * with the view's target receiving the commands. Popups that offer symbol lists start with a
 * placeholder, which FillContextMenu replaces with the current lists. Each list item gets a
 * command number by position, and the map from number to list ID is kept for looking up the chosen
 * command.
 */
#include "workstation/views/GridMenus.h"

#include <QCoreApplication>
#include <QCursor>

#include "platform/core/Text.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolBar.h"
#include "recordsets/queries/ARset.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridAlarm.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

using namespace platform::gui;

// Positions of the popups in the menu resource, so moving a popup there means changing these too.
constexpr int kMainPopup = 1, kNoSymbolPopup = 5, kIndexPopup = 6;
// The resources' alarm commands (moved off the chart commands' numbers).
constexpr std::uint32_t kViewFlagNoDatabase = 0x08;

// Follows the positions down from the top: {1, 0} is the first submenu of the second popup. The
// result is a clone because `level` points into `base`, which ends with this function; it is 0
// when the resource or a level is missing.
HMENU CopyOfPopup(const std::vector<int>& path) {
    std::optional<Menu> base = Resources::LoadMenu(res::IDR_MENU1);
    if (!base)
        return 0;
    Menu* level = &*base;
    for (int pos : path) {
        level = level->GetSubMenu(pos);
        if (level == nullptr)
            return 0;
    }
    return CreateMenuFrom(level->Clone());
}

// Whether the symbol is one of the index names the local parameters hold; read once, and
// again while empty.
bool IsIndexName(const std::string& symbol) {
    static std::string names;
    // A failed or empty read is tried again at the next call; once names are found they stay for
    // the life of the process.
    if (names.empty()) {
        kelmora::ARset rs;
        if (rs.Open("Select Val from sysparams where Name = 'IndexNames'") && rs.GetCount() > 0)
            rs.GetFieldValue(0, 0, names);
        if (names.empty())
            return false;
    }
    // The empty test is needed because an empty string is found in every string.
    return !symbol.empty() && names.find(symbol) != std::string::npos;
}

} // namespace

HMENU GridMenus::BuildContextMenu(int row) {
    // A view without columns gets the menu of a view without symbols: the Display Builder
    // on it is how the view gets its columns.
    const bool symbols = m_host.hasSymbolColumn();
    // The index menu is considered only for a view without a symbol column, so a symbol column
    // wins over the table's name.
    const bool index =
        !symbols && platform::EqualsAsciiNoCase(m_host.core.Definition().table, "Zorv_Index");
    const HMENU menu = CopyOfPopup({symbols ? kMainPopup : index ? kIndexPopup : kNoSymbolPopup});
    if (menu == 0)
        return 0;
    if (symbols) {
        DeleteMenu(menu, res::ID_MAIN_COMP, 0);
        // Deleting the entry above can leave a separator at the end; its ID is 0, and it goes too.
        const int last = GetMenuItemCount(menu) - 1;
        if (last >= 0 && GetMenuItemID(menu, last) == 0)
            DeleteMenu(menu, static_cast<std::uint32_t>(last), MF_BYPOSITION);
    }
    if (index && row >= 0) {
        std::string symbol;
        // Reads the row's symbol from the column whose field is called "symbol" in any letter
        // case. Without such a column the text stays empty and the entry below is greyed.
        for (int c = 0; c < m_host.core.ColumnCount(); ++c)
            if (platform::EqualsAsciiNoCase(m_host.columnField(c), "symbol"))
                m_host.core.ItemText(row, c, symbol);
        // Position 3 counts the two entries removed further down, so this must run before them; in
        // the finished menu the entry is at position 1.
        if (!IsIndexName(symbol))
            EnableMenuItem(menu, 3, MF_BYPOSITION | MF_GRAYED);
    }
    // The rest moves up after the first removal, so removing position 0 twice takes the first two
    // entries. In the main popup the first is the submenu that BuildManageMenu opens on its own.
    RemoveMenu(menu, 0, MF_BYPOSITION);
    RemoveMenu(menu, 0, MF_BYPOSITION);
    if (m_host.core.Definition().pinned)
        CheckMenuItem(menu, res::ID_MAIN_SETBG, MF_CHECKED);
    if (GridActionServices* s = GetGridActionServices(); s && s->HasAdminRights()) {
        AppendMenu(menu, MF_SEPARATOR, 0, {});
        AppendMenu(menu, 0, res::ID_MAIN_UPLOAD, "Upload");
    }
    return menu;
}

void GridMenus::OnContextMenu(const QPoint& screen, Qt::KeyboardModifiers keys) {
    // A click on the header is left alone, but only when there are columns: a view without them
    // gets its menu wherever it is clicked.
    if (m_host.list().GetColumnCount() > 0 && m_host.headerHitTest(screen))
        return;
    if (keys.testFlag(Qt::ControlModifier)) {
        // With Ctrl held the frame gets the click instead, with y in the upper 16 bits and x in
        // the lower: x 300 and y 200 give 13107500. The mask keeps a negative x, as on a screen to
        // the left, from overwriting y.
        if (MDIChildWnd* frame = m_host.frame())
            frame->PostMessage(WM_CONTEXTMENU, 0,
                               static_cast<LPARAM>((screen.y() << 16) | (screen.x() & 0xFFFF)));
        return;
    }
    TList& list = m_host.list();
    const int row = list.HitTest(list.viewport()->mapFromGlobal(screen));
    // Set before the menu opens, so that its commands find the clicked row as the current one.
    m_host.setCurrentRow(row);
    CMenu menu;
    if (!menu.Attach(BuildContextMenu(row)))
        return;
    TrackGMenuPopup(&menu, TPM_RIGHTBUTTON, screen.x(), screen.y(), m_host.target);
}

// Recognises a popup by the ID of its first item and returns false for one it does not fill. The
// list submenu of the duplicate popup is found at position 4 and filled only while its placeholder
// still comes first.
bool GridMenus::FillContextMenu(HMENU popup) {
    const std::uint32_t first = GetMenuItemID(popup, 0);
    if (first == res::ID_MAIN_DUPLICATE_COPYALL) {
        const HMENU lists = GetSubMenu(popup, 4);
        if (lists == 0 || GetMenuItemID(lists, 0) != res::ID_FROMLIST_JUNK)
            return false;
        FillListPopup(lists, res::CmdFromListFirst);
    } else if (first == res::ID_LIST_ALLOW_0) {
        FillListPopup(popup, res::CmdAllowListFirst);
    } else if (first == res::ID_LIST_STOP_0) {
        FillListPopup(popup, res::CmdStopListFirst);
    } else if (first == res::ID_FROMLIST_JUNK) {
        FillListPopup(popup, res::CmdFromListFirst);
    } else {
        return false;
    }
    // Comes after the filling so that the appended items are included.
    GMenu::MakeOwnerDraw(popup);
    return true;
}

void GridMenus::FillListPopup(HMENU popup, std::uint32_t base) {
    // Items are numbered by position so that no list ID reaches the next command range;
    // the view keeps which list each position stands for.
    for (auto it = m_listIds.lower_bound(base);
         it != m_listIds.end() && it->first < base + kListsPerPopup;)
        it = m_listIds.erase(it);
    GridActionServices* s = GetGridActionServices();
    const std::vector<SymbolList> lists =
        s ? s->SymbolLists(s->InterfaceLanguage()) : std::vector<SymbolList>{};
    int position = 0;
    std::vector<SymbolLists::List> kept;
    for (const SymbolList& list : lists) {
        if (position == kListsPerPopup)
            break;
        // The third list gets base + 2. `kept` grows in step, so an index in it is the item's
        // offset from the base.
        const std::uint32_t id = base + static_cast<std::uint32_t>(position++);
        AppendMenu(popup, 0, id, list.name);
        m_listIds[id] = list.id;
        kept.push_back({static_cast<int>(list.id), list.name, {}});
    }
    // What the list commands' handlers read.
    m_host.listItems.Fill(std::move(kept));
    // New items were appended behind it, so it is still at position 0. Without lists the popup
    // ends up empty.
    RemoveMenu(popup, 0, MF_BYPOSITION); // the placeholder
}

long GridMenus::ListIdOfCommand(std::uint32_t id) const {
    auto it = m_listIds.find(id);
    // -1 stands for a number that no filled popup has given out.
    return it == m_listIds.end() ? -1 : it->second;
}

// Starts from a fresh copy at each opening, so ticks and greyed entries never have to be undone.
HMENU GridMenus::BuildManageMenu() {
    const HMENU menu = CopyOfPopup({kMainPopup, 0});
    if (menu == 0)
        return 0;
    const ViewDefinition& def = m_host.core.Definition();
    GridActionServices* s = GetGridActionServices();
    if (!(s && s->HasAdminRights()))
        DeleteMenu(menu, res::ID_LIST_THEME, 0);
    // Any one of the three is enough to grey the command: the flag, the local operations table or
    // a query that is not open.
    if ((def.viewFlags & kViewFlagNoDatabase) ||
        platform::EqualsAsciiNoCase(def.table, "Local_operations") || !m_host.core.IsOpen())
        EnableMenuItem(menu, res::ID_DATABASE_CONDITION, MF_GRAYED);
    if (m_host.core.Link() != nullptr)
        EnableMenuItem(menu, res::ID_COND_EXCELLINK, MF_GRAYED);
    if (def.alarmOn)
        CheckMenuItem(menu, res::ID_COND_ALARM, MF_CHECKED);
    if (!m_host.alarm.Sounding())
        EnableMenuItem(menu, res::ID_COND_RESETALARM, MF_GRAYED);
    // The font submenu is found by its position after the removal above, so a new entry before it
    // in the resource changes what gets the tick.
    if (const HMENU font = GetSubMenu(menu, 1); font != 0 && m_host.list().IsHeaderOwnFont())
        CheckMenuItem(font, res::ID_LIST_FONT_FIXEDHEADER, MF_CHECKED);
    return menu;
}

void GridMenus::OnManage() {
    CMenu menu;
    if (!menu.Attach(BuildManageMenu()))
        return;
    // Opens at the mouse pointer and leaves the current row as it is, unlike the context menu.
    const QPoint at = QCursor::pos();
    TrackGMenuPopup(&menu, 0, at.x(), at.y(), m_host.target);
}

} // namespace olbem
