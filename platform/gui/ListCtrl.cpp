/*
 * Keeps rows of sub-item texts and the columns they stand in, and paints them under a header that
 * scrolls sideways with them. Column widths and order are held twice, in the list and in the
 * header: column calls push them to the header, and the header's callbacks bring the user's drags
 * back. Changes to rows, columns or size go through UpdateScrollBars, which sets the scroll ranges
 * and places the header; the scroll bar values are then the base of drawing and hit testing.
 * Positions are worked out as logical x from the leading edge and turned into viewport x by
 * PhysicalRect, which also mirrors right-to-left lists. Mouse and key input ends in SetItemState,
 * which repaints and reports a row when its state really changes.
 */
#include "platform/gui/ListCtrl.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QShowEvent>

namespace platform::gui {

// The order matters: SetHeaderCtrl parents the header to m_headerHost and lays it out around the
// viewport, so both must exist before it runs.
ListCtrl::ListCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    m_surface = new Window;
    setViewport(m_surface);
    m_surface->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent and DrawItem together must
    // fill every pixel of the region.
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    // The host is a child of the list, not of the viewport, and cuts off the parts of the wider
    // header that are scrolled out of sight.
    m_headerHost = new QWidget(this);
    SetHeaderCtrl(new HeaderCtrl);
    m_itemHeight = fontMetrics().height() + 4;
    setFocusPolicy(Qt::StrongFocus);
}

// The header goes with m_headerHost, and the host and the viewport go with the list, through Qt's
// parent ownership.
ListCtrl::~ListCtrl() = default;

// Takes ownership. The header must not be null and must not be the current one, which is deleted
// first.
void ListCtrl::SetHeaderCtrl(HeaderCtrl* header) {
    delete m_header;
    m_header = header;
    m_header->setParent(m_headerHost);
    // A header made apart from the list carries the direction of its own making; it must run
    // the way the rows do, or the headings sit over the wrong columns.
    m_header->setLayoutDirection(layoutDirection());
    m_header->setFont(font());
    m_header->onItemClick = [this](int index) { OnColumnClick(index); };
    m_header->onTrack = [this](int index, int width) {
        // The header has already changed its own item, so the width is just copied here, without a
        // SetItem back to it.
        m_columns[std::size_t(index)].width = width;
        UpdateScrollBars();
        viewport()->update();
    };
    m_header->onEndTrack = [this](int index, int width) { OnHeaderEndTrack(index, width); };
    m_header->onOrderChanged = [this](const std::vector<int>& order) {
        // Stored before the notification, so an override of OnColumnOrderChanged already reads the
        // new order.
        m_order = order;
        viewport()->update();
        OnColumnOrderChanged();
    };
    SyncHeader();
    // Qt hides a widget when its parent is set, so it has to be shown again.
    m_header->show();
    LayoutChildren();
}

// Rebuilds the header's items from m_columns. The order goes in last because inserting an item
// resets it.
void ListCtrl::SyncHeader() {
    while (m_header->GetItemCount() > 0)
        m_header->DeleteItem(0);
    for (const ListColumn& c : m_columns)
        m_header->InsertItem(m_header->GetItemCount(), HeaderItem{c.text, c.width});
    m_header->SetOrderArray(m_order);
}

// InsertColumn stores a width as given, so a negative one counts as 0 here. The loops that add up
// widths in display order clamp the same way, which keeps their sums equal to this total.
int ListCtrl::TotalWidth() const {
    int w = 0;
    for (const ListColumn& c : m_columns)
        w += std::max(0, c.width);
    return w;
}

// Keeps a strip of the header's height free above the viewport and puts the host there. The header
// is made at least as wide as the columns and the viewport, plus the scrolled distance, so it
// fills the strip at any scroll position.
void ListCtrl::LayoutChildren() {
    const int h = m_header->sizeHint().height();
    setViewportMargins(0, h, 0, 0);
    const QRect vp = viewport()->geometry();
    m_headerHost->setGeometry(vp.left(), vp.top() - h, vp.width(), h);
    const int scroll = horizontalScrollBar()->value();
    const int w = std::max(TotalWidth(), vp.width()) + scroll;
    // With a viewport of 200, columns of 300 and a scroll of 40, w is 340. Left to right the
    // header starts at -40; right to left it starts at -100 and ends at 240, so 40 pixels are
    // hidden on the right, where its first item lies.
    m_header->setGeometry(IsRightToLeft() ? vp.width() - w + scroll : -scroll, 0, w, h);
}

