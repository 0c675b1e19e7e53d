#include "workstation/views/TSplitter.h"

#include <QMouseEvent>

#include <algorithm>
#include <string>

#include "platform/gui/Color.h"
#include "workstation/views/SplitFrm.h"

namespace olbem {

using platform::gui::CreateContext;
using platform::gui::DC;
using platform::gui::GetSysColor;
using platform::gui::RowColInfo;
using platform::gui::Window;
using platform::gui::WindowClass;

namespace {

constexpr int kMaxGrid = 16, kMinSize = -1, kMaxSize = 32767;

std::int32_t CheckedSize(platform::Archive& ar, const char* what) {
    const std::int32_t v = ar.ReadLong();
    if (v < kMinSize || v > kMaxSize)
        throw platform::ArchiveError(std::string("split layout: ") + what + " " +
                                     std::to_string(v) + " out of range");
    return v;
}

std::int32_t CheckedCount(platform::Archive& ar, int low, int high, const char* what) {
    const std::int32_t v = ar.ReadLong();
    if (v < low || v > high)
        throw platform::ArchiveError(std::string("split layout: ") + what + " " +
                                     std::to_string(v) + " out of range");
    return v;
}

} // namespace

TSplitter::TSplitter(QWidget* parent) : SplitterWnd(parent) {}

void TSplitter::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(m_nRows);
        ar.WriteLong(m_nCols);
        ar.WriteLong(GetMaxRowCount());
        ar.WriteLong(GetMaxColumnCount());
        // Each record's current size is what its pane shows plus the fixed offsets the layout
        // takes off, so a saved window reopens at the same sizes, save after save.
        for (const RowColInfo& r : m_rowInfo) {
            ar.WriteLong(r.nMinSize);
            ar.WriteLong(r.nCurSize);
            ar.WriteLong(r.nCurSize);
        }
        for (const RowColInfo& c : m_colInfo) {
            ar.WriteLong(c.nMinSize);
            ar.WriteLong(c.nCurSize);
            ar.WriteLong(c.nCurSize);
        }
        return;
    }
    // Read whole before anything changes, so a bad layout leaves the splitter as it was.
    const int rows = CheckedCount(ar, 1, kMaxGrid, "rows in use");
    const int cols = CheckedCount(ar, 1, kMaxGrid, "columns in use");
    const int maxRows = CheckedCount(ar, 1, kMaxGrid, "maximum rows");
    const int maxCols = CheckedCount(ar, 1, kMaxGrid, "maximum columns");
    if (rows > maxRows || cols > maxCols)
        throw platform::ArchiveError("split layout: more rows or columns in use than held");
    auto rowInfo = std::vector<RowColInfo>(std::size_t(maxRows));
    auto colInfo = std::vector<RowColInfo>(std::size_t(maxCols));
    for (auto* records : {&rowInfo, &colInfo})
        for (RowColInfo& r : *records) {
            r.nMinSize = CheckedSize(ar, "minimum");
            r.nIdealSize = CheckedSize(ar, "ideal size");
            r.nCurSize = CheckedSize(ar, "current size");
        }
    m_nRows = rows;
    m_nCols = cols;
    m_rowInfo = std::move(rowInfo);
    m_colInfo = std::move(colInfo);
}

void TSplitter::SetThinBars(bool on) {
    if (!on)
        return;
    m_cxSplitter = m_cySplitter = 3;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 3;
    m_cxBorder = m_cyBorder = 0;
}

void TSplitter::LayoutPanes(bool reverse) {
    if (m_nRows < 1 || m_nCols < 1)
        return;
    if (!reverse && !IsThin()) {
        LayoutStandard();
        return;
    }
    const QRect inside = GetInsideRect();
    platform::gui::LayoutRowCol(std::span(m_colInfo.data(), std::size_t(m_nCols)), inside.width(),
                                m_cxSplitterGap);
    auto rows = std::span(m_rowInfo.data(), std::size_t(m_nRows));
    if (reverse)
        platform::gui::LayoutRowColMirrored(rows, inside.height(), m_cySplitterGap);
    else
        platform::gui::LayoutRowCol(rows, inside.height(), m_cySplitterGap);

    const bool byRows = m_nRows > m_nCols;
    // The bar's shadow lines sit inside the neighbouring pane's cell.
    PlaceCells([byRows](int row, int col, QRect r) {
        if (byRows)
            return row > 0 ? r.adjusted(0, 3, 0, 0) : r.adjusted(0, 0, 0, -1);
        return col > 0 ? r.adjusted(3, 0, 0, 0) : r.adjusted(0, 0, -1, 0);
    });
}

