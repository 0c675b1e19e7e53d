#include "charting/DBsDef.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>

#include "charting/DBs.h"

namespace vantrel {

DBsDef::DBsDef(QWidget* parent) : Dialog(kTemplate, parent) {
    AddCommand(kRemove, [this] {
        m_Remove = 1;
        EndDialog(platform::gui::IDOK);
    });
    AddCommand(kBrowse, [this] { OnBrowse(); });
    AddCommand(kAddHoliday, [this] { OnAddHoliday(); });
    AddCommand(kDelHoliday, [this] { OnDelHoliday(); });
}

bool DBsDef::OnInitDialog() {
    m_Remove = 0;
    if (!m_Db)
        return true;
    SetDlgItemText(kName, m_Db->m_Name);
    SetDlgItemText(kLocation, m_Db->m_Location);
    SetDlgItemText(kUser, m_Db->m_User);
    SetDlgItemText(kPassword, m_Db->m_Password);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kTemplateCombo))) {
        combo->clear();
        for (const std::string& name : m_Templates)
            combo->addItem(QString::fromStdString(name));
        combo->setCurrentIndex(
            combo->findText(QString::fromStdString(m_Db->m_Template), Qt::MatchFixedString));
    }
    if (auto* type = qobject_cast<QComboBox*>(GetDlgItem(kType)))
        type->setCurrentIndex(type->findData(m_Db->m_Type));
    if (!m_Db->m_Name.empty())
        ListHolidays();
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(kDayIds[i], (m_Db->m_Weekend >> i) & 1);
    return true;
}

void DBsDef::ListHolidays() {
    m_Db->LoadHolidays(qobject_cast<QListWidget*>(GetDlgItem(kHolidays)));
}

void DBsDef::OnBrowse() {
    const QString chosen = QFileDialog::getOpenFileName(
        this, {}, QString::fromStdString(GetDlgItemText(kLocation)), "Access Database (*.mdb)");
    if (!chosen.isEmpty())
        SetDlgItemText(kLocation, chosen.toStdString());
}

void DBsDef::OnAddHoliday() {
    m_NewHoliday = GetDlgItemText(kNewHoliday);
    if (!m_Db || m_NewHoliday.empty())
        return;
    m_Db->AddHoliday(m_NewHoliday);
    ListHolidays();
}

void DBsDef::OnDelHoliday() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kHolidays));
    if (!m_Db || !list || !list->currentItem())
        return;
    m_SelectedHoliday = list->currentItem()->text().toStdString();
    m_Db->DelHoliday(m_SelectedHoliday);
    ListHolidays();
}

void DBsDef::OnOK() {
    if (m_Db) {
        m_Db->m_Name = GetDlgItemText(kName);
        m_Db->m_Location = GetDlgItemText(kLocation);
        m_Db->m_User = GetDlgItemText(kUser);
        m_Db->m_Password = GetDlgItemText(kPassword);
        auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kTemplateCombo));
        m_Db->m_Template = combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString()
                                                               : std::string();
        auto* type = qobject_cast<QComboBox*>(GetDlgItem(kType));
        if (type && type->currentIndex() >= 0)
            m_Db->m_Type = type->currentData().toInt();
        int weekend = 0;
        for (int i = 0; i < 7; ++i)
            if (IsDlgButtonChecked(kDayIds[i]))
                weekend |= 1 << i;
        m_Db->m_Weekend = weekend;
    }
    EndDialog(platform::gui::IDOK);
}

} // namespace vantrel
