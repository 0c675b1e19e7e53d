#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "workstation/views/GridColumns.h"

// The change marks of a grid view: a changed cell keeps its colour for five ticks of the
// one-second highlight timer. Marks are keyed by the market record behind the row, so they
// follow the record when rows move. Colours are COLORREF (0x00BBGGRR).
namespace olbem {

inline constexpr std::uint32_t kHighlightUp = 0xFFFF00;
inline constexpr std::uint32_t kHighlightDown = 0x0000FF;
inline constexpr std::uint32_t kHighlightText = 0x808080;
inline constexpr int kHighlightTicks = 5;
inline constexpr int kHighlightTimer = 2000;

// The colour of a change, or nothing when the cell did not change: number columns compare
// their values with the grouping commas removed.
std::optional<std::uint32_t> ChangeColour(bool numberColumn, std::string_view newText,
                                          std::string_view oldText);

// Whether a change is marked at all: not in views with flag 0x04 or 0x10, and not when the
// new text is empty or the "?" placeholder.
bool MarksChange(int viewFlags, std::string_view newText);

// Whether a view runs the highlight timer: a table, no kind bit 16, neither flag 0x04 nor 0x10.
bool WantsHighlightTimer(std::string_view table, int viewFlags);

class CellHighlights {
public:
    struct Mark {
        const void* record;
        int row;
        int column;
        int ticks;
        std::uint32_t colour;
    };

    // Marks (or restarts) the cell for five ticks with the colour.
    void Set(const void* record, int row, int column, std::uint32_t colour);
    const Mark* Find(const void* record, int column) const;
    // The record's marked columns, in column order; `columns` is emptied first.
    void MarkedColumns(const void* record, std::vector<int>& columns) const;
    // One tick for every mark in creation order; returns the (row, column) cells whose mark
    // ended, to be drawn again without it.
    std::vector<std::pair<int, int>> Tick();
    // A deleted record's marks go with it, before its address can be reused.
    void DropRecord(const void* record);
    void Clear();
    std::size_t Count() const { return m_marks.size(); }

private:
    std::list<Mark> m_marks; // creation order
    std::unordered_map<const void*, std::map<int, std::list<Mark>::iterator>> m_byRecord;
};

// The change marks of a view that shows one record: keyed by a place number of the view's own,
// each fades after five ticks of the highlight timer.
class FadingMarks {
public:
    void Set(int place, std::uint32_t colour) { m_marks[place] = Mark{kHighlightTicks, colour}; }
    // The place's colour; false when it holds no mark.
    bool Find(int place, std::uint32_t& colour) const;
    // One tick of the fade; true when a mark ended.
    bool Tick();
    bool Empty() const { return m_marks.empty(); }
    void Clear() { m_marks.clear(); }

private:
    struct Mark {
        int ticks;
        std::uint32_t colour;
    };
    std::map<int, Mark> m_marks;
};

// The colour of a cell: the column's back colour, the marked-symbol colour (not reported as
// highlighted) when the row's symbol is marked, else its mark's colour. 255 without a query.
std::uint32_t GetCellHighlight(bool hasQuery, const ColumnList& columns, int column,
                               std::string_view rowSymbol, const CellHighlights& marks,
                               const void* record, int& highlighted, std::uint32_t& colour);

// The style the list paints a cell with.
GridCellStyle GetCellStyle(const ColumnList& columns, int column, int highlighted,
                           std::uint32_t highlightColour);

} // namespace olbem
