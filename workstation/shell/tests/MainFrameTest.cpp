// The main frame as start-up builds it against a seed root and the loopback market server:
// the login, the frame maximised with its menu and status bar, the session's counters and
// clock, the document area, and the close that stops the link.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>

#include "charting/PasswordProtect.h"
#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyStore.h"
#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Document.h"
#include "platform/gui/InkColumnsTestSupport.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/ToolBar.h"
#include "recordsets/queries/ARset.h"
#include "series/PGraph.h"
#include "series/TradeDate.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/app/BrowserWindows.h"
#include "workstation/app/Clubs.h"
#include "workstation/app/ServiceInventory.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/Envelope.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/feed/gui/EquisMan.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/ReBarInfo.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/ClubHooks.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/shell/tests/TraderMarketTest.h"
#include "workstation/toolkit/Bubble.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridToolWindows.h"
#include "workstation/views/GridView.h"
#include "workstation/views/PosView.h"
#include "workstation/views/Sectors.h"
#include "workstation/views/TDaoDatabase.h"
#include "workstation/views/TView.h"
#include "workstation/views/TickerTape.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::gui::COLORREF;

TEST(MainFrameStatusBar, PaneWidthsFollowTheFirstPane) {
    struct Case {
        int pane0;
        std::vector<int> widths;
    } const cases[] = {{140, {30, 44, 44, 40, 40, 40}},
                       {200, {38, 52, 52, 48, 48, 48}},
                       {6, {10, 24, 24, 20, 20, 20}}};
    for (const Case& c : cases)
        EXPECT_EQ(MainFramePaneWidths(c.pane0), c.widths) << c.pane0;
}

TEST(MainFrameStatusBar, PanesArePaintedWhereTheirWidthsPutThem) {
    platform::gui::EnsureApplication();
    MainFrameStatusBar bar;
    bar.SetIndicators({5000, 5001, 5002});
    bar.SetPaneInfo(0, 5000, MainFrameStatusBar::SBPS_NOBORDERS | MainFrameStatusBar::SBPS_STRETCH,
                    0);
    bar.SetPaneInfo(1, 5001, 0, 30);
    bar.SetPaneInfo(2, 5002, 0, 44);
    bar.resize(300, 22);
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        bar.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QRect p1 = bar.GetItemRect(1), p2 = bar.GetItemRect(2), p0 = bar.GetItemRect(0);
        // Fixed panes: their width plus the two border pixels; the first takes the rest.
        EXPECT_EQ(p1.width(), 32);
        EXPECT_EQ(p2.width(), 46);
        EXPECT_EQ(p0.width(), 300 - 32 - 46 - 4 * 2);
        EXPECT_EQ(p2.left() > p1.left(), !rtl);
        const QImage shot = platform::gui::GrabWindow(&bar);
        // The sunken edge: shadow at the top left, light at the bottom right; none on pane 0.
        EXPECT_EQ(platform::gui::PixelAt(shot, p1.left(), p1.top() + 5), COLORREF(0xA0A0A0));
        EXPECT_EQ(platform::gui::PixelAt(shot, p1.right(), p1.top() + 5), COLORREF(0xFFFFFF));
        EXPECT_EQ(platform::gui::PixelAt(shot, p2.left(), p2.top() + 5), COLORREF(0xA0A0A0));
        EXPECT_EQ(platform::gui::PixelAt(shot, p0.left(), p0.top() + 5), COLORREF(0xF0F0F0));
    }
}

// A fixed pane too narrow for its text grows to show all of it ("Loopback" in a pane set
// for fewer letters), in either direction; its neighbours move over.
TEST(MainFrameStatusBar, ANarrowPaneGrowsToShowItsWholeText) {
    platform::gui::EnsureApplication();
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        MainFrameStatusBar bar;
        bar.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        bar.SetIndicators({5000, 5001, 5002});
        bar.SetPaneInfo(0, 5000,
                        MainFrameStatusBar::SBPS_NOBORDERS | MainFrameStatusBar::SBPS_STRETCH, 0);
        bar.SetPaneInfo(1, 5001, 0, 20);
        bar.SetPaneInfo(2, 5002, 0, 30);
        bar.resize(300, 22);
        bar.SetPaneText(1, "Loopback");
        bar.SetPaneText(2, "x");
        const QRect p1 = bar.GetItemRect(1), p2 = bar.GetItemRect(2);
        EXPECT_FALSE(p1.intersects(p2));
        EXPECT_EQ(p2.width(), 32); // wide enough already: its own width
        const QImage shot = platform::gui::GrabWindow(&bar);
        if (const char* shots = std::getenv("QEB_SHOTS"))
            platform::gui::GrabToPng(&bar, std::string(shots) + "/status-loopback-" +
                                               (rtl ? "rtl" : "ltr") + ".png");
        // The ink of the text spans the whole word, its last letter included.
        const auto [first, last] =
            platform::gui::InkColumns(shot, p1.adjusted(1, 1, -1, -1), [](QRgb p) {
                return platform::gui::RGB(qRed(p), qGreen(p), qBlue(p)) < 0x606060;
            });
        ASSERT_GE(first, 0);
        const QFontMetrics fm(bar.font());
        EXPECT_GT(last - first + 1, fm.horizontalAdvance("Loopbac") + 1);
    }
}

// The Window popup is the one with the window commands; in it only the first item naming
// the designer's document is greyed. The frame's own menu bars have none.
TEST(MainFrameMenus, TheWindowPopupGreysTheFirstDesignerDocument) {
    using namespace platform::gui;
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, 0, res::ID_FILE_NEW, "&New");
    const HMENU window = CreatePopupMenu();
    AppendMenu(window, 0, res::ID_WINDOW_TILE_HORZ, "&Cascade");
    AppendMenu(window, 0, 0xFF00, "&1 Market.sav");
    AppendMenu(window, 0, 0xFF01, "&2 c:\\Qeb\\Config.con");
    AppendMenu(window, 0, 0xFF02, "&3 Other Config.con");
    AppendMenu(window, 0, 0xFF03, "&4 Config.con.sav");
    const HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, window, "&Window");
    EXPECT_EQ(CMainFrame::GetWindowMenuPopup(bar), window);
    auto greyed = [&](std::uint32_t id) {
        return (GetMenuState(window, id, 0) & (MF_GRAYED | MF_DISABLED)) ==
               (MF_GRAYED | MF_DISABLED);
    };
    EXPECT_FALSE(greyed(res::ID_WINDOW_TILE_HORZ));
    EXPECT_FALSE(greyed(0xFF00));
    EXPECT_TRUE(greyed(0xFF01));
    EXPECT_FALSE(greyed(0xFF02));
    EXPECT_FALSE(greyed(0xFF03));

    const HMENU plain = CreateMenu();
    AppendMenu(plain, MF_POPUP, CreatePopupMenu(), "&Empty");
    EXPECT_EQ(CMainFrame::GetWindowMenuPopup(plain), 0u);
    EXPECT_EQ(CMainFrame::GetWindowMenuPopup(0), 0u);
    ASSERT_TRUE(InstallProgramResources());
    // The frame's and the views' menus have a Window popup: the one with Cascade.
    for (int id : {res::IDR_MAINFRAME, res::IDR_OLBEMTYPE, res::IDR_TGRTYPE}) {
        auto menu = Resources::LoadMenu(id);
        ASSERT_TRUE(menu) << id;
        const HMENU own = CreateMenuFrom(*menu);
        const HMENU popup = CMainFrame::GetWindowMenuPopup(own);
        ASSERT_NE(popup, 0u) << id;
        EXPECT_NE(GetMenuState(popup, res::ID_WINDOW_CASCADE, MF_BYCOMMAND), 0xFFFFFFFFu) << id;
        DestroyMenu(own);
    }
    DestroyMenu(bar);
    DestroyMenu(plain);
}

// Start-up with its own hooks for the main frame, against a seed root and a server on a free
// port; every other hook records only.
// The frame's help capture is `window` while this lives; the frame services are process-wide.
class HelpCapturedBy {
public:
    explicit HelpCapturedBy(platform::gui::Window& window) {
        CMainFrame::GetFrameServices().helpCapture =
            [&window](CMainFrame&) -> platform::gui::Window* { return &window; };
    }
    ~HelpCapturedBy() { CMainFrame::GetFrameServices().helpCapture = nullptr; }
    HelpCapturedBy(const HelpCapturedBy&) = delete;
    HelpCapturedBy& operator=(const HelpCapturedBy&) = delete;
};

class MainFrameStartTest : public test::TraderMarketTest {
protected:
    // The login as a user fills it: the texts typed, then OK.
    void LogOnAs(std::string user, std::string password) {
        CMainFrame::SetLoginRunner([this, user, password](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            frame.Session().SetRetryPause(50);
            logon.SetErrorFunction([this](const std::string& e) { m_errors.push_back(e); });
            int result = 0;
            logon.SetOnEnd([&](int r) { result = r; });
            if (!logon.Create())
                return -1;
            logon.show();
            logon.SetDlgItemText(res::IDC_LOGON_USER_ID, user);
            logon.SetDlgItemText(res::IDC_LOGON_PASSWORD, password);
            logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
            if (result == 0) // refused: the user gives up
                logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDCANCEL, 0);
            return result;
        });
    }
    // The trader logged on, the program started in `language`: its frame, null when start-up
    // failed.
    CMainFrame* StartAsTrader(COlbemApp& app,
                              platform::Language language = platform::Language::English) {
        LogOnAs("trader", "secret1");
        RecordOthers(app, language);
        return app.InitInstance() ? app.GetMainFrame() : nullptr;
    }
    // What start-up reported first, for the message of a failed start.
    std::string FirstError() const { return m_errors.empty() ? "" : m_errors[0]; }
    void RecordOthers(COlbemApp& app, platform::Language language) {
        test::QuietStartUp(app, language, [this](const std::string& m) { m_errors.push_back(m); });
    }
    // The trader's frame, started with the help the application is asked for recorded in
    // m_helpAsked (data, command) and the frame's help capture being m_helpCapture until the
    // test ends.
    CMainFrame* StartRecordingHelp(COlbemApp& app) {
        app.GetServices().help = [this](std::uintptr_t data, std::uint32_t command) {
            m_helpAsked.push_back({data, command});
        };
        CMainFrame* frame = StartAsTrader(app);
        m_helpCapture.emplace();
        m_helpCapturedBy.emplace(*m_helpCapture);
        return frame;
    }
    test::RootProfiles m_profiles; // those the application saves go with the test
    std::vector<std::string> m_errors;
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> m_helpAsked;
    std::optional<platform::gui::Window> m_helpCapture;
    std::optional<HelpCapturedBy> m_helpCapturedBy;
};

TEST_F(MainFrameStartTest, LogsOnShowsTheFrameMaximisedAndClosesCleanly) {
    struct Case {
        platform::Language language;
        const char* title;
        const char* firstMenu;
        const char* shot;
    } const cases[] = {{platform::Language::English, "Olbem", "&File", "main-frame-en.png"},
                       {platform::Language::Arabic, "أولبم", "&ملف", "main-frame-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        m_errors.clear();
        LogOnAs(" trader ", "secret1");
        const auto before = m_server->GetStats();
        COlbemApp app({}, m_prog);
        RecordOthers(app, c.language);
        ASSERT_TRUE(app.InitInstance()) << FirstError();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(m_errors.empty());
        EXPECT_EQ(frame->GetUserId(), "trader");
        EXPECT_EQ(frame->windowTitle().toStdString(), c.title);
        ASSERT_NE(frame->MenuBar(), nullptr);
        ASSERT_FALSE(frame->MenuBar()->actions().isEmpty());
        platform::gui::MENUITEMINFO firstMenu;
        firstMenu.fMask = platform::gui::MIIM_STRING;
        ASSERT_TRUE(platform::gui::GetMenuItemInfo(frame->GetShownMenu(), 0, true, firstMenu));
        EXPECT_EQ(firstMenu.text, c.firstMenu);
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, IsArabic(c.language));
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_TRUE(frame->HasTimer(CMainFrame::kStatusTimer));

        // The server takes the login and sends the initial load.
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        EXPECT_EQ(m_server->GetStats().logins, before.logins + 1);
        // The information bar names the user once the first login is taken, not only after
        // a re-login.
        EXPECT_TRUE(platform::gui::PumpUntil(
            [&] { return frame->GetItemText(res::IDC_STATE_USER_NAME_ITEM) == "trader"; }, 20000));
        MainFrameStatusBar* bar = frame->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetCount(), 7);
        EXPECT_EQ(bar->GetPaneTip(4), "Speed");
        // The counters come with the next second of the status timer.
        ASSERT_TRUE(platform::gui::PumpUntil([&] { return bar->GetPaneText(6) != " "; }, 3000));
        EXPECT_NE(bar->GetPaneText(6).find('.'), std::string::npos);
        // Pane 4: the ping time and the speed icon in its colour (green when fast).
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] { return bar->GetPaneText(4).rfind("Ping:", 0) == 0; }, 3000));
        long ping = 0, highest = 0, lowest = 0;
        frame->Hub().GetPing(ping, highest, lowest);
        EXPECT_EQ(bar->GetPaneText(4), "Ping:" + std::to_string(ping));
        platform::gui::PumpPending();
        const QImage shot = platform::gui::GrabWindow(frame);
        const QRect pane4 = bar->GetItemRect(4).translated(bar->mapTo(frame, QPoint(0, 0)));
        const int iconX = IsArabic(c.language) ? pane4.right() - 3 - 8 : pane4.left() + 3 + 8;
        EXPECT_EQ(platform::gui::PixelAt(shot, iconX, pane4.center().y()),
                  SpeedIconColor(static_cast<int>(ping)));
        // The empty document area in the frame's background colour.
        const QPoint mid(shot.width() / 2, shot.height() / 2);
        EXPECT_EQ(platform::gui::PixelAt(shot, mid.x(), mid.y()),
                  COLORREF(frame->GetColor(CMainFrame::kSlotMainWindowBg)));
        // Under the menu bar the top rebar: the information bar with the clock, then the
        // main tool bar drawing its first button's page on the ribbon colour.
        QWidget* top = frame->GetRebar(0);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->isVisible());
        EXPECT_GE(top->geometry().top(), frame->MenuBar()->geometry().bottom());
        QWidget* info = frame->InformationBar();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(info->parentWidget(), top);
        EXPECT_NE(frame->GetItemText(res::IDC_STATE_CLOCK_ITEM).find(':'), std::string::npos);
        const QFont clockFont = platform::gui::FindControl(info, res::IDC_STATE_CLOCK_ITEM)->font();
        EXPECT_EQ(clockFont.family().toStdString(), "Arial");
        EXPECT_DOUBLE_EQ(clockFont.pointSizeF(), 8.5);
        XToolbar* tools = frame->GetMainToolBar();
        ASSERT_NE(tools, nullptr);
        EXPECT_TRUE(tools->isVisible());
        // On a screen too narrow for both bands in one row the tool bar takes a row of its
        // own: every button stays within the frame.
        const QRect toolsInFrame(tools->mapTo(frame, QPoint(0, 0)), tools->size());
        EXPECT_GE(toolsInFrame.left(), 0);
        EXPECT_LE(toolsInFrame.right(), frame->width() - 1);
        EXPECT_EQ(tools->GetButtonCount(), 10);
        EXPECT_EQ(tools->BitmapCount(0), 8);
        const auto& bands = frame->GetBandRecords();
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_EQ(bands[0]->name, "State");
        EXPECT_EQ(bands[0]->kind, kBandInformation);
        EXPECT_EQ(bands[1]->name, "Toolbar");
        EXPECT_EQ(bands[1]->kind, kBandMainToolBar);
        QRect first;
        ASSERT_TRUE(tools->GetItemRect(0, first));
        first.translate(tools->mapTo(frame, QPoint(0, 0)));
        // The new page's white inside, and the ribbon colour beside the image.
        EXPECT_EQ(platform::gui::PixelAt(shot, first.center().x(), first.center().y()),
                  COLORREF(0xFFFFFF));
        EXPECT_EQ(platform::gui::PixelAt(shot, first.left() + 1, first.top() + 1),
                  tools->Background());
        EXPECT_TRUE(platform::gui::GrabToPng(frame, std::string(QEB_SHOTS_DIR) + "/" + c.shot));

        // Both tickers in the bottom rebar, scrolling on the ticker thread: the news tape
        // with a headline, the symbol tape with the market's most active symbols.
        frame->ShowNewsLine(IsArabic(c.language) ? "ارتفاع المؤشر العام" : "Index closes higher");
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TICKER));
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_SYMBOLTICKER));
        TickerView* news = frame->GetTicker()->GetTicker(0);
        TickerView* symbols = frame->GetTicker()->GetTicker(1);
        ASSERT_TRUE(news && symbols);
        // Ink: pixels other than the tape's background (its theme colour at the corner).
        auto inked = [&](QWidget* tape) {
            const QImage image = platform::gui::GrabWindow(tape);
            const COLORREF background = platform::gui::PixelAt(image, 0, 0);
            int n = 0;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    n += platform::gui::PixelAt(image, x, y) != background;
            return n;
        };
        EXPECT_TRUE(platform::gui::PumpUntil([&] { return inked(news) > 20; }, 5000));
        // The loopback set's statistics lack the change and code columns the symbol tape
        // asks for: it stays docked and empty.
        EXPECT_TRUE(symbols->IsDocked());
        EXPECT_TRUE(symbols->isVisible());
        EXPECT_TRUE(frame->GetRebar(2)->isVisible());
        EXPECT_TRUE(platform::gui::GrabToPng(frame, std::string(QEB_SHOTS_DIR) +
                                                        "/main-frame-tickers-" +
                                                        qebtest::LanguageTag(c.language) + ".png"));

        // Closing: the link says goodbye and stops, the timer is gone, the frame hidden.
        frame->SendMessage(platform::gui::WM_CLOSE);
        EXPECT_TRUE(frame->IsClosed());
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(frame->Session().HasLink());
        EXPECT_FALSE(frame->HasTimer(CMainFrame::kStatusTimer));
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] { return m_server->GetStats().byes > before.byes; }, 5000));
        EXPECT_EQ(app.ExitInstance(), 0);
        if (IsArabic(c.language))
            app.SwitchLanguage();
    }
}

