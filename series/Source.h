#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/OleDate.h"
#include "platform/core/PathMap.h"
#include "recordsets/records/Watcher.h"
#include "series/SeriesEvents.h"

namespace plintar {

class DataPoint;

// The base of the data sources. A source reads records from what it is bound to and hands
// each to its subscribers as a DataPoint (event 5, the point as sender), paced by a send
// timer or all at once; after the last record it may run again on a refresh timer.
// Subscribers watch with mask 1. The timers are thread timers of EventLoop::Current(),
// which must outlive the source.
//
// Column map: entry i is the source column of record item i (0..11), -1 when unmapped.
// MapCol(100 + i, c) puts a second column c into bits 4..8 of entry i (the database sources'
// refresh-query column); the rest of the entry is kept.
class Source : public platform::Serializable {
    QEB_DECLARE_SERIAL(Source)
public:
    static constexpr int kColumns = 12;

    Source();
    // Stops both timers; the watcher then tells its subscribers event 1.
    ~Source() override;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // kind, send rate, id, name, refresh rate (32-bit integers and a string).
    void Serialize(platform::Archive& ar) override;

    // A name read from an archive or from settings is an outside name: a file source then
    // opens it only inside the data root. An archive's name is always outside.
    int SetName(const std::string& name,
                platform::PathMap::Origin origin = platform::PathMap::Origin::Own) {
        m_name = name;
        m_nameOrigin = origin;
        return 1;
    }
    const std::string& GetName() const { return m_name; }
    platform::PathMap::Origin GetNameOrigin() const { return m_nameOrigin; }
    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    // Milliseconds between records; below 0 all at once; 0 sends nothing.
    void SetSendRate(int ms) { m_sendRate = ms; }
    int GetSendRate() const { return m_sendRate; }
    // Milliseconds before the source runs again after its end; 0 or less never.
    void SetRefreshRate(int ms) { m_refreshRate = ms; }
    int GetRefreshRate() const { return m_refreshRate; }
    int GetKind() const { return m_kind; }
    // Search criteria of a database sub-source ("column=value").
    void SetCriteria(const std::string& text) { m_criteria = text; }
    const std::string& GetCriteria() const { return m_criteria; }
    int GetHighWaterMark() const { return m_highWater; }
    int GetColumn(int item) const { return item >= 0 && item < kColumns ? m_columns[item] : -1; }

    // Items 0..11 map once (1 when the item was unmapped, 0 otherwise). Items 100..111 set the
    // second column (bits 4..8) and answer 1. Any other item answers 0.
    int MapCol(int item, int column);

    // Binds the object (or, without one, what InitFromName opens) and runs. 0 when already
    // bound, when nothing can be opened, or when the first pass cannot be prepared. The
    // second argument is the database sources' query text.
    virtual int Fetch(void* object, void* extra, int refresh);
    // The object a source opens by its name; the caller binds it. Null in the base.
    virtual void* InitFromName() { return nullptr; }
    // Prepares a pass over the bound object; 0 when there is nothing to send.
    virtual int PrepareSource() { return 0; }
    // Sends the current record and moves on; at the end stops pacing and cleans up.
    virtual void SendRecord();
    // Prepares and starts sending according to the send rate.
    virtual int RunOnce();
    virtual int IsEOF() { return 1; }
    virtual int MoveNext() { return 0; }
    // A value of the current record: 1 and the value, 0 when the item is absent.
    virtual int GetDataItem(int item, platform::OleDate& date);
    virtual int GetDataItem(int item, double& value, std::string* text);
    // Every record, then the end step. No send timer runs, so this never sends event 65.
    virtual void SendAll();
    // Releases what one pass held.
    virtual void Cleanup() {}

    kelmora::Watcher& GetWatcher() { return m_watcher; }
    void* GetBound() const { return m_bound; }
    bool HasSendTimer() const { return m_sendTimer != 0; }
    bool HasRefreshTimer() const { return m_refreshTimer != 0; }

protected:
    // Fills a data point from items 0..5 and the stamp of the current record.
    void FillRecord(DataPoint& point);
    // Raises the high-water mark to the integer part of item 11 when that is higher.
    void FollowSequence();
    void StartRefreshTimer();
    void StopSendTimer();
    void StopRefreshTimer();
    void SetBound(void* object) { m_bound = object; }
    void SetKind(int kind) { m_kind = kind; }
    void SetHighWaterMark(int mark) { m_highWater = mark; }
    int* Columns() { return m_columns; }

    // Set while the source lives; a notification may delete the source, so code that goes on
    // after notifying checks its token first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    static void OnTimer(platform::TimerId id);
    platform::TimerId StartTimer(int ms);
    static void StopTimer(platform::TimerId& id);

    int m_kind = 0;
    int m_sendRate = 0;
    int m_refreshRate = 0;
    int m_id = 0;
    std::string m_name;
    platform::PathMap::Origin m_nameOrigin = platform::PathMap::Origin::Own;
    platform::TimerId m_sendTimer = 0;
    platform::TimerId m_refreshTimer = 0;
    void* m_bound = nullptr; // what the source reads; who owns it depends on the source
    int m_highWater = 0;
    int m_columns[kColumns];
    std::string m_criteria;
    // Last, so that subscribers told event 1 still find every other member alive.
    kelmora::Watcher m_watcher;
};

// The integer part of a value, saturated to the 32-bit range (0 for NaN).
std::int32_t IntegerPart(double value);

} // namespace plintar
