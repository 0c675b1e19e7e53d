#include "workstation/views/GridViewCommands.h"

#include "platform/core/Text.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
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
    GridView& v = m_view;
    v.AddCommand(res::CmdVisualsAlarm, [&v] { v.Alarm().Switch(); });
    v.AddCommand(res::CmdVisualsResetAlarm, [&v] { v.Alarm().SetSounding(false); });
    v.AddCommand(res::ID_COLUMNS_SORT_ASCENDING,
                 [&v] { v.Sorting().SortCurrentColumn(SortWay::Ascending); });
    v.AddCommand(res::ID_COLUMNS_SORT_DESCENDING,
                 [&v] { v.Sorting().SortCurrentColumn(SortWay::Descending); });
    v.AddCommand(res::ID_COLUMNS_SORTWITHIN_ASCENDING,
                 [&v] { v.Sorting().SortWithinCurrentColumn(false); });
    v.AddCommand(res::ID_COLUMNS_SORTWITHIN_DESCENDING,
                 [&v] { v.Sorting().SortWithinCurrentColumn(true); });
    v.AddCommand(res::ID_COLUMNS_FREEZE, [&v] { v.Frozen().FreezeCurrent(); });
    v.AddCommand(res::ID_COLUMNS_NOSORT, [&v] {
        v.Core().SetOrderBy(std::string());
        v.Requery();
        v.MarkModified();
    });
    v.AddUpdate(res::CmdVisualsAlarm, [&v](platform::gui::CmdUI& ui) {
        ui.SetCheck(v.Core().Definition().alarmOn ? 1 : 0);
    });
}

void GridViewCommands::AddLookCommands() {
    GridView& v = m_view;
    v.AddCommand(res::ID_LIST_THEME, [&v] { v.Theme().OpenEditor(); });
    v.AddCommand(res::ID_MAIN_LIST_MONO, [&v] { v.Look().Toggle(&TListVisuals::ownColors); });
    v.AddCommand(res::ID_MAIN_LIST_SHOWLINE,
                 [&v] { v.Look().Toggle(&TListVisuals::horizontalLines); });
    v.AddCommand(res::ID_MAIN_LIST_SHOWVERT,
                 [&v] { v.Look().Toggle(&TListVisuals::verticalLines); });
    v.AddCommand(res::ID_MAIN_LIST_COPYATTRIBUTES, [&v] { v.List().CopyVisualsToGlobal(); });
    v.AddCommand(res::ID_MAIN_LIST_PASTEATTRIBUTES, [&v] {
        v.List().PasteVisuals();
        v.MarkModified();
    });
    v.AddCommand(res::ID_COLUMNS_VISUALS,
                 [&v] { v.Visuals().ShowColumnVisuals(v.CurrentColumn()); });
    v.AddCommand(res::ID_LIST_VISUALS, [&v] { v.Visuals().ShowListVisuals(); });
    v.AddCommand(res::ID_FONT_FONTBIGGER, [&v] { v.Look().StepFontSize(1); });
    v.AddCommand(res::ID_FONT_FONTSMALLER, [&v] { v.Look().StepFontSize(-1); });
    v.AddCommand(res::ID_COND_FIX, [this] { ToggleFixed(); });
    v.AddUpdate(res::ID_COND_FIX, [&v](platform::gui::CmdUI& ui) { ui.SetCheck(v.IsFixed()); });
}

void GridViewCommands::ToggleFixed() {
    m_view.ApplyFixedFrame(!m_view.IsFixed());
    ViewDefinition& def = m_view.Core().Definition();
    def.viewFlags ^= kViewFixed;
    if (def.pinned != 0)
        m_view.PlaceWallpaperFrame();
    m_view.MarkModified();
}

