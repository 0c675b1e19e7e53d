// The connect sequence, the login conversation, the pump and the watchdog, over a recorded link.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Text.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/StrScrambler.h"

namespace {

using feedtest::FakePort;
using olbem::MarketSession;

struct Session : ::testing::Test {
    platform::ManualLoop loop;
    FakePort port;
    std::unique_ptr<MarketSession> s;
    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        s = std::make_unique<MarketSession>(port, loop);
        s->SetDefaultHost("market.example");
        s->SetCredentials("trader", "secret1");
    }
    void TearDown() override {
        s.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    void Feed(std::initializer_list<const char*> lines) {
        for (const char* l : lines)
            s->OnServerMessage(platform::ToCp1256(l));
    }
    std::vector<std::string>& Sent() { return port.Link().posted; }
    // What the link thread does: appends, and wakes the session when the list was empty.
    void Arrive(std::initializer_list<const char*> lines) {
        bool wasEmpty;
        {
            std::lock_guard guard(port.incomingLock);
            wasEmpty = port.incoming.empty();
            for (const char* l : lines)
                port.incoming.push_back(l);
        }
        if (wasEmpty)
            loop.PostMessage(s.get(), olbem::WmLinkWake);
    }
    void LinkUp(bool on) {
        port.Link().connected = on;
        loop.PostMessage(s.get(), olbem::WmLinkWake);
    }
    // Connects over a link that is up at once, with these lines waiting on it, and lets the
    // pump's first round run.
    void ConnectUp(std::initializer_list<const char*> waiting = {}) {
        port.connectedOnMake = true;
        s->Connect(false);
        if (waiting.size() != 0)
            port.incoming.assign(waiting.begin(), waiting.end());
        loop.Advance(olbem::kPumpFirstMs);
    }
};

TEST_F(Session, LoginLineForms) {
    const std::string id = olbem::AppendClientId();
    EXPECT_EQ(s->LoginLine(false), "Log:_trader/secret1=" + id + " [6.50]");
    EXPECT_EQ(s->LoginLine(true), "Log:_trader/secret1=" + id + " [6.50]|");
    port.capabilities = "V2";
    EXPECT_EQ(s->LoginLine(false), "Log:_trader/secret1=" + id + " [6.50]{V2}");
    s->SetHost("other.example"); // changed by the command line or "UseIP"
    EXPECT_EQ(s->LoginLine(false), "Log:_trader/secret1=" + id + " [6.50]");

    s->SetRedirectMode(true);
    Feed({"RepName:R2"});
    EXPECT_EQ(s->LoginLine(false), "Redirect:R2|1");
    port.params[5] = "7";
    EXPECT_EQ(s->LoginLine(true), "Redirect:R2|7");
}

TEST_F(Session, ClientIdHasTheUserAtHostShape) {
    std::string id = olbem::AppendClientId();
    std::size_t at = id.find('@');
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, 0u);
    // The kernel's major and minor version and a 2, as the login line has always sent.
    utsname u{};
    int major = 0, minor = 0;
    if (::uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2) {
        std::string tail = " (" + std::to_string(major) + "." + std::to_string(minor) + ".2)";
        ASSERT_GT(id.size(), tail.size());
        EXPECT_EQ(id.substr(id.size() - tail.size()), tail);
    } else {
        EXPECT_EQ(id.substr(id.size() - 4), " (?)");
    }
}

TEST_F(Session, ConnectGivesTheLinkItsHostPortAndLine) {
    s->SetServerPort(2001);
    s->Connect(true);
    ASSERT_EQ(port.links.size(), 1u);
    EXPECT_EQ(port.Link().config.host, "market.example");
    EXPECT_EQ(port.Link().config.port, 2001);
    EXPECT_EQ(port.Link().loginLine.back(), '|');
    s->Connect(false); // replaces the link
    ASSERT_EQ(port.links.size(), 2u);
    EXPECT_TRUE(port.links[0]->stopped);
    EXPECT_NE(port.Link().loginLine.back(), '|');
}

TEST_F(Session, FirstLoginSendsNothingAndThePumpAsksForTheFeed) {
    ConnectUp({"SK:24680", "Log:OK"});
    EXPECT_EQ(s->GetSessionValue(), 24680);
    EXPECT_EQ(s->GetServerFlags(), 7);
    // The login reply itself sent nothing; the pump saw the link come up and asked once.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71"}));
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent().size(), 1u);
    // The link hub learns who logged on, from the first login on.
    EXPECT_EQ(std::count(port.services.begin(), port.services.end(), "SetUser|trader"), 1);
}

