#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/Window.h"

// The splitter window of the class library: panes in a grid of rows and columns, sized by one
// record per possible row and column. Panes are child windows found by control id: the pane
// in row r, column c has id kFirstPaneId + 16 r + c, so moving a pane between splitters is a
// change of parent and id. All sizes are pixels.
namespace platform::gui {

// One row or column. A current size of 0 means the pane is hidden.
struct RowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = 0;
    bool operator==(const RowColInfo&) const = default;
};

// What the class library adds to a bar as the system border (two one-pixel borders).
constexpr int kSplitterBorder2 = 2;

// The standard rule over the records in use: every record but the last takes its ideal size
// (an ideal below the minimum becomes 0), the last takes the rest; a record below its minimum
// (not the first) gives its space to the one before it; `gap` pixels follow every record but
// the last. The records' current sizes always add up to `size` less the gaps.
void LayoutRowCol(std::span<RowColInfo> info, int size, int gap);
// The same walked from the last record to the first: the first takes the rest, a record
// below its minimum (not the last) gives its space to the one after it.
void LayoutRowColMirrored(std::span<RowColInfo> info, int size, int gap);

// Makes a pane window (a view, a frame); null when it cannot.
using WindowClass = std::function<Window*()>;

class SplitterWnd : public Window {
    Q_OBJECT

public:
    static constexpr int kFirstPaneId = 59648;
    // The splitter makes panes itself when a row or column is split off.
    static constexpr std::uint32_t SPLS_DYNAMIC_SPLIT = 0x0001;
    enum SplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // Bar hit codes: 0 none, kRowBar + row, kColumnBar + column, kIntersection + 16 row + col.
    static constexpr int kRowBar = 100, kColumnBar = 200, kIntersection = 300;

    explicit SplitterWnd(QWidget* parent = nullptr);
    ~SplitterWnd() override;

    static int IdFromRowCol(int row, int col) { return kFirstPaneId + 16 * row + col; }

    // A fixed grid of rows x columns (1 .. 16 each), the panes made by CreateView.
    bool CreateStatic(QWidget* parent, int rows, int columns, int id = kFirstPaneId);
    // At most maxRows x maxColumns (1 or 2 each); the first pane is a view of the context's
    // class on the context's document.
    bool CreateDynamic(QWidget* parent, int maxRows, int maxColumns, QSize minPane,
                       CreateContext* context, int id = kFirstPaneId);
    // A grid of one pane in use and no pane yet, for a caller that places its own panes.
    bool CreateEmpty(QWidget* parent, int maxRows, int maxColumns, QSize minPane, bool dynamic,
                     int id = kFirstPaneId);
    // A pane of the class in that cell, `size` as its record's ideal size. A view goes on the
    // context's document; a frame fills its client from the context. False when the class
    // gives nothing or the frame's client fails (nothing is left in the cell).
    virtual bool CreateView(int row, int col, const WindowClass& paneClass, QSize size,
                            CreateContext* context);
    void SetDynamicViewClass(WindowClass paneClass) { m_dynamicClass = std::move(paneClass); }
    const WindowClass& DynamicViewClass() const { return m_dynamicClass; }

    QWidget* GetPane(int row, int col) const;
    // Whether the window is a pane of this splitter, and its cell.
    bool IsChildPane(const QWidget* window, int* row = nullptr, int* col = nullptr) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return int(m_rowInfo.size()); }
    int GetMaxColumnCount() const { return int(m_colInfo.size()); }
    const std::vector<RowColInfo>& RowInfo() const { return m_rowInfo; }
    const std::vector<RowColInfo>& ColumnInfo() const { return m_colInfo; }
    void SetRowInfo(int row, int ideal, int min);
    void SetColumnInfo(int col, int ideal, int min);

    std::uint32_t SplitterStyle() const { return m_style; }
    void ModifySplitterStyle(std::uint32_t remove, std::uint32_t add) {
        m_style = (m_style & ~remove) | add;
    }

    // The pane commands and splits go to; (0, 0) until set.
    void SetActivePane(int row, int col);
    QWidget* GetActivePane(int* row = nullptr, int* col = nullptr) const;

    // A second row (column) of panes of the dynamic class, the first keeping `before`
    // pixels. False when the splitter has no room for it or is already at its maximum.
    virtual bool SplitRow(int before);
    virtual bool SplitColumn(int before);

    // Sizes the records to the client and moves the panes.
    virtual void RecalcLayout();

    // The client less the border.
    QRect GetInsideRect() const;
    // One of the hit codes above for a point in client coordinates.
    int HitTest(const QPoint& point) const;
    // The bar below row `row` (right of column `col`), in client coordinates.
    QRect RowBarRect(int row) const;
    QRect ColumnBarRect(int col) const;

    // Bar metrics: bar, border share, gap between panes, border.
    int m_cxSplitter = 7, m_cySplitter = 7;
    int m_cxBorderShare = 1, m_cyBorderShare = 1;
    int m_cxSplitterGap = 7, m_cySplitterGap = 7;
    int m_cxBorder = 2, m_cyBorder = 2;

protected:
    // The class library's own layout: the standard rule both ways, panes at their cells.
    void LayoutStandard();
    // Moves every pane to its cell as the row and column sizes stand, in one batch; shape,
    // when given, changes a cell's rectangle before the pane takes it.
    void PlaceCells(const std::function<QRect(int row, int col, QRect cell)>& shape = {});
    // One batch: every pane whose rectangle changes is moved, each once.
    void MovePanes(const std::vector<std::pair<QWidget*, QRect>>& moves);
    // A pane that is a splitter itself is enlarged by the system border on every side.
    QRect PaneRect(QWidget* pane, QRect rect) const;
    // SplitRow (rows) or SplitColumn: the new line of panes after the last one.
    bool SplitLine(bool rows, int before);
    // The grid's first steps: parent, id, records of the sizes with their minimum, one pane in
    // use.
    void StartGrid(QWidget* parent, int id, int rows, int columns, QSize minPane);

    virtual void OnDrawSplitter(DC* dc, SplitType type, const QRect& rect);
    // The end of a bar drag (accepted or not); the new size is applied when accepted.
    virtual void StopTracking(bool accept);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    std::vector<RowColInfo> m_rowInfo, m_colInfo; // the maximum counts are their sizes
    int m_nRows = 0, m_nCols = 0;                 // in use: 1 .. maximum once created
    std::uint32_t m_style = 0;
    WindowClass m_dynamicClass;
    CreateContext m_dynamicContext; // the context a dynamic splitter was created with
    int m_activeRow = 0, m_activeCol = 0;

    // Drag tracking: the hit code being dragged (0 none) and the pointer's offset in the bar.
    int m_tracking = 0;
    QPoint m_trackOffset;
};

} // namespace platform::gui
