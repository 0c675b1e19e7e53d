#pragma once

#include <functional>

#include <QPoint>

namespace platform::gui {
class CMenu;
class Window;
} // namespace platform::gui

namespace olbem {

class ViewDefinition;

// A grid view's header menu (popup "Columns" of menu 135): its marks for a column, and the
// menu shown on it with the view as its command target.
class GridHeaderMenu {
public:
    // What the header menu needs of its view: the definition its marks come from, the frozen
    // column count, the list's rows per record, the current column to set, and the window its
    // commands go to.
    struct Host {
        std::function<const ViewDefinition&()> definition;
        std::function<int()> frozenCount;
        std::function<int()> rowsPerRecord;
        std::function<void(int)> setCurrentColumn;
        platform::gui::Window* target = nullptr;
    };

    explicit GridHeaderMenu(Host host) : m_host(std::move(host)) {}

    // Shown at the point; the column becomes the header and current column.
    int Show(int column, const QPoint& point);
    // The menu with its marks for the column; false when the resources lack it.
    bool Build(int column, platform::gui::CMenu& out) const;
    int Column() const { return m_column; }
    // 1 for a company key column of a table whose key columns must stay.
    bool IsCompanyKeyColumn(int column) const;

private:
    Host m_host;
    int m_column = -1;
};

} // namespace olbem
