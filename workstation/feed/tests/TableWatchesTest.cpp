// The frame's watches: trades into the market table and the trade summary, order groups into
// the depth rows, holdings, markets, "RM" and the sums.
#include <gtest/gtest.h>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/session/MemSum.h"
#include "workstation/feed/session/TableWatches.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/tests/TableDump.h"

namespace {

using feedtest::DumpTable;
using feedtest::FakePort;
using olbem::MarketSession;

// A registered local table for the watches to write into.
struct LocalTable {
    kelmora::WRset set;
    std::string name;
    // Columns whose code is numericFrom or higher get type 1, the rest type 0. The 25 passed for
    // "Stocks" makes just its price numeric, and the 99 for "VeskAccounts" leaves its columns as
    // text.
    LocalTable(const char* n, std::initializer_list<std::pair<int, const char*>> columns,
               int numericFrom = 1)
        : name(n) {
        for (const auto& [code, col] : columns)
            set.AddColumn(code, col, code >= numericFrom ? 1 : 0);
        kelmora::WRset::Register(&set, n);
    }
    // The registry was given the address of the set, so the name has to leave it before the set is
    // destroyed.
    ~LocalTable() { kelmora::WRset::Unregister(name); }
};

// Gives each test a new session over a fake port. TearDown drops the session before the port and
// loop go. A LocalTable in a test body is gone even earlier, so the session outlives that table.
struct Watches : ::testing::Test {
    platform::ManualLoop loop;
    FakePort port;
    std::unique_ptr<MarketSession> s;
    void SetUp() override { s = std::make_unique<MarketSession>(port, loop); }
    void TearDown() override { s.reset(); }
    // Plays server lines in order: E names an entity, T declares its columns, D carries a row. The
    // session takes code page 1256 bytes while the literals are UTF-8, hence the conversion.
    void Feed(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines)
            s->OnServerMessage(platform::ToCp1256(l));
    }
};

// One trade reaches three places: its change, percent and time go to the market row of its symbol,
// its volume goes to the summary row for symbol and price, and the market's close comes back into
// the trade.
TEST_F(Watches, TradesFeedTheMarketTableAndTheSummary) {
    LocalTable summary("TradesAll", {{0, "Symbol"}, {1, "Trades"}, {2, "Volume"}, {3, "Price"}});
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;288=ClosePrice|N;", "E:1=SymbolTrade",
          "T:1;101=SymbolID;409=TradePrice|N;410=TradeVolume|N;130=Change|N;131=Percent|N;"
          "117=TradeTime;",
          "D:8;'S1';1;|101=S1;288=9.5;",
          "D:1;'S1';7;|101=S1;409=10.25;410=100;130=0.75;131=7.89;117='202401010800000001';"});
    // The trade 'S1';7; leads to the market row 'S1';. Its time digits 080000 are expected there
    // as 10:00:00, two hours later.
    EXPECT_EQ(DumpTable(s->Tables().GetEntity(8)->Set()),
              "'S1';|SymbolID=S1;ClosePrice=9.5;PriceChangeFromClose=0.75;"
              "PercentChangeFromClose=7.89;LastTradeTime=10:00:00;\n");
    std::string close;
    // T:1 declares no column 288, so the session has to supply it and fill it from the market row.
    s->Tables().GetEntity(1)->Set().GetData("'S1';7;",
                                            s->Tables().GetEntity(1)->Set().GetColOrd(288), close);
    EXPECT_EQ(close, "9.5");
    // Trade 8 has the price of trade 7 and joins its row: 2 trades, 100 + 50 = 150. Trade 9 opens
    // a row of its own. The key NOSEMI has no ';' and is not counted, or a row S1:1 would appear.
    Feed({"D:1;'S1';8;|101=S1;409=10.25;410=50;", "D:1;'S1';9;|101=S1;409=10.5;410=5;",
          "D:1;NOSEMI|101=S1;409=1;410=1;"});
    EXPECT_EQ(DumpTable(summary.set), "S1:10.25|Symbol=S1;Trades=2;Volume=150;Price=10.25;\n"
                                      "S1:10.5|Symbol=S1;Trades=1;Volume=5;Price=10.5;\n");
}

