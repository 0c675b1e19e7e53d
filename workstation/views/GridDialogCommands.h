#pragma once

#include <string>
#include <vector>

namespace olbem {

class GridView;

// A grid view's commands that run its dialogs on the current column: the header editor, the
// format chooser and Insert Column.
class GridDialogCommands {
public:
    explicit GridDialogCommands(GridView& view) : m_view(view) {}

    void EditHeader();
    void ChooseFormat();
    void InsertColumnCommand();
    // The table's fields no column shows yet.
    std::vector<std::string> FieldsNotShown() const;

private:
    GridView& m_view;
};

} // namespace olbem