TEST_F(Session, FeedRequestNumber) {
    struct Case {
        const char* p3;
        const char* p4;
        bool sk;
        int expected;
    } cases[] = {
        {nullptr, nullptr, false, 65}, {nullptr, nullptr, true, 71}, {nullptr, "2", true, 79},
        {"0", "2", true, 71},          {"3", nullptr, false, 79},
    };
    for (const Case& c : cases) {
        FakePort p;
        MarketSession session(p, loop);
        if (c.p3)
            p.params[3] = c.p3;
        if (c.p4)
            p.params[4] = c.p4;
        if (c.sk)
            session.OnServerMessage("SK:5");
        EXPECT_EQ(session.FeedRequestNumber(), c.expected) << c.p3 << " " << c.p4;
    }
}

TEST_F(Session, ReloginAfterUseIpSendsPassUpdateAndSendAll) {
    port.settings["ServerHosts"] = "10.0.0.7; 10.0.0.8";
    s->Connect(false);
    Feed({"SK:24680", "Log:OK", "UseIP:10.0.0.7"});
    ASSERT_EQ(port.links.size(), 2u);
    EXPECT_EQ(port.Link().config.host, "10.0.0.7");
    EXPECT_EQ(s->GetReloginFlag(), 1);
    port.settings["WatchAllTrades"] = "1";
    Feed({"Log:OK"});
    ASSERT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent()[0], "Pass:1 +*|18 -*");
    // "Update:71", '|', the sentence scrambled with the session value.
    ASSERT_EQ(Sent()[1].rfind("Update:71|", 0), 0u);
    olbem::StrScrambler scrambler;
    std::string answer;
    scrambler.Decode(platform::ToCp1256(Sent()[1].substr(10)), answer, 24680);
    EXPECT_EQ(answer, olbem::kDefaultHandshake);
    EXPECT_EQ(Sent()[2], "SendAll:4321");
    EXPECT_EQ(port.services.back(), "SetUser|trader");
}

TEST_F(Session, ReloginWithTheSameVersionSendsReferencesAndNoSendAll) {
    port.settings["HandshakeSentence"] = "Another sentence agreed with the server, 43.";
    s->Connect(false);
    Feed({"SK:99", "Log:OK", "E:30=All_Symbols", "T:30;1=UpdateRef|N;2=SCode;", "D:30;A|1=17;2=AB;",
          "AllSent:1.0", "RunVersion:1.0", "UseIP:market.example", "Log:OK"});
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], "Pass:1 -*|18 -*");
    std::size_t bar = Sent()[1].find('|');
    ASSERT_NE(bar, std::string::npos);
    std::string refs;
    s->Tables().GetEntity(30)->GetURefStr(refs);
    EXPECT_EQ(Sent()[1].substr(0, bar), "Update:71SetURef:" + refs);
    olbem::StrScrambler scrambler;
    std::string answer;
    scrambler.Decode(platform::ToCp1256(Sent()[1].substr(bar + 1)), answer, 99);
    EXPECT_EQ(answer, "Another sentence agreed with the server, 43.");
}

TEST_F(Session, ReloginWithoutBit1ClosesTheWorkstation) {
    s->Connect(false);
    Feed({"UseIP:market.example", "Log:OK"});
    EXPECT_EQ(port.closed, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Session, ServerRedirectsOnlyToKnownHosts) {
    s->Connect(false);
    Feed({"UseIP:evil.example", "ConnectIP:Main:evil.example", "ConnectIP:nohost"});
    EXPECT_EQ(port.links.size(), 1u);
    EXPECT_EQ(s->GetHost(), "market.example");
    Feed({"LoginServer:login.example", "ConnectIP:Main:login.example"});
    EXPECT_EQ(port.links.size(), 2u);
    EXPECT_EQ(s->GetHost(), "login.example");
    // A fixed address replaces any host the server names.
    s->SetFixedAddress("10.1.1.1");
    Feed({"UseIP:evil.example"});
    EXPECT_EQ(s->GetHost(), "10.1.1.1");
}

TEST_F(Session, RejectedLoginAsksAgainAndTheThreadKeepsTheNewLine) {
    s->Connect(false);
    Feed({"Log:Invalid user ID or password"});
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0], "error Error: Invalid user ID or password");
    ASSERT_TRUE(port.loginAnswer);
    port.loginAnswer(true, {"trader", "better22", true});
    const std::string id = olbem::AppendClientId();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Log:_trader/better22=" + id + " [6.50]|"}));
    // Every reconnect from now on logs on with the corrected password, without "|".
    EXPECT_EQ(port.Link().loginLine, "Log:_trader/better22=" + id + " [6.50]");
}

