#pragma once
// A second decoder of coded rows, written from the format's description alone and kept
// plain (one byte at a time, appends and printf): the fast decoder is compared with it byte
// for byte, so it must share nothing with that decoder, not even its tables, or a fault in
// both would pass. Test-only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "workstation/feed/wire/FieldCodec.h"

namespace olbem::reference {

// The text of a packed number: header h, magnitude m.
inline std::string NumberText(unsigned h, std::uint64_t m) {
    const bool decimals = (h & 0x80) != 0;
    const bool negative = decimals && (h & 0x10) != 0;
    const unsigned k = negative ? (h >> 2) & 3 : (h >> 2) & 7;
    std::string digits = std::to_string(m);
    std::string text = negative ? "-" : "";
    if (!decimals || (negative && k == 0))
        return text + digits + std::string(decimals ? 0 : k, '0');
    while (digits.size() <= k)
        digits.insert(digits.begin(), '0');
    return text + digits.substr(0, digits.size() - k) + "." + digits.substr(digits.size() - k);
}

// The text of a packed date-time; t holds the type byte and the five bytes after it.
inline std::string DateTimeText(const unsigned char* t, int baseYear) {
    std::uint32_t w = 0;
    for (int i = 2; i < 6; ++i)
        w = w << 8 | t[i];
    const unsigned serial = ((t[0] & 3u) << 8 | t[1]) * 16 + (w >> 28);
    char text[96];
    std::snprintf(text, sizeof text, "%d%02u%02u%02u%02u%02u%04u",
                  baseYear + static_cast<int>(w & 7), (w >> 3) & 15, (w >> 7) & 31, (w >> 12) & 15,
                  (w >> 16) & 63, (w >> 22) & 63, serial);
    const bool quoted = (t[0] & 0x40) != 0;
    return quoted ? "'" + std::string(text) + "'" : std::string(text);
}

// Gives what FieldCodec::Decode gives: N, 0, 1 for a one-byte record, -1 when damaged (`out`
// then holds what was read).
inline int Decode(const FieldCode* codes, const SymbolCode* symbols, std::string_view record,
                  std::string& out) {
    out.clear();
    if (record.empty())
        return 0;
    if (record.size() == 1) {
        out = std::string(record);
        return 1;
    }
    const int count = static_cast<signed char>(record[0]);
    std::size_t at = 1;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(record[i]); };
    auto left = [&] { return record.size() - at; };
    // The bytes from `at` up to and including the next ';'; false when there is none.
    auto copyToSemicolon = [&] {
        const std::size_t semi = record.find(';', at);
        const std::size_t stop = semi == std::string_view::npos ? record.size() : semi + 1;
        out.append(record.substr(at, stop - at));
        at = stop;
        return semi != std::string_view::npos;
    };
    for (int i = 0; i < count; ++i) {
        if (left() == 0)
            return -1;
        const unsigned code = byte(at++);
        if (code == 0xFF) {
            if (!copyToSemicolon())
                return -1;
            continue;
        }
        out += std::to_string(codes ? codes->FieldOf(static_cast<int>(code)) : -2) + "=";
        if (left() == 0)
            return -1;
        const unsigned first = byte(at);
        if (first == 0xFF) {
            ++at;
            if (!copyToSemicolon())
                return -1;
            continue;
        }
        if (first == 0xF0) {
            ++at;
            if (left() == 0)
                return -1;
            const unsigned type = byte(at);
            if (type & 0x80) {
                if (left() < 6)
                    return -1;
                unsigned char t[6];
                for (int b = 0; b < 6; ++b)
                    t[b] = byte(at + static_cast<std::size_t>(b));
                out += DateTimeText(t, FieldCodec::GetBaseYear());
                at += 6;
            } else if (type & 0x20) {
                if (left() < 3)
                    return -1;
                const std::string quote = (type & 0x40) ? "'" : "";
                const std::string* symbol =
                    symbols ? symbols->SymbolOf(record.substr(at + 1, 2)) : nullptr;
                out += quote + (symbol ? *symbol : std::string()) + quote;
                at += 3;
            } else {
                return -1;
            }
        } else {
            ++at;
            const unsigned n = ((first >> 5) & 3) + 1;
            if (left() < n)
                return -1;
            std::uint64_t m = 0;
            for (unsigned b = 0; b < n; ++b)
                m += std::uint64_t{byte(at + b)} << (8 * b);
            m += std::uint64_t{first & 3} << (8 * n);
            at += n;
            out += NumberText(first, m);
        }
        out += ';';
    }
    return count > 0 ? count : 0;
}

} // namespace olbem::reference