// The vertical bar counts rows and the horizontal one pixels. With 100 rows and 10 to a page the
// range is 0 to 90, so the last position shows rows 90 to 99.
void ListCtrl::UpdateScrollBars() {
    const int rows = std::max(0, GetItemCount() - GetCountPerPage());
    verticalScrollBar()->setRange(0, rows);
    verticalScrollBar()->setPageStep(std::max(1, GetCountPerPage()));
    horizontalScrollBar()->setRange(0, std::max(0, TotalWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    // Comes last because a smaller range can pull the scroll value back, and the header is placed
    // by that value.
    LayoutChildren();
}

void ListCtrl::ColumnsChanged() {
    // The old order may name a column that is gone or miss a new one, so it is reset before
    // SyncHeader hands it to the header.
    m_order.clear();
    for (int i = 0; i < GetColumnCount(); ++i)
        m_order.push_back(i);
    SyncHeader();
    UpdateScrollBars();
    viewport()->update();
}

// An index out of range is clamped, and the index really used is returned.
int ListCtrl::InsertColumn(int index, const ListColumn& column) {
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, column);
    // Texts from the new column on move up by one: A, B with a column inserted at 1 becomes A,
    // empty, B. A row that holds just A stays as it is, since missing texts read as empty.
    for (Item& it : m_items)
        if (int(it.texts.size()) > index)
            it.texts.insert(it.texts.begin() + index, std::string());
    ColumnsChanged();
    return index;
}

bool ListCtrl::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount())
        return false;
    m_columns.erase(m_columns.begin() + column);
    for (Item& it : m_items)
        if (int(it.texts.size()) > column)
            it.texts.erase(it.texts.begin() + column);
    ColumnsChanged();
    return true;
}

bool ListCtrl::SetColumnText(int column, const std::string& text) {
    if (column < 0 || column >= GetColumnCount())
        return false;
    m_columns[std::size_t(column)].text = text;
    // The rows don't show the heading, so the header alone is updated and no scroll range changes.
    m_header->SetItem(column, HeaderItem{text, m_columns[std::size_t(column)].width});
    return true;
}

bool ListCtrl::GetColumn(int column, ListColumn& out) const {
    if (column < 0 || column >= GetColumnCount())
        return false;
    out = m_columns[std::size_t(column)];
    return true;
}

int ListCtrl::GetColumnWidth(int column) const {
    return column < 0 || column >= GetColumnCount() ? 0 : m_columns[std::size_t(column)].width;
}

bool ListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount())
        return false;
    m_columns[std::size_t(column)].width = std::max(0, width);
    m_header->SetItem(column, HeaderItem{m_columns[std::size_t(column)].text,
                                         m_columns[std::size_t(column)].width});
    UpdateScrollBars();
    viewport()->update();
    return true;
}

// The header checks the order first; when it refuses, the list keeps its old one and the two stay
// in step.
bool ListCtrl::SetColumnOrderArray(const std::vector<int>& order) {
    if (!m_header->SetOrderArray(order))
        return false;
    m_order = order;
    viewport()->update();
    return true;
}

int ListCtrl::InsertItem(int index, const std::string& text, std::intptr_t data) {
    index = std::clamp(index, 0, GetItemCount());
    Item it;
    it.texts.push_back(text);
    it.data = data;
    m_items.insert(m_items.begin() + index, std::move(it));
    UpdateScrollBars();
    viewport()->update();
    return index;
}