// The login typed again after a refusal goes out without the capabilities, which the server
// takes only with the first line of a connection; the line each new connection starts with
// still carries them towards the default host.
TEST_F(Session, TheLoginAfterARefusalLeavesOutTheCapabilities) {
    port.capabilities = "Oms,";
    s->Connect(false);
    const std::string id = olbem::AppendClientId();
    EXPECT_EQ(port.Link().loginLine, "Log:_trader/secret1=" + id + " [6.50]{Oms,}");
    for (bool change : {true, false}) {
        SCOPED_TRACE(change ? "with a change of password" : "without");
        Sent().clear();
        Feed({"Log:Invalid user ID or password"});
        ASSERT_TRUE(port.loginAnswer);
        port.loginAnswer(true, {"trader", "better22", change});
        EXPECT_EQ(Sent(), (std::vector<std::string>{"Log:_trader/better22=" + id + " [6.50]" +
                                                    (change ? "|" : "")}));
        EXPECT_EQ(port.Link().loginLine, "Log:_trader/better22=" + id + " [6.50]{Oms,}");
    }
}

// After a refusal the server drops a connection that sends anything but a login: while the
// user is asked again nothing else goes out, the refused login is not sent again by the
// reconnects, and a refusal meanwhile shows nothing new. The accepted login asks for the feed.
TEST_F(Session, ARefusedLoginIsShownOnceAndNothingElseGoesOutUntilOneIsAccepted) {
    ConnectUp();
    ASSERT_EQ(Sent(), (std::vector<std::string>{"Update:65"})); // before the answer came
    Sent().clear();
    Arrive({"Log:Invalid user ID or password"});
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(port.shown, (std::vector<std::string>{"error Error: Invalid user ID or password"}));
    EXPECT_EQ(port.loginQuestions, 1);
    EXPECT_EQ(port.Link().loginLine, "");
    // The connection is lost and made again, then 5 s of silence, then the server says it
    // again: nothing is sent, shown or asked.
    LinkUp(false);
    loop.Advance(olbem::kPumpMs);
    LinkUp(true);
    for (int t = 0; t < 6000; t += 10)
        loop.Advance(olbem::kPumpMs);
    Arrive({"Log:Invalid user ID or password"});
    loop.Advance(olbem::kPumpMs);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.loginQuestions, 1);

    // The new login goes out at once and is the thread's line from now on.
    port.loginAnswer(true, {"trader", "better22", false});
    const std::string id = olbem::AppendClientId();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Log:_trader/better22=" + id + " [6.50]"}));
    EXPECT_EQ(port.Link().loginLine, "Log:_trader/better22=" + id + " [6.50]");
    // Refused again: shown again, asked again.
    Arrive({"Log:Invalid user ID or password"});
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(port.shown.size(), 2u);
    EXPECT_EQ(port.loginQuestions, 2);
    port.loginAnswer(true, {"trader", "secret1", false});
    Sent().clear();
    Arrive({"SK:24680", "Log:OK"});
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71"}));
    for (int t = 0; t < 5020; t += 10)
        loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71", "HB:", "Update:71"}));
}

TEST_F(Session, CancelledLoginDialogStopsTheLink) {
    s->Connect(false);
    Feed({"Log:Refused"});
    port.loginAnswer(false, {});
    EXPECT_TRUE(port.Link().stopped);
    EXPECT_FALSE(s->HasLink());
    EXPECT_EQ(s->SendToServer("x"), 0);
}

TEST_F(Session, PasswordChange) {
    port.settings["AutoLogin"] = "1";
    port.settings["DefaultUserID"] = "trader";
    s->Connect(true);
    Feed({"Log:OK*"});
    ASSERT_TRUE(port.passwordAnswer);
    port.passwordAnswer(true, "newpass9");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Pw:newpass9"}));
    EXPECT_EQ(s->GetPassword(), "newpass9");
    EXPECT_EQ(port.Link().loginLine.find("/newpass9="), 11u);
    EXPECT_NE(port.Link().loginLine.back(), '|');
    // The saved login was renewed, sealed.
    EXPECT_EQ(port.OpenSecret(port.settings["DefaultPassword"]), "newpass9");

    Feed({"Log:OK*"});
    port.passwordAnswer(false, "");
    EXPECT_EQ(Sent().back(), "Pw:");
}

