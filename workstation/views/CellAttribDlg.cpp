/*
 * Edits one grid cell through a plain value struct, so that the conversions work without a window.
 * The constructor reads the cell into m_values, OnInitDialog shows them, and OnOK gathers a fresh
 * set from the controls and writes it back through ApplyCellAttrib. The format list depends on the
 * chosen type and is refilled when that changes; m_entries mirrors its rows, so a row number finds
 * the catalogue entry.
 */
#include "workstation/views/CellAttribDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>

#include "workstation/views/FormatCatalogue.h"
#include "workstation/views/GridDialogs.h"

namespace olbem {

namespace {

bool IsDateEntry(const FormatEntry& e) {
    return e.kind == 100;
}

// Dates format only with a last '*' (or 'y'): the chooser's form.
std::string StoredFormat(const FormatEntry& e) {
    // A date format gets its '*' here if it lacks one: "%d/%m/%y" is stored as "%d/%m/%y*". An
    // empty format stays empty.
    return IsDateEntry(e) && !e.format.empty() && e.format.back() != '*' ? e.format + "*"
                                                                         : e.format;
}

} // namespace

// The mode is not stored in the cell but derived: a cell with a field name is a field, anything
// else is a label. Types 3, 4 and 7 fold into the one number choice, so ApplyCellAttrib later
// writes Double for each of them.
CellAttribValues CellAttribFromCell(const ColumnDef& cell) {
    CellAttribValues v;
    v.english = cell.GetLabel(0);
    v.arabic = cell.GetLabel(1);
    v.mode = cell.m_field.empty() ? 0 : 1;
    v.field = cell.m_field;
    v.tick = cell.m_tick;
    v.noTranslate = cell.m_noTranslate;
    v.type = (cell.m_type == 3 || cell.m_type == 4 || cell.m_type == 7) ? 1
             : cell.m_type == 8                                         ? 2
                                                                        : 0;
    // The cell counts alignments from 1 and the dialog from 0, so a stored 3 becomes 2, right. A
    // value outside 1 to 3 takes the default for the column's type and field first.
    int stored = cell.m_alignment;
    if (stored < 1 || stored > 3)
        stored = DefaultColumnAlignment(cell.m_type, cell.m_field);
    v.align = stored - 1;
    v.format = cell.m_format;
    return v;
}

std::vector<const FormatEntry*> CellFormatEntries(int type) {
    return FillFormatChoice(type, std::string()).entries;
}

int CellFormatIndex(const std::vector<const FormatEntry*>& entries, const std::string& format) {
    int found = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
        const FormatEntry& e = *entries[std::size_t(i)];
        // Both spellings are compared, so a date selects its entry whether or not the cell's
        // format carries the '*'. The loop runs on after a match, which lets a later duplicate
        // win.
        if (format == e.format || format == StoredFormat(e))
            found = i;
    }
    return found;
}

// Label and field exclude each other: setting one clears the other, and the formula goes in both
// cases. This keeps the cell readable by CellAttribFromCell, which tells the modes apart by
// m_field alone.
void ApplyCellAttrib(const CellAttribValues& v, const FormatEntry* entry, ColumnDef& cell) {
    cell.m_tick = v.tick;
    cell.m_noTranslate = v.noTranslate;
    if (v.mode == 0) {
        cell.m_label = v.english + "|" + v.arabic;
        cell.m_formula.clear();
        cell.m_field.clear();
    } else {
        cell.m_label.clear();
        cell.m_formula.clear();
        cell.m_field = v.field;
    }
    cell.m_type = v.type == 1 ? ColumnDef::Double : v.type == 2 ? ColumnDef::Date : ColumnDef::Text;
    cell.m_alignment = std::clamp(v.align, 0, 2) + 1;
    // Without a chosen entry the format falls back to "s", which shows the text unchanged.
    cell.m_format = entry ? StoredFormat(*entry) : "s";
}

// The cell is held by reference and must outlive the dialog. Its values are copied at once, and
// the cell itself is not written before OnOK.
CellAttribDlg::CellAttribDlg(ColumnDef& cell, std::vector<std::string> fields, QWidget* parent)
    : Dialog(res::IDD_CELL_ATTRIB, parent), m_cell(cell), m_fields(std::move(fields)),
      m_values(CellAttribFromCell(cell)) {}

// Gives the position of the first checked button in the list, not its id, so the order of the ids
// must match the numbering in CellAttribValues. With none checked it is -1, which the callers
// raise to 0.
int CellAttribDlg::Checked(std::initializer_list<int> ids) const {
    int i = 0;
    for (int id : ids) {
        if (IsDlgButtonChecked(id))
            return i;
        ++i;
    }
    return -1;
}

void CellAttribDlg::ShowFields() {
    if (QWidget* list = GetDlgItem(res::IDC_CELL_ATTRIB_FIELDS))
        list->setVisible(IsDlgButtonChecked(res::IDC_CELL_ATTRIB_FIELD_MODE) != 0);
}

