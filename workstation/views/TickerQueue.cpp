/*
 * Runs a ticker's query and replaces its rows while another thread may be reading them. A request
 * carries only a queue's id; RunById finds the queue, Fetch reads and matches the result without
 * the row lock, and Apply swaps it in under that lock. A run takes the map lock first and the row
 * lock second, and making or deleting a queue takes the map lock too, so neither may be done while
 * holding a row lock.
 */
#include "workstation/views/TickerQueue.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string_view>
#include <unordered_map>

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
// Ids count up and are not handed out again, so a late request for a deleted queue finds nothing
// instead of a newer queue.
std::atomic<int> g_nextId{1};

TickerQueue::UiPoster& Poster() {
    static TickerQueue::UiPoster poster;
    return poster;
}

// A set poster takes all work. Without one, work runs at once on the application's thread or when
// there is no application object, and is otherwise queued.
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
bool TickerQueue::HasUiPoster() {
    return bool(Poster());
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
        // Released to a raw pointer because std::function needs a copyable callable, which a
        // captured unique_ptr would prevent.
        ZRset* query = m_query.release();
        ToUiThread([query] { delete query; });
    }
}

// The pointer is good only while the caller holds GetLock, since Apply may free the row.
const TickerRow* TickerQueue::GetAt(int index) const {
    if (index < 0 || index >= int(m_rows.size()))
        return nullptr;
    return m_rows[std::size_t(index)].get();
}

int TickerQueue::RunQuery() {
    Result fetched;
    if (!Fetch(fetched))
        return 0;
    Apply(fetched);
    return 1;
}

bool TickerQueue::Fetch(Result& out) {
    out.fetched.clear();
    out.from.clear();
    out.rows.clear();
    if (!kelmora::WRset::GetEntity("SymbolMarketStats"))
        return false;
    if (!m_query) {
        m_query = std::make_unique<ZRset>();
        m_query->Open(2, m_sqlText, 0);
    }
    if (m_query->IsOpen()) {
        const long count = m_query->GetRecordCount();
        out.fetched.reserve(std::size_t(std::max(0L, count)));
        // A position that cannot be reached ends the reading; the rows read so far are kept.
        for (long i = 0; i < count; ++i) {
            if (!m_query->SetAbsolutePosition(i))
                break;
            TickerRow& row = out.fetched.emplace_back();
            // Query column 3 is the key and goes to text[1]; it is trimmed so that padding cannot
            // stop it matching an old row.
            m_query->GetFieldValue(3, row.text[1]);
            row.text[1] = std::string(platform::TrimBlanks(row.text[1]));
            m_query->GetFieldValue(0, row.text[0]);
            m_query->GetFieldValue(1, row.text[2]);
            m_query->GetFieldValue(2, row.text[3]);
        }
    }
    // A multimap, so that equal keys each claim an old row of their own; a claimed row is erased
    // below. With old keys A, B and fetched B, C, from becomes 1, -1 and C gets a new row. The
    // views point into the old rows, which stay unchanged during Fetch.
    std::unordered_multimap<std::string_view, std::size_t> oldByKey;
    oldByKey.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        oldByKey.emplace(m_rows[i]->text[1], i);
    out.from.assign(out.fetched.size(), -1);
    out.rows.resize(out.fetched.size());
    for (std::size_t i = 0; i < out.fetched.size(); ++i) {
        if (auto it = oldByKey.find(out.fetched[i].text[1]); it != oldByKey.end()) {
            out.from[i] = std::ptrdiff_t(it->second);
            oldByKey.erase(it);
        } else {
            out.rows[i] = std::make_unique<TickerRow>(std::move(out.fetched[i]));
        }
    }
    return true;
}

// The result must come from a Fetch against the present rows, because from holds indexes into
// them.
void TickerQueue::Apply(Result& r) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (std::size_t i = 0; i < r.from.size(); ++i) {
            if (r.from[i] < 0)
                continue;
            // The row keeps its identity (and its key text).
            r.rows[i] = std::move(m_rows[std::size_t(r.from[i])]);
            for (std::size_t f : {0u, 2u, 3u})
                r.rows[i]->text[f].swap(r.fetched[i].text[f]);
        }
        m_rows.swap(r.rows);
    }
    // The rows whose key left the result are freed now, after the lock.
    r.rows.clear();
}

// True means the queue was found, even when its table does not exist and no rows were fetched.
bool TickerQueue::RunById(int id) {
    std::lock_guard<std::mutex> hold(MapLock());
    auto it = IdMap().find(id);
    if (it == IdMap().end())
        return false;
    it->second->RunQuery();
    return true;
}

} // namespace olbem
