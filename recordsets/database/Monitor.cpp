/*
 * Keeps named stopwatch counters in a map and renders them as text. Record finds or makes a
 * counter, switches it between stopped and running and gathers elapsed milliseconds and a count;
 * Line turns those into one line of text, which both Report overloads use.
 */
#include "recordsets/database/Monitor.h"

#include "platform/core/Number.h"

#include <chrono>

namespace kelmora {

Monitor::Monitor(Clock clock) : clock_(std::move(clock)) {
    // Calling an empty function object would throw, so Record relies on clock_ having a target
    // from here on.
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        };
}

Monitor::~Monitor() = default;

int Monitor::Record(const std::string& name, int action) {
    auto it = bits_.find(name);
    if (it == bits_.end()) {
        if (action != 0)
            return 0;
        auto bit = std::make_unique<MonitorBit>();
        bit->name = name;
        it = bits_.emplace(name, std::move(bit)).first;
    }
    MonitorBit& bit = *it->second;
    const std::int64_t now = clock_();
    // Changed before the switch, so two calls with action 0, at 1000 and 1250, add 250 to the
    // total and 1 to the count.
    if (action == 0 && bit.running)
        action = 1;
    switch (action) {
    case 0:
        bit.startTicks = now;
        bit.running = 1;
        break;
    case 1:
        bit.running = 0;
        bit.totalTicks += now - bit.startTicks;
        ++bit.count;
        break;
    case 3:
        bit.totalTicks = 0;
        bit.count = 0;
        bit.running = 0;
        break;
    default:
        break;
    }
    return 1;
}

MonitorBit* Monitor::Find(const std::string& name) const {
    auto it = bits_.find(name);
    return it == bits_.end() ? nullptr : it->second.get();
}

int Monitor::Reset() {
    for (auto& [name, bit] : bits_) {
        bit->totalTicks = 0;
        bit->count = 0;
        bit->running = 0;
    }
    return 1;
}

std::string Monitor::Line(const MonitorBit& bit) {
    // Guards the division below; a counter started but not yet stopped prints None as well.
    if (bit.count <= 0)
        return platform::FormatC("%s:None\r\n", bit.name.c_str());
    const long total = static_cast<long>(bit.totalTicks);
    const long avg = static_cast<long>(bit.totalTicks / bit.count);
    // Milliseconds split into seconds and a three-digit remainder: a total of 12345 over 2 stops
    // prints as 12.345 with an average of 6.172, apart from padding.
    return platform::FormatC("%s:Total=%5ld.%03ld, Count=%ld, Avg=%5ld.%03ld\r\n", bit.name.c_str(),
                             total / 1000, total % 1000, static_cast<long>(bit.count), avg / 1000,
                             avg % 1000);
}

int Monitor::Report(std::string& text) const {
    for (const auto& [name, bit] : bits_)
        text += Line(*bit);
    return 1;
}

int Monitor::Report(const std::string& name, std::string& text) const {
    const MonitorBit* bit = Find(name);
    if (!bit)
        return 0;
    text = Line(*bit);
    return 1;
}

} // namespace kelmora
