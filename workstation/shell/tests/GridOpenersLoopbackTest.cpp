// Views opened for a symbol in a started application against the loopback market server:
// the order views filling from the server's order book, the order requests asked again after
// "AllSent", the allow and stop lines as the server gets them, and a history view filled
// from its reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QMdiSubWindow>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/GridOpeners.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/GridActionsForTest.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/views/AllView.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolViews.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::Language;

constexpr const char* kSymbol = "EGS60121C018"; // "FE", last closed at 52.30 in the built-in set

class GridOpenersLoopback : public StartedAppLoopback<> {
protected:
    void SetUp() override {
        StartedAppLoopback::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_NE(m_docs->Grids(), nullptr);
        }
    }
    // In sight or not.
    static std::string Text(GridView* view, int row, int column) {
        std::string t;
        view->Core().ItemText(row, column, t);
        return t;
    }
    GridView* NewGridView() {
        platform::gui::Document* doc = m_docs->OpenByDocName("Olbem", true);
        return doc ? dynamic_cast<GridView*>(doc->Views().front()) : nullptr;
    }
    // A new grid view of the market table showing kSymbol's row alone, the row selected;
    // null when it does not come.
    GridView* SymbolRowSelected() {
        GridView* source = NewGridView();
        if (source == nullptr)
            return nullptr;
        ViewDefinition& def = source->Core().Definition();
        def.table = "SymbolMarketStats";
        def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Symbol", "SymbolID"));
        def.columns.push_back(std::make_unique<ColumnDef>(1, "Last|Last", "LastTradePrice"));
        def.listState.columns = 2;
        def.filter = std::string("SymbolID = '") + kSymbol + "'";
        source->ApplyDefinition();
        if (!Pump([&] {
                source->OpenQuery();
                return source->List().GetRowCount() == 1;
            }))
            return nullptr;
        source->SelectRecord(0);
        return source;
    }
};

TEST_F(GridOpenersLoopback, OrderViewsFillFromTheOrderBookAskedOncePerRun) {
    GridOpeners& openers = *m_docs->Grids();
    // What the main frame's services do: the session sends and watches.
    struct SessionServices : GridActionServices {
        MarketSession* session = nullptr;
        int SendToServer(const std::string& text) override { return session->SendToServer(text); }
        void WatchOrders(const std::vector<std::string>& symbols) override {
            session->SetDepthSymbols(symbols);
        }
    } services;
    services.session = &m_port->Session();
    const test::GridActionsForTest installed(services);
    GridView* source = NewGridView();
    ASSERT_NE(source, nullptr);
    // All > Sell and All > Buy: the request, then the views, before any order arrived.
    EXPECT_EQ(RequestAllOrders(kSymbol), 1);
    GridView* sell = openers.OpenOrdersView(*source, kSymbol, 1);
    EXPECT_EQ(RequestAllOrders(kSymbol), 0);
    source->SetLanguage(Language::Arabic);
    GridView* buy = openers.OpenOrdersView(*source, kSymbol, 0);
    ASSERT_NE(sell, nullptr);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(Pump([&] {
        return sell->List().GetRowCount() == 3 && buy->List().GetRowCount() == 3;
    })) << sell->List().GetRowCount()
        << " " << buy->List().GetRowCount();
    // Sell upward, buy downward by price.
    const std::vector<std::string> sellPrices{"52.35", "52.40", "52.45"};
    const std::vector<std::string> buyPrices{"52.25", "52.20", "52.15"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Text(sell, r, 3), sellPrices[r]) << r;
        EXPECT_EQ(Text(buy, r, 3), buyPrices[r]) << r;
    }
    EXPECT_EQ(Received("AllOrders:"),
              std::vector<std::string>{std::string("AllOrders:") + kSymbol + "|3"});
    for (auto [view, name] : {std::pair{sell, "en"}, std::pair{buy, "ar"}}) {
        platform::gui::PumpPending();
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        platform::gui::MDIChildWnd* frame = view->ParentFrame();
        ASSERT_NE(frame, nullptr);
        QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
        EXPECT_TRUE(platform::gui::GrabToPng(outer, std::string(QEB_SHOTS_DIR) +
                                                        "/orders-loopback-" + name + ".png"));
    }
    // After the server's next "AllSent" the watched symbol's orders are asked for again.
    m_server->Broadcast("AllSent:1.0");
    ASSERT_TRUE(Pump([&] { return Received("AllOrders:").size() == 2; }));
}

TEST_F(GridOpenersLoopback, AllowAndStopLinesReachTheServer) {
    GridView* view = NewGridView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ExecuteCommand(res::ID_ALLOW_ALL));
    ASSERT_TRUE(view->ExecuteCommand(res::ID_STOP_ALL));
    const std::vector<std::string> expected{"Pass:1 +*", "Pass:8 +*", "Pass:9 +*",
                                            "Pass:1 -*", "Pass:8 -*", "Pass:9 -*"};
    ASSERT_TRUE(Pump([&] { return Received("Pass:").size() >= expected.size(); }));
    EXPECT_EQ(Received("Pass:"), expected);
}

