/*
 * Turns the market server's declarations and row lines into rows of in-memory tables. A table is
 * declared by id and name, then receives its columns, and with them its lookups, grouped sets and
 * watches; a row line whose table id is not declared yet is dropped. A row reaches Entity::Apply
 * by one of two routes: decoded values handed over directly, or the row as text wherever the two
 * forms could read differently. Both routes expand short symbol codes and rewrite trade times, and
 * TradeClock moves the feed date and time on as it does so. The row buffers are members, borrowed
 * for each line and given back afterwards.
 */
#include "workstation/feed/session/MarketTables.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/queries/Filter.h"
#include "workstation/feed/session/TableWatches.h"
#include "workstation/feed/wire/MarketProtocol.h"

namespace olbem {

namespace {

// Wire bytes as program text into `out`, whose room is kept; ASCII, the bulk of the feed,
// passes unchanged.
bool IsAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

void ToProgramText(std::string_view bytes, std::string& out) {
    if (!IsAscii(bytes)) {
        out = platform::FromCp1256(bytes);
        return;
    }
    out.assign(bytes);
}

// The lengths are compared first, so texts of different length never reach the character
// comparison.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::CompareNoCase(a, b) == 0;
}

// Names of the server tables that the workstation also keeps locally.
const char* const kLocalTables[] = {"SysParams",  "UObj",          "TradeByPrice",  "WsList",
                                    "WsListDef",  "VeskOrderTmp",  "VeskOrderTmp2", "VeskManOrders",
                                    "Club",       "Club2",         "Club3",         "Club_User",
                                    "Club_User2", "Club_Obj_Type", "Club_Obj_v1",   "Club_Obj",
                                    "Users",      "Clients",       "Momentum",      "All_Symbols"};

// Decides which tables get the symbol and market name columns of AddSymbolLookups once their own
// columns are declared.
bool TableWithLookups(int id) {
    switch (id) {
    case kTableTrades:
    case kTableSymbolStats:
    case 12:
    case kTableByOrder:
    case kTableByPrice:
    case kTableHoldings:
    case kTableUserOrders:
    case kTableCustomerOrders:
        return true;
    default:
        return false;
    }
}

// The order tables carry a symbol id but take no lookups.
bool TableWithSymbolId(int id) {
    // For a table outside this set DeclareColumns leaves out a column named SymbolID, even when
    // the server lists it.
    return TableWithLookups(id) || id == kTableOrders || id == 18;
}

// The id before the first ';' or '='; -1 when missing or first.
int LeadingId(std::string_view payload, char separator, std::size_t* at) {
    // `at` is written only when an id is found, so callers test the result before using it. With
    // ';' as separator, "12;5=Price" gives 12 and sets `at` to 2.
    std::size_t p = payload.find(separator);
    if (p == std::string::npos || p == 0)
        return -1;
    *at = p;
    return platform::ReadLong(payload.substr(0, p));
}

} // namespace

// The codec is handed pointers to two members of this object, so both must exist for as long as it
// decodes.
MarketTables::MarketTables(SessionPort& port) : m_port(port) {
    m_fieldCode.ClearTable();
    m_codec.SetFieldCode(&m_fieldCode);
    m_codec.SetDictionary(&m_symbolCode);
}

MarketTables::~MarketTables() {
    // Watches first, then the grouped sets (they watch the tables), then the tables.
    m_watches.clear();
    m_groups.clear();
    m_tables.clear();
}

// The table stays owned by m_tables; null means that the id was never declared.
Entity* MarketTables::GetEntity(int id) const {
    auto it = m_tables.find(id);
    return it == m_tables.end() ? nullptr : it->second.get();
}

// Names are matched without regard to case, because both maps are keyed by upper-case names. Sets
// owned here are looked up first, then those the application made and only lent; the caller owns
// neither kind.
kelmora::GRset* MarketTables::GetGroupSet(const std::string& name) const {
    const std::string upper = platform::ToUpper(name);
    auto it = m_groups.find(upper);
    if (it != m_groups.end())
        return it->second.get();
    auto lent = m_applicationGroups.find(upper);
    return lent == m_applicationGroups.end() ? nullptr : lent->second;
}

// The handle is looked for under each tag, since the caller does not say which one holds it. The
// tag itself stays in the map, and WatchOnce watches again under it once its list is empty.
void MarketTables::ForgetWatch(void* handle) {
    for (auto& [tag, list] : m_watches)
        list.Remove(handle, 1);
}

