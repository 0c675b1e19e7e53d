#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordsets/queries/GRset.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/session/SessionPort.h"
#include "workstation/feed/wire/FieldCodec.h"

// The market tables of a session: the table map the server declares, their columns, group
// sets and watches, the rows of the feed into them and the feed's trade clock. The session
// owns them and hands them the lines that declare, fill and reset tables. Texts are UTF-8.
namespace olbem {

class MarketTables {
public:
    explicit MarketTables(SessionPort& port);
    ~MarketTables();
    MarketTables(const MarketTables&) = delete;
    MarketTables& operator=(const MarketTables&) = delete;

    Entity* GetEntity(int id) const;
    const std::map<int, std::unique_ptr<Entity>>& All() const { return m_tables; }
    // A table the frame declares itself (no server declaration makes it); the one already
    // under the id when there is one.
    Entity& AddLocalTable(const std::string& name, int id);
    kelmora::GRset* GetGroupSet(const std::string& name) const;
    FieldCode& Codes() { return m_fieldCode; }
    SymbolCode& Symbols() { return m_symbolCode; }
    // The coded records' reader, over these tables' field codes and symbol codes.
    FieldCodec& Codec() { return m_codec; }
    // The markets the market table announced: id (one bit) -> "English|Arabic".
    const std::map<long, std::string>& Markets() const { return m_markets; }

    // The feed's day and time of its latest trade (yyyymmdd, hhmmss); 0 before the first.
    int GetFeedDate() const { return m_feedDate; }
    int GetFeedTime() const { return m_feedTime; }
    // Hours added to the feed's trade times as they are shown.
    void SetTimeZoneOffset(int hours) { m_timeZoneOffset = hours; }

    // "Table:" and "Columns:" declarations, and one row line ("U", "C", ...) of a table;
    // a row line gives what its table applied.
    void DeclareTable(const std::string& payload);
    void DeclareColumns(const std::string& payload);
    int RowLine(const std::string& command, std::string_view payload);
    // "MarketGroup:": the group's trades go and its day's totals start again.
    void ResetMarketGroup(const std::string& payload);
    // "Reset:": the trade clock starts again.
    void ResetFeedClock();
    // The market table's rows so far and every later one become the frame's markets (once).
    void WatchMarkets();

    // Forgets a watch whose table went away (event 1 of a watched table).
    void ForgetWatch(void* handle);

private:
    friend struct TableWatches;
    void AddMarketTableColumns(Entity& e, bool extension);
    void AddSymbolLookups(Entity& e);
    void Lookup(Entity& e, const char* name, const char* source, const char* key);
    // `name`_Eng and `name`_Arab from the Text_Eng and Text_Arab of the code table.
    void TextLookups(Entity& e, const std::string& name, const std::string& table, const char* key);
    void AddNumeric(Entity& e, int code, const char* name, int type = 1);
    // A coded row's items and the values handed to its table, kept from row to row.
    struct RowItems {
        FieldItems decoded;
        std::vector<kelmora::CodedValue> values;
        std::string symbol;
        char clock[24];
    };
    // The key rules, the trade time and the row itself into the table.
    int ApplyRow(Entity& e, bool market, bool coded, std::string_view keyBytes,
                 std::string_view rowBytes, std::string& key, std::string& row, RowItems& items);
    // ApplyRow for a coded row as values: false, with nothing changed, when the row is one
    // to read as text.
    bool ApplyItems(Entity& e, bool market, std::string_view rowBytes, std::string& key,
                    RowItems& items, int& applied);
    // The trade clock of a stamp's 18 digits, written into clock; a later day starts a new
    // market day, a later time is shown.
    std::string_view TradeClock(std::string_view digits, char* clock);
    void OnNewMarketDay();
    kelmora::GRset* MakeGroup(const std::string& name, const std::string& source,
                              const std::string& groups, const std::string& columns,
                              const std::string& filter, bool applicationSet = false);
    bool WatchOnce(kelmora::WRset& set, const std::string& tag, kelmora::WatchCallback cb);

    SessionPort& m_port;
    int m_feedDate = 0, m_feedTime = 0;
    int m_timeZoneOffset = 2;

    std::map<int, std::unique_ptr<Entity>> m_tables;
    std::map<std::string, std::unique_ptr<kelmora::GRset>> m_groups;
    std::map<std::string, kelmora::GRset*> m_applicationGroups; // owned by the port's side
    // Watches taken, by table and callback, so that a table declared again is not watched twice.
    std::map<std::string, kelmora::WatchList> m_watches;
    std::map<long, std::string> m_markets; // id -> English '|' Arabic name

    FieldCode m_fieldCode;
    SymbolCode m_symbolCode;
    FieldCodec m_codec;
    std::string m_decoded;                // scratch of the coded rows
    std::string m_rowKey, m_rowText;      // room of the last row's key and text, reused
    std::unique_ptr<RowItems> m_rowItems; // the same for a coded row's items
};

} // namespace olbem
