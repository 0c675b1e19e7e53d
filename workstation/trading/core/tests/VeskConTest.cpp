// The broker logon against the loopback broker server on a free port, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "tools/broker/BrokerServer.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/trading/core/OrderDialogs.h"
#include "workstation/trading/core/VeskCon.h"
#include "workstation/trading/core/tests/LoopPump.h"

namespace {

using olbem::BoxIcon;
using olbem::BrokerViewKind;
using platform::Language;

// One message box as the logon raised it, kept by value so a test can check its text, caption and
// icon after the call has returned.
struct Box {
    std::string text, caption;
    BoxIcon icon;
};

struct StandInView : olbem::BrokerView {
    std::string customer, filter, title, privileges;
    std::vector<int> states;
    int binds = 0, fronts = 0, managerMode = -1;
    void Bind(olbem::VeskCon*, const std::string& c, const std::string& f,
              const std::string& t) override {
        customer = c;
        filter = f;
        title = t;
        ++binds;
    }
    void BringToFront() override { ++fronts; }
    void SetPrivileges(const std::string& p) override { privileges = p; }
    void SetManagerMode(int m) override { managerMode = m; }
    void OnLinkState(int s) override { states.push_back(s); }
    std::vector<bool> silences;
    void OnSilence(bool s) override { silences.push_back(s); }
};

// The application's side of the logon, recorded. Questions are not answered on the spot: the
// callback is stored, and the test calls it when it wants the answer to arrive. A null callback
// therefore means "not asked yet", which is what the waits test for.
struct FakePort : olbem::VeskPort {
    std::vector<Box> boxes;
    std::vector<std::string> dispatched, dropped, deletions, queries;
    // Returned for every query, whatever its text; while it is empty, the logon finds no local
    // rows.
    std::vector<std::string> selectAnswer;
    std::vector<int> states;
    StandInView accounts, holdings, orders;
    // Set to false to act as an application that opens no view: OpenViewDocument then links
    // nothing and returns false.
    bool viewsOpen = true;
    std::vector<std::string> pw2Payloads, questions;
    std::function<void(std::string)> pw2Answer, questionAnswer, newPw2Answer;
    std::function<void(int, int, std::string)> editAnswer;
    std::string editChosen;
    bool editMode = false;
    Language language = Language::English;

    void ShowBox(const std::string& t, const std::string& c, BoxIcon i) override {
        boxes.push_back({t, c, i});
    }
    void DispatchTableLine(const std::string& l) override { dispatched.push_back(l); }
    // Table and filter are joined with a bar, so a deletion without a filter reads
    // "VeskOrderTmp2|" and one customer's rows read "Stocks|CustomerID = '1001'".
    void DeleteRows(const std::string& t, const std::string& f) override {
        deletions.push_back(t + "|" + f);
    }
    std::vector<std::string> SelectIds(const std::string& q) override {
        queries.push_back(q);
        return selectAnswer;
    }
    // Calls back into the logon before returning, so the view is already linked when the logon
    // sees true. The pointers handed over are to members of this port, which must stay at its
    // address as long as the logon lives.
    bool OpenViewDocument(olbem::VeskCon& logon, BrokerViewKind kind) override {
        if (!viewsOpen)
            return false;
        logon.LinkView(kind, kind == BrokerViewKind::Accounts   ? &accounts
                             : kind == BrokerViewKind::Holdings ? &holdings
                                                                : &orders);
        return true;
    }
    void OnVeskState(olbem::VeskCon&, int s) override { states.push_back(s); }
    std::vector<bool> silences;
    void OnSilence(olbem::VeskCon&, bool s) override { silences.push_back(s); }
    Language InterfaceLanguage() override { return language; }
    void AskSecondPasswordChars(const std::string& p, std::function<void(std::string)> a) override {
        pw2Payloads.push_back(p);
        pw2Answer = std::move(a);
    }
    void AskNewSecondPassword(std::function<void(std::string)> a) override {
        newPw2Answer = std::move(a);
    }
    void AskQuestion(const std::string& q, std::function<void(std::string)> a) override {
        questions.push_back(q);
        questionAnswer = std::move(a);
    }
    void EditQuestions(const std::map<int, std::string>&, const std::string& chosen, bool edit,
                       std::function<void(int, int, std::string)> a) override {
        editChosen = chosen;
        editMode = edit;
        editAnswer = std::move(a);
    }
    void Log(const std::string& t) override { dropped.push_back(t); }

