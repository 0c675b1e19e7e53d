#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRset.h"
#include "recordsets/tests/RecordsTestSupport.h"

// A registered quotes set and a recorder of watch events, shared by the query tests.
namespace kelmora::testing {

// Codes equal ordinals + 1: Symbol 1, Last 2, Prev 3, Sector 4, Volume 5, Day 6, Side 7.
struct QuoteSet {
    explicit QuoteSet(const std::string& name = "QUOTES") : name(name) {
        AddColumns(set, {{"Symbol", 0},
                         {"Last", 1},
                         {"Prev", 1},
                         {"Sector", 0},
                         {"Volume", 1},
                         {"Day", 2},
                         {"Side", 1}});
        WRset::Register(&set, name);
    }
    ~QuoteSet() { WRset::Unregister(name); }
    WRecord* Add(const std::string& key, const std::string& update) {
        return set.Insert(key, "1=" + key + ";" + update);
    }
    // Records (key, update) added in order.
    void Add(std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& [key, update] : rows)
            Add(key, update);
    }
    std::string name;
    WRset set;
};

struct Event {
    unsigned long event;
    std::string key;
    int row;
    bool operator==(const Event&) const = default;
};

// Records (event, record key, row) of a view, or (event, key, -1) of any other sender.
struct Recorder {
    std::vector<Event> events;
    bool isView = true;
    static int Callback(long, unsigned long event, void* context, void*, void* item, void* extra) {
        auto* self = static_cast<Recorder*>(context);
        if (event == WatchGoingAway) {
            self->events.push_back({event, "", -1});
            return 0;
        }
        const auto* record = static_cast<const WRecord*>(item);
        self->events.push_back(
            {event, record ? record->GetKey() : "", self->isView ? ARset::RowOf(extra) : -1});
        return 0;
    }
};

// prefix and the number, e.g. "K7".
inline std::string Numbered(const char* prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// The keys of a view in row order.
inline std::vector<std::string> Keys(const ARset& view) {
    std::vector<std::string> keys;
    for (int i = 0; i < view.GetCount(); ++i)
        keys.push_back(view.GetRecord(i)->GetKey());
    return keys;
}

inline std::string Cell(const ARset& view, int row, int column) {
    std::string v;
    view.GetFieldValue(row, column, v);
    return v;
}

} // namespace kelmora::testing
