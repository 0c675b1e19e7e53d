/*
 * Keeps chart series filled by the market server and passes on what arrives. A daily export
 * couples a series, a watch on it and a request; each added point may start a delay timer, and the
 * timer hands the collected points to the writer in one call. Real-time exports are plain requests
 * with export switched on, matched against a wanted list on every call. The maps own the records
 * and requests, and dropping an entry ends its export. Series are counted by users and delete
 * themselves with the last one.
 */
#include "workstation/feed/links/EquisExports.h"

#include <cstdio>

#include "recordsets/records/Watcher.h"
#include "series/PGraph.h"
#include "series/SeriesEvents.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace olbem {

// One exported daily symbol. Holds one user reference on its series; the watch is removed
// before that reference goes, so the series never calls into a freed record.
struct EquisExports::SinkStore {
    EquisExports* owner = nullptr;
    std::string symbol;
    platform::TimerId timer = 0;
    int start = -1;        // first point of the next write; -1 none pending
    int lastExported = 0;  // yyyymmdd, as the export was started
    int lastPointDate = 0; // yyyymmdd of the series' last point
    bool changed = false;
    void* watch = nullptr;
    plintar::PGraph* series = nullptr;
    std::unique_ptr<GraphData> request;

    // The timer and the watch both hold this record's address, so they are ended before anything
    // else. The request lets go of the series before the record's own reference is given back,
    // which may delete the series.
    ~SinkStore() {
        if (timer && owner->m_setup.loop)
            owner->m_setup.loop->KillTimer(timer);
        if (watch)
            kelmora::Watcher::RemoveWatch(watch);
        request.reset();
        if (series)
            series->DecUser();
    }
};

EquisExports::EquisExports(Setup setup) : m_setup(std::move(setup)) {}

EquisExports::~EquisExports() = default;

plintar::PGraph* EquisExports::MakeSeries(const std::string& symbol, int unit, int count) {
    auto* graph = new plintar::PGraph; // deletes itself with its last user
    graph->SetType(7);
    graph->SetCloseType(1);
    graph->SetTimeUnit(unit, count);
    graph->SetTitle(symbol);
    // Both texts name the symbol: the writer takes it from the series.
    graph->SetID(symbol, symbol, 0);
    return graph;
}

std::string EquisExports::DailyQuery(const std::string& symbol, int date) {
    char text[64];
    // DailyQuery("ABC", 20240305) gives "ABC|51:20240305". The 5 and 1 are the same unit and count
    // that StartDaily gives the series, so the two must be changed together.
    std::snprintf(text, sizeof text, "|%d%d:%d", 5, 1, date);
    return symbol + text;
}

std::string EquisExports::RealTimeQuery(const std::string& symbol, UnitCount uc) {
    char text[32];
    std::snprintf(text, sizeof text, "|%d%d", uc.unit, uc.count);
    return "**" + symbol + text;
}

void EquisExports::StartDaily(const std::string& symbol, int date) {
    // Destroying the old record stops its timer and watch and drops a write still waiting, so just
    // one export per symbol runs.
    m_daily.erase(symbol);
    auto store = std::make_unique<SinkStore>();
    store->owner = this;
    store->symbol = symbol;
    store->lastExported = date;
    store->series = MakeSeries(symbol, 5, 1);
    // Taken at once, because the series lives by its user count and the record must hold it
    // independently of the request.
    store->series->AddUser();
    store->watch = store->series->GetWatcher().Add(~0ul, &EquisExports::OnSeriesEvent, store.get());
    store->request = std::make_unique<GraphData>();
    store->request->SetKey("Graph?");
    store->request->SetGraph(store->series);
    std::string line;
    store->request->BuildRequest(DailyQuery(symbol, date), line);
    // The record is in the map before the line goes out, so an answer that comes during the send
    // already finds it in place. The watch's context pointer survives the move, since only the
    // unique_ptr moves.
    m_daily[symbol] = std::move(store);
    if (m_setup.send)
        m_setup.send(line);
}

int EquisExports::OnSeriesEvent(long, unsigned long event, void* context, void*, void*, void*) {
    auto* store = static_cast<SinkStore*>(context);
    // Without this the destructor would remove a watch entry that the series' own watcher frees.
    if (event == 1)
        store->watch = nullptr; // the series is going: its watcher frees the entry
    else if (event == plintar::EventPointAdded)
        store->owner->OnPointAdded(*store);
    return 0;
}

