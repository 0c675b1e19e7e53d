#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmora {

// Event codes. Subscribers use mask 1, so they receive every odd code; 64 reaches nobody.
enum WatchEvent : unsigned long {
    WatchGoingAway = 1, // the sender is being destroyed; item = the watch handle
    WatchInsert = 3,    // record inserted or point added
    WatchUpdate = 5,    // record updated or data point delivered
    WatchDelete = 9,    // record deleted or series retitled
    WatchMoved = 17,    // row moved or time unit changed
    WatchScale = 33,    // chart scale recomputed
    WatchPassEnd = 64,  // a database source ended a pass
    WatchSendEnd = 65,  // a source ended its initial sending
    WatchCleared = 129, // series cleared
};

// The return value is ignored. What a, sender, item and extra carry depends on the sender.
using WatchCallback = int (*)(long a, unsigned long event, void* context, void* sender, void* item,
                              void* extra);

class Watcher;

// One subscription; its address is the watch handle. Owned by its watcher.
struct WatchEntry {
    std::uint32_t mask;
    WatchCallback callback;
    void* context;
    Watcher* watcher;
};

// A sender's subscriber list. Delivery is synchronous, in subscription order.
// Re-entrancy: a callback may add or remove any watch of this watcher (its own or another's),
// notify again, or destroy the watcher itself. A removed entry is freed at once and never called
// again; a watch added during a notification is not reached by that notification.
class Watcher {
public:
    Watcher();
    ~Watcher(); // event 1 to every entry (no mask test), each freed after its callback returns
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Appends {mask, callback, context, this}; returns the handle.
    void* Add(unsigned long mask, WatchCallback callback, void* context);
    // 1 when this watcher held the handle (now removed and freed), else 0.
    int Remove(void* handle);
    // Removes through the watcher recorded in the entry; 0 for null.
    static int RemoveWatch(void* handle);
    // Calls every entry whose mask shares a bit with event; returns how many were called.
    int NotifyAll(long a, unsigned long event, void* sender, void* item, void* extra);

    // Delivered as the sender of event 1 (a price series sets itself); null by default.
    void SetOwner(void* owner) { owner_ = owner; }
    void* GetOwner() const { return owner_; }

    int GetCount() const { return live_; }
    // True once the destructor has begun (its event 1 is going out).
    bool IsDying() const { return dying_; }
    bool IsEmpty() const { return live_ == 0; }

private:
    struct Frame; // one running NotifyAll, innermost first
    void Compact();

    // Slots are nulled, not erased, while a notification runs or the destructor walks them,
    // so the indices a running walk holds stay valid.
    std::vector<std::unique_ptr<WatchEntry>> entries_;
    Frame* frames_ = nullptr;
    void* owner_ = nullptr;
    int live_ = 0;
    bool holes_ = false;
    bool dying_ = false;
};

// The watch handles one subscriber holds. Does not own the entries; its destructor removes
// every handle it still holds from its watcher.
class WatchList {
public:
    WatchList() = default;
    ~WatchList();
    WatchList(const WatchList&) = delete;
    WatchList& operator=(const WatchList&) = delete;

    void Add(void* handle);
    // 1 when the list held the handle (now forgotten). goingAway 0 also removes the watch from
    // its watcher; goingAway 1 (the answer to event 1) leaves the watcher untouched.
    int Remove(void* handle, int goingAway);
    // Removes every held watch from its watcher and forgets it.
    void RemoveAll();

    int GetCount() const { return static_cast<int>(handles_.size()); }
    bool IsEmpty() const { return handles_.empty(); }
    bool Holds(void* handle) const;

private:
    std::vector<void*> handles_;
};

} // namespace kelmora