// The summary's running volume is written as "%.0f" writes it: halves to even, no exponent.
TEST_F(Watches, SummaryVolumesAddUpAsWholeNumbers) {
    LocalTable summary("TradesAll", {{0, "Symbol"}, {1, "Trades"}, {2, "Volume"}, {3, "Price"}});
    Feed({"E:1=SymbolTrade", "T:1;101=SymbolID;409=TradePrice|N;410=TradeVolume|N;",
          "D:1;'S1';1;|101=S1;409=2;410=100;"});
    // Each volume is added to the rounded total already stored: 100 + 50.5 = 150.5 gives 150, then
    // 151.5 gives 152. The step 48.25 tells this from an exact running sum: -48 + 48.25 = 0.25
    // gives 0, whereas exact adding would reach 0.75 and print 1.
    const struct {
        const char* volume;
        const char* total;
    } steps[] = {{"50.5", "150"},
                 {"1.5", "152"},
                 {"0.5", "152"},
                 {"-200", "-48"},
                 {"48.25", "0"},
                 {"-0.25", "-0"},
                 {"1e20", "100000000000000000000"}};
    int serial = 2;
    for (const auto& step : steps) {
        Feed({"D:1;'S1';" + std::to_string(serial++) + ";|101=S1;409=2;410=" + step.volume + ";"});
        std::string v;
        summary.set.GetData("S1:2", summary.set.GetColOrd(2), v);
        EXPECT_EQ(v, step.total) << step.volume;
    }
    std::string n;
    summary.set.GetData("S1:2", summary.set.GetColOrd(1), n);
    EXPECT_EQ(n, "8");
}

// Several fields go to the market table in one text: a ';' inside one value must come through
// whole and leave the fields around it alone.
TEST_F(Watches, TradeValuesWithSemicolonsReachTheMarketTableWhole) {
    LocalTable summary("TradesAll", {{0, "Symbol"}, {1, "Trades"}, {2, "Volume"}, {3, "Price"}});
    // In the server's text '^' stands for ';' inside a value, since a bare ';' ends the field: a^b
    // has to arrive as a;b, with column 130 beside it undamaged.
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;288=ClosePrice|N;", "E:1=SymbolTrade",
          "T:1;101=SymbolID;409=TradePrice|N;410=TradeVolume|N;130=Change|N;117=TradeTime;",
          "D:8;'S1';1;|101=S1;288=9.5;", "D:1;'S1';7;|101=S1;409=10;410=3;130=1.5;117=a^b;"});
    kelmora::WRset& market = s->Tables().GetEntity(8)->Set();
    std::string v;
    market.GetData("'S1';", market.GetColOrd(117), v);
    EXPECT_EQ(v, "a;b");
    market.GetData("'S1';", market.GetColOrd(130), v);
    EXPECT_EQ(v, "1.5");
    EXPECT_EQ(DumpTable(summary.set), "S1:10|Symbol=S1;Trades=1;Volume=3;Price=10;\n");
}

