#pragma once

#include "workstation/views/GridColumnEdits.h"

namespace olbem {

class GridView;

// The grid view's own commands on its list and its current column, registered on the view:
// sorting, freezing, the list's looks, the fixed frame, a column's alignment, type and
// switches, its attributes copied and pasted, the dialogs and the alarm.
class GridViewCommands {
public:
    explicit GridViewCommands(GridView& view) : m_view(view) {}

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

    GridView& m_view;
};

} // namespace olbem
