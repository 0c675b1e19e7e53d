#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/links/EquisLists.h"

namespace plintar {
class PGraph;
}

// The exports the MetaStock link manager keeps running: per daily symbol a record that asks
// the server for the daily history and writes each new bar into the daily folder 3 s after it
// arrived; per intraday symbol and interval a chart request with its real-time export on
// (the request writes its own bars). UI thread only; the timers are the event loop's.
namespace olbem {

class GraphData;
class MetaStockWriter;

class EquisExports {
public:
    static constexpr std::uint32_t kDailyDelayMs = 3000;

    struct Setup {
        platform::EventLoop* loop = nullptr;
        std::shared_ptr<MetaStockWriter> writer;
        // A request line to the market server.
        std::function<void(const std::string& line)> send;
        // The daily folder: root (MS_Path) and sub-folder (MS_Daily).
        std::function<std::pair<std::string, std::string>()> dailyFolder;
    };

    explicit EquisExports(Setup setup);
    ~EquisExports();
    EquisExports(const EquisExports&) = delete;
    EquisExports& operator=(const EquisExports&) = delete;

    // Drops the symbol's previous record and asks for its daily bars from `date` (yyyymmdd,
    // 0 for all): "ABC|51:<date>".
    void StartDaily(const std::string& symbol, int date);
    // Each changed record's (symbol, last point date), the marks cleared.
    std::vector<std::pair<std::string, int>> TakeChanged();
    // One request per (symbol, unit and count); requests not named are ended.
    void EnsureRealTime(const std::vector<std::pair<std::string, UnitCount>>& wanted);

    std::size_t DailyCount() const { return m_daily.size(); }
    std::size_t RealTimeCount() const { return m_realTime.size(); }
    bool HasRealTime(const std::string& symbol, UnitCount uc) const;
    // The series a record or request fills (null when there is none); owned by them.
    plintar::PGraph* DailySeries(const std::string& symbol) const;
    plintar::PGraph* RealTimeSeries(const std::string& symbol, UnitCount uc) const;
    // "**ABC|31": the intraday query of a symbol, unit and count.
    static std::string RealTimeQuery(const std::string& symbol, UnitCount uc);
    static std::string DailyQuery(const std::string& symbol, int date);

private:
    struct SinkStore;
    static int OnSeriesEvent(long a, unsigned long event, void* context, void* sender, void* item,
                             void* extra);
    void OnPointAdded(SinkStore& store);
    void OnTimer(SinkStore& store);
    static plintar::PGraph* MakeSeries(const std::string& symbol, int unit, int count);

    Setup m_setup;
    std::map<std::string, std::unique_ptr<SinkStore>> m_daily;
    std::map<std::string, std::unique_ptr<GraphData>> m_realTime; // key "%s%d%d"
};

} // namespace olbem