bool ListCtrl::DeleteItem(int item) {
    if (item < 0 || item >= GetItemCount())
        return false;
    m_items.erase(m_items.begin() + item);
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void ListCtrl::DeleteAllItems() {
    m_items.clear();
    UpdateScrollBars();
    viewport()->update();
}

// Added rows start without texts, with data 0 and no state bits; a negative count empties the
// list.
void ListCtrl::SetItemCount(int count) {
    m_items.resize(std::size_t(std::max(0, count)));
    UpdateScrollBars();
    viewport()->update();
}

bool ListCtrl::SetItemText(int item, int subItem, const std::string& text) {
    // Sub-item 0 is accepted even while there are no columns, so rows may be filled before the
    // columns are made.
    if (item < 0 || item >= GetItemCount() || subItem < 0 ||
        subItem >= std::max(1, GetColumnCount()))
        return false;
    auto& texts = m_items[std::size_t(item)].texts;
    if (int(texts.size()) <= subItem)
        texts.resize(std::size_t(subItem) + 1);
    texts[std::size_t(subItem)] = text;
    InvalidateSubItem(item, subItem);
    return true;
}

std::string ListCtrl::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0)
        return {};
    const auto& texts = m_items[std::size_t(item)].texts;
    return subItem < int(texts.size()) ? texts[std::size_t(subItem)] : std::string();
}

bool ListCtrl::SetItemData(int item, std::intptr_t data) {
    if (item < 0 || item >= GetItemCount())
        return false;
    m_items[std::size_t(item)].data = data;
    return true;
}

std::intptr_t ListCtrl::GetItemData(int item) const {
    return item < 0 || item >= GetItemCount() ? 0 : m_items[std::size_t(item)].data;
}

// Repaints the row and calls OnItemChanged when the bits really differ, so setting a state again
// is silent. False means the item is out of range, not that nothing changed.
bool ListCtrl::SetItemState(int item, std::uint32_t state, std::uint32_t mask) {
    if (item < 0 || item >= GetItemCount())
        return false;
    // Both mask and state must hold the selected bit: clearing a selection or moving the focus
    // leaves the other rows alone.
    if (m_singleSelection && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) {
        // Single selection: the others let go first, each reported.
        for (int i = 0; i < GetItemCount(); ++i) {
            Item& other = m_items[std::size_t(i)];
            if (i != item && (other.state & LVIS_SELECTED)) {
                const std::uint32_t old = other.state;
                other.state &= ~LVIS_SELECTED;
                InvalidateItem(i);
                OnItemChanged(i, old, other.state);
            }
        }
    }
    Item& it = m_items[std::size_t(item)];
    const std::uint32_t old = it.state;
    // Bits outside the mask survive: a focused row (1) given state 2 with mask 2 becomes 3,
    // focused and selected.
    it.state = (it.state & ~mask) | (state & mask);
    if (it.state != old) {
        InvalidateItem(item);
        OnItemChanged(item, old, it.state);
    }
    return true;
}

std::uint32_t ListCtrl::GetItemState(int item, std::uint32_t mask) const {
    return item < 0 || item >= GetItemCount() ? 0 : m_items[std::size_t(item)].state & mask;
}

// The search starts behind `after`, so a loop that passes back the last result may deselect that
// row on the way without losing its place.
int ListCtrl::GetNextSelectedItem(int after) const {
    for (int i = std::max(0, after + 1); i < GetItemCount(); ++i)
        if (m_items[std::size_t(i)].state & LVIS_SELECTED)
            return i;
    return -1;
}

int ListCtrl::GetSelectedCount() const {
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [](const Item& it) { return it.state & LVIS_SELECTED; }));
}

std::vector<int> ListCtrl::GetSelectedItems() const {
    std::vector<int> out;
    for (int i = GetNextSelectedItem(-1); i >= 0; i = GetNextSelectedItem(i))
        out.push_back(i);
    return out;
}

