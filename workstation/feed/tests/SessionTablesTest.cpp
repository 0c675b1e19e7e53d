// Table declarations, row lines and their key and time rules, the depth lists.
#include <gtest/gtest.h>

#include "platform/core/Text.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/tests/TableDump.h"

namespace {

using feedtest::DumpTable;
using feedtest::FakePort;
using olbem::MarketSession;

// Drives a market session through raw server lines and checks what its tables then hold. Each test
// gets a new session on a fake port, sends the lines in order with Feed, and reads the result
// through Set, Columns or a table dump. Order matters, because E: lines declare a table, T: lines
// give it columns, and D: lines then fill its rows. The depth list tests further down use no
// session and work on the list classes directly.
struct Tables : ::testing::Test {
    platform::ManualLoop loop;
    FakePort port;
    // Declared after the loop and the port it is built with, so it is destroyed before them.
    std::unique_ptr<MarketSession> s;
    void SetUp() override { s = std::make_unique<MarketSession>(port, loop); }
    // Sends each string as a message of its own, in list order, converted to code page 1256 first.
    void Feed(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines)
            s->OnServerMessage(platform::ToCp1256(l));
    }
    // Dereferences the lookup unchecked, so the table must already be declared; GetEntity can
    // return null.
    kelmora::WRset& Set(int id) { return s->Tables().GetEntity(id)->Set(); }
    // Upper-cases the list so that comparisons ignore how the server spelled a column. Each name
    // ends with ';'.
    std::string Columns(int id) {
        std::string list;
        Set(id).GetColumnList(list);
        return platform::ToUpper(list);
    }
};

TEST_F(Tables, DeclaringTables) {
    // Number 9 is folded into table 8, so the first line creates table 8 as Market2 and the later
    // E:8 neither renames it nor registers Other. The two malformed lines at the end add nothing,
    // which leaves tables 8, 14, 13 and 3.
    Feed({"E:9=Market2", "E:8=Other", "E:14=Depth", "E:13=Orders13", "E:3=Plain", "E:=x", "E:x"});
    ASSERT_NE(s->Tables().GetEntity(8), nullptr);
    EXPECT_EQ(s->Tables().GetEntity(8)->GetName(), "Market2");
    EXPECT_EQ(kelmora::WRset::GetEntity("market2"), &Set(8));
    EXPECT_EQ(kelmora::WRset::GetEntity("Other"), nullptr);
    EXPECT_NE(dynamic_cast<olbem::ByPrice*>(s->Tables().GetEntity(14)), nullptr);
    EXPECT_NE(dynamic_cast<olbem::ByOrder*>(s->Tables().GetEntity(13)), nullptr);
    EXPECT_EQ(s->Tables().All().size(), 4u);
    EXPECT_EQ(Set(8).GetTableType(), 8);
}

TEST_F(Tables, DeclaringColumns) {
    Feed({"E:3=Plain", "T:3;1=SymbolID;2=Name;", "E:1=Trades", "T:1;1=SymbolID;2=Price|N;"});
    // Table 3 does not list its SymbolID column, while table 1 below does keep one.
    EXPECT_EQ(Columns(3), "NAME;");
    kelmora::WRset& t = Set(1);
    EXPECT_GE(t.GetColumnSeq("SYMBOLID"), 0);
    EXPECT_EQ(t.GetColumnType(t.GetColumnSeq("PRICE")), 1);
    // Table 1 also gains columns that its T: line never named.
    EXPECT_GE(t.GetColumnSeq("NAME_ENG"), 0);
    EXPECT_GE(t.GetColumnSeq("CLOSEPRICE"), 0);
    std::string before = Columns(1);
    // A second declaration for table 1 is ignored, so More is not added.
    Feed({"T:1;3=More;"});
    EXPECT_EQ(Columns(1), before);
}

// Element 0 declares the table and element 1 is its whole column line, joined from adjacent
// literals. They must be fed in that order.
const char* const kMarketStats[] = {"E:32=MarketStats",
                                    "T:32;1=GroupID|N;2=Tradedtodaysvalue|N;3=Tradedtodaysvol|N;"
                                    "4=Tradedtodaystrades|N;5=Tradednumsyms|N;6=Advancesnumsyms|N;"
                                    "7=Declinesnumsyms|N;"};

