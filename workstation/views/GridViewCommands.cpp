/*
 * Connects command ids to the parts of a grid view. Register runs the Add methods, which put
 * handlers on the host's command target. A handler then either passes straight on to a part such
 * as sorting, looks or dialogs, or edits the current column's definition and reports it through
 * columnChanged or markModified. Handlers that edit a definition do nothing when currentDef gives
 * null. They keep references to m_host or to this object, so it must stay alive and in place for
 * as long as the target can run them.
 */
#include "workstation/views/GridViewCommands.h"

#include "platform/core/Text.h"
#include "platform/gui/CmdTarget.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridAlarm.h"
#include "workstation/views/GridDialogCommands.h"
#include "workstation/views/GridFrozenColumns.h"
#include "workstation/views/GridLook.h"
#include "workstation/views/GridPrinter.h"
#include "workstation/views/GridSorting.h"
#include "workstation/views/GridTheme.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/GridVisualsBinding.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

void GridViewCommands::Register() {
    AddOrderCommands();
    AddLookCommands();
    AddColumnCommands();
    AddAttributeCommands();
    AddDialogCommands();
}

void GridViewCommands::AddOrderCommands() {
    // h names the member m_host itself, so the [&h] captures below still refer to m_host after
    // this method has returned, not to a local.
    Host& h = m_host;
    h.target.AddCommand(res::CmdVisualsAlarm, [&h] { h.alarm.Switch(); });
    h.target.AddCommand(res::CmdVisualsResetAlarm, [&h] { h.alarm.SetSounding(false); });
    h.target.AddCommand(res::ID_COLUMNS_SORT_ASCENDING,
                        [&h] { h.sorting.SortCurrentColumn(SortWay::Ascending); });
    h.target.AddCommand(res::ID_COLUMNS_SORT_DESCENDING,
                        [&h] { h.sorting.SortCurrentColumn(SortWay::Descending); });
    h.target.AddCommand(res::ID_COLUMNS_SORTWITHIN_ASCENDING,
                        [&h] { h.sorting.SortWithinCurrentColumn(false); });
    h.target.AddCommand(res::ID_COLUMNS_SORTWITHIN_DESCENDING,
                        [&h] { h.sorting.SortWithinCurrentColumn(true); });
    h.target.AddCommand(res::ID_COLUMNS_FREEZE, [&h] { h.frozen.FreezeCurrent(); });
    // SetOrderBy changes only the text in the definition; the rows on show follow once requery has
    // opened the query again.
    h.target.AddCommand(res::ID_COLUMNS_NOSORT, [&h] {
        h.core.SetOrderBy(std::string());
        h.requery();
        h.markModified();
    });
    // The check mark is read from the definition whenever the target asks, so it follows alarmOn
    // however that was changed.
    h.target.AddUpdate(res::CmdVisualsAlarm, [&h](platform::gui::CmdUI& ui) {
        ui.SetCheck(h.core.Definition().alarmOn ? 1 : 0);
    });
}

void GridViewCommands::AddLookCommands() {
    Host& h = m_host;
    h.target.AddCommand(res::ID_LIST_THEME, [&h] { h.theme.OpenEditor(); });
    // Toggle is told which TListVisuals member to flip, so one method serves these three switches.
    h.target.AddCommand(res::ID_MAIN_LIST_MONO, [&h] { h.look.Toggle(&TListVisuals::ownColors); });
    h.target.AddCommand(res::ID_MAIN_LIST_SHOWLINE,
                        [&h] { h.look.Toggle(&TListVisuals::horizontalLines); });
    h.target.AddCommand(res::ID_MAIN_LIST_SHOWVERT,
                        [&h] { h.look.Toggle(&TListVisuals::verticalLines); });
    h.target.AddCommand(res::ID_MAIN_LIST_COPYATTRIBUTES, [&h] { h.list().CopyVisualsToGlobal(); });
    // Copying leaves this view as it was; pasting changes its list, so only the paste marks the
    // document.
    h.target.AddCommand(res::ID_MAIN_LIST_PASTEATTRIBUTES, [&h] {
        h.list().PasteVisuals();
        h.markModified();
    });
    h.target.AddCommand(res::ID_COLUMNS_VISUALS,
                        [&h] { h.visuals.ShowColumnVisuals(h.currentColumn()); });
    h.target.AddCommand(res::ID_LIST_VISUALS, [&h] { h.visuals.ShowListVisuals(); });
    h.target.AddCommand(res::ID_FONT_FONTBIGGER, [&h] { h.look.StepFontSize(1); });
    h.target.AddCommand(res::ID_FONT_FONTSMALLER, [&h] { h.look.StepFontSize(-1); });
    h.target.AddCommand(res::ID_COND_FIX, [this] { ToggleFixed(); });
    h.target.AddUpdate(res::ID_COND_FIX,
                       [&h](platform::gui::CmdUI& ui) { ui.SetCheck(h.isFixed()); });
}

