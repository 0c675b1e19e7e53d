#pragma once

#include <initializer_list>
#include <string>

#include "recordsets/database/MemTable.h"

namespace olbem::test {

// One column of a fixture table: its name and type (0 text, 1 number).
struct FixtureColumn {
    const char* name;
    int type;
};

// Names the table and gives it the columns coded 0, 1, ... in the order listed; the caller
// registers it when its rows or its watchers are ready.
inline void AddColumns(kelmora::MemTable& table, const std::string& name,
                       std::initializer_list<FixtureColumn> columns) {
    table.name = name;
    int code = 0;
    for (const FixtureColumn& c : columns)
        table.AddColumn(code++, c.name, c.type);
}

// Writes a row of values in column order; the first value is the key.
inline int WriteRow(kelmora::MemTable& table, std::initializer_list<std::string> values) {
    std::string update;
    int code = 0;
    for (const std::string& v : values)
        update += std::to_string(code++) + "=" + v + ";";
    return table.WriteRec(*values.begin(), update);
}

} // namespace olbem::test