bool MarketTables::WatchOnce(kelmora::WRset& set, const std::string& tag,
                             kelmora::WatchCallback cb) {
    // The tag decides, not the set: while a tag's list holds a watch, a second call adds nothing,
    // even for another set. The callback receives this object as its context.
    kelmora::WatchList& list = m_watches[platform::ToUpper(tag)];
    if (!list.IsEmpty())
        return false;
    list.Add(set.Watch(1, cb, this));
    return true;
}

// Returns null when the name is already taken, so what callers do with the result, such as adding
// columns or a watch, happens once per set and not at each declaration.
kelmora::GRset* MarketTables::MakeGroup(const std::string& name, const std::string& source,
                                        const std::string& groups, const std::string& columns,
                                        const std::string& filter, bool applicationSet) {
    std::string upper = platform::ToUpper(name);
    if (m_groups.count(upper) || m_applicationGroups.count(upper))
        return nullptr; // made once per session
    kelmora::GRset* made = nullptr;
    // A true answer from the port settles the matter, even when it leaves `made` null: then
    // nothing is recorded and null is returned. A false answer lets the set be built here.
    if (applicationSet && m_port.CreateGroupSet(name, source, groups, columns, filter, made)) {
        if (made)
            m_applicationGroups.emplace(upper, made);
        return made;
    }
    auto g = std::make_unique<kelmora::GRset>();
    // A set that could not be built is never registered: a later declaration may try again.
    if (!g->Group(source, groups, columns, filter))
        return nullptr;
    // The raw pointer is taken before ownership moves into the map; it stays valid because the set
    // itself does not move.
    kelmora::GRset* raw = g.get();
    kelmora::WRset::Register(raw, name);
    m_groups.emplace(upper, std::move(g));
    return raw;
}

Entity& MarketTables::AddLocalTable(const std::string& name, int id) {
    // An id already in use returns its existing table, and the name passed in is ignored.
    if (auto it = m_tables.find(id); it != m_tables.end())
        return *it->second;
    auto e = std::make_unique<Entity>();
    e->SetTable(name, id);
    Entity& entity = *e;
    m_tables.emplace(id, std::move(e));
    return entity;
}

// Reads "id=name": "12=Quotes" declares table 12 under the name Quotes. An id that already exists
// is left alone with its rows, so a repeated declaration has no effect.
void MarketTables::DeclareTable(const std::string& payload) {
    std::size_t eq = 0;
    int id = LeadingId(payload, '=', &eq);
    if (id < 0)
        return;
    // The extension id shares the main market table, so whichever of the two is declared first
    // creates it and the other is dropped by the test below.
    if (id == kTableSymbolStatsMore)
        id = kTableSymbolStats;
    if (m_tables.count(id))
        return;
    std::string name = payload.substr(eq + 1);
    std::unique_ptr<Entity> e;
    // These two ids need their own entity classes; the choice is made here once, as the table is
    // never replaced later.
    if (id == kTableByPrice)
        e = std::make_unique<ByPrice>();
    else if (id == kTableByOrder)
        e = std::make_unique<ByOrder>();
    else
        e = std::make_unique<Entity>();
    e->SetTable(name, id);
    Entity& entity = *e;
    m_tables.emplace(id, std::move(e));
    // Only names from the local list are reported to the port at this point. The list is searched
    // after the table is stored, so the port can already find it by id.
    for (const char* local : kLocalTables)
        if (EqualsNoCase(name, local)) {
            m_port.OnTableDeclared(name, id);
            if (EqualsNoCase(name, "All_Symbols"))
                WatchOnce(entity.Set(), "All_Symbols", &TableWatches::OnAllSymbolsRow);
            break;
        }
}

// A name already present is left as it is, so a column the server declared wins over the one added
// here and the call can be repeated. Type 1 marks a number; 0 is passed for texts such as
// LastTradeTime.
void MarketTables::AddNumeric(Entity& e, int code, const char* name, int type) {
    if (!e.Set().GetColumnDef(platform::ToUpper(name)))
        e.Set().AddColumn(code, name, type);
}

void MarketTables::Lookup(Entity& e, const char* name, const char* source, const char* key) {
    if (!e.Set().GetColumnDef(platform::ToUpper(name)))
        e.Set().AddLookupColumn(name, source, key);
}

// Adds one lookup per language: name "Flag" with table "MarketFlag" gives Flag_Eng from
// MarketFlag.Text_Eng and Flag_Arab from MarketFlag.Text_Arab, both found through `key`.
void MarketTables::TextLookups(Entity& e, const std::string& name, const std::string& table,
                               const char* key) {
    Lookup(e, (name + "_Eng").c_str(), (table + ".Text_Eng").c_str(), key);
    Lookup(e, (name + "_Arab").c_str(), (table + ".Text_Arab").c_str(), key);
}

