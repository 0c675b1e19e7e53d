#include "workstation/views/GridSorting.h"

#include <QScrollBar>

#include "workstation/toolkit/TList.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

bool GridSorting::Sort(int column, SortWay way) {
    const std::string field = m_host.columnField(column);
    if (field.empty())
        return false;
    GridViewCore& core = m_host.core;
    core.SetOrderBy(SortedOrder(core.Definition().orderBy, field, "[]", way));
    return true;
}

bool GridSorting::SortWithin(int column, bool descending) {
    const std::string field = m_host.columnField(column);
    if (field.empty())
        return false;
    GridViewCore& core = m_host.core;
    core.SetOrderBy(SortedWithin(core.Definition().orderBy, field, "[]", descending));
    return true;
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
