/*
 * Runs the expression functions through the whole path a formula takes: Check parses a text,
 * evaluates its tree with a resolver for a few sample names, and compares both the type and the
 * value of the result. The tests are mostly tables of such cases, grouped by kind of function, so
 * a new behaviour is usually one more row. Separate tests cover the function table itself, the
 * current date and very long argument lists.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "recordsets/formula/Formula.h"
#include "recordsets/formula/FuncMan.h"
#include "recordsets/tests/FormulaTestSupport.h"

namespace kelmora {
namespace {

using platform::Variant;
using testing::Names;

// Int and Real are kept apart because the result type is part of what is checked: Length gives an
// Int, while Max gives a Real even for whole numbers. Raises means that evaluation throws
// ConversionError, and Empty that it returns without a value.
enum class Want { Empty, Int, Real, Text, Raises };

// The defaults let a row stop after the fields its kind needs, so Text rows have to write a 0
// before their words. The strings are held as bare pointers and must outlive the case.
struct FunctionCase {
    const char* text;
    Want want;
    double number = 0;      // Int and Real
    const char* words = ""; // Text
};

// a = "5", n = "12.5", t = "abc", ar = an Arabic word of four letters; other names unknown.
Names SampleNames() {
    // The Arabic word takes two bytes for each letter, so a function that counted or cut by bytes
    // would give 8 for its length and not 4.
    Names n;
    n.texts = {{"a", "5"}, {"n", "12.5"}, {"t", "abc"}, {"ar", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"}};
    return n;
}

// A failed ASSERT leaves this function but not the loop that calls it, so the remaining rows still
// run; the trace puts the formula's text into the failure message.
void Check(const FunctionCase& c) {
    SCOPED_TRACE(c.text);
    Formula formula;
    ASSERT_EQ(formula.Parse(c.text), 1) << formula.GetError();
    Names names = SampleNames();
    Variant out;
    if (c.want == Want::Raises) {
        EXPECT_THROW(formula.GetTree()->EvalVariant(out, &Names::Text, &names),
                     platform::ConversionError);
        return;
    }
    formula.GetTree()->EvalVariant(out, &Names::Text, &names);
    switch (c.want) {
    case Want::Empty:
        EXPECT_TRUE(out.IsEmpty()) << out.ToString();
        break;
    case Want::Int:
        // The type is asserted before the value is read, so a Real result in an Int row stops
        // here.
        ASSERT_EQ(out.Type(), platform::VT_I4) << out.ToString();
        EXPECT_EQ(out.Int(), static_cast<std::int64_t>(c.number));
        break;
    case Want::Real:
        ASSERT_EQ(out.Type(), platform::VT_R8) << out.ToString();
        EXPECT_DOUBLE_EQ(out.Double(), c.number);
        break;
    case Want::Text:
        ASSERT_TRUE(out.IsText()) << out.ToString();
        EXPECT_EQ(out.Text(), c.words);
        break;
    // Raises is the one kind left, and it has returned above.
    default:
        break;
    }
}

TEST(FuncMan, TableHoldsTheFunctionsInOrder) {
    FuncMan registration;
    const char* names[] = {"Mid",    "Concat",   "SysDate", "Square", "Pow",     "Range",
                           "Trans",  "EQ",       "NE",      "GT",     "GE",      "LT",
                           "LE",     "Reverse",  "Upper",   "Lower",  "Replace", "Find",
                           "Length", "DiffDays", "Up",      "Max",    "Min"};
    // The loop below indexes the table up to 22, so a wrong size has to end the test first.
    ASSERT_EQ(FuncMan::Table().size(), 23u);
    for (std::size_t i = 0; i < 23; ++i) {
        EXPECT_STREQ(FuncMan::Table()[i].name, names[i]);
        EXPECT_EQ(FuncMan::Find(names[i]), &FuncMan::Table()[i]);
    }
    // Names match by exact case, and an empty name finds nothing.
    EXPECT_EQ(FuncMan::Find("concat"), nullptr);
    EXPECT_EQ(FuncMan::Find(""), nullptr);
    // A further FuncMan object must not enter the functions a second time.
    FuncMan again;
    EXPECT_EQ(FuncMan::Table().size(), 23u);
}

// Positions count letters from 0, so Mid('abcdef', 2, 3) starts at c. A negative start becomes 0
// without shortening the count, and a count past the end is cut there. An unknown name acts as
// empty text: Concat adds nothing for it and Find returns -1.
TEST(FuncMan, TextFunctions) {
    // A number turns into its shortest text first, so Length(12.50) counts the 4 characters of
    // 12.5. In a SysDate format %% gives one percent sign, while an unknown %Q and a lone % at the
    // end stay as written.
    const FunctionCase cases[] = {
        {"Mid('abcdef', 2, 3)", Want::Text, 0, "cde"},
        {"Mid('abc')", Want::Text, 0, ""},
        {"Mid('abcdef', -2, 3)", Want::Text, 0, "abc"},
        {"Mid('abcdef', 4, 10)", Want::Text, 0, "ef"},
        {"Mid('abcdef', 9, 1)", Want::Text, 0, ""},
        {"Mid('abcdef', 2.5, 2)", Want::Text, 0, "cd"}, // half to even
        {"Mid(ar, 1, 2)", Want::Text, 0, "\xd9\x84\xd8\xa7"},
        {"Mid('abc', t, 1)", Want::Raises},
        {"Concat()", Want::Text, 0, ""},
        {"Concat(1, 'a', 2.5, nothing)", Want::Text, 0, "1a2.5"},
        {"Concat(t, n, -5)", Want::Text, 0, "abc12.5-5"},
        {"Reverse('abc')", Want::Text, 0, "cba"},
        {"Reverse(ar)", Want::Text, 0, "\xd9\x85\xd8\xa7\xd9\x84\xd8\xb3"},
        {"Reverse(nothing)", Want::Text, 0, ""},
        {"Upper('abC1')", Want::Text, 0, "ABC1"},
        {"Lower('AbC1')", Want::Text, 0, "abc1"},
        {"Upper(nothing)", Want::Text, 0, ""},
        {"Replace('aaa', 'a', 'bb')", Want::Text, 0, "bbbbbb"},
        {"Replace('abc', '', 'x')", Want::Text, 0, "abc"},
        {"Replace('a.b.c', '.', '')", Want::Text, 0, "abc"},
        {"Replace(nothing, 'a', 'b')", Want::Text, 0, ""},
        {"Find('abcabc', 'c')", Want::Int, 2},
        {"Find('abc', 'x')", Want::Int, -1},
        {"Find(ar, '\xd8\xa7')", Want::Int, 2},
        {"Find('abc', '')", Want::Int, 0},
        {"Find(nothing, 'a')", Want::Int, -1},
        {"Length('abc')", Want::Int, 3},
        {"Length(ar)", Want::Int, 4},
        {"Length(Unknown)", Want::Int, 0},
        {"Length(12.50)", Want::Int, 4},
        {"SysDate('x%%y')", Want::Text, 0, "x%y"},
        {"SysDate('%Q%')", Want::Text, 0, "%Q%"},
    };
    for (const FunctionCase& c : cases)
        Check(c);
}

TEST(FuncMan, SysDateDefaultsToTheDate) {
    Formula formula;
    ASSERT_EQ(formula.Parse("SysDate()"), 1);
    Variant out;
    // The call contains no names, so it needs neither a resolver nor a context.
    formula.GetTree()->EvalVariant(out, nullptr, nullptr);
    ASSERT_TRUE(out.IsText());
    EXPECT_TRUE(std::regex_match(out.Text(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")))
        << out.Text();
}

// Text that is no number raises in Square, Pow and Range, but reads as 0 in Up, Max and Min. An
// unknown name counts as 0 in Pow. With too few arguments Pow and Range give Empty, whereas
// Square, Up, Max and Min without arguments give 0.
TEST(FuncMan, NumberFunctions) {
    // Range(x, 0, 10) gives the sign of x against 5, halfway between the bounds. Min(5, 0, -3, 2)
    // starts at 5, passes over 0 and -3 and ends at 2; Min(0, 4, 3) replaces the 0 by 4 and then
    // lowers it to 3.
    const FunctionCase cases[] = {
        {"Square(a)", Want::Real, 25},
        {"Square()", Want::Real, 0},
        {"Square(t)", Want::Raises},
        {"Pow(2, 10)", Want::Real, 1024},
        {"Pow(2)", Want::Empty},
        {"Pow(nothing, 2)", Want::Real, 0},
        {"Pow(t, 2)", Want::Raises},
        {"Range(5, 0, 10)", Want::Int, 0},
        {"Range(6, 0, 10)", Want::Int, 1},
        {"Range(4, 0, 10)", Want::Int, -1},
        {"Range(5, 0)", Want::Empty},
        {"Range(t, 0, 1)", Want::Raises},
        {"Up(n)", Want::Int, 1},
        {"Up(-5)", Want::Int, -1},
        {"Up('x')", Want::Int, 0},
        {"Up()", Want::Int, 0},
        {"Max('12', 9, 'x')", Want::Real, 12},
        {"Max()", Want::Real, 0},
        {"Max(-3, -5)", Want::Real, -3},
        {"Max(t, '7abc')", Want::Real, 7},
        // Only decimal numbers read: no infinities, NaN or hexadecimal.
        {"Max('Infosys', 1)", Want::Real, 1},
        {"Max('0x1A')", Want::Real, 0},
        {"Up('Nancy')", Want::Int, 0},
        {"Up('-inf')", Want::Int, 0},
        {"Square('inf')", Want::Raises},
        // A zero price is no price: later zero or negative arguments are passed over, and a
        // first argument of 0 gives way to the first positive one. Only the first may be
        // negative.
        {"Min(5, 0, -3, 2)", Want::Real, 2},
        {"Min(0, 4, 3)", Want::Real, 3},
        {"Min(4, 0)", Want::Real, 4},
        {"Min(-1, 5)", Want::Real, -1},
        {"Min(3, -2.5)", Want::Real, 3},
        {"Min(0, 0)", Want::Real, 0},
        {"Min()", Want::Real, 0},
        {"Min(t, n)", Want::Real, 12.5}, // a text that is no number reads as 0, as in Max
        {"Min(n, a)", Want::Real, 5},
    };
    for (const FunctionCase& c : cases)
        Check(c);
}

// Comparisons work on numbers, so a text such as t raises. The third argument is the answer when
// the comparison holds and the fourth when it does not; where the answer is not given, the result
// is the Int 1 or 0.
TEST(FuncMan, ChoiceFunctions) {
    // Trans compares its first argument with the key of each pair that follows, and an argument
    // left without a partner is the default. With 7 against the keys 1 and 2 that is 'many';
    // Trans(a, 5) has no pair at all and returns its default 5.
    const FunctionCase cases[] = {
        {"EQ(1, 1)", Want::Int, 1},
        {"EQ(1, 2)", Want::Int, 0},
        {"EQ(1, 2, 'same', 'other')", Want::Text, 0, "other"},
        {"GT(5, 3, 'up')", Want::Text, 0, "up"},
        {"GT(3, 5, 'up')", Want::Int, 0},
        {"NE(1, 2)", Want::Int, 1},
        {"GE(2, 2, 'y', 'n')", Want::Text, 0, "y"},
        {"LT(3, 2, 'y', 'n')", Want::Text, 0, "n"},
        {"LT(2, 3, 'y', 'n')", Want::Text, 0, "y"},
        {"LT(2, 2, 'y', 'n')", Want::Text, 0, "n"}, // equal is neither below nor above
        {"GT(2, 2, 'y', 'n')", Want::Text, 0, "n"},
        {"LT(2, 2)", Want::Int, 0},
        {"GT(2, 2)", Want::Int, 0},
        {"LE(nothing, 0)", Want::Int, 1},
        {"EQ(a, 5, n)", Want::Text, 0, "12.5"},
        {"EQ(1)", Want::Empty},
        {"EQ(t, 1)", Want::Raises},
        {"Trans(2, 1, 'one', 2, 'two', 'many')", Want::Text, 0, "two"},
        {"Trans(7, 1, 'one', 2, 'two', 'many')", Want::Text, 0, "many"},
        {"Trans(7, 1, 'one')", Want::Empty},
        {"Trans(1, 1, 'one')", Want::Text, 0, "one"},
        {"Trans(a, 5)", Want::Text, 0, "5"},
        {"Trans()", Want::Empty},
        {"Trans(t, 1, 'x')", Want::Raises},
        {"Trans(2, 'k', 'x')", Want::Raises},
    };
    for (const FunctionCase& c : cases)
        Check(c);
}

// The result is the first date minus the second, in whole days. Each side loses its time before
// the subtraction: 2020-10-26 less 2020-10-20 18:00 is 6, although just 5.25 days lie between
// them.
TEST(FuncMan, DiffDays) {
    // Times are cut toward 1899-12-30, day zero: 1899-12-28 18:00 lies 1.25 days before it and
    // counts as -1, not -2. Year-first dates need dashes and day-first ones slashes; a side that
    // cannot be read makes the result 0, the same as for equal dates.
    const FunctionCase cases[] = {
        {"DiffDays('2020-10-26', '2020-10-20 18:00')", Want::Int, 6},
        {"DiffDays('20/10/2020', '2020-10-26')", Want::Int, -6},
        {"DiffDays('2020-10-26 12:00', '2020-10-20')", Want::Int, 6},
        {"DiffDays('2020-10-20', '2020-10-26 23:59:59')", Want::Int, -6},
        {"DiffDays(' 2021-03-01 ', '28/02/2021')", Want::Int, 1},
        {"DiffDays('1899-12-28', '1899-12-30')", Want::Int, -2},
        {"DiffDays('1899-12-28 18:00', '1899-12-30')", Want::Int, -1},
        {"DiffDays('12:00', '1899-12-30')", Want::Int, 0},
        {"DiffDays('x', '2020-01-01')", Want::Int, 0},
        {"DiffDays('2020-01-01', 'tomorrow')", Want::Int, 0},
        {"DiffDays('2020-02-30', '2020-01-01')", Want::Int, 0},
        {"DiffDays('2020/01/05', '2020-01-01')", Want::Int, 0},
        {"DiffDays('20200105', '2020-01-01')", Want::Int, 0},
        {"DiffDays(nothing, '2020-01-01')", Want::Int, 0},
        {"DiffDays(5, '2020-01-01')", Want::Int, 0},
    };
    for (const FunctionCase& c : cases)
        Check(c);
}

// Every argument written is evaluated, however many there are.
TEST(FuncMan, CallsWithManyArguments) {
    std::string concat = "Concat(0";
    std::string expected = "0";
    std::string max = "Max(0";
    // The arguments rise from 0 to 149, so losing any of them changes the joined text, and losing
    // the last one lowers the maximum.
    for (int i = 1; i < 150; ++i) {
        concat += "," + std::to_string(i);
        expected += std::to_string(i);
        max += "," + std::to_string(i);
    }
    // The joined formula is a temporary of which the case keeps just the pointer; it lives until
    // the end of this statement, so the case must not be stored for later use.
    Check({(concat + ")").c_str(), Want::Text, 0, expected.c_str()});
    Check({(max + ")").c_str(), Want::Real, 149});
}

} // namespace
} // namespace kelmora
