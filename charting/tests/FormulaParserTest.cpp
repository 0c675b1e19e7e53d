/*
 * Runs formula texts through the parser and checks the two kinds of result: a number computed
 * while parsing, and a tree that is evaluated later for a given point. Formulas made of numbers
 * and variables fold to a value and leave no tree; a price name such as Close builds one, whose
 * leaves ask a callback for their values. The other tests cover error texts, what a failed parse
 * leaves behind, how names are split, and large inputs. GetError is read after Parse because it
 * describes the latest text.
 */
#include "charting/FormulaParser.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/tests/NestedText.h"

using namespace vantrel;

namespace {

// 30 points: Close rises by 1 from 10, Open is 12 at every point, so Close > Open from
// point 3 on.
struct Prices {
    double Close(int n) const { return 10.0 + n; }
    double Open(int) const { return 12.0; }
};

double PriceLeaf(PNode* node, void* context, int point) {
    const auto* prices = static_cast<const Prices*>(context);
    // The index in brackets counts points back. For Close[3]*2 at point 4 this gives 1, Close is
    // 11 and the result 22. An index that reaches before the first point yields 0, as does an
    // unknown name.
    const int at = point - node->Index();
    if (at < 0)
        return 0.0;
    if (node->Text() == "Close")
        return prices->Close(at);
    if (node->Text() == "Open")
        return prices->Open(at);
    return 0.0;
}

TEST(ChartFormula, ValuesWhileParsing) {
    const double pi = 2 * std::asin(1.0);
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"x=5; x*2;", 10},
        {"Iif(1>0,5,6);", 5},
        {"Average(1,2,3);", 2},
        {"Max(1,2)+Min(3,4);", 5},
        {"( 1 + 2 ) * 3 ;", 9},
        {"1.25+1;", 2.25},
        {"$PI*2;", 2 * pi},
        {"$E;", std::exp(1.0)},
        {"x+1;", 1},
        {"1+2*3;", 7},
        {"1+2<3;", 2},   // 1+(2<3)
        {"2<3+4;", 5},   // (2<3)+4
        {"1&&2<3;", 1},  // 1&&(2<3)
        {"1||2&&3;", 1}, // (1||2)&&3
        {"0||0&&3;", 0},
        {"-1*2;", -2},
        {"-1+2;", 1},
        {"2^3*2;", 64}, // 2^(3*2)
        {"1>=2+3;", 0}, // 1>=(2+3)
        {"1>2+3;", 3},  // (1>2)+3
        {"7==7; 1!=1;", 0},
        {"3<>4;", 1},
        {"2=<2;", 1},
        {"3=>4;", 0},
        {"Sqrt(16);", 4},
        {"Abs(0-3);", 3},
        {"1/0;", INFINITY},
        {"012;", 12},
    };
    // Each text gets a new parser, since variables outlive a Parse call and the x of one case
    // would reach the next. That is why "x+1;" gives 1: an unset variable reads as 0. "1/0;" folds
    // to infinity, which the comparison accepts as equal to INFINITY.
    for (const auto& c : cases) {
        FormulaParser parser;
        const double value = parser.Parse(c.text);
        EXPECT_EQ(parser.GetError(), "") << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ChartFormula, SyntaxErrorsAreReportedWithoutTheInput) {
    // Blanks matter: one after a name, inside the brackets of an index or before a leading
    // function name is an error, although "( 1 + 2 ) * 3 ;" parses. A missing final semicolon and
    // an empty argument list are errors too. The message is compared whole, so it must stay the
    // same for every text.
    for (const char* text : {"x +1;", "Minute;", "Close [2];", "Close[ 2 ];", "1+;", "Close+1",
                             "$;", "(1+2;", " Sin(1);", "Max();", "1 2;", "#;"}) {
        FormulaParser parser;
        parser.Parse(text);
        EXPECT_EQ(parser.GetError(), "parse error") << text;
    }
}

