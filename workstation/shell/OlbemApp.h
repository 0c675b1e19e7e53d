#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "platform/core/OleDate.h"
#include "platform/gui/Application.h"
#include "recordsets/database/DllMan.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/shell/ReferenceTables.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/StartupRules.h"
#include "workstation/toolkit/THeme.h"

class QObject;

namespace kelmora {
class GRset;
}
namespace platform::gui {
class QtEventLoop;
class Window;
} // namespace platform::gui
namespace plintar {
class TradeDate;
}
namespace vantrel {
class DBsMan;
}

namespace olbem {

class MarketSession;
class CMainFrame;
class DdeServer;
class EquisMan;
class MetaStockWriter;
class TDaoDatabase;

// The workstation's application object: start-up in its fixed order, the settings, the
// reference tables and the end of the run.
class COlbemApp : public platform::gui::Application, public VFileMan {
public:
    // Steps that later parts of the program fill; each succeeds and does nothing until then.
    // ServiceInventory lists every slot with its filler (olbem --list-services).
    struct Services {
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
        // The main frame's market session, made by the main frame step; it gets its copy of
        // the time-zone offset there.
        std::function<MarketSession*()> marketSession;
        // The last server date text the main frame received ("dd/mm/yyyy ..."); empty: none.
        std::function<std::string()> serverDate;
        // The chart documents are told that a market's holidays changed.
        std::function<void(int marketId)> holidaysChanged;
        // The broker connections dialog, when it exists, takes the new broker list.
        std::function<void(const std::string&)> brokerList;
        // Idle time: the DDE server posts its queued advises.
        std::function<void()> idleAdvises;
        // Help pages for a help id and command.
        std::function<void(std::uintptr_t data, std::uint32_t command)> help;
        // End of the run: the MetaStock worker, the stored button information, the broker
        // dialog (all logons closed, then destroyed).
        std::function<void()> stopMetaStock;
        std::function<void()> deleteButtonInfos;
        std::function<void()> closeBrokerDialog;
        // The windows the application owns once made: the broker connections dialog (shown
        // with the broker text; asked about logon 0), the order dialog of a side, the
        // reports dialog; and the main menu applied to the frame.
        std::function<void(const std::string& brokerText)> showBrokerDialog;
        std::function<int()> brokerLinkUp;
        std::function<int()> disconnectBroker;
        std::function<void(int side)> showOrderDialog;
        std::function<void()> showReports;
        std::function<void(bool shown)> applyMenuVisibility;
        // Error messages (the themed message box by default).
        std::function<void(const std::string&)> message;
        // A user message ("Ums") from the server: the peer, '|', the data, as text.
        std::function<void(const std::string& payload)> userMessage;
        // A state request ("StateReq") from the server: the asking user's id.
        std::function<void(const std::string& payload)> stateRequest;
        // Up to `count` of the news window's latest headlines, latest last; 0 while its first
        // headline request has just gone out.
        std::function<int(int count, std::vector<std::string>& out)> recentHeadlines;
    };

    // `programFolder`: where the driver and the installer are looked for (the running
    // program's folder by default); `commandLine`: the arguments after our own options.
    explicit COlbemApp(std::string commandLine = {}, std::filesystem::path programFolder = {});
    ~COlbemApp() override;

    Services& GetServices() { return m_services; }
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
    platform::Language SwitchLanguage();
    bool IsArabic() const { return m_english == 0; }
    platform::Language InterfaceLanguage() const {
        return IsArabic() ? platform::Language::Arabic : platform::Language::English;
    }
    int GetVersionNumber() const { return m_version; }
    void SetVersionNumber(int version) { m_version = version; }
    const std::filesystem::path& GetProgramFolder() const { return m_programFolder; }
    int TimeZoneOffset() const { return m_timeZoneOffset; }
    const CommandLine& GetCommandLine() const { return m_commandLine; }
    void SetInstallerCommand(const std::string& packagePath, int newVersion);
    const std::vector<std::string>& InstallerCommand() const { return m_installer; }
    int OpenLocalDatabase(TDaoDatabase* db);

