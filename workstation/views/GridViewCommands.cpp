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
    v.AddCommand(kCmdToggleAlarm, [&v] { v.ToggleAlarm(); });
    v.AddCommand(kCmdResetAlarm, [&v] { v.SetAlarmSounding(false); });
    v.AddCommand(kCmdSortAscending, [&v] { v.SortCurrentColumn(SortWay::Ascending); });
    v.AddCommand(kCmdSortDescending, [&v] { v.SortCurrentColumn(SortWay::Descending); });
    v.AddCommand(kCmdSortWithinAscending, [&v] { v.SortWithinCurrentColumn(false); });
    v.AddCommand(kCmdSortWithinDescending, [&v] { v.SortWithinCurrentColumn(true); });
    v.AddCommand(kCmdFreeze, [&v] { v.Freeze(); });
    v.AddCommand(kCmdNoSort, [&v] {
        v.Core().SetOrderBy(std::string());
        v.Requery();
        v.MarkModified();
    });
    v.AddUpdate(kCmdToggleAlarm, [&v](platform::gui::CmdUI& ui) {
        ui.SetCheck(v.Core().Definition().alarmOn ? 1 : 0);
    });
}

void GridViewCommands::AddLookCommands() {
    GridView& v = m_view;
    v.AddCommand(kCmdTheme, [&v] { v.OpenThemeEditor(); });
    v.AddCommand(kCmdMono, [&v] { v.Look().Toggle(&TListVisuals::ownColors); });
    v.AddCommand(kCmdShowLines, [&v] { v.Look().Toggle(&TListVisuals::horizontalLines); });
    v.AddCommand(kCmdShowVertical, [&v] { v.Look().Toggle(&TListVisuals::verticalLines); });
    v.AddCommand(kCmdCopyListVisuals, [&v] { v.List().CopyVisualsToGlobal(); });
    v.AddCommand(kCmdPasteListVisuals, [&v] {
        v.List().PasteVisuals();
        v.MarkModified();
    });
    v.AddCommand(kCmdColumnVisuals, [&v] { v.ShowColumnVisuals(v.CurrentColumn()); });
    v.AddCommand(kCmdListVisuals, [&v] { v.ShowListVisuals(); });
    v.AddCommand(kCmdFontBigger, [&v] { v.StepFontSize(1); });
    v.AddCommand(kCmdFontSmaller, [&v] { v.StepFontSize(-1); });
    v.AddCommand(kCmdFixed, [this] { ToggleFixed(); });
    v.AddUpdate(kCmdFixed, [&v](platform::gui::CmdUI& ui) { ui.SetCheck(v.IsFixed()); });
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
    const std::pair<std::uint32_t, int> aligns[] = {{kCmdAlignDefault, 0},
                                                    {kCmdAlignLeft, 1},
                                                    {kCmdAlignCenter, 2},
                                                    {kCmdAlignRight, 3},
                                                    {kMenuAlignDefault, 0}};
    for (auto [id, align] : aligns)
        v.AddCommand(id, [this, align = align] { SetAlignment(align); });
    const std::pair<std::uint32_t, int> types[] = {
        {kCmdTypeText, ColumnDef::Text},     {kCmdTypeLong, ColumnDef::Long},
        {kCmdTypeDouble, ColumnDef::Double}, {kCmdTypeDate, ColumnDef::Date},
        {kMenuTypeLong, ColumnDef::Long},    {kMenuTypeDate, ColumnDef::Date}};
    for (auto [id, type] : types)
        v.AddCommand(id, [this, type = type] { SetType(type); });
    v.AddCommand(kCmdTick, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_tick = def->m_tick ? 0 : 1;
            v.ColumnChanged(false);
        }
    });
    v.AddCommand(kCmdNoTranslate, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_noTranslate = def->m_noTranslate ? 0 : 1;
            v.MarkModified();
        }
    });
    v.AddCommand(kCmdUseMono, [&v] {
        if (ColumnDef* def = v.CurrentDef()) {
            def->m_useMono = def->m_useMono ? 0 : 1;
            v.ColumnChanged(false);
        }
    });
    v.AddCommand(kCmdInsertColumn, [&v] { v.InsertColumnCommand(); });
    v.AddCommand(kCmdDeleteColumn, [&v] { v.DeleteCurrentColumn(); });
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
    v.AddCommand(kCmdCopyAttributes, [&v] {
        if (ColumnDef* def = v.CurrentDef())
            CopyAttributes(*def, v.List().GetColumnWidth(v.CurrentColumn()), AttributeClipboard());
    });
    const std::pair<std::uint32_t, PastePart> pastes[] = {{kCmdPasteAll, PastePart::All},
                                                          {kCmdPasteColors, PastePart::Colors},
                                                          {kCmdPasteForm, PastePart::Form},
                                                          {kCmdPasteWidth, PastePart::Width}};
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
    v.AddUpdate(kCmdCondition, [&v](platform::gui::CmdUI& ui) {
        const ViewDefinition& def = v.Core().Definition();
        // A view whose query is not open has no connection to build a condition on.
        ui.Enable((def.viewFlags & kViewPriceColumn) == 0 &&
                  !platform::EqualsAsciiNoCase(def.table, "Orders") && v.Core().IsOpen());
    });
    v.AddCommand(kCmdHeaderDialog, [&v] { v.EditHeader(); });
    v.AddCommand(kCmdFormatDialog, [&v] { v.ChooseFormat(); });
    v.AddCommand(kCmdFind, [&v] { v.ShowFind(); });
    v.AddCommand(kCmdPrintToFile, [&v] { v.PrintToFileCommand(); });
    v.AddCommand(kCmdAlarmSound, [&v] { v.ChooseAlarmSound(); });
}

} // namespace olbem
