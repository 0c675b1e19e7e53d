/*
 * Lets the user edit one CompanyParams set in a modeless dialog and passes the picked companies to
 * m_Target as row numbers. DoDataExchange moves values between controls and members in both
 * directions, and m_DBsMan supplies the sectors, the stock list and the company lookup. OnOK posts
 * a row, not a stock, so the receiver calls TakeRow to load that row into the set. The list must
 * therefore still hold the same rows when the message is handled.
 */
#include "charting/Company.h"

#include <QAbstractButton>
#include <QComboBox>

#include "charting/DBsMan.h"
#include "charting/ResSwitch.h"
#include "charting/XList.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/ArchiveFields.h"
#include "platform/core/Number.h"
#include "platform/gui/MessageBox.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

namespace vantrel {

using namespace platform::gui;

void CompanyParams::Serialize(platform::Archive& ar) {
    // One field list serves saving and loading, so both keep the same order. That order is the
    // record's layout: moving or inserting a field makes stored records unreadable.
    auto fields = [&ar](CompanyParams& p) {
        platform::SerializeFields(ar, p.m_StockId, p.m_StartDate, p.m_Bar, p.m_Intraday,
                                  p.m_Frequency, p.m_Units, p.m_Portfolio, p.m_EndDate,
                                  p.m_CompanyName, p.m_Sector, p.m_UseDate, p.m_Symbol,
                                  p.m_Database, p.m_Alarm);
    };
    if (ar.IsStoring()) {
        fields(*this);
        return;
    }
    // Read whole before applying, so a short record leaves the parameters as they were.
    CompanyParams p;
    // A read that throws leaves only the local p half filled; *this is assigned after the last
    // field has arrived.
    fields(p);
    *this = std::move(p);
}

// The attributes button only takes the controls into the members: it posts nothing and leaves the
// dialog open. OnOK does the same exchange and goes on from there.
Company::Company(QWidget* parent) : Dialog(res::IDD_CHART_PARAMS, parent) {
    AddCommand(res::IDC_CHART_PARAMS_LIST_BUTTON, [this] { OnListCompanies(); });
    AddCommand(res::IDC_CHART_PARAMS_ATTRIBUTES, [this] { DoDataExchange(true); });
}

// The switch has to come before Create, which builds the window from the library's template. The
// window is then hidden until someone shows it.
bool Company::CreateFromLibrary() {
    ResSwitch s;
    s.Switch();
    if (!Create())
        return false;
    hide();
    return true;
}

bool Company::OnInitDialog() {
    // QComboBox emits activated for a user's choice only, so the setCurrentIndex in
    // DoDataExchange(false) does not start a sector query.
    if (auto* database = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_DATABASE)))
        connect(database, &QComboBox::activated, this, [this] { OnDatabaseChosen(); });
    DoDataExchange(false);
    return true;
}

QWidget* Company::CreateControl(const ControlTemplate& item) {
    // The template's plain list control is replaced here. GetCompanyList casts to XList and would
    // return null for the stock control.
    if (item.id == res::IDC_CHART_PARAMS_COMPANIES)
        return new XList(this);
    return Dialog::CreateControl(item);
}

XList* Company::GetCompanyList() const {
    return qobject_cast<XList*>(GetDlgItem(res::IDC_CHART_PARAMS_COMPANIES));
}

void Company::OnDatabaseChosen() {
    auto* sectors = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_SECTORS));
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    if (!sectors || !database)
        return;
    // Cleared before the checks on manager and choice, so sectors of the database chosen earlier
    // do not stay behind.
    sectors->clear();
    if (m_DBsMan && database->currentIndex() >= 0)
        m_DBsMan->FillSectors(database->currentText().toStdString(), sectors);
}

// Saving checks the units before it writes a member, so a false return leaves the whole set as it
// was. m_CompanyName, m_Symbol and m_Sector have no control here and pass through untouched.
bool Company::DoDataExchange(bool save) {
    const struct {
        int id;
        std::string* text;
    } texts[] = {{res::IDC_CHART_PARAMS_STOCK_ID, &m_StockId},
                 {res::IDC_CHART_PARAMS_START_DATE, &m_StartDate},
                 {res::IDC_CHART_PARAMS_END_DATE, &m_EndDate},
                 {res::IDC_CHART_PARAMS_ALARM, &m_Alarm}};
    const struct {
        int id;
        int* value;
    } checks[] = {{res::IDC_CHART_PARAMS_BAR, &m_Bar},
                  {res::IDC_CHART_PARAMS_INTRADAY, &m_Intraday},
                  {res::IDC_CHART_PARAMS_PORTFOLIO, &m_Portfolio},
                  {res::IDC_CHART_PARAMS_USE_DATE, &m_UseDate}};
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    if (!save) {
        for (const auto& t : texts)
            SetDlgItemText(t.id, *t.text);
        for (const auto& c : checks)
            CheckDlgButton(c.id, *c.value ? 1 : 0);
        for (int i = 0; i < 8; ++i)
            CheckDlgButton(kFrequencyIds[i], i == m_Frequency ? 1 : 0);
        SetDlgItemText(res::IDC_CHART_PARAMS_UNITS, std::to_string(m_Units));
        // findText gives -1 for a name the combo does not hold, which shows no choice; a later
        // save then stores an empty m_Database.
        if (database)
            database->setCurrentIndex(database->findText(QString::fromStdString(m_Database)));
        return true;
    }
    const auto units = platform::ParseWholeNumber(GetDlgItemText(res::IDC_CHART_PARAMS_UNITS));
    if (!units || *units < 1 || *units > 100 || *units != static_cast<unsigned>(*units))
        return false;
    for (const auto& t : texts)
        *t.text = GetDlgItemText(t.id);
    for (const auto& c : checks)
        *c.value = IsDlgButtonChecked(c.id) ? 1 : 0;
    // The button's position is the frequency: Day is index 3, for which TimeUnit() gives 5. With
    // no button checked, m_Frequency keeps its value.
    for (int i = 0; i < 8; ++i)
        if (IsDlgButtonChecked(kFrequencyIds[i]))
            m_Frequency = i;
    m_Units = static_cast<unsigned>(*units);
    m_Database = database && database->currentIndex() >= 0 ? database->currentText().toStdString()
                                                           : std::string();
    return true;
}

