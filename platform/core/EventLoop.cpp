#include "platform/core/EventLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

// --- message targets ---------------------------------------------------------------------

namespace {

// Live targets with the serial each got at construction: a message posted to a target that
// died is dropped even when a new target took the same address.
struct TargetRegistry {
    std::mutex mutex;
    std::unordered_map<const MessageTarget*, std::uint64_t> live;
    std::uint64_t nextSerial = 1;
};

TargetRegistry& Targets() {
    static TargetRegistry* registry = new TargetRegistry; // outlives static targets
    return *registry;
}

std::uint64_t SerialOf(const MessageTarget* target) {
    TargetRegistry& r = Targets();
    std::lock_guard lock(r.mutex);
    auto it = r.live.find(target);
    return it == r.live.end() ? 0 : it->second;
}

std::atomic<EventLoop*> g_current{nullptr};

} // namespace

MessageTarget::MessageTarget() {
    TargetRegistry& r = Targets();
    std::lock_guard lock(r.mutex);
    r.live[this] = r.nextSerial++;
}

MessageTarget::~MessageTarget() {
    TargetRegistry& r = Targets();
    std::lock_guard lock(r.mutex);
    r.live.erase(this);
}

bool MessageTarget::IsAlive(const MessageTarget* target) {
    return target != nullptr && SerialOf(target) != 0;
}

void EventLoop::PostMessage(MessageTarget* target, std::uint32_t msg, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    std::uint64_t serial = SerialOf(target);
    if (serial == 0)
        return;
    Post([target, serial, msg, wParam, lParam] {
        // Delivered on the owning thread, which is also where targets die, so the target
        // cannot go away between this check and the call.
        if (SerialOf(target) == serial)
            target->OnMessage(msg, wParam, lParam);
    });
}

EventLoop* EventLoop::Current() {
    return g_current.load(std::memory_order_acquire);
}

void EventLoop::SetCurrent(EventLoop* loop) {
    g_current.store(loop, std::memory_order_release);
}

namespace {

void ForgetIfCurrent(EventLoop* loop) {
    EventLoop* expected = loop;
    g_current.compare_exchange_strong(expected, nullptr);
}

// Timers of one loop, on its own clock in milliseconds. Ids cycle through 1..0xFFFF so that
// a stale id is not handed out again soon after it was killed.
class TimerTable {
public:
    struct Timer {
        std::int64_t interval = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0; // ties on due time run in order of setting
        std::shared_ptr<std::function<void(TimerId)>> callback;
    };

    TimerId Set(std::int64_t now, std::uint32_t intervalMs, std::function<void(TimerId)> cb) {
        if (m_timers.size() >= kMaxId || !cb)
            return 0;
        TimerId id = m_lastId;
        do {
            id = id >= kMaxId ? 1 : id + 1;
        } while (m_timers.count(id) != 0);
        m_lastId = id;
        Timer t;
        t.interval = Interval(intervalMs);
        t.due = now + t.interval;
        t.order = m_nextOrder++;
        t.callback = std::make_shared<std::function<void(TimerId)>>(std::move(cb));
        m_timers.emplace(id, std::move(t));
        return id;
    }

    bool Reset(std::int64_t now, TimerId id, std::uint32_t intervalMs) {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return false;
        it->second.interval = Interval(intervalMs);
        it->second.due = now + it->second.interval;
        it->second.order = m_nextOrder++;
        return true;
    }

    bool Kill(TimerId id) { return m_timers.erase(id) != 0; }

    std::size_t Size() const { return m_timers.size(); }

    // The timer due first, if any.
    std::optional<std::pair<TimerId, std::int64_t>> Earliest() const {
        const std::pair<const TimerId, Timer>* best = nullptr;
        for (const auto& entry : m_timers) {
            if (best == nullptr || entry.second.due < best->second.due ||
                (entry.second.due == best->second.due && entry.second.order < best->second.order))
                best = &entry;
        }
        if (best == nullptr)
            return std::nullopt;
        return std::make_pair(best->first, best->second.due);
    }

    // Fires a due timer at `now`: the next period starts now, so a late timer fires once.
    void Fire(TimerId id, std::int64_t now) {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second.due = now + it->second.interval;
        it->second.order = m_nextOrder++;
        auto callback = it->second.callback; // survives the timer killing itself
        (*callback)(id);
    }

private:
    static constexpr TimerId kMaxId = 0xFFFF;
    // An interval of 0 counts as 1 ms, so that a timer cannot fire endlessly at one instant.
    static std::int64_t Interval(std::uint32_t ms) { return std::max<std::int64_t>(ms, 1); }

    std::map<TimerId, Timer> m_timers;
    TimerId m_lastId = 0;
    std::uint64_t m_nextOrder = 0;
};

// Socket watches of one loop. A poll round takes a snapshot of the descriptors; a watch
// dropped or changed by an earlier callback of the same round is looked up again before its
// own call, so it is never called after it went away.
class SocketTable {
public:
    struct Watch {
        int fd = -1;
        unsigned events = 0;
        std::shared_ptr<EventLoop::SocketCallback> callback;
    };

