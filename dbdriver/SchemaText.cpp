/*
 * Matches names against patterns and masks, compares stored texts line by line, finds whole words,
 * and locates or builds the column list of a key. MatchesMask cuts a mask into items for
 * MatchesPattern, which walks name and pattern side by side through NextChar, so a wildcard takes
 * a whole UTF-8 character instead of one byte. SameLines draws lines from both texts in step
 * through NextTextLine. The functions share no state; a position that moves belongs to the caller.
 */
#include "dbdriver/SchemaText.h"

#include "platform/core/Text.h"

namespace sorbix {

namespace {

// One UTF-8 character from `text` at `pos` (advancing it); a stray byte counts as itself.
char32_t NextChar(std::string_view text, std::size_t& pos) {
    // The lead byte is read unchecked, so `pos` must lie inside the text.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 1;
    // A character cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the text.
    if (pos + length > text.size())
        length = 1;
    // The mask keeps the payload bits of the lead byte: for C3 A9 the length is 2, 0xC3 & 0x1F
    // gives 3, and 3 << 6 | 0x29 gives 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += length;
    return cp;
}

// A "[...]" set at `p` (just past '['); advances `p` past ']'. False when unterminated.
bool MatchSet(std::string_view pattern, std::size_t& p, char32_t c, bool& matched) {
    bool negate = p < pattern.size() && pattern[p] == '^';
    if (negate)
        ++p;
    bool inSet = false;
    while (p < pattern.size() && pattern[p] != ']') {
        char32_t low = NextChar(pattern, p);
        char32_t high = low;
        // A '-' right before ']' is an ordinary member, so "[a-]" takes 'a' and '-'.
        if (p + 1 < pattern.size() && pattern[p] == '-' && pattern[p + 1] != ']') {
            ++p;
            high = NextChar(pattern, p);
        }
        if (c >= low && c <= high)
            inSet = true;
    }
    if (p >= pattern.size())
        return false;
    ++p; // ']'
    matched = inSet != negate;
    return true;
}

// The schema texts' word bounds: the blanks of a statement and the NUL of a fixed buffer.
constexpr bool IsWordBound(char c) {
    return c == '\0' || platform::IsSpaceTabOrLineBreak(c);
}

} // namespace

std::int32_t MatchesPattern(std::string_view name, std::string_view pattern) {
    const std::size_t dash = pattern.find('-');
    if (dash != std::string_view::npos) {
        std::string_view head = pattern.substr(0, dash);
        if (head.find('[') == std::string_view::npos && head.find(']') == std::string_view::npos) {
            std::string_view low = head, high = pattern.substr(dash + 1);
            // With "A-C" the names "Bob" and "C" are in, but "Cat" is out because it sorts after
            // "C".
            return name >= low && (high.empty() || name <= high) ? 1 : 0;
        }
    }
    std::size_t p = 0, n = 0;
    while (p < pattern.size()) {
        const char pc = pattern[p];
        if (pc == '*') {
            std::string_view rest = pattern.substr(p + 1);
            if (rest.empty())
                return 1;
            if (n >= name.size())
                return 0;
            // The '*' uses up one character before the rest is compared: "a*b" takes "axb", but
            // for "ab" it consumes the 'b' and no room is left for the rest.
            std::size_t after = n;
            NextChar(name, after);
            return name.size() >= after + rest.size() &&
                           name.substr(name.size() - rest.size()) == rest
                       ? 1
                       : 0;
        }
        if (n >= name.size())
            return 0; // only a lone '*' left matches an ended name
        if (pc == '?') {
            ++p;
            NextChar(name, n);
        } else if (pc == '[') {
            ++p;
            bool matched = false;
            if (!MatchSet(pattern, p, NextChar(name, n), matched) || !matched)
                return 0;
        } else {
            // A backslash that ends the pattern has nothing to escape and stands for itself.
            if (pc == '\\' && p + 1 < pattern.size())
                ++p;
            std::size_t q = p;
            char32_t want = NextChar(pattern, q);
            if (NextChar(name, n) != want)
                return 0;
            p = q;
        }
    }
    return n == name.size() ? 1 : 0;
}

std::int32_t MatchesMask(std::string_view name, std::string_view mask, char separator) {
    std::string_view rest = mask;
    for (;;) {
        std::string_view item;
        bool last = true;
        const std::size_t cut = rest.find(separator);
        // With ';' the mask "a;;b" gives "a" and then ";b" as one last item, so the name "b" does
        // not match.
        if (!rest.empty() && rest.front() == separator) {
            item = rest;
        } else if (cut == std::string_view::npos) {
            item = rest;
        } else {
            item = rest.substr(0, cut);
            rest = rest.substr(cut + 1);
            last = false;
        }
        item = platform::TrimBlanks(item);
        // Without this test an empty mask, or one ending in a separator, would match an empty
        // name.
        if (last && item.empty())
            return 0;
        if (MatchesPattern(name, item))
            return 1;
        if (last)
            return 0;
    }
}

std::int32_t NextTextLine(std::string_view text, std::size_t& pos, std::string& line) {
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view candidate = platform::TrimBlanksRight(text.substr(pos, end - pos));
        // After a last line without a line feed `pos` equals the text's size, so the next call
        // answers 0 and leaves `line` as it was.
        pos = end < text.size() ? end + 1 : end;
        if (!candidate.empty()) {
            line.assign(candidate);
            return 1;
        }
    }
    return 0;
}

// Blank lines and trailing blanks do not count, while leading blanks and letter case do.
std::int32_t SameLines(std::string_view a, std::string_view b) {
    std::size_t pa = 0, pb = 0;
    std::string la, lb;
    for (;;) {
        const std::int32_t ha = NextTextLine(a, pa, la);
        const std::int32_t hb = NextTextLine(b, pb, lb);
        if (ha != hb)
            return 0;
        if (!ha)
            return 1;
        if (la != lb)
            return 0;
    }
}

std::int32_t FindWord(std::string_view text, std::string_view word) {
    if (word.empty() || word.size() > text.size())
        return -1;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (!platform::EqualsAsciiNoCase(text.substr(at, word.size()), word))
            continue;
        const std::size_t end = at + word.size();
        // A hit inside a longer word is passed over and the search goes on one byte later: "id" in
        // "xid id" is refused at 1 and found at 4.
        if ((at == 0 || IsWordBound(text[at - 1])) &&
            (end == text.size() || IsWordBound(text[end])))
            return static_cast<std::int32_t>(at);
    }
    return -1;
}

std::size_t KeyListStart(std::string_view text, std::string_view table) {
    // For the table "T (x)" and the text "T (x) (a)" this answers 6, where a plain search would
    // stop at the parenthesis inside the name.
    if (!table.empty() && text.size() > table.size() && text.substr(0, table.size()) == table) {
        std::size_t at = table.size();
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at < text.size() && text[at] == '(')
            return at;
    }
    return text.empty() ? std::string_view::npos : text.find('(', 1);
}

std::string JoinByPosition(const std::map<std::int32_t, std::string>& byPosition) {
    std::string out;
    bool first = true;
    for (const auto& [position, column] : byPosition) {
        if (position < 0)
            continue;
        // A flag is used because `out` may still be empty after a column with an empty name, which
        // must get its separator too.
        if (!first)
            out += ", ";
        out += column;
        first = false;
    }
    return out;
}

} // namespace sorbix
