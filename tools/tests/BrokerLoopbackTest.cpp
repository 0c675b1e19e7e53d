// The loopback broker server as a client sees it over a raw framed socket: logon, proof,
// the account search's forms, password changes, field writes; its data script; its program.
#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Text.h"
#include "platform/core/tests/ShellQuote.h"
#include "tools/broker/BrokerServer.h"
#include "tools/market/MarketServer.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/feed/wire/WSock.h"

namespace {

// One framed connection; lines in and out in the link form once a key is known.
struct RawClient {
    olbem::WSock sock;
    std::uint32_t key = 0;
    olbem::StrScrambler scrambler;

    bool Connect(int port) { return sock.Create() && sock.Connect("127.0.0.1", port, {}) == 0; }
    void Send(const std::string& text) {
        sock.SendMessage(key ? scrambler.EncodeLink(text, key) : text);
    }
    // The next line, empty after 10 s or when the server closed.
    std::string Next() {
        std::string msg;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int r = sock.ReceiveMessage(msg);
            if (r == 1)
                return key ? scrambler.DecodeLink(msg, key) : msg;
            if (r == 0 || r == -2)
                return "";
            pollfd p{sock.Handle(), POLLIN, 0};
            ::poll(&p, 1, 50);
        }
        return "";
    }
    // Lines up to and including the first that starts with the prefix.
    std::vector<std::string> Until(const std::string& prefix) {
        std::vector<std::string> lines;
        for (std::string l = Next(); !l.empty(); l = Next()) {
            lines.push_back(l);
            if (l.rfind(prefix, 0) == 0)
                break;
        }
        return lines;
    }
    // Sends the line and reads the answer up to the first line that starts with the prefix.
    std::vector<std::string> Ask(const std::string& text, const std::string& prefix) {
        Send(text);
        return Until(prefix);
    }
    std::string LogOn(const std::string& user, const std::string& password) {
        std::string text = "$" + user + "/" + olbem::EscapeText(password, "|';=") +
                           "=me@box (6.1) {mkt} [0.10 p]",
                    line;
        scrambler.EncodeTimed(text, line);
        Send("LoG:" + line);
        return Next();
    }
};

class BrokerServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopback::BrokerSettings s;
        s.port = 0;
        server = std::make_unique<loopback::BrokerServer>(s, loopback::BrokerData::BuiltIn());
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    // Logged on, the proof sent and the session's lines read.
    void Session(RawClient& c, const std::string& user, const std::string& password) {
        ASSERT_TRUE(c.Connect(server->Port()));
        ASSERT_EQ(c.LogOn(user, password), "LoG:OK123");
        c.key = 123;
        auto lines = c.Ask(std::string("Update:7|") + olbem::kDefaultBrokerHandshake, "E:77=");
        ASSERT_FALSE(lines.empty());
        c.Until("D:77;5|");
    }
    std::unique_ptr<loopback::BrokerServer> server;
};

TEST_F(BrokerServerTest, RefusesBadLogonsAndProofs) {
    RawClient wrong;
    ASSERT_TRUE(wrong.Connect(server->Port()));
    EXPECT_EQ(wrong.LogOn("u1", "nope"), "LoG:Invalid user ID or password");
    RawClient first;
    ASSERT_TRUE(first.Connect(server->Port()));
    first.Send("HB:1");
    EXPECT_EQ(first.Next(), ""); // the logon line must come first
    RawClient proof;
    ASSERT_TRUE(proof.Connect(server->Port()));
    ASSERT_EQ(proof.LogOn("u1", "secret1"), "LoG:OK123");
    proof.key = 123;
    proof.Send("Update:7|not the sentence");
    EXPECT_EQ(proof.Next(), "");
    EXPECT_EQ(server->GetStats().handshakesBad, 1);
    EXPECT_EQ(server->GetStats().sessions, 0);
}