Window* TSplitter::SplitRowWithView(const WindowClass& paneClass, int height) {
    SetDynamicViewClass(paneClass);
    if (m_nRows >= 1 && m_rowInfo[0].nCurSize <= 0)
        LayoutPanes(false);
    const int first = m_rowInfo[std::size_t(m_nRows - 1)].nCurSize - height - m_cySplitter;
    if (!SplitRow(first + m_cyBorder))
        return nullptr;
    auto* pane = dynamic_cast<Window*>(GetPane(m_nRows - 1, 0));
    if (auto* nested = dynamic_cast<SplitFrm*>(pane)) {
        LayoutPanes(false);
        return dynamic_cast<Window*>(nested->GetPane(0, 0));
    }
    return pane;
}

Window* TSplitter::SplitColumnWithView(const WindowClass& paneClass, int width) {
    SetDynamicViewClass(paneClass);
    if (m_nCols >= 1 && m_colInfo[0].nCurSize <= 0)
        LayoutPanes(false);
    const int first = m_colInfo[std::size_t(m_nCols - 1)].nCurSize - width - m_cxSplitter;
    if (!SplitColumn(first + m_cxBorder))
        return nullptr;
    auto* pane = dynamic_cast<Window*>(GetPane(0, m_nCols - 1));
    if (auto* nested = dynamic_cast<SplitFrm*>(pane)) {
        LayoutPanes(false);
        return dynamic_cast<Window*>(nested->GetPane(0, 0));
    }
    return pane;
}

void TSplitter::CopyLayout(const TSplitter& other) {
    if (other.m_rowInfo.size() != m_rowInfo.size())
        m_rowInfo.assign(other.m_rowInfo.size(), RowColInfo{});
    if (other.m_colInfo.size() != m_colInfo.size())
        m_colInfo.assign(other.m_colInfo.size(), RowColInfo{});
    m_nRows = other.m_nRows;
    m_nCols = other.m_nCols;
    m_rowInfo = other.m_rowInfo;
    m_colInfo = other.m_colInfo;
    for (auto* records : {&m_rowInfo, &m_colInfo})
        for (RowColInfo& r : *records)
            r.nIdealSize = r.nCurSize;
}

int TSplitter::SwapPanes() {
    const bool byRows = m_nRows > m_nCols;
    QWidget* first = GetPane(0, 0);
    QWidget* second = byRows ? GetPane(1, 0) : GetPane(0, 1);
    auto& records = byRows ? m_rowInfo : m_colInfo;
    if (!first || !second || records.size() < 2)
        return 1;
    const int firstId = platform::gui::ControlId(first);
    const int secondId = platform::gui::ControlId(second);
    platform::gui::SetControlId(first, 1000);
    platform::gui::SetControlId(second, firstId);
    platform::gui::SetControlId(first, secondId);
    std::swap(records[0], records[1]);
    records[0].nIdealSize = records[0].nCurSize;
    return 1;
}

QWidget* TSplitter::PlacePane(int row, int column, QWidget* window, CreateContext* context) {
    if (!window || row < 0 || column < 0 || row >= GetMaxRowCount() ||
        column >= GetMaxColumnCount())
        return nullptr;
    m_nRows = std::max(m_nRows, row + 1);
    m_nCols = std::max(m_nCols, column + 1);
    QWidget* previous = GetPane(row, column);
    if (previous == window)
        return nullptr;
    if (previous) {
        previous->hide();
        previous->setParent(nullptr);
    }
    const int id = IdFromRowCol(row, column);
    if (window->parentWidget()) {
        window->setParent(this);
        platform::gui::SetControlId(window, id);
        window->show();
        return previous;
    }
    window->setParent(this);
    platform::gui::SetControlId(window, id);
    window->setGeometry(0, 0, 10, 10);
    if (context) {
        if (auto* view = dynamic_cast<platform::gui::View*>(window)) {
            if (context->currentDoc && !view->GetDocument())
                view->SetDocument(context->currentDoc);
        } else if (auto* frame = dynamic_cast<platform::gui::FrameWnd*>(window)) {
            if (!frame->OnCreateClient(*context)) {
                window->setParent(nullptr);
                if (previous) {
                    previous->setParent(this);
                    platform::gui::SetControlId(previous, id);
                    previous->show();
                }
                return nullptr;
            }
        }
    }
    window->show();
    return previous;
}

