#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"

class QWidget;

namespace olbem {

class ColumnDef;
class FindDlg;
class GridLook;
class ViewDefinition;

// A grid view's commands that run its dialogs on the current column: the header editor, the
// format chooser, Insert Column and Find.
class GridDialogCommands {
public:
    // What the commands need of their view: the dialogs' parent, the current column's
    // definition (null without one), the view's definition and language, its look (for a
    // column's format), its column insertion and search, and the view rebuilt and its document
    // marked after a change.
    struct Host {
        QWidget* parent = nullptr;
        GridLook& look;
        std::function<ColumnDef*()> currentDef;
        std::function<const ViewDefinition&()> definition;
        std::function<platform::Language()> language;
        std::function<bool(const std::string& answer)> insertColumns;
        std::function<int(bool next, int column, const std::string& text, int mode)> find;
        std::function<void()> rebuildAndRequery;
        std::function<void()> markModified;
    };

    explicit GridDialogCommands(Host host);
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
    Host m_host;
    std::unique_ptr<FindDlg> m_find[2]; // one per language
};

} // namespace olbem