    // Counts exact matches of the whole text, so a test can tell a message shown once from one
    // shown again.
    int BoxesWith(const std::string& text) const {
        int n = 0;
        for (const Box& b : boxes)
            n += b.text == text;
        return n;
    }
    // rfind with position 0 matches only at the start of the line. Give the closing bar to pin a
    // row: "D:50;1|" finds row 1 but not row 10.
    bool Dispatched(const std::string& prefix) const {
        for (const auto& l : dispatched)
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

class VeskConTest : public ::testing::Test {
protected:
    // The hub is set before any logon exists, because a connecting logon registers its thread
    // there under "Vesk".
    void SetUp() override {
        olbem::SetProgLink(&hub);
        StartServer(loopback::BrokerData::BuiltIn());
    }
    // The logon goes first, while its server, port and hub still exist: its end clears its own
    // link in the hub, so the hub pointer may be withdrawn only afterwards.
    void TearDown() override {
        logon.reset();
        server.reset();
        olbem::SetProgLink(nullptr);
    }
    // Replaces any earlier server. Port 0 lets the system choose a free port, which MakeLogon then
    // reads from the server, so a logon must be made after this call. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    void StartServer(loopback::BrokerData data) {
        loopback::BrokerSettings s;
        s.port = 0;
        server = std::make_unique<loopback::BrokerServer>(s, std::move(data));
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    // The values come back in the logon text: version 650 as "[6.50 p]", the market user as
    // "{mkt7}" and the client id after the equals sign.
    olbem::VeskConfig Config() {
        olbem::VeskConfig c;
        c.marketUserId = "mkt7";
        c.versionNumber = 650;
        c.clientId = "me@box (6.1)";
        c.retryPauseMs = 50;
        return c;
    }
    // Builds the logon without connecting, so tests can also feed lines straight into
    // OnServerMessage. A second call destroys the previous logon, but only after the new one is
    // built, and leaves earlier references to it dangling.
    olbem::VeskCon& MakeLogon(const std::string& user, const std::string& password,
                              const std::string& passcode = "") {
        logon = std::make_unique<olbem::VeskCon>(loop, port, Config());
        logon->SetUserId(user);
        logon->SetPassword(password);
        logon->SetPasscode(passcode);
        logon->SetHost("127.0.0.1");
        logon->SetPort(server->Port());
        return *logon;
    }
    // Returns false when the condition was not met, so the result has to be asserted or the test
    // runs on without it.
    template <class F> bool PumpUntil(F done) { return olbem::test::PumpLoopUntil(loop, done); }
    // Logged on and the session's tables in.
    void LogOn(const std::string& user, const std::string& password) {
        MakeLogon(user, password).Connect();
        // Both ends are checked: the server may count the session before this side has read its
        // lines, and the order status rows show that the tables have been processed here too.
        ASSERT_TRUE(PumpUntil(
            [&] { return server->GetStats().sessions >= 1 && port.Dispatched("D:77;"); }));
    }
    // Lines the server got on a connection that start with the prefix.
    std::vector<std::string> Got(std::size_t connection, const std::string& prefix) {
        // Connections are numbered from 0 in the order the server got them, so a reconnection is
        // looked up under 1. A number not reached yet gives an empty list, which lets callers poll
        // before the connection exists.
        std::vector<std::string> out;
        auto all = server->Received();
        if (connection < all.size())
            for (const auto& l : all[connection])
                if (l.rfind(prefix, 0) == 0)
                    out.push_back(l);
        return out;
    }

    // Members are destroyed in reverse order, so the logon, declared last, goes before the server,
    // port, hub and loop it works with. Keep it last.
    platform::ManualLoop loop;
    olbem::ProgLink hub;
    FakePort port;
    std::unique_ptr<loopback::BrokerServer> server;
    std::unique_ptr<olbem::VeskCon> logon;
};

// The text is built from the passcode between slashes if there is one, the user, the password, the
// client id, the market user and the version, then parameter 12 in braces if set. The bar in the
// password "p|w" is written as "~~" and its hexadecimal code 7c, giving "p~~7cw", since bars
// separate fields in the broker's lines.
TEST_F(VeskConTest, LogonLineCarriesPasscodeEscapedPasswordIdentityAndParameter12) {
    struct Case {
        std::string passcode, parameter12, text;
    } cases[] = {
        {"", "", "$u1/p~~7cw=me@box (6.1) {mkt7} [6.50 p]"},
        {"123456", "", "$/123456/u1/p~~7cw=me@box (6.1) {mkt7} [6.50 p]"},
        {"", "branch9", "$u1/p~~7cw=me@box (6.1) {mkt7} [6.50 p] {branch9}"},
    };
    for (const Case& c : cases) {
        // Parameter 12 belongs to the config and not to a setter, so each case needs its own
        // config and its own logon.
        auto config = Config();
        config.parameter12 = c.parameter12;
        olbem::VeskCon l(loop, port, config);
        l.SetUserId("u1");
        l.SetPassword("p|w");
        l.SetPasscode(c.passcode);
        EXPECT_EQ(l.BuildLogonText(), c.text);
        std::string line = l.BuildLogonLine(), decoded;
        // Asserted rather than expected, because the decoding below cuts off these four
        // characters. The scrambled part is checked by decoding it back to the plain text, not
        // against a fixed scrambled string.
        ASSERT_EQ(line.rfind("LoG:", 0), 0u);
        olbem::StrScrambler().DecodeTimed(line.substr(4), decoded);
        EXPECT_EQ(decoded, c.text);
    }
}

TEST_F(VeskConTest, PasswordIsKeptSealedWhenTheConfigSeals) {
    auto config = Config();
    std::string sealedSeen;
    // The captured string is declared before the logon, so it is still there whenever the logon
    // calls the sealing function.
    config.seal = [&](const std::string& p) {
        return sealedSeen = "S:" + std::string(p.rbegin(), p.rend());
    };
    // Undoes the seal above: "S:1terces" read backwards is "secret1:S", and stopping two short of
    // the end leaves out the mark, giving "secret1".
    config.open = [](const std::string& s) { return std::string(s.rbegin(), s.rend() - 2); };
    olbem::VeskCon l(loop, port, config);
    l.SetPassword("secret1");
    EXPECT_EQ(sealedSeen, "S:1terces");
    EXPECT_EQ(l.Password(), "secret1");
}

TEST_F(VeskConTest, LogonHandshakeSessionAndTablesAgainstTheServer) {
    LogOn("u1", "secret1");
    auto s = server->GetStats();
    EXPECT_EQ(s.handshakesOk, 1);
    EXPECT_EQ(s.handshakesBad, 0);
    EXPECT_EQ(logon->SessionKey(), 123u);
    // The hub holds the very thread of this logon, which is how other code reaches the broker
    // link.
    EXPECT_EQ(hub.GetLink("Vesk"), logon->Thread());
    EXPECT_EQ(logon->CustomerId(), "1001");
    EXPECT_EQ(logon->ServerVersion(), 2.40f);
    EXPECT_EQ(logon->SecondPasswordMode(), 3);
    // One entry means that the state was reported once in the whole logon, not again with each
    // line.
    EXPECT_EQ(port.states, std::vector<int>{2});
    // The views opened, holdings and orders bound to the customer.
    EXPECT_EQ(port.holdings.filter, "CustomerID = '1001'");
    EXPECT_EQ(port.orders.customer, "1001");
    EXPECT_EQ(port.orders.title, "u1");
    // Every broker table arrived and only the customer's rows.
    for (const char* prefix :
         {"E:50=Stocks", "E:54=VeskOrders", "E:70=VeskAccounts", "E:77=VeskOrderStatus"})
        EXPECT_TRUE(port.Dispatched(prefix)) << prefix;
    EXPECT_TRUE(port.Dispatched("D:50;1|"));
    EXPECT_FALSE(port.Dispatched("D:50;3|")); // another customer's holding
    // The proof went once, in the LoG form; the logon line led the connection.
    auto got = server->Received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].front().rfind("LoG:", 0), 0u);
    // Under the key of the logon answer the sentence follows "Update:7|" unscrambled. The whole
    // sentence is in the prefix, so a count of 1 proves both its form and that it was not sent
    // twice.
    EXPECT_EQ(Got(0, "Update:7|" + std::string(olbem::kDefaultBrokerHandshake)).size(), 1u);
}

// The lines are fed in without a connection. An OK without digits leaves the key at 0, and
// "LoG:OK123" sets 123. From then on incoming lines must be scrambled with 123, so the later ones
// are encoded first; the 999 in the second answer is ignored. A line without a colon returns 0, as
// not handled.
TEST_F(VeskConTest, LogonAnswersWithoutKeyOrWithASecondKeyChangeNothing) {
    olbem::VeskCon& l = MakeLogon("u1", "secret1");
    EXPECT_EQ(l.OnServerMessage("LoG:OK"), 1);
    EXPECT_EQ(l.SessionKey(), 0u);
    EXPECT_EQ(l.OnServerMessage("LoG:OK123"), 1);
    EXPECT_EQ(l.SessionKey(), 123u);
    olbem::StrScrambler scrambler;
    EXPECT_EQ(l.OnServerMessage(scrambler.EncodeLink("LoG:OK999", 123)), 1);
    EXPECT_EQ(l.SessionKey(), 123u);
    EXPECT_EQ(l.OnServerMessage(scrambler.EncodeLink("no colon", 123)), 0);
}

TEST_F(VeskConTest, RotatedKeySendsTheProofInItsFormAndScramblesBothWays) {
    LogOn("u1", "secret1");
    server->RotateKeys(456);
    // The first good handshake was the logon's own, so the count of 2 marks the proof sent for the
    // rotated key.
    ASSERT_TRUE(PumpUntil([&] { return server->GetStats().handshakesOk == 2; }));
    EXPECT_EQ(logon->SessionKey(), 456u);
    std::string proof = "Update:7|";
    // Encode appends to its output, so the string must already hold "Update:7|" to become the
    // whole expected line.
    olbem::StrScrambler().Encode(olbem::kDefaultBrokerHandshake, proof, 456);
    // The last line is taken because the logon's own proof begins with the same prefix. The
    // scrambled text can hold bytes above ASCII, and the received lines are compared after
    // conversion from code page 1256, so the expected line is converted too.
    EXPECT_EQ(Got(0, "Update:7|").back(), platform::FromCp1256(proof));
    // A request and its answer under the new key.
    logon->Send("Edit3Q:");
    ASSERT_TRUE(PumpUntil([&] { return port.editAnswer != nullptr; }));
    EXPECT_TRUE(port.editMode);
    EXPECT_EQ(logon->QuestionTexts().size(), 4u);
    // Each question holds the English and the Arabic wording with a bar between them, in code page
    // 1256; the number is the question's key, not its position in a list.
    EXPECT_EQ(logon->QuestionTexts().at(2), platform::ToCp1256("Favourite colour|اللون المفضل"));
    EXPECT_EQ(server->GetStats().handshakesBad, 0);
}

TEST_F(VeskConTest, WrongProofIsDropped) {
    // Built by hand, not by MakeLogon, because the handshake sentence has to be in the config
    // before the logon is constructed.
    auto config = Config();
    config.handshake = "Some other sentence of forty-three letters.";
    logon = std::make_unique<olbem::VeskCon>(loop, port, config);
    logon->SetUserId("u1");
    logon->SetPassword("secret1");
    logon->SetPort(server->Port());
    logon->Connect();
    ASSERT_TRUE(PumpUntil([&] { return server->GetStats().handshakesBad >= 1; }));
    EXPECT_EQ(server->GetStats().sessions, 0);
}

// The two refusals differ in what is left behind: a denial only shows the server's text and keeps
// the thread, while a quit also ends the thread and clears the hub link.
TEST_F(VeskConTest, DenialAndQuit) {
    MakeLogon("locked", "x").Connect();
    ASSERT_TRUE(PumpUntil([&] { return !port.boxes.empty(); }));
    EXPECT_EQ(port.boxes[0].text, "Account locked");
    EXPECT_EQ(port.boxes[0].caption, "Logon denied");
    EXPECT_NE(logon->Thread(), nullptr); // the server decides whether to close

    // Emptied because the next wait is for any box at all, and the denial's box would satisfy it
    // at once.
    port.boxes.clear();
    MakeLogon("quit", "x").Connect();
    ASSERT_TRUE(PumpUntil([&] { return !port.boxes.empty(); }));
    EXPECT_EQ(port.boxes[0].text, "User disconnected");
    EXPECT_EQ(port.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(logon->Thread(), nullptr);
    EXPECT_EQ(hub.GetLink("Vesk"), nullptr);
}

// The number in angle brackets names the order dialog the reply belongs to, and that dialog gets
// only the text after it: "Err:<7>ok" gives form 7 "ok". Without such a dialog the text goes to a
// box, still without the number. A leading "ok:" turns the box from Stop to Information and is cut
// off as well.
TEST_F(VeskConTest, ErrRepliesReachTheOrderFormOrABox) {
    struct Form : olbem::OrderReplyTarget {
        std::vector<std::string> replies;
        void OnBrokerReply(const std::string& t) override { replies.push_back(t); }
    } form7;
    olbem::VeskCon& l = MakeLogon("u1", "x");
    // The registry works with a pointer to this local form, so the form must be unregistered
    // before it goes out of scope.
    olbem::RegisterOrderDialog(7, &form7);
    l.OnServerMessage("Err:<7>ok");
    olbem::UnregisterOrderDialog(7, &form7);
    EXPECT_EQ(form7.replies, std::vector<std::string>{"ok"});
    EXPECT_TRUE(port.boxes.empty());

    struct Case {
        std::string line, text;
        BoxIcon icon;
    } cases[] = {
        {"Err:<7>ok", "ok", BoxIcon::Stop}, // no form 7 open now
        {"Err:ok:Done", "Done", BoxIcon::Information},
        {"Err:Price out of range", "Price out of range", BoxIcon::Stop},
    };
    for (const Case& c : cases) {
        port.boxes.clear();
        l.OnServerMessage(c.line);
        ASSERT_EQ(port.boxes.size(), 1u) << c.line;
        EXPECT_EQ(port.boxes[0].text, c.text);
        EXPECT_EQ(port.boxes[0].caption, "System Message");
        EXPECT_EQ(port.boxes[0].icon, c.icon);
    }
}

// A table's rows pass only after its "E:" line has been seen: the first "D:50" and "D:77" lines
// come too early and are dropped, while the same lines pass once announced. Table 8 is not a
// broker table, so neither its "E:" line nor its row passes. "E:77=OrderStatus" is passed on under
// the name VeskOrderStatus, and five lines are left in all.
TEST_F(VeskConTest, OnlyBrokerTableLinesReachTheDispatcher) {
    olbem::VeskCon& l = MakeLogon("u1", "x");
    for (const char* line :
         {"UseIP:10.0.0.9", "SetParam:5|x", "Privs:|1|2|", "BrokerStr:A@h|", "ResetEmail:x",
          "FileImg:1|x", "superacc:", "E:8=SymbolMarketStats", "D:8;EGS|103=1;", "D:50;1|1=1;",
          "E:50=Stocks", "D:50;1|1=1;", "T:54;1=OrderID;", "C:50;1|x", "D:77;5|2=Expired;",
          "E:77=OrderStatus", "D:77;5|2=Expired;"})
        l.OnServerMessage(line);
    // The broker's order states fill their own table, apart from the local one of that name.
    EXPECT_EQ(port.dispatched,
              (std::vector<std::string>{"E:50=Stocks", "D:50;1|1=1;", "C:50;1|x",
                                        "E:77=VeskOrderStatus", "D:77;5|2=Expired;"}));
    // The lower-case "superacc:" above had no effect: the message names are matched with their
    // case.
    EXPECT_EQ(l.SuperAccount(), 0);
    l.OnServerMessage("SuperAcc:");
    EXPECT_EQ(l.SuperAccount(), 1);
    for (const char* line : {"Watch:1000|x", "Graph:1000|x", "File:1000|x"})
        l.OnServerMessage(line);
    EXPECT_EQ(port.dispatched.size(), 5u);
}

// The version, password right and second password mode are taken from the first line and then
// stay, whereas the privilege text itself is replaced by a later line. So after the second line
// the text says Ver=3.10 while ServerVersion is still 2.40.
TEST_F(VeskConTest, PrivilegesAreReadOnceAndKeptOnlyWhileTheOrdersViewIsOpen) {
    olbem::VeskCon& l = MakeLogon("u1", "x");
    l.OnServerMessage("VeskPrivs:|12|ChPW=N|Ver=2.40|Pw2=4|");
    EXPECT_EQ(l.MayChangePassword(), 0);
    EXPECT_EQ(l.ServerVersion(), 2.40f);
    EXPECT_EQ(l.SecondPasswordMode(), 4);
    EXPECT_EQ(l.Privileges(), ""); // no orders view
    // Lives on the test's stack and so ends before the logon, which TearDown destroys; hence the
    // unlinking at the end.
    StandInView orders;
    l.LinkView(BrokerViewKind::Orders, &orders);
    l.OnServerMessage("VeskPrivs:|12|ChPW=Y|Ver=3.10|Pw2=3|");
    EXPECT_EQ(l.ServerVersion(), 2.40f);
    EXPECT_EQ(l.SecondPasswordMode(), 4);
    EXPECT_EQ(l.MayChangePassword(), 0);
    EXPECT_EQ(l.Privileges(), "|12|ChPW=Y|Ver=3.10|Pw2=3|");
    EXPECT_EQ(orders.privileges, l.Privileges());
    EXPECT_EQ(port.states, std::vector<int>{2});
    l.LinkView(BrokerViewKind::Orders, nullptr); // as a closing view does, before it goes
}

// One tick of the loop, 10 ms here, handles at most 100 lines, so that a burst can't hold up the
// rest of the program. Of 150 waiting lines the first tick takes 100 and the second the other 50.
TEST_F(VeskConTest, HundredLinesATick) {
    LogOn("u1", "secret1");
    const int before = logon->ReceivedCount();
    for (int i = 0; i < 150; ++i)
        server->Broadcast("HB:" + std::to_string(i));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits in real time without running the loop: the connection's thread fills the queue by
    // itself, while pumping would drain it and spoil the count.
    while (logon->Waiting() < 150 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(logon->Waiting(), 150u);
    loop.Advance(10);
    EXPECT_EQ(logon->ReceivedCount() - before, 100);
    loop.Advance(10);
    EXPECT_EQ(logon->ReceivedCount() - before, 150);
    // The last number sent is the last one read, so the lines split over two ticks kept their
    // order.
    EXPECT_EQ(logon->LastHeartbeat(), "149");
}

TEST_F(VeskConTest, LostLinkIsReportedOnceAndTheReturnAtTheNextCustomerLine) {
    LogOn("u1", "secret1");
    server->DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return port.BoxesWith("Vesk connection u1 stopped") == 1; }));
    // The key ends with the connection; the next logon line has to bring a new one.
    EXPECT_EQ(logon->SessionKey(), 0u);
    EXPECT_FALSE(logon->IsLinkUp());
    EXPECT_EQ(port.orders.states, std::vector<int>{0});
    // The thread reconnects, the logon line leads, the session comes back.
    ASSERT_TRUE(PumpUntil([&] { return port.BoxesWith("Vesk connection u1 is back") == 1; }));
    EXPECT_TRUE(logon->IsLinkUp());
    // 0 for the loss and 1 for the return, each told to the view once.
    EXPECT_EQ(port.orders.states, (std::vector<int>{0, 1}));
    auto got = server->Received();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[1].front().rfind("LoG:", 0), 0u);
    // Another 200 ms on the manual clock, to show that later ticks repeat neither message.
    for (int i = 0; i < 20; ++i)
        loop.Advance(10);
    EXPECT_EQ(port.BoxesWith("Vesk connection u1 stopped"), 1);
    EXPECT_EQ(port.BoxesWith("Vesk connection u1 is back"), 1);
}