// Adds the depth table, one row per symbol and level, keyed like X:0. Both sides share a row:
// codes 2 to 4 hold count, volume and price of one side, codes 5 to 7 those of type 1 orders.
struct Book : Watches {
    std::unique_ptr<LocalTable> depth;
    void SetUp() override {
        // The base goes first because Feed needs its session. The group set must exist from the
        // declaration alone, before an order arrives.
        Watches::SetUp();
        depth = std::make_unique<LocalTable>(
            "OrdersAll", std::initializer_list<std::pair<int, const char*>>{{0, "Symbol"},
                                                                            {1, "Level"},
                                                                            {2, "Count"},
                                                                            {3, "Volume"},
                                                                            {4, "Price"},
                                                                            {5, "Count1"},
                                                                            {6, "Volume1"},
                                                                            {7, "Price1"}});
        Feed({"E:16=Orders", "T:16;1=SymbolID;2=OrderType|N;3=Price|N;4=Volume|N;5=deleted|N;"});
        ASSERT_NE(s->Tables().GetGroupSet("Ordersall2"), nullptr);
    }
    void TearDown() override {
        s.reset();
        depth.reset();
    }
    // The id is the row key, so sending it again updates that order; deleted = 1 takes the order
    // out of its level.
    void Order(int id, int type, const char* price, int volume, int deleted = 0) {
        Feed({platform::FormatC("D:16;%d|1=X;2=%d;3=%s;4=%d;5=%d;", id, type, price, volume,
                                deleted)});
    }
    // Shows one side as "[count price]" per level; f is the count column, 2 or 5, and f + 2 the
    // price. Reading stops at the first missing row, so a gap would hide the levels after it. A
    // row used by the other side alone shows as "[ ]".
    std::string Side(int f) {
        std::string out;
        for (int level = 0;; ++level) {
            kelmora::WRecord* r = depth->set.GetRecord("X:" + std::to_string(level));
            if (!r)
                break;
            std::string c, p;
            depth->set.GetData(r, depth->set.GetColOrd(f), c);
            depth->set.GetData(r, depth->set.GetColOrd(f + 2), p);
            out += "[" + c + " " + p + "]";
        }
        return out;
    }
};

// Type 1 runs from the highest price down. The 9.5 lands at level 1 and pushes 9 and 8 down, which
// needs a new row X:3. The second 9.5 raises that level's volume to 50 + 25 = 75.
TEST_F(Book, TypeOnePricesKeepTheBestFirst) {
    Order(1, 1, "10", 100);
    Order(2, 1, "9", 200);
    Order(3, 1, "8", 300);
    EXPECT_EQ(Side(5), "[1 10][1 9][1 8]");
    Order(4, 1, "9.5", 50);
    EXPECT_EQ(Side(5), "[1 10][1 9.5][1 9][1 8]");
    Order(5, 1, "9.5", 25); // same price: an update of its level
    EXPECT_EQ(Side(5), "[1 10][2 9.5][1 9][1 8]");
    std::string v;
    depth->set.GetData("X:1", depth->set.GetColOrd(6), v);
    EXPECT_EQ(v, "75");
}

TEST_F(Book, OtherTypesAreAscendingOnTheirOwnSide) {
    Order(1, 0, "10", 1);
    Order(2, 0, "9", 1);
    Order(3, 2, "11", 1); // any type but 1: the same side and the same order as type 0
    Order(4, 0, "10.5", 1);
    EXPECT_EQ(Side(2), "[1 9][1 10][1 10.5][1 11]");
    EXPECT_EQ(Side(5), "[ ][ ][ ][ ]");
}

// A row goes when neither side needs it. X:1 holds just the type 1 price 9 and is removed with it.
// X:0 also holds 11 for the other side, so there the emptied side is written as zeros and the row
// stays.
TEST_F(Book, DeletingTheLastPriceOfASide) {
    Order(1, 1, "10", 100);
    Order(2, 1, "9", 100);
    Order(3, 0, "11", 100);
    Order(2, 1, "9", 100, 1); // leaves: the last level goes, the other side is empty there
    EXPECT_EQ(Side(5), "[1 10]");
    EXPECT_EQ(Side(2), "[1 11]");
    Order(1, 1, "10", 100, 1); // the other side still has a count at level 0: only this side
    EXPECT_EQ(Side(5), "[0 0]");
    EXPECT_EQ(Side(2), "[1 11]");
}

