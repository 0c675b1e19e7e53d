/*
 * Runs the grid's dialogs on the current column and hands the results back to the view through the
 * callbacks in Host. Header and formula edits are written straight into the ColumnDef, a format
 * goes to the look under the column's id, and an insert answer goes to insertColumns. Only the
 * find dialogs live on between calls; the others are built on the stack for one run.
 */
#include "workstation/views/GridDialogCommands.h"

#include "platform/core/PathMap.h"
#include "recordsets/records/WRset.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridLook.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

GridDialogCommands::GridDialogCommands(Host host) : m_host(std::move(host)) {}

// Defaulted here because the header only forward declares FindDlg, and destroying the unique_ptr
// members needs the complete class.
GridDialogCommands::~GridDialogCommands() = default;

void GridDialogCommands::EditHeader() {
    ColumnDef* def = m_host.currentDef();
    if (def == nullptr)
        return;
    HeadEditDlg dialog(m_host.parent);
    const std::string header = def->GetLabel(-1);
    // A leading '&' marks an expression column, whose formula can be edited; a plain column shows
    // its field name in the dialog's caption instead.
    const bool computed = !def->m_field.empty() && def->m_field.front() == '&';
    dialog.header = header;
    if (computed)
        dialog.formula = def->m_field;
    else
        dialog.captionSuffix = "(" + def->m_field + ")";
    if (RunGridDialog(dialog) != platform::gui::IDOK)
        return;
    bool changed = false;
    // Only real differences count, so OK without an edit neither rebuilds the view nor marks the
    // document.
    if (dialog.header != header) {
        def->SetHeaderText(dialog.header);
        changed = true;
    }
    if (computed && dialog.formula != def->m_field) {
        def->m_field = dialog.formula;
        changed = true;
    }
    if (!changed)
        return;
    m_host.rebuildAndRequery();
    // Closing must ask, as after every other column command.
    m_host.markModified();
}

void GridDialogCommands::ChooseFormat() {
    ColumnDef* def = m_host.currentDef();
    if (def == nullptr)
        return;
    const char kind = FormatKindOfType(def->m_type);
    std::string format;
    if (RunFormatChooser(kind, def->m_format, format, m_host.parent))
        m_host.look.SetColumnFormat(def->m_id, format);
    m_host.markModified();
}

std::vector<std::string> GridDialogCommands::FieldsNotShown() const {
    std::vector<std::string> fields;
    const kelmora::WRset* set = kelmora::WRset::GetEntity(m_host.definition().table);
    if (set == nullptr)
        return fields;
    for (int i = 0; i < set->GetColumnCount(); ++i)
        if (const kelmora::ColDef* col = set->GetColumnDef(i);
            col != nullptr && FindColumn(m_host.definition().columns, col->name) < 0)
            fields.push_back(col->name);
    return fields;
}

void GridDialogCommands::InsertColumnCommand() {
    if (m_host.currentDef() == nullptr)
        return;
    InsertColumnDlg dialog(m_host.parent);
    dialog.table = m_host.definition().table;
    dialog.fields = FieldsNotShown();
    // When the path does not resolve, the dialog gets no library file and lists the fields without
    // labels.
    if (const auto file = platform::PathMap::Resolve(kColumnLibraryFile))
        dialog.libraryFile = *file;
    dialog.language = m_host.language();
    if (RunGridDialog(dialog) == platform::gui::IDOK)
        m_host.insertColumns(dialog.Result());
}

// --- the view's find dialogs ---

void GridDialogCommands::ShowFind() {
    ColumnDef* def = m_host.currentDef();
    if (def == nullptr)
        return;
    // The stored language is the index into m_find, so it must stay within its two slots.
    const int part = platform::StoredLanguage(m_host.language());
    std::unique_ptr<FindDlg>& dialog = m_find[part];
    if (!dialog) {
        dialog = std::make_unique<FindDlg>(m_host.find);
        // A dialog that fails to create is dropped, so the slot is null again and the next call
        // retries.
        if (!dialog->Create()) {
            dialog.reset();
            return;
        }
    }
    // A reused dialog still holds the column of its last use, so column and caption are set on
    // every call.
    dialog->SetColumn(def->m_id);
    dialog->SetCaption(def->GetLabel(part), m_host.language());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (QWidget* text = dialog->GetDlgItem(res::IDC_FIND_DLG_TEXT))
        text->setFocus();
}

FindDlg* GridDialogCommands::FindDialog(platform::Language language) const {
    return m_find[platform::StoredLanguage(language)].get();
}

} // namespace olbem
