#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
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

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PNodeRounding, SixSignificantDigits) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {0.1234564, 0.123456},
        {1234567, 1234570},
        {999999.5, 1000000},
        {-0.1234567, -0.123457},
        {123456, 123456},
        {1e-300, 1e-300},
        {0.000123456789, 0.000123457},
        {9.9999951e20, 1e21},
        {1.5e300, 1.5e300},
        {UnsetValue, 12011900},
        // An exact binary tie goes to even, as glibc's formatting does.
        {1234565, 1234560},
        {1234575, 1234580},
        {0.5, 0.5},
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
        double tie =
            (std::floor(mantissa(random) * 1e5) + 0.5) / 1e5 * std::pow(10.0, exponent(random) % 8);
        for (double y : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
            ASSERT_TRUE(SameBits(RoundSignificant6(y), RoundByText(y))) << y;
        double any = std::bit_cast<double>(bits(random));
        if (std::isfinite(any)) {
            ASSERT_TRUE(SameBits(RoundSignificant6(any), RoundByText(any))) << any;
        }
    }
}

// The nearest double to a decimal text, as the text form reads it.
double FromText(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Millions of values over every magnitude a double has: uniform bit patterns, subnormals,
// each decimal exponent's power of ten and the values just inside it, decimal ties at the
// seventh digit and exact binary ties, each with its neighbours a few ulps away and of
// either sign.
TEST(PNodeRounding, AgreesWithTheTextFormOnMillionsOfValues) {
    std::mt19937_64 random(61);
    std::vector<double> values;
    values.reserve(1800000);
    auto addAround = [&values](double x, int ulps) {
        double below = x, above = x;
        values.push_back(x);
        for (int i = 0; i < ulps; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    };
    for (int i = 0; i < 800000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any))
            values.push_back(any);
    }
    for (int i = 0; i < 100000; ++i) // subnormals
        values.push_back(std::bit_cast<double>(random() & ((1ull << 52) - 1)));
    for (double edge :
         {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::max(), 0.5, 1.0, 0.0})
        addAround(edge, 4);
    for (int e = -324; e <= 308; ++e) {
        const std::string exponent = "e" + std::to_string(e);
        for (const char* digits :
             {"1", "9.99999", "9.999995", "9.9999950000001", "1.000005", "9.9999949999999"})
            addAround(FromText(digits + exponent), 3);
        for (int i = 0; i < 150; ++i) {
            // d.dddddd and d.ddddd5 at this exponent, the second a decimal tie
            const std::uint64_t r = 100000 + random() % 900000;
            addAround(FromText(std::to_string(r) + "5e" + std::to_string(e - 6)), 2);
            addAround(FromText(std::to_string(r) + std::to_string(random() % 10) + "e" +
                               std::to_string(e - 6)),
                      0);
        }
    }
    // Ties exactly representable: (r + 1/2) * 10^(e-5) for e from 5 to 14.
    for (int i = 0; i < 50000; ++i) {
        const double r = static_cast<double>(100000 + random() % 900000);
        const int e = 5 + static_cast<int>(random() % 10);
        addAround(e == 5 ? (2 * r + 1) / 2 : (2 * r + 1) * 5 * std::pow(10.0, e - 6), 1);
    }
    ASSERT_GT(values.size(), 1500000u); // each of either sign
    std::size_t wrong = 0;
    double firstWrong = 0;
    for (double v : values) {
        for (double x : {v, -v}) {
            if (!SameBits(RoundSignificant6(x), RoundByText(x)) && wrong++ == 0)
                firstWrong = x;
        }
    }
    EXPECT_EQ(wrong, 0u) << "first at " << std::hexfloat << firstWrong;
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
        {'A', 1, 2, 1}, {'A', 1, 0, 0},     {'E', 2, 2, 1}, {'E', 2, 3, 0}, {'G', 3, 2, 1},
        {'G', 2, 3, 0}, {'L', 2, 3, 1},     {'N', 2, 3, 1}, {'N', 2, 2, 0}, {'O', 0, 2, 1},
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

// Values bound to leaves by name, read through the leaf's series word.
double BoundValue(PNode* leaf, int, int) {
    return *static_cast<const double*>(leaf->Series());
}

void Bind(PNode* node, std::map<std::string, double>& values) {
    ForEachNode(node, [&](PNode* n) {
        if (n->IsLeaf())
            n->SetSeries(&values[n->Text()]);
    });
}

// Binds about half of the leaves by address to the doubles their series words point at.
void BindSome(PNode* node, std::mt19937_64& random) {
    ForEachNode(node, [&](PNode* n) {
        if (n->IsLeaf() && random() % 2)
            n->BindValue(static_cast<const double*>(n->Series()));
    });
}

// The double evaluation of a Calc tree as defined: each operator rounds both operands to 6
// significant digits by the text form, then applies itself.
double Reference(const PNode* node) {
    if (node->IsLeaf())
        return *static_cast<const double*>(node->Series());
    const double x = RoundByText(Reference(node->Left()));
    const double y = RoundByText(Reference(node->Right()));
    return PNode::ApplyRounded(node->Op(), x, y);
}

// Values whose rounding is hard: near powers of ten, near halves at the seventh digit, of
// every magnitude, of either sign, and plain ones.
double HardValue(std::mt19937_64& random) {
    const double power = std::pow(10.0, static_cast<int>(random() % 60) - 30);
    double x = 0;
    switch (random() % 5) {
    case 0: // around a power of ten
        x = power;
        break;
    case 1: // around a half at the seventh digit
        x = (static_cast<double>(100000 + random() % 900000) + 0.5) * power * 1e-5;
        break;
    case 2: // a short decimal
        x = static_cast<double>(random() % 1000000) / 100.0;
        break;
    case 3: // any finite double
        do
            x = std::bit_cast<double>(random());
        while (!std::isfinite(x));
        break;
    default:
        x = std::ldexp(static_cast<double>(random() % (1ull << 53)),
                       static_cast<int>(random() % 200) - 150);
        break;
    }
    for (int steps = static_cast<int>(random() % 5) - 2; steps != 0; steps += steps > 0 ? -1 : 1)
        x = std::nextafter(x, steps > 0 ? INFINITY : -INFINITY);
    return random() % 2 ? -x : x;
}

// An operand is rounded with the decimal scale its last one needed when that scale fits:
// a run of operands that jump between magnitudes must still round exactly as the text form.
TEST(PNodeRounding, RememberedScalesAgreeWithTheTextForm) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a*b"), 1);
    std::map<std::string, double> values;
    Bind(calc.GetTree(), values);
    values["b"] = 1;
    std::mt19937_64 random(1234);
    for (int i = 0; i < 400000; ++i) {
        // Next to the last value now and then, so that its scale is tried on a neighbour.
        double& a = values["a"];
        a = random() % 3 == 0 ? a * (1 + static_cast<double>(random() % 64 - 32) * 1e-7)
                              : HardValue(random);
        const double expected = RoundByText(a);
        const double got = calc.GetTree()->Eval(&BoundValue, 0, 0);
        ASSERT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected))) << a;
    }
}

