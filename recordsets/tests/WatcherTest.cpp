/*
 * Checks how a Watcher delivers events to subscribed callbacks: which masks match, in what order,
 * and what happens when a callback changes or destroys the watcher it is called from. Sub
 * registers with its own address as the context and keeps the returned handle in a WatchList, so
 * the static callback can find its object, log the event and run the test's action. Many tests
 * then compare the joined log, such as "a:5 b:5", with the expected sequence of subscriber name
 * and event number. The lifetime tests tear down the list or the watcher first and check that the
 * other side has let go.
 */
#include "recordsets/records/Watcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace kelmora;

namespace {

// A subscriber that logs what it receives and can run an action inside its callback.
struct Sub {
    Sub(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    std::string name;
    std::vector<std::string>* log;
    WatchList list;
    void* handle = nullptr;
    std::function<void(unsigned long event, void* item)> action;

    // The context is the Sub that subscribed, and for the going-away event the item is the handle
    // of its watch. Logging comes before the action, so entries from a nested notification follow
    // the entry of the event that caused it.
    static int Callback(long, unsigned long event, void* context, void* sender, void* item, void*) {
        Sub* self = static_cast<Sub*>(context);
        self->log->push_back(self->name + ":" + std::to_string(event));
        // The 1 makes the list forget the handle without removing the watch, which the dying
        // watcher is already dropping.
        if (event == WatchGoingAway)
            self->list.Remove(item, 1);
        if (self->action)
            self->action(event, item);
        return 0;
    }
    // The watcher holds the raw address of this object, so a Sub must not be moved or copied once
    // subscribed.
    void Subscribe(Watcher& w, unsigned long mask = 1) {
        handle = w.Add(mask, &Sub::Callback, this);
        list.Add(handle);
    }
};

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

} // namespace

TEST(WatcherDelivery, MasksSelectSubscribersAndGoingAwayReachesAll) {
    std::vector<std::string> log;
    // Declared outside the inner block so that the subscribers outlive the watcher, whose
    // destruction calls them back.
    Sub a{"a", &log}, b{"b", &log}, c{"c", &log};
    {
        Watcher w;
        EXPECT_EQ(w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 0);
        a.Subscribe(w, 1);
        c.Subscribe(w, 2);
        b.Subscribe(w, 1);
        struct Case {
            unsigned long event;
            int count;
            const char* who;
        };
        // Events 5 and 9 have bit 0 set and reach mask 1 but not mask 2, while event 2 reaches
        // mask 2 alone. The returned count is the number of callbacks made.
        const Case cases[] = {
            {WatchUpdate, 2, "a:5 b:5"},
            {WatchPassEnd, 0, ""},
            {2, 1, "c:2"},
            {WatchDelete, 2, "a:9 b:9"},
        };
        for (const auto& k : cases) {
            log.clear();
            EXPECT_EQ(w.NotifyAll(0, k.event, &w, nullptr, nullptr), k.count) << k.event;
            EXPECT_EQ(Join(log), k.who) << k.event;
        }
        // Emptied before the watcher leaves scope, so what follows in the log comes from its
        // destruction alone.
        log.clear();
    }
    // Going away: every entry regardless of mask, in subscription order; each list forgot it.
    EXPECT_EQ(Join(log), "a:1 c:1 b:1");
    EXPECT_TRUE(a.list.IsEmpty());
    EXPECT_TRUE(b.list.IsEmpty());
    EXPECT_TRUE(c.list.IsEmpty());
}

TEST(WatcherDelivery, GoingAwayCarriesOwnerAndHandle) {
    // The starting values differ from the expected ones: a non-null extra and a 7 show that the
    // callback really received null and 0.
    struct Seen {
        void* sender = nullptr;
        void* item = nullptr;
        void* extra = this;
        long a = 7;
    };
    Seen seen;
    int marker = 0;
    void* handle = nullptr;
    {
        Watcher w;
        w.SetOwner(&marker);
        handle = w.Add(
            1,
            [](long a, unsigned long, void* ctx, void* sender, void* item, void* extra) {
                Seen* s = static_cast<Seen*>(ctx);
                s->a = a;
                s->sender = sender;
                s->item = item;
                s->extra = extra;
                return 0;
            },
            &seen);
    }
    EXPECT_EQ(seen.a, 0);
    EXPECT_EQ(seen.sender, &marker);
    EXPECT_EQ(seen.item, handle);
    EXPECT_EQ(seen.extra, nullptr);
}

TEST(WatcherReentrancy, CallbackRemovesItsOwnWatch) {
    std::vector<std::string> log;
    Watcher w;
    Sub a{"a", &log}, b{"b", &log}, c{"c", &log};
    a.Subscribe(w);
    b.Subscribe(w);
    c.Subscribe(w);
    // Removing with 0 takes the watch out of the watcher too, in contrast to the 1 used on going
    // away.
    b.action = [&](unsigned long ev, void*) {
        if (ev == WatchUpdate) {
            EXPECT_EQ(b.list.Remove(b.handle, 0), 1);
        }
    };
    // The callback that removed itself still counts as called: 3 now, 2 in the next notification.
    EXPECT_EQ(w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(Join(log), "a:5 b:5 c:5");
    log.clear();
    EXPECT_EQ(w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(Join(log), "a:5 c:5");
    EXPECT_EQ(w.GetCount(), 2);
}

TEST(WatcherReentrancy, CallbackRemovesAnotherSubscribersWatch) {
    struct Case {
        const char* name;
        int victim;
        const char* first;
        const char* second;
    };
    // victim: which subscriber b removes (0 = a, already called; 2 = c, not yet called).
    const Case cases[] = {
        {"earlier", 0, "a:5 b:5 c:5", "b:5 c:5"},
        {"later", 2, "a:5 b:5", "a:5 b:5"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> log;
        Watcher w;
        Sub subs[3] = {{"a", &log}, {"b", &log}, {"c", &log}};
        for (auto& s : subs)
            s.Subscribe(w);
        Sub& victim = subs[k.victim];
        subs[1].action = [&](unsigned long ev, void*) {
            // Clearing the handle keeps the second notification, which runs b's action again, from
            // removing the same watch twice.
            if (ev == WatchUpdate && victim.handle) {
                victim.list.Remove(victim.handle, 0);
                victim.handle = nullptr;
            }
        };
        w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr);
        EXPECT_EQ(Join(log), k.first) << k.name;
        log.clear();
        w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr);
        EXPECT_EQ(Join(log), k.second) << k.name;
    }
}

TEST(WatcherReentrancy, WatchAddedDuringNotificationWaitsForTheNextOne) {
    std::vector<std::string> log;
    Watcher w;
    Sub a{"a", &log}, late{"late", &log};
    a.Subscribe(w);
    a.action = [&](unsigned long ev, void*) {
        // The handle test lets the subscription happen once, however often event 3 arrives.
        if (ev == WatchInsert && !late.handle)
            late.Subscribe(w);
    };
    // The count stays 1 because the entry added from the callback is not visited by the
    // notification already running.
    EXPECT_EQ(w.NotifyAll(0, WatchInsert, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Join(log), "a:3");
    log.clear();
    EXPECT_EQ(w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(Join(log), "a:5 late:5");
}

TEST(WatcherReentrancy, NestedNotificationAndRemovalInside) {
    std::vector<std::string> log;
    Watcher w;
    Sub a{"a", &log}, b{"b", &log};
    a.Subscribe(w);
    b.Subscribe(w);
    // a relays event 3 as event 5 on the same watcher, and b leaves during the inner event.
    a.action = [&](unsigned long ev, void*) {
        // The inner event is 5, which fails this test, so the relay goes one level deep and stops.
        if (ev == WatchInsert)
            w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr);
    };
    b.action = [&](unsigned long ev, void*) {
        if (ev == WatchUpdate)
            b.list.Remove(b.handle, 0);
    };
    // The outer call counts a alone: b got the inner event 5 and removed itself before the outer
    // event 3 could reach it.
    EXPECT_EQ(w.NotifyAll(0, WatchInsert, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Join(log), "a:3 a:5 b:5");
    EXPECT_EQ(w.GetCount(), 1);
}

TEST(WatcherReentrancy, CallbackDestroysTheWatcher) {
    std::vector<std::string> log;
    auto* w = new Watcher;
    Sub a{"a", &log}, b{"b", &log};
    a.Subscribe(*w);
    b.Subscribe(*w);
    a.action = [&](unsigned long ev, void*) {
        // Deleting the watcher calls this action again with event 1; testing for the update event
        // prevents a second delete.
        if (ev == WatchUpdate)
            delete w;
    };
    // The count covers event 5, which b never sees, since its watch ends with going away.
    // NotifyAll has to return without touching the watcher, which is freed by then.
    EXPECT_EQ(w->NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Join(log), "a:5 a:1 b:1");
    EXPECT_TRUE(a.list.IsEmpty());
    EXPECT_TRUE(b.list.IsEmpty());
}

TEST(WatchListLifetime, ListDestroyedBeforeSenderStopsDelivery) {
    std::vector<std::string> log;
    Watcher w;
    Sub keep{"keep", &log};
    keep.Subscribe(w);
    {
        // Leaving the block destroys the Sub and its list, and that removes the watch before the
        // watcher could call a dead context.
        Sub gone{"gone", &log};
        gone.Subscribe(w);
        EXPECT_EQ(w.GetCount(), 2);
    }
    EXPECT_EQ(w.GetCount(), 1);
    EXPECT_EQ(w.NotifyAll(0, WatchUpdate, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Join(log), "keep:5");
}

TEST(WatchListLifetime, RemovingUnknownHandlesChangesNothing) {
    Watcher w, other;
    WatchList list;
    int ctx = 0;
    auto cb = [](long, unsigned long, void*, void*, void*, void*) { return 0; };
    void* mine = w.Add(1, cb, &ctx);
    void* foreign = other.Add(1, cb, &ctx);
    list.Add(mine);
    // The handle belongs to another watcher and was never added to this list, so neither the list
    // nor w may act on it.
    EXPECT_EQ(list.Remove(foreign, 0), 0);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(w.Remove(foreign), 0);
    EXPECT_EQ(Watcher::RemoveWatch(nullptr), 0);
    EXPECT_EQ(w.Remove(nullptr), 0);
    EXPECT_EQ(list.Remove(mine, 1), 1); // forgotten, watch stays
    EXPECT_EQ(w.GetCount(), 1);
    // The list has forgotten the handle, yet the watch is still there to remove once; the second
    // attempt finds nothing.
    EXPECT_EQ(w.Remove(mine), 1);
    EXPECT_EQ(w.Remove(mine), 0);
    EXPECT_EQ(w.GetCount(), 0);
}