// "/Quarnix" gives the login line its capability part, and the first login names the user
// to the link hub.
TEST_F(MainFrameStartTest, QuarnixModeLogsOnWithItsCapabilitiesAndTellsTheHubTheUser) {
    for (const bool quarnix : {false, true}) {
        SCOPED_TRACE(quarnix);
        LogOnAs("trader", "secret1");
        const std::size_t connectionsBefore = m_server->Received().size();
        COlbemApp app(quarnix ? "/Quarnix" : "", m_prog);
        RecordOthers(app, platform::Language::English);
        ASSERT_TRUE(app.InitInstance()) << FirstError();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        const auto received = m_server->Received();
        ASSERT_GT(received.size(), connectionsBefore);
        std::string login;
        for (const std::string& line : received.back())
            if (line.rfind("Log:_trader/", 0) == 0)
                login = line;
        ASSERT_FALSE(login.empty());
        EXPECT_EQ(login.find("{Oms,}") != std::string::npos, quarnix) << login;
        std::string name;
        long id = 0;
        frame->Hub().GetUser(name, id);
        EXPECT_EQ(name, "trader");
        frame->SendMessage(platform::gui::WM_CLOSE);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

// A changed document's window, and Exit with changed documents: each is asked about by its
// title, in the interface language; Cancel keeps the workstation running, a given-up save
// too; Yes saves and the workstation closes.
TEST_F(MainFrameStartTest, ClosingOrExitAsksToSaveEachChangedDocument) {
    struct Case {
        platform::Language language;
        const char* question;
        const char* file;
    } const cases[] = {
        {platform::Language::English, "Save changes to Banks?", "Banks-en.sav"},
        {platform::Language::Arabic, "هل تريد حفظ التغييرات في Banks؟", "Banks-ar.sav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogOnAs("trader", "secret1");
        COlbemApp app({}, m_prog);
        RecordOthers(app, c.language);
        ASSERT_TRUE(app.InitInstance()) << FirstError();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        AppDocuments* docs = AppDocuments::Instance();
        ASSERT_NE(docs, nullptr);
        platform::gui::Document* changed = docs->OpenByDocName("Olbem", true);
        platform::gui::Document* untouched = docs->OpenByDocName("Olbem", true);
        ASSERT_TRUE(changed && untouched);
        changed->SetTitle("Banks");
        changed->SetModifiedFlag(true);
        std::vector<std::string> questions;
        std::vector<int> answers;
        platform::gui::Document::SetSaveQuestion(
            [&](const platform::gui::Document&, const std::string& text) {
                questions.push_back(text);
                const int answer = answers.empty() ? platform::gui::IDCANCEL : answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return answer;
            });
        std::string chosen;
        COlbemDoc::SetSaveAsChooser([&](const COlbemDoc&) { return chosen; });
        struct Restore {
            ~Restore() {
                platform::gui::Document::SetSaveQuestion(nullptr);
                COlbemDoc::SetSaveAsChooser(nullptr);
            }
        } restore;

        // The window's own close, cancelled: it stays with its document.
        platform::gui::MDIChildWnd* window = AppDocuments::FrameOf(changed);
        ASSERT_NE(window, nullptr);
        const std::size_t windows = frame->MDIChildren().size();
        window->PostMessage(platform::gui::WM_CLOSE);
        platform::gui::PumpPending();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions.back(), c.question);
        EXPECT_EQ(frame->MDIChildren().size(), windows);
        EXPECT_EQ(AppDocuments::FrameOf(changed), window);

        // Exit cancelled, and Yes with the save dialog given up: everything stays as it was.
        for (const int answer : {platform::gui::IDCANCEL, platform::gui::IDYES}) {
            answers = {answer};
            frame->SendMessage(platform::gui::WM_COMMAND, res::ID_APP_EXIT, 0);
            platform::gui::PumpPending();
            EXPECT_EQ(questions.back(), c.question);
            EXPECT_FALSE(frame->IsClosed());
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(frame->Session().HasLink());
            EXPECT_TRUE(frame->HasTimer(CMainFrame::kStatusTimer));
            EXPECT_TRUE(changed->IsModified());
        }
        EXPECT_EQ(questions.size(), 3u); // never about the unchanged one

        // Yes with a name: saved there, then the workstation closes.
        chosen = std::string("c:\\Qeb\\") + c.file;
        answers = {platform::gui::IDYES};
        frame->SendMessage(platform::gui::WM_COMMAND, res::ID_APP_EXIT, 0);
        ASSERT_TRUE(platform::gui::PumpUntil([&] { return frame->IsClosed(); }, 5000));
        EXPECT_EQ(questions.size(), 4u);
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::PathMap::Root() / c.file));
        EXPECT_FALSE(frame->Session().HasLink());
        EXPECT_EQ(app.ExitInstance(), 0);
        if (IsArabic(c.language))
            app.SwitchLanguage();
    }
}

TEST_F(MainFrameStartTest, ACancelledLoginEndsStartUpWithoutAFrame) {
    LogOnAs("trader", "12345"); // too short: refused, then cancelled
    COlbemApp app({}, m_prog);
    RecordOthers(app, platform::Language::English);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.StepLog().back(), "mainFrameWindow");
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(m_errors, std::vector<std::string>{"Password should be between 6 and 10 characters"});
    EXPECT_EQ(m_server->GetStats().connections, 0);
}

using test::Shown;

TEST_F(MainFrameStartTest, AWrongPasswordBringsTheServersAnswerAndTheLoginAgain) {
    LogOnAs("trader", "secret9");
    COlbemApp app({}, m_prog);
    RecordOthers(app, platform::Language::English);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The answer in a box, and the login open beside it without a loop of its own.
    ASSERT_TRUE(platform::gui::PumpUntil([] { return Shown<Logon>() != nullptr; }, 20000));
    TMessage* box = Shown<TMessage>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDlgItemText(res::IDC_TMESSAGE_TEXT), "Invalid user ID or password");
    EXPECT_EQ(box->GetWindowText(), "Error");
    // Over the middle of the frame, not in a corner of the screen.
    EXPECT_LE((box->geometry().center() - frame->frameGeometry().center()).manhattanLength(), 2);
    EXPECT_GE(m_server->GetStats().refusedLogins, 1);
    Logon* again = Shown<Logon>();
    EXPECT_EQ(again->GetDlgItemText(res::IDC_LOGON_USER_ID), "trader");
    EXPECT_EQ(again->GetDlgItemText(res::IDC_LOGON_PASSWORD), "");
    // The user reads the answer and closes it while typing; the connection is lost and made
    // again meanwhile: no box comes back and the same dialog keeps what was typed, and the
    // refused login is not sent again (what the server got after the drop is read once the
    // next login has been answered).
    again->SetDlgItemText(res::IDC_LOGON_PASSWORD, "secre");
    box->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    const auto before = m_server->GetStats();
    const int disconnections = frame->Session().GetDisconnections();
    m_server->DropConnections();
    ASSERT_TRUE(platform::gui::PumpUntil(
        [&] {
            return frame->Session().GetDisconnections() > disconnections &&
                   m_server->GetStats().connections > before.connections;
        },
        20000));
    int boxes = 0, logons = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        boxes += dynamic_cast<TMessage*>(w) && w->isVisible();
        logons += dynamic_cast<Logon*>(w) && w->isVisible();
    }
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(Shown<Logon>(), again);
    EXPECT_EQ(again->GetDlgItemText(res::IDC_LOGON_PASSWORD), "secre");
    again->SetDlgItemText(res::IDC_LOGON_PASSWORD, "secret1");
    again->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    EXPECT_EQ(m_server->GetStats().logins, 1);
    EXPECT_EQ(m_server->GetStats().refusedLogins, before.refusedLogins);
    const auto received = m_server->Received();
    for (std::size_t i = std::size_t(before.connections); i < received.size(); ++i)
        for (const std::string& line : received[i])
            EXPECT_EQ(line.find("secret9"), std::string::npos) << line;
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, AMessageSentFromTheDialogComesBackAsARow) {
    // The tones go to the program's audio output; without one nothing plays.
    struct Recorder : AlarmPlayer {
        std::vector<olbem::Tone> tones;
        bool PlayFile(const std::string&, double&) override { return false; }
        void Tone(int hz, int ms) override { tones.push_back({hz, ms}); }
    } audio;
    CMainFrame::SetAudioPlayer(&audio);
    const qebtest::AtScopeEnd undoSetAudioPlayer([&] { CMainFrame::SetAudioPlayer(nullptr); });
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_MESSAGES));
    Messages* dialog = frame->GetMessagesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(res::IDC_MESSAGES_PANIC)->isVisible());
    dialog->SetDlgItemText(res::IDC_MESSAGES_USER_ID, "trader");
    dialog->SetDlgItemText(res::IDC_MESSAGES_TITLE, "Hello");
    dialog->SetDlgItemText(res::IDC_MESSAGES_TEXT, "Market opens late");
    dialog->SendMessage(platform::gui::WM_COMMAND, res::IDC_MESSAGES_SEND, 0);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return dialog->RowCount() == 1; }, 20000));
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_MESSAGES_SHOWN), "Market opens late");
    ASSERT_EQ(frame->Services().Messages().Received().size(), 1u);
    EXPECT_EQ(frame->Services().Messages().Received()[0].sender, "trader");
    EXPECT_EQ(frame->Services().Messages().Received()[0].level, LevelNormal);
    EXPECT_EQ(audio.tones, (std::vector<olbem::Tone>{{1200, 200}, {800, 200}}));
    CMainFrame::SetAudioPlayer(nullptr);
    EXPECT_TRUE(frame->Services().Messages().OnServerMessage("0=" + std::to_string(LevelNormal) +
                                                             "|1=trader|2=10:00|3=Quiet|4=none|"));
    EXPECT_EQ(audio.tones.size(), 2u);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, AReceivedObjectOrBrandingGoesToItsHookAndIsDeleted) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    std::vector<std::pair<std::size_t, std::uintptr_t>> handed;
    frame->SetReceivedObjectHook([&](Sink& request, std::uintptr_t tag) {
        auto* image = dynamic_cast<FileImg*>(&request);
        handed.emplace_back(image ? image->GetBuffer().size() : 0, tag);
    });
    auto* object = new FileImg;
    object->SetKey("DataImg?");
    object->SetNotice(WmFileReceived, 5);
    const long id = object->GetId();
    std::string line;
    object->BuildRequest("logo.png", line);
    ASSERT_EQ(frame->Hub().Send("Main", line), 1);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return FindSink(id) == nullptr; }, 20000));
    EXPECT_EQ(handed, (std::vector<std::pair<std::size_t, std::uintptr_t>>{{3008, 5}}));
    // A notice naming no live request changes nothing.
    frame->OnMessage(WmFileReceived, 6, id);
    EXPECT_EQ(handed.size(), 1u);

    // A branding object comes through its own message with its kind; a club item is served.
    EXPECT_TRUE(frame->IsProfileLoaded());
    std::vector<std::pair<std::string, std::uintptr_t>> branded;
    frame->SetBrandingHook([&](Sink& request, std::uintptr_t kind) {
        auto* image = dynamic_cast<FileImg*>(&request);
        ASSERT_NE(image, nullptr);
        branded.emplace_back(std::string(image->GetBuffer().begin(), image->GetBuffer().end()),
                             kind);
    });
    auto* branding = new FileImg;
    branding->SetKey("CommDataImg:");
    branding->SetNotice(WmClubBranding, 3);
    const long brandingId = branding->GetId();
    branding->BuildRequest("101", line);
    ASSERT_EQ(frame->Hub().Send("Main", line), 1);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return FindSink(brandingId) == nullptr; }, 20000));
    ASSERT_EQ(branded.size(), 1u);
    EXPECT_EQ(branded[0].second, 3u);
    EXPECT_EQ(branded[0].first, std::string("Welcome to the Market Club.") + '\0');
    EXPECT_EQ(handed.size(), 1u);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, ARememberedLoginFillsTheDialogAndIsNotStoredInTheClear) {
    {
        LogOnAs("trader", "secret1");
        COlbemApp app({}, m_prog);
        RecordOthers(app, platform::Language::English);
        ASSERT_EQ(app.SetSetting("AutoLogin", "1"), 1);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_EQ(app.GetMainFrame()->Session().SaveDefaultLogin(), 1);
        std::string stored;
        app.GetSetting("DefaultPassword", stored);
        EXPECT_FALSE(stored.empty());
        EXPECT_EQ(stored.find("secret1"), std::string::npos);
        // Sealed under this user's key: another key store cannot open it.
        EXPECT_TRUE(vantrel::IsSealedPassword(stored)) << stored;
        EXPECT_EQ(vantrel::OpenPassword(stored, platform::KeyStore::Default()), "secret1");
        platform::KeyStore elsewhere(platform::PathMap::Root() / "other-user-registry");
        EXPECT_EQ(vantrel::OpenPassword(stored, elsewhere), "");
        app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
    // The next start: the dialog opens filled; the password edit echoes no characters. Then
    // the same from a password an older version kept only scrambled, which is sealed now.
    for (const bool oldForm : {false, true}) {
        SCOPED_TRACE(oldForm);
        if (oldForm) {
            std::string scrambled;
            StrScrambler().EncodeTimed(platform::ToCp1256("secret1"), scrambled);
            COlbemApp settings;
            ASSERT_EQ(settings.SetSetting("DefaultPassword", platform::FromCp1256(scrambled)), 1);
        }
        std::string shownUser, shownPassword;
        bool masked = false;
        CMainFrame::SetLoginRunner([&](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            int result = 0;
            logon.SetOnEnd([&](int r) { result = r; });
            if (!logon.Create())
                return -1;
            shownUser = logon.GetDlgItemText(res::IDC_LOGON_USER_ID);
            shownPassword = logon.GetDlgItemText(res::IDC_LOGON_PASSWORD);
            auto* edit = qobject_cast<QLineEdit*>(logon.GetDlgItem(res::IDC_LOGON_PASSWORD));
            masked = edit && edit->echoMode() == QLineEdit::Password;
            logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
            return result;
        });
        COlbemApp app({}, m_prog);
        RecordOthers(app, platform::Language::English);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(shownUser, "trader");
        EXPECT_EQ(shownPassword, "secret1");
        EXPECT_TRUE(masked);
        std::string stored;
        app.GetSetting("DefaultPassword", stored);
        EXPECT_TRUE(vantrel::IsSealedPassword(stored)) << stored;
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] { return app.GetMainFrame()->Session().IsInitialLoadDone(); }, 20000));
        app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
    COlbemApp app;
    for (const char* name : {"AutoLogin", "DefaultUserID", "DefaultPassword"})
        app.SetSetting(name, name == std::string("AutoLogin") ? "0" : "");
}

