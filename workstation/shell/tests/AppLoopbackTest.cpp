// The application object behind a frame's session port against the loopback market server:
// the server's parameters, session times, holidays, broker list and new symbols, and the
// group sets its tables call for, all reaching the application through the dispatcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/XRset.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/records/WRset.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/views/TDaoDatabase.h"

namespace olbem {
namespace {

// The main frame's side of the port as far as the application goes.
struct AppPort : AppTestPort {
    using AppTestPort::AppTestPort;
    std::vector<std::string> shown;
    std::vector<std::string> tradeTimes;

    void ShowLastTradeTime(const std::string& text) override { tradeTimes.push_back(text); }
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
        shown.push_back(caption + ": " + text);
    }
    void AskLogin(std::function<void(bool, LoginAnswer)>) override { shown.push_back("login"); }
    void AskNewPassword(const std::string&, int, int,
                        std::function<void(bool, std::string)>) override {
        shown.push_back("password");
    }
};

class AppLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        std::filesystem::path prog;
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(prog));
        // An offset no machine's zone gives by chance beside the session's own default of 2.
        AppSettings().SetSetting("TimeZone", "7");
        m_app = std::make_unique<COlbemApp>(std::string(), prog);
        m_app->GetServices().message = [this](const std::string& m) { m_messages.push_back(m); };
        // The test port stands in for the frame: no window to create or maximise.
        ServeFromTestPort(*m_app, m_loop, m_port);
        ASSERT_TRUE(m_app->InitInstance()) << (m_messages.empty() ? "" : m_messages[0]);
        ASSERT_NO_FATAL_FAILURE(ConnectToQuietMarket(m_loop, *m_port, m_server));
    }
    void TearDown() override {
        StopTestApp(m_app, m_port, m_server);
        AppSettings().SetSetting("TimeZone", "*");
    }
    template <class F> bool Pump(F done) { return loopbacktest::PumpUntil(m_loop, done); }
    // Sends the lines and waits until the session has handled them.
    void Send(const std::vector<std::string>& lines) {
        BroadcastAndWait(m_loop, *m_server, *m_port, lines);
    }

    test::RootProfiles m_profiles; // those the application saves go with the test
    platform::ManualLoop m_loop;
    std::unique_ptr<COlbemApp> m_app;
    std::unique_ptr<AppPort> m_port;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::vector<std::string> m_messages;
};

TEST_F(AppLoopbackTest, TheServersReferenceCommandsReachTheApplication) {
    // The initial load's holidays of market 1 fill the default calendar.
    EXPECT_FALSE(m_app->Tables().DefaultHolidays().empty());
    EXPECT_EQ(m_port->Session().Tables().GetGroupSet("Connections"), nullptr);

    Send({"Privs:1=broker.local:9100|4=1|16=Graph.V40|9=Ready", "STimes:09:30|14:00||15:10",
          "BrokerStr:Alpha;Beta", "GHols:20990101;"});
    std::string v;
    EXPECT_TRUE(m_app->GetParam(4, v));
    EXPECT_TRUE(m_app->HasAdminRights());
    EXPECT_EQ(m_app->GetMetaStockQuota(), 40);
    EXPECT_EQ(m_app->BrokerText(), "broker.local:9100");
    EXPECT_FALSE(m_app->GetParam(9, v)); // not followed by '|'
    const auto& s = m_app->Tables().Sessions();
    EXPECT_EQ(s[0].open.hour * 100 + s[0].open.minute, 930);
    EXPECT_EQ(s[0].close.hour * 100 + s[0].close.minute, 1400);
    EXPECT_EQ(s[1].open.hour * 100 + s[1].open.minute, 1030);
    EXPECT_EQ(s[1].close.hour * 100 + s[1].close.minute, 1510);
    EXPECT_EQ(m_app->BrokerList(), "Alpha;Beta");
    // The default calendar was filled by the initial load's text: a second one changes nothing.
    EXPECT_EQ(m_app->Tables().DefaultHolidays().count(PackDate(platform::OleDate(2099, 1, 1))), 0u);
    EXPECT_TRUE(m_port->shown.empty());
}

