// The main frame as start-up builds it against a seed root and the loopback market server:
// the login, the frame maximised with its menu and status bar, the session's counters and
// clock, the document area, and the close that stops the link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>

#include <filesystem>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/XToolbar.h"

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

// Start-up with its own hooks for the main frame, against a seed root and a server on a free
// port; every other hook records only.
class MainFrameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
        ::setenv("ODBCINI", (platform::PathMap::Root() / "odbc.ini").c_str(), 1);
        std::string error;
        ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
        m_prog = platform::PathMap::Root() / "prog";
        std::filesystem::create_directories(m_prog);
        if (!std::filesystem::exists(m_prog / "libsorbix.so"))
            std::filesystem::copy_file(QEB_DRIVER_FILE, m_prog / "libsorbix.so");
        loopback::MarketSettings settings;
        settings.port = 0;
        settings.tickMs = 0;
        settings.users["trader"] = "secret1";
        m_server =
            std::make_unique<loopback::MarketServer>(settings, loopback::MarketData::BuiltIn());
        ASSERT_TRUE(m_server->Start(&error)) << error;
        std::filesystem::create_directories(QEB_SHOTS_DIR);
    }
    void TearDown() override {
        CMainFrame::SetLoginRunner(nullptr);
        if (m_server)
            m_server->Stop();
        SwitchResourceLanguage(false);
        platform::EventLoop::SetCurrent(nullptr);
    }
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
            logon.SetDlgItemText(Logon::IdUserId, user);
            logon.SetDlgItemText(Logon::IdPassword, password);
            logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
            if (result == 0) // refused: the user gives up
                logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDCANCEL, 0);
            return result;
        });
    }
    void RecordOthers(COlbemApp& app, bool arabic) {
        auto& h = app.GetHooks();
        auto none = [] { return true; };
        h.communityTypes = none;
        h.templates = none;
        h.disclaimer = [&app, arabic] {
            if (arabic)
                app.SwitchLanguage();
            return true;
        };
        h.ddeServer = none;
        h.configurationView = none;
        h.newsReader = none;
        h.message = [this](const std::string& m) { m_errors.push_back(m); };
    }
    platform::gui::QtEventLoop m_loop;
    std::filesystem::path m_prog;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::vector<std::string> m_errors;
};

TEST_F(MainFrameStartTest, LogsOnShowsTheFrameMaximisedAndClosesCleanly) {
    struct Case {
        bool arabic;
        const char* title;
        const char* firstMenu;
        const char* shot;
    } const cases[] = {{false, "Olbem", "&File", "main-frame-en.png"},
                       {true, "أولبم", "&ملف", "main-frame-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        m_errors.clear();
        LogOnAs(" trader ", "secret1");
        const auto before = m_server->GetStats();
        COlbemApp app({}, m_prog);
        RecordOthers(app, c.arabic);
        ASSERT_TRUE(app.InitInstance()) << (m_errors.empty() ? "" : m_errors[0]);
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(m_errors.empty());
        EXPECT_EQ(frame->GetUserId(), "trader");
        EXPECT_EQ(frame->windowTitle().toStdString(), c.title);
        ASSERT_NE(frame->MenuBar(), nullptr);
        ASSERT_FALSE(frame->MenuBar()->actions().isEmpty());
        EXPECT_EQ(frame->MenuBar()->actions().front()->text().toStdString(), c.firstMenu);
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, c.arabic);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_TRUE(frame->HasTimer(CMainFrame::kStatusTimer));

        // The server takes the login and sends the initial load.
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        EXPECT_EQ(m_server->GetStats().logins, before.logins + 1);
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
        const int iconX = c.arabic ? pane4.right() - 3 - 8 : pane4.left() + 3 + 8;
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
        EXPECT_NE(frame->GetItemText(CMainFrame::kClockItem).find(':'), std::string::npos);
        const QFont clockFont =
            platform::gui::FindControl(info, CMainFrame::kClockItem)->font();
        EXPECT_EQ(clockFont.family().toStdString(), "Arial");
        EXPECT_DOUBLE_EQ(clockFont.pointSizeF(), 8.5);
        XToolbar* tools = frame->GetMainToolBar();
        ASSERT_NE(tools, nullptr);
        EXPECT_TRUE(tools->isVisible());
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

        // Closing: the link says goodbye and stops, the timer is gone, the frame hidden.
        frame->SendMessage(platform::gui::WM_CLOSE);
        EXPECT_TRUE(frame->IsClosed());
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(frame->Session().HasLink());
        EXPECT_FALSE(frame->HasTimer(CMainFrame::kStatusTimer));
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] { return m_server->GetStats().byes > before.byes; }, 5000));
        EXPECT_EQ(app.ExitInstance(), 0);
        if (c.arabic)
            app.SwitchLanguage();
    }
}