TEST_F(MainFrameStartTest, TheLinkManagerIsMadeHiddenWithTheFrameAndShownByItsCommand) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(CMainFrame::GetFrameServices().metaStock);
    platform::gui::Window* first = CMainFrame::GetFrameServices().metaStock(*frame);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible()); // made hidden with the frame
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_MAIN_EQUISMAN));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(CMainFrame::GetFrameServices().metaStock(*frame), first); // made once
    first->hide();
    app.ExitInstance();
}

// The hidden link manager is made once the initial load asked for its refresh and what the
// load queued is handled: its pages are made then, with their lists and timers, and refreshed.
TEST_F(MainFrameStartTest, TheLinkManagerIsMadeAfterTheInitialLoadWithItsPagesRefreshed) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(app.HasMetaStockSheet()); // not built while the frame is
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return app.HasMetaStockSheet(); }, 20000));
    EXPECT_TRUE(frame->Session().IsInitialLoadDone());
    auto* sheet = dynamic_cast<EquisMan*>(CMainFrame::GetFrameServices().metaStock(*frame));
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_NE(sheet->DailyPage().List(), nullptr);
    EXPECT_NE(sheet->RealTimePage().List(), nullptr);
    EXPECT_TRUE(platform::gui::PumpUntil([&] { return sheet->DailyList().FirstRefreshDone(); }));
    app.ExitInstance();
}

// The picker is filled from the seed's reference tables when the frame is made; a window
// asks for it by message with its handle, and the choice comes back to that window.
TEST_F(MainFrameStartTest, TheSectorPickerAnswersTheWindowThatAskedAndTheBoardTableExists) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    Sectors* picker = frame->GetSectorPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isVisible());
    struct Asker : platform::gui::Window {
        std::vector<std::pair<WPARAM, LPARAM>> chosen;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg == res::MsgSectorChosen || msg == res::MsgCompanyChosen)
                chosen.push_back({msg == res::MsgCompanyChosen ? w + 1000 : w, l});
            return Window::WindowProc(msg, w, l);
        }
    } asker;
    frame->SendMessage(res::WmShowSectorPicker, 1, LPARAM(asker.Handle()));
    ASSERT_TRUE(picker->isVisible());
    QTreeWidget* tree = picker->Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 1);
    // Sorted by name; the companies under their sectors.
    for (int i = 1; i < tree->topLevelItemCount(); ++i)
        EXPECT_LE(tree->topLevelItem(i - 1)->text(0), tree->topLevelItem(i)->text(0));
    int companies = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        companies += tree->topLevelItem(i)->childCount();
    EXPECT_GT(companies, 0);
    QTreeWidgetItem* sector = tree->topLevelItem(0);
    tree->setCurrentItem(sector);
    EXPECT_FALSE(picker->OnTreeDoubleClick()); // a sector row in companies mode: nothing
    frame->SendMessage(res::WmShowSectorPicker, 0, LPARAM(asker.Handle()));
    EXPECT_EQ(picker->Tree()->topLevelItem(0)->childCount(), 0);
    picker->Tree()->setCurrentItem(picker->Tree()->topLevelItem(0));
    EXPECT_TRUE(picker->OnTreeDoubleClick());
    QCoreApplication::processEvents();
    ASSERT_EQ(asker.chosen.size(), 1u);
    EXPECT_EQ(asker.chosen[0].first, 0u);
    EXPECT_EQ(asker.chosen[0].second, Sectors::EntryOf(picker->Tree()->topLevelItem(0))->code);
    picker->hide();

    // The market-board table under its id, registered by name, with its twenty columns.
    Entity* board = frame->Session().Tables().GetEntity(CMainFrame::kMarketBoardTable);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetName(), "MarketBoardSector");
    EXPECT_EQ(kelmora::WRset::GetEntity("MarketBoardSector"), &board->Set());
    ASSERT_EQ(board->Set().GetColumnCount(), 20);
    EXPECT_NE(board->Set().FindColumn("sectorId"), nullptr);
    EXPECT_NE(board->Set().FindColumn("valuePriceNoChange"), nullptr);
    EXPECT_NE(board->Set().FindColumn("6019"), nullptr);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, ClockCountersAndDocumentArea) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    frame->KillTimer(CMainFrame::kStatusTimer); // the test steps the clock itself

    // The clock and server-time items of the information bar.
    QWidget* infoBar = frame->InformationBar();
    ASSERT_NE(infoBar, nullptr);
    auto* clock =
        qobject_cast<QLabel*>(platform::gui::FindControl(infoBar, res::IDC_STATE_CLOCK_ITEM));
    auto* serverTime =
        qobject_cast<QLabel*>(platform::gui::FindControl(infoBar, res::IDC_STATE_SERVER_TIME_ITEM));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(serverTime, nullptr);
    struct Tick {
        int sec;
        const char* shown;
    } const ticks[] = {{6, "10:42"}, {7, "10:42 AM"}, {7, "kept"}, {8, "10:42"}};
    for (const Tick& t : ticks) {
        if (std::string(t.shown) == "kept")
            clock->setText("kept");
        std::tm now{};
        now.tm_hour = 10;
        now.tm_min = 42;
        now.tm_sec = t.sec;
        frame->UpdateClock(now);
        EXPECT_EQ(clock->text().toStdString(), t.shown) << t.sec;
    }
    // The server time goes to the bar's item, never to an owned dialog's control of that id
    // (the messages dialog's title is one).
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_MESSAGES));
    frame->GetMessagesDialog()->SetDlgItemText(res::IDC_MESSAGES_TITLE, "Hello");
    frame->ShowServerTime("19/12 10:42:06");
    EXPECT_EQ(serverTime->text().toStdString(), "19/12 10:42:06");
    EXPECT_EQ(frame->GetItemText(res::IDC_STATE_SERVER_TIME_ITEM), "19/12 10:42:06");
    EXPECT_EQ(frame->GetMessagesDialog()->GetDlgItemText(res::IDC_MESSAGES_TITLE), "Hello");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(6),
              std::to_string(frame->Session().GetHandledCount()) + "." +
                  std::to_string(frame->Session().GetWaitingCount()));

    // The streams the grid views ask for, and a headline without a ticker.
    EXPECT_EQ(frame->GetPassFlags(), 1);
    ASSERT_TRUE(frame->Session().OnToggleAllTrades());
    EXPECT_EQ(frame->GetPassFlags(), 0);
    frame->ShowNewsLine("Index closes higher");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "Index closes higher");

    // A small frame keeps the whole status bar; the document area gives way.
    frame->showNormal();
    frame->resize(400, 300);
    platform::gui::PumpPending();
    EXPECT_EQ(frame->GetStatusBar()->height(), frame->GetStatusBar()->sizeHint().height());
    EXPECT_EQ(frame->GetStatusBar()->geometry().bottom(), frame->height() - 1);

    // The document area without rebars, then with a top and a left one shown, then hidden.
    for (int i = 0; i < 4; ++i)
        frame->GetRebar(i)->hide();
    platform::gui::PumpPending();
    QRect bare;
    EXPECT_EQ(frame->GetDocumentArea(bare), 1);
    EXPECT_EQ(bare.width(), frame->width());
    auto* top = new QWidget(frame);
    auto* left = new QWidget(frame);
    top->setGeometry(0, bare.top(), frame->width(), 40);
    left->setGeometry(0, bare.top() + 40, 30, 200);
    top->show();
    left->show();
    frame->SetRebar(0, top);
    frame->SetRebar(1, left);
    QRect area;
    frame->GetDocumentArea(area);
    EXPECT_EQ(area, QRect(31, bare.top() + 41, bare.width() - 30, bare.height() - 40));
    top->hide();
    left->hide();
    frame->GetDocumentArea(area);
    EXPECT_EQ(area, bare);

    // The main tool bar's Exit button is the frame's command: it closes the frame.
    XToolbar* tools = frame->GetMainToolBar();
    ASSERT_NE(tools, nullptr);
    QRect exit;
    ASSERT_TRUE(tools->GetRect(res::ID_APP_EXIT, exit));
    test::ClickAt(tools, exit.center());
    EXPECT_TRUE(platform::gui::PumpUntil([&] { return frame->IsClosed(); }, 3000));
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

// The information bar is remembered between the clock's writes, but only while it is still
// the frame's own: taken out into a window of its own it is not the frame's bar, nor is a
// control of its id in a dialog the frame owns; put back, it is found again.
// The palette a workspace stored is current again when it is read, and shows at once.
TEST_F(MainFrameStartTest, AWorkspacesPaletteIsSelectedAndShowsInTheDocumentArea) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    for (auto& p : MakeBuiltInPalettes())
        RegisterPalette("Workspace test " + std::to_string(ThemePaletteCount()), p);
    ASSERT_GE(ThemePaletteCount(), 3);
    TPalette* first = SelectThemeByIndex(0);
    TPalette* stored = SelectThemeByIndex(2);
    ASSERT_NE(first->GetEntryColor(CMainFrame::kSlotMainWindowBg),
              stored->GetEntryColor(CMainFrame::kSlotMainWindowBg));
    // A workspace of no windows: marker, language, count, colours, the frame's own state.
    platform::Archive out;
    out.WriteLong(-1);
    out.WriteLong(1);
    out.WriteLong(0);
    for (int i = 0; i < 5 + 16; ++i)
        out.WriteDword(i == 5 ? 2u << 24 : 0u);
    frame->Serialize(out);
    SelectThemeByIndex(0);
    frame->SendMessage(res::WmThemeRelayout, 0, 0);

    platform::Archive in(out.Buffer());
    ASSERT_EQ(AppDocuments::Instance()->Workspaces()->LoadWorkspaceArchive(in, in.ReadLong()), 1);
    EXPECT_EQ(GetCurrentThemeIndex(), 2);
    PumpPending();
    QRect area;
    frame->GetDocumentArea(area);
    EXPECT_EQ(PixelAt(GrabWindow(frame), area.center().x(), area.center().y()),
              COLORREF(stored->GetEntryColor(CMainFrame::kSlotMainWindowBg)));
    SelectThemeByIndex(0);
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, TheInformationBarIsTheFramesOwnAtEveryWrite) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    frame->KillTimer(CMainFrame::kStatusTimer);
    QWidget* info = frame->InformationBar();
    ASSERT_NE(info, nullptr);
    QWidget* home = info->parentWidget();
    auto* time =
        qobject_cast<QLabel*>(platform::gui::FindControl(info, res::IDC_STATE_SERVER_TIME_ITEM));
    ASSERT_NE(time, nullptr);
    // A dialog of the frame with a child of the bar's id and a time item of its own.
    auto* dialog = new QWidget(frame, Qt::Dialog); // the frame's to delete
    auto* impostor = new QWidget(dialog);
    platform::gui::SetControlId(impostor, CMainFrame::kInformationBar);
    auto* impostorTime = new QLabel("dialog", impostor);
    platform::gui::SetControlId(impostorTime, res::IDC_STATE_SERVER_TIME_ITEM);
    QWidget floating;

    struct Step {
        const char* what;
        QWidget* parent;
        QWidget* found;
        const char* sent;
        const char* shown; // on the bar's own item
    } const steps[] = {
        {"in its rebar", home, info, "19/12 10:00:00", "19/12 10:00:00"},
        {"again", home, info, "19/12 10:00:01", "19/12 10:00:01"},
        {"floating", &floating, nullptr, "19/12 10:00:02", "19/12 10:00:01"},
        {"back in its rebar", home, info, "19/12 10:00:03", "19/12 10:00:03"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (info->parentWidget() != s.parent) {
            info->setParent(s.parent);
            info->show();
        }
        EXPECT_EQ(frame->InformationBar(), s.found);
        frame->ShowServerTime(s.sent);
        EXPECT_EQ(time->text().toStdString(), s.shown);
        EXPECT_EQ(impostorTime->text().toStdString(), "dialog");
    }
    // The same for the bar's items: one taken out of the bar is not written, a new one of
    // its id is.
    time->setParent(&floating);
    auto* fresh = new QLabel(info);
    platform::gui::SetControlId(fresh, res::IDC_STATE_SERVER_TIME_ITEM);
    frame->ShowServerTime("19/12 10:00:04");
    EXPECT_EQ(fresh->text().toStdString(), "19/12 10:00:04");
    EXPECT_EQ(time->text().toStdString(), "19/12 10:00:03");
    delete fresh;
    time->setParent(info);
    frame->ShowServerTime("19/12 10:00:05");
    EXPECT_EQ(time->text().toStdString(), "19/12 10:00:05");
    app.ExitInstance();
}

// The speed icon is painted once per colour and follows every change of colour.
TEST_F(MainFrameStartTest, TheSpeedIconTakesEachPingsColour) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    frame->KillTimer(CMainFrame::kStatusTimer);
    MainFrameStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    for (int ms : {0, 100, 100, 5000, 0}) {
        SCOPED_TRACE(ms);
        frame->ShowPing(ms);
        EXPECT_EQ(bar->GetPaneText(4), "Ping:" + std::to_string(ms));
        const QImage shot = platform::gui::GrabWindow(bar);
        const QRect pane = bar->GetItemRect(4);
        const int x =
            bar->layoutDirection() == Qt::RightToLeft ? pane.right() - 3 - 8 : pane.left() + 3 + 8;
        EXPECT_EQ(platform::gui::PixelAt(shot, x, pane.center().y()), SpeedIconColor(ms));
    }
    app.ExitInstance();
}

// What the windows of the frame heard of a workspace switch.
class WorkspaceListener : public platform::gui::Window {
public:
    using Window::Window;
    std::vector<platform::gui::WPARAM> heard;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == std::uint32_t(res::WmWorkspace))
            heard.push_back(w);
        return Window::WindowProc(msg, w, l);
    }
};

std::string ItemText(platform::gui::HMENU menu, int pos) {
    platform::gui::MENUITEMINFO info;
    info.fMask = platform::gui::MIIM_STRING;
    platform::gui::GetMenuItemInfo(menu, std::uint32_t(pos), true, info);
    return info.text;
}

std::vector<std::uint32_t> ItemIds(platform::gui::HMENU menu) {
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < platform::gui::GetMenuItemCount(menu); ++i)
        ids.push_back(platform::gui::GetMenuItemID(menu, i));
    return ids;
}

std::vector<std::string> ComboTexts(CMainFrame& frame) {
    auto* combo = qobject_cast<QComboBox*>(
        platform::gui::FindControl(frame.InformationBar(), res::IDC_STATE_MARKET_COMBO));
    std::vector<std::string> out;
    for (int i = 0; combo && i < combo->count(); ++i)
        out.push_back(combo->itemText(i).toStdString());
    return out;
}