TEST_F(AppLoopbackTest, ANewSymbolIsFoundInTheLocalDatabaseAfterwards) {
    // The wire carries the Arabic name in the code page.
    Send({"NewSymbol:XNEW00000001|0=XNW;1=XNEW00000001;2=New Listing Co;3=XNW.CA;4=2;5=" +
          platform::ToCp1256("\xD8\xB4\xD8\xB1\xD9\x83\xD8\xA9") + ";6=0;7=EGP;8=1;"});
    std::string name;
    EXPECT_EQ(m_app->Tables().LookupSymbolName("XNEW00000001", name, platform::Language::English),
              1);
    EXPECT_EQ(name, "New Listing Co");

    std::string sql =
        "Select Eng_Name, Arb_Name, currency from Symbolinfo where isin = 'XNEW00000001'";
    auto rs = m_app->LocalDatabase()->OpenRS(sql, 0, 0);
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->IsEOF());
    std::string eng, arb, currency;
    rs->GetFieldValue(0, eng);
    rs->GetFieldValue(1, arb);
    rs->GetFieldValue(2, currency);
    EXPECT_EQ(eng, "New Listing Co");
    EXPECT_EQ(arb, "\xD8\xB4\xD8\xB1\xD9\x83\xD8\xA9");
    EXPECT_EQ(currency, "EGP");
    rs->Close();

    // Without a key before the bar nothing is written.
    const int count = m_app->Tables().Table("SymbolInfo")->Set().GetCount();
    Send({"NewSymbol:|0=BAD;1=BAD;", "NewSymbol:NOBAR"});
    EXPECT_EQ(m_app->Tables().Table("SymbolInfo")->Set().GetCount(), count);
}

TEST_F(AppLoopbackTest, GroupSetsOfTheServersTablesBelongToTheApplication) {
    Send({"E:15=Constants", "T:15;1=ID|N;2=Connections|N;3=Max_cc|N;4=Min_cc|N;",
          "D:15;1|1=1;2=30;3=0;4=0;", "D:15;2|1=2;2=12;3=0;4=0;", "E:70=VeskOrderTmp2",
          "T:70;1=ID|N;2=Officer_ID;3=Alias;4=State;5=Symbol_ID;",
          "D:70;1|1=1;2=7;3=desk;4=R;5=EGS60121C018;", "D:70;2|1=2;2=7;3=desk;4=R;5=EGS60121C018;",
          "D:70;3|1=3;2=8;3=back;4=X;5=EGS60121C018;"});
    ASSERT_EQ(m_app->GroupSets().size(), 2u);
    kelmora::GRset* connections = m_app->GroupSets()[0].get();
    kelmora::GRset* logged = m_app->GroupSets()[1].get();
    EXPECT_EQ(kelmora::WRset::GetEntity("Connections"), connections);
    EXPECT_EQ(kelmora::WRset::GetEntity("OffLogged"), logged);
    EXPECT_EQ(m_port->Session().Tables().GetGroupSet("connections"), connections);
    EXPECT_EQ(m_port->Session().Tables().GetGroupSet("OffLogged"), logged);

    // A column of the first (here the only) group.
    auto text = [](kelmora::GRset* g, int, const char* column) {
        std::string v;
        kelmora::Position pos = g->GetStartPosition();
        if (kelmora::WRecord* rec = g->GetNextRecord(pos))
            g->GetData(rec, g->GetColumnSeq(column), v);
        return v;
    };
    ASSERT_EQ(connections->GetCount(), 1);
    EXPECT_EQ(std::atof(text(connections, 0, "Count").c_str()), 2);
    EXPECT_EQ(std::atof(text(connections, 0, "Connections").c_str()), 42);
    ASSERT_EQ(logged->GetCount(), 1); // only state 'R'
    EXPECT_EQ(std::atof(text(logged, 0, "Count").c_str()), 2);
    EXPECT_EQ(m_app->Tables().TableIds().count("OFFLOGGED"), 0u); // the frame's table-id map

    // Declared again: made once per session, still the application's.
    Send({"E:15=Constants", "T:15;1=ID|N;2=Connections|N;"});
    EXPECT_EQ(m_app->GroupSets().size(), 2u);

    m_port.reset(); // the frame goes first, the sets stay until the end of the run
    EXPECT_EQ(m_app->GroupSets().size(), 2u);
    m_app->ExitInstance();
    EXPECT_TRUE(m_app->GroupSets().empty());
    EXPECT_EQ(kelmora::WRset::GetEntity("Connections"), nullptr);
}

TEST_F(AppLoopbackTest, TradeTimesShowInTheApplicationsTimeZone) {
    ASSERT_EQ(m_app->TimeZoneOffset(), 7);
    auto gmtHour = [] {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        return tm.tm_hour;
    };
    const int before = gmtHour();
    m_server->Tick();
    ASSERT_TRUE(Pump([&] { return !m_port->tradeTimes.empty(); }));
    const int after = gmtHour();
    const int shown = std::atoi(m_port->tradeTimes.back().c_str());
    EXPECT_TRUE(shown == before + 7 || shown == after + 7) << m_port->tradeTimes.back();
}

} // namespace
} // namespace olbem
