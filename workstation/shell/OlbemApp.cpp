#include "workstation/shell/OlbemApp.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "charting/DBsMan.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "dbdriver/gui/SchemaWindows.h"
#include "platform/core/PathMap.h"
#include "platform/core/SharedLibrary.h"
#include "platform/core/Text.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/Window.h"
#include "recordsets/logon-window/LogonWindow.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/GRset.h"
#include "workstation/feed/gui/EquisMan.h"
#include "workstation/feed/links/DdeServer.h"
#include "workstation/feed/links/EquisLists.h"
#include "workstation/feed/links/EquisWorker.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/FormButtons.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/OwnerDrawnPopups.h"
#include "workstation/toolkit/ResourceSymbols.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/views/GridToolWindows.h"
#include "workstation/views/IndexBar.h"
#include "workstation/views/TDaoDatabase.h"

namespace olbem {

namespace {

COlbemApp* g_app = nullptr;

std::filesystem::path RunningProgramFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

} // namespace

COlbemApp::COlbemApp(std::string commandLine, std::filesystem::path programFolder)
    : m_programFolder(programFolder.empty() ? RunningProgramFolder() : std::move(programFolder)),
      m_rawCommandLine(std::move(commandLine)), m_version(QEB_VERSION_NUMBER),
      m_listColors(DefaultListColors()), m_customColors(DefaultCustomColors()) {
    // The program starts in English, and the libraries' windows with it: a switch of an
    // earlier application in this process must not carry over.
    vantrel::ResSwitch::SetLang(platform::Language::English);
    sorbix::gui::SetSchemaWindowsLanguage(platform::Language::English);
    kelmora::SetLogonWindowLanguage(platform::Language::English);
    std::string zone = "*";
    m_settings.GetSetting("TimeZone", zone);
    m_timeZoneOffset = TimeZoneOffsetNow(zone);
    g_app = this;
    AddCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddServiceCommands();
    // Any answer but Accept ends start-up before the database is opened.
    m_services.disclaimer = [this] {
        Panel panel(m_version);
        return panel.Run() == platform::gui::IDOK;
    };
    // The main frame's steps: the object, its window (which logs on and connects), then
    // maximised. Tests replace them to run start-up without windows.
    m_services.mainFrame = [this] {
        if (!platform::EventLoop::Current()) {
            m_loop = std::make_unique<platform::gui::QtEventLoop>();
            platform::EventLoop::SetCurrent(m_loop.get());
        }
        // The "$Index" bands of the profile show the index bar.
        CMainFrame::GetFrameServices().indexBar = [](CMainFrame& frame, int id) -> QWidget* {
            auto* bar = new IndexBar(&frame);
            bar->SetDlgCtrlID(id);
            bar->OpenQuery();
            return bar;
        };
        m_mainFrame = std::make_unique<CMainFrame>(*this);
        return true;
    };
    m_services.marketSession = [this]() -> MarketSession* {
        return m_mainFrame ? &m_mainFrame->Session() : nullptr;
    };
    m_services.mainFrameWindow = [this] {
        if (!m_mainFrame || !m_mainFrame->LoadFrame(res::IDR_MAINFRAME)) {
            m_mainFrame.reset();
            return false;
        }
        SetMainWindow(m_mainFrame.get());
        platform::gui::SetMainWnd(m_mainFrame.get());
        vantrel::SetMainWindow(m_mainFrame.get());
        CMainFrame::GetFrameServices().metaStock = [this](CMainFrame&) { return MetaStockSheet(); };
        // Made hidden after the initial load, so its exports run from their first refresh on
        // while the windows the user waits for are built and painted first.
        m_sheetDue = true;
        // The grid views ask the frame, which passes their word on to the two tools.
        CMainFrame::GetFrameServices().columnVisuals = [](CMainFrame&) -> platform::gui::Window* {
            return &GridToolWindows::Instance().Columns();
        };
        CMainFrame::GetFrameServices().listVisuals = [](CMainFrame&) -> platform::gui::Window* {
            return &GridToolWindows::Instance().Lists();
        };
        InstallOwnerDrawnPopups();
        m_mainFrame->showMinimized();
        m_mainFrame->update();
        return true;
    };
    // The DDE service: the last-price mirror first, then the name; a name that cannot be
    // registered ends start-up.
    m_services.ddeServer = [this] {
        platform::EventLoop* loop = platform::EventLoop::Current();
        if (!loop)
            return true;
        m_dde = std::make_unique<DdeServer>(*loop);
        m_dde->RegisterStockPrice();
        const std::string error = m_dde->Register();
        if (!error.empty()) {
            m_dde.reset();
            Tell(error);
            return false;
        }
        return true;
    };
    m_services.idleAdvises = [this] {
        if (m_dde)
            m_dde->OnIdle();
    };
    m_services.maximise = [this] {
        if (m_mainFrame)
            m_mainFrame->ShowMaximized();
        return true;
    };
    // The chart requests' MetaStock export and its chart-refresh worker, stopped at exit.
    m_metaStock = InstallMetaStockExport(
        [this](const std::string& name) {
            std::string value;
            m_settings.GetSetting(name, value);
            return value;
        },
        [this](const std::string& symbol) {
            std::string name;
            m_tables.LookupSymbolName(symbol, name, platform::Language::English);
            return name;
        },
        [this](const std::string& failure) { Tell(failure); });
    m_services.stopMetaStock = [] { UninstallMetaStockExport(); };
    m_services.deleteButtonInfos = [] { DeleteAllButtonInfos(); };
    // The date the frame's last "DateTime" carried, so that "today" is the market's.
    m_services.serverDate = [this] {
        return m_mainFrame ? m_mainFrame->ServerDateText() : std::string();
    };
    // The first view of every chart document takes the market's new calendar.
    m_services.holidaysChanged = [](int marketId) {
        AppDocuments* docs = AppDocuments::Instance();
        TMultiDocTemplate* charts = docs ? docs->FindTemplateByDocName("TgrView") : nullptr;
        if (!charts)
            return;
        for (platform::gui::Document* doc : charts->Documents())
            if (!doc->Views().empty())
                if (auto* chart = dynamic_cast<GraphView2*>(doc->Views().front()))
                    chart->ApplyMarketCalendar(marketId);
    };
    m_services.applyMenuVisibility = [this](bool shown) {
        if (m_mainFrame)
            m_mainFrame->ApplyMenuVisibility(shown);
    };
    m_services.languageButton = [this] {
        if (m_mainFrame)
            m_mainFrame->ShowLanguageButton(IsArabic());
    };
}

COlbemApp::~COlbemApp() {
    m_idleWatch.reset();
    CMainFrame::GetFrameServices().metaStock = nullptr;
    CMainFrame::GetFrameServices().chat = nullptr; // its host's windows go with the application
    CMainFrame::GetFrameServices().openChat = nullptr;
    m_services.userMessage = nullptr;
    CMainFrame::GetFrameServices().indexBar = nullptr;
    CMainFrame::GetFrameServices().columnVisuals = nullptr;
    CMainFrame::GetFrameServices().listVisuals = nullptr;
    m_equis.reset();            // it sends through the frame's session
    UninstallMetaStockExport(); // its calls reach the settings and tables below
    m_metaStock.reset();
    m_dde.reset();
    GridToolWindows::Instance().Reset(); // unparented windows bound to the frame's views
    // Without ExitInstance (a start-up that stopped) the frame still stands for the main
    // window: its closing views would send to it while it is half destroyed.
    if (m_mainFrame) {
        vantrel::SetMainWindow(nullptr);
        platform::gui::SetMainWnd(nullptr);
    }
    SetMainWindow(nullptr);
    // The frame's threads and its own database go before anything it uses.
    m_mainFrame.reset();
    // So do the documents made for this application: their openers' services reach into it.
    if (AppDocuments::Instance())
        AppDocuments::Uninstall();
    if (m_loop && platform::EventLoop::Current() == m_loop.get())
        platform::EventLoop::SetCurrent(nullptr);
    m_loop.reset();
    UnlockData();
    if (m_database) {
        if (m_database->IsOpen())
            m_database->Close();
        m_database.reset();
    }
    if (GetDllMan() == &m_drivers) {
        ResetDllMan();
        kelmora::Logon::SetRunner(nullptr);
        kelmora::Logon::SetStopBox(nullptr);
    }
    // Only now, with every window gone and the databases closed.
    if (!m_installer.empty())
        StartDetached(m_installer);
    if (g_app == this)
        g_app = nullptr;
}

COlbemApp* COlbemApp::Instance() {
    return g_app;
}

void COlbemApp::Tell(const std::string& text) {
    if (m_services.message)
        m_services.message(text);
    else
        ThemedMessageBox(text, platform::gui::MB_ICONHAND);
}

bool COlbemApp::Step(const char* name, const std::function<bool()>& hook) {
    m_steps.emplace_back(name);
    return hook ? hook() : true;
}

bool COlbemApp::InitInstance() {
    Step("base", nullptr);
    Step("themes", [&] {
        RegisterThemeSlots();
        // A file or archive error that escapes a command is shown, not dropped.
        InstallThemedErrorReporter();
        LoadThemeFileAtStart(m_paletteFile, [&](const std::string& m) { Tell(m); });
        return true;
    });
    Step("communityTypes", m_services.communityTypes);
    Step("resources", [&] {
        InstallProgramResources();
        // The form buttons name their menus and images by resource symbol.
        PrepareResourceIdLookup();
        return true;
    });
    Step("language", nullptr);
    Step("profile", [&] {
        LoadRecentFiles();
        return true;
    });
    Step("templates", [&] {
        AppDocuments::Install(*this);
        return m_services.templates ? m_services.templates() : true;
    });
    Step("driver", [&] {
        SetDllMan(&m_drivers);
        kelmora::Logon::SetRunner(&kelmora::RunLogonWindow);
        kelmora::Logon::SetStopBox(
            [](const std::string& text) { ThemedMessageBox(text, platform::gui::MB_ICONHAND); });
        std::string error;
        // "Sorbix.dll" by the loader's name rule, from our program folder.
        const std::string path = (m_programFolder / "libsorbix.so").string();
        // The driver's copy-table, selection and state dialogs are its companion's windows;
        // without them every one of them answers Cancel.
        auto library = std::make_unique<platform::SharedLibrary>();
        if (library->LoadPath(path))
            sorbix::gui::InstallSchemaWindows(*library);
        else
            library.reset(); // the loader's own attempt reports why
        if (!m_drivers.LoadDll(path, error, std::move(library)))
            Tell(path + "\r\n" + error);
        return true;
    });
    if (!Step("disclaimer", m_services.disclaimer))
        return false;
    if (!Step("localDatabase", [&] {
            m_database = std::make_unique<TDaoDatabase>();
            std::string user = "Admin", password;
            m_settings.GetSetting("LocalDbUser", user);
            m_settings.GetSetting("LocalDbPassword", password);
            m_database->SetLogin(user, password);
            if (OpenLocalDatabase(m_database.get()))
                return true;
            std::string text;
            int code = 0;
            m_database->GetLastError(text, code);
            Tell(std::string("The local database could not be opened: ") + kLocalDataLink + "\r\n" +
                 text);
            return false;
        }))
        return false;
    Step("referenceTables", [&] {
        m_tables.Load(m_database.get());
        return true;
    });
    LoadChartDatabases();
    if (!Step("mainFrame", m_services.mainFrame))
        return false;
    // The dispatcher's copies: the chart requests' and the main frame's session's.
    GraphData::SetTimeZoneOffset(m_timeZoneOffset);
    if (m_services.marketSession)
        if (MarketSession* session = m_services.marketSession())
            session->Tables().SetTimeZoneOffset(m_timeZoneOffset);
    Step("commandLine", [&] {
        m_commandLine = ParseCommandLine(m_rawCommandLine);
        return true;
    });
    Step("styles", [&] {
        LoadStyleFileAtStart(m_styles, "c:\\qeb\\Themes.thm");
        return true;
    });
    if (!Step("mainFrameWindow", m_services.mainFrameWindow))
        return false;
    if (!Step("ddeServer", m_services.ddeServer))
        return false;
    Step("dataSource", [&] {
        const std::string path = "c:\\qeb\\QebLocal.mdb";
        if (auto resolved = platform::PathMap::Resolve(path))
            RegisterLocalDataSource(path, *resolved);
        return true;
    });
    Step("maximise", m_services.maximise);
    Step("configurationView", m_services.configurationView);
    Step("newsReader", m_services.newsReader);
    WatchIdle();
    return true;
}

void COlbemApp::LoadChartDatabases() {
    const std::string name = "c:\\Qeb\\ChartDatabases.dbm";
    const auto file = platform::PathMap::Resolve(name);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        return;
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto man = std::make_unique<vantrel::DBsMan>();
    try {
        platform::Archive ar(std::move(bytes));
        man->Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        Tell("The chart databases could not be read: " + file->string() + "\r\n" + e.what());
        return;
    }
    // Locations are data-root paths, mapped as the local database's is.
    man->SetOpener([this](const vantrel::DBs& def, std::string& why) {
        const auto place = platform::PathMap::ResolveOrHost(def.m_Location);
        std::unique_ptr<kelmora::XDb> db;
        if (place)
            db = m_drivers.GetDB(place->string(), def.m_User, def.m_Password, def.m_Type);
        if (!db)
            why = "Cannot open " + def.m_Location;
        return db;
    });
    m_ownChartDatabases = std::move(man);
    SetChartDatabases(m_ownChartDatabases.get());
}

void COlbemApp::WatchIdle() {
    m_idleWatch.reset();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    m_idleWatch = std::make_unique<QObject>();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleWatch.get(),
                     [this] { OnIdle(0); });
}

