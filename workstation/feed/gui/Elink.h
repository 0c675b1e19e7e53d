#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "workstation/feed/links/ExcelLink.h"
#include "workstation/toolkit/TD1.h"

// The spreadsheet link's dialog: the link type and the header row, then the export of the
// grid into a workbook in the data folder's "Excel" folder, opened with the desktop's default
// application. "Link Data" stays disabled: no spreadsheet here evaluates DDE formulas. With
// "Live Link" the object stays with the grid view, which writes changed cells through it.
namespace olbem {

class Elink : public TD1 {
    Q_OBJECT

public:
    // Bits of the allowed link types the creator sets.
    static constexpr int AllowLinkData = 1, AllowLiveLink = 2;
    static constexpr const char* kUnavailable = "Unable to Open Excel";

    // Shows a written workbook; false when nothing could show it. The default asks the
    // desktop; tests record.
    using Opener = std::function<bool(const std::filesystem::path&)>;
    static void SetOpener(Opener opener);
    static bool HasOpener();

    explicit Elink(const ExcelGrid& grid, QWidget* parent = nullptr);
    ~Elink() override;

    int allowedTypes = 0;
    int header = 1;                     // the check box
    int linkType = ExcelLink::CopyData; // the radio group

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // Reads the controls, exports, ends the dialog.
    void OnOK() override;
    // Fills the workbook from the grid and writes it; when it cannot be written the
    // unavailable flag is set and nothing is opened; when nothing opens it, the unopened one.
    void Export();

    int IsExcelUnavailable() const { return m_unavailable; }
    // Written, but nothing on the desktop opened it.
    int IsWorkbookUnopened() const { return m_unopened; }
    int IsBusy() const { return m_busy; }
    const std::filesystem::path& WorkbookFile() const { return m_file; }
    ExcelLink& Link() { return m_link; }

    // The live link's calls from the grid view.
    bool SetCell(int row, int column, const std::string& text) {
        return m_link.SetCell(row, column, text);
    }
    int ResizeArea(int rows, int columns) { return m_link.ResizeArea(rows, columns); }
    int WriteHeaderRow(int sheetRow) { return m_link.WriteHeaderRow(sheetRow); }

private:
    ExcelLink m_link;
    std::filesystem::path m_file;
    int m_unavailable = 0;
    int m_unopened = 0;
    int m_busy = 0;
};

} // namespace olbem