TEST_F(MainFrameStartTest, MenusAreOwnerDrawnRunTheirUpdatesAndFollowTheLanguage) {
    using namespace platform::gui;
    // Two more markets (ids 4 and 8), all four in the user's market mask.
    m_server->Stop();
    loopback::MarketData data = loopback::MarketData::BuiltIn();
    data.markets.push_back({4, "Bonds", "السندات", ""});
    data.markets.push_back({8, "Funds", "الصناديق", ""});
    loopback::MarketSettings settings;
    settings.port = 0;
    settings.tickMs = 0;
    settings.users["trader"] = "secret1";
    m_server = std::make_unique<loopback::MarketServer>(settings, data);
    std::string error;
    ASSERT_TRUE(m_server->Start(&error)) << error;
    COlbemApp app({}, m_prog);
    app.SetParam("5=15");
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    auto* bar = dynamic_cast<OwnerDrawMenuBar*>(frame->MenuBar());
    ASSERT_NE(bar, nullptr);
    const HMENU shown = frame->GetShownMenu();
    ASSERT_EQ(bar->Handle(), shown);
    EXPECT_EQ(ItemText(shown, 0), "&File");
    EXPECT_TRUE(GetMenuState(shown, 0, MF_BYPOSITION) & MF_OWNERDRAW);

    // The View popup as the bar opens it: owner-drawn items in the states their update
    // handlers give.
    auto* viewMenu = dynamic_cast<OwnerDrawMenu*>(bar->actions()[1]->menu());
    ASSERT_NE(viewMenu, nullptr);
    const HMENU view = viewMenu->Handle();
    struct State {
        std::uint32_t id;
        bool checked;
    };
    auto stateOf = [&](std::uint32_t id) {
        const std::uint32_t s = GetMenuState(view, id, MF_BYCOMMAND);
        return State{id, (s & MF_CHECKED) != 0};
    };
    viewMenu->PrepareNow();
    for (int i = 0; i < GetMenuItemCount(view); ++i)
        EXPECT_TRUE(GetMenuState(view, std::uint32_t(i), MF_BYPOSITION) & MF_OWNERDRAW) << i;
    EXPECT_TRUE(stateOf(res::ID_VIEW_INFORMATION).checked); // the information bar is shown
    viewMenu->popup(frame->mapToGlobal(QPoint(40, 30)));
    PumpPending();
    EXPECT_TRUE(GrabToPng(viewMenu, std::string(QEB_SHOTS_DIR) + "/main-frame-menu-en.png"));
    viewMenu->hide();
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_INFORMATION));
    EXPECT_FALSE(frame->InformationBar()->isVisible());
    viewMenu->PrepareNow();
    EXPECT_FALSE(stateOf(res::ID_VIEW_INFORMATION).checked);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_INFORMATION));
    // Help waits for its window's maker: disabled; the colours dialog is there, but only for
    // a user with administrator rights.
    auto popupWith = [&](std::uint32_t id) -> HMENU {
        const HMENU bar = frame->GetShownMenu();
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
            if (const HMENU sub = GetSubMenu(bar, i);
                sub && GetMenuState(sub, id, MF_BYCOMMAND) != 0xFFFFFFFFu)
                return sub;
        return 0;
    };
    const HMENU help = popupWith(res::ID_HELP_CONTENTS);
    ASSERT_NE(help, 0u);
    frame->SendMessage(WM_INITMENUPOPUP, help, 0);
    EXPECT_TRUE(GetMenuState(help, res::ID_HELP_CONTENTS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(popupWith(res::ID_ADMINISTRATOR_COLORS), 0u);
    // The server's rights come with the logon and put the popup back.
    ASSERT_TRUE(app.OnServiceCommand("Privs", "4=1|"));
    const HMENU admin = popupWith(res::ID_ADMINISTRATOR_COLORS);
    ASSERT_NE(admin, 0u);
    frame->SendMessage(WM_INITMENUPOPUP, admin, 0);
    EXPECT_FALSE(GetMenuState(admin, res::ID_ADMINISTRATOR_COLORS, MF_BYCOMMAND) & MF_GRAYED);
    app.SetParam("4=0");
    frame->ApplyMenuRights();
    EXPECT_EQ(popupWith(res::ID_ADMINISTRATOR_COLORS), 0u);

    // The language: the bar, the frame's direction and the market combo, and back.
    const std::vector<std::string> english = {"Main Market", "Over the Counter", "Bonds", "Funds"};
    EXPECT_EQ(ComboTexts(*frame), english);
    auto* combo =
        qobject_cast<QComboBox*>(FindControl(frame->InformationBar(), res::IDC_STATE_MARKET_COMBO));
    combo->setCurrentIndex(1);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE));
    EXPECT_TRUE(app.IsArabic());
    EXPECT_EQ(ItemText(frame->GetShownMenu(), 0), "&ملف");
    EXPECT_EQ(frame->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(frame->InformationBar()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(ComboTexts(*frame),
              (std::vector<std::string>{"السوق الرئيسي", "خارج المقصورة", "السندات", "الصناديق"}));
    EXPECT_EQ(frame->GetSelectedMarket(), 2);
    PumpPending();
    auto* arabicView = dynamic_cast<OwnerDrawMenu*>(
        dynamic_cast<OwnerDrawMenuBar*>(frame->MenuBar())->actions()[1]->menu());
    ASSERT_NE(arabicView, nullptr);
    arabicView->PrepareNow();
    arabicView->popup(frame->mapToGlobal(QPoint(frame->width() - 200, 30)));
    PumpPending();
    EXPECT_EQ(arabicView->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(GrabToPng(arabicView, std::string(QEB_SHOTS_DIR) + "/main-frame-menu-ar.png"));
    EXPECT_TRUE(GrabToPng(frame, std::string(QEB_SHOTS_DIR) + "/main-frame-switched-ar.png"));
    arabicView->hide();
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE));
    EXPECT_FALSE(app.IsArabic());
    EXPECT_EQ(ItemText(frame->GetShownMenu(), 0), "&File");
    EXPECT_EQ(frame->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(ComboTexts(*frame), english);
    EXPECT_EQ(frame->GetSelectedMarket(), 2);

    // The market popup: one entry per market, by its bit, and its command selects it.
    CMenu markets;
    markets.CreatePopupMenu();
    markets.AppendMenu(0, res::ID_MARKET_JUNK, "junk");
    frame->SendMessage(WM_INITMENUPOPUP, markets.GetSafeHmenu(), 0);
    EXPECT_EQ(ItemIds(markets.GetSafeHmenu()),
              (std::vector<std::uint32_t>{3321, 3322, 3323, 3324}));
    EXPECT_EQ(ItemText(markets.GetSafeHmenu(), 3), "Funds");
    ASSERT_TRUE(frame->ExecuteCommand(3324));
    EXPECT_EQ(frame->GetSelectedMarket(), 8);
    ASSERT_TRUE(frame->ExecuteCommand(3321));
    EXPECT_EQ(frame->GetSelectedMarket(), 1);
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, WorkspacesSwitchEveryWindowAndNameTheButton) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);

    struct Count {
        const char* setting;
        int items;
    } const counts[] = {{"1", 0}, {"3", 3}, {"9", 5}, {"-1", 5}, {"", 5}};
    for (const Count& c : counts) {
        ASSERT_EQ(app.SetSetting("WS_Count", c.setting), 1);
        CMenu menu;
        menu.CreatePopupMenu();
        frame->Workspaces().BuildMenu(menu);
        EXPECT_EQ(menu.GetMenuItemCount(), c.items) << c.setting;
    }
    ASSERT_EQ(app.SetSetting("WS_Names", "Trading| |Charts"), 1);
    CMenu menu;
    menu.CreatePopupMenu();
    frame->Workspaces().BuildMenu(menu);
    EXPECT_EQ(ItemIds(menu.GetSafeHmenu()),
              (std::vector<std::uint32_t>{3340, 3341, 3342, 3343, 3344}));
    const std::vector<std::string> names = {"Trading", "WS #1", "Charts", "WS #3", "WS #4"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ItemText(menu.GetSafeHmenu(), i), names[std::size_t(i)]);

    auto* listener = new WorkspaceListener(frame);
    struct Switch {
        std::uint32_t command;
        WPARAM sent;
        const char* button;
    } const switches[] = {{3342, 2, "Charts"}, {3340, 32, "Trading"}, {3344, 4, "WS #4"}};
    for (const Switch& s : switches) {
        listener->heard.clear();
        ASSERT_TRUE(frame->ExecuteCommand(s.command));
        EXPECT_EQ(listener->heard, std::vector<WPARAM>{s.sent}) << s.command;
        EXPECT_EQ(frame->GetItemText(res::IDC_STATE_WORKSPACE_BUTTON), s.button);
        // The current workspace's item is disabled, the others not.
        EXPECT_FALSE(frame->QueryState(s.command).m_enabled);
        EXPECT_TRUE(frame
                        ->QueryState(s.command == res::CmdFirstWorkspaceItem
                                         ? res::CmdFirstWorkspaceItem + 1
                                         : res::CmdFirstWorkspaceItem)
                        .m_enabled);
    }
    EXPECT_EQ(frame->SendMessage(res::WmWorkspace, 0, 0), 4);
    // Defaults changes the count; the workspace menu reads it when it next opens.
    CMainFrame::SetSheetRunner([](platform::gui::PropertySheet& sheet) {
        sheet.Create();
        sheet.SetActivePage(2);
        if (auto* misc = dynamic_cast<platform::gui::Dialog*>(sheet.GetPage(2)))
            misc->SetDlgItemText(res::IDC_PROP_MISC_COUNT, "3");
        sheet.PressButton(IDOK);
        return IDOK;
    });
    const qebtest::AtScopeEnd undoSetSheetRunner([&] { CMainFrame::SetSheetRunner(nullptr); });
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_DEFAULTS));
    CMainFrame::SetSheetRunner(nullptr);
    std::string count;
    app.GetSetting("WS_Count", count);
    EXPECT_EQ(count, "3");
    EXPECT_EQ(frame->Workspaces().Count(), 3);
    // wParam 1: back to workspace 0 first.
    listener->heard.clear();
    EXPECT_EQ(frame->SendMessage(res::WmWorkspace, 1, 0), 0);
    EXPECT_EQ(listener->heard, std::vector<WPARAM>{4 * 16});
    for (const char* name : {"WS_Count", "WS_Names"})
        app.SetSetting(name, "");
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

TEST(MainFrameUserObjects, GroupsSubGroupsAndHiddenRows) {
    platform::gui::EnsureApplication();
    using Row = CMainFrame::UserObjectRow;
    const std::vector<Row> rows = {{"1", "Reports.Daily.Close", "tgr", 0},
                                   {"2", "Reports.Daily.Open", "tgr", 0},
                                   {"3", "Reports.Weekly.Sum", "sav", 0},
                                   {"4", "Tools.Admin.Secret", "sav", 1},
                                   {"5", "Loose", "sav", 0}};
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        platform::gui::CMenu menu;
        menu.CreatePopupMenu();
        std::map<std::uint32_t, std::string> commands;
        EXPECT_EQ(CMainFrame::AppendUserObjects(menu.GetSafeHmenu(), rows, hidden, commands),
                  hidden ? 5 : 4);
        const auto top = menu.GetSafeHmenu();
        // A separator, the group popups, the row without a group on the menu itself.
        ASSERT_EQ(menu.GetMenuItemCount(), hidden ? 4 : 3);
        EXPECT_TRUE(menu.GetMenuState(0, platform::gui::MF_BYPOSITION) &
                    platform::gui::MF_SEPARATOR);
        EXPECT_EQ(ItemText(top, 1), "Reports");
        const auto reports = menu.GetSubMenu(1);
        ASSERT_EQ(platform::gui::GetMenuItemCount(reports), 2);
        EXPECT_EQ(ItemText(reports, 0), "Daily");
        const auto daily = platform::gui::GetSubMenu(reports, 0);
        EXPECT_EQ(ItemIds(daily), (std::vector<std::uint32_t>{2501, 2502}));
        EXPECT_EQ(ItemText(daily, 0), "Close");
        EXPECT_EQ(ItemIds(platform::gui::GetSubMenu(reports, 1)), std::vector<std::uint32_t>{2503});
        EXPECT_EQ(commands.at(2501), "Reports.Close.tgr.1");
        if (hidden) {
            const auto tools = menu.GetSubMenu(2);
            const auto admin = platform::gui::GetSubMenu(tools, 0);
            EXPECT_EQ(ItemIds(admin), std::vector<std::uint32_t>{2504});
            EXPECT_TRUE(platform::gui::GetMenuState(admin, 0, platform::gui::MF_BYPOSITION) &
                        platform::gui::MF_CHECKED);
        }
        EXPECT_EQ(platform::gui::GetMenuItemID(top, menu.GetMenuItemCount() - 1),
                  hidden ? 2505u : 2504u);
        EXPECT_EQ(commands.at(hidden ? 2505 : 2504), ".Loose.sav.5");
    }
    // Nothing listed: no separator either.
    platform::gui::CMenu empty;
    empty.CreatePopupMenu();
    std::map<std::uint32_t, std::string> none;
    EXPECT_EQ(
        CMainFrame::AppendUserObjects(empty.GetSafeHmenu(), {{"4", "A.B.C", "x", 1}}, false, none),
        0);
    EXPECT_EQ(empty.GetMenuItemCount(), 0);
}

TEST_F(MainFrameStartTest, TheContextMenuFollowsTheUsersRights) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(app.SetSetting("WS_Count", "2"), 1);
    struct Case {
        const char* admin;
        std::vector<std::uint32_t> ids; // 0xFFFFFFFF a popup, 0 a separator
    } const cases[] = {
        {"4=0", {0xFFFFFFFF, res::ID_SHOW_HIDDEN_BARS, res::ID_MAIN_CHANGE_THEME, 0, 3340, 3341}},
        // Nothing here uploads: no Upload popup for the administrator either.
        {"4=1",
         {0xFFFFFFFF, res::ID_SHOW_HIDDEN_BARS, res::ID_MAIN_CHANGE_THEME, res::ID_MAIN_EDITTHEME,
          0, 3340, 3341}},
    };
    for (const Case& c : cases) {
        app.SetParam(c.admin);
        CMenu menu;
        ASSERT_TRUE(frame->BuildContextMenu(menu, false));
        EXPECT_EQ(ItemIds(menu.GetSafeHmenu()), c.ids) << c.admin;
    }
    app.SetParam("4=0");
    app.SetSetting("WS_Count", "");
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, StatusTextIconsListColoursAndTheBackground) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    frame->KillTimer(CMainFrame::kStatusTimer);
    MainFrameStatusBar* bar = frame->GetStatusBar();
    const double value = 12.345;
    struct Case {
        WPARAM which;
        LPARAM what;
        int pane;
        const char* shown;
    } const cases[] = {{0, LPARAM("Close 12.50"), 1, "Close 12.50"},
                       {1, LPARAM(&value), 2, "12.35"},
                       {2, LPARAM("Market open"), 0, "Market open"}};
    for (const Case& c : cases) {
        EXPECT_EQ(frame->SendMessage(res::WmStatusText, c.which, c.what), 0);
        EXPECT_EQ(bar->GetPaneText(c.pane), c.shown) << c.which;
    }
    frame->SendMessage(res::WmStatusText, 3, LPARAM("nowhere"));
    for (int pane : {0, 1, 2})
        EXPECT_NE(bar->GetPaneText(pane), "nowhere");

    // Menu icons: 16-pixel cells of bitmap 128 at 3/2; none past the last.
    std::vector<QImage> icons;
    LoadToolbarIcons(128, 3, 2, icons);
    const LRESULT icon = frame->SendMessage(res::WmGetButtonIcon, 0, 0);
    EXPECT_EQ(icon != 0, !icons.empty());
    if (icon) {
        EXPECT_EQ(*reinterpret_cast<const QImage*>(icon), icons[0]);
    }
    EXPECT_EQ(frame->SendMessage(res::WmGetButtonIcon, WPARAM(icons.size()), 0), 0);

    // The lists' default colours are the application's.
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(ListDefaultColor(i), app.GetDefaultColor(int(i))) << i;

    // The main tool bar's buttons follow the update rules: Language and Open (the
    // application's) on, Print (no document to print) off.
    XToolbar* tools = frame->GetMainToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(PumpUntil(
        [&] { return (tools->GetState(res::ID_LANGUAGE) & TBSTATE_ENABLED) != 0; }, 3000));
    EXPECT_TRUE(tools->GetState(res::ID_FILE_OPEN) & TBSTATE_ENABLED);
    EXPECT_FALSE(tools->GetState(res::ID_FILE_PRINT) & TBSTATE_ENABLED);

    // News Web opens nothing without the news host (and without the server's leave).
    std::vector<std::string> opened;
    CMainFrame::GetFrameServices().openPrivatePage = [&](CMainFrame&, const std::string& a) {
        opened.push_back(a);
    };
    EXPECT_FALSE(OpenNewsSite(*frame));
    EXPECT_TRUE(opened.empty());
    CMainFrame::GetFrameServices().openPrivatePage = nullptr;

    // The link indicator: a green lamp while the link is up, nothing while it is down.
    QWidget* lamp = FindControl(frame->InformationBar(), res::IDC_STATE_LINK_ITEM);
    ASSERT_NE(lamp, nullptr);
    frame->ShowConnected(true);
    PumpPending();
    EXPECT_TRUE(lamp->isVisible());
    const QPoint lampMiddle = lamp->mapTo(frame, lamp->rect().center());
    EXPECT_EQ(PixelAt(GrabWindow(frame), lampMiddle.x(), lampMiddle.y()), COLORREF(0x00FF00));
    frame->ShowConnected(false);
    EXPECT_FALSE(lamp->isVisible());

    // The document area repaints in a new MainWindowBg.
    frame->SetColorBySlot(CMainFrame::kSlotMainWindowBg, 0x604020);
    frame->SendMessage(res::WmThemeRelayout, CMainFrame::kSlotMainWindowBg, 0);
    PumpPending();
    QRect area;
    frame->GetDocumentArea(area);
    const QImage shot = GrabWindow(frame);
    EXPECT_EQ(PixelAt(shot, area.center().x(), area.center().y()), COLORREF(0x604020));
    frame->RemoveOverrideBySlot(CMainFrame::kSlotMainWindowBg);
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