int COlbemApp::ExitInstance() {
    m_idleWatch.reset();
    // The frame's session points into the group sets below.
    if (m_mainFrame) {
        vantrel::SetMainWindow(nullptr);
        platform::gui::SetMainWnd(nullptr);
    }
    SetMainWindow(nullptr);
    // Its conversations watch the frame's market table.
    m_dde.reset();
    m_mainFrame.reset();
    DeleteThemePalettes();
    Mover::Shutdown();
    for (const auto* hook :
         {&m_services.stopMetaStock, &m_services.deleteButtonInfos, &m_services.closeBrokerDialog})
        if (*hook)
            (*hook)();
    // Unregistered by their own destructors.
    m_groupSets.clear();
    return 0;
}

int COlbemApp::OpenLocalDatabase(TDaoDatabase* db) {
    if (db == nullptr)
        return 0;
    return db->Open("c:\\qeb\\QebLocal.mdb", 0, 0, "");
}

void COlbemApp::OnAppAbout() {
    CAboutDlg about(m_version / 100.0);
    about.DoModal();
}

void COlbemApp::LoadUserProfile(const std::string& userName) {
    if (AppDocuments* docs = AppDocuments::Instance())
        docs->Workspaces()->LoadUserProfile(userName);
}

bool COlbemApp::ApplyArabicStart() {
    // Through the frame's own switch, so that its menus and sides follow too.
    return m_settings.ApplyArabicStart([&] {
        if (m_mainFrame)
            m_mainFrame->OnLanguage();
        else
            SwitchLanguage();
    });
}

