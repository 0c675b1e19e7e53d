/*
 * Keeps reference data in memory and answers look-ups from it. Load fills the table-id map and
 * builds the memory tables listed in kTables; until it has run, m_symbols is null and the symbol
 * look-ups find nothing. GetMarketSessions goes from a symbol to its market and that market's
 * holiday map, and on the way may overwrite m_sessions, the one pair of sessions shared by all
 * symbols. Holiday maps are handed out by pointer into this object, so such a pointer must not
 * outlive it.
 */
#include "workstation/shell/ReferenceTables.h"

#include <cstdlib>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRset.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

namespace {

// Entries must be lower case: IsHiddenTable lowers the name it is asked about, so an entry with a
// capital would not match.
const char* const kHidden[] = {
    "uobj",          "veskaccounts", "veskorders",    "constants", "currency",  "marketboardsector",
    "marketbyorder", "sysparams",    "marketbyprice", "ordersall", "tradesall", "orderpos",
    "pricepos",      "orders",       "stocks",        "gdrq",      "sums",      "market",
    "marketstate",   "history",      "statechange",   "orderstot", "orderstot5"};

// The name is what Table() searches for, and the key must be a column the query returns, under its
// alias if it has one: SymbolInfo selects isin as SymbolID.
struct TableDef {
    const char* name;
    const char* key;
    const char* query;
};
const TableDef kTables[] = {
    {"Sectors", "Sector_Code",
     "Select Sector_Code, Eng_Name, Arb_Name from Sectors Order by sector_Code"},
    {"SymbolInfo", "SymbolID",
     "Select trim(Symbol_Code) as Symbol_Code, isin as SymbolID, Eng_Name, Reuters, Sector_ID, "
     "Arb_Name, otc, trim(currency) as CurCode, market, Short_Name_Eng, Short_Name_Arab, "
     "UpdateRef, Deleted from Symbolinfo where trim(isin) <> '' and isin <> '0'"},
    {"MarketNames", "MarketID", "Select * from MarketNames"},
    {"OrdersAll", "SymbolID", "Select * from OrdersAll"},
    {"TradesAll", "SymbolID", "Select * from TradesAll"},
    {"History", "SymbolID", "Select * from History"},
    {"MarketFlag", "Val", "Select * from MarketFlag order by val"},
    {"OrderStatus", "Val", "Select * from OrderStatus order by val"},
    {"OrderType", "Val", "Select * from OrderType order by val"},
    {"Currency", "Code", "Select * from Curr order by code"},
};

// "HH:MM[:SS]" in the C locale; false for anything else.
bool ParseTime(std::string_view text, SessionTime& out) {
    text = platform::TrimBlanks(text);
    int part[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    // Each pass takes at most two digits, then wants the end or a colon. "9:45" gives 9 and 45
    // with a count of 2; "123:00" fails at the 3.
    while (count < 3) {
        const std::size_t start = i;
        int v = 0;
        while (i < text.size() && platform::IsDigit(text[i]) && i - start < 2)
            v = v * 10 + (text[i++] - '0');
        if (i == start)
            return false;
        part[count++] = v;
        if (i == text.size())
            break;
        if (text[i] != ':')
            return false;
        ++i;
    }
    // A count below 2 refuses a lone hour. Seconds are range-checked but not kept.
    if (i != text.size() || count < 2 || part[0] > 23 || part[1] > 59 || part[2] > 59)
        return false;
    out = {part[0], part[1]};
    return true;
}

} // namespace

ReferenceTables::ReferenceTables() {
    for (const char* h : kHidden)
        m_hidden.insert(h);
    // Sessions until a market row replaces them. The index is what IsNotOtcSymbol returns, so 0 is
    // the OTC session and 1 the regular one.
    m_sessions[0] = {{9, 45}, {14, 49}};
    m_sessions[1] = {{10, 30}, {15, 29}};
}

ReferenceTables::~ReferenceTables() = default;

// A null database is allowed: the fixed ids and the empty tables are still set up, so Table()
// finds them.
void ReferenceTables::Load(kelmora::XDb* database) {
    if (database != nullptr) {
        std::string sql =
            "Select ID, TableName from entity where arraylen <> 100 and tablename is not null";
        if (auto rs = database->OpenRS(sql, 0, 0)) {
            for (; !rs->IsEOF(); rs->MoveNext()) {
                int id = 0;
                std::string name;
                rs->GetFieldValue(0, id);
                rs->GetFieldValue(1, name);
                m_tableIds[platform::AsciiUpper(name)] = id;
            }
        }
        sql = "Select Max(UpdateRef) from symbolinfo";
        if (auto rs = database->OpenRS(sql, 0, 0)) {
            if (!rs->IsEOF())
                rs->GetFieldValue(0, m_highestUpdateRef);
        }
    }
    // Ids run on from 1000 in list order: Sectors gets 1000, History 1004 and sums 1006. Inserting
    // a name in the middle shifts those after it.
    const char* memoryIds[] = {"Sectors", "SymbolInfo", "MarketTotal", "MarketNames",
                               "History", "Currency",   "sums"};
    int id = 1000;
    for (const char* n : memoryIds)
        m_tableIds[n] = id++;
    m_tableIds["MarketBoardSector"] = 222;

    for (const TableDef& def : kTables) {
        auto t = std::make_unique<kelmora::MemTable>();
        t->name = def.name;
        t->keyColumn = def.key;
        t->Register();
        if (database != nullptr)
            t->Load(database, def.query);
        m_tables.push_back(std::move(t));
    }
    // A plain pointer into m_tables. It stays good when the vector grows, since only the
    // unique_ptr moves and not the table.
    m_symbols = Table("SymbolInfo");
    if (kelmora::MemTable* s = m_symbols) {
        // Done after the loop because these columns refer to Sectors and Currency, and Currency is
        // the last table to be made.
        s->AddLookupColumn("Sector_Name_Eng", "Sectors.Eng_Name", "Sector_ID");
        s->AddLookupColumn("Sector_Name_Arab", "Sectors.Arb_Name", "Sector_ID");
        s->AddLookupColumn("Cur_Symbol_Eng", "Currency.Symbol_Eng", "CurCode");
        s->AddLookupColumn("Cur_Symbol_Arab", "Currency.Symbol_Arab", "CurCode");
        s->AddLookupColumn("Cur_Name_Eng", "Currency.Name_Eng", "CurCode");
        s->AddLookupColumn("Cur_Name_Arab", "Currency.Name_Arab", "CurCode");
        if (database != nullptr)
            s->Replicate(database, {"SymbolID|Isin", "CurCode|[Currency]"});
    }
}

// Upper-cased like the names from the entity list, so registering a listed name in another case
// replaces its id.
void ReferenceTables::RegisterTableId(const std::string& name, int id) {
    m_tableIds[platform::AsciiUpper(name)] = id;
}

int ReferenceTables::GetEntityColumns(const std::string& table, std::string& out) {
    const kelmora::WRset* set = kelmora::WRset::GetEntity(table);
    if (!set)
        return 0;
    set->GetColumnList(out);
    return 1;
}

int ReferenceTables::GetFieldInfo(kelmora::XDb* database, const std::string& table, int index,
                                  std::string& name, std::int32_t& type) {
    const kelmora::WRset* set = kelmora::WRset::GetEntity(table);
    if (!set)
        return database ? database->GetDaoFieldInfo(table, index, name, type) : 0;
    // Here `name` is only an output, and the result is GetColumnList's own; below, `name` goes in
    // to pick the column and `index` is not used.
    if (index < 0) {
        name.clear();
        return set->GetColumnList(name);
    }
    std::int32_t width = 0;
    const int kind = set->GetColumnInfo(name, width);
    type = kind == 0 ? 10 : kind == 1 ? 7 : kind == 2 ? 8 : kind;
    return 1;
}

bool ReferenceTables::IsHiddenTable(const std::string& name) const {
    return m_hidden.count(platform::AsciiLower(name)) != 0;
}

// Appends to `out` without clearing it. A key SYMBOLINFO comes out as "Symbolinfo;".
void ReferenceTables::GetBrowsableTables(std::string& out, bool showHidden) const {
    for (const auto& [key, id] : m_tableIds) {
        (void)id;
        if (!showHidden && IsHiddenTable(key))
            continue;
        std::string name = platform::AsciiLower(key);
        if (!name.empty())
            name[0] = platform::AsciiUpper(name[0]);
        out += name + ";";
    }
}

// The match is case-sensitive, unlike IsHiddenTable. The table stays owned by this object; null
// means no such name.
kelmora::MemTable* ReferenceTables::Table(const std::string& name) const {
    for (const auto& t : m_tables)
        if (t->name == name)
            return t.get();
    return nullptr;
}

int ReferenceTables::LookupSymbolName(const std::string& id, std::string& out,
                                      platform::Language language) const {
    const kelmora::MemTable* s = m_symbols;
    return s ? s->Lookup(id, platform::IsArabic(language) ? m_arbName : m_engName, out) : 0;
}

int ReferenceTables::LookupSymbolReuters(const std::string& id, std::string& out) const {
    const kelmora::MemTable* s = m_symbols;
    return s ? s->Lookup(id, m_reuters, out) : 0;
}

int ReferenceTables::LookupSymbolShortName(const std::string& id, std::string& out,
                                           platform::Language language) const {
    const kelmora::MemTable* s = m_symbols;
    return s ? s->Lookup(id, platform::IsArabic(language) ? m_shortArab : m_shortEng, out) : 0;
}

int ReferenceTables::IsNotOtcSymbol(const std::string& id) const {
    const kelmora::MemTable* s = m_symbols;
    std::string otc;
    if (!s || !s->Lookup(id, m_otc, otc))
        return 1;
    // Text that does not begin with a number counts as 0, so the symbol is taken as regular.
    return std::atoi(otc.c_str()) == 0 ? 1 : 0;
}

void ReferenceTables::SetSessionTimes(const std::string& text) {
    SessionTime* slots[] = {&m_sessions[0].open, &m_sessions[0].close, &m_sessions[1].open,
                            &m_sessions[1].close};
    std::size_t start = 0;
    for (SessionTime* slot : slots) {
        // With "09:30||10:00" the second slot gets an empty part and keeps its time, the third
        // gets 10:00, and then start is one past the size, which leaves the fourth alone.
        if (start > text.size())
            break;
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            bar = text.size();
        ParseTime(std::string_view(text).substr(start, bar - start), *slot);
        start = bar + 1;
    }
}

// 9:45 with an offset of 3 gives 10:45. The hour is not folded into 0 to 23, so callers must
// expect values outside that range.
SessionTime ReferenceTables::LocalTime(SessionTime exchange, int timeZoneOffset) {
    return {exchange.hour + timeZoneOffset - 2, exchange.minute};
}

// The position of the highest set bit: 1 gives 0, 8 gives 3 and 6 gives 2. An id of 0 also gives
// 0, and a negative one becomes a large unsigned number and gives 31.
int ReferenceTables::HolidayMapIndex(int marketId) {
    int index = 0;
    for (unsigned m = unsigned(marketId); m > 1; m >>= 1)
        ++index;
    return index < 32 ? index : 31;
}

int ReferenceTables::GetMarketSessions(const std::string& id, int& weekendMask,
                                       const HolidayMap*& map) {
    // The fallbacks are set first so that the early returns leave valid outputs. The result is 1
    // on every path and does not tell whether a market was found.
    weekendMask = 96;
    map = &m_defaultHolidays;
    const kelmora::MemTable* s = m_symbols;
    std::string market;
    if (!s || !s->Lookup(id, m_market, market))
        return 1;
    market = std::string(platform::TrimBlanks(market));
    // The column is written by the server: only a number goes into the query.
    if (!platform::IsAllDigits(market))
        return 1;
    // Chosen before the query, so the market's own calendar is used even when its row cannot be
    // read.
    map = &m_marketHolidays[std::size_t(HolidayMapIndex(std::atoi(market.c_str())))];
    kelmora::ARset rs;
    const std::string query = "Select Session_Times, Weekend from Market where ID = " + market;
    if (rs.Open(query.c_str()) && rs.GetCount() == 1) {
        std::string times, weekend;
        rs.GetFieldValue(0, 0, times);
        rs.GetFieldValue(0, 1, weekend);
        SetSessionTimes(times);
        // Replaces the fallback mask even when the text holds no number, which gives 0.
        weekendMask = std::atoi(weekend.c_str());
    }
    return 1;
}

void ReferenceTables::FillHolidayMap(std::string text, HolidayMap& map) {
    if (!map.empty())
        return;
    std::size_t semi;
    // An empty entry ends the reading: after "20240101;;" nothing more is taken.
    while ((semi = text.find(';')) != std::string::npos && semi > 0) {
        const std::string entry = text.substr(0, semi);
        text.erase(0, semi + 1);
        if (entry.size() < 8)
            continue;
        const int y = std::atoi(entry.substr(0, 4).c_str());
        const int m = std::atoi(entry.substr(4, 2).c_str());
        const int d = std::atoi(entry.substr(6, 2).c_str());
        // Only the presence of the key counts, so a repeated date changes nothing.
        map[PackDate(platform::OleDate(y, m, d))] = 0;
    }
}

// Ids with the same highest bit share one map, and the first text that yields a date wins: 4 and 6
// both use index 2.
void ReferenceTables::SetMarketHolidays(int marketId, const std::string& text) {
    FillHolidayMap(text, m_marketHolidays[std::size_t(HolidayMapIndex(marketId))]);
}

void ReferenceTables::SetDefaultHolidays(const std::string& text) {
    FillHolidayMap(text, m_defaultHolidays);
}

} // namespace olbem
