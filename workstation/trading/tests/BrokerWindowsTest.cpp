// The broker windows offscreen: the connections manager's checks and broker list, the
// logons it opens against the loopback broker server, and the security dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "tools/broker/BrokerServer.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/trading/BrokerConnections.h"
#include "workstation/trading/SecurityDialogs.h"
#include "workstation/trading/core/tests/LoopPump.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

// One message box as the manager asked for it. The fixture's env.box hook fills these in and drops
// the icon, so tests can check wording and caption but not the icon.
struct Box {
    std::string text, caption;
};

// Each test gets its own broker server and manual loop, and builds the manager itself through
// Make(). Whatever the manager reads while it is created, such as params, therefore has to be set
// before that call.
class BrokerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        loopback::BrokerSettings s;
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // Env() reads the real number back from the server, which is why Start() has to come
        // first.
        s.port = 0;
        server = std::make_unique<loopback::BrokerServer>(s, loopback::BrokerData::BuiltIn());
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    void TearDown() override {
        // The manager's hooks capture this fixture, and params, sent and boxes are declared after
        // the manager, so plain member destruction would free them first. Resetting here ends the
        // manager while they still exist.
        manager.reset();
        // Some tests switch the resource language, and without this the next test in the same
        // process would start in Arabic.
        SwitchResourceLanguage(platform::Language::English);
    }
    // Builds the manager's surroundings out of fixture members. The hooks read those members at
    // each call, so a test can change language or params after Make() and the same manager sees
    // the new value.
    BrokerEnvironment Env() {
        BrokerEnvironment env;
        env.getParam = [this](int id, std::string& v) {
            auto it = params.find(id);
            // An empty value counts as a parameter that is not set: the hook returns false and
            // leaves v untouched.
            if (it == params.end() || it->second.empty())
                return false;
            v = it->second;
            return true;
        };
        env.hasAdminRights = [this] { return admin; };
        env.sendToServer = [this](const std::string& l) {
            sent.push_back(l);
            return 1;
        };
        env.box = [this](const std::string& t, const std::string& c, BoxIcon) {
            boxes.push_back({t, c});
        };
        env.interfaceLanguage = [this] { return language; };
        env.marketUserId = [] { return std::string("trader"); };
        env.brokerPort = server->Port();
        env.retryPauseMs = 50;
        // The manager's timers run on this manual loop, so time passes for them only when a test
        // pumps or advances it.
        env.loop = &loop;
        return env;
    }
    // Replaces any earlier manager. The new one is built before the old one is released, so a test
    // that needs the old windows gone first must reset manager itself.
    VeskConnections& Make() {
        manager = std::make_unique<VeskConnections>(Env());
        EXPECT_TRUE(manager->Create());
        manager->defaultHost = "127.0.0.1";
        return *manager;
    }
    // Fills all three fields and then presses Connect. Leaving out the passcode clears that field,
    // so a value from an earlier call cannot leak into this one. The field checks have run by the
    // time this returns, but the logon itself still needs pumping.
    void Connect(const std::string& user, const std::string& password,
                 const std::string& passcode = "") {
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID, user);
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT, password);
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSCODE, passcode);
        manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_CONNECTIONS_CONNECT), 0);
    }
    // True once the first logon's customer is the one named.
    bool FirstLogonIs(const std::string& customerId) {
        // There must be at least one logon, since front() on an empty list is undefined. The
        // reference is taken once, so that logon must also stay in the list for the whole wait.
        VeskCon& logon = manager->Logons().front()->Logon();
        return PumpUntil([&] { return logon.CustomerId() == customerId; });
    }
    QListWidget* LogonList() const {
        return qobject_cast<QListWidget*>(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST));
    }
    // The shown top-level window of that kind; null when none is.
    template <class W> static W* Shown() {
        // Qt also lists hidden top-level windows here, among them dialogs that were closed but not
        // yet deleted, hence the visibility test. With two visible windows of one kind, whichever
        // Qt lists first is returned.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<W*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // A password change typed into its dialog (the new one twice), then OK.
    static void TypeChange(Logon2& dialog, const std::string& old, const std::string& typed) {
        dialog.SetDlgItemText(res::IDC_LOGON2_OLD, old);
        dialog.SetDlgItemText(res::IDC_LOGON2_NEW, typed);
        dialog.SetDlgItemText(res::IDC_LOGON2_CONFIRM, typed);
        dialog.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    }
    bool Told(const std::string& text) const {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const Box& b) { return b.text == text; });
    }
    // Two queues have to turn for a logon to progress: the manual loop that the manager runs on,
    // and Qt's own events for its windows. The result is false when the condition was not met, so
    // callers wrap it in ASSERT_TRUE.
    template <class F> bool PumpUntil(F done) {
        return olbem::test::PumpLoopUntil(loop, done, [] { QCoreApplication::processEvents(); });
    }
    // Uses isHidden() because isVisible() is also false while the parent window is not shown. A
    // control that does not exist counts as not visible too, so EXPECT_FALSE(Visible(id)) does not
    // prove that the control is there.
    bool Visible(int id) { return manager->GetDlgItem(id) && !manager->GetDlgItem(id)->isHidden(); }
    void Shot(QWidget& w, const std::string& name) {
        w.grab().save(QString::fromStdString(std::string(QEB_SHOTS_DIR) + "/" + name + ".png"));
    }

    platform::ManualLoop loop;
    std::unique_ptr<loopback::BrokerServer> server;
    std::unique_ptr<VeskConnections> manager;
    std::map<int, std::string> params;
    bool admin = false;
    platform::Language language = platform::Language::English;
    std::vector<std::string> sent;
    std::vector<Box> boxes;
};

