#pragma once

#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"
#include "recordsets/database/Logon.h"

// The window of the record-set library's logon dialog, from this library's own resource
// file (Logon.rsc, or Logon-ar.rsc for Arabic, beside the program).
namespace kelmora {

class LogonWindow : public platform::gui::Dialog {
public:
    explicit LogonWindow(Logon& data);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Logon& m_data;
};

// The runner Logon::SetRunner takes: builds the window with this library's module current
// (the program's own set also has a dialog 101), shows it and writes back what was entered.
int RunLogonWindow(Logon& data);
// Which of the two resource files the window is built from.
void SetLogonWindowLanguage(platform::Language language);
platform::Language LogonWindowLanguage();

} // namespace kelmora