Window* TSplitter::SplitPaneRight(QWidget* pane, const WindowClass& cls, CreateContext* context) {
    return SplitPane(pane, cls, context, true);
}

Window* TSplitter::SplitPaneDown(QWidget* pane, const WindowClass& cls, CreateContext* context) {
    return SplitPane(pane, cls, context, false);
}

Window* TSplitter::SplitPane(QWidget* pane, const WindowClass& cls, CreateContext* context,
                             bool right) {
    int row = 0, col = 0;
    if (!IsChildPane(pane, &row, &col) || !cls)
        return nullptr;
    if (m_nRows == 1 && m_nCols == 1)
        return right ? SplitColumnWithView(cls, 100) : SplitRowWithView(cls, 100);
    // A nested frame takes the pane's place and holds it in its first cell; no scratch
    // splitter is needed for that.
    auto* nested = new SplitFrm;
    const QRect cell = pane->geometry();
    const int id = platform::gui::ControlId(pane);
    nested->hide();
    if (!nested->CreateAround(this, pane, context)) {
        delete nested;
        return nullptr;
    }
    platform::gui::SetControlId(nested, id);
    nested->setGeometry(cell);
    nested->Relayout();
    nested->show();
    pane->show();
    Window* fresh = right ? nested->SplitRight(cls, 100) : nested->SplitDown(cls, 100);
    LayoutPanes(false);
    return fresh;
}

void TSplitter::OnDrawSplitter(DC* dc, SplitType type, const QRect& rect) {
    if (!dc || !IsThin() || type == splitBox || type == splitIntersection) {
        SplitterWnd::OnDrawSplitter(dc, type, rect);
        return;
    }
    if (type == splitBorder)
        return;
    const auto face = GetSysColor(platform::gui::COLOR_BTNFACE);
    const auto shadow = GetSysColor(platform::gui::COLOR_BTNSHADOW);
    const auto frame = GetSysColor(platform::gui::COLOR_WINDOWFRAME);
    if (m_nRows > m_nCols) {
        const QRect r = rect.adjusted(0, -1, 0, 1);
        dc->FillSolidRect(r, dc->GetBkColor());
        dc->FillSolidRect(QRect(r.left(), r.top(), r.width(), 1), face);
        dc->FillSolidRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
        dc->FillSolidRect(QRect(r.left(), r.bottom() + 1, r.width(), 1), frame);
        dc->FillSolidRect(r.adjusted(1, 1, -1, -1).translated(0, 1), face);
    } else {
        const QRect r = rect.adjusted(-1, 0, 1, 0);
        dc->FillSolidRect(r, dc->GetBkColor());
        dc->FillSolidRect(QRect(r.left(), r.top(), 1, r.height()), face);
        dc->FillSolidRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
        dc->FillSolidRect(QRect(r.right() + 1, r.top(), 2, r.height()), frame);
        dc->FillSolidRect(r.adjusted(1, 1, -1, -1), face);
    }
}

void TSplitter::mouseReleaseEvent(QMouseEvent* e) {
    // A dynamic splitter counts as static once a bar was let go.
    if (e->button() == Qt::LeftButton && (m_style & SPLS_DYNAMIC_SPLIT))
        ModifySplitterStyle(SPLS_DYNAMIC_SPLIT, 0);
    SplitterWnd::mouseReleaseEvent(e);
}

void TSplitter::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept(); // no pane goes by a double click on a bar
}

} // namespace olbem
