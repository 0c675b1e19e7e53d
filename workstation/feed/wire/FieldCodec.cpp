#include "workstation/feed/wire/FieldCodec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {

constexpr unsigned char kText = 0xFF;   // an uncoded item or unpacked value, up to ';'
constexpr unsigned char kTagged = 0xF0; // a date-time or symbol follows
constexpr int kMaxItems = 127;
constexpr int kSymbolField = 101;
constexpr int kTradeTimeField = 117;

std::atomic<int> g_baseYear{2015};

using Byte = unsigned char;

struct Reader {
    const Byte* p;
    const Byte* end;
    std::size_t Left() const { return static_cast<std::size_t>(end - p); }
};

// Collects small pieces of output and hands them to the string in large ones.
class Sink {
public:
    explicit Sink(std::string& s) : m_s(s) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { Flush(); }
    void push_back(char c) {
        if (m_n == kSize)
            Flush();
        m_buf[m_n++] = c;
    }
    void append(const char* p, std::size_t n) {
        if (n > kSize - m_n) {
            Flush();
            if (n > kSize) {
                m_s.append(p, n);
                return;
            }
        }
        std::memcpy(m_buf + m_n, p, n);
        m_n += n;
    }
    void append(std::string_view v) { append(v.data(), v.size()); }
    void append(std::size_t n, char c) {
        for (std::size_t i = 0; i < n; ++i)
            push_back(c);
    }
    // Room for n <= kSize bytes written in place, then Commit with the end written.
    char* Reserve(std::size_t n) {
        if (n > kSize - m_n)
            Flush();
        return m_buf + m_n;
    }
    void Commit(char* end) { m_n = static_cast<std::size_t>(end - m_buf); }
    void Flush() {
        m_s.append(m_buf, m_n);
        m_n = 0;
    }

private:
    // A whole row of the feed fits: one copy into the string per row.
    static constexpr std::size_t kSize = 1024;
    char m_buf[kSize];
    std::size_t m_n = 0;
    std::string& m_s;
};

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                               "31323334353637383940414243444546474849505152535455565758596061"
                               "62636465666768697071727374757677787980818283848586878889909192"
                               "93949596979899";

// Two digits of v < 100.
char* PutTwo(char* p, unsigned v) {
    std::memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
}

