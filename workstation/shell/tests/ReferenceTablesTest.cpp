// The reference tables loaded from a seed root through the real driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/core/OleDate.h"
#include "platform/core/PathMap.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/shell/ReferenceTables.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {
namespace {

constexpr int kAccess = 0x22000;

// The database is written once for the suite, but each test opens it through the driver and loads
// its own ReferenceTables, so a test may change a table's rows.
class SeedRootTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
    }
    void SetUp() override {
        std::string error;
        // The driver has to be loaded before GetDB can open a database through it; 1 means it was.
        ASSERT_EQ(m_man.LoadDll("Sorbix.dll", error), 1) << error;
        m_db = m_man.GetDB("c:\\qeb\\qeblocal.udl", "Admin", "", kAccess);
        ASSERT_NE(m_db, nullptr);
        m_tables.Load(m_db.get());
    }
    // "<absent>" survives when the lookup writes nothing, which tells a missing row or column from
    // an empty value. The table itself must exist, as its pointer is used unchecked.
    std::string Lookup(const std::string& table, const std::string& key,
                       const std::string& column) {
        std::string v = "<absent>";
        m_tables.Table(table)->Lookup(key, column, v);
        return v;
    }
    // Members are destroyed from the last up: the tables go first, then the database, and the
    // driver manager they came through last.
    kelmora::DllMan m_man;
    std::unique_ptr<kelmora::XDb> m_db;
    ReferenceTables m_tables;
};

const char* kBank = "EGS60121C018"; // regular, sector 1
const char* kOtc = "EGS48031C016";  // market 2

TEST_F(SeedRootTest, TheTenMemoryTablesAndTheirRows) {
    struct Case {
        const char* name;
        int rows;
    };
    const Case cases[] = {
        {"Sectors", 5}, {"SymbolInfo", 6}, {"MarketNames", 2}, {"OrdersAll", 0}, {"TradesAll", 0},
        {"History", 0}, {"MarketFlag", 2}, {"OrderStatus", 4}, {"OrderType", 2}, {"Currency", 1}};
    // Together with the names looked up below, the count also catches a table added beyond these
    // ten.
    EXPECT_EQ(m_tables.TableCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelmora::MemTable* t = m_tables.Table(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->IsRegistered(), 1);
        EXPECT_EQ(t->Set().GetCount(), c.rows);
    }
    EXPECT_EQ(m_tables.HighestUpdateRef(), 6);
    // The keys are case-sensitive: SYMBOLINFO and SymbolInfo are two entries with different ids. A
    // missing name makes at() throw, which fails the test.
    EXPECT_EQ(m_tables.TableIds().at("SYMBOLINFO"), 2); // from the entity list
    EXPECT_EQ(m_tables.TableIds().at("SymbolInfo"), 1001);
    EXPECT_EQ(m_tables.TableIds().at("sums"), 1006);
    EXPECT_EQ(m_tables.TableIds().at("MarketBoardSector"), 222);
}

TEST_F(SeedRootTest, SymbolInfoLookupColumnsAndLanguages) {
    struct Case {
        const char* column;
        const char* value;
    };
    // Sector and currency names are read as columns of SymbolInfo itself, so a caller needs the
    // symbol alone and no second lookup.
    const Case cases[] = {{"Sector_Name_Eng", "Banks"},       {"Sector_Name_Arab", "البنوك"},
                          {"Cur_Symbol_Eng", "LE"},           {"Cur_Symbol_Arab", "ج.م"},
                          {"Cur_Name_Eng", "Egyptian Pound"}, {"Cur_Name_Arab", "جنيه مصري"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Lookup("SymbolInfo", kBank, c.column), c.value);
    }
    std::string v;
    EXPECT_EQ(m_tables.LookupSymbolName(kBank, v, platform::Language::English), 1);
    EXPECT_EQ(v, "Commercial Bank");
    EXPECT_EQ(m_tables.LookupSymbolName(kBank, v, platform::Language::Arabic), 1);
    EXPECT_EQ(v, "البنك التجاري");
    EXPECT_EQ(m_tables.LookupSymbolShortName(kBank, v, platform::Language::English), 1);
    EXPECT_EQ(v, "COMI");
    EXPECT_EQ(m_tables.LookupSymbolReuters(kBank, v), 1);
    EXPECT_EQ(v, "COMI.CA");
    // A lookup that finds nothing returns 0 and must leave the caller's string as it was.
    v = "kept";
    EXPECT_EQ(m_tables.LookupSymbolName("NOSUCH", v, platform::Language::English), 0);
    EXPECT_EQ(v, "kept");
    EXPECT_EQ(m_tables.IsNotOtcSymbol(kBank), 1);
    EXPECT_EQ(m_tables.IsNotOtcSymbol(kOtc), 0);
    // A symbol that is not in the table counts as regular, not as OTC.
    EXPECT_EQ(m_tables.IsNotOtcSymbol("NOSUCH"), 1);
}