// Operands that move back and forth across a power of ten, one decade or more, between
// evaluations of the same tree: each still rounds as the text form does, ties included.
TEST(PNodeRounding, OperandsCrossingPowersOfTenAgreeWithTheTextForm) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a*b"), 1);
    double a = 0, b = 1;
    calc.GetTree()->Left()->BindValue(&a);
    calc.GetTree()->Right()->BindValue(&b);
    std::mt19937_64 random(5);
    for (int e = -20; e <= 30; ++e) {
        const double power = FromText("1e" + std::to_string(e));
        for (int i = 0; i < 4000; ++i) {
            const double jump = i % 50 == 49 ? 100.0 : 1.0; // now and then two decades
            const double factor = 1 + static_cast<double>(random() % 20001) * 1e-6 - 0.01;
            a = (i % 2 ? power * factor : power / factor / jump) * (random() % 4 ? 1 : -1);
            if (random() % 3 == 0) // a tie at the seventh digit
                a = FromText(std::to_string(100000 + random() % 900000) + "5e" +
                             std::to_string(e - (i % 2 ? 6 : 7)));
            b = i % 7 ? 1 : -a; // both lanes crossing now and then
            const double got = calc.GetTree()->Eval(nullptr, 0, 0);
            const double expected = PNode::ApplyRounded('*', RoundByText(a), RoundByText(b));
            ASSERT_TRUE(SameBits(got, expected)) << std::hexfloat << a << " * " << b;
        }
    }
}