// Takes the focus bit from the old row before giving it to the new one. With -1 no row has the
// focus.
void ListCtrl::MoveFocus(int item) {
    if (m_focus >= 0 && m_focus < GetItemCount() && m_focus != item)
        SetItemState(m_focus, 0, LVIS_FOCUSED);
    m_focus = item;
    if (item >= 0)
        SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Deselects the other rows first, so an item that was already selected keeps its bit and isn't
// reported as changed. With -1 the work ends there, and anchor and focus keep their values.
void ListCtrl::SelectOnly(int item) {
    for (int i = GetNextSelectedItem(-1); i >= 0; i = GetNextSelectedItem(i))
        if (i != item)
            SetItemState(i, 0, LVIS_SELECTED);
    if (item < 0 || item >= GetItemCount())
        return;
    m_anchor = item;
    MoveFocus(item);
    SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
}

// The anchor stays where it is, so repeated Shift steps stretch or shrink the same range. With the
// anchor at 5 and item 2, rows 2 to 5 are selected. Without a valid anchor the item becomes it.
void ListCtrl::SelectRange(int item, bool keep) {
    if (m_anchor < 0 || m_anchor >= GetItemCount())
        m_anchor = item;
    const int from = std::min(m_anchor, item), to = std::max(m_anchor, item);
    if (!keep)
        for (int i = GetNextSelectedItem(-1); i >= 0; i = GetNextSelectedItem(i))
            if (i < from || i > to)
                SetItemState(i, 0, LVIS_SELECTED);
    MoveFocus(item);
    for (int i = from; i <= to; ++i)
        SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void ListCtrl::SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare) {
    // The three-way result is turned into the "comes before" test that stable_sort needs. The
    // comparison sees the items' data values, not their texts.
    std::stable_sort(m_items.begin(), m_items.end(), [&compare](const Item& a, const Item& b) {
        return compare(a.data, b.data) < 0;
    });
    viewport()->update();
}

void ListCtrl::SetItemHeight(int height) {
    // Heights divide positions in hit testing, paging and painting, so 0 must not get in.
    m_itemHeight = std::max(1, height);
    UpdateScrollBars();
    viewport()->update();
}

// The scroll bar's value is itself the index of the first visible row; no second copy is kept.
int ListCtrl::GetTopIndex() const {
    return verticalScrollBar()->value();
}

// Whole rows that fit: 185 pixels at a height of 18 give 10. At least 1, so paging still moves in
// a very low viewport.
int ListCtrl::GetCountPerPage() const {
    return std::max(1, viewport()->height() / m_itemHeight);
}

// Scrolls as little as needed. With top row 10 and 10 rows to a page, item 25 sets the top to 16,
// which puts it on the last full row.
void ListCtrl::EnsureVisible(int item) {
    if (item < GetTopIndex())
        verticalScrollBar()->setValue(item);
    else if (item >= GetTopIndex() + GetCountPerPage())
        verticalScrollBar()->setValue(item - GetCountPerPage() + 1);
}

int ListCtrl::LogicalX(int viewportX) const {
    // Mirrors a pixel index, hence the -1: in a viewport 200 wide, pixel 199 is logical 0 when
    // nothing is scrolled.
    const int x = IsRightToLeft() ? viewport()->width() - 1 - viewportX : viewportX;
    return x + horizontalScrollBar()->value();
}

// Takes off the scroll first, then mirrors. In a viewport 200 wide, a logical rectangle from 0
// with width 60 has its left edge at 140 in a right-to-left list.
QRect ListCtrl::PhysicalRect(const QRect& logical) const {
    QRect r = logical.translated(-horizontalScrollBar()->value(), 0);
    if (IsRightToLeft())
        r.moveLeft(viewport()->width() - r.left() - r.width());
    return r;
}

// A row scrolled out of sight still gets a rectangle, outside the viewport: item 8 with top row 10
// and height 18 lies at y -36.
bool ListCtrl::GetItemRect(int item, QRect& out) const {
    if (item < 0 || item >= GetItemCount())
        return false;
    out = PhysicalRect(QRect(0, (item - GetTopIndex()) * m_itemHeight, TotalWidth(), m_itemHeight));
    return true;
}

// Adds the widths of the columns displayed before this one. With order 2, 0, 1 and widths 60, 50,
// 40 for columns 0 to 2, column 0 starts at 40 and column 1 at 100.
bool ListCtrl::GetSubItemRect(int item, int subItem, QRect& out) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= GetColumnCount())
        return false;
    int x = 0;
    for (int c : m_order) {
        if (c == subItem)
            break;
        x += std::max(0, m_columns[std::size_t(c)].width);
    }
    out = PhysicalRect(QRect(x, (item - GetTopIndex()) * m_itemHeight,
                             m_columns[std::size_t(subItem)].width, m_itemHeight));
    return true;
}

