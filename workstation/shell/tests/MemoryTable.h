#pragma once

#include <string>
#include <vector>

#include "recordsets/database/MemTable.h"

namespace olbem::test {

// A memory table registered under its name while it lives: the columns from 0 on, those from
// `numberFrom` numeric, each row keyed by its first value.
struct MemoryTable {
    MemoryTable(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows, int numberFrom = 99) {
        t.name = name;
        for (std::size_t i = 0; i < columns.size(); ++i)
            t.AddColumn(int(i), columns[i], int(i) >= numberFrom ? 1 : 0);
        t.Register();
        for (const auto& row : rows) {
            std::string update;
            for (std::size_t i = 0; i < row.size(); ++i)
                update += std::to_string(i) + "=" + row[i] + ";";
            t.WriteRec(row[0], update);
        }
    }
    kelmora::MemTable t;
};

} // namespace olbem::test
