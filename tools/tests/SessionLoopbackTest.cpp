// The market session against the loopback server: the login and the lines sent, redirect
// switching, reconnect and re-login; and the loopback feed replayed into the market tables,
// checked against golden table dumps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/session/MemSum.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/tests/TableDump.h"

#ifndef QEB_TOOLS_TESTS_DIR
#error QEB_TOOLS_TESTS_DIR must name tools/tests
#endif

namespace {

using olbem::MarketSession;

// The fixed start time keeps the replay's dump independent of the clock. Tick n is stamped kNoon +
// 60 * (n + 1), so the eight ticks of a replay run from 10:01 to 10:08 GMT.
constexpr std::time_t kNoon = 1797588000; // 2026-12-18 10:00:00 GMT

// The fake port with a real link thread over its own incoming list.
struct LivePort : feedtest::FakePort {
    // Filled through the link and drained by TakeIncoming, so both sides get this list together
    // with the same lock.
    std::deque<std::string> wire;
    std::mutex lock;
    // Null until SetUp fills them in. MakeLink hands both to the link, so they must be set before
    // a test calls Connect.
    platform::EventLoop* loop = nullptr;
    platform::MessageTarget* owner = nullptr;
    // The tests poll this count to learn that a login has gone through. It grows by one per
    // callback, so a test with several logins waits for 1, then 2, then 3.
    int allSent = 0;
    // The base class is called for its record only and its link is dropped; the session gets the
    // link that works over wire.
    std::unique_ptr<olbem::MarketLink> MakeLink(const olbem::LinkConfig& config) override {
        FakePort::MakeLink(config); // records the configuration
        return olbem::MakeListsenerLink(config, &wire, &lock, loop, owner);
    }
    int TakeIncoming(int max, std::function<void(std::string&&)> out) override {
        return olbem::TakeIncomingFrom(wire, lock, max, out);
    }
    void OnAllSent(bool) override { ++allSent; }
};

// The session holds on to port and loop, so they are declared before it and outlive it. Each test
// starts with a running server and an unconnected session, which leaves room to change
// credentials, mode or server before Connect.
struct Live : ::testing::Test {
    platform::ManualLoop loop;
    LivePort port;
    std::unique_ptr<loopback::MarketServer> server;
    std::unique_ptr<MarketSession> s;

    // The order matters: StartServer fills the server pointer that PointAt dereferences, and the
    // port can only learn its owner once the session exists, although the session's constructor
    // already needs the port.
    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        loopback::MarketSettings settings = loopbacktest::QuietSettings();
        settings.users = {{"trader", "secret1"}};
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(settings, server));
        s = std::make_unique<MarketSession>(port, loop);
        port.loop = &loop;
        port.owner = s.get();
        loopbacktest::PointAt(*s, *server);
    }
    // The session goes first, while the server, port and loop it works with still exist; the
    // current loop is cleared last.
    void TearDown() override {
        s.reset();
        server->Stop();
        platform::EventLoop::SetCurrent(nullptr);
    }
    template <class F> bool PumpUntil(F done) { return loopbacktest::PumpUntil(loop, done); }
    // Connections count from 0 in the order the server accepted them, so 1 is the first reconnect.
    // A connection not made yet gives an empty list, which lets a wait condition ask for it early.
    std::vector<std::string> ReceivedOn(std::size_t connection) {
        auto all = server->Received();
        return connection < all.size() ? all[connection] : std::vector<std::string>{};
    }
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

TEST_F(Live, LoginLoadsTheTables) {
    s->Connect(false);
    ASSERT_TRUE(PumpUntil([&] { return port.allSent > 0; }));
    auto lines = ReceivedOn(0);
    ASSERT_GE(lines.size(), 2u);
    // The server keeps the bytes as they arrived, so the expected line is converted to the Arabic
    // code page before comparing.
    EXPECT_EQ(lines[0], platform::ToCp1256(s->LoginLine(false)));
    EXPECT_EQ(lines[1].rfind("Update:", 0), 0u);
    EXPECT_EQ(s->GetSessionValue(), 24680);
    // A fatal check, because the lines below dereference the entity.
    ASSERT_NE(s->Tables().GetEntity(8), nullptr);
    EXPECT_EQ(s->Tables().GetEntity(8)->Set().GetCount(), 6);
    // Row keys carry a closing semicolon, also when the key is a single symbol.
    EXPECT_TRUE(s->Tables().GetEntity(8)->Set().Exists("EGS60121C018;"));
    EXPECT_EQ(s->Tables().GetEntity(1)->Set().GetCount(), 6);
    EXPECT_EQ(s->Tables().GetEntity(14)->Set().GetCount(), 6);
    EXPECT_TRUE(s->IsInitialLoadDone());
}

