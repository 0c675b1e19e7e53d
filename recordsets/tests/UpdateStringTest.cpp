#include "recordsets/records/UpdateString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmora;

namespace {

struct Read {
    int result;
    std::string pairs; // "code:value|" per applied pair, "?" for a code beyond 32 bits
};

Read ReadAll(std::string_view text) {
    Read r{0, ""};
    r.result = UpdateString::Read(text, [&](bool valid, std::int32_t code, std::string_view value) {
        r.pairs +=
            (valid ? std::to_string(code) : std::string("?")) + ":" + std::string(value) + "|";
    });
    return r;
}

} // namespace

TEST(UpdateStringReading, PairsCodesAndValues) {
    struct Case {
        const char* text;
        int result;
        const char* pairs;
    };
    const Case cases[] = {
        {"5=12.5;7=HOLD^ONLY;-3=x;", 1, "5:12.5|7:HOLD;ONLY|-3:x|"},
        {"5=a^b;", 1, "5:a;b|"},
        {"5=a=b;", 1, "5:a=b|"}, // later '=' belong to the value
        {"5=;", 1, "5:|"},
        {"5=1;7;9=2;", 0, "5:1|"},  // a pair without '=' stops, earlier pairs stay
        {"5=1;=2;9=3;", 0, "5:1|"}, // '=' first stops too
        {"5=1;9=2", 1, "5:1|"},     // text after the last ';' is ignored
        {";5=1;", 1, ""},           // an empty pair ends the reading
        {"5=1;;9=2;", 1, "5:1|"},
        {"", 1, ""},
        {"no pairs", 1, ""},
        {" 5=x;", 1, "5:x|"}, // blanks before the code
        {"\t 12=x;", 1, "12:x|"},
        {"abc=x;", 1, "0:x|"}, // no digits: code 0
        {"7a=x;", 1, "7:x|"},  // digits up to the first other character
        {"-50=x;", 1, "-50:x|"},
        {"+4=x;", 1, "4:x|"},
        {"-2147483648=x;", 1, "-2147483648:x|"},
        {"2147483647=x;", 1, "2147483647:x|"},
        {"2147483648=x;", 1, "?:x|"}, // beyond 32 bits: for nobody
        {"-2147483649=x;", 1, "?:x|"},
        {"99999999999999999999999=x;1=y;", 1, "?:x|1:y|"},
    };
    for (const auto& c : cases) {
        Read r = ReadAll(c.text);
        EXPECT_EQ(r.result, c.result) << c.text;
        EXPECT_EQ(r.pairs, c.pairs) << c.text;
    }
}

TEST(UpdateStringReading, QuoteStrippingNeedsBothQuotesAndThreeCharacters) {
    struct Case {
        const char* value;
        const char* reads;
    };
    const Case cases[] = {
        {"'", "'"},
        {"''", "''"}, // two quotes alone stay
        {"'x", "'x"}, // two characters stay
        {"'a'", "a"},
        {"'''", "'"},
        {"'abc'", "abc"},
        {"'abc", "'abc"}, // no closing quote: kept whole
        {"'Brien Co", "'Brien Co"},
        {"abc'", "abc'"},
        {"'a^b'", "a;b"}, // quotes first, then '^'
        {"''a''", "'a'"}, // only one pair of quotes goes
    };
    for (const auto& c : cases) {
        Read r = ReadAll(std::string("1=") + c.value + ";");
        EXPECT_EQ(r.pairs, std::string("1:") + c.reads + "|") << c.value;
    }
}

TEST(UpdateStringWriting, SemicolonsTravelAsCaretsAndReadBack) {
    struct Case {
        int code;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {5, "12.5", "5=12.5;"},
        {7, "HOLD;ONLY", "7=HOLD^ONLY;"},
        {-3, "", "-3=;"},
        {0, ";;", "0=^^;"},
    };
    for (const auto& c : cases) {
        std::string out = "x=";
        UpdateString::AppendPair(out, c.code, c.value);
        EXPECT_EQ(out, std::string("x=") + c.text);
        Read r = ReadAll(c.text);
        EXPECT_EQ(r.pairs, std::to_string(c.code) + ":" + c.value + "|");
    }
    // A '^' cannot travel: it reads back as ';'.
    std::string out;
    UpdateString::AppendPair(out, 1, "a^b");
    EXPECT_EQ(ReadAll(out).pairs, "1:a;b|");
}
