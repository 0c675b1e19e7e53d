#pragma once

#include <string>
#include <type_traits>

#include "recordsets/records/Watcher.h"

// The main frame's watches on market tables: values computed in the same row or carried into
// other tables while a row arrives. Each runs inside the record-set update that raised it;
// the context is the MarketTables.
namespace olbem {

class MarketTables;

struct TableWatches {
    // Each is a record set's watch callback, named for the table whose rows it watches.
    using Watch = std::remove_pointer_t<kelmora::WatchCallback>;
    static Watch OnTradeRow, OnMarketNameRow, OnByOrderRow, OnStockPriceRow, OnPortfolioRow,
        OnOrderRow, OnCustomerOrderRow, OnOrderGroupRow, OnMarketRow, OnAllSymbolsRow;

    // One side of one "OrdersAll" row: fields f, f+1, f+2 (count, volume, price) with f = 5
    // for order type 1, else 2. 1.
    static int WriteOrderLevel(const std::string& symbol, int level, long count, double price,
                               double volume, int orderType);
};

} // namespace olbem