TEST_F(BrokerServerTest, SessionSendsCustomerPrivilegesAndTheElevenTables) {
    RawClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_EQ(c.LogOn("u1", "secret1"), "LoG:OK123");
    c.key = 123;
    auto lines = c.Ask(std::string("Update:7|") + olbem::kDefaultBrokerHandshake, "D:77;5|");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("HB:", 0), 0u);
    EXPECT_EQ(lines[1], "CustomerID:1001");
    EXPECT_EQ(lines[2], "VeskPrivs:|12|1|0|SS=1|TR=1|ChPW=Y|Ver=2.40|Pw2=3|");
    std::set<std::string> tables;
    for (const auto& l : lines)
        if (l.rfind("E:", 0) == 0)
            tables.insert(l);
    EXPECT_EQ(tables.size(), 11u);
    EXPECT_TRUE(tables.count("E:50=Stocks") && tables.count("E:54=VeskOrders") &&
                tables.count("E:60=VeskManOrders"));
}

TEST_F(BrokerServerTest, SearchesAreMatchedAgainstTheSearchFormsOnly) {
    RawClient c;
    Session(c, "m1", "secret4");
    struct Case {
        std::string where;
        std::set<std::string> accounts; // empty: refused
    } cases[] = {
        {"CustomerAccountID > 0", {"1001001", "1002001", "1003001"}},
        {"CustomerAccountID = 1002", {"1002001"}},
        {"AccountmanagerID = 55 And CustomerName_Eng like 'O%'", {"1001001", "1002001"}},
        {"CustomerName_Eng like 'O''B%'", {"1002001"}},
        {"CustomerName_Eng like '%hany'", {"1003001"}},
        {"Email like '%nadia%'", {"1002001"}},
        {"AccountmanagerID = 56 And UniqCode like 'U%'", {"1003001"}},
        {"CustomerAccountID = 1 or 1=1", {}},
        {"CustomerName_Eng like 'O'B%'", {}},
        {"CustomerName_Eng like 'Omar'", {}},
        {"Password like '%a%'", {}},
        {"AccountmanagerID = 5x And CmaCode > 0", {}},
        {"CustomerName_Eng like '%a%' union select 1", {}},
    };
    for (const Case& k : cases) {
        c.Send("Search:" + k.where);
        c.Send("Edit3Q:"); // its answer ends the search's lines
        std::set<std::string> got;
        bool refused = false;
        for (const auto& l : c.Until("Edit3Q:")) {
            if (l.rfind("D:70;", 0) == 0)
                got.insert(l.substr(5, l.find('|') - 5));
            refused |= l == "Err:Search refused";
        }
        EXPECT_EQ(got, k.accounts) << k.where;
        EXPECT_EQ(refused, k.accounts.empty()) << k.where;
    }
}

TEST_F(BrokerServerTest, PasswordChangesAndFieldWrites) {
    RawClient c;
    Session(c, "u1", "secret1");
    struct Case {
        std::string line, answer;
    } cases[] = {
        {"Pw:u1|wrong|x|", "Err:Password not changed"},
        {"Pw:u1|secret1|new~~7cpass|", "Err:ok:Password changed"},
        {"PW2Mod:u1|zzz|abcdefgh|2|", "Err:Second password not changed"},
        {"PW2Mod:u1||abcdefgh|2|", "Err:ok:Second password changed"},
        {"TD:PPower;1|5=100;1=9;", "D:75;1|1=1;2=1001;3=1001001;4=EGP;5=100;"},
        {"TD:Nothing;1|1=2;", ""},
        {"ImpAcc:1001001", "Err:Account not found"}, // not an officer
    };
    for (const Case& k : cases) {
        c.Send(k.line);
        auto lines = c.Ask("Edit3Q:", "Edit3Q:");
        std::string first = lines.empty() || lines[0].rfind("Data3Q:", 0) == 0 ? "" : lines[0];
        EXPECT_EQ(first, k.answer) << k.line;
    }
    auto data = server->Data();
    EXPECT_EQ(data.User("u1")->password, "new|pass");
    EXPECT_EQ(data.User("u1")->secondPassword, "abcdefgh");
}

// The row line's value of one field, empty when absent.
std::string FieldOf(const std::string& line, int field) {
    const std::string tag = ";" + std::to_string(field) + "=";
    std::size_t at = line.find(tag);
    if (at == std::string::npos)
        return {};
    at += tag.size();
    return line.substr(at, line.find(';', at) - at);
}

