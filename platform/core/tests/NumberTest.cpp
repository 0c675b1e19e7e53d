#include "platform/core/Number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace platform;

TEST(ReadNumber, ReadsTheLeadingDecimalNumber) {
    struct Case {
        std::string text;
        double value;
        std::size_t used;
    };
    const Case cases[] = {
        {"12.5", 12.5, 4},     {"  -3", -3, 4},   {"\t+7.25xyz", 7.25, 6},
        {".5", 0.5, 2},        {"5.", 5, 2},      {"1e3", 1000, 3},
        {"1.5E-2 ", 0.015, 6}, {"2e", 2, 1}, // no exponent digits: the 'e' is not read
        {"2e+", 2, 1},         {"3e+2x", 300, 4}, {"1.e2", 100, 4},
        {"-.5E+1", -5, 6},     {"1,5", 1, 1}, // a comma is never a decimal point
        {"007", 7, 3},         {"", 0, 0},        {"   ", 0, 0},
        {"abc", 0, 0},         {"-", 0, 0},       {".", 0, 0},
        {"+.e1", 0, 0},        {"inf", 0, 0},  // no words
        {"nan", 0, 0},         {"0x1A", 0, 1}, // no hex: reads the 0
    };
    for (const Case& c : cases) {
        std::size_t used = 99;
        EXPECT_DOUBLE_EQ(ReadNumber(c.text, &used), c.value) << '"' << c.text << '"';
        EXPECT_EQ(used, c.used) << '"' << c.text << '"';
    }
    EXPECT_DOUBLE_EQ(ReadNumber("42"), 42); // `used` is optional
}

TEST(ReadNumber, OverflowAndUnderflowAsAtof) {
    EXPECT_TRUE(std::isinf(ReadNumber("1e999")));
    EXPECT_LT(ReadNumber("-1e999"), 0);
    EXPECT_EQ(ReadNumber("1e-999"), 0.0);
    // A view that is not NUL-terminated is read only up to its end.
    const std::string text = "123456";
    EXPECT_DOUBLE_EQ(ReadNumber(std::string_view(text).substr(0, 3)), 123);
}

// The C library's strtod in the C locale over the same bytes: the value ReadNumber must give
// bit for bit (sign of zero included).
double CReference(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReadNumber, EqualsTheCLibraryBitForBit) {
    // Zeros, 2^53 and 2^53 + 1, the last exact powers of ten, 19 and 20 digits, subnormals,
    // the largest double and past it, long runs of leading and trailing digits.
    std::istringstream edges(
        "0 -0 -0.0e5 0e999 9007199254740992 9007199254740993 18014398509481985 1e22 1e23 9e22 "
        "1e-22 1e-23 4.35 -52.35 0.1 0.3 123456789012345678 1234567890123456789 "
        "12345678901234567890 12345678901234567891 1234567890123456789.5 "
        "0.00000000000000000000001234 0.12345678901234567890123 99999999999999999999e-20 "
        "2.2250738585072014e-308 4.9e-324 2.4703282292062327e-324 2.4703282292062328e-324 "
        "1.7976931348623157e308 1.7976931348623159e308 5e-1 -1e+0 "
        "100000000000000000000000000e-26 7.0e2 000000000000000000000000001.5 "
        "1.00000000000000000000000000001 9007199254740993.0000000000000001 1e100000000000");
    for (std::string text; edges >> text;) {
        std::size_t used = 0;
        const double v = ReadNumber(text, &used);
        EXPECT_TRUE(SameBits(v, CReference(text))) << text << " gave " << v;
        EXPECT_EQ(used, text.size()) << text;
    }
    // Random decimal texts of every shape: 1-22 digits, a point anywhere, an exponent or not.
    std::mt19937_64 rng(20261219);
    for (int i = 0; i < 200000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 22);
        const int point = static_cast<int>(rng() % (digits + 2)) - 1; // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 3 == 0)
            text += "e" + std::to_string(static_cast<int>(rng() % 80) - 40);
        EXPECT_TRUE(SameBits(ReadNumber(text), CReference(text))) << text;
    }
}

