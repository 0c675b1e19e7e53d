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

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

double ReadGroupedNumber(std::string_view text) {
    if (text.find(',') == std::string_view::npos)
        return ReadNumber(text);
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',')
            plain.push_back(c);
    return ReadNumber(plain);
}

double ReadNumber(std::string_view text, std::size_t* used) {
    if (used)
        *used = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p < end && IsBlank(*p))
        ++p;
    const char* const signAt = p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // The digits as one integer (wrapping past 19 digits, when it is not used) and the power
    // of ten that scales it.
    std::uint64_t mantissa = 0;
    const char* const whole = p;
    for (; p < end && IsDigit(*p); ++p)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    std::ptrdiff_t digits = p - whole;
    int scale = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        for (; p < end && IsDigit(*p); ++p)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        digits += p - fraction;
        scale = -static_cast<int>(p - fraction);
    }
    if (digits == 0)
        return 0.0;
    // Up to 19 digits are exact in the integer; longer texts go to the general conversion.
    const bool exact = digits <= 19;
    // An exponent counts only when digits follow it.
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool down = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        if (q < end && IsDigit(*q)) {
            int power = 0;
            for (; q < end && IsDigit(*q); ++q)
                if (power < 100000) // far past any double's range, and no int overflow
                    power = power * 10 + (*q - '0');
            scale += down ? -power : power;
            p = q;
        }
    }
    if (used)
        *used = static_cast<std::size_t>(p - begin);
    // Both operands exact, so the one multiplication or division rounds correctly: the same
    // double the general conversion gives.
    if (mantissa == 0 && exact)
        return negative ? -0.0 : 0.0;
    if (exact && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        const double m = static_cast<double>(mantissa);
        const double v = scale < 0 ? m / kExactPowers[-scale] : m * kExactPowers[scale];
        return negative ? -v : v;
    }
    // The range is plain decimal by now; from_chars converts it without the locale and
    // without allocating. It takes no '+'.
    const char* first = signAt + (*signAt == '+' ? 1 : 0);
    double value = 0.0;
    if (std::from_chars(first, p, value).ec == std::errc())
        return value;
    // Out of range: atof's answer, +-HUGE_VAL or a value towards 0.
    const std::string copy(first, p);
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

std::string FormatSignificant(double value, int digits) {
    // to_chars with a precision is defined as printf's "%.*g" in the C locale.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (r.ec != std::errc())
        return FormatC("%.*g", digits, value);
    return std::string(buf, r.ptr);
}

std::string FormatDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    return FormatSignificant(value, 15);
}

std::string FormatNumber(double value, bool keepZeros) {
    // to_chars with a precision is defined as printf's form in the C locale.
    char buf[400]; // room for DBL_MAX in full
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : FormatC("%0.3f", value);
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