TEST_F(GridOpenersLoopback, AHistoryViewIsFilledFromItsReply) {
    GridView* view = m_docs->Grids()->OpenHistoryView(kSymbol, Language::English);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->ListCommands().HistoryRequest(), nullptr);
    const long id = view->ListCommands().HistoryRequest()->GetId();
    EXPECT_EQ(view->Core().Definition().filter, std::string("SymbolID = '") + kSymbol + "'");
    // The columns a history view's own file gives it.
    ViewDefinition& def = view->Core().Definition();
    def.table = "History";
    def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Symbol", "SymbolID"));
    def.columns.push_back(std::make_unique<ColumnDef>(1, "Date|Date", "TDate"));
    def.columns.push_back(std::make_unique<ColumnDef>(2, "Open|Open", "Open"));
    def.columns.push_back(std::make_unique<ColumnDef>(3, "Close|Close", "Close"));
    def.columns.push_back(std::make_unique<ColumnDef>(4, "High|High", "High"));
    def.columns.push_back(std::make_unique<ColumnDef>(5, "Low|Low", "Low"));
    def.listState.columns = 6;
    view->ApplyDefinition();
    view->OpenQuery();
    ASSERT_TRUE(Pump([&] {
        view->OpenQuery();
        return view->List().GetRowCount() == 20;
    })) << view->List().GetRowCount();
    EXPECT_EQ(Text(view, 0, 0), kSymbol);
    // Each day's prices land in their own columns: the low under open and close, the high over.
    for (int row = 0; row < 20; ++row) {
        const double open = std::stod(Text(view, row, 2)), close = std::stod(Text(view, row, 3)),
                     high = std::stod(Text(view, row, 4)), low = std::stod(Text(view, row, 5));
        EXPECT_LE(low, std::min(open, close)) << "row " << row;
        EXPECT_GE(high, std::max(open, close)) << "row " << row;
    }
    EXPECT_EQ(Received("Graph?"),
              std::vector<std::string>{"Graph?" + std::to_string(id) + "|" + kSymbol + "|51"});
}

// An all-orders file whose filter names a symbol opens on that symbol and asks for its orders,
// once in the program however many such views open.
TEST_F(GridOpenersLoopback, AnAllOrdersFileAsksForItsSymbolsOrdersOnce) {
    struct SessionServices : GridActionServices {
        MarketSession* session = nullptr;
        int SendToServer(const std::string& text) override { return session->SendToServer(text); }
        std::string SymbolName(const std::string& id, Language language) override {
            std::string name;
            COlbemApp::Instance()->Tables().LookupSymbolName(id, name, language);
            return name;
        }
    } services;
    services.session = &m_port->Session();
    const test::GridActionsForTest installed(services);
    ViewDefinition def;
    def.table = "Orders";
    def.filter = std::string("SymbolID = '") + kSymbol + "'";
    def.columns.push_back(std::make_unique<ColumnDef>(0, "Price|Price", "Price"));
    def.listState.columns = 1;
    const std::vector<std::uint8_t> bytes = SaveViewFile(def);
    for (const char* name : {"orders-a.ops", "orders-b.ops"})
        std::ofstream(platform::PathMap::Root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const char* path : {"c:\\Qeb\\orders-a.ops", "c:\\Qeb\\orders-b.ops"}) {
        platform::gui::Document* doc = m_docs->OpenDocumentPath(path, nullptr, true);
        ASSERT_NE(doc, nullptr) << path;
        auto* view = dynamic_cast<AllOrdersView*>(doc->Views().front());
        ASSERT_NE(view, nullptr);
        view->InitialUpdate();
        EXPECT_EQ(view->Core().Definition().followedSymbol, kSymbol);
        const std::string caption =
            "All Orders for " + services.SymbolName(kSymbol, Language::English);
        EXPECT_EQ(view->CaptionText(), caption + "|" + caption);
        EXPECT_EQ(doc->GetTitle(), caption);
    }
    ASSERT_TRUE(Pump([&] { return !Received("AllOrders:").empty(); }));
    platform::gui::PumpPending();
    EXPECT_EQ(Received("AllOrders:"),
              std::vector<std::string>{std::string("AllOrders:") + kSymbol + "|3"});
    for (const char* name : {"orders-a.ops", "orders-b.ops"})
        std::filesystem::remove(platform::PathMap::Root() / name);
}

