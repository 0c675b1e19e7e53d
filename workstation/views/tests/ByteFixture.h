#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/core/tests/ArchiveBytes.h"
#include "workstation/toolkit/tests/Fixture.h" // Bytes, ReadAll, WriteAll

namespace olbem::test {

// The bytes of a hex text; anything but hex digits (spaces between fields) is passed over.
inline Bytes Hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        const int v = platform::HexDigitValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// Short strings as the archive writes them, and records joined from their pieces.
using qebtest::Join;
using qebtest::Str;

} // namespace olbem::test
