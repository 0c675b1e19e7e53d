#include "charting/Company.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeWidget>

#include "charting/ResSwitch.h"
#include "platform/core/Number.h"
#include "platform/gui/MessageBox.h"

namespace vantrel {

using namespace platform::gui;

void CompanyParams::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_StockId);
        ar.WriteString(m_StartDate);
        ar.WriteLong(m_Bar);
        ar.WriteLong(m_Intraday);
        ar.WriteLong(m_Frequency);
        ar.WriteLong(static_cast<std::int32_t>(m_Units));
        ar.WriteLong(m_Portfolio);
        ar.WriteString(m_EndDate);
        ar.WriteString(m_CompanyName);
        ar.WriteLong(m_Sector);
        ar.WriteLong(m_UseDate);
        ar.WriteString(m_Symbol);
        ar.WriteString(m_Database);
        ar.WriteString(m_Alarm);
        return;
    }
    CompanyParams p;
    p.m_StockId = ar.ReadString();
    p.m_StartDate = ar.ReadString();
    p.m_Bar = ar.ReadLong();
    p.m_Intraday = ar.ReadLong();
    p.m_Frequency = ar.ReadLong();
    p.m_Units = static_cast<unsigned>(ar.ReadLong());
    p.m_Portfolio = ar.ReadLong();
    p.m_EndDate = ar.ReadString();
    p.m_CompanyName = ar.ReadString();
    p.m_Sector = ar.ReadLong();
    p.m_UseDate = ar.ReadLong();
    p.m_Symbol = ar.ReadString();
    p.m_Database = ar.ReadString();
    p.m_Alarm = ar.ReadString();
    *this = std::move(p);
}

Company::Company(QWidget* parent) : Dialog(kTemplate, parent) {
    AddCommand(kListButton, [this] { OnListCompanies(); });
    AddCommand(kAttributes, [this] { DoDataExchange(true); });
}

bool Company::CreateFromLibrary() {
    ResSwitch s;
    s.Switch();
    if (!Create())
        return false;
    hide();
    return true;
}

bool Company::OnInitDialog() {
    DoDataExchange(false);
    return true;
}

bool Company::DoDataExchange(bool save) {
    const struct {
        int id;
        std::string* text;
    } texts[] = {{kStockId, &m_StockId},
                 {kStartDate, &m_StartDate},
                 {kEndDate, &m_EndDate},
                 {kAlarm, &m_Alarm}};
    const struct {
        int id;
        int* value;
    } checks[] = {{kBar, &m_Bar},
                  {kIntraday, &m_Intraday},
                  {kPortfolio, &m_Portfolio},
                  {kUseDate, &m_UseDate}};
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(kDatabase));
    if (!save) {
        for (const auto& t : texts)
            SetDlgItemText(t.id, *t.text);
        for (const auto& c : checks)
            CheckDlgButton(c.id, *c.value ? 1 : 0);
        for (int i = 0; i < 8; ++i)
            CheckDlgButton(kFrequencyIds[i], i == m_Frequency ? 1 : 0);
        SetDlgItemText(kUnits, std::to_string(m_Units));
        if (database)
            database->setCurrentIndex(database->findText(QString::fromStdString(m_Database)));
        return true;
    }
    const auto units = platform::ParseWholeNumber(GetDlgItemText(kUnits));
    if (!units || *units < 1 || *units > 100 || *units != static_cast<unsigned>(*units))
        return false;
    for (const auto& t : texts)
        *t.text = GetDlgItemText(t.id);
    for (const auto& c : checks)
        *c.value = IsDlgButtonChecked(c.id) ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        if (IsDlgButtonChecked(kFrequencyIds[i]))
            m_Frequency = i;
    m_Units = static_cast<unsigned>(*units);
    m_Database = database && database->currentIndex() >= 0 ? database->currentText().toStdString()
                                                           : std::string();
    return true;
}

void Company::OnOK() {
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(kDatabase));
    if (!m_DBsMan || !database || database->currentIndex() < 0) {
        MessageBox(this, "Select Database", "Error", MB_OK | MB_ICONHAND);
        return;
    }
    if (!DoDataExchange(true))
        return;
    // A manager would look the company up and the chosen rows go to the view here; this
    // library has none, so nothing gets this far.
    hide();
}

void Company::OnListCompanies() {
    // Opening the chosen database needs the manager.
    MessageBox(this, "Database not defined", "Unable to Open", MB_OK | MB_ICONHAND);
}

} // namespace vantrel

namespace vantrel {

bool Company::TakeRow(int row) {
    auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(kCompanyList));
    if (!list || row < 0 || row >= list->topLevelItemCount())
        return false;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    m_StockId = item->text(2).toStdString();
    m_CompanyName = item->text(1).toStdString();
    // The manager would complete the name and symbol from the database here; there is none.
    return true;
}

} // namespace vantrel
