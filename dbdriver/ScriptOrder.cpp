/*
 * Puts schema objects into an order in which a script can create them. OrderForScript walks the
 * input in runs of one type and offers a run to its first member's OrderGroup; OrderTableGroup,
 * OrderTextReferenceGroup and OrderTextGroup each take such a run from `pos`, append it to the
 * output and set `next` past it. Tables go out in levels: first those that wait for nothing, then
 * those whose references are out, then closed cycles, and last whatever is left under relaxed
 * rules. Afterwards, keys that still point forward are hung on the table they name. The lists hold
 * plain pointers, and nothing here creates or deletes an object.
 */
#include "dbdriver/ScriptOrder.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Text.h"

namespace sorbix {

// Keeps the list sorted by type, then by upper-cased name, then with `caseExact` by the exact
// name. When the name is already there, `isNew` becomes 0 and the object is not stored; the answer
// is then the existing member if it is equal, or end() if it differs. So "ab" after "Ab" is a
// clash without `caseExact` and a separate entry behind it with it.
ObjectPos InsertSorted(ObjectList& list, OObj* object, std::int32_t& isNew, bool caseExact) {
    isNew = 1;
    const std::string key = platform::AsciiUpper(object->name);
    for (auto it = list.begin(); it != list.end(); ++it) {
        OObj* member = *it;
        if (member->type > object->type)
            return list.insert(it, object);
        if (member->type < object->type)
            continue;
        int order = platform::AsciiUpper(member->name).compare(key);
        if (order == 0 && caseExact)
            order = member->name.compare(object->name);
        // The first member that sorts higher marks the place, which is correct only while the list
        // is already in this order.
        if (order > 0)
            return list.insert(it, object);
        if (order == 0) {
            isNew = 0;
            return member->IsEqual(object) ? it : list.end();
        }
    }
    return list.insert(list.end(), object);
}

namespace {

// A key added apart from its table's Create Table cannot name a table made later in the
// script (tables that reference each other, or an order relaxed past a reference): it moves
// after the table it names, when both exist. Keys written inside Create Table stay, as the
// engines that take them there accept names of tables still to come.
void DeferForwardReferences(ObjectList& ordered) {
    std::unordered_map<std::string, OObj*> later; // tables of the script not made yet
    for (OObj* member : ordered) {
        // The lists of an earlier ordering are dropped, or a key would be hung on its table twice.
        member->scriptAfter.clear();
        if (member->OwnConstraints())
            later.emplace(member->name, member);
    }
    // For tables A, B in this order, a key of A naming B finds B still in `later` and moves to B's
    // scriptAfter; a key of B naming A finds A already erased and stays.
    for (OObj* member : ordered) {
        later.erase(member->name); // a key naming its own table is added after the table
        ObjectList* constraints = member->OwnConstraints();
        if (!constraints)
            continue;
        for (OObj* key : *constraints) {
            if (!key)
                continue;
            key->scriptedLater = false;
            std::string table, owner, clause;
            std::int32_t otherOwner = 0;
            // A key stays where it is if it names no table, names one of another owner, or is
            // written inside Create Table.
            if (!key->GetReferencedTable(table, owner, otherOwner) || otherOwner ||
                key->ScriptInTable(clause))
                continue;
            auto named = later.find(table);
            if (named == later.end())
                continue;
            key->scriptedLater = true;
            named->second->scriptAfter.push_back(key);
        }
    }
}

} // namespace

// Members of one type must stand side by side in `input`, as InsertSorted leaves them, because a
// dependency order is worked out within one run only. `output` may already hold objects; they keep
// their place and are not looked at again.
std::int32_t OrderForScript(ObjectList& input, ObjectList& output) {
    const std::size_t before = output.size();
    std::int32_t group = -1;
    for (auto it = input.begin(); it != input.end();) {
        OObj* member = *it;
        if (member->type != group) {
            // Noting the type first means a run whose OrderGroup declines is not offered again at
            // its next member; its members are then copied one by one.
            group = member->type;
            if (member->NeedsDependencyOrder()) {
                ObjectPos next = input.end();
                if (member->OrderGroup(input, it, output, next)) {
                    it = next;
                    continue;
                }
            }
        }
        output.push_back(member);
        ++it;
    }
    // Only what this call appended is examined. The copy holds the same object pointers, so the
    // marks set on keys and tables reach the real objects.
    ObjectList ordered(std::next(output.begin(), static_cast<std::ptrdiff_t>(before)),
                       output.end());
    DeferForwardReferences(ordered);
    return 1;
}

void MergeNames(NameSet& into, NameSet& from) {
    // merge leaves behind the names `into` already had, so `from` has to be cleared to be
    // reusable.
    into.merge(from);
    from.clear();
}

bool ListHasName(const ObjectList& list, const std::string& name) {
    for (const OObj* member : list)
        if (member->name == name)
            return true;
    return false;
}

// Without `pending`, a name that is not emitted counts as waiting, even if no such table is in the
// group. With `pending`, it counts only while that table is still in the list, so a reference to a
// table outside the group no longer holds anything back. A table naming itself waits in both cases
// until it is emitted.
std::int32_t HasPendingReferenceAmong(const ObjectList& constraints, const NameSet& emitted,
                                      const ObjectList* pending) {
    for (OObj* constraint : constraints) {
        std::string table, owner;
        std::int32_t otherOwner = 0;
        if (!constraint->GetReferencedTable(table, owner, otherOwner) || otherOwner)
            continue;
        if (emitted.count(table))
            continue;
        if (!pending || ListHasName(*pending, table))
            return 1;
    }
    return 0;
}

void CollectReferencedAmong(const ObjectList& constraints, NameSet& names) {
    for (OObj* constraint : constraints) {
        std::string table, owner;
        std::int32_t otherOwner = 0;
        // References to another owner are left out here as in HasPendingReferenceAmong, so both
        // see the same dependencies.
        if (constraint->GetReferencedTable(table, owner, otherOwner) && !otherOwner)
            names.insert(table);
    }
}

namespace {

// The answer refers either to `scratch` or to the cache entry. Without a cache, the next call with
// the same `scratch` overwrites it, so a caller has to finish with one set before asking for
// another.
const NameSet& ReferencedBy(OObj* table, ReferenceCache* cache, NameSet& scratch) {
    if (!cache) {
        scratch.clear();
        table->CollectReferencedTables(scratch);
        return scratch;
    }
    auto found = cache->find(table);
    if (found == cache->end()) {
        found = cache->emplace(table, NameSet{}).first;
        table->CollectReferencedTables(found->second);
    }
    return found->second;
}

// Pending tables by name in list order; the first of a name answers for it (as FindByName).
using PendingIndex = std::unordered_map<std::string, std::vector<ObjectPos>>;
// The stored positions are used for erasing later, so erasing one member must leave the positions
// of the others valid.
PendingIndex IndexPending(ObjectList& pending) {
    PendingIndex index;
    for (auto it = pending.begin(); it != pending.end(); ++it)
        index[(*it)->name].push_back(it);
    return index;
}

// The walk over pending tables by index: each table's pending references in name order (as
// CollectReferencedTables gives them), computed once per search.
struct Walk {
    // The position of a table here is its index in the vectors below and the number stored in
    // `references` and `path`.
    std::vector<const OObj*> tables;
    std::vector<std::vector<int>> references;
    std::vector<int> component; // strongly connected component of each table
    std::vector<bool> done;     // walked completely from outside its component
    std::vector<int> onPath;    // position on the path, or -1
    std::vector<int> path;
    CycleSet* cycles = nullptr;
    // Counts over all starts of one search; once it passes kMaxWalkCalls the walk unwinds and the
    // cycles found so far stand.
    int calls = 0;