void MarketTables::AddSymbolLookups(Entity& e) {
    static const char* const bySymbol[][2] = {{"Reuters", "SymbolInfo.Reuters"},
                                              {"Symbol_Code", "SymbolInfo.Symbol_Code"},
                                              {"Name_Eng", "SymbolInfo.Eng_Name"},
                                              {"Name_Arab", "SymbolInfo.Arb_Name"},
                                              {"Sector_Name_Eng", "SymbolInfo.Sector_Name_Eng"},
                                              {"Sector_Name_Arab", "SymbolInfo.Sector_Name_Arab"},
                                              {"Sector_ID", "SymbolInfo.Sector_ID"},
                                              {"Otc", "SymbolInfo.otc"},
                                              {"Cur_Code", "SymbolInfo.CurCode"},
                                              {"Cur_Symbol_Eng", "SymbolInfo.Cur_Symbol_Eng"},
                                              {"Cur_Symbol_Arab", "SymbolInfo.Cur_Symbol_Arab"},
                                              {"Cur_Name_Eng", "SymbolInfo.Cur_Name_Eng"},
                                              {"Cur_Name_Arab", "SymbolInfo.Cur_Name_Arab"}};
    for (const auto& l : bySymbol)
        Lookup(e, l[0], l[1], "SymbolID");
    // The market names hang on the row's GroupID, while the other lookups here go through
    // SymbolID; a table needs both columns for the full set.
    Lookup(e, "Market_Name_Eng", "Market.Name_Eng", "GroupID");
    Lookup(e, "Market_Name_Arab", "Market.Name_Arab", "GroupID");
    Lookup(e, "Sh_Name_Eng", "SymbolInfo.Short_Name_Eng", "SymbolID");
    Lookup(e, "Sh_Name_Arab", "SymbolInfo.Short_Name_Arab", "SymbolID");
}

// Runs after the server's own columns are in, and again for the extension. The repeat is harmless
// because each helper passes over names that are already there.
void MarketTables::AddMarketTableColumns(Entity& e, bool extension) {
    AddNumeric(e, 130, "PriceChangeFromClose");
    AddNumeric(e, 131, "PercentChangeFromClose");
    AddNumeric(e, 117, "LastTradeTime", 0);
    AddNumeric(e, 23, "TotalAskVolume");
    AddNumeric(e, 24, "TotalBidVolume");
    AddNumeric(e, 25, "TotalAskCount");
    AddNumeric(e, 26, "TotalBidCount");
    AddNumeric(e, 42, "BestAskLow");
    AddNumeric(e, 41, "BestAskHigh");
    AddNumeric(e, 44, "BestBidLow");
    AddNumeric(e, 43, "BestBidHigh");
    // Price_Diff reads AvgPrice_2, which is therefore added before it: a value of 500 over a
    // volume of 100 gives an average of 5, and a last price of 6 then gives a difference of 1.
    // Code -1 marks columns without a wire field; ResetMarketGroup skips them.
    if (extension) {
        static const char* const formulas[][2] = {
            {"(TodaysValue/TodaysVol) AvgPrice_2", "AvgPrice_2"},
            {"(LastTradePrice-AvgPrice_2) Price_Diff", "Price_Diff"},
            {"Max(LastTradePrice, Price_High) Price_High", "Price_High"},
            {"Min(LastTradePrice, Price_Low) Price_Low", "Price_Low"}};
        for (const auto& f : formulas)
            if (!e.Set().GetColumnDef(platform::ToUpper(f[1])))
                e.Set().AddColumn(-1, f[0], 1);
        MakeGroup("MarketTotal", "MarketStats", "GroupID",
                  "Sum(Tradedtodaysvalue) Value|Sum(Tradedtodaysvol) Volume|"
                  "Sum(Tradedtodaystrades) Trades|Sum(Tradednumsyms) Symbols|"
                  "Sum(Advancesnumsyms) Winners|Sum(Declinesnumsyms) Losers|",
                  "GroupID = 1");
    }
    AddSymbolLookups(e);
    // The port hears of the market table only now, when its columns and lookups exist, and once
    // more after the extension.
    m_port.OnTableDeclared(e.GetName(), kTableSymbolStats);
}