platform::Language COlbemApp::SwitchLanguage() {
    m_english = m_english ? 0 : 1;
    SwitchResourceLanguage(InterfaceLanguage());
    // The chart library keeps its own pair of sets; without its Arabic file it stays English.
    static const bool chartArabic = vantrel::LoadLanguageResources();
    vantrel::ResSwitch::SetLang(m_english == 0 && chartArabic ? platform::Language::Arabic
                                                              : platform::Language::English);
    sorbix::gui::SetSchemaWindowsLanguage(InterfaceLanguage());
    kelmora::SetLogonWindowLanguage(InterfaceLanguage());
    if (m_services.languageButton)
        m_services.languageButton();
    return InterfaceLanguage();
}

void COlbemApp::SetInstallerCommand(const std::string& packagePath, int newVersion) {
    m_installer = InstallerArguments(m_programFolder, m_version, newVersion, packagePath);
    // The installer waits on this root's workstation and restarts it there.
    if (m_installer.size() > 1 && m_installer[1] == "/a:")
        m_installer.insert(m_installer.begin() + 1, {"--root", platform::PathMap::Root().string()});
}

int COlbemApp::GetBrowsableTables(std::string& out) const {
    std::string admin;
    const bool all = GetParam(4, admin);
    std::string listed;
    m_tables.GetBrowsableTables(listed, all);
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(platform::AsciiUpper(name)).second)
            out += name + ";";
    };
    for (const std::string& name : platform::SplitKeepingEmpty(listed, ';'))
        add(name);
    for (const std::string& name : m_declaredTables)
        if (all || !m_tables.IsHiddenTable(name))
            add(name);
    return 0;
}

