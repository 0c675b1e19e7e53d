/*
 * Converts text between UTF-8 and Windows-1256 bytes, and measures, cuts, compares, trims, escapes
 * and splits it. Code that works on characters of UTF-8 input steps through it with DecodeAt,
 * which moves on by at least one byte even over invalid input, so those loops end and agree on
 * what counts as one character. The code page enters through two constant tables, one for each
 * direction, and comparison sorts by its byte order. The functions with Ascii in their names work
 * on single bytes and leave those from 0x80 up alone. Nothing here keeps state between calls.
 */
#include "platform/core/Text.h"

#include "platform/core/Number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

// Code points of the Windows-1256 bytes 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688, // 0x88
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, // 0x98
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, // 0xB8
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, // 0xC0
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, // 0xC8
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, // 0xD0
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643, // 0xD8
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, // 0xE8
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7, // 0xF0
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2, // 0xF8
};

struct Reverse {
    char32_t cp;
    unsigned char byte;
};

// kHigh sorted by code point, for the UTF-8 -> byte direction.
constexpr std::array<Reverse, 128> kReverse = [] {
    std::array<Reverse, 128> r{};
    for (std::size_t i = 0; i < 128; ++i)
        r[i] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    // ByteOf searches this table by halves, which needs it in ascending order of code point.
    std::sort(r.begin(), r.end(), [](const Reverse& a, const Reverse& b) { return a.cp < b.cp; });
    return r;
}();

constexpr char32_t kBad = 0xFFFFFFFF; // a byte that does not start a valid UTF-8 sequence

struct Decoded {
    char32_t cp;     // kBad for an invalid byte
    std::size_t len; // at least 1
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. A bad sequence
// consumes exactly one byte so that every byte of the input is accounted for.
Decoded DecodeAt(std::string_view s, std::size_t i) {
    // The caller guarantees i < s.size(); this read and the length check below rely on it.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t len;
    char32_t cp;
    // The smallest code point that needs this many bytes. C0 80 would decode to 0, below 0x80, and
    // is refused as overlong.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {kBad, 1};
    }
    // A sequence cut off by the end of the text is invalid; checking first keeps the loop below
    // inside the view.
    if (s.size() - i < len)
        return {kBad, 1};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return {kBad, 1};
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the
        // euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kBad, 1};
    return {cp, len};
}

} // namespace

// Picks the shortest form for the code point and does not check it for surrogates or the upper
// limit. U+0153 becomes C5 93: 0xC0 | 5, then 0x80 | 0x13.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The code page's byte for a code point, or -1.
int ByteOf(char32_t cp) {
    // ASCII is the same in both encodings and is not in kReverse, so it is answered before the
    // search.
    if (cp < 0x80)
        return static_cast<int>(cp);
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                               [](const Reverse& r, char32_t c) { return r.cp < c; });
    if (it != kReverse.end() && it->cp == cp)
        return it->byte;
    return -1;
}

// Sort key: the code page's byte; other characters after 0xFF by code point; invalid bytes
// last, by their value.
std::uint64_t SortKey(const Decoded& d, unsigned char rawByte) {
    // The three ranges cannot overlap: bytes end at 0xFF, other characters at 0x100 + 0x10FFFF =
    // 0x1100FF, and invalid bytes start at 0x200000.
    if (d.cp == kBad)
        return 0x200000ull + rawByte;
    const int b = ByteOf(d.cp);
    if (b >= 0)
        return static_cast<std::uint64_t>(b);
    return 0x100ull + d.cp;
}

// ASCII's letters and the one pair beyond it the code page has both cases of (oe).
char32_t UpperOf(char32_t cp) {
    if (cp >= 'a' && cp <= 'z')
        return cp - 'a' + 'A';
    return cp == 0x0153 ? 0x0152 : cp;
}

char32_t LowerOf(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp - 'A' + 'a';
    return cp == 0x0152 ? 0x0153 : cp;
}

// Applies map to each decoded character and encodes the result again. With UpperOf and LowerOf the
// length in bytes stays the same, as both cases of a letter take equally many bytes.
template <class Map> std::string MapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = DecodeAt(s, i);
        if (d.cp == kBad)
            out += s[i]; // undecodable bytes pass unchanged
        else
            AppendUtf8(out, map(d.cp));
        i += d.len;
    }
    return out;
}

