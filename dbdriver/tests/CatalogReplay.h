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

} // namespace sorbix