TEST_F(BrokerWindowsTest, ConnectChecksTheFieldsInOrder) {
    // Parameter 15 is what brings up the passcode field, as the next check confirms.
    params[15] = "1";
    Make();
    EXPECT_TRUE(Visible(res::IDC_VESK_CONNECTIONS_PASSCODE));
    // The rows run against one manager and build on each other. "12345" fails on length, while
    // "12345a" has six characters and so reaches the digits check. The second u3 row is refused
    // because the row before it added that logon; nothing is pumped in between, so being in the
    // list is enough and no broker answer is needed.
    struct Case {
        std::string user, password, passcode, error;
    } cases[] = {
        {"", "x", "", "Please enter UserID"},
        {"u1", "", "", "Please enter Password"},
        {"u3", "secret3", "12345", "Passcode should be 6 digits"},
        {"u3", "secret3", "12345a", "Passcode should be digits only"},
        {"u3", "secret3", "123456", ""},
        {"u3", "secret3", "", "Already logged on Vesk"},
        {"u1", "secret1", "", ""}, // an empty passcode is taken, and none is sent
    };
    for (const Case& c : cases) {
        boxes.clear();
        Connect(c.user, c.password, c.passcode);
        if (c.error.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.user;
            // An accepted logon clears the password box, while a refused one keeps the typed user,
            // as checked in the other branch.
            EXPECT_EQ(manager->GetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT), "");
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.user;
            EXPECT_EQ(boxes[0].text, c.error);
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(manager->GetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID), c.user);
        }
    }
    ASSERT_EQ(manager->Logons().size(), 2u);
    // rfind(prefix, 0) == 0 is a starts-with test. With a passcode the text opens "$/123456/u3/";
    // without one the passcode part is left out completely and it opens "$u1/".
    EXPECT_EQ(manager->Logons().front()->Logon().BuildLogonText().rfind("$/123456/u3/", 0), 0u);
    EXPECT_EQ(manager->Logons().back()->Logon().BuildLogonText().rfind("$u1/", 0), 0u);
    auto* list = qobject_cast<QListWidget*>(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text().toStdString(), "u1");
}

