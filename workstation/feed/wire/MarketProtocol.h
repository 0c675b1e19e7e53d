#pragma once

// What both ends of the market line agree on besides the framing and the codec: the default
// port, the default handshake sentence, and the ids of the market tables.
namespace olbem {

// The market server's TCP port unless the command line or the settings say otherwise.
inline constexpr int kDefaultMarketPort = 1984;
// The sentence the handshake answer scrambles with the session value (43 characters); the
// workstation's setting HandshakeSentence replaces it, the server's --handshake likewise.
inline constexpr const char* kDefaultHandshake = "Loopback market sends greetings to you all.";

// Market table ids, as "E:", "T:", "C:" and "D:" lines carry them.
enum MarketTable : int {
    kTableTrades = 1,          // SymbolTrade
    kTableMarketState = 5,     // MarketState, one row per market and board
    kTableSymbolStats = 8,     // SymbolMarketStats, the market table: one row per symbol
    kTableSymbolStatsMore = 9, // more columns and rows of table 8
    kTableByOrder = 13,        // MarketByOrder
    kTableByPrice = 14,        // MarketByPrice
    kTableConstants = 15,      // Constants, the server's own values
    kTableOrders = 16,         // Orders, the order book
    kTableAllSymbols = 30,     // All_Symbols, with the short codes
    kTableMarket = 31,         // Market: names, holidays, session times
    kTableMarketStats = 32,    // MarketStats, one row per market
    kTableHoldings = 50,       // the user's holdings
    kTableUserOrders = 54,     // the user's orders
    kTableCustomerOrders = 60, // a broker's customers' orders
};

} // namespace olbem
