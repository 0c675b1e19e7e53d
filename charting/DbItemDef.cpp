/*
 * Edits a template in place through one set of fields that the kinds share, with m_Current telling
 * whose texts they hold. ShowKind and OnOK both write the fields back through StoreKind before
 * those are refilled or the dialog ends. Set m_Item before the dialog opens: without it nothing is
 * filled or stored.
 */
#include "charting/DbItemDef.h"

#include <QListWidget>

#include "charting/DBsItem.h"
#include "charting/resources/ResourceIds.h"

namespace vantrel {

DbItemDef::DbItemDef(QWidget* parent) : Dialog(res::IDD_DB_ITEM_DEF, parent) {
    AddCommand(res::IDC_DB_REMOVE, [this] {
        m_Remove = 1;
        EndDialog(platform::gui::IDOK);
    });
}

bool DbItemDef::OnInitDialog() {
    // With -1, the first ShowKind neither stores the still unfilled fields nor returns early as if
    // kind 0 were already shown.
    m_Current = -1;
    m_Remove = 0;
    if (!m_Item)
        return true;
    SetDlgItemText(res::IDC_DB_NAME, m_Item->m_Name);
    if (auto* kinds = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DB_ITEM_KINDS))) {
        kinds->clear();
        for (const char* name : kDbKindNames)
            kinds->addItem(QString::fromUtf8(name));
        kinds->setCurrentRow(0);
        connect(kinds, &QListWidget::currentRowChanged, this, [this](int row) { ShowKind(row); });
    }
    ShowKind(0);
    return true;
}

void DbItemDef::StoreKind() {
    if (!m_Item || m_Current < 0 || m_Current >= kDbKindCount)
        return;
    m_Item->m_Query[m_Current] = GetDlgItemText(res::IDC_DB_ITEM_QUERY_NAME);
    for (int i = 0; i < kDbItemCount; ++i)
        m_Item->m_Cols[m_Current][i] = GetDlgItemText(kItemIds[i]);
}

void DbItemDef::ShowKind(int kind) {
    if (!m_Item || kind < 0 || kind >= kDbKindCount || kind == m_Current)
        return;
    // Has to run before m_Current changes, since it stores under the old kind.
    StoreKind();
    m_Current = kind;
    SetDlgItemText(res::IDC_DB_ITEM_QUERY_NAME, m_Item->m_Query[kind]);
    for (int i = 0; i < kDbItemCount; ++i)
        SetDlgItemText(kItemIds[i], m_Item->m_Cols[kind][i]);
}

void DbItemDef::OnOK() {
    if (m_Item) {
        m_Item->m_Name = GetDlgItemText(res::IDC_DB_NAME);
        StoreKind();
    }
    EndDialog(platform::gui::IDOK);
}

} // namespace vantrel