    // Writes the cycle path[start..] as a key that begins at its smallest name, so the same cycle
    // met from different starts gives one entry. For the path X, C, A, B with start 1, the
    // smallest is A at 2, and the indexes 2, 3, 1 give "A|B|C".
    void Record(int start) {
        std::size_t smallest = static_cast<std::size_t>(start);
        for (std::size_t i = smallest + 1; i < path.size(); ++i)
            if (tables[static_cast<std::size_t>(path[i])]->name <
                tables[static_cast<std::size_t>(path[smallest])]->name)
                smallest = i;
        const std::size_t first = static_cast<std::size_t>(start), length = path.size() - first;
        std::string key;
        for (std::size_t k = 0; k < length; ++k) {
            std::size_t i = first + (smallest - first + k) % length;
            if (k)
                key += '|';
            key += tables[static_cast<std::size_t>(path[i])]->name;
        }
        (*cycles)[key] = true;
    }

    // A table reached from another component meets none of the path's tables again, so what
    // its walk records does not depend on the path: walking it once is enough.
    void References(int t) {
        // Inside a component the walk follows every path without a repeated table, and their
        // number can grow exponentially with the tables; the bound keeps this finite.
        if (++calls > kMaxWalkCalls)
            return;
        const auto ti = static_cast<std::size_t>(t);
        // Meeting a table that is on the path closes a cycle, which runs from that table's
        // position to the path's end. A table that references itself gives a cycle of one name.
        if (onPath[ti] >= 0) {
            Record(onPath[ti]);
            return;
        }
        if (references[ti].empty())
            return;
        onPath[ti] = static_cast<int>(path.size());
        path.push_back(t);
        for (int next : references[ti]) {
            if (calls > kMaxWalkCalls)
                break;
            const auto ni = static_cast<std::size_t>(next);
            const bool crossing = component[ni] != component[ti];
            if (crossing && done[ni])
                continue;
            References(next);
            // A walk cut short by the bound may have missed cycles, so it must not mark the table
            // as done.
            if (crossing && calls <= kMaxWalkCalls)
                done[ni] = true;
        }
        // This also runs after the loop breaks off at the bound, so `path` and `onPath` stay in
        // step while the recursion unwinds.
        path.pop_back();
        onPath[ti] = -1;
    }