TEST_F(BrokerWindowsTest, BrokerListAndTheHiddenRequest) {
    admin = true;
    Make();
    // While no broker list is known, this pair of values sends a request for the list instead of
    // opening a logon, and the user field is cleared.
    Connect("^^", ".7351.846157");
    EXPECT_EQ(sent, std::vector<std::string>{"BrokerStr?"});
    EXPECT_EQ(manager->GetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID), "");
    EXPECT_TRUE(manager->Logons().empty());
    EXPECT_FALSE(Visible(res::IDC_VESK_CONNECTIONS_COMBO));

    // An entry counts only once its closing bar has arrived: "B@h2" has none and is dropped, which
    // leaves A alone.
    manager->SetBrokerList("A@h1|B@h2");
    EXPECT_EQ(manager->BrokerHosts(), (std::map<std::string, std::string>{{"A", "h1"}}));
    // "@x" has no name and "C" has no host, so both are skipped without spoiling the valid entries
    // after them.
    manager->SetBrokerList("@x|C|A@h1|B@127.0.0.1|");
    EXPECT_EQ(manager->BrokerHosts(),
              (std::map<std::string, std::string>{{"A", "h1"}, {"B", "127.0.0.1"}}));
    EXPECT_TRUE(Visible(res::IDC_VESK_CONNECTIONS_COMBO));
    auto* combo = qobject_cast<QComboBox*>(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO));
    EXPECT_EQ(combo->currentText().toStdString(), "B"); // the default host's broker
    Shot(*manager, "broker-connections-en");

    // Once a list is known, the hidden values are an ordinary logon.
    sent.clear();
    Connect("^^", ".7351.846157");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(manager->Logons().size(), 1u);
    // The broker can no longer be changed once a logon exists, although the list still holds two
    // entries.
    EXPECT_FALSE(combo->isEnabled());
}

TEST_F(BrokerWindowsTest, BrokerFieldShowsTheParametersBrokerUntilAListComes) {
    // Parameter 7 names the broker to show while there is no list. The field is then visible but
    // disabled, because there is nothing to choose from.
    params[7] = "Loopback";
    Make();
    auto* combo = qobject_cast<QComboBox*>(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO));
    ASSERT_TRUE(Visible(res::IDC_VESK_CONNECTIONS_COMBO));
    EXPECT_EQ(combo->currentText().toStdString(), "Loopback");
    EXPECT_FALSE(combo->isEnabled());
    manager->SetBrokerList("A@h1|B@127.0.0.1|");
    // The list replaces the parameter's entry instead of adding to it: "Loopback" is gone and only
    // A and B remain.
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText().toStdString(), "B");
    EXPECT_TRUE(combo->isEnabled());
    // The password box is drawn on the edits' own background.
    const QImage shot = manager->grab().toImage();
    const QRect box = manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT)->geometry();
    const QRect user = manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_USER_ID)->geometry();
    // The sample point lies a third of the width right of the centre, about five sixths across,
    // where an empty field shows only its background. The comparison relies on both fields being
    // empty, so type nothing into them before the grab.
    EXPECT_EQ(QColor(shot.pixel(box.center() + QPoint(box.width() / 3, 0))),
              QColor(shot.pixel(user.center() + QPoint(user.width() / 3, 0))));
}

TEST_F(BrokerWindowsTest, LogonButtonsFollowItsPrivilegesAndDisconnect) {
    Make();
    // With no logons, index 0 is out of range, and both calls answer false instead of touching the
    // list.
    EXPECT_FALSE(manager->DisconnectAt(0));
    EXPECT_FALSE(manager->IsConnectionUp(0));
    Connect("u1", "secret1");
    ASSERT_EQ(manager->Logons().size(), 1u);
    ASSERT_TRUE(FirstLogonIs("1001"));
    EXPECT_TRUE(manager->IsConnectionUp(0));
    // The server's privileges: ChPW=Y and Pw2=3.
    QListWidget* list = LogonList();
    // The password buttons belong to the selected logon, so a row has to be chosen before they are
    // checked.
    list->setCurrentRow(0);
    EXPECT_TRUE(Visible(res::IDC_VESK_CONNECTIONS_PASSWORD));
    EXPECT_TRUE(Visible(res::IDC_VESK_CONNECTIONS_PASSWORD2));
    EXPECT_EQ(manager->GetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD2), "Password 2");

    Connect("m1", "secret4");
    VeskCon& second = manager->Logons().back()->Logon();
    // The privileges are handed straight to the logon, so this part does not wait for the server
    // to answer m1. Pw2=4 turns the second button into "3 Questions", where Pw2=3 gave "Password
    // 2".
    second.OnServerMessage("VeskPrivs:|12|ChPW=N|Pw2=4|");
    EXPECT_EQ(manager->GetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD2), "3 Questions");
    list->setCurrentRow(1);
    EXPECT_FALSE(Visible(res::IDC_VESK_CONNECTIONS_PASSWORD));

    EXPECT_TRUE(manager->DisconnectAt(0));
    EXPECT_EQ(manager->Logons().size(), 1u);
    // The button goes away with the disconnected logon even though m1 is still in the list.
    EXPECT_FALSE(Visible(res::IDC_VESK_CONNECTIONS_PASSWORD2));
    manager->CloseAll();
    EXPECT_TRUE(manager->Logons().empty());
    EXPECT_EQ(list->count(), 0);
    // The server counts goodbyes while this thread sleeps, so the wait uses real time and not the
    // manual loop. The deadline keeps a lost goodbye from hanging the run, and the check after it
    // then reports the failure.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->GetStats().byes < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(server->GetStats().byes, 1);
}