// A quiet broker answers the heartbeat and nothing shows; a stalled one is asked each period
// and shown as not answering from the second, until its next line.
TEST_F(VeskConTest, SilenceBringsAHeartbeatAndThenNoAnswer) {
    LogOn("u1", "secret1");
    auto heartbeats = [&] { return Got(0, "HB:").size(); };
    // Taken before the clock moves, so the wait below can require the broker's answer as well as
    // the question. Without that, the next period could start with the first heartbeat still open.
    const std::int32_t received = logon->ReceivedCount();
    loop.Advance(olbem::kBrokerSilenceMs);
    // The answer is the only line after the session's.
    ASSERT_TRUE(PumpUntil([&] { return heartbeats() == 1u && logon->ReceivedCount() > received; }));
    EXPECT_TRUE(logon->IsAnswering());

    // A stalled server still records what it receives but does not answer, so the heartbeats can
    // be counted while this side hears nothing.
    server->Stall(true);
    loop.Advance(olbem::kBrokerSilenceMs);
    ASSERT_TRUE(PumpUntil([&] { return heartbeats() == 2u; }));
    EXPECT_TRUE(logon->IsAnswering()); // asked, not yet overdue
    EXPECT_TRUE(port.silences.empty());
    // The second heartbeat has now gone a whole period without an answer. The logon reports the
    // silence and still asks again, which makes three.
    loop.Advance(olbem::kBrokerSilenceMs);
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsAnswering() && heartbeats() == 3u; }));
    EXPECT_EQ(port.silences, std::vector<bool>{true});
    EXPECT_EQ(port.orders.silences, std::vector<bool>{true});
    EXPECT_TRUE(logon->IsLinkUp()); // silent, not lost
    // Silence keeps the session: with the key unchanged, the link carries on without a new logon
    // once the broker speaks.
    EXPECT_EQ(logon->SessionKey(), 123u);

    server->Stall(false);
    loop.Advance(olbem::kBrokerSilenceMs);
    ASSERT_TRUE(PumpUntil([&] { return logon->IsAnswering(); }));
    EXPECT_EQ(port.silences, (std::vector<bool>{true, false}));
    EXPECT_EQ(port.orders.silences, (std::vector<bool>{true, false}));
    EXPECT_EQ(port.BoxesWith("Vesk connection u1 stopped"), 0);
}

