/*
 * Turns outside text into structured values: catalog requests, search conditions and dates.
 * ParseSchemaRequest resets and fills a SchemaRequest, so ApplyOwnerRestriction must run after it,
 * or the owner it sets is lost. ParseCriterion and the two date functions work independently of
 * these. Nothing is remembered between calls, and the parsers report bad input through their
 * return value.
 */
#include "dbdriver/TextForms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dbdriver/Catalog.h"
#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"

namespace sorbix {

using platform::AsciiUpper;

bool IsSchemaRequestText(const std::string& text) {
    return platform::StartsWithAsciiNoCase(text, "Select :");
}

bool ParseSchemaRequest(const std::string& text, SchemaRequest& request) {
    request = SchemaRequest{};
    if (!IsSchemaRequestText(text))
        return false;
    // Skips the 8 characters of "Select :". For "Select :TABLES /2EMP/3#5" restriction 2 becomes
    // the text EMP, restriction 3 the integer 5 and count 4, while restrictions 0 and 1 stay not
    // given.
    std::string rest = text.substr(8);
    size_t slash = rest.find('/');
    request.name = AsciiUpper(platform::TrimChars(rest.substr(0, slash), " \t\r\n"));
    request.schema = FindSchema(request.name);
    if (slash == std::string::npos)
        return true;
    size_t pos = slash + 1;
    while (pos < rest.size()) {
        size_t end = rest.find('/', pos);
        std::string item(platform::TrimChars(
            rest.substr(pos, end == std::string::npos ? std::string::npos : end - pos), " \t\r\n"));
        if (item.empty())
            break; // an empty item ends the list
        // Unsigned subtraction wraps characters below '0' to huge values, so one comparison
        // rejects both sides and the index stays within 0 to 9.
        const unsigned digit = static_cast<unsigned char>(item[0]) - unsigned{'0'};
        const int n = digit < 10 ? static_cast<int>(digit) : 0; // a non-digit counts as 0
        SchemaRequest::Restriction& r = request.restrictions[n];
        // When a digit is repeated the last item wins, with nothing left over from the earlier
        // one.
        r = SchemaRequest::Restriction{};
        r.given = true;
        std::string value = item.substr(1);
        if (!value.empty() && value[0] == '#') {
            r.isInteger = true;
            r.integer = platform::ReadLong(value.substr(1));
        } else {
            r.text = value;
        }
        request.count = std::max(request.count, n + 1);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return true;
}

void ApplyOwnerRestriction(SchemaRequest& request, const std::string& user) {
    std::int32_t owner = SchemaOwnerRestriction(request.schema);
    if (owner < 0)
        return;
    // Overwrites an owner the request itself gave.
    request.restrictions[owner] = {true, false, 0, AsciiUpper(user)};
    request.count = std::max(request.count, owner + 1);
}

bool ParseCriterion(const std::string& text, Criterion& criterion) {
    static const char* const ops = "!%=><";
    size_t p = text.find_first_of(ops);
    if (p == std::string::npos)
        return false;
    std::string column(platform::TrimChars(std::string_view(text).substr(0, p), " \t"));
    if (column.empty())
        return false;
    std::string op(1, text[p]);
    // A second operator character is taken greedily: "SAL>=100" gives ">=" and "100". A pair
    // missing from the table, such as "==", leaves OpIgnore and the text is refused.
    if (p + 1 < text.size() && std::strchr(ops, text[p + 1]))
        op += text[p + 1];
    static const std::pair<const char*, std::int32_t> table[] = {
        {"=", OpEqual},         {">", OpGreater},        {"<", OpLess},
        {">=", OpGreaterEqual}, {"=>", OpGreaterEqual},  {"<=", OpLessEqual},
        {"=<", OpLessEqual},    {"<>", OpNotEqual},      {"!=", OpNotEqual},
        {"=%", OpBeginsWith},   {"!%", OpNotBeginsWith}, {"%=", OpContains},
        {"%!", OpNotContains},
    };
    std::int32_t code = OpIgnore;
    for (const auto& [t, c] : table)
        if (op == t)
            code = c;
    if (code == OpIgnore)
        return false;
    std::string value = text.substr(p + op.size());
    bool caseSensitive = false;
    // The bar counts only directly after the operator, since blanks are trimmed later.
    // NAME=|'Smith' gives 0x1002, and NAME='Smith' gives 0x2002.
    if (!value.empty() && value[0] == '|') {
        value.erase(0, 1);
        caseSensitive = true;
        code |= OpCaseSensitive;
    }
    value = std::string(platform::TrimChars(value, " \t"));
    if (!value.empty() && (value[0] == '\'' || value[0] == '"')) {
        char quote = value[0];
        value.erase(0, 1);
        if (!value.empty() && value.back() == quote)
            value.pop_back(); // only a matching closing quote is dropped
        if (!caseSensitive)
            code |= OpCaseInsensitive;
    }
    criterion.column = column;
    criterion.op = code;
    criterion.value = value;
    return true;
}

std::optional<double> ParseDateText(const std::string& text) {
    std::string t(platform::TrimChars(text, " \t"));
    static const char* const patterns[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%H:%M:%S",
                                           "%d/%m/%Y %H:%M:%S", "%d/%m/%Y"};
    // The first pattern that yields a valid date wins.
    for (const char* p : patterns) {
        auto d = platform::OleDate::ParseWith(t, p);
        if (d && d->IsValid())
            return d->Value();
    }
    return std::nullopt;
}

std::string FormatDateValue(double d) {
    platform::OleDate date(d);
    // The whole part counts days and the fraction is the time of day: 0.25 gives "06:00:00", 2.0
    // gives "1900-01-01" and 2.5 gives "1900-01-01 12:00:00".
    if (d >= 0.0 && d <= 1.0)
        return date.Format("%H:%M:%S");
    std::string text = date.Format("%Y-%m-%d");
    if (std::fabs(d - std::trunc(d)) > 0.0)
        text += " " + date.Format("%H:%M:%S");
    return text;
}

} // namespace sorbix
