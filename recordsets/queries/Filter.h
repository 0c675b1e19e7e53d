#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/queries/FilBit.h"
#include "recordsets/records/PtrMap.h"
#include "recordsets/records/Watcher.h"

// The live population of a record set that passes a condition.
namespace kelmora {

struct ColDef;
class WRecord;
class WRset;

// Watches its set and raises, with (a, event, filter, record, null): 3 when a record enters,
// 5 when a member changes and still passes, 9 when a member leaves or is deleted; 1 when the
// filter is destroyed.
//
// When its set goes away first (event 1 from the set) the filter forgets its members and
// marks itself detached; its own subscribers are not told until the filter is destroyed.
class Filter {
public:
    Filter();
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    // 1 when there is no tree or the record passes it.
    int IsOk(const WRecord& record) const;
    static int WatchFunc(long a, unsigned long event, void* context, void* sender, void* item,
                         void* extra);
    // Before an update of the set is announced: a record whose membership may change asks
    // for its place among the members.
    static void AheadFunc(void* context, const WRecord* record);
    // One leaf of the 5 by 5 grid (the grid is not consulted by IsOk); 0 for a slot outside
    // 0..4 or a cell that is taken.
    int AddCondition(int columnSlot, int rowSlot, int op, const ColDef* column,
                     const std::string& value);

    void* Watch(unsigned long mask, WatchCallback callback, void* context) {
        return watcher_.Add(mask, callback, context);
    }
    int WatchRemove(void* handle) { return watcher_.Remove(handle); }
    Watcher& GetWatcher() { return watcher_; }

    using Members = PtrMap<WRecord*, NoValue>;
    // The records that pass now (pointers owned by the set). Iteration order is arbitrary.
    const Members& GetMembers() const { return members_; }
    int IsMember(WRecord* record) const { return members_.count(record) ? 1 : 0; }
    int GetCount() const { return static_cast<int>(members_.size()); }
    // The set it follows; null before MakeFilter and after the set went away.
    WRset* GetSource() const { return source_; }
    bool IsDetached() const { return detached_; }
    const FilBit* GetTree() const { return tree_.get(); }

private:
    friend int MakeFilter(WRset& set, const std::string& condition, Filter& filter,
                          const std::vector<std::string>& bound);
    void OnSetEvent(long a, unsigned long event, void* item);
    // Membership kept twice: the map (what GetMembers shows) and, for the set's own records
    // while the filter holds a membership bit, that bit in the record.
    bool Holds(WRecord* record) const;
    void Join(WRecord* record);
    bool Leave(WRecord* record);
    void TakeMemberBit();
    // Notes the columns the tree reads; any leaf whose value may change with no entry in a
    // record's changed list (a lookup, an expression) makes every update a test.
    void NoteReads(const WRset& set);
    // False when the record's changed list names none of the columns the tree reads, so the
    // tree's answer is the one it gave before.
    bool MayChange(const WRecord& record) const;

    // Declaration order gives the destruction order: tree, members, event 1 to the
    // subscribers, then the watch on the set is removed.
    WatchList subscriptions_;
    Watcher watcher_;
    Members members_;
    std::array<std::unique_ptr<FilBit>, 25> grid_;
    std::unique_ptr<FilBit> tree_;
    WRset* source_ = nullptr;
    int bit_ = -1;            // the set's membership bit this filter holds, -1 none
    std::vector<char> reads_; // by source ordinal: read by the tree
    bool readsAll_ = true;
    bool detached_ = false;
    // While MakeFilter announces the first members: the records deleted meanwhile.
    Members* walkGone_ = nullptr;
};

// Parses the condition into the filter's tree, subscribes the filter to the set and announces
// every passing record as event 3. An empty condition passes every record. 0 when a non-empty
// condition does not parse, gives no tree, names an unknown column or a column of a type no
// leaf compares (the filter then stays unsubscribed and empty), or when the filter was already
// made.
int MakeFilter(WRset& set, const std::string& condition, Filter& filter);
// The same with bound values: each comparison whose right side is the marker "?" (in double
// quotes, which no other literal of the dialect uses) takes the next value as it is, so a value
// needs no quoting (the dialect has no quote escape). 0 also when the markers and the values
// differ in number, or a marker stands in a list.
int MakeFilter(WRset& set, const std::string& condition, Filter& filter,
               const std::vector<std::string>& bound);
inline constexpr const char* kBoundValueMarker = "\"?\"";

// Appends every record of the set that passes the filter; the list's count afterwards.
int GetAll(const WRset& set, const Filter& filter, std::vector<WRecord*>& list);

// Condition operations over a Where text. Records are collected first; each one still present
// that passes when its turn comes is acted on (callbacks may insert or delete). A condition
// that does not parse or map changes nothing and gives 0.
// Deletes the passing records; an empty condition deletes nothing.
int DeleteAll(WRset& set, const std::string& condition);
// Applies the update to the passing records; an empty condition updates every record.
int UpdateAll(WRset& set, const std::string& condition, const std::string& update);
// As UpdateAll, but an empty condition updates nothing.
int OnConditionUpdate(WRset& set, const std::string& condition, const std::string& update);

} // namespace kelmora
