#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/Number.h"

using namespace platform;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Day and month are both at most 12 and differ, so a parser that swaps them yields 3 May and fails
// the comparison. No time part is zero, so a dropped one shows too.
const OleDate kDate(2024, 3, 5, 14, 7, 9);

// A conversion's case: the value it gives, or nothing where it throws.
template <class T> struct Conversion {
    Variant v;
    // A row that expects empty text holds an empty string, which is a value and not the same as
    // nothing.
    std::optional<T> value;
};

template <class T, std::size_t N, class Convert>
void ExpectConversions(const Conversion<T> (&cases)[N], Convert convert) {
    for (std::size_t i = 0; i < N; ++i) {
        const Conversion<T>& c = cases[i];
        if (!c.value) {
            EXPECT_THROW(std::invoke(convert, c.v), ConversionError)
                << "case " << i << ", type " << c.v.Type();
        } else if constexpr (std::is_floating_point_v<T>) {
            // Floating results may differ by up to 4 units in the last place; the other types must
            // match exactly.
            EXPECT_DOUBLE_EQ(std::invoke(convert, c.v), *c.value)
                << "case " << i << ", type " << c.v.Type();
        } else {
            EXPECT_EQ(std::invoke(convert, c.v), *c.value)
                << "case " << i << ", type " << c.v.Type();
        }
    }
}

} // namespace

TEST(VariantKinds, TypeCodesAndStoredValues) {
    struct Case {
        Variant v;
        VarType vt;
        bool numeric;
    };
    // An integer given a code that is not an integer's falls back to VT_I4, as 7 with VT_R8 does.
    // A date is not numeric even when made from a double, while VT_BOOL and VT_ERROR are.
    const Case cases[] = {
        {Variant(), VT_EMPTY, false},       {Variant::Null(), VT_NULL, false},
        {Variant(5), VT_I4, true},          {Variant(std::int64_t{5}), VT_I8, true},
        {Variant(7, VT_I2), VT_I2, true},   {Variant(7, VT_ERROR), VT_ERROR, true},
        {Variant(7, VT_R8), VT_I4, true}, // not an integer code
        {Variant(1.5), VT_R8, true},        {Variant(1.5, VT_R4), VT_R4, true},
        {Variant(1.5, VT_CY), VT_CY, true}, {Variant(2.0, VT_DATE), VT_DATE, false},
        {Variant(true), VT_BOOL, true},     {Variant("x"), VT_BSTR, false},
        {Variant(kDate), VT_DATE, false},   {Variant(Variant::Bytes{1, 2}), VT_BYTES, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.Type(), c.vt);
        EXPECT_EQ(c.v.IsNumeric(), c.numeric) << c.vt;
    }
    // Pins the number itself, so that renumbering the code fails here although its name still
    // compiles.
    EXPECT_EQ(static_cast<int>(VT_BYTES), 0x2011);
}

TEST(VariantKinds, IntegerCodesHoldTheirTypesValue) {
    struct Case {
        std::int32_t in;
        VarType vt;
        std::int64_t held;
    };
    // The input is cut to the code's width and read with its sign: 300 - 256 = 44, 40000 - 65536 =
    // -25536, 200 - 256 = -56, and -1 as 32 unsigned bits is 2^32 - 1 = 4294967295.
    const Case cases[] = {
        {-1, VT_UI4, 4294967295LL},
        {-1, VT_UINT, 4294967295LL},
        {300, VT_UI1, 44},
        {40000, VT_I2, -25536},
        {-1, VT_UI2, 65535},
        {200, VT_I1, -56},
        {-7, VT_I4, -7},
        {-7, VT_INT, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Variant(c.in, c.vt).Int(), c.held) << c.in << " as " << c.vt;
    // VT_R4 rounds to float on the way in, so what comes back is 0.1f widened, which is not the
    // double 0.1.
    EXPECT_EQ(Variant(0.1, VT_R4).Double(), static_cast<double>(0.1f));
    // Day 0 is 30 December 1899, which makes day 36526 the first of January 2000.
    EXPECT_EQ(Variant(36526.0, VT_DATE).Date().GetYear(), 2000);
}

// Accessors do not convert: the text "1" has no Int and the integer 1 has no Double. Code that
// does not know the kind must check Type() or use a converting method.
TEST(VariantKinds, AccessorsOfAnotherKindThrow) {
    EXPECT_THROW(Variant("1").Int(), ConversionError);
    EXPECT_THROW(Variant(1).Double(), ConversionError);
    EXPECT_THROW(Variant(1).Text(), ConversionError);
    EXPECT_THROW(Variant(1.0).Bool(), ConversionError);
    EXPECT_THROW(Variant().Date(), ConversionError);
    EXPECT_THROW(Variant("x").ByteArray(), ConversionError);
    EXPECT_EQ(Variant("abc").Text(), "abc");
    EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).Text(), "");
    EXPECT_EQ(Variant(Variant::Bytes{0, 255}).ByteArray(), (Variant::Bytes{0, 255}));
}

