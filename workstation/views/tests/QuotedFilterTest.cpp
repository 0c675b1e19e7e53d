// Filters that quote a value holding a quote, as their writers do (doubled), reach the record
// sets' dialect, which has no escape, as one bound value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PView.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

TEST(BindEscapedLiterals, DoubledQuotesBecomeOneBoundValueOutsideLists) {
    const struct {
        std::string text, opened;
        std::vector<std::string> bound;
    } cases[] = {
        {"where SymbolID = 'O''B'", "where SymbolID = \"?\"", {"O'B"}},
        {"where SymbolID = 'X'' Or ''1''=''1'", "where SymbolID = \"?\"", {"X' Or '1'='1"}},
        {"where A = 'a''' and B ~ '''b' and C = 'c'",
         "where A = \"?\" and B ~ \"?\" and C = 'c'",
         {"a'", "'b"}},
        // Nothing to undo: as written.
        {"where SymbolID = 'OB' and X = ''", "where SymbolID = 'OB' and X = ''", {}},
        {"select [it''s] from [T] where N = \"a''b\"",
         "select [it''s] from [T] where N = \"a''b\"",
         {}},
        // A list takes no marker; an unclosed literal is left to the reader.
        {"where SymbolID In ('A', 'O''B')", "where SymbolID In ('A', 'O''B')", {}},
        {"where SymbolID = 'O''B", "where SymbolID = 'O''B", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> bound;
        EXPECT_EQ(BindEscapedLiterals(c.text, bound), c.opened) << c.text;
        EXPECT_EQ(bound, c.bound) << c.text;
    }
}

// Trades of symbols a loose or literal reading of the doubled quote would also take.
struct TradesTable {
    TradesTable() {
        test::AddColumns(t, "SymbolTrade", {{"SymbolID", 0}, {"TradePrice", 1}});
        t.Register();
        int seq = 0;
        for (const char* symbol : {"O'B", "O'B", "O''B", "O", "B", "OB"}) {
            const std::string n = std::to_string(++seq);
            t.WriteRec(n, std::string("0=") + symbol + ";1=" + n + ";");
        }
    }
    kelmora::MemTable t;
};

// Every window's query over the market tables: the symbol search's "contains", the position
// display's list, say.
TEST(QuotedFilter, QueriesOverTheMarketTablesMatchTheQuoteOnce) {
    TradesTable table;
    const struct {
        std::string where;
        long rows;
    } cases[] = {
        {"SymbolID ~ 'O''B'", 2},
        {"SymbolID = 'O''''B'", 1},
        {"SymbolID = 'O''B' or SymbolID = 'OB'", 3},
        {"SymbolID = 'OB'", 1},
        // Lists, as the position display and the selection views write them.
        {"SymbolID @ ('O''B')", 2},
        {"SymbolID @ ('A','O''B')", 2},
        {"SymbolID In ('O''B', 'OB')", 3},
        {"SymbolID In ('O''''B')", 1},
        {"SymbolID @ ('O','B')", 2},
        {"SymbolID In ('O''B') or SymbolID = 'O''''B'", 3},
        {"not (SymbolID @ ('O''B','O'))", 3},
    };
    for (const auto& c : cases) {
        ZRset set;
        set.Open(2, "Select TradePrice from [SymbolTrade] where " + c.where, 0);
        ASSERT_TRUE(set.IsOpen()) << c.where;
        EXPECT_EQ(set.GetRecordCount(), c.rows) << c.where;
    }
}

TEST(QuotedFilter, AllTradesOfASymbolHoldingAQuoteAreItsOwn) {
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    TradesTable table;
    const struct {
        std::string symbol;
        std::vector<std::string> prices;
    } cases[] = {
        {"O'B", {"1", "2"}},
        {"O''B", {"3"}},
        {"OB", {"6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        TradesAllView view;
        ViewDefinition& def = view.Core().Definition();
        def.table = "SymbolTrade";
        def.columns.push_back(std::make_unique<ColumnDef>(0, "Price|Price", "TradePrice"));
        view.ApplyDefinition();
        std::string symbol = c.symbol;
        view.FollowSymbol(kOpenerCode, symbol);
        // The filter text stays as its writers make it, in view files too.
        std::string quoted = c.symbol;
        for (std::size_t at = quoted.find('\''); at != std::string::npos;
             at = quoted.find('\'', at + 2))
            quoted.insert(at, 1, '\'');
        EXPECT_EQ(def.filter, "SymbolID = '" + quoted + "'");
        std::vector<std::string> prices;
        for (int row = 0; row < view.List().GetItemCount(); ++row)
            prices.push_back(view.List().GetItemText(row, 0));
        std::sort(prices.begin(), prices.end());
        EXPECT_EQ(prices, c.prices);
    }
    platform::EventLoop::SetCurrent(nullptr);
}

} // namespace
} // namespace olbem
