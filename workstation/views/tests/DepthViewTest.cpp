// The depth view over the one record of a symbol, and the trades list that follows a symbol.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Document.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::Language;

struct Services : GridActionServices {
    int SendToServer(const std::string&) override { return 1; }
    std::string SymbolName(const std::string& id, Language language) override {
        return (IsArabic(language) ? "\xD8\xA8\xD9\x86\xD9\x83 " : "Bank ") + id;
    }
    int PassFlags() override { return passFlags; }
    std::vector<std::uint8_t> ReadLayout(const std::string& name) override {
        asked.push_back(name);
        return layout;
    }
    int passFlags = 0;
    std::vector<std::uint8_t> layout;
    std::vector<std::string> asked;
};

// MarketByPrice with the query's columns: symbolid, TickerTime, then six groups of five.
struct ByPriceTable {
    ByPriceTable() {
        test::AddByPriceColumns(t);
        t.Register();
    }
    // Every price `base` + level, every volume 100, every count 3.
    void Write(const std::string& symbol, const std::string& time, int base = 10) {
        std::string row = "0=" + symbol + ";1=" + time + ";";
        for (int g = 0; g < 6; ++g)
            for (int i = 0; i < 5; ++i) {
                const bool price = g == 2 || g == 3, count = g == 0 || g == 5;
                row += std::to_string(2 + g * 5 + i) + "=" +
                       (price   ? std::to_string(base + i)
                        : count ? "3"
                                : "100") +
                       ";";
            }
        t.WriteRec(symbol, row);
    }
    kelmora::MemTable t;
};

// The regions the list's viewport paints.
struct PaintLog : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

class DepthView : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        SetGridActionServices(&services);
    }
    void TearDown() override {
        SetGridActionServices(nullptr);
        platform::EventLoop::SetCurrent(nullptr);
    }
    std::unique_ptr<PView> Open(const std::string& symbol, int mode = 32) {
        auto view = std::make_unique<PView>();
        view->SetDepthMode(mode);
        std::string s = symbol;
        view->FollowSymbol(kOpenerCode, s);
        view->resize(500, 200);
        return view;
    }
    static std::string Text(PView& v, int level, int column) {
        std::string out;
        v.GetDisplayText(level, column, out);
        return out;
    }
    platform::ManualLoop loop;
    Services services;
};

TEST_F(DepthView, TheRecordSpreadsOverLevelsAndTheTitleTellsTheTickerTime) {
    ByPriceTable table;
    table.Write("SYM", "103015");
    auto view = Open("SYM");
    EXPECT_EQ(view->List().GetItemCount(), 5);
    EXPECT_EQ(view->List().GetColumnCount(), 6);
    EXPECT_EQ(Text(*view, 2, 2), "12.00"); // "Ask Price", level 2, "8.2f"
    EXPECT_EQ(Text(*view, 4, 3), "14.00");
    EXPECT_NE(view->CaptionText().find("Order Summary for Bank SYM @ 10:30:15"), std::string::npos);
    // Five characters or fewer: no time.
    table.Write("SYM", "10301");
    EXPECT_NE(view->CaptionText().find("Order Summary for Bank SYM @ "), std::string::npos);
    EXPECT_EQ(view->CaptionText().find("10:30"), std::string::npos);
    // The language switch rewrites the title at once, and the rows stay.
    view->SetLanguage(Language::Arabic);
    EXPECT_NE(view->CaptionText().find("\xD9\x85\xD9\x84\xD8\xAE\xD8\xB5"), std::string::npos);
    EXPECT_EQ(view->List().GetItemCount(), 5);
    EXPECT_EQ(Text(*view, 2, 2), "12.00");
    // The column captions switch with it.
    platform::gui::ListColumn head;
    ASSERT_TRUE(view->List().GetColumn(2, head));
    EXPECT_EQ(head.text, "\xD8\xB3\xD8\xB9\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xB6");
}