void EquisExports::OnPointAdded(SinkStore& store) {
    const int size = store.series->GetSize();
    if (size <= 0)
        return;
    const platform::OleDate* stamp = store.series->StampAt(std::size_t(size - 1));
    if (!stamp)
        return;
    // 5 March 2024 becomes 20240305, so dates compare as plain integers.
    store.lastPointDate = stamp->GetYear() * 10000 + stamp->GetMonth() * 100 + stamp->GetDay();
    // The server may send the last exported day again; points up to that date are neither written
    // nor marked as changed. With lastExported 0 every dated point passes.
    if (store.lastPointDate <= store.lastExported)
        return;
    store.changed = true;
    // A running timer is not restarted, so the write comes 3 s after the first new point, however
    // many follow.
    if (!store.timer && m_setup.loop) {
        SinkStore* s = &store;
        store.timer =
            m_setup.loop->SetTimer(kDailyDelayMs, [this, s](platform::TimerId) { OnTimer(*s); });
    }
    // Keeps the earliest unwritten point: if points 100 and 101 arrive within one delay, start
    // stays 100 and a single write begins there.
    if (store.start == -1)
        store.start = size - 1;
}

void EquisExports::OnTimer(SinkStore& store) {
    if (m_setup.loop)
        m_setup.loop->KillTimer(store.timer);
    store.timer = 0;
    if (store.start == -1)
        return;
    const int start = store.start;
    // Reset before the write, so a point added from now on opens a new range with its own timer.
    store.start = -1;
    if (m_setup.writer) {
        auto [root, sub] =
            m_setup.dailyFolder ? m_setup.dailyFolder() : std::pair<std::string, std::string>();
        m_setup.writer->WriteGraph(store.series, root, sub, nullptr, 1, 0, start);
    }
}

std::vector<std::pair<std::string, int>> EquisExports::TakeChanged() {
    std::vector<std::pair<std::string, int>> out;
    for (auto& [symbol, store] : m_daily)
        if (store->changed) {
            store->changed = false;
            out.emplace_back(symbol, store->lastPointDate);
        }
    return out;
}

void EquisExports::EnsureRealTime(const std::vector<std::pair<std::string, UnitCount>>& wanted) {
    std::set<std::string> ensured;
    for (const auto& [symbol, uc] : wanted) {
        char tail[32];
        std::snprintf(tail, sizeof tail, "%d%d", uc.unit, uc.count);
        const std::string key = symbol + tail;
        ensured.insert(key);
        // A running request is kept as it is and not sent again, which also covers a pair named
        // twice in the list.
        if (m_realTime.count(key))
            continue;
        auto request = std::make_unique<GraphData>();
        request->SetExport(1);
        plintar::PGraph* series = MakeSeries(symbol, uc.unit, uc.count);
        // A temporary user keeps the new series alive until the request has taken it; the count
        // must not reach zero in between.
        series->AddUser();
        request->SetGraph(series);
        series->DecUser(); // the request holds it now
        request->SetKey("Graph?");
        std::string line;
        request->BuildRequest(RealTimeQuery(symbol, uc), line);
        m_realTime[key] = std::move(request);
        if (m_setup.send)
            m_setup.send(line);
    }
    // Requests missing from this call's list are destroyed, so the caller must pass the full list
    // each time; an empty list ends them all.
    std::erase_if(m_realTime, [&](const auto& e) { return ensured.count(e.first) == 0; });
}

bool EquisExports::HasRealTime(const std::string& symbol, UnitCount uc) const {
    char tail[32];
    // Must build the same text as EnsureRealTime, where "ABC" with unit 3 and count 5 is stored as
    // "ABC35".
    std::snprintf(tail, sizeof tail, "%d%d", uc.unit, uc.count);
    return m_realTime.count(symbol + tail) != 0;
}

plintar::PGraph* EquisExports::DailySeries(const std::string& symbol) const {
    auto it = m_daily.find(symbol);
    return it == m_daily.end() ? nullptr : it->second->series;
}

plintar::PGraph* EquisExports::RealTimeSeries(const std::string& symbol, UnitCount uc) const {
    char tail[32];
    std::snprintf(tail, sizeof tail, "%d%d", uc.unit, uc.count);
    auto it = m_realTime.find(symbol + tail);
    return it == m_realTime.end() ? nullptr : it->second->GetGraph();
}

} // namespace olbem
