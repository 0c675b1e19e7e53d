#pragma once

#include <functional>

#include "workstation/views/GridColumnEdits.h"

namespace platform::gui {
class CmdTarget;
}

namespace olbem {

class ColumnDef;
class GridAlarm;
class GridDialogCommands;
class GridFrozenColumns;
class GridLook;
class GridPrinter;
class GridSorting;
class GridTheme;
class GridViewCore;
class GridVisualsBinding;
class TList;

// The grid view's own commands on its list and its current column, registered on the view:
// sorting, freezing, the list's looks, the fixed frame, a column's alignment, type and
// switches, its attributes copied and pasted, the dialogs and the alarm.
class GridViewCommands {
public:
    // What the commands need of their view: the target they are registered on, the parts
    // they hand the work to, the list, the current column and its definition (null without
    // one), the fixed frame and the wallpaper's place, and the column's change shown
    // (`refill`: its texts too), the query opened again and the document marked.
    struct Host {
        platform::gui::CmdTarget& target;
        GridViewCore& core;
        GridAlarm& alarm;
        GridSorting& sorting;
        GridFrozenColumns& frozen;
        GridTheme& theme;
        GridLook& look;
        GridVisualsBinding& visuals;
        GridDialogCommands& dialogs;
        GridPrinter& printer;
        std::function<TList&()> list;
        std::function<int()> currentColumn;
        std::function<ColumnDef*()> currentDef;
        std::function<bool()> deleteCurrentColumn;
        std::function<int()> isFixed;
        std::function<void(bool fixed)> applyFixedFrame;
        std::function<void()> placeWallpaperFrame;
        std::function<void(bool refill)> columnChanged;
        std::function<void()> requery;
        std::function<void()> markModified;
    };

    explicit GridViewCommands(Host host) : m_host(std::move(host)) {}

    void Register();

private:
    void AddOrderCommands();
    void AddLookCommands();
    void AddColumnCommands();
    void AddAttributeCommands();
    void AddDialogCommands();

    void ToggleFixed();
    void SetAlignment(int align);
    void SetType(int type);
    void PasteAttributes(PastePart part);

    Host m_host;
};

} // namespace olbem
