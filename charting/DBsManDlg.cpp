#include "charting/DBsManDlg.h"

#include <QListWidget>
#include <QTreeWidget>

#include "charting/DBsMan.h"

namespace vantrel {

DBsManDlg::DBsManDlg(DBsMan* manager, QWidget* parent) : Dialog(kTemplate, parent), m_Man(manager) {
    AddCommand(kAddDb, [this] { OnEditDb(true); });
    AddCommand(kEditDb, [this] { OnEditDb(false); });
    AddCommand(kAddItem, [this] { OnEditItem(true); });
    AddCommand(kEditItem, [this] { OnEditItem(false); });
}

bool DBsManDlg::OnInitDialog() {
    if (auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(kDbs))) {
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
    m_Man->FillDbList(qobject_cast<QTreeWidget*>(GetDlgItem(kDbs)));
    m_Man->FillItemList(qobject_cast<QListWidget*>(GetDlgItem(kItems)));
}

void DBsManDlg::OnEditDb(bool add) {
    if (!m_Man)
        return;
    std::string name;
    if (!add) {
        auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(kDbs));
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
        auto* list = qobject_cast<QListWidget*>(GetDlgItem(kItems));
        if (!list || !list->currentItem())
            return;
        name = list->currentItem()->text().toStdString();
    }
    m_Man->EditItem(name, this);
    FillLists();
}

} // namespace vantrel