// Reads "id;field=name|mark;...": "12;5=Price|N;7=Note" adds field 5, Price, as a number and field
// 7, Note, as text. The table must have been declared before, otherwise the line is dropped.
void MarketTables::DeclareColumns(const std::string& payload) {
    std::size_t semi = 0;
    int id = LeadingId(payload, ';', &semi);
    if (id < 0)
        return;
    bool extension = id == kTableSymbolStatsMore;
    if (extension)
        id = kTableSymbolStats;
    Entity* e = GetEntity(id);
    if (!e)
        return;
    kelmora::WRset& set = e->Set();
    // A table that has columns takes no second declaration, which also spares its groups and
    // watches. The extension goes on, as it adds to the columns already there; the main columns
    // therefore have to arrive before it.
    if (!extension && set.GetColumnDef(0))
        return;
    for (const std::string& item :
         platform::SplitKeepingEmpty(std::string_view(payload).substr(semi + 1), ';')) {
        std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        int field = platform::ReadLong(std::string_view(item).substr(0, eq));
        std::string name = item.substr(eq + 1);
        int numeric = 0;
        // The mark follows the bar: N or P makes the column numeric, while another mark, or none,
        // leaves it text. The name is cut at the bar, so the mark never becomes part of it.
        std::size_t bar = name.find('|');
        if (bar != std::string::npos) {
            char mark = bar + 1 < name.size() ? name[bar + 1] : 0;
            numeric = mark == 'N' || mark == 'P' ? 1 : 0;
            name.resize(bar);
        }
        if (EqualsNoCase(name, "SymbolID") && !TableWithSymbolId(id))
            continue;
        // A column declared again (the market table's extension may repeat) is not doubled.
        if (set.GetColumnDef(platform::ToUpper(name)) || set.GetColOrd(field) >= 0)
            continue;
        set.AddColumn(field, name, numeric);
    }

    // Added and looked-up columns come after the server's, so that a name the server declared
    // itself is found and kept.
    if (id == kTableSymbolStats) {
        AddMarketTableColumns(*e, extension);
    } else if (TableWithLookups(id)) {
        AddSymbolLookups(*e);
    }
    // Groups and watches are set up last because they refer to the columns added above.
    switch (id) {
    case kTableConstants:
        if (auto* g = MakeGroup("Connections", "Constants", "",
                                "Count(ID) Count|Sum(Connections) Connections|", "", true)) {
            // Both formulas take their own column as an input beside Connections. They are added
            // only when the set was just made, since MakeGroup returns null afterwards.
            g->AddColumn(-1, "Max(Max_cc, Connections) Max_cc", 1);
            g->AddColumn(-1, "Min(Min_cc, Connections) Min_cc", 1);
        }
        break;
    case kTableMarketState:
        AddNumeric(*e, 99, "MarketNameID");
        Lookup(*e, "Name_Eng", "MarketNames.Name_Eng", "MarketNameID");
        Lookup(*e, "Name_Arab", "MarketNames.Name_Arab", "MarketNameID");
        WatchOnce(set, "5", &TableWatches::OnMarketNameRow);
        break;
    case kTableOrders:
        if (auto* g = MakeGroup("Ordersall2", "Orders", "SymbolID|OrderType|Price|",
                                "Count(SymbolID) Count|Sum(Volume) Volume|Value(SymbolID) "
                                "SymbolID|Value(OrderType) OrderType|Value(Price) Price",
                                "deleted = 0"))
            WatchOnce(*g, "Ordersall2", &TableWatches::OnOrderGroupRow);
        break;
    case kTableTrades:
        AddNumeric(*e, 288, "ClosePrice");
        WatchOnce(set, "1", &TableWatches::OnTradeRow);
        break;
    case kTableByOrder:
        WatchOnce(set, "13", &TableWatches::OnByOrderRow);
        break;
    case kTableHoldings:
        AddNumeric(*e, 25, "Price");
        AddNumeric(*e, 26, "Value");
        AddNumeric(*e, 27, "Profit");
        WatchOnce(set, "50", &TableWatches::OnPortfolioRow);
        // StockPrice is watched only if a set of that name is already registered when the holdings
        // columns arrive.
        if (auto* prices = kelmora::WRset::GetEntity("StockPrice"))
            WatchOnce(*prices, "StockPrice", &TableWatches::OnStockPriceRow);
        break;
    case kTableUserOrders:
    case kTableCustomerOrders:
        AddNumeric(*e, 25, "Price");
        TextLookups(*e, "Flag", "MarketFlag", "MarketFlag");
        TextLookups(*e, "State", "OrderStatus", "OrderStatus");
        TextLookups(*e, "Type", "OrderType", "OrderType");
        // The id serves as the tag, so the user and the customer order tables each get a watch of
        // their own.
        WatchOnce(set, std::to_string(id), &TableWatches::OnOrderRow);
        if (id == kTableCustomerOrders) {
            AddNumeric(*e, 500, "CustomerName_Eng", 0);
            AddNumeric(*e, 501, "CustomerName_Arab", 0);
            // A different tag from the one above lets the same table carry a second watch; under
            // the same tag WatchOnce would refuse it.
            WatchOnce(set, "60c", &TableWatches::OnCustomerOrderRow);
        }
        break;
    default:
        // The remaining tables are recognised by name, not by id.
        if (EqualsNoCase(e->GetName(), "VeskOrderTmp2")) {
            MakeGroup("OffLogged", "VeskOrderTmp2", "Officer_ID|Alias",
                      "Officer_ID|Alias$|Count(ID) Count|", "State = 'R'", true);
            m_port.OnTableDeclared("OffLogged", 5000);
            Lookup(*e, "Symbol_Name_Eng", "SymbolInfo.Eng_Name", "Symbol_ID");
            Lookup(*e, "Symbol_Name_Arab", "SymbolInfo.Arb_Name", "Symbol_ID");
            TextLookups(*e, "Type", "OrderType", "Order_Type");
            TextLookups(*e, "Flag", "MarketFlag", "Price_Limit_Type");
        } else if (EqualsNoCase(e->GetName(), "Club_Obj")) {
            MakeGroup("Club_Type", "Club_Obj", "Club_ID|Ext_ID|",
                      "Ext_ID ID|Club_ID|Ext_Name|Ext|Ext_ID|Count(Ext_ID) Count|", "Flags <> 1");
        }
        break;
    }
}

