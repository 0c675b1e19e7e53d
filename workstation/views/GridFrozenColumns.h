#pragma once

#include <functional>

#include "workstation/toolkit/TList.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/ScrollCodes.h"

namespace olbem {

// A grid view's frozen columns: those before the count stay in place; the columns from the
// count up to the first scrolled one are hidden (width 0, their stored widths kept), so the
// list itself never shifts.
class GridFrozenColumns {
public:
    // What the frozen columns need of their view: its list, its column definitions (for the
    // widths stored there), its current column and a way to mark its document changed.
    struct Host {
        std::function<TList&()> list;
        std::function<const ColumnList&()> columns;
        std::function<int()> currentColumn;
        std::function<void()> markModified;
    };

    explicit GridFrozenColumns(Host host) : m_host(std::move(host)) {}

    int Count() const { return m_count; }
    int FirstScrolled() const { return m_firstScrolled; }
    // A new set of columns: nothing frozen.
    void Reset() { m_count = m_firstScrolled = 0; }
    // Freezes the columns up to the one given (or unfreezes down to it); false for a column
    // the list lacks, nothing changed.
    bool Freeze(int column);
    // The same on the view's current column, the document marked when it changed.
    void FreezeCurrent();
    int GetScrollInfo(FrozenScrollInfo& info) const;
    // The column at a horizontal offset from the first unfrozen column; -1 past the last.
    int ColumnAtX(int x) const;
    // The list's scroll code (ScrollCode) on the unfrozen columns; 0 while none is frozen.
    int Scroll(int code, int pos);

private:
    TList& List() const;
    int StoredWidth(int column) const;
    void ApplyScrollBar();

    Host m_host;
    int m_count = 0;
    int m_firstScrolled = 0;
};

} // namespace olbem