// Refused units keep the dialog open with nothing posted. The lookup runs after the exchange
// because it needs the database and stock id just read from the controls.
void Company::OnOK() {
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    if (!m_DBsMan || !database || database->currentIndex() < 0) {
        MessageBox(this, "Select Database", "Error", MB_OK | MB_ICONHAND);
        return;
    }
    if (!DoDataExchange(true))
        return;
    m_DBsMan->LookupCompany(m_Database, m_StockId, m_CompanyName, m_Symbol);
    if (XList* list = GetCompanyList(); list && m_Target)
        for (int row = list->GetNextSelectedItem(-1); row >= 0;
             row = list->GetNextSelectedItem(row))
            m_Target->PostMessage(kCompanyOk, WPARAM(row), 0);
    hide();
}

void Company::OnListCompanies() {
    auto* database = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    const std::string name = database && database->currentIndex() >= 0
                                 ? database->currentText().toStdString()
                                 : std::string();
    // This text is what the user sees when there is no manager, since OpenDb is then not called to
    // replace it.
    std::string error = "Database not defined";
    kelmora::XDb* db = m_DBsMan ? m_DBsMan->OpenDb(name, error) : nullptr;
    if (!db) {
        MessageBox(this, error, "Unable to Open", MB_OK | MB_ICONHAND);
        return;
    }
    auto* sectors = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_CHART_PARAMS_SECTORS));
    const int sector = sectors && sectors->currentIndex() >= 0 ? sectors->currentData().toInt() : 0;
    std::string sql;
    XList* list = GetCompanyList();
    if (list && m_DBsMan->StockListQuery(name, sql, sector)) {
        list->DeleteAllItems();
        // The columns are set up on the first fill only; later fills delete just the rows. TakeRow
        // relies on this order, with the name in column 1 and the id in column 2.
        if (list->GetColumnCount() == 0) {
            list->InsertColumn(0, {"Symbol", 60});
            list->InsertColumn(1, {"Name", 160, DT_LEFT});
            list->InsertColumn(2, {"ID", 60});
            list->InsertColumn(3, {"Sector", 120});
        }
        int row = 0;
        ForEachRow(
            db, sql,
            [&](kelmora::XRset& rs) {
                std::string id, symbol, company, sectorName;
                // The query returns id, symbol, name and perhaps sector, while the list shows
                // symbol, name, id, sector. Field 0 thus ends up in column 2.
                rs.GetFieldValue(0, id);
                rs.GetFieldValue(1, symbol);
                rs.GetFieldValue(2, company);
                if (rs.GetFieldCount() > 3)
                    rs.GetFieldValue(3, sectorName);
                // A no-break space some lists end their names with.
                if (company.size() >= 2 && company.compare(company.size() - 2, 2, "\xC2\xA0") == 0)
                    company.resize(company.size() - 2);
                // The cells are set at the index InsertItem returns, not at the requested row, so
                // they stay with their symbol wherever the list puts it.
                const int at = list->InsertItem(row++, symbol);
                list->SetItemText(at, 1, company);
                list->SetItemText(at, 2, id);
                list->SetItemText(at, 3, sectorName.empty() ? " " : sectorName);
                return true;
            },
            this);
    }
    // Pairs with the successful OpenDb above and is reached whether or not the query gave rows;
    // the early return for a null db has nothing to release.
    m_DBsMan->ReleaseDb(name);
}

// The row may come from a posted message, so it is checked against the present list before a
// member changes. The symbol in column 0 is not copied; the lookup gets m_Symbol along with the id
// and name.
bool Company::TakeRow(int row) {
    XList* list = GetCompanyList();
    if (!list || row < 0 || row >= list->GetItemCount())
        return false;
    m_StockId = list->GetItemText(row, 2);
    m_CompanyName = list->GetItemText(row, 1);
    if (m_DBsMan)
        m_DBsMan->LookupCompany(m_Database, m_StockId, m_CompanyName, m_Symbol);
    return true;
}

} // namespace vantrel