// A designer banner of one button for the named bands of a workspace.
class OneButtonBanner : public Banner {
public:
    class OneButton : public Button {
    public:
        int id = 0;
        int CommandId() const override { return id; }
        void SetCommandId(int c) override { id = c; }
        QImage LoadImage() override {
            QImage image(26, 23, QImage::Format_RGB32);
            image.fill(Qt::green);
            return image;
        }
    };
    OneButton button;
    std::vector<Button*> Buttons() const override { return {const_cast<OneButton*>(&button)}; }
};

std::vector<std::string> BandNames(CMainFrame& frame, int rebar) {
    auto* r = dynamic_cast<platform::gui::ReBarCtrl*>(frame.GetRebar(rebar));
    std::vector<std::string> out;
    for (int b = 0; r && b < r->GetBandCount(); ++b) {
        platform::gui::REBARBANDINFO info;
        info.fMask = platform::gui::RBBIM_CHILD;
        r->GetBandInfo(b, info);
        for (const auto& record : frame.GetBandRecords())
            if (record->window == info.hwndChild)
                out.push_back(record->kind == kBandServerButton ? "button:" + record->buttonName
                                                                : record->name);
    }
    return out;
}

TEST(MainFrameServerButtons, TheImageHasTheLabelInBlueAndARedLine) {
    platform::gui::EnsureApplication();
    const QImage image = ServerButtonImage("N");
    ASSERT_EQ(image.size(), QSize(26, 23));
    const QRect line(0, 18, 26, 3);
    int red = 0, blue = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 26; ++x) {
            const COLORREF c = platform::gui::PixelAt(image, x, y);
            red += c == COLORREF(0x0000FF);
            blue += c == COLORREF(0xFF0000);
            if (c == COLORREF(0x0000FF)) {
                EXPECT_TRUE(line.contains(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(blue, 3);
    EXPECT_GT(red, 3 * 3);
    EXPECT_EQ(platform::gui::PixelAt(image, 13, 19), COLORREF(0x0000FF));
    EXPECT_EQ(platform::gui::PixelAt(image, 0, 0), COLORREF(0));
}

TEST_F(MainFrameStartTest, BandsGoIntoTheWorkspaceAndServerButtonsComeFromTheParameter) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    OneButtonBanner banner;
    CMainFrame::GetFrameServices().findBanner = [&](const std::string& name) -> Banner* {
        return name == "Quotes" || name == "Charts" ? &banner : nullptr;
    };
    const qebtest::AtScopeEnd undoFindBanner(
        [&] { CMainFrame::GetFrameServices().findBanner = nullptr; });

    // Parameter 14's entries: one button; the same entry twice gives one; an entry without
    // its apostrophes or its ';' gives none.
    struct Entries {
        const char* text;
        std::vector<std::string> bands;
    } const entries[] = {
        {"News'News|أخبار'http://news/'N;", {"button:News"}},
        {"News'News|أخبار'http://news/'N;News'News|أخبار'http://news/'N;", {"button:News"}},
        {"News'News|أخبار'http://news/'N", {}},
        {"News'caption only;", {}},
        {"'no name'x'N;", {}},
    };
    for (const Entries& e : entries) {
        auto* left = dynamic_cast<ReBarCtrl*>(frame->GetRebar(1));
        while (left->GetBandCount() > 0)
            left->DeleteBand(0);
        frame->BandButtons().AddServerButtons(e.text);
        EXPECT_EQ(BandNames(*frame, 1), e.bands) << e.text;
    }

    // Three bands with a server button in the middle: the count is 2 and the records are the
    // other two; read back, the button comes again from the parameter.
    auto* left = dynamic_cast<ReBarCtrl*>(frame->GetRebar(1));
    while (left->GetBandCount() > 0)
        left->DeleteBand(0);
    auto named = [&](const std::string& name) {
        auto record = std::make_unique<ReBarInfo>();
        record->name = name;
        auto* bar = new TToolBar(frame);
        bar->AddButtons(&banner, 2400);
        frame->AddBand(1, std::move(record), bar);
    };
    named("Quotes");
    frame->BandButtons().AddServerButton("News'News|أخبار'http://news/'N");
    named("Charts");
    ASSERT_EQ(BandNames(*frame, 1), (std::vector<std::string>{"Quotes", "button:News", "Charts"}));
    platform::Archive stored;
    frame->Serialize(stored);
    platform::Archive check(stored.Buffer());
    std::vector<std::int32_t> counts;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        counts.push_back(check.ReadLong());
        for (int k = 0; k < counts.back(); ++k)
            names.push_back(check.ReadOwnedObjectAs<ReBarInfo>()->name);
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 2, 0, 0}));
    EXPECT_EQ(names, (std::vector<std::string>{"State", "Toolbar", "Quotes", "Charts"}));
    EXPECT_TRUE(check.AtEnd());

    ASSERT_EQ(app.SetParam("14=News'News|أخبار'http://news/'N;"), 0);
    platform::Archive load(stored.Buffer());
    frame->Serialize(load);
    EXPECT_EQ(BandNames(*frame, 0), (std::vector<std::string>{"State", "Toolbar"}));
    EXPECT_EQ(BandNames(*frame, 1), (std::vector<std::string>{"Quotes", "Charts", "button:News"}));
    EXPECT_TRUE(frame->InformationBar()->isVisible());

    // A named band the designer no longer has: its record stays, with no band.
    CMainFrame::GetFrameServices().findBanner = nullptr;
    platform::Archive again(stored.Buffer());
    frame->Serialize(again);
    EXPECT_EQ(BandNames(*frame, 1), std::vector<std::string>{"button:News"});
    int kept = 0;
    for (const auto& record : frame->GetBandRecords())
        kept += record->name == "Quotes" || record->name == "Charts";
    EXPECT_EQ(kept, 2);
    EXPECT_TRUE(
        platform::gui::GrabToPng(frame, std::string(QEB_SHOTS_DIR) + "/main-frame-bands.png"));

    // The news ticker: the ticker thread's tape becomes a band of the bottom rebar and scrolls
    // there; headlines then go to it instead of status pane 0; the command again takes it out.
    ASSERT_NE(frame->GetTicker(), nullptr);
    EXPECT_TRUE(frame->QueryState(res::ID_VIEW_TICKER).m_enabled);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TICKER));
    EXPECT_EQ(BandNames(*frame, 2), std::vector<std::string>{"Ticker"});
    TickerView* newsTape = frame->GetTicker()->GetTicker(0);
    ASSERT_NE(newsTape, nullptr);
    EXPECT_TRUE(newsTape->IsDocked());
    EXPECT_EQ(newsTape->font(), frame->GetRebar(2)->font());
    frame->GetStatusBar()->SetPaneText(0, "before");
    frame->ShowNewsLine("Oil prices rise");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "before");
    {
        std::lock_guard<std::mutex> hold(frame->GetTicker()->Lock());
        EXPECT_EQ(frame->GetTicker()->NewsLines().front(), "Oil prices rise");
    }
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TICKER));
    EXPECT_TRUE(BandNames(*frame, 2).empty());
    EXPECT_FALSE(newsTape->IsDocked());
    frame->ShowNewsLine("Back to the pane");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "Back to the pane");
    // A factory's tape stands in for the thread's.
    struct Tape : platform::gui::Window {
        using Window::Window;
        std::vector<WPARAM> commands;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg == WM_COMMAND)
                commands.push_back(w);
            return Window::WindowProc(msg, w, l);
        }
    };
    auto* tape = new Tape(frame);
    tape->resize(300, 20);
    CMainFrame::GetFrameServices().tickerTape = [&](CMainFrame&, int which) -> QWidget* {
        return which == 0 ? tape : nullptr;
    };
    const qebtest::AtScopeEnd undoTickerTape(
        [&] { CMainFrame::GetFrameServices().tickerTape = nullptr; });
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TICKER));
    EXPECT_EQ(BandNames(*frame, 2), std::vector<std::string>{"Ticker"});
    EXPECT_EQ(frame->QueryState(res::ID_VIEW_TICKER).m_checked, 1);
    EXPECT_EQ(frame->QueryState(res::ID_VIEW_SYMBOLTICKER).m_checked, 0);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_SYMBOLTICKER)); // no symbol tape: no band
    EXPECT_EQ(BandNames(*frame, 2), std::vector<std::string>{"Ticker"});
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TICKER));
    EXPECT_EQ(tape->commands, std::vector<WPARAM>{res::ID_TICKER_REMOVETICKER});
    CMainFrame::GetFrameServices().tickerTape = nullptr;
    // The frame takes symbols dropped on it.
    ASSERT_NE(frame->GetDropTarget(), nullptr);
    EXPECT_EQ(frame->GetDropTarget()->Owner(), frame);
    app.SetParam("14=");
    frame->SendMessage(WM_CLOSE);
    app.ExitInstance();
}

// A ticker band stores its tape's font; no other band stores one.
TEST(BandRecordArchive, FontOnlyWithItsFlag) {
    platform::Archive ar;
    ReBarInfo plain;
    plain.name = "State";
    plain.kind = kBandInformation;
    plain.rect = QRect(0, 0, 200, 34);
    ReBarInfo ticker;
    ticker.name = "Ticker";
    ticker.kind = kBandNewsTicker;
    ticker.rect = QRect(10, 2, 300, 20);
    ticker.hasFont = true;
    vantrel::LogFont font;
    font.height = -12;
    font.weight = 700;
    font.faceName = "Arial";
    ticker.font.SetLogFont(font);
    ar.WriteObject(&plain);
    ar.WriteObject(&ticker);
    // The first object brings the class tag, the second names it by index.
    const auto& bytes = ar.Buffer();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    platform::Archive in(bytes);
    auto a = in.ReadOwnedObjectAs<ReBarInfo>();
    auto b = in.ReadOwnedObjectAs<ReBarInfo>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(a->name, "State");
    EXPECT_EQ(a->kind, kBandInformation);
    EXPECT_FALSE(a->hasFont);
    EXPECT_EQ(a->rect, QRect(0, 0, 200, 34));
    EXPECT_EQ(b->kind, kBandNewsTicker);
    EXPECT_TRUE(b->hasFont);
    EXPECT_EQ(b->rect, QRect(10, 2, 300, 20));
    ASSERT_NE(b->font.GetLogFont(), nullptr);
    EXPECT_EQ(*b->font.GetLogFont(), font);
}

