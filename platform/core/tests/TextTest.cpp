#include "platform/core/Text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// glibc's own converter, as an independent reference for the table.
std::string IconvFromCp1256(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "CP1256");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "<no iconv>";
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return "<iconv failed>";
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

TEST(Cp1256Codec, EveryByteRoundTripsAndMatchesIconv) {
    std::vector<std::string> decoded;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = FromCp1256(byte);
        EXPECT_EQ(ToCp1256(utf8), byte) << "byte " << b;
        EXPECT_TRUE(FitsCp1256(utf8)) << "byte " << b;
        EXPECT_EQ(CharLength(utf8), 1u) << "byte " << b;
        EXPECT_EQ(utf8, IconvFromCp1256(byte)) << "byte " << b;
        decoded.push_back(utf8);
    }
    // The mapping is one to one: no two bytes share a character.
    std::sort(decoded.begin(), decoded.end());
    EXPECT_EQ(std::unique(decoded.begin(), decoded.end()), decoded.end());
}

TEST(Cp1256Codec, WholeTextRoundTripsIncludingNul) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ToCp1256(FromCp1256(all)), all);
    EXPECT_EQ(FromCp1256(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(ToCp1256(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1256Codec, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp;
    };
    const Case cases[] = {
        {"\xD8\xA7", "\xC7"},     // ARABIC LETTER ALEF
        {"\xD9\xBE", "\x81"},     // ARABIC LETTER PEH
        {"\xE2\x82\xAC", "\x80"}, // EURO SIGN
        {"\xC3\xA9", "\xE9"},     // e acute
        {"\xC5\x92", "\x8C"},     // capital OE
        {"\xDB\x92", "\xFF"},     // YEH BARREE
        {"\xE2\x80\x8F", "\xFE"}, // RIGHT-TO-LEFT MARK
        {"Qeb 1.5", "Qeb 1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToCp1256(c.utf8), c.cp) << c.utf8;
        EXPECT_EQ(FromCp1256(c.cp), c.utf8) << c.utf8;
    }
}

TEST(Cp1256Codec, CharactersOutsideThePageBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp;
    };
    const Case cases[] = {
        {"\xC3\x84", "?"},                  // A diaeresis: not in the page
        {"\xC3\x89t\xC3\xA9", "?t\xE9"},    // capital E acute is not, small e acute is
        {"\xE4\xB8\xAD\xE6\x96\x87", "??"}, // two CJK characters, one '?' each
        {"x\xF0\x9F\x98\x80y", "x?y"},      // a 4-byte character
        {"\xEF\xBB\xBF", "?"},              // BOM
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToCp1256(c.utf8), c.cp);
        EXPECT_FALSE(FitsCp1256(c.utf8));
    }
}

TEST(Cp1256Codec, InvalidUtf8BecomesOneQuestionMarkPerByte) {
    struct Case {
        std::string utf8;
        std::string cp;
    };
    const Case cases[] = {
        {"a\xC7"
         "b",
         "a?b"},                      // a raw cp1256 byte, not yet decoded
        {"\xE2\x82", "??"},           // truncated 3-byte sequence
        {"\xC0\xAF", "??"},           // overlong '/'
        {"\xED\xA0\x80", "???"},      // the lowest surrogate, U+D800
        {"\xED\xBF\xBF", "???"},      // the highest, U+DFFF
        {"\xED\x9F\xBF", "?"},        // U+D7FF and U+E000 beside them are characters
        {"\xEE\x80\x80", "?"},        // (outside the page: one '?' each)
        {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
        {"\x80\xBF", "??"},           // stray continuation bytes
        {"\xFF\xFE", "??"},
        {"\xD8\xA7\xD8", "\xC7?"}, // good character, then a cut one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToCp1256(c.utf8), c.cp);
        EXPECT_FALSE(FitsCp1256(c.utf8));
    }
}

TEST(CharHelpers, CountAndSliceByCharacter) {
    const std::string text = "a\xD8\xA8\xD8\xAA"
                             "c\xE2\x82\xAC"; // a, beh, teh, c, euro
    EXPECT_EQ(CharLength(text), 5u);
    EXPECT_EQ(CharLength(""), 0u);
    EXPECT_EQ(CharLength("\xC3"), 1u); // a bad byte counts as one

    struct Case {
        std::size_t first, count;
        std::string mid;
    };
    const Case mids[] = {
        {0, 1, "a"},
        {1, 2, "\xD8\xA8\xD8\xAA"},
        {3, std::string::npos, "c\xE2\x82\xAC"},
        {4, 10, "\xE2\x82\xAC"},
        {5, 1, ""},
        {99, 1, ""},
        {0, 0, ""},
    };
    for (const Case& c : mids)
        EXPECT_EQ(CharMid(text, c.first, c.count), c.mid) << c.first << "," << c.count;

    EXPECT_EQ(CharLeft(text, 2), "a\xD8\xA8");
    EXPECT_EQ(CharLeft(text, 0), "");
    EXPECT_EQ(CharLeft(text, 50), text);
    EXPECT_EQ(CharRight(text, 2), "c\xE2\x82\xAC");
    EXPECT_EQ(CharRight(text, 0), "");
    EXPECT_EQ(CharRight(text, 50), text);

    EXPECT_EQ(CharOffset(text, 0), 0u);
    EXPECT_EQ(CharOffset(text, 2), 3u);
    EXPECT_EQ(CharOffset(text, 4), 6u);
    EXPECT_EQ(CharOffset(text, 5), text.size());
    EXPECT_EQ(CharOffset(text, 9), text.size());
}

// One character is one code-page byte, also for bytes that are not UTF-8, so that counts
// and fixed widths agree with what goes over the wire.
TEST(CharHelpers, LengthIsTheEncodedLength) {
    const std::string cases[] = {"",
                                 "abc",
                                 "\xD8\xA8\xD8\xAA",
                                 "\xE4\xB8\xAD\xF0\x9F\x98\x80",
                                 "a\xC3z\xE2\x82",
                                 "\xC0\xAF\xED\xA0\x80",
                                 std::string("\0x", 2)};
    for (const std::string& s : cases) {
        EXPECT_EQ(CharLength(s), ToCp1256(s).size()) << s;
        EXPECT_EQ(CharLeft(s, CharLength(s)), s);
        EXPECT_EQ(CharOffset(s, CharLength(s)), s.size());
    }
}

TEST(CharHelpers, CutNeverSplitsACharacter) {
    const std::string text = "ab\xD8\xA8\xE2\x82\xAC"; // 2 + 2 + 3 bytes
    struct Case {
        std::size_t bytes;
        std::string cut;
    };
    const Case cases[] = {
        {0, ""},           {2, "ab"},         {3, "ab"}, {4, "ab\xD8\xA8"},
        {5, "ab\xD8\xA8"}, {6, "ab\xD8\xA8"}, {7, text}, {100, text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutOnCharBoundary(text, c.bytes), c.cut) << c.bytes;
    // Bad bytes are single characters and may be cut after.
    EXPECT_EQ(CutOnCharBoundary("a\xC3\xC3", 2), "a\xC3");
}

TEST(CaseMapping, AsciiAndOeOnly) {
    struct Case {
        std::string in, upper, lower;
    };
    const Case cases[] = {
        {"abcXYZ09_", "ABCXYZ09_", "abcxyz09_"},
        {"\xC5\x93uvre", "\xC5\x92UVRE", "\xC5\x93uvre"}, // oe ligature pairs
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9",
         "\xC3\xA9t\xC3\xA9"},                // e acute has no capital in the page
        {"\xC3\x89", "\xC3\x89", "\xC3\x89"}, // capital E acute stays
        {"\xD8\xB3\xD9\x87\xD9\x85", "\xD8\xB3\xD9\x87\xD9\x85", "\xD8\xB3\xD9\x87\xD9\x85"},
        {"a\xC3z", "A\xC3Z", "a\xC3z"}, // a bad byte passes unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUpper(c.in), c.upper) << c.in;
        EXPECT_EQ(ToLower(c.in), c.lower) << c.in;
    }
}

TEST(CaseMapping, AsciiOnlyLeavesEveryOtherByte) {
    struct Case {
        std::string in, upper, lower;
    };
    const Case cases[] = {
        {"abcXYZ09_@[`{", "ABCXYZ09_@[`{", "abcxyz09_@[`{"}, // neighbours of A-Z, a-z stay
        {"\xC5\x93uvre", "\xC5\x93UVRE", "\xC5\x93uvre"},    // oe ligature is not ASCII
        {"\xC5\x92", "\xC5\x92", "\xC5\x92"},
        {"\xC3\xA9t\xC3\x89", "\xC3\xA9T\xC3\x89", "\xC3\xA9t\xC3\x89"},
        {"a\xC3z\xFF", "A\xC3Z\xFF", "a\xC3z\xFF"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiUpper(c.in), c.upper) << c.in;
        EXPECT_EQ(AsciiLower(c.in), c.lower) << c.in;
    }
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool lower = b >= 'a' && b <= 'z', upper = b >= 'A' && b <= 'Z';
        EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(b - 32) : c) << b;
        EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(b + 32) : c) << b;
    }
}

