#pragma once

#include <string>

// The main frame's watches on market tables: values computed in the same row or carried into
// other tables while a row arrives. Each runs inside the record-set update that raised it;
// the context is the MarketTables.
namespace olbem {

class MarketTables;

struct TableWatches {
    static int OnTradeRow(long, unsigned long event, void* context, void* sender, void* item,
                          void*);
    static int OnMarketNameRow(long, unsigned long event, void* context, void* sender, void* item,
                               void*);
    static int OnByOrderRow(long, unsigned long event, void* context, void* sender, void* item,
                            void*);
    static int OnStockPriceRow(long, unsigned long event, void* context, void* sender, void* item,
                               void*);
    static int OnPortfolioRow(long, unsigned long event, void* context, void* sender, void* item,
                              void*);
    static int OnOrderRow(long, unsigned long event, void* context, void* sender, void* item,
                          void*);
    static int OnCustomerOrderRow(long, unsigned long event, void* context, void* sender,
                                  void* item, void*);
    static int OnOrderGroupRow(long, unsigned long event, void* context, void* sender, void* item,
                               void*);
    static int OnMarketRow(long, unsigned long event, void* context, void* sender, void* item,
                           void*);
    static int OnAllSymbolsRow(long, unsigned long event, void* context, void* sender, void* item,
                               void*);

    // One side of one "OrdersAll" row: fields f, f+1, f+2 (count, volume, price) with f = 5
    // for order type 1, else 2. 1.
    static int WriteOrderLevel(const std::string& symbol, int level, long count, double price,
                               double volume, int orderType);
};

} // namespace olbem
