#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "workstation/views/CellHighlights.h"
#include "workstation/views/ColumnDef.h"

namespace platform {
class Archive;
}

// The full quote's cells: one record of a market table laid out as a free grid of label and
// value cells. A cell's id is its place, row * 256 + column. Kept apart from the window so the
// query, the change marks and the row commands can be checked without one.
namespace olbem {

class ZRset;

class FullQuoteCells {
public:
    static constexpr int kMaxId = 0xFFFF;
    static constexpr int kHighlightTicks = olbem::kHighlightTicks;
    static constexpr std::uint32_t kUpColour = 0xFFFF00, kDownColour = 0x0000FF,
                                   kTextChangeColour = 0x808080;

    FullQuoteCells();
    ~FullQuoteCells();

    // The cell a view without cells, and Modify on an empty place, make.
    static std::unique_ptr<ColumnDef> MakeDefaultCell(int id);
    static int IdOf(int row, int column) { return row * 256 + column; }
    static bool IsNumberType(int type) { return type == 3 || type == 4 || type == 7; }

    std::vector<std::unique_ptr<ColumnDef>>& Cells() { return m_cells; }
    const std::vector<std::unique_ptr<ColumnDef>>& Cells() const { return m_cells; }
    void AddCell(std::unique_ptr<ColumnDef> cell);
    ColumnDef* CellAt(int row, int column) const;
    ColumnDef* CellById(int id) const;

    // Adds the default cell when there is none, rebuilds the maps and answers the query text
    // over the table. `quotes` are the connection's identifier quotes ("[]").
    std::string BuildQuery(const std::string& table, const std::string& filter,
                           const std::string& order, const std::string& quotes = "[]");
    // Builds and opens the query; false when it did not open. The buffer is filled.
    bool Open(const std::string& table, const std::string& filter, const std::string& order);
    void Close();
    bool IsOpen() const { return m_set != nullptr; }
    const std::string& QueryText() const { return m_query; }
    ZRset* Set() const { return m_set.get(); }
    int RowCount() const { return m_rows; }

    // The cell's text: a blank without a cell, the first record's formatted field for a value
    // cell, the label's language half for a label cell.
    std::string CellText(int row, int column) const;
    // The buffered text the list shows.
    std::string ShownText(int row, int column) const;
    void SetLanguage(platform::Language language) { m_language = language; }
    // The shown record's SymbolID; empty when the query has none.
    std::string RecordSymbol() const;
    // The cell's number kind (0 text, 1 integer, 2 double, 3 date); flags = tick (bit 0), no
    // translate (bit 1), a label cell (bit 2). -1 without a cell.
    int CellKind(int row, int column, int& flags) const;
    // Fills the buffer for every place of `columns` list columns.
    void Reload(int columns);
    int ListColumns() const { return m_columns; }

    // The query's event: updates (and inserts) give the changed select-list indexes.
    void OnFieldsChanged(const std::vector<int>& indexes);
    // Marks the cell when its text changed (numbers: when the value changed); true when
    // marked. `setText` stores the new text for the list.
    bool OnCellChanged(int row, int column, const std::string& now, const std::string& before,
                       bool setText);
    // The mark of a place; false when none.
    bool Highlight(int row, int column, std::uint32_t& colour) const;
    bool HasHighlights() const { return !m_marks.Empty(); }
    // One tick of the fade; true when a mark ended.
    bool TickHighlights();

    // Row commands on a row; false when nothing changed.
    bool MoveUp(int row);
    bool MoveDown(int row);
    bool InsertRow(int row);
    bool RemoveRow(int row);

    // The cell list as a view file holds it after the view's own record.
    void Serialize(platform::Archive& ar);

    // Where the watch reports; for the window to repaint.
    void SetChangedCallback(void (*fn)(void*), void* context) {
        m_changed = fn;
        m_changedContext = context;
    }

private:
    static int OnEvent(long a, unsigned long event, void* context, void* sender, void* item,
                       void* extra);
    std::string FieldText(int index) const;
    void MoveRows(const std::map<int, int>& rowMap);
    void RemoveWatch();

    std::vector<std::unique_ptr<ColumnDef>> m_cells;
    std::map<int, ColumnDef*> m_byId;
    // Select-list index -> the cells that show that field.
    std::vector<std::vector<ColumnDef*>> m_byField;
    std::map<const ColumnDef*, int> m_fieldOf;
    std::map<int, std::string> m_shown;
    FadingMarks m_marks;
    std::unique_ptr<ZRset> m_set;
    void* m_watch = nullptr;
    std::string m_query;
    int m_rows = 0;
    int m_columns = 1;
    platform::Language m_language = platform::Language::English;
    void (*m_changed)(void*) = nullptr;
    void* m_changedContext = nullptr;
};

} // namespace olbem
