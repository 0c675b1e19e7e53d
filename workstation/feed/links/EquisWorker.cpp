/*
 * Keeps a set of pending chart keys and, from a loop thread, sends the reload command to the chart
 * windows they name, at most one per tick. Queue adds keys from the callers' threads; Tick
 * rebuilds the key-to-window map when a scan is due, then lets PokeCharts drop, age or send what
 * is pending. Both take m_lock, so Queue waits while a tick is talking to windows. The free
 * functions at the end share one worker behind g_workerLock, made and started by the first queued
 * key.
 */
#include "workstation/feed/links/EquisWorker.h"

#include <unistd.h>

namespace olbem {

EquisWorker::EquisWorker(std::shared_ptr<ChartWindows> windows, unsigned commandId, int ownProcess)
    : m_windows(windows ? std::move(windows) : std::make_shared<NoChartWindows>()),
      m_command(commandId), m_ownProcess(ownProcess) {}

EquisWorker::~EquisWorker() {
    Stop();
}

void EquisWorker::Start() {
    if (m_thread.joinable())
        return;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void EquisWorker::Stop() {
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

void EquisWorker::Run(std::stop_token stop) {
    std::unique_lock lock(m_lock);
    for (;;) {
        // Wakes early only for a stop: nothing else notifies.
        m_wake.wait_for(lock, stop, std::chrono::milliseconds(kTickMs), [] { return false; });
        if (stop.stop_requested())
            return;
        // Tick locks m_lock itself and the mutex is not recursive, so the loop must let go of it
        // first.
        lock.unlock();
        Tick();
        lock.lock();
    }
}

bool EquisWorker::Queue(const std::string& key) {
    std::lock_guard lock(m_lock);
    // Before the first scan the chart map is still empty and proves nothing, so an unknown key is
    // let in; PokeCharts drops it later if the scan finds no such chart.
    if (m_scanned && m_charts.count(key) == 0)
        return false;
    return m_pending.emplace(key, 0).second;
}

void EquisWorker::Tick() {
    std::lock_guard lock(m_lock);
    // The first tick scans; then every sixth (five ticks between scans).
    if (!m_scanned || m_ticksSinceScan >= 5)
        ScanWindows();
    else
        ++m_ticksSinceScan;
    PokeCharts();
}

bool EquisWorker::HasPrefix(ChartWindows::Handle window) {
    std::string title = m_windows->GetTitle(window);
    if (title.size() > 200)
        title.resize(200);
    return title.rfind(kTitlePrefix, 0) == 0;
}

void EquisWorker::EnterChildren(ChartWindows::Handle parent) {
    for (ChartWindows::Handle child : m_windows->ChildWindows(parent)) {
        const std::string title = m_windows->GetTitle(child);
        if (title.empty() || title[0] != '(')
            continue;
        const auto close = title.find(") ");
        // The key is the text between the brackets: "(ABC05) Name" has its ") " at 6, so substr(1,
        // 5) gives "ABC05". If two children share a key, the later one wins.
        if (close != std::string::npos)
            m_charts[title.substr(1, close - 1)] = child;
    }
}

void EquisWorker::ScanWindows() {
    m_charts.clear();
    if (m_mainWindow && m_windows->IsWindow(m_mainWindow) && HasPrefix(m_mainWindow)) {
        EnterChildren(m_mainWindow);
    } else {
        // The remembered window is gone or has another title. Clearing it first means a search
        // that finds nothing leaves 0, and the next scan searches again.
        m_mainWindow = 0;
        for (ChartWindows::Handle top : m_windows->TopLevelWindows()) {
            if (m_windows->GetProcessId(top) == m_ownProcess)
                continue;
            if (HasPrefix(top)) {
                m_mainWindow = top;
                EnterChildren(top);
                break;
            }
        }
    }
    m_scanned = true;
    m_ticksSinceScan = 0;
    ++m_scans;
}

// A key is sent on its third tick at the earliest: the count goes 0 to 1, 1 to 2, and at 2 the
// command goes out. Once one is sent, the other known keys only age, so they go on later ticks in
// key order.
void EquisWorker::PokeCharts() {
    bool used = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        auto chart = m_charts.find(it->first);
        if (chart == m_charts.end()) {
            it = m_pending.erase(it);
        } else if (used || it->second < 2) {
            ++it->second;
            ++it;
        } else {
            m_windows->SendCommand(chart->second, m_command);
            it = m_pending.erase(it);
            used = true;
        }
    }
}

std::size_t EquisWorker::PendingCount() const {
    std::lock_guard lock(m_lock);
    return m_pending.size();
}

std::size_t EquisWorker::ChartCount() const {
    std::lock_guard lock(m_lock);
    return m_charts.size();
}

int EquisWorker::ScanCount() const {
    std::lock_guard lock(m_lock);
    return m_scans;
}

// --- the process-wide worker ----------------------------------------------------------

namespace {

std::mutex g_workerLock;
std::unique_ptr<EquisWorker> g_worker;
std::function<std::unique_ptr<EquisWorker>()> g_maker;

} // namespace

void SetMetaStockWorkerMaker(std::function<std::unique_ptr<EquisWorker>()> maker) {
    std::lock_guard lock(g_workerLock);
    g_maker = std::move(maker);
}

bool HasMetaStockWorkerMaker() {
    std::lock_guard lock(g_workerLock);
    return bool(g_maker);
}

bool QueueMetaStockChartRefresh(const std::string& key) {
    std::lock_guard lock(g_workerLock);
    if (!g_worker) {
        g_worker = g_maker ? g_maker() : nullptr;
        if (!g_worker)
            g_worker = std::make_unique<EquisWorker>(std::make_shared<NoChartWindows>(),
                                                     EquisWorker::kDefaultCommand, int(getpid()));
        g_worker->Start();
    }
    return g_worker->Queue(key);
}

void StopMetaStockWorker() {
    std::unique_ptr<EquisWorker> worker;
    {
        std::lock_guard lock(g_workerLock);
        // Moved out under the lock but destroyed after it, so the join does not hold up other
        // callers. A later queued key makes a new worker.
        worker = std::move(g_worker);
    }
    worker.reset();
}

} // namespace olbem
