#include "platform/core/Number.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace platform {
namespace {

// One C locale object for the whole process; never freed, so that it outlives every
// static user.
locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Switches the calling thread to the C locale for the scope.
class CLocaleScope {
public:
    CLocaleScope() : m_old(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~CLocaleScope() {
        if (m_old)
            uselocale(m_old);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

} // namespace

std::string VFormatC(const char* format, va_list args) {
    CLocaleScope scope;
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

double ReadNumber(std::string_view text, std::size_t* used) {
    if (used)
        *used = 0;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const std::size_t signAt = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    if (used)
        *used = i;
    // The range is plain decimal by now; from_chars converts it without the locale and
    // without allocating. It takes no '+'.
    const char* first = text.data() + signAt + (text[signAt] == '+' ? 1 : 0);
    const char* last = text.data() + i;
    double value = 0.0;
    if (std::from_chars(first, last, value).ec == std::errc())
        return value;
    // Out of range: atof's answer, +-HUGE_VAL or a value towards 0.
    const std::string copy(first, last);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

std::optional<double> ParseWholeNumber(std::string_view text) {
    const std::size_t end = TrimBlanksRight(text).size();
    std::size_t used = 0;
    const double value = ReadNumber(text.substr(0, end), &used);
    if (used == 0 || used != end)
        return std::nullopt;
    return value;
}

std::int32_t ReadLong(std::string_view text, std::size_t* used) {
    if (used)
        *used = 0;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t limit = negative ? kMax + 1 : kMax;
    std::int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (value < limit) // stays small, so no 64-bit overflow however long the digits run
            value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), limit);
        ++i;
    }
    if (used)
        *used = i;
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string FormatDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    return FormatC("%.15g", value);
}

std::string FormatNumber(double value, bool keepZeros) {
    std::string s = FormatC("%0.3f", value);
    if (!keepZeros && !s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

std::string FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = VFormatC(format, args);
    va_end(args);
    return out;
}

} // namespace platform
