#pragma once
// The coded-row decoder as it was before its fast form: the reference that the decoder's
// output is compared with, byte for byte. Test-only; keep it unchanged.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "workstation/feed/wire/FieldCodec.h"

namespace olbem::reference {

using Byte = unsigned char;
constexpr unsigned char kText = 0xFF;
constexpr unsigned char kTagged = 0xF0;

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930"
    "31323334353637383940414243444546474849505152535455565758596061"
    "62636465666768697071727374757677787980818283848586878889909192"
    "93949596979899";

// Two digits of v < 100.
inline char* PutTwo(char* p, unsigned v) {
    std::memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
}

// v in decimal ending just before `end`; gives its first digit.
template <class Unsigned> inline char* PutBackwards(char* end, Unsigned v) {
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * v, 2);
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

// v with exactly four digits when it has at most four (the common serial and year).
inline char* PutFour(char* p, unsigned v) {
    if (v >= 10000)
        return nullptr;
    PutTwo(p, v / 100);
    return PutTwo(p + 2, v % 100);
}

// Writes v in decimal with at least `width` digits into p; gives the end.
inline char* PutDigits(char* p, unsigned v, int width) {
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < width)
        tmp[n++] = '0';
    while (n)
        *p++ = tmp[--n];
    return p;
}

constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

// The decimal digits of v (1 for 0): from its bit length, then one comparison.
template <class Unsigned> inline unsigned CountDigits(Unsigned v) {
    std::uint64_t x = static_cast<std::uint64_t>(v) | 1; // 0 has one digit, as 1 has
    auto bits = static_cast<unsigned>(std::bit_width(x));
    unsigned t = (bits * 1233) >> 12; // about bits * log10(2)
    return t + (x >= kPowersOfTen[t]);
}

// The text of a packed number with header h and magnitude m: at most 48 bytes. Written in
// place from the right: a digit buffer read back whole would stall on its small stores.
template <class Unsigned> inline char* WriteNumber(char* w, Byte h, Unsigned m) {
    bool decimals = (h & 0x80) != 0;
    bool negative = decimals && (h & 0x10) != 0;
    unsigned k = negative ? (h >> 2) & 3u : (h >> 2) & 7u;
    if (negative)
        *w++ = '-';
    unsigned nd = CountDigits(m);
    if (decimals && !(negative && k == 0)) {
        // '0's in front until there are more than k digits, then '.' before the last k.
        unsigned total = nd > k ? nd : k + 1;
        char* end = w + total + 1;
        char* q = end;
        unsigned i = 0;
        for (; i + 2 <= k; i += 2) {
            q -= 2;
            std::memcpy(q, kDigitPairs + 2 * (m % 100), 2);
            m /= 100;
        }
        if (i < k) {
            *--q = static_cast<char>('0' + m % 10);
            m /= 10;
        }
        *--q = '.';
        PutBackwards(q, m); // what is left has exactly the whole part's digits
        return end;
    }
    PutBackwards(w + nd, m);
    w += nd;
    if (!decimals) {
        std::memset(w, '0', 8); // k < 8 of them stay
        w += k;
    }
    return w;
}

// Magnitudes above 32 bits take only the header bits of a 4-byte value: rare.
inline char* WriteNumber(char* w, Byte h, std::uint64_t m) {
    return m >> 32 ? WriteNumber<std::uint64_t>(w, h, m)
                   : WriteNumber<std::uint32_t>(w, h, static_cast<std::uint32_t>(m));
}

// The text of a date-time tag (t: its 6 bytes from the tag byte): at most 40 bytes.
// "%d%02d%02d%02d%02d%02d%04d" of year, month, day, hour, minute, second, serial.
inline char* WriteDateTime(char* w, const Byte* t, int baseYear) {
    bool quoted = (t[0] & 0x40) != 0;
    unsigned high = ((t[0] & 3u) << 8) | t[1];
    std::uint32_t v = (std::uint32_t{t[2]} << 24) | (std::uint32_t{t[3]} << 16) |
                      (std::uint32_t{t[4]} << 8) | std::uint32_t{t[5]};
    unsigned serial = high * 16 + (v >> 28);
    if (quoted)
        *w++ = '\'';
    auto year = static_cast<unsigned>(baseYear + static_cast<int>(v & 7u));
    char* q = year >= 1000 ? PutFour(w, year) : nullptr;
    w = q ? q : PutDigits(w, year, 1);
    w = PutTwo(w, (v >> 3) & 15u);
    w = PutTwo(w, (v >> 7) & 31u);
    w = PutTwo(w, (v >> 12) & 15u);
    w = PutTwo(w, (v >> 16) & 63u);
    w = PutTwo(w, (v >> 22) & 63u);
    q = PutFour(w, serial);
    w = q ? q : PutDigits(w, serial, 4);
    if (quoted)
        *w++ = '\'';
    return w;
}

