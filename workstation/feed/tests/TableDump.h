#pragma once

// A table as text for golden comparisons: one line per row, sorted by key, "key|" then every
// stored column (lookup and formula columns left out) as "NAME=value;" in column order.
#include <algorithm>
#include <string>
#include <vector>

#include "recordsets/records/WRset.h"

namespace feedtest {

inline std::string DumpTable(const kelmora::WRset& set) {
    std::vector<std::string> lines;
    kelmora::Position pos = set.GetStartPosition();
    while (kelmora::WRecord* r = set.GetNextRecord(pos)) {
        std::string line = r->GetKey() + "|";
        for (int i = 0; i < set.GetColumnCount(); ++i) {
            const kelmora::ColDef* c = set.GetColumnDef(i);
            if (!c || c->code < 0 || c->code >= 20000)
                continue;
            std::string v;
            set.GetData(r, i, v);
            if (!v.empty())
                line += c->name + "=" + v + ";";
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

} // namespace feedtest
