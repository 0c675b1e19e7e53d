#pragma once

#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TD1.h"

// The workstation's message box: a themed dialog (template 372) that fits its text, with the
// platform's type bits for buttons and icon and its answers (IDOK, IDCANCEL, IDYES, IDNO).
namespace olbem {

class TMessage : public TD1 {
    Q_OBJECT

public:
    TMessage(const std::string& text, const std::string& caption, std::uint32_t type,
             QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PaintClient(platform::gui::DC& dc) override;

    // 0 OK, 1 OK and Cancel, 4 Yes and No; any other button type is shown as 1.
    int ButtonType() const { return m_buttonType; }
    int ButtonCount() const { return m_buttonCount; }
    int IconId() const { return m_iconId; }

private:
    std::string m_message;
    int m_buttonType;
    int m_iconId;
    int m_buttonCount = 2;
    std::string m_caption;
};

int ThemedMessageBox(const std::string& text, std::uint32_t type);
// Owned by the application's main window; the caption replaces the template's.
int ThemedMessageBoxCaption(const std::string& text, const std::string& caption,
                            std::uint32_t type);
int ThemedMessageBoxOwned(BackgroundProvider* provider, const std::string& text,
                          const std::string& caption, std::uint32_t type);
// Makes the themed box the reporter of command errors.
void InstallThemedErrorReporter();

} // namespace olbem
