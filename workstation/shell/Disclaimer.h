#pragma once

#include <functional>

#include "workstation/toolkit/TD1.h"

namespace olbem {

// The start-up disclaimer (dialog 175): the data comes without responsibility for its use.
// Accept ends it with IDOK; Cancel, Escape and the close box with IDCANCEL.
class Panel : public TD1 {
    Q_OBJECT

public:
    // `versionNumber`: M*100 + B*10 + R of version 0.M.B.R, shown divided by 100 after the
    // caption.
    explicit Panel(int versionNumber, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // Runs the dialog modally, or through the runner when one is set (tests answer it
    // without a nested loop); the dialog's result.
    int Run();
    using Runner = std::function<int(Panel&)>;
    static void SetRunner(Runner runner);
    static bool HasRunner();

private:
    int m_versionNumber;
};

} // namespace olbem
