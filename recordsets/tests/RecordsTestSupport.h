#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "recordsets/records/WRset.h"

namespace kelmora::testing {

// Columns (name, type) of set, coded 1, 2, ... in order.
inline void AddColumns(WRset& set, std::initializer_list<std::pair<const char*, int>> columns) {
    int code = 0;
    for (const auto& [column, type] : columns)
        set.AddColumn(++code, column, type);
}

// A set that others read through lookup columns: its columns as AddColumns makes them,
// registered as name, holding rows (key, update). The test unregisters it.
inline void RegisterSet(WRset& set, const std::string& name,
                        std::initializer_list<std::pair<const char*, int>> columns,
                        std::initializer_list<std::pair<const char*, const char*>> rows = {}) {
    AddColumns(set, columns);
    WRset::Register(&set, name);
    for (const auto& [key, update] : rows)
        set.Insert(key, update);
}

} // namespace kelmora::testing
