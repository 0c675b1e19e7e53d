#include "dbdriver/ScriptOrder.h"

#include <unordered_map>

#include "platform/core/Text.h"

namespace sorbix {

ObjectPos InsertSorted(ObjectList& list, OObj* object, std::int32_t& isNew) {
    isNew = 1;
    const std::string key = platform::AsciiUpper(object->name);
    for (auto it = list.begin(); it != list.end(); ++it) {
        OObj* member = *it;
        if (member->type > object->type)
            return list.insert(it, object);
        if (member->type < object->type)
            continue;
        const int order = platform::AsciiUpper(member->name).compare(key);
        if (order > 0)
            return list.insert(it, object);
        if (order == 0) {
            isNew = 0;
            return member->IsEqual(object) ? it : list.end();
        }
    }
    return list.insert(list.end(), object);
}

std::int32_t OrderForScript(ObjectList& input, ObjectList& output) {
    std::int32_t group = -1;
    for (auto it = input.begin(); it != input.end();) {
        OObj* member = *it;
        if (member->type != group) {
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
    return 1;
}

void MergeNames(NameSet& into, NameSet& from) {
    into.merge(from);
    from.clear();
}

bool ListHasName(const ObjectList& list, const std::string& name) {
    for (const OObj* member : list)
        if (member->name == name)
            return true;
    return false;
}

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
        if (constraint->GetReferencedTable(table, owner, otherOwner) && !otherOwner)
            names.insert(table);
    }
}

namespace {

using TableMap = std::unordered_map<std::string, OObj*>;

void RecordCycle(const std::vector<std::string>& path, std::size_t start, CycleSet& cycles) {
    std::size_t smallest = start;
    for (std::size_t i = start + 1; i < path.size(); ++i)
        if (path[i] < path[smallest])
            smallest = i;
    std::string key;
    const std::size_t length = path.size() - start;
    for (std::size_t k = 0; k < length; ++k) {
        std::size_t i = start + (smallest - start + k) % length;
        if (k)
            key += '|';
        key += path[i];
    }
    cycles[key] = true;
}

bool CheckCycle(const std::string& name, const std::vector<std::string>& path, CycleSet& cycles) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == name) {
            RecordCycle(path, i, cycles);
            return true;
        }
    }
    return false;
}

struct Walk {
    const TableMap& tables;
    CycleSet& cycles;
    std::vector<std::string> path;
    int calls = 0;

    void References(const std::string& name) {
        if (++calls > kMaxWalkCalls)
            return;
        if (CheckCycle(name, path, cycles))
            return;
        auto found = tables.find(name);
        if (found == tables.end())
            return;
        NameSet referenced;
        found->second->CollectReferencedTables(referenced);
        if (referenced.empty())
            return;
        path.push_back(name);
        for (const std::string& next : referenced) {
            if (calls > kMaxWalkCalls)
                break;
            if (tables.count(next))
                References(next);
        }
        path.pop_back();
    }
};

bool CycleHasOutsideReference(const std::vector<std::string>& names, ObjectList& pending,
                              const NameSet& emitted, const NameSet& cycleNames) {
    NameSet collected;
    for (const std::string& name : names) {
        ObjectPos pos;
        OObj* table = FindByName(pending, name, pos);
        if (!table)
            continue;
        table->CollectReferencedTables(collected);
        for (const std::string& referenced : collected)
            if (!emitted.count(referenced) && !cycleNames.count(referenced))
                return true;
    }
    return false;
}

std::int32_t MoveCycle(const std::vector<std::string>& names, NameSet& emitted, ObjectList& pending,
                       ObjectList& output, std::int32_t level) {
    for (const std::string& name : names) {
        ObjectPos pos;
        OObj* table = FindByName(pending, name, pos);
        if (!table)
            continue;
        pending.erase(pos);
        table->Level = level;
        output.push_back(table);
        emitted.insert(name);
    }
    return static_cast<std::int32_t>(names.size());
}

// One pass over the pending tables; answers how many moved. Names join `emitted` after it.
int PendingPass(ObjectList& pending, NameSet& emitted, ObjectList& output, std::int32_t level,
                bool relaxed) {
    NameSet noted;
    int moved = 0;
    for (auto it = pending.begin(); it != pending.end();) {
        OObj* table = *it;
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
    MergeNames(emitted, noted);
    return moved;
}

} // namespace

std::vector<std::string> SplitNames(const std::string& key, NameSet& names) {
    std::vector<std::string> list;
    std::size_t from = 0;
    for (;;) {
        std::size_t bar = key.find('|', from);
        list.push_back(key.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        names.insert(list.back());
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    return list;
}

std::int32_t FindCycles(const ObjectList& pending, CycleSet& cycles) {
    cycles.clear();
    TableMap tables;
    for (OObj* table : pending)
        tables.emplace(table->name, table);
    Walk walk{tables, cycles, {}, 0};
    for (OObj* table : pending) {
        if (walk.calls > kMaxWalkCalls)
            break;
        walk.References(table->name);
        walk.path.clear();
    }
    return cycles.empty() ? 0 : 1;
}

std::int32_t EmitCycles(ObjectList& pending, NameSet& emitted, CycleSet& cycles, ObjectList& output,
                        std::int32_t level) {
    std::int32_t answer = 0;
    while (!cycles.empty()) {
        std::int32_t sweep = 0;
        for (auto it = cycles.begin(); it != cycles.end();) {
            NameSet cycleNames;
            std::vector<std::string> names = SplitNames(it->first, cycleNames);
            if (CycleHasOutsideReference(names, pending, emitted, cycleNames)) {
                ++it;
                continue;
            }
            sweep += MoveCycle(names, emitted, pending, output, level);
            it = cycles.erase(it);
        }
        if (!sweep)
            break;
        answer += sweep;
    }
    return answer;
}

std::int32_t OrderTableGroup(OObj& table, ObjectList& input, ObjectPos pos, ObjectList& output,
                             ObjectPos& next) {
    const std::int32_t groupType = table.type;
    ObjectList pending;
    NameSet emitted, noted;
    auto it = pos;
    for (; it != input.end() && (*it)->type == groupType; ++it) {
        OObj* member = *it;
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
    while (!pending.empty()) {
        if (PendingPass(pending, emitted, output, level, false)) {
            ++level;
            continue;
        }
        CycleSet cycles;
        if (FindCycles(pending, cycles) && EmitCycles(pending, emitted, cycles, output, level)) {
            ++level;
            continue;
        }
        break;
    }
    while (!pending.empty()) {
        if (PendingPass(pending, emitted, output, level, true)) {
            ++level;
            continue;
        }
        for (OObj* rest : pending) {
            rest->Level = level;
            output.push_back(rest);
        }
        pending.clear();
    }
    return 1;
}

std::int32_t OrderTextGroup(OObj& first, ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) {
    auto it = pos;
    for (; it != input.end() && (*it)->type == first.type; ++it)
        output.push_back(*it);
    next = it;
    return 1;
}

} // namespace sorbix