void COlbemApp::OnTableDeclared(const std::string& name) {
    const std::string key = platform::AsciiUpper(name);
    if (std::none_of(m_declaredTables.begin(), m_declaredTables.end(),
                     [&](const std::string& t) { return platform::AsciiUpper(t) == key; }))
        m_declaredTables.push_back(name);
    if (m_dde)
        m_dde->WatchMarketStats(name);
}

void COlbemApp::RefreshMetaStockSheet() {
    if (m_equis) {
        m_equis->Refresh();
    } else if (m_sheetDue && !m_sheetRefreshDue && m_mainFrame) {
        // After what this load queued, the first paints of the windows it opened among it.
        m_sheetRefreshDue = true;
        QTimer::singleShot(0, m_mainFrame.get(), [this] { MakeDueMetaStockSheet(); });
    }
}

void COlbemApp::MakeDueMetaStockSheet() {
    if (!m_sheetRefreshDue)
        return;
    m_sheetRefreshDue = false;
    if (MetaStockSheet())
        m_equis->Refresh();
}

platform::gui::Window* COlbemApp::MetaStockSheet() {
    if (m_equis)
        return m_equis.get();
    if (!m_mainFrame)
        return nullptr;
    m_sheetDue = false;
    EquisSetup s;
    s.names = [this](const std::string& symbol) {
        EquisNames n;
        m_tables.LookupSymbolName(symbol, n.english, platform::Language::English);
        m_tables.LookupSymbolName(symbol, n.arabic, platform::Language::Arabic);
        return n;
    };
    s.quota = [this] { return GetMetaStockQuota(); };
    s.aliasFile = platform::PathMap::Root() / MsAliasFile::kName;
    s.writer = std::make_shared<MetaStockWriter>();
    s.writer->SetRefreshQueue([](const std::string& key) { QueueMetaStockChartRefresh(key); });
    s.report = [this](const std::string& failure) { Tell(failure); };
    s.dailyFolder = [this] {
        std::string root, sub;
        m_settings.GetSetting("MS_Path", root);
        m_settings.GetSetting("MS_Daily", sub);
        return std::make_pair(root, sub);
    };
    s.send = [this](const std::string& line) {
        if (m_mainFrame)
            m_mainFrame->Session().SendToServer(line);
    };
    s.loop = platform::EventLoop::Current();
    s.symbols = [] {
        std::vector<std::string> ids;
        kelmora::ARset rs;
        if (rs.Open("Select SymbolID from SymbolInfo order by SymbolID"))
            for (int r = 0; r < rs.GetCount(); ++r) {
                std::string id;
                rs.GetFieldValue(r, 0, id);
                if (!platform::TrimBlanks(id).empty())
                    ids.push_back(std::string(platform::TrimBlanks(id)));
            }
        return ids;
    };
    s.setRoot = [this](const std::string& root) { m_settings.SetSetting("MS_Path", root); };
    auto sheet = std::make_unique<EquisMan>(std::move(s));
    if (!sheet->CreateSheet())
        return nullptr;
    m_equis = std::move(sheet);
    return m_equis.get();
}

} // namespace olbem