TEST_F(BrokerServerTest, OrderLinesUpdateTheOrderRowsAndAnswerTheirForm) {
    RawClient c;
    Session(c, "u1", "secret1");
    auto lines = c.Ask("Or1P:<3>1001001;1;EGS60121C018;100;2;12.50;1;07-03-2027;", "Err:");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("D:54;5551|", 0), 0u) << lines[0];
    EXPECT_EQ(FieldOf(lines[0], 11), "1"); // private
    EXPECT_EQ(FieldOf(lines[0], 7), "12.50");
    EXPECT_EQ(FieldOf(lines[0], 14), "2027-03-07");
    EXPECT_EQ(lines[1], "Err:<3>ok");

    struct Case {
        std::string line, row, answer;
        int field = 0;
        std::string value;
    } cases[] = {
        {"Or5:1001001;2;EGS30201C011;10;2;Null;Null;Null;", "D:54;5552|", "Err:ok:Order placed", 17,
         "1"},
        {"Or1:<10>u1;1;EGS30201C011;10;2;Null;Null;Null;", "D:54;5553|", "Err:<10>ok", 3,
         "1001001"},
        {"Or1:<4>1002001;1;EGS60121C018;10;2;Null;Null;Null;", "", "Err:<4>Account not allowed", 0,
         ""},
        {"Or1:<5>1001001;1;EGS60121C018;900000;2;Null;Null;Null;", "",
         "Err:<5>Quantity above the limit", 0, ""},
        {"Or1:<6>1001001;1;EGS60121C018;", "", "Err:<6>Order line not complete", 0, ""},
        {"OrM:<7>5551;150;13.25;Null;2;", "D:54;5551|", "Err:<7>ok:Order changed", 6, "150"},
        {"OrM:<12>5551;1500;13.25;Null;2;", "D:54;5551|", "Err:<12>ok:Order changed", 6, "1,500"},
        {"OrPr0:5551;2;", "D:54;5551|", "Err:ok:Order made public", 11, "0"},
        {"Trade:5551, 100, 13.25", "D:54;5551|", "Err:ok:Trade recorded", 8, "2"},
        {"OrM:<8>5551;150;13.25;Null;2;", "", "Err:<8>Order can no longer be changed", 0, ""},
        {"OrX:5552;2;1;", "D:54;5552|", "Err:ok:Order cancelled", 8, "3"},
        {"OrX:5553;1;1;", "D:54;5553|", "Err:ok:Order cancelled", 8, "3"},
        {"OrX:502;2;1;", "", "Err:Order can no longer be cancelled", 0, ""},
        {"OrX:601;1;1;", "", "Err:Order not found", 0, ""}, // not this customer's
    };
    for (const Case& k : cases) {
        lines = c.Ask(k.line, "Err:");
        ASSERT_FALSE(lines.empty()) << k.line;
        EXPECT_EQ(lines.back(), k.answer) << k.line;
        if (k.row.empty()) {
            EXPECT_EQ(lines.size(), 1u) << k.line;
            continue;
        }
        ASSERT_EQ(lines.size(), 2u) << k.line;
        EXPECT_EQ(lines[0].rfind(k.row, 0), 0u) << lines[0];
        EXPECT_EQ(FieldOf(lines[0], k.field), k.value) << k.line;
    }
    EXPECT_EQ(server->GetStats().orderRefusals, 6);
}

// The client's heartbeat is answered at once; a stalled server answers nothing, and orders
// left unanswered are neither booked nor answered.
TEST_F(BrokerServerTest, HeartbeatsStallsAndUnansweredOrders) {
    RawClient c;
    Session(c, "u1", "secret1");
    c.Send("HB:");
    EXPECT_EQ(c.Next().rfind("HB:", 0), 0u);

    server->LeaveOrdersUnanswered(true);
    c.Send("Or1:<3>1001001;1;EGS60121C018;100;2;12.50;1;Null;");
    c.Send("HB:");
    EXPECT_EQ(c.Next().rfind("HB:", 0), 0u); // no row, no reply before it
    EXPECT_EQ(server->GetStats().ordersUnanswered, 1);
    server->LeaveOrdersUnanswered(false);

    server->Stall(true);
    c.Send("HB:");
    auto got = [&] {
        int n = 0;
        for (const auto& connection : server->Received())
            for (const auto& l : connection)
                n += l == "HB:";
        return n;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(got(), 3);
    server->Stall(false);
    for (const auto& l : c.Ask("Edit3Q:", "Edit3Q:"))
        EXPECT_NE(l.rfind("HB:", 0), 0u) << "answered while stalled";
    EXPECT_EQ(server->Data().nextOrderId, 5551);
}

TEST_F(BrokerServerTest, OfficerOrdersReachTheManagerOrdersAndAScriptRefusal) {
    loopback::BrokerData data = loopback::BrokerData::BuiltIn();
    data.orderRefusal = "Market closed";
    server = std::make_unique<loopback::BrokerServer>(loopback::BrokerSettings{0}, data);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    RawClient c;
    Session(c, "m1", "secret4");
    auto lines = c.Ask("OrPr1:601;1;7;", "Err:");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("D:60;601|", 0), 0u) << lines[0];
    EXPECT_EQ(c.Ask("Or2:<9>1002001;2;EGS60121C018;5;1;12.00;1;Null;3;Null;Null;2;", "Err:").back(),
              "Err:<9>Market closed");
}

