/*
 * Helpers for reading and writing the pairs of an update text: one parses a code, the other two
 * swap ';' and '^' inside values in opposite directions.
 */
#include "recordsets/records/UpdateString.h"

#include <charconv>

namespace kelmora {

bool UpdateString::ReadCode(std::string_view text, std::int32_t& code) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Checked at each digit, so n cannot overflow however long the run is. The bound is one
        // past INT32_MAX to let -2147483648 through; the same digits without a minus are refused
        // after the sign is applied.
        if (n > INT64_C(2147483648))
            return false;
    }
    if (negative)
        n = -n;
    if (n > INT32_MAX || n < INT32_MIN)
        return false;
    code = static_cast<std::int32_t>(n);
    return true;
}

std::string_view UpdateString::TurnCarets(std::string_view value, std::string& scratch) {
    if (value.find('^') == std::string_view::npos)
        return value;
    scratch.assign(value);
    for (char& c : scratch)
        if (c == '^')
            c = ';';
    return scratch;
}

void UpdateString::AppendPair(std::string& out, std::int32_t code, std::string_view value) {
    char digits[16];
    char* p = std::to_chars(digits, digits + sizeof digits, code).ptr;
    out.append(digits, p - digits);
    out.push_back('=');
    // Turning starts at this value, so the ';' closing earlier pairs in out stays.
    std::size_t from = out.size();
    out.append(value);
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] == ';')
            out[i] = '^';
    out.push_back(';');
}

} // namespace kelmora