// Whether an operand changed is decided on its bits: zeros of either sign and NaNs are
// values of their own.
TEST(PNodeEval, ChangesAreSeenByTheBits) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a*b"), 1);
    double a = 0, b = -1;
    calc.GetTree()->Left()->BindValue(&a);
    calc.GetTree()->Right()->BindValue(&b);
    const double values[] = {0.0, -0.0, -0.0, 0.0, NAN, 1.0, 1.0, -NAN, 0.0};
    for (double v : values) {
        a = v;
        const double got = calc.GetTree()->Eval(nullptr, 0, 0);
        const double expected = PNode::Apply('*', a, b);
        EXPECT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected))) << v;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << v;
    }
}

// Random Calc trees, their leaves moving between evaluations: the evaluation agrees with
// the definition bit for bit, whichever operands changed.
TEST(PNodeEval, RandomTreesAgreeWithTheDefinition) {
    std::mt19937_64 random(99);
    const char* names[] = {"a", "b", "c", "d", "e"};
    const char ops[] = "+-*/";
    for (int t = 0; t < 300; ++t) {
        // operand (operator operand)*, with parentheses around some runs
        std::string text;
        int open = 0;
        const int operands = 2 + static_cast<int>(random() % 14);
        for (int i = 0; i < operands; ++i) {
            if (i) {
                if (open && random() % 3 == 0) {
                    text += ')';
                    --open;
                }
                text += ops[random() % 4];
            }
            if (i + 1 < operands && random() % 4 == 0) {
                text += '(';
                ++open;
            }
            text += names[random() % 5];
        }
        text.append(static_cast<std::size_t>(open), ')');
        Calc calc;
        if (calc.Parse(text) != 1)
            continue;
        std::map<std::string, double> values;
        for (const char* name : names)
            values[name] = HardValue(random);
        Bind(calc.GetTree(), values);
        // Every other tree has some of its leaves bound by address, read without the resolver.
        if (t % 2)
            BindSome(calc.GetTree(), random);
        for (int round = 0; round < 40; ++round) {
            const double expected = Reference(calc.GetTree());
            const double got = calc.GetTree()->Eval(&BoundValue, 0, 0);
            ASSERT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected)))
                << text << " round " << round;
            // One value, several, or none change.
            for (const char* name : names) {
                if (random() % 3 == 0)
                    values[name] = random() % 2 ? HardValue(random) : values[name] * 1.5;
            }
        }
    }
}

// What a tree's evaluation depends on may change between evaluations: an attachment added
// or taken away, a number, a math function, a resolver.
TEST(PNodeEval, LaterChangesToATreeAreSeen) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a+b*c"), 1); // ((a + b) * c)
    PNode* tree = calc.GetTree();
    std::map<std::string, double> values{{"a", 1}, {"b", 2}, {"c", 3}};
    Bind(tree, values);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 9);
    PNode* sum = tree->Left();
    sum->SetAttached(new Doubler, 1);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 9); // handles + only
    sum->Left()->SetAttached(new Doubler, 1);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 126);
    sum->Left()->SetAttached(nullptr, 0);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 9);
    values["a"] = 1234567;
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 3703710);
    EXPECT_EQ(tree->Eval(nullptr, 0, 0), 0); // no resolver: text leaves are 0
    // A subtree evaluates on its own, as does a leaf.
    EXPECT_EQ(sum->Eval(&BoundValue, 0, 0), 1234572);
    EXPECT_EQ(tree->Right()->Eval(&BoundValue, 0, 0), 3);

    // Calls and pass-through nodes of the Formula trees; identifiers are 0 here.
    Formula formula;
    ASSERT_EQ(formula.Parse("Pow(7)+[c]*2"), 1);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 14);
}