// The lively feed through the session: the indexes become market rows, a tick's depth of five
// levels a side reaches the depth table.
TEST_F(Live, TheLivelyFeedFillsTheIndexesAndMovesTheDepth) {
    // The server from SetUp has quiet settings, so it is replaced before the first Connect, and
    // the session must be pointed at the new one.
    server->Stop();
    loopback::MarketSettings settings = loopbacktest::QuietSettings();
    settings.lively = true;
    ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(settings, server));
    loopbacktest::PointAt(*s, *server);
    s->Connect(false);
    ASSERT_TRUE(PumpUntil([&] { return port.allSent > 0; }));
    kelmora::WRset& market = s->Tables().GetEntity(8)->Set();
    // Nine rows, against the six that the quiet feed loads in LoginLoadsTheTables.
    EXPECT_EQ(market.GetCount(), 9);
    for (const std::string& index : loopback::IndexSymbols())
        EXPECT_TRUE(market.Exists(index + ";")) << index;
    kelmora::WRset& depth = s->Tables().GetEntity(14)->Set();
    // Reads the cell afresh on each call, so the same function serves both the check before the
    // tick and the wait after it.
    auto bidLevels = [&] {
        std::string levels;
        depth.GetData("EGS60121C018;", depth.GetColumnSeq("BidLevels"), levels);
        return levels;
    };
    EXPECT_EQ(bidLevels(), "3");
    server->Tick(); // the first symbol's trade
    ASSERT_TRUE(PumpUntil([&] { return bidLevels() == "5"; }));
}

TEST_F(Live, RefusedLoginThenTheCorrectedOne) {
    s->SetCredentials("trader", "wrong12");
    s->Connect(false);
    // The port stores the session's request for new credentials as a callback. Until it is set
    // there is nothing to answer.
    ASSERT_TRUE(PumpUntil([&] { return static_cast<bool>(port.loginAnswer); }));
    port.loginAnswer(true, {"trader", "secret1", false});
    ASSERT_TRUE(PumpUntil([&] { return port.allSent > 0; }));
    EXPECT_EQ(server->GetStats().refusedLogins, 1);
    // The link now logs on with the corrected password after a reconnect.
    server->DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return ReceivedOn(1).size() >= 1; }));
    EXPECT_EQ(ReceivedOn(1)[0], platform::ToCp1256(s->LoginLine(false)));
    // LoginLine reads the session's present credentials, so the comparison above would also hold
    // if the old password were still in use on both sides. This search pins the corrected one.
    EXPECT_NE(ReceivedOn(1)[0].find("/secret1="), std::string::npos);
}

TEST_F(Live, ReconnectLogsOnAgainAndAsksForTheFeed) {
    s->Connect(false);
    ASSERT_TRUE(PumpUntil([&] { return port.allSent > 0; }));
    server->DropConnections();
    // The feed request comes after the login line, so once it is seen, again[0] is certain to
    // exist.
    ASSERT_TRUE(PumpUntil([&] { return Has(ReceivedOn(1), "Update:"); }));
    auto again = ReceivedOn(1);
    EXPECT_EQ(again[0], platform::ToCp1256(s->LoginLine(false)));
    EXPECT_EQ(server->GetStats().logins, 2);
    // Waited for, since the session's own count may trail what the server has already received.
    ASSERT_TRUE(PumpUntil([&] { return s->GetDisconnections() == 1; }));
}