TEST_F(VeskConTest, StopSaysGoodbye) {
    LogOn("u1", "secret1");
    logon->Stop();
    // The loop is not run here, so the goodbye has to leave without any further tick. The deadline
    // in real time only keeps a failure from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->GetStats().byes < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(server->GetStats().byes, 1);
}

TEST_F(VeskConTest, OfficerLogonWatchesItsOrdersImportsAnAccountAndSearches) {
    // The id of the officer's open order row, given as the answer to the local query; it returns
    // below as row 9 in the "TD:" line.
    port.selectAnswer = {"9"};
    LogOn("m1", "secret4");
    EXPECT_EQ(logon->OfficerId(), "55");
    EXPECT_EQ(logon->ManagerMode(), 1);
    EXPECT_EQ(logon->CustomerId(), "");
    // The officer's watch line may still be on its way to the server.
    ASSERT_TRUE(PumpUntil([&] { return !Got(0, "TM:").empty(); }));
    EXPECT_EQ(Got(0, "TM:"), std::vector<std::string>{"TM:u55|t2001=64|"});
    EXPECT_NE(std::find(port.deletions.begin(), port.deletions.end(), "VeskOrderTmp2|"),
              port.deletions.end());
    // Only the accounts view opens for an officer until an account is chosen.
    EXPECT_EQ(logon->View(BrokerViewKind::Accounts), &port.accounts);
    EXPECT_EQ(logon->View(BrokerViewKind::Holdings), nullptr);
    EXPECT_TRUE(port.Dispatched("D:70;1001001|"));
    EXPECT_FALSE(port.Dispatched("D:70;1003001|")); // another officer's account

    // Returns 1 because the account is new; the same call further down returns 0, as that account
    // is already the current one. The server answers account 1001001 with customer 1001, and only
    // then are the holdings bound.
    EXPECT_EQ(logon->SelectAccount("1001001"), 1);
    ASSERT_TRUE(PumpUntil([&] { return logon->CustomerId() == "1001"; }));
    EXPECT_EQ(port.queries,
              std::vector<std::string>{
                  "select id from VeskOrderTmp where Officer_ID = 55 and State = 'L'"});
    // The open order row of the officer is given the account; the server writes the fields.
    ASSERT_TRUE(PumpUntil([&] { return !Got(0, "TD:").empty(); }));
    // Row 9 of VeskOrderTmp is sent with field 6 as the officer and field 1 as the chosen account.
    // The server's own row for table 71 then carries the account back.
    EXPECT_EQ(Got(0, "TD:")[0], "TD:VeskOrderTmp;9|6=55;1=1001001;");
    ASSERT_TRUE(PumpUntil([&] { return port.Dispatched("D:71;9|1=1001001;"); }));
    EXPECT_EQ(port.holdings.filter, "CustomerID = '1001'");
    EXPECT_EQ(logon->SelectAccount("1001001"), 0);

    // The search forms are evaluated by the server; anything else is refused.
    port.dispatched.clear();
    // The doubled quote stands for one quote inside the text, so this looks for names beginning
    // with O'B.
    logon->SearchAccounts("AccountmanagerID = 55 And CustomerName_Eng like 'O''B%'");
    ASSERT_TRUE(
        PumpUntil([&] { return server->GetStats().searches == 1 && port.Dispatched("D:70;"); }));
    // Compares the list with its own first line, which holds only if exactly one line came. The
    // wait before it guarantees that there is a first line to read.
    EXPECT_EQ(port.dispatched, std::vector<std::string>{port.dispatched[0]});
    EXPECT_EQ(port.dispatched[0].rfind("D:70;1002001|", 0), 0u);
    logon->SearchAccounts("CustomerName_Eng like 'x' or 1=1 --'");
    ASSERT_TRUE(PumpUntil([&] { return port.BoxesWith("Search refused") == 1; }));
    EXPECT_EQ(server->GetStats().searchesRefused, 1);
}

