#include "charting/DBsManDlg.h"

#include <QListWidget>
#include <QTreeWidget>

#include "charting/DBsMan.h"
#include "charting/resources/ResourceIds.h"

namespace vantrel {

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
    m_Man->FillDbList(qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_DATABASES)));
    m_Man->FillItemList(qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_ITEMS)));
}

void DBsManDlg::OnEditDb(bool add) {
    if (!m_Man)
        return;
    std::string name;
    if (!add) {
        auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_DATABASES));
        if (!list || !list->currentItem())
            return;
        name = list->currentItem()->text(0).toStdString();
    }
    m_Man->EditDb(name, this);
    FillLists();
}

void DBsManDlg::OnEditItem(bool add) {
    if (!m_Man)
        return;
    std::string name;
    if (!add) {
        auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DBS_MANAGER_ITEMS));
        if (!list || !list->currentItem())
            return;
        name = list->currentItem()->text().toStdString();
    }
    m_Man->EditItem(name, this);
    FillLists();
}

} // namespace vantrel