TEST_F(Session, SavedPasswordOnlyWithAutoLogin) {
    port.settings["DefaultPassword"] = "old scrambled";
    s->SaveDefaultLogin();
    EXPECT_EQ(port.settings["DefaultUserID"], "trader");
    EXPECT_EQ(port.settings["DefaultPassword"], "");
    port.settings["AutoLogin"] = "1";
    s->SaveDefaultLogin();
    EXPECT_NE(port.settings["DefaultPassword"], "");
    EXPECT_EQ(port.settings["DefaultPassword"].find("secret1"), std::string::npos);
}

// A password kept only scrambled, by an older version, is read once and then kept sealed; a
// sealed one that no longer opens gives an empty password and the user types it.
TEST_F(Session, AnOldScrambledPasswordIsReadOnceAndSealed) {
    port.settings["AutoLogin"] = "1";
    port.settings["DefaultUserID"] = "saved";
    std::string scrambled;
    olbem::StrScrambler().EncodeTimed(platform::ToCp1256("kept99"), scrambled);
    port.settings["DefaultPassword"] = platform::FromCp1256(scrambled);
    ASSERT_TRUE(s->LoadDefaultLogin());
    EXPECT_EQ(s->GetPassword(), "kept99");
    const std::string rewritten = port.settings["DefaultPassword"];
    EXPECT_EQ(rewritten.rfind("sealed:", 0), 0u) << rewritten;
    EXPECT_EQ(port.OpenSecret(rewritten), "kept99");
    s->SetCredentials("", "");
    ASSERT_TRUE(s->LoadDefaultLogin());
    EXPECT_EQ(s->GetPassword(), "kept99");
    EXPECT_EQ(port.settings["DefaultPassword"], rewritten);
    // Saving again never writes the scrambled form back.
    s->SaveDefaultLogin();
    EXPECT_EQ(port.OpenSecret(port.settings["DefaultPassword"]), "kept99");
}

TEST_F(Session, SavedLoginReadsBack) {
    EXPECT_FALSE(s->LoadDefaultLogin());
    port.settings["AutoLogin"] = "1";
    s->SetCredentials("saved", "kept99");
    s->SaveDefaultLogin();
    s->SetCredentials("", "");
    ASSERT_TRUE(s->LoadDefaultLogin());
    EXPECT_EQ(s->GetUserId(), "saved");
    EXPECT_EQ(s->GetPassword(), "kept99");
    port.settings["AutoLogin"] = "0";
    EXPECT_FALSE(s->LoadDefaultLogin());
}

TEST_F(Session, AnAnswerAfterTheSessionEndedIsDropped) {
    s->Connect(false);
    Feed({"Log:Refused", "Log:OK*"});
    const std::vector<std::string> before = port.Link().posted;
    s.reset();
    port.loginAnswer(true, {"trader", "another1", false});
    port.passwordAnswer(true, "another2");
    EXPECT_EQ(port.Link().posted, before);
}

TEST_F(Session, QuitStopsTheLink) {
    s->Connect(false);
    Feed({"Log:Quit"});
    EXPECT_FALSE(s->HasLink());
}

TEST_F(Session, SetParamCannotTouchTheLoginOrSafetySettings) {
    Feed({"SetParam:NewsHost=news.example", "SetParam:DefaultPassword=x", "SetParam:AutoLogin=1",
          "SetParam:ServerHosts=evil", "SetParam:Props\\Other=1", "SetParam:=v",
          // Names compare without regard to case; '/' is refused as '\' is.
          "SetParam:defaultuserid=mallory", "SetParam:DEFAULTPASSWORD=x", "SetParam:autoLogin=1",
          "SetParam:serverhosts=evil", "SetParam:handshakeSENTENCE=x", "SetParam:Props/Other=1"});
    EXPECT_EQ(port.settings, (std::map<std::string, std::string>{{"NewsHost", "news.example"}}));
}

TEST_F(Session, DispatchTable) {
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {
        {"DispMes:?Are you there|Question", "? Question: Are you there"},
        {"DispMes:xHello", "info System Message: Hello"},
        {"DispMes:!Careful", "! System Message: Careful"},
        {"DispMes:", nullptr},
        {"DispMes:*", nullptr},
    };
    for (const Case& c : cases) {
        port.shown.clear();
        s->OnServerMessage(c.line);
        if (c.shown) {
            ASSERT_EQ(port.shown.size(), 1u) << c.line;
            EXPECT_EQ(port.shown[0], c.shown);
        } else {
            EXPECT_TRUE(port.shown.empty()) << c.line;
        }
    }
    // Case-insensitive commands, exact ones, lines without ':'.
    Feed({"sk:12", "newsymbol:X|1", "NewSymbol:Y|2", "no colon"});
    EXPECT_EQ(s->GetSessionValue(), 12);
    EXPECT_EQ(port.services, (std::vector<std::string>{"NewSymbol|Y|2"}));
}