TEST(ParseWholeNumber, AcceptsOnlyAWholeNumber) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12", 12.0},           {"  -1.25e2  ", -125.0},
        {"\t3\n", 3.0},         {"12abc", std::nullopt},
        {"1 2", std::nullopt},  {"", std::nullopt},
        {"  ", std::nullopt},   {"1e", std::nullopt},
        {"inf", std::nullopt},  {"NaN", std::nullopt},
        {"0x10", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadLong, ReadsAndSaturates) {
    struct Case {
        std::string text;
        std::int32_t value;
        std::size_t used;
    };
    const Case cases[] = {
        {"123", 123, 3},
        {"  -45x", -45, 5},
        {"+6", 6, 2},
        {"2147483647", 2147483647, 10},
        {"2147483648", 2147483647, 10},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), 11},
        {"-2147483649", std::numeric_limits<std::int32_t>::min(), 11},
        {"99999999999999999999999999", 2147483647, 26},
        {"12.9", 12, 2},
        {"", 0, 0},
        {"-", 0, 0},
        {"x1", 0, 0},
    };
    for (const Case& c : cases) {
        std::size_t used = 99;
        EXPECT_EQ(ReadLong(c.text, &used), c.value) << '"' << c.text << '"';
        EXPECT_EQ(used, c.used) << '"' << c.text << '"';
    }
}

TEST(FormatDouble, FifteenSignificantDigits) {
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e16, "1e+16"},
        {1e-5, "1e-05"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDouble(c.value), c.text);
}

// FormatDouble, FormatSignificant and FormatNumber must give printf's bytes exactly.
TEST(FormatDouble, SameBytesAsPrintf) {
    // Halves, roundings at 3 decimals, carries into a new digit, where %g turns to e+ and e-,
    // 16-17 digit values, subnormal, smallest and largest doubles.
    std::istringstream edges(
        "0 -0 1 -1 0.5 2.5 -2.5 9.5 0.15 0.125 1.0005 2.0005 -0.0004 -0.0005 0.0015 999.9995 "
        "99999.95 1234567.5 123456.789 1e15 999999999999999 9999999999999995 1e16 1e21 1e22 "
        "1e100 1e-4 1e-5 0.00001234 0.3333333333333333 0.6666666666666666 0.30000000000000004 "
        "5e-324 2.2250738585072014e-308 16777216 1.7976931348623157e308 -1.7976931348623157e308 "
        "3.4028234663852886e38");
    char expected[512];
    const auto check = [&](double v) {
        std::snprintf(expected, sizeof expected, "%.15g", v);
        EXPECT_EQ(FormatDouble(v), expected) << v;
        std::snprintf(expected, sizeof expected, "%.7g", v);
        EXPECT_EQ(FormatSignificant(v, 7), expected) << v;
        std::snprintf(expected, sizeof expected, "%0.3f", v);
        EXPECT_EQ(FormatNumber(v, true), expected) << v;
    };
    for (double v; edges >> v;)
        check(v);
    std::mt19937_64 rng(20261219);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        check(v); // any bit pattern: subnormals and huge exponents
        // Prices: a few decimals, where the rounding of the last digit is decided.
        check(static_cast<double>(static_cast<std::int64_t>(rng() % 100000000) - 50000000) /
              std::pow(10.0, static_cast<int>(rng() % 8)));
    }
}

TEST(FormatC, AnyLength) {
    EXPECT_EQ(FormatC("%d-%s", 5, "x"), "5-x");
    EXPECT_EQ(FormatC("%s", ""), "");
    const std::string big(5000, 'q');
    EXPECT_EQ(FormatC("<%s>", big.c_str()), "<" + big + ">");
    EXPECT_EQ(FormatC("%.2f", 2.5), "2.50");
}

TEST(PutLittle32, LowestByteFirst) {
    unsigned char bytes[6] = {0xAA, 0, 0, 0, 0, 0xAA};
    PutLittle32(bytes + 1, 0x12345678u);
    const unsigned char expected[6] = {0xAA, 0x78, 0x56, 0x34, 0x12, 0xAA}; // nothing around
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    PutLittle32(bytes + 1, 0xFFFFFFFEu);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[4], 0xFF);
}

// The desktop's locale must not leak into numbers. Builds a comma-decimal locale in a
// temporary folder (no system locales are assumed) and switches the process to it.
TEST(NumberLocale, IgnoresTheProcessLocale) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qeb-locale-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    const bool built = std::system(cmd.c_str()) == 0;
    const char* oldPath = std::getenv("LOCPATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("LOCPATH", dir.c_str(), 1);
    const bool switched = built && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (switched) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        EXPECT_STREQ(probe, "1,5"); // the locale really is active
        EXPECT_EQ(FormatDouble(1.5), "1.5");
        EXPECT_EQ(FormatC("%.3f|%g", 2.25, 0.5), "2.250|0.5");
        EXPECT_EQ(FormatNumber(2.25, true), "2.250");
        EXPECT_DOUBLE_EQ(ReadNumber("1.75"), 1.75);
        EXPECT_EQ(ParseWholeNumber("2,5"), std::nullopt);
        std::setlocale(LC_ALL, "C");
    }
    if (oldPath)
        setenv("LOCPATH", savedPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!switched)
        GTEST_SKIP() << "localedef could not build a comma-decimal locale";
}