int ListCtrl::HitTest(const QPoint& p) const {
    // Integer division rounds towards zero, so without this test a point just above the viewport
    // would hit the top row.
    if (p.y() < 0)
        return -1;
    const int x = LogicalX(p.x());
    if (x < 0 || x >= TotalWidth())
        return -1;
    const int item = GetTopIndex() + p.y() / m_itemHeight;
    return item < GetItemCount() ? item : -1;
}

int ListCtrl::ColumnAtX(int viewportX) const {
    const int x = LogicalX(viewportX);
    if (x < 0)
        return -1;
    int sum = 0;
    for (int c : m_order) {
        sum += std::max(0, m_columns[std::size_t(c)].width);
        // The strict comparison passes over columns of width 0: with widths 60, 0, 40 in index
        // order, x 60 belongs to column 2.
        if (x < sum)
            return c;
    }
    return -1;
}

// HitTest already refuses an x outside the columns, so a hit row also gets a column from the walk
// below.
ListCtrl::HitInfo ListCtrl::SubItemHitTest(const QPoint& p) const {
    HitInfo hit;
    hit.item = HitTest(p);
    if (hit.item < 0)
        return hit;
    int sum = 0;
    const int x = LogicalX(p.x());
    for (int c : m_order) {
        sum += std::max(0, m_columns[std::size_t(c)].width);
        if (x < sum) {
            hit.subItem = c;
            break;
        }
    }
    return hit;
}

// Used for state changes, which affect the whole row. It leaves no mark in m_unpainted; that list
// is for single cells.
void ListCtrl::InvalidateItem(int item) {
    QRect r;
    if (GetItemRect(item, r))
        viewport()->update(r.intersected(viewport()->rect()));
}

void ListCtrl::InvalidateSubItem(int item, int subItem) {
    QRect r;
    if (!GetSubItemRect(item, subItem, r))
        return;
    r = r.intersected(viewport()->rect());
    if (r.isEmpty())
        return;
    // A live list writes the same cells many times a second: between two paints each asks
    // Qt once. A hidden viewport drops updates, so nothing is kept for it.
    if (viewport()->isVisible()) {
        // The update of the whole viewport is still waiting and will show this cell too.
        if (m_allUnpainted)
            return;
        const std::pair<int, int> cell(item, subItem);
        if (std::find(m_unpainted.begin(), m_unpainted.end(), cell) != m_unpainted.end())
            return;
        // So many cells at once (a refresh of the rows in sight) repaint the whole viewport.
        if (m_unpainted.size() >= kMaxUnpainted) {
            m_unpainted.clear();
            m_allUnpainted = true;
            viewport()->update();
            return;
        }
        m_unpainted.push_back(cell);
    }
    viewport()->update(r);
}

// Must run after a paint with the region really painted: a mark left behind would hold back later
// repaints of its cell.
void ListCtrl::ClearPainted(const QRegion& painted) {
    const QRect all = viewport()->rect();
    // Only one rectangle that covers the whole viewport ends the state in which everything is
    // asked for.
    if (painted.rectCount() == 1 && painted.boundingRect().contains(all)) {
        m_unpainted.clear();
        m_allUnpainted = false;
        return;
    }
    if (m_unpainted.empty())
        return;
    // A mark whose cell was only partly painted stays: the rest is still to come.
    std::erase_if(m_unpainted, [&](const std::pair<int, int>& cell) {
        QRect r;
        // The row or column may have gone since the mark was made. A cell scrolled out of sight is
        // dropped below, as its rectangle is empty.
        if (!GetSubItemRect(cell.first, cell.second, r))
            return true;
        r = r.intersected(all);
        return r.isEmpty() || QRegion(r).subtracted(painted).isEmpty();
    });
}

void ListCtrl::PaintItems(DC& dc, const QRect& clip) {
    PaintItems(dc, QRegion(clip));
}

