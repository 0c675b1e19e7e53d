#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Pieces of a record written by hand, as the archive lays them out: little-endian numbers and
// short strings with a length byte.
namespace qebtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Word(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

inline Bytes Long(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

inline Bytes Double(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Bytes out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return out;
}

inline Bytes Str(const std::string& s) {
    Bytes out{static_cast<std::uint8_t>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A new class tag: 0xFFFF, schema 0, the name's length and the name.
inline Bytes NewClass(const std::string& name) {
    Bytes out = Word(0xFFFF);
    for (auto part : {Word(0), Word(static_cast<std::uint16_t>(name.size()))})
        out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace qebtest