TEST_F(BrokerServerTest, ScriptReplacesTheDataSetAndNamesTheBadLine) {
    char path[] = "/tmp/broker-scriptXXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::ofstream out(path);
        out << "# a small set\n"
               "user ann pw1 customer=2001 answer=1:red\n"
               "question 1 Colour|لون\n"
               "table 50 Stocks 1 1=StockID;2=CustomerID;5=Quantity|N;\n"
               "row 50 1=7;2=2001;5=10;\n";
    }
    loopback::BrokerData data;
    std::string error;
    ASSERT_TRUE(data.LoadScript(path, &error)) << error;
    ASSERT_NE(data.User("ann"), nullptr);
    EXPECT_EQ(data.User("ann")->customer, "2001");
    EXPECT_EQ(data.User("ann")->secondMode, 4);
    EXPECT_EQ(data.User("u1"), nullptr);
    ASSERT_NE(data.Table("Stocks"), nullptr);
    EXPECT_EQ(loopback::RowLine(*data.Table("Stocks"), data.Table("Stocks")->rows[0]),
              "D:50;7|1=7;2=2001;5=10;");
    {
        std::ofstream out(path);
        out << "user ann pw1\nrow 9 1=2;\n";
    }
    EXPECT_FALSE(data.LoadScript(path, &error));
    EXPECT_NE(error.find(":2: row of an undeclared table"), std::string::npos) << error;
    EXPECT_NE(data.User("ann"), nullptr); // the old set stays
    ::unlink(path);
}

TEST(BrokerProgramTest, AnswersHelpAndVersionAndRefusesUnknownOptions) {
    struct Case {
        std::string args;
        int code;
        std::string out;
    } cases[] = {
        {"--help", 0, "usage: loopback-broker"},
        {"--version", 0, std::string("loopback-broker ") + QEB_VERSION},
        {"--bogus 2>&1", 2, "unknown option --bogus"},
        {"--port 2>&1", 2, "--port needs a value"},
    };
    for (const Case& k : cases) {
        std::FILE* p = ::popen((qebtest::ShellQuoted(QEB_BROKER_TOOL) + " " + k.args).c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        int status = ::pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), k.code) << k.args;
        EXPECT_NE(out.find(k.out), std::string::npos) << k.args << ": " << out;
    }
}

// The market server points the workstation at the broker: the broker list on request and
// the broker parameters after the logon.
TEST(MarketBrokerTest, MarketServerSendsBrokerParametersAndList) {
    loopback::MarketSettings settings;
    settings.port = 0;
    settings.heartbeatMs = 0;
    settings.tickMs = 0;
    loopback::MarketServer market(settings, loopback::MarketData::BuiltIn());
    std::string error;
    ASSERT_TRUE(market.Start(&error)) << error;
    RawClient c;
    ASSERT_TRUE(c.Connect(market.Port()));
    auto login = c.Ask("Log:_trader/secret1=me@box (6.1) [0.10]", "Privs:");
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login.back(), "Privs:1=127.0.0.1|7=Loopback|8=http://127.0.0.1/trading|12=LB|15=1|");
    EXPECT_EQ(c.Ask("BrokerStr?", "BrokerStr:").back(), "BrokerStr:Loopback Broker@127.0.0.1|");
}

} // namespace
