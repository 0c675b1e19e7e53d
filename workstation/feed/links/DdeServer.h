#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Dde.h"
#include "platform/core/EventLoop.h"
#include "workstation/feed/links/DdeAdviseMap.h"

namespace kelmora {
class WRecord;
class WRset;
} // namespace kelmora

// The workstation's DDE server: service "ZORVAN", topics "S<symbol>C<n>", items the columns of
// the server table SymbolMarketStats, CF_TEXT only. It answers every transaction in one
// callback, watches the table once it is declared, posts an advise for each changed column
// that some client advises, and mirrors each symbol's last trade price into the record set
// "StockPrice". UI thread only; the DDE callback and the table's watch run inside the loop.
//
// Records are looked up by key at each request: the server keeps no record pointers, so a
// symbol deleted from the table answers "?".
namespace olbem {

class DdeServer {
public:
    static constexpr const char* kService = "ZORVAN";
    // Service, topic and item names are taken up to this many characters.
    static constexpr std::size_t kNameChars = 49;

    explicit DdeServer(platform::EventLoop& loop);
    // Frees the registry, disconnects every conversation of the list, unregisters the name.
    ~DdeServer();
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Start-up: registers the service and makes the advise registry. Empty on success, else
    // the text to show ("DdeNameService Error"; caption "Error").
    std::string Register();
    // Start-up: the last-price mirror "StockPrice" (column 0 "Price", number), registered under
    // that name; 0 when the name is taken.
    int RegisterStockPrice();

    platform::dde::Reply DdeCallback(const platform::dde::Transaction& t);
    // Called for every table the server declares; the first "SymbolMarketStats" that exists as
    // a record set is watched, once per run.
    void WatchMarketStats(const std::string& tableName);
    void PostDdeAdvise(const std::string& sPart, const std::string& cPart, const std::string& item);
    // 0 without a watched table or a key for the symbol; else the item's column position,
    // and for a column the result of reading its text into `value` (left as it was on 0).
    int GetDdeItemValue(const std::string& sPart, const std::string& cPart, const std::string& item,
                        std::string& value);
    void SetDdeAdviseEnabled(int enabled) { m_adviseEnabled = enabled; }
    // The idle hook: every topic that got its first conversation gets its advised items' first
    // values.
    void OnIdle();

    DdeAdviseMap* GetAdviseMap() const { return m_map.get(); }
    platform::dde::Instance* GetInstance() const { return m_instance.get(); }
    // Every conversation confirmed, in order; entries stay after a disconnect.
    const std::vector<platform::dde::Conv>& GetConversations() const { return m_convs; }
    kelmora::WRset* GetWatchedTable() const { return m_watched; }

private:
    static int OnMarketStatsEvent(long a, unsigned long event, void* context, void* sender,
                                  void* item, void* extra);
    void OnInsert(kelmora::WRecord* record);
    void OnUpdate(kelmora::WRecord* record);
    void MirrorPrice(const std::string& symbol, const std::string& price, bool insert);

    platform::EventLoop& m_loop;
    std::unique_ptr<platform::dde::Instance> m_instance;
    DdeAdviseMap::PendingTopics m_pending; // topics that got their first conversation
    std::unique_ptr<DdeAdviseMap> m_map;
    std::vector<platform::dde::Conv> m_convs;
    int m_adviseEnabled = 1;
    kelmora::WRset* m_watched = nullptr; // cleared when the set goes away
    void* m_watch = nullptr;
    bool m_watchSet = false;
    int m_symbolOrdinal = -1;
    int m_lastOrdinal = -1;
    std::map<std::string, std::string> m_symbolKeys; // SymbolID -> record key
    std::unique_ptr<kelmora::WRset> m_stockPrice;
};

} // namespace olbem