    // Tarjan's components, recursive: the depth is bounded by the number of pending tables.
    void Components() {
        const std::size_t n = tables.size();
        component.assign(n, -1);
        std::vector<int> low(n, 0), order(n, -1), stack;
        std::vector<bool> stacked(n, false);
        int counter = 0, components = 0;
        std::function<void(int)> visit = [&](int v) {
            const auto vi = static_cast<std::size_t>(v);
            // `order` is the sequence of first visits, and `low` the smallest such number known to
            // be reachable within the tables still stacked.
            order[vi] = low[vi] = counter++;
            stack.push_back(v);
            stacked[vi] = true;
            for (int w : references[vi]) {
                const auto wi = static_cast<std::size_t>(w);
                if (order[wi] < 0) {
                    visit(w);
                    low[vi] = std::min(low[vi], low[wi]);
                } else if (stacked[wi]) {
                    // A table no longer on the stack belongs to a finished component and must not
                    // lower the value, or separate components would run together.
                    low[vi] = std::min(low[vi], order[wi]);
                }
            }
            // Nothing stacked earlier is reachable from here, so this table and all those above it
            // on the stack form one component.
            if (low[vi] == order[vi]) {
                int w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    stacked[static_cast<std::size_t>(w)] = false;
                    component[static_cast<std::size_t>(w)] = components;
                } while (w != v);
                ++components;
            }
        };
        for (std::size_t v = 0; v < n; ++v)
            if (order[v] < 0)
                visit(static_cast<int>(v));
    }
};

// Tells whether a cycle must wait because a member references a name that is neither emitted nor
// in the cycle. A name that is not in the group at all also counts, so such a cycle is left for
// the relaxed passes.
bool CycleHasOutsideReference(const std::vector<std::string>& names, PendingIndex& index,
                              const NameSet& emitted, const NameSet& cycleNames,
                              ReferenceCache* cache) {
    NameSet collected, scratch;
    for (const std::string& name : names) {
        auto found = index.find(name);
        if (found == index.end() || found->second.empty())
            continue;
        // What the members named so far reference, together, as the walk collects them.
        for (const std::string& referenced : ReferencedBy(*found->second.front(), cache, scratch))
            collected.insert(referenced);
        for (const std::string& referenced : collected)
            if (!emitted.count(referenced) && !cycleNames.count(referenced))
                return true;
    }
    return false;
}

// Moves the cycle's tables to the output in the key's order, all with the same level. Names no
// longer in the index, taken earlier by an overlapping cycle, are skipped but still counted in the
// answer, so a handled cycle counts as progress for EmitCycles.
std::int32_t MoveCycle(const std::vector<std::string>& names, NameSet& emitted, ObjectList& pending,
                       PendingIndex& index, ObjectList& output, std::int32_t level) {
    for (const std::string& name : names) {
        auto found = index.find(name);
        if (found == index.end() || found->second.empty())
            continue;
        // The pointer is read before the erase, which ends the position it is read through.
        OObj* table = *found->second.front();
        pending.erase(found->second.front());
        found->second.erase(found->second.begin()); // a namesake further on answers now
        table->Level = level;
        output.push_back(table);
        emitted.insert(name);
    }
    return static_cast<std::int32_t>(names.size());
}

// The pending tables to ask again in a strict pass: a table's answer depends only on which of
// the names it references were emitted, so one that stayed is asked again only after one of
// those names was emitted.
struct Recheck {
    std::unordered_map<std::string, std::vector<OObj*>> referrers;
    std::unordered_set<OObj*> dirty;

