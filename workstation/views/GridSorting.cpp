/*
 * Rewrites a grid's order text from a column's field and finds the header item under a screen
 * point. Sort and SortWithin only change the core's order; the current-column forms also call the
 * host's reordered callback, and only after a field was found. The hit test reads the list's
 * scroll position, column order and widths as they stand at the call.
 */
#include "workstation/views/GridSorting.h"

#include <QScrollBar>

#include "workstation/toolkit/TList.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

// The view's order remade by `sorted` from the order and the column's field; a column with no
// field leaves it alone.
template <class Sorted> bool Reorder(const GridSorting::Host& host, int column, Sorted sorted) {
    const std::string field = host.columnField(column);
    if (field.empty())
        return false;
    GridViewCore& core = host.core;
    core.SetOrderBy(sorted(core.Definition().orderBy, field));
    // True means the column had a field, even when the order text came out the same.
    return true;
}

} // namespace

bool GridSorting::Sort(int column, SortWay way) {
    return Reorder(m_host, column, [way](const std::string& order, const std::string& field) {
        return SortedOrder(order, field, "[]", way);
    });
}

bool GridSorting::SortWithin(int column, bool descending) {
    return Reorder(m_host, column,
                   [descending](const std::string& order, const std::string& field) {
                       return SortedWithin(order, field, "[]", descending);
                   });
}

int GridSorting::HeaderColumnAt(const QPoint& screen) const {
    TList& list = m_host.list();
    QWidget* strip = list.GetHeaderCtrl();
    if (strip == nullptr || !strip->isVisible())
        return -1;
    const QPoint p = strip->mapFromGlobal(screen);
    if (!strip->rect().contains(p))
        return -1;
    // Header items in display order; in a right-to-left list they run from the right.
    const int x =
        m_host.widget->layoutDirection() == Qt::RightToLeft ? strip->width() - 1 - p.x() : p.x();
    // Starting at minus the scroll offset gives the edges as they lie on the strip: scrolled by 30
    // with widths 50 and 80, the right edges are 20 and 100, so x = 19 hits the first column and x
    // = 20 the second.
    int right = -list.horizontalScrollBar()->value();
    for (int column : list.GetColumnOrderArray()) {
        right += list.GetColumnWidth(column);
        if (right > x)
            return column;
    }
    return -1;
}

void GridSorting::SortCurrentColumn(SortWay way) {
    if (!Sort(m_host.currentColumn(), way))
        return;
    m_host.reordered();
}

void GridSorting::SortWithinCurrentColumn(bool descending) {
    if (!SortWithin(m_host.currentColumn(), descending))
        return;
    m_host.reordered();
}

} // namespace olbem
