#pragma once

#include <cstdint>
#include <vector>

// The row archive of table T (a = 1, b = 'x') opened as an Access-type database: the same bytes
// whatever engine holds the table.
inline const std::vector<std::uint8_t>& TableTBytes() {
    // clang-format off
    static const std::vector<std::uint8_t> bytes = {
        0x02, 0x00, 0x00, 0x00,                              // column count
        0x01, 'T',                                           // table name as asked
        0x00,                                                // spare text
        0x0C, 'A', 'c', 'c', 'e', 's', 's', ' ', 'O', 'l', 'e', 'd', 'b', // source type text
        0x02, 0x00, 0x01, 'a', 0x01, 'b',                    // column names
        0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // kinds: number, other
        0x02, 0x00, 0x01, '1', 0x01, 'x',                    // the row
        0x00, 0x00,                                          // end of rows
    };
    // clang-format on
    return bytes;
}