TEST(MainFrameNewsWeb, TheLoginTravelsPercentEncoded) {
    struct Case {
        const char* host;
        const char* user;
        const char* password;
        const char* address;
    } const cases[] = {
        {"news.example", "desk", "secret1",
         "http://news.example/news_2009/first.aspx?user=desk&pass=secret1"},
        // '&', '#', '=' and blanks would change the query; they travel escaped.
        {"https://news.example", "a b", "p&w#1=x",
         "https://news.example/news_2009/first.aspx?user=a%20b&pass=p%26w%231%3Dx"},
        {"news.example", "سهم", "~ok-_.",
         "http://news.example/news_2009/first.aspx?user=%D8%B3%D9%87%D9%85&pass=~ok-_."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewsSiteAddress(c.host, c.user, c.password), c.address) << c.user;
}

TEST(MainFrameBandButtons, AViewFileForTheSelectedMarket) {
    struct Case {
        const char* path;
        int market;
        const char* opened;
    } const cases[] = {
        {"views/Board__.sav", 4, "views/Board__0004.sav"},
        {"views/Board__.sav", 1, "views/Board__.sav"},
        {"views/Board__.sav", 0, "views/Board__.sav"},
        {"Board__", 8, "Board__0008"},
        {"views/Board_.sav", 4, "views/Board_.sav"},
        {"views.__/Board.sav", 4, "views.__/Board.sav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarketFileName(c.path, c.market), c.opened) << c.path << " " << c.market;
}

// Buttons of a designer banner on a band: the frame learns each one's name with its command
// id; the command opens the named view in the selected market's file (action 2) or adds the
// named banner as a band (action 3); the tool tip is the caption's half for the language.
TEST_F(MainFrameStartTest, DesignerButtonsOpenTheirViewOrAddTheirBanner) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    struct Named : OneButtonBanner::OneButton {
        std::string name;
        std::string Name() const override { return name; }
    };
    struct Bar : Banner {
        std::string name;
        int rebar = 0;
        std::vector<Button*> buttons;
        std::vector<Button*> Buttons() const override { return buttons; }
        std::string Name() const override { return name; }
        int RebarIndex() const override { return rebar; }
    };
    Named open, add, plain;
    open.name = "OpenBoard";
    add.name = "AddMore";
    plain.name = "Unknown";
    Bar tools, more;
    tools.name = "Tools";
    tools.rebar = 2;
    tools.buttons = {&open, &add, &plain};
    more.name = "More";
    more.rebar = 0;
    auto& f = CMainFrame::GetFrameServices();
    f.findBanner = [&](const std::string& name) -> Banner* {
        return name == "More" ? &more : nullptr;
    };
    const qebtest::AtScopeEnd undoFindBanner2([&] { f.findBanner = nullptr; });
    f.designerButton = [](const std::string& name, CMainFrame::FrameServices::DesignerButton& out) {
        if (name == "OpenBoard")
            out = {2, "Board", "Board|اللوحة"};
        else if (name == "AddMore")
            out = {3, "More", "More bars|المزيد"};
        else
            return false;
        return true;
    };
    const qebtest::AtScopeEnd undoDesignerButton([&] { f.designerButton = nullptr; });
    f.viewFile = [](const std::string& name) {
        return name == "Board" ? std::string("views/Board__.sav") : std::string();
    };
    const qebtest::AtScopeEnd undoViewFile([&] { f.viewFile = nullptr; });
    std::vector<std::string> opened;
    f.openDocument = [&](const std::string& path) { opened.push_back(path); };
    const qebtest::AtScopeEnd undoOpenDocument([&] { f.openDocument = nullptr; });

    ASSERT_TRUE(frame->OnAddBand(&tools));
    EXPECT_EQ(BandNames(*frame, 2), std::vector<std::string>{"Tools"});
    ASSERT_GT(open.id, 0);
    EXPECT_EQ(frame->BandButtons().CommandName(std::uint32_t(open.id)), "OpenBoard");
    EXPECT_EQ(frame->BandButtons().CommandName(std::uint32_t(add.id)), "AddMore");
    EXPECT_EQ(frame->BandButtons().ToolTip(std::uint32_t(open.id)), "Board");
    EXPECT_EQ(frame->BandButtons().ToolTip(std::uint32_t(plain.id)), "");
    // The bar's own tip, asked through its rebar.
    auto* bar = dynamic_cast<ToolBarCtrl*>(frame->FindBandWindow(2, kBandNamedBar, false));
    ASSERT_NE(bar, nullptr);
    QRect first;
    ASSERT_TRUE(bar->GetItemRect(0, first));
    EXPECT_EQ(bar->ToolTipAt(first.center()), "Board");

    // Action 2 in the selected market's file, for each market.
    frame->AddMarket(4, "Parallel", ""); // the loopback set has one market
    auto* combo =
        qobject_cast<QComboBox*>(FindControl(frame->InformationBar(), res::IDC_STATE_MARKET_COMBO));
    ASSERT_NE(combo, nullptr);
    ASSERT_GT(combo->count(), 0);
    int withMarket = 0;
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        opened.clear();
        ASSERT_TRUE(frame->ExecuteCommand(std::uint32_t(open.id)));
        const int market = frame->GetSelectedMarket();
        EXPECT_EQ(opened, std::vector<std::string>{MarketFileName("views/Board__.sav", market)})
            << market;
        withMarket += market > 1 &&
                      opened == std::vector<std::string>{
                                    "views/Board__" + platform::FormatC("%04d", market) + ".sav"};
    }
    EXPECT_GT(withMarket, 0);
    // Action 3: the named banner as a band of its rebar, by message.
    ASSERT_TRUE(frame->ExecuteCommand(std::uint32_t(add.id)));
    EXPECT_NE(BandNames(*frame, 0).back(), "More");
    QCoreApplication::processEvents();
    EXPECT_EQ(BandNames(*frame, 0).back(), "More");
    // A button the designer does not know does nothing.
    opened.clear();
    ASSERT_TRUE(frame->ExecuteCommand(std::uint32_t(plain.id)));
    EXPECT_TRUE(opened.empty());
    // The named styles' popup: in ascending order from 3301, the frame keeping id -> name.
    app.Styles().Find("Night", true);
    app.Styles().Find("Day", true);
    std::list<std::string> styles;
    app.GetStyleNames(styles);
    CMenu menu;
    EXPECT_EQ(frame->BuildStyleMenu(menu), int(styles.size()));
    std::uint32_t id = 3301;
    for (const std::string& name : styles) {
        EXPECT_EQ(menu.GetMenuItemID(int(id - 3301)), id);
        EXPECT_EQ(frame->GetStyleCommands().at(id), name);
        ++id;
    }
    // Choosing one makes it the current style.
    ASSERT_GE(styles.size(), 2u);
    ASSERT_TRUE(frame->ExecuteCommand(3301 + std::uint32_t(styles.size()) - 1));
    EXPECT_EQ(app.CurrentStyleName(), styles.back());
    app.ExitInstance();
}

// Help asked of the frame: Shift starts the interactive help (the help capture's window), a
// menu item's help goes to the application with the item's id, anything else is not ours.
// The slots the service inventory leaves to start-up are filled once the main frame is up,
// and emptied again with the application.
TEST_F(MainFrameStartTest, StartUpFillsTheSlotsTheInventoryLeavesToIt) {
    LogOnAs("trader", "secret1");
    {
        COlbemApp app({}, m_prog);
        RecordOthers(app, platform::Language::English);
        ASSERT_TRUE(app.InitInstance());
        int startUp = 0;
        for (const ServiceSlot& s : ListServices(app))
            if (s.atStartUp) {
                ++startUp;
                EXPECT_TRUE(s.set) << s.name;
            }
        EXPECT_GT(startUp, 0);
        app.ExitInstance();
    }
    COlbemApp next({}, m_prog);
    for (const ServiceSlot& s : ListServices(next))
        if (s.atStartUp) {
            EXPECT_FALSE(s.set) << s.name;
        }
}

TEST_F(MainFrameStartTest, HelpGoesToTheCaptureOrToTheApplication) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartRecordingHelp(app);
    ASSERT_NE(frame, nullptr);
    struct Case {
        bool shift;
        int context;
        LRESULT answer;
        bool captureShown;
        std::size_t asked;
    } const cases[] = {
        {true, CMainFrame::HelpInfo::kMenuItem, 1, true, 0},
        {false, CMainFrame::HelpInfo::kMenuItem, 1, false, 1},
        {false, CMainFrame::HelpInfo::kWindow, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        m_helpCapture->hide();
        m_helpAsked.clear();
        CMainFrame::HelpInfo info;
        info.contextType = c.context;
        info.id = res::ID_VIEW_TICKER;
        EXPECT_EQ(frame->OnHelp(&info, c.shift), c.answer);
        EXPECT_EQ(m_helpCapture->isVisible(), c.captureShown);
        ASSERT_EQ(m_helpAsked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(m_helpAsked[0], std::make_pair(std::uintptr_t(res::ID_VIEW_TICKER),
                                                     CMainFrame::kHelpContext));
        }
    }
    m_helpCapture->hide();
    app.ExitInstance();
}

// The help capture as the training actions see it: its glides and the band buttons it is told of.
struct GuideStub : platform::gui::Window, HelpGuide {
    struct Glide {
        QPoint to;
        int mode;
        platform::gui::Window* window;
    };
    std::vector<Glide> glides;
    std::vector<const Button*> items;
    void GlideTo(const QPoint& to, int mode, platform::gui::Window* window) override {
        glides.push_back({to, mode, window});
    }
    void RegisterToolbarItem(const Button* item) override { items.push_back(item); }
    int starts = 0, contents = 0;
    void StartCapture() override { ++starts; }
    void ShowContents() override { ++contents; }
};

// The help commands reach the capture: Contents shows the contents page without the monitor,
// Interactive Help and the dialogs' Help buttons show the monitor in capture mode.
TEST_F(MainFrameStartTest, HelpCommandsReachTheCapture) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    GuideStub guide;
    const HelpCapturedBy capturedBy(guide);
    struct Case {
        std::uint32_t id;
        int contents, starts;
        bool shown;
    } const cases[] = {{res::ID_HELP_CONTENTS, 1, 0, false},
                       {res::ID_CONTEXT_HELP, 0, 1, true},
                       {res::ID_HELP, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        guide.hide();
        guide.contents = guide.starts = 0;
        ASSERT_TRUE(frame->ExecuteCommand(c.id));
        EXPECT_EQ(guide.contents, c.contents);
        EXPECT_EQ(guide.starts, c.starts);
        EXPECT_EQ(guide.isVisible(), c.shown);
    }
    guide.hide();
    app.ExitInstance();
}

// The grid view of a template that follows the symbol; null when none.
GridView* FollowingView(const char* docName, const std::string& symbol) {
    for (const auto& t : AppDocuments::Instance()->Templates()) {
        if (t->GetDocString(TMultiDocTemplate::docName) != docName)
            continue;
        for (platform::gui::Document* d : t->Documents())
            for (platform::gui::View* v : d->Views())
                if (auto* g = dynamic_cast<GridView*>(v);
                    g && g->Core().Definition().followedSymbol == symbol)
                    return g;
    }
    return nullptr;
}

// Training cards glide the guided pointer to a tool-bar button (a bar or button that is not
// there: no glide, and nothing without a capture) or open a window on the sample symbol.
TEST_F(MainFrameStartTest, TrainingActionsGuideToButtonsOrOpenOnTheSampleSymbol) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    std::vector<int> orderSides;
    app.GetServices().showOrderDialog = [&](int side) { orderSides.push_back(side); };
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    const std::uint32_t training = res::WmTrainingAction;

    XToolbar* main = frame->GetMainToolBar();
    ASSERT_NE(main, nullptr);
    std::uint32_t mainCommand = 0;
    for (int i = 0; i < main->GetButtonCount() && !mainCommand; ++i)
        mainCommand = main->GetButton(i)->idCommand;
    ASSERT_NE(mainCommand, 0u);
    struct LeftBar : OneButtonBanner {
        int RebarIndex() const override { return 1; }
    } leftBar;
    ASSERT_TRUE(frame->OnAddBand(&leftBar));
    auto* leftTools = dynamic_cast<ToolBarCtrl*>(frame->GetLeftToolBar());
    ASSERT_NE(leftTools, nullptr);
    const auto centre = [](ToolBarCtrl* bar, std::uint32_t id) {
        QRect r;
        EXPECT_TRUE(bar->GetRect(id, r));
        return bar->mapToGlobal(r.center());
    };

    // Without a capture nothing glides and nothing breaks.
    frame->SendMessage(training, mainCommand, 2);
    GuideStub guide;
    const HelpCapturedBy capturedBy(guide);
    const std::uint32_t leftCommand = std::uint32_t(leftBar.button.id);
    struct Case {
        std::uint32_t command;
        LPARAM bar;
        ToolBarCtrl* glidesOn; // null: no glide
    } const cases[] = {
        {mainCommand, 2, main},
        {leftCommand, 3, leftTools},
        {leftCommand, 2, nullptr}, // not a button of the main bar
        {mainCommand, 4, nullptr}, // no bottom bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        guide.glides.clear();
        frame->SendMessage(training, c.command, c.bar);
        if (!c.glidesOn) {
            EXPECT_TRUE(guide.glides.empty());
            continue;
        }
        ASSERT_EQ(guide.glides.size(), 1u);
        EXPECT_EQ(guide.glides[0].to, centre(c.glidesOn, c.command));
        EXPECT_EQ(guide.glides[0].mode, 1);
        EXPECT_EQ(guide.glides[0].window, nullptr);
    }

    // Windows on the sample symbol (full quote and trades are stand-ins, not grid views yet).
    const std::string sample = CMainFrame::kSampleSymbol;
    auto documents = [](const char* docName) {
        return AppDocuments::Instance()->FindTemplateByDocName(docName)->DocumentCount();
    };
    const std::pair<WPARAM, const char*> views[] = {
        {1, "AlvView"}, {6, "HistView"}, {12, "Trades"}};
    for (const auto& [action, docName] : views) {
        SCOPED_TRACE(docName);
        const int before = documents(docName);
        frame->SendMessage(training, action, 0);
        EXPECT_EQ(documents(docName), before + 1);
    }
    EXPECT_NE(FollowingView("HistView", sample), nullptr);
    std::vector<std::string> chartLines;
    AppDocuments::Instance()->Charts()->GetServices().sendToServer = [&](const std::string& line) {
        chartLines.push_back(line);
        return 1;
    };
    frame->SendMessage(training, 5, 0);
    ASSERT_EQ(chartLines.size(), 1u);
    EXPECT_NE(chartLines[0].find(ChartOpeners::RequestText(sample, 3, 10)), std::string::npos)
        << chartLines[0];
    AppDocuments::Instance()->Charts()->GetServices().sendToServer = nullptr;
    frame->SendMessage(training, 10, 0);
    frame->SendMessage(training, 11, 7);
    EXPECT_EQ(orderSides, (std::vector<int>{0, 1}));

    // A new data view is asked for its table.
    const int dataBefore = documents("Olbem");
    frame->SendMessage(training, 9, 0);
    ASSERT_EQ(documents("Olbem"), dataBefore + 1);
    View* fresh = AppDocuments::Instance()
                      ->FindTemplateByDocName("Olbem")
                      ->Documents()
                      .back()
                      ->Views()
                      .front();
    int asked = 0;
    fresh->OnMessage(WM_COMMAND, [&](WPARAM w, LPARAM) -> LRESULT {
        asked += (w & 0xFFFF) == res::ID_DATABASE_OPEN;
        return 0;
    });
    PumpPending();
    EXPECT_EQ(asked, 1);

    // The top view that answers takes it; those below are not asked.
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<MDIChildWnd>> children;
    for (const char* name : {"low", "answers", "top"}) {
        auto child = std::make_unique<MDIChildWnd>();
        frame->AddChild(child.get());
        const bool answers = std::string(name) == "answers";
        child->OnMessage(res::WmForwardToView,
                         [&heard, name, answers](WPARAM w, LPARAM) -> LRESULT {
                             EXPECT_EQ(w, 8u);
                             heard.push_back(name);
                             return answers ? 1 : 0;
                         });
        child->show();
        child->MDIActivate();
        children.push_back(std::move(child));
    }
    PumpPending();
    frame->SendMessage(training, 8, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "answers"}));

    // The frame's context menu opens at the pointer.
    QCursor::setPos(frame->mapToGlobal(frame->rect().center()));
    bool popupOpen = false;
    QTimer::singleShot(200, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupOpen = true;
            popup->close();
        }
    });
    frame->SendMessage(training, 13, 0);
    EXPECT_TRUE(popupOpen);
    children.clear();
    app.ExitInstance();
}

// The toolkit's windows reach the frame while it lives: a bar's new button is announced to it
// (and through it to the help capture), and the frame's workspace is the toolkit's.
TEST_F(MainFrameStartTest, ToolkitWindowsReachTheFrameWhileItLives) {
    using namespace platform::gui;
    LogOnAs("trader", "secret1");
    {
        COlbemApp app({}, m_prog);
        RecordOthers(app, platform::Language::English);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        ToolkitServices* services = GetToolkitServices();
        ASSERT_NE(services, nullptr);
        GuideStub guide;
        CMainFrame::GetFrameServices().helpCapture = [&](CMainFrame&) -> Window* { return &guide; };
        struct Named : OneButtonBanner::OneButton {
            std::string name = "Fresh";
            std::string Name() const override { return name; }
        } fresh;
        {
            TToolBar bar(frame);
            EXPECT_EQ(bar.AddButton(&fresh, QImage(), 2400), 2401);
            EXPECT_EQ(bar.AddButton(&fresh, QImage(), 2401), 2401); // numbered: no news
        }
        EXPECT_EQ(frame->BandButtons().CommandName(2400), "Fresh");
        EXPECT_EQ(guide.items, (std::vector<const Button*>{&fresh}));
        frame->Workspaces().Switch(2);
        EXPECT_EQ(services->CurrentWorkspace(), 2);
        CMainFrame::GetFrameServices().helpCapture = nullptr;
        app.ExitInstance();
    }
    EXPECT_EQ(GetToolkitServices(), nullptr);
}

// The seed's profile, loaded after the first "AllSent", keeps the frame's own bars in the top
// rebar, and its data view's menu the frame's commands.
TEST_F(MainFrameStartTest, TheSeedProfileKeepsTheInformationBarAndTheToolBar) {
    using namespace platform::gui;
    std::string error;
    ASSERT_TRUE(seed::WriteDefaultProfile(platform::PathMap::Root(), &error)) << error;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    // The profile's one window shows once it has loaded.
    ASSERT_TRUE(PumpUntil([&] { return !frame->MDIChildren().empty(); }, 20000));
    PumpPending();
    EXPECT_EQ(frame->FindBandWindow(0, kBandInformation, false), frame->InformationBar());
    EXPECT_EQ(frame->FindBandWindow(0, kBandMainToolBar, false),
              static_cast<QWidget*>(frame->GetMainToolBar()));
    ASSERT_NE(frame->GetRebar(0), nullptr);
    EXPECT_TRUE(frame->GetRebar(0)->isVisible());
    EXPECT_TRUE(frame->InformationBar()->isVisible());
    EXPECT_GT(frame->GetRebar(0)->height(), 20);
    // The view's menu on the bar keeps the frame's own popups after its File.
    const HMENU shown = frame->GetShownMenu();
    const std::vector<std::string> popups = {"&File",   "&View",  "&Database", "&Columns", "&List",
                                             "&Alarms", "&Tools", "T&rading",  "&Window",  "&Help"};
    ASSERT_EQ(GetMenuItemCount(shown), int(popups.size()));
    for (int i = 0; i < int(popups.size()); ++i)
        EXPECT_EQ(ItemText(shown, i), popups[std::size_t(i)]) << i;
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
    app.ExitInstance();
}

// Opening a workspace activates its windows one after another; the bar is built for the first
// activation of a turn of the loop and once more on the next turn, for the window active then.
// A single activation still shows its menu at once.
TEST_F(MainFrameStartTest, ABurstOfActivationsBuildsTheBarTwiceAndEndsOnTheActiveWindow) {
    using namespace platform::gui;
    std::string error;
    ASSERT_TRUE(seed::WriteDefaultProfile(platform::PathMap::Root(), &error)) << error;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !frame->MDIChildren().empty(); }, 20000));
    PumpPending();
    MDIChildWnd* view = frame->MDIGetActive();
    ASSERT_NE(view, nullptr);
    const HMENU viewMenu = frame->GetShownMenu();
    auto plain = std::make_unique<MDIChildWnd>(); // no document: the frame's own menu
    frame->AddChild(plain.get());
    plain->show();
    plain->MDIActivate();
    PumpPending();
    const HMENU ownMenu = frame->GetShownMenu();
    ASSERT_NE(ownMenu, viewMenu);

    // A build starts with the bar's first action.
    struct Builds : QObject {
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::ActionAdded && static_cast<QWidget*>(o)->actions().size() == 1)
                ++count;
            return false;
        }
    } builds;
    QMenuBar* bar = frame->MenuBar();
    ASSERT_NE(bar, nullptr);
    bar->installEventFilter(&builds);
    struct Step {
        MDIChildWnd* activated;
        int buildsNow;
        HMENU shownNow;
    };
    const Step burst[] = {
        {view, 1, viewMenu},
        {plain.get(), 1, viewMenu},
        {view, 1, viewMenu},
        {plain.get(), 1, viewMenu},
    };
    for (const Step& step : burst) {
        step.activated->MDIActivate();
        EXPECT_EQ(builds.count, step.buildsNow);
        EXPECT_EQ(frame->GetShownMenu(), step.shownNow);
    }
    PumpPending();
    EXPECT_EQ(builds.count, 2);
    EXPECT_EQ(frame->MDIGetActive(), plain.get());
    EXPECT_EQ(frame->GetShownMenu(), ownMenu);
    // The next turn's single activation: at once, once.
    view->MDIActivate();
    EXPECT_EQ(frame->GetShownMenu(), viewMenu);
    PumpPending();
    EXPECT_EQ(builds.count, 3);
    bar->removeEventFilter(&builds);
    plain.reset();
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
    app.ExitInstance();
}