    explicit Recheck(const ObjectList& pending) {
        for (OObj* table : pending) {
            NameSet names;
            table->CollectReferencedTables(names);
            for (const std::string& name : names)
                referrers[name].push_back(table);
            // All tables start out marked, so the first pass asks each of them once.
            dirty.insert(table);
        }
    }
    void Emitted(const std::string& name) {
        auto found = referrers.find(name);
        // Tables that have already moved may be marked again; that has no effect, as a pass looks
        // only at those still pending.
        if (found != referrers.end())
            dirty.insert(found->second.begin(), found->second.end());
    }
};

// One pass over the pending tables; answers how many moved. Names join `emitted` after it.
// A strict pass given `recheck` asks only the tables it marks.
int PendingPass(ObjectList& pending, NameSet& emitted, ObjectList& output, std::int32_t level,
                bool relaxed, Recheck* recheck = nullptr) {
    // Names are held back until the pass ends so that, in a strict pass, a table and one that
    // references it never share a level: with B naming A and C naming B, one pass takes B once A
    // is out, and C has to wait for the next.
    NameSet noted;
    int moved = 0;
    for (auto it = pending.begin(); it != pending.end();) {
        OObj* table = *it;
        // Asking a table takes its mark away; it comes back when a name the table references is
        // emitted.
        if (recheck && !recheck->dirty.erase(table)) {
            ++it;
            continue;
        }
        if (table->HasPendingReference(emitted, relaxed ? &pending : nullptr)) {
            ++it;
            continue;
        }
        table->Level = level;
        output.push_back(table);
        noted.insert(table->name);
        it = pending.erase(it);
        ++moved;
    }
    if (recheck)
        for (const std::string& name : noted)
            recheck->Emitted(name);
    MergeNames(emitted, noted);
    return moved;
}

} // namespace

// The list keeps the cycle's order for moving the tables, and the set serves the membership tests.
std::vector<std::string> SplitNames(const std::string& key, NameSet& names) {
    std::vector<std::string> list = platform::SplitKeepingEmpty(key, '|');
    names.insert(list.begin(), list.end());
    return list;
}

// Fills `cycles` with the reference cycles among the pending tables, each under the key that
// Walk::Record builds. When the call bound stops the search the cycles found are still returned,
// but `complete` is set to false, and the caller must not take them as the full set.
std::int32_t FindCycles(const ObjectList& pending, CycleSet& cycles, ReferenceCache* cache,
                        bool* complete) {
    cycles.clear();
    Walk walk;
    walk.cycles = &cycles;
    std::unordered_map<std::string, int> index; // the first table of a name answers for it
    for (OObj* table : pending) {
        if (index.emplace(table->name, static_cast<int>(walk.tables.size())).second)
            walk.tables.push_back(table);
    }
    walk.references.resize(walk.tables.size());
    NameSet scratch;
    for (std::size_t i = 0; i < walk.tables.size(); ++i) {
        const NameSet& referenced = ReferencedBy(const_cast<OObj*>(walk.tables[i]), cache, scratch);
        for (const std::string& name : referenced) {
            auto found = index.find(name);
            // A reference to a table that is not pending is dropped, since it cannot be part of a
            // cycle here.
            if (found != index.end())
                walk.references[i].push_back(found->second);
        }
    }
    // The components must be known before the first walk, which compares them to see where it
    // leaves one.
    walk.Components();
    walk.done.assign(walk.tables.size(), false);
    walk.onPath.assign(walk.tables.size(), -1);
    for (OObj* table : pending) {
        if (walk.calls > kMaxWalkCalls)
            break;
        const int t = index[table->name];
        if (walk.done[static_cast<std::size_t>(t)])
            continue;
        walk.References(t);
        walk.path.clear();
        // A start has an empty path, so its finished walk is as independent of the path as one
        // entered from another component, and other components need not enter it again.
        if (walk.calls <= kMaxWalkCalls)
            walk.done[static_cast<std::size_t>(t)] = true;
    }
    if (complete)
        *complete = walk.calls <= kMaxWalkCalls;
    return cycles.empty() ? 0 : 1;
}

