/*
 * Builds the header popup for one column and runs it. Show records the column, makes it the view's
 * current one, has Build load the menu and set its marks from the view definition, and then tracks
 * the popup with the view's window as command target. Build changes nothing in the view, so it can
 * also be called alone.
 */
#include "workstation/views/GridHeaderMenu.h"

#include "platform/core/Text.h"
#include "platform/gui/MenuHandle.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {
constexpr int kColumnsPopup = 0;
} // namespace

// Build uses this to grey Delete. A column without a definition, or a table with flag 8 set, is
// never protected; otherwise the field name is compared ignoring case.
bool GridHeaderMenu::IsCompanyKeyColumn(int column) const {
    const ViewDefinition& def = m_host.definition();
    const ColumnDef* c = FindColumnDef(def.columns, column);
    if (c == nullptr || TableHasFlag(def.table, 8) != 0)
        return false;
    for (const char* key : {"CMPNY_NAME_ENG", "CMPNY_NUMBER", "CUCODE1"})
        if (platform::EqualsAsciiNoCase(c->m_field, key))
            return true;
    return false;
}

bool GridHeaderMenu::Build(int column, platform::gui::CMenu& out) const {
    using namespace platform::gui;
    CMenu loaded;
    if (!loaded.LoadMenu(res::IDR_MENU2))
        return false;
    const HMENU popup = loaded.GetSubMenu(kColumnsPopup);
    // The popup is taken out of the loaded menu before `out` attaches it, so that it does not go
    // with `loaded` at the end of this function.
    if (!popup || !loaded.RemoveMenu(kColumnsPopup, MF_BYPOSITION) || !out.Attach(popup))
        return false;
    const ViewDefinition& def = m_host.definition();
    // Frozen columns are 0 up to the count less one; a negative column gets no check mark.
    CheckMenuItem(popup, res::ID_COLUMNS_FREEZE,
                  MF_BYCOMMAND | (column >= 0 && column < m_host.frozenCount() ? MF_CHECKED : 0u));
    const bool oneRow = m_host.rowsPerRecord() <= 1;
    const bool prefixed = (def.viewFlags & (kViewSerialColumn | kViewPriceColumn)) != 0;
    // Columns can be inserted only while a record takes one row and the view has neither a serial
    // nor a price column; Delete adds the key column test to the same conditions.
    EnableMenuItem(popup, res::ID_COLUMNS_INSERT,
                   MF_BYCOMMAND | (!oneRow || prefixed ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(popup, res::ID_COLUMNS_DELETE,
                   MF_BYCOMMAND | (!oneRow || prefixed || IsCompanyKeyColumn(column) ? MF_GRAYED
                                                                                     : MF_ENABLED));
    EnableMenuItem(popup, res::ID_COLUMNS_NOSORT,
                   MF_BYCOMMAND | (def.orderBy.empty() ? MF_GRAYED : MF_ENABLED));
    int flags = 0;
    const int kind = GetColumnKind(def.columns, column, flags);
    // The position in this array is the kind number, so kind 2 checks the Double item; the order
    // must follow what GetColumnKind returns. A kind outside 0 to 3 leaves all four unchecked.
    const std::uint32_t types[] = {res::ID_COLUMNS_TYPE_TEXT, res::ID_COLUMNS_TYPE_LONG,
                                   res::ID_COLUMNS_TYPE_DOUBLE, res::ID_COLUMNS_TYPE_DATE};
    for (int k = 0; k < 4; ++k)
        CheckMenuItem(popup, types[k], MF_BYCOMMAND | (k == kind ? MF_CHECKED : 0u));
    CheckMenuItem(popup, res::ID_COLUMNS_TICK, MF_BYCOMMAND | ((flags & 1) ? MF_CHECKED : 0u));
    const int align = GetColumnAlignment(def.columns, column);
    // Indexed by alignment in the same way: 0 default, 1 left, 2 centre, 3 right.
    const std::uint32_t aligns[] = {
        res::ID_COLUMNS_ALIGNMENT_DEFAULT, res::ID_COLUMNS_ALIGNMENT_LEFT,
        res::ID_COLUMNS_ALIGNMENT_CENTER, res::ID_COLUMNS_ALIGNMENT_RIGHT};
    for (int a = 0; a < 4; ++a)
        CheckMenuItem(popup, aligns[a], MF_BYCOMMAND | (a == align ? MF_CHECKED : 0u));
    return true;
}

int GridHeaderMenu::Show(int column, const QPoint& point) {
    // Opening the menu again on the same column does not refresh the ribbon.
    if (column != m_column) {
        m_column = column;
        if (ToolkitServices* services = GetToolkitServices())
            services->SendToMainWindow(platform::gui::WM_COMMAND, res::CmdRefreshRibbon, 0);
    }
    // The menu's commands act on the column it was opened on.
    m_host.setCurrentColumn(column);
    platform::gui::CMenu menu;
    // When the menu can't be built, the header column and the current column have already changed.
    if (!Build(column, menu))
        return 0;
    return TrackGMenuPopup(&menu, 0, point.x(), point.y(), m_host.target);
}

} // namespace olbem
