#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "recordsets/database/MemTable.h"

namespace kelmora {
class XDb;
}

// The local database's reference data kept in memory for the whole run: the table-id map,
// the memory tables the workstation reads by name, the symbol look-ups, the two trading
// sessions and the holiday calendars of the markets.
namespace olbem {

struct SessionTime {
    int hour = 0;
    int minute = 0;
};
struct TradingSession {
    SessionTime open;
    SessionTime close;
};

class ReferenceTables {
public:
    using HolidayMap = std::map<int, int>; // packed day -> 0

    ReferenceTables();
    ~ReferenceTables();
    ReferenceTables(const ReferenceTables&) = delete;
    ReferenceTables& operator=(const ReferenceTables&) = delete;

    // The table-id map from the entity list, the highest update reference and the memory
    // tables, in their order. A query that fails leaves its table empty but registered.
    void Load(kelmora::XDb* database);

    void RegisterTableId(const std::string& name, int id);
    const std::map<std::string, int>& TableIds() const { return m_tableIds; }
    bool IsHiddenTable(const std::string& name) const;
    // "Name;" per key of the table-id map, first letter upper-cased; hidden tables only with
    // `showHidden`.
    void GetBrowsableTables(std::string& out, bool showHidden) const;
    // The column list of the server table; 0 when there is none.
    static int GetEntityColumns(const std::string& table, std::string& out);
    // A server table: with a negative index its column list into `name`; else the kind of
    // the column named by `name`, 0 text -> 10, 1 number -> 7, 2 date -> 8, others as they
    // are. Any other table: the connection's field information.
    static int GetFieldInfo(kelmora::XDb* database, const std::string& table, int index,
                            std::string& name, std::int32_t& type);
    int HighestUpdateRef() const { return m_highestUpdateRef; }
    kelmora::MemTable* Table(const std::string& name) const;
    std::size_t TableCount() const { return m_tables.size(); }

    // 0 (text unchanged) for an unknown symbol or column.
    int LookupSymbolName(const std::string& id, std::string& out,
                         platform::Language language) const;
    int LookupSymbolReuters(const std::string& id, std::string& out) const;
    int LookupSymbolShortName(const std::string& id, std::string& out,
                              platform::Language language) const;
    // 1 for an unknown or regular symbol, 0 for an OTC one: the symbol's session index.
    int IsNotOtcSymbol(const std::string& id) const;

    // Four times "HH:MM[:SS]" split at '|' with empty parts kept; a missing, empty or
    // unreadable part leaves its time as it was.
    void SetSessionTimes(const std::string& text);
    const std::array<TradingSession, 2>& Sessions() const { return m_sessions; }
    // The session's open or close in local time: hour + offset - 2.
    static SessionTime LocalTime(SessionTime exchange, int timeZoneOffset);

    // Weekend mask and holiday map of the symbol's market; the market's sessions replace the
    // application's when its row is found. The market column is used only when all digits.
    int GetMarketSessions(const std::string& id, int& weekendMask, const HolidayMap*& map);
    static int HolidayMapIndex(int marketId);
    // Only while the map is empty: "yyyymmdd;" entries, one without its ';' not read.
    static void FillHolidayMap(std::string text, HolidayMap& map);
    void SetMarketHolidays(int marketId, const std::string& text);
    void SetDefaultHolidays(const std::string& text);
    const HolidayMap& DefaultHolidays() const { return m_defaultHolidays; }
    const HolidayMap& MarketHolidays(int index) const {
        return m_marketHolidays[std::size_t(index)];
    }

private:
    std::map<std::string, int> m_tableIds;
    std::set<std::string> m_hidden;
    std::vector<std::unique_ptr<kelmora::MemTable>> m_tables;
    kelmora::MemTable* m_symbols = nullptr; // read by every symbol look-up
    // The look-ups' columns, found by name once rather than on every call.
    mutable kelmora::MemTable::ColumnRef m_engName{"Eng_Name"}, m_arbName{"Arb_Name"},
        m_reuters{"Reuters"}, m_shortEng{"Short_Name_Eng"}, m_shortArab{"Short_Name_Arab"},
        m_otc{"otc"}, m_market{"market"};
    int m_highestUpdateRef = 0;
    std::array<TradingSession, 2> m_sessions;
    HolidayMap m_defaultHolidays;
    std::array<HolidayMap, 32> m_marketHolidays;
};

} // namespace olbem