TEST(CaseMapping, AsciiNoCaseEqualsStartsAndEnds) {
    struct Case {
        std::string a, b;
        bool equal, starts, ends; // a == b; a starts with b; a ends with b
    };
    const Case cases[] = {
        {"Select :", "SELECT :", true, true, true},
        {"Config.UDL", ".udl", false, false, true},
        {"FreeTDS 1.3", "freetds", false, true, false},
        {"abc", "abcd", false, false, false}, // longer than the text
        {"", "", true, true, true},
        {"x", "", false, true, true},
        {"\xC5\x93", "\xC5\x92", false, false, false}, // oe ligature does not fold
        {"\xC3\xA9", "\xC3\x89", false, false, false},
        {"A_B", "a_b", true, true, true},
        {"[", "{", false, false, false}, // differ by 0x20 but are not letters
        {"@", "`", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsAsciiNoCase(c.a, c.b), c.equal) << c.a << " | " << c.b;
        EXPECT_EQ(EqualsAsciiNoCase(c.b, c.a), c.equal) << c.b << " | " << c.a;
        EXPECT_EQ(StartsWithAsciiNoCase(c.a, c.b), c.starts) << c.a << " | " << c.b;
        EXPECT_EQ(EndsWithAsciiNoCase(c.a, c.b), c.ends) << c.a << " | " << c.b;
    }
}