// A sign before the number marks an officer: "+77" sets both officer and customer to 77 and runs
// one local query. A plain number sets the customer, text that is neither leaves the last customer
// in place though the line counts as handled, and an empty value returns 0.
TEST_F(VeskConTest, CustomerLinesSetOfficerAndCustomerAndGuardTheLocalQueries) {
    olbem::VeskCon& l = MakeLogon("u1", "x");
    port.viewsOpen = false;
    EXPECT_EQ(l.OnServerMessage("CustomerID:"), 0);
    EXPECT_EQ(l.OnServerMessage("CustomerID:+77"), 1);
    EXPECT_EQ(l.OfficerId(), "77");
    EXPECT_EQ(l.CustomerId(), "77");
    EXPECT_EQ(port.queries.size(), 1u);
    l.OnServerMessage("CustomerID:-5x");
    l.OnServerMessage("CustomerID:1001");
    EXPECT_EQ(l.CustomerId(), "1001");
    EXPECT_EQ(port.queries.size(), 1u); // "5x" is no number: the query is skipped
    port.deletions.clear();
    l.ClearLocalTables();
    // The working tables are emptied whole, but Stocks and VeskOrders lose only the current
    // customer's rows, so another customer's rows would stay.
    EXPECT_EQ(port.deletions, (std::vector<std::string>{
                                  "VeskOrderTmp2|", "VeskOrderTmp|", "VeskManOrders|",
                                  "Stocks|CustomerID = '1001'", "VeskOrders|CustomerID = '1001'"}));
    EXPECT_EQ(l.OnServerMessage("CustomerID:xyz"), 1);
    EXPECT_EQ(l.CustomerId(), "1001");
}

