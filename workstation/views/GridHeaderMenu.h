#pragma once

#include <QPoint>

namespace platform::gui {
class CMenu;
} // namespace platform::gui

namespace olbem {

class GridView;

// A grid view's header menu (popup "Columns" of menu 135): its marks for a column, and the
// menu shown on it with the view as its command target.
class GridHeaderMenu {
public:
    explicit GridHeaderMenu(GridView& view) : m_view(view) {}

    // Shown at the point; the column becomes the header and current column.
    int Show(int column, const QPoint& point);
    // The menu with its marks for the column; false when the resources lack it.
    bool Build(int column, platform::gui::CMenu& out) const;
    int Column() const { return m_column; }
    // 1 for a company key column of a table whose key columns must stay.
    bool IsCompanyKeyColumn(int column) const;

private:
    GridView& m_view;
    int m_column = -1;
};

} // namespace olbem
