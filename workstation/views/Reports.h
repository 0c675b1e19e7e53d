#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

// Reports: saved grid-view files under a name, kept in "c:\qeb\Reports.trp", an archive of one
// list of RepDef objects:
//   count (archive count form), then per report its class tag ("RepDef", schema 0, once; later
//   ones refer to it), version (int32, 1), name, view file, description (archive texts), in
//   list (int32, 0 or 1).
namespace olbem {

class RepDef : public platform::Serializable {
    QEB_DECLARE_SERIAL(RepDef)

public:
    void Serialize(platform::Archive& ar) override;
    std::int32_t version = 1;
    std::string name;
    std::string viewFile;
    std::string description;
    std::int32_t inList = 0;
};

std::vector<std::uint8_t> WriteReportList(const std::vector<std::unique_ptr<RepDef>>& reports);
// ArchiveError on damaged bytes.
std::vector<std::unique_ptr<RepDef>> ReadReportList(const std::vector<std::uint8_t>& bytes);

inline constexpr const char* kReportsFile = "c:\\qeb\\Reports.trp";

// How these dialogs tell the user something (text, caption); a themed message box unless set.
using ReportTeller = std::function<void(const std::string& text, const std::string& caption)>;
ReportTeller SetReportTeller(ReportTeller teller);

// Dialog 263 "Report Manager": the list of reports, a report's fields, New / Update / Delete,
// Preview, and OK that writes the list.
class RepMan : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr const char* kHelpTopic = "Reports Dialog.htm";

    explicit RepMan(QWidget* parent = nullptr);
    ~RepMan() override;

    // Reads the report file: a missing one leaves the list empty; a damaged one too, and the
    // user is told, and OK then does not write over it.
    bool LoadReports();
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelect();
    void OnNew();
    void OnUpdate();
    void OnDelete();
    void OnBrowse();
    void OnPreview();

    // Opens a report's view in print preview (the application's document opening).
    std::function<void(const std::string& viewFile)> preview;
    const std::vector<std::unique_ptr<RepDef>>& Reports() const { return m_reports; }
    bool LoadFailed() const { return m_loadFailed; }

private:
    RepDef* Selected() const;
    bool SaveList();
    void ShowReport(const RepDef* report);
    void AddToList(RepDef* report);

    std::vector<std::unique_ptr<RepDef>> m_reports;
    bool m_loadFailed = false;
};

// What the report parameters read of a grid view and give back to it.
struct ReportSubject {
    std::vector<std::pair<std::string, std::string>> columns; // label, field
    std::string order;
    std::string filter;
};

// Dialog 262 "Report Parameters": the sort column and direction, and sectors to keep.
class RepParams : public platform::gui::Dialog {
    Q_OBJECT

public:
    // The sectors come from "Select Sector_Code, Eng_Name from Sectors " (code, name).
    RepParams(ReportSubject& subject, std::vector<std::pair<std::int32_t, std::string>> sectors,
              QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    // The field and direction of an order text: cut at the first comma, split at the first
    // blank; "desc" in any case is descending.
    static std::pair<std::string, bool> SplitOrder(const std::string& order);
    // The filter with "Sector_ID in (codes)" added with " and " (or alone).
    static std::string AddSectors(const std::string& filter,
                                  const std::vector<std::int32_t>& codes);

private:
    ReportSubject& m_subject;
    std::vector<std::pair<std::int32_t, std::string>> m_sectors;
};

// Dialog 303 "Query Name Dialog": a name, and a query text when a query label is given.
class QueryNameDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit QueryNameDlg(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    std::string caption, name, nameLabel, queryLabel, query;
};

} // namespace olbem
