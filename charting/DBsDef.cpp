/*
 * Edits a DBs definition in a dialog: its fields fill the controls at the start and are written
 * back by OnOK. The holiday buttons work differently, running their statement on the database at
 * once, so leaving without OK does not undo them. Removal ends with IDOK as well, and the caller
 * tells the two apart by m_Remove.
 */
#include "charting/DBsDef.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>

#include "charting/DBs.h"
#include "charting/resources/ResourceIds.h"

namespace vantrel {

DBsDef::DBsDef(QWidget* parent) : Dialog(res::IDD_DBS_DEF, parent) {
    // Ends the dialog directly instead of through OnOK, so edits in the controls are not copied to
    // the definition.
    AddCommand(res::IDC_DB_REMOVE, [this] {
        m_Remove = 1;
        EndDialog(platform::gui::IDOK);
    });
    AddCommand(res::IDC_DBS_BROWSE, [this] { OnBrowse(); });
    AddCommand(res::IDC_DBS_ADD_HOLIDAY, [this] { OnAddHoliday(); });
    AddCommand(res::IDC_DBS_DEL_HOLIDAY, [this] { OnDelHoliday(); });
}

bool DBsDef::OnInitDialog() {
    // Reset for each showing, so a removal from an earlier run is not reported again.
    m_Remove = 0;
    if (!m_Db)
        return true;
    SetDlgItemText(res::IDC_DB_NAME, m_Db->m_Name);
    SetDlgItemText(res::IDC_DBS_LOCATION, m_Db->m_Location);
    SetDlgItemText(res::IDC_DBS_USER, m_Db->m_User);
    SetDlgItemText(res::IDC_DBS_PASSWORD, m_Db->m_Password);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_DBS_TEMPLATE))) {
        combo->clear();
        for (const std::string& name : m_Templates)
            combo->addItem(QString::fromStdString(name));
        // The match ignores case. A template not in m_Templates leaves the combo without a choice,
        // and OnOK then stores an empty name.
        combo->setCurrentIndex(
            combo->findText(QString::fromStdString(m_Db->m_Template), Qt::MatchFixedString));
    }
    if (auto* type = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_DBS_TYPE)))
        type->setCurrentIndex(type->findData(m_Db->m_Type));
    // Holidays are looked up by the definition's name, so one without a name yet has no list of
    // its own to show.
    if (!m_Db->m_Name.empty())
        ListHolidays();
    // Box i stands for bit i: a weekend of 65 checks box 0, Sunday, and box 6, Saturday.
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(kDayIds[i], (m_Db->m_Weekend >> i) & 1);
    return true;
}

// Callers make sure m_Db is set. The query uses the stored m_Name, not a name still being typed.
void DBsDef::ListHolidays() {
    m_Db->LoadHolidays(qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DBS_HOLIDAYS)));
}

void DBsDef::OnBrowse() {
    const QString chosen = QFileDialog::getOpenFileName(
        this, {}, QString::fromStdString(GetDlgItemText(res::IDC_DBS_LOCATION)),
        "Access Database (*.mdb)");
    if (!chosen.isEmpty())
        SetDlgItemText(res::IDC_DBS_LOCATION, chosen.toStdString());
}

void DBsDef::OnAddHoliday() {
    m_NewHoliday = GetDlgItemText(res::IDC_DBS_NEW_HOLIDAY);
    if (!m_Db || m_NewHoliday.empty())
        return;
    m_Db->AddHoliday(m_NewHoliday);
    // Read again from the database, so the list shows what is stored even when the statement was
    // refused.
    ListHolidays();
}

void DBsDef::OnDelHoliday() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_DBS_HOLIDAYS));
    if (!m_Db || !list || !list->currentItem())
        return;
    // The text is the one LoadHolidays put in the list, including the star of an every-market
    // holiday, which DelHoliday needs to find the row.
    m_SelectedHoliday = list->currentItem()->text().toStdString();
    m_Db->DelHoliday(m_SelectedHoliday);
    ListHolidays();
}

void DBsDef::OnOK() {
    if (m_Db) {
        m_Db->m_Name = GetDlgItemText(res::IDC_DB_NAME);
        m_Db->m_Location = GetDlgItemText(res::IDC_DBS_LOCATION);
        m_Db->m_User = GetDlgItemText(res::IDC_DBS_USER);
        m_Db->m_Password = GetDlgItemText(res::IDC_DBS_PASSWORD);
        auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_DBS_TEMPLATE));
        m_Db->m_Template = combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString()
                                                               : std::string();
        auto* type = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_DBS_TYPE));
        // Without a choice the old type stays, so a type the combo does not know survives an OK.
        if (type && type->currentIndex() >= 0)
            m_Db->m_Type = type->currentData().toInt();
        // Built from zero so that unchecked days drop out; boxes 0 and 5 give 1 + 32 = 33, Sunday
        // and Friday.
        int weekend = 0;
        for (int i = 0; i < 7; ++i)
            if (IsDlgButtonChecked(kDayIds[i]))
                weekend |= 1 << i;
        m_Db->m_Weekend = weekend;
    }
    EndDialog(platform::gui::IDOK);
}

} // namespace vantrel