    SocketWatchId Add(int fd, unsigned events, EventLoop::SocketCallback cb) {
        if (fd < 0 || !cb)
            return 0;
        SocketWatchId id = m_lastId;
        do {
            id = id == 0xFFFFFFFFu ? 1 : id + 1;
        } while (m_watches.count(id) != 0);
        m_lastId = id;
        m_watches[id] =
            Watch{fd, events, std::make_shared<EventLoop::SocketCallback>(std::move(cb))};
        return id;
    }

    bool Set(SocketWatchId id, unsigned events) {
        auto it = m_watches.find(id);
        if (it == m_watches.end())
            return false;
        it->second.events = events;
        return true;
    }

    bool Remove(SocketWatchId id) { return m_watches.erase(id) != 0; }
    std::size_t Size() const { return m_watches.size(); }
    bool Empty() const { return m_watches.empty(); }

    // Descriptors to poll, in id order, with the ids beside them.
    void Fill(std::vector<pollfd>& fds, std::vector<SocketWatchId>& ids) const {
        for (const auto& [id, w] : m_watches) {
            short ev = 0;
            if (w.events & EventLoop::kSocketRead)
                ev |= POLLIN;
            if (w.events & EventLoop::kSocketWrite)
                ev |= POLLOUT;
            if (ev == 0)
                continue;
            fds.push_back(pollfd{w.fd, ev, 0});
            ids.push_back(id);
        }
    }