// Every word that leaves the session, where it goes, and which words keep their exact case.
TEST_F(Session, CommandWordsReachTheirHandlers) {
    struct Case {
        const char* line;
        const char* service; // OnServiceCommand's "command|payload", or nullptr
        const char* reply;   // RouteReply's "id|command|reply", or nullptr
    } cases[] = {
        {"GHols:1", "GHols|1", nullptr},     {"ghols:2", "ghols|2", nullptr},
        {"Msg:m", "Msg|m", nullptr},         {"BrokerStr:b", "BrokerStr|b", nullptr},
        {"PRIVS:p", "PRIVS|p", nullptr},     {"ResetEmail:r", "ResetEmail|r", nullptr},
        {"SyncTR:s", "SyncTR|s", nullptr},   {"StateReq:x", "StateReq|x", nullptr},
        {"statereq:x", nullptr, nullptr},    {"ObjectSend2:o", "ObjectSend2|o", nullptr},
        {"objectsend2:o", nullptr, nullptr}, {"STimes:9", "STimes|9", nullptr},
        {"STimes:", nullptr, nullptr},       {"stimes:9", nullptr, nullptr},
        {"ums:AB|hi", "ums|AB|hi", nullptr}, {"Graph:5|g", nullptr, "5|Graph|g"},
        {"watch:6|w", nullptr, "6|watch|w"}, {"Watch:no bar", nullptr, nullptr},
        {"Query:q", nullptr, nullptr},       {"Ports:p", nullptr, nullptr},
        {"Trace:t", nullptr, nullptr},       {"Unknown:u", nullptr, nullptr},
        {":empty", nullptr, nullptr},
    };
    s->Connect(false);
    for (const Case& c : cases) {
        port.services.clear();
        port.replies.clear();
        s->OnServerMessage(c.line);
        EXPECT_EQ(port.services,
                  c.service ? std::vector<std::string>{c.service} : std::vector<std::string>{})
            << c.line;
        EXPECT_EQ(port.replies,
                  c.reply ? std::vector<std::string>{c.reply} : std::vector<std::string>{})
            << c.line;
        EXPECT_TRUE(port.shown.empty()) << c.line;
    }
    // The words that change the session's own state.
    Feed({"loginserver:login.example", "Reset:", "rm:", "FDef:"});
    EXPECT_EQ(s->GetLoginServer(), "login.example");
    port.lastTradeTime = "x";
    Feed({"RESET:"});
    EXPECT_EQ(port.lastTradeTime, "");
    Feed({"SetParam:NewsHost=a", "setparam:Other=b"});
    EXPECT_EQ(port.settings["NewsHost"], "a");
    EXPECT_EQ(port.settings["Other"], "b");
}

TEST_F(Session, SmallCommandsAndChat) {
    EXPECT_EQ(s->SendToServer("x"), 0); // no link yet
    s->Connect(false);
    s->OnSinkDropped(1001);
    s->OnSendTrades();
    EXPECT_TRUE(s->OnToggleAllTrades());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Unlink?1001|", "SendTrades:", "Pass:1 -*"}));
    Feed({"Ums:A|hi", "Ums:AB|hi"});
    EXPECT_EQ(port.services, (std::vector<std::string>{"Ums|AB|hi"}));
    // With the market-by-price stream on, the all-trades switch is refused.
    port.settings["MarketByPrice"] = "1";
    Feed({"SK:1", "UseIP:market.example", "Log:OK"});
    EXPECT_FALSE(s->CanToggleAllTrades());
    EXPECT_FALSE(s->OnToggleAllTrades());
}

TEST_F(Session, LinkPacketsFitOneFrame) {
    EXPECT_EQ(s->SendLinkPacket("Sink:7", "abc"), 0); // no link yet
    s->Connect(false);
    const std::string header = "Sink:12345|"; // 11 bytes, then the 2-byte length
    const std::size_t most = 32767 - header.size() - 2;
    EXPECT_EQ(s->SendLinkPacket(header, std::string(most, 'x')), static_cast<int>(most));
    EXPECT_EQ(s->SendLinkPacket(header, std::string(most + 1, 'x')), 0);
    EXPECT_EQ(s->SendLinkPacket(header, std::string(65536, 'x')), 0); // no 16-bit wrap
    ASSERT_EQ(Sent().size(), 1u);
    const std::string wire = platform::ToCp1256(Sent()[0]); // the recorded link keeps UTF-8
    EXPECT_EQ(wire.size(), 32767u);
    EXPECT_EQ(wire.substr(0, header.size() + 2), header + "\xF2\x7F");
}