TEST_F(DepthView, AChangedPriceHighlightsOnlyItsCellForFiveTicks) {
    ByPriceTable table;
    table.Write("SYM", "103015");
    auto view = Open("SYM");
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    struct Case {
        const char* value;
        std::uint32_t colour;
    } cases[] = {{"13", PView::kUpColour}, {"11", PView::kDownColour}};
    PaintLog paints;
    view->List().viewport()->installEventFilter(&paints);
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QApplication::processEvents(); // what the last fade asked for
        paints.regions.clear();
        ASSERT_EQ(table.t.SetData("SYM", "AskPriceDetails2Price", c.value), 1);
        QApplication::processEvents();
        // Only the changed cell repaints.
        QRect changed;
        ASSERT_TRUE(view->List().GetSubItemRect(2, 2, changed));
        ASSERT_EQ(paints.regions.size(), 1u);
        EXPECT_EQ(paints.regions.front().boundingRect(), changed);
        for (int level = 0; level < 5; ++level)
            for (int column = 0; column < 6; ++column) {
                std::uint32_t colour = 0;
                const bool marked = view->Highlight(level, column, colour);
                EXPECT_EQ(marked, level == 2 && column == 2) << level << "," << column;
                if (marked) {
                    EXPECT_EQ(colour, c.colour);
                }
            }
        // On screen: the cell's colour, its neighbours' their column's.
        QImage shot = view->grab().toImage();
        QRect cell, next;
        ASSERT_TRUE(view->List().GetSubItemRect(2, 2, cell));
        ASSERT_TRUE(view->List().GetSubItemRect(1, 2, next));
        const QPoint at = view->List().viewport()->mapTo(view.get(), cell.topLeft() + QPoint(3, 3));
        const QPoint above =
            view->List().viewport()->mapTo(view.get(), next.topLeft() + QPoint(3, 3));
        EXPECT_EQ(platform::gui::PixelAt(shot, at.x(), at.y()), c.colour);
        EXPECT_EQ(platform::gui::PixelAt(shot, above.x(), above.y()), 0xFEFFD7u);
        for (int tick = 0; tick < 4; ++tick)
            loop.Advance(1000);
        std::uint32_t colour = 0;
        EXPECT_TRUE(view->Highlight(2, 2, colour));
        loop.Advance(1000);
        EXPECT_FALSE(view->Highlight(2, 2, colour));
    }
    // The same value again marks nothing.
    ASSERT_EQ(table.t.SetData("SYM", "AskPriceDetails2Price", "11"), 1);
    std::uint32_t colour = 0;
    EXPECT_FALSE(view->Highlight(2, 2, colour));
}

// A mark fades five ticks after it was made, however often other cells of the book change.
TEST_F(DepthView, AMarkFadesWhileOtherCellsChangeFasterThanASecond) {
    for (const int periodMs : {100, 400, 999}) {
        SCOPED_TRACE(periodMs);
        ByPriceTable table;
        table.Write("SYM", "103015");
        auto view = Open("SYM");
        ASSERT_EQ(table.t.SetData("SYM", "AskPriceDetails2Price", "13"), 1);
        std::uint32_t colour = 0;
        ASSERT_TRUE(view->Highlight(2, 2, colour));
        int price = 20;
        // In 1 ms steps: the loop counts a timer's next period from the step that fired it.
        for (int elapsed = 1; elapsed <= 6000; ++elapsed) {
            loop.Advance(1);
            if (elapsed % periodMs != 0)
                continue;
            ASSERT_EQ(table.t.SetData("SYM", "BidPriceDetails0Price", std::to_string(++price)), 1);
            EXPECT_EQ(view->Highlight(2, 2, colour), elapsed < 5000) << elapsed;
            EXPECT_TRUE(view->Highlight(0, 3, colour)) << elapsed;
        }
        // The feed stops: the last mark goes too, and with it the timer.
        for (int tick = 0; tick < PView::kHighlightTicks; ++tick)
            loop.Advance(1000);
        EXPECT_FALSE(view->Highlight(0, 3, colour));
        EXPECT_EQ(loop.LiveTimers(), 0u);
    }
}

