#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers convert with fixed rules in the C locale, never with the desktop's locale.
namespace platform {

// Reads a decimal number the way the original's atof did for the texts it met: leading
// blanks, an optional sign, digits, an optional point and digits, an optional exponent.
// Nothing more: no "inf", "nan" or hex. Gives 0 when no number starts the text.
// `used`, when given, receives the number of bytes read (0 when none).
double ReadNumber(std::string_view text, std::size_t* used = nullptr);

// ReadNumber over a text of the market's or the broker's, where a comma only groups thousands
// ("1,500" is 1500; prices use the point).
double ReadGroupedNumber(std::string_view text);

// A whole text that is a decimal number (blanks around allowed), else nothing.
std::optional<double> ParseWholeNumber(std::string_view text);

// Reads a decimal integer like atol/strtol: blanks, sign, digits; saturates at the 32-bit
// limits. Gives 0 when no digits start the text.
std::int32_t ReadLong(std::string_view text, std::size_t* used = nullptr);

// "%.<digits>g" in the C locale (digits 1..17).
std::string FormatSignificant(double value, int digits);
// "%.15g" in the C locale; NaN is "NaN", infinities "Inf" and "-Inf".
std::string FormatDouble(double value);
// "%0.3f" in the C locale, less one trailing '0' unless keepZeros.
std::string FormatNumber(double value, bool keepZeros);
// The four bytes of `v`, lowest first, at `p`.
inline void PutLittle32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// printf-style formatting in the C locale, any length.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same over a va_list (which it consumes).
std::string VFormatC(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace platform