void ListCtrl::PaintItems(DC& dc, const QRegion& region) {
    const QRect clip = region.boundingRect();
    // Turns the clip's top and bottom into rows. With height 18, top row 10 and a clip from y 20
    // to 53, rows 11 to 12 are painted.
    const int first = GetTopIndex() + std::max(0, clip.top()) / m_itemHeight;
    const int last = std::min(GetItemCount() - 1, GetTopIndex() + clip.bottom() / m_itemHeight);
    // With a single rectangle the clip says it all, so d.region stays empty and
    // ListDrawItem::Needs tests against the clip.
    const bool exact = region.rectCount() > 1;
    for (int i = first; i <= last; ++i) {
        ListDrawItem d;
        d.item = i;
        GetItemRect(i, d.rect);
        // Two cells written far apart between paints repaint those two, not all between.
        if (exact && !region.intersects(d.rect))
            continue;
        d.state = (m_items[std::size_t(i)].state & LVIS_SELECTED) ? ODS_SELECTED : 0;
        d.clip = clip;
        if (exact)
            d.region = region;
        DrawItem(dc, d);
    }
}

// Walks the columns by index; GetSubItemRect puts each at its display position. An override must
// fill the whole item rectangle where it needs painting, because paintEvent fills only the space
// outside the rows.
void ListCtrl::DrawItem(DC& dc, const ListDrawItem& item) {
    const bool selected = item.state & ODS_SELECTED;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? 0xFFFFFF : 0);
    for (int c = 0; c < GetColumnCount(); ++c) {
        QRect r;
        GetSubItemRect(item.item, c, r);
        if (!item.Needs(r))
            continue;
        dc.FillSolidRect(r, selected ? 0x800000 : 0xFFFFFF);
        QRect t = r.adjusted(2, 0, -2, 0);
        // A mirrored list starts its texts at the right; right-aligned ones stay there.
        std::uint32_t format = m_columns[std::size_t(c)].format;
        if (IsRightToLeft() && !(format & DT_CENTER))
            format |= DT_RIGHT;
        dc.DrawText(GetItemText(item.item, c), t,
                    format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void ListCtrl::paintEvent(QPaintEvent* e) {
    DC dc(viewport());
    const QRegion& region = e->region();
    const QRect clip = region.boundingRect();
    dc.SelectFont(font());
    dc.SelectClipRect(clip);
    // DrawItem paints whole items; only what lies beside or below them is filled here.
    const int items = std::max(0, GetItemCount() - GetTopIndex());
    const QRect covered = PhysicalRect(QRect(0, 0, TotalWidth(), items * m_itemHeight));
    const COLORREF base = FromQColor(palette().color(QPalette::Base));
    for (const QRect& r : region.subtracted(QRegion(covered)))
        dc.FillSolidRect(r, base);
    PaintItems(dc, region);
    ClearPainted(region);
}

void ListCtrl::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // A new height changes the rows per page and a new width the horizontal range, so both bars
    // are set again.
    UpdateScrollBars();
}

// The rows are drawn from the scroll values, so nothing is shifted: the header moves to the new
// offset and the viewport is painted again.
void ListCtrl::scrollContentsBy(int, int) {
    LayoutChildren();
    viewport()->update();
}

void ListCtrl::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    // A list made under a right-to-left parent takes its direction while its own handlers do
    // not run yet, so no change reaches changeEvent.
    if (m_header->layoutDirection() != layoutDirection()) {
        m_header->setLayoutDirection(layoutDirection());
        LayoutChildren();
    }
}

void ListCtrl::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange) {
        m_header->setLayoutDirection(layoutDirection());
        // The header is placed from the other side in a mirrored list, so turning its direction is
        // not enough.
        LayoutChildren();
    } else if (e->type() == QEvent::FontChange) {
        // Follows the new font, and so also replaces a height given to SetItemHeight.
        m_itemHeight = fontMetrics().height() + 4;
        UpdateScrollBars();
    }
}

void ListCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // The row under a right click becomes the one its menu acts on, unless it is
        // already among the chosen ones.
        const int item = HitTest(e->position().toPoint());
        if (item >= 0 && !GetItemState(item, LVIS_SELECTED))
            SelectOnly(item);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    m_pressPoint = e->position().toPoint();
    m_pressItem = HitTest(m_pressPoint);
    m_dragStarted = false;
    m_narrowOnRelease = false;
    // A press beside the rows leaves the selection as it is and can't start a drag, but its
    // release still reports OnClick.
    if (m_pressItem < 0)
        return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (m_singleSelection) {
        SetItemState(m_pressItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_focus = m_anchor = m_pressItem;
    } else if (mods & Qt::ShiftModifier) {
        // Ctrl together with Shift adds the range to the selection instead of replacing it.
        SelectRange(m_pressItem, mods & Qt::ControlModifier);
    } else if (mods & Qt::ControlModifier) {
        const bool on = GetItemState(m_pressItem, LVIS_SELECTED);
        // The anchor moves even when the click deselects the row, so a following Shift+click
        // ranges from here.
        m_anchor = m_pressItem;
        MoveFocus(m_pressItem);
        SetItemState(m_pressItem, on ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    } else if (GetItemState(m_pressItem, LVIS_SELECTED) && GetSelectedCount() > 1) {
        m_narrowOnRelease = true; // the press may start dragging them all
        m_anchor = m_pressItem;
        MoveFocus(m_pressItem);
    } else {
        SelectOnly(m_pressItem);
    }
}

void ListCtrl::keyPressEvent(QKeyEvent* e) {
    // Arrows of the numeric keypad carry an extra modifier, which would fail the exact comparisons
    // below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int count = GetItemCount();
    if (!m_singleSelection && e->key() == Qt::Key_A && mods == Qt::ControlModifier) {
        for (int i = 0; i < count; ++i)
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        e->accept();
        return;
    }
    // Plain arrows are the owner's; Shift with them stretches the selection from its anchor.
    if (!m_singleSelection && mods == Qt::ShiftModifier && count > 0) {
        // Starts from the focused row, else from the first selected one, else from -1. Down from
        // -1 gives row 0, and so does Up.
        const int from = m_focus >= 0 && m_focus < count ? m_focus : GetNextSelectedItem(-1);
        int to = -1;
        switch (e->key()) {
        case Qt::Key_Up:
            to = std::max(0, from - 1);
            break;
        case Qt::Key_Down:
            to = std::min(count - 1, from + 1);
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = count - 1;
            break;
        case Qt::Key_PageUp:
            to = std::max(0, from - std::max(1, GetCountPerPage()));
            break;
        case Qt::Key_PageDown:
            to = std::min(count - 1, from + std::max(1, GetCountPerPage()));
            break;
        default:
            break;
        }
        // Still -1 for keys not handled here, which go on to the base class.
        if (to >= 0) {
            // There is no row to stretch from, so an old anchor is dropped and the selection
            // starts as the single row reached.
            if (from < 0)
                m_anchor = to;
            SelectRange(to, false);
            EnsureVisible(to);
            e->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void ListCtrl::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || m_pressItem < 0 || m_dragStarted)
        return;
    const QPoint p = e->position().toPoint();
    // The distance is the sum of both directions: 3 across and 7 down count as 10. Smaller
    // movements remain a click.
    if ((p - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // Set before the call, so a move that arrives while the override is still running doesn't
        // begin a second drag.
        m_dragStarted = true;
        OnBeginDrag(m_pressItem, m_pressPoint);
    }
}

// Finishes the press before reporting it: the state is reset ahead of OnClick, and a press that
// became a drag gives no click.
void ListCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const bool dragged = m_dragStarted;
    if (m_narrowOnRelease && !dragged && m_pressItem >= 0)
        SelectOnly(m_pressItem);
    m_narrowOnRelease = false;
    m_pressItem = -1;
    m_dragStarted = false;
    if (!dragged)
        OnClick(e->position().toPoint());
}

// Qt sends press, release, double click, release, so OnDblClick comes between two OnClick calls.
void ListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        OnDblClick(e->position().toPoint());
}

} // namespace platform::gui
