#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"

// The windowless half of the grid view: its definition, its query over the live market
// tables and the rows in sight. Kept apart from the list control's header, whose cell style
// shares a name with the column look-ups' one.
namespace platform {
class Archive;
}

namespace olbem {

// What the core asks of the window: the list control's rows and a deferred refresh.
class GridListPort {
public:
    virtual ~GridListPort() = default;
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    virtual void InsertRow(int row, const std::string& firstText) = 0;
    virtual void AppendRow() = 0;
    virtual void AppendRows(int count) {
        while (count-- > 0)
            AppendRow();
    }
    virtual void DeleteRow(int row) = 0;
    virtual int RowCount() const = 0;
    virtual void RedrawRows(int first, int count) = 0;
    virtual void RedrawAll() = 0;
    // Runs RefreshRows once the current event dispatch has returned.
    virtual void PostRefresh() = 0;
    // The number of rows changed (the row-count alarm may start).
    virtual void RowCountChanged() {}
};

// A live copy of the view elsewhere (the spreadsheet link). A failed write ends the link.
class GridLink {
public:
    virtual ~GridLink() = default;
    virtual bool WriteCell(int row, int column, const std::string& text) = 0;
    virtual void SetExtent(int rows, int columns) = 0;
    virtual void RewriteHeader() = 0;
};

class ViewDefinition;
struct FrameRect;

// How one cell is painted. Colours are COLORREF (0x00BBGGRR).
struct GridCellPaint {
    int highlighted = 0;
    std::uint32_t background = 0xFFFFFF;
    std::uint32_t textColour = 0;
    int align = 0; // 0 left, 1 centre, 2 right
};

struct GridColumnHead {
    std::string label;
    std::string field;
    int width = 0;
};

class GridViewCore {
public:
    enum OpenResult { Opened, WaitForLists, Failed, Refused, Threw };

    explicit GridViewCore(GridListPort& port);
    ~GridViewCore();

    // Reads a whole view file in the language; nothing changes unless it parsed.
    bool Load(const std::vector<std::uint8_t>& bytes, platform::Language language,
              std::string* error);
    // The record inside a larger archive, read or written in place.
    bool Load(platform::Archive& ar, platform::Language language, std::string* error);
    void Save(platform::Archive& ar, const FrameRect& frame);
    // Builds the query text and opens it on the in-memory tables; on success the list is
    // filled with the rows and the window [first, first + count) is read.
    OpenResult Open(int firstInSight, int countInSight);
    void Close();
    bool IsOpen() const;
    // Takes over another view's query definition (table, clauses, flags, Top, columns, list
    // state, font) in this view's language; the query is not opened.
    void CopyDefinition(const GridViewCore& source, platform::Language language);
    // The whole view file, the frame rectangle as given.
    std::vector<std::uint8_t> Save(const FrameRect& frame);
    const ViewDefinition& Definition() const;
    ViewDefinition& Definition();

    // The link gets every cell the list gets; with a link the buffer holds every row.
    void SetLink(std::unique_ptr<GridLink> link);
    GridLink* Link() const;
    // Writes every cell and the extent; false (and the link dropped) when a write failed.
    bool ExportAllToLink();

    std::vector<GridColumnHead> Columns(platform::Language language) const;
    int ColumnCount() const;
    int RecordCount() const;
    // From the display buffer; false for a row out of sight.
    bool CellText(int row, int column, std::string& out) const;
    // From the query, formatted, whether in sight or not; false past the rows.
    bool ItemText(int row, int column, std::string& out) const;
    // Any field of the table behind a row, shown or not, unformatted; false past the rows
    // or for a field the table lacks.
    bool FieldText(int row, const std::string& field, std::string& out) const;
    // A field's ordinal in the table behind the rows, -1 when it lacks it; for reading the
    // same fields of many rows without looking their names up again.
    int FieldOrdinal(const std::string& field) const;
    // The row's unformatted texts of the fields at `ordinals` (-1 reads as empty); false past
    // the rows. `out` takes one text an ordinal.
    bool FieldTexts(int row, const std::vector<int>& ordinals, std::vector<std::string>& out) const;
    // Every column of a row, as ItemText gives them.
    bool RowTexts(int row, std::vector<std::string>& texts) const;
    // The order text of the definition; the query is opened again by the caller.
    void SetOrderBy(const std::string& orderBy);
    GridCellPaint Paint(int row, int column) const;
    // The row's columns that carry a change mark; a page's colours look only these up.
    void MarkedColumns(int row, std::vector<int>& columns) const;
    const std::string& QueryText() const { return m_queryText; }
    // Loads keep the saved column ids (they name field groups) instead of numbering the
    // columns in list order.
    void SetKeepsColumnIds(bool keep) { m_keepColumnIds = keep; }

    // The highlight timer's id and how many of its one-second ticks a change stays marked.
    static int HighlightTimerId();
    static int HighlightTicks();
    bool WantsHighlightTimer() const;
    void TickHighlights();
    // Whether a change is marked now: the timer runs only while one is.
    bool HasMarks() const;
    void RefreshRows();
    // The window of rows the buffer holds moved (scrolling, resizing).
    void ReloadWindow(int first, int count);

private:
    struct Impl;
    static int OnEvent(long a, unsigned long event, void* context, void* sender, void* item,
                       void* extra);
    GridListPort& m_port;
    std::unique_ptr<Impl> m_impl;
    std::string m_queryText;
    std::vector<int> m_changedColumns; // one update's columns, the room reused
    bool m_keepColumnIds = false;
};

} // namespace olbem
