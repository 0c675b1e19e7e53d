#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "recordsets/database/DllMan.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/shell/ReferenceTables.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/StartupRules.h"
#include "workstation/toolkit/THeme.h"

namespace platform::gui {
class QtEventLoop;
}

namespace olbem {

class CMainFrame;
class TDaoDatabase;

// The workstation's application object: start-up in its fixed order, the settings, the
// reference tables and the end of the run.
class COlbemApp : public platform::gui::Application, public VFileMan {
public:
    // Steps that later parts of the program fill; each succeeds and does nothing until then.
    struct Hooks {
        std::function<bool()> communityTypes;
        std::function<bool()> templates;
        std::function<bool()> disclaimer; // false: the user declined
        std::function<bool()> mainFrame;
        std::function<bool()> mainFrameWindow;
        std::function<bool()> ddeServer;
        std::function<bool()> maximise;
        std::function<bool()> configurationView;
        std::function<bool()> newsReader;
        std::function<void()> languageButton;
        // Error messages (the themed message box by default).
        std::function<void(const std::string&)> message;
    };

    // `programFolder`: where the driver and the installer are looked for (the running
    // program's folder by default); `commandLine`: the arguments after our own options.
    explicit COlbemApp(std::string commandLine = {}, std::filesystem::path programFolder = {});
    ~COlbemApp() override;

    Hooks& GetHooks() { return m_hooks; }
    // False ends the program before the message loop.
    bool InitInstance();
    int ExitInstance();
    // The steps InitInstance ran, by name, in order.
    const std::vector<std::string>& StepLog() const { return m_steps; }

    int GetSetting(const std::string& name, std::string& out) const {
        return m_settings.GetSetting(name, out);
    }
    int SetSetting(const std::string& name, const std::string& value) {
        return m_settings.SetSetting(name, value);
    }
    bool ApplyArabicStart();
    int SwitchLanguage();
    bool IsArabic() const { return m_english == 0; }
    int GetVersionNumber() const { return m_version; }
    int TimeZoneOffset() const { return m_timeZoneOffset; }
    const CommandLine& GetCommandLine() const { return m_commandLine; }
    void SetInstallerCommand(const std::string& packagePath, int newVersion);
    const std::vector<std::string>& InstallerCommand() const { return m_installer; }
    int OpenLocalDatabase(TDaoDatabase* db);
    // Help > About: dialog 100 with the version number / 100.
    void OnAppAbout();
    ReferenceTables& Tables() { return m_tables; }
    TDaoDatabase* LocalDatabase() { return m_database.get(); }
    kelmora::DllMan& Drivers() { return m_drivers; }
    const std::array<std::uint32_t, 5>& ListColors() const { return m_listColors; }
    const std::array<std::uint32_t, 16>& CustomColors() const { return m_customColors; }

    static COlbemApp* Instance();
    // The main frame once start-up has built it; null before and when it failed.
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

private:
    bool Step(const char* name, const std::function<bool()>& hook);
    void Tell(const std::string& text);

    std::filesystem::path m_programFolder;
    std::string m_rawCommandLine;
    int m_version = 0;
    std::string m_paletteFile = "c:\\Qeb\\_Main.thm";
    std::array<std::uint32_t, 5> m_listColors{};
    std::array<std::uint32_t, 16> m_customColors{};
    int m_english = 1;
    AppSettings m_settings;
    int m_timeZoneOffset = 0;
    CommandLine m_commandLine;
    ReferenceTables m_tables;
    THemes m_styles;
    kelmora::DllMan m_drivers;
    std::unique_ptr<TDaoDatabase> m_database;
    std::vector<std::string> m_installer;
    Hooks m_hooks;
    std::vector<std::string> m_steps;
    std::unique_ptr<platform::gui::QtEventLoop> m_loop; // when nobody else set one
    std::unique_ptr<CMainFrame> m_mainFrame;
};

} // namespace olbem
