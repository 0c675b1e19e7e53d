#pragma once

#include "recordsets/records/Watcher.h"

namespace plintar {

// What series and sources tell their watchers. The numbers are the record sets' watch events
// (a series shares their watcher), read here by what they mean to a series.
enum SeriesEvent : unsigned long {
    EventGoingAway = kelmora::WatchGoingAway, // the sender is being destroyed
    EventPointAdded = kelmora::WatchInsert,   // a point added or merged into the last
    EventRecord = kelmora::WatchUpdate,       // a source delivers a data point (the sender)
    EventRetitled = kelmora::WatchDelete,     // a series' title changed
    EventTimeUnit = kelmora::WatchMoved,      // a series' time unit changed
    EventPassEnd = kelmora::WatchPassEnd,     // a database source ended a pass
    EventSendEnd = kelmora::WatchSendEnd,     // a source ended its initial sending
    EventCleared = kelmora::WatchCleared,     // a series was cleared
};

} // namespace plintar
