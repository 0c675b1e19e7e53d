#include "workstation/shell/AboutDlg.h"

#include <cstdio>
#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TControls.h"

namespace olbem {

namespace {} // namespace

CAboutDlg::CAboutDlg(double version, QWidget* parent)
    : TD1(res::IDD_ABOUTBOX, parent), m_version(version) {}

bool CAboutDlg::OnInitDialog() {
    SetIntBySlot(kSlotDialogFontSize, 90);
    const bool result = TD1::OnInitDialog();
    if (!GetDlgItem(res::IDC_ABOUTBOX_VERSION_TEXT))
        return result;
    // The text is a format with one "%.2f"; anything else in it is shown as written.
    std::string format = GetDlgItemText(res::IDC_ABOUTBOX_VERSION_TEXT);
    const std::size_t at = format.find("%.2f");
    if (at != std::string::npos) {
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", m_version);
        format.replace(at, 4, number);
    }
    SetDlgItemText(res::IDC_ABOUTBOX_VERSION_TEXT, format);
    return result;
}

} // namespace olbem
