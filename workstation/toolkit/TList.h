#pragma once

#include "workstation/resources/ResourceIds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <QFont>
#include <QStaticText>

#include "charting/FontDef.h"
#include "platform/core/Archive.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Menu.h"
#include "workstation/toolkit/NumberGlyphs.h"

// The grid views' owner-drawn report list. It draws every cell with what its view says
// (colours, alignment, change arrows), stripes columns with the application's list colours,
// can wrap one record over several lines ("groups"), keeps its visual attributes and saves
// them with the view, and turns mouse and key events into calls on its view.
//
// Wrapped layout: with g groups (> 1) and c columns (>= 1) the logical cell (row r, column k)
// is list item r * g + k / c, sub-item k % c, and the logical row count is items / g. Any
// other groups and columns leave the list unwrapped: items and rows coincide.
namespace olbem {

using platform::gui::COLORREF;

// What the view says about one cell.
struct CellStyle {
    int highlight = 0;       // the cell shows a highlight (keeps its colours when selected)
    COLORREF background = 0; // 0: the column stripe
    COLORREF textBackground = 0;
    COLORREF textColor = 0;
    std::uint32_t format =
        platform::gui::DT_LEFT | platform::gui::DT_SINGLELINE | platform::gui::DT_VCENTER;
    int flags = 0; // bit 0: change arrow; bit 2: the cell keeps its own colours
};

// A horizontal scroll description for frozen columns.
struct FrozenScrollInfo {
    int min = 0, max = 0, page = 0, pos = 0;
};

// What the list asks of its grid view; the view implements it, tests fake it.
class TListView {
public:
    virtual ~TListView() = default;
    virtual int GetCellStyle(int row, int column, CellStyle& style) = 0;
    virtual int EnsureRowLoaded(int row) = 0;
    virtual int GetDisplayText(int row, int column, std::string& out) = 0;
    // A drag starting on a record's cell.
    virtual void BeginDrag(int row, const QRect& cell) = 0;
    virtual void OnCellDoubleClick(int row, int column, const QRect& cell) = 0;
    // A header click of an unwrapped list.
    virtual int ShowHeaderMenu(int column, const QPoint& point) = 0;
    // Marks one column's submenu of a wrapped list.
    virtual int MarkColumnSubmenu(platform::gui::Menu& submenu, int column) = 0;
    virtual void OnSymbolSelected(int row) = 0;
    // F1 to F12 give 1 to 12.
    virtual int DoAction(int action, int keyFlags) = 0;
    virtual int OnRowClick(int item) = 0;
    // The view's fixed flag: the list's right edge then offers the frame's bar.
    virtual int IsFixed() const = 0;
    // 0 when the view has no frozen columns (the list scrolls normally).
    virtual int ScrollFrozenColumns(int code, int pos) = 0;
    virtual int GetFrozenScrollInfo(FrozenScrollInfo& info) = 0;
    virtual void MoveSelection(int direction) = 0;
    virtual std::string GetColumnField(int column) const = 0;
    // A choice of a wrapped list's column submenu: the column and the action number of the
    // command map.
    virtual void OnColumnAction(int column, int action) = 0;
    // Any other command chosen in the column menu.
    virtual void OnMenuCommand(std::uint32_t id) = 0;
    virtual int FrozenColumnCount() const = 0;
    virtual std::string SortText() const = 0;
    virtual int ColumnCount() const = 0;
    virtual bool DragsDisabled() const = 0;
    virtual bool SwallowsButtonUp() const = 0;
};

// The application's five list colours (0 Col1, 1 Col2, 2 Bg1, 3 Bg2, 4 Fg); 0 above 4.
// The shell installs its own; the default answers the built-in ones.
using ListColorFn = COLORREF (*)(unsigned index);
ListColorFn SetListDefaultColors(ListColorFn fn);
bool HasListDefaultColors();
COLORREF ListDefaultColor(unsigned index);

// The visual attributes exchanged with the view's tool and kept in one process-wide copy.
struct TListVisuals {
    COLORREF background = 0;
    COLORREF background2 = 0;
    COLORREF text = 0;
    COLORREF grid = 0;
    int horizontalLines = 0;
    int verticalLines = 0;
    int ownColors = 0;
    int headerFlags = 0;
    vantrel::FontDef font; // the list's window font
};

// Heterogeneous look-up of cell texts.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class TList : public platform::gui::ListCtrl {
    Q_OBJECT

public:
    // The edge timer and its band.
    static constexpr std::uint32_t kEdgeTimerId = 1000;
    static constexpr std::uint32_t kEdgeDelayMs = 2000;
    static constexpr int kEdgeBand = 8;
    // Commands posted by the list: res::CmdRefreshRibbon to the main window on a row click,
    // res::ID_MAINVIEW_SHOW to the parent frame.
    // Ids of a wrapped list's column submenus: column * 16 + kColumnMenuBase + action.
    static constexpr int kColumnMenuBase = 3029;

    explicit TList(QWidget* parent = nullptr);
    ~TList() override;

    void SetView(TListView* view) { m_view = view; }
    TListView* View() const { return m_view; }
    // ColumnsPerRow and RowsPerRecord.
    int ColumnsPerRow() const { return m_columnsPerRow; }
    int RowsPerRecord() const { return m_groups; }
    void SetLayout(int columnsPerRow, int rowsPerRecord);
    bool IsWrapped() const { return m_groups > 1 && m_columnsPerRow >= 1; }

