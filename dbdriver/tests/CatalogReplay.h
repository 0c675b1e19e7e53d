#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dbdriver/OObj.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/ScriptOrder.h"

namespace sorbix {

// The objects a fetch of `what` reads, in script order: each by name as `show` gives it, its
// create script appended to `script`.
template <class Show>
std::vector<std::pair<std::string, std::string>>
CatalogInScriptOrder(DDb& db, std::int32_t what, std::string& script, Show&& show) {
    ObjectList list, ordered;
    std::int32_t count = -1;
    EXPECT_EQ(db.Fetch(list, count, what, nullptr), 1);
    OrderForScript(list, ordered);
    std::vector<std::pair<std::string, std::string>> shown;
    for (OObj* object : ordered) {
        shown.emplace_back(object->name, show(*object));
        object->ScriptCreate(script, 0);
    }
    DeleteAllObjects(list);
    return shown;
}

// Each statement of a create script run in turn, every one expected to succeed and the
// script to end on a statement's end; how many ran.
inline std::size_t RunScript(DDb& db, const std::string& script) {
    std::size_t start = 0, statements = 0;
    const std::string end = "\r\n/\r\n";
    for (std::size_t at; (at = script.find(end, start)) != std::string::npos;
         start = at + end.size()) {
        const std::string statement = script.substr(start, at - start);
        std::string error;
        std::int32_t code = 0;
        EXPECT_EQ(db.Execute(statement), 1) << statement << "\n"
                                            << (db.GetErrorStr(error, code), error);
        ++statements;
    }
    EXPECT_EQ(start, script.size());
    return statements;
}

// The catalog read after a replay, object for object as it was read before.
inline void ExpectSameCatalog(const std::vector<std::pair<std::string, std::string>>& before,
                              const std::vector<std::pair<std::string, std::string>>& after) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_EQ(after[i].second, before[i].second);
    }
}

} // namespace sorbix