// Reads "id;key|row": "12;AB|5=10;6=20" is the row "5=10;6=20" under key "AB" of table 12. Returns
// what the table reports, or 0 when the line is dropped.
int MarketTables::RowLine(const std::string& command, std::string_view payload) {
    // The table id.
    std::size_t semi = 0;
    int id = LeadingId(payload, ';', &semi);
    if (id < 0)
        return 0;
    bool market = id == kTableSymbolStats || id == kTableSymbolStatsMore;
    if (id == kTableSymbolStatsMore)
        id = kTableSymbolStats;
    Entity* e = GetEntity(id);
    if (!e)
        return 0;
    // Key and row (wire bytes).
    std::string_view rest = payload.substr(semi + 1);
    std::size_t bar = rest.find('|');
    // Without a bar the key is empty and everything after the id is the row. An empty row is
    // dropped unless its key is "*", which is passed on to the table.
    std::string_view keyBytes = bar == std::string::npos ? std::string_view() : rest.substr(0, bar);
    std::string_view rowBytes = bar == std::string::npos ? rest : rest.substr(bar + 1);
    if (rowBytes.empty() && keyBytes != "*")
        return 0;
    // The buffers of the last row are reused; a watch that dispatches a row meanwhile finds
    // them taken and makes its own.
    std::string key = std::move(m_rowKey);
    std::string row = std::move(m_rowText);
    std::unique_ptr<RowItems> items = std::move(m_rowItems);
    if (!items)
        items = std::make_unique<RowItems>();
    int applied =
        ApplyRow(*e, market, EqualsNoCase(command, "C"), keyBytes, rowBytes, key, row, *items);
    // The buffers go back only after the row is applied, when nothing refers to them any more. If
    // a nested row put its own there meanwhile, these replace them.
    m_rowKey = std::move(key);
    m_rowText = std::move(row);
    m_rowItems = std::move(items);
    return applied;
}

// Expects 18 digits: eight for the date, six for the time and four not used here. The result is a
// view into `clock`, so that buffer must outlive it. With an offset of 2, hour 07 reads " 9:30:15"
// and hour 23 reads "25:30:15".
std::string_view MarketTables::TradeClock(std::string_view digits, char* clock) {
    int d = platform::ReadLong(digits.substr(0, 8));
    int t = platform::ReadLong(digits.substr(8, 6));
    // A later date starts a new day. Date and time are set before OnNewMarketDay, because its
    // update can reach watches, and a stamp of the same date arriving from there must not start
    // the day again.
    if (d > m_feedDate) {
        m_feedDate = d;
        m_feedTime = 0;
        OnNewMarketDay();
    }
    int hour = platform::ReadLong(digits.substr(8, 2));
    // "%2d:mm:ss". No wrap at 24: the text keeps a feed day's trades in order when sorted.
    const int shifted = hour + m_timeZoneOffset;
    char* c = clock;
    // A space sorts before the digits, so " 9:" comes ahead of "10:" when the column is sorted as
    // text.
    if (shifted >= 0 && shifted < 10) {
        *c++ = ' ';
        *c++ = static_cast<char>('0' + shifted);
    } else {
        c = std::to_chars(c, clock + 12, shifted).ptr;
    }
    *c++ = ':';
    c = std::copy_n(digits.begin() + 10, 2, c);
    *c++ = ':';
    c = std::copy_n(digits.begin() + 12, 2, c);
    const std::string_view text(clock, static_cast<std::size_t>(c - clock));
    // Only a strictly later time of the current feed day reaches the display, so trades that
    // arrive late do not turn it back. The comparison uses the time as sent, without the offset.
    if (d == m_feedDate && t > m_feedTime) {
        m_feedTime = t;
        m_port.ShowLastTradeTime(std::string(text));
    }
    return text;
}

