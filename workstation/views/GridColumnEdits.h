#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workstation/views/GridColumns.h"

// The grid view's column commands on its list of definitions, without the window: type,
// attributes, inserted and deleted columns, the number formats a spreadsheet is given and
// the messages of the column tool window.
namespace olbem {

// Type > Text, Long, Double, Date: 10 with "s"; 4 with "8ld" and 7 with "0.2lf" unless the
// column already was a number column (its format then stays); 8 with "d/%m/%y", nothing for a
// date column. True when the column changed.
bool SetColumnType(ColumnDef& column, int type);

// "#,##0" or "#0" by the format's leading ',', then '.' and as many '0' as the format's
// precision; empty for kinds other than 1 and 2. The kind; -1 when no such column.
int GetColumnNumberFormat(const ColumnList& columns, int id, std::string& format);

// The program-wide attribute clipboard of Copy and Paste Attributes.
ColumnDef& AttributeClipboard();
void CopyAttributes(const ColumnDef& from, int listWidth, ColumnDef& clipboard);
enum class PastePart { All, Colors, Form, Width };
// True when the column changed (Width with the same stored width changes nothing).
bool PasteAttributes(ColumnDef& to, const ColumnDef& clipboard, PastePart part);

// What the table says of a field: its type (3, 4, 7, 8 or 10) and size.
struct FieldInfo {
    int type = ColumnDef::Text;
    int size = 30;
};
struct InsertSources {
    // False for a field the table does not describe.
    std::function<bool(const std::string& field, FieldInfo& info)> field;
    // The column library's entry for the field as a new definition of that id; null when none.
    std::function<std::unique_ptr<ColumnDef>(const std::string& field, int id)> library;
    // The application's default back colours: 1 for an even index, 0 for an odd one.
    std::function<std::uint32_t(int which)> defaultColour;
};
// Inserts each '|'-separated item of the answer at `at` in turn (so several end up in the
// reverse order of the answer), later ids moved up. The headers of the new columns in the
// language, in the order they were inserted.
std::vector<std::string> InsertColumns(ColumnList& columns, int at, const std::string& answer,
                                       const InsertSources& sources, platform::Language language);
// False when there is no such column.
bool DeleteColumn(ColumnList& columns, int at);

// The colour dialog's 16 custom colours refilled from a view (Shift held): the distinct back
// and text colours of the columns (back before text, column by column), then the list's
// colours, the first 16 in all; the rest of `custom` stays.
void RefillCustomColours(const ColumnList& columns, const std::vector<std::uint32_t>& listColours,
                         std::vector<std::uint32_t>& custom);

// Back colour of the column and of every second one after it; false when it does not exist.
bool SetAlternateBackColour(ColumnList& columns, int first, std::uint32_t colour);

// A font height stepped by points at the screen's pixels per inch (LOGPIXELSY).
int StepFontHeight(int height, int points, int pixelsPerInch);

// The visual attribute message of the tool windows: wParam = command * 256 + column.
struct VisualAttribute {
    int command = 0;
    int column = 0;
};
VisualAttribute DecodeVisualAttribute(std::uintptr_t wParam);

// The column tool window's edit message: wParam = column id + 256 * part (0 format, 1 header
// text, 2 field).
struct ColumnEdit {
    int column = -1;
    int part = -1;
};
ColumnEdit DecodeColumnEdit(std::uintptr_t wParam);

} // namespace olbem