TEST_F(Session, RepliesReachTheirRequestsAndDroppedRequestsAreUnlinked) {
    s->Connect(false);
    const std::string bytes("\x00\xC7\xFF|\x81", 5); // a chunk: any byte
    for (const char* command : {"File", "FileImg", "DataImg", "Sink"})
        s->OnServerMessage(std::string(command) + ":1001|" + bytes);
    s->OnServerMessage(platform::ToCp1256("Watch:1002|\u0627=1"));
    EXPECT_EQ(port.replies, (std::vector<std::string>{"1001|File|" + bytes, "1001|FileImg|" + bytes,
                                                      "1001|DataImg|" + bytes, "1001|Sink|" + bytes,
                                                      "1002|Watch|\u0627=1"}));
    // The main window passes the notice of a request destroyed before it was done.
    s->OnMessage(olbem::WmSinkDropped, 0, 1003);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Unlink?1003|"}));
}

TEST(SpeedIcon, GreenForFastRedForSlow) {
    struct Case {
        int ms;
        std::uint32_t color;
    } cases[] = {{0, 0x00FF00}, {255, 0x00807F}, {600, 0x0000FF}, {-5, 0x00FF00}};
    for (const Case& c : cases)
        EXPECT_EQ(olbem::SpeedIconColor(c.ms), c.color) << c.ms;
}

TEST_F(Session, PumpMovesAtMostAHundredPerTick) {
    s->Connect(false);
    for (int i = 0; i < 250; ++i)
        port.incoming.push_back("Trace:" + std::to_string(i));
    loop.Advance(olbem::kPumpFirstMs);
    EXPECT_EQ(s->GetHandledCount(), 100);
    EXPECT_EQ(s->GetWaitingCount(), 150);
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(s->GetHandledCount(), 200);
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(s->GetHandledCount(), 250);
    EXPECT_EQ(s->GetWaitingCount(), 0);
}

// An idle session wakes only for its watchdog: a tick that finds nothing stops the pump, the
// link's notice starts it at once, and it keeps its period while messages come.
TEST_F(Session, AQuietPumpSleepsUntilTheLinkWakesIt) {
    ConnectUp(); // the link is up
    loop.Advance(olbem::kPumpMs);
    EXPECT_FALSE(s->IsPumpRunning());
    Arrive({"SK:1", "Log:OK"});
    loop.RunPending(); // the notice alone, no time passing
    EXPECT_EQ(s->GetHandledCount(), 2);
    // The tick emptied the list: no period after it.
    EXPECT_FALSE(s->IsPumpRunning());
    EXPECT_EQ(loop.LiveTimers(), 1u); // the watchdog
    // Nothing polls the list now: only a notice brings a message in.
    port.incoming.push_back("Trace:quiet");
    for (int i = 0; i < 5; ++i)
        loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(s->GetHandledCount(), 2);
    loop.PostMessage(s.get(), olbem::WmLinkWake);
    loop.RunPending();
    EXPECT_EQ(s->GetHandledCount(), 3);
    // A burst is taken a hundred a tick, on the pump's period.
    port.incoming.clear();
    for (int i = 0; i < 150; ++i)
        port.incoming.push_back("Trace:" + std::to_string(i));
    loop.PostMessage(s.get(), olbem::WmLinkWake);
    loop.RunPending();
    EXPECT_EQ(s->GetHandledCount(), 103);
    EXPECT_TRUE(s->IsPumpRunning());
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(s->GetHandledCount(), 153);
    EXPECT_FALSE(s->IsPumpRunning());
    // The link going down is shown at once, and coming back asks for the feed again.
    Sent().clear();
    LinkUp(false);
    loop.RunPending();
    EXPECT_FALSE(s->GetIndicator());
    EXPECT_EQ(port.indicator.back(), false);
    loop.Advance(olbem::kPumpMs);
    EXPECT_FALSE(s->IsPumpRunning());
    LinkUp(true);
    loop.RunPending();
    EXPECT_TRUE(s->GetIndicator());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71"})); // server flags 7 from SK
}