namespace {

// Only the first 20 characters are checked, so a longer value passes too; ApplyItems tests the
// exact length itself.
bool IsQuotedStamp(std::string_view v) {
    return v.size() >= 20 && v[0] == '\'' && v[19] == '\'' &&
           std::all_of(v.begin() + 1, v.begin() + 19, [](char c) { return c >= '0' && c <= '9'; });
}

// The market table's key: the symbol and its ';'.
void CutMarketKey(std::string& key) {
    if (key.empty())
        return;
    // Dropping the last character first makes "ABC;1;" and "ABC;1" both end as "ABC;". The search
    // starts at 1, so a ';' in first place does not count as the end of the symbol.
    key.pop_back();
    std::size_t s = key.find(';', 1);
    if (s != std::string::npos)
        key.resize(s + 1);
}

// ASCII without ';' or '^': values that read the same apart as in an update text. Eight
// bytes at a time: it passes over every coded row.
bool PlainValues(std::string_view bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    // High bits where a byte equals b (exact as to whether there is one).
    const auto has = [](std::uint64_t x, unsigned char b) {
        // The xor turns a byte equal to b into 0; subtracting 1 from it borrows and sets its high
        // bit, and ~y removes bytes whose high bit was set already. For ';' that is 0x3B ^ 0x3B =
        // 0, then 0xFF, masked to 0x80.
        const std::uint64_t y = x ^ (kOnes * b);
        return (y - kOnes) & ~y & kHighs;
    };
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        // Copying the bytes avoids an unaligned read. Or-ing x itself into `seen` catches
        // non-ASCII bytes, so one test after the loops answers for all three conditions.
        std::uint64_t x;
        std::memcpy(&x, bytes.data() + i, 8);
        seen |= x | has(x, ';') | has(x, '^');
    }
    // The last bytes, fewer than eight, are taken singly; a ';' or '^' sets the same high bit that
    // a non-ASCII byte has by itself.
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        seen |= c | (c == ';' || c == '^' ? 0x80u : 0u);
    }
    return (seen & kHighs) == 0;
}

// Accepts a two-character code followed by ';', standing alone or padded with one space: "AB;1",
// "AB" and "AB ". A true result guarantees that key[0] and key[1] exist.
bool ShortSymbolKey(const std::string& key) {
    std::size_t keySemi = key.find(';');
    return keySemi == 2 || key.size() == 2 || (key.size() == 3 && key[2] == ' ');
}

} // namespace