// v in decimal ending just before `end`; gives its first digit.
template <class Unsigned> char* PutBackwards(char* end, Unsigned v) {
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
char* PutFour(char* p, unsigned v) {
    if (v >= 10000)
        return nullptr;
    PutTwo(p, v / 100);
    return PutTwo(p + 2, v % 100);
}

// Writes v in decimal with at least `width` digits into p; gives the end.
char* PutDigits(char* p, unsigned v, int width) {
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

// Appends the bytes up to the next ';' (included when `withSemicolon`). False when the record
// ends first: what was there is appended.
bool CopyText(Reader& r, Sink& out, bool withSemicolon) {
    const Byte* start = r.p;
    const void* semi = std::memchr(r.p, ';', r.Left());
    r.p = semi ? static_cast<const Byte*>(semi) : r.end;
    out.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(r.p - start));
    if (r.p == r.end)
        return false;
    ++r.p;
    if (withSemicolon)
        out.push_back(';');
    return true;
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
template <class Unsigned> unsigned CountDigits(Unsigned v) {
    std::uint64_t x = static_cast<std::uint64_t>(v) | 1; // 0 has one digit, as 1 has
    auto bits = static_cast<unsigned>(std::bit_width(x));
    unsigned t = (bits * 1233) >> 12; // about bits * log10(2)
    return t + (x >= kPowersOfTen[t]);
}

// The text of a packed number with header h and magnitude m: at most 48 bytes. Written in
// place from the right: a digit buffer read back whole would stall on its small stores.
template <class Unsigned> char* WriteNumber(char* w, Byte h, Unsigned m) {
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

bool DecodeNumber(Reader& r, Sink& out) {
    if (r.Left() < 1)
        return false;
    Byte h = *r.p++;
    unsigned n = ((h >> 5) & 3u) + 1;
    if (r.Left() < n) {
        r.p = r.end;
        return false;
    }
    std::uint64_t m = 0;
    for (unsigned i = 0; i < n; ++i)
        m |= static_cast<std::uint64_t>(r.p[i]) << (8 * i);
    r.p += n;
    m |= static_cast<std::uint64_t>(h & 3u) << (8 * n);
    out.Commit(WriteNumber(out.Reserve(48), h, m));
    return true;
}

// After 0xF0.
bool DecodeTagged(Reader& r, Sink& out, const SymbolCode* symbols, int baseYear) {
    if (r.Left() < 1)
        return false;
    Byte t = *r.p;
    bool quoted = (t & 0x40) != 0;
    if (t & 0x80) {
        if (r.Left() < 6) {
            r.p = r.end;
            return false;
        }
        out.Commit(WriteDateTime(out.Reserve(40), r.p, baseYear));
        r.p += 6;
        return true;
    }
    if (t & 0x20) {
        if (r.Left() < 3) {
            r.p = r.end;
            return false;
        }
        std::string_view code(reinterpret_cast<const char*>(r.p + 1), 2);
        r.p += 3;
        if (quoted)
            out.push_back('\'');
        if (symbols)
            if (const std::string* symbol = symbols->SymbolOf(code))
                for (char c : *symbol)
                    out.push_back(c == ';' ? '^' : c); // a ';' of a value travels as '^'
        if (quoted)
            out.push_back('\'');
        return true;
    }
    return false; // no such tag
}

bool DecodeValue(Reader& r, Sink& out, const SymbolCode* symbols, int baseYear) {
    if (r.Left() < 1)
        return false;
    if (*r.p == kTagged) {
        ++r.p;
        return DecodeTagged(r, out, symbols, baseYear);
    }
    return DecodeNumber(r, out);
}

bool DecodeShortDate(Reader& r, Sink& out, int baseYear) {
    if (r.Left() < 3) {
        r.p = r.end;
        return false;
    }
    std::uint32_t s = (std::uint32_t{r.p[0]} << 16) | (std::uint32_t{r.p[1]} << 8) | r.p[2];
    r.p += 3;
    // "yyyy-mm-dd", then " hh:mm" unless the date-only bit is set.
    char* p = out.Reserve(40);
    p = PutDigits(p, static_cast<unsigned>(static_cast<int>(s & 7u) + baseYear), 1);
    *p++ = '-';
    p = PutTwo(p, (s >> 3) & 15u);
    *p++ = '-';
    p = PutTwo(p, (s >> 7) & 31u);
    if (!(s & 0x800000u)) {
        *p++ = ' ';
        p = PutTwo(p, (s >> 12) & 15u);
        *p++ = ':';
        p = PutTwo(p, (s >> 16) & 63u);
    }
    out.Commit(p);
    return true;
}

unsigned ReadDigits(std::string_view s) {
    unsigned v = 0;
    for (char c : s)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// A strict decimal field number (optional '-', digits).
bool ParseField(std::string_view s, int& field) {
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), field);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

void AppendTextItem(std::string& out, std::string_view text) {
    out.push_back(static_cast<char>(kText));
    out.append(text);
    out.push_back(';');
}

} // namespace

FieldCode::FieldCode() {
    ClearTable();
}

void FieldCode::ClearTable() {
    m_fields.fill(-1);
    m_codes.clear();
    for (int c = 0; c < 256; ++c)
        SetPrefix(c);
}

void FieldCode::SetPrefix(int code) {
    auto& p = m_prefixes[static_cast<std::size_t>(code)];
    char* end =
        std::to_chars(p.data(), p.data() + 12, m_fields[static_cast<std::size_t>(code)]).ptr;
    *end++ = '=';
    p[15] = static_cast<char>(end - p.data());
}

int FieldCode::Lookup(int field) const {
    auto it = m_codes.find(field);
    return it == m_codes.end() ? -1 : it->second;
}

bool FieldCode::Add(int field, int code) {
    if (code < 0 || code > 254)
        return false;
    auto old = m_codes.find(field);
    if (old != m_codes.end()) {
        m_fields[static_cast<std::size_t>(old->second)] = -1;
        SetPrefix(old->second);
    }
    int oldField = m_fields[static_cast<std::size_t>(code)];
    if (oldField != -1)
        m_codes.erase(oldField);
    m_codes[field] = code;
    m_fields[static_cast<std::size_t>(code)] = field;
    SetPrefix(code);
    return true;
}

int ApplyFieldDefinition(FieldCode& codes, std::string_view payload) {
    std::size_t bar = payload.find('|');
    if (bar == 0)
        return 0;
    if (bar == std::string_view::npos) {
        std::size_t used = 0;
        int year = platform::ReadLong(payload, &used);
        if (used > 0 && platform::TrimBlanks(payload.substr(used)).empty())
            FieldCodec::SetBaseYear(year);
        return 0;
    }
    int first = platform::ReadLong(payload.substr(0, bar));
    std::string_view list = payload.substr(bar + 1);
    int entered = 0;
    for (int i = 0;; ++i) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        std::size_t used = 0;
        int field = platform::ReadLong(item, &used);
        long long code = static_cast<long long>(first) + i;
        if (used > 0 && code >= 0 && code <= 254 && codes.Add(field, static_cast<int>(code)))
            ++entered;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return entered;
}

void SymbolCode::Free::operator()(const std::string** p) const {
    std::free(static_cast<void*>(p));
}

SymbolCode::SymbolCode(const SymbolCode& other) {
    *this = other;
}

SymbolCode& SymbolCode::operator=(const SymbolCode& other) {
    if (this == &other)
        return *this;
    Clear();
    m_codeBySymbol = other.m_codeBySymbol;
    for (const auto& [code, symbol] : other.m_symbolByCode)
        Index(m_symbolByCode.emplace(code, symbol).first);
    return *this;
}

bool SymbolCode::Add(const std::string& symbol, const std::string& code) {
    m_codeBySymbol[symbol] = code;
    Index(m_symbolByCode.insert_or_assign(code, symbol).first);
    return true;
}

void SymbolCode::Index(std::map<std::string, std::string, std::less<>>::iterator entry) {
    const std::string& code = entry->first;
    if (code.size() != 2)
        return;
    auto slot = [](const std::string& c) {
        return static_cast<std::size_t>(static_cast<unsigned char>(c[0]) << 8 |
                                        static_cast<unsigned char>(c[1]));
    };
    if (!m_twoByte) {
        // Zeroed pages, touched only where codes land. Without the table the map answers.
        m_twoByte.reset(static_cast<const std::string**>(std::calloc(65536, sizeof(void*))));
        if (!m_twoByte)
            return;
        for (const auto& [c, symbol] : m_symbolByCode)
            if (c.size() == 2)
                m_twoByte[slot(c)] = &symbol;
    }
    m_twoByte[slot(code)] = &entry->second;
}

const std::string* SymbolCode::CodeOf(std::string_view symbol) const {
    auto it = m_codeBySymbol.find(symbol);
    return it == m_codeBySymbol.end() ? nullptr : &it->second;
}

const std::string* SymbolCode::SymbolOfLong(std::string_view code) const {
    auto it = m_symbolByCode.find(code);
    return it == m_symbolByCode.end() ? nullptr : &it->second;
}

void SymbolCode::Clear() {
    m_codeBySymbol.clear();
    m_symbolByCode.clear();
    m_twoByte.reset();
}

int FieldCodec::GetBaseYear() {
    return g_baseYear.load(std::memory_order_relaxed);
}

void FieldCodec::SetBaseYear(int year) {
    if (year >= 2015)
        g_baseYear.store(year, std::memory_order_relaxed);
}

namespace {

// Room for each item: its prefix and any value but a text or a symbol, with the bytes that
// whole-word stores write past the value.
constexpr std::size_t kItemRoom = 128;
// Texts and symbols spill the buffer once it is filled this far; the rest has room for every
// item a record can hold, so packed items never check.
constexpr std::size_t kLoose = 1024;
constexpr std::size_t kRowBuffer = kLoose + (kMaxItems + 1) * kItemRoom;
// Records at least this long are read in place.
constexpr std::size_t kWordBytes = 16;
// An item that starts this far before the end has its code, header and the word of its
// packed number within the record.
constexpr std::ptrdiff_t kNumberReach = 10;

// The row so far into the string; the buffer is empty again.
char* Spill(std::string& out, char* buf, char* w) {
    out.append(buf, static_cast<std::size_t>(w - buf));
    return buf;
}

// n bytes of any length, leaving room for two more in the buffer.
char* PutBytes(std::string& out, char* buf, char* w, const char* bytes, std::size_t n) {
    if (n + 2 <= kRowBuffer - static_cast<std::size_t>(w - buf)) {
        std::memcpy(w, bytes, n);
        return w + n;
    }
    w = Spill(out, buf, w);
    out.append(bytes, n);
    return w;
}

// Words whose lowest byte is the first in memory, whatever the machine's order.
inline std::uint64_t LoadLow(const Byte* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

inline void StoreLow(char* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// The word at q, or the bytes from q to the end when fewer than eight are left (q < end, and
// the eight bytes before the end are readable).
inline std::uint64_t LoadBefore(const Byte* q, const Byte* end) {
    if (end - q >= 8)
        return LoadLow(q);
    return LoadLow(end - 8) >> (8 * (q + 8 - end));
}

constexpr std::uint64_t kZeroChars = 0x3030303030303030ull;

// Four values below 100 in 16-bit lanes: their eight digits (0..9, not yet characters), the
// lowest lane first. The products stay inside their lanes.
inline std::uint64_t LaneDigits(std::uint64_t x) {
    std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
    return tens | (x - tens * 10) << 8;
}

// The four digits of 0..9999 (0..9, not yet characters), the first in the lowest byte: two
// look-ups give eight digits. Only the lines of values in use get touched.
constexpr std::array<std::uint32_t, 10000> MakeFourDigits() {
    std::array<std::uint32_t, 10000> t{};
    for (std::uint32_t v = 0; v < 10000; ++v)
        t[v] = v / 1000 | (v / 100 % 10) << 8 | (v / 10 % 10) << 16 | (v % 10) << 24;
    return t;
}
constexpr std::array<std::uint32_t, 10000> kFourDigits = MakeFourDigits();

// The eight digits of v < 10^8 with its leading zeros, the first in the lowest byte.
inline std::uint64_t EightDigits(std::uint32_t v) {
    return kFourDigits[v / 10000] | std::uint64_t{kFourDigits[v % 10000]} << 32;
}

// What a number's header byte says, looked up rather than taken apart per value.
struct NumberHeader {
    std::uint32_t mask; // of the value bytes in the word read
    std::uint8_t size;  // the header and its value bytes
    std::uint8_t shift; // where the header's two magnitude bits go
    std::uint8_t k;     // decimals, or the stripped trailing zeros
    std::uint8_t flags; // kNegative, kPoint
};
constexpr std::uint8_t kNegative = 1;
constexpr std::uint8_t kPoint = 2; // a '.' before the last k digits

constexpr std::array<NumberHeader, 256> MakeNumberHeaders() {
    std::array<NumberHeader, 256> t{};
    for (unsigned h = 0; h < 256; ++h) {
        unsigned n = ((h >> 5) & 3u) + 1;
        bool decimals = (h & 0x80) != 0;
        bool negative = decimals && (h & 0x10) != 0;
        unsigned k = negative ? (h >> 2) & 3u : (h >> 2) & 7u;
        bool point = decimals && !(negative && k == 0);
        t[h] = {static_cast<std::uint32_t>(0xFFFFFFFFull >> (32 - 8 * n)),
                static_cast<std::uint8_t>(n + 1), static_cast<std::uint8_t>(8 * n),
                static_cast<std::uint8_t>(point || !decimals ? k : 0),
                static_cast<std::uint8_t>((negative ? kNegative : 0) | (point ? kPoint : 0))};
    }
    return t;
}
constexpr std::array<NumberHeader, 256> kNumberHeaders = MakeNumberHeaders();

// WriteNumber for a magnitude of at most eight digits, in whole words and without loops:
// the same text. Writes up to 18 bytes.
inline char* WriteShortNumber(char* w, const NumberHeader& d, std::uint32_t m) {
    std::uint64_t raw = EightDigits(m);
    // Zero digits in front; 0 keeps one.
    auto lead = static_cast<unsigned>(std::countr_zero(raw | 1ull << 56)) >> 3;
    std::uint64_t digits = raw | kZeroChars;
    unsigned k = d.k;
    *w = '-';
    w += d.flags & kNegative;
    if (d.flags & kPoint) {
        // '0's in front until there are more than k digits, then '.' before the last k.
        unsigned nd = 8 - lead;
        unsigned total = nd > k ? nd : k + 1;
        StoreLow(w, digits >> (8 * (8 - total)));
        w += total - k;
        *w++ = '.';
        StoreLow(w, digits >> (8 * (8 - k) - 1) >> 1); // two steps: k may be 0
        return w + k;
    }
    StoreLow(w, digits >> (8 * lead));
    w += 8 - lead;
    StoreLow(w, kZeroChars); // k < 8 of them stay
    return w + k;
}

// WriteDateTime in whole words when the year and the serial have four digits.
inline char* WriteDateTimeWords(char* w, const Byte* t, int baseYear) {
    unsigned high = ((t[0] & 3u) << 8) | t[1];
    std::uint32_t v = (std::uint32_t{t[2]} << 24) | (std::uint32_t{t[3]} << 16) |
                      (std::uint32_t{t[4]} << 8) | std::uint32_t{t[5]};
    unsigned serial = high * 16 + (v >> 28);
    unsigned year = static_cast<unsigned>(baseYear) + (v & 7u);
    if (year - 1000 >= 9000 || serial >= 10000)
        return WriteDateTime(w, t, baseYear);
    bool quoted = (t[0] & 0x40) != 0;
    *w = '\'';
    w += quoted;
    std::uint64_t date = year / 100 | std::uint64_t{year % 100} << 16 |
                         std::uint64_t{(v >> 3) & 15u} << 32 | std::uint64_t{(v >> 7) & 31u} << 48;
    std::uint64_t time = ((v >> 12) & 15u) | std::uint64_t{(v >> 16) & 63u} << 16 |
                         std::uint64_t{(v >> 22) & 63u} << 32 | std::uint64_t{serial / 100} << 48;
    StoreLow(w, LaneDigits(date) | kZeroChars);
    StoreLow(w + 8, LaneDigits(time) | kZeroChars);
    PutTwo(w + 16, serial % 100);
    w += 18;
    *w = '\'';
    return w + quoted;
}

// n <= 16 bytes in two overlapping loads and stores, none outside the n bytes of either side.
inline char* PutShort(char* w, const char* p, std::size_t n) {
    if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        std::memcpy(w, &a, 8);
        std::memcpy(w + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        std::memcpy(w, &a, 4);
        std::memcpy(w + n - 4, &b, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            w[i] = p[i];
    }
    return w + n;
}

// The symbol of a symbol tag (t: the tag byte, then the two-byte code).
inline char* PutSymbol(std::string& out, char* buf, char* w, const Byte* t,
                       const SymbolCode* symbols) {
    bool quoted = (t[0] & 0x40) != 0;
    *w = '\'';
    w += quoted;
    if (symbols)
        if (const std::string* symbol =
                symbols->SymbolOf(std::string_view(reinterpret_cast<const char*>(t + 1), 2))) {
            std::string_view text = *symbol;
            std::string escaped;
            if (text.find(';') != std::string_view::npos) { // a ';' of a value travels as '^'
                escaped.assign(text);
                std::replace(escaped.begin(), escaped.end(), ';', '^');
                text = escaped;
            }
            // The common short symbol fits the item's room: no call to copy it.
            w = text.size() <= 16 ? PutShort(w, text.data(), text.size())
                                  : PutBytes(out, buf, w, text.data(), text.size());
        }
    *w = '\'';
    return w + quoted;
}

// The prefix of every code when no FieldCode is set, in a slot as FieldCode keeps them.
constexpr char kNoCodePrefix[16] = {'-', '2', '=', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

// The text form: "<field>=" from the code's slot before each value, ';' after it.
class TextRow {
public:
    TextRow(std::string& out, const FieldCode* codes)
        : m_out(out), m_slots(codes ? codes->PrefixSlots() : kNoCodePrefix),
          m_stride(codes ? 16 : 0) {}
    std::string& Out() { return m_out; }
    char* Coded(char* w, char*, Byte code) {
        // The whole 16-byte slot is copied; only "<field>=" is kept.
        const char* slot = m_slots + code * m_stride;
        std::memcpy(w, slot, 16);
        return w + static_cast<unsigned char>(slot[15]);
    }
    void Uncoded(char*, char*) {}
    char* End(char* w, char*) {
        *w++ = ';';
        return w;
    }
    void Begin(const char*) {}
    void Spilled() {}
    void Finish() {}

private:
    std::string& m_out;
    const char* const m_slots;
    const std::size_t m_stride;
};

// Every code's field when no FieldCode is set.
constexpr std::array<int, 256> MakeNoFields() {
    std::array<int, 256> t{};
    t.fill(-2);
    return t;
}
constexpr std::array<int, 256> kNoFields = MakeNoFields();

// The item form: each value's field and place in the text, nothing written between values.
class ItemRow {
public:
    ItemRow(FieldItems& out, const FieldCode* codes)
        : m_out(out), m_fields(codes ? codes->FieldSlots() : kNoFields.data()),
          m_next(out.items.data()) {}
    // The row's buffer; the text is empty.
    void Begin(const char* buf) {
        m_buf = buf;
        m_origin = reinterpret_cast<std::uintptr_t>(buf);
    }
    std::string& Out() { return m_out.text; }
    char* Coded(char* w, char*, Byte code) {
        m_start = Offset(w);
        m_next->field = m_fields[code];
        m_next->coded = true;
        m_next->offset = m_start;
        return w;
    }
    void Uncoded(char* w, char*) {
        m_start = Offset(w);
        m_next->field = 0;
        m_next->coded = false;
        m_next->offset = m_start;
    }
    char* End(char* w, char*) {
        m_next->length = Offset(w) - m_start;
        ++m_next;
        return w;
    }
    // The text took what the buffer held (and maybe more).
    void Spilled() { m_origin = reinterpret_cast<std::uintptr_t>(m_buf) - m_out.text.size(); }
    void Finish() { m_out.count = static_cast<int>(m_next - m_out.items.data()); }

private:
    // The place in the whole text: what was spilled, then the buffer.
    std::uint32_t Offset(const char* w) const {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(w) - m_origin);
    }
    FieldItems& m_out;
    const int* const m_fields;
    FieldItem* m_next; // an item is counted once ended
    const char* m_buf = nullptr;
    std::uintptr_t m_origin = 0;
    std::uint32_t m_start = 0;
};

// Inlined into each form, so that its row's state stays in registers.
template <class Row>
[[gnu::always_inline]] inline int DecodeRow(std::string_view record, Row& row,
                                            const SymbolCode* const symbols) {
    std::string& out = row.Out();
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
    const int baseYear = g_baseYear.load(std::memory_order_relaxed);
    // Written through a local pointer into a local buffer, handed over once per row: no
    // store through the string's own fields on the way.
    char buf[kRowBuffer];
    char* w = buf;
    row.Begin(buf);
    const Byte* start = reinterpret_cast<const Byte*>(record.data());
    // A short record is read from a copy with room in front: the last word of a record
    // always lies within the bytes read.
    Byte padded[8 + kWordBytes] = {};
    if (record.size() < kWordBytes) {
        std::memcpy(padded + 8, start, record.size());
        start = padded + 8;
    }
    const Byte* p = start + 1;
    const Byte* const end = start + record.size();
    int result = count;
    char* const loose = buf + kLoose;
    for (int i = 0; i < count; ++i) {
        // The common item, a coded packed number well before the end: no check on the way.
        if (end - p >= kNumberReach && p[0] != kText && p[1] != kText && p[1] != kTagged) {
            w = row.Coded(w, buf, p[0]);
            const Byte h = p[1];
            const NumberHeader& d = kNumberHeaders[h];
            std::uint64_t m = (LoadLow(p + 2) & d.mask) | static_cast<std::uint64_t>(h & 3u)
                                                              << d.shift;
            p += 1 + d.size;
            w = m < 100000000 ? WriteShortNumber(w, d, static_cast<std::uint32_t>(m))
                              : WriteNumber(w, h, m);
            w = row.End(w, buf);
            continue;
        }
        if (p == end) {
            result = -1;
            break;
        }
        Byte c = *p++;
        if (c != kText) {
            w = row.Coded(w, buf, c);
            if (p == end) {
                result = -1;
                break;
            }
            if (Byte h = *p; h != kText) {
                if (h != kTagged) {
                    const NumberHeader& d = kNumberHeaders[h];
                    if (end - p < d.size) {
                        result = -1;
                        break;
                    }
                    std::uint64_t m = (LoadBefore(p + 1, end) & d.mask) |
                                      static_cast<std::uint64_t>(h & 3u) << d.shift;
                    p += d.size;
                    w = m < 100000000 ? WriteShortNumber(w, d, static_cast<std::uint32_t>(m))
                                      : WriteNumber(w, h, m);
                } else if (end - p < 2) {
                    result = -1;
                    break;
                } else if (p[1] & 0x80) {
                    if (end - p < 7) {
                        result = -1;
                        break;
                    }
                    w = WriteDateTimeWords(w, p + 1, baseYear);
                    p += 7;
                } else if (p[1] & 0x20) {
                    if (end - p < 4) {
                        result = -1;
                        break;
                    }
                    w = PutSymbol(out, buf, w, p + 1, symbols);
                    p += 4;
                    if (w > loose)
                        w = Spill(out, buf, w);
                    row.Spilled();
                } else {
                    result = -1; // no such tag
                    break;
                }
                w = row.End(w, buf);
                continue;
            }
            ++p; // an unpacked value: its text follows
        } else {
            row.Uncoded(w, buf);
        }
        // Up to ';', which is written too.
        const void* semi = std::memchr(p, ';', static_cast<std::size_t>(end - p));
        const Byte* stop = semi ? static_cast<const Byte*>(semi) : end;
        w = PutBytes(out, buf, w, reinterpret_cast<const char*>(p),
                     static_cast<std::size_t>(stop - p));
        row.Spilled();
        if (!semi) {
            result = -1;
            break;
        }
        p = stop + 1;
        w = row.End(w, buf);
        if (w > loose) {
            w = Spill(out, buf, w);
            row.Spilled();
        }
    }
    Spill(out, buf, w);
    row.Finish();
    return result;
}

} // namespace

int FieldCodec::Decode(std::string_view record, std::string& out) const {
    TextRow row(out, m_codes);
    return DecodeRow(record, row, m_symbols);
}

int FieldCodec::DecodeItems(std::string_view record, FieldItems& out) const {
    out.count = 0;
    ItemRow row(out, m_codes);
    return DecodeRow(record, row, m_symbols);
}

int FieldCodec::DecodeGraphRecord(std::string_view payload, std::string& out) const {
    out.clear();
    int baseYear = GetBaseYear();
    Sink sink(out);
    Reader r{reinterpret_cast<const Byte*>(payload.data()),
             reinterpret_cast<const Byte*>(payload.data()) + payload.size()};
    for (int i = 0; i < 8; ++i) {
        bool ok;
        if (i == 2) {
            ok = DecodeShortDate(r, sink, baseYear);
        } else if (r.Left() > 0 && *r.p == kText) {
            ++r.p;
            ok = CopyText(r, sink, false);
        } else {
            ok = DecodeValue(r, sink, m_symbols, baseYear);
        }
        if (!ok)
            return -1;
        if (i == 0)
            sink.push_back('|');
        else if (i < 7)
            sink.push_back(',');
    }
    return 8;
}

bool FieldCodec::PackNumber(std::string_view value, std::string& out) {
    std::size_t start = 0;
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    std::string_view v = value.substr(start);
    if (v.empty())
        return false;
    bool negative = false;
    if (v[0] == '-' || v[0] == '+') {
        negative = v[0] == '-';
        v.remove_prefix(1);
    } else if (!(v[0] == '.' || (v[0] >= '0' && v[0] <= '9'))) {
        return false;
    }
    std::size_t point = v.find('.');
    std::string_view whole = v.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : v.substr(point + 1);
    // Either side may be empty, not both.
    if ((!whole.empty() && !platform::IsAllDigits(whole)) ||
        (!fraction.empty() && !platform::IsAllDigits(fraction)) ||
        (whole.empty() && fraction.empty()))
        return false;

    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    bool decimals = !fraction.empty();
    std::size_t k = fraction.size();
    char digits[64];
    std::size_t nd = 0;
    if (whole.size() + fraction.size() > 48)
        return false;
    for (char c : whole)
        digits[nd++] = c;
    for (char c : fraction)
        digits[nd++] = c;
    // Leading zeros carry nothing; counting them as digits would zero real ones below.
    std::size_t lead = 0;
    while (lead + 1 < nd && digits[lead] == '0')
        ++lead;
    std::string_view d(digits + lead, nd - lead);
    std::string kept;
    if (d.size() >= 10) {
        if (decimals) {
            // Drop the fraction digits; nine significant digits of the whole part remain.
            if (d.size() <= k)
                return false;
            d.remove_suffix(k);
            decimals = false;
            k = 0;
        }
        if (d.size() >= 10) {
            kept.assign(d);
            for (std::size_t i = 9; i < kept.size(); ++i)
                kept[i] = '0';
            d = kept;
        }
    }
    if (!negative && !decimals && d.size() > 1) {
        k = 0;
        while (k < 7 && d.size() > 1 && d.back() == '0') {
            d.remove_suffix(1);
            ++k;
        }
    } else if (!decimals) {
        k = 0;
    }
    if (d.size() > 9)
        return false;
    // k of a positive number with decimals sits in bits 4-2, where bit 4 would read as the
    // sign: only 1..3 decimals pack.
    if (decimals && k > 3)
        return false;
    std::uint32_t m = ReadDigits(d);
    unsigned n = m < (1u << 10) ? 1 : m < (1u << 18) ? 2 : m < (1u << 26) ? 3 : 4;
    unsigned h = (n - 1) << 5;
    if (negative)
        h |= 0x90;
    else if (decimals)
        h |= 0x80;
    h |= static_cast<unsigned>(k) << 2;
    if (n < 4)
        h |= (m >> (8 * n)) & 3u;
    if (h == kTagged || h == kText)
        return false; // would read as a tag or a text item
    out.push_back(static_cast<char>(h));
    for (unsigned i = 0; i < n; ++i)
        out.push_back(static_cast<char>((m >> (8 * i)) & 0xFF));
    return true;
}

bool FieldCodec::PackDateTime(std::string_view value, std::string& out) {
    bool quoted = !value.empty() && value.front() == '\'';
    std::string_view digits = value;
    if (quoted) {
        if (value.size() != 20 || value.back() != '\'')
            return false;
        digits = value.substr(1, 18);
    }
    if (digits.size() != 18 || !platform::IsAllDigits(digits))
        return false;
    int baseYear = GetBaseYear();
    int year = static_cast<int>(ReadDigits(digits.substr(0, 4)));
    unsigned month = ReadDigits(digits.substr(4, 2));
    unsigned day = ReadDigits(digits.substr(6, 2));
    unsigned hour = ReadDigits(digits.substr(8, 2));
    unsigned minute = ReadDigits(digits.substr(10, 2));
    unsigned second = ReadDigits(digits.substr(12, 2));
    unsigned serial = ReadDigits(digits.substr(14, 4));
    // Only what the fields hold exactly: the decoder masks and does not check.
    if (year < baseYear || year > baseYear + 7 || month > 15 || day > 31 || hour > 15 ||
        minute > 63 || second > 63)
        return false;
    std::uint32_t w = static_cast<std::uint32_t>(year - baseYear) | (month << 3) | (day << 7) |
                      (hour << 12) | (minute << 16) | (second << 22) | ((serial & 15u) << 28);
    unsigned high = serial >> 4;
    out.push_back(static_cast<char>(kTagged));
    out.push_back(static_cast<char>((quoted ? 0xC0 : 0x80) | ((high >> 8) & 3u)));
    out.push_back(static_cast<char>(high & 0xFF));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((w >> shift) & 0xFF));
    return true;
}

bool FieldCodec::PackSymbol(std::string_view value, std::string& out) const {
    if (!m_symbols)
        return false;
    std::string symbol;
    symbol.reserve(value.size());
    for (char c : value)
        if (c != '\'')
            symbol.push_back(c == '^' ? ';' : c); // the text carries a ';' as '^'
    bool quoted = symbol.size() != value.size();
    // The decoder writes a quote on each side or none: anything else would change the value.
    if (quoted &&
        (value.size() != symbol.size() + 2 || value.front() != '\'' || value.back() != '\''))
        return false;
    const std::string* code = m_symbols->CodeOf(symbol);
    if (!code || code->size() != 2)
        return false;
    const std::string* back = m_symbols->SymbolOf(*code);
    if (!back || *back != symbol)
        return false;
    out.push_back(static_cast<char>(kTagged));
    out.push_back(static_cast<char>(quoted ? 0x60 : 0x20));
    out += *code;
    return true;
}

int FieldCodec::Encode(std::string_view text, std::string& out) const {
    out.clear();
    out.push_back('\0');
    int items = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t semi = text.find(';', pos);
        if (semi == std::string_view::npos)
            semi = text.size();
        std::string_view part = text.substr(pos, semi - pos);
        pos = semi + 1;
        if (part.empty())
            continue; // a run of ';' counts once
        ++items;
        std::size_t eq = part.find('=');
        int field = 0;
        int code = -1;
        if (eq != std::string_view::npos && eq > 0 && ParseField(part.substr(0, eq), field))
            code = CodeOf(field);
        if (code < 0) {
            AppendTextItem(out, part);
            continue;
        }
        std::string_view value = part.substr(eq + 1);
        out.push_back(static_cast<char>(code));
        bool packed = field == kSymbolField      ? PackSymbol(value, out)
                      : field == kTradeTimeField ? PackDateTime(value, out)
                                                 : PackNumber(value, out);
        if (!packed)
            AppendTextItem(out, value);
    }
    if (items > kMaxItems) {
        out.clear();
        return -1;
    }
    if (items == 0) {
        out.clear();
        return 0;
    }
    out[0] = static_cast<char>(items);
    return items;
}

int FieldCodec::EncodeGraphRecord(std::string_view text, std::string& out) const {
    out.clear();
    std::size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return -1;
    std::string_view values[8];
    values[0] = text.substr(0, bar);
    std::size_t pos = bar + 1;
    for (int i = 1; i < 8; ++i) {
        std::size_t comma = i < 7 ? text.find(',', pos) : text.size();
        if (comma == std::string_view::npos)
            return -1;
        values[i] = text.substr(pos, comma - pos);
        pos = comma + 1;
    }
    if (values[7].find(',') != std::string_view::npos)
        return -1;
    for (int i = 0; i < 8; ++i) {
        std::string_view v = values[i];
        if (v.find(';') != std::string_view::npos)
            return -1;
        if (i != 2) {
            if (!PackNumber(v, out)) {
                // A text that starts like a tag or number would not read back as text.
                out.push_back(static_cast<char>(kText));
                out.append(v);
                out.push_back(';');
            }
            continue;
        }
        // "yyyy-mm-dd" or "yyyy-mm-dd hh:mm", as the decoder writes them.
        if ((v.size() != 10 && v.size() != 16) || v[4] != '-' || v[7] != '-')
            return -1;
        if (!platform::IsAllDigits(v.substr(0, 4)) || !platform::IsAllDigits(v.substr(5, 2)) ||
            !platform::IsAllDigits(v.substr(8, 2)))
            return -1;
        int year = static_cast<int>(ReadDigits(v.substr(0, 4)));
        unsigned month = ReadDigits(v.substr(5, 2));
        unsigned day = ReadDigits(v.substr(8, 2));
        int baseYear = GetBaseYear();
        if (year < baseYear || year > baseYear + 7 || month > 15 || day > 31)
            return -1;
        std::uint32_t s = static_cast<std::uint32_t>(year - baseYear) | (month << 3) | (day << 7);
        if (v.size() == 10) {
            s |= 0x800000u;
        } else {
            if (v[10] != ' ' || v[13] != ':' || !platform::IsAllDigits(v.substr(11, 2)) ||
                !platform::IsAllDigits(v.substr(14, 2)))
                return -1;
            unsigned hour = ReadDigits(v.substr(11, 2));
            unsigned minute = ReadDigits(v.substr(14, 2));
            if (hour > 15 || minute > 63)
                return -1;
            s |= (hour << 12) | (minute << 16);
        }
        out.push_back(static_cast<char>((s >> 16) & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
        out.push_back(static_cast<char>(s & 0xFF));
    }
    return 8;
}

} // namespace olbem
