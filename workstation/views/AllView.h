#pragma once

#include <cstdint>
#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/views/FullQuote.h"
#include "workstation/views/GridView.h"

// The full-quote view: one record of the market statistics as a free grid of cells, each a
// fixed label or one field's value with its own colours, type, format and alignment. The
// grid columns of the view's definition give the list's columns.
namespace olbem {

class AllView : public GridView {
public:
    explicit AllView(QWidget* parent = nullptr);
    ~AllView() override;

    FullQuoteCells& Cells() { return m_cells; }
    // Rebuilds the query from the cells; false without the table or when it did not open.
    bool OpenQuery() override;
    // A language change always queries again: the labels change.
    void SetLanguage(platform::Language language) override;
    // The row and the column the row commands and Modify act on (the last right click's).
    void SetCurrentCell(int row, int column) {
        m_row = row;
        m_cellColumn = column;
    }
    int CurrentCellRow() const { return m_row; }
    int CurrentCellColumn() const { return m_cellColumn; }
    // The row commands on the current row; each queries again and marks the document.
    void RowCommand(std::uint32_t id);
    // Modify: the cell of the current place (a new one when there is none) in the cell
    // dialog; OK queries again.
    void ModifyCell();
    // The right click: nothing without a selected row; else the place under the point becomes
    // current and popup 0 of the view's menu opens there.
    void ShowCellMenu(const QPoint& screen);
    // The menu as it would open; 0 when the resources lack it.
    platform::gui::HMENU BuildCellMenu() const;

    int GetCellStyle(int row, int column, CellStyle& style) override;
    int EnsureRowLoaded(int row) override;
    int GetDisplayText(int row, int column, std::string& out) override;
    void OnTimer(std::uint32_t id) override;
    // The grid's symbol actions need a row per symbol: the full quote has none.
    bool OnCmdMsg(std::uint32_t id, Kind kind, platform::gui::CmdUI* ui) override;

protected:
    void SerializeExtra(platform::Archive& ar) override;
    // Titled by the dropped symbol's name in the view's language.
    void SymbolDropped() override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    static void CellsChanged(void* self);
    void EnsureGridColumn();
    void Changed();

    FullQuoteCells m_cells;
    int m_row = -1;
    int m_cellColumn = -1;
};

} // namespace olbem
