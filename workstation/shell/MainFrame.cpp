#include "workstation/shell/MainFrame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

#include "charting/PasswordProtect.h"
#include "platform/core/Invariant.h"
#include "platform/core/KeyStore.h"
#include "platform/core/Text.h"
#include "platform/gui/Color.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/requests/PingTh.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/wire/MarketProtocol.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/FrameCommands.h"
#include "workstation/shell/GridViewServices.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/SetColorDlg.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/ThemeEditor.h"
#include "workstation/views/GridView.h"
#include "workstation/views/Sectors.h"
#include "workstation/views/TDaoDatabase.h"
#include "workstation/views/TickerTape.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

CMainFrame::LoginRunner g_loginRunner;
AlarmPlayer* g_audioPlayer = nullptr;
ListColorFn g_builtInListColors = nullptr;

COLORREF AppListColor(unsigned index) {
    if (COlbemApp* app = COlbemApp::Instance())
        return app->GetDefaultColor(int(index));
    return g_builtInListColors ? g_builtInListColors(index) : 0;
}

platform::EventLoop& CurrentLoop() {
    platform::EventLoop* loop = platform::EventLoop::Current();
    QEB_INVARIANT(loop != nullptr);
    return *loop;
}

std::uint32_t BoxType(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return platform::gui::MB_ICONASTERISK;
    case MessageIcon::Exclamation:
        return platform::gui::MB_ICONEXCLAMATION;
    case MessageIcon::Question:
        return platform::gui::MB_ICONQUESTION;
    case MessageIcon::Error:
        break;
    }
    return platform::gui::MB_ICONHAND;
}

// Where the deployment names its market server; the loopback address when it names none.
constexpr const char* kServerKey = "SOFTWARE\\Brenlow\\Zorvani\\Server";

std::string BuiltInMarketHost() {
    auto host = platform::KeyStore::Default().GetString(platform::Hive::CurrentUser, kServerKey,
                                                        "MarketHost");
    return host && !host->empty() ? *host : std::string("127.0.0.1");
}

} // namespace

// What the toolkit's windows ask of the application and of this frame.
class CMainFrame::FrameToolkitServices : public ToolkitServices {
public:
    explicit FrameToolkitServices(CMainFrame& frame) : m_frame(frame) {}
    std::string GetSetting(const std::string& name, const std::string& fallback) const override {
        std::string value;
        return m_frame.m_app.GetSetting(name, value) ? value : fallback;
    }
    bool HasAdminRights() const override { return m_frame.m_app.HasAdminRights(); }
    bool IsSystemFile(const std::string& path) const override {
        return AppDocuments::IsSystemFile(path);
    }
    bool ShowsMenus() const override { return m_frame.m_app.MainMenuShown(); }
    int CurrentWorkspace() const override { return m_frame.m_workspaces.Current(); }
    platform::gui::LRESULT SendToMainWindow(std::uint32_t msg, platform::gui::WPARAM w,
                                            platform::gui::LPARAM l) override {
        return m_frame.SendMessage(msg, w, l);
    }

private:
    CMainFrame& m_frame;
};

void CMainFrame::SetLoginRunner(LoginRunner runner) {
    g_loginRunner = std::move(runner);
}

void CMainFrame::SetAudioPlayer(AlarmPlayer* player) {
    g_audioPlayer = player;
    GridAlarm::SetPlayer(player);
}

bool HasMainFrameLoginRunner() {
    return bool(g_loginRunner);
}

bool HasMainFrameAudioPlayer() {
    return g_audioPlayer != nullptr;
}