TEST_F(MainFrameStartTest, ACancelledLoginEndsStartUpWithoutAFrame) {
    LogOnAs("trader", "12345"); // too short: refused, then cancelled
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.StepLog().back(), "mainFrameWindow");
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(m_errors, std::vector<std::string>{"Password should be between 6 and 10 characters"});
    EXPECT_EQ(m_server->GetStats().connections, 0);
}

// The visible top-level window of that class, else null.
template <class T> T* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

TEST_F(MainFrameStartTest, AWrongPasswordBringsTheServersAnswerAndTheLoginAgain) {
    LogOnAs("trader", "secret9");
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The answer in a box, and the login open beside it without a loop of its own.
    ASSERT_TRUE(platform::gui::PumpUntil([] { return Shown<Logon>() != nullptr; }, 20000));
    TMessage* box = Shown<TMessage>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDlgItemText(kMessageTextId), "Invalid user ID or password");
    EXPECT_EQ(box->GetWindowText(), "Error");
    // Over the middle of the frame, not in a corner of the screen.
    EXPECT_LE((box->geometry().center() - frame->frameGeometry().center()).manhattanLength(), 2);
    EXPECT_GE(m_server->GetStats().refusedLogins, 1);
    Logon* again = Shown<Logon>();
    EXPECT_EQ(again->GetDlgItemText(Logon::IdUserId), "trader");
    EXPECT_EQ(again->GetDlgItemText(Logon::IdPassword), "");
    // While the user types, the link tries the refused login again: the same dialog stays
    // with what was typed, and the same answer opens no second box.
    again->SetDlgItemText(Logon::IdPassword, "secre");
    const int refused = m_server->GetStats().refusedLogins;
    ASSERT_TRUE(platform::gui::PumpUntil(
        [&] { return m_server->GetStats().refusedLogins > refused; }, 20000));
    platform::gui::PumpUntil([] { return false; }, 300);
    int boxes = 0, logons = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        boxes += dynamic_cast<TMessage*>(w) && w->isVisible();
        logons += dynamic_cast<Logon*>(w) && w->isVisible();
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(Shown<Logon>(), again);
    EXPECT_EQ(again->GetDlgItemText(Logon::IdPassword), "secre");
    again->SetDlgItemText(Logon::IdPassword, "secret1");
    again->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    box->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    EXPECT_EQ(m_server->GetStats().logins, 1);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, AMessageSentFromTheDialogComesBackAsARow) {
    LogOnAs("trader", "secret1");
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(
        platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
    ASSERT_TRUE(frame->ExecuteCommand(CMainFrame::kCommandMessages));
    Messages* dialog = frame->GetMessagesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(Messages::IdPanic)->isVisible());
    dialog->SetDlgItemText(Messages::IdUserId, "trader");
    dialog->SetDlgItemText(Messages::IdTitle, "Hello");
    dialog->SetDlgItemText(Messages::IdText, "Market opens late");
    dialog->SendMessage(platform::gui::WM_COMMAND, Messages::IdSend, 0);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return dialog->RowCount() == 1; }, 20000));
    EXPECT_EQ(dialog->GetDlgItemText(Messages::IdShown), "Market opens late");
    ASSERT_EQ(frame->Services().Messages().Received().size(), 1u);
    EXPECT_EQ(frame->Services().Messages().Received()[0].sender, "trader");
    EXPECT_EQ(frame->Services().Messages().Received()[0].level, LevelNormal);
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, AReceivedObjectGoesToTheHookAndIsDeleted) {
    LogOnAs("trader", "secret1");
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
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
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

TEST_F(MainFrameStartTest, ARememberedLoginFillsTheDialogAndIsNotStoredInTheClear) {
    {
        LogOnAs("trader", "secret1");
        COlbemApp app({}, m_prog);
        RecordOthers(app, false);
        ASSERT_EQ(app.SetSetting("AutoLogin", "1"), 1);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_EQ(app.GetMainFrame()->Session().SaveDefaultLogin(), 1);
        std::string stored;
        app.GetSetting("DefaultPassword", stored);
        EXPECT_FALSE(stored.empty());
        EXPECT_EQ(stored.find("secret1"), std::string::npos);
        app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
    }
    // The next start: the dialog opens filled; the password edit echoes no characters.
    std::string shownUser, shownPassword;
    bool masked = false;
    CMainFrame::SetLoginRunner([&](Logon& logon, CMainFrame& frame) {
        frame.Session().SetServerPort(m_server->Port());
        int result = 0;
        logon.SetOnEnd([&](int r) { result = r; });
        if (!logon.Create())
            return -1;
        shownUser = logon.GetDlgItemText(Logon::IdUserId);
        shownPassword = logon.GetDlgItemText(Logon::IdPassword);
        auto* edit = qobject_cast<QLineEdit*>(logon.GetDlgItem(Logon::IdPassword));
        masked = edit && edit->echoMode() == QLineEdit::Password;
        logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
        return result;
    });
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(shownUser, "trader");
    EXPECT_EQ(shownPassword, "secret1");
    EXPECT_TRUE(masked);
    ASSERT_TRUE(platform::gui::PumpUntil(
        [&] { return app.GetMainFrame()->Session().IsInitialLoadDone(); }, 20000));
    app.GetMainFrame()->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
    for (const char* name : {"AutoLogin", "DefaultUserID", "DefaultPassword"})
        app.SetSetting(name, name == std::string("AutoLogin") ? "0" : "");
}

TEST_F(MainFrameStartTest, ClockCountersAndDocumentArea) {
    LogOnAs("trader", "secret1");
    COlbemApp app({}, m_prog);
    RecordOthers(app, false);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->KillTimer(CMainFrame::kStatusTimer); // the test steps the clock itself

    // The clock and server-time items of the information bar.
    QWidget* infoBar = frame->InformationBar();
    ASSERT_NE(infoBar, nullptr);
    auto* clock =
        qobject_cast<QLabel*>(platform::gui::FindControl(infoBar, CMainFrame::kClockItem));
    auto* serverTime =
        qobject_cast<QLabel*>(platform::gui::FindControl(infoBar, CMainFrame::kServerTimeItem));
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
    ASSERT_TRUE(frame->ExecuteCommand(CMainFrame::kCommandMessages));
    frame->GetMessagesDialog()->SetDlgItemText(Messages::IdTitle, "Hello");
    frame->ShowServerTime("19/12 10:42:06");
    EXPECT_EQ(serverTime->text().toStdString(), "19/12 10:42:06");
    EXPECT_EQ(frame->GetItemText(CMainFrame::kServerTimeItem), "19/12 10:42:06");
    EXPECT_EQ(frame->GetMessagesDialog()->GetDlgItemText(Messages::IdTitle), "Hello");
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
    ASSERT_TRUE(tools->GetRect(CMainFrame::kCommandAppExit, exit));
    const QPointF at(exit.center());
    QMouseEvent press(QEvent::MouseButtonPress, at, tools->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tools, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tools->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tools, &release);
    EXPECT_TRUE(platform::gui::PumpUntil([&] { return frame->IsClosed(); }, 3000));
    frame->SendMessage(platform::gui::WM_CLOSE);
    app.ExitInstance();
}

} // namespace
} // namespace olbem
