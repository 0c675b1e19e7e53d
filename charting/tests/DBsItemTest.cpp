// Chart database templates: the SQL texts they build, against a fake database with "[]"
// quotes and the date function "CDate".

#include "charting/DBsItem.h"

#include <gtest/gtest.h>

#include "charting/tests/FakeChartDb.h"
#include "series/DbSource.h"

using namespace vantrel;
using vantrel::testing::FakeDb;

namespace {

using Map = std::vector<int>;

TEST(DbTemplateSelect, ChosenColumnsAndTheirMap) {
    // A map holds the item number of each selected column in column order: 0 Volume, 1 Close, 2
    // Open, 3 High, 4 Low, 5 ID, 6 Date, 11 UpdateRef, and -1 closes it. The all flag adds Open,
    // High and Low, and kind 1 adds UpdateRef at the end. In the last case the old -1 gives way to
    // the second list, so its ID column, item 5, is entered as 105.
    const struct {
        int kind, all;
        Map before;
        const char* text;
        Map map;
    } cases[] = {
        {0, 0, {}, "Select [Volume], [Close], [ID], [Date] From ", {0, 1, 5, 6, -1}},
        {0,
         1,
         {},
         "Select [Volume], [Close], [Open], [High], [Low], [ID], [Date] From ",
         {0, 1, 2, 3, 4, 5, 6, -1}},
        {1,
         0,
         {},
         "Select [Volume], [Close], [ID], [Date], [UpdateRef] From ",
         {0, 1, 5, 6, 11, -1}},
        // A second list after the first: its entries count from 100.
        {0,
         0,
         {0, 1, -1},
         "Select [Volume], [Close], [ID], [Date] From ",
         {0, 1, 100, 101, 105, 106, -1}},
    };
    DBsItem item;
    for (const auto& c : cases) {
        // BuildSelect extends the map it is given, so each case works on a copy of its starting
        // map.
        Map map = c.before;
        EXPECT_EQ(item.BuildSelect(c.kind, c.all, map, "[]"), c.text) << c.kind << c.all;
        EXPECT_EQ(map, c.map) << c.kind << c.all;
    }
}

TEST(DbTemplateSelect, ExpressionsQuotedOnlyWhenTheyAreNames) {
    // A bare name, even one with a space, gets the opening and closing quote. Text that already
    // holds quotes, brackets of a call or an operator is taken as an expression and stays as it
    // is, since quoting Sum(Qty) would turn it into a column name.
    const struct {
        const char* expression;
        const char* quotes;
        const char* out;
    } cases[] = {
        {"Close", "[]", "[Close]"},
        {"Last Price", "[]", "[Last Price]"},
        {"Sum(Qty)", "[]", "Sum(Qty)"},       // SQL of the template: raw
        {"[Px] * 2", "[]", "[Px] * 2"},       // already quoted
        {"A & B", "[]", "A & B"},             // text concatenation
        {"odd]name", "[]", "[odd]]name]"},    // the closing quote doubled, not ending the name
        {"say\"it", "\"\"", "\"say\"\"it\""}, // the same for double quotes
        {"Close", "", "Close"},               // no database: no quoting
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteColumn(c.expression, c.quotes), c.out) << c.expression;
}

TEST(DbTemplateQuery, HistoryAndRealTimeWithTheirConditions) {
    DBsItem item;
    FakeDb db;
    // Bar 1 asks for the Open, High and Low columns too. Dates and stock are optional, and each
    // one given adds a condition joined by And. The real-time kind leaves the start date out and
    // filters on UpdateRef through the %ld placeholder, which is filled at each refresh.
    const struct {
        int kind, bar;
        const char* start;
        const char* end;
        const char* stock;
        // This text goes in right after the first "From ". "Weekly " therefore just comes before
        // History, while "Daily|" ends the first query and a second Select with the usual source
        // and conditions follows.
        const char* own; // the database's own query text
        const char* text;
    } cases[] = {
        {0, 0, "1/1/2002", "31/12/2002", "3320521", "",
         "Select [Volume], [Close], [ID], [Date] From History Where [ID] = 3320521 And [Date] >= "
         "CDate('1/1/2002') And [Date] <= CDate('31/12/2002') order by [Date]"},
        {0, 1, "", "", "77", "",
         "Select [Volume], [Close], [Open], [High], [Low], [ID], [Date] From History Where [ID] = "
         "77 order by [Date]"},
        // No condition at all: no Where.
        {0, 0, "", "", "", "",
         "Select [Volume], [Close], [ID], [Date] From History order by [Date]"},
        {1, 0, "1/1/2002", "", "3320521", "",
         "Select [Volume], [Close], [ID], [Date], [UpdateRef] From RTime Where [ID] = 3320521 And "
         "[UpdateRef] > %ld order by [UpdateRef]"},
        // The database's own text: the part before '|' gets every column, the part after the
        // short list.
        {0, 0, "", "", "5", "Daily|",
         "Select [Volume], [Close], [Open], [High], [Low], [ID], [Date] From Daily|Select "
         "[Volume], [Close], [ID], [Date] From History Where [ID] = 5 order by [Date]"},
        {0, 1, "", "", "5", "Weekly ",
         "Select [Volume], [Close], [Open], [High], [Low], [ID], [Date] From Weekly History Where "
         "[ID] = 5 order by [Date]"},
    };
    for (const auto& c : cases) {
        // An empty text makes the fake's GetQueryStr return 0, and the query then comes from the
        // template alone.
        db.ownQuery = c.own;
        Map map;
        EXPECT_EQ(item.BuildQuery(c.kind, 5, c.start, c.end, c.bar, map, c.stock, &db), c.text);
    }
    // Without a database: no quotes, no date function, no own text.
    Map map;
    EXPECT_EQ(item.BuildQuery(0, 5, "2/1/2002", "", 0, map, "9", nullptr),
              "Select Volume, Close, ID, Date From History Where ID = 9 And Date >= '2/1/2002' "
              "order by Date");
    EXPECT_EQ(map, (Map{0, 1, 5, 6, -1}));
    // Kind 2 is the stock list, which has its own builder, so BuildQuery answers with an empty
    // text.
    EXPECT_EQ(item.BuildQuery(2, 5, "", "", 0, map, "9", nullptr), ""); // not a series kind
}

TEST(DbTemplateQuery, OutsideValuesCannotChangeTheStatement) {
    DBsItem item;
    FakeDb db;
    Map map;
    // A stock that is a whole number, with or without a minus sign, goes in bare. Other text
    // becomes a quoted literal with each single quote doubled, and a zero character is dropped:
    // the three characters of the last case come out as 'ab'. Its length is passed because a plain
    // C string would end at the zero.
    const struct {
        std::string stock;
        const char* condition;
    } cases[] = {
        {"1 or 1=1", "[ID] = '1 or 1=1'"},
        {"x'; drop table History; --", "[ID] = 'x''; drop table History; --'"},
        {"-12", "[ID] = -12"},
        {std::string("a\0b", 3), "[ID] = 'ab'"},
    };
    for (const auto& c : cases) {
        const std::string q = item.BuildQuery(0, 5, "", "", 0, map, c.stock, &db);
        // The search text runs from Where to order by, so a stray condition on either side of the
        // expected one would fail the test.
        EXPECT_NE(q.find(std::string(" Where ") + c.condition + " order by"), std::string::npos)
            << q;
    }
    // The quotes inside the date are doubled as well, so the whole value stays within the one
    // argument of CDate.
    const std::string dated = item.BuildQuery(0, 5, "1/1/2002') or ('1'='1", "", 0, map, "1", &db);
    EXPECT_NE(dated.find("CDate('1/1/2002'') or (''1''=''1')"), std::string::npos) << dated;

    // Real-time texts go through the source's placeholder formatting: a '%' in a value stays
    // in the value and the mark lands in the placeholder.
    const std::string rt = item.BuildQuery(1, 5, "", "", 0, map, "5%d", &db);
    // The check is made on the formatted text, since that is what reaches the database: 42
    // replaces %ld, and 5%d is quoted because it is not a number.
    EXPECT_EQ(plintar::DbSource::FormatRefresh(rt, 42),
              "Select [Volume], [Close], [ID], [Date], [UpdateRef] From RTime Where [ID] = '5%d' "
              "And [UpdateRef] > 42 order by [UpdateRef]");
}

TEST(DbTemplateLists, StockSectorAndCompanyQueries) {
    DBsItem item;
    // Sector 4 becomes a condition, while sector 0 stands for all sectors and leaves the Where
    // out.
    EXPECT_EQ(item.StockListQuery(4, "[]"),
              "Select Distinct [ID], [Symbol], [Name], [SectorName] From SList Where [SectorID] "
              "= 4 order by [Symbol]");
    EXPECT_EQ(item.StockListQuery(0, "[]"),
              "Select Distinct [ID], [Symbol], [Name], [SectorName] From SList order by [Symbol]");
    EXPECT_EQ(item.SectorQuery("[]"),
              "Select Distinct [SectorID], [SectorName] From SList order by [SectorName]");
    // Symbol comes before Name here, and whoever reads the record must take the fields in that
    // order.
    EXPECT_EQ(item.CompanyQuery("3320521", "[]"),
              "Select [Symbol], [Name] From SList Where [ID] = 3320521");
    EXPECT_EQ(item.CompanyQuery("O'Hara", "[]"),
              "Select [Symbol], [Name] From SList Where [ID] = 'O''Hara'");

    // An empty column name, or one that starts with '*', marks a column the database does not
    // have. The sector query then has nothing to list and is empty, while the stock list only
    // drops that column.
    for (const char* sectorName : {"", "*none"}) {
        item.m_Cols[kDbStockList][kDbSectorName] = sectorName;
        EXPECT_EQ(item.SectorQuery("[]"), "") << sectorName;
        EXPECT_EQ(item.StockListQuery(0, "[]"),
                  "Select Distinct [ID], [Symbol], [Name] From SList order by [Symbol]");
    }
}

TEST(DbTemplateLists, DocumentQueriesRunOnlyWhenEachPartIsOneSelect) {
    // Each part around '|' must be one Select, with at most a closing semicolon. Semicolons and
    // keywords inside literals or quoted names do not count, so [Into] passes where a bare Into
    // fails. An empty part is allowed beside a real one, but not alone, and a literal left open is
    // refused.
    const struct {
        const char* query;
        bool runs;
    } cases[] = {
        {"Select Close From History Where ID = 5 order by Date", true},
        {"  select Close from History;  ", true},
        {"Select Close From History|Select Close From RTime Where UpdateRef > %ld", true},
        {"Select Name From SList Where Name = 'a; drop table SList'", true},
        {"Select [Into], \"x;y\" From SList", true},
        {"Select Close From History|", true},
        {"Select Close From History; Delete From History", false},
        {"Select Close From History|Delete From History", false},
        {"Select * Into Copy From History", false},
        {"Delete From History", false},
        {"Selection From History", false},
        {"Select Name From SList Where Name = 'open", false},
        {"", false},
        {"|", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSelectOnlyQuery(c.query), c.runs) << c.query;
}

} // namespace
