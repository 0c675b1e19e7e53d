/*
 * Checks the code that edits symbol filters, first by comparing the text it returns and then, for
 * most filters, by running that text as a where clause over a small registered table. The second
 * step catches a filter that looks right but selects the wrong rows. Drops on a view filter and on
 * a list filter share one case table and one loop, where a null result means the drop must be
 * refused. The remaining tests compare plain strings: drag texts, server request lines and news
 * addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "recordsets/database/MemTable.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

// Symbols A, B, C, D in sectors 5, 5, 7, 7; X is 1 for A and C.
struct Quotes {
    Quotes() {
        test::AddColumns(t, "DropQuotes", {{"SymbolID", 0}, {"Sector_ID", 1}, {"X", 1}});
        t.Register();
        for (auto [key, sector, x] :
             {std::tuple{"A", "5", "1"}, {"B", "5", "0"}, {"C", "7", "1"}, {"D", "7", "0"}})
            test::WriteRow(t, {key, sector, x});
    }
    // The symbols the live query of the filter shows, sorted; "!" when it does not open.
    std::string Shown(const std::string& filter) {
        // A fresh record set for each call, so nothing carries over from the previous filter.
        ZRset z;
        z.Open(2, "select SymbolID from DropQuotes where " + filter, 0);
        // Keeps a query that fails to open apart from one that opens and matches no row, which
        // gives "".
        if (!z.IsOpen())
            return "!";
        std::string shown;
        for (z.MoveFirst(); !z.IsEOF(); z.MoveNext()) {
            std::string id;
            z.GetFieldValue(0, id);
            shown += id;
        }
        // Sorting characters sorts the symbols only because each id here is a single letter; a
        // longer id would be scrambled.
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    // Holds the rows that Shown reads through the name DropQuotes, so the fixture has to stay
    // alive while filters are being run.
    kelmora::MemTable t;
};

struct DropCase {
    const char* filter;
    const char* text;
    const char* result; // null when refused
    // Expected letters from Quotes::Shown; not compared when result is null.
    const char* shown;
};

// Each case dropped on its filter: the filter made, or refused, and what its query shows.
template <std::size_t N, class Drop> void ExpectDrops(Drop drop, const DropCase (&cases)[N]) {
    // One table serves all the cases, since running a filter only reads it.
    Quotes q;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " <- " + c.text);
        std::optional<std::string> r = drop(c.filter, c.text);
        if (!c.result) {
            EXPECT_FALSE(r);
            continue;
        }
        // On an empty result this leaves the helper, so the dereferences below are not reached and
        // the remaining cases do not run.
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.result);
        EXPECT_EQ(q.Shown(*r), c.shown);
    }
}

// A filter of SymbolID = '0', in either letter case, or an empty one is replaced by the dropped
// symbol, while a filter that already names a symbol gets the new one joined with Or. Only the
// first id counts: "A@B@C" gives just A. A quote or a line break in the text, or no text at all,
// refuses the drop.
TEST(SymbolFiltersTest, OrdinaryViewTakesTheFirstDroppedSymbol) {
    const DropCase cases[] = {
        {"SymbolID = '0'", "A@B@C", "SymbolID = 'A'", "A"},
        {"SymbolID = 'A'", "D@", "SymbolID = 'A' Or SymbolID = 'D'", "AD"},
        {"symbolid = '0'", "B", "SymbolID = 'B'", "B"},
        {"", "C@", "SymbolID = 'C'", "C"},
        {"SymbolID = '0'", "O'Neil@", nullptr, ""},
        {"SymbolID = '0'", "A\nB@", nullptr, ""},
        {"SymbolID = '0'", "", nullptr, ""},
    };
    ExpectDrops(DropOnViewFilter, cases);
}

// New ids go inside the existing In list and leave the rest of the filter alone. With "And
// Sector_ID In (5)" kept, adding C and D still shows only A, because both are in sector 7. A
// filter without a list gets one joined with Or, so Sector_ID = 7 shows C and D plus A. Blanks
// around an id are trimmed.
TEST(SymbolFiltersTest, MarketListJoinsDroppedSymbolsToItsList) {
    const DropCase cases[] = {
        {"", "A@B@", "SymbolID In ('A','B')", "AB"},
        {"SymbolID In ('A','B')", "C@", "SymbolID In ('A','B','C')", "ABC"},
        {"SymbolID In ('A','B')", "A@", nullptr, ""}, // nothing new
        {"SymbolID = '0'", "A @ B @", "SymbolID In ('A','B')", "AB"},
        {"SymbolID In ('A') And Sector_ID In (5)", "C@D",
         "SymbolID In ('A','C','D') And Sector_ID In (5)", "A"},
        {"Sector_ID = 7", "A@", "Sector_ID = 7 Or SymbolID In ('A')", "ACD"},
        {"SymbolID In ('A')", "B'@", nullptr, ""},
    };
    ExpectDrops(DropOnListFilter, cases);
}

// The text between the first two quotes is what gets swapped; the other conditions stay and may
// empty the view, as B does with X = 1. A filter without such a pair after its start comes back
// unchanged, not refused.
TEST(SymbolFiltersTest, FollowersSwapOnlyTheQuotedSymbol) {
    struct Case {
        const char* filter;
        const char* symbol;
        const char* result;
        const char* shown;
    } cases[] = {
        {"SymbolID = 'A' And X = 1", "C", "SymbolID = 'C' And X = 1", "C"},
        {"SymbolID = 'A' And X = 1", "B", "SymbolID = 'B' And X = 1", ""},
        {"", "B", "SymbolID = 'B'", "B"},
        {"Sector_ID = 5", "C", "Sector_ID = 5", "AB"}, // no quotes: kept
        {"'A' = SymbolID", "C", "'A' = SymbolID", ""}, // first quote at the start: kept
        {"SymbolID = 'A", "C", "SymbolID = 'A", ""},   // no second quote: kept
    };
    Quotes q;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::optional<std::string> r = FollowSymbolFilter(c.filter, c.symbol);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.result);
        if (!r->empty()) {
            EXPECT_EQ(q.Shown(*r), c.shown);
        }
    }
    // A quote inside the symbol would end the literal early and turn the rest into conditions, so
    // no filter is returned.
    EXPECT_FALSE(FollowSymbolFilter("SymbolID = 'A'", "X' Or '1'='1"));
}

// Removing the last symbol gives SymbolID = '0' instead of an empty In list, so the query still
// opens and matches nothing. Ids are trimmed before comparing ("B " removes B), and an id that is
// not in the list changes nothing.
TEST(SymbolFiltersTest, DeletedSymbolsLeaveTheListMended) {
    struct Case {
        const char* filter;
        std::vector<std::string> symbols;
        const char* result;
    } cases[] = {
        {"SymbolID In ('A','B')", {"A"}, "SymbolID In ('B')"},
        {"SymbolID In ('B')", {"B"}, "SymbolID = '0'"},
        {"SymbolID In ('A','B','C')", {"B "}, "SymbolID In ('A','C')"},
        {"SymbolID In ('A','B','C')", {"C", "A"}, "SymbolID In ('B')"},
        {"SymbolID In ('A','B')", {"Z"}, "SymbolID In ('A','B')"},
    };
    Quotes q;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::string r = RemoveSymbolsFromFilter(c.filter, c.symbols);
        EXPECT_EQ(r, c.result);
        EXPECT_NE(q.Shown(r), "!");
    }
    // The second argument decides whether a list wrapped in parentheses counts; a plain equality
    // is refused even when it is true.
    EXPECT_TRUE(IsSymbolListFilter("SymbolID In ('A')", false));
    EXPECT_FALSE(IsSymbolListFilter("(SymbolID In ('A'))", false));
    EXPECT_TRUE(IsSymbolListFilter("(SymbolID In ('A'))", true));
    EXPECT_FALSE(IsSymbolListFilter("SymbolID = 'A'", true));
}

TEST(SymbolFiltersTest, DragTextsCarryAnAtAfterEveryId) {
    EXPECT_EQ(CnumCucodeText({"A", "B"}), "A@B@");
    EXPECT_EQ(QuarnixText({"A", "B"}), "A;B;");
    // The last @ is optional when reading, and an empty text gives no ids, not one empty id.
    EXPECT_EQ(ParseCnumCucode("A@B@"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ParseCnumCucode("A@B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(ParseCnumCucode("").empty());
}

TEST(SymbolFiltersTest, ServerLines) {
    // Asks for the gaps between the numbers already held, then for everything from the last one
    // on. With 1, 2, 5, 6, 9 the gaps are 3-4 and 7-8, and the open range starts at 9 itself, not
    // 10. A gap of one is written as a single number, and a repeated number opens no gap.
    EXPECT_EQ(SymbolTradesRequest("SYM", {1, 2, 5, 6, 9}), "SymbolTrades:SYM|3-4|7-8|9-*|");
    EXPECT_EQ(SymbolTradesRequest("SYM", {}), "SymbolTrades:SYM|1-*|");
    EXPECT_EQ(SymbolTradesRequest("SYM", {2, 4}), "SymbolTrades:SYM|1|3|4-*|");
    EXPECT_EQ(SymbolTradesRequest("SYM", {1, 1, 3}), "SymbolTrades:SYM|2|3-*|");
    // The second argument picks the sign put before each symbol; the third, when true, leaves out
    // the group numbered 1.
    EXPECT_EQ(PassCommand({"A", "B"}, true, false), "Pass:1 +A,+B,|8 +A,+B,|9 +A,+B,");
    EXPECT_EQ(PassCommand({"A", "B"}, true, true), "Pass:8 +A,+B,|9 +A,+B,");
    EXPECT_EQ(PassCommand({"A"}, false, false), "Pass:1 -A,|8 -A,|9 -A,");
    EXPECT_EQ(AllOrdersRequest("X"), "AllOrders:X|3");
}

TEST(SymbolFiltersTest, NewsAddressReplacesOnlyItsPlaceholder) {
    struct Case {
        // Three states: a text is used as the pattern, kUnsetNewsPage has the address built from
        // host, user and password, and no value gives an empty address even when a host is set.
        std::optional<std::string> parameter;
        const char* host;
        const char* user;
        const char* password;
        const char* symbol;
        const char* address;
    } cases[] = {
        {std::string("https://n.example/p?s=%s&q=%d%%"), "", "", "", "AB C",
         "https://n.example/p?s=AB%20C&q=%d%%"},
        {std::string(kUnsetNewsPage), "https://h.example", "u%s", "p&w=%n", "SYM",
         "https://h.example/news_2009/companies_zorvi.aspx?user=u%25s&pass=p%26w%3D%25n&no=SYM"},
        {std::nullopt, "https://h.example", "u", "", "SYM", ""},
        {std::nullopt, "", "u", "p", "SYM", ""},
        {std::string("https://n.example/no-placeholder"), "", "", "", "SYM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Only the %s placeholder is filled, so %d%% passes through as it is. User and password
        // are encoded while the pattern is built: "u%s" becomes "u%25s" and cannot be mistaken for
        // the placeholder. A pattern without one gives an empty address.
        EXPECT_EQ(NewsAddress(NewsPattern(c.parameter, c.host, c.user, c.password), c.symbol),
                  c.address);
    }
    // Encoding works byte by byte, so one two-byte UTF-8 letter becomes two escapes.
    EXPECT_EQ(UrlEncode("\xD8\xA7-_.~"), "%D8%A7-_.~");
}

} // namespace
} // namespace olbem