TEST(Utf8Append, EachLengthAtItsBounds) {
    struct Case {
        char32_t cp;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.bytes) << static_cast<unsigned>(c.cp);
        EXPECT_EQ(CharLength(out), 2u) << static_cast<unsigned>(c.cp);
    }
}

namespace {

// Two texts and the sign their comparison must have.
struct CompareCase {
    std::string a, b;
    int sign;
};

} // namespace

TEST(Compare, FollowsCodePageByteOrder) {
    const CompareCase cases[] = {
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"", "a", -1},
        {"B", "a", -1}, // case matters
        // PEH (0x81) before ALEF (0xC7) although its code point is higher.
        {"\xD9\xBE", "\xD8\xA7", -1},
        // ALEF (0xC7) before e acute (0xE9) although its code point is higher.
        {"\xD8\xA7", "\xC3\xA9", -1},
        // A diaeresis is outside the page: after YEH BARREE (0xFF).
        {"\xC3\x84", "\xDB\x92", 1},
        // Two characters outside: by code point.
        {"\xC3\x84", "\xE4\xB8\xAD", -1},
        {"z", "\xE2\x82\xAC", -1}, // euro is 0x80, after ASCII
    };
    for (const CompareCase& c : cases) {
        const int r = CompareCp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = CompareCp(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(Compare, NoCaseFoldsAsciiAndOe) {
    const CompareCase cases[] = {
        {"abc", "ABC", 0},
        {"Config.con", "CONFIG.CON", 0},
        {"\xC5\x93", "\xC5\x92", 0},
        {"\xC3\xA9", "\xC3\x89", -1}, // e acute (0xE9) vs capital E acute (outside)
        {"a", "B", -1},
        {"_", "A", -1}, // '_' (0x5F) before 'a' (0x61): both sides fold to lower case
        {"A_B", "AB", -1},
        {"[", "z", -1},
    };
    for (const CompareCase& c : cases) {
        const int r = CompareNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(TrimBlanks, TrimsBothEndsOrTheRight) {
    struct Case {
        std::string in, out, right;
    };
    const Case cases[] = {
        {"  a b \t\r\n", "a b", "  a b"},
        {"\v\fx\f", "x", "\v\fx"},
        {"", "", ""},
        {" \t ", "", ""},
        {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"}, // no-break space is not a blank
        {"x\xC2\xA0", "x\xC2\xA0", "x\xC2\xA0"},
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
        EXPECT_EQ(TrimBlanksRight(c.in), c.right) << c.in;
    }
}

TEST(TrimBlanksRight, KeepsTheLeadingOnes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  a b \t\r\n", "  a b"},
        {"", ""},
        {" \t ", ""},
        {"x\xC2\xA0", "x\xC2\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimBlanksRight(c.in), c.out);
}

TEST(TrimChars, TrimsOnlyTheGivenCharacters) {
    struct Case {
        std::string in, chars, out, right;
    };
    const Case cases[] = {
        {"  a b \t\r\n", " \t\r\n", "a b", "  a b"},
        {"\va\v", " \t\r\n", "\va\v", "\va\v"}, // VT is not in the set
        {" \ta\t ", " ", "\ta\t", " \ta\t"},
        {"\t x \t", " \t", "x", "\t x"},
        {"   ", " ", "", ""},
        {"", " ", "", ""},
        {"xx", "", "xx", "xx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimChars(c.in, c.chars), c.out) << c.in;
        EXPECT_EQ(TrimCharsRight(c.in, c.chars), c.right) << c.in;
    }
}

// Each class against the C library's in the C locale (the test runs in it), byte by byte:
// no byte at or above 0x80 is in any class.
TEST(CharClasses, AsciiOnlyAsTheCLocale) {
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(IsDigit(c), std::isdigit(i) != 0);
        EXPECT_EQ(IsBlank(c), std::isspace(i) != 0);
        EXPECT_EQ(IsSpaceTabOrLineBreak(c), c != '\0' && std::strchr(" \t\r\n", c) != nullptr);
        EXPECT_EQ(IsSpaceOrTab(c), c == ' ' || c == '\t');
        const int hex = HexDigitValue(c);
        EXPECT_EQ(hex >= 0, std::isxdigit(i) != 0);
        if (hex >= 0)
            EXPECT_EQ(hex, static_cast<int>(std::strtol(std::string(1, c).c_str(), nullptr, 16)));
        else
            EXPECT_EQ(hex, -1);
    }
}

TEST(ReplaceAll, LeftToRightWithoutSearchingTheReplacement) {
    struct Case {
        std::string text, from, to, out;
    };
    const Case cases[] = {
        {"a&b&", "&", "&amp;", "a&amp;b&amp;"}, // the new '&' is not replaced again
        {"aaa", "aa", "b", "ba"},
        {"1=x;2=y;", ";", "\r\n", "1=x\r\n2=y\r\n"},
        {"<br>a<br><br>", "<br>", "", "a"},
        {"abc", "", "-", "abc"}, // an empty pattern changes nothing
        {"", "x", "y", ""},
    };
    for (Case c : cases) {
        ReplaceAll(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.out) << c.from;
    }
}

TEST(DoubleQuotes, EverySingleQuoteIsDoubledAndNothingElseChanges) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"O'Neil", "O''Neil"},
        {"''", "''''"},
        {"'a'", "''a''"},
        {"\"x\" \\'", "\"x\" \\''"}, // double quotes and backslashes stay
        {"\xd8\xb9'", "\xd8\xb9''"}, // an Arabic letter before it passes as it is
    };
    for (const auto& [text, out] : cases)
        EXPECT_EQ(DoubleQuotes(text), out) << text;
}

TEST(IsAllDigits, OnlyANonEmptyRunOfAsciiDigits) {
    const std::pair<std::string, bool> cases[] = {
        {"0", true},    {"0123456789", true}, {"", false},   {"-1", false},
        {"+1", false},  {"1.5", false},       {" 1", false}, {"1 ", false},
        {"1e3", false}, {"\xd9\xa1", false}, // ARABIC-INDIC DIGIT ONE is no ASCII digit
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(IsAllDigits(text), digits) << text;
}

TEST(SplitKeepingEmpty, EmptyPartsKeepTheirPlaces) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"A||C|||", {"A", "", "C", "", "", ""}}, // five names, each followed by '|'
        {"Main|Trading", {"Main", "Trading"}},
        {"", {""}},
        {"|", {"", ""}},
        {"a,b", {"a,b"}}, // only the given delimiter splits
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitKeepingEmpty(c.text, '|'), c.parts) << c.text;
}

TEST(SplitSkippingEmpty, DropsEveryEmptyPart) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"/Qeb//Data/", {"Qeb", "Data"}},
        {"A|B", {"A|B"}}, // only the given delimiter splits
        {"", {}},
        {"///", {}},
        {"x", {"x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSkippingEmpty(c.text, '/'), c.parts) << c.text;
}

// The two rules side by side: the settings' rule stops at an empty field and reads an
// unnumbered one as 0, the other skips both and goes on.
TEST(NumberedFields, StoppingAndSkippingRules) {
    using Fields = std::map<int, std::string>;
    struct Case {
        std::string text;
        char separator;
        Fields stopping;
        int result;
        Fields all;
    };
    const Case cases[] = {
        {"1=a;2=b", ';', {{1, "a"}}, -1, {{1, "a"}}}, // no separator after the last
        {"1= a ;=skip;x;3=c;", ';', {{1, "a"}, {3, "c"}}, -1, {{1, "a"}, {3, "c"}}},
        {"1=a;;2=b;", ';', {{1, "a"}}, 0, {{1, "a"}, {2, "b"}}},
        {";1=a;", ';', {}, 0, {{1, "a"}}},
        {"x=a;2=b;", ';', {{0, "a"}, {2, "b"}}, -1, {{2, "b"}}},
        {" 4 =x|4=y|", '|', {{4, "y"}}, -1, {{4, "y"}}},
        {"99999999999=big|", '|', {{2147483647, "big"}}, -1, {{2147483647, "big"}}},
        {"", '|', {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fields stopping;
        EXPECT_EQ(ParseNumberedFields(c.text, stopping, c.separator), c.result);
        EXPECT_EQ(stopping, c.stopping);
        EXPECT_EQ(ParseAllNumberedFields(c.text, c.separator), c.all);
    }
}