TEST_F(Tables, MarketTableExtensionAddsNothingTwice) {
    Feed({kMarketStats[0], kMarketStats[1]}); // the source of the market totals
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;102=GroupID|N;103=LastTradePrice|N;",
          "T:9;113=LastTradeVol|N;"});
    // T:9 columns land in table 8, next to built-in ones such as PRICE_HIGH that no line declared.
    std::string once = Columns(8);
    EXPECT_NE(once.find("LASTTRADEVOL;"), std::string::npos);
    EXPECT_NE(once.find("PRICE_HIGH;"), std::string::npos);
    EXPECT_NE(once.find("TOTALBIDCOUNT;"), std::string::npos);
    ASSERT_NE(s->Tables().GetGroupSet("MarketTotal"), nullptr);
    Feed({"T:9;113=LastTradeVol|N;114=SymbolState;", "T:8;104=YestClose|N;"});
    std::string twice = Columns(8);
    // Exact equality shows that the repeated field 113 and the later T:8 line leave the list
    // alone; only SymbolState is appended, at the end.
    EXPECT_EQ(twice, once + "SYMBOLSTATE;");
}

TEST_F(Tables, AGroupThatCannotBeBuiltIsNotRegistered) {
    // The market totals group the market statistics, not declared yet.
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;102=GroupID|N;", "T:9;113=LastTradeVol|N;"});
    // The failed build must leave no trace in either lookup, by group name or in the global
    // registry, or the later attempt could not be told from a leftover.
    EXPECT_EQ(s->Tables().GetGroupSet("MarketTotal"), nullptr);
    EXPECT_EQ(kelmora::WRset::GetEntity("MarketTotal"), nullptr);
    // Once the source is there, the next declaration builds it.
    Feed({kMarketStats[0], kMarketStats[1], "T:9;114=SymbolState;"});
    kelmora::GRset* totals = s->Tables().GetGroupSet("MarketTotal");
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(kelmora::WRset::GetEntity("MarketTotal"), totals);
}

TEST_F(Tables, RowsApplyInsertUpdateDelete) {
    Feed({"E:5=MarketState", "T:5;100=MarketID|N;102=BoardID|N;103=State;",
          "D:5;1;0;|100=1;102=0;103=O;", "D:5;2;0;|100=2;102=3;103=C;", "D:5;1;0;|103=P;"});
    // MarketNameID is derived as MarketID * 1000 + BoardID, so 2 and 3 give 2003. The second line
    // for row 1 carries only State, and the other fields keep their values.
    EXPECT_EQ(DumpTable(Set(5)), "1;0;|MarketID=1;BoardID=0;State=P;MarketNameID=1000;\n"
                                 "2;0;|MarketID=2;BoardID=3;State=C;MarketNameID=2003;\n");
    // Only "D:5;2;0;|*" has an effect here: it deletes that row. An unknown key or table, a
    // missing body and a missing table number are all ignored.
    Feed({"D:5;X|", "D:5;2;0;|*", "D:77;A|1=2;", "D:5", "D:;A|1=1;"});
    EXPECT_EQ(Set(5).GetCount(), 1);
    // A '*' in place of the key empties the whole table.
    Feed({"D:5;*|"});
    EXPECT_EQ(Set(5).GetCount(), 0);
}

