#pragma once

// Script order of schema objects. The fetched-object list is kept in ascending type word and,
// within one, ASCII-upper-cased name (byte order); OrderForScript copies it into an order the
// database accepts, letting each dependency-ordered group order itself. Tables follow the tables
// their foreign keys name; tables referencing each other come out together (a cycle); every
// ordered table gets its pass number in Level. No list here owns what it holds.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dbdriver/OObj.h"

namespace sorbix {

// Places `object` in order; is-new 1. A namesake (same type word, same upper-cased name) keeps
// its place and the object is not inserted (is-new 0; the caller deletes it): the answer is the
// namesake's position when it IsEqual to the object, else list.end().
// With `caseExact` (engines that tell names apart by case) only the same bytes are a namesake,
// placed after the names equal but for case.
ObjectPos InsertSorted(ObjectList& list, OObj* object, std::int32_t& isNew, bool caseExact = false);

// `input` in InsertSorted's order; appends every member to `output` once.
std::int32_t OrderForScript(ObjectList& input, ObjectList& output);

// The table ordering that a table class's OrderGroup calls: the run from `pos` sharing the
// table's type word, by passes over the pending tables, cycles emitted together, then relaxed
// passes that ignore references leaving the group.
std::int32_t OrderTableGroup(OObj& table, ObjectList& input, ObjectPos pos, ObjectList& output,
                             ObjectPos& next);
// Stored texts keep their input order.
std::int32_t OrderTextGroup(OObj& first, ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next);
// Objects whose texts name one another (views over views): the run from `pos` sharing the
// first's type word, each after every member its text names (as a whole identifier, ASCII case
// ignored), otherwise in input order; members of a cycle in input order.
std::int32_t OrderTextReferenceGroup(OObj& first, ObjectList& input, ObjectPos pos,
                                     ObjectList& output, ObjectPos& next,
                                     const std::function<std::string(const OObj&)>& textOf);
// Whether `name` stands in `text` as a whole identifier (ASCII case ignored).
bool NamesIdentifier(std::string_view text, std::string_view name);
// A table's HasPendingReference over its constraints: a foreign key of its own owner naming a
// table not yet emitted (and, given a list, one that list holds).
std::int32_t HasPendingReferenceAmong(const ObjectList& constraints, const NameSet& emitted,
                                      const ObjectList* pending);
// A table's CollectReferencedTables over its constraints.
void CollectReferencedAmong(const ObjectList& constraints, NameSet& names);

// Cycle keys: member names joined by "|", from the smallest name in byte order, in path order.
using CycleSet = std::map<std::string, bool>;
// Each table's CollectReferencedTables, asked once while a group is ordered.
using ReferenceCache = std::unordered_map<const OObj*, NameSet>;
// Records the reference cycles among the pending tables. The walk stops after
// kMaxWalkCalls visits, keeping the cycles found so far, so a dense graph cannot hang the caller.
// `complete` tells whether the walk ended below its bound (then every cycle was found).
std::int32_t FindCycles(const ObjectList& pending, CycleSet& cycles,
                        ReferenceCache* cache = nullptr, bool* complete = nullptr);
inline constexpr int kMaxWalkCalls = 10000;
// Emits cycles with no reference outside themselves and the emitted set; the names emitted.
std::int32_t EmitCycles(ObjectList& pending, NameSet& emitted, CycleSet& cycles, ObjectList& output,
                        std::int32_t level, ReferenceCache* cache = nullptr);

// Every key of `from` joins `into`; `from` is emptied.
void MergeNames(NameSet& into, NameSet& from);
bool ListHasName(const ObjectList& list, const std::string& name);
std::vector<std::string> SplitNames(const std::string& key, NameSet& names);

} // namespace sorbix
