#pragma once

#include <functional>
#include <string>

#include <QPoint>

#include "workstation/views/GridCommands.h"

class QWidget;

namespace olbem {

class GridViewCore;
class TList;

// A grid view's order: the sort commands on a column and the header item a right click hits.
// The view queries again and marks its document when the order changed.
class GridSorting {
public:
    // What the order needs of its view: the core holding the order, each column's field, the
    // list and the widget whose direction lays out its header, the current column, and what
    // follows a new order (the query again, the document marked).
    struct Host {
        GridViewCore& core;
        std::function<std::string(int)> columnField;
        std::function<TList&()> list;
        QWidget* widget = nullptr;
        std::function<int()> currentColumn;
        std::function<void()> reordered;
    };

    explicit GridSorting(Host host) : m_host(std::move(host)) {}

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
    Host m_host;
};

} // namespace olbem