TEST_F(BrokerWindowsTest, PasswordButtonsSendTheChangesOnTheSelectedLogon) {
    Make();
    Connect("u1", "secret1");
    ASSERT_TRUE(FirstLogonIs("1001"));
    LogonList()->setCurrentRow(0);
    manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_CONNECTIONS_PASSWORD), 0);
    Logon2* change = Shown<Logon2>();
    ASSERT_NE(change, nullptr);
    // Errors from the dialog are swallowed here. If it refused the input, no change would be sent
    // and the wait for "Password changed" below would fail instead.
    change->SetErrorFunction([](const std::string&) {});
    // The new password contains a bar, the character that separates fields in the broker's
    // messages, so this also shows that it reaches the server in one piece.
    TypeChange(*change, "secret1", "new|pass12");
    ASSERT_TRUE(PumpUntil([&] { return Told("Password changed"); }));
    EXPECT_EQ(server->Data().User("u1")->password, "new|pass12");
    // Runs pending deleteLater() calls now, so a finished dialog waiting for deletion is gone
    // before the next one is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Mode 3: the second password's change, with the interface language.
    language = platform::Language::Arabic;
    manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_CONNECTIONS_PASSWORD2), 0);
    Logon2* second = Shown<Logon2>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->minLength, 8);
    // "abcdefgh" has exactly the eight characters this mode requires, so it tests the lower limit.
    // The old password is left empty, which shows up as the empty field in the PW2Mod message.
    TypeChange(*second, "", "abcdefgh");
    ASSERT_TRUE(PumpUntil([&] { return Told("Second password changed"); }));
    bool sentMod = false;
    // Kept in a local that outlives the loop, because a reference from at(0) into a temporary
    // would dangle. Index 0 is the first connection, the only one this test opens.
    const auto received = server->Received();
    for (const auto& l : received.at(0))
        sentMod |= l == "PW2Mod:u1||abcdefgh|1|";
    EXPECT_TRUE(sentMod);
}

TEST_F(BrokerWindowsTest, SecondPasswordAskedDuringTheLogonIsAnsweredThroughItsDialog) {
    Make();
    Connect("u2", "secret2");
    VeskPw2v* dialog = nullptr;
    // The dialog appears only when the broker's request has arrived during the logon, so the
    // pointer is picked up while pumping.
    ASSERT_TRUE(PumpUntil([&] { return (dialog = Shown<VeskPw2v>()) != nullptr; }));
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_VESK_PW2V_POSITION1), "3");
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_VESK_PW2V_POSITION1 + 2), "12");
    Shot(*dialog, "broker-pw2v-en");
    // The control ids are consecutive and the answers follow the order of the shown positions: "c"
    // goes with position 3 and "l" with position 12.
    dialog->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1, "c");
    dialog->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 1, "g");
    dialog->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 2, "l");
    dialog->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(FirstLogonIs("1002"));
    EXPECT_EQ(server->GetStats().secondOk, 1);
}

