/*
 * Connects a grid view with a spreadsheet link in both directions. Changed cells, a new extent and
 * new captions are pushed into m_link, while ViewGrid lets the link read texts, captions and
 * formats, looking each one up in the core when asked.
 */
#include "workstation/views/GridSheetLink.h"

#include "platform/core/Text.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

// m_link is built on m_grid, so m_grid must be declared before it. The header row is set before
// its captions are written.
GridSheetLink::GridSheetLink(Source source, bool headerRow)
    : m_grid(std::move(source)), m_link(m_grid), m_header(headerRow) {
    m_link.SetHeaderRow(headerRow ? 1 : 0);
    if (headerRow)
        m_link.WriteHeaderRow(0);
}

bool GridSheetLink::WriteCell(int row, int column, const std::string& text) {
    return m_link.SetCell(row, column, text);
}

void GridSheetLink::SetExtent(int rows, int columns) {
    m_link.ResizeArea(rows, columns);
}

void GridSheetLink::RewriteHeader() {
    if (m_header)
        m_link.WriteHeaderRow(0);
}

int GridSheetLink::ViewGrid::GetRowCount() const {
    return m_source.core.RecordCount();
}

int GridSheetLink::ViewGrid::GetColumnCount() const {
    return m_source.core.ColumnCount();
}

bool GridSheetLink::ViewGrid::GetItemText(int row, int column, std::string& text) const {
    return m_source.core.ItemText(row, column, text);
}

std::string GridSheetLink::ViewGrid::GetColumnCaption(int column) const {
    // Read anew on each call, so the captions follow the view's current language.
    const auto heads = m_source.core.Columns(m_source.language());
    return column >= 0 && column < static_cast<int>(heads.size())
               ? heads[static_cast<std::size_t>(column)].label
               : std::string();
}

std::string GridSheetLink::ViewGrid::GetColumnField(int column) const {
    return m_source.columnField(column);
}

int GridSheetLink::ViewGrid::GetColumnNumberFormat(int column, std::string& format) const {
    // The qualifier is needed: without it the name would find this method instead of the free
    // function.
    return olbem::GetColumnNumberFormat(m_source.core.Definition().columns, column, format);
}

bool GridSheetLink::ViewGrid::GetRowSymbol(int row, std::string& symbol, std::string& code) const {
    const int column = FindColumn(m_source.core.Definition().columns, "SymbolID");
    std::string text;
    // Without a SymbolID column, or without text for the cell, both outputs stay as they were.
    if (column < 0 || !m_source.core.ItemText(row, column, text))
        return false;
    symbol = std::string(platform::TrimBlanks(text));
    code = "1"; // the topic number of the row's link
    // A blank symbol returns false although both outputs are already set, so callers must go by
    // the result.
    return !symbol.empty();
}

} // namespace olbem