CMainFrame::CMainFrame(COlbemApp& app)
    : FramePort(CurrentLoop()), XThemeBase(this, kThemeCategory), m_app(app) {
    SetDefaultColor(kSlotMainWindowBg, 0x808080);
    SetDefaultColor(kSlotRibbonBg, platform::gui::FromQColor(palette().color(QPalette::Window)));
    MarketSession& s = Session();
    s.SetDefaultHost(BuiltInMarketHost());
    s.SetServerPort(kDefaultMarketPort);
    s.Tables().SetTimeZoneOffset(m_app.TimeZoneOffset());
    Services().Messages().SetShow([this] { OnMessages(); });
    Services().Messages().SetTones([](const Tone& tone) {
        if (AlarmPlayer* player = g_audioPlayer)
            player->Tone(tone.hz, tone.ms);
    });
    AddCommand(res::ID_MESSAGES, [this] { OnMessages(); });
    AddCommand(res::ID_DATABASE_COLORS, [this] { ShowColourPalette(this); });
    // File > Exit closes the frame, which ends the program.
    AddCommand(res::ID_APP_EXIT, [this] { PostMessage(platform::gui::WM_CLOSE); });
    FrameCommands(*this).Register();
    AddFrameMessages();
    // The lists take their default colours from the application while the frame lives.
    g_builtInListColors = SetListDefaultColors(&AppListColor);
    // The toolkit's windows (the bars among them) reach the frame from now on.
    m_toolkitServices = std::make_unique<FrameToolkitServices>(*this);
    SetToolkitServices(m_toolkitServices.get());
}

CMainFrame::~CMainFrame() {
    if (GetToolkitServices() == m_toolkitServices.get())
        SetToolkitServices(nullptr);
    KillTimer(kStatusTimer);
    // Joined, never deleted while it runs; the tapes still alive go with it.
    m_ticker.reset();
    m_sectors.reset();
    SetListDefaultColors(g_builtInListColors);
    if (AppDocuments* docs = AppDocuments::Instance(); docs && docs->Workspaces()) {
        docs->Workspaces()->GetServices().mainFrameState = nullptr;
        docs->Workspaces()->GetServices().selectTheme = nullptr;
    }
    // The popup the shared menu draws belongs to its parent menu.
    if (m_popupMenu && m_popupMenu->GetSafeHmenu())
        m_popupMenu->Detach();
    m_popupMenu.reset();
    m_themeEditor.reset();
    if (m_dropTarget)
        m_dropTarget->Revoke();
    m_dropTarget.reset();
    if (GetGridActionServices() == m_gridServices.get())
        SetGridActionServices(nullptr);
    m_gridServices.reset();
    // The session's link first (it posts to this frame), then the ping thread.
    Session().StopLink();
    if (m_ping)
        m_ping->Stop();
    m_messages.reset();
    m_relogin.reset();
    m_newPassword.reset();
    if (m_database) {
        if (m_database->IsOpen())
            m_database->Close();
        m_database.reset();
    }
}

bool CMainFrame::LoadFrame(int id) {
    // The command line was read after the frame was built: "/s:" replaces the host, "/fip:"
    // fixes the address.
    const CommandLine& line = m_app.GetCommandLine();
    if (!line.server.empty())
        Session().SetHost(line.server);
    if (!line.fixedIp.empty())
        Session().SetFixedAddress(line.fixedIp);
    m_menuId = id;
    setLayoutDirection(platform::gui::Resources::CurrentLayoutDirection());
    LoadOwnMenu();
    ApplyMenuRights();
    InstallAccelerators();
    setWindowTitle(QString::fromStdString(platform::gui::Resources::LoadStringOr(id, "Olbem")));
    return OnCreate() == 0;
}