TEST_F(DepthView, ByOrderHasTenLevelsOfFourColumns) {
    auto view = Open("SYM", 64);
    EXPECT_FALSE(view->ByPrice());
    EXPECT_EQ(view->List().GetItemCount(), 10);
    EXPECT_EQ(view->List().GetColumnCount(), 4);
    EXPECT_EQ(Text(*view, 9, 0), "?"); // no table, no record: the rows stay "?"
    EXPECT_EQ(PView::QueryFor(false).substr(0, 48),
              "Select symbolid, TickerTime, RegBookAskDetails0T");
    EXPECT_NE(PView::QueryFor(false).find(" from MarketByOrder  Where SymbolID = \"?\""),
              std::string::npos);
}

TEST_F(DepthView, ColumnListsAreCompletedAndTheirSavedOrderKept) {
    PView view;
    // Two usable definitions, one repeated id and one out of range.
    ColumnList& columns = view.Core().Definition().columns;
    for (int id : {3, 1, 3, 9}) {
        auto c = std::make_unique<ColumnDef>(id, "Mine|Mine", "x");
        c->m_width = 50 + id;
        columns.push_back(std::move(c));
    }
    view.SetDepthMode(32);
    ASSERT_EQ(columns.size(), 6u);
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(columns[std::size_t(id)]->m_id, id);
    EXPECT_EQ(columns[1]->m_width, 51); // kept
    EXPECT_EQ(columns[3]->m_width, 53);
    EXPECT_EQ(columns[0]->m_width, 32); // the default "Ask Count"

    // Saved in a display order of its own: each id keeps its field group, the order returns.
    std::rotate(columns.begin(), columns.begin() + 2, columns.end());
    platform::Archive out;
    view.SerializeDefinition(out);
    platform::Archive in(out.Buffer());
    PView loaded;
    loaded.SerializeDefinition(in);
    loaded.SetDepthMode(32);
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(loaded.Core().Definition().columns[std::size_t(id)]->m_id, id);
    loaded.InitialUpdate();
    EXPECT_EQ(loaded.List().GetColumnOrderArray(), (std::vector<int>{2, 3, 4, 5, 0, 1}));
}

TEST_F(DepthView, TheSymbolQuestionIsAnsweredAndAControlCharacterRefused) {
    auto view = Open("SYM");
    std::string asked;
    EXPECT_EQ(view->FollowSymbol(kQuestionCode, asked), kQuestionCode);
    EXPECT_EQ(asked, "SYM");
    std::string bad = "X\nY";
    view->FollowSymbol(kOpenerCode, bad);
    EXPECT_EQ(view->Symbol(), "SYM");
}

TEST_F(DepthView, ASymbolHoldingAQuoteShowsItsOwnBookAlone) {
    ByPriceTable table;
    // Neighbours a loose or quoted match would also take, each with prices of its own.
    table.Write("O'K", "103015", 10);
    table.Write("OK", "103015", 20);
    table.Write("O", "103015", 30);
    table.Write("K", "103015", 40);
    for (const std::string symbol : {"O'K", "L'A'B", "O''K"}) {
        SCOPED_TRACE(symbol);
        if (symbol != "O'K")
            table.Write(symbol, "103015", 50);
        auto view = Open(symbol);
        ASSERT_EQ(view->Symbol(), symbol);
        EXPECT_EQ(view->List().GetItemCount(), 5);
        EXPECT_EQ(Text(*view, 2, 2), symbol == "O'K" ? "12.00" : "52.00");
        // Its updates reach it, and the rows stay the levels.
        ASSERT_EQ(table.t.SetData(symbol, "AskPriceDetails2Price", "13"), 1);
        EXPECT_EQ(Text(*view, 2, 2), "13.00");
        ASSERT_EQ(table.t.SetData("OK", "AskPriceDetails2Price", "99"), 1);
        EXPECT_EQ(Text(*view, 2, 2), "13.00");
        EXPECT_EQ(view->List().GetItemCount(), 5);
    }
}

