/*
 * Shows one record as a sheet of free cells: m_cells holds the cells and their query, while the
 * columns of the view's definition give the widths and base colours. OpenQuery makes sure there is
 * a column, opens the query and adds one list row per cell row; text and style are then taken from
 * m_cells on demand. A right click stores the current row and column, on which the row commands
 * and the cell dialog work before the query is run again. When data changes, m_cells calls back,
 * the list is repainted and a timer runs until the last highlight has faded.
 */
#include "workstation/views/AllView.h"

#include <QContextMenuEvent>

#include "platform/gui/Document.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "recordsets/records/WRset.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/CellAttribDlg.h"
#include "workstation/views/CellHighlights.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/PopupMenus.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

using namespace platform::gui;

constexpr int kHighlightPeriodMs = 1000;

// Takes 0 for left, 1 for centre and 2 for right; any other number also gives left.
std::uint32_t DrawFormatOf(int align) {
    const std::uint32_t base = DT_SINGLELINE | DT_VCENTER;
    return base | (align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT);
}

} // namespace

AllView::AllView(QWidget* parent) : GridView(parent) {
    ViewDefinition& def = Core().Definition();
    def.table = "SymbolMarketStats";
    def.symbolMode = 1;
    // The callback gets this view's address, so the destructor has to take it back.
    m_cells.SetChangedCallback(&AllView::CellsChanged, this);
    for (std::uint32_t id : {res::ID_ALLVIEW_MOVEUP, res::ID_ALLVIEW_MOVEDOWN,
                             res::ID_ALLVIEW_INSERT, res::ID_ALLVIEW_REMOVE})
        AddCommand(id, [this, id] { RowCommand(id); });
    AddCommand(res::ID_CELLS_MODIFY, [this] { ModifyCell(); });
    // The cell dialog sets these; from the menu they do nothing.
    for (std::uint32_t id = res::ID_CELLS_FORMAT; id <= res::ID_CELLS_NOTRANSLATE; ++id)
        AddCommand(id, [] {});
}

AllView::~AllView() {
    // The callback goes first, so that closing the cells cannot call into a view that is being
    // destroyed.
    m_cells.SetChangedCallback(nullptr, nullptr);
    m_cells.Close();
}

void AllView::CellsChanged(void* self) {
    auto* view = static_cast<AllView*>(self);
    // Runs for every reported change and repaints the whole list area, since the callback does not
    // say which cell changed.
    view->List().viewport()->update();
    // Restarting a running timer would hold every mark while changes come faster than its
    // period.
    const auto timer = std::uint32_t(kHighlightTimer);
    if (view->m_cells.HasHighlights() && !view->HasTimer(timer))
        view->SetSecondsTimer(timer, kHighlightPeriodMs);
}

void AllView::SetLanguage(platform::Language language) {
    // The language is read before and after the base class has acted, so the caption is renewed
    // only when the view's language really differs.
    const platform::Language was = Language();
    GridView::SetLanguage(language);
    m_cells.SetLanguage(Language());
    // The caption names the symbol in the view's language, like the labels.
    if (was != Language())
        SymbolDropped();
    // A query that is not open is left alone; OpenQuery hands the language to the cells whenever
    // it does run.
    if (m_cells.IsOpen())
        OpenQuery();
}

// Guarantees at least one column, from the first source that has any: the definition itself, the
// shared layout, or a single plain column.
void AllView::EnsureGridColumn() {
    ViewDefinition& def = Core().Definition();
    if (!def.columns.empty())
        return;
    // A view without a layout of its own takes the data folder's cells and looks; the table,
    // symbol and caption stay the ones it was opened with.
    if (GridActionServices* s = GetGridActionServices()) {
        const std::vector<std::uint8_t> bytes = s->ReadLayout("_Sys_AllView.alv");
        // These are copies, not references, because loading the layout writes into the same
        // definition.
        const std::string table = def.table, filter = def.filter, symbol = def.followedSymbol,
                          caption = def.title.caption;
        if (!bytes.empty() && LoadDefinition(bytes) && !def.columns.empty()) {
            // A view opened without a table has nothing to protect and takes the layout's own
            // table, filter, symbol and caption.
            if (!table.empty()) {
                def.table = table;
                def.filter = filter;
                def.followedSymbol = symbol;
                def.title.caption = caption;
            }
            return;
        }
    }
    // The list needs one column for the first cell to show.
    auto column = std::make_unique<ColumnDef>(0, "", "");
    column->m_width = 96;
    def.columns.push_back(std::move(column));
    // The stored list state must agree with the one column just added before the definition is
    // applied.
    def.listState.columns = 1;
    ApplyDefinition();
}

