/*
 * Runs the lexer inside two parser classes, Calc and Formula, and then checks the variable and
 * math function tables that Calc carries. A probe derived from the parser feeds it a text and
 * gathers token codes and texts up to the end token, and tables of cases compare that list with
 * the expected one. Where the two parsers disagree, as on a function name directly before a
 * parenthesis, the same input has a different expected list in each test. Every case builds a new
 * probe, so no lexer state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/FuncMan.h"

namespace kelmora {
namespace {

// Single characters that are not letters, digits or blanks come back as their own byte value, so
// an expected code can be a Tok constant, '(' or 0xd8. For these, as for keywords and blanks, the
// text stays empty.
struct Token {
    int code;
    std::string text; // the token's text for numbers, literals and names
    bool operator==(const Token&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Token; a
// failed comparison then shows codes and texts instead of raw bytes.
void PrintTo(const Token& t, std::ostream* os) {
    *os << "{" << t.code << ", \"" << t.text << "\"}";
}

// Runs the lexer of a parser object over a text up to its end token.
template <typename Parser> class LexerProbe : public Parser {
public:
    std::vector<Token> Tokens(const char* text) {
        this->SetCursor(text);
        std::vector<Token> tokens;
        for (;;) {
            // A zeroed value for each token keeps the text or entry of the previous one from being
            // mistaken for this one's.
            FormulaValue v{};
            int code = this->Lex(v);
            if (code == TokEnd)
                break;
            std::string t;
            // A function token carries a table entry instead of text. In both branches the
            // characters are copied into a std::string, so the result does not depend on how long
            // the lexer keeps its buffer.
            if (code == TokFunction)
                t = v.entry ? v.entry->name : "";
            else if (v.text && (code == TokName || code == TokNumber || code == TokLiteral))
                t = v.text;
            tokens.push_back({code, t});
        }
        return tokens;
    }
};

constexpr int WS = TokBlank, NAME = TokName, NUM = TokNumber, LIT = TokLiteral;

struct LexCase {
    const char* text;
    std::vector<Token> tokens;
};

TEST(BisonLexer, TokensOfTheSharedLexer) {
    // Rules these cases pin down: outer blanks inside brackets are dropped and a missing closing
    // bracket is supplied, while an unclosed quote is left as it is. A number takes one decimal
    // point and no exponent, and must start with a digit, so "12.5.3" gives 12.5, a point and 3.
    // Keywords ignore case but must match the whole word, so "Andrew" and "And_1" are names. Each
    // blank character is a token of its own.
    const LexCase cases[] = {
        {"[ Bid ]", {{NAME, "[Bid]"}}},
        {"[Last Price]", {{NAME, "[Last Price]"}}},
        {"[&Price*2]", {{NAME, "[&Price*2]"}}},
        {"[open", {{NAME, "[open]"}}},
        {"price1 And x", {{NAME, "price1"}, {WS, ""}, {TokAnd, ""}, {WS, ""}, {NAME, "x"}}},
        {"AND and And", {{TokAnd, ""}, {WS, ""}, {TokAnd, ""}, {WS, ""}, {TokAnd, ""}}},
        {"Andrew", {{NAME, "Andrew"}}},
        {"And_1", {{NAME, "And_1"}}},
        {"12.5.3", {{NUM, "12.5"}, {'.', ""}, {NUM, "3"}}},
        {"7", {{NUM, "7"}}},
        {"-.5", {{'-', ""}, {'.', ""}, {NUM, "5"}}},
        {"1e5", {{NUM, "1"}, {NAME, "e5"}}},
        {"'abc", {{LIT, "'abc"}}},
        {"'a\"b' \"c'd\"", {{LIT, "'a\"b'"}, {WS, ""}, {LIT, "\"c'd\""}}},
        {"\t\r\n", {{WS, ""}, {WS, ""}, {WS, ""}}},
        {"_x $", {{'_', ""}, {NAME, "x"}, {WS, ""}, {'$', ""}}},
        {"Select Where Having From Order By Group",
         {{TokSelect, ""},
          {WS, ""},
          {TokWhere, ""},
          {WS, ""},
          {TokHaving, ""},
          {WS, ""},
          {TokFrom, ""},
          {WS, ""},
          {TokOrder, ""},
          {WS, ""},
          {TokBy, ""},
          {WS, ""},
          {TokGroup, ""}}},
        {"asc desc or in not count",
         {{TokAsc, ""},
          {WS, ""},
          {TokDesc, ""},
          {WS, ""},
          {TokOr, ""},
          {WS, ""},
          {TokIn, ""},
          {WS, ""},
          {TokNot, ""},
          {WS, ""},
          {TokCount, ""}}},
        {"max min sum avg as",
         {{TokMax, ""},
          {WS, ""},
          {TokMin, ""},
          {WS, ""},
          {TokSum, ""},
          {WS, ""},
          {TokAvg, ""},
          {WS, ""},
          {TokAs, ""}}},
        {"Selected Ask", {{NAME, "Selected"}, {WS, ""}, {NAME, "Ask"}}},
        // Letters are ASCII: each byte of a multi-byte character is a token of its own.
        {"\xd8\xb3", {{0xd8, ""}, {0xb3, ""}}},
        // Not a function in Calc: the keyword, then the parenthesis.
        {"Max(a)", {{TokMax, ""}, {'(', ""}, {NAME, "a"}, {')', ""}}},
    };
    for (const LexCase& c : cases) {
        SCOPED_TRACE(c.text);
        LexerProbe<Calc> lexer;
        EXPECT_EQ(lexer.Tokens(c.text), c.tokens);
    }
}

// The name must match in full and the parenthesis must follow at once: "Max (a)" falls back to the
// keyword because of the blank, and "Maximum(" is a plain name although it begins with Max.
TEST(BisonLexer, FormulaKnowsFunctionNamesDirectlyBeforeAParenthesis) {
    const LexCase cases[] = {
        {"Max(a)", {{TokFunction, "Max"}, {'(', ""}, {NAME, "a"}, {')', ""}}},
        {"Max (a)", {{TokMax, ""}, {WS, ""}, {'(', ""}, {NAME, "a"}, {')', ""}}},
        {"concat(a)", {{NAME, "concat"}, {'(', ""}, {NAME, "a"}, {')', ""}}},
        {"Concat", {{NAME, "Concat"}}},
        {"DiffDays(", {{TokFunction, "DiffDays"}, {'(', ""}}},
        {"Maximum(", {{NAME, "Maximum"}, {'(', ""}}},
    };
    for (const LexCase& c : cases) {
        SCOPED_TRACE(c.text);
        LexerProbe<Formula> lexer;
        EXPECT_EQ(lexer.Tokens(c.text), c.tokens);
    }
}

TEST(BisonLexer, LongIdentifiersAreCutAndTheRestIsASecondName) {
    LexerProbe<Calc> lexer;
    std::string name(250, 'x');
    std::vector<Token> tokens = lexer.Tokens(name.c_str());
    ASSERT_EQ(tokens.size(), 2u);
    // An identifier token holds at most 199 characters, so 250 are split into 199 and 51 with
    // nothing lost.
    EXPECT_EQ(tokens[0], (Token{NAME, std::string(199, 'x')}));
    EXPECT_EQ(tokens[1], (Token{NAME, std::string(51, 'x')}));
    Calc calc;
    // The two pieces are neighbouring names with no operator between them, so the formula does not
    // parse.
    EXPECT_EQ(calc.Parse(name + "+1"), 0);
}

// The steps share one Calc and build on each other's slots: 0 to 6 are predefined, "close" takes
// 7, "fresh" 8, "kept" 9, and v0 to v299 take 10 to 309. Adding or moving a lookup shifts every
// later number.
TEST(BisonLexer, VariableTable) {
    Calc calc;
    ASSERT_EQ(calc.VariableCount(), 7);
    EXPECT_EQ(calc.ProtectedCount(), 7);
    const char* predefined[] = {"Close", "Open", "High", "Low", "Volume", "GMax", "GMin"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(calc.VariableName(i), predefined[i]);
        EXPECT_EQ(calc.VariableValue(i), UnsetValue);
    }
    // Comparing the bits pins the exact double, which a decimal literal would make harder to see.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(UnsetValue), 0x4166E935A8AD02D8u);

    // Names are case-sensitive; a known name reuses its slot.
    EXPECT_EQ(calc.FindVariable("Close"), 0);
    // Looking up an unknown name adds it, here as slot 7, but leaves the protected count alone.
    EXPECT_EQ(calc.FindVariable("close"), 7);
    EXPECT_EQ(calc.FindVariable("close"), 7);
    EXPECT_EQ(calc.ProtectedCount(), 7);
    ASSERT_EQ(calc.Parse("Close*close+fresh"), 1);
    EXPECT_EQ(calc.VariableCount(), 9);
    EXPECT_EQ(calc.VariableName(8), "fresh");
    // A reset protects every slot in use.
    calc.Reset();
    EXPECT_EQ(calc.ProtectedCount(), 9);
    // Unlike a lookup, this raises the protected count at once, without a reset.
    EXPECT_EQ(calc.AddVariable("kept", 1), 9);
    EXPECT_EQ(calc.ProtectedCount(), 10);

    // The table grows past 50 names, and earlier names stay where they were.
    const std::string* first = &calc.VariableName(7);
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += (i ? "+v" : "v") + std::to_string(i);
    ASSERT_EQ(calc.Parse(many), 1) << calc.GetError();
    EXPECT_EQ(calc.VariableCount(), 310);
    // The address is compared, not the text: storage that moved its strings while growing would
    // leave references to names dangling.
    EXPECT_EQ(&calc.VariableName(7), first);
    EXPECT_EQ(calc.FindVariable("v299"), 309);
}

TEST(BisonLexer, MathFunctionTable) {
    Calc calc;
    // An assertion rather than an expectation, because the loop and the checks below index up to
    // 11.
    ASSERT_EQ(calc.MathFunctionCount(), 12);
    const char* names[] = {"Sin", "Cos", "Tan",  "Asin", "Acos", "Atan",
                           "Log", "Ln",  "Sqrt", "Abs",  "Mov",  "Repeat"};
    for (int i = 0; i < 12; ++i)
        EXPECT_STREQ(calc.GetMathFunction(i).name, names[i]);
    EXPECT_DOUBLE_EQ(calc.GetMathFunction(6).function(1000.0), 3.0); // Log is decimal
    EXPECT_DOUBLE_EQ(calc.GetMathFunction(7).function(1.0), 0.0);    // Ln
    EXPECT_DOUBLE_EQ(calc.GetMathFunction(9).function(-2.5), 2.5);   // Abs
    // Mov and Repeat are told apart by their codes, 1 and 2. Repeat has no function pointer, so it
    // cannot be called like the entries above.
    EXPECT_EQ(calc.GetMathFunction(10).type, 3);
    EXPECT_EQ(calc.GetMathFunction(10).code, 1);
    EXPECT_EQ(calc.GetMathFunction(11).code, 2);
    EXPECT_EQ(calc.GetMathFunction(11).function, nullptr);
}

} // namespace
} // namespace kelmora