    // Application parameters, set by the server's "Privs".
    // True only for a present, non-empty parameter; its text is copied out when present.
    bool GetParam(int id, std::string& out) const;
    // "id=value": stores it; 1 for ids 1 (broker text) and 6 (ClientWeb setting), else 0.
    int SetParam(const std::string& entry);
    // Entries each followed by '|'; one without its '|' is not applied. Returns 1.
    int SetParams(std::string text);
    // Parameter 4 present, not empty and above 0.
    bool HasAdminRights() const;
    // Hidden tables are listed too while parameter 4 is present and not empty. The tables the
    // server declared follow the reference tables, each name once whatever its case.
    int GetBrowsableTables(std::string& out) const;
    // -1 unless parameter 16 begins with "Graph.V"; 10000 for "*" after it, else its number.
    int GetMetaStockQuota() const;
    const std::string& BrokerText() const { return m_brokerText; }
    const std::string& BrokerList() const { return m_brokerList; }
    void SetBrokerString(const std::string& text);
    // "key|update": the record written into SymbolInfo (and so into the local database).
    void AddSymbolRecord(const std::string& text);
    // The server commands kept here ("Privs", "NewSymbol", "BrokerStr", "STimes", "GHols");
    // false for any other.
    bool OnServiceCommand(const std::string& command, const std::string& payload);
    // A server table was declared: the DDE server watches the market statistics table.
    void OnTableDeclared(const std::string& name);
    // Made, listed, registered under the name and grouped; null (nothing kept) when it does
    // not group. The sets live until ExitInstance.
    kelmora::GRset* CreateGroupSet(const std::string& name, const std::string& source,
                                   const std::string& groups, const std::string& columns,
                                   const std::string& filter);
    const std::vector<std::unique_ptr<kelmora::GRset>>& GroupSets() const { return m_groupSets; }

    // The first field of the only row of a query over the in-memory tables; 0 (text
    // unchanged) unless exactly one row.
    int QuerySingleValue(const std::string& sql, std::string& out) const;
    // Every non-null field of every row, in order, appended to the list; the rows read.
    int QueryValueList(const std::string& sql, std::vector<std::string>& list) const;
    // The server's trading date at midnight; today at midnight before any server date.
    void GetServerDate(platform::OleDate& out) const;
    // The news window's latest headlines (see Services::recentHeadlines); 0 without it.
    int GetRecentHeadlines(int count, std::vector<std::string>& out);
    static void GetLocalTime(platform::OleDate& out);
    static std::string GetYearFormat() { return "%y"; }
    // "English|Arabic": the part of the interface's language; text without '|' unchanged.
    void PickLanguagePart(std::string& text) const;
    // The session's open and close, in local time, on the series' trading day.
    void ApplySessionTimes(plintar::TradeDate& day, int session) const;
    void SetMarketHolidays(int marketId, const std::string& text);

