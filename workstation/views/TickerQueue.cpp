#include "workstation/views/TickerQueue.h"

#include <atomic>
#include <map>

#include <QCoreApplication>
#include <QThread>

#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"
#include "workstation/views/ZRset.h"

namespace olbem {
namespace {

// Queues are made and deleted on the ticker thread and looked up on the UI thread.
std::mutex& MapLock() {
    static std::mutex lock;
    return lock;
}
std::map<int, TickerQueue*>& IdMap() {
    static std::map<int, TickerQueue*> map;
    return map;
}
std::atomic<int> g_nextId{1};

TickerQueue::UiPoster& Poster() {
    static TickerQueue::UiPoster poster;
    return poster;
}

void ToUiThread(std::function<void()> work) {
    if (Poster()) {
        Poster()(std::move(work));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

void TickerQueue::SetUiPoster(UiPoster poster) {
    Poster() = std::move(poster);
}

TickerQueue::TickerQueue() : m_id(g_nextId++) {
    std::lock_guard<std::mutex> hold(MapLock());
    IdMap()[m_id] = this;
}

TickerQueue::~TickerQueue() {
    {
        // Out of the map, no run of this queue is under way or can start.
        std::lock_guard<std::mutex> hold(MapLock());
        IdMap().erase(m_id);
    }
    // The tape deletes its queue on the ticker thread; the record sets are the UI thread's.
    if (m_query) {
        ZRset* query = m_query.release();
        ToUiThread([query] { delete query; });
    }
}

const TickerRow* TickerQueue::GetAt(int index) const {
    if (index < 0 || index >= int(m_rows.size()))
        return nullptr;
    return m_rows[std::size_t(index)].get();
}

int TickerQueue::RunQuery() {
    if (!kelmora::WRset::GetEntity("SymbolMarketStats"))
        return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_query) {
        m_query = std::make_unique<ZRset>();
        m_query->Open(2, m_sqlText, 0);
    }
    std::multimap<std::string, std::unique_ptr<TickerRow>> old;
    for (auto& row : m_rows)
        old.emplace(row->text[1], std::move(row));
    m_rows.clear();
    if (m_query->IsOpen()) {
        const long count = m_query->GetRecordCount();
        for (long i = 0; i < count; ++i) {
            if (!m_query->SetAbsolutePosition(i))
                break;
            std::string key;
            m_query->GetFieldValue(3, key);
            key = std::string(platform::TrimBlanks(key));
            std::unique_ptr<TickerRow> row;
            if (auto it = old.find(key); it != old.end()) {
                row = std::move(it->second);
                old.erase(it);
            } else {
                row = std::make_unique<TickerRow>();
                row->text[1] = key;
            }
            m_query->GetFieldValue(0, row->text[0]);
            m_query->GetFieldValue(1, row->text[2]);
            m_query->GetFieldValue(2, row->text[3]);
            m_rows.push_back(std::move(row));
        }
    }
    return 1;
}

bool TickerQueue::RunById(int id) {
    std::lock_guard<std::mutex> hold(MapLock());
    auto it = IdMap().find(id);
    if (it == IdMap().end())
        return false;
    it->second->RunQuery();
    return true;
}

} // namespace olbem