// There is no numeric promotion here: 1 as VT_I4 differs from 1 as VT_I2 and from 1.0. Null equals
// Null, unlike in SQL, but not an empty variant.
TEST(VariantKinds, EqualityNeedsTheSameCodeAndValue) {
    EXPECT_EQ(Variant(1), Variant(1));
    EXPECT_NE(Variant(1), Variant(1, VT_I2));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_EQ(Variant(kDate), Variant(kDate));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant());
}

TEST(VariantToDouble, NumbersTextsAndFailures) {
    // An empty variant and blank text count as 0, but Null throws. Apart from outer blanks the
    // whole text must be a decimal number, so trailing letters, a decimal comma, inf and hex are
    // refused.
    const Conversion<double> cases[] = {
        {Variant(), 0.0},
        {Variant::Null(), std::nullopt},
        {Variant(-12), -12.0},
        {Variant(std::int64_t{1} << 40), 1099511627776.0},
        {Variant(2.75), 2.75},
        {Variant(true), -1.0}, // automation's True
        {Variant(false), 0.0},
        {Variant("12.5"), 12.5},
        {Variant("  -3e2 "), -300.0},
        {Variant(""), 0.0},
        {Variant("   "), 0.0},
        {Variant("12abc"), std::nullopt},
        {Variant("abc"), std::nullopt},
        {Variant("1,5"), std::nullopt},
        {Variant("inf"), std::nullopt},
        {Variant("0x10"), std::nullopt},
        {Variant(kDate), kDate.Value()},
        {Variant(OleDate::InvalidDate()), std::nullopt},
        {Variant(OleDate::NullDate()), std::nullopt},
        {Variant(Variant::Bytes{1}), std::nullopt},
    };
    ExpectConversions(cases, &Variant::ToDouble);
}

TEST(VariantToInt32, RoundsHalfToEvenAndChecksRange) {
    // The range check applies to the rounded value. At the top, 2147483647.5 ties to the even
    // 2147483648 and no longer fits; at the bottom, -2147483648.5 ties to the even -2147483648,
    // which does.
    const Conversion<std::int32_t> cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(0.5), 0},
        {Variant(-0.5), 0},
        {Variant(2.4999999), 2},
        {Variant(2.5000001), 3},
        {Variant("7.5"), 8},
        {Variant(" 12 "), 12},
        {Variant(""), 0},
        {Variant(), 0},
        {Variant(true), -1},
        {Variant(2147483647.4), 2147483647},
        {Variant(2147483647.5), std::nullopt},                              // rounds to 2^31
        {Variant(-2147483648.5), std::numeric_limits<std::int32_t>::min()}, // even
        {Variant(-2147483649.0), std::nullopt},
        {Variant(std::int64_t{3000000000}), std::nullopt},
        {Variant(std::int64_t{-2147483648LL}), std::numeric_limits<std::int32_t>::min()},
        {Variant(-1, VT_UI4), std::nullopt}, // 4294967295
        {Variant(kNaN), std::nullopt},
        {Variant(kInf), std::nullopt},
        {Variant(-kInf), std::nullopt},
        {Variant("abc"), std::nullopt},
        {Variant::Null(), std::nullopt},
    };
    ExpectConversions(cases, &Variant::ToInt32);
}

