#pragma once

#include <QPoint>

#include "workstation/views/GridCommands.h"

namespace olbem {

class GridView;

// A grid view's order: the sort commands on a column and the header item a right click hits.
// The view queries again and marks its document when the order changed.
class GridSorting {
public:
    explicit GridSorting(GridView& view) : m_view(view) {}

    // Orders by the column's field; false for a column with none, nothing changed.
    bool Sort(int column, SortWay way);
    // The column's field after the present order.
    bool SortWithin(int column, bool descending);
    // The column of the header item under a screen point; -1 off the header.
    int HeaderColumnAt(const QPoint& screen) const;
    // The same on the view's current column, the view queried again and marked; nothing
    // without one.
    void SortCurrentColumn(SortWay way);
    void SortWithinCurrentColumn(bool descending);

private:
    GridView& m_view;
};

} // namespace olbem
