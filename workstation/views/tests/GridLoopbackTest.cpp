// A grid view opened as a user opens one, File > Open of a ".sav", in a started application
// whose session runs against the loopback market server: the scripted rows, then the live ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/queries/GRset.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::Language;

// Adds nothing to its base but the inherited constructors. The fixture owns one in m_port, and the
// tests send through its session and read its allSent count.
struct Port : AppTestPort {
    using AppTestPort::AppTestPort;
};

// The market list a user would save: symbol, last price and volume of table 8.
std::vector<std::uint8_t> MarketView(const char* caption, const char* orderBy) {
    ViewDefinition v;
    v.table = "SymbolMarketStats";
    v.orderBy = orderBy;
    // The caption holds two texts around a '|', as the column labels below do; the first test
    // opens "Market|" and expects the title "Market".
    v.title.caption = caption;
    struct Col {
        const char* label;
        const char* field;
        int type;
        const char* format;
        int width;
    };
    const Col cols[] = {
        {"Symbol|\xD8\xA7\xD9\x84\xD8\xB1\xD9\x85\xD8\xB2", "SymbolID", ColumnDef::Text, "", 120},
        {"Last|\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1", "LastTradePrice",
         ColumnDef::Double, ",%.2lf", 80},
        {"Volume|\xD8\xA7\xD9\x84\xD8\xAD\xD8\xAC\xD9\x85", "TodaysVol", ColumnDef::Double,
         ",%.0lf", 90},
    };
    for (const Col& c : cols) {
        // The index is taken before the push, so the columns are numbered 0, 1, 2 in the order of
        // cols. The tests rely on that order: column 0 is the symbol, column 1 the last price.
        auto def =
            std::make_unique<ColumnDef>(static_cast<int>(v.columns.size()), c.label, c.field);
        def->m_type = c.type;
        def->m_format = c.format;
        def->m_width = c.width;
        v.columns.push_back(std::move(def));
    }
    // Has to agree with the number of entries in cols.
    v.listState.columns = 3;
    v.frame = {10, 10, 330, 220};
    // The result is the file's bytes, not a file, so a test can write them to disk, serve them as
    // a download or cut them short.
    return SaveViewFile(v);
}

class GridLoopbackTest : public ::testing::Test {
protected:
    // The order matters: the root is seeded before the application is built on it, the port is in
    // place before InitInstance, and the frame exists before documents can ask for it. A failed
    // ASSERT leaves the later members null, which TearDown has to cope with.
    void SetUp() override {
        platform::gui::EnsureApplication();
        std::filesystem::path prog;
        // A fatal failure inside a helper only returns from that helper; the wrapper makes it end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(prog));
        m_app = std::make_unique<COlbemApp>(std::string(), prog);
        // Replaced before InitInstance, so messages raised while starting are dropped too.
        m_app->GetServices().message = [](const std::string&) {};
        // Fills m_port, which the connect step below dereferences.
        ServeFromTestPort(*m_app, m_loop, m_port);
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NO_FATAL_FAILURE(ConnectToQuietMarket(m_loop, *m_port, m_server));
        m_frame = std::make_unique<platform::gui::MDIFrameWnd>();
        m_frame->resize(640, 420);
        m_frame->show();
        ASSERT_NE(AppDocuments::Instance(), nullptr);
        // The callback captures the fixture and hands out a pointer that m_frame still owns, so it
        // has to be withdrawn before the frame is destroyed.
        AppDocuments::Instance()->SetMainFrameSource([this] { return m_frame.get(); });
    }
    void TearDown() override {
        // Runs even when SetUp stopped halfway, hence the null check. The frame source is cleared
        // first, then the frame goes, and the application is stopped last.
        if (AppDocuments::Instance())
            AppDocuments::Instance()->SetMainFrameSource(nullptr);
        m_frame.reset();
        StopTestApp(m_app, m_port, m_server);
    }
    template <class F> bool Pump(F done) { return loopbacktest::PumpUntil(m_loop, done); }