// Gives -1, 0 or 1 from the first pair of characters whose keys differ; when one text is the start
// of the other, the shorter sorts first. The direction of folding matters: '_' (0x5F) lies between
// 'Z' and 'a', so with lower case it sorts before the letters.
int Compare(std::string_view a, std::string_view b, bool fold) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        Decoded da = DecodeAt(a, i);
        Decoded db = DecodeAt(b, j);
        // Taken before i and j move on, since SortKey orders invalid bytes by their own value.
        const auto ra = static_cast<unsigned char>(a[i]);
        const auto rb = static_cast<unsigned char>(b[j]);
        i += da.len;
        j += db.len;
        if (fold) { // the class library folds to lower case before comparing
            if (da.cp != kBad)
                da.cp = LowerOf(da.cp);
            if (db.cp != kBad)
                db.cp = LowerOf(db.cp);
        }
        const std::uint64_t ka = SortKey(da, ra);
        const std::uint64_t kb = SortKey(db, rb);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

// Writes one byte per character, and '?' for a character outside the code page or for each invalid
// byte. The result therefore has CharLength(utf8) bytes.
std::string ToCp1256(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        const int b = d.cp == kBad ? -1 : ByteOf(d.cp);
        out += b >= 0 ? static_cast<char>(b) : '?';
        i += d.len;
    }
    return out;
}

// Cannot fail, since kHigh has a code point for each byte from 0x80 up. The reserved size is only
// an estimate: 0x80 alone grows to three bytes.
std::string FromCp1256(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, kHigh[b - 0x80]);
    }
    return out;
}

// True when ToCp1256 would lose nothing; empty text fits.
bool FitsCp1256(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        if (d.cp == kBad || ByteOf(d.cp) < 0)
            return false;
        i += d.len;
    }
    return true;
}

// Counts code points, with each invalid byte as one, so a combining mark counts separately from
// its letter.
std::size_t CharLength(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n)
        i += DecodeAt(utf8, i).len;
    return n;
}

// Turns a character index into a byte offset. An index past the end gives utf8.size(), which keeps
// the substr calls of the callers in range.
std::size_t CharOffset(std::string_view utf8, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < utf8.size(); ++n)
        i += DecodeAt(utf8, i).len;
    return i;
}

// The count is measured from the start of the remaining text, so first + count is never formed and
// a huge count simply means up to the end.
std::string CharMid(std::string_view utf8, std::size_t first, std::size_t count) {
    const std::size_t from = CharOffset(utf8, first);
    const std::string_view rest = utf8.substr(from);
    return std::string(rest.substr(0, CharOffset(rest, count)));
}

std::string CharLeft(std::string_view utf8, std::size_t count) {
    return std::string(utf8.substr(0, CharOffset(utf8, count)));
}

std::string CharRight(std::string_view utf8, std::size_t count) {
    const std::size_t length = CharLength(utf8);
    // Also keeps length - count below from wrapping around, as both are unsigned.
    if (count >= length)
        return std::string(utf8);
    return std::string(utf8.substr(CharOffset(utf8, length - count)));
}

// The limit is in bytes, not characters, and a character that would cross it is left out whole:
// "a€b" cut to 3 bytes gives "a", because the euro sign would end at byte 4. The result is a view
// into the input and lives no longer than it.
std::string_view CutOnCharBoundary(std::string_view utf8, std::size_t bytes) {
    if (bytes >= utf8.size())
        return utf8;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t len = DecodeAt(utf8, i).len;
        if (i + len > bytes)
            break;
        i += len;
    }
    return utf8.substr(0, i);
}

std::string ToUpper(std::string_view utf8) {
    return MapCase(utf8, UpperOf);
}

std::string ToLower(std::string_view utf8) {
    return MapCase(utf8, LowerOf);
}

int CompareCp(std::string_view a, std::string_view b) {
    return Compare(a, b, false);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return Compare(a, b, true);
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimChars(text, " \t\r\n\v\f");
}

std::string_view TrimBlanksRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Returns a view into text, empty when text holds nothing but these characters. They are matched
// as single bytes, so chars should be ASCII.
std::string_view TrimChars(std::string_view text, std::string_view chars) {
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos)
        return {};
    return TrimCharsRight(text.substr(first), chars);
}

