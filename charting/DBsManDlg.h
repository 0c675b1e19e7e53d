#pragma once

#include <string>

#include "platform/gui/Dialog.h"

namespace vantrel {

class DBsMan;

// "Database Source Manager": the manager's definitions (name and template) and templates,
// with Add and Edit for each; both lists are refilled after every edit.
class DBsManDlg : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit DBsManDlg(DBsMan* manager, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnEditDb(bool add);
    void OnEditItem(bool add);

private:
    void FillLists();
    // Adds (add) or edits the definition or template chosen in the list, then refills.
    void Edit(bool add, int listId, int (DBsMan::*edit)(std::string&, QWidget*));
    DBsMan* m_Man; // not owned
};

} // namespace vantrel
