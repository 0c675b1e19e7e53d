#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QFont>

#include "platform/core/Archive.h"
#include "platform/gui/ListCtrl.h"
#include "workstation/resources/ResourceIds.h"

// The owner-drawn grid of the selection window's filter pane. Each column is one filter, each
// cell one value; a chosen value is included or negated. The grid keeps per column which
// records are chosen and how, draws the choices, and archives that state and its look. It does
// not know what the values mean.
//
// Wrapping: with c columns per record and k rows per record (k > 1), the cell (record r,
// column j) is list row r * k + j / c, sub-item j % c; otherwise list row r, sub-item j. The
// record count is the row count divided by k.
//
// SelListArchive, 32-bit little-endian signed integers:
//   column count
//   rows per record + 0x700 (bits 0x100, 0x200, 0x400 announce the three blocks)
//   0x100: alternate rows, even-row colour, odd-row colour, alternate-row text colour
//   0x200: horizontal lines, line colour
//   0x400: vertical lines, second line colour, option word
//   20 columns: flags, n, then n pairs (record, state; 0 included, else negated)
// Pairs are written in ascending record order. A reader keeps the defaults of an absent block.
namespace olbem {

class SelList : public platform::gui::ListCtrl {
    Q_OBJECT

public:
    static constexpr int kMaxColumns = 20;
    static constexpr int kMaxRowsPerRecord = 20;
    // Column flags: several cells of the column may be chosen.
    static constexpr int kMultiSelect = 1;
    // Record -> state (0 included, else negated); iterated in ascending record order.
    using SelMap = std::map<int, int>;

    struct Options {
        bool alternateRows = false;
        std::uint32_t evenColour = 0xFF00FF;
        std::uint32_t oddColour = 0xFFFF00;
        std::uint32_t alternateTextColour = 0;
        bool horizontalLines = false;
        std::uint32_t lineColour = 0;
        bool verticalLines = false;
        std::uint32_t secondLineColour = 0; // kept and written, not drawn
        std::int32_t optionWord = 1;        // kept and written
    };

    explicit SelList(QWidget* parent = nullptr);

    int ColumnsPerRecord() const { return m_columnCount; }
    void SetColumnsPerRecord(int count) { m_columnCount = count; }
    int RowsPerRecord() const { return m_rowsPerRecord; }
    void SetRowsPerRecord(int rows) { m_rowsPerRecord = rows; }
    Options& GetOptions() { return m_options; }
    const Options& GetOptions() const { return m_options; }
    int ColumnFlags(int column) const;
    void SetColumnFlags(int column, int flags);
    int MenuColumn() const { return m_menuColumn; }
    const QFont& HeaderFont() const { return m_headerFont; }

    void SetCellText(int record, int column, const std::string& text);
    std::string GetCellText(int record, int column) const;
    // The column at a display position; -1 at or past the column count.
    int ColumnAtPosition(int position) const;
    int RecordCount() const;
    // Inserts the list rows of a record (k of them when wrapped), column 0 showing the text.
    int InsertRecord(int record, const std::string& text);

    // 0 not chosen, 1 included, -1 negated.
    int CellState(int column, int record) const;
    // A click: a chosen cell is let go; otherwise a single-choice column lets its other cell
    // go, and the cell is chosen, or for a record below 0 every choice of the column goes.
    bool ToggleCell(int column, int record);
    // 1 now included, -1 now negated, 0 for a cell not chosen.
    int ToggleNot(int column, int record);
    void ClearCell(int column, int record);
    // Appends record + 1 for an included cell and -(record + 1) for a negated one, in record
    // order; returns how many.
    int CollectChoices(int column, std::vector<int>& out) const;
    // An empty state at `column`, the later ones one column right (the last one drops off).
    int InsertColumnState(int column, int flags);
    // The state of `column` goes, the later ones one column left.
    void RemoveColumnState(int column);
    void ClearAllChoices();
    // A value of the column went: its choice goes and the choices below it move up a record.
    void RemoveRecordChoice(int column, int record);

    // A throw leaves the grid as it was.
    void Serialize(platform::Archive& ar);
    virtual void CopyOptions(const SelList& other);

    // The cell at a viewport point: the record by the row (-1 below the last one) and the
    // column by the x and the wrapping; column -1 outside the columns.
    struct Cell {
        int record = -1;
        int column = -1;
    };
    Cell CellAt(const QPoint& viewportPoint) const;

    // Where a header click shows the column menu (its column, the screen point); the owner
    // sets it.
    std::function<void(int column, QPoint screen)> onHeaderMenu;

protected:
    void DrawItem(platform::gui::DC& dc, const platform::gui::ListDrawItem& item) override;
    void OnClick(const QPoint& p) override;
    void OnColumnClick(int column) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool Wrapped() const { return m_rowsPerRecord > 1 && m_columnCount > 0; }
    // The list row and sub-item of a cell.
    std::pair<int, int> Place(int record, int column) const;
    void Redraw(int column, int record);
    bool ValidColumn(int column) const { return column >= 0 && column < kMaxColumns; }

    QFont m_headerFont;
    std::array<SelMap, kMaxColumns> m_maps;
    std::array<int, kMaxColumns> m_flags{};
    int m_columnCount = 0;
    int m_rowsPerRecord = 1;
    int m_menuColumn = -1;
    Options m_options;
};

} // namespace olbem
