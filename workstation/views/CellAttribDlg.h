#pragma once

#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridDialogTexts.h"

// The full quote's cell dialog: a cell is a label or a field, with its type, format,
// alignment and flags.
namespace olbem {

// What the dialog shows and answers, apart from its window.
struct CellAttribValues {
    int mode = 0; // 0 label, 1 field
    int tick = 0;
    int noTranslate = 0;
    int type = 0;  // 0 text, 1 number, 2 date
    int align = 0; // 0 left, 1 centre, 2 right
    std::string english, arabic, field, format;
};

CellAttribValues CellAttribFromCell(const ColumnDef& cell);
// The catalogue's entries for a type choice (none for text).
std::vector<const FormatEntry*> CellFormatEntries(int type);
// The last entry whose format is the text (a date's with or without its '*'); -1 none.
int CellFormatIndex(const std::vector<const FormatEntry*>& entries, const std::string& format);
// OK: the values into the cell; `entry` the chosen format, null when none.
void ApplyCellAttrib(const CellAttribValues& values, const FormatEntry* entry, ColumnDef& cell);

class CellAttribDlg : public platform::gui::Dialog {
public:
    CellAttribDlg(ColumnDef& cell, std::vector<std::string> fields, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillFormats();
    void ShowFields();
    int Checked(std::initializer_list<int> ids) const;

    ColumnDef& m_cell;
    std::vector<std::string> m_fields;
    CellAttribValues m_values;
    std::vector<const FormatEntry*> m_entries;
};

} // namespace olbem
