/*
 * Checks OleDate and OleDateSpan, which hold time as a double counting days from 1899-12-30, with
 * the time of day in the fraction. Most tests walk a table of cases and stream the input into each
 * failure, so a broken row can be told from its neighbours. The known dates run in both
 * directions, from calendar parts to the number and back, and the later tests build on that for
 * validity, rounding, arithmetic, parsing and formatting. Before the epoch the number does not
 * grow steadily with time, so many cases sit on the negative side. The tests share constants and
 * one helper but no changing state, so their order does not matter.
 */
#include "platform/core/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

using namespace platform;

namespace {

// One second as a fraction of a day. It has no exact binary form, so values built from it carry a
// tiny error and are compared with a tolerance or after rounding to whole seconds.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One moment written both ways. For negative values the whole part picks the day and the size of
// the fraction is the time of day: -2.75 is day -2 (1899-12-28) plus 0.75 of a day, 18:00, not
// 2.75 days before the epoch.
struct Known {
    int y, mo, d, h, mi, s;
    double value;
    int dayOfWeek; // 1 = Sunday
    int dayOfYear;
};

// Day numbers checked against an independent proleptic Gregorian calendar.
const Known kKnown[] = {
    {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
    {1899, 12, 30, 6, 0, 0, 0.25, 7, 364},
    {1899, 12, 29, 12, 0, 0, -1.5, 6, 363}, // before the epoch the fraction runs forwards
    {1899, 12, 29, 0, 0, 0, -1.0, 6, 363},
    {1899, 12, 28, 18, 0, 0, -2.75, 5, 362},
    {1899, 12, 31, 0, 0, 0, 1.0, 1, 365},
    {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
    {1900, 2, 28, 0, 0, 0, 60.0, 4, 59},
    {1900, 3, 1, 0, 0, 0, 61.0, 5, 60}, // 1900 is not a leap year
    {1970, 1, 1, 0, 0, 0, 25569.0, 5, 1},
    {2000, 2, 29, 0, 0, 0, 36585.0, 3, 60},
    {2000, 3, 1, 12, 0, 0, 36586.5, 4, 61},
    {2004, 2, 29, 0, 0, 0, 38046.0, 1, 60},
    {1600, 2, 29, 0, 0, 0, -109512.0, 3, 60},
    {1800, 1, 1, 6, 0, 0, -36522.25, 4, 1},
    {2024, 3, 5, 14, 7, 9, 45356.0 + (14 * 3600 + 7 * 60 + 9) * kSecond, 3, 65},
    {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
    {100, 1, 1, 23, 59, 59, -657434.0 - 86399 * kSecond, 6, 1},
    {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
    {9999, 12, 31, 23, 59, 59, 2958465.0 + 86399 * kSecond, 6, 365},
};

// Uses EXPECT rather than ASSERT, so one wrong date reports each part that differs. `what` names
// the case, because a failure here shows a line of this helper and not the caller's table row.
void ExpectParts(const OleDate& d, int y, int mo, int day, int h, int mi, int s,
                 const std::string& what) {
    EXPECT_TRUE(d.IsValid()) << what;
    EXPECT_EQ(d.GetYear(), y) << what;
    EXPECT_EQ(d.GetMonth(), mo) << what;
    EXPECT_EQ(d.GetDay(), day) << what;
    EXPECT_EQ(d.GetHour(), h) << what;
    EXPECT_EQ(d.GetMinute(), mi) << what;
    EXPECT_EQ(d.GetSecond(), s) << what;
}

} // namespace

// The tolerance of 1e-9 day is about 86 microseconds: wide enough for the error of summing
// fractions, yet far too narrow to hide a result that is a second off.
TEST(OleDateKnownDates, PartsGiveTheOleValue) {
    for (const Known& k : kKnown) {
        const OleDate d(k.y, k.mo, k.d, k.h, k.mi, k.s);
        EXPECT_EQ(d.GetStatus(), OleDate::Valid) << k.y << "-" << k.mo << "-" << k.d;
        EXPECT_NEAR(d.Value(), k.value, 1e-9) << k.y << "-" << k.mo << "-" << k.d;
    }
}

// The reverse direction. A value such as 45356 + 50829 seconds may land just below the true
// second, so exact parts come out only if the getters round instead of cutting off.
TEST(OleDateKnownDates, OleValueGivesTheParts) {
    for (const Known& k : kKnown) {
        const OleDate d(k.value);
        const std::string what = std::to_string(k.value);
        ExpectParts(d, k.y, k.mo, k.d, k.h, k.mi, k.s, what);
        EXPECT_EQ(d.GetDayOfWeek(), k.dayOfWeek) << what;
        EXPECT_EQ(d.GetDayOfYear(), k.dayOfYear) << what;
    }
}

// Zero is a real, valid date, so a default-constructed object cannot stand for "no date"; the Null
// status does that.
TEST(OleDateKnownDates, DefaultIsTheEpoch) {
    const OleDate d;
    ExpectParts(d, 1899, 12, 30, 0, 0, 0, "default");
    EXPECT_EQ(d.Value(), 0.0);
    // Values between -1 and 0 are the same day as their positive mirror.
    EXPECT_EQ(OleDate(-0.25), OleDate(0.25));
    ExpectParts(OleDate(-0.25), 1899, 12, 30, 6, 0, 0, "-0.25");
}

// Parts are refused, not carried over: 24:00 does not become the next midnight, nor second 60 the
// next minute. Years run from 100 to 9999, so 99 is refused rather than taken as 1999.
TEST(OleDateValidity, ImpossiblePartsAreInvalid) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {1900, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, -1, 0, 0}, {-5, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        OleDate d;
        // The setters return 0 when they refuse the parts and 1 when they accept them, as SetDate
        // shows below. After a refusal the getters give -1, which callers must not use as a real
        // part.
        EXPECT_EQ(d.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 0)
            << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(d.GetStatus(), OleDate::Invalid);
        EXPECT_EQ(d.GetYear(), -1);
        EXPECT_EQ(d.GetDayOfWeek(), -1);
        EXPECT_EQ(d.Format("%Y"), "Invalid DateTime");
    }
    OleDate d;
    EXPECT_EQ(d.SetDate(2024, 2, 29), 1);
    EXPECT_TRUE(d.IsValid());
}

// The range is judged after rounding to the second: 2958465 plus 86399.6 seconds still lies on the
// last day as a number, but rounds to 86400 seconds and so to the year 10000. The huge values
// guard against converting a double to an integer it does not fit, which is undefined in C++.
TEST(OleDateValidity, RawValuesOutsideTheRangeAreInvalidAndKept) {
    const double cases[] = {kNaN,
                            kInf,
                            -kInf,
                            2958466.0,                     // 10000-01-01
                            2958465.0 + 86399.6 * kSecond, // rounds to 10000-01-01
                            -657435.0,                     // 99-12-31
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest()};
    for (double v : cases) {
        const OleDate d(v);
        EXPECT_EQ(d.GetStatus(), OleDate::Invalid) << v;
        // NaN compares unequal to itself, so EXPECT_EQ would fail even when the value was kept.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(d.Value()));
        else
            EXPECT_EQ(d.Value(), v);
        EXPECT_EQ(d.GetYear(), -1) << v;
        EXPECT_EQ(d.GetSecond(), -1) << v;
        EXPECT_EQ(d.Format("%Y-%m-%d"), "Invalid DateTime") << v;
        // Arithmetic on an invalid date leaves it as it is.
        EXPECT_EQ((d + OleDateSpan(1.0)).GetStatus(), OleDate::Invalid);
        // A difference with an invalid operand is an empty span, so the caller gets 0 days and
        // must check the status to tell this from two equal dates.
        EXPECT_EQ((d - OleDate()).GetTotalDays(), 0.0);
    }
}

// FromRaw takes a number together with its status. Null and Invalid differ in text, the first
// formatting as "" and the second as "Invalid DateTime", while the part getters checked here give
// -1 for either.
TEST(OleDateValidity, FromRawKeepsStatusAndBytes) {
    const OleDate null = OleDate::FromRaw(12.5, OleDate::Null);
    EXPECT_EQ(null.GetStatus(), OleDate::Null);
    EXPECT_EQ(null.Value(), 12.5);
    EXPECT_EQ(null.Format("%Y"), "");
    EXPECT_EQ(null.GetDay(), -1);

    // 36526 is 2000-01-01, a perfectly good date, yet the stored status wins. The reverse does not
    // hold: a Valid status is checked against the value.
    const OleDate invalid = OleDate::FromRaw(36526.0, OleDate::Invalid);
    EXPECT_EQ(invalid.GetStatus(), OleDate::Invalid);
    EXPECT_EQ(invalid.Value(), 36526.0);

    // A "valid" status cannot make an impossible value valid.
    const OleDate bad = OleDate::FromRaw(kNaN, OleDate::Valid);
    EXPECT_EQ(bad.GetStatus(), OleDate::Invalid);
    EXPECT_TRUE(std::isnan(bad.Value()));
    EXPECT_EQ(OleDate::FromRaw(36526.0, OleDate::Valid).GetYear(), 2000);

    EXPECT_EQ(OleDate::NullDate().GetStatus(), OleDate::Null);
    EXPECT_EQ(OleDate::InvalidDate().GetStatus(), OleDate::Invalid);
}

TEST(OleDateRounding, RoundsToTheNearestSecond) {
    struct Case {
        double value;
        int y, mo, d, h, mi, s;
    };
    const double noon = 36526.5; // 2000-01-01 12:00
    const Case cases[] = {
        {noon + 0.4 * kSecond, 2000, 1, 1, 12, 0, 0},
        {noon + 0.6 * kSecond, 2000, 1, 1, 12, 0, 1},
        {noon - 0.4 * kSecond, 2000, 1, 1, 12, 0, 0},
        {noon - 0.6 * kSecond, 2000, 1, 1, 11, 59, 59},
        {36527.0 - 0.4 * kSecond, 2000, 1, 2, 0, 0, 0}, // into the next day
        {36527.0 - 1.4 * kSecond, 2000, 1, 1, 23, 59, 59},
        // Before the epoch: a fraction near a whole day rounds to the next midnight, i.e.
        // forwards in time, not to the day before.
        {-1.0 - (1.0 - 0.4 * kSecond), 1899, 12, 30, 0, 0, 0},
        {-1.5 - 0.6 * kSecond, 1899, 12, 29, 12, 0, 1},
        {-1.5 - 0.4 * kSecond, 1899, 12, 29, 12, 0, 0},
        {-657434.0 - 86399.4 * kSecond, 100, 1, 1, 23, 59, 59},
    };
    for (const Case& c : cases)
        ExpectParts(OleDate(c.value), c.y, c.mo, c.d, c.h, c.mi, c.s, std::to_string(c.value));
    // Half a second rounds up. 1/256 of a day is exactly 337.5 s, so no representation
    // error decides the case.
    ExpectParts(OleDate(36526.0 + 1.0 / 256), 2000, 1, 1, 0, 5, 38, "half after epoch");
    // The size of the fraction is what gets rounded: 337.5 becomes 338 seconds, 0:05:38. Adding a
    // half to the signed number and taking the floor would give 337 here.
    ExpectParts(OleDate(-1.0 - 1.0 / 256), 1899, 12, 29, 0, 5, 38, "half before epoch");
}

// Sums cannot be done on the raw number. -1.5 is half a day before the epoch; adding 0.25 gives a
// quarter day before it, which is 18:00 on the 29th, or -1.75. Plain addition would give -1.25,
// which is 06:00.
TEST(OleDateArithmetic, SpansAndDifferencesAcrossTheEpoch) {
    const OleDate before(1899, 12, 29, 12, 0, 0); // -1.5
    EXPECT_DOUBLE_EQ(before.Value(), -1.5);
    EXPECT_EQ((before + OleDateSpan(0.5)).Value(), 0.0);
    EXPECT_EQ((before + OleDateSpan(0.25)).Value(), -1.75); // 18:00 on the 29th
    EXPECT_DOUBLE_EQ((OleDate() - OleDateSpan(0.25)).Value(), -1.75);
    EXPECT_DOUBLE_EQ((OleDate() - OleDateSpan(1, 6, 0, 0)).Value(), -2.75);
    EXPECT_DOUBLE_EQ((OleDate(1899, 12, 30, 6, 0, 0) - before).GetTotalDays(), 0.75);
    EXPECT_DOUBLE_EQ((before - OleDate(1899, 12, 30, 6, 0, 0)).GetTotalHours(), -18.0);
    // The same two calendar days are one day apart in 1900 and two in 2000, because only 2000 has
    // a 29 February.
    EXPECT_DOUBLE_EQ((OleDate(1900, 3, 1) - OleDate(1900, 2, 28)).GetTotalDays(), 1.0);
    EXPECT_DOUBLE_EQ((OleDate(2000, 3, 1) - OleDate(2000, 2, 28)).GetTotalDays(), 2.0);

    OleDate d(2024, 1, 31, 23, 59, 0);
    d += OleDateSpan(0, 0, 2, 0);
    ExpectParts(d, 2024, 2, 1, 0, 1, 0, "+=");
    d -= OleDateSpan(1, 0, 0, 0);
    ExpectParts(d, 2024, 1, 31, 0, 1, 0, "-=");

    // Leaving the range makes the result invalid.
    EXPECT_FALSE((OleDate(9999, 12, 31) + OleDateSpan(1.0)).IsValid());
    EXPECT_FALSE((OleDate(100, 1, 1) - OleDateSpan(1.0)).IsValid());
}

// Comparing the raw doubles would reverse the order of times within a day before the epoch. Dates
// that are not valid still compare: the same status is equal, different ones are not, and Invalid
// sorts after a valid date.
TEST(OleDateArithmetic, ComparisonsFollowTime) {
    const OleDate dayStart(-1.0); // 1899-12-29 00:00
    const OleDate dayNoon(-1.5);  // 1899-12-29 12:00
    const OleDate epoch(0.0);
    EXPECT_TRUE(dayStart < dayNoon); // although -1.0 > -1.5 as numbers
    EXPECT_TRUE(dayNoon < epoch);
    EXPECT_TRUE(dayNoon > dayStart);
    EXPECT_TRUE(dayNoon >= dayNoon);
    EXPECT_TRUE(dayStart <= dayNoon);
    EXPECT_TRUE(OleDate(-2.75) < dayStart);
    EXPECT_FALSE(epoch < epoch);
    EXPECT_TRUE(epoch != dayNoon);
    EXPECT_TRUE(OleDate::NullDate() == OleDate::NullDate());
    EXPECT_TRUE(OleDate::NullDate() != OleDate::InvalidDate());
    EXPECT_TRUE(epoch < OleDate::InvalidDate()); // valid dates order first
}

TEST(OleDateSpanParts, WholeAndNegativeSpans) {
    struct Case {
        double days;
        long d;
        int h, m, s;
    };
    const Case cases[] = {
        {1.0 + (2 * 3600 + 3 * 60 + 4) / 86400.0, 1, 2, 3, 4},
        {-(1.0 + (2 * 3600 + 3 * 60 + 4) / 86400.0), -1, -2, -3, -4},
        {0.99999999, 1, 0, 0, 0}, // 23:59:59.9991 rounds to a whole day
        {0.5, 0, 12, 0, 0},
        {kNaN, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const OleDateSpan s(c.days);
        EXPECT_EQ(s.GetDays(), c.d) << c.days;
        EXPECT_EQ(s.GetHours(), c.h) << c.days;
        EXPECT_EQ(s.GetMinutes(), c.m) << c.days;
        EXPECT_EQ(s.GetSeconds(), c.s) << c.days;
    }
    // Spans too large for any integer saturate instead of overflowing.
    EXPECT_GT(OleDateSpan(1e300).GetDays(), 0);
    EXPECT_LT(OleDateSpan(-kInf).GetDays(), 0);
    // 1 day, 2 hours, 3 minutes and 4 seconds are 86400 + 7200 + 180 + 4 = 93784 seconds.
    const OleDateSpan span(1, 2, 3, 4);
    EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 93784.0);
    EXPECT_DOUBLE_EQ(span.GetTotalMinutes(), 93784.0 / 60);
    EXPECT_NEAR((span - OleDateSpan(1, 0, 0, 0)).GetTotalHours(), 2.0 + 3 / 60.0 + 4 / 3600.0,
                1e-9);
    EXPECT_EQ(span + OleDateSpan(), span);
}

// With a two-digit group first, the day comes before the month: 05/03/2024 is 5 March. A missing
// time means midnight and a missing date means 1899-12-30, so a time alone gives a value between 0
// and 1.
TEST(OleDateParse, EveryListedPattern) {
    struct Case {
        const char* text;
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {"2024-03-05", 2024, 3, 5, 0, 0, 0},
        {"2024-03-05 14:07", 2024, 3, 5, 14, 7, 0},
        {"2024-03-05 14:07:09", 2024, 3, 5, 14, 7, 9},
        {"2024/03/05", 2024, 3, 5, 0, 0, 0},
        {"2024/3/5 9:07", 2024, 3, 5, 9, 7, 0},
        {"2024/03/05 14:07:09", 2024, 3, 5, 14, 7, 9},
        {"05/03/2024", 2024, 3, 5, 0, 0, 0},
        {"5/3/2024 14:07", 2024, 3, 5, 14, 7, 0},
        {"05/03/2024 14:07:09", 2024, 3, 5, 14, 7, 9},
        {"05-03-2024", 2024, 3, 5, 0, 0, 0},
        {"05-03-2024 14:07", 2024, 3, 5, 14, 7, 0},
        {"05-03-2024 14:07:09", 2024, 3, 5, 14, 7, 9},
        {"20240305", 2024, 3, 5, 0, 0, 0},
        {"20240305 140709", 2024, 3, 5, 14, 7, 9},
        {"14:07", 1899, 12, 30, 14, 7, 0},
        {"14:07:09", 1899, 12, 30, 14, 7, 9},
        {"2:07 PM", 1899, 12, 30, 14, 7, 0},
        {"02:07:09 pm", 1899, 12, 30, 14, 7, 9},
        {"12:30 AM", 1899, 12, 30, 0, 30, 0},
        {"12:30 PM", 1899, 12, 30, 12, 30, 0},
        {"9:30PM", 1899, 12, 30, 21, 30, 0},
        {"2024-03-05 02:07 PM", 2024, 3, 5, 14, 7, 0},
        {"05/03/2024 11:59:59 AM", 2024, 3, 5, 11, 59, 59},
        {"  2024-03-05   14:07  ", 2024, 3, 5, 14, 7, 0}, // blanks around and between
        {"1900-02-28", 1900, 2, 28, 0, 0, 0},
        {"29/02/2000", 2000, 2, 29, 0, 0, 0},
        {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59},
        {"0100-01-01", 100, 1, 1, 0, 0, 0},
        {"1899-12-29 12:00:00", 1899, 12, 29, 12, 0, 0},
    };
    for (const Case& c : cases) {
        const auto d = OleDate::Parse(c.text);
        // ASSERT ends the test here, because the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(d.has_value()) << c.text;
        ExpectParts(*d, c.y, c.mo, c.d, c.h, c.mi, c.s, c.text);
    }
    EXPECT_DOUBLE_EQ(OleDate::Parse("1899-12-29 12:00")->Value(), -1.5);
}

// The whole text must match. Hours beside AM or PM run from 1 to 12, so 13:00 PM and 0:30 AM fail,
// and a compact date takes exactly eight digits, with a time of six.
TEST(OleDateParse, RejectsOtherTexts) {
    const char* cases[] = {
        "",
        "   ",
        "abc",
        "2024-13-01",
        "2024-02-30",
        "1900-02-29",
        "31/04/2024",
        "2024-03-05 24:00",
        "2024-03-05 14:60",
        "2024-03-05 14:07:60",
        "2024-03-05T14:07:09",
        "2024-03-05 14",
        "2024-03-05 14:07:09 x",
        "20240305 1407",
        "2024035",
        "202403051",
        "13:00 PM",
        "0:30 AM",
        "05.03.2024",
        "0099-12-31",
        "10000-01-01",
        "2024-03-0514:07",
        "-2024-03-05",
    };
    for (const char* text : cases)
        EXPECT_FALSE(OleDate::Parse(text).has_value()) << '"' << text << '"';
}

// Fields the pattern leaves out get defaults: "Mar24" gives the 1st of the month, "2024" gives 1
// January, and a time alone falls on 1899-12-30. Without separators, %d stops after two digits, so
// "05032024" splits into 05, 03 and 2024. Month names match in either case.
TEST(OleDateParse, WithExplicitPattern) {
    struct Case {
        const char* text;
        const char* pattern;
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {"15-Jan-24", "%d-%b-%y", 2024, 1, 15, 0, 0, 0},
        {"15-jan-95", "%d-%b-%y", 1995, 1, 15, 0, 0, 0},
        {"1-1-29", "%d-%m-%y", 2029, 1, 1, 0, 0, 0}, // two-digit years: 00-29 are 20xx
        {"1-1-30", "%d-%m-%y", 1930, 1, 1, 0, 0, 0},
        {"05Mar24", "%d%b%y", 2024, 3, 5, 0, 0, 0},
        {"5 March 2024", "%d %B %Y", 2024, 3, 5, 0, 0, 0},
        {"05/03/2024 14:07:09", "%d/%m/%Y %H:%M:%S", 2024, 3, 5, 14, 7, 9},
        {"09:30 pm", "%I:%M %p", 1899, 12, 30, 21, 30, 0},
        {"05032024", "%d%m%Y", 2024, 3, 5, 0, 0, 0},
        {"2024 100%", "%Y 100%%", 2024, 1, 1, 0, 0, 0},
        {"Mar24", "%b%y", 2024, 3, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto d = OleDate::ParseWith(c.text, c.pattern);
        ASSERT_TRUE(d.has_value()) << c.text << " / " << c.pattern;
        ExpectParts(*d, c.y, c.mo, c.d, c.h, c.mi, c.s, c.text);
    }
    struct Bad {
        const char* text;
        const char* pattern;
    };
    // Leftover text, an unknown code or a lone '%' makes parsing fail, whereas Format copies the
    // last two into its output.
    const Bad bad[] = {
        {"2024-03-05", "%d/%m/%Y"},
        {"15-Foo-24", "%d-%b-%y"},
        {"2024-03-05 extra", "%Y-%m-%d"},
        {"2024", "%Q"},
        {"2024", "%Y%"},
        {"31/02/2024", "%d/%m/%Y"},
    };
    for (const Bad& b : bad)
        EXPECT_FALSE(OleDate::ParseWith(b.text, b.pattern).has_value())
            << b.text << " / " << b.pattern;
}

TEST(OleDateFormat, CodesInTheCLocale) {
    const OleDate d(2024, 3, 5, 14, 7, 9); // a Tuesday
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2024-03-05 14:07:09"},
        {"%d/%m/%Y", "05/03/2024"},
        {"%d%m%Y", "05032024"},
        {"%d%b%y", "05Mar24"},
        {"%b%y", "Mar24"},
        {"%A, %B %d, %Y", "Tuesday, March 05, 2024"},
        {"%a %h", "Tue Mar"},
        {"%I:%M:%S %p", "02:07:09 PM"},
        {"%j", "065"},
        {"%e|%C|%y", " 5|20|24"},
        {"%c", "Tue Mar  5 14:07:09 2024"},
        {"%x %X", "03/05/24 14:07:09"},
        {"%D %F %T %R", "03/05/24 2024-03-05 14:07:09 14:07"},
        {"%r", "02:07:09 PM"},
        {"%u %w %U %W %V %G %g", "2 2 09 10 10 2024 24"},
        {"%n%t", "\n\t"},
        {"100%%", "100%"},
        {"%Q%", "%Q%"}, // unknown code and trailing '%' stand as they are
        {"", ""},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Format(c.pattern), c.text) << c.pattern;
}

// %G, %g and %V follow ISO 8601, where a week belongs to the year that holds its Thursday: Friday
// 2021-01-01 is in week 53 of 2020. %U and %W count from the year's first Sunday or Monday, with
// the days before it in week 00. Sunday is 7 for %u but 0 for %w.
TEST(OleDateFormat, WeekNumbersAtYearEnds) {
    struct Case {
        int y, mo, d;
        const char* text; // %G %g %V %U %W %u %w %j
    };
    const Case cases[] = {
        {2021, 1, 1, "2020 20 53 00 00 5 5 001"},
        {2020, 12, 31, "2020 20 53 52 52 4 4 366"},
        {2024, 12, 30, "2025 25 01 52 53 1 1 365"},
        {2027, 1, 3, "2026 26 53 01 00 7 0 003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleDate(c.y, c.mo, c.d).Format("%G %g %V %U %W %u %w %j"), c.text) << c.y;
}

TEST(OleDateFormat, EdgeYearsAndRoundTrip) {
    EXPECT_EQ(OleDate(100, 1, 1).Format("%Y-%m-%d %a"), "100-01-01 Fri");
    EXPECT_EQ(OleDate(-1.5).Format("%Y-%m-%d %H:%M:%S"), "1899-12-29 12:00:00");
    // Half past midnight is hour 0, which the 12-hour clock writes as 12.
    EXPECT_EQ(OleDate(1899, 12, 30, 0, 30, 0).Format("%I %p"), "12 AM");
    const OleDate d(2031, 7, 14, 23, 5, 1);
    for (const char* pattern : {"%Y-%m-%d %H:%M:%S", "%d/%m/%Y %H:%M:%S", "%Y%m%d %H%M%S"}) {
        const auto back = OleDate::Parse(d.Format(pattern));
        ASSERT_TRUE(back.has_value()) << pattern;
        EXPECT_EQ(*back, d) << pattern;
    }
    const auto back = OleDate::ParseWith(d.Format("%d-%b-%Y %I:%M:%S %p"), "%d-%b-%Y %I:%M:%S %p");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, d);
}

// The clock moves during the test, so Now is held between two readings taken around it instead of
// being compared with one.
TEST(OleDateNow, IsTheLocalWallClock) {
    const std::time_t before = std::time(nullptr);
    const OleDate now = OleDate::Now();
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(now.IsValid());
    std::tm lo{}, hi{};
    localtime_r(&before, &lo);
    localtime_r(&after, &hi);
    // tm counts years from 1900 and months from 0. It may also report a leap second as 60, which
    // OleDate refuses, so that is cut to 59.
    const OleDate first(lo.tm_year + 1900, lo.tm_mon + 1, lo.tm_mday, lo.tm_hour, lo.tm_min,
                        lo.tm_sec > 59 ? 59 : lo.tm_sec);
    const OleDate last(hi.tm_year + 1900, hi.tm_mon + 1, hi.tm_mday, hi.tm_hour, hi.tm_min,
                       hi.tm_sec > 59 ? 59 : hi.tm_sec);
    EXPECT_TRUE(first <= now && now <= last);
}
