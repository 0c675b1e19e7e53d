#pragma once

#include <memory>
#include <string>
#include <vector>

#include "workstation/views/CellHighlights.h"
#include "workstation/views/Display.h"
#include "workstation/views/GridColumns.h"

// How a grid view keeps the rows in sight current from the live query's events, without
// the window: the Display buffer, the change marks and the writes into the list.
//   3 insert at row, 5 update (the record's changed columns), 9 delete, 17 move.
// Deletes and moves do not refresh at once: the first marks the view stale and the caller
// runs one RefreshRows after the current dispatch; a refresh compares keys, so moved and
// changed cells are found then.
namespace olbem {

// The open query, as the view reads it. Texts are formatted for their columns.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int RecordCount() = 0;
    // The row's record key; false past the end.
    virtual bool Key(int row, std::string& key) = 0;
    virtual bool CellText(int row, int column, std::string& text) = 0;
    // Every column's text of one row, as CellText gives them; false past the end.
    virtual bool RowTexts(int row, int columns, std::vector<std::string>& texts) {
        texts.resize(static_cast<std::size_t>(columns));
        bool any = false;
        for (int c = 0; c < columns; ++c)
            any = CellText(row, c, texts[static_cast<std::size_t>(c)]) || any;
        return any;
    }
    // The market record behind the row; null when none.
    virtual const void* Record(int row) = 0;
    // Runs the query again (event 9 and 17 refresh).
    virtual void Rerun() {}
};

// The list control (and the Excel link, when the view has one).
class GridSink {
public:
    virtual ~GridSink() = default;
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    virtual void InsertRow(int row, const std::string& firstText) = 0;
    virtual void AppendPlaceholderRow() = 0;
    // Many at once (a fill of a new query).
    virtual void AppendPlaceholderRows(int count) {
        while (count-- > 0)
            AppendPlaceholderRow();
    }
    virtual void DeleteRow(int row) = 0;
    virtual int RowCount() const = 0;
    virtual void RedrawRows(int first, int count) = 0;
    virtual void InvalidateAll() = 0;
    // The row count changed: the alarm may start.
    virtual void RowCountChanged() = 0;
};

class GridLive {
public:
    GridLive(const ColumnList& columns, GridRows& rows, GridSink& sink);

    int viewFlags = 0;
    int topCount = 0;
    int rowsPerRecord = 1;

    // Event 5: the row's changed columns, in order. Cells outside the window are not read.
    void OnUpdate(int row, const std::vector<int>& changedColumns);
    // Event 3.
    void OnInsert(int row);
    // Events 9 and 17: true when the caller must post one RefreshRows (the first since the
    // last refresh). A deleted record's marks are dropped while it still lives.
    bool OnRemoveOrMove(int event, const void* record);
    bool RefreshPending() const { return m_refreshPending; }

    void OnCellChanged(int row, int column, const std::string& now, const std::string& before,
                       bool setText);
    // Rebuilds the buffer for [first, first + count); count -1 = every row.
    void ReloadWindow(int first, int count);
    // Re-runs the query, adjusts the list's row count and compares the window by keys.
    void RefreshRows();
    // The fill of a new query: one placeholder row per record, nothing read or compared.
    void FillPlaceholders();
    // The fade tick: cells whose mark ended are written again.
    void TickHighlights();

    const Display* Buffer() const { return m_display.get(); }
    const CellHighlights& Highlights() const { return m_marks; }
    bool RowsMoved() const { return m_rowsMoved; }
    void ClearRowsMoved() { m_rowsMoved = false; }

private:
    void RefreshWindow();
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }

    const ColumnList& m_columns;
    GridRows& m_rows;
    GridSink& m_sink;
    std::unique_ptr<Display> m_display;
    CellHighlights m_marks;
    int m_windowFirst = 0;
    int m_windowCount = 0;
    bool m_refreshPending = false;
    bool m_rowsMoved = false;
    bool m_reloading = false;
};

} // namespace olbem