TEST_F(Tables, ShortCodesAndMarketKeys) {
    // Table 30 maps the short code FE to EGS1, so key "FE;12;" becomes "EGS1;". Field 1101=FE1
    // contains the text "101=FE" and must still come through unchanged.
    Feed({"E:30=All_Symbols", "T:30;2=SCode;", "D:30;EGS1|2=FE;", "E:8=SymbolMarketStats",
          "T:8;101=SymbolID;102=GroupID|N;1101=Other;", "D:9;FE;12;|101=FE;102=1;1101=FE1;"});
    // Key: the code replaced, then cut after the symbol's ';'; only the whole field 101.
    EXPECT_EQ(DumpTable(Set(8)), "EGS1;|SymbolID=EGS1;GroupID=1;Other=FE1;\n");
    // The codec uses the session's own field codes and symbol dictionary, so the session can
    // decode what is encoded here. The FDef line has to arrive before Encode.
    olbem::FieldCodec codec;
    codec.SetFieldCode(&s->Tables().Codes());
    codec.SetDictionary(&s->Tables().Symbols());
    Feed({"FDef:0|101,102"});
    std::string bin;
    ASSERT_GT(codec.Encode("101=EGS1;102=2;", bin), 0);
    s->OnServerMessage("C:9;FE;13;|" + bin);
    EXPECT_EQ(DumpTable(Set(8)), "EGS1;|SymbolID=EGS1;GroupID=2;Other=FE1;\n");
    // A damaged coded row is never applied.
    s->OnServerMessage(std::string("C:9;FE;13;|\x05\x01", 14));
    EXPECT_EQ(DumpTable(Set(8)), "EGS1;|SymbolID=EGS1;GroupID=2;Other=FE1;\n");
}

TEST_F(Tables, TradeTimeRules) {
    s->Tables().SetTimeZoneOffset(2);
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;102=GroupID|N;",
          "D:8;A;1;|102=1;117='202401011015000001';"});
    // The value holds the date, then hhmmss, then four more digits: 10:15:00 plus the offset of 2
    // is stored as 12:15:00, and the date part becomes the feed date.
    std::string v;
    Set(8).GetData("A;", Set(8).GetColOrd(117), v);
    EXPECT_EQ(v, "12:15:00");
    EXPECT_EQ(s->Tables().GetFeedDate(), 20240101);
    EXPECT_EQ(port.lastTradeTime, "12:15:00");
    struct Case {
        const char* row;
        const char* stored; // field 117 afterwards
    } cases[] = {
        {"117='202401010905000001';102=1;", "11:05:00"}, // the field in front
        {"102=1;117=ab;103=x;", ""},                     // a two-character value goes
        {"117='';102=1;", ""},
        {"102=1;117='2024010';", "2024010"}, // short: kept as received
        {"102=1;117='20240101101500000x';", "20240101101500000x"},
        {"102=1;117=202401011015000001;", "202401011015000001"}, // no quotes
        {"102=1;117='202401012315000001';", "25:15:00"},         // no wrap at 24
    };
    for (const Case& c : cases) {
        // Field 117 is emptied first, so a time left by the previous case cannot pass for this
        // one's result when the row's own 117 is dropped.
        Feed({"D:8;B;1;|117=;", std::string("D:8;B;1;|") + c.row});
        Set(8).GetData("B;", Set(8).GetColOrd(117), v);
        EXPECT_EQ(v, c.stored) << c.row;
        EXPECT_EQ(s->Tables().GetFeedDate(), 20240101) << c.row;
    }
    std::string group;
    Set(8).GetData("B;", Set(8).GetColOrd(102), group);
    EXPECT_EQ(group, "1"); // the field after a removed one survives
    // A later day starts a new market day: the day's last trade times are emptied.
    Feed({"D:8;C;2;|102=2;117='202401020930000001';"});
    // Row A loses its time when the date moves on, but row C, which brought the new date, keeps
    // its own: 09:30 plus 2 is 11:30.
    EXPECT_EQ(s->Tables().GetFeedDate(), 20240102);
    Set(8).GetData("A;", Set(8).GetColOrd(117), v);
    EXPECT_EQ(v, "");
    Set(8).GetData("C;", Set(8).GetColOrd(117), v);
    EXPECT_EQ(v, "11:30:00");
    Feed({"Reset:"});
    EXPECT_EQ(s->Tables().GetFeedDate(), 0);
    EXPECT_EQ(port.lastTradeTime, "");
}

