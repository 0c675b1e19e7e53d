/*
 * Keeps a row of header items, draws them through the style, and lets the mouse resize, click or
 * carry them. An item's index is its place in m_items, while m_order lists indices by position on
 * screen; empty means index order. GetItemRect works out the geometry from both, and painting, hit
 * testing and dropping rely on it. A left press picks either an edge to track or an item to hold,
 * moves update that choice, and the release clears it before reporting through the callbacks.
 * Changes made by calls such as SetItem or SetOrderArray invoke none of them.
 */
#include "platform/gui/HeaderCtrl.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace platform::gui {

namespace {
constexpr int kEdgeGrip = 3;
// Sideways movement that turns a press into a carry (the platform's drag distance).
constexpr int kDragDistance = 4;
} // namespace

HeaderCtrl::HeaderCtrl(QWidget* parent) : Window(parent) {
    // Without tracking, moves arrive only while a button is down and the resize cursor would not
    // show on hover.
    setMouseTracking(true);
}

int HeaderCtrl::InsertItem(int index, const HeaderItem& item) {
    index = std::clamp(index, 0, int(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    // An old order would no longer match the item count, so inserting returns the row to index
    // order.
    m_order.clear();
    update();
    return index;
}

bool HeaderCtrl::DeleteItem(int index) {
    if (index < 0 || index >= int(m_items.size()))
        return false;
    m_items.erase(m_items.begin() + index);
    m_order.clear();
    update();
    return true;
}

std::vector<int> HeaderCtrl::GetOrderArray() const {
    if (!m_order.empty())
        return m_order;
    std::vector<int> order(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return order;
}

bool HeaderCtrl::SetOrderArray(const std::vector<int>& order) {
    if (order.size() != m_items.size())
        return false;
    // Only a permutation passes: with three items {2, 0, 1} draws item 2 first, while {0, 0, 1} is
    // refused and the old order stays.
    std::vector<bool> seen(order.size(), false);
    for (int i : order) {
        if (i < 0 || i >= int(order.size()) || seen[std::size_t(i)])
            return false;
        seen[std::size_t(i)] = true;
    }
    m_order = order;
    update();
    return true;
}

bool HeaderCtrl::GetItem(int index, HeaderItem& out) const {
    if (index < 0 || index >= int(m_items.size()))
        return false;
    out = m_items[std::size_t(index)];
    return true;
}

bool HeaderCtrl::SetItem(int index, const HeaderItem& item) {
    if (index < 0 || index >= int(m_items.size()))
        return false;
    m_items[std::size_t(index)] = item;
    update();
    return true;
}

QRect HeaderCtrl::GetItemRect(int index) const {
    if (index < 0 || index >= int(m_items.size()))
        return {};
    int x = 0;
    for (int i : GetOrderArray()) {
        if (i == index)
            break;
        x += std::max(0, m_items[std::size_t(i)].width);
    }
    QRect r(x, 0, std::max(0, m_items[std::size_t(index)].width), height());
    // Mirrored for right-to-left: in a control 200 wide, a first item of width 50 covers 0..49 and
    // is moved to left 150.
    if (layoutDirection() == Qt::RightToLeft)
        r.moveLeft(width() - r.right() - 1);
    return r;
}

// Hidden items have empty rectangles, so they are never hit.
int HeaderCtrl::HitTest(const QPoint& p) const {
    for (int i = 0; i < int(m_items.size()); ++i)
        if (GetItemRect(i).contains(p))
            return i;
    return -1;
}

int HeaderCtrl::EdgeAt(const QPoint& p) const {
    if (p.y() < 0 || p.y() >= height())
        return -1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A hidden (zero-width) item shares its edge with a shown one: only shown items offer
    // theirs, the nearest when two lie within the grip.
    int best = -1, bestDistance = kEdgeGrip + 1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[std::size_t(i)].width <= 0)
            continue;
        const QRect r = GetItemRect(i);
        // The trailing edge is the right one, or the left in right-to-left; an edge at 50 is
        // gripped from 47 to 53.
        const int distance = std::abs(p.x() - (rtl ? r.left() : r.right() + 1));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QSize HeaderCtrl::sizeHint() const {
    int w = 0;
    for (const HeaderItem& i : m_items)
        w += std::max(0, i.width);
    return QSize(w, fontMetrics().height() + 6);
}

void HeaderCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < int(m_items.size()); ++i) {
        QFont itemFont = font();
        if (onItemPrePaint)
            onItemPrePaint(i, itemFont);
        p.setFont(itemFont);
        QStyleOptionHeader opt;
        opt.initFrom(this);
        // Must follow initFrom, which sets the control's own metrics and rectangle.
        opt.fontMetrics = QFontMetrics(itemFont);
        opt.rect = GetItemRect(i);
        opt.text = QString::fromStdString(m_items[std::size_t(i)].text);
        opt.textAlignment = Qt::AlignCenter;
        if (i == m_pressed)
            opt.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
}

void HeaderCtrl::mousePressEvent(QMouseEvent* e) {
    m_mouse = e->position().toPoint();
    if (e->button() != Qt::LeftButton)
        return Window::mousePressEvent(e);
    m_buttonDown = true;
    // Edges come first, as the grip reaches into the items on both sides.
    m_tracking = EdgeAt(m_mouse);
    if (m_tracking >= 0) {
        m_trackStartX = m_mouse.x();
        m_trackStartWidth = m_items[std::size_t(m_tracking)].width;
    } else {
        m_pressed = HitTest(m_mouse);
        m_pressX = m_mouse.x();
        m_dragging = false;
    }
    update();
}

void HeaderCtrl::mouseMoveEvent(QMouseEvent* e) {
    m_mouse = e->position().toPoint();
    if (m_tracking >= 0) {
        int dx = m_mouse.x() - m_trackStartX;
        if (layoutDirection() == Qt::RightToLeft)
            dx = -dx;
        // Measured from the width at the press, not at the last move: from 50, a pull of -60 gives
        // 0 and easing back to -40 gives 10.
        int w = std::max(0, m_trackStartWidth + dx);
        m_items[std::size_t(m_tracking)].width = w;
        if (onTrack)
            onTrack(m_tracking, w);
        update();
        return;
    }
    // Once set, the carry lasts until release, so returning to the start no longer counts as a
    // click.
    if (m_buttonDown && m_dragDrop && m_pressed >= 0 &&
        std::abs(m_mouse.x() - m_pressX) >= kDragDistance)
        m_dragging = true;
    if (m_buttonDown)
        update(); // the pressed look follows the item under the mouse
    setCursor(EdgeAt(m_mouse) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void HeaderCtrl::mouseReleaseEvent(QMouseEvent* e) {
    m_mouse = e->position().toPoint();
    if (e->button() != Qt::LeftButton)
        return Window::mouseReleaseEvent(e);
    // Copied and reset before the callbacks run, so these find the control idle.
    const int pressed = m_pressed;
    const int tracked = m_tracking;
    const bool carried = m_dragging;
    m_buttonDown = false;
    m_pressed = -1;
    m_tracking = -1;
    m_dragging = false;
    if (carried) {
        CarryTo(pressed, m_mouse);
    } else if (pressed >= 0 && HitTest(m_mouse) == pressed && onItemClick) {
        onItemClick(pressed);
    }
    if (tracked >= 0 && onEndTrack)
        onEndTrack(tracked, m_items[std::size_t(tracked)].width);
    update();
}

void HeaderCtrl::CarryTo(int index, const QPoint& p) {
    std::vector<int> order = GetOrderArray();
    const auto from = std::find(order.begin(), order.end(), index);
    if (from == order.end())
        return;
    // The position released over; past the last item the last, before the first the first.
    int target = int(order.size()) - 1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int pos = 0; pos < int(order.size()); ++pos) {
        const QRect r = GetItemRect(order[std::size_t(pos)]);
        if (rtl ? p.x() >= r.left() : p.x() <= r.right()) {
            target = pos;
            break;
        }
    }
    // Taken before the erase, which invalidates the iterator.
    const int source = int(from - order.begin());
    if (target == source)
        return;
    order.erase(from);
    // The item takes the target position itself: carrying item 0 to position 2 in {0, 1, 2, 3}
    // leaves {1, 2, 3}, then gives {1, 2, 0, 3}.
    order.insert(order.begin() + target, index);
    m_order = order;
    update();
    if (onOrderChanged)
        onOrderChanged(order);
}

} // namespace platform::gui