int CMainFrame::OnCreate() {
    m_update->HoldRunLock();
    // The document area's background.
    std::uint32_t bg = GetColor(kSlotMainWindowBg);
    if (bg == 0xFFFFFFFF)
        bg = 0x808080;
    MdiArea()->setBackground(QBrush(platform::gui::ToQColor(bg)));

    if (!CreateStatusBar() || !CreateBars())
        return -1;
    if (AppDocuments* docs = AppDocuments::Instance(); docs && docs->Workspaces()) {
        WorkspaceFile::Services& sv = docs->Workspaces()->GetServices();
        sv.mainFrameState = [this](platform::Archive& ar) { Serialize(ar); };
        // A workspace's palette shows at once in every open window.
        sv.selectTheme = [this](int index) {
            SelectThemeByIndex(index);
            OnThemeRelayout(0);
        };
    }

    // The frame's own connection to the local database.
    m_database = std::make_unique<TDaoDatabase>();
    std::string user = "Admin", password;
    m_app.GetSetting("LocalDbUser", user);
    m_app.GetSetting("LocalDbPassword", password);
    m_database->SetLogin(user, password);
    if (!m_app.OpenLocalDatabase(m_database.get())) {
        ShowBox("CMainFrame:Can't OpenDatabase()", "", platform::gui::MB_ICONHAND);
        return -1;
    }

    // The login: nothing runs yet, so it is modal. A remembered login pre-fills it; the
    // password edit echoes no characters.
    Logon logon(this);
    MarketSession& s = Session();
    if (s.LoadDefaultLogin()) {
        logon.userId = s.GetUserId();
        logon.password = s.GetPassword();
    }
    const int answer = g_loginRunner ? g_loginRunner(logon, *this) : logon.DoModal();
    if (answer != platform::gui::IDOK)
        return -1;
    m_userId = logon.userId;
    s.SetCredentials(logon.userId, logon.password);
    logon.password.clear();
    MakeSectorPicker();
    AddMarketBoardTable();
    // The ticker thread waits for its ready flag before it scrolls anything.
    m_ticker = std::make_unique<TickerWorker>();
    m_ticker->SetReady();
    s.Connect(logon.changePassword != 0);

    ShowConnected(false);
    // On the second tick: the clock and the views' fades wake the program together.
    SetSecondsTimer(kStatusTimer, 1000);
    // Symbols dragged out of a grid view and dropped on the frame are deleted there.
    m_dropTarget = std::make_unique<TDelDropTarget>();
    m_dropTarget->Register(this);
    m_gridServices = std::make_unique<FrameGridServices>(*this);
    SetGridActionServices(m_gridServices.get());
    RealizeThemePalettes();
    return 0;
}

bool CMainFrame::CreateStatusBar() {
    m_statusBar = new MainFrameStatusBar(this);
    m_statusBar->SetDlgCtrlID(59393);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addWidget(m_statusBar);
    // The default width of the separator pane gives the widths of the others.
    m_statusBar->SetIndicators({0, 59137, 59138, 59139});
    unsigned id = 0, style = 0;
    int w = 0;
    m_statusBar->GetPaneInfo(0, id, style, w);
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < 7; ++i)
        ids.push_back(kFirstPaneId + i);
    if (!m_statusBar->SetIndicators(ids))
        return false;
    m_statusBar->SetPaneInfo(
        0, kFirstPaneId, MainFrameStatusBar::SBPS_NOBORDERS | MainFrameStatusBar::SBPS_STRETCH, 0);
    const std::vector<int> widths = MainFramePaneWidths(w);
    for (int i = 1; i < 7; ++i)
        m_statusBar->SetPaneInfo(i, kFirstPaneId + unsigned(i), 0, widths[std::size_t(i - 1)]);
    for (int i = 0; i < 7; ++i)
        m_statusBar->SetPaneText(i, " ");
    m_statusBar->SetPaneText(3, "Main");
    m_statusBar->SetPaneIcon(4, platform::gui::Resources::LoadImage("icon", res::IDI_PING));
    m_statusBar->SetPaneTip(4, "Speed");
    return true;
}

