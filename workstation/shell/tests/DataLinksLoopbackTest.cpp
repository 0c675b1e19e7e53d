// The data links end to end: the program started against a seed root and the loopback market
// server; a DDE client (the olbem-dde command) seeing advises of the live feed; the MetaStock
// link manager asking for history and the folders holding the bars, read back through the
// library's own calls; a workbook written and read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/gui/Elink.h"
#include "workstation/feed/gui/EquisMan.h"
#include "workstation/feed/links/EquisWorker.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/links/Msfl.h"
#include "workstation/feed/links/tests/ChildCommand.h"
#include "workstation/feed/links/tests/PriceGrid.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSymbol = "EGS60121C018";

// The frame's side of the port as far as the links go: settings, parameters and the table
// declarations that the DDE server watches.
struct LinksPort : AppTestPort {
    using AppTestPort::AppTestPort;
    void OnTableDeclared(const std::string& name, int id) override {
        FramePort::OnTableDeclared(name, id);
        app.OnTableDeclared(name);
    }
};

// The client command beside this test program, its output read while the loop runs here.
struct DdeCommand : test::ChildCommand {
    explicit DdeCommand(std::vector<std::string> args) : ChildCommand(Tool(), std::move(args)) {}
    static std::string Tool() {
        std::error_code ec;
        return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "olbem-dde").string();
    }
    std::size_t Lines() {
        ReadSome();
        return LineCount();
    }
};

class DataLinksLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        RegisterThemeSlots();
        ASSERT_TRUE(InstallProgramResources());
        std::filesystem::path prog;
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(prog));
        msRoot = platform::PathMap::Root() / "metastock";
        fs::remove_all(msRoot);
        fs::create_directories(msRoot);
        AppSettings().SetSetting("MS_Path", msRoot.string());
        m_app = std::make_unique<COlbemApp>(std::string(), prog);
        m_app->GetServices().message = [](const std::string&) {};
        ServeFromTestPort(*m_app, m_loop, m_port);
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(loopbacktest::QuietSettings(), m_server));
        loopbacktest::PointAt(m_port->Session(), *m_server);
        m_port->Session().Connect(false);
        ASSERT_TRUE(Pump([&] { return m_port->allSent >= 1; }));
    }
    void TearDown() override {
        m_man.reset();
        StopTestApp(m_app, m_port, m_server);
        AppSettings().SetSetting("MS_Path", "c:\\Qeb_ms");
        fs::remove_all(msRoot);
    }
    // The manual clock, the DDE sockets and the windows' queue, until the condition holds (20 s at
    // most).
    template <class F> bool Pump(F done) {
        return loopbacktest::PumpUntil(m_loop, [&] {
            m_loop.PollSockets(0);
            platform::gui::PumpPending(); // the windows' posted messages
            return done();
        });
    }
    std::string Setting(const std::string& name) {
        std::string v;
        m_app->GetSetting(name, v);
        return v;
    }
    EquisMan& Manager() {
        EquisSetup s;
        s.names = [this](const std::string& sym) {
            EquisNames n;
            m_app->Tables().LookupSymbolName(sym, n.english, platform::Language::English);
            m_app->Tables().LookupSymbolName(sym, n.arabic, platform::Language::Arabic);
            return n;
        };
        s.quota = [this] { return m_app->GetMetaStockQuota(); };
        s.aliasFile = platform::PathMap::Root() / MsAliasFile::kName;
        s.writer = std::make_shared<MetaStockWriter>();
        s.writer->SetRefreshQueue([](const std::string& key) { QueueMetaStockChartRefresh(key); });
        s.dailyFolder = [this] { return std::make_pair(Setting("MS_Path"), Setting("MS_Daily")); };
        s.send = [this](const std::string& line) { m_port->Session().SendToServer(line); };
        s.loop = &m_loop;
        m_man = std::make_unique<EquisMan>(s);
        EXPECT_TRUE(m_man->CreateSheet());
        return *m_man;
    }
    int Received(const std::string& part) {
        int n = 0;
        for (const auto& connection : m_server->Received())
            for (const auto& l : connection)
                n += l.find(part) != std::string::npos;
        return n;
    }
    // How many of the series' bars the folder holds, looked up through the library's calls.
    int StoredBars(const plintar::PGraph& series, const std::string& sub, int interval) {
        const fs::path folder = msRoot / sub;
        std::int8_t dir = 0;
        if (msfl::MSFL1_OpenDirectory(folder.c_str(), &dir, msfl::MSFL_DIR_READ_ONLY) != 0)
            return 0;
        std::int32_t handle = 0;
        int found = 0;
        const auto key = MetaStockWriter::MakeKey(kSymbol, dir, interval);
        if (msfl::MSFL1_GetSecurityHandle(&key, &handle) == 0)
            for (const MetaStockBar& bar : LoadSeriesPoints(series)) {
                const auto rec = MetaStockWriter::MakePrice(bar, interval);
                msfl::MSFL_DATE_TIME when{rec.lDate, rec.lTime};
                std::int32_t position = 0;
                found += msfl::MSFL1_FindDataDate(handle, &when, &position, 2) == 0;
            }
        msfl::MSFL1_CloseDirectory(dir);
        return found;
    }

    test::RootProfiles m_profiles; // those the application saves go with the test
    platform::ManualLoop m_loop;
    std::unique_ptr<COlbemApp> m_app;
    std::unique_ptr<LinksPort> m_port;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::unique_ptr<EquisMan> m_man;
    fs::path msRoot;
};

