/*
 * Builds and edits filter expressions, server request lines and the news address as plain text,
 * with no parser behind it. The edits recognise a filter by exact wording, such as the list head
 * or a quoted id, so the spelling used when a term is built must match what later edits search
 * for. The drop and follow functions check ids before quoting them, because a quote inside an id
 * would end the literal early. Nothing here keeps state between calls.
 */
#include "workstation/views/SymbolFilters.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace olbem {

namespace {

// Includes the first id's opening quote, so a list of unquoted ids is not recognised as one.
constexpr std::string_view kListHead = "SymbolID In ('";
constexpr std::string_view kNoSymbol = "SymbolID = '0'";

bool IsEmptyOrNoSymbol(const std::string& filter) {
    return filter.empty() || platform::EqualsAsciiNoCase(filter, kNoSymbol);
}

std::string Quote(std::string_view id) {
    return "'" + std::string(id) + "'";
}

// The ')' that closes the group opened just before `from`, skipping quoted texts.
std::size_t ClosingParen(const std::string& text, std::size_t from) {
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\'')
            quoted = !quoted;
        else if (text[i] == ')' && !quoted)
            return i;
    }
    return std::string::npos;
}

// The ids one after the other, each with the mark that ends it.
std::string EachEndedBy(const std::vector<std::string>& ids, char mark) {
    std::string text;
    for (const std::string& id : ids)
        text += id + mark;
    return text;
}

} // namespace

