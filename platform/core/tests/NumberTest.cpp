#include "platform/core/Number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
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
        {"2e+", 2, 1},         {"3e+2x", 300, 4},
        {"1.e2", 100, 4},
        {"-.5E+1", -5, 6}, {"1,5", 1, 1}, // a comma is never a decimal point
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