// The parameter at index 5 is a bit mask tested against the market's ID, here 4: 7 contains that
// bit, 3 does not, and an unset parameter offers nothing.
TEST_F(Watches, MarketsOfferedByTheParameterMask) {
    struct MarketPort : FakePort {
        std::vector<std::string> added;
        bool HasMarketCombo() override { return true; }
        void AddMarket(int id, const std::string& name, const std::string&) override {
            added.push_back(std::to_string(id) + " " + name);
        }
    };
    struct Case {
        const char* mask;
        bool offered;
    } cases[] = {{"3", false}, {"7", true}, {nullptr, false}};
    for (const Case& c : cases) {
        MarketPort p;
        if (c.mask)
            p.params[5] = c.mask;
        MarketSession session(p, loop);
        // The second row has another key but the same ID 4, and must not add the market again.
        for (const char* l :
             {"SK:1", "E:31=Market", "T:31;1=ID|N;2=Name_Eng;3=Name_Arab;", "AllSent:1",
              "D:31;4|1=4;2=Fourth;3=x;", "AllSent:1", "D:31;5|1=4;2=Again;3=x;"})
            session.OnServerMessage(l);
        EXPECT_EQ(p.added,
                  c.offered ? std::vector<std::string>{"4 Fourth"} : std::vector<std::string>{})
            << (c.mask ? c.mask : "unset");
    }
}

// The port's language chooses between Name_Eng and Name_Arab. The name must reach AddMarket as
// UTF-8 although the server sent it in code page 1256.
TEST_F(Watches, TheOfferedMarketIsNamedInTheInterfaceLanguage) {
    struct MarketPort : FakePort {
        platform::Language language = platform::Language::English;
        std::vector<std::string> added;
        bool HasMarketCombo() override { return true; }
        platform::Language InterfaceLanguage() override { return language; }
        void AddMarket(int id, const std::string& name, const std::string&) override {
            added.push_back(std::to_string(id) + " " + name);
        }
    };
    const std::string arabic = "\xD8\xB1\xD8\xA7\xD8\xA8\xD8\xB9";
    const struct {
        platform::Language language;
        std::string added;
    } cases[] = {{platform::Language::English, "4 Fourth"},
                 {platform::Language::Arabic, "4 " + arabic}};
    for (const auto& c : cases) {
        MarketPort p;
        p.language = c.language;
        p.params[5] = "7";
        MarketSession session(p, loop);
        for (const std::string& l :
             {std::string("SK:1"), std::string("E:31=Market"),
              std::string("T:31;1=ID|N;2=Name_Eng;3=Name_Arab;"), std::string("AllSent:1"),
              "D:31;4|1=4;2=Fourth;3=" + platform::ToCp1256(arabic) + ";"})
            session.OnServerMessage(l);
        EXPECT_EQ(p.added, std::vector<std::string>{c.added});
    }
}

// RM with a group number sets five figures of that group's market rows to 0 and deletes the
// group's trades. Column names after the number take the place of those five.
TEST_F(Watches, ResetMarketGroup) {
    LocalTable stats("SymbolMarketStats",
                     {{0, "Name"},
                      {1, "GroupID"},
                      {2, "TodaysVol"},
                      {3, "TodaysValue"},
                      {4, "TodaysTrades"},
                      {5, "PriceChangeFromClose"},
                      {6, "PercentChangeFromClose"},
                      {7, "Note"}},
                     1);
    LocalTable trades("SymbolTrade", {{0, "Name"}, {1, "GroupID"}});
    stats.set.AddColumn(8, "Label", 0);
    for (const char* key : {"A", "B"})
        stats.set.Insert(key, std::string("0=") + key + ";1=" + (key[0] == 'A' ? "2" : "1") +
                                  ";2=5;3=6;4=7;5=8;6=9;7=10;8=t;");
    trades.set.Insert("T1", "1=2;");
    trades.set.Insert("T2", "1=1;");
    Feed({"RM:2"});
    EXPECT_EQ(DumpTable(stats.set),
              "A|Name=A;GroupID=2;TodaysVol=0;TodaysValue=0;TodaysTrades=0;"
              "PriceChangeFromClose=0;PercentChangeFromClose=0;Note=10;Label=t;\n"
              "B|Name=B;GroupID=1;TodaysVol=5;TodaysValue=6;TodaysTrades=7;"
              "PriceChangeFromClose=8;PercentChangeFromClose=9;Note=10;Label=t;\n");
    EXPECT_EQ(DumpTable(trades.set), "T2|GroupID=1;\n");
    // Just the named columns of group 1 are cleared: TodaysVol keeps its 5, Label is text and
    // becomes empty, and the unknown Nosuch is passed over.
    Feed({"RM:1|Label|Nosuch|"});
    EXPECT_NE(DumpTable(stats.set).find("B|Name=B;GroupID=1;TodaysVol=5;"), std::string::npos);
    const std::string after = DumpTable(stats.set);
    // DumpTable leaves out empty values and B sorts last, so the text must end in the 9 characters
    // of "Note=10;" and its line break.
    EXPECT_EQ(after.substr(after.size() - 9), "Note=10;\n"); // B's label emptied
    // A group that is no number never reaches the condition.
    for (const char* bad : {"RM:1 or 1=1", "RM:x|Note|", "RM:|Note|"}) {
        Feed({bad});
        EXPECT_NE(DumpTable(stats.set).find("Note=10;"), std::string::npos) << bad;
    }
}

