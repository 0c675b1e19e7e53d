/*
 * Runs a modal logon dialog that fills its controls from a Logon object and copies them back when
 * OK is pressed. One language flag, shared by the whole process, picks the resource module at the
 * start of each run, so the language has to be set before RunLogonWindow is called.
 */
#include "recordsets/logon-window/LogonWindow.h"

#include <QComboBox>

#include <memory>

#include "platform/core/SharedLibrary.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"

namespace kelmora {

namespace {

bool g_arabic = false;

std::shared_ptr<platform::gui::ResourceModule> Module() {
    return platform::gui::ResourceModule::LoadOnce(platform::SharedLibrary::ProgramFolder() /
                                                   (g_arabic ? "Logon-ar.rsc" : "Logon.rsc"));
}

} // namespace

void SetLogonWindowLanguage(platform::Language language) {
    g_arabic = platform::IsArabic(language);
}

// Any language that IsArabic rejects reads back as English, since just the flag is stored.
platform::Language LogonWindowLanguage() {
    return g_arabic ? platform::Language::Arabic : platform::Language::English;
}

LogonWindow::LogonWindow(Logon& data) : platform::gui::Dialog(Logon::Template), m_data(data) {}

bool LogonWindow::OnInitDialog() {
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(Logon::IdType))) {
        for (int i = 0; i < m_data.typeBox.GetCount(); ++i)
            box->addItem(QString::fromStdString(m_data.typeBox.GetText(i)));
        // Selected after the items are added, because an index has no effect on an empty combo
        // box.
        box->setCurrentIndex(m_data.typeSelection);
    }
    SetDlgItemText(Logon::IdDatabase, m_data.database);
    SetDlgItemText(Logon::IdUser, m_data.user);
    SetDlgItemText(Logon::IdPassword, m_data.password);
    return true;
}

void LogonWindow::OnOK() {
    // currentIndex is -1 when nothing is selected, and that value is stored as it is.
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(Logon::IdType)))
        m_data.typeSelection = box->currentIndex();
    m_data.database = GetDlgItemText(Logon::IdDatabase);
    m_data.user = GetDlgItemText(Logon::IdUser);
    m_data.password = GetDlgItemText(Logon::IdPassword);
    EndDialog(platform::gui::IDOK);
}

int RunLogonWindow(Logon& data) {
    auto module = Module();
    if (!module)
        return Logon::IdCancel;
    LogonWindow window(data);
    // The module is current just while Create builds the window; the previous one is restored
    // before the result is tested, so a failed creation also leaves it in place.
    auto previous = platform::gui::Resources::SetCurrent(module);
    const bool created = window.Create();
    platform::gui::Resources::SetCurrent(previous);
    if (!created)
        return Logon::IdCancel;
    return window.DoModal() == platform::gui::IDOK ? Logon::IdOk : Logon::IdCancel;
}

} // namespace kelmora
