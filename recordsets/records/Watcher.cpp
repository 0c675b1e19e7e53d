/*
 * Keeps subscriber lists and calls them in order, built so that a callback may change the list or
 * destroy the watcher in mid-walk. Each running NotifyAll links a Frame on its stack into frames_;
 * while one is linked, Remove only nulls slots, and the outermost walk compacts them when it ends.
 * WatchList holds one subscriber's handles and removes through the watcher recorded in each entry,
 * so a handle must not be used after its entry is freed.
 */
#include "recordsets/records/Watcher.h"

#include <algorithm>

namespace kelmora {

struct Watcher::Frame {
    Frame* outer;
    bool dead; // the watcher was destroyed by a callback of this walk
};

Watcher::Watcher() = default;

Watcher::~Watcher() {
    dying_ = true;
    // Nested walks are marked too, so each returns without touching a member once its callback
    // comes back.
    for (Frame* f = frames_; f; f = f->outer)
        f->dead = true;
    // Index walk: a callback may append (the new entry is told too) or remove (slot nulled).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        WatchEntry* e = entries_[i].get();
        if (!e)
            continue;
        // The callback may remove this very entry; the reset below then finds an empty slot.
        e->callback(0, WatchGoingAway, e->context, owner_, e, nullptr);
        entries_[i].reset();
    }
}

void* Watcher::Add(unsigned long mask, WatchCallback callback, void* context) {
    // Each entry has its own allocation, so the handle stays valid when the vector grows.
    entries_.push_back(std::make_unique<WatchEntry>(
        WatchEntry{static_cast<std::uint32_t>(mask), callback, context, this}));
    ++live_;
    return entries_.back().get();
}

int Watcher::Remove(void* handle) {
    if (!handle)
        return 0;
    auto it =
        std::find_if(entries_.begin(), entries_.end(),
                     [handle](const std::unique_ptr<WatchEntry>& e) { return e.get() == handle; });
    if (it == entries_.end())
        return 0;
    --live_;
    if (frames_ || dying_) {
        it->reset();
        holes_ = true;
    } else {
        entries_.erase(it);
    }
    return 1;
}

int Watcher::RemoveWatch(void* handle) {
    if (!handle)
        return 0;
    WatchEntry* e = static_cast<WatchEntry*>(handle);
    return e->watcher ? e->watcher->Remove(handle) : 0;
}

int Watcher::NotifyAll(long a, unsigned long event, void* sender, void* item, void* extra) {
    Frame frame{frames_, false};
    frames_ = &frame;
    const std::size_t end = entries_.size(); // entries added from here on are not reached
    int called = 0;
    for (std::size_t i = 0; i < end; ++i) {
        WatchEntry* e = entries_[i].get();
        if (!e || (e->mask & event) == 0)
            continue;
        ++called;
        e->callback(a, event, e->context, sender, item, extra);
        if (frame.dead)
            return called; // *this is gone
    }
    frames_ = frame.outer;
    // Only the outermost walk may close the gaps, since erasing shifts the indices that outer
    // walks still hold.
    if (!frames_ && holes_ && !dying_)
        Compact();
    return called;
}

void Watcher::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<WatchEntry>& e) { return !e; });
    holes_ = false;
}

WatchList::~WatchList() {
    RemoveAll();
}

void WatchList::Add(void* handle) {
    if (handle)
        handles_.push_back(handle);
}

int WatchList::Remove(void* handle, int goingAway) {
    auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it == handles_.end())
        return 0;
    handles_.erase(it);
    if (!goingAway)
        Watcher::RemoveWatch(handle);
    return 1;
}

void WatchList::RemoveAll() {
    // Swapped out first, so a handle added or removed meanwhile cannot disturb the walk.
    std::vector<void*> held;
    held.swap(handles_);
    for (void* h : held)
        Watcher::RemoveWatch(h);
}

bool WatchList::Holds(void* handle) const {
    return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

} // namespace kelmora