    // Returns null when no document or view came up or when the first view is not a GridView;
    // callers assert on it. The document keeps the view.
    GridView* Open(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so it is closed and its bytes are on disk when this statement
        // ends, before the document is opened.
        std::ofstream(platform::PathMap::Root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Starts at -1, so the 0 expected below also proves that the call set it.
        int wasOpen = -1;
        // This names the file just written: the drive path is what a user would type, and the path
        // map leads it to Root().
        platform::gui::Document* doc =
            AppDocuments::Instance()->OpenDocumentPath("c:\\Qeb\\" + name, &wasOpen, true);
        if (doc == nullptr || doc->Views().empty())
            return nullptr;
        EXPECT_EQ(wasOpen, 0);
        platform::gui::PumpPending();
        return dynamic_cast<GridView*>(doc->Views().front());
    }
    // Asks the view for its text. The tests compare it with the list's own cell text, which shows
    // that both sides agree.
    std::string Text(GridView* view, int row, int column) {
        std::string t;
        view->GetDisplayText(row, column, t);
        return t;
    }
    // Ticks of the server, each a table-8 row and a trade, handled by the session.
    void Ticks(int count) { TickAndWait(m_loop, *m_server, *m_port, count); }
    // Its ASSERT ends only this helper; the calling test goes on, though it is marked as failed.
    void Shot(const char* name) {
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        platform::gui::PumpPending();
        ASSERT_TRUE(
            platform::gui::GrabToPng(m_frame.get(), std::string(QEB_SHOTS_DIR) + "/" + name));
    }

    // Declared first, so destroyed last: the application, port and server below were all set up
    // with this loop.
    platform::ManualLoop m_loop;
    std::unique_ptr<COlbemApp> m_app;
    std::unique_ptr<Port> m_port;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
};

TEST_F(GridLoopbackTest, AnOpenedViewShowsTheFeedsRowsAndItsTicks) {
    GridView* view = Open("Market.sav", MarketView("Market|", "SymbolID"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Core().IsOpen()) << view->Core().QueryText();
    // Titled by its caption, as when it was saved, not by its file.
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Market");
    ASSERT_EQ(view->List().GetRowCount(), 6);
    const char* sorted[] = {"EGS30901C010", "EGS3G0Z1C014", "EGS48031C016",
                            "EGS60121C018", "EGS65571C019", "EGS70431C019"};
    std::vector<std::string> before;
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(Text(view, row, 0), sorted[row]);
        before.push_back(Text(view, row, 1));
        EXPECT_NE(before.back(), "");
        EXPECT_EQ(view->List().GetCellText(row, 1), before.back());
    }
    Shot("grid-view-en-loaded.png");

    // Ten ticks over six symbols reach four of them twice and two once.
    Ticks(10);
    int changed = 0, marked = 0;
    for (int row = 0; row < 6; ++row) {
        // The comparison adds 1 for a row whose price text differs from the one stored before the
        // ticks.
        changed += Text(view, row, 1) != before[static_cast<std::size_t>(row)];
        marked += view->Core().Paint(row, 1).highlighted;
        EXPECT_EQ(view->List().GetCellText(row, 1), Text(view, row, 1));
    }
    // A bound of 4 out of 6 leaves room for two rows whose price ends where it began.
    EXPECT_GE(changed, 4); // ten ticks go round the six symbols
    EXPECT_GE(marked, 4);
    EXPECT_EQ(view->List().GetRowCount(), 6);
    Shot("grid-view-en.png");

    // The view's language and the frame's direction are switched separately; the ticks that follow
    // run with both in effect, and row 0 must still hold the same symbol.
    view->SetLanguage(Language::Arabic);
    m_frame->setLayoutDirection(Qt::RightToLeft);
    Ticks(4);
    EXPECT_EQ(Text(view, 0, 0), sorted[0]);
    Shot("grid-view-ar.png");
}

TEST_F(GridLoopbackTest, ALayoutSentAsADownloadReplacesTheDefinition) {
    GridView* view = Open("Sent.sav", MarketView("Market|", "SymbolID"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->List().GetRowCount(), 6);
    const std::vector<std::uint8_t> layout = MarketView("Sent|", "[LastTradePrice] DESC");
    // Stored under the same name that BuildRequest asks for below; the two have to match.
    m_server->Desk().AddObject("Layouts\\Market.lay", std::string(layout.begin(), layout.end()));

    auto* request = new FileImg; // the view deletes it once it took the bytes
    request->SetKey("DataImg?");
    request->SetWindow(view->DownloadTarget());
    std::string line;
    request->BuildRequest("Layouts\\Market.lay", line);
    m_port->Session().SendToServer(line);
    // The new definition arrives through the loop, so the test waits for orderBy to stop being
    // "SymbolID" before it looks at anything else.
    ASSERT_TRUE(Pump([&] { return view->Core().Definition().orderBy != "SymbolID"; }));
    EXPECT_EQ(view->Core().Definition().title.caption, "Sent|");
    ASSERT_EQ(view->List().GetRowCount(), 6);
    // Sorted by the last price, highest first.
    auto price = [&](int row) {
        // atof stops at the first comma, so "1,234.50" would count as 1 if the separators stayed.
        std::string t = Text(view, row, 1);
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        return std::atof(t.c_str());
    };
    for (int row = 1; row < 6; ++row)
        EXPECT_GE(price(row - 1), price(row)) << row;

    // A damaged file opens no document at all.
    std::vector<std::uint8_t> damaged = MarketView("Bad|", "SymbolID");
    // Half the bytes of a valid view, so the file starts well and then breaks off.
    damaged.resize(damaged.size() / 2);
    EXPECT_EQ(Open("Bad.sav", damaged), nullptr);
}

// What the view's symbol actions send, as the loopback server logs it: "AllOrders" once,
// and asked again by the session after the "AllSent" of a new connection.
TEST_F(GridLoopbackTest, SymbolActionLinesReachTheServerAndOrdersAreAskedAgain) {
    // Stands in for the application behind the grid actions: lines go straight to the test's
    // session, and the views that actions open are kept here until the test ends.
    struct SessionServices : GridActionServices {
        explicit SessionServices(MarketSession& s) : session(s) {}
        int SendToServer(const std::string& text) override { return session.SendToServer(text); }
        void WatchOrders(const std::vector<std::string>& symbols) override {
            session.SetDepthSymbols(symbols);
        }
        GridView* OpenGridDocument(const std::string&, bool) override {
            views.push_back(std::make_unique<GridView>());
            return views.back().get();
        }
        MarketSession& session;
        std::vector<std::unique_ptr<GridView>> views;
    } services(m_port->Session());
    SetGridActionServices(&services);
    // The registered pointer refers to a local. This guard is declared after it, so it clears the
    // pointer before services is destroyed, also when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetGridActionServices([&] { SetGridActionServices(nullptr); });
    // The order watch outlives a test; without this, symbols left by an earlier one could change
    // the 1 and 0 expected below.
    ResetOrderWatch();
    GridView* view = Open("Actions.sav", MarketView("Market|", "SymbolID"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->List().GetRowCount(), 6);
    // Row 0 is EGS30901C010, since the view is sorted by SymbolID; the expected lines below name
    // that symbol.
    view->List().SetItemState(0, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
    view->Actions().OnSymbolTrades();
    view->Actions().OnPassSelected(true);
    GridView* history = view->Actions().OnHistory(false);
    ASSERT_NE(history, nullptr);
    // The request's id is given at run time, so the expected line is built from the history view's
    // own request.
    const std::string graph = "Graph?" +
                              std::to_string(history->ListCommands().HistoryRequest()->GetId()) +
                              "|EGS30901C010|51";
    // The first call asks for the symbol; the second finds it already watched and asks for
    // nothing.
    EXPECT_EQ(RequestAllOrders("EGS30901C010"), 1);
    EXPECT_EQ(RequestAllOrders("EGS30901C010"), 0);

    const std::string orders = "AllOrders:EGS30901C010|3";
    // Gives -1 while the server has no such connection, which keeps the index in range and lets
    // the pumps below simply wait on.
    auto count = [&](std::size_t connection, const std::string& line) {
        const auto received = m_server->Received();
        if (received.size() <= connection)
            return -1;
        return static_cast<int>(
            std::count(received[connection].begin(), received[connection].end(), line));
    };
    ASSERT_TRUE(Pump([&] { return count(0, orders) >= 1; }));
    // The orders line was sent last, so once it is in the log the lines of the earlier actions are
    // there too.
    const std::vector<std::string> first = m_server->Received()[0];
    auto has = [&](const std::string& line) {
        return std::find(first.begin(), first.end(), line) != first.end();
    };
    EXPECT_TRUE(has("Pass:1 +EGS30901C010,|8 +EGS30901C010,|9 +EGS30901C010,"));
    EXPECT_TRUE(has(graph));
    // Only the start and end of the line are compared; what lies between them is left open.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& line) {
        return line.rfind("SymbolTrades:EGS30901C010|", 0) == 0 && line.size() > 4 &&
               line.compare(line.size() - 3, 3, "-*|") == 0;
    }));
    EXPECT_EQ(count(0, orders), 1);

    m_server->DropConnections();
    // The first AllSent belongs to the connection made in SetUp, so a count of 2 means the new
    // connection got that far.
    ASSERT_TRUE(Pump([&] { return m_port->allSent >= 2; }));
    ASSERT_TRUE(Pump([&] { return count(1, orders) >= 1; }));
    // The old connection's log stays at one line and the new one gets exactly one: asked again,
    // but not twice.
    EXPECT_EQ(count(0, orders), 1);
    EXPECT_EQ(count(1, orders), 1);
    ResetOrderWatch();
}

} // namespace
} // namespace olbem