TEST_F(Live, UseIpSwitchesServersAndLogsOnAgain) {
    s->Connect(false);
    ASSERT_TRUE(PumpUntil([&] { return port.allSent == 1; }));
    // The lines the session itself sends after a re-login: first with a new version seen...
    auto relogin = [&](std::size_t connection) {
        std::vector<std::string> out;
        for (const auto& l : ReceivedOn(connection))
            if (l.rfind("Pass:", 0) == 0 || l.rfind("SendAll:", 0) == 0 ||
                (l.rfind("Update:", 0) == 0 && l.find('|') != std::string::npos))
                out.push_back(l.substr(0, l.find('|')));
        return out;
    };
    server->Broadcast("UseIP:127.0.0.1");
    // The server may answer the first "Update:" before it has read the lines after it.
    ASSERT_TRUE(PumpUntil([&] { return port.allSent == 2 && relogin(1).size() >= 3; }));
    EXPECT_EQ(s->GetReloginFlag(), 1);
    EXPECT_EQ(relogin(1), (std::vector<std::string>{"Pass:1 -*", "Update:71", "SendAll:-"}));
    // ...then with the same version again: the table references, and no "SendAll:".
    server->Broadcast("UseIP:127.0.0.1");
    ASSERT_TRUE(PumpUntil([&] { return port.allSent == 3 && relogin(2).size() >= 2; }));
    // The expected references are gathered from the session's own tables in the order of All(), so
    // the check follows the loaded data instead of a fixed text.
    std::string refs;
    for (const auto& [id, e] : s->Tables().All())
        e->GetURefStr(refs);
    EXPECT_EQ(relogin(2), (std::vector<std::string>{"Pass:1 -*", "Update:71SetURef:" + refs}));
    // Counted after the line is logged.
    EXPECT_TRUE(PumpUntil([&] { return server->GetStats().handshakesOk == 2; }));
}

TEST_F(Live, RedirectThroughTheLoginServer) {
    // The mode, the login server and the name are given to the session before Connect, as if a
    // server had sent them. The name then shows up in the first line on connection 0.
    s->SetRedirectMode(true);
    s->OnServerMessage("LoginServer:127.0.0.1");
    s->OnServerMessage("RepName:R2");
    s->Connect(false);
    // "Redirect:" is answered with ConnectIP; the session reconnects and logs on as a re-login.
    ASSERT_TRUE(PumpUntil([&] { return Has(ReceivedOn(1), "SendAll:"); }));
    EXPECT_EQ(ReceivedOn(0)[0], "Redirect:R2|1");
    EXPECT_FALSE(s->InRedirectMode());
    auto lines = ReceivedOn(1);
    EXPECT_EQ(lines[0], platform::ToCp1256(s->LoginLine(false)));
    // This filter takes any line with a bar, so other lines may come before the re-login ones.
    // Only the last three are compared.
    std::vector<std::string> relogin;
    for (const auto& l : lines)
        if (l.rfind("Pass:", 0) == 0 || l.find('|') != std::string::npos ||
            l.rfind("SendAll:", 0) == 0)
            relogin.push_back(l.substr(0, l.find('|')));
    // Fatal, because size() is unsigned and size() - 3 would wrap round on a shorter list.
    ASSERT_GE(relogin.size(), 3u);
    EXPECT_EQ(relogin[relogin.size() - 3], "Pass:1 -*");
    EXPECT_EQ(relogin[relogin.size() - 2], "Update:71");
    EXPECT_EQ(relogin.back(), "SendAll:4321"); // the fake port's symbol reference
    ASSERT_TRUE(PumpUntil([&] { return server->GetStats().handshakesOk == 1; }));
    EXPECT_EQ(server->GetStats().handshakesBad, 0);
}

// --- the feed replayed into the tables ---