TEST_F(DataLinksLoopbackTest, ADdeClientSeesTheLiveFeedsAdvises) {
    DdeCommand client({"advise", std::string("S") + kSymbol + "C1", "LastTradePrice"});
    ASSERT_TRUE(Pump([&] { return client.Lines() >= 1; })) << "the request after the loop";
    EXPECT_EQ(client.text.rfind("LastTradePrice\t", 0), 0u) << client.text;
    EXPECT_NE(client.text, "LastTradePrice\t?\n") << "the symbol's row is known";
    // Ticks go to the symbols in turn; within six every symbol changed once.
    for (int i = 0; i < 6; ++i)
        m_server->Tick();
    ASSERT_TRUE(Pump([&] { return client.Lines() >= 2; })) << client.text;
    ::kill(client.pid, SIGINT);
}

// A new advise loop's first value goes out when the program's event loop next goes idle, with
// no tick of the feed in between.
TEST_F(DataLinksLoopbackTest, ANewAdviseGetsItsFirstValueWhenTheProgramIsIdle) {
    DdeCommand client({"advise", std::string("S") + kSymbol + "C1", "LastTradePrice"});
    ASSERT_TRUE(Pump([&] { return client.Lines() >= 1; })) << "the request's answer";
    const std::string answer = client.text;
    ASSERT_EQ(answer.rfind("LastTradePrice\t", 0), 0u) << answer;
    // The advise was started before the request: it waits for the loop's next idle, which
    // Qt announces before it waits for events.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    ASSERT_TRUE(Pump([&] { return client.Lines() >= 2; })) << client.text;
    EXPECT_EQ(client.text.substr(answer.size()), answer) << "the same last price, advised";
    ::kill(client.pid, SIGINT);
}

TEST_F(DataLinksLoopbackTest, ADailySymbolsHistoryIsInTheFolderThreeSecondsAfterItArrived) {
    EquisMan& man = Manager();
    const std::string text = kSymbol;
    man.DailyPage().SendMessage(std::uint32_t(res::WmSymbolsDropped2), 1,
                                platform::gui::LPARAM(&text));
    man.Refresh();
    ASSERT_TRUE(Pump([&] { return man.Exports().DailySeries(kSymbol) != nullptr; }));
    const plintar::PGraph& series = *man.Exports().DailySeries(kSymbol);
    ASSERT_TRUE(Pump([&] { return series.GetSize() == 20; }));
    EXPECT_EQ(Received(std::string("|") + kSymbol + "|51:0"), 1);
    const std::int64_t arrived = m_loop.NowMs();
    EXPECT_EQ(StoredBars(series, "Daily", 0), 0) << "not at once";
    ASSERT_TRUE(Pump([&] { return StoredBars(series, "Daily", 0) == 20; }));
    EXPECT_GE(m_loop.NowMs() - arrived, 2900);
    EXPECT_LE(m_loop.NowMs() - arrived, 3500);
}