void CMainFrame::OnClose() {
    if (m_closed)
        return;
    // Asked before anything stops, so that Cancel leaves the workstation as it was.
    if (AppDocuments* docs = AppDocuments::Instance(); docs && !docs->SaveAllModified())
        return;
    m_closed = true;
    hide();
    KillTimer(kStatusTimer);
    // Nothing more comes from the link once it has stopped.
    Session().StopLink();
    if (m_ping)
        m_ping->Stop();
    // Its loop ends at once; the destructor joins it.
    if (m_ticker)
        m_ticker->Stop();
    QCoreApplication::quit();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    OnClose();
    if (m_closed)
        e->accept();
    else
        e->ignore();
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* e) {
    OnContextMenu(e->globalPos(),
                  (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0);
    e->accept();
}

void CMainFrame::CloseMainWindow() {
    PostMessage(platform::gui::WM_CLOSE);
}

void CMainFrame::ShowMaximized() {
    // Where no window manager maximises (a bare X server), the frame still fills the screen.
    if (const QScreen* s = screen(); s && !isMaximized())
        setGeometry(s->availableGeometry());
    showMaximized();
    QWidget* left = GetRebar(1);
    QWidget* top = GetRebar(0);
    m_barHeightDifference = (left ? left->height() : 0) - (top ? top->height() : 0);
}

void CMainFrame::SetRebar(int index, QWidget* rebar) {
    if (index >= 0 && index < 4)
        m_rebars[std::size_t(index)] = rebar;
}

QWidget* CMainFrame::GetRebar(int index) const {
    return index >= 0 && index < 4 ? m_rebars[std::size_t(index)].data() : nullptr;
}

QWidget* CMainFrame::DocumentClient() const {
    return MdiArea();
}

int CMainFrame::GetDocumentArea(QRect& area) const {
    // The client: below the menu bar, above the status bar.
    const int top = MenuBar() ? MenuBar()->geometry().bottom() + 1 : 0;
    const int bottom =
        m_statusBar && m_statusBar->isVisible() ? m_statusBar->geometry().top() : height();
    const QRect client(0, top, width(), bottom - top);
    int left = client.left(), y = client.top(), w = client.width(), h = client.height();
    auto visible = [&](int i) -> QWidget* {
        QWidget* r = GetRebar(i);
        return r && r->isVisible() ? r : nullptr;
    };
    // One pixel past the top and left rebars' edges; each side's bar takes its own size off,
    // the top one too (else the area would reach below the client).
    if (QWidget* r = visible(0)) {
        const QRect g = r->geometry();
        y = g.bottom() + 1 + 1;
        h -= g.height();
    }
    if (QWidget* r = visible(1)) {
        const QRect g = r->geometry();
        left = g.right() + 1 + 1;
        w -= g.width();
    }
    if (QWidget* r = visible(3))
        w -= r->geometry().width();
    if (QWidget* r = visible(2))
        h -= client.bottom() + 1 - r->geometry().top();
    area = QRect(left, y, w, h);
    return 1;
}

int CMainFrame::GetPassFlags() {
    MarketSession& s = Session();
    return (s.GetAllTradesStream() ? 1 : 0) | (s.CanToggleAllTrades() ? 0 : 2);
}

void CMainFrame::ShowNewsLine(const std::string& text) {
    // The news list keeps the headlines for a tape shown later.
    if (m_ticker)
        m_ticker->AddNewsLine(text);
    if (FindBandWindow(2, kBandNewsTicker, false) || FindBandWindow(0, kBandNewsTicker, false))
        return;
    if (m_statusBar)
        m_statusBar->SetPaneText(0, text);
}

void CMainFrame::MakeSectorPicker() {
    m_sectors = std::make_unique<Sectors>(this);
    ZRset sectors;
    sectors.Open(2, "Select Sector_Code, Eng_Name, Arb_Name from Sectors", 0);
    for (long i = 0; sectors.IsOpen() && i < sectors.GetRecordCount(); ++i) {
        sectors.SetAbsolutePosition(i);
        int code = 0;
        std::string name;
        sectors.GetFieldValue(0, code);
        sectors.GetFieldValue(1, name);
        m_sectors->AddSector(name, code);
    }
    ZRset companies;
    companies.Open(2, "Select SymbolID, Sector_ID, Arb_Name from SymbolInfo ", 0);
    for (long i = 0; companies.IsOpen() && i < companies.GetRecordCount(); ++i) {
        companies.SetAbsolutePosition(i);
        std::string symbol, name;
        int sector = -1;
        companies.GetFieldValue(0, symbol);
        companies.GetFieldValue(1, sector);
        companies.GetFieldValue(2, name);
        m_sectors->AddCompany(name, symbol, 1, sector);
    }
    m_sectors->Create();
    m_sectors->hide();
}

void CMainFrame::AddMarketBoardTable() {
    Entity& board = Session().Tables().AddLocalTable("MarketBoardSector", kMarketBoardTable);
    if (board.Set().GetColumnCount() > 0)
        return;
    const char* texts[] = {"marketId", "boardId", "sectorId"};
    const char* numbers[] = {"numOrders",
                             "numOpenOrders",
                             "numTrades",
                             "numPriceUp",
                             "tradesPriceUp",
                             "volumePriceUp",
                             "valuePriceUp",
                             "numPriceDown",
                             "tradesPriceDown",
                             "volumePriceDown",
                             "valuePriceDown",
                             "numNoChange",
                             "tradesPriceNoChange",
                             "volumePriceNoChange",
                             "valuePriceNoChange",
                             "volume",
                             "value"};
    int code = 6000;
    for (const char* name : texts)
        board.Set().AddColumn(code++, name, 0);
    for (const char* name : numbers)
        board.Set().AddColumn(code++, name, 1);
}

void CMainFrame::ShowSectorPicker(std::uint32_t targetHandle, bool companies) {
    if (m_sectors)
        m_sectors->ShowFor(targetHandle, companies);
}

QWidget* CMainFrame::TickerTapeWindow(int tape) {
    if (GetFrameServices().tickerTape)
        return GetFrameServices().tickerTape(*this, tape);
    return m_ticker ? m_ticker->GetTicker(tape) : nullptr;
}

bool CMainFrame::TickerFont(QWidget* tape, vantrel::LogFont& font) {
    if (GetFrameServices().tickerFont)
        return GetFrameServices().tickerFont(tape, font);
    QFont own;
    auto* view = qobject_cast<TickerView*>(tape);
    if (!view || !view->GetLogFont(own))
        return false;
    font = vantrel::LogFontFromQFont(own);
    return true;
}

void CMainFrame::StartTicker(QWidget* window, int tape) {
    auto* view = qobject_cast<TickerView*>(window);
    if (!view || !m_ticker || view->parentWidget() == nullptr)
        return;
    view->SetDocked(true);
    m_ticker->PostStart(tape);
}

void CMainFrame::UpdateClock(const std::tm& now) {
    ApplyInformationBarFont();
    if (now.tm_sec == m_lastClockSecond)
        return;
    m_lastClockSecond = now.tm_sec;
    char clock[32];
    std::strftime(clock, sizeof clock, (now.tm_sec & 1) ? "%I:%M %p" : "%I:%M", &now);
    SetItemText(res::IDC_STATE_CLOCK_ITEM, clock);
    const long handled = Session().GetHandledCount();
    const long waiting = Session().GetWaitingCount();
    char counters[48];
    std::snprintf(counters, sizeof counters, "%ld.%ld", handled, waiting);
    if (m_statusBar)
        m_statusBar->SetPaneText(6, counters);
    Hub().SetMessageCounts(handled, waiting);
}

void CMainFrame::OnTimer(std::uint32_t id) {
    if (id != kStatusTimer)
        return;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    UpdateClock(local);
    Session().CountDownIndicator();
    if (m_ping)
        ShowPing(m_ping->GetPing());
}

void CMainFrame::ShowPing(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "Ping:%d", ms);
    if (m_statusBar)
        m_statusBar->SetPaneText(4, text);
    Hub().SetPing(ms);
    // The speed icon: the icon's shape (a full square without one) in the link's colour.
    if (m_speedShape.isNull()) {
        m_speedShape = platform::gui::Resources::LoadImage("icon", res::IDI_PING);
        if (m_speedShape.isNull()) {
            m_speedShape = QImage(16, 16, QImage::Format_ARGB32);
            m_speedShape.fill(Qt::black);
        }
        m_speedShape = m_speedShape.scaled(16, 16).convertToFormat(QImage::Format_ARGB32);
    }
    // The ping is shown every second, its colour seldom changes: the icon is painted once
    // per colour.
    const platform::gui::COLORREF wanted = SpeedIconColor(ms);
    if (m_speedIcon.isNull() || m_speedIconColour != wanted) {
        QImage icon = m_speedShape;
        const QColor colour = platform::gui::ToQColor(wanted);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                QColor c = colour;
                c.setAlpha(qAlpha(icon.pixel(x, y)));
                icon.setPixelColor(x, y, c);
            }
        m_speedIcon = icon;
        m_speedIconColour = wanted;
    }
    if (m_statusBar)
        m_statusBar->SetPaneIcon(4, m_speedIcon);
}