// A logon protected by security questions: the question the broker asks is shown in the
// interface language, and its answer completes the logon.
TEST_F(BrokerWindowsTest, SecurityQuestionAskedDuringTheLogonIsShownAndAnswered) {
    params[15] = "1";
    for (const platform::Language l : qebtest::kBothLanguages) {
        SCOPED_TRACE(IsArabic(l) ? "Arabic" : "English");
        // Two separate settings are needed: this one is what the manager reports as the interface
        // language, while the next call switches the resources its windows are built from.
        language = l;
        ASSERT_TRUE(SwitchResourceLanguage(l));
        Make();
        Connect("u3", "secret3", "123456");
        VeskQa* dialog = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (dialog = Shown<VeskQa>()) != nullptr; }));
        EXPECT_EQ(dialog->GetDlgItemText(res::IDC_VESK_QA_QUESTION),
                  IsArabic(l) ? "اللون المفضل" : "Favourite colour");
        Shot(*dialog, IsArabic(l) ? "broker-qa-ar" : "broker-qa-en");
        dialog->SetDlgItemText(res::IDC_VESK_QA_ANSWER, "blue");
        dialog->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
        ASSERT_TRUE(FirstLogonIs("1003"));
        // The manager and its dialogs must be gone before the next pass. Otherwise Shown<VeskQa>()
        // could find the previous language's dialog and the test would answer the wrong one.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BrokerWindowsTest, AStalledBrokerShowsNoAnswerOnItsLogonUntilItSpeaksAgain) {
    Make();
    Connect("u1", "secret1");
    ASSERT_TRUE(FirstLogonIs("1001"));
    QListWidget* list = LogonList();
    ASSERT_NE(list, nullptr);
    // Reads the list again on each call, since the entry's text changes during the test. It needs
    // at least one entry, because item(0) is null on an empty list.
    auto entry = [&] { return list->item(0)->text().toStdString(); };
    server->Stall(true);
    loop.Advance(kBrokerSilenceMs); // the heartbeat goes out
    loop.Advance(kBrokerSilenceMs); // and a period passes without an answer
    ASSERT_TRUE(PumpUntil([&] { return entry() == "u1 (no answer)"; }));
    server->Stall(false);
    loop.Advance(kBrokerSilenceMs);
    ASSERT_TRUE(PumpUntil([&] { return entry() == "u1"; }));
    // Silence is reported only in the list entry; the user gets no message box for it.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BrokerWindowsTest, SecurityDialogsCheckTheirInput) {
    std::vector<std::string> errors;
    auto record = [&](const std::string& e) { errors.push_back(e); };

    VeskPw2v chars;
    chars.SetErrorFunction(record);
    // Positions are sorted as numbers: "12|3|7" is shown as 3, 7, 12, whereas sorting them as text
    // would put 12 first. The last entry needs no closing bar here.
    chars.SetPositions("12|3|7");
    ASSERT_TRUE(chars.Create());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chars.GetDlgItemText(res::IDC_VESK_PW2V_POSITION1 + i),
                  (std::array<const char*, 3>{"3", "7", "12"})[std::size_t(i)]);
    // Two of the three boxes are still empty, yet OK reports a single error and the dialog stays
    // usable for the second try.
    chars.SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1, "a");
    chars.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Please enter missing character"});
    chars.SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 1, "b");
    chars.SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 2, "c");
    chars.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    EXPECT_EQ(chars.Reply(), "3|a|7|b|12|c|");

    errors.clear();
    VeskPw2 fresh;
    fresh.SetErrorFunction(record);
    ASSERT_TRUE(fresh.Create());
    // The first pair matches but has eight characters, one short of nine. The second is long
    // enough but differs in its last character. The third passes, so there are two errors for
    // three presses of OK.
    for (auto [pw, confirm] : std::vector<std::pair<std::string, std::string>>{
             {"abcdefgh", "abcdefgh"}, {"abcdefghi", "abcdefghX"}, {"abcdefghi", "abcdefghi"}}) {
        fresh.SetDlgItemText(res::IDC_VESK_PW2_PASSWORD, pw);
        fresh.SetDlgItemText(res::IDC_VESK_PW2_CONFIRM, confirm);
        fresh.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"Password should be at least 9 characters",
                                                "Passwords not identical"}));
    EXPECT_EQ(fresh.newPassword, "abcdefghi");

    errors.clear();
    VeskQa qa;
    qa.SetErrorFunction(record);
    qa.question = "Favourite colour";
    ASSERT_TRUE(qa.Create());
    EXPECT_EQ(qa.GetDlgItemText(res::IDC_VESK_QA_QUESTION), "Favourite colour");
    qa.SetDlgItemText(res::IDC_VESK_QA_ANSWER, "b");
    qa.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Answer should be at least 2 characters"});
}