void GridViewCommands::ToggleFixed() {
    // The new state is worked out before the flag below is flipped: with isFixed at 0 the frame is
    // asked for true, then the bit changes. Were the flag flipped first, an isFixed that reads it
    // would hand back the new state and the frame would get the opposite.
    m_host.applyFixedFrame(!m_host.isFixed());
    ViewDefinition& def = m_host.core.Definition();
    def.viewFlags ^= kViewFixed;
    // Only a pinned view has its wallpaper frame placed again, and that comes after both the frame
    // and the flag have changed.
    if (def.pinned != 0)
        m_host.placeWallpaperFrame();
    m_host.markModified();
}

void GridViewCommands::AddColumnCommands() {
    Host& h = m_host;
    // Two ids lead to alignment 0, so a new id for an existing alignment needs just another row
    // here.
    const std::pair<std::uint32_t, int> aligns[] = {{res::CmdVisualsAlignDefault, 0},
                                                    {res::ID_COLUMNS_ALIGNMENT_LEFT, 1},
                                                    {res::ID_COLUMNS_ALIGNMENT_CENTER, 2},
                                                    {res::ID_COLUMNS_ALIGNMENT_RIGHT, 3},
                                                    {res::ID_COLUMNS_ALIGNMENT_DEFAULT, 0}};
    // The value is copied into the handler because the table and the loop variable are gone when
    // the command runs. The copy is spelled out since C++17 does not let a lambda capture a
    // structured binding directly.
    for (auto [id, align] : aligns)
        h.target.AddCommand(id, [this, align = align] { SetAlignment(align); });
    // Long and Date are each reached by two ids, and both ids of a pair act alike.
    const std::pair<std::uint32_t, int> types[] = {{res::ID_COLUMNS_TYPE_TEXT, ColumnDef::Text},
                                                   {res::CmdVisualsTypeLong, ColumnDef::Long},
                                                   {res::ID_COLUMNS_TYPE_DOUBLE, ColumnDef::Double},
                                                   {res::CmdVisualsTypeDate, ColumnDef::Date},
                                                   {res::ID_COLUMNS_TYPE_LONG, ColumnDef::Long},
                                                   {res::ID_COLUMNS_TYPE_DATE, ColumnDef::Date}};
    for (auto [id, type] : types)
        h.target.AddCommand(id, [this, type = type] { SetType(type); });
    // Any value other than 0 counts as on and goes to 0. The column is shown again without
    // refilling its texts.
    h.target.AddCommand(res::ID_COLUMNS_TICK, [&h] {
        if (ColumnDef* def = h.currentDef()) {
            def->m_tick = def->m_tick ? 0 : 1;
            h.columnChanged(false);
        }
    });
    h.target.AddCommand(res::ID_COLUMNS_NOTRANSLATE, [&h] {
        if (ColumnDef* def = h.currentDef()) {
            def->m_noTranslate = def->m_noTranslate ? 0 : 1;
            h.markModified();
        }
    });
    h.target.AddCommand(res::ID_COLUMNS_USE_MONO, [&h] {
        if (ColumnDef* def = h.currentDef()) {
            def->m_useMono = def->m_useMono ? 0 : 1;
            h.columnChanged(false);
        }
    });
    h.target.AddCommand(res::ID_COLUMNS_INSERT, [&h] { h.dialogs.InsertColumnCommand(); });
    h.target.AddCommand(res::ID_COLUMNS_DELETE, [&h] { h.deleteCurrentColumn(); });
}