    // The wrapped mapping of a logical cell.
    std::pair<int, int> MapCell(int row, int column) const;
    bool SetCellText(int row, int column, const std::string& text);
    std::string GetCellText(int row, int column) const;
    int InsertItemWrapped(int item, int subItem, const std::string& text);
    int GetRowCount() const;
    // The cell under a viewport point: false when the point is on no item or right of it.
    bool CellUnder(const QPoint& p, int& row, int& column, QRect& cell) const;

    int OrderPosOfColumn(int column) const;
    int ColumnAtOrderPos(int position) const;

    bool HasGridLines() const { return m_horizontalLines || m_verticalLines; }
    bool IsHeaderOwnFont() const { return m_headerFlags & 1; }
    void SetListFont(const QFont& font, bool redraw);
    int SetHeaderOwnFont(bool own);

    void GetVisuals(TListVisuals& out) const;
    void SetVisuals(const TListVisuals& visuals);
    // Copies the flags of another list, not its three colours.
    virtual void CopyVisuals(const TList& other);
    void CopyVisualsToGlobal() const;
    void PasteVisuals();

    // The list's record in its view's archive. Loading reads the whole record before it
    // changes anything; groups below 1 read as 1.
    void Serialize(platform::Archive& ar);

    // The colour fields.
    COLORREF BackgroundColor() const { return m_background; }
    COLORREF Background2Color() const { return m_background2; }
    COLORREF TextColor() const { return m_text; }
    COLORREF GridColor() const { return m_grid; }
    int OwnColors() const { return m_ownColors; }
    void SetOwnColors(int on) { m_ownColors = on; }
    void SetColors(COLORREF background, COLORREF text) {
        m_background = background;
        m_text = text;
    }
    void SetGridLines(int horizontal, int vertical, COLORREF grid) {
        m_horizontalLines = horizontal;
        m_verticalLines = vertical;
        m_grid = grid;
    }
    const QFont& OwnFont() const { return m_ownFont; }
    int ClickedColumn() const { return m_clickedColumn; }

    // The command map of the column submenus: menu command -> action number.
    static const std::map<std::uint32_t, int>& ColumnCommandMap();
    // The column menu of a wrapped list for a click on `column`: the "MULTI" pop-up of menu
    // `base` with one renumbered "Detail" copy per column; `choices` learns which ids of it
    // stand for which (column, action). An empty menu when `base` lacks its pop-ups.
    platform::gui::Menu BuildColumnMenu(const platform::gui::Menu& base, int column,
                                        std::map<std::uint32_t, std::pair<int, int>>& choices);
    // Hands a chosen id to the view: (column, action) for the submenus' own ids.
    void DispatchColumnMenuChoice(std::uint32_t id,
                                  const std::map<std::uint32_t, std::pair<int, int>>& choices);

    // Horizontal scroll requests go to the view's frozen columns first.
    void OnHScroll(int code, int pos);

protected:
    void DrawItem(platform::gui::DC& dc, const platform::gui::ListDrawItem& item) override;
    void OnColumnClick(int column) override;
    void OnBeginDrag(int item, const QPoint& p) override;
    void OnItemChanged(int item, std::uint32_t oldState, std::uint32_t newState) override;
    void OnClick(const QPoint& p) override;
    void OnDblClick(const QPoint& p) override;
    void OnHeaderEndTrack(int column, int width) override;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OnEdgeTimer();
    bool InEdgeBand(const QPoint& viewportPoint) const;
    void ApplyHeaderFont();
    const QStaticText& PreparedText(std::string_view text, const QFont& font);
    void DrawSingleLine(platform::gui::DC& dc, const QStaticText* text, const QGlyphRun* glyphs,
                        double textWidth, int height, const QRect& r, std::uint32_t format);

    // Laid-out cell texts by text, for the list's current font. When full, the oldest text
    // goes for each new one: emptying it all at once held up the paint that found it full.
    static constexpr std::size_t kTextCacheSize = 8192;
    std::unordered_map<std::string, QStaticText, TextHash, std::equal_to<>> m_textCache;
    std::vector<std::string> m_cacheOrder; // oldest at m_cacheNext once full
    std::size_t m_cacheNext = 0;
    QFont m_cacheFont;
    // The changing figures of a live list, drawn without a cache entry of their own.
    NumberGlyphs m_numberGlyphs;
    COLORREF m_textFg = 0, m_textBk = 0;
    bool m_opaqueText = false;

    QFont m_ownFont;
    std::uint32_t m_hoverTimer = 0;
    int m_hovering = 0;
    int m_columnsPerRow = 0;
    int m_groups = 1;
    TListView* m_view = nullptr; // not owned; the view owns the list
    int m_clickedColumn = -1;
    COLORREF m_background;
    COLORREF m_background2;
    COLORREF m_text;
    int m_ownColors = 0;
    COLORREF m_grid = 0;
    int m_horizontalLines = 0;
    int m_reserved = 0;
    int m_verticalLines = 0;
    int m_headerFlags = 1;
};

} // namespace olbem
