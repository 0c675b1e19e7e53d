/*
 * Checks how a cell's text becomes the text shown under a column's format. One table of cases runs
 * numbers, plain texts and dates through the Format helper, which calls FormatValue on a copy of
 * the text. The other test gives formats that must be refused, where the text has to come back
 * untouched, and asks IsSafeConversion about both refused and accepted ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "workstation/views/CellFormat.h"

namespace olbem {
namespace {

// FormatValue rewrites its argument in place, so the literal is copied first. Only the format is
// set on the column; its type stays at the default.
std::string Format(const char* format, const char* text) {
    ColumnDef c;
    c.m_format = format;
    std::string t = text;
    FormatValue(t, c);
    return t;
}

TEST(CellFormatValue, NumbersTextsAndDates) {
    struct Case {
        const char* format;
        const char* text;
        const char* out;
    };
    // A leading comma groups thousands and a trailing '*' on a date format is not printed. Two
    // decimals follow the three-decimal rule: 1234.5 becomes 1234.500, then 1,234.50, while
    // 12.3456 keeps 12.346 because its last digit is not 0. Whole-number widths pad on the left,
    // so "6d" gives 42 four spaces, but a longer value is never cut.
    const Case cases[] = {
        {"12.2lf", "12.5", "12.50"}, // ".2": three decimals, one trailing 0 dropped
        {"12.2lf", "12.3456", "12.346"},
        {"%.2lf", "3", "3.00"},
        {",%.0lf", "1234567", "1,234,567"},
        {",12.2lf", "-1234567.5", "-1,234,567.50"},
        {"%.3f", "2.5", "2.500"},
        {"6d", "42", "    42"},
        {"8ld", "9000000000", "9000000000"}, // 64 bits
        {",8ld", "1234567", "1,234,567"},
        {"12ld", "-7", "          -7"},
        {"s", "Bank", "Bank"},
        {"%-6s", "ab", "ab    "},
        {"%d/%m/%y*", "20140305143000", "05/03/14"},
        {"%d/%m/%y", "2014-03-05 14:30", "05/03/14"},
        {"%H:%M*", "20140305143000", "14:30"},
        {"%B %Y*", "2014-03-05", "March 2014"}, // names in the C locale
        {"%d/%m/%y*", "not a date", ""},
        {"%d/%m/%y*", "20141305143000", ""}, // month 13
        {"%x", "unchanged", "unchanged"},    // unknown last character
        // Read as atof reads and printed as printf prints, whichever way is taken.
        {"%.0lf", " +12.5", "12"},
        {"%.0lf", "2.5", "2"},
        {"%.0lf", "0x1A", "26"},
        {"%.0lf", "+-3", "0"},
        {"%.1f", "0.05", "0.1"},
        {"%f", "1.5", "1.500000"},
        {"%.2lf", "-0.0004", "-0.00"},
        {"%.2lf", "1e999", "inf"},
        {",%.2lf", "1234.5x", "1,234.50"},
        {"%d", "12abc", "12"},
        {",%d", "-1234", "-1,234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, c.text), c.out) << c.format << " / " << c.text;
}

TEST(CellFormatValue, RefusedFormatsLeaveTheText) {
    // A format must be one conversion with nothing before it, and its argument must match what is
    // passed: "%n" would write through a pointer and "*" would read an extra int. Three-digit
    // widths and precisions are refused as well.
    const char* refused[] = {"%s%n", "%99999d", "%s%s", "x%d", "%123d", "%.123f",
                             "%*d",  "%lld%d",  "%Ld",  "%qd", "%%d",   "%zd"};
    for (const char* f : refused) {
        EXPECT_EQ(Format(f, "1234"), "1234") << f;
        EXPECT_FALSE(IsSafeConversion(f)) << f;
    }
    // Two-digit widths, all five printf flags and the lengths h, l and ll pass. "%lld" is accepted
    // here, so "%lld%d" above fails for its second conversion.
    const char* accepted[] = {"%6d",   "%8ld", "%12.2lf",    "%0.2f", "%12ld",
                              "%.0lf", "%s",   "%-+ 0#5.1f", "%hd",   "%lld"};
    for (const char* f : accepted)
        EXPECT_TRUE(IsSafeConversion(f)) << f;
}

} // namespace
} // namespace olbem