QWidget* CMainFrame::InformationBar() const {
    // Only the frame's own bars: the dialogs it owns use the same item ids for other things.
    const auto ours = [this](const QWidget* w) {
        return !w->isWindow() && platform::gui::ControlId(w) == kInformationBar &&
               w->window() == this;
    };
    // The clock and every server-time line ask: a walk over all the frame's widgets each time
    // was most of an idle second's work.
    if (m_informationBar && ours(m_informationBar))
        return m_informationBar;
    m_informationBar = nullptr;
    for (QWidget* w : findChildren<QWidget*>())
        if (ours(w)) {
            m_informationBar = w;
            return w;
        }
    return nullptr;
}

void CMainFrame::SetItemText(int id, const std::string& text) {
    QWidget* bar = InformationBar();
    // The clock's items are written every second: each is found once while it stays in the bar.
    QPointer<QWidget>& known = m_barItems[id];
    QWidget* w = known;
    if (!w || !bar || !bar->isAncestorOf(w) || platform::gui::ControlId(w) != id)
        known = w = bar ? platform::gui::FindControl(bar, id) : nullptr;
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(QString::fromStdString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(QString::fromStdString(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(QString::fromStdString(text));
    else if (auto* win = dynamic_cast<platform::gui::Window*>(w))
        win->SetWindowText(text);
}

std::string CMainFrame::GetItemText(int id) const {
    QWidget* bar = InformationBar();
    QWidget* w = bar ? platform::gui::FindControl(bar, id) : nullptr;
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* win = dynamic_cast<platform::gui::Window*>(w))
        return win->GetWindowText();
    return {};
}

void CMainFrame::ShowBox(const std::string& text, const std::string& caption, std::uint32_t type) {
    if (caption.empty())
        ThemedMessageBox(text, type);
    else
        ThemedMessageBoxCaption(text, caption, type);
}

void CMainFrame::OnMessages() {
    if (!m_messages) {
        // Only an administrator's messages carry a level; the application says who is one.
        m_messages = std::make_unique<Messages>(Services().Messages(), false, this);
        if (!m_messages->Create()) {
            m_messages.reset();
            return;
        }
    }
    m_messages->OnModelChanged();
    m_messages->show();
    m_messages->raise();
}

// ---- the session's port ----

bool CMainFrame::GetSetting(const std::string& name, std::string& value) {
    return m_app.GetSetting(name, value) != 0;
}

bool CMainFrame::SetSetting(const std::string& name, const std::string& value) {
    return m_app.SetSetting(name, value) != 0;
}

bool CMainFrame::GetParam(int number, std::string& value) {
    return m_app.GetParam(number, value);
}

void CMainFrame::OnTableDeclared(const std::string& name, int id) {
    FramePort::OnTableDeclared(name, id);
    m_app.OnTableDeclared(name);
    if (m_tableDeclared)
        m_tableDeclared(name);
}

bool CMainFrame::CreateGroupSet(const std::string& name, const std::string& source,
                                const std::string& groups, const std::string& columns,
                                const std::string& filter, kelmora::GRset*& made) {
    made = m_app.CreateGroupSet(name, source, groups, columns, filter);
    return true;
}

int CMainFrame::GetVersionNumber() {
    return m_app.GetVersionNumber();
}

std::string CMainFrame::GetLoginCapabilities() {
    std::string caps;
    m_app.GetLoginCapabilities(caps);
    return caps;
}

std::string CMainFrame::SealSecret(const std::string& plain) {
    return vantrel::SealPassword(plain, platform::KeyStore::Default());
}

std::optional<std::string> CMainFrame::OpenSecret(const std::string& stored) {
    if (!vantrel::IsSealedPassword(stored))
        return std::nullopt;
    return vantrel::OpenPassword(stored, platform::KeyStore::Default());
}

long CMainFrame::GetSymbolUpdateRef() {
    return m_app.Tables().HighestUpdateRef();
}

void CMainFrame::ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) {
    // Answered boxes go; the same message still open is not shown twice (the link may bring
    // it again on every reconnect while the user reads it).
    std::vector<QPointer<TMessage>> open;
    for (const QPointer<TMessage>& box : m_boxes) {
        if (!box)
            continue;
        if (!box->isVisible()) {
            box->deleteLater();
            continue;
        }
        open.push_back(box);
    }
    m_boxes = std::move(open);
    for (const QPointer<TMessage>& box : m_boxes)
        if (box->GetWindowText() == caption &&
            box->GetDlgItemText(res::IDC_TMESSAGE_TEXT) == text) {
            box->raise();
            return;
        }
    // Modeless: the feed goes on while the box is open, and nothing re-enters the pump.
    auto* box = new TMessage(text, caption, BoxType(icon) | platform::gui::MB_OK, this);
    if (!box->Create()) {
        delete box;
        return;
    }
    box->move(frameGeometry().center() - QPoint(box->width() / 2, box->height() / 2));
    box->show();
    m_boxes.emplace_back(box);
}

void CMainFrame::AskLogin(std::function<void(bool ok, LoginAnswer answer)> done) {
    // One login dialog at a time. An open one stays (the link may ask again on every
    // reconnect): what the user is typing is kept and the latest question gets the answer.
    const bool open = m_relogin && m_relogin->isVisible();
    if (!open) {
        // An ended one may still be on the stack (its answer led here): it goes later.
        if (m_relogin)
            m_relogin.release()->deleteLater();
        m_relogin = std::make_unique<Logon>(this);
        m_relogin->userId = Session().GetUserId();
        if (!m_relogin->Create()) {
            m_relogin.reset();
            return;
        }
    }
    Logon* dialog = m_relogin.get();
    dialog->SetOnEnd([this, dialog, done = std::move(done)](int result) {
        LoginAnswer answer;
        answer.userId = dialog->userId;
        answer.password = dialog->password;
        answer.changePassword = dialog->changePassword != 0;
        if (result == platform::gui::IDOK)
            m_userId = answer.userId;
        // The session keeps the password now; the dialog forgets it.
        dialog->password.clear();
        dialog->SetDlgItemText(res::IDC_LOGON_PASSWORD, "");
        done(result == platform::gui::IDOK, std::move(answer));
    });
    if (!open)
        dialog->show();
    // The answer that led here is read first: its box stays above the dialog.
    for (const QPointer<TMessage>& box : m_boxes)
        if (box && box->isVisible())
            box->raise();
}

void CMainFrame::AskNewPassword(const std::string& oldPassword, int minLength, int maxLength,
                                std::function<void(bool ok, std::string newPassword)> done) {
    if (m_newPassword)
        m_newPassword.release()->deleteLater();
    m_newPassword = std::make_unique<Logon2>(this);
    Logon2* dialog = m_newPassword.get();
    dialog->knownPassword = oldPassword;
    dialog->minLength = minLength;
    dialog->maxLength = maxLength;
    dialog->SetOnEnd([dialog, done = std::move(done)](int result) {
        std::string chosen = std::move(dialog->newPassword);
        dialog->newPassword.clear();
        dialog->confirmation.clear();
        dialog->oldPassword.clear();
        dialog->knownPassword.clear();
        for (int id : {res::IDC_LOGON2_NEW, res::IDC_LOGON2_CONFIRM, res::IDC_LOGON2_OLD})
            dialog->SetDlgItemText(id, "");
        done(result == platform::gui::IDOK, std::move(chosen));
    });
    if (!m_newPassword->Create()) {
        m_newPassword.reset();
        return;
    }
    m_newPassword->show();
}

void CMainFrame::ShowConnected(bool on) {
    m_connectedShown = on;
    QWidget* bar = InformationBar();
    auto* lamp =
        bar ? qobject_cast<QLabel*>(platform::gui::FindControl(bar, res::IDC_STATE_LINK_ITEM))
            : nullptr;
    if (!lamp)
        return;
    // The item shows a green lamp while the link is up and nothing while it is down.
    if (lamp->pixmap().isNull() && lamp->width() > 0 && lamp->height() > 0) {
        QPixmap image(lamp->size());
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const int side = std::min(lamp->width(), lamp->height()) - 1;
        const QRect box((lamp->width() - side) / 2, (lamp->height() - side) / 2, side, side);
        p.setPen(QColor(0, 96, 0));
        p.setBrush(QColor(0, 255, 0));
        p.drawEllipse(box);
        p.end();
        lamp->setPixmap(image);
    }
    lamp->setVisible(on);
}

void CMainFrame::ShowServerTime(const std::string& text) {
    m_serverDateText = text;
    SetItemText(res::IDC_STATE_SERVER_TIME_ITEM, text);
}

void CMainFrame::ShowLastTradeTime(const std::string& text) {
    SetItemText(res::IDC_STATE_LAST_TRADE_TIME_ITEM, text);
}

void CMainFrame::ShowRepeater(const std::string& name) {
    FramePort::ShowRepeater(name);
    if (m_statusBar)
        m_statusBar->SetPaneText(3, name);
}

void CMainFrame::ShowUserInfo(const std::string& userId, int kind) {
    SetItemText(res::IDC_STATE_USER_NAME_ITEM, userId);
    SetItemText(res::IDC_STATE_USER_NUMBER_ITEM, std::to_string(kind));
}

void CMainFrame::OnAllSent(bool firstTime) {
    // The first login is accepted by now; the session shows the user only after a re-login.
    if (firstTime && GetItemText(res::IDC_STATE_USER_NAME_ITEM).empty())
        ShowUserInfo(Session().GetUserId(), 3);
    if (firstTime) {
        m_app.LoadUserProfile(Session().GetUserId());
        m_profileLoaded = true;
        // The first ask only sends the headline request; its answers reach the tape as they
        // come (ShowNewsLine).
        std::vector<std::string> headlines;
        if (FindBandWindow(2, kBandNewsTicker, false) && m_ticker)
            if (m_app.GetRecentHeadlines(10, headlines) > 0)
                for (const std::string& line : headlines)
                    m_ticker->AddNewsLine(line);
    }
    m_app.RefreshMetaStockSheet();
}

void CMainFrame::OnLinkStarted(const std::string& host) {
    FramePort::OnLinkStarted(host);
    if (!m_ping) {
        m_ping = std::make_unique<PingTh>();
        m_ping->Start();
    }
    m_ping->SetHost(host);
}

void CMainFrame::OnServiceCommand(const std::string& command, const std::string& payload) {
    FramePort::OnServiceCommand(command, payload);
    m_app.OnServiceCommand(command, payload);
    // The dialog is made on the first message and shows every later one.
    if (platform::CompareNoCase(command, "Msg") == 0) {
        if (!m_messages) {
            m_messages = std::make_unique<Messages>(Services().Messages(), false, this);
            if (!m_messages->Create())
                m_messages.reset();
        }
        if (m_messages)
            m_messages->OnModelChanged();
    }
}

platform::Language CMainFrame::InterfaceLanguage() {
    return m_app.InterfaceLanguage();
}

void CMainFrame::OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    FramePort::OnMessage(msg, wParam, lParam);
    if (msg != WmFileReceived && msg != WmClubBranding)
        return;
    // The request is the frame's once its object arrived; an unknown id is refused.
    Sink* request = FindSink(static_cast<long>(lParam));
    if (!request)
        return;
    ReceivedObjectHook& hook = msg == WmFileReceived ? m_receivedObject : m_branding;
    if (hook)
        hook(*request, wParam);
    delete request;
}

} // namespace olbem