// Each wake-up of an idle program costs as much as its work: the pump ticks again only while
// messages wait, and the tick that empties the list is its last.
TEST_F(Session, ThePumpKeepsItsPeriodOnlyWhileMessagesWait) {
    ConnectUp({"SK:1", "Log:OK"});
    ASSERT_FALSE(s->IsPumpRunning());
    struct Case {
        int arriving;
        std::vector<int> handledPerTick; // the notice's tick, then one a period
    } cases[] = {{1, {1}}, {99, {99}}, {100, {100}}, {101, {100, 1}}, {250, {100, 100, 50}}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (int i = 0; i < c.arriving; ++i)
            lines.push_back("Trace:" + std::to_string(i));
        {
            std::lock_guard guard(port.incomingLock);
            port.incoming.insert(port.incoming.end(), lines.begin(), lines.end());
        }
        loop.PostMessage(s.get(), olbem::WmLinkWake);
        const long before = s->GetHandledCount();
        long expected = before;
        for (std::size_t tick = 0; tick < c.handledPerTick.size(); ++tick) {
            if (tick == 0)
                loop.RunPending(); // the notice ticks at once
            else
                loop.Advance(olbem::kPumpMs);
            expected += c.handledPerTick[tick];
            EXPECT_EQ(s->GetHandledCount(), expected) << c.arriving << " tick " << tick;
            EXPECT_EQ(s->IsPumpRunning(), tick + 1 < c.handledPerTick.size())
                << c.arriving << " tick " << tick;
        }
        EXPECT_EQ(s->GetWaitingCount(), 0) << c.arriving;
        EXPECT_EQ(loop.LiveTimers(), 1u) << c.arriving; // the watchdog alone
        // Quiet afterwards: periods pass, nothing ticks.
        loop.Advance(olbem::kPumpMs * 5);
        EXPECT_EQ(s->GetHandledCount(), expected) << c.arriving;
    }
}

// At start the frame's creation keeps the loop busy while the link connects and the server
// answers the login. The link's notices, handled when the loop runs, tick the pump at once,
// though its first period has not run out: the answer already in the list is handled first,
// so the feed request follows the login answer, and it leaves before any timer fires.
TEST_F(Session, TheLinkComingUpTicksThePumpAtOnceAfterTheLoginAnswer) {
    s->Connect(false);
    ASSERT_TRUE(s->IsPumpRunning());
    // What the link thread posts meanwhile: the change of state, then the answer.
    port.Link().connected = true;
    loop.PostMessage(s.get(), olbem::WmLinkWake);
    loop.PostMessage(s.get(), olbem::WmLinkState, olbem::LinkConnected);
    {
        std::lock_guard guard(port.incomingLock);
        for (const char* l : {"SK:24680", "Log:OK", "RepName:Loopback"})
            port.incoming.push_back(l);
    }
    loop.RunPending(); // no time passing
    EXPECT_TRUE(s->GetIndicator());
    EXPECT_EQ(s->GetHandledCount(), 3);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71"}));
    // The pump's own period sends nothing more.
    loop.Advance(olbem::kPumpFirstMs);
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent().size(), 1u);
}