TEST(VariantToString, FixedForms) {
    // Doubles show at most 15 significant digits, as 1/3 does. A VT_R4 needs fewer: 0.1f widened
    // is about 0.10000000149, yet must print as 0.1. In the date -1.5 the fraction counts forward
    // from midnight: day -1 is 29 December 1899 and .5 is noon.
    const Conversion<std::string> cases[] = {
        {Variant(), ""},
        {Variant::Null(), ""},
        {Variant(42), "42"},
        {Variant(-1, VT_UI4), "4294967295"},
        {Variant(std::int64_t{-9000000000}), "-9000000000"},
        {Variant(1.5), "1.5"},
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(1e20), "1e+20"},
        {Variant(100.0), "100"},
        {Variant(kNaN), "NaN"},
        {Variant(-kInf), "-Inf"},
        {Variant(0.1, VT_R4), "0.1"},
        {Variant(1.5, VT_CY), "1.5"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant("text \xD8\xA7"), "text \xD8\xA7"},
        {Variant(kDate), "2024-03-05 14:07:09"},
        {Variant(OleDate(-1.5)), "1899-12-29 12:00:00"},
        {Variant(OleDate::NullDate()), ""},
        {Variant(OleDate::InvalidDate()), std::nullopt},
        {Variant(Variant::Bytes{65}), std::nullopt},
    };
    ExpectConversions(cases, &Variant::ToString);
}

TEST(VariantToString, TextsReadBack) {
    // These values need no more than 15 digits, so the shortened text still reads back as the same
    // number.
    for (double d : {0.1, -2.5e-7, 123456.789, 1e300, 36526.25}) {
        const auto back = ParseWholeNumber(Variant(d).ToString());
        ASSERT_TRUE(back.has_value()) << d;
        EXPECT_DOUBLE_EQ(*back, d);
    }
    // Covers the first and last years, 100 and 9999, and a time before day 0, where the serial
    // number is negative.
    for (const OleDate& d : {kDate, OleDate(100, 1, 1), OleDate(9999, 12, 31, 23, 59, 59),
                             OleDate(1899, 12, 29, 6, 0, 0)}) {
        const Variant text(Variant(d).ToString());
        EXPECT_EQ(text.ToDate(), d) << text.Text();
    }
}

TEST(VariantToDate, TextsNumbersAndFailures) {
    EXPECT_EQ(Variant("2024-03-05 14:07:09").ToDate(), kDate);
    // Slashed dates are read day first, so this is 5 March.
    EXPECT_EQ(Variant("05/03/2024 14:07:09").ToDate(), kDate);
    EXPECT_EQ(Variant(kDate).ToDate(), kDate);
    EXPECT_EQ(Variant(36526.0).ToDate(), OleDate(2000, 1, 1));
    EXPECT_EQ(Variant(36526).ToDate(), OleDate(2000, 1, 1));
    EXPECT_EQ(Variant().ToDate(), OleDate());
    EXPECT_EQ(Variant(OleDate::NullDate()).ToDate().GetStatus(), OleDate::Null);
    EXPECT_THROW(Variant("soon").ToDate(), ConversionError);
    EXPECT_THROW(Variant("").ToDate(), ConversionError);
    // A number must fall within the dates' range; 1e10 days is far beyond the year 9999.
    EXPECT_THROW(Variant(1e10).ToDate(), ConversionError);
    EXPECT_THROW(Variant(kNaN).ToDate(), ConversionError);
    EXPECT_THROW(Variant::Null().ToDate(), ConversionError);
    EXPECT_THROW(Variant(Variant::Bytes{}).ToDate(), ConversionError);
}

TEST(VariantToBool, WordsAndNumbers) {
    // Any non-zero number is true, and it is tested unrounded: -0.5 gives true although ToInt32
    // makes it 0. Text may be true or false in either case, or a number, with blanks around it
    // ignored; other words throw.
    const Conversion<bool> cases[] = {
        {Variant(), false},
        {Variant(true), true},
        {Variant(0), false},
        {Variant(5), true},
        {Variant(0.0), false},
        {Variant(-0.5), true},
        {Variant("true"), true},
        {Variant(" FALSE "), false},
        {Variant("0"), false},
        {Variant("2"), true},
        {Variant(""), false},
        {Variant("yes"), std::nullopt},
        {Variant::Null(), std::nullopt},
        {Variant(Variant::Bytes{1}), std::nullopt},
    };
    ExpectConversions(cases, &Variant::ToBool);
}