// Returns true when the record is settled, with the outcome in `applied`, and false when the
// caller must take the text route. Each false return has to come before the key or the feed clock
// changes, because ApplyRow then starts again from the same key.
bool MarketTables::ApplyItems(Entity& e, bool market, std::string_view rowBytes, std::string& key,
                              RowItems& r, int& applied) {
    FieldItems& d = r.decoded;
    // A damaged record counts as settled with 0 rows, so the caller does not decode it a second
    // time.
    if (m_codec.DecodeItems(rowBytes, d) < 0) {
        applied = 0; // a damaged record is never applied
        return true;
    }
    // Rows that read differently as text go that way, before anything changes: one-byte and
    // empty records, bytes to convert, '^' to turn and ';' (only a symbol brings one).
    if (d.count == 0 || !PlainValues(d.text))
        return false;
    // The item buffer is reused between rows, so only the first d.count entries belong to this
    // record.
    const std::span<const FieldItem> items(d.items.data(), static_cast<std::size_t>(d.count));
    const std::string* symbol = nullptr;
    char code[2] = {};
    if (ShortSymbolKey(key)) {
        code[0] = key[0];
        code[1] = key[1];
        // An unknown code leaves `symbol` null, and then both the key and field 101 stay as
        // received.
        symbol = m_symbolCode.SymbolOf(std::string_view(code, 2));
        if (symbol && !PlainValues(*symbol))
            return false;
    }
    for (const FieldItem& item : items) {
        if (!item.coded)
            return false;
        // A value that only begins with the code is rewritten in place as text.
        std::string_view v = d.Text(item);
        // With code AB, a field 101 of "ABX" would have its first two characters replaced on the
        // text route, so such a row is sent there.
        if (symbol && item.field == 101 && v.size() > 2 &&
            v.substr(0, 2) == std::string_view(code, 2))
            return false;
    }
    // The trade time, as the text form finds it: the first field 117 after another, else a
    // leading one.
    std::size_t time = items.size();
    for (std::size_t i = 1; i < items.size() && time == items.size(); ++i)
        if (items[i].field == 117)
            time = i;
    if (time == items.size() && items[0].field == 117)
        time = 0;
    enum { Keep, Drop, Clock } timeRule = Keep;
    if (time < items.size()) {
        std::string_view v = d.Text(items[time]);
        // A two-character time is left out of the update, which leaves the table's stored time
        // untouched.
        if (v.size() == 2) {
            timeRule = Drop;
        } else if (IsQuotedStamp(v)) {
            if (v.size() != 20)
                return false; // the text form keeps what follows the stamp
            timeRule = Clock;
        }
    }

    if (symbol) {
        // The values collected below are views, so the symbol is copied into r, which lives until
        // the table has taken them.
        r.symbol = *symbol;
        key.replace(0, 2, r.symbol);
    }
    if (market)
        CutMarketKey(key);
    std::string_view clock;
    // Called only once the direct route is certain, since it can start a new market day. The
    // substring takes the 18 digits without their quotes.
    if (timeRule == Clock)
        clock = TradeClock(d.Text(items[time]).substr(1, 18), r.clock);
    r.values.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldItem& item = items[i];
        std::string_view v = d.Text(item);
        if (i == time && timeRule != Keep) {
            if (timeRule == Drop)
                continue;
            v = clock;
        } else {
            // Only a value equal to the code becomes the symbol. Quotes go from values longer than
            // two characters, so 'x' becomes x while an empty pair '' stays.
            if (symbol && item.field == 101 && v == std::string_view(code, 2))
                v = r.symbol;
            // As an update text is read: one pair of quotes around a value goes.
            if (v.size() > 2 && v.front() == '\'' && v.back() == '\'')
                v = v.substr(1, v.size() - 2);
        }
        r.values.push_back({item.field, v});
    }
    // The values point into the decoded text, r.symbol and r.clock, so none of these may change
    // before the call returns.
    applied = e.Apply(key, r.values);
    return true;
}

int MarketTables::ApplyRow(Entity& e, bool market, bool coded, std::string_view keyBytes,
                           std::string_view rowBytes, std::string& key, std::string& row,
                           RowItems& items) {
    // `key` and `row` are work buffers that are overwritten here; what they held before does not
    // matter.
    ToProgramText(keyBytes, key);
    if (coded && !rowBytes.empty()) {
        // Values straight from the record into the table, no row text between.
        int applied = 0;
        if (ApplyItems(e, market, rowBytes, key, items, applied))
            return applied;
        // Decoded straight into the row; converted only when it holds non-ASCII bytes.
        if (m_codec.Decode(rowBytes, row) < 0)
            return 0; // a damaged record is never applied
        if (!IsAscii(row)) {
            // The swap gives the conversion a source apart from its target without copying the
            // bytes.
            m_decoded.swap(row);
            ToProgramText(m_decoded, row);
        }
    } else {
        // An empty coded row also comes this way and stays empty, as happens with the key "*".
        ToProgramText(rowBytes, row);
    }

    // The short symbol code.
    if (ShortSymbolKey(key)) {
        // "101=" and the code, kept apart from the key that changes below.
        const char from[6] = {'1', '0', '1', '=', key[0], key[1]};
        // `from` has no terminating zero, which is why the search below passes its size.
        if (const std::string* symbol = m_symbolCode.SymbolOf(std::string_view(from + 4, 2))) {
            key.replace(0, 2, *symbol);
            // In the row a ';' of the symbol travels as '^', as every value's does.
            std::string value = *symbol;
            std::replace(value.begin(), value.end(), ';', '^');
            // Only a whole field 101 (at the start or after ';'), not 1101= and the like.
            std::size_t at = 0;
            // With symbol XYZ for AB, "5=1;101=AB;7=2" is matched at 4 and becomes
            // "5=1;101=XYZ;7=2". The search goes on at 11, behind the inserted symbol, so its own
            // text is never searched.
            while ((at = row.find(from, at, sizeof from)) != std::string::npos) {
                if (at == 0 || row[at - 1] == ';') {
                    row.replace(at + 4, 2, value);
                    at += 4 + value.size();
                } else {
                    at += sizeof from;
                }
            }
        }
    }
    if (market)
        CutMarketKey(key);
    // The trade time: p is the ';' before "117=", -1 when the row begins with it
    long p = -2;
    std::size_t field = row.find(";117=");
    if (field != std::string::npos)
        p = static_cast<long>(field);
    else if (row.compare(0, 4, "117=") == 0)
        p = -1;
    if (p != -2) {
        // Five past p is the value in both cases: behind ";117=" for a field inside the row, and
        // at index 4 when p is -1 and the row begins with "117=".
        const std::size_t value = static_cast<std::size_t>(p + 5);
        // For "5=1;117=xx;7=2", p is 3 and the value starts at 8; the ';' at 10 confirms its
        // length, and erasing seven characters from 4 leaves "5=1;7=2".
        if (value + 2 < row.size() && row[value + 2] == ';') {
            // A two-character value: the field goes, the ';' that ends the field before stays.
            row.erase(static_cast<std::size_t>(p + 1), 7);
        } else if (value + 20 <= row.size() &&
                   IsQuotedStamp(std::string_view(row).substr(value, 20))) {
            char clock[24];
            const std::string_view text =
                TradeClock(std::string_view(row).substr(value + 1, 18), clock);
            // Only the digits between the quotes are replaced; the quotes stay in the row text.
            row.replace(value + 1, 18, text);
        }
        // any other value is kept as received
    }
    return e.Apply(key, row);
}