// The server asks for positions 12, 3 and 7 of the second password. The answer pairs each position
// with its character, in rising order: "3|c|7|g|12|l|". The second case gives x for position 7, so
// the check fails and no session opens.
TEST_F(VeskConTest, SecondPasswordAskedAtLogon) {
    struct Case {
        std::string answer;
        bool accepted;
    } cases[] = {{"3|c|7|g|12|l|", true}, {"3|c|7|x|12|l|", false}};
    for (const Case& c : cases) {
        // Assigning keeps the port at its address, so the previous case's logon, which lives until
        // MakeLogon replaces it, still refers to a valid port. It also sets the callbacks back to
        // null for the waits.
        port = FakePort();
        StartServer(loopback::BrokerData::BuiltIn());
        MakeLogon("u2", "secret2").Connect();
        ASSERT_TRUE(PumpUntil([&] { return port.pw2Answer != nullptr; }));
        EXPECT_EQ(port.pw2Payloads, std::vector<std::string>{"12|3|7"});
        port.pw2Answer(c.answer);
        if (c.accepted) {
            ASSERT_TRUE(PumpUntil([&] { return logon->CustomerId() == "1002"; }));
            EXPECT_EQ(server->GetStats().secondOk, 1);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return port.BoxesWith("Second check failed") == 1; }));
            EXPECT_EQ(server->GetStats().sessions, 0);
        }
    }
}