constexpr std::size_t kRowBuffer = 1024;
// Room before each item: its prefix and any value but a text or a symbol.
constexpr std::size_t kItemRoom = 128;

// The row so far into the string; the buffer is empty again.
inline char* Spill(std::string& out, char* buf, char* w) {
    out.append(buf, static_cast<std::size_t>(w - buf));
    return buf;
}

// n bytes of any length, leaving room for two more in the buffer.
inline char* PutBytes(std::string& out, char* buf, char* w, const char* bytes, std::size_t n) {
    if (n + 2 <= kRowBuffer - static_cast<std::size_t>(w - buf)) {
        std::memcpy(w, bytes, n);
        return w + n;
    }
    w = Spill(out, buf, w);
    out.append(bytes, n);
    return w;
}

// FieldCodec::Decode with the codec's two maps passed in.
inline int Decode(const FieldCode* codes, const SymbolCode* symbols, std::string_view record,
                  std::string& out) {
    out.clear();
    if (record.empty())
        return 0;
    if (record.size() == 1) {
        out.assign(1, record[0]);
        return 1;
    }
    auto count = static_cast<signed char>(record[0]);
    if (count <= 0)
        return 0;
    const int baseYear = FieldCodec::GetBaseYear();
    // Written through a local pointer into a local buffer, handed over once per row: no
    // store through the string's own fields on the way.
    char buf[kRowBuffer];
    char* w = buf;
    const Byte* p = reinterpret_cast<const Byte*>(record.data()) + 1;
    const Byte* const end = reinterpret_cast<const Byte*>(record.data()) + record.size();
    int result = count;
    for (int i = 0; i < count; ++i) {
        if (kRowBuffer - static_cast<std::size_t>(w - buf) < kItemRoom)
            w = Spill(out, buf, w);
        if (p == end) {
            result = -1;
            break;
        }
        Byte c = *p++;
        if (c != kText) {
            if (codes) {
                // The whole 16-byte slot is copied; only "<field>=" is kept.
                std::size_t length;
                const char* prefix = codes->Prefix(c, &length);
                std::memcpy(w, prefix, 16);
                w += length;
            } else {
                w = std::to_chars(w, w + 24, -2).ptr;
                *w++ = '=';
            }
            if (p == end) {
                result = -1;
                break;
            }
            if (*p != kText) {
                if (*p != kTagged) {
                    Byte h = *p++;
                    unsigned n = ((h >> 5) & 3u) + 1;
                    if (static_cast<std::size_t>(end - p) < n) {
                        result = -1;
                        break;
                    }
                    std::uint64_t m = 0;
                    if (end - p >= 4) {
                        // Four bytes at once, little-endian; those beyond the value masked.
                        m = std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 |
                            std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24;
                        m &= 0xFFFFFFFFull >> (32 - 8 * n);
                    } else {
                        for (unsigned b = 0; b < n; ++b)
                            m |= static_cast<std::uint64_t>(p[b]) << (8 * b);
                    }
                    p += n;
                    m |= static_cast<std::uint64_t>(h & 3u) << (8 * n);
                    w = WriteNumber(w, h, m);
                } else if (++p == end) {
                    result = -1;
                    break;
                } else if (*p & 0x80) {
                    if (end - p < 6) {
                        result = -1;
                        break;
                    }
                    w = WriteDateTime(w, p, baseYear);
                    p += 6;
                } else if (*p & 0x20) {
                    if (end - p < 3) {
                        result = -1;
                        break;
                    }
                    bool quoted = (*p & 0x40) != 0;
                    std::string_view code(reinterpret_cast<const char*>(p + 1), 2);
                    p += 3;
                    if (quoted)
                        *w++ = '\'';
                    if (symbols)
                        if (const std::string* symbol = symbols->SymbolOf(code))
                            w = PutBytes(out, buf, w, symbol->data(), symbol->size());
                    if (quoted)
                        *w++ = '\'';
                } else {
                    result = -1; // no such tag
                    break;
                }
                *w++ = ';';
                continue;
            }
            ++p; // an unpacked value: its text follows
        }
        // Up to ';', which is written too.
        const void* semi = std::memchr(p, ';', static_cast<std::size_t>(end - p));
        const Byte* stop = semi ? static_cast<const Byte*>(semi) : end;
        w = PutBytes(out, buf, w, reinterpret_cast<const char*>(p),
                     static_cast<std::size_t>(stop - p));
        if (!semi) {
            result = -1;
            break;
        }
        p = stop + 1;
        *w++ = ';';
    }
    Spill(out, buf, w);
    return result;
}

} // namespace olbem::reference
