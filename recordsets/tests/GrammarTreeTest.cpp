/*
 * Drives three expression parsers through their common base and checks the trees they build.
 * Table-driven tests parse a text, compare the tree's bracketed shape or printed form with a
 * literal and, for Calc and Formula, evaluate it against a small table of names. The other tests
 * cover the choice of grammar from the text, the error strings, the reuse of one parser for
 * several texts, and the limits on nesting and tree depth. A tree is read through the parser that
 * made it, so the parser has to stay alive and must not parse again while the tree is in use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/tests/NestedText.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/formula/Where.h"
#include "recordsets/tests/FormulaTestSupport.h"

namespace kelmora {
namespace {

using testing::Names;
using testing::Shape;

enum class Grammar { Calc, Formula, Where };

// The default branch stands for Where, so a fourth enumerator added without its own case would
// silently be tested as Where. GrammarName has the same fallback.
std::unique_ptr<Bison> MakeParser(Grammar g) {
    switch (g) {
    case Grammar::Calc:
        return std::make_unique<Calc>();
    case Grammar::Formula:
        return std::make_unique<Formula>();
    default:
        return std::make_unique<Where>();
    }
}

const char* GrammarName(Grammar g) {
    return g == Grammar::Calc ? "Calc" : g == Grammar::Formula ? "Formula" : "Where";
}

// a = 10, b = 1, c = 2, d = 3, e = 5 for the values below.
Names SampleNames() {
    Names n;
    n.texts = {{"a", "10"}, {"b", "1"}, {"c", "2"}, {"d", "3"}, {"e", "5"}};
    return n;
}

// Calc trees evaluate as doubles, Formula trees as VARIANTs read as doubles.
double Value(Grammar g, PNode* tree, const Names& names) {
    if (g == Grammar::Calc) {
        // Eval is given zeros for its other arguments, so the leaf callback gets its table through
        // CurrentNames(). It is set back to null after the call because the pointer must not
        // outlast the caller's names.
        testing::CurrentNames() = &names;
        double v = tree->Eval(&Names::Leaf, 0, 0);
        testing::CurrentNames() = nullptr;
        return v;
    }
    // Here the table travels as the callback's context argument, so no shared state is touched.
    // The cast is needed because that argument takes a pointer to non-const.
    platform::Variant out;
    tree->EvalVariant(out, &Names::Text, const_cast<Names*>(&names));
    return out.ToDouble();
}

struct TreeCase {
    Grammar grammar;
    const char* text;
    const char* shape; // null: rejected
    // Rows with a null shape, Where rows, SysDate() and the Concat row hold 0 as a filler that is
    // not compared.
    double value;      // Calc and Formula only
};

// The same text can give different values in two grammars. For "a-b-c-d" Calc computes (10 - 1) -
// (2 - 3) = 10, while Formula computes ((10 - 1) - 2) - 3 = 4. In Formula an opening parenthesis
// takes the whole rest as its right operand: "(a+b)*c*d+e" is 11 * (2 * 3 + 5) = 121. Division by
// zero gives 0, and so do products with names missing from the sample table.
const TreeCase TreeCases[] = {
    // Calc: no precedence, shifting wins, so operands group in pairs.
    {Grammar::Calc, "a+b", "(a + b)", 11},
    {Grammar::Calc, "a+b*c", "((a + b) * c)", 22},
    {Grammar::Calc, "a-b-c", "((a - b) - c)", 7},
    {Grammar::Calc, "a-b-c-d", "((a - b) - (c - d))", 10},
    {Grammar::Calc, "a+b*c-d", "((a + b) * (c - d))", -11},
    {Grammar::Calc, "a+b+c+d+e", "((a + b) + ((c + d) + e))", 21},
    {Grammar::Calc, "a*b+c*d", "((a * b) + (c * d))", 16},
    {Grammar::Calc, "(a+b)*c+d", "((a + b) * (c + d))", 55},
    {Grammar::Calc, "(a+b) * (c+d)", "((a + b) * (c + d))", 55},
    {Grammar::Calc, "(a+b)*(c+d)", "((a + b) * (c + d))", 55},
    {Grammar::Calc, "a*b+(c-d)", "((a * b) + (c - d))", 9},
    {Grammar::Calc, "a+b ", "(a + b)", 11},
    {Grammar::Calc, " a+b", "(a + b)", 11},
    {Grammar::Calc, "a / 0", "(a / 0)", 0},
    {Grammar::Calc, "[Last Price]*2", "([Last Price] * 2)", 0},
    {Grammar::Calc, "[Count]*2", "([Count] * 2)", 0},
    {Grammar::Calc, "a", nullptr, 0},
    {Grammar::Calc, "5", nullptr, 0},
    {Grammar::Calc, "2*(a+b)", nullptr, 0},
    {Grammar::Calc, "(a)", nullptr, 0},
    {Grammar::Calc, "(a+b) * c", nullptr, 0},
    {Grammar::Calc, "(a+b) ", nullptr, 0},
    {Grammar::Calc, "(a+b)", "(a + b)", 11},
    {Grammar::Calc, "a + * b", nullptr, 0},
    {Grammar::Calc, "-a+b", nullptr, 0},
    {Grammar::Calc, "Count*2", nullptr, 0},
    {Grammar::Calc, "a^b", nullptr, 0},
    {Grammar::Calc, "", nullptr, 0},
    // Formula: sequences group from the left; "=" nodes are left out of the shapes.
    {Grammar::Formula, "a+b*c-d", "(((a + b) * c) - d)", 19},
    {Grammar::Formula, "a-b-c-d", "(((a - b) - c) - d)", 4},
    {Grammar::Formula, "Max(a, b, c, d)", "Max(a, b, c, d)", 10},
    {Grammar::Formula, "Concat(Symbol, ' ', Name)", "Concat(Symbol, ' ', Name)", 0},
    {Grammar::Formula, "(a+b)*c*d+e", "((a + b) * ((c * d) + e))", 121},
    {Grammar::Formula, "Max(a,b)*c+d", "((Max(a, b) * c) + d)", 23},
    {Grammar::Formula, "SysDate()", "SysDate()", 0},
    {Grammar::Formula, "-5", "-5", -5},
    {Grammar::Formula, "-5*2", "(-5 * 2)", -10},
    {Grammar::Formula, "Pow(2,3)+1", "(Pow(2, 3) + 1)", 9},
    {Grammar::Formula, "a*b+Max(c,d)", "((a * b) + Max(c, d))", 13},
    {Grammar::Formula, "(a+b)*c*d", "((a + b) * (c * d))", 66},
    {Grammar::Formula, "Pow(a+b, 2)", "Pow((a + b), 2)", 121},
    {Grammar::Formula, "Max(Min(a, b), 'x', [Last Price])", "Max(Min(a, b), 'x', [Last Price])", 1},
    {Grammar::Formula, "a / b", "(a / b)", 10},
    {Grammar::Formula, "a", nullptr, 0},
    {Grammar::Formula, "5", nullptr, 0},
    {Grammar::Formula, "1+Pow(2,3)", nullptr, 0},
    {Grammar::Formula, "(a+b)*c", nullptr, 0},
    {Grammar::Formula, "a+-5", nullptr, 0},
    {Grammar::Formula, "Max (a, b)", nullptr, 0},
    {Grammar::Formula, "concat(a)", nullptr, 0},
    {Grammar::Formula, "a+'x'", nullptr, 0},
    {Grammar::Formula, "Pow(2,)", nullptr, 0},
    {Grammar::Formula, "Unknown(a)", nullptr, 0},
    // Where: the first condition joins the group of all later ones; And and Or rank equal.
    {Grammar::Where, "Price > 10 And Volume < 5", "((Price > 10) & (Volume < 5))", 0},
    {Grammar::Where, "a=1 and b=2 or c=3", "((a = 1) & ((b = 2) | (c = 3)))", 0},
    {Grammar::Where, "a=1 or b=2 and c=3 or d=4", "((a = 1) | (((b = 2) & (c = 3)) | (d = 4)))", 0},
    {Grammar::Where, "(a=1 and b=2) or c=3", "(((a = 1) & (b = 2)) | (c = 3))", 0},
    {Grammar::Where, "Not (a=1 Or b=2)", "!(((a = 1) | (b = 2)))", 0},
    {Grammar::Where, "not not a=1", "!(!((a = 1)))", 0},
    {Grammar::Where, "a # (1, 5)", "(a # (1,5))", 0},
    {Grammar::Where, "a = 1 and not b = 2", "((a = 1) & !((b = 2)))", 0},
    {Grammar::Where, "a in (1,-2)", "(a @ (1,-2))", 0},
    {Grammar::Where, "a in (1, 2, -3)", "(a @ (1,2,-3))", 0},
    {Grammar::Where, "a @ ('x','y')", "(a @ ('x','y'))", 0},
    {Grammar::Where, "a<>1", "(a <> 1)", 0},
    {Grammar::Where, "a!=1", "(a <> 1)", 0},
    {Grammar::Where, "a<=1", "(a <= 1)", 0},
    {Grammar::Where, "a>=1", "(a >= 1)", 0},
    {Grammar::Where, "Symbol _ 'AB'", "(Symbol _ 'AB')", 0},
    {Grammar::Where, "Name ~ 'bank'", "(Name ~ 'bank')", 0},
    {Grammar::Where, "[&Price*2] > 3", "([&Price*2] > 3)", 0},
    {Grammar::Where, "a in ()", nullptr, 0},
    {Grammar::Where, "a = -1", nullptr, 0},
    {Grammar::Where, "a==1", nullptr, 0},
    {Grammar::Where, "a=>1", nullptr, 0},
    {Grammar::Where, "a in (1, 'x')", nullptr, 0},
    {Grammar::Where, "a = b", nullptr, 0},
    {Grammar::Where, "Count > 1", nullptr, 0},
};

TEST(GrammarTrees, ExamplesBuildTheirTreesAndValues) {
    const Names names = SampleNames();
    for (const TreeCase& c : TreeCases) {
        // The loop runs many cases through the same assertions, so the trace is what tells which
        // grammar and text failed.
        SCOPED_TRACE(std::string(GrammarName(c.grammar)) + " «" + c.text + "»");
        auto parser = MakeParser(c.grammar);
        int ok = parser->Parse(c.text);
        // A rejected text must leave no partial tree behind. Calling rfind with position 0 can
        // match at the start alone, so a result of 0 means that the error begins with the prefix.
        if (!c.shape) {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(parser->GetTree(), nullptr);
            EXPECT_EQ(parser->GetError().rfind("parse error : ", 0), 0u) << parser->GetError();
            continue;
        }
        // ASSERT leaves the test function at once, which keeps a failed parse from reaching the
        // tree calls below; the remaining table rows are then not run.
        ASSERT_EQ(ok, 1) << parser->GetError();
        EXPECT_EQ(parser->GetError(), "");
        ASSERT_NE(parser->GetTree(), nullptr);
        EXPECT_EQ(Shape(parser->GetTree()), c.shape);
        // Where rows have no number in the table, and the SysDate() and Concat results are not
        // compared as numbers, so for these the shape is the whole check.
        if (c.grammar != Grammar::Where && std::string(c.text) != "SysDate()" &&
            std::string(c.text).find("Concat") == std::string::npos) {
            EXPECT_DOUBLE_EQ(Value(c.grammar, parser->GetTree(), names), c.value);
        }
    }
}

// The printed form keeps the pass-through nodes, shows number leaves with "%lf", two-character
// operators low byte first, and, with ids, each node's id.
TEST(GrammarTrees, PrintedForm) {
    struct Case {
        Grammar grammar;
        const char* text;
        int withIds;
        const char* printed;
    };
    // The ids show the numbering order. In "a+b*c" the inner sum has 1, its leaves 2 and 3, the
    // product 4 and c 5, so an operator is numbered after its left operand's subtree but before
    // its right leaf.
    const Case cases[] = {
        {Grammar::Calc, "a+b*c", 0, "((a + b) * c)"},
        {Grammar::Calc, "a+b*c", 1, "#4#(#1#(#2#a + #3#b) * #5#c)"},
        {Grammar::Formula, "-5*2", 0, "((-5.000000 * 2) = )"},
        {Grammar::Formula, "Max(a,b)*c", 0, "(((((a , b) Max ) = ) * c) = )"},
        {Grammar::Where, "a<=1 or not b>=2", 0, "((a <= 1) | !((b >= 2)))"},
        {Grammar::Where, "x in ('p', 'q')", 1, "#1#(#2#x @ #3#('p','q'))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parser = MakeParser(c.grammar);
        ASSERT_EQ(parser->Parse(c.text), 1) << parser->GetError();
        // A new buffer for each case keeps text printed for an earlier tree out of the comparison.
        std::string printed;
        EXPECT_EQ(parser->GetTree()->ToString(printed, c.withIds), c.printed);
    }
}

TEST(GrammarTrees, TheTextChoosesItsGrammar) {
    using G = ExpressionGrammar;
    struct Case {
        const char* text;
        G plain;  // a column, query-view column or aggregate source
        G marked; // an item marked as an expression
    };
    // The two choices differ just where the plain one says Column; a marked item becomes Calc
    // there. A name directly followed by a parenthesis leads to Formula, even inside arithmetic as
    // in "a*Pow(b,2)". A lone sign, a signed number or an unclosed parenthesis is not enough to
    // leave Column.
    const Case cases[] = {
        {"Last", G::Column, G::Calc},
        {"Last*2", G::Calc, G::Calc},
        {"a-b", G::Calc, G::Calc},
        {"Max(a,b)", G::Formula, G::Formula},
        {"a*Pow(b,2)", G::Formula, G::Formula},
        {"(a+b)*c", G::Calc, G::Calc},
        {"-5", G::Column, G::Calc},
        {"(a+b)", G::Calc, G::Calc},
        {"(a", G::Column, G::Calc},
        {"+", G::Column, G::Calc},
        {"", G::Column, G::Calc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChooseGrammar(c.text), c.plain);
        EXPECT_EQ(ChooseExpressionGrammar(c.text), c.marked);
    }
    // A column needs no parser, so the factory returns null for it and callers have to test the
    // result before they parse.
    EXPECT_EQ(MakeExpressionParser(G::Column), nullptr);
    // A parenthesis first does not make a Formula: «(a+b)*c» reaches Calc, which accepts it.
    auto parser = MakeExpressionParser(ChooseGrammar("(a+b)*c"));
    ASSERT_NE(parser, nullptr);
    ASSERT_EQ(parser->Parse("(a+b)*c"), 1);
    EXPECT_EQ(Shape(parser->GetTree()), "((a + b) * c)");
}

TEST(GrammarTrees, ErrorTextHoldsTheRestOfTheInput) {
    Calc calc;
    EXPECT_EQ(calc.Parse("a + * b"), 0);
    // The parser fails at "*", and the message carries what follows that token. Of the two blanks
    // after the colon, one belongs to the prefix and one is the input's own blank before b.
    EXPECT_EQ(calc.GetError(), "parse error :  b");
    EXPECT_EQ(calc.GetTree(), nullptr);

    Formula formula;
    EXPECT_EQ(formula.Parse("Max (a, b)"), 0);
    // The rest starts right after Max: with a blank before the parenthesis the name is not taken
    // as the start of a call.
    EXPECT_EQ(formula.GetError(), "parse error :  (a, b)");
}

TEST(GrammarTrees, ErrorTextIsCutOnACharacterBoundary) {
    Calc calc;
    // The misplaced "*" makes the parse fail early, so the long run of characters behind it
    // becomes the rest that the message has to hold.
    std::string text = "a + * ";
    for (int i = 0; i < 1000; ++i)
        text += "\xd8\xb3"; // two bytes each: 2006 bytes in all
    EXPECT_EQ(calc.Parse(text), 0);
    const std::string& error = calc.GetError();
    EXPECT_LE(error.size(), Bison::ErrorBytes - 1);
    // The second blank is the one after "*" in the input. What follows this prefix is therefore
    // made of two-byte characters alone, which is why an odd length would reveal a split one.
    EXPECT_EQ(error.rfind("parse error :  ", 0), 0u);
    // The cut falls between whole two-byte characters.
    EXPECT_EQ((error.size() - std::string("parse error :  ").size()) % 2, 0u);
}

TEST(GrammarTrees, SecondParseStartsFromAnEmptyTree) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a+b*c"), 1);
    // Three leaves and two operators.
    EXPECT_EQ(calc.NodeCount(), 5u);
    // A failing parse between two good ones checks that its half-built nodes do not leak into the
    // next tree.
    EXPECT_EQ(calc.Parse("a+"), 0);
    EXPECT_EQ(calc.GetTree(), nullptr);
    ASSERT_EQ(calc.Parse("x*y-z"), 1);
    EXPECT_EQ(calc.GetError(), "");
    std::string printed;
    // The ids start again at 1, and the count below is 5 rather than a running total, so nothing
    // of the first tree is carried over.
    EXPECT_EQ(calc.GetTree()->ToString(printed, 1), "#4#(#1#(#2#x * #3#y) - #5#z)");
    EXPECT_EQ(calc.NodeCount(), 5u);
}

// Nesting the parse stack cannot hold fails with the stack-overflow text.
TEST(GrammarTrees, DeepNestingOverflowsTheStackCleanly) {
    struct Case {
        Grammar grammar;
        std::string text;
    };
    // The nesting is far above what the stack takes, while the texts are otherwise well formed.
    // The failure must therefore come from depth and not from syntax.
    std::string calc = std::string(6000, '(') + "a+b" + std::string(6000, ')') + "*c";
    std::string formula = qebtest::Nested("Pow(", "a", ",2)", 3000) + "+1";
    std::string where = std::string(6000, '(') + "a=1" + std::string(6000, ')');
    // Below the limit the stacks grow past their first 200 entries.
    Calc nested;
    // 1500 levels lie above the initial 200 entries and below the limit, so this parse succeeds
    // only if growing the stack keeps the entries already on it.
    ASSERT_EQ(nested.Parse(std::string(1500, '(') + "a+b" + std::string(1500, ')') + "*c"), 1)
        << nested.GetError().substr(0, 40);
    // Repeated parentheses leave no trace in the shape; it equals that of "(a+b)*c".
    EXPECT_EQ(Shape(nested.GetTree()), "((a + b) * c)");
    // Calls nested close to the depth limit still evaluate.
    const std::string calls = qebtest::Nested("Pow(", "a", ",1)", 1990);
    Formula deep;
    ASSERT_EQ(deep.Parse(calls + "+1"), 1) << deep.GetError().substr(0, 40);
    Names names;
    names.texts = {{"a", "3"}};
    platform::Variant out;
    deep.GetTree()->EvalVariant(out, &Names::Text, &names);
    // A power of 1 keeps the value at 3 through the whole nesting, and the added 1 gives 4. The
    // expected number therefore does not depend on the depth.
    EXPECT_EQ(out.ToDouble(), 4);
    std::string printed;
    // Ids and brackets make the printed form longer than the source, so a shorter result would
    // mean that the walk stopped early.
    EXPECT_GT(deep.GetTree()->ToString(printed, 1).size(), calls.size());
    for (const Case& c : {Case{Grammar::Calc, calc}, Case{Grammar::Formula, formula},
                          Case{Grammar::Where, where}}) {
        SCOPED_TRACE(GrammarName(c.grammar));
        auto parser = MakeParser(c.grammar);
        EXPECT_EQ(parser->Parse(c.text), 0);
        EXPECT_EQ(parser->GetError().rfind("parser stack overflow : ", 0), 0u)
            << parser->GetError().substr(0, 40);
        // Thousands of characters may be left unread here, and the message is still cut to the
        // same limit as a parse error.
        EXPECT_LE(parser->GetError().size(), Bison::ErrorBytes - 1);
        EXPECT_EQ(parser->GetTree(), nullptr);
    }
}

// Left-recursive rules keep the stack flat, so the tree itself is bounded: a chain that
// would grow past the depth limit fails like a full stack, one below it parses and every
// walk over it works.
TEST(GrammarTrees, LongChainsAreBoundedInDepth) {
    // The count includes the first item, so the loop starts at 1: chain("a", "*", "a", 3) gives
    // "a*a*a".
    auto chain = [](const char* first, const char* joint, const char* item, int count) {
        std::string text = first;
        for (int i = 1; i < count; ++i) {
            text += joint;
            text += item;
        }
        return text;
    };
    struct Case {
        Grammar grammar;
        std::string longText;
        std::string shortText;
        // The expected result of the short text, compared for Formula alone.
        double value;
    };
    // The three rows build their depth differently: by operators, by an argument list and by
    // joined conditions. With a = 1 the product stays 1, and the largest of the ones plus 1 is 2.
    const Case cases[] = {
        {Grammar::Formula, chain("a", "*", "a", 50000), chain("a", "*", "a", 9990), 1},
        {Grammar::Formula, "Max(" + chain("a", ",", "a", 50000) + ")+1",
         "Max(" + chain("a", ",", "a", 9990) + ")+1", 2},
        {Grammar::Where, chain("a=1", " and ", "a=1", 50000), chain("a=1", " and ", "a=1", 9990),
         0},
    };
    Names names;
    // The value 1 keeps the long product finite; 10 multiplied by itself 9990 times would overflow
    // a double.
    names.texts = {{"a", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortText.substr(0, 20));
        auto parser = MakeParser(c.grammar);
        EXPECT_EQ(parser->Parse(c.longText), 0);
        EXPECT_EQ(parser->GetError().rfind("parser stack overflow : ", 0), 0u)
            << parser->GetError().substr(0, 40);

        // The same parser takes the short text right after its failure, so the overflow must leave
        // it ready for use.
        ASSERT_EQ(parser->Parse(c.shortText), 1) << parser->GetError().substr(0, 40);
        PNode* tree = parser->GetTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_LE(tree->Height(), Bison::MaxTreeDepth);
        std::string printed;
        EXPECT_GT(tree->ToString(printed, 1).size(), c.shortText.size());
        // The result is dropped; the point is that the evaluation gets through a tree this deep.
        tree->Eval(&Names::Leaf, 0, 0);
        if (c.grammar == Grammar::Formula) {
            platform::Variant out;
            tree->EvalVariant(out, &Names::Text, &names);
            EXPECT_DOUBLE_EQ(out.ToDouble(), c.value);
        }
    }
}

TEST(GrammarTrees, ArgumentsComeBackInTheOrderWritten) {
    Formula formula;
    ASSERT_EQ(formula.Parse("Concat(a, b, c, d)"), 1);
    PNode* call = formula.GetTree()->Left()->Left(); // "=" over "=" over the call
    // GetParam is tried on the call node itself, so this stops the test if the two pass-through
    // levels above it ever change.
    ASSERT_EQ(call->Op(), OpCall);
    const char* expected[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(call->GetParam(i), nullptr);
        EXPECT_STREQ(call->GetParam(i)->Text(), expected[i]);
    }
    // An index past the end and a negative one both give null, so a caller can walk the arguments
    // until the first null.
    EXPECT_EQ(call->GetParam(4), nullptr);
    EXPECT_EQ(call->GetParam(-1), nullptr);

    ASSERT_EQ(formula.Parse("Concat(a)"), 1);
    // The node is fetched anew after each Parse, since the earlier pointer belongs to the replaced
    // tree.
    call = formula.GetTree()->Left()->Left();
    EXPECT_STREQ(call->GetParam(0)->Text(), "a");
    EXPECT_EQ(call->GetParam(1), nullptr);

    ASSERT_EQ(formula.Parse("SysDate()"), 1);
    call = formula.GetTree()->Left()->Left();
    EXPECT_EQ(call->GetParam(0), nullptr);
}

// Past 65,536 ids every node is still found under its own id.
TEST(GrammarTrees, ManyNodesKeepTheirIds) {
    Formula formula;
    // Eight lists of 9000 arguments: about 144,000 ids, each list well within the depth limit.
    std::string inner = "Concat(a";
    // One name and 8999 literals make 9000 arguments. The name comes first so that each list has a
    // mark at a known place.
    for (int i = 1; i < 9000; ++i)
        inner += ",'x'";
    inner += ")";
    std::string text = "Concat(" + inner;
    // Seven copies join the one already in the text, giving eight lists and 8 * 9000 = 72,000
    // arguments.
    for (int i = 1; i < 8; ++i)
        text += "," + inner;
    text += ")";
    ASSERT_EQ(formula.Parse(text), 1) << formula.GetError().substr(0, 40);
    std::string printed;
    formula.GetTree()->ToString(printed, 1);
    Names names;
    names.texts = {{"a", "y"}};
    platform::Variant out;
    formula.GetTree()->EvalVariant(out, &Names::Text, &names);
    ASSERT_TRUE(out.IsText());
    // Each argument yields one character, so a lost or doubled node changes this length.
    ASSERT_EQ(out.Text().size(), 72000u);
    // Steps of 9000 land on the first character of each list, where a gives "y" and the literals
    // after it "x". A node found under another's id would put the wrong letter here.
    for (std::size_t i = 0; i < 72000; i += 9000)
        EXPECT_EQ(out.Text().substr(i, 3), "yxx") << i;
}

} // namespace
} // namespace kelmora