// Reads "group|column|column...": "2|TodaysVol" deletes the trades with GroupID = 2 and clears
// TodaysVol in that group's statistics. Without column names a default list applies.
void MarketTables::ResetMarketGroup(const std::string& payload) {
    std::size_t bar = payload.find('|');
    std::string groupText = payload.substr(0, bar);
    // The group becomes condition text: only a number may get there.
    auto group = platform::ParseWholeNumber(groupText);
    // Text that is not a number, or a fraction such as 2.5, ends the reset before anything is
    // deleted.
    if (!group || *group != static_cast<double>(static_cast<long>(*group)))
        return;
    std::string condition = platform::FormatC("GroupID = %ld", static_cast<long>(*group));
    if (auto* trades = kelmora::WRset::GetEntity("SymbolTrade"))
        kelmora::DeleteAll(*trades, condition);
    std::vector<std::string> names;
    if (bar != std::string::npos)
        names = platform::SplitDroppingEmpty(std::string_view(payload).substr(bar + 1), '|');
    if (names.empty())
        names = {"TodaysVol", "TodaysValue", "TodaysTrades", "PriceChangeFromClose",
                 "PercentChangeFromClose"};
    auto* stats = kelmora::WRset::GetEntity("SymbolMarketStats");
    if (!stats)
        return;
    std::string update;
    for (const std::string& n : names) {
        kelmora::ColDef* col = stats->GetColumnDef(platform::ToUpper(n));
        // Unknown names are passed over, and so are computed columns, whose negative code cannot
        // stand in an update text.
        if (!col || col->code < 0)
            continue;
        // Numbers are set to 0 and texts to empty: a numeric column 8 and a text column 117 give
        // "8=0;117=;".
        update += std::to_string(col->code) + "=" + (col->type == 1 ? "0" : "") + ";";
    }
    if (!update.empty())
        kelmora::UpdateAll(*stats, condition, update);
}

// With the date back at 0, the next stamp with a real date counts as a new market day and runs
// OnNewMarketDay.
void MarketTables::ResetFeedClock() {
    m_feedDate = 0;
    m_feedTime = 0;
    m_port.ShowLastTradeTime("");
}

// Without a registered Market set nothing is recorded, so a later call can still set up the watch.
// Once it exists, WatchOnce refuses and the rows are not replayed.
void MarketTables::WatchMarkets() {
    auto* market = kelmora::WRset::GetEntity("Market");
    if (!market)
        return;
    // The rows of the initial load came before the watch: they are the frame's markets too
    // (the watch skips a market it has seen).
    if (WatchOnce(*market, "Market", &TableWatches::OnMarketRow)) {
        auto pos = market->GetStartPosition();
        // Each row already present is passed to the callback as an insert, the way a newly
        // arriving row would be.
        while (kelmora::WRecord* r = market->GetNextRecord(pos))
            TableWatches::OnMarketRow(0, kelmora::WatchInsert, this, market, r, nullptr);
    }
}

// Empties field 117 for the rows of group 1. TradeClock calls this before the row that brought the
// new date is applied, so that row's own time is written afterwards and survives.
void MarketTables::OnNewMarketDay() {
    if (auto* stats = kelmora::WRset::GetEntity("SymbolMarketStats"))
        kelmora::OnConditionUpdate(*stats, "GroupId = 1", "117=;");
}

} // namespace olbem