std::string ReadGolden(const std::string& name) {
    // A file that can't be opened yields an empty string, which TablesMatchTheGoldenDumps takes as
    // the sign of a first run.
    std::ifstream in(std::string(QEB_TOOLS_TESTS_DIR) + "/golden/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The frame's trade summary by price, which the trade watch fills.
struct TradeSummary {
    kelmora::WRset set;
    TradeSummary() {
        set.AddColumn(0, "Symbol", 0);
        set.AddColumn(1, "Trades", 1);
        set.AddColumn(2, "Volume", 1);
        set.AddColumn(3, "Price", 1);
        // The registry gets the address of the member, so the object must stay in place until its
        // destructor takes the name out again.
        kelmora::WRset::Register(&set, "TradesAll");
    }
    ~TradeSummary() { kelmora::WRset::Unregister("TradesAll"); }
};

// The whole run happens in the constructor, with lines handed straight to the session and no
// server or link involved; afterwards only dump is of interest. The summary is declared before the
// session, so its table is registered first and removed last.
struct Replay {
    platform::ManualLoop loop;
    feedtest::FakePort port;
    TradeSummary summary;
    MarketSession s{port, loop};
    olbem::MemSum sums;
    std::string dump;

    explicit Replay(bool coded) {
        // Set before the load, so that the first line is already handled with this offset.
        s.Tables().SetTimeZoneOffset(2);
        loopback::MarketData data = loopback::MarketData::BuiltIn();
        loopback::FeedOptions options{2026, coded, "1.0"};
        for (const std::string& line : loopback::BuildInitialLoad(data, options, kNoon))
            s.OnServerMessage(line);
        // The sums are added after the initial load, so the first snapshot shows what they make of
        // rows that were already present.
        sums.name = "Sums";
        sums.Register();
        sums.AddSum("select TodaysVol from SymbolMarketStats", "Volume", "sum");
        sums.AddSum("select LastTradePrice from SymbolMarketStats where GroupID = 1", "Count1",
                    "count");
        sums.AddSum("select LastTradePrice from SymbolMarketStats where SymbolID = 'EGS60121C018'",
                    "FeHigh", "high");
        sums.AddSum("select LastTradePrice from SymbolMarketStats where SymbolID = 'EGS60121C018'",
                    "FeLow", "low");
        sums.AddSum("select BidPrice0 from MarketByPrice", "BestBids", "max");
        Snapshot("load");
        // A tick adds only the sums to the dump. The tables themselves are written before the
        // first tick and after the deletes.
        for (std::uint64_t n = 0; n < 8; ++n) {
            for (const std::string& line :
                 loopback::BuildTick(data, options, n, kNoon + 60 * (n + 1)))
                s.OnServerMessage(line);
            Sums(platform::FormatC("tick %d", static_cast<int>(n)));
        }
        // Deletes: one depth row, all rows of the order book, one symbol of the market table.
        for (const char* line : {"D:14;EGS30901C010;|*", "D:13;*|", "D:8;EGS48031C016;2;|*"})
            s.OnServerMessage(line);
        Snapshot("deletes");
    }
    void Sums(const std::string& title) {
        dump += "== sums after " + title + "\n" + feedtest::DumpTable(sums.Set());
    }
    void Snapshot(const std::string& title) {
        // The fixed order of ids keeps two dumps comparable line by line. An id without an entity
        // leaves no trace in the dump.
        for (int id : {8, 1, 14, 13, 31, 32})
            if (olbem::Entity* e = s.Tables().GetEntity(id))
                dump += "== " + title + " " + e->GetName() + "\n" + feedtest::DumpTable(e->Set());
        dump += "== " + title + " TradesAll\n" + feedtest::DumpTable(summary.set);
        Sums(title);
    }
};

TEST(FeedReplay, TablesMatchTheGoldenDumps) {
    Replay coded(true);
    std::string golden = ReadGolden("session-replay.txt");
    if (golden.empty()) {
        // First run on a new feed: write the dump for review, and fail.
        std::ofstream(std::string(QEB_TOOLS_TESTS_DIR) + "/golden/session-replay.txt")
            << coded.dump;
        FAIL() << "golden dump written; review it";
    }
    EXPECT_EQ(coded.dump, golden);
}

TEST(FeedReplay, PlainAndCodedFeedsGiveTheSameTables) {
    // Each Replay is a temporary that ends with its statement, so "TradesAll" is unregistered
    // before the second replay registers its own table under that name.
    std::string coded = Replay(true).dump;
    std::string plain = Replay(false).dump;
    EXPECT_EQ(coded, plain);
}

} // namespace