bool AllView::OpenQuery() {
    // Stops the timer of the previous query; CellsChanged starts it again when the new one has
    // highlights.
    KillTimer(std::uint32_t(kHighlightTimer));
    EnsureGridColumn();
    const ViewDefinition& def = Core().Definition();
    m_cells.SetLanguage(Language());
    TList& list = List();
    list.DeleteAllItems();
    const bool opened = !def.table.empty() && m_cells.Open(def.table, def.filter, def.orderBy);
    // A failed or impossible opening does not end the work: the query is still built and the rows
    // laid out, and only the result tells the caller.
    if (!opened)
        m_cells.BuildQuery(def.table, def.filter, def.orderBy);
    m_cells.Reload(list.GetColumnCount());
    // The question mark merely fills the row; the text to show comes from GetDisplayText.
    for (int row = 0; row < m_cells.RowCount(); ++row)
        list.InsertItem(row, "?");
    list.viewport()->update();
    return opened;
}

// The common end of each edit that took effect; the document may be missing, the new query is
// needed in any case.
void AllView::Changed() {
    if (GetDocument() != nullptr)
        GetDocument()->SetModifiedFlag(true);
    OpenQuery();
}

// The cells decide whether the command is possible, and only a real change marks the document.
// m_row is not moved along: after moving row 3 up, the current row is still 3.
void AllView::RowCommand(std::uint32_t id) {
    bool changed = false;
    switch (id) {
    case res::ID_ALLVIEW_MOVEUP:
        changed = m_cells.MoveUp(m_row);
        break;
    case res::ID_ALLVIEW_MOVEDOWN:
        changed = m_cells.MoveDown(m_row);
        break;
    case res::ID_ALLVIEW_INSERT:
        changed = m_cells.InsertRow(m_row);
        break;
    case res::ID_ALLVIEW_REMOVE:
        changed = m_cells.RemoveRow(m_row);
        break;
    default:
        break;
    }
    if (changed)
        Changed();
}

void AllView::ModifyCell() {
    // Row and column must each lie in 0 to 255 before an id is made from them. This also covers
    // -1, the value when no place has been chosen.
    if (m_row < 0 || m_row > 255 || m_cellColumn < 0 || m_cellColumn > 255)
        return;
    ColumnDef* cell = m_cells.CellAt(m_row, m_cellColumn);
    if (cell == nullptr) {
        // Stays even when the dialog is cancelled.
        m_cells.AddCell(FullQuoteCells::MakeDefaultCell(FullQuoteCells::IdOf(m_row, m_cellColumn)));
        cell = m_cells.CellAt(m_row, m_cellColumn);
        if (GetDocument() != nullptr)
            GetDocument()->SetModifiedFlag(true);
    }
    std::vector<std::string> fields;
    // Offers the table's field names to the dialog; a table that is not registered leaves the list
    // empty.
    if (const kelmora::WRset* set = kelmora::WRset::GetEntity(Core().Definition().table))
        for (int i = 0; i < set->GetColumnCount(); ++i)
            if (const kelmora::ColDef* col = set->GetColumnDef(i))
                fields.push_back(col->name);
    // The dialog works on the cell itself, so the cell must stay in place until the dialog has
    // ended.
    CellAttribDlg dialog(*cell, std::move(fields), this);
    // Both ways query again, because a cell added above has to appear even after Cancel; only OK
    // marks the document here.
    if (RunGridDialog(dialog) == IDOK)
        Changed();
    else
        OpenQuery();
}

HMENU AllView::BuildCellMenu() const {
    std::optional<Menu> popup = FirstPopup(res::IDR_ALLVIEW_CONTEXT);
    return popup ? CreateMenuFrom(std::move(*popup)) : 0;
}