bool IsFilterSafeSymbol(std::string_view symbol) {
    return !symbol.empty() && std::none_of(symbol.begin(), symbol.end(), [](char c) {
        return c == '\'' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::string CnumCucodeText(const std::vector<std::string>& ids) {
    return EachEndedBy(ids, '@');
}

std::string QuarnixText(const std::vector<std::string>& ids) {
    return EachEndedBy(ids, ';');
}

std::vector<std::string> ParseCnumCucode(std::string_view text) {
    std::vector<std::string> ids;
    for (std::string& id : platform::SplitKeepingEmpty(text, '@'))
        if (!id.empty())
            ids.push_back(std::move(id));
    return ids;
}

std::optional<std::string> DropOnViewFilter(const std::string& filter, std::string_view text) {
    // "A@B@" gives A. A text with no '@', or with one at the very start, is taken whole.
    const std::size_t at = text.find('@');
    const std::string_view id = at != std::string_view::npos && at > 0 ? text.substr(0, at) : text;
    if (!IsFilterSafeSymbol(id))
        return std::nullopt;
    const std::string term = "SymbolID = " + Quote(id);
    return IsEmptyOrNoSymbol(filter) ? term : filter + " Or " + term;
}

std::optional<std::string> DropOnListFilter(const std::string& filter, std::string_view text) {
    std::string compact;
    // Blanks inside an id go too: " A B@C " becomes "AB@C".
    for (char c : text)
        if (!platform::IsBlank(c))
            compact += c;
    if (!compact.empty() && compact.back() == '@')
        compact.pop_back();
    const std::vector<std::string> ids = ParseCnumCucode(compact);
    // One id that cannot be quoted refuses the whole drop, so a list is never added in part.
    if (ids.empty() || !std::all_of(ids.begin(), ids.end(),
                                    [](const std::string& id) { return IsFilterSafeSymbol(id); }))
        return std::nullopt;

    if (filter.compare(0, kListHead.size(), kListHead) == 0) {
        std::string added;
        // Ids are compared with their quotes, so 1 does not count as present because of '12'. The
        // whole filter is searched, not just the leading group, and `added` catches an id that
        // comes twice in one drop.
        for (const std::string& id : ids)
            if (filter.find(Quote(id)) == std::string::npos &&
                added.find(Quote(id)) == std::string::npos)
                added += "," + Quote(id);
        // Only the leading group's ')' takes the new ids; later groups stay as they are.
        const std::size_t close = ClosingParen(filter, kListHead.size() - 1);
        // The scan began on the first id's opening quote, which keeps its quoted state in step.
        // Dropping A@B@ on "SymbolID In ('A')" makes `added` ",'B'" and the result "SymbolID In
        // ('A','B')".
        if (added.empty() || close == std::string::npos)
            return std::nullopt;
        std::string result = filter;
        result.insert(close, added);
        return result;
    }
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "" : ",") + Quote(id);
    const std::string term = "SymbolID In (" + list + ")";
    return IsEmptyOrNoSymbol(filter) ? term : filter + " Or " + term;
}

std::string ReplaceQuotedSymbol(const std::string& filter, const std::string& symbol) {
    const std::size_t first = filter.find('\'');
    if (first == std::string::npos || first == 0)
        return filter;
    const std::size_t second = filter.find('\'', first + 1);
    if (second == std::string::npos)
        return filter;
    std::string result = filter;
    // Only the first pair changes: with symbol C, "SymbolID = 'A' Or SymbolID = 'B'" becomes
    // "SymbolID = 'C' Or SymbolID = 'B'".
    result.replace(first + 1, second - first - 1, symbol);
    return result;
}

std::optional<std::string> FollowSymbolFilter(const std::string& filter,
                                              const std::string& symbol) {
    if (!IsFilterSafeSymbol(symbol))
        return std::nullopt;
    if (filter.empty())
        return "SymbolID = " + Quote(symbol);
    return ReplaceQuotedSymbol(filter, symbol);
}

bool IsSymbolListFilter(const std::string& filter, bool inSelectionFrame) {
    if (filter.compare(0, kListHead.size(), kListHead) == 0)
        return true;
    // In a selection frame one character of any kind, such as an opening parenthesis, may stand
    // before the list head.
    return inSelectionFrame && filter.size() > kListHead.size() &&
           filter.compare(1, kListHead.size(), kListHead) == 0;
}

std::string RemoveSymbolsFromFilter(const std::string& filter,
                                    const std::vector<std::string>& symbols) {
    std::string result = filter;
    for (const std::string& s : symbols) {
        const std::string quoted = Quote(platform::TrimBlanks(s));
        if (result.find(quoted) == std::string::npos)
            continue;
        // Removing B from ('A','B','C') leaves ('A',,'C'), which the next step mends to ('A','C').
        // Removing the first or last id leaves "(," or ",)" instead, hence the two replacements
        // after the loop.
        platform::ReplaceAll(result, quoted, "");
        // Repeated because one pass can leave a pair behind: an id listed twice in a row leaves
        // three commas.
        while (result.find(",,") != std::string::npos)
            platform::ReplaceAll(result, ",,", ",");
        platform::ReplaceAll(result, ",)", ")");
        platform::ReplaceAll(result, "(,", "(");
    }
    // One empty pair of parentheses turns the whole filter, other terms included, into the
    // no-symbol term, which the drop functions then treat like an empty filter.
    if (result.size() > 1 && result.find("()", 1) != std::string::npos)
        return std::string(kNoSymbol);
    return result;
}

// Asks for the gaps between the stored numbers, which must come in ascending order since a number
// below `expected` is skipped. Stored 1, 2, 5, 6, 8 give "3-4|" and "7|", then "8-*|" for the open
// end; with nothing stored the request is "1-*|".
std::string SymbolTradesRequest(const std::string& symbol, const std::vector<long>& storedSeqs) {
    std::string ranges;
    long expected = 1;
    for (long n : storedSeqs) {
        if (n < expected)
            continue; // a repeated number asks for nothing
        if (n != expected)
            ranges += n - expected < 2
                          ? std::to_string(expected) + "|"
                          : std::to_string(expected) + "-" + std::to_string(n - 1) + "|";
        expected = n + 1;
    }
    // The server resends from the last stored number on.
    const long last = storedSeqs.empty() ? 1 : std::max(1L, expected - 1);
    ranges += std::to_string(last) + "-*|";
    return "SymbolTrades:" + symbol + "|" + ranges;
}

// Every symbol keeps its sign and a trailing comma: allowing A and B gives "+A,+B,". The same list
// is repeated in each numbered section, and section 1 is left out when market by price is on.
std::string PassCommand(const std::vector<std::string>& symbols, bool allow, bool marketByPriceOn) {
    std::string list;
    for (const std::string& s : symbols)
        list += (allow ? "+" : "-") + s + ",";
    if (marketByPriceOn)
        return "Pass:8 " + list + "|9 " + list;
    return "Pass:1 " + list + "|8 " + list + "|9 " + list;
}

std::string AllOrdersRequest(const std::string& symbol) {
    return "AllOrders:" + symbol + "|3";
}

std::string UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a valid index into the hex table: byte 0xE9
        // becomes "%E9". A space becomes "%20", not '+'.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string NewsPattern(const std::optional<std::string>& pageParameter, const std::string& host,
                        const std::string& user, const std::string& password) {
    if (pageParameter && !pageParameter->empty() && *pageParameter != kUnsetNewsPage)
        return *pageParameter;
    if (host.empty() || user.empty() || password.empty())
        return {};
    // After encoding, '%' is followed only by hex digits, so neither user nor password can bring
    // in a "%s" ahead of the real one.
    return host + "/news_2009/companies_zorvi.aspx?user=" + UrlEncode(user) +
           "&pass=" + UrlEncode(password) + "&no=%s";
}

std::string NewsAddress(const std::string& pattern, const std::string& symbol) {
    const std::size_t at = pattern.find("%s");
    if (at == std::string::npos)
        return {};
    // A plain text splice of the first "%s", not printf formatting, so escapes such as "%20" in
    // the pattern stay untouched.
    return pattern.substr(0, at) + UrlEncode(symbol) + pattern.substr(at + 2);
}

} // namespace olbem
