/*
 * Shows the manager's definitions and templates in two lists and sends Add and Edit to it. The
 * four commands end in Edit, which settles the name, calls the manager's matching editing function
 * and refills the lists.
 */
#include "charting/DBsManDlg.h"

#include <optional>
#include <string>

#include <QListWidget>
#include <QTreeWidget>

#include "charting/DBsMan.h"
#include "charting/resources/ResourceIds.h"

namespace vantrel {

namespace {

// Adding starts from no name; editing takes the list's chosen row (a tree's first column),
// and without one there is nothing to edit.
std::optional<std::string> NameToEdit(bool add, QWidget* list) {
    // An empty name tells EditDb and EditItem to make a new entry, which is why a missing choice
    // is returned as nullopt instead.
    if (add)
        return std::string();
    if (auto* tree = qobject_cast<QTreeWidget*>(list); tree && tree->currentItem())
        return tree->currentItem()->text(0).toStdString();
    if (auto* rows = qobject_cast<QListWidget*>(list); rows && rows->currentItem())
        return rows->currentItem()->text().toStdString();
    return std::nullopt;
}

} // namespace

DBsManDlg::DBsManDlg(DBsMan* manager, QWidget* parent)
    : Dialog(res::IDD_DBS_MANAGER, parent), m_Man(manager) {
    AddCommand(res::IDC_DBS_MANAGER_ADD_DB, [this] { OnEditDb(true); });
    AddCommand(res::IDC_DBS_MANAGER_EDIT_DB, [this] { OnEditDb(false); });
    AddCommand(res::IDC_DBS_MANAGER_ADD_ITEM, [this] { OnEditItem(true); });
    AddCommand(res::IDC_DBS_MANAGER_EDIT_ITEM, [this] { OnEditItem(false); });
}

bool DBsManDlg::OnInitDialog() {
    if (auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_DATABASES))) {
        list->setColumnCount(2);
        list->setHeaderLabels({"Database", "Template"});
        list->setRootIsDecorated(false);
    }
    FillLists();
    return true;
}

void DBsManDlg::FillLists() {
    if (!m_Man)
        return;
    // A cast that fails passes null, which the fill functions ignore.
    m_Man->FillDbList(qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_DATABASES)));
    m_Man->FillItemList(qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_ITEMS)));
}

void DBsManDlg::OnEditDb(bool add) {
    Edit(add, res::IDC_DBS_MANAGER_DATABASES, &DBsMan::EditDb);
}

void DBsManDlg::OnEditItem(bool add) {
    Edit(add, res::IDC_DBS_MANAGER_ITEMS, &DBsMan::EditItem);
}

void DBsManDlg::Edit(bool add, int listId, int (DBsMan::*edit)(std::string&, QWidget*)) {
    std::optional<std::string> name = NameToEdit(add, GetDlgItem(listId));
    if (!m_Man || !name)
        return;
    (m_Man->*edit)(*name, this);
    // Both lists are refilled, whatever the dialog returned, because renaming a template also
    // changes the template column of the definitions. The name is taken before this, as refilling
    // clears the rows it comes from.
    FillLists();
}

} // namespace vantrel