// Sweeps over the cycles until one sweep moves nothing; those that still wait stay in `cycles`.
// Several sweeps are needed because a cycle may wait for one later in key order: if "A|B"
// references C, the first sweep takes only "C|D" and the second takes "A|B".
std::int32_t EmitCycles(ObjectList& pending, NameSet& emitted, CycleSet& cycles, ObjectList& output,
                        std::int32_t level, ReferenceCache* cache) {
    std::int32_t answer = 0;
    PendingIndex index = IndexPending(pending);
    while (!cycles.empty()) {
        std::int32_t sweep = 0;
        for (auto it = cycles.begin(); it != cycles.end();) {
            NameSet cycleNames;
            std::vector<std::string> names = SplitNames(it->first, cycleNames);
            if (CycleHasOutsideReference(names, index, emitted, cycleNames, cache)) {
                ++it;
                continue;
            }
            sweep += MoveCycle(names, emitted, pending, index, output, level);
            it = cycles.erase(it);
        }
        if (!sweep)
            break;
        answer += sweep;
    }
    return answer;
}

// Orders the run of tables that starts at `pos` and gives each a Level. Take A without references,
// B naming A, C and D naming each other with D also naming B, and E naming a table outside the
// group. A gets level 0, B level 1, the cycle C, D level 2, and E level 3 from the relaxed pass,
// because its reference is never emitted.
std::int32_t OrderTableGroup(OObj& table, ObjectList& input, ObjectPos pos, ObjectList& output,
                             ObjectPos& next) {
    const std::int32_t groupType = table.type;
    ObjectList pending;
    NameSet emitted, noted;
    auto it = pos;
    for (; it != input.end() && (*it)->type == groupType; ++it) {
        OObj* member = *it;
        // `emitted` stays empty during this loop, so only tables without a waiting reference pass,
        // and a table that names one of them is kept for level 1 even if it stands behind it.
        if (member->HasPendingReference(emitted, nullptr)) {
            pending.push_back(member);
            continue;
        }
        member->Level = 0;
        output.push_back(member);
        noted.insert(member->name);
    }
    next = it;
    MergeNames(emitted, noted);

    std::int32_t level = 1;
    Recheck recheck(pending);
    ReferenceCache references; // the tables' references do not change while they are ordered
    // A walk that ended below its bound found every cycle; later walks would find its subset.
    CycleSet known;
    bool knownComplete = false;
    while (!pending.empty()) {
        // Strict passes repeat as long as they move something; cycles are searched only when no
        // single table can go.
        if (PendingPass(pending, emitted, output, level, false, &recheck)) {
            ++level;
            continue;
        }
        CycleSet cycles;
        if (knownComplete) {
            // The group only loses tables: the cycles left are the known ones still pending.
            std::unordered_set<std::string> names;
            for (OObj* table : pending)
                names.insert(table->name);
            for (const auto& [key, on] : known) {
                NameSet members;
                bool whole = true;
                for (const std::string& member : SplitNames(key, members))
                    whole = whole && names.count(member);
                // A cycle that has lost a member can no longer hold the others up, so only those
                // with all their names still pending are kept.
                if (whole)
                    cycles.emplace(key, on);
            }
        } else {
            FindCycles(pending, cycles, &references, &knownComplete);
        }
        // The copy is taken before EmitCycles, which erases the cycles it moves from the set.
        known = cycles;
        const std::size_t before = output.size();
        if (!cycles.empty() && EmitCycles(pending, emitted, cycles, output, level, &references)) {
            // The tables just moved are the tail of the output from `before` on; without reporting
            // their names, the next strict pass would not ask the tables that wait for them.
            auto emittedNow = output.end();
            std::advance(emittedNow, -static_cast<std::ptrdiff_t>(output.size() - before));
            for (; emittedNow != output.end(); ++emittedNow)
                recheck.Emitted((*emittedNow)->name);
            ++level;
            continue;
        }
        break;
    }
    // What remains waits for a name that was never emitted, or for cycles that overlap. From here
    // on only references to tables still pending hold a table back, and all tables are asked in
    // each pass because the answer now depends on `pending` too.
    while (!pending.empty()) {
        if (PendingPass(pending, emitted, output, level, true)) {
            ++level;
            continue;
        }
        // No table can go first any more, so the rest goes out in input order under one level.
        // Clearing the list afterwards ends the loop.
        for (OObj* rest : pending) {
            rest->Level = level;
            output.push_back(rest);
        }
        pending.clear();
    }
    return 1;
}