TEST(ChartFormula, AFailedParseChangesNoVariableAndLeavesNoTree) {
    FormulaParser parser;
    parser.Parse("x=1;");
    // Three good statements come before the broken one. Their effects must be dropped together: x
    // goes back to 1 from the earlier parse, y stays unset and the tree for Close+1 is gone.
    parser.Parse("x=5; y=2; Close+1; 1+;");
    EXPECT_EQ(parser.GetError(), "parse error");
    EXPECT_DOUBLE_EQ(*parser.VariableValue("x"), 1);
    EXPECT_FALSE(parser.IsAssigned("y"));
    EXPECT_EQ(parser.GetRoot(), nullptr);
}

TEST(ChartFormula, ConstantsFoldAndPriceDataBuildsATree) {
    FormulaParser parser;
    parser.Parse("x=5; x*2;");
    EXPECT_EQ(parser.NodeCount(), 0u);
    EXPECT_EQ(parser.GetRoot(), nullptr);

    parser.Parse("Close+1;");
    ASSERT_EQ(parser.GetError(), "");
    PNode* root = parser.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Op(), '+');
    ASSERT_NE(root->Left(), nullptr);
    EXPECT_EQ(root->Left()->Text(), "Close");
    EXPECT_EQ(root->Left()->Index(), 0);
    std::string text;
    // The number between # signs belongs to the node: the operands come first as 1 and 2, the
    // operator is 3. Numbering starts again with each Parse, so the second formula shows the same
    // numbers.
    EXPECT_EQ(root->ToString(text), "#3#(#1#Close + #2#1.000000)");

    parser.Parse("Close[3]*2;");
    ASSERT_NE(parser.GetRoot(), nullptr);
    EXPECT_EQ(parser.GetRoot()->Left()->Index(), 3);
    text.clear();
    EXPECT_EQ(parser.GetRoot()->ToString(text), "#3#(#1#Close[3] * #2#2.000000)");
}

TEST(ChartFormula, TreesEvaluatePerPoint) {
    const Prices prices;
    // Repeat looks at the last n points, the second argument, and the third picks the result: 0
    // sums (10+11+12 = 33 at point 2), 1 asks whether the condition held at all of them, 2 at one
    // or more, 3 counts where it held, 4 where it did not, 5 takes the largest and 6 the smallest
    // value. Other codes give 0. Too few points also give 0: a window of 10 does not fit at point
    // 5, but at point 9 it covers 0 to 9, where points 3 to 9 make 7.
    const struct {
        const char* text;
        int point;
        double value;
    } cases[] = {
        {"Close+1;", 4, 15},
        {"Close[3]*2;", 4, 22},
        {"-Close;", 4, -14},
        {"+Close;", 4, 14},
        {"Max(Close,Open);", 0, 12},
        {"Max(Close,Open);", 5, 15},
        {"Min(Close,Open);", 5, 12},
        {"Iif(Close>Open,1,2);", 1, 2},
        {"Iif(Close>Open,1,2);", 7, 1},
        {"Average(Close,Open);", 4, 13},
        {"Close/0;", 4, 0}, // division by zero in a tree gives 0
        {"Sqrt(Close[0]+2);", 7, 19 > 0 ? std::sqrt(19.0) : 0},
        {"Close==14 && Open==12;", 4, 1},
        {"Close[2](1);", 4, 0}, // an indexed call has no value of its own
        {"Repeat(Close>Open,10,3);", 5, 0},
        {"Repeat(Close>Open,10,3);", 20, 10},
        {"Repeat(Close>Open,10,3);", 9, 7},
        {"Repeat(Close,3,0);", 2, 33},
        {"Repeat(Close>Open,4,1);", 9, 1},
        {"Repeat(Close>Open,4,1);", 4, 0},
        {"Repeat(Close>Open,4,2);", 3, 1},
        {"Repeat(Close>Open,5,4);", 5, 2},
        {"Repeat(Close,3,5);", 6, 16},
        {"Repeat(Close,3,6);", 6, 14},
        {"Repeat(Close,3,9);", 6, 0},
    };
    for (const auto& c : cases) {
        FormulaParser parser;
        parser.Parse(c.text);
        ASSERT_EQ(parser.GetError(), "") << c.text;
        ASSERT_NE(parser.GetRoot(), nullptr) << c.text;
        // Eval takes a plain void pointer, hence the const_cast; PriceLeaf turns it back into a
        // const pointer and does not write through it.
        EXPECT_DOUBLE_EQ(parser.GetRoot()->Eval(&PriceLeaf, const_cast<Prices*>(&prices), c.point),
                         c.value)
            << c.text << " at " << c.point;
    }
}