void GridViewCommands::AddColumnCommands() {
    GridView& v = m_view;
    const std::pair<std::uint32_t, int> aligns[] = {{res::CmdVisualsAlignDefault, 0},
                                                    {res::ID_COLUMNS_ALIGNMENT_LEFT, 1},
                                                    {res::ID_COLUMNS_ALIGNMENT_CENTER, 2},
                                                    {res::ID_COLUMNS_ALIGNMENT_RIGHT, 3},
                                                    {res::ID_COLUMNS_ALIGNMENT_DEFAULT, 0}};
    for (auto [id, align] : aligns)
        v.AddCommand(id, [this, align = align] { SetAlignment(align); });
    const std::pair<std::uint32_t, int> types[] = {{res::ID_COLUMNS_TYPE_TEXT, ColumnDef::Text},
                                                   {res::CmdVisualsTypeLong, ColumnDef::Long},
                                                   {res::ID_COLUMNS_TYPE_DOUBLE, ColumnDef::Double},
                                                   {res::CmdVisualsTypeDate, ColumnDef::Date},
                                                   {res::ID_COLUMNS_TYPE_LONG, ColumnDef::Long},
                                                   {res::ID_COLUMNS_TYPE_DATE, ColumnDef::Date}};
    for (auto [id, type] : types)
        v.AddCommand(id, [this, type = type] { SetType(type); });
    v.AddCommand(res::ID_COLUMNS_TICK, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_tick = def->m_tick ? 0 : 1;
            v.ColumnChanged(false);
        }
    });
    v.AddCommand(res::ID_COLUMNS_NOTRANSLATE, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_noTranslate = def->m_noTranslate ? 0 : 1;
            v.MarkModified();
        }
    });
    v.AddCommand(res::ID_COLUMNS_USE_MONO, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_useMono = def->m_useMono ? 0 : 1;
            v.ColumnChanged(false);
        }
    });
    v.AddCommand(res::ID_COLUMNS_INSERT, [&v] { v.Dialogs().InsertColumnCommand(); });
    v.AddCommand(res::ID_COLUMNS_DELETE, [&v] { v.DeleteCurrentColumn(); });
}

void GridViewCommands::SetAlignment(int align) {
    if (ColumnDef* def = m_view.CurrentDef()) {
        def->m_alignment = align;
        m_view.ColumnChanged(false);
    }
}

void GridViewCommands::SetType(int type) {
    if (ColumnDef* def = m_view.CurrentDef(); def && SetColumnType(*def, type))
        m_view.ColumnChanged(true);
}

void GridViewCommands::AddAttributeCommands() {
    GridView& v = m_view;
    v.AddCommand(res::ID_COLUMNS_COPYATTRIBUTES, [&v] {
        if (ColumnDef* def = v.CurrentDef())
            CopyAttributes(*def, v.List().GetColumnWidth(v.CurrentColumn()), AttributeClipboard());
    });
    const std::pair<std::uint32_t, PastePart> pastes[] = {
        {res::ID_COLUMNS_PASTEATTRIBUTES_ALL, PastePart::All},
        {res::ID_COLUMNS_PASTEATTRIBUTES_COLORS, PastePart::Colors},
        {res::ID_COLUMNS_PASTEATTRIBUTES_FORM, PastePart::Form},
        {res::ID_COLUMNS_PASTEATTRIBUTES_WIDTH, PastePart::Width}};
    for (auto [id, part] : pastes)
        v.AddCommand(id, [this, part = part] { PasteAttributes(part); });
}

void GridViewCommands::PasteAttributes(PastePart part) {
    ColumnDef* def = m_view.CurrentDef();
    if (def == nullptr || !olbem::PasteAttributes(*def, AttributeClipboard(), part))
        return;
    if (part == PastePart::Width)
        m_view.List().SetColumnWidth(m_view.CurrentColumn(), def->m_width);
    m_view.ColumnChanged(part == PastePart::All || part == PastePart::Form);
}

void GridViewCommands::AddDialogCommands() {
    GridView& v = m_view;
    v.AddUpdate(res::ID_DATABASE_CONDITION, [&v](platform::gui::CmdUI& ui) {
        const ViewDefinition& def = v.Core().Definition();
        // A view whose query is not open has no connection to build a condition on.
        ui.Enable((def.viewFlags & kViewPriceColumn) == 0 &&
                  !platform::EqualsAsciiNoCase(def.table, "Orders") && v.Core().IsOpen());
    });
    v.AddCommand(res::ID_COLUMNS_HEADER, [&v] { v.Dialogs().EditHeader(); });
    v.AddCommand(res::ID_COLUMNS_FORMAT, [&v] { v.Dialogs().ChooseFormat(); });
    v.AddCommand(res::ID_COLUMNS_FIND, [&v] { v.Dialogs().ShowFind(); });
    v.AddCommand(res::ID_FILE_PRINTTOFILE, [&v] { v.Printer().PrintToFileCommand(); });
    v.AddCommand(res::ID_COND_ALARMSOUND, [&v] { v.Alarm().ChooseSound(); });
}

} // namespace olbem