void GridViewCommands::SetAlignment(int align) {
    if (ColumnDef* def = m_host.currentDef()) {
        def->m_alignment = align;
        m_host.columnChanged(false);
    }
}

// SetColumnType decides whether anything changed; on false the column is left alone. A new type
// asks for a refill because cell texts are formatted from the column's definition.
void GridViewCommands::SetType(int type) {
    if (ColumnDef* def = m_host.currentDef(); def && SetColumnType(*def, type))
        m_host.columnChanged(true);
}

void GridViewCommands::AddAttributeCommands() {
    Host& h = m_host;
    // The width is taken from the list control, not from the definition, so the clipboard gets the
    // width on screen. The view itself does not change and is not marked.
    h.target.AddCommand(res::ID_COLUMNS_COPYATTRIBUTES, [&h] {
        if (ColumnDef* def = h.currentDef())
            CopyAttributes(*def, h.list().GetColumnWidth(h.currentColumn()), AttributeClipboard());
    });
    const std::pair<std::uint32_t, PastePart> pastes[] = {
        {res::ID_COLUMNS_PASTEATTRIBUTES_ALL, PastePart::All},
        {res::ID_COLUMNS_PASTEATTRIBUTES_COLORS, PastePart::Colors},
        {res::ID_COLUMNS_PASTEATTRIBUTES_FORM, PastePart::Form},
        {res::ID_COLUMNS_PASTEATTRIBUTES_WIDTH, PastePart::Width}};
    for (auto [id, part] : pastes)
        h.target.AddCommand(id, [this, part = part] { PasteAttributes(part); });
}

void GridViewCommands::PasteAttributes(PastePart part) {
    ColumnDef* def = m_host.currentDef();
    // The olbem:: prefix is needed: inside the class the plain name finds this member and hides
    // the free function that does the pasting.
    if (def == nullptr || !olbem::PasteAttributes(*def, AttributeClipboard(), part))
        return;
    // The paste has already put the new width into the definition; the control keeps its own and
    // has to be told.
    if (part == PastePart::Width)
        m_host.list().SetColumnWidth(m_host.currentColumn(), def->m_width);
    // All and Form can change how values are written, so the texts are filled again; colours and
    // width leave them as they are.
    m_host.columnChanged(part == PastePart::All || part == PastePart::Form);
}

void GridViewCommands::AddDialogCommands() {
    Host& h = m_host;
    // Three things must hold together: no price column flag, a table other than Orders, and an
    // open query. The table name is compared without regard to ASCII case, so "orders" disables
    // the command too.
    h.target.AddUpdate(res::ID_DATABASE_CONDITION, [&h](platform::gui::CmdUI& ui) {
        const ViewDefinition& def = h.core.Definition();
        // A view whose query is not open has no connection to build a condition on.
        ui.Enable((def.viewFlags & kViewPriceColumn) == 0 &&
                  !platform::EqualsAsciiNoCase(def.table, "Orders") && h.core.IsOpen());
    });
    h.target.AddCommand(res::ID_COLUMNS_HEADER, [&h] { h.dialogs.EditHeader(); });
    h.target.AddCommand(res::ID_COLUMNS_FORMAT, [&h] { h.dialogs.ChooseFormat(); });
    h.target.AddCommand(res::ID_COLUMNS_FIND, [&h] { h.dialogs.ShowFind(); });
    h.target.AddCommand(res::ID_FILE_PRINTTOFILE, [&h] { h.printer.PrintToFileCommand(); });
    h.target.AddCommand(res::ID_COND_ALARMSOUND, [&h] { h.alarm.ChooseSound(); });
}

} // namespace olbem