TEST_F(DepthView, TradesTakeTheLayoutOfTheStreamAndFollowASymbolOnce) {
    // The market-by-price stream is bit 1 of the pass flags; bit 0, the all-trades stream,
    // does not choose the layout.
    for (int flags : {0, 1, 2, 3}) {
        services.passFlags = flags;
        services.asked.clear();
        TradesAllView view;
        view.InitialUpdate();
        EXPECT_EQ(services.asked,
                  std::vector<std::string>{flags & 2 ? "TradeByPrice.sav" : "TradesAll.sav"})
            << flags;
    }
    // A grid's "Trades By Price" is enabled only while a trades stream is on.
    for (int flags : {0, 1, 2}) {
        services.passFlags = flags;
        ZorvView grid;
        platform::gui::CmdUI ui(res::ID_MAIN_TRADESBYPRICE);
        grid.OnCmdMsg(res::ID_MAIN_TRADESBYPRICE, platform::gui::CmdTarget::Kind::Update, &ui);
        EXPECT_EQ(ui.m_enabled, flags != 0) << flags;
    }
    TradesAllView view;
    view.Core().Definition().table = "SymbolTrade";
    std::string s = "SYM";
    view.FollowSymbol(kOpenerCode, s);
    EXPECT_EQ(view.Core().Definition().filter, "SymbolID = 'SYM'");
    EXPECT_NE(view.CaptionText().find("Bank SYM"), std::string::npos);
    // The same symbol again: nothing is asked again.
    view.Core().Definition().filter = "changed";
    view.FollowSymbol(kOpenerCode, s);
    EXPECT_EQ(view.Core().Definition().filter, "changed");
    // A quote in a symbol is doubled; a control character keeps the symbol out.
    const struct {
        std::string symbol, filter;
    } symbols[] = {
        {"O'B", "SymbolID = 'O''B'"},
        {"X' Or '1'='1", "SymbolID = 'X'' Or ''1''=''1'"},
        {"A\nB", "changed"},
        {"", "changed"},
    };
    for (const auto& c : symbols) {
        TradesAllView follower;
        follower.Core().Definition().table = "SymbolTrade";
        follower.Core().Definition().filter = "changed";
        std::string symbol = c.symbol;
        follower.FollowSymbol(kOpenerCode, symbol);
        EXPECT_EQ(follower.Core().Definition().filter, c.filter) << c.symbol;
    }

    // A view opened for a symbol takes the layout's columns and keeps its symbol.
    ViewDefinition saved;
    saved.table = "SymbolTrade";
    saved.filter = "";
    saved.columns.push_back(std::make_unique<ColumnDef>(0, "Price|Price", "TradePrice"));
    services.layout = SaveViewFile(saved);
    TradesAllView opened;
    std::string t = "TSYM";
    opened.FollowSymbol(kOpenerCode, t);
    opened.InitialUpdate();
    EXPECT_EQ(opened.Core().Definition().table, "SymbolTrade");
    EXPECT_EQ(opened.Core().Definition().columns.size(), 1u);
    EXPECT_EQ(opened.Core().Definition().filter, "SymbolID = 'TSYM'");
    EXPECT_EQ(opened.Core().Definition().followedSymbol, "TSYM");
}

TEST_F(DepthView, TheSeededDepthWindowOpensItsPanesAndTheyFollowTheWindowsSymbol) {
    ByPriceTable table;
    table.Write("SYM", "103015");
    platform::gui::Document doc;
    platform::gui::CreateContext context;
    context.newViewClass = [] { return static_cast<platform::gui::View*>(new PView); };
    context.currentDoc = &doc;
    SplitChildFrm frame;
    ASSERT_TRUE(frame.OnCreateClient(context));
    platform::Archive ar(seed::DepthSelectionBytes({32, 64}));
    frame.Serialize(ar);
    auto* price = dynamic_cast<PView*>(frame.Splitter().GetPane(0, 0));
    auto* order = dynamic_cast<PView*>(frame.Splitter().GetPane(1, 0));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(price->ByPrice());
    EXPECT_FALSE(order->ByPrice());
    // The opener's announcement reaches both panes.
    std::string symbol = "SYM";
    frame.SendMessage(res::MsgSymbolSelected, kOpenerCode,
                      reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(price->Symbol(), "SYM");
    EXPECT_EQ(order->Symbol(), "SYM");
    EXPECT_EQ(Text(*price, 2, 2), "12.00");
}

} // namespace
} // namespace olbem
