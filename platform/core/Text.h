#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Text inside the program is UTF-8. At the byte boundaries the original defined (archives,
// the two server protocols) it is Windows-1256; these functions convert and do the
// character-aware work that the original's single-byte code page gave for free.
namespace platform {

// UTF-8 -> Windows-1256. A character outside the code page becomes '?'; bytes that are not
// valid UTF-8 become one '?' each. NUL passes.
std::string ToCp1256(std::string_view utf8);

// Windows-1256 -> UTF-8. Every byte maps (the code page is complete).
std::string FromCp1256(std::string_view bytes);

// Appends the UTF-8 form of one code point; the caller passes a scalar value (no surrogate,
// at most 0x10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when every character of the text has a Windows-1256 byte.
bool FitsCp1256(std::string_view utf8);

// Character (code point) counts and slices. Positions and counts are in characters;
// out-of-range arguments clamp as the class library's CString does.
std::size_t CharLength(std::string_view utf8);
std::string CharMid(std::string_view utf8, std::size_t first,
                    std::size_t count = std::string_view::npos);
std::string CharLeft(std::string_view utf8, std::size_t count);
std::string CharRight(std::string_view utf8, std::size_t count);
// Byte offset of the character at `index` (the text's size when past the end).
std::size_t CharOffset(std::string_view utf8, std::size_t index);
// The longest prefix of at most `bytes` bytes that ends on a character boundary.
std::string_view CutOnCharBoundary(std::string_view utf8, std::size_t bytes);

// Case mapping of ASCII letters and Œ/œ only (the code page has no other case pairs that
// survive a round trip).
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

// Comparison by each character's Windows-1256 byte (the class library's multibyte
// compare); characters outside the page sort after 0xFF, by code point.
// Returns <0, 0, >0.
int CompareCp(std::string_view a, std::string_view b);
// The same after ToLower on both sides (so '_' sorts before letters, as in the class
// library's case-blind compare).
int CompareNoCase(std::string_view a, std::string_view b);

// ASCII character classes: the same whatever the locale (the <cctype> calls follow it), and
// false for every byte of a multi-byte character.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII white space: space, tab, CR, LF, VT, FF (isspace in the C locale).
constexpr bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// Space, tab, CR and LF, without VT and FF: the blanks of the system's date texts and
// formula lexer.
constexpr bool IsSpaceTabOrLineBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Space and tab only: the blanks of the system's select texts.
constexpr bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}
// The value of a hex digit (either case), -1 for any other byte.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Trims ASCII white space (IsBlank) as CString::Trim does; TrimBlanksRight only at the end
// (CString::TrimRight).
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanksRight(std::string_view text);
// Trims every character of `chars` from both ends, or from the end only.
std::string_view TrimChars(std::string_view text, std::string_view chars);
std::string_view TrimCharsRight(std::string_view text, std::string_view chars);

// Replaces every occurrence of `from`, left to right; a replacement is not searched again.
// An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// The shared markup escape: & " ' > < become their entities. 1.
int HtmlEscape(std::string& text);

// The text with every single quote doubled: the inside of a quoted SQL or filter literal.
std::string DoubleQuotes(std::string_view text);
// True for a text of ASCII digits only, at least one (no sign, point or blank).
bool IsAllDigits(std::string_view text);

// Splits at every delimiter, keeping empty parts where they stand: "A||C|" gives A, "", C
// and "", so a part keeps its place when one before it is empty. Empty text is one empty
// part.
std::vector<std::string> SplitKeepingEmpty(std::string_view text, char delimiter);
// Splits at every delimiter and drops the empty parts: "/A//B/" gives A and B; empty text
// gives none.
std::vector<std::string> SplitSkippingEmpty(std::string_view text, char delimiter);
// Cuts at every run of delimiter characters; parts go to indexes 0, 1, ... (the vector
// grows as needed; entries beyond the count are left). Returns the number stored.
int SplitString(const std::string& text, std::vector<std::string>& parts,
                const std::string& delimiters);

// Numbered fields, "<n>=<value><separator>" one after another: the number read as atoi reads
// it (0 when it does not read), the value trimmed of blanks, a later field replacing an
// earlier one of the same number. A field without '=' or with '=' first is skipped, a last
// field without its separator is not read, and scanning stops at an empty field (the
// system's own rule). Returns 0 when it stopped at an empty field, -1 when it ran out.
int ParseNumberedFields(std::string_view text, std::map<int, std::string>& fields, char separator);
// The same fields, but scanning goes on over every field to the end: an empty field and one
// whose number does not read are skipped.
std::map<int, std::string> ParseAllNumberedFields(std::string_view text, char separator);

// ASCII-only case work, for keywords, names and file endings: only A-Z and a-z change, every
// other byte (so every byte of a multi-byte character) passes as it is, whatever the locale.
char AsciiUpper(char c);
char AsciiLower(char c);
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);
bool StartsWithAsciiNoCase(std::string_view text, std::string_view head);
bool EndsWithAsciiNoCase(std::string_view text, std::string_view tail);

} // namespace platform
