/*
 * Pins the edge behaviour of the text helpers: splitting a select list into items, joining those
 * items with bars, splitting on a set of delimiters, and comparing names that end in numbers. The
 * table tests run each row through one function and use SCOPED_TRACE to name the row that fails.
 * Some outputs start with marker values, which shows whether a call replaces, keeps or partly
 * overwrites what was there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordsets/formula/Parsers.h"

namespace kelmora {
namespace {

using Items = std::vector<std::string>;

TEST(SelectList, SqlSelectJoinsItemsWithBars) {
    std::string out = "untouched";
    EXPECT_EQ(Parsers::SqlSelect("Symbol, Bid*2 as B2, Concat(a, ',', b) from X", out), 1);
    EXPECT_EQ(out, "Symbol|Bid*2 as B2|Concat(a, ',', b)|");
    out = "untouched";
    // The blank item fails the whole list, and out keeps its old text although "a" had already
    // been read.
    EXPECT_EQ(Parsers::SqlSelect("a, , b", out), 0);
    EXPECT_EQ(out, "untouched");
}

TEST(SelectList, ScanSelectList) {
    struct Case {
        const char* text;
        int answer;
        Items items; // when the answer is 1
    };
    const Case cases[] = {
        {"a, b*2 as c", 1, {"a", "b*2 as c"}},
        {"Max(a, b), [x,y]", 1, {"Max(a, b)", "[x,y]"}},
        {"{p,q}, \"r,s\", 't,u'", 1, {"{p,q}", "\"r,s\"", "'t,u'"}},
        {"'it\"s, here', b", 1, {"'it\"s, here'", "b"}},
        {"a,from", 1, {"a"}},
        {"a, b FROM t", 1, {"a", "b"}},
        {"a,\tb\tfrom\tt", 1, {"a", "b"}},
        {"  x  ", 1, {"x"}},
        {"Max(a, (b", 1, {"Max(a, (b"}}, // unclosed at the end is no error
        {"a, , b", 0, {}},
        {"a)", 0, {}},
        {"a]", 0, {}},
        {"a}", 0, {}},
        {"a, from", 0, {}},
        {"from", 0, {}},
        {"", 0, {}},
        {"a,", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // On success the stale entry must be gone, so the scan replaces the array, unlike SplitAny
        // below.
        Items items = {"stale"};
        EXPECT_EQ(ScanSelectList(c.text, items), c.answer);
        if (c.answer) {
            EXPECT_EQ(items, c.items);
        }
    }
}

TEST(SelectList, SplitAny) {
    struct Case {
        const char* text;
        const char* delimiters;
        Items items;
    };
    // A leading delimiter yields an empty first item, but a run of delimiters counts as one and a
    // trailing one adds nothing.
    const Case cases[] = {
        {"a,,b;c", ",;", {"a", "b", "c"}},
        {",a", ",", {"", "a"}},
        {"a,", ",", {"a"}},
        {" a , b ", ",", {" a ", " b "}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"abc", "", {"abc"}},
        // Multi-byte delimiters split only at whole characters.
        {"x\xd8\x8cy", "\xd8\x8c", {"x", "y"}},
        {"\xd8\xb3\xd8\x8c", "\xd8\x8c", {"\xd8\xb3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Items items;
        EXPECT_EQ(SplitAny(c.text, items, c.delimiters), static_cast<int>(c.items.size()));
        EXPECT_EQ(items, c.items);
    }
    // The array is filled from index 0 and not shortened.
    Items items = {"1", "2", "3", "4"};
    // The returned count, not the array's size, tells which items are fresh.
    EXPECT_EQ(SplitAny("x;y", items, ";"), 2);
    EXPECT_EQ(items, (Items{"x", "y", "3", "4"}));
}

TEST(SelectList, CompareNumbered) {
    struct Case {
        const char* a;
        const char* b;
        int answer;
        int sign; // of the result, when decided
    };
    // In SYM2 and SYM10 the digits start at index 3, so 2 < 10 gives a negative result where a
    // plain text comparison would put SYM10 first. Differing letters outrank the number, as AC9
    // against AB10 shows.
    const Case cases[] = {
        {"SYM2", "SYM10", 1, -1},
        {"SYM10", "SYM2", 1, 1},
        {"AC9", "AB10", 1, 1},
        {"SYM02", "SYM2", 1, 0},
        {"SYM1", "SYM2", 0, 0}, // equal lengths
        {"2AB", "AB10", 0, 0},  // starts with a digit
        {"AB", "AB10", 0, 0},   // too short
        {"ABC", "ABC10", 0, 0}, // no trailing digit
        {"AB1", "ABC10", 0, 0}, // the digits start at different places
        // Long digit runs decide by their digits, never overflowing.
        {"SYM99999999999999999999", "SYM100000000000000000000", 1, -1},
        {"SYM0000000000000000000000000009", "SYM10", 1, -1},
        {"N18446744073709551617", "N18446744073709551616", 0, 0},
        {"N18446744073709551617", "N018446744073709551616", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int result = 99;
        EXPECT_EQ(CompareNumbered(c.a, c.b, result), c.answer);
        if (c.answer) {
            // Folds the result to -1, 0 or 1, so its size is left open.
            EXPECT_EQ((result > 0) - (result < 0), c.sign);
        }
    }
}

} // namespace
} // namespace kelmora
