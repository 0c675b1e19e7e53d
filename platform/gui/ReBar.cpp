/*
 * Arranges bands, each holding one child widget, into rows that wrap at the bar's width, and keeps
 * the children placed to match. Changes to the bands end in RecalcLayout, which takes the row
 * split from BandRows and the shared height from RowHeight, then stores a rectangle per band and
 * moves its child. Resizes and layout requests run the same pass, so m_laying guards it against
 * re-entry. Stored rectangles run left to right; mirroring happens only when a child is placed or
 * BandRect answers.
 */
#include "platform/gui/ReBar.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace platform::gui {

ReBarCtrl::ReBarCtrl(QWidget* parent, std::uint32_t style)
    : Window(parent), m_background(palette().window().color()), m_style(style) {
    // The direction is read once, at construction; switching the current module later does not
    // turn an existing bar from here.
    setLayoutDirection(Resources::CurrentLayoutDirection());
}

ReBarCtrl::~ReBarCtrl() = default;

bool ReBarCtrl::InsertBand(int index, const REBARBANDINFO& band) {
    if (!band.hwndChild)
        return false;
    Band b;
    // The whole structure is stored whatever fMask says, unlike SetBandInfo, which copies only the
    // masked fields.
    b.info = band;
    b.child = band.hwndChild;
    // Qt hides a widget when it is given a new parent, so the child has to be shown again below
    // unless the band starts hidden.
    if (b.child->parentWidget() != this)
        b.child->setParent(this);
    if (!(band.fStyle & RBBS_HIDDEN))
        b.child->show();
    if (index < 0 || index > GetBandCount())
        index = GetBandCount();
    m_bands.insert(m_bands.begin() + index, std::move(b));
    RecalcLayout();
    return true;
}

bool ReBarCtrl::AddBar(QWidget* bar, std::uint32_t style) {
    if (!bar)
        return false;
    REBARBANDINFO info;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    info.fStyle = style;
    info.hwndChild = bar;
    // A widget with neither a layout nor a hint of its own reports an invalid size, so its present
    // size is used instead.
    const QSize hint = bar->sizeHint().isValid() ? bar->sizeHint() : bar->size();
    info.cxMinChild = hint.width();
    info.cyMinChild = hint.height();
    info.cx = hint.width();
    return InsertBand(-1, info);
}

bool ReBarCtrl::GetBandInfo(int index, REBARBANDINFO& out) const {
    if (index < 0 || index >= GetBandCount())
        return false;
    const Band& b = m_bands[std::size_t(index)];
    const std::uint32_t mask = out.fMask;
    if (mask & RBBIM_STYLE)
        out.fStyle = b.info.fStyle;
    if (mask & RBBIM_COLORS)
        out.clrBack = b.info.clrBack;
    if (mask & RBBIM_TEXT)
        out.text = b.info.text;
    if (mask & RBBIM_CHILD)
        out.hwndChild = b.child.data();
    if (mask & RBBIM_CHILDSIZE) {
        out.cxMinChild = b.info.cxMinChild;
        out.cyMinChild = b.info.cyMinChild;
    }
    // After a layout this is the width on screen, which can exceed the requested cx: a lone band
    // with cx 100 in a bar 400 wide reports 400. A band without a rectangle reports the requested
    // value.
    if (mask & RBBIM_SIZE)
        out.cx = b.rect.width() > 0 ? b.rect.width() : b.info.cx;
    if (mask & RBBIM_ID)
        out.wID = b.info.wID;
    return true;
}

bool ReBarCtrl::SetBandInfo(int index, const REBARBANDINFO& in) {
    if (index < 0 || index >= GetBandCount())
        return false;
    Band& b = m_bands[std::size_t(index)];
    if (in.fMask & RBBIM_STYLE)
        b.info.fStyle = in.fStyle;
    if (in.fMask & RBBIM_COLORS)
        b.info.clrBack = in.clrBack;
    if (in.fMask & RBBIM_TEXT)
        b.info.text = in.text;
    // A null child is ignored even with the bit set, so a band cannot be emptied this way.
    if ((in.fMask & RBBIM_CHILD) && in.hwndChild) {
        b.child = in.hwndChild;
        b.child->setParent(this);
        b.child->show();
    }
    if (in.fMask & RBBIM_CHILDSIZE) {
        b.info.cxMinChild = in.cxMinChild;
        b.info.cyMinChild = in.cyMinChild;
    }
    if (in.fMask & RBBIM_SIZE)
        b.info.cx = in.cx;
    if (in.fMask & RBBIM_ID)
        b.info.wID = in.wID;
    RecalcLayout();
    return true;
}

bool ReBarCtrl::ShowBand(int index, bool show) {
    if (index < 0 || index >= GetBandCount())
        return false;
    Band& b = m_bands[std::size_t(index)];
    // Hiding needs no call on the child here: BandRows gives a hidden band -1 and RecalcLayout
    // then hides its child.
    b.info.fStyle = show ? (b.info.fStyle & ~RBBS_HIDDEN) : (b.info.fStyle | RBBS_HIDDEN);
    if (show && b.child)
        b.child->show();
    RecalcLayout();
    return true;
}

