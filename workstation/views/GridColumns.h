#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Language.h"
#include "workstation/views/ColumnDef.h"

// The column look-ups of a grid view over its list of definitions, and the small rules of
// table kinds, grouped numbers and symbol-list filters the view applies. A column is named
// by its id (its position in the view's list control); functions returning int keep the
// 1/0 contract of the views that call them.
namespace olbem {

// In list order; the view owns the definitions.
using ColumnList = std::vector<std::unique_ptr<ColumnDef>>;

ColumnDef* FindColumnDef(const ColumnList& columns, int id);
// The id of the first column (by id from 0 up) whose field equals the name ignoring case.
int FindColumn(const ColumnList& columns, std::string_view field);
std::string GetColumnField(const ColumnList& columns, int id);
bool IsNumberColumn(const ColumnList& columns, int id);
// Stored alignment 0-3; 0 when no such column.
int GetColumnAlignment(const ColumnList& columns, int id);
// Drawing alignment: 0 left, 1 centre, 2 right.
int DefaultTextAlign(const ColumnDef& column);
int GetColumnAlign(const ColumnList& columns, int id);
int AlignToStored(int drawingAlignment);
// 0 when no such column.
std::uint32_t GetColumnTextColour(const ColumnList& columns, int id);
// The number kind; flags = tick (bit 0), no translate (bit 1), use mono (bit 2). 0 with
// flags untouched when no such column.
int GetColumnKind(const ColumnList& columns, int id, int& flags);
// Ids 0, 1, 2 ... in list order.
void RenumberColumns(ColumnList& columns);

// Decides whether a field may take its other-language twin: true when the view's table is
// no market table or it has a column of that name.
bool MarketTableAcceptsField(std::string_view table, std::string_view field);

// Fields ending "_Arab" become "_Eng" for English and the reverse for Arabic, except columns
// marked no translate and twins the table lacks. 1 when a field changed.
int SwapLanguageFields(ColumnList& columns, platform::Language language, std::string_view table,
                       bool (*accepts)(std::string_view,
                                       std::string_view) = MarketTableAcceptsField);

// What the owner-drawn list needs to paint one cell.
struct GridCellStyle {
    int highlighted = 0;
    std::uint32_t highlightColour = 0; // COLORREF 0x00BBGGRR
    std::uint32_t textColour = 0;
    int align = 0; // drawing alignment
    int kind = 0;  // number kind
    int kindFlags = 0;
    int useMono = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
};

// Fixed bits of special tables (History 28, Companies 21, ...), names ignoring case.
int TableKindMask(std::string_view table);
inline int TableHasFlag(std::string_view table, int bits) {
    return TableKindMask(table) & bits;
}

// Every ',' removed, the rest read as a decimal number (0 when it is none).
double ParseGroupedNumber(std::string_view text);

// Groups "SymbolID In (...)" joined by " Or " become one group without repeated items.
// True when the filter was rewritten; any other term leaves it unchanged.
bool MergeSymbolInFilters(std::string& filter);

// The symbols whose cells are marked, kept by the main frame's table watches. UI thread.
class MarkedSymbols {
public:
    static MarkedSymbols& Instance();
    void Mark(const std::string& symbol) { m_symbols.insert(symbol); }
    void Unmark(const std::string& symbol) { m_symbols.erase(symbol); }
    void Clear() { m_symbols.clear(); }
    bool Contains(std::string_view symbol) const {
        return m_symbols.find(symbol) != m_symbols.end();
    }

private:
    std::set<std::string, std::less<>> m_symbols;
};

inline bool IsMarkedSymbol(std::string_view symbol) {
    return MarkedSymbols::Instance().Contains(symbol);
}
// The back colour of a marked symbol's cells.
inline constexpr std::uint32_t kMarkedSymbolColour = 0x8080FF;

} // namespace olbem
