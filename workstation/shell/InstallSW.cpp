/*
 * Follows a package download and then asks whether to install it. OnInitDialog either waits for
 * the download or goes straight to AskToInstall; OnFileReceived moves the bar and, at the end,
 * closes the dialog or asks. The flags m_downloading and m_refused decide whether OnOK accepts an
 * answer. SetCheck must be called before the dialog is initialised if nothing is downloading,
 * since the check may run at once.
 */
#include "workstation/shell/InstallSW.h"

#include <QProgressBar>

#include <cstdio>

#include "platform/gui/Messages.h"
#include "platform/gui/ToolTips.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

namespace pg = platform::gui;

namespace {} // namespace

InstallSW::InstallSW(bool downloading, int install, double version, QWidget* parent)
    : pg::Dialog(res::IDD_INSTALL_SW, parent), m_downloading(downloading), m_install(install),
      m_version(version) {}

std::string InstallSW::Text(const char* english, const char* arabic) const {
    // The template's language: the Arabic set's dialogs are mirrored.
    return layoutDirection() == Qt::RightToLeft ? arabic : english;
}

bool InstallSW::OnInitDialog() {
    char number[32];
    // Two decimals always, so 6.1 shows as "6.10".
    std::snprintf(number, sizeof number, "%.2f", m_version);
    SetDlgItemText(res::IDC_INSTALL_SW_VERSION, number);
    SetDlgItemText(res::IDC_INSTALL_SW_STATUS,
                   m_install ? Text("Loading new version", "جارٍ تحميل الإصدار الجديد")
                             : Text("Loading current version", "جارٍ تحميل الإصدار الحالي"));
    if (m_downloading) {
        if (QWidget* w = GetDlgItem(res::IDC_INSTALL_SW_LOADING))
            w->show();
    } else {
        AskToInstall();
    }
    return true;
}

void InstallSW::OnOK() {
    // Enter while loading or after a refusal is not an answer.
    if (m_downloading || m_refused)
        return;
    EndDialog(pg::IDOK);
}

void InstallSW::OnFileReceived(std::uintptr_t received, std::intptr_t expected) {
    // Either value being nonzero means progress. An expected size of zero gives the bar the range
    // 0 to 0, which Qt draws as a busy indicator.
    if (received != 0 || expected != 0) {
        if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(res::IDC_INSTALL_SW_BAR))) {
            bar->setRange(0, int(expected));
            bar->setValue(int(received));
        }
        return;
    }
    // Cleared before AskToInstall, since OnOK ignores the answer while it is set.
    m_downloading = false;
    if (m_install == 0) {
        EndDialog(pg::IDOK);
        return;
    }
    if (QWidget* w = GetDlgItem(res::IDC_INSTALL_SW_LOADING))
        w->hide();
    AskToInstall();
}

void InstallSW::AskToInstall() {
    // The running version's package (install 0) and a dialog without a check go straight to the
    // question.
    if (m_install && m_check) {
        if (auto why = m_check()) {
            // From here on OnOK does nothing, and this branch shows just the Cancel button, so the
            // refused package cannot be accepted with Enter.
            m_refused = true;
            SetDlgItemText(res::IDC_INSTALL_SW_STATUS,
                           Text("The new version failed its check and was deleted",
                                "فشل فحص الإصدار الجديد وتم حذفه"));
            // A reason in two halves is told in the dialog's language.
            std::string reason = *why;
            // "A|B" shows A in a left-to-right dialog and B in a right-to-left one; a reason
            // without a bar is shown as it is.
            if (const auto bar = reason.find('|'); bar != std::string::npos)
                reason = Text(reason.substr(0, bar).c_str(), reason.substr(bar + 1).c_str());
            setToolTip(platform::gui::PlainToolTip(reason));
            // The reason on the loading line, which the ended download left free.
            SetDlgItemText(res::IDC_INSTALL_SW_LOADING, reason);
            if (QWidget* w = GetDlgItem(res::IDC_INSTALL_SW_LOADING))
                w->show();
            if (QWidget* w = GetDlgItem(pg::IDCANCEL))
                w->show();
            return;
        }
    }
    SetDlgItemText(res::IDC_INSTALL_SW_STATUS,
                   Text("Install new version?", "تثبيت الإصدار الجديد؟"));
    for (int id : {int(pg::IDOK), int(pg::IDCANCEL)})
        if (QWidget* w = GetDlgItem(id))
            w->show();
}

} // namespace olbem