// After the feed request the pump waits for the answer, not for its period: the first message
// of the initial load is handled the moment it arrives, a hundred a tick as ever. A link lost
// while the pump's period runs is shown at once too.
TEST_F(Session, TheFeedRequestsAnswerIsHandledTheMomentItArrives) {
    ConnectUp({"SK:24680", "Log:OK"});
    ASSERT_EQ(Sent(), (std::vector<std::string>{"Update:71"}));
    EXPECT_FALSE(s->IsPumpRunning());
    std::vector<std::string> load;
    for (int i = 0; i < 150; ++i)
        load.push_back("Trace:" + std::to_string(i));
    {
        std::lock_guard guard(port.incomingLock);
        port.incoming.insert(port.incoming.end(), load.begin(), load.end());
    }
    loop.PostMessage(s.get(), olbem::WmLinkWake);
    loop.RunPending();
    EXPECT_EQ(s->GetHandledCount(), 102);
    EXPECT_EQ(s->GetWaitingCount(), 50);
    EXPECT_TRUE(s->IsPumpRunning());
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(s->GetHandledCount(), 152);
    EXPECT_FALSE(s->IsPumpRunning()); // the list is empty: the next message wakes it
    LinkUp(false);
    loop.RunPending();
    EXPECT_FALSE(s->GetIndicator());
    EXPECT_EQ(port.indicator.back(), false);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST(IncomingHandOver, TakesAtMostTheAskedNumberInOrder) {
    struct Case {
        int queued, max, taken, left;
    } cases[] = {{101, 100, 100, 1}, {100, 100, 100, 0}, {5, 100, 5, 0}, {3, 0, 0, 3}};
    for (const Case& c : cases) {
        std::deque<std::string> incoming;
        std::mutex lock;
        for (int i = 0; i < c.queued; ++i)
            incoming.push_back(std::to_string(i));
        std::vector<std::string> out;
        int left = olbem::TakeIncomingFrom(incoming, lock, c.max,
                                           [&](std::string&& m) { out.push_back(std::move(m)); });
        EXPECT_EQ(left, c.left) << c.queued << " " << c.max;
        ASSERT_EQ(static_cast<int>(out.size()), c.taken) << c.queued << " " << c.max;
        for (int i = 0; i < c.taken; ++i)
            EXPECT_EQ(out[static_cast<std::size_t>(i)], std::to_string(i));
        ASSERT_EQ(static_cast<int>(incoming.size()), c.left);
        if (c.left > 0) {
            EXPECT_EQ(incoming.front(), std::to_string(c.taken)); // the next one stays first
        }
    }
}

TEST_F(Session, SilenceSendsAHeartbeatThenTheFeedRequest) {
    ConnectUp({"SK:1", "Log:OK"});
    ASSERT_EQ(Sent(), (std::vector<std::string>{"Update:71"}));
    // 5 s of silence, one pump period at a time.
    for (int t = 0; t < 4990; t += 10)
        loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent().size(), 1u);
    loop.Advance(olbem::kPumpMs);
    loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Update:71", "HB:", "Update:71"}));
    // Every further 5 s of silence does it again.
    for (int t = 0; t < 5000; t += 10)
        loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"Update:71", "HB:", "Update:71", "HB:", "Update:71"}));
    // A message keeps the watchdog quiet.
    for (int t = 0; t < 4000; t += 10)
        loop.Advance(olbem::kPumpMs);
    Arrive({"Trace:x"});
    for (int t = 0; t < 4000; t += 10)
        loop.Advance(olbem::kPumpMs);
    EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(Session, AServerThatAcceptsAndNeverAnswersGetsAHeartbeat) {
    ConnectUp();
    for (int t = 0; t < 5100; t += 10)
        loop.Advance(olbem::kPumpMs);
    const std::vector<std::string> sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "HB:"), sent.end());
}

TEST_F(Session, IndicatorCountdownTurnsOffOnceAfterSixtySeconds) {
    ConnectUp();
    EXPECT_TRUE(s->GetIndicator());
    for (int i = 0; i < 59; ++i)
        s->CountDownIndicator();
    EXPECT_TRUE(s->GetIndicator());
    s->CountDownIndicator();
    EXPECT_FALSE(s->GetIndicator());
    loop.Advance(olbem::kPumpMs); // on again, with the feed request
    EXPECT_TRUE(s->GetIndicator());
    EXPECT_EQ(Sent().size(), 2u);
    for (int i = 0; i < 100; ++i)
        s->CountDownIndicator();
    EXPECT_TRUE(s->GetIndicator());
}

TEST_F(Session, RepeatedConnectFailuresSwitchToTheLoginServerAndBack) {
    s->Connect(false);
    s->OnLinkState(olbem::LinkConnectFailed); // no session value yet
    EXPECT_EQ(port.links.size(), 1u);
    Feed({"SK:3", "RepName:R2", "LoginServer:login.example"});
    s->OnLinkState(olbem::LinkConnectFailed);
    ASSERT_EQ(port.links.size(), 2u);
    EXPECT_TRUE(s->InRedirectMode());
    EXPECT_EQ(port.Link().config.host, "login.example");
    EXPECT_EQ(port.Link().loginLine, "Redirect:R2|1");
    EXPECT_EQ(s->GetReloginFlag(), 2);
    s->OnLinkState(olbem::LinkConnectFailed);
    ASSERT_EQ(port.links.size(), 3u);
    EXPECT_FALSE(s->InRedirectMode());
    EXPECT_EQ(port.Link().config.host, "market.example");
    s->OnLinkState(olbem::LinkLost);
    EXPECT_EQ(s->GetDisconnections(), 1);

    FakePort p2;
    MarketSession other(p2, loop);
    other.Connect(false);
    other.OnServerMessage("SK:3");
    other.OnServerMessage("LoginServer:Nowhere");
    other.OnLinkState(olbem::LinkConnectFailed);
    EXPECT_EQ(p2.links.size(), 1u);
}

} // namespace