void CellAttribDlg::FillFormats() {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CELL_ATTRIB_FORMATS));
    if (combo == nullptr)
        return;
    const int type = std::max(0, Checked({res::IDC_CELL_ATTRIB_TEXT, res::IDC_CELL_ATTRIB_NUMBER,
                                          res::IDC_CELL_ATTRIB_DATE}));
    combo->clear();
    // Refilled together with the combo and in the same order, because OnOK uses the combo's row as
    // an index into it.
    m_entries = CellFormatEntries(type);
    for (const FormatEntry* e : m_entries)
        combo->addItem(QString::fromStdString(e->name));
    combo->setEnabled(!m_entries.empty());
    // The format looked up is the one the cell came with, so switching to another type and back
    // selects it again. No match gives -1, an empty selection.
    combo->setCurrentIndex(CellFormatIndex(m_entries, m_values.format));
}

bool CellAttribDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    CheckDlgButton(
        m_values.mode == 1 ? res::IDC_CELL_ATTRIB_FIELD_MODE : res::IDC_CELL_ATTRIB_LABEL_MODE, 1);
    CheckDlgButton(res::IDC_CELL_ATTRIB_TICK, m_values.tick ? 1 : 0);
    CheckDlgButton(res::IDC_CELL_ATTRIB_NO_TRANSLATE, m_values.noTranslate ? 1 : 0);
    const int types[] = {res::IDC_CELL_ATTRIB_TEXT, res::IDC_CELL_ATTRIB_NUMBER,
                         res::IDC_CELL_ATTRIB_DATE};
    CheckDlgButton(types[std::clamp(m_values.type, 0, 2)], 1);
    const int aligns[] = {res::IDC_CELL_ATTRIB_LEFT, res::IDC_CELL_ATTRIB_CENTER,
                          res::IDC_CELL_ATTRIB_RIGHT};
    CheckDlgButton(aligns[std::clamp(m_values.align, 0, 2)], 1);
    SetDlgItemText(res::IDC_CELL_ATTRIB_ENGLISH, m_values.english);
    SetDlgItemText(res::IDC_CELL_ATTRIB_ARABIC, m_values.arabic);
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_CELL_ATTRIB_FIELDS))) {
        for (const std::string& f : m_fields)
            list->addItem(QString::fromStdString(f));
        for (int i = 0; i < list->count(); ++i)
            if (m_values.mode == 1 && list->item(i)->text().toStdString() == m_values.field) {
                list->setCurrentRow(i);
                list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
            }
    }
    // Both calls read the radio buttons, so they follow the checks above. The signals are
    // connected afterwards, which keeps the initial checks from triggering further refills.
    FillFormats();
    ShowFields();
    for (int id : {res::IDC_CELL_ATTRIB_LABEL_MODE, res::IDC_CELL_ATTRIB_FIELD_MODE})
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(b, &QAbstractButton::toggled, this, [this] { ShowFields(); });
    for (int id :
         {res::IDC_CELL_ATTRIB_TEXT, res::IDC_CELL_ATTRIB_NUMBER, res::IDC_CELL_ATTRIB_DATE})
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(b, &QAbstractButton::toggled, this, [this](bool on) {
                // Changing the type toggles two buttons, one off and one on; reacting to the
                // second alone fills the list once, with the new type already checked.
                if (on)
                    FillFormats();
            });
    return true;
}

void CellAttribDlg::OnOK() {
    CellAttribValues v;
    v.mode = IsDlgButtonChecked(res::IDC_CELL_ATTRIB_FIELD_MODE) ? 1 : 0;
    v.tick = IsDlgButtonChecked(res::IDC_CELL_ATTRIB_TICK) ? 1 : 0;
    v.noTranslate = IsDlgButtonChecked(res::IDC_CELL_ATTRIB_NO_TRANSLATE) ? 1 : 0;
    v.type = std::max(0, Checked({res::IDC_CELL_ATTRIB_TEXT, res::IDC_CELL_ATTRIB_NUMBER,
                                  res::IDC_CELL_ATTRIB_DATE}));
    v.align = std::max(0, Checked({res::IDC_CELL_ATTRIB_LEFT, res::IDC_CELL_ATTRIB_CENTER,
                                   res::IDC_CELL_ATTRIB_RIGHT}));
    v.english = GetDlgItemText(res::IDC_CELL_ATTRIB_ENGLISH);
    v.arabic = GetDlgItemText(res::IDC_CELL_ATTRIB_ARABIC);
    // A list can have a current item that is not selected, so both are asked for. Otherwise the
    // field stays empty.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_CELL_ATTRIB_FIELDS)))
        if (QListWidgetItem* item = list->currentItem(); item && item->isSelected())
            v.field = item->text().toStdString();
    const FormatEntry* entry = nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CELL_ATTRIB_FORMATS)))
        if (const int i = combo->currentIndex(); i >= 0 && i < int(m_entries.size()))
            entry = m_entries[std::size_t(i)];
    ApplyCellAttrib(v, entry, m_cell);
    EndDialog(platform::gui::IDOK);
}

} // namespace olbem