// The language switch mirrors the information bar and the top rebar, keeping what the frame
// wrote into the bar; switching back puts everything in its place again.
TEST_F(MainFrameStartTest, TheLanguageSwitchMirrorsTheInformationBar) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    frame->ShowConnected(true);
    QWidget* info = frame->InformationBar();
    auto place = [&](int id) { return FindControl(info, id)->geometry(); };
    const QRect user = place(res::IDC_STATE_USER_NAME_ITEM),
                clock = place(res::IDC_STATE_CLOCK_ITEM);
    ASSERT_LT(user.left(), clock.left());
    const std::string name = frame->GetItemText(res::IDC_STATE_USER_NAME_ITEM);
    ASSERT_EQ(name, "trader");
    const int infoX = info->geometry().left();
    QWidget* top = frame->GetRebar(0);
    // The information bar at the leading edge; the tool bar after it in the same row, or at
    // the leading edge of the next row when the two do not fit side by side.
    auto toolsFollow = [&](bool rtl) {
        const QRect i = info->geometry(), t = frame->GetMainToolBar()->geometry();
        if (t.top() > i.top())
            return t.top() >= i.bottom() && (rtl ? t.right() == top->width() - 1 : t.left() == 0);
        return rtl ? t.right() < i.left() : t.left() > i.right();
    };
    ASSERT_EQ(infoX, 0);
    EXPECT_TRUE(toolsFollow(false));

    frame->OnLanguage();
    PumpPending();
    EXPECT_GT(place(res::IDC_STATE_USER_NAME_ITEM).left(), place(res::IDC_STATE_CLOCK_ITEM).left());
    EXPECT_EQ(frame->GetItemText(res::IDC_STATE_USER_NAME_ITEM), name);
    EXPECT_EQ(info->geometry().right(), top->width() - 1);
    EXPECT_TRUE(toolsFollow(true));
    auto* lamp = qobject_cast<QLabel*>(FindControl(info, res::IDC_STATE_LINK_ITEM));
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->pixmap().isNull());
    EXPECT_TRUE(GrabToPng(frame, std::string(QEB_SHOTS_DIR) + "/main-frame-switched-ar.png"));

    frame->OnLanguage();
    PumpPending();
    EXPECT_EQ(place(res::IDC_STATE_USER_NAME_ITEM), user);
    EXPECT_EQ(place(res::IDC_STATE_CLOCK_ITEM), clock);
    EXPECT_EQ(info->geometry().left(), infoX);
    app.ExitInstance();
}

// The guided pointer's step to the context menu: the guide glides 500 pixels down from 50
// pixels right of the pointer, watches for "Change Theme" and the window under the point
// gets a right-button release and its context menu; a click (stop value 100) or another
// mode does nothing.
TEST_F(MainFrameStartTest, TheGuidedPointerMovesOnToTheContextMenu) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    GuideStub guide;
    int highlighted = 0;
    guide.OnMessage(res::WmMenuItemHighlighted, [&](WPARAM, LPARAM) -> LRESULT {
        ++highlighted;
        return 0;
    });
    const HelpCapturedBy capturedBy(guide);
    QWidget* area = frame->DocumentClient();
    ASSERT_NE(area, nullptr);
    QWidget* viewport = static_cast<QMdiArea*>(area)->viewport();
    struct Recorder : QObject {
        std::vector<std::pair<QEvent::Type, QPoint>> events;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ContextMenu) {
                events.push_back({e->type(), static_cast<QContextMenuEvent*>(e)->pos()});
                return true; // no menu loop in the test
            }
            if (e->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                events.push_back({e->type(), static_cast<QMouseEvent*>(e)->pos()});
            return false;
        }
    } recorder;
    viewport->installEventFilter(&recorder);
    const QPoint start = viewport->mapToGlobal(QPoint(40, 40));
    struct Case {
        WPARAM stop;
        LPARAM mode;
        bool acts;
    } const cases[] = {{0, 11, false}, {100, 10, false}, {0, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QCursor::setPos(start);
        guide.glides.clear();
        recorder.events.clear();
        frame->SendMessage(res::WmGuidedPointer, c.stop, c.mode);
        PumpPending();
        if (!c.acts) {
            EXPECT_TRUE(guide.glides.empty());
            EXPECT_TRUE(recorder.events.empty());
            continue;
        }
        const QPoint at = QCursor::pos() == start ? start + QPoint(50, 0) : QCursor::pos();
        EXPECT_EQ(at, start + QPoint(50, 0));
        ASSERT_EQ(guide.glides.size(), 1u);
        EXPECT_EQ(guide.glides[0].to, at + QPoint(0, 500));
        EXPECT_EQ(guide.glides[0].mode, 11);
        const QPoint local = viewport->mapFromGlobal(at);
        EXPECT_EQ(recorder.events,
                  (std::vector<std::pair<QEvent::Type, QPoint>>{{QEvent::MouseButtonRelease, local},
                                                                {QEvent::ContextMenu, local}}));
    }
    // The watch: the frame's "Change Theme" drawn highlighted tells the capture once.
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, res::ID_MAIN_CHANGE_THEME, "Change Theme");
    GMenu::MakeOwnerDraw(&menu);
    MENUITEMINFO info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_HILITE;
    menu.SetMenuItemInfo(0, info, true);
    MENUITEMINFO data;
    data.fMask = MIIM_DATA;
    GetMenuItemInfo(menu.m_hMenu, 0, true, data);
    QImage surface(120, 24, QImage::Format_RGB32);
    DC dc(&surface);
    MenuDrawItemStruct item;
    item.itemID = res::ID_MAIN_CHANGE_THEME;
    item.itemData = data.dwItemData;
    item.hDC = &dc;
    item.rcItem = QRect(0, 0, 120, 24);
    item.hwndItem = menu.m_hMenu;
    GMenu::DrawMenuItem(menu.m_hMenu, &item);
    PumpPending();
    EXPECT_EQ(highlighted, 1);
    viewport->removeEventFilter(&recorder);
    app.ExitInstance();
}

// A grid view's trades layout and news page through the frame: the layout is read from the
// data folder (a missing one leaves the new document hidden), the page opens privately.
TEST_F(MainFrameStartTest, GridViewsReadLayoutsAndOpenPagesThroughTheFrame) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    GridActionServices* services = GetGridActionServices();
    ASSERT_NE(services, nullptr);
    const auto root = platform::PathMap::Root();
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    auto view = [](const char* table, const char* caption) {
        ViewDefinition v;
        v.table = table;
        v.title.caption = caption;
        v.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Symbol", "SymbolID"));
        v.listState.columns = 1;
        v.frame = {10, 10, 330, 220};
        return SaveViewFile(v);
    };

    // Plain names of the data folder only; the bytes come back whole.
    const std::vector<std::uint8_t> layout = view("SymbolTrade", "Trades|");
    write("Layout Probe.sav", layout);
    std::filesystem::create_directories(root / "inner");
    write("inner/Layout Probe.sav", layout);
    EXPECT_EQ(services->ReadLayout("Layout Probe.sav"), layout);
    EXPECT_EQ(services->ReadLayout("layout probe.SAV"), layout);
    for (const char* refused :
         {"", "Missing.sav", "inner", "inner/Layout Probe.sav", "inner\\Layout Probe.sav", "..",
          "../Layout Probe.sav", "c:Layout Probe.sav"})
        EXPECT_TRUE(services->ReadLayout(refused).empty()) << refused;

    // The news page goes to the private page maker, never to the plain one.
    std::vector<std::string> privatePages, plainPages;
    auto& f = CMainFrame::GetFrameServices();
    f.openPrivatePage = [&](CMainFrame& by, const std::string& a) {
        EXPECT_EQ(&by, frame);
        privatePages.push_back(a);
    };
    f.openWebPage = [&](CMainFrame&, const std::string& a) { plainPages.push_back(a); };
    services->OpenWebPage("https://news.example/n.aspx?user=u&pass=p&no=A");
    services->OpenWebPage("");
    EXPECT_EQ(privatePages,
              std::vector<std::string>{"https://news.example/n.aspx?user=u&pass=p&no=A"});
    EXPECT_TRUE(plainPages.empty());
    f.openPrivatePage = nullptr;
    f.openWebPage = nullptr;
    services->OpenWebPage("https://news.example/"); // no maker: nothing happens

    // Trades of the selected symbol open in the layout of its market.
    write("Market Probe.sav", view("SymbolMarketStats", "Market|"));
    int wasOpen = -1;
    Document* doc =
        AppDocuments::Instance()->OpenDocumentPath("c:\\Qeb\\Market Probe.sav", &wasOpen, true);
    ASSERT_TRUE(doc != nullptr && !doc->Views().empty());
    auto* source = dynamic_cast<GridView*>(doc->Views().front());
    ASSERT_NE(source, nullptr);
    PumpPending();
    ASSERT_GT(source->List().GetRowCount(), 0);
    std::string symbol;
    source->GetDisplayText(0, 0, symbol);
    kelmora::ARset rs;
    ASSERT_TRUE(
        rs.Open(("Select Market from SymbolInfo where SymbolID = '" + symbol + "'").c_str()));
    std::string market = "1";
    if (rs.GetCount() > 0)
        rs.GetFieldValue(0, 0, market);
    const std::string file =
        market == "1" ? std::string("Symbol Trades.sav")
                      : platform::FormatC("Symbol Trades%04d.sav", platform::ReadLong(market));
    auto tradeViews = [&] {
        std::vector<GridView*> out;
        for (const auto& t : AppDocuments::Instance()->Templates())
            for (Document* d : t->Documents())
                for (View* v : d->Views())
                    if (auto* g = dynamic_cast<GridView*>(v);
                        g && g->Core().Definition().table == "SymbolTrade")
                        out.push_back(g);
        return out;
    };
    std::filesystem::remove(root / file);
    source->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    source->Actions().OnSymbolTrades();
    EXPECT_TRUE(tradeViews().empty());
    write(file, layout);
    source->Actions().OnSymbolTrades();
    PumpPending();
    const std::vector<GridView*> trades = tradeViews();
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0]->Core().Definition().filter, "SymbolID = '" + symbol + "'");
    // Both languages, so the caption follows a switch; the English half shows.
    EXPECT_EQ(trades[0]->Core().Definition().title.caption,
              "All Trades of " + symbol + "|كل صفقات " + symbol);
    EXPECT_EQ(trades[0]->GetDocument()->GetTitle(), "All Trades of " + symbol);
    ASSERT_NE(trades[0]->ParentFrame(), nullptr);
    EXPECT_TRUE(trades[0]->ParentFrame()->IsChildVisible());
    app.ExitInstance();
}

// F1 inside an open popup asks for the highlighted item's help; with Shift the interactive
// help starts; without a highlighted command nothing is asked.
TEST_F(MainFrameStartTest, F1InAnOpenPopupAsksForTheHighlightedItemsHelp) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartRecordingHelp(app);
    ASSERT_NE(frame, nullptr);
    QMenu popup; // gone before the frame
    QAction* item = popup.addAction("Item");
    SetActionCommandId(item, res::ID_VIEW_TICKER);
    QMenu* sub = popup.addMenu("Sub");
    SetActionCommandId(sub->menuAction(), res::ID_TICKER_REMOVETICKER);
    QAction* plain = popup.addAction("Plain"); // no command
    popup.popup(frame->mapToGlobal(QPoint(40, 40)));
    PumpPending();
    ASSERT_TRUE(popup.isVisible());
    struct Case {
        QAction* active;
        Qt::KeyboardModifiers mods;
        std::size_t asked;
        bool captureShown;
    } const cases[] = {
        {item, Qt::NoModifier, 1, false},
        {item, Qt::ShiftModifier, 0, true},
        {sub->menuAction(), Qt::NoModifier, 0, false},
        {plain, Qt::NoModifier, 0, false},
        {nullptr, Qt::NoModifier, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active ? c.active->text().toStdString() : "none");
        m_helpAsked.clear();
        m_helpCapture->hide();
        popup.setActiveAction(c.active);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, c.mods);
        QApplication::sendEvent(&popup, &f1);
        ASSERT_EQ(m_helpAsked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(m_helpAsked[0], std::make_pair(std::uintptr_t(res::ID_VIEW_TICKER),
                                                     CMainFrame::kHelpContext));
        }
        EXPECT_EQ(m_helpCapture->isVisible(), c.captureShown);
    }
    popup.hide();
    m_helpCapture->hide();
    app.ExitInstance();
}

// A grid view asks the frame for its column or list tool: the tool binds to it and shows;
// letting go hides the tool only when it was bound to that view.
TEST_F(MainFrameStartTest, VisualsToolsFollowTheViewThatAsks) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    struct Tool : Window {
        WPARAM bound = 0;
        std::vector<std::pair<WPARAM, LPARAM>> got;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg != res::MsgColumnVisuals && msg != res::WmListVisuals)
                return Window::WindowProc(msg, w, l);
            got.push_back({w, l});
            if (l != 0) {
                bound = w;
                return 0;
            }
            if (w != bound)
                return 0;
            bound = 0;
            return 1;
        }
    } columns, lists;
    auto& f = CMainFrame::GetFrameServices();
    // Without the tools nothing happens.
    f.columnVisuals = nullptr;
    f.listVisuals = nullptr;
    EXPECT_EQ(frame->SendMessage(res::MsgColumnVisuals, 7, 99), 0);
    f.columnVisuals = [&](CMainFrame&) -> Window* { return &columns; };
    f.listVisuals = [&](CMainFrame&) -> Window* { return &lists; };
    struct Step {
        std::uint32_t msg;
        WPARAM view;
        LPARAM what;
        bool columnsShown, listsShown;
    } const steps[] = {
        {res::MsgColumnVisuals, 7, 99, true, false},
        {res::MsgColumnVisuals, 8, 0, true, false}, // another view lets go: stays
        {res::WmListVisuals, 8, 55, true, true},
        {res::MsgColumnVisuals, 7, 0, false, true},
        {res::WmListVisuals, 8, 0, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.view);
        frame->SendMessage(s.msg, s.view, s.what);
        EXPECT_EQ(columns.isVisible(), s.columnsShown);
        EXPECT_EQ(lists.isVisible(), s.listsShown);
    }
    EXPECT_EQ(columns.got, (std::vector<std::pair<WPARAM, LPARAM>>{{7, 99}, {8, 0}, {7, 0}}));
    f.columnVisuals = nullptr;
    f.listVisuals = nullptr;
    app.ExitInstance();
}

// Chat opens one window at a time; the designer's frame is brought up; both stay off until
// their windows can be had.
TEST_F(MainFrameStartTest, ChatAndTheDesignerFrameComeFromTheirMakers) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    auto& f = CMainFrame::GetFrameServices();
    EXPECT_FALSE(frame->QueryState(res::ID_CHAT).m_enabled);
    EXPECT_FALSE(frame->QueryState(res::ID_ADMINISTRATOR_LAYOUTTREE).m_enabled);
    int chats = 0;
    Window* made = nullptr;
    f.chat = [&](CMainFrame&) -> Window* {
        ++chats;
        return made = new Window();
    };
    const qebtest::AtScopeEnd undoChat([&] { f.chat = nullptr; });
    Window designer;
    f.configurationFrame = [&](CMainFrame&) -> Window* { return &designer; };
    const qebtest::AtScopeEnd undoConfigurationFrame([&] { f.configurationFrame = nullptr; });
    EXPECT_TRUE(frame->QueryState(res::ID_CHAT).m_enabled);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_CHAT));
    EXPECT_EQ(chats, 1);
    EXPECT_FALSE(frame->QueryState(res::ID_CHAT).m_enabled); // one is open
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_CHAT));
    EXPECT_EQ(chats, 1);
    EXPECT_TRUE(made->isVisible());
    delete made; // the user closes the chat
    EXPECT_TRUE(frame->QueryState(res::ID_CHAT).m_enabled);
    // The layout tree is an administrator's.
    EXPECT_FALSE(frame->QueryState(res::ID_ADMINISTRATOR_LAYOUTTREE).m_enabled);
    app.SetParam("4=1");
    EXPECT_TRUE(frame->QueryState(res::ID_ADMINISTRATOR_LAYOUTTREE).m_enabled);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_ADMINISTRATOR_LAYOUTTREE));
    EXPECT_TRUE(designer.isVisible());
    designer.hide();
    app.ExitInstance();
}