// Holdings and orders get their price from the StockPrice row keyed by their symbol. Value is
// quantity times price, and profit is value less quantity times average cost.
TEST_F(Watches, PricesReachHoldingsStocksAndOrders) {
    LocalTable prices("StockPrice", {{0, "SymbolID"}, {1, "Price"}});
    LocalTable stocks("Stocks", {{0, "SymbolID"}, {25, "Price"}}, 25);
    LocalTable accounts("VeskAccounts",
                        {{0, "AccountID"}, {1, "CustomerName_Eng"}, {2, "CustomerName_Arab"}}, 99);
    prices.set.Insert("S1", "0=S1;1=4;");
    // A key with a quote in it is compared, never put into a condition.
    stocks.set.Insert("a", "0=S1;");
    stocks.set.Insert("b", "0=S2' or '1'='1;");
    stocks.set.Insert("c", "0=S2;");
    accounts.set.Insert("x", "0=7;1=Ann;2=An;");
    accounts.set.Insert("y", "0=8;1=Bob;2=Bo;");
    accounts.set.Insert("z", "0=8;1=Bob2;2=Bo2;");
    Feed({"E:50=Portfolio", "T:50;1=SymbolID;2=TotalQty|N;3=AvgCost|N;",
          "D:50;H1|1=S1;2=100;3=3.5;", "D:50;H2|1=S1;2=1,500;3=1,002.5;", "E:60=CustomerOrders",
          "T:60;1=SymbolID;2=AccountID;3=MarketFlag;4=OrderStatus;5=OrderType;",
          "D:60;O1|1=S1;2=7;", "D:60;O2|1=S1;2=8;", "D:60;O3|1=S1;2=seven;"});
    // A comma in the server's numbers groups thousands.
    EXPECT_EQ(DumpTable(s->Tables().GetEntity(50)->Set()),
              "H1|SymbolID=S1;TotalQty=100;AvgCost=3.5;Price=4;Value=400.00;Profit=50.00;\n"
              "H2|SymbolID=S1;TotalQty=1,500;AvgCost=1,002.5;Price=4;Value=6000.00;"
              "Profit=-1497750.00;\n");
    // Account 7 matches one row and its names are copied. Account 8 matches two rows and "seven"
    // none, so O2 and O3 get a price but no names.
    EXPECT_EQ(DumpTable(s->Tables().GetEntity(60)->Set()),
              "O1|SymbolID=S1;AccountID=7;Price=4;CustomerName_Eng=Ann;CustomerName_Arab=An;\n"
              "O2|SymbolID=S1;AccountID=8;Price=4;\n"
              "O3|SymbolID=S1;AccountID=seven;Price=4;\n");
    // A new price: every stock row of that symbol, nothing else.
    prices.set.Insert("S2' or '1'='1", "0=x;1=9;");
    prices.set.Update("S1", "1=5;");
    // Row b equals the quoted key as a whole. Inside a condition that key would match every row
    // and give a and c the price 9 too.
    EXPECT_EQ(DumpTable(stocks.set), "a|SymbolID=S1;Price=5;\nb|SymbolID=S2' or '1'='1;Price=9;\n"
                                     "c|SymbolID=S2;\n");
    // An update of the holding itself uses its own price.
    s->OnServerMessage("D:50;H1|25=6;");
    s->OnServerMessage("D:50;H2|25=1,006;");
    // Column 25 is the holding's price. H1: 600 - 350 = 250. H2: 1500 * 1006 = 1509000, less
    // 1503750, gives 5250.
    EXPECT_EQ(DumpTable(s->Tables().GetEntity(50)->Set()),
              "H1|SymbolID=S1;TotalQty=100;AvgCost=3.5;Price=6;Value=600.00;Profit=250.00;\n"
              "H2|SymbolID=S1;TotalQty=1,500;AvgCost=1,002.5;Price=1,006;Value=1509000.00;"
              "Profit=5250.00;\n");
}

