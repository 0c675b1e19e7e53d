/*
 * Keeps short-lived colour marks on changed cells and works out the colour and style a cell is
 * painted with. ChangeColour picks a mark's colour, Set stores it, and Tick counts the marks down
 * and reports the cells to redraw. CellHighlights holds its marks in a list, for creation order,
 * and in an index by record and column whose entries are iterators into that list, so both must
 * change together.
 */
#include "workstation/views/CellHighlights.h"

namespace olbem {

// Number columns are compared by value after the texts differ: "1,000" against "1000" is no
// change, and "1,001" against "1000" is a rise.
std::optional<std::uint32_t> ChangeColour(bool numberColumn, std::string_view newText,
                                          std::string_view oldText) {
    if (newText == oldText)
        return std::nullopt;
    if (!numberColumn)
        return kHighlightText;
    const double now = ParseGroupedNumber(newText);
    const double before = ParseGroupedNumber(oldText);
    if (now == before)
        return std::nullopt;
    return now > before ? kHighlightUp : kHighlightDown;
}

bool FadingMarks::Find(int place, std::uint32_t& colour) const {
    auto it = m_marks.find(place);
    if (it == m_marks.end())
        return false;
    colour = it->second.colour;
    return true;
}

bool FadingMarks::Tick() {
    bool ended = false;
    for (auto it = m_marks.begin(); it != m_marks.end();) {
        // A mark set with five ticks goes on the fifth call. erase returns the next element, so
        // the iterator moves on by itself only when the mark stays.
        if (--it->second.ticks <= 0) {
            it = m_marks.erase(it);
            ended = true;
        } else {
            ++it;
        }
    }
    return ended;
}

bool MarksChange(int viewFlags, std::string_view newText) {
    return (viewFlags & 0x14) == 0 && !newText.empty() && newText != "?";
}

bool WantsHighlightTimer(std::string_view table, int viewFlags) {
    return !table.empty() && TableHasFlag(table, 16) == 0 && (viewFlags & 0x14) == 0;
}

// A record and column pair has at most one mark. Marking it again restarts the count and updates
// the row, as the record may have moved, but the mark keeps its old place in the list.
void CellHighlights::Set(const void* record, int row, int column, std::uint32_t colour) {
    auto& cells = m_byRecord[record];
    auto it = cells.find(column);
    if (it != cells.end()) {
        it->second->ticks = kHighlightTicks;
        it->second->colour = colour;
        it->second->row = row;
        return;
    }
    m_marks.push_back({record, row, column, kHighlightTicks, colour});
    cells.emplace(column, std::prev(m_marks.end()));
}

const CellHighlights::Mark* CellHighlights::Find(const void* record, int column) const {
    auto r = m_byRecord.find(record);
    if (r == m_byRecord.end())
        return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &*c->second;
}

void CellHighlights::MarkedColumns(const void* record, std::vector<int>& columns) const {
    columns.clear();
    if (auto r = m_byRecord.find(record); r != m_byRecord.end())
        for (const auto& cell : r->second)
            columns.push_back(cell.first);
}

std::vector<std::pair<int, int>> CellHighlights::Tick() {
    std::vector<std::pair<int, int>> ended;
    for (auto it = m_marks.begin(); it != m_marks.end();) {
        if (--it->ticks > 0) {
            ++it;
            continue;
        }
        ended.emplace_back(it->row, it->column);
        // The index entry goes first, since finding it needs the record and column still held by
        // the list node. Records left without marks are removed too.
        auto r = m_byRecord.find(it->record);
        if (r != m_byRecord.end()) {
            r->second.erase(it->column);
            if (r->second.empty())
                m_byRecord.erase(r);
        }
        it = m_marks.erase(it);
    }
    return ended;
}

void CellHighlights::DropRecord(const void* record) {
    auto r = m_byRecord.find(record);
    if (r == m_byRecord.end())
        return;
    // The index holds the iterators needed to erase the marks, so it is dropped afterwards.
    for (auto& [column, it] : r->second)
        m_marks.erase(it);
    m_byRecord.erase(r);
}

void CellHighlights::Clear() {
    m_marks.clear();
    m_byRecord.clear();
}

// The result and `colour` can differ: for a changed cell the result is the mark's colour while
// `colour` stays the column's back colour. A marked symbol takes precedence over a change mark.
// Without a query neither output is written.
std::uint32_t GetCellHighlight(bool hasQuery, const ColumnList& columns, int column,
                               std::string_view rowSymbol, const CellHighlights& marks,
                               const void* record, int& highlighted, std::uint32_t& colour) {
    if (!hasQuery)
        return 255;
    const ColumnDef* c = FindColumnDef(columns, column);
    colour = c != nullptr ? c->m_backColor : 0;
    if (!rowSymbol.empty() && IsMarkedSymbol(rowSymbol)) {
        highlighted = 0;
        colour = kMarkedSymbolColour;
        return colour;
    }
    if (const CellHighlights::Mark* m = record ? marks.Find(record, column) : nullptr) {
        highlighted = 1;
        return m->colour;
    }
    highlighted = 0;
    return colour;
}

GridCellStyle GetCellStyle(const ColumnList& columns, int column, int highlighted,
                           std::uint32_t highlightColour) {
    GridCellStyle s;
    s.highlighted = highlighted;
    s.highlightColour = highlightColour;
    s.textColour = GetColumnTextColour(columns, column);
    s.align = GetColumnAlign(columns, column);
    s.kind = GetColumnKind(columns, column, s.kindFlags);
    // Without a definition for the column, these three fields keep the values GridCellStyle starts
    // with.
    if (const ColumnDef* c = FindColumnDef(columns, column)) {
        s.useMono = c->m_useMono;
        s.reserved1 = c->m_reserved1;
        s.reserved2 = c->m_reserved2;
    }
    return s;
}

} // namespace olbem
