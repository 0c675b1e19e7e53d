/*
 * Runs the passes of a data source. A pass is prepared, its records go to the watchers one per
 * send timer tick or in a single loop, and the end step may start the refresh timer, whose tick
 * begins the next pass. Derived classes supply the records through the virtual calls; the base
 * versions have none. Both kinds of tick arrive at one static procedure, which finds the source in
 * a shared map by timer id.
 */
#include "series/Source.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/ArchiveFields.h"
#include "series/DataPoint.h"

using platform::EventLoop;
using platform::OleDate;
using platform::TimerId;

namespace plintar {

QEB_IMPLEMENT_SERIAL(Source, void, 0)

namespace {
// Every live timer of every source, keyed by its full id, so that the timer procedure finds
// its source and a timer that was killed finds nothing.
std::map<TimerId, Source*>& TimerMap() {
    static std::map<TimerId, Source*> map;
    return map;
}
} // namespace

std::int32_t IntegerPart(double value) {
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined; 3e9 gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

Source::Source() {
    for (int& c : m_columns)
        c = -1;
}

// The token is cleared first, so a sending method still on the stack touches no member once its
// notification returns.
Source::~Source() {
    *m_alive = false;
    StopSendTimer();
    StopRefreshTimer();
}

void Source::Serialize(platform::Archive& ar) {
    platform::SerializeFields(ar, m_kind, m_sendRate, m_id, m_name, m_refreshRate);
    if (ar.IsLoading())
        m_nameOrigin = platform::PathMap::Origin::Outside;
}

int Source::MapCol(int item, int column) {
    if (item >= 0 && item < kColumns) {
        if (m_columns[item] != -1)
            return 0;
        m_columns[item] = column;
        return 1;
    }
    if (item >= 100 && item < 100 + kColumns) {
        int& entry = m_columns[item - 100];
        // Only bits 4 to 8 are replaced: entry 3 with second column 2 becomes 3 + 32 = 35. Map the
        // first column beforehand, since an unmapped entry given column 2 is no longer -1 and
        // would then refuse its first mapping.
        const std::uint32_t bits = (static_cast<std::uint32_t>(entry) & ~0x1F0u) |
                                   ((static_cast<std::uint32_t>(column) & 0x1Fu) << 4);
        entry = static_cast<int>(bits);
        return 1;
    }
    return 0;
}

int Source::Fetch(void* object, void*, int refresh) {
    if (m_bound)
        return 0;
    if (!object)
        object = InitFromName();
    if (!object)
        return 0;
    m_bound = object;
    m_refreshRate = refresh;
    return RunOnce();
}

int Source::RunOnce() {
    const int prepared = PrepareSource();
    if (!prepared)
        return 0;
    if (m_sendRate < 0) {
        std::shared_ptr<bool> alive = m_alive;
        SendAll();
        // SendRecord's end step normally has the refresh timer running already; this covers a pass
        // that ended without it.
        if (*alive && m_refreshRate >= 1 && !m_refreshTimer)
            StartRefreshTimer();
        return 1;
    }
    if (m_sendRate > 0) {
        StopSendTimer();
        m_sendTimer = StartTimer(m_sendRate);
    }
    // A paced pass starts this timer again at its end, so no refresh cuts into the sending. With a
    // send rate of 0 nothing here restarts it.
    StopRefreshTimer();
    return prepared;
}

void Source::FillRecord(DataPoint& point) {
    point.Reset();
    for (int item = ItemVolume; item <= ItemId; ++item) {
        if (m_columns[item] == -1) {
            point.SetValue(item, -1);
            continue;
        }
        double value = 0;
        // A mapped item the record lacks keeps what Reset gave it, unlike an unmapped one, which
        // is set to -1.
        if (GetDataItem(item, value, nullptr))
            point.SetValue(item, value);
    }
    if (m_columns[ItemStamp] != -1) {
        OleDate date;
        if (GetDataItem(ItemStamp, date))
            point.SetTime(date);
    }
}

void Source::FollowSequence() {
    // With the mark at 7, a value of 7.9 passes the test but leaves 7, and 8.2 raises it to 8.
    double value = 0;
    if (GetDataItem(ItemSequence, value, nullptr) && value > m_highWater)
        m_highWater = IntegerPart(value);
}

void Source::SendRecord() {
    std::shared_ptr<bool> alive = m_alive;
    if (IsEOF()) {
        // The end is announced only for a paced pass that no refresh will follow.
        if (m_sendTimer) {
            StopSendTimer();
            if (m_refreshRate <= 0) {
                m_watcher.NotifyAll(0, EventSendEnd, nullptr, nullptr, nullptr);
                if (!*alive)
                    return;
            }
        }
        if (m_refreshRate > 0 && !m_refreshTimer)
            StartRefreshTimer();
        Cleanup();
        return;
    }
    DataPoint point;
    FillRecord(point);
    m_watcher.NotifyAll(0, EventRecord, &point, nullptr, nullptr);
    if (!*alive)
        return;
    // This must come before MoveNext, while the current record is still the one just sent.
    if (m_refreshRate > 0)
        FollowSequence();
    MoveNext();
}

void Source::SendAll() {
    std::shared_ptr<bool> alive = m_alive;
    while (!IsEOF()) {
        SendRecord();
        if (!*alive)
            return;
    }
    // At the end of the records this extra call sends nothing and runs the end step, so three
    // records take four calls.
    SendRecord();
}

int Source::GetDataItem(int, OleDate&) {
    return 0;
}

int Source::GetDataItem(int, double&, std::string*) {
    return 0;
}

TimerId Source::StartTimer(int ms) {
    EventLoop* loop = EventLoop::Current();
    if (!loop || ms <= 0)
        return 0;
    const TimerId id = loop->SetTimer(static_cast<std::uint32_t>(ms), &Source::OnTimer);
    if (id)
        TimerMap()[id] = this;
    return id;
}

void Source::StopTimer(TimerId& id) {
    if (!id)
        return;
    // Erased before the kill, so a tick that still arrives finds no source.
    TimerMap().erase(id);
    if (EventLoop* loop = EventLoop::Current())
        loop->KillTimer(id);
    id = 0;
}

void Source::StartRefreshTimer() {
    StopRefreshTimer();
    m_refreshTimer = StartTimer(m_refreshRate);
}

void Source::StopSendTimer() {
    StopTimer(m_sendTimer);
}

void Source::StopRefreshTimer() {
    StopTimer(m_refreshTimer);
}

void Source::OnTimer(TimerId id) {
    auto it = TimerMap().find(id);
    if (it == TimerMap().end())
        return;
    // The call below may delete the source, so nothing of it is used afterwards.
    Source* source = it->second;
    if (id == source->m_sendTimer)
        source->SendRecord();
    else if (id == source->m_refreshTimer)
        source->RunOnce();
}

} // namespace plintar
