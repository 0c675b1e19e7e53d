#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Text.h"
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

// A string as the archive writes a short one: a length byte, then the characters.
inline Bytes Str(const std::string& s) {
    Bytes out(s.size() + 1);
    out[0] = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i + 1] = static_cast<std::uint8_t>(s[i]);
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace olbem::test
