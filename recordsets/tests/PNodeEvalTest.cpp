#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "recordsets/Calc.h"
#include "recordsets/Formula.h"
#include "recordsets/tests/FormulaTestSupport.h"

namespace kelmora {
namespace {

using platform::Variant;
using testing::Names;

// "%.6g" in the C locale read back: the reference the fast rounding must agree with.
double RoundByText(double x) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
    double v = 0;
    std::from_chars(buffer, r.ptr, v);
    return v;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PNodeRounding, SixSignificantDigits) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {0.1234564, 0.123456},   {1234567, 1234570},   {999999.5, 1000000},
        {-0.1234567, -0.123457}, {123456, 123456},     {1e-300, 1e-300},
        {0.000123456789, 0.000123457}, {9.9999951e20, 1e21}, {1.5e300, 1.5e300},
        {UnsetValue, 12011900},
        // An exact binary tie goes to even, as glibc's formatting does.
        {1234565, 1234560},      {1234575, 1234580},   {0.5, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundSignificant6(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(RoundSignificant6(std::nan(""))));
    EXPECT_EQ(RoundSignificant6(INFINITY), INFINITY);
    EXPECT_EQ(RoundSignificant6(-INFINITY), -INFINITY);
    EXPECT_TRUE(SameBits(RoundSignificant6(-0.0), -0.0));
}

TEST(PNodeRounding, AgreesWithTheTextFormEverywhere) {
    std::mt19937_64 random(20201026);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        double x = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 2)
            x = -x;
        ASSERT_TRUE(SameBits(RoundSignificant6(x), RoundByText(x))) << x;
        // Short decimals, ties and their neighbours: x.5 at the seventh digit.
        double tie = (std::floor(mantissa(random) * 1e5) + 0.5) / 1e5 *
                     std::pow(10.0, exponent(random) % 8);
        for (double y : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
            ASSERT_TRUE(SameBits(RoundSignificant6(y), RoundByText(y))) << y;
        double any = std::bit_cast<double>(bits(random));
        if (std::isfinite(any)) {
            ASSERT_TRUE(SameBits(RoundSignificant6(any), RoundByText(any))) << any;
        }
    }
}

// The fast last step of the rounding, over its whole domain.
TEST(PNodeRounding, DivisionByPowersOfTenIsCorrectlyRounded) {
    double power = 1;
    for (int k = 0; k <= 22; ++k, power *= 10) {
        int wrong = 0;
        for (int r = 100000; r <= 1000000; ++r)
            wrong += DivideByPowerOfTen(r, k) != r / power;
        EXPECT_EQ(wrong, 0) << "k = " << k;
    }
}

TEST(PNodeRounding, ApplyRoundsOperandsNotTheResult) {
    EXPECT_EQ(PNode::Apply('*', 1234567, 1), 1234570);
    EXPECT_EQ(PNode::Apply('+', 0.1234564, 0), 0.123456);
    EXPECT_DOUBLE_EQ(PNode::Apply('*', 1.00001, 1.00001), 1.00001 * 1.00001);
    EXPECT_EQ(PNode::Apply('/', 5, 0), 0);
    EXPECT_EQ(PNode::Apply('-', 5, 7), -2);
    struct Case {
        int op;
        double x, y, result;
    };
    const Case letters[] = {
        {'A', 1, 2, 1}, {'A', 1, 0, 0}, {'E', 2, 2, 1}, {'E', 2, 3, 0}, {'G', 3, 2, 1},
        {'G', 2, 3, 0}, {'L', 2, 3, 1}, {'N', 2, 3, 1}, {'N', 2, 2, 0}, {'O', 0, 2, 1},
        {'O', 0, 0, 0}, {'^', 2, 10, 1024}, {'g', 2, 2, 1}, {'l', 3, 2, 0}, {'%', 7, 2, 0},
    };
    for (const Case& c : letters)
        EXPECT_EQ(PNode::Apply(c.op, c.x, c.y), c.result) << static_cast<char>(c.op);
}

double EvalCalc(const char* text, const Names& names) {
    Calc calc;
    EXPECT_EQ(calc.Parse(text), 1) << text << ": " << calc.GetError();
    if (!calc.GetTree())
        return NAN;
    testing::CurrentNames() = &names;
    double v = calc.GetTree()->Eval(&Names::Leaf, 0, 0);
    testing::CurrentNames() = nullptr;
    return v;
}

Variant EvalFormula(const char* text, const Names& names) {
    Formula formula;
    EXPECT_EQ(formula.Parse(text), 1) << text << ": " << formula.GetError();
    Variant out;
    if (formula.GetTree())
        formula.GetTree()->EvalVariant(out, &Names::Text, const_cast<Names*>(&names));
    return out;
}

