/*
 * Checks the line comparison through its two results, the merged text and the coloured runs over
 * it. Each row's runs are flattened by Shape into one letter a line, so that the order of common,
 * new and old lines can be read off a short string. The rows fix how far a match is searched for
 * and which side gives way.
 */
#include <gtest/gtest.h>

#include "workstation/community/core/LineCompare.h"

using namespace community;

namespace {

// One letter a line of output: c common, n only-new, o only-old.
std::string Shape(const LineComparison& c) {
    std::string s;
    for (const ColorRun& r : c.runs)
        s += std::string(std::size_t(r.lineCount), r.color == kCommonLineColor ? 'c'
                                                   : r.color == kNewLineColor  ? 'n'
                                                                               : 'o');
    return s;
}

} // namespace

// With new "x y a" and old "y x b", x and y each match one line on. The tie skips old y, x is
// common, then y, b and a differ: "ocnon". When nothing is in reach, one new and one old line are
// put out and the search starts again.
TEST(LineCompare, ComparesLineByLine) {
    struct Case {
        const char* name;
        std::string nw, old, shape, text;
    } cases[] = {
        {"equal", "a\nb\n", "a\nb", "cc", "a\r\nb\r\n"},
        {"both empty", "", "", "", ""},
        {"only new", "a\nb", "", "nn", "a\r\nb\r\n"},
        {"only old", "", "a\nb", "oo", "a\r\nb\r\n"},
        {"blank lines and trailing blanks ignored", "a  \n\n \nb\r\n", "a\n\nb", "cc",
         "a\r\nb\r\n"},
        {"one changed", "a\nX\nc", "a\nb\nc", "cnoc", "a\r\nX\r\nb\r\nc\r\n"},
        {"inserted", "a\nX\nY\nb", "a\nb", "cnnc", "a\r\nX\r\nY\r\nb\r\n"},
        {"deleted", "a\nb", "a\nX\nY\nb", "cooc", "a\r\nX\r\nY\r\nb\r\n"},
        {"old tail", "a", "a\nb\nc", "coo", "a\r\nb\r\nc\r\n"},
        // The match may lie 6 lines on (5 lines between), not 7.
        {"found 5 on", "z\na", "1\n2\n3\n4\n5\nz", "ooooocn", ""},
        {"found 6 on", "z\na", "1\n2\n3\n4\n5\n6\nz", "oooooocn", ""},
        {"not found 7 on", "z\na", "1\n2\n3\n4\n5\n6\n7\nz", "nonooooooo", ""},
        {"moved by six shows twice", "m\n1\n2\n3\n4\n5\n6", "1\n2\n3\n4\n5\n6\nm", "ncccccco",
         "m\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nm\r\n"},
        {"equal distances skip the old side", "x\ny\na", "y\nx\nb", "ocnon", ""},
        {"nearer new match wins", "x\ny\na", "y\nq\nx", "ncnoo", ""},
    };
    for (const Case& c : cases) {
        LineComparison got = CompareLines(c.nw, c.old);
        EXPECT_EQ(Shape(got), c.shape) << c.name;
        // An empty text means the row checks the shape only, unless the shape is empty too: then
        // the empty text is the expected result.
        if (!c.text.empty() || c.shape.empty()) {
            EXPECT_EQ(got.text, c.text) << c.name;
        }
    }
}

TEST(LineCompare, RunsJoinLinesOfOneColour) {
    auto got = CompareLines("a\nX\nY\nb", "a\nb");
    std::vector<ColorRun> want = {
        {0, 1, kCommonLineColor}, {1, 2, kNewLineColor}, {3, 1, kCommonLineColor}};
    EXPECT_EQ(got.runs, want);
}

TEST(LineCompare, Options) {
    EXPECT_EQ(Shape(CompareLines("ABC", "abc")), "no");
    EXPECT_EQ(Shape(CompareLines("ABC", "abc", {.ignoreCase = true})), "c");
    // Leading blanks count unless the option is set, while trailing ones are ignored without any
    // option.
    EXPECT_EQ(Shape(CompareLines("  abc", "\tabc")), "no");
    EXPECT_EQ(Shape(CompareLines("  abc", "\tabc", {.ignoreLeadingBlanks = true})), "c");
}