    // The data lock the grid views hold while they re-query: taken once, however often
    // asked while held; released by one unlock.
    void LockData();
    void UnlockData();
    bool DataLocked() const { return m_dataLocked; }
    // List colour 0..4 (Col1, Col2, Bg1, Bg2, Fg); 0 for any other index.
    std::uint32_t GetDefaultColor(int index) const;
    // The colour dialog at list colour `index` with the custom colours (kept as the user
    // leaves them); OK sets the list colour.
    void ChooseDefaultColor(int index);
    // The named styles' names, sorted, appended to the list; the list's count.
    int GetStyleNames(std::list<std::string>& out) const;
    // Becomes the current style name; the style of that name, null when there is none.
    THeme* SelectStyle(const std::string& name);
    const std::string& CurrentStyleName() const { return m_styleName; }
    THemes& Styles() { return m_styles; }
    int IsQuarnixMode() const { return m_commandLine.quarnix ? 1 : 0; }
    // "Oms," in Quarnix mode, else empty; whether it is not empty.
    bool GetLoginCapabilities(std::string& out) const;
    bool MainMenuShown() const { return m_menuShown; }
    int IsBrokerLinkUp() const;
    int DisconnectBroker() const;
    // Only the low byte of the side counts.
    void ShowOrderDialog(int side);
    // For object commands the object view does not handle.
    void IgnoreObjectCommand(int, int, int, int) {}
    static void ReplaceChar(std::string& text, char from, char to);
    // Sent to every child frame of the main window's MDI area, top of the z-order first
    // (hidden ones after); 0.
    int BroadcastToMdiChildren(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

    // Idle time: the queued DDE advises first. False: no more idle work wanted.
    bool OnIdle(int count);
    // From the end of start-up until exit, OnIdle runs whenever the UI thread's loop has
    // nothing left to do (the queued advises' first values go out then).
    void WatchIdle();
    // The chart databases of "ChartDatabases.dbm" in the data root, opened through the
    // driver; none without the file. A file that does not read is told and left unused.
    void LoadChartDatabases();
    // The four most recent documents, newest first; program files are never listed.
    void AddToRecentFileList(const std::string& path);
    // From the key store (start-up's profile step).
    void LoadRecentFiles();
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    // How many recent files the list keeps: commands ID_FILE_MRU_FILE1 on.
    static constexpr std::uint32_t kRecentFileCount = 4;
    void WinHelp(std::uintptr_t data, std::uint32_t command);
    // The window that gets the help command (ID_HELP_CONTENTS) for F1.
    void SetMainWindow(platform::gui::Window* window) { m_mainWindow = window; }
    platform::gui::Window* MainWindow() const { return m_mainWindow; }
    // Help > About: dialog 100 with the version number / 100.
    void OnAppAbout();
    // After every "AllSent": the MetaStock link manager, when it exists, asks again. The
    // manager the frame's start left to make is made once the loop has handled what the load
    // queued, and asks then.
    void RefreshMetaStockSheet();
    // The link manager the frame's start left for later, or the one already made.
    bool HasMetaStockSheet() const { return m_equis != nullptr; }
    // The user's profile workspace, after the server's first "AllSent".
    void LoadUserProfile(const std::string& userName);
    ReferenceTables& Tables() { return m_tables; }
    TDaoDatabase* LocalDatabase() { return m_database.get(); }
    kelmora::DllMan& Drivers() { return m_drivers; }
    const std::array<std::uint32_t, 5>& ListColors() const { return m_listColors; }
    const std::array<std::uint32_t, 16>& CustomColors() const { return m_customColors; }
    // The settings table (the Defaults sheet edits it).
    PropDefs& SettingsTable() { return m_settings.Set(); }
    // The custom colours for a dialog that edits them in place.
    std::array<std::uint32_t, 16>& EditCustomColors() { return m_customColors; }
    // The colours a workspace brings.
    void SetWorkspaceColors(const std::array<std::uint32_t, 5>& list,
                            const std::array<std::uint32_t, 16>& custom) {
        m_listColors = list;
        m_customColors = custom;
    }

    static COlbemApp* Instance();
    // The main frame once start-up has built it; null before and when it failed.
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    // The chart database manager each new chart view gets (not owned; it must outlive the
    // views). None unless a host supplies one: nothing in the program defines chart databases.
    void SetChartDatabases(vantrel::DBsMan* man) { m_chartDatabases = man; }
    vantrel::DBsMan* ChartDatabases() const { return m_chartDatabases; }
    // The MetaStock writer the chart requests export through; null once uninstalled.
    MetaStockWriter* MetaStock() const { return m_metaStock.get(); }

private:
    bool Step(const char* name, const std::function<bool()>& hook);
    void AddServiceCommands();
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
    Services m_services;
    vantrel::DBsMan* m_chartDatabases = nullptr;
    // The data root's chart databases, read at start; outlives the frame's charts.
    std::unique_ptr<vantrel::DBsMan> m_ownChartDatabases;
    std::vector<std::string> m_steps;
    std::vector<std::string> m_declaredTables; // the server's, in declaration order
    std::map<int, std::string> m_params;
    std::string m_brokerText;
    std::string m_brokerList;
    std::vector<std::unique_ptr<kelmora::GRset>> m_groupSets;
    std::vector<std::string> m_recentFiles;
    platform::gui::Window* m_mainWindow = nullptr;
    std::mutex m_dataMutex;
    bool m_dataLocked = false;
    std::string m_styleName;
    bool m_menuShown = true;
    std::unique_ptr<platform::gui::QtEventLoop> m_loop; // when nobody else set one
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<DdeServer> m_dde;
    // Runs OnIdle each time the UI thread's loop is about to wait; gone with the application.
    std::unique_ptr<QObject> m_idleWatch;
    // The MetaStock link manager, made on its first command; it sends through the frame.
    std::unique_ptr<EquisMan> m_equis;
    // Made hidden for the frame but not yet: on the loop's turn after the initial load's
    // refresh asked for it (m_sheetRefreshDue), or at its first command.
    bool m_sheetDue = false;
    bool m_sheetRefreshDue = false;
    std::shared_ptr<MetaStockWriter> m_metaStock;
    platform::gui::Window* MetaStockSheet();
    // The due manager made and its first refresh asked.
    void MakeDueMetaStockSheet();
};

} // namespace olbem