namespace {

bool IsIdentifierByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    // All bytes of a multi-byte UTF-8 character are 0x80 or above, so a name is not found inside a
    // longer word that continues with such a letter.
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || u == '_' || u == '$';
}

std::string_view WithoutOwner(std::string_view name) {
    const std::size_t dot = name.find('.');
    // Cuts at the first dot only: "own.v" gives "v" and "own.v.x" gives "v.x". A name that begins
    // with a dot is kept whole.
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(dot + 1);
}

} // namespace

// Finds the name as a whole identifier, ignoring ASCII case: "orders" is found in "from Orders o"
// but not in "orders_old". The text is not parsed, so a mention inside a comment or a string
// literal counts as well.
bool NamesIdentifier(std::string_view text, std::string_view name) {
    if (name.empty() || text.size() < name.size())
        return false;
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        if (!platform::EqualsAsciiNoCase(text.substr(at, name.size()), name))
            continue;
        const bool before = at == 0 || !IsIdentifierByte(text[at - 1]);
        const std::size_t end = at + name.size();
        const bool after = end == text.size() || !IsIdentifierByte(text[end]);
        if (before && after)
            return true;
    }
    return false;
}

// Orders a run so that a member follows those its text names. `textOf` is asked once for each
// member, and each text is then searched for every other member's name, so the work grows with the
// square of the run's length.
std::int32_t OrderTextReferenceGroup(OObj& first, ObjectList& input, ObjectPos pos,
                                     ObjectList& output, ObjectPos& next,
                                     const std::function<std::string(const OObj&)>& textOf) {
    std::vector<OObj*> group;
    auto it = pos;
    for (; it != input.end() && (*it)->type == first.type; ++it)
        group.push_back(*it);
    next = it;
    const std::size_t n = group.size();
    // waiting[i]: how many members member i's text names that are not out yet.
    std::vector<std::vector<std::size_t>> namedBy(n);
    std::vector<std::size_t> waiting(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string text = textOf(*group[i]);
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && NamesIdentifier(text, WithoutOwner(group[j]->name))) {
                // The edge is stored at the named member, so that putting it out leads straight to
                // those waiting for it.
                namedBy[j].push_back(i);
                ++waiting[i];
            }
    }
    std::set<std::size_t> ready; // the lowest input position first
    for (std::size_t i = 0; i < n; ++i)
        if (!waiting[i])
            ready.insert(i);
    std::vector<bool> done(n, false);
    std::size_t cursor = 0; // where a cycle is broken next
    // If v1 and v2 name each other and v3 names v1, all wait for one and none is ready. The cursor
    // puts v1 out, which frees v2 and v3, and they follow in input order.
    for (std::size_t emitted = 0; emitted < n; ++emitted) {
        std::size_t i;
        if (!ready.empty()) {
            i = *ready.begin();
            ready.erase(ready.begin());
        } else {
            // A cycle: its first member in input order goes, the rest as they come free.
            while (done[cursor])
                ++cursor;
            i = cursor;
        }
        done[i] = true;
        output.push_back(group[i]);
        // A member put out to break a cycle may still have a count above zero; the test of `done`
        // keeps it from becoming ready and going out twice.
        for (std::size_t k : namedBy[i])
            if (!done[k] && waiting[k] && --waiting[k] == 0)
                ready.insert(k);
    }
    return 1;
}

// Copies the run in input order without looking at references; `next` ends up past the run, so the
// caller does not append its members again.
std::int32_t OrderTextGroup(OObj& first, ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) {
    auto it = pos;
    for (; it != input.end() && (*it)->type == first.type; ++it)
        output.push_back(*it);
    next = it;
    return 1;
}

} // namespace sorbix
