/*
 * Serves table values over DDE and pushes changes to the clients that asked for them. Register
 * must succeed before advises can be posted, since it makes both the instance and the registry.
 * The callback keeps the registry in step with connects, advise starts and stops, and disconnects,
 * and it reads requested values from the watched table by record key. The table's watch callback
 * feeds the symbol-to-key map, the price mirror and the advises. First connections on a topic
 * collect in m_pending until OnIdle posts them.
 */
#include "workstation/feed/links/DdeServer.h"

#include "platform/core/Dde.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"

namespace olbem {

using namespace platform::dde;

namespace {
constexpr const char* kStockPrice = "StockPrice";
constexpr const char* kMarketStats = "SymbolMarketStats";

std::string Name(const std::string& s) {
    return platform::CharLeft(s, DdeServer::kNameChars);
}
} // namespace

DdeServer::DdeServer(platform::EventLoop& loop) : m_loop(loop) {}

DdeServer::~DdeServer() {
    // m_watched is null once the set has announced that it is going away, so the watch is removed
    // only from a set that still exists.
    if (m_watched && m_watch)
        m_watched->WatchRemove(m_watch);
    if (m_instance) {
        // The registry goes first because its query holds a raw pointer to the instance. A
        // callback that runs during the disconnects below finds m_map null and skips it.
        m_map.reset();
        for (Conv conv : m_convs)
            m_instance->Disconnect(conv);
        m_convs.clear();
        m_instance->UnregisterService();
        m_instance.reset();
    }
    // The name is given up only while it still leads to this object's set; it must go before the
    // member frees the set, or the name would lead to freed memory.
    if (m_stockPrice && kelmora::WRset::GetEntity(kStockPrice) == m_stockPrice.get())
        kelmora::WRset::Unregister(kStockPrice);
}

std::string DdeServer::Register() {
    m_instance =
        std::make_unique<Instance>(m_loop, [this](const Transaction& t) { return DdeCallback(t); });
    if (!m_instance->RegisterService(kService)) {
        m_instance.reset();
        return "DdeNameService Error";
    }
    // The query captures the bare pointer, which stays good because the destructor drops the
    // registry before the instance.
    Instance* instance = m_instance.get();
    m_map = std::make_unique<DdeAdviseMap>(
        [instance](Conv conv) { return instance->QueryConvInfo(conv); }, m_pending);
    return {};
}

int DdeServer::RegisterStockPrice() {
    auto set = std::make_unique<kelmora::WRset>();
    set->AddColumn(0, "Price", 1);
    if (!kelmora::WRset::Register(set.get(), kStockPrice))
        return 0;
    // Ownership moves to the member but the set's address stays the same, so the pointer
    // registered above remains valid. When registration fails, the local pointer frees the set on
    // return.
    m_stockPrice = std::move(set);
    return 1;
}

Reply DdeServer::DdeCallback(const Transaction& t) {
    std::string s, c;
    // Run only by the cases that need a topic; it fills s and c, which the request case then uses.
    // On a connect, name1 is the topic and name2 the service; for advises and requests name2 is
    // the item.
    auto parses = [&] { return platform::dde::ParseTopic(Name(t.name1), s, c) != 0; };
    switch (t.type) {
    case XTYP_CONNECT:
        return Reply::Bool(platform::CompareNoCase(Name(t.name2), kService) == 0 && parses());
    case XTYP_CONNECT_CONFIRM:
        m_convs.push_back(t.conv);
        // Besides listing the conversation, this enters a new topic in m_pending, from where the
        // next OnIdle posts its first advise.
        if (m_map)
            m_map->AddConversation(t.conv);
        return Reply::Bool(true);
    case XTYP_ADVSTART:
        if (t.format != CF_TEXT || !parses())
            return Reply::Bool(false);
        if (m_map)
            m_map->AddItem(t.conv, Name(t.name2));
        return Reply::Bool(true);
    case XTYP_ADVSTOP:
        if (m_map)
            m_map->ReleaseItem(t.conv, Name(t.name2));
        return Reply::Bool(true);
    case XTYP_REQUEST:
    case XTYP_ADVREQ: {
        if (t.format != CF_TEXT || !parses())
            return Reply{};
        // The answer when the lookup fails: GetDdeItemValue leaves the text alone for an unknown
        // symbol, an unknown column or a failed read, so the client gets "?".
        std::string value = "?";
        GetDdeItemValue(s, c, Name(t.name2), value);
        return Reply::Text(value);
    }
    case XTYP_DISCONNECT:
        return Reply::Bool(m_map && m_map->RemoveConversation(t.conv) != 0);
    case XTYP_ADVDATA:
        return Reply{DDE_FACK, std::nullopt};
    default:
        return Reply{};
    }
}

void DdeServer::WatchMarketStats(const std::string& tableName) {
    // The flag is set further down, once the record set is found, so a call that comes too early
    // can be repeated. It stays set after the set goes away, so no second watch is made.
    if (m_watchSet || platform::CompareNoCase(tableName, kMarketStats) != 0)
        return;
    kelmora::WRset* set = kelmora::WRset::GetEntity(kMarketStats);
    if (!set)
        return;
    m_watchSet = true;
    m_watched = set;
    m_watch = set->Watch(1, &DdeServer::OnMarketStatsEvent, this);
    m_symbolOrdinal = set->GetColumnSeq("SymbolID");
    m_lastOrdinal = set->GetColumnSeq("LastTradePrice");
}

int DdeServer::OnMarketStatsEvent(long, unsigned long event, void* context, void*, void* item,
                                  void*) {
    auto* self = static_cast<DdeServer*>(context);
    switch (event) {
    case kelmora::WatchInsert:
        self->OnInsert(static_cast<kelmora::WRecord*>(item));
        break;
    case kelmora::WatchUpdate:
        self->OnUpdate(static_cast<kelmora::WRecord*>(item));
        break;
    case kelmora::WatchGoingAway:
        // The set is going: the watch goes with it, and no record is read again.
        self->m_watched = nullptr;
        self->m_watch = nullptr;
        break;
    default:
        break;
    }
    return 0;
}

void DdeServer::OnInsert(kelmora::WRecord* record) {
    if (!record || !m_watched)
        return;
    std::string symbol;
    m_watched->GetData(record, m_symbolOrdinal, symbol);
    // Overwrites the key of a symbol inserted again, so later requests find the new record.
    m_symbolKeys[symbol] = record->GetKey();
    std::string price;
    m_watched->GetData(record, m_lastOrdinal, price);
    MirrorPrice(symbol, price, true);
}

void DdeServer::OnUpdate(kelmora::WRecord* record) {
    if (!record || !m_watched)
        return;
    const auto& dirty = record->GetDirtyList();
    // Most updates touch columns nobody advises: with no topic, only the price mirror is left,
    // and nothing is read or made unless the last price changed.
    const bool advising = m_adviseEnabled && m_map && !m_map->IsEmpty();
    bool priceChanged = false;
    // m_lastOrdinal may be negative when the table has no such column; the second test keeps that
    // from counting as a price change.
    for (int ordinal : dirty)
        priceChanged = priceChanged || (ordinal == m_lastOrdinal && ordinal >= 0);
    if (!advising && !priceChanged)
        return;
    std::string symbol;
    m_watched->GetData(record, m_symbolOrdinal, symbol);
    for (int ordinal : dirty) {
        // m_watched is tested again on each turn because the watch callback clears it when the set
        // goes away.
        const kelmora::ColDef* col = m_watched ? m_watched->GetColumnDef(ordinal) : nullptr;
        if (!col)
            continue;
        if (advising)
            PostDdeAdvise(symbol, "1", col->name);
        if (ordinal == m_lastOrdinal && m_watched) {
            std::string price;
            m_watched->GetData(record, ordinal, price);
            MirrorPrice(symbol, price, false);
        }
    }
}

void DdeServer::MirrorPrice(const std::string& symbol, const std::string& price, bool insert) {
    kelmora::WRset* mirror = kelmora::WRset::GetEntity(kStockPrice);
    if (!mirror)
        return;
    // Column 0 is the "Price" column made in RegisterStockPrice: a price of 12.5 gives "0=12.5;".
    const std::string update = "0=" + price + ";";
    // A symbol inserted again after a delete keeps its mirror row: it is updated.
    if (insert && mirror->Insert(symbol, update))
        return;
    mirror->Update(symbol, update);
}

void DdeServer::PostDdeAdvise(const std::string& sPart, const std::string& cPart,
                              const std::string& item) {
    if (!m_adviseEnabled || !m_map || !m_instance)
        return;
    DdeAdviseMap::Topic* topic = m_map->Find(sPart, cPart);
    if (!topic)
        return;
    // An empty item, as OnIdle passes it, stands for the whole topic and skips the check; a named
    // item is posted only while some conversation has an advise loop on it.
    if (!item.empty() && !topic->HasItem(item))
        return;
    m_instance->PostAdvise(platform::dde::Topic(sPart, cPart), item);
}

int DdeServer::GetDdeItemValue(const std::string& sPart, const std::string&,
                               const std::string& item, std::string& value) {
    if (!m_watched)
        return 0;
    auto key = m_symbolKeys.find(sPart);
    if (key == m_symbolKeys.end())
        return 0;
    int ordinal = m_watched->GetColumnSeq(item);
    if (ordinal < 0)
        return ordinal;
    // Read into a local first, so a failed read cannot overwrite the caller's default.
    std::string text;
    int result = m_watched->GetData(key->second, ordinal, text);
    if (result)
        value = std::move(text);
    return result;
}

void DdeServer::OnIdle() {
    if (m_pending.empty())
        return;
    DdeAdviseMap::PendingTopics pending;
    // The set is emptied before posting, so a topic that connects meanwhile goes into the fresh
    // m_pending and waits for the next idle, and the loop below walks a set that nothing else
    // changes.
    pending.swap(m_pending);
    for (const auto& [s, c] : pending)
        PostDdeAdvise(s, c, std::string());
}

} // namespace olbem