TEST_F(BrokerWindowsTest, QuestionEditorInChangeModeInBothLanguages) {
    std::map<int, std::string> texts = {
        {1, "One|واحد"}, {2, "Two|اثنان"}, {3, "Three|ثلاثة"}, {4, "Four|أربعة"}};
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        std::vector<std::string> errors;
        Vesk3qDef editor;
        editor.SetErrorFunction([&](const std::string& e) { errors.push_back(e); });
        // The editor is given a pointer, so the map has to outlive it; texts is declared outside
        // the loop for that reason. Each value holds the English text, a bar, then the Arabic one.
        editor.questionTexts = &texts;
        // The slots follow this list and not the question numbers: slot 1 shows question 1, slot 2
        // question 3 and slot 3 question 4. The ids with + 1 below therefore refer to question 3.
        editor.chosenList = "1|3|4|";
        editor.editMode = 1;
        editor.language = language;
        ASSERT_TRUE(editor.Create());
        EXPECT_EQ(editor.chosenMarks.at(3), "Done");
        EXPECT_EQ(editor.GetDlgItemText(res::IDC_VESK_3QDEF_SLOT1 + 1),
                  IsArabic(language) ? "ثلاثة" : "Three");
        // In this mode the editor opens with change buttons only. The question combo comes into
        // use, and the buttons disappear, once one of them is pressed.
        EXPECT_TRUE(editor.GetDlgItem(res::IDC_VESK_3QDEF_COMBO)->isHidden());
        EXPECT_FALSE(editor.GetDlgItem(res::IDC_VESK_3QDEF_CHANGE1 + 1)->isHidden());
        Shot(editor, IsArabic(language) ? "broker-3q-ar" : "broker-3q-en");
        editor.SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_3QDEF_CHANGE1 + 1), 0);
        EXPECT_EQ(editor.replacedQuestion, 3);
        EXPECT_TRUE(editor.GetDlgItem(res::IDC_VESK_3QDEF_CHANGE1)->isHidden());
        auto* combo = qobject_cast<QComboBox*>(editor.GetDlgItem(res::IDC_VESK_3QDEF_COMBO));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2); // question 2 offered, question 3 to keep
        // Index 0 is question 2, the only one not chosen yet, so the result is question 3 replaced
        // by question 2.
        combo->setCurrentIndex(0);
        // One character is refused and leaves the editor open, so the second OK goes to the same
        // dialog. The error text reaches the hook in English in both passes.
        editor.SetDlgItemText(res::IDC_VESK_3QDEF_ANSWER, "x");
        editor.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
        editor.SetDlgItemText(res::IDC_VESK_3QDEF_ANSWER, "mona");
        editor.SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
        EXPECT_EQ(errors, std::vector<std::string>{"Answer should be at least 2 characters"});
        EXPECT_EQ(editor.selectedQuestion, 2);
        EXPECT_EQ(editor.answer, "mona");
    }
}

TEST_F(BrokerWindowsTest, ManagerInArabic) {
    // The switch comes before Make() so that the window is built from the Arabic resources. The
    // fixture's language member stays English here, so the title depends on the resource language
    // alone.
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic));
    Make();
    manager->SetBrokerList("الوسيط@127.0.0.1|");
    EXPECT_EQ(manager->windowTitle().toStdString(), "اتصالات الوسيط");
    Shot(*manager, "broker-connections-ar");
}

} // namespace
} // namespace olbem
