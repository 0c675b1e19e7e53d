#include "platform/gui/SplitterWnd.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>
#include <climits>

#include "platform/gui/Color.h"
#include "platform/gui/Document.h"
#include "platform/gui/View.h"

namespace platform::gui {

namespace {

constexpr int kMaxGrid = 16;

// One step of the rule over a record, in walk order; `first` is the record the walk starts
// with, `previous` the one walked before (it takes a too-small record's space).
void LayoutWalk(std::span<RowColInfo> info, int size, int gap, bool mirrored) {
    const int n = int(info.size());
    if (n == 0)
        return;
    auto at = [&](int step) -> RowColInfo& { return info[mirrored ? n - 1 - step : step]; };
    if (size < 0)
        size = 0;
    for (int i = 0; i < n - 1; ++i) {
        RowColInfo& r = at(i);
        if (r.nIdealSize < r.nMinSize)
            r.nIdealSize = 0; // too small to see
        r.nCurSize = r.nIdealSize;
    }
    at(n - 1).nCurSize = INT_MAX; // the last takes the rest
    for (int i = 0; i < n; ++i) {
        RowColInfo& r = at(i);
        if (size == 0) {
            r.nCurSize = 0;
            continue;
        }
        if (size < r.nMinSize && i != 0) {
            r.nCurSize = 0;
            at(i - 1).nCurSize += size + kSplitterBorder2;
            size = 0;
        } else if (r.nCurSize == 0) {
            // stays hidden; the first keeps its 0 too
        } else if (size < r.nCurSize) {
            r.nCurSize = size;
            size = 0;
        } else {
            size -= r.nCurSize;
        }
        if (i != n - 1) {
            if (size > gap) {
                size -= gap;
            } else {
                r.nCurSize += size;
                if (r.nCurSize > gap - kSplitterBorder2)
                    r.nCurSize -= gap - kSplitterBorder2;
                size = 0;
            }
        }
    }
}

// The row and the column a bar hit code moves; -1 where it moves none.
int HitRow(int hit) {
    return hit >= SplitterWnd::kIntersection ? (hit - SplitterWnd::kIntersection) / 16
           : hit < SplitterWnd::kColumnBar   ? hit - SplitterWnd::kRowBar
                                             : -1;
}
int HitColumn(int hit) {
    return hit >= SplitterWnd::kIntersection ? (hit - SplitterWnd::kIntersection) % 16
           : hit >= SplitterWnd::kColumnBar  ? hit - SplitterWnd::kColumnBar
                                             : -1;
}

} // namespace

void LayoutRowCol(std::span<RowColInfo> info, int size, int gap) {
    LayoutWalk(info, size, gap, false);
}

void LayoutRowColMirrored(std::span<RowColInfo> info, int size, int gap) {
    LayoutWalk(info, size, gap, true);
}

SplitterWnd::SplitterWnd(QWidget* parent) : Window(parent) {
    setMouseTracking(true);
}

SplitterWnd::~SplitterWnd() = default;

void SplitterWnd::StartGrid(QWidget* parent, int id, int rows, int columns, QSize minPane) {
    setParent(parent);
    SetDlgCtrlID(id);
    m_rowInfo.assign(std::size_t(rows), RowColInfo{minPane.height(), 0, 0});
    m_colInfo.assign(std::size_t(columns), RowColInfo{minPane.width(), 0, 0});
    m_nRows = m_nCols = 1;
}

bool SplitterWnd::CreateStatic(QWidget* parent, int rows, int columns, int id) {
    if (rows < 1 || rows > kMaxGrid || columns < 1 || columns > kMaxGrid)
        return false;
    StartGrid(parent, id, rows, columns, QSize(0, 0));
    m_nRows = rows;
    m_nCols = columns;
    m_style &= ~SPLS_DYNAMIC_SPLIT;
    show();
    return true;
}

bool SplitterWnd::CreateDynamic(QWidget* parent, int maxRows, int maxColumns, QSize minPane,
                                CreateContext* context, int id) {
    if (maxRows < 1 || maxRows > 2 || maxColumns < 1 || maxColumns > 2)
        return false;
    StartGrid(parent, id, maxRows, maxColumns, minPane);
    m_style |= SPLS_DYNAMIC_SPLIT;
    if (context) {
        m_dynamicContext = *context;
        if (!m_dynamicClass && context->newViewClass)
            m_dynamicClass = [make = context->newViewClass]() -> Window* { return make(); };
    }
    if (!CreateView(0, 0, m_dynamicClass, QSize(), context))
        return false;
    show();
    return true;
}

bool SplitterWnd::CreateEmpty(QWidget* parent, int maxRows, int maxColumns, QSize minPane,
                              bool dynamic, int id) {
    if (maxRows < 1 || maxRows > kMaxGrid || maxColumns < 1 || maxColumns > kMaxGrid)
        return false;
    StartGrid(parent, id, maxRows, maxColumns, minPane);
    m_style = dynamic ? (m_style | SPLS_DYNAMIC_SPLIT) : (m_style & ~SPLS_DYNAMIC_SPLIT);
    show();
    return true;
}

bool SplitterWnd::CreateView(int row, int col, const WindowClass& paneClass, QSize size,
                             CreateContext* context) {
    if (row < 0 || row >= GetMaxRowCount() || col < 0 || col >= GetMaxColumnCount() || !paneClass ||
        GetPane(row, col))
        return false;
    Window* pane = paneClass();
    if (!pane)
        return false;
    pane->setParent(this);
    pane->SetDlgCtrlID(IdFromRowCol(row, col));
    pane->setGeometry(0, 0, std::max(size.width(), 1), std::max(size.height(), 1));
    if (size.width() > 0)
        m_colInfo[std::size_t(col)].nIdealSize = size.width();
    if (size.height() > 0)
        m_rowInfo[std::size_t(row)].nIdealSize = size.height();
    CreateContext local = context ? *context : m_dynamicContext;
    if (!context) {
        // The class library's dynamic split: the new pane shows the active pane's document.
        if (auto* active = dynamic_cast<View*>(GetActivePane()); active && active->GetDocument())
            local.currentDoc = active->GetDocument();
    }
    if (auto* view = dynamic_cast<View*>(pane)) {
        if (local.currentDoc)
            view->SetDocument(local.currentDoc);
    } else if (auto* frame = dynamic_cast<FrameWnd*>(pane)) {
        if (!frame->OnCreateClient(local)) {
            delete pane;
            return false;
        }
    }
    pane->show();
    return true;
}

QWidget* SplitterWnd::GetPane(int row, int col) const {
    // Only its own children: a nested splitter's panes carry the same ids.
    const int id = IdFromRowCol(row, col);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (ControlId(w) == id)
            return w;
    return nullptr;
}

bool SplitterWnd::IsChildPane(const QWidget* window, int* row, int* col) const {
    if (!window || window->parentWidget() != this)
        return false;
    const int id = ControlId(window) - kFirstPaneId;
    if (id < 0 || id / 16 >= GetMaxRowCount() || id % 16 >= GetMaxColumnCount())
        return false;
    if (row)
        *row = id / 16;
    if (col)
        *col = id % 16;
    return true;
}

void SplitterWnd::SetRowInfo(int row, int ideal, int min) {
    if (row >= 0 && row < GetMaxRowCount())
        m_rowInfo[std::size_t(row)] = {min, ideal, m_rowInfo[std::size_t(row)].nCurSize};
}

void SplitterWnd::SetColumnInfo(int col, int ideal, int min) {
    if (col >= 0 && col < GetMaxColumnCount())
        m_colInfo[std::size_t(col)] = {min, ideal, m_colInfo[std::size_t(col)].nCurSize};
}

void SplitterWnd::SetActivePane(int row, int col) {
    m_activeRow = row;
    m_activeCol = col;
}

QWidget* SplitterWnd::GetActivePane(int* row, int* col) const {
    QWidget* pane = GetPane(m_activeRow, m_activeCol);
    int r = m_activeRow, c = m_activeCol;
    if (!pane) {
        pane = GetPane(0, 0);
        r = c = 0;
    }
    if (row)
        *row = r;
    if (col)
        *col = c;
    return pane;
}

bool SplitterWnd::SplitRow(int before) {
    return SplitLine(true, before);
}

bool SplitterWnd::SplitColumn(int before) {
    return SplitLine(false, before);
}

bool SplitterWnd::SplitLine(bool rows, int before) {
    int& count = rows ? m_nRows : m_nCols;
    std::vector<RowColInfo>& info = rows ? m_rowInfo : m_colInfo;
    const std::vector<RowColInfo>& across = rows ? m_colInfo : m_rowInfo;
    const int& acrossCount = rows ? m_nCols : m_nRows;
    if (count >= int(info.size()) || count < 1)
        return false;
    before -= rows ? m_cyBorder : m_cxBorder;
    const int fresh = count;
    const RowColInfo& old = info[std::size_t(fresh - 1)];
    const int size = old.nCurSize - before - (rows ? m_cySplitter : m_cxSplitter);
    if (before < old.nMinSize || size < old.nMinSize)
        return false; // too small to split
    ++count;
    auto cell = [&](int k) { return rows ? std::pair(fresh, k) : std::pair(k, fresh); };
    for (int k = 0; k < acrossCount; ++k) {
        const int other = across[std::size_t(k)].nCurSize;
        const auto [row, col] = cell(k);
        if (!CreateView(row, col, m_dynamicClass, rows ? QSize(other, size) : QSize(size, other),
                        nullptr)) {
            for (int made = 0; made < k; ++made) {
                const auto [r, c] = cell(made);
                delete GetPane(r, c);
            }
            --count;
            return false;
        }
    }
    info[std::size_t(fresh - 1)].nIdealSize = before;
    info[std::size_t(fresh)].nIdealSize = size;
    RecalcLayout();
    return true;
}

QRect SplitterWnd::GetInsideRect() const {
    return rect().adjusted(m_cxBorder, m_cyBorder, -m_cxBorder, -m_cyBorder);
}

void SplitterWnd::RecalcLayout() {
    LayoutStandard();
}

QRect SplitterWnd::PaneRect(QWidget* pane, QRect r) const {
    if (dynamic_cast<SplitterWnd*>(pane))
        r.adjust(-kSplitterBorder2, -kSplitterBorder2, kSplitterBorder2, kSplitterBorder2);
    return r;
}

void SplitterWnd::LayoutStandard() {
    if (m_nRows < 1 || m_nCols < 1)
        return;
    const QRect inside = GetInsideRect();
    LayoutRowCol(std::span(m_colInfo.data(), std::size_t(m_nCols)), inside.width(),
                 m_cxSplitterGap);
    LayoutRowCol(std::span(m_rowInfo.data(), std::size_t(m_nRows)), inside.height(),
                 m_cySplitterGap);
    PlaceCells();
}

void SplitterWnd::PlaceCells(const std::function<QRect(int row, int col, QRect cell)>& shape) {
    const QRect inside = GetInsideRect();
    std::vector<std::pair<QWidget*, QRect>> moves;
    int x = inside.left();
    for (int col = 0; col < m_nCols; ++col) {
        const int cx = m_colInfo[std::size_t(col)].nCurSize;
        int y = inside.top();
        for (int row = 0; row < m_nRows; ++row) {
            const int cy = m_rowInfo[std::size_t(row)].nCurSize;
            const QRect cell(x, y, cx, cy);
            if (QWidget* pane = GetPane(row, col))
                moves.emplace_back(pane, PaneRect(pane, shape ? shape(row, col, cell) : cell));
            y += cy + m_cySplitterGap;
        }
        x += cx + m_cxSplitterGap;
    }
    MovePanes(moves);
    update();
}

void SplitterWnd::MovePanes(const std::vector<std::pair<QWidget*, QRect>>& moves) {
    for (const auto& [pane, r] : moves) {
        const bool hidden = r.width() <= 0 || r.height() <= 0;
        if (!hidden && pane->geometry() != r)
            pane->setGeometry(r);
        if (hidden == pane->isVisibleTo(this))
            pane->setVisible(!hidden);
    }
}

QRect SplitterWnd::RowBarRect(int row) const {
    const QRect inside = GetInsideRect();
    int y = inside.top();
    for (int r = 0; r <= row && r < m_nRows; ++r)
        y += m_rowInfo[std::size_t(r)].nCurSize + (r < row ? m_cySplitterGap : 0);
    return QRect(inside.left(), y, inside.width(), m_cySplitterGap);
}

QRect SplitterWnd::ColumnBarRect(int col) const {
    const QRect inside = GetInsideRect();
    int x = inside.left();
    for (int c = 0; c <= col && c < m_nCols; ++c)
        x += m_colInfo[std::size_t(c)].nCurSize + (c < col ? m_cxSplitterGap : 0);
    return QRect(x, inside.top(), m_cxSplitterGap, inside.height());
}

int SplitterWnd::HitTest(const QPoint& point) const {
    int row = -1, col = -1;
    for (int r = 0; r + 1 < m_nRows; ++r)
        if (RowBarRect(r).contains(point))
            row = r;
    for (int c = 0; c + 1 < m_nCols; ++c)
        if (ColumnBarRect(c).contains(point))
            col = c;
    if (row >= 0 && col >= 0)
        return kIntersection + 16 * row + col;
    if (row >= 0)
        return kRowBar + row;
    if (col >= 0)
        return kColumnBar + col;
    return 0;
}

void SplitterWnd::OnDrawSplitter(DC* dc, SplitType type, const QRect& r) {
    if (!dc) {
        update(r);
        return;
    }
    if (type == splitBorder) {
        dc->FillSolidRect(QRect(r.left(), r.top(), r.width(), 1), GetSysColor(COLOR_BTNSHADOW));
        dc->FillSolidRect(QRect(r.left(), r.top(), 1, r.height()), GetSysColor(COLOR_BTNSHADOW));
        dc->FillSolidRect(QRect(r.left(), r.bottom(), r.width(), 1),
                          GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->FillSolidRect(QRect(r.right(), r.top(), 1, r.height()),
                          GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
}

void SplitterWnd::paintEvent(QPaintEvent* e) {
    DC dc(this);
    if (m_cxBorder > 0 || m_cyBorder > 0)
        OnDrawSplitter(&dc, splitBorder, rect());
    for (int r = 0; r + 1 < m_nRows; ++r)
        OnDrawSplitter(&dc, splitBar, RowBarRect(r));
    for (int c = 0; c + 1 < m_nCols; ++c)
        OnDrawSplitter(&dc, splitBar, ColumnBarRect(c));
    for (int r = 0; r + 1 < m_nRows; ++r)
        for (int c = 0; c + 1 < m_nCols; ++c)
            OnDrawSplitter(&dc, splitIntersection, RowBarRect(r).intersected(ColumnBarRect(c)));
    (void)e;
}

void SplitterWnd::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    RecalcLayout();
}

void SplitterWnd::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int hit = e->button() == Qt::LeftButton ? HitTest(p) : 0;
    if (!hit) {
        Window::mousePressEvent(e);
        return;
    }
    m_tracking = hit;
    const int row = HitRow(hit);
    const int col = HitColumn(hit);
    m_trackOffset = QPoint(col >= 0 ? p.x() - ColumnBarRect(col).left() : 0,
                           row >= 0 ? p.y() - RowBarRect(row).top() : 0);
    grabMouse();
}

void SplitterWnd::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (!m_tracking) {
        const int hit = HitTest(p);
        setCursor(hit >= kIntersection ? Qt::SizeAllCursor
                  : hit >= kColumnBar  ? Qt::SplitHCursor
                  : hit >= kRowBar     ? Qt::SplitVCursor
                                       : Qt::ArrowCursor);
        Window::mouseMoveEvent(e);
        return;
    }
    const int hit = m_tracking;
    const int row = HitRow(hit);
    const int col = HitColumn(hit);
    // The record above (left of) the bar takes the new edge.
    if (row >= 0) {
        int top = GetInsideRect().top();
        for (int r = 0; r < row; ++r)
            top += m_rowInfo[std::size_t(r)].nCurSize + m_cySplitterGap;
        m_rowInfo[std::size_t(row)].nIdealSize = std::max(0, p.y() - m_trackOffset.y() - top);
    }
    if (col >= 0) {
        int left = GetInsideRect().left();
        for (int c = 0; c < col; ++c)
            left += m_colInfo[std::size_t(c)].nCurSize + m_cxSplitterGap;
        m_colInfo[std::size_t(col)].nIdealSize = std::max(0, p.x() - m_trackOffset.x() - left);
    }
    RecalcLayout();
}

void SplitterWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (m_tracking && e->button() == Qt::LeftButton) {
        StopTracking(true);
        return;
    }
    Window::mouseReleaseEvent(e);
}

void SplitterWnd::StopTracking(bool accept) {
    if (!m_tracking)
        return;
    m_tracking = 0;
    releaseMouse();
    if (accept)
        RecalcLayout();
}

void SplitterWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    Window::mouseDoubleClickEvent(e);
}

} // namespace platform::gui
