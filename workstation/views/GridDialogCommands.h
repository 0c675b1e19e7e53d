#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"

namespace olbem {

class FindDlg;
class GridView;

// A grid view's commands that run its dialogs on the current column: the header editor, the
// format chooser, Insert Column and Find.
class GridDialogCommands {
public:
    explicit GridDialogCommands(GridView& view);
    ~GridDialogCommands();

    void EditHeader();
    void ChooseFormat();
    void InsertColumnCommand();
    // The table's fields no column shows yet.
    std::vector<std::string> FieldsNotShown() const;
    // The find dialog of the view's language on the current column, made on first use.
    void ShowFind();
    // The find dialog of a language once made; null before.
    FindDlg* FindDialog(platform::Language language) const;

private:
    GridView& m_view;
    std::unique_ptr<FindDlg> m_find[2]; // one per language
};

} // namespace olbem