TEST_F(DataLinksLoopbackTest, EachNewOneMinuteBarIsInTheFolderWithinTwoSeconds) {
    EquisMan& man = Manager();
    const std::string text = kSymbol;
    man.RealTimePage().SendMessage(std::uint32_t(res::WmSymbolsDropped2), 1,
                                   platform::gui::LPARAM(&text));
    man.RealTimePage().OnIntervalCommand(0, res::ID_MAIN_GRAPHS_1MIN);
    man.Refresh();
    ASSERT_TRUE(Pump([&] { return man.Exports().RealTimeSeries(kSymbol, {3, 1}) != nullptr; }));
    plintar::PGraph& series = *man.Exports().RealTimeSeries(kSymbol, {3, 1});
    ASSERT_TRUE(Pump([&] { return series.GetSize() == 20; }));
    EXPECT_EQ(Received(std::string("|**") + kSymbol + "|31"), 1);
    std::int64_t arrived = m_loop.NowMs();
    ASSERT_TRUE(Pump([&] { return StoredBars(series, "RealTime", 1) == 20; }));
    EXPECT_LE(m_loop.NowMs() - arrived, 2000);
    // The server sends one more bar on the request: it follows within two seconds.
    std::string id;
    for (const auto& connection : m_server->Received())
        for (const auto& l : connection)
            if (l.find(std::string("|**") + kSymbol + "|31") != std::string::npos)
                id = l.substr(6, l.find('|') - 6);
    ASSERT_FALSE(id.empty());
    // The server's bars start at 10:00 exchange time; the series holds them in the user's
    // zone. The next bar goes out in the server's time.
    const platform::OleDate first = *series.StampAt(0);
    const int shift = 10 * 60 - (first.GetHour() * 60 + first.GetMinute());
    const platform::OleDate next =
        *series.StampAt(19) + platform::OleDateSpan(double(shift + 1) / (24 * 60));
    char row[128];
    std::snprintf(row, sizeof row, "Graph:%s|21,%04d-%02d-%02d %02d:%02d,10,10.5,9.5,10.2,700",
                  id.c_str(), next.GetYear(), next.GetMonth(), next.GetDay(), next.GetHour(),
                  next.GetMinute());
    m_server->Broadcast(row);
    ASSERT_TRUE(Pump([&] { return series.GetSize() == 21; }));
    arrived = m_loop.NowMs();
    ASSERT_TRUE(Pump([&] { return StoredBars(series, "RealTime", 1) == 21; }));
    EXPECT_LE(m_loop.NowMs() - arrived, 2000);
}

// The symbol and the price the feed gave, as the workbook link reads a grid.
using StatsGrid = test::PriceGrid;

TEST_F(DataLinksLoopbackTest, AWorkbookOfTheFeedIsWrittenAndReadBack) {
    DdeCommand client({"request", std::string("S") + kSymbol + "C1", "LastTradePrice"});
    ASSERT_TRUE(Pump([&] { return client.Lines() >= 1; }));
    const std::string price = client.text.substr(
        client.text.find('\t') + 1, client.text.find('\n') - client.text.find('\t') - 1);
    StatsGrid grid;
    grid.rows = {{kSymbol, price}};
    Elink::SetOpener([](const fs::path&) { return true; });
    const qebtest::AtScopeEnd undoSetOpener([&] { Elink::SetOpener(nullptr); });
    Elink link(grid);
    ASSERT_TRUE(link.Create());
    link.OnOK();
    Elink::SetOpener(nullptr);
    ASSERT_FALSE(link.IsExcelUnavailable());
    ASSERT_TRUE(fs::exists(link.WorkbookFile()));
    const Workbook::Cell* cell = link.Link().GetWorkbook().GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isNumber) << price;
    EXPECT_EQ(cell->format, "#,##0.00");
}

} // namespace
} // namespace olbem