TEST_F(SeedRootTest, SessionsOfARegularAndAnOtcSymbolAtOffsetThree) {
    const auto& s = m_tables.Sessions();
    // The answer of IsNotOtcSymbol serves as the index: 0 picks the OTC session and 1 the regular
    // one. Another return value would break this.
    const SessionTime regular = s[std::size_t(m_tables.IsNotOtcSymbol(kBank))].open;
    const SessionTime regularClose = s[std::size_t(m_tables.IsNotOtcSymbol(kBank))].close;
    const SessionTime otc = s[std::size_t(m_tables.IsNotOtcSymbol(kOtc))].open;
    auto text = [](SessionTime t) {
        return std::to_string(t.hour) + ":" + std::to_string(t.minute);
    };
    // At offset 3 the times come out one hour later than the defaults listed in SessionTimesTest:
    // 10:30 becomes 11:30, 15:29 becomes 16:29 and the OTC 9:45 becomes 10:45.
    EXPECT_EQ(text(ReferenceTables::LocalTime(regular, 3)), "11:30");
    EXPECT_EQ(text(ReferenceTables::LocalTime(regularClose, 3)), "16:29");
    EXPECT_EQ(text(ReferenceTables::LocalTime(otc, 3)), "10:45");
}

TEST_F(SeedRootTest, BrowsableTablesAsSets) {
    // Splits at ';' and drops the order, which the test leaves open. A closing ';' adds no empty
    // name, because getline finds nothing after it.
    auto asSet = [](const std::string& text) {
        std::set<std::string> names;
        std::stringstream in(text);
        for (std::string n; std::getline(in, n, ';');)
            names.insert(n);
        return names;
    };
    std::string shown, all;
    m_tables.GetBrowsableTables(shown, false);
    m_tables.GetBrowsableTables(all, true);
    const std::set<std::string> expectShown = {"Sectors",     "Symbolinfo", "Marketnames",
                                               "Markettotal", "Marketflag", "Orderstatus",
                                               "Ordertype",   "Curr",       "Stockprice"};
    EXPECT_EQ(asSet(shown), expectShown);
    // With true the list holds the nine shown tables and seven more, so the longer list must
    // contain the shorter.
    std::set<std::string> expectAll = expectShown;
    for (const char* h :
         {"Market", "Ordersall", "Tradesall", "History", "Currency", "Sums", "Marketboardsector"})
        expectAll.insert(h);
    EXPECT_EQ(asSet(all), expectAll);
}