TEST(PNodeEval, DoubleEvaluation) {
    Names names;
    names.texts = {{"a", "1234567"}, {"b", "0"}, {"c", "6"}};
    EXPECT_EQ(EvalCalc("a/b", names), 0);
    EXPECT_EQ(EvalCalc("a*1", names), 1234570);
    EXPECT_EQ(EvalCalc("c/4", names), 1.5);
    // A Formula tree evaluated as a double passes "=" nodes through, and a call gives the
    // value of its argument list rather than calling: one argument its value, more give 0.
    Formula formula;
    ASSERT_EQ(formula.Parse("Pow(c)+1"), 1);
    testing::CurrentNames() = &names;
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 1); // identifier leaves give 0
    ASSERT_EQ(formula.Parse("Pow(7)+1"), 1);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 8);
    ASSERT_EQ(formula.Parse("Pow(7, 2)+1"), 1);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 1);
    ASSERT_EQ(formula.Parse("-5*2"), 1);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), -10);
    testing::CurrentNames() = nullptr;
}

// A node keeps the rounding of its last operands; each evaluation still rounds what it is given.
TEST(PNodeEval, RepeatedEvaluationsRoundTheOperandsOfTheirOwn) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a*b"), 1);
    Names names;
    testing::CurrentNames() = &names;
    const char* values[][2] = {{"0", "5"},         {"1234567", "1"}, {"1234567", "1"},
                               {"0.1234564", "3"}, {"1234567", "2"}, {"0", "0"},
                               {"7.0000004", "1"}, {"1234565", "1"}};
    for (auto& v : values) {
        names.texts = {{"a", v[0]}, {"b", v[1]}};
        double expected = PNode::Apply('*', platform::ReadNumber(v[0]), platform::ReadNumber(v[1]));
        EXPECT_EQ(calc.GetTree()->Eval(&Names::Leaf, 0, 0), expected) << v[0] << " * " << v[1];
    }
    testing::CurrentNames() = nullptr;
}

TEST(PNodeEval, VariantEvaluation) {
    Names names;
    names.texts = {{"a", "3"}, {"b", "0"}, {"Price", "abc"}, {"[Last Price]", "2.5"}};
    Variant v = EvalFormula("a/b", names);
    EXPECT_EQ(v.Type(), platform::VT_R8);
    EXPECT_EQ(v.Double(), 0);
    v = EvalFormula("a*[Last Price]", names);
    EXPECT_EQ(v.Double(), 7.5);
    // No rounding in this evaluation.
    names.texts["a"] = "1234567";
    EXPECT_EQ(EvalFormula("a*1", names).Double(), 1234567);
    v = EvalFormula("Concat(a, 'x')", names);
    ASSERT_TRUE(v.IsText());
    EXPECT_EQ(v.Text(), "1234567x");
    v = EvalFormula("Length(Unknown)", names);
    EXPECT_EQ(v.Type(), platform::VT_I4);
    EXPECT_EQ(v.Int(), 0);
    // Number and literal arguments: numbers by their leading decimal, quotes stripped.
    v = EvalFormula("Concat(12.50, \"q\", '')", names);
    EXPECT_EQ(v.Text(), "12.5q");
    EXPECT_THROW(EvalFormula("Price*2", names), platform::ConversionError);
    EXPECT_THROW(EvalFormula("Pow(Price, 2)+1", names), platform::ConversionError);
    // An unknown name is empty, which converts to 0.
    EXPECT_EQ(EvalFormula("Nobody+2", names).Double(), 2);
}

// A node whose attached object handles an operator takes the result from that object.
class Doubler : public PNode {
public:
    int HandlesOp(int op) override { return op == OpPlus; }
    double ApplyOp(PNode*) override { return 42; }
};

TEST(PNodeEval, AttachedObjectsAndParameterNodes) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a+b"), 1);
    PNode* tree = calc.GetTree();
    Names names;
    testing::CurrentNames() = &names;
    EXPECT_EQ(tree->Eval(&Names::Leaf, 0, 0), 0);
    tree->Left()->SetAttached(new Doubler, 1); // freed with the leaf
    EXPECT_EQ(tree->Eval(&Names::Leaf, 0, 0), 42);
    testing::CurrentNames() = nullptr;

    std::unique_ptr<PNode> param(PNode::Create(OpParams));
    EXPECT_NE(dynamic_cast<PNodeParam*>(param.get()), nullptr);
    EXPECT_EQ(param->NodeType(), OpParams);
    EXPECT_EQ(param->Eval(nullptr, 0, 0), 0);
    std::string text;
    EXPECT_EQ(static_cast<PNodeParam*>(param.get())->ParamText(text), "#0#Params()");
    std::unique_ptr<PNode> plain(PNode::Create(OpPlus));
    EXPECT_EQ(dynamic_cast<PNodeParam*>(plain.get()), nullptr);
    EXPECT_EQ(plain->NodeType(), OpPlus);
}

} // namespace
} // namespace kelmora
