/*
 * Scans text in single forward passes and reports through out parameters, with an int telling
 * whether, or how many, results were stored. The select-list path runs from SqlSelect into
 * ScanSelectList, which tracks quotes and nesting to decide which commas separate items. SplitAny
 * and CompareNumbered stand on their own, and both respect UTF-8 characters rather than counting
 * plain bytes. No state is kept between calls.
 */
#include "recordsets/formula/Parsers.h"

#include "platform/core/Text.h"

namespace kelmora {

namespace {

bool IsFrom(std::string_view item) {
    return item.size() == 4 && platform::CompareNoCase(item, "from") == 0;
}

// Byte length of the UTF-8 character at text[i], never past the end.
std::size_t CharBytes(std::string_view text, std::size_t i) {
    // A stray continuation byte counts as one character, and a sequence that is cut short ends at
    // the first byte that does not continue it. The result is at least 1, so loops that advance by
    // it always make progress.
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t k = 1;
    while (k < n && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
        ++k;
    return k;
}

} // namespace

int ScanSelectList(const std::string& text, std::vector<std::string>& items) {
    // The added blank lets a closing "from" match as well. Folding replaces byte for byte, so an
    // offset found in probe is valid in text: "Qty from" matches at 3 and leaves "Qty" to scan, in
    // its original case.
    std::string probe = text + ' ';
    for (char& c : probe) {
        if (c == '\t')
            c = ' ';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    std::string_view scan = text;
    std::size_t from = probe.find(" from ");
    if (from != std::string::npos && from > 0)
        scan = scan.substr(0, from);

    items.clear();
    bool inDouble = false, inSingle = false;
    int parens = 0, brackets = 0, braces = 0;
    std::string item;
    // Ends the current item; 1 to go on, 0 to stop with failure, 2 to stop at "from".
    auto finish = [&]() -> int {
        std::string_view trimmed = platform::TrimBlanks(item);
        if (trimmed.empty())
            return 0;
        // Catches a "from" that stands alone between commas, which the search for " from " misses:
        // "a,from,b" gives just "a". With no item before it, the callers turn this into a failure.
        if (IsFrom(trimmed))
            return 2;
        items.emplace_back(trimmed);
        item.clear();
        return 1;
    };
    for (char c : scan) {
        if (inDouble || inSingle) {
            // Quoted characters are copied untouched, so commas and brackets inside quotes neither
            // split nor count, and the other kind of quote is plain text.
            item += c;
            if (c == '"' && inDouble && !inSingle)
                inDouble = false;
            else if (c == '\'' && inSingle && !inDouble)
                inSingle = false;
            continue;
        }
        switch (c) {
        case '"':
            inDouble = true;
            break;
        case '\'':
            inSingle = true;
            break;
        case '(':
            ++parens;
            break;
        case '[':
            ++brackets;
            break;
        case '{':
            ++braces;
            break;
        case ')':
            // Each bracket kind has its own depth, tested at once, so "a)(b" fails although its
            // totals balance.
            if (--parens < 0)
                return 0;
            break;
        case ']':
            if (--brackets < 0)
                return 0;
            break;
        case '}':
            if (--braces < 0)
                return 0;
            break;
        case ',':
            if (parens == 0 && brackets == 0 && braces == 0) {
                int step = finish();
                if (step == 0)
                    return 0;
                if (step == 2)
                    return items.empty() ? 0 : 1;
                // Skips the append below, so the comma does not become part of the next item.
                continue;
            }
            break;
        default:
            break;
        }
        item += c;
    }
    int step = finish();
    if (step == 0)
        return 0;
    if (step == 2)
        return items.empty() ? 0 : 1;
    return 1;
}

int Parsers::SqlSelect(const std::string& columns, std::string& out) {
    std::vector<std::string> items;
    if (!ScanSelectList(columns, items))
        return 0;
    // Built aside and moved at the end, so out changes only on success: "a, b" gives "a|b|".
    std::string joined;
    for (const std::string& item : items) {
        joined += item;
        joined += '|';
    }
    out = std::move(joined);
    return 1;
}

int SplitAny(const std::string& text, std::vector<std::string>& items,
             const std::string& delimiters) {
    // Delimiters are whole characters, so a multi-byte one never splits another character.
    std::vector<std::string_view> marks;
    for (std::size_t i = 0; i < delimiters.size();) {
        std::size_t n = CharBytes(delimiters, i);
        marks.push_back(std::string_view(delimiters).substr(i, n));
        i += n;
    }
    auto delimiterAt = [&](std::string_view rest) -> std::size_t {
        for (std::string_view m : marks) {
            if (rest.substr(0, m.size()) == m)
                return m.size();
        }
        return 0;
    };
    int count = 0;
    auto store = [&](std::string_view item) {
        // Overwrites existing slots before growing the array, so entries past the returned count
        // may be left from an earlier call; callers must go by the count.
        if (static_cast<std::size_t>(count) < items.size())
            items[count] = std::string(item);
        else
            items.emplace_back(item);
        ++count;
    };
    std::string_view rest = text;
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t n = delimiterAt(rest.substr(i));
        if (n == 0) {
            i += CharBytes(rest, i);
            continue;
        }
        // The item is stored before the prefix is dropped, because it is the front of rest.
        // "a,;b;" with delimiters ",;" stores "a" and "b" and returns 2; a text that starts with a
        // delimiter stores an empty first item.
        store(rest.substr(0, i));
        rest.remove_prefix(i + n);
        while (!rest.empty() && (n = delimiterAt(rest)) != 0)
            rest.remove_prefix(n);
        i = 0;
    }
    if (!rest.empty())
        store(rest);
    return count;
}

int CompareNumbered(std::string_view a, std::string_view b, int& result) {
    const std::size_t lengthA = platform::CharLength(a);
    const std::size_t lengthB = platform::CharLength(b);
    // Names of equal length are left to the caller's ordinary comparison, and result stays unset
    // whenever 0 is returned.
    if (lengthA == lengthB || lengthA < 3 || lengthB < 3)
        return 0;
    // A non-digit first character also guarantees a prefix that is not empty once the trailing
    // digits are removed.
    if (platform::IsDigit(a.front()) || platform::IsDigit(b.front()) ||
        !platform::IsDigit(a.back()) || !platform::IsDigit(b.back()))
        return 0;
    std::size_t endA = a.size(), endB = b.size();
    while (endA > 0 && platform::IsDigit(a[endA - 1]))
        --endA;
    while (endB > 0 && platform::IsDigit(b[endB - 1]))
        --endB;
    // Positions of the last non-digit, counted in characters.
    if (platform::CharLength(std::string_view(a).substr(0, endA)) !=
        platform::CharLength(std::string_view(b).substr(0, endB)))
        return 0;
    // Prefixes of equal character length that differ decide the order by bytes, case included,
    // whatever the numbers: "AB20" comes before "CD3".
    int prefix = std::string_view(a).substr(0, endA).compare(std::string_view(b).substr(0, endB));
    if (prefix != 0) {
        result = prefix < 0 ? -1 : 1;
        return 1;
    }
    // The trailing numbers compare by their digits, so no run of digits can overflow.
    std::string_view digitsA = std::string_view(a).substr(endA);
    std::string_view digitsB = std::string_view(b).substr(endB);
    // One digit is kept, so "00" becomes "0". Without leading zeros the longer run is the larger
    // number: "SYM2" against "SYM10" compares 1 digit with 2 and gives -1. "AB01" and "AB1" give 0
    // although the texts differ.
    while (digitsA.size() > 1 && digitsA.front() == '0')
        digitsA.remove_prefix(1);
    while (digitsB.size() > 1 && digitsB.front() == '0')
        digitsB.remove_prefix(1);
    if (digitsA.size() != digitsB.size())
        result = digitsA.size() < digitsB.size() ? -1 : 1;
    else {
        int c = digitsA.compare(digitsB);
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return 1;
}

} // namespace kelmora