// The shifted hour is written as "%2d": a space before one digit, a sign before a
// negative hour, three characters when it needs them.
TEST_F(Tables, TradeTimeClockWidth) {
    Feed({"E:8=SymbolMarketStats", "T:8;101=SymbolID;102=GroupID|N;"});
    struct Case {
        int offset;
        const char* time; // hhmmss of the trade
        const char* stored;
    } cases[] = {
        {0, "090500", " 9:05:00"},    {2, "081510", "10:15:10"},   {-10, "050000", "-5:00:00"},
        {-12, "010203", "-11:02:03"}, {-12, "150000", " 3:00:00"}, {90, "100000", "100:00:00"},
    };
    std::string v;
    // Each case rewrites the same row on the same date, so only offset and clock time vary: 15 -
    // 12 gives " 3", and 10 + 90 gives "100".
    for (const Case& c : cases) {
        s->Tables().SetTimeZoneOffset(c.offset);
        Feed({std::string("D:8;A;1;|102=1;117='20240101") + c.time + "0001';"});
        Set(8).GetData("A;", Set(8).GetColOrd(117), v);
        EXPECT_EQ(v, c.stored) << c.offset << " " << c.time;
    }
}

TEST(DepthList, ByPriceCounts) {
    olbem::ByPrice e;
    olbem::DepthList list;
    // Levels are three fields apart: 1251 is the bid price of level 0 and 1254 that of level 1.
    // Cells without a value read "0".
    std::map<std::string, std::string> values = {{"1251", "9.5"}, {"1253", "100"}, {"1267", "9.7"}};
    e.FillList(list, &values);
    ASSERT_EQ(list.GetRowCount(), 5);
    EXPECT_EQ(list.Cell(0, "Bid Price"), "9.5");
    EXPECT_EQ(list.Cell(0, "Ask Price"), "9.7");
    EXPECT_EQ(list.Cell(1, "Bid Price"), "0");
    e.SetCell(list, 1254, "9.4");
    EXPECT_EQ(list.Cell(1, "Bid Price"), "9.4");
    e.FillList(list, nullptr);
    // Fields 1250 and 1266 are the bid and ask level counts. A count of 3 sets the prices of
    // levels 3 and 4 to "0.00" and leaves the volumes at "0".
    e.SetCell(list, 1250, "3");
    e.SetCell(list, 1266, "3");
    for (int level = 0; level < 5; ++level) {
        const char* price = level >= 3 ? "0.00" : "0";
        EXPECT_EQ(list.Cell(level, "Bid Price"), price);
        EXPECT_EQ(list.Cell(level, "Ask Price"), price);
        EXPECT_EQ(list.Cell(level, "Bid Volume"), "0");
    }
    struct Case {
        const char* count;
        int firstCleared; // 5: none
    } cases[] = {{"5", 5}, {"7", 5}, {"-2", 0}, {"abc", 0}, {"0", 0}, {"4", 4}};
    for (const Case& c : cases) {
        // Refilling puts every price back to "0", so cells cleared by one count do not carry over.
        // Counts of 5 or more clear nothing; zero, negative or non-numeric ones clear all five
        // levels.
        e.FillList(list, nullptr);
        e.SetCell(list, 1250, c.count);
        for (int level = 0; level < 5; ++level)
            EXPECT_EQ(list.Cell(level, "Bid Price"), level >= c.firstCleared ? "0.00" : "0")
                << c.count << " " << level;
    }
}

TEST(DepthList, ByOrderFields) {
    olbem::ByOrder e;
    olbem::DepthList list;
    e.FillList(list, nullptr);
    ASSERT_EQ(list.GetRowCount(), 10);
    // Field 1103 maps to none of the four visible columns, so the list stays as filled.
    e.SetCell(list, 1103, "x");
    for (int level = 0; level < 10; ++level)
        for (const char* c : {"Ask Volume", "Ask Price", "Bid Price", "Bid Volume"})
            EXPECT_EQ(list.Cell(level, c), "0");
    // Ask prices start at 1102 and step by three, so 27 further on is level 9, the last of ten.
    e.SetCell(list, 1102 + 27, "8.8");
    EXPECT_EQ(list.Cell(9, "Ask Price"), "8.8");
    // Field 1100 is the ask count: 9 keeps levels 0 to 8 and overwrites the 8.8 just set at level
    // 9.
    e.SetCell(list, 1100, "9");
    EXPECT_EQ(list.Cell(9, "Ask Price"), "0.00");
    EXPECT_EQ(list.Cell(8, "Ask Price"), "0");
}

} // namespace
