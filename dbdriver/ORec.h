#pragma once

// The table row archive: a header describing the columns, then every row as a text array.
// Layout (class-library archive encoding, little-endian):
//   int32 column count | text table name | text "" (spare) | text source type text
//   | count, one text per column name | count, the int32 value kinds (2 number, 12 date,
//   1 other) as raw bytes | per row: count (= column count), one text per value | count 0.
// NULL and empty values are one text: there is no null mark.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

namespace sorbix {

class DRset;

class ORec : public platform::Serializable {
    QEB_DECLARE_SERIAL(ORec)
public:
    // The current row's values (what the object's own archive holds).
    std::vector<std::string> values;
    std::int32_t columnCount = 0;
    std::vector<std::string> columnNames;
    std::vector<std::int32_t> columnTypes;
    std::string tableName; // set by the caller before writing
    std::string spare;     // always empty
    std::string sourceTypeText;
    std::string columnListText;
    std::string openBracket, closeBracket;

    void Serialize(platform::Archive& ar) override;

    std::int32_t ReadColumns(DRset& rs);
    std::string GetColumnName(std::int32_t index) const;
    // "(" + the bracketed names joined by "," + ")"; empty for no columns.
    std::string GetColumnListText() const;
    // The header and every row from the set's current one; the number of rows. The set must be
    // open; the loop ends at the set's end or when it cannot move on. Archive errors propagate.
    std::int32_t WriteRows(platform::Archive& ar, DRset& rs);
};

} // namespace sorbix