// A saved full quote opens from its file with its cells.
TEST_F(GridOpenersLoopback, AFullQuoteFileOpensWithItsCells) {
    std::vector<std::uint8_t> bytes;
    {
        AllView layout;
        ViewDefinition& def = layout.Core().Definition();
        def.filter = std::string("SymbolID = '") + kSymbol + "'";
        def.followedSymbol = kSymbol;
        auto label = std::make_unique<ColumnDef>(0, "Last|Last", "");
        layout.Cells().AddCell(std::move(label));
        auto last = std::make_unique<ColumnDef>(1, "", "LastTradePrice");
        last->m_type = ColumnDef::Double;
        last->m_format = "%.2lf";
        layout.Cells().AddCell(std::move(last));
        for (int c = 0; c < 2; ++c) {
            auto column = std::make_unique<ColumnDef>(c, "", "");
            column->m_width = 100;
            def.columns.push_back(std::move(column));
        }
        def.listState.columns = 2;
        layout.ApplyDefinition();
        platform::Archive out;
        layout.SerializeDefinition(out);
        bytes = out.Buffer();
    }
    std::ofstream(platform::PathMap::Root() / "quote.alv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    platform::gui::Document* doc = m_docs->OpenDocumentPath("c:\\Qeb\\quote.alv", nullptr, true);
    ASSERT_NE(doc, nullptr);
    auto* quote = dynamic_cast<AllView*>(doc->Views().front());
    ASSERT_NE(quote, nullptr);
    quote->InitialUpdate();
    ASSERT_EQ(quote->Cells().Cells().size(), 2u);
    std::string text;
    ASSERT_TRUE(Pump([&] {
        quote->OpenQuery();
        quote->GetDisplayText(0, 1, text);
        return !text.empty();
    }));
    quote->GetDisplayText(0, 0, text);
    EXPECT_EQ(text, "Last");
    std::filesystem::remove(platform::PathMap::Root() / "quote.alv");
}

// F7 on a market row opens the full quote of its symbol, titled by the symbol's name, and its
// cells show the server's statistics of that symbol.
TEST_F(GridOpenersLoopback, F7OpensTheFullQuoteOfTheRowsSymbol) {
    GridView* source = SymbolRowSelected();
    ASSERT_NE(source, nullptr);
    const std::size_t before = m_docs->Templates().size();
    ASSERT_EQ(source->DoAction(7, 0), 1);
    TMultiDocTemplate* quotes = m_docs->FindTemplateByDocName("AlvView");
    ASSERT_NE(quotes, nullptr);
    ASSERT_EQ(quotes->Documents().size(), 1u);
    auto* quote = dynamic_cast<AllView*>(quotes->Documents().front()->Views().front());
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(m_docs->Templates().size(), before);
    EXPECT_EQ(quote->Core().Definition().filter, std::string("SymbolID = '") + kSymbol + "'");
    // A new view without a layout shows one "New Cell".
    std::string text;
    quote->GetDisplayText(0, 0, text);
    EXPECT_EQ(text, "New Cell");
    // A cell on the last price, under it, shows the server's figure.
    auto cell = std::make_unique<ColumnDef>(256, "", "LastTradePrice");
    cell->m_type = ColumnDef::Double;
    cell->m_format = "%.2lf";
    quote->Cells().AddCell(std::move(cell));
    ASSERT_TRUE(Pump([&] {
        quote->OpenQuery();
        quote->GetDisplayText(1, 0, text);
        return !text.empty() && text != " ";
    }));
    EXPECT_DOUBLE_EQ(std::stod(text), std::stod(Text(source, 0, 1)));
    EXPECT_NE(quote->ParentFrame(), nullptr);
}

// With the seed's layout in the data folder, F7 shows its labelled figures of the row's symbol:
// the layout gives the cells, the opener the symbol.
TEST_F(GridOpenersLoopback, F7ShowsTheSeedLayoutsFiguresOfTheRowsSymbol) {
    // The program's services read the data folder's layouts; here only the seed's.
    struct LayoutServices : GridActionServices {
        int SendToServer(const std::string&) override { return 1; }
        std::vector<std::uint8_t> ReadLayout(const std::string& name) override {
            return name == "_Sys_AllView.alv" ? seed::FullQuoteLayoutBytes()
                                              : std::vector<std::uint8_t>();
        }
    } services;
    GridActionServices* previous = GetGridActionServices();
    SetGridActionServices(&services);
    const qebtest::AtScopeEnd restore([&] { SetGridActionServices(previous); });
    GridView* source = SymbolRowSelected();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->DoAction(7, 0), 1);
    TMultiDocTemplate* quotes = m_docs->FindTemplateByDocName("AlvView");
    ASSERT_NE(quotes, nullptr);
    auto* quote = dynamic_cast<AllView*>(quotes->Documents().back()->Views().front());
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->Core().Definition().filter, std::string("SymbolID = '") + kSymbol + "'");
    EXPECT_EQ(quote->Core().Definition().followedSymbol, kSymbol);
    std::string text;
    ASSERT_TRUE(Pump([&] {
        quote->OpenQuery();
        quote->GetDisplayText(0, 1, text);
        return !text.empty() && text != " ";
    })) << quote->Cells().Cells().size()
        << " cells, " << quote->List().GetRowCount() << " rows, " << quote->Cells().QueryText()
        << " [" << text << "]";
    EXPECT_DOUBLE_EQ(std::stod(text), std::stod(Text(source, 0, 1)));
    quote->GetDisplayText(0, 0, text);
    EXPECT_EQ(text, "Last");
    EXPECT_GE(quote->List().GetRowCount(), 12);
}

} // namespace
} // namespace olbem