// The market's order tables name an order's state, flag and type from the local tables, in
// both languages.
TEST_F(SeedRootTest, OrderRowsNameTheirStateFlagAndType) {
    platform::ManualLoop loop;
    feedtest::FakePort port;
    MarketSession session(port, loop);
    // E names entity 54, T its columns and D one row each. Row 7 has status 2, flag 1 and type 1,
    // expected as Executed, Open and Buy; row 8 has 4, 0 and 2, expected as Rejected, Closed and
    // Sell.
    for (const char* line : {"E:54=UserOrders",
                             "T:54;1=OrderID;2=OrderStatus|N;3=MarketFlag|N;"
                             "4=OrderType|N;",
                             "D:54;7;|1=7;2=2;3=1;4=1;", "D:54;8;|1=8;2=4;3=0;4=2;"})
        session.OnServerMessage(platform::ToCp1256(line));
    ASSERT_NE(session.Tables().GetEntity(54), nullptr);
    const kelmora::WRset& orders = session.Tables().GetEntity(54)->Set();
    struct Case {
        const char* key;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {"7;", "State_Eng", "Executed"}, {"7;", "State_Arab", "منفذ"}, {"7;", "Flag_Eng", "Open"},
        {"7;", "Flag_Arab", "مفتوح"},    {"7;", "Type_Eng", "Buy"},    {"7;", "Type_Arab", "شراء"},
        {"8;", "State_Eng", "Rejected"}, {"8;", "Flag_Eng", "Closed"}, {"8;", "Type_Eng", "Sell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + c.column);
        // Columns are found by their upper-case names. A missing one gives a negative number,
        // which must not reach GetData.
        const int column = orders.GetColumnSeq(platform::ToUpper(c.column));
        ASSERT_GE(column, 0);
        std::string v;
        // The key keeps its closing ';', just as the D line sent it.
        orders.GetData(c.key, column, v);
        EXPECT_EQ(v, c.value);
    }
}

TEST_F(SeedRootTest, MarketSessionsUseOnlyADigitMarketColumn) {
    int weekend = 0;
    const ReferenceTables::HolidayMap* map = nullptr;
    EXPECT_EQ(m_tables.GetMarketSessions(kOtc, weekend, map), 1);
    // Addresses are compared, not contents: the caller gets a pointer to a calendar inside
    // m_tables, valid only as long as the tables. Market 2 has calendar 1, as HolidayMapIndex
    // gives.
    EXPECT_EQ(map, &m_tables.MarketHolidays(1));
    EXPECT_EQ(weekend, 96);
    // Server text in the market column never reaches a query; the default calendar stays.
    m_tables.Table("SymbolInfo")->SetData(kOtc, "market", "2 or 1=1");
    EXPECT_EQ(m_tables.GetMarketSessions(kOtc, weekend, map), 1);
    // The call returns 1 here too, so only the pointer tells that the default calendar was used.
    EXPECT_EQ(map, &m_tables.DefaultHolidays());
}

TEST(FieldInfoTest, ServerTableKindsTranslated) {
    kelmora::MemTable t;
    t.name = "KindsTable";
    t.AddColumn(0, "Name", 0);
    t.AddColumn(1, "Last", 1);
    t.AddColumn(2, "Stamp", 2);
    // GetFieldInfo is static and gets a null database here, so it can find the table only by its
    // registered name.
    t.Register();
    struct Case {
        const char* column;
        std::int32_t kind;
    };
    // The server's kinds 0, 1 and 2 come back as 10, 7 and 8. An unknown column gives -1 as its
    // type while the call still returns 1, so a caller has to look at the type.
    for (const Case& c : {Case{"Name", 10}, Case{"Last", 7}, Case{"Stamp", 8}, Case{"None", -1}}) {
        std::string name = c.column;
        std::int32_t type = 0;
        EXPECT_EQ(ReferenceTables::GetFieldInfo(nullptr, "KindsTable", 0, name, type), 1);
        EXPECT_EQ(type, c.kind) << c.column;
    }
    std::string list;
    std::int32_t type = 0;
    // Index -1 asks for the whole table: the result is the number of columns, and the string
    // receives their names, each closed by ';'.
    EXPECT_EQ(ReferenceTables::GetFieldInfo(nullptr, "KindsTable", -1, list, type), 3);
    EXPECT_EQ(list, "Name;Last;Stamp;");
    // An unknown table gives 0 from both calls.
    EXPECT_EQ(ReferenceTables::GetEntityColumns("NoSuchTable", list), 0);
    EXPECT_EQ(ReferenceTables::GetFieldInfo(nullptr, "NoSuchTable", 0, list, type), 0);
}

TEST(SessionTimesTest, PartsKeptInPlace) {
    struct Case {
        const char* text;
        const char* expected; // s0 open, s0 close, s1 open, s1 close
    };
    // Parts are split at '|' and each replaces the time in its own place only if it is valid. In
    // "x|25:00|10:5|" the first two are refused and keep 9:45 and 14:49, 10:5 is taken with its
    // one-digit minute, and the empty last part keeps 15:29. In "08:15:30" the seconds are ignored
    // and the three absent parts keep their times.
    const Case cases[] = {
        {"09:00|13:00|10:00|14:00", "9:0 13:0 10:0 14:0"},
        // An empty part keeps its time; 15:29 stays session 1's close.
        {"09:00|14:00||15:00", "9:0 14:0 10:30 15:0"},
        {"08:15:30", "8:15 14:49 10:30 15:29"},
        {"x|25:00|10:5|", "9:45 14:49 10:5 15:29"},
        {"", "9:45 14:49 10:30 15:29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // New tables for each case, so that it starts from the default times and not from those of
        // the case before.
        ReferenceTables t;
        t.SetSessionTimes(c.text);
        std::string got;
        for (const auto& s : t.Sessions())
            for (SessionTime x : {s.open, s.close})
                got += (got.empty() ? "" : " ") + std::to_string(x.hour) + ":" +
                       std::to_string(x.minute);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(HolidayMapTest, EntriesMapsAndFirstFillOnly) {
    const int jan1 = PackDate(platform::OleDate(2027, 1, 1));
    const int jan7 = PackDate(platform::OleDate(2027, 1, 7));
    ReferenceTables::HolidayMap a, b;
    // An entry counts only with its closing ';', so the second date is left out here and taken in
    // the next call.
    ReferenceTables::FillHolidayMap("20270101;20270107", a);
    EXPECT_EQ(a, (ReferenceTables::HolidayMap{{jan1, 0}}));
    ReferenceTables::FillHolidayMap("20270101;20270107;", b);
    EXPECT_EQ(b, (ReferenceTables::HolidayMap{{jan1, 0}, {jan7, 0}}));
    // A map that already has entries is left as it is: no date is added and none replaced.
    ReferenceTables::FillHolidayMap("20270201;", b); // already filled
    EXPECT_EQ(b.size(), 2u);
    struct Case {
        int market;
        int index;
    };
    // The index is the place of the highest bit set in the market number: 4 gives 2, 8 gives 3,
    // and 3, with bits 0 and 1, gives 1. Market 0 has no bit and falls to index 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{8, 3}})
        EXPECT_EQ(ReferenceTables::HolidayMapIndex(c.market), c.index) << c.market;
    ReferenceTables t;
    t.SetMarketHolidays(3, "20270101;");
    // Market 3 fills calendar 1 by the same rule, and the default calendar stays empty.
    EXPECT_EQ(t.MarketHolidays(1).size(), 1u);
    EXPECT_TRUE(t.DefaultHolidays().empty());
}

} // namespace
} // namespace olbem