TEST_F(VeskConTest, SecurityQuestionInTheInterfaceLanguage) {
    // The line numbers the language 1 Arabic, 2 English.
    const struct {
        Language language;
        const char* question;
        const char* reply;
    } cases[] = {{Language::English, "Favourite colour", "QA:2|blue|2"},
                 {Language::Arabic, "اللون المفضل", "QA:2|blue|1"}};
    for (const auto& c : cases) {
        port = FakePort();
        // Set after the port is renewed, which would reset it to English, and before the question
        // arrives, when the language is read.
        port.language = c.language;
        StartServer(loopback::BrokerData::BuiltIn());
        MakeLogon("u3", "secret3", "123456").Connect();
        ASSERT_TRUE(PumpUntil([&] { return port.questionAnswer != nullptr; }));
        EXPECT_EQ(port.questions[0], platform::ToCp1256(c.question));
        port.questionAnswer("blue");
        ASSERT_TRUE(PumpUntil([&] { return logon->CustomerId() == "1003"; }));
        // Question number, answer and language number: the same question 2 is answered in both
        // cases, and only the last field differs.
        EXPECT_EQ(Got(0, "QA:")[0], c.reply);
    }
}

TEST_F(VeskConTest, NewSecondPasswordAndQuestionEditorsReply) {
    LogOn("u1", "secret1");
    server->AskNewSecondPassword("u1", 789);
    ASSERT_TRUE(PumpUntil([&] { return port.newPw2Answer != nullptr; }));
    // The request for a new second password brought a new key with it, so the answer below already
    // travels under 789.
    EXPECT_EQ(logon->SessionKey(), 789u);
    port.newPw2Answer("abcdefghi");
    ASSERT_TRUE(PumpUntil([&] { return port.BoxesWith("Second password set") == 1; }));
    EXPECT_EQ(server->Data().User("u1")->secondPassword, "abcdefghi");

    for (const Language language : {Language::English, Language::Arabic}) {
        // Cleared so that the wait sees the new request and not the callback left from the
        // previous round.
        port.editAnswer = nullptr;
        port.language = language;
        server->AskNewQuestions("u1");
        ASSERT_TRUE(PumpUntil([&] { return port.editAnswer != nullptr; }));
        EXPECT_FALSE(port.editMode);
        // The first argument is the question being replaced, 0 here as there is none, and it does
        // not appear in the "NewQA:" line. Question 3 goes with English and 4 with Arabic, so the
        // replies end in 2 and 1.
        port.editAnswer(0, platform::IsArabic(language) ? 4 : 3, "answer");
    }
    ASSERT_TRUE(PumpUntil([&] { return Got(0, "NewQA:").size() == 2; }));
    EXPECT_EQ(Got(0, "NewQA:"), (std::vector<std::string>{"NewQA:3|answer|2", "NewQA:4|answer|1"}));

    port.editAnswer = nullptr;
    port.language = Language::English;
    logon->Send("Edit3Q:");
    ASSERT_TRUE(PumpUntil([&] { return port.editAnswer != nullptr; }));
    EXPECT_TRUE(port.editMode);
    EXPECT_EQ(port.editChosen, "3|4|");
    // Replaces question 3 with question 1, sent as "ModQA:3|1|mona|2". The server must drop the
    // answer to 3 and not just add one for 1, which the last two checks show.
    port.editAnswer(3, 1, "mona");
    ASSERT_TRUE(PumpUntil([&] { return !Got(0, "ModQA:").empty(); }));
    EXPECT_EQ(Got(0, "ModQA:")[0], "ModQA:3|1|mona|2");
    ASSERT_TRUE(PumpUntil([&] { return server->Data().User("u1")->answers.count(1) == 1; }));
    EXPECT_EQ(server->Data().User("u1")->answers.count(3), 0u);

    // An answer after the logon has gone sends nothing and touches nothing.
    auto late = port.editAnswer;
    logon.reset();
    late(1, 2, "late");
}

TEST_F(VeskConTest, TheHubLinkIsTouchedOnlyWhileItHoldsThisLogonsThread) {
    LogOn("u1", "secret1");
    olbem::VeskCon older(loop, port, Config());
    older.SetUserId("quit");
    older.SetPassword("x");
    older.SetPort(server->Port());
    // Registered last, the second logon holds the hub link; then the first one's goes.
    auto newer = std::move(logon);
    older.Connect();
    EXPECT_EQ(hub.GetLink("Vesk"), older.Thread());
    newer->Connect();
    EXPECT_EQ(hub.GetLink("Vesk"), newer->Thread());
    ASSERT_TRUE(PumpUntil([&] { return older.Thread() == nullptr; })); // "LoG:Quit"
    EXPECT_EQ(hub.GetLink("Vesk"), newer->Thread());
    newer.reset();
    EXPECT_EQ(hub.GetLink("Vesk"), nullptr);
}

} // namespace