// The tool balloon on request: shown at the point for the target, gone when it ends.
TEST_F(MainFrameStartTest, TheToolBalloonOpensForItsTargetAndGoes) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    auto* target = new Window(frame); // the frame's child, deleted with it
    target->setGeometry(100, 100, 50, 50);
    target->show();
    CMainFrame::BubbleRequest request;
    request.target = target->Handle();
    const QPoint at = frame->mapToGlobal(QPoint(300, 300));
    request.x = at.x();
    request.y = at.y();
    request.mode = 1;
    bool seen = false;
    QString title;
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = dynamic_cast<Bubble*>(w); b && b->isVisible()) {
                seen = true;
                title = QString::fromStdString(b->GetWindowText());
                b->EndModal();
            }
    });
    EXPECT_EQ(frame->SendMessage(res::WmOpenBubble, 0, LPARAM(&request)), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, "Bubble");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<Bubble*>(w), nullptr); // deleted after its run
    app.ExitInstance();
}

// A club item that is not a vote is fetched from the server; what arrives must find the
// main frame, or the item is lost without a word.
TEST_F(MainFrameStartTest, AClubItemReadFromItsMenuArrivesAtTheMainFrame) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app, platform::Language::English);
    ASSERT_NE(frame, nullptr) << FirstError();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    InstallClubs(app);
    // The hooks hold the application: none may outlive this test.
    const qebtest::AtScopeEnd undoHooks([] { test::RemoveClubHooks(); });
    ASSERT_NE(clubs::GetClubDialogPort(), nullptr);
    EXPECT_EQ(clubs::GetClubDialogPort()->MainWindow(),
              static_cast<platform::MessageTarget*>(frame));
    struct Arrived {
        std::uintptr_t tag = 0;
        int kind = 0;
        std::string title, bytes;
    };
    std::vector<Arrived> arrived;
    frame->SetReceivedObjectHook([&](Sink& request, std::uintptr_t tag) {
        auto* img = dynamic_cast<FileImg*>(&request);
        ASSERT_NE(img, nullptr);
        const auto& b = img->GetBuffer();
        arrived.push_back({tag, img->GetKind(), img->GetTitle(), std::string(b.begin(), b.end())});
    });
    auto* item = new clubs::ClubObj; // the club's text message, club 34 of the trader's
    item->SetId(101);
    item->m_typeIdValue = 1;
    item->m_clubId = 34;
    item->m_nameEng = "Welcome";
    std::string text, options, extra;
    int code = 0;
    item->OnCommand(-2, text, code, options, extra); // the default command: Read
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return !arrived.empty(); }, 20000));
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].tag, 1u);
    EXPECT_EQ(arrived[0].kind, 1);
    EXPECT_EQ(arrived[0].title, "Welcome");
    EXPECT_EQ(arrived[0].bytes, std::string("Welcome to the Market Club.") + '\0');
    item->Release();
    frame->SetReceivedObjectHook(nullptr);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

// A club's title object uploaded by its administrator comes back as a new club-object row, and
// every logged-on member's main window takes the title.
TEST_F(MainFrameStartTest, AClubTitleItemPostedOnTheServerRetitlesTheMainWindow) {
    LogOnAs("trader", "secret1");
    COlbemApp app({}, m_prog);
    RecordOthers(app, platform::Language::English);
    InstallBrowserWindows(app);
    const qebtest::AtScopeEnd undoHooks([] {
        CMainFrame::GetFrameServices().openWebPage = nullptr;
        CMainFrame::GetFrameServices().openPrivatePage = nullptr;
        CMainFrame::GetFrameServices().diagnostics = nullptr;
    });
    ASSERT_TRUE(app.InitInstance()) << FirstError();
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    // Branding objects go as files: an envelope, then the title's bytes.
    const std::string title = "Market Club";
    ASSERT_GT(clubs::StartClubUpload(
                  clubs::ClubFileUpload("Zorvan_Title$$", 34, "title", "txt",
                                        std::vector<unsigned char>(title.begin(), title.end())),
                  "Main"),
              0);
    EXPECT_TRUE(platform::gui::PumpUntil(
        [&] { return frame->windowTitle() == QStringLiteral("Market Club (Powered by Zorv)"); },
        20000))
        << frame->windowTitle().toStdString();
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

// View > Menu Bar takes the menu bar away and gives it back, from the command and from its
// shortcut; a window activated meanwhile does not bring it back.
TEST_F(MainFrameStartTest, TheMenuBarHidesAndComesBackInBothLanguages) {
    using namespace platform::gui;
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic}) {
        SCOPED_TRACE(IsArabic(language) ? "arabic" : "english");
        COlbemApp app({}, m_prog);
        CMainFrame* frame = StartAsTrader(app, language);
        ASSERT_NE(frame, nullptr) << FirstError();
        ASSERT_TRUE(frame && frame->MenuBar());
        PumpPending();
        EXPECT_TRUE(frame->MenuBar()->isVisible());
        EXPECT_EQ(frame->QueryState(res::ID_Menu).m_checked, 1);

        frame->SendMessage(WM_COMMAND, res::ID_Menu, 0);
        PumpPending();
        EXPECT_FALSE(frame->MenuBar()->isVisible());
        EXPECT_EQ(frame->QueryState(res::ID_Menu).m_checked, 0);
        const QImage hidden = GrabWindow(frame);
        hidden.save(QString(QEB_SHOTS_DIR) +
                    (IsArabic(language) ? "/menu-bar-hidden-ar.png" : "/menu-bar-hidden-en.png"));
        Document* doc = AppDocuments::Instance()->OpenByDocName("Olbem", true);
        ASSERT_NE(doc, nullptr);
        PumpPending();
        EXPECT_FALSE(frame->MenuBar()->isVisible());

        // The shortcut works without the bar.
        QShortcut* key = nullptr;
        for (QShortcut* s : frame->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B))
                key = s;
        ASSERT_NE(key, nullptr);
        emit key->activated();
        PumpPending();
        EXPECT_TRUE(frame->MenuBar()->isVisible());
        EXPECT_EQ(frame->QueryState(res::ID_Menu).m_checked, 1);
        frame->SendMessage(WM_CLOSE);
        app.ExitInstance();
    }
}

// The server's "DateTime" is the trading day the application answers, whatever the machine's
// clock says, in either language.
TEST_F(MainFrameStartTest, TheServersDateIsTheTradingDay) {
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic}) {
        SCOPED_TRACE(IsArabic(language) ? "arabic" : "english");
        COlbemApp app({}, m_prog);
        CMainFrame* frame = StartAsTrader(app, language);
        ASSERT_NE(frame, nullptr) << FirstError();
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        m_server->Broadcast("DateTime:03/01/2000 10:15:00");
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] { return frame->ServerDateText().rfind("03/01/2000", 0) == 0; }, 20000));
        platform::OleDate day;
        app.GetServerDate(day);
        EXPECT_EQ(day, platform::OleDate(2000, 1, 3));
        frame->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
}

// A chart read from its file before the server told its market's holidays takes them when
// the market's row comes.
TEST_F(MainFrameStartTest, AMarketsHolidaysReachAnOpenChart) {
    {
        GraphView2 view;
        auto* graph = new plintar::PGraph;
        graph->AddUser();
        view.ShowPGraph(graph);
        view.SetChartInfo("1 Day Commercial Bank", plintar::UnitDays, 1, "EGS60121C018");
        platform::Archive ar;
        view.Serialize(ar);
        std::ofstream out(platform::PathMap::Root() / "Holiday Probe.tgr", std::ios::binary);
        out.write(reinterpret_cast<const char*>(ar.Buffer().data()),
                  std::streamsize(ar.Buffer().size()));
        graph->DecUser();
    }
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app, platform::Language::English);
    ASSERT_NE(frame, nullptr) << FirstError();
    int wasOpen = -1;
    platform::gui::Document* doc =
        AppDocuments::Instance()->OpenDocumentPath("c:\\Qeb\\Holiday Probe.tgr", &wasOpen, true);
    ASSERT_TRUE(doc && !doc->Views().empty());
    auto* chart = dynamic_cast<GraphView2*>(doc->Views().front());
    ASSERT_NE(chart, nullptr);
    plintar::PGraph* series = chart->GetMainPGraph();
    ASSERT_NE(series, nullptr);
    auto holidays = [&] {
        const plintar::HolidayMap* map = series->GetFirstDate().GetHolidays();
        return map ? map->size() : 0;
    };
    ASSERT_EQ(holidays(), 0u);
    // The main market's row of the initial load names its two holidays.
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    EXPECT_EQ(holidays(), 2u);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

// The news window opens at start-up, and after the first load its headlines run on the news
// ticker, in either language.
TEST_F(MainFrameStartTest, TheNewsWindowOpensAtStartAndFillsTheTicker) {
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic}) {
        SCOPED_TRACE(IsArabic(language) ? "arabic" : "english");
        LogOnAs("trader", "secret1");
        COlbemApp app({}, m_prog);
        RecordOthers(app, language);
        InstallBrowserWindows(app);
        const qebtest::AtScopeEnd undoHooks([] {
            CMainFrame::GetFrameServices().openWebPage = nullptr;
            CMainFrame::GetFrameServices().openPrivatePage = nullptr;
            CMainFrame::GetFrameServices().diagnostics = nullptr;
        });
        ASSERT_TRUE(app.InitInstance()) << FirstError();
        CMainFrame* frame = app.GetMainFrame();
        platform::gui::Document* news = AppDocuments::Instance()->NewsReader();
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(news->GetTitle(), "News Reader");
        frame->SendMessage(platform::gui::WM_COMMAND, res::ID_VIEW_TICKER, 0);
        ASSERT_NE(frame->FindBandWindow(2, kBandNewsTicker, false), nullptr);
        // A line is the headline's time and its text.
        auto onTape = [&](const std::string& headline) {
            std::lock_guard lock(frame->GetTicker()->Lock());
            const auto& lines = frame->GetTicker()->NewsLines();
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.size() > headline.size() &&
                       line.compare(line.size() - headline.size(), headline.size(), headline) == 0;
            });
        };
        EXPECT_TRUE(
            platform::gui::PumpUntil([&] { return onTape("Commercial Bank results"); }, 20000));
        frame->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
}

// The database driver's dialogs are the program's windows, in the interface's language: its
// state choice shows when asked and Cancel ends it.
TEST_F(MainFrameStartTest, TheDriversDialogsShowInTheInterfaceLanguage) {
    struct Case {
        platform::Language language;
        const char* caption;
    } const cases[] = {{platform::Language::English, "Select Objects for State"},
                       {platform::Language::Arabic, "اختيار كائنات الحالة"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        LogOnAs("trader", "secret1");
        COlbemApp app({}, m_prog);
        RecordOthers(app, c.language);
        ASSERT_TRUE(app.InitInstance()) << FirstError();
        ASSERT_TRUE(app.LocalDatabase() && app.LocalDatabase()->IsOpen());
        std::string shown;
        QTimer::singleShot(0, [&] {
            platform::gui::PumpUntil([] { return QApplication::activeModalWidget() != nullptr; },
                                     10000);
            if (auto* d = dynamic_cast<platform::gui::Dialog*>(QApplication::activeModalWidget())) {
                shown = d->windowTitle().toStdString();
                platform::gui::GrabToPng(d, std::string(QEB_SHOTS_DIR) +
                                                (IsArabic(c.language) ? "/driver-state-ar.png"
                                                                      : "/driver-state-en.png"));
                d->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDCANCEL, 0);
            }
        });
        sorbix::ObjectList objects, result;
        EXPECT_EQ(app.LocalDatabase()->MakeState(objects, result, 0), 0);
        EXPECT_EQ(shown, c.caption);
        app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
}

// A grid view's List > Visuals reaches the program's List Visuals tool through the main frame;
// the view going away lets the tool go and hides it.
TEST_F(MainFrameStartTest, AGridViewsVisualsGoThroughTheFrameToTheTool) {
    LogOnAs("trader", "secret1");
    COlbemApp app({}, m_prog);
    RecordOthers(app, platform::Language::English);
    ASSERT_TRUE(app.InitInstance()) << FirstError();
    platform::gui::Document* doc = AppDocuments::Instance()->OpenByDocName("Olbem", true);
    ASSERT_TRUE(doc && !doc->Views().empty());
    auto* grid = dynamic_cast<GridView*>(doc->Views().front());
    ASSERT_NE(grid, nullptr);
    ListVisuals& tool = GridToolWindows::Instance().Lists();
    EXPECT_FALSE(tool.isVisible());
    grid->SendMessage(platform::gui::WM_COMMAND, res::ID_LIST_VISUALS, 0);
    EXPECT_TRUE(tool.isVisible());
    // Bound to that view: letting another go leaves it shown.
    app.GetMainFrame()->SendMessage(res::WmListVisuals, 7, 0);
    EXPECT_TRUE(tool.isVisible());
    QPointer<GridView> alive(grid);
    AppDocuments::FrameOf(doc)->SubWindow()->close(); // the document goes with its last view
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive.isNull());
    EXPECT_FALSE(tool.isVisible());
    app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

// The language switch shows the language button of the new language and tells the link hub;
// without a second image for the button it keeps the one it has.
TEST_F(MainFrameStartTest, TheLanguageButtonFollowsTheSwitch) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app, platform::Language::English);
    ASSERT_NE(frame, nullptr) << FirstError();
    XToolbar* bar = frame->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    for (platform::Language language : {platform::Language::Arabic, platform::Language::English}) {
        frame->SendMessage(platform::gui::WM_COMMAND, res::ID_LANGUAGE, 0);
        EXPECT_EQ(frame->Hub().InterfaceLanguage(), language);
        EXPECT_EQ(bar->VariantOf(res::ID_LANGUAGE),
                  IsArabic(language) && bar->BitmapCount(1) > 0 ? 1 : 0);
    }
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

// View > Left Bar is there to use while the left rebar has something to show; then it shows
// and hides it beside the document area.
TEST_F(MainFrameStartTest, LeftBarIsOfferedWhileItHoldsABandAndTogglesBesideTheDocuments) {
    using namespace platform::gui;
    COlbemApp app({}, m_prog);
    CMainFrame* frame = StartAsTrader(app);
    ASSERT_NE(frame, nullptr);
    PumpPending();
    auto state = [&] {
        CmdUI ui(res::ID_VIEW_LEFTBAR);
        frame->OnCmdMsg(res::ID_VIEW_LEFTBAR, CmdTarget::Kind::Update, &ui);
        return std::pair<bool, bool>(ui.m_enableChanged ? ui.m_enabled : true, ui.m_checked != 0);
    };
    auto* left = dynamic_cast<ReBarCtrl*>(frame->GetRebar(1));
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->GetBandCount(), 0);
    EXPECT_EQ(state(), std::pair(false, false)); // nothing to show

    frame->BandButtons().AddServerButton(
        "News'News|\xd8\xa3\xd8\xae\xd8\xa8\xd8\xa7\xd8\xb1'http://news/'N");
    ASSERT_EQ(left->GetBandCount(), 1);
    PumpUntil([&] { return left->isVisible() && frame->MdiArea()->x() > 0; });
    EXPECT_EQ(state(), std::pair(true, true));
    const int beside = frame->MdiArea()->x();
    EXPECT_GE(beside, left->geometry().right());
    frame->SendMessage(WM_COMMAND, res::ID_VIEW_LEFTBAR, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->MdiArea()->x() == 0; }));
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(state(), std::pair(true, false)); // hidden, it can be shown again
    frame->SendMessage(WM_COMMAND, res::ID_VIEW_LEFTBAR, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->MdiArea()->x() == beside; }));
}

} // namespace
} // namespace olbem
