#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelmora {

// One stopwatch counter; times in milliseconds.
struct MonitorBit {
    std::int64_t startTicks = 0;
    std::int64_t totalTicks = 0;
    std::int64_t count = 0;
    std::string name;
    int running = 0;
};

// Named stopwatch counters with a text report, for timing code paths.
class Monitor {
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    // Without a clock, the process's steady clock.
    explicit Monitor(Clock clock = {});
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    // action 0 starts (on a running counter it stops instead; a missing counter is made),
    // 1 stops (adds the time since the last start and counts one, running or not), 3 resets;
    // other actions change nothing. 0 for a missing counter unless action is 0, else 1.
    int Record(const std::string& name, int action);
    MonitorBit* Find(const std::string& name) const;
    // Every counter's total, count and running flag to 0. Returns 1.
    int Reset();
    // Appends every counter's line, in name order. Returns 1.
    int Report(std::string& text) const;
    // The named counter's line in text, 1; 0 for an unknown name.
    int Report(const std::string& name, std::string& text) const;

private:
    static std::string Line(const MonitorBit& bit);

    Clock clock_;
    std::map<std::string, std::unique_ptr<MonitorBit>> bits_;
};

} // namespace kelmora