    // Calls the watches that poll found ready; returns how many were called.
    int Dispatch(const std::vector<pollfd>& fds, const std::vector<SocketWatchId>& ids,
                 std::size_t first) {
        int called = 0;
        for (std::size_t i = first; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            auto it = m_watches.find(ids[i - first]);
            if (it == m_watches.end() || it->second.fd != fds[i].fd)
                continue;
            const unsigned want = it->second.events;
            const bool broken = (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
            unsigned ready = 0;
            if ((want & EventLoop::kSocketRead) && ((fds[i].revents & POLLIN) || broken))
                ready |= EventLoop::kSocketRead;
            if ((want & EventLoop::kSocketWrite) && (fds[i].revents & POLLOUT))
                ready |= EventLoop::kSocketWrite;
            if (ready == 0 && broken)
                ready = want; // a writer learns of the hang-up from its next write
            if (ready == 0)
                continue;
            auto callback = it->second.callback; // survives the watch dropping itself
            (*callback)(fds[i].fd, ready);
            ++called;
        }
        return called;
    }

private:
    std::map<SocketWatchId, Watch> m_watches;
    SocketWatchId m_lastId = 0;
};

int PollRetry(std::vector<pollfd>& fds, int timeoutMs) {
    for (;;) {
        int n = ::poll(fds.data(), fds.size(), timeoutMs);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

// --- manual loop -------------------------------------------------------------------------

struct ManualLoop::Impl {
    std::mutex mutex; // guards tasks: Post may come from any thread
    std::deque<std::function<void()>> tasks;
    TimerTable timers;
    SocketTable sockets;
    std::int64_t now = 0;

    std::function<void()> PopTask() {
        std::lock_guard lock(mutex);
        if (tasks.empty())
            return nullptr;
        auto task = std::move(tasks.front());
        tasks.pop_front();
        return task;
    }
};

ManualLoop::ManualLoop() : m_impl(std::make_unique<Impl>()) {}

ManualLoop::~ManualLoop() {
    ForgetIfCurrent(this);
}

void ManualLoop::Post(std::function<void()> task) {
    if (!task)
        return;
    std::lock_guard lock(m_impl->mutex);
    m_impl->tasks.push_back(std::move(task));
}

TimerId ManualLoop::SetTimer(std::uint32_t intervalMs, std::function<void(TimerId)> callback) {
    return m_impl->timers.Set(m_impl->now, intervalMs, std::move(callback));
}

bool ManualLoop::ResetTimer(TimerId id, std::uint32_t intervalMs) {
    return m_impl->timers.Reset(m_impl->now, id, intervalMs);
}

bool ManualLoop::KillTimer(TimerId id) {
    return m_impl->timers.Kill(id);
}

std::int64_t ManualLoop::NowMs() const {
    return m_impl->now;
}

int ManualLoop::RunPending() {
    int ran = 0;
    while (auto task = m_impl->PopTask()) {
        task();
        ++ran;
    }
    return ran;
}

// The clock jumps, as if the thread had been busy for `ms`: posted tasks run, then each timer
// that fell due fires once at the new time, however many periods it missed.
void ManualLoop::Advance(std::int64_t ms) {
    m_impl->now += std::max<std::int64_t>(ms, 0);
    RunPending();
    // A fired timer is next due after now, so each fires at most once here.
    while (auto next = m_impl->timers.Earliest()) {
        if (next->second > m_impl->now)
            break;
        m_impl->timers.Fire(next->first, m_impl->now);
        RunPending();
    }
}

std::size_t ManualLoop::LiveTimers() const {
    return m_impl->timers.Size();
}

SocketWatchId ManualLoop::WatchSocket(int fd, unsigned events, SocketCallback callback) {
    return m_impl->sockets.Add(fd, events, std::move(callback));
}

bool ManualLoop::SetSocketEvents(SocketWatchId id, unsigned events) {
    return m_impl->sockets.Set(id, events);
}

bool ManualLoop::UnwatchSocket(SocketWatchId id) {
    return m_impl->sockets.Remove(id);
}

std::size_t ManualLoop::LiveSocketWatches() const {
    return m_impl->sockets.Size();
}

int ManualLoop::PollSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<SocketWatchId> ids;
    m_impl->sockets.Fill(fds, ids);
    int called = 0;
    if (!fds.empty() && PollRetry(fds, timeoutMs) > 0)
        called = m_impl->sockets.Dispatch(fds, ids, 0);
    RunPending();
    return called;
}

// --- real loop ---------------------------------------------------------------------------

namespace {
std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

struct RealLoop::Impl {
    std::mutex mutex; // guards tasks and quit
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    TimerTable timers;   // owning thread only
    SocketTable sockets; // owning thread only
    int wakeFd = -1;     // an eventfd: Post and Quit wake a poll that waits on sockets

    void Wake() {
        if (wakeFd >= 0) {
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
    }
};

RealLoop::RealLoop() : m_impl(std::make_unique<Impl>()) {
    m_impl->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

RealLoop::~RealLoop() {
    ForgetIfCurrent(this);
    if (m_impl->wakeFd >= 0)
        ::close(m_impl->wakeFd);
}

SocketWatchId RealLoop::WatchSocket(int fd, unsigned events, SocketCallback callback) {
    if (m_impl->wakeFd < 0)
        return 0;
    return m_impl->sockets.Add(fd, events, std::move(callback));
}

bool RealLoop::SetSocketEvents(SocketWatchId id, unsigned events) {
    return m_impl->sockets.Set(id, events);
}

bool RealLoop::UnwatchSocket(SocketWatchId id) {
    return m_impl->sockets.Remove(id);
}

void RealLoop::Post(std::function<void()> task) {
    if (!task)
        return;
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->tasks.push_back(std::move(task));
    }
    m_impl->wake.notify_one();
    m_impl->Wake();
}

TimerId RealLoop::SetTimer(std::uint32_t intervalMs, std::function<void(TimerId)> callback) {
    TimerId id = m_impl->timers.Set(SteadyMs(), intervalMs, std::move(callback));
    m_impl->wake.notify_one();
    return id;
}

bool RealLoop::ResetTimer(TimerId id, std::uint32_t intervalMs) {
    return m_impl->timers.Reset(SteadyMs(), id, intervalMs);
}

bool RealLoop::KillTimer(TimerId id) {
    return m_impl->timers.Kill(id);
}

std::int64_t RealLoop::NowMs() const {
    return SteadyMs();
}

void RealLoop::Quit() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->quit = true;
    }
    m_impl->wake.notify_all();
    m_impl->Wake();
}

void RealLoop::Run(std::int64_t maxMs) {
    const bool bounded = maxMs >= 0;
    const std::int64_t deadline = bounded ? SteadyMs() + maxMs : 0;
    std::unique_lock lock(m_impl->mutex);
    // Tasks posted before the run are run even when a busy machine passes the bound before
    // the first look at the queue.
    std::size_t owed = m_impl->tasks.size();
    for (;;) {
        if (m_impl->quit)
            break;
        std::int64_t now = SteadyMs();
        owed = std::min(owed, m_impl->tasks.size());
        if (bounded && now >= deadline && owed == 0)
            break;
        if (!m_impl->tasks.empty()) {
            auto task = std::move(m_impl->tasks.front());
            m_impl->tasks.pop_front();
            owed -= owed != 0;
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        auto next = m_impl->timers.Earliest();
        if (next && next->second <= now) {
            lock.unlock();
            m_impl->timers.Fire(next->first, now);
            lock.lock();
            continue;
        }
        std::int64_t wakeAt = next ? next->second : (bounded ? deadline : -1);
        if (bounded)
            wakeAt = std::min(wakeAt, deadline);
        if (!m_impl->sockets.Empty()) {
            // With sockets the wait is a poll that Post and Quit break through the eventfd.
            std::vector<pollfd> fds{pollfd{m_impl->wakeFd, POLLIN, 0}};
            std::vector<SocketWatchId> ids;
            m_impl->sockets.Fill(fds, ids);
            lock.unlock();
            int timeout = wakeAt < 0 ? -1 : int(std::min<std::int64_t>(wakeAt - now, 1 << 30));
            if (PollRetry(fds, timeout) > 0) {
                if (fds[0].revents != 0) {
                    std::uint64_t count;
                    [[maybe_unused]] ssize_t n = ::read(m_impl->wakeFd, &count, sizeof count);
                }
                m_impl->sockets.Dispatch(fds, ids, 1);
            }
            lock.lock();
            continue;
        }
        auto ready = [this] { return m_impl->quit || !m_impl->tasks.empty(); };
        if (wakeAt < 0)
            m_impl->wake.wait(lock, ready);
        else
            m_impl->wake.wait_for(lock, std::chrono::milliseconds(wakeAt - now), ready);
    }
    m_impl->quit = false;
}

} // namespace platform