TEST(ChartFormula, ParametersAndPrefixesLexAsWritten) {
    FormulaParser parser;
    parser.Parse("$Len1+Close;");
    ASSERT_EQ(parser.GetError(), "");
    // A $ name that is not a constant like $PI or $E becomes a leaf, and its text keeps the $
    // sign.
    EXPECT_EQ(parser.GetRoot()->Left()->Text(), "$Len1");
    // "Sinus" is the math function Sin followed by the variable "us", which has no "(".
    parser.Parse("Sinus;");
    EXPECT_EQ(parser.GetError(), "parse error");
    parser.Parse("y=2;Sin(y)*0+y;");
    EXPECT_EQ(parser.GetError(), "");
    EXPECT_TRUE(parser.IsAssigned("y"));
    EXPECT_FALSE(parser.IsAssigned("z"));
    EXPECT_FALSE(parser.IsAssigned("Close"));
}

TEST(ChartFormula, LargeInputsParseOrFailCleanly) {
    {
        // A 300-character name is cut at 199; the rest lexes as a second name right after it.
        FormulaParser parser;
        std::string name(300, 'a');
        parser.Parse((name + "=3;").c_str());
        EXPECT_EQ(parser.GetError(), "parse error");
        // A name of exactly 199 letters is still read whole, both when assigned and when used.
        parser.Parse((std::string(199, 'a') + "=3;" + std::string(199, 'a') + "+1;").c_str());
        EXPECT_EQ(parser.GetError(), "");
    }
    {
        FormulaParser parser;
        std::string text;
        for (int i = 0; i < 25; ++i)
            text += "v" + std::to_string(i) + "=" + std::to_string(i) + ";";
        text += "v24+v0;";
        EXPECT_DOUBLE_EQ(parser.Parse(text.c_str()), 24);
        EXPECT_EQ(parser.GetError(), "");
    }
    {
        FormulaParser parser;
        for (int i = 0; i < 30; ++i)
            parser.AddProtected(("F" + std::to_string(i)).c_str());
        // The 30 names added here join 7 that the parser already holds.
        EXPECT_EQ(parser.ProtectedCount(), 37);
        parser.Parse("F29[0](1)+F0;");
        EXPECT_EQ(parser.GetError(), "");
    }
    {
        // 12 nested lists and 60 arguments.
        FormulaParser parser;
        const std::string text = qebtest::Nested("Max(1,", "7", ")", 12) + ";";
        EXPECT_DOUBLE_EQ(parser.Parse(text.c_str()), 7);
        std::string args = "Average(";
        for (int i = 1; i <= 60; ++i)
            args += std::to_string(i) + (i < 60 ? "," : ");");
        // The mean of 1 to 60 is 61 / 2 = 30.5, so a lost argument would show in the value.
        EXPECT_DOUBLE_EQ(parser.Parse(args.c_str()), 30.5);
        EXPECT_EQ(parser.GetError(), "");
    }
    {
        FormulaParser parser;
        std::string deep(20000, '(');
        deep += "1" + std::string(20000, ')') + ";";
        parser.Parse(deep.c_str());
        EXPECT_EQ(parser.GetError(), "parser stack overflow");
        // Depth does not come from brackets alone: a flat sum of 12,000 terms after Close runs
        // into the same limit and must end in the same error text.
        std::string chain = "Close";
        for (int i = 0; i < 12000; ++i)
            chain += "+1";
        parser.Parse((chain + ";").c_str());
        EXPECT_EQ(parser.GetError(), "parser stack overflow");
        parser.Parse("Close+1;"); // the object stays usable
        EXPECT_EQ(parser.GetError(), "");
    }
}

} // namespace
