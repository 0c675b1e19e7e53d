#pragma once

#include <string>

#include "charting/resources/ResourceIds.h"
#include "platform/core/Archive.h"
#include "platform/gui/Dialog.h"

namespace vantrel {

class DBsMan;
class XList;

// What a chart asks a chart database for: the stock, the period, the time unit (frequency + 2)
// and how to show it. Archived and copied as one set.
struct CompanyParams {
    std::string m_StockId = "3320521";
    std::string m_StartDate = "1/1/2002";
    int m_Bar = 1;
    int m_Intraday = 0;
    int m_Frequency = 3; // 0 second .. 7 year
    unsigned m_Units = 1;
    int m_Portfolio = 0;
    std::string m_EndDate;
    std::string m_CompanyName;
    int m_Sector = 0;
    int m_UseDate = 0;
    std::string m_Symbol;
    std::string m_Database;
    std::string m_Alarm;

    // The record; a short one throws ArchiveError and changes nothing.
    void Serialize(platform::Archive& ar);
    int TimeUnit() const { return m_Frequency + 2; }
    bool operator==(const CompanyParams&) const = default;
};

// The "Chart Params" dialog: a modeless child of its chart view that edits the parameter set
// and hands the chosen companies to the view (0x5F7 with the row). Without a chart database
// manager, which this library never has, OK asks for a database and the list stays empty.
class Company : public platform::gui::Dialog, public CompanyParams {
    Q_OBJECT
public:
    static constexpr int kFrequencyIds[8] = {
        res::IDC_CHART_PARAMS_SECOND,  res::IDC_CHART_PARAMS_MINUTE, res::IDC_CHART_PARAMS_HOUR,
        res::IDC_CHART_PARAMS_DAY,     res::IDC_CHART_PARAMS_WEEK,   res::IDC_CHART_PARAMS_MONTH,
        res::IDC_CHART_PARAMS_QUARTER, res::IDC_CHART_PARAMS_YEAR};
    static constexpr std::uint32_t kCompanyOk = 0x5F7;

    explicit Company(QWidget* parent = nullptr);
    // The window from the library's template, hidden.
    bool CreateFromLibrary();
    void CopyParams(const CompanyParams& other) { static_cast<CompanyParams&>(*this) = other; }

    bool OnInitDialog() override;
    // Units outside 1..100 refuse the save.
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override { hide(); }
    // The list button: the stock list of the chosen database and sector, through the manager.
    void OnListCompanies();
    // The database combo's choice: its sectors fill the sector combo.
    void OnDatabaseChosen();
    // The company list (an XList in place of the template's list control); null before Create.
    XList* GetCompanyList() const;
    // The stock id (column 2) and the company name (column 1) of a company-list row; false,
    // changing nothing, for a row the list does not hold.
    bool TakeRow(int row);

    platform::gui::Window* m_Target = nullptr;
    DBsMan* m_DBsMan = nullptr; // not owned
    unsigned m_TemplateId = res::IDD_CHART_PARAMS;

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;
};

} // namespace vantrel