std::string_view TrimCharsRight(std::string_view text, std::string_view chars) {
    const std::size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at each position, and the loop below would not end.
    if (from.empty())
        return;
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. Matches that form across its edge are not seen either: "aa" to "a" turns
    // "aaa" into "aa".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int HtmlEscape(std::string& text) {
    // The ampersand must go first; later it would also hit the entities written below and turn
    // "&lt;" into "&amp;lt;". For the same reason a second call on the same text escapes it twice.
    ReplaceAll(text, "&", "&amp;");
    ReplaceAll(text, "\"", "&quot;");
    ReplaceAll(text, "'", "&apos;");
    ReplaceAll(text, ">", "&gt;");
    ReplaceAll(text, "<", "&lt;");
    return 1;
}

// Reads "number=value" fields, each ended by the separator. An empty field ends the list with 0;
// running out of separators gives -1, and text after the last one is not stored. With ';',
// "1=a;2=b;;" stores both and returns 0, while "1=a;2=b" stores only 1 and returns -1. The map is
// not cleared first, and a repeated number overwrites the earlier value.
int ParseNumberedFields(std::string_view text, std::map<int, std::string>& fields, char separator) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = text.find(separator, start);
        if (sep == std::string_view::npos)
            return -1;
        if (sep == start)
            return 0;
        const std::string_view field = text.substr(start, sep - start);
        start = sep + 1;
        const std::size_t eq = field.find('=');
        if (eq != std::string_view::npos && eq > 0)
            fields[ReadLong(field.substr(0, eq))] = std::string(TrimBlanks(field.substr(eq + 1)));
    }
}

// Unlike ParseNumberedFields, this steps over empty fields and goes on to the last separator. Text
// behind that one is ignored here too.
std::map<int, std::string> ParseAllNumberedFields(std::string_view text, char separator) {
    std::map<int, std::string> fields;
    for (std::size_t start = 0, sep; (sep = text.find(separator, start)) != std::string_view::npos;
         start = sep + 1) {
        const std::string_view field = text.substr(start, sep - start);
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue;
        std::size_t used = 0;
        const int n = ReadLong(field.substr(0, eq), &used);
        // A name from which ReadLong used no characters is skipped instead of being stored under
        // some number.
        if (used != 0)
            fields[n] = std::string(TrimBlanks(field.substr(eq + 1)));
    }
    return fields;
}

// Independent of the locale. Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they
// pass unchanged.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads b without a bound of its
    // own.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && EqualsAsciiNoCase(text.substr(0, head.size()), head);
}

bool EndsWithAsciiNoCase(std::string_view text, std::string_view tail) {
    // The size check comes first so that the unsigned subtraction cannot wrap.
    return text.size() >= tail.size() &&
           EqualsAsciiNoCase(text.substr(text.size() - tail.size()), tail);
}

// Doubles the apostrophe only, so "it's" becomes "it''s"; the character '"' is left as it is.
std::string DoubleQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

bool IsAllDigits(std::string_view text) {
    // Without this check empty text would pass, as the loop would find nothing to object to.
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// Gives one part more than there are delimiters: "a,,b" yields "a", "" and "b", and empty text
// yields one empty part.
std::vector<std::string> SplitKeepingEmpty(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<std::string> SplitSkippingEmpty(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    // Setting i one past the end is what stops the loop; the pass at i == text.size() adds no
    // part.
    while (i <= text.size()) {
        std::size_t j = text.find(delimiter, i);
        if (j == std::string_view::npos)
            j = text.size();
        if (j > i)
            parts.emplace_back(text.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// Treats delimiters as a set of characters and a run of them as one cut. A delimiter at the very
// start still gives an empty first part: ",a,,b," with "," stores "", "a" and "b" and returns 3.
int SplitString(const std::string& text, std::vector<std::string>& parts,
                const std::string& delimiters) {
    int count = 0;
    auto store = [&](std::string part) {
        // parts is reused and only ever grows. Entries beyond the returned count keep their old
        // text, so callers must go by the count and not by parts.size().
        if (parts.size() <= std::size_t(count))
            parts.resize(std::size_t(count) + 1);
        parts[std::size_t(count++)] = std::move(part);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t cut = text.find_first_of(delimiters, pos);
        if (cut == std::string::npos) {
            store(text.substr(pos));
            break;
        }
        store(text.substr(pos, cut - pos));
        pos = text.find_first_not_of(delimiters, cut);
        if (pos == std::string::npos)
            break; // a run at the end yields no empty last part
    }
    return count;
}

} // namespace platform