void AllView::ShowCellMenu(const QPoint& screen) {
    TList& list = List();
    // The row comes from the selection and not from the point, so a click below the rows acts on
    // the selected row.
    const int selected = list.GetNextSelectedItem(-1);
    if (selected < 0)
        return;
    m_row = selected;
    const QPoint at = list.viewport()->mapFromGlobal(screen);
    // A point above the list area is moved to its top edge, y = -5 becoming 0, so that it can
    // still hit a column.
    const ListCtrl::HitInfo hit = list.SubItemHitTest(QPoint(at.x(), std::max(0, at.y())));
    m_cellColumn = hit.subItem;
    if (m_cellColumn < 0) {
        // Below the rows the hit test finds no item; the column is still under the point.
        int x = list.LogicalX(at.x());
        m_cellColumn = -1;
        // Adds up widths in the order shown, which may differ from the column numbers. With widths
        // of 96 and 50, x = 100 lies in the second column, which covers 96 to 145. Right of the
        // last column the result stays -1, and ModifyCell then does nothing.
        for (int pos = 0, left = 0; pos < list.GetColumnCount(); ++pos) {
            const int column = list.ColumnAtOrderPos(pos);
            const int width = list.GetColumnWidth(column);
            if (x >= left && x < left + width) {
                m_cellColumn = column;
                break;
            }
            left += width;
        }
    }
    CMenu menu;
    if (!menu.Attach(BuildCellMenu()))
        return;
    TrackGMenuPopup(&menu, TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// The event is accepted before the header test, so it does not travel on to the parent even when
// no cell menu opens.
void AllView::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    // The header keeps the grid columns' menu: their colours are the value cells'.
    if (HeaderHitTest(e->globalPos()))
        return;
    ShowCellMenu(e->globalPos());
}

// A place without a cell gets the grid's usual style. Labels, which have no field, take both
// colours from the first column; value cells take their column's background and their own text
// colour.
int AllView::GetCellStyle(int row, int column, CellStyle& style) {
    const ColumnDef* cell = m_cells.CellAt(row, column);
    const ColumnList& grid = Core().Definition().columns;
    if (cell == nullptr || grid.empty())
        return GridView::GetCellStyle(row, column, style);
    // Null when the list has more columns than the definition; the first column's background is
    // used then.
    const ColumnDef* own = column < int(grid.size()) ? grid[std::size_t(column)].get() : nullptr;
    const ColumnDef& first = *grid.front();
    style.highlight = 0;
    std::uint32_t colour = 0;
    if (cell->m_field.empty()) {
        style.background = first.m_backColor;
        style.textColor = first.m_textColor;
    } else {
        style.background = own ? own->m_backColor : first.m_backColor;
        style.textColor = cell->m_textColor;
        // The shown record's symbol; a query without the field shows the view's symbol.
        std::string symbol = m_cells.RecordSymbol();
        if (symbol.empty())
            symbol = Core().Definition().followedSymbol;
        // The mark of a symbol wins over a change highlight, which is asked for only when the
        // symbol is not marked.
        if (!symbol.empty() && IsMarkedSymbol(symbol)) {
            style.background = kMarkedSymbolColour;
        } else if (m_cells.Highlight(row, column, colour)) {
            style.highlight = 1;
            style.background = colour;
        }
    }
    // Comes after all choices of background, so that the text area gets the final colour.
    style.textBackground = style.background;
    int flags = 0;
    // A negative kind leaves the flags as the caller set them.
    if (m_cells.CellKind(row, column, flags) >= 0)
        style.flags = flags;
    const int stored = cell->m_alignment;
    // Stored alignments 1 to 3 become 0 to 2, so 3 gives right; any other value, such as 0, falls
    // back to the default for the cell.
    style.format = DrawFormatOf(stored >= 1 && stored <= 3 ? stored - 1 : DefaultTextAlign(*cell));
    return 1;
}

// OpenQuery has put every row in place already, so this loads nothing and only checks the range.
int AllView::EnsureRowLoaded(int row) {
    return row >= 0 && row < m_cells.RowCount() ? 1 : 0;
}

// Outside the rows the result is 0 and out is left untouched.
int AllView::GetDisplayText(int row, int column, std::string& out) {
    if (row < 0 || row >= m_cells.RowCount())
        return 0;
    out = m_cells.ShownText(row, column);
    return 1;
}

bool AllView::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    static constexpr std::uint32_t kSymbolActions[] = {res::ID_MAIN_POSITIONLIST,
                                                       res::ID_MAIN_DUPLICATE_COPYALL,
                                                       res::ID_MAIN_DUPLICATE_SECTOR,
                                                       res::ID_MAIN_DUPLICATE_EMPTY,
                                                       res::ID_MAIN_GRAPHS_DAILY,
                                                       res::ID_MAIN_ORDERS_BEST10,
                                                       res::ID_MAIN_ORDERS_ALL_SELL,
                                                       res::ID_MAIN_ORDERS_ALL_BUY,
                                                       res::ID_MAIN_HISTORY,
                                                       res::ID_MAIN_TRADESBYPRICE,
                                                       res::ID_MAIN_POSITIONLIST_ALL,
                                                       res::ID_MAIN_ALLVIEW,
                                                       res::ID_MAIN_NEWS,
                                                       res::ID_ALLOW_SELECTED,
                                                       res::ID_ALLOW_ALL,
                                                       res::ID_STOP_SELECTED,
                                                       res::ID_STOP_ALL,
                                                       res::ID_MAIN_TRADES};
    // These ids are refused before the base class sees them, whatever the kind, so neither the
    // command nor its menu state is handled by the grid.
    for (std::uint32_t action : kSymbolActions)
        if (id == action)
            return false;
    return GridView::OnCmdMsg(id, kind, ui);
}

void AllView::OnTimer(std::uint32_t id) {
    if (id != std::uint32_t(kHighlightTimer)) {
        GridView::OnTimer(id);
        return;
    }
    // Each tick ages the highlights and repaints only if one changed. With none left the timer
    // stops itself, until CellsChanged starts it again.
    if (m_cells.TickHighlights())
        List().viewport()->update();
    if (!m_cells.HasHighlights())
        KillTimer(id);
}

void AllView::SymbolDropped() {
    const std::string& symbol = Core().Definition().followedSymbol;
    GridActionServices* s = GetGridActionServices();
    // Without the services or a symbol the caption stays as it is.
    if (s == nullptr || symbol.empty())
        return;
    SetCaptionText(s->SymbolName(symbol, Language()), s->InterfaceLanguage());
}

void AllView::SerializeExtra(platform::Archive& ar) {
    // A plain view file holds no cells: the view keeps its own.
    if (ar.IsLoading() && ar.AtEnd())
        return;
    // Serves both directions: saving always reaches this line, loading only when data remains.
    m_cells.Serialize(ar);
}

} // namespace olbem
