#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/gui/Dialog.h"

namespace olbem {

// The software update dialog (template 261): the download's progress while a package loads,
// then "Install new version?" with Install now (IDOK) and Install Later (IDCANCEL). Fetching
// the running version's package (install 0) it closes by itself with IDOK when the package
// is in. Escape leaves the download running without the dialog.
class InstallSW : public platform::gui::Dialog {
    Q_OBJECT

public:
    // `downloading`: a download runs and reports here (OnFileReceived).
    // `check` verifies the finished new package before the question: nothing when it is
    // sound, else the reason (the package is already gone).
    InstallSW(bool downloading, int install, double version, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    using Check = std::function<std::optional<std::string>()>;
    void SetCheck(Check check) { m_check = std::move(check); }
    // WmFileReceived: (received, expected) moves the bar; (0, 0) ends the download.
    void OnFileReceived(std::uintptr_t received, std::intptr_t expected);
    bool Downloading() const { return m_downloading; }
    bool Refused() const { return m_refused; }

private:
    void AskToInstall();
    std::string Text(const char* english, const char* arabic) const;

    bool m_downloading;
    int m_install;
    double m_version;
    bool m_refused = false;
    Check m_check;
};

} // namespace olbem
