/*
 * Keeps a buffer of the texts in the list's loaded window, so that an event from the query can be
 * compared with what was last stored and only differing cells written. Updates and inserts go into
 * buffer and list at once. Deletes and moves only raise the pending flag, and until a refresh
 * clears it updates and inserts are ignored, because the refresh reads the window again and
 * matches old and new rows by record key.
 */
#include "workstation/views/GridLive.h"

namespace olbem {

// The column list, the rows and the sink are held by reference, so they have to outlive this
// object.
GridLive::GridLive(const ColumnList& columns, GridRows& rows, GridSink& sink)
    : m_columns(columns), m_rows(rows), m_sink(sink) {}

void GridLive::OnCellChanged(int row, int column, const std::string& now, const std::string& before,
                             bool setText) {
    std::optional<std::uint32_t> colour =
        ChangeColour(IsNumberColumn(m_columns, column), now, before);
    if (colour && MarksChange(viewFlags, now)) {
        // Marks belong to the record, which lets a delete drop them; a row without a record gets
        // its text but no mark. The mark is set before the text is written, so a repaint caused by
        // the write already finds it.
        if (const void* record = m_rows.Record(row))
            m_marks.Set(record, row, column, *colour);
    }
    if (setText)
        m_sink.SetCellText(row, column, now);
}

void GridLive::OnUpdate(int row, const std::vector<int>& changedColumns) {
    // While a refresh is pending it compares the whole window anyway.
    if (m_refreshPending)
        return;
    // With a window of 30 rows from row 20, rows 20 to 49 pass. After FillPlaceholders the window
    // count is 0, so updates are turned away until a window is loaded.
    if (row < m_windowFirst || row >= m_windowFirst + m_windowCount)
        return;
    std::string now, before;
    for (int column : changedColumns) {
        if (column < 0 || column >= ColumnCount())
            continue;
        m_rows.CellText(row, column, now);
        if (m_display) {
            // A cell the buffer does not hold is skipped; the other changed cells still count.
            if (!m_display->GetCell(row, column, before))
                continue;
            // The same text again changes nothing the user sees: no write, no repaint.
            if (now == before)
                continue;
            // Stored now so that the next update of this cell is compared with this text.
            m_display->SetCell(row, column, now);
        } else {
            before.clear();
        }
        OnCellChanged(row, column, now, before, true);
    }
}

void GridLive::OnInsert(int row) {
    if (m_refreshPending)
        return;
    if (!m_display) {
        RefreshRows();
        return;
    }
    if (row < m_windowFirst + m_windowCount)
        m_display->InsertRow(row);
    std::string key;
    if (!m_rows.Key(row, key))
        return;
    m_display->SetKey(row, key);
    std::string text;
    for (int column = 0; column < ColumnCount(); ++column) {
        m_rows.CellText(row, column, text);
        m_display->SetCell(row, column, text);
        if (text.empty())
            continue;
        if (column == 0)
            m_sink.InsertRow(row, text);
        else
            m_sink.SetCellText(row, column, text);
    }
    // An insert above the window pushes the record just before it into the window's first row.
    // With a window from row 20 and an insert at row 5, the old row 19 is now row 20 and its texts
    // must be read.
    if (row < m_windowFirst)
        for (int column = 0; column < ColumnCount(); ++column) {
            m_rows.CellText(m_windowFirst, column, text);
            m_display->SetCell(m_windowFirst, column, text);
        }
    // A top count of 0 means no limit; with 10, an eleventh row is deleted from the end again.
    if (topCount != 0)
        while (m_sink.RowCount() > topCount)
            m_sink.DeleteRow(m_sink.RowCount() - 1);
    // A growing count starts the alarm here too: this path never reaches RefreshRows.
    m_sink.RowCountChanged();
}

bool GridLive::OnRemoveOrMove(int event, const void* record) {
    // Done ahead of the pending check, so every delete releases its marks: three deletes in a row
    // return true, false, false, yet all three records are dropped.
    if (event == 9 && record != nullptr)
        m_marks.DropRecord(record);
    if (m_refreshPending)
        return false;
    m_refreshPending = true;
    return true;
}

void GridLive::ReloadWindow(int first, int count) {
    // A nested call returns here, so the buffer being filled is not replaced under the running
    // loop.
    if (m_reloading)
        return;
    m_reloading = true;
    if (count < 0 || (viewFlags & 0x10)) {
        first = 0;
        count = m_rows.RecordCount();
    }
    m_display = std::make_unique<Display>(first, count);
    int read = 0;
    std::string key, text;
    // The first row without a key ends the load. Asking for 30 rows from row 40 of 50 records
    // reads 10, and m_windowCount keeps that 10.
    for (int row = first; read < count && m_rows.Key(row, key); ++row, ++read) {
        m_display->SetKey(row, key);
        for (int column = 0; column < ColumnCount(); ++column) {
            m_rows.CellText(row, column, text);
            m_display->SetCell(row, column, text);
        }
    }
    m_windowFirst = first;
    m_windowCount = read;
    m_reloading = false;
}

void GridLive::RefreshRows() {
    // Cleared before the rerun, so a delete or move reported meanwhile asks for a refresh of its
    // own.
    m_refreshPending = false;
    m_rows.Rerun();
    const int count = m_rows.RecordCount();
    if (count != m_sink.RowCount())
        m_sink.RowCountChanged();
    // The list must have its final row count before RefreshWindow writes cells. Deleting at
    // `count` trims the tail: with 12 rows and 10 records, row 10 is deleted twice.
    while (m_sink.RowCount() > count)
        m_sink.DeleteRow(count);
    if (m_sink.RowCount() < count)
        m_sink.AppendPlaceholderRows(count - m_sink.RowCount());
    RefreshWindow();
}

void GridLive::FillPlaceholders() {
    m_refreshPending = false;
    // Without a buffer the next insert takes the full refresh, which loads the window.
    m_display.reset();
    m_windowFirst = m_windowCount = 0;
    const int count = m_rows.RecordCount();
    while (m_sink.RowCount() > count)
        m_sink.DeleteRow(count);
    if (m_sink.RowCount() < count)
        m_sink.AppendPlaceholderRows(count - m_sink.RowCount());
}

void GridLive::RefreshWindow() {
    m_rowsMoved = false;
    if (!m_display) {
        ReloadWindow(m_windowFirst, m_windowCount > 0 ? m_windowCount : -1);
        return;
    }
    std::unique_ptr<Display> old = std::move(m_display);
    const int first = old->First();
    const int oldRead = m_windowCount;
    ReloadWindow(first, old->Count());
    // A different number of rows is not compared cell by cell: the whole list is redrawn, and rows
    // count as moved only when the window grew.
    if (m_windowCount != oldRead) {
        m_rowsMoved = m_windowCount > oldRead;
        m_sink.InvalidateAll();
        return;
    }
    std::string key, oldKey, now, before;
    int movedFirst = -1, movedLast = -1; // the rows whose record changed
    for (int row = first; row < first + m_windowCount; ++row) {
        m_display->GetKey(row, key);
        int oldRow = -1;
        const bool same = old->GetKey(row, oldKey) && oldKey == key;
        if (same)
            oldRow = row;
        else if (!old->FindKey(key, oldRow))
            oldRow = -1;
        if (!same) {
            if (movedFirst < 0)
                movedFirst = row;
            movedLast = row;
        }
        if (oldRow < 0)
            m_rowsMoved = true;
        for (int column = 0; column < ColumnCount(); ++column) {
            m_display->GetCell(row, column, now);
            // A record that moved from row 5 to row 7 is compared with its old texts from row 5,
            // so the move alone marks nothing. A record new to the window is written without a
            // mark.
            if (oldRow >= 0 && old->GetCell(oldRow, column, before)) {
                if (now != before)
                    OnCellChanged(row, column, now, before, true);
                else if (!same)
                    m_sink.SetCellText(row, column, now);
            } else {
                m_sink.SetCellText(row, column, now);
            }
        }
    }
    // Only the rows that changed records are redrawn whole: in the others each changed cell
    // was written and so redrawn on its own. A sorted view refreshes at every change of its
    // sort column; a redraw of its whole window each time repainted every cell.
    if (movedFirst >= 0)
        m_sink.RedrawRows(movedFirst, movedLast - movedFirst + 1);
}

void GridLive::TickHighlights() {
    for (auto [row, column] : m_marks.Tick()) {
        std::string text;
        // Writing the unchanged text again makes the cell repaint without its colour; cells no
        // longer in the buffer are skipped.
        if (m_display && m_display->GetCell(row, column, text))
            m_sink.SetCellText(row, column, text);
    }
}

} // namespace olbem