// The sums are declared after the table and so are destroyed first, while the "Q" their queries
// name is still registered.
struct Sums : ::testing::Test {
    LocalTable quotes{"Q", {{0, "Sym"}, {1, "Last"}}};
    olbem::MemSum sums;
    std::string Row(const std::string& name) {
        std::string v;
        sums.Lookup(name, "Value", v);
        return v;
    }
};

// The kind is matched without regard to case. The sums follow the table without a new call:
// deleting B's 20 turns 35 into 15. An unknown kind is refused and leaves no row.
TEST_F(Sums, KindsOverALiveQuery) {
    quotes.set.Insert("A", "0=A;1=10;");
    quotes.set.Insert("B", "0=B;1=20;");
    quotes.set.Insert("C", "0=C;1=5;");
    struct Case {
        const char* kind;
        const char* value;
    } cases[] = {{"Sum", "35.00"}, {"COUNT", "3.00"}, {"max", "20.00"}, {"min", "5.00"}};
    for (const Case& c : cases) {
        ASSERT_EQ(sums.AddSum("select Last from Q", c.kind, c.kind), 1);
        EXPECT_EQ(Row(c.kind), c.value) << c.kind;
    }
    quotes.set.Delete("B");
    EXPECT_EQ(Row("COUNT"), "2.00");
    EXPECT_EQ(Row("Sum"), "15.00");
    EXPECT_EQ(Row("max"), "10.00");
    EXPECT_EQ(sums.AddSum("select Last from Q", "avg", "average"), 0);
    EXPECT_EQ(sums.Set().Exists("avg"), 0);
}

// Unlike max and min, high and low keep the extreme of the values seen so far: at 11 the high
// stays 12, and the low holds 10 until 9 goes below it.
TEST_F(Sums, HighAndLowRemember) {
    quotes.set.Insert("A", "0=A;1=10;");
    ASSERT_EQ(sums.AddSum("select Last from Q where Sym = 'A'", "hi", "high"), 1);
    ASSERT_EQ(sums.AddSum("select Last from Q where Sym = 'A'", "lo", "Low"), 1);
    EXPECT_EQ(Row("hi"), "10.00");
    quotes.set.Update("A", "1=12;");
    EXPECT_EQ(Row("hi"), "12.00");
    quotes.set.Update("A", "1=11;");
    EXPECT_EQ(Row("hi"), "12.00");
    EXPECT_EQ(Row("lo"), "10.00");
    quotes.set.Update("A", "1=9;");
    EXPECT_EQ(Row("lo"), "9.00");
}

// High and low have no first value to remember here and must still give 0.00.
TEST_F(Sums, EmptyQueryGivesZero) {
    for (const char* kind : {"sum", "count", "max", "min", "high", "low"}) {
        ASSERT_EQ(sums.AddSum("select Last from Q", kind, kind), 1);
        EXPECT_EQ(Row(kind), "0.00") << kind;
    }
}

} // namespace
