#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// The chart-refresh worker: after a write into a MetaStock folder it finds the chart window of
// that security in the charting program and sends it the reload command, at most one a second.
// A chart window is recognised by its title: "(", the symbol, the interval as two digits, ") "
// and the name; it is a child of the main window whose title begins with kTitlePrefix.
// Thread: the loop runs on its own std::jthread; Queue may be called from any thread. The
// chart-window and pending maps are guarded by one mutex.
namespace olbem {

// The desktop's windows as the worker sees them. Linux has no windows of that program, so the
// program's port (NoChartWindows) finds none; tests give a fake.
class ChartWindows {
public:
    using Handle = std::uintptr_t;
    virtual ~ChartWindows() = default;
    virtual std::vector<Handle> TopLevelWindows() = 0;
    virtual std::vector<Handle> ChildWindows(Handle parent) = 0;
    virtual bool IsWindow(Handle window) = 0;
    virtual std::string GetTitle(Handle window) = 0;
    virtual int GetProcessId(Handle window) = 0;
    // A synchronous WM_COMMAND with lParam 0.
    virtual void SendCommand(Handle window, unsigned commandId) = 0;
};

class NoChartWindows : public ChartWindows {
public:
    std::vector<Handle> TopLevelWindows() override { return {}; }
    std::vector<Handle> ChildWindows(Handle) override { return {}; }
    bool IsWindow(Handle) override { return false; }
    std::string GetTitle(Handle) override { return {}; }
    int GetProcessId(Handle) override { return 0; }
    void SendCommand(Handle, unsigned) override {}
};

class EquisWorker {
public:
    static constexpr const char* kTitlePrefix = "MetaStock Professional ";
    static constexpr unsigned kDefaultCommand = 5782;
    static constexpr int kTickMs = 1000;

    // `ownProcess`: the workstation's own windows are skipped by the scan.
    EquisWorker(std::shared_ptr<ChartWindows> windows, unsigned commandId, int ownProcess);
    // Stops the loop in any state.
    ~EquisWorker();
    EquisWorker(const EquisWorker&) = delete;
    EquisWorker& operator=(const EquisWorker&) = delete;

    // Starts the loop: a tick every kTickMs, the first after one full wait.
    void Start();
    // request_stop and join; returns at once when the loop never started.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    // The key ("%s%02d" of symbol and interval) waits for its chart: accepted before the first
    // scan or when the key names a known chart, and only once while pending.
    bool Queue(const std::string& key);
    // One tick of the loop: a scan when none was made or five ticks passed since the last,
    // then at most one chart poked.
    void Tick();

    std::size_t PendingCount() const;
    std::size_t ChartCount() const;
    int ScanCount() const;

private:
    void Run(std::stop_token stop);
    void ScanWindows();
    void PokeCharts();
    void EnterChildren(ChartWindows::Handle parent);
    bool HasPrefix(ChartWindows::Handle window);

    std::shared_ptr<ChartWindows> m_windows;
    const unsigned m_command;
    const int m_ownProcess;

    mutable std::mutex m_lock;
    std::map<std::string, ChartWindows::Handle> m_charts;
    std::map<std::string, int> m_pending; // key -> ticks waited
    ChartWindows::Handle m_mainWindow = 0;
    bool m_scanned = false;
    int m_ticksSinceScan = 0;
    int m_scans = 0;

    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

// The process-wide worker, made on first use. The maker gives the worker (the program's port
// and the MS_Com command by default); set it before the first write.
void SetMetaStockWorkerMaker(std::function<std::unique_ptr<EquisWorker>()> maker);
bool HasMetaStockWorkerMaker();
// Hands the key to the worker, starting it on first use; true when queued.
bool QueueMetaStockChartRefresh(const std::string& key);
// Stops and deletes the worker, when there is one.
void StopMetaStockWorker();

} // namespace olbem
