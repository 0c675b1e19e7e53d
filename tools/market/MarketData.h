#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "workstation/feed/wire/FieldCodec.h"

// The loopback market server's data set and the lines it makes from it. Texts are UTF-8 here
// and become Windows-1256 on the wire. MARKET-FEED.md describes the feed these lines form.
namespace loopback {

struct Symbol {
    std::string id;   // SymbolID (ISIN)
    std::string code; // two-character SCode
    std::string reuters;
    std::string nameEng;
    std::string nameArab;
    int group = 1;       // market / GroupID
    double price = 10.0; // yesterday's close
};

struct Market {
    int id = 1;
    std::string nameEng;
    std::string nameArab;
    std::string holidays; // yyyymmdd; ...
};

struct MarketData {
    std::vector<Symbol> symbols;
    std::vector<Market> markets;
    // Scripted answers: "<key><id>|<query>" requests whose key and query match exactly get
    // these lines, each sent as "<reply command>:<id>|<line>".
    struct Reply {
        std::string key; // e.g. "Watch?"
        std::string query;
        std::string command; // e.g. "Watch"
        std::vector<std::string> lines;
    };
    std::vector<Reply> replies;

    static MarketData BuiltIn();
    // Replaces the built-in set by the script's. False with a message on a bad line.
    bool LoadScript(const std::string& path, std::string* error);
    bool ParseScript(const std::string& text, std::string* error);
};

// Options of the feed that the server speaks.
struct FeedOptions {
    int baseYear = 2026; // sent as "FDef:<year>" before any coded row
    bool coded = true;   // market and trade rows as "C:" rather than "D:"
    std::string version = "1.0";
    // The demo's feed: long chart histories, three index rows, the depth and the market
    // statistics moving with every tick. Off, the feed stays as small as the tests expect.
    bool lively = false;
};

// The index symbols of the lively feed, rows of the market table like any symbol's.
const std::vector<std::string>& IndexSymbols();

// One headline of the lively feed's news.
struct Headline {
    long id = 0;
    int category = 1; // 1 to 3 the day's news, 1000 an exchange message
    std::string row;  // "0=<id>;1=<date-time>;2=<header>;3=<category>;" (no 3= for 1000)
    std::string content;
};
// Headline number n (from 0), dated now, about one of the data set's symbols.
Headline BuildHeadline(const MarketData& data, std::uint64_t n, std::time_t now);

// Field numbers of the coded fields, in code order from 0 (sent as "FDef:0|...").
const std::vector<int>& CodedFields();
// The field code map the server encodes with.
olbem::FieldCode MakeFieldCode();

// The lines of the initial load, in sending order (wire texts, Windows-1256).
std::vector<std::string> BuildInitialLoad(const MarketData& data, const FeedOptions& options,
                                          std::time_t now);
// The live lines of tick number `n` (a price change and a trade of one symbol).
std::vector<std::string> BuildTick(const MarketData& data, const FeedOptions& options,
                                   std::uint64_t n, std::time_t now);
// "DateTime:dd/mm/yyyy hh:mm:ss" in exchange time (GMT+2).
std::string BuildDateTime(std::time_t now);
// The order book of a symbol for "AllOrders:<symbol>|3": the "Orders" table declared (the
// order book's table id), then three sell (OrderType 0) and three buy orders (1); none for an
// unknown symbol.
std::vector<std::string> BuildOrdersReply(const MarketData& data, const std::string& payload);
// The reply lines of a chart request "Graph?<id>|<query>", or none for an unknown symbol.
std::vector<std::string> BuildGraphReply(const MarketData& data, const FeedOptions& options,
                                         long id, const std::string& query, std::time_t now);

} // namespace loopback
