#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/OleDate.h"
#include "recordsets/records/Watcher.h"
#include "series/DataPoint.h"
#include "series/Source.h"

namespace plintar_test {

// The bytes an object's Serialize writes.
template <class T> std::vector<std::uint8_t> Written(T& object) {
    platform::Archive out;
    object.Serialize(out);
    return out.Buffer();
}

// A manual clock installed as the current loop for one test.
struct ManualClock {
    ManualClock() { platform::EventLoop::SetCurrent(&loop); }
    ~ManualClock() { platform::EventLoop::SetCurrent(nullptr); }
    // One interval at a time, so that every tick of a periodic timer fires.
    void Step(std::int64_t ms, int times) {
        for (int i = 0; i < times; ++i)
            loop.Advance(ms);
    }
    platform::ManualLoop loop;
};

// What a source told one subscriber, in order. Unsubscribes when it goes.
struct SourceRecorder {
    struct Event {
        unsigned long event;
        void* sender;
        std::optional<plintar::DataPoint> point; // a copy, for event 5
    };
    explicit SourceRecorder(plintar::Source& source) {
        list.Add(source.GetWatcher().Add(1, &SourceRecorder::Callback, this));
    }
    static int Callback(long, unsigned long event, void* context, void* sender, void* item, void*) {
        auto* self = static_cast<SourceRecorder*>(context);
        Event e{event, sender, std::nullopt};
        if (event == kelmora::WatchUpdate && sender)
            e.point = *static_cast<const plintar::DataPoint*>(sender);
        if (event == kelmora::WatchGoingAway)
            self->list.Remove(item, 1);
        self->events.push_back(e);
        return 0;
    }
    std::vector<double> Values(int item) const {
        std::vector<double> out;
        for (const Event& e : events) {
            double v = 0;
            if (e.point && e.point->GetValue(item, v))
                out.push_back(v);
        }
        return out;
    }
    int Count(unsigned long event) const {
        int n = 0;
        for (const Event& e : events)
            n += e.event == event;
        return n;
    }
    std::vector<Event> events;
    kelmora::WatchList list;
};

} // namespace plintar_test
