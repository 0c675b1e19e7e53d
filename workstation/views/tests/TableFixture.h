#pragma once

#include <initializer_list>
#include <string>

#include "recordsets/database/MemTable.h"

namespace olbem::test {

// One column of a fixture table: its name and type (0 text, 1 number).
struct FixtureColumn {
    const char* name;
    int type;
};

// Names the table and gives it the columns coded 0, 1, ... in the order listed; the caller
// registers it when its rows or its watchers are ready.
inline void AddColumns(kelmora::MemTable& table, const std::string& name,
                       std::initializer_list<FixtureColumn> columns) {
    table.name = name;
    int code = 0;
    for (const FixtureColumn& c : columns)
        table.AddColumn(code++, c.name, c.type);
}

// Writes a row of values in column order; the first value is the key.
inline int WriteRow(kelmora::MemTable& table, std::initializer_list<std::string> values) {
    std::string update;
    int code = 0;
    for (const std::string& v : values)
        update += std::to_string(code++) + "=" + v + ";";
    return table.WriteRec(*values.begin(), update);
}

// MarketByPrice with the depth view's columns: symbolid, TickerTime, then six groups of five
// levels (ask book, ask volume, ask price, bid price, bid volume, bid book) coded from 2.
inline void AddByPriceColumns(kelmora::MemTable& table) {
    table.name = "MarketByPrice";
    table.AddColumn(0, "symbolid", 0);
    table.AddColumn(1, "TickerTime", 0);
    const char* groups[] = {"AskPriceDetails%dTotalRegBook", "AskPriceDetails%dTotalRegVol",
                            "AskPriceDetails%dPrice",        "BidPriceDetails%dPrice",
                            "BidPriceDetails%dTotalRegVol",  "BidPriceDetails%dTotalRegBook"};
    int code = 2;
    for (const char* g : groups)
        for (int i = 0; i < 5; ++i) {
            std::string name(g);
            name.replace(name.find("%d"), 2, std::to_string(i));
            table.AddColumn(code++, name, 1);
        }
}

// The two market tables a position display joins, with the columns its queries name: the depth
// (SymbolID, volume and price of five levels a side, TickerTime) and the statistics.
inline void AddPositionColumns(kelmora::MemTable& depth, kelmora::MemTable& stats) {
    depth.name = "MarketByPrice";
    int c = 0;
    depth.AddColumn(c++, "SymbolID", 0);
    for (const char* side : {"Ask", "Bid"})
        for (int l = 0; l < 5; ++l) {
            const std::string level = std::string(side) + "PriceDetails" + std::to_string(l);
            depth.AddColumn(c++, level + "TotalRegVol", 1);
            depth.AddColumn(c++, level + "Price", 1);
        }
    depth.AddColumn(c++, "TickerTime", 0);
    stats.name = "SymbolMarketStats";
    c = 0;
    for (const char* n :
         {"SymbolID", "LastTradePrice", "TodaysVol", "DailyHighPrice", "DailyLowPrice", "YestClose",
          "Name_Eng", "Name_Arab", "Reuters", "Symbol_Code"}) {
        // Texts: the id, and the names and codes from column 6 on; the rest are numbers.
        stats.AddColumn(c, n, c == 0 || c >= 6 ? 0 : 1);
        ++c;
    }
}

} // namespace olbem::test