bool ReBarCtrl::DeleteBand(int index) {
    if (index < 0 || index >= GetBandCount())
        return false;
    // Copied out first because erase destroys the band; the QPointer is null if the widget is
    // already gone.
    QPointer<QWidget> child = m_bands[std::size_t(index)].child;
    m_bands.erase(m_bands.begin() + index);
    if (child)
        child->hide();
    RecalcLayout();
    return true;
}

int ReBarCtrl::RowHeight() const {
    int h = 0;
    for (const Band& b : m_bands)
        if (!(b.info.fStyle & RBBS_HIDDEN) && b.child)
            h = std::max(h, std::max(b.info.cyMinChild, b.child->sizeHint().height()));
    return h;
}

std::vector<int> ReBarCtrl::BandRows(int width, int* rows) const {
    std::vector<int> row(m_bands.size(), -1);
    int x = 0, current = 0, seen = 0;
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        const Band& b = m_bands[i];
        if ((b.info.fStyle & RBBS_HIDDEN) || !b.child)
            continue;
        const int w = std::max(b.info.cx, b.info.cxMinChild);
        // The x > 0 test lets a band wider than the bar have a row to itself without leaving an
        // empty row before it. At width 300, bands of 120, 150 and 100 give rows 0, 0 and 1, since
        // 270 + 100 exceeds 300. A width of zero or less puts everything in one row.
        if (x > 0 && width > 0 && x + w > width) {
            ++current;
            x = 0;
        }
        row[i] = current;
        x += w;
        ++seen;
    }
    if (rows)
        *rows = seen ? current + 1 : 0;
    return row;
}

int ReBarCtrl::GetBarHeight() const {
    int rows = 0;
    BandRows(width(), &rows);
    return RowHeight() * std::max(rows, 1);
}

// The width is that of all bands in a single row, while the height follows the wrapping at the
// present width.
QSize ReBarCtrl::sizeHint() const {
    int w = 0;
    for (const Band& b : m_bands)
        if (!(b.info.fStyle & RBBS_HIDDEN))
            w += std::max(b.info.cx, b.info.cxMinChild);
    return QSize(w, GetBarHeight());
}

void ReBarCtrl::RecalcLayout() {
    if (m_laying)
        return;
    // The resize below can deliver resizeEvent at once, which calls back into this method; the
    // flag turns that inner call away.
    m_laying = true;
    const int h = RowHeight();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const std::vector<int> rows = BandRows(width());
    int x = 0, row = 0;
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        Band& b = m_bands[i];
        if (rows[i] < 0) {
            b.rect = QRect();
            if (b.child)
                b.child->hide();
            continue;
        }
        if (rows[i] != row) {
            row = rows[i];
            x = 0;
        }
        // Bands that are not shown are skipped in the look ahead, so a hidden one at the end does
        // not stop its neighbour from stretching. With width 300 and bands of 120 and 150, the
        // second becomes 180 wide.
        bool lastInRow = true;
        for (std::size_t j = i + 1; j < m_bands.size(); ++j)
            if (rows[j] >= 0) {
                lastInRow = rows[j] != rows[i];
                break;
            }
        int w = std::max(b.info.cx, b.info.cxMinChild);
        if (lastInRow)
            w = std::max(w, width() - x); // the last band of a row takes the rest
        b.rect = QRect(x, rows[i] * h, w, h);
        x += w;
        QRect r = b.rect;
        // QRect::right() is the last column inside, hence the -1: in a bar 300 wide, a band at 0
        // to 99 moves to 200 to 299.
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        // The child keeps its own width at the band's leading edge.
        const int cw = std::min(std::max(b.child->sizeHint().width(), 1), r.width());
        b.child->setGeometry(QRect(rtl ? r.right() - cw + 1 : r.left(), r.top(), cw, h));
        b.child->show();
    }
    const int total = GetBarHeight();
    // With no band shown the total is 0, and the bar keeps its height instead of collapsing.
    if ((m_style & RBS_AUTOSIZE) && height() != total && total > 0)
        resize(width(), total);
    updateGeometry();
    update();
    m_laying = false;
}

QRect ReBarCtrl::BandRect(int index) const {
    if (index < 0 || index >= GetBandCount())
        return {};
    QRect r = m_bands[std::size_t(index)].rect;
    // A band that is not laid out keeps its null rectangle, which contains no point, so
    // HitTestBand passes over it.
    if (!r.isNull() && layoutDirection() == Qt::RightToLeft)
        r.moveLeft(width() - r.right() - 1);
    return r;
}

int ReBarCtrl::HitTestBand(QPoint p) const {
    for (int i = 0; i < GetBandCount(); ++i)
        if (BandRect(i).contains(p))
            return i;
    return -1;
}

void ReBarCtrl::SetBkColor(const QColor& colour) {
    m_background = colour;
    update();
}

void ReBarCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void ReBarCtrl::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    RecalcLayout();
}

bool ReBarCtrl::event(QEvent* e) {
    // A band's child whose size hint changed asks its parent, the rebar, for a layout.
    if (e->type() == QEvent::LayoutRequest)
        RecalcLayout();
    return Window::event(e);
}

} // namespace platform::gui
