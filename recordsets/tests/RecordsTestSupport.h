#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "recordsets/records/WRset.h"

namespace kelmora::testing {

// A set that others read through lookup columns: its columns (name, type) coded 1, 2, ... in
// order, registered as name, holding rows (key, update). The test unregisters it.
inline void RegisterSet(WRset& set, const std::string& name,
                        std::initializer_list<std::pair<const char*, int>> columns,
                        std::initializer_list<std::pair<const char*, const char*>> rows = {}) {
    int code = 0;
    for (const auto& [column, type] : columns)
        set.AddColumn(++code, column, type);
    WRset::Register(&set, name);
    for (const auto& [key, update] : rows)
        set.Insert(key, update);
}

} // namespace kelmora::testing