// A bound leaf reads its double, not the resolver; binding, rebinding and unbinding after
// evaluations are seen, as are numbers set on leaves.
TEST(PNodeEval, LeavesBoundByAddress) {
    Calc calc;
    ASSERT_EQ(calc.Parse("a*b+c"), 1); // ((a * b) + c)
    PNode* tree = calc.GetTree();
    std::map<std::string, double> resolved{{"a", 1}, {"b", 2}, {"c", 3}};
    Bind(tree, resolved);
    PNode* a = tree->Left()->Left();
    PNode* b = tree->Left()->Right();
    PNode* c = tree->Right();
    double boundA = 10, boundC = 1234567;
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 5);
    a->BindValue(&boundA);
    EXPECT_EQ(a->BoundValue(), &boundA);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 23);
    c->BindValue(&boundC);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 20 + 1234570);
    boundA = 0.1234564;
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0),
              PNode::Apply('+', PNode::Apply('*', boundA, 2), boundC));
    // Without a resolver unbound text leaves are 0; bound ones still read their doubles.
    EXPECT_EQ(tree->Eval(nullptr, 0, 0), 1234570);
    EXPECT_EQ(c->Eval(nullptr, 0, 0), boundC);
    EXPECT_EQ(tree->Left()->Eval(nullptr, 0, 0), 0);
    b->BindValue(&boundC);
    EXPECT_EQ(tree->Eval(nullptr, 0, 0),
              PNode::Apply('+', PNode::Apply('*', boundA, boundC), boundC));
    a->BindValue(nullptr);
    b->BindValue(nullptr);
    c->BindValue(nullptr);
    EXPECT_EQ(tree->Eval(&BoundValue, 0, 0), 5);

    // An identifier leaf of a Formula tree, 0 in this evaluation unless bound.
    Formula formula;
    ASSERT_EQ(formula.Parse("Pow(7)+[c]*2"), 1);
    PNode* identifier = nullptr;
    for (std::vector<PNode*> open{formula.GetTree()}; !open.empty() && !identifier;) {
        PNode* n = open.back();
        open.pop_back();
        if (n && n->IsLeaf() && n->Kind() == KindIdentifier)
            identifier = n;
        else if (n)
            open.insert(open.end(), {n->Left(), n->Right()});
    }
    ASSERT_NE(identifier, nullptr);
    Names names;
    testing::CurrentNames() = &names;
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 14);
    double bound = 3;
    identifier->BindValue(&bound);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 20);
    bound = 4;
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 22);
    identifier->BindValue(nullptr);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 14);
    testing::CurrentNames() = nullptr;
}

// A chain thousands of levels deep evaluates without deep recursion, as the definition says.
TEST(PNodeEval, DeepChains) {
    std::string text = "2";
    for (int i = 0; i < 9000; ++i)
        text += i % 2 ? "/2" : "*2";
    Formula formula;
    ASSERT_EQ(formula.Parse(text), 1) << formula.GetError().substr(0, 40);
    EXPECT_GT(formula.GetTree()->Height(), 9000);
    EXPECT_EQ(formula.GetTree()->Eval(&Names::Leaf, 0, 0), 2);
    Calc calc;
    std::string sum = "a";
    for (int i = 0; i < 2000; ++i)
        sum += "+a";
    ASSERT_EQ(calc.Parse(sum), 1) << calc.GetError().substr(0, 40);
    std::map<std::string, double> values{{"a", 0.25}};
    Bind(calc.GetTree(), values);
    EXPECT_EQ(calc.GetTree()->Eval(&BoundValue, 0, 0), 0.25 * 2001);
}

} // namespace
} // namespace kelmora
