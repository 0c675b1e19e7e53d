/*
 * Checks calendar arithmetic on trading dates: cutting a date to the start of its bucket, stepping
 * past session closes, weekends and holidays, counting trading days and units, and choosing label
 * formats. Tables of cases run through a date that first receives its holidays, weekend mask, unit
 * and bucket size, and only then its moment. Changing the unit also trims the session stored in
 * the object, so earlier calls affect later results and the cases start from fresh objects.
 * Results are compared mostly as text, with a generated sweep at the end that compares the stored
 * numbers.
 */
#include "series/TradeDate.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"

using platform::OleDate;
using platform::OleDateSpan;
using plintar::HolidayMap;
using plintar::TradeDate;

namespace {

// 2024-05-16 is a Thursday; the default weekend is Friday and Saturday.
using plintar_test::D;
using plintar_test::Text;

// The date goes in last: assigning a plain date keeps the calendar settings made before it. Mask
// 96 is 32 + 64, the bits of Friday and Saturday when Sunday is bit 0. The result keeps the
// caller's map by pointer, so the map must live as long as the date.
TradeDate Calendar(int unit, int n, const OleDate& at, const HolidayMap* holidays = nullptr,
                   int mask = 96) {
    TradeDate t;
    t.SetHolidays(holidays, mask);
    t.SetType(unit, n);
    t = at;
    return t;
}

} // namespace

// Sizes cut within the next larger unit and not from a running count: 45 minutes at 11:14 gives 14
// - 14 % 45 = 0, so 11:00, and three months in May gives the quarter starting in April. Units 0
// and 1 leave the date alone and still answer 1.
TEST(TradeDateTrimming, EveryUnit) {
    struct Case {
        int unit, n;
        OleDate in;
        const char* out;
    } cases[] = {
        {0, 1, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:47"},
        {1, 1, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:47"},
        {2, 10, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:40"},
        {3, 1, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:00"},
        {3, 5, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:20:00"},
        {3, 45, D(2024, 5, 16, 11, 14, 0), "2024-05-16 11:00:00"},
        {4, 4, D(2024, 5, 16, 10, 23, 47), "2024-05-16 08:00:00"},
        {5, 1, D(2024, 5, 16, 10, 23, 47), "2024-05-16 00:00:00"},
        // 2 to 30 days: the week, from the Monday on or before the date
        {5, 5, D(2024, 5, 16, 10, 23, 47), "2024-05-13 00:00:00"},
        {5, 2, D(2024, 5, 16, 10, 23, 47), "2024-05-13 00:00:00"},
        {5, 14, D(2024, 5, 16), "2024-05-13 00:00:00"},
        {5, 30, D(2024, 5, 12, 23, 59, 59), "2024-05-06 00:00:00"},
        {5, 31, D(2024, 5, 16), "2024-05-01 00:00:00"},
        {5, 7, D(2024, 5, 13), "2024-05-13 00:00:00"}, // a Monday stays
        {5, 7, D(2024, 5, 19), "2024-05-13 00:00:00"}, // Sunday: previous week
        {5, 45, D(2024, 5, 16, 10, 23, 47), "2024-05-01 00:00:00"},
        {7, 1, D(2024, 5, 16, 10, 23, 47), "2024-05-01 00:00:00"},
        {7, 3, D(2024, 5, 16), "2024-04-01 00:00:00"},
        {7, 3, D(2024, 8, 31), "2024-07-01 00:00:00"},
        {7, 12, D(2024, 8, 31), "2024-01-01 00:00:00"},
        // n below 1 counts as 1 instead of dividing by zero
        {3, 0, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:00"},
        {2, -3, D(2024, 5, 16, 10, 23, 47), "2024-05-16 10:23:47"},
        {5, 0, D(2024, 5, 16, 10, 23, 47), "2024-05-16 00:00:00"},
        {7, 0, D(2024, 5, 16, 10, 23, 47), "2024-05-01 00:00:00"},
    };
    for (const Case& c : cases) {
        OleDate d = c.in;
        EXPECT_EQ(TradeDate::TrimDate2(d, c.unit, c.n), 1);
        EXPECT_EQ(Text(d), c.out) << "unit " << c.unit << " n " << c.n << " " << Text(c.in);
    }
}

// Buckets of 2 to 30 days are weeks: every date trims to the Monday at midnight on or before
// it, and a bucket start trims to itself, through the calendar's own trimming too.
TEST(TradeDateTrimming, DayBucketsStartOnTheMondayBefore) {
    for (int k = 2; k <= 30; ++k) {
        for (int hours = 0; hours < 24 * 15; hours += 13) {
            // The base is a Sunday at midnight. Steps of 13 hours over 15 days give 28 dates at
            // changing hours and meet every weekday.
            const OleDate d = D(2024, 5, 12) + OleDateSpan(0, hours, 0, 0);
            TradeDate t = Calendar(5, k, d);
            t.TrimDate();
            const OleDate start = t;
            ASSERT_EQ(start.GetDayOfWeek(), 2) << "k " << k << " " << Text(d);
            ASSERT_EQ(Text(start).substr(11), "00:00:00") << "k " << k << " " << Text(d);
            // The lower bound shows that the start is not after the date, the upper one that it is
            // the nearest Monday: a late Sunday lies just under 7 days back.
            const double back = (d - start).GetTotalDays();
            ASSERT_TRUE(back >= 0 && back < 7) << "k " << k << " " << Text(d);
            OleDate again = start;
            TradeDate::TrimDate2(again, 5, k);
            ASSERT_EQ(Text(again), Text(start)) << "k " << k;
        }
    }
}

TEST(TradeDateTypes, SpansOfEachUnit) {
    // SetType trims the stored session, so each case starts from the default 09:45 .. 11:14.
    struct Case {
        // daySpan counts the buckets of a session with both ends included: 09:45 to 11:14 is 89
        // minutes, so 90. For 5 minutes the close trims to 11:10 and 85 / 5 + 1 = 18; for hours
        // the session becomes 09:00 to 11:00, giving 3. Units 0, 1 and 5 give 0.
        int unit, n, daySpan;
    } cases[] = {
        {3, 1, 90}, {3, 5, 18},    {2, 1, 5341}, {2, 10, 535}, {4, 1, 3},
        {3, 0, 90}, {2, -1, 5341}, {5, 1, 0},    {1, 1, 0},    {0, 1, 0},
    };
    for (const Case& c : cases) {
        TradeDate t;
        EXPECT_EQ(t.SetType(c.unit, c.n), 1);
        EXPECT_EQ(t.GetDaySpan(), c.daySpan) << c.unit << " " << c.n;
        // A size below 1 is counted as 1 in the span but not corrected in the object, so
        // GetUnits() still returns 0 or -1.
        EXPECT_EQ(t.GetUnits(), c.n); // the stored n is kept
    }
    TradeDate t;
    t.SetType(4, 1); // trims the session to 09:00 .. 11:00 for good
    t.SetType(3, 1);
    // The minutes cut off by the hourly type do not come back: 09:00 to 11:00 is 120 minutes, so
    // 121 buckets and not 90.
    EXPECT_EQ(t.GetDaySpan(), 121);

    // Units 6 to 9 answer 0 and leave both spans as they were.
    TradeDate m;
    m.SetType(3, 1);
    const OleDateSpan bucket = m.GetBucketSpan(), session = m.GetSessionSpan();
    // The answer 0 does not mean that the unit was refused: the month unit is stored, and the
    // trimming and stepping below follow it. Only the spans keep their minute values.
    EXPECT_EQ(m.SetType(7, 1), 0);
    EXPECT_EQ(m.GetBucketSpan(), bucket);
    EXPECT_EQ(m.GetSessionSpan(), session);
    m = D(2024, 5, 16, 10, 0);
    m.TrimDate();
    EXPECT_EQ(Text(m), "2024-05-01 00:00:00");
    ++m;
    EXPECT_EQ(Text(m), "2024-06-01 00:00:00");
}

TEST(TradeDateTypes, OpenTimeWaitsForCloseTime) {
    TradeDate t;
    t.SetType(3, 1);
    // Setting the open time alone does not change the span, so the close time must be set after
    // it: then 10:00 to 12:29 is 149 minutes, 150 buckets.
    t.SetOpenTime(10, 0, 0);
    EXPECT_EQ(t.GetDaySpan(), 90);
    t.SetCloseTime(12, 29, 0);
    EXPECT_EQ(t.GetDaySpan(), 150);

    TradeDate copy;
    copy.SetType(t);
    EXPECT_EQ(copy.GetDaySpan(), 150);
    EXPECT_EQ(copy.GetType(), 3);
}

TEST(TradeDateStepping, OverSessionsWeekendsAndHolidays) {
    // The first map closes one Sunday, the second the same day of every year through the year
    // 1800. The empty map and a null pointer must step alike.
    HolidayMap sunday{TradeDate::Date2Val(D(2024, 5, 19))};
    HolidayMap recurring{TradeDate::Date2Val(D(1800, 5, 19))};
    HolidayMap none;
    struct Case {
        int unit, n;
        const HolidayMap* holidays;
        OleDate from;
        int steps; // negative: back
        const char* to;
    } cases[] = {
        {3, 1, &none, D(2024, 5, 16, 11, 13), 1, "2024-05-16 11:14:00"},
        {3, 1, &none, D(2024, 5, 16, 11, 14), 1, "2024-05-19 09:45:00"}, // Thursday close to Sunday
        {3, 1, nullptr, D(2024, 5, 16, 11, 14), 1, "2024-05-19 09:45:00"},
        {3, 1, &none, D(2024, 5, 19, 9, 45), -1, "2024-05-16 11:14:00"},
        {3, 1, &none, D(2024, 5, 19, 9, 46), -1, "2024-05-19 09:45:00"},
        {3, 1, &sunday, D(2024, 5, 16, 11, 14), 1, "2024-05-20 09:45:00"},
        {3, 1, &recurring, D(2024, 5, 16, 11, 14), 1, "2024-05-20 09:45:00"},
        {3, 1, &recurring, D(2024, 5, 20, 9, 45), -1, "2024-05-16 11:14:00"},
        {3, 1, &none, D(2024, 5, 16, 9, 45), 90, "2024-05-19 09:45:00"}, // one whole session
        {3, 5, &none, D(2024, 5, 16, 11, 10), 1, "2024-05-19 09:45:00"},
        // 45 minutes: close 11:14 trims to 11:00; 11:15 would pass it, so the step jumps.
        {3, 45, &none, D(2024, 5, 16, 9, 45), 1, "2024-05-16 10:30:00"},
        {3, 45, &none, D(2024, 5, 16, 10, 30), 1, "2024-05-19 09:45:00"},
        {3, 45, &none, D(2024, 5, 19, 10, 30), -1, "2024-05-19 09:45:00"},
        {3, 45, &none, D(2024, 5, 19, 9, 45), -1, "2024-05-16 11:00:00"},
        {2, 30, &none, D(2024, 5, 16, 11, 13, 30), 1, "2024-05-16 11:14:00"},
        {2, 30, &none, D(2024, 5, 16, 11, 14, 0), 1, "2024-05-19 09:45:00"},
        {4, 1, &none, D(2024, 5, 16, 10, 0), 1, "2024-05-16 11:00:00"},
        {4, 1, &none, D(2024, 5, 16, 11, 0), 1, "2024-05-19 09:00:00"},
        {4, 5, &none, D(2024, 5, 16, 10, 0), 1, "2024-05-19 05:00:00"}, // session 05:00 .. 10:00
        {4, 5, &none, D(2024, 5, 16, 5, 0), 1, "2024-05-16 10:00:00"},
        {1, 1, &none, D(2024, 5, 16, 10, 0, 5), 1, "2024-05-16 10:00:05"}, // ticks stay
        {5, 1, &none, D(2024, 5, 16), 1, "2024-05-19 00:00:00"},
        {5, 1, &sunday, D(2024, 5, 16), 1, "2024-05-20 00:00:00"},
        {5, 1, &sunday, D(2024, 5, 20), -1, "2024-05-16 00:00:00"},
        {5, 1, &none, D(2024, 5, 16), 5, "2024-05-23 00:00:00"},
        {5, 7, &none, D(2024, 5, 13), 1, "2024-05-20 00:00:00"},
        {5, 7, &none, D(2024, 5, 20), -2, "2024-05-06 00:00:00"},
        {7, 1, &none, D(2024, 12, 1), 1, "2025-01-01 00:00:00"},
        {7, 1, &none, D(2024, 1, 1), -1, "2023-12-01 00:00:00"},
        {7, 1, &none, D(2024, 1, 31), 1, "2024-02-29 00:00:00"}, // day kept within the month
        {0, 1, &none, D(2024, 5, 16, 10, 0), 3, "2024-05-16 10:00:00"},
    };
    // Going back from an open lands on the trimmed close, which a forward run need not reach: with
    // 45 minutes, 09:45 and 10:30 are followed by the next open, yet one step back from that open
    // gives 11:00. A step is therefore not always undone by its opposite.
    for (const Case& c : cases) {
        TradeDate t = Calendar(c.unit, c.n, c.from, c.holidays);
        TradeDate moved = t + c.steps;
        EXPECT_EQ(Text(moved), c.to) << "unit " << c.unit << " n " << c.n << " from "
                                     << Text(c.from) << " steps " << c.steps;
        EXPECT_EQ(Text(t), Text(c.from)) << "operator+ leaves the date alone";
        EXPECT_EQ(Text(t - (-c.steps)), c.to);
    }
}

TEST(TradeDateStepping, WeekOfHolidaysIsSkippedAsOneBucket) {
    HolidayMap week;
    for (int d = 20; d <= 23; ++d) // Monday to Thursday; Friday and Saturday are weekend
        week.insert(TradeDate::Date2Val(D(2024, 5, d)));
    TradeDate w = Calendar(5, 7, D(2024, 5, 20), &week);
    // The bucket from Monday 20 holds Sunday 26, a trading day, so it is not skipped.
    EXPECT_EQ(w.IsHoliday(), 0);
    // The calendar holds a pointer to the map, so w sees the new key without another SetHolidays
    // call. Monday to Thursday and Sunday are now holidays and Friday and Saturday weekend, which
    // leaves the bucket with no trading day.
    week.insert(TradeDate::Date2Val(D(2024, 5, 26)));
    EXPECT_EQ(w.IsHoliday(), 1);
    TradeDate v = Calendar(5, 7, D(2024, 5, 13), &week);
    ++v;
    EXPECT_EQ(Text(v), "2024-05-27 00:00:00");
}

TEST(TradeDateStepping, EndsWhenNothingTrades) {
    // Recurring keys for 31 days in each month, built from the bit layout because dates such as 31
    // February cannot be made; the surplus keys match no real date.
    HolidayMap everyDay;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            everyDay.insert((1800u << 9) | (m << 5) | d);
    // What matters is that each step returns at all: with no trading day to find, a search without
    // a limit would never end. Where the date lands is left open; it must only stay valid. Sizes
    // -2 and 0 add the risk of a step that does not advance.
    for (int unit : {3, 5}) {
        for (int n : {-2, 0, 1}) {
            TradeDate allWeek = Calendar(unit, n, D(2024, 5, 16, 11, 14), nullptr, 127);
            ++allWeek;
            --allWeek;
            EXPECT_TRUE(allWeek.IsValid());
            TradeDate holidays = Calendar(unit, n, D(2024, 5, 16, 11, 14), &everyDay);
            ++holidays;
            --holidays;
            EXPECT_TRUE(holidays.IsValid());
        }
    }
    TradeDate weekly = Calendar(5, 7, D(2024, 5, 13), &everyDay);
    ++weekly;
    EXPECT_TRUE(weekly.IsValid());
    TradeDate t = Calendar(5, 0, D(2024, 5, 16), nullptr, 127);
    EXPECT_EQ(t.UnitDiff(D(2024, 5, 23)), 7); // no weekend: every day trades
}

// A mask of all seven days is no weekend for stepping, working days and unit differences
// alike: k steps on are k units on, and the differences never go negative.
TEST(TradeDateStepping, AllWeekMaskIsNoWeekendEverywhere) {
    struct Case {
        int unit, n, mask;
        OleDate at;
    } cases[] = {
        {5, 1, 127, D(2024, 5, 16)},        {5, 1, 255, D(2024, 5, 17)},
        {3, 1, 127, D(2024, 5, 16, 10, 0)}, {3, 15, 127, D(2024, 5, 17, 11, 0)},
        {4, 1, 127, D(2024, 5, 18, 10, 0)},
    };
    for (const Case& c : cases) {
        // The calendar with mask 0 below has no weekend by definition and serves as the yardstick.
        // Mask 255 has a bit beyond the seven days and must count as all week too.
        const TradeDate start = Calendar(c.unit, c.n, c.at, nullptr, c.mask);
        TradeDate noWeekend = Calendar(c.unit, c.n, c.at, nullptr, 0);
        TradeDate stepped = start;
        for (int k = 1; k <= 400; ++k) {
            ++stepped;
            ++noWeekend;
            ASSERT_EQ(Text(stepped), Text(noWeekend)) << c.unit << " " << c.mask << " " << k;
            ASSERT_EQ(start.UnitDiff(stepped), k) << c.unit << " " << c.mask << " " << k;
        }
        // Only the day of c.at is used because WorkingDays ignores the time: from 16 May at 10:00
        // to 16 June is less than 31 full days, yet 31 is expected.
        const int days =
            static_cast<int>((D(2024, 6, 16) - D(2024, 5, c.at.GetDay())).GetTotalDays());
        EXPECT_EQ(start.WorkingDays(D(2024, 6, 16)), days) << c.unit << " " << c.mask;
        // Data seen on a day leaves a no-weekend mask as it is.
        TradeDate seen = start;
        // On an ordinary mask this call clears the day's bit. Doing so on 127 would leave six
        // weekend days and make UnitDiff drop far below 400.
        seen.SetNotWeekend(c.at);
        EXPECT_EQ(seen.UnitDiff(stepped), 400) << c.unit << " " << c.mask;
    }
}

TEST(TradeDateHolidays, KeysAndRecurrence) {
    // The key is year * 512 + month * 32 + day, leaving five bits for the day and four for the
    // month; here 1036288 + 96 + 5 = 1036389. The time 14:07 is dropped, so Val2Date gives
    // midnight.
    const std::uint32_t key = TradeDate::Date2Val(D(2024, 3, 5, 14, 7));
    EXPECT_EQ(key, 2024u * 512 + 3 * 32 + 5);
    OleDate back;
    EXPECT_EQ(TradeDate::Val2Date(key, back), 1);
    EXPECT_EQ(Text(back), "2024-03-05 00:00:00");
    EXPECT_EQ(TradeDate::Date2Val(OleDate::InvalidDate()), 0u);

    HolidayMap map{TradeDate::Date2Val(D(2024, 3, 5)), TradeDate::Date2Val(D(1800, 1, 1))};
    EXPECT_EQ(TradeDate::IsHoliday2(D(2024, 3, 5, 10, 0), map), 1);
    EXPECT_EQ(TradeDate::IsHoliday2(D(2025, 3, 5), map), 0);
    EXPECT_EQ(TradeDate::IsHoliday2(D(2031, 1, 1), map), 1);
    EXPECT_EQ(TradeDate::IsHoliday2(D(2031, 1, 2), map), 0);
    // Only the year 1800 recurs here (NumHolidays also takes earlier years as recurring).
    HolidayMap older{TradeDate::Date2Val(D(1700, 1, 2))};
    EXPECT_EQ(TradeDate::IsHoliday2(D(2031, 1, 2), older), 0);
    EXPECT_EQ(TradeDate::IsHoliday2(D(1700, 1, 2), older), 1);

    TradeDate t = Calendar(3, 1, D(2024, 3, 5, 10, 0), &map);
    EXPECT_EQ(t.IsHoliday(), 1);
    EXPECT_EQ(t.IsHoliday(D(2024, 3, 6)), 0);
    // The member form also answers 1 for weekend days, though the map has no such key; IsHoliday2
    // is given the map alone and no mask.
    EXPECT_EQ(t.IsHoliday(D(2024, 3, 8)), 1); // a Friday
    TradeDate noMap = Calendar(3, 1, D(2024, 3, 5, 10, 0));
    EXPECT_EQ(noMap.IsHoliday(), 0);
    EXPECT_EQ(noMap.IsWeekend(D(2024, 3, 9)), 1);
    // Clears Friday's bit, 32, from 96 and leaves 64, Saturday.
    EXPECT_EQ(noMap.SetNotWeekend(D(2024, 3, 8)), 1);
    EXPECT_EQ(noMap.GetWeekendMask(), 64);
}

TEST(TradeDateHolidays, NumHolidays) {
    struct Case {
        OleDate from, to, holiday;
        int expected;
    } cases[] = {
        {D(2024, 1, 1), D(2024, 12, 31), D(2024, 3, 5), 1},  // a Tuesday
        {D(2024, 3, 5), D(2024, 12, 31), D(2024, 3, 5), 0},  // from is excluded
        {D(2024, 1, 1), D(2024, 3, 5), D(2024, 3, 5), 1},    // to is included
        {D(2024, 1, 1), D(2024, 12, 31), D(2024, 3, 8), 0},  // a Friday
        {D(2023, 1, 1), D(2024, 12, 31), D(1800, 3, 5), 2},  // 2023-03-05 Sunday, 2024-03-05
        {D(2023, 1, 1), D(2024, 12, 31), D(1800, 3, 10), 1}, // 2023 Friday, 2024 Sunday
        {D(2024, 1, 1), D(2024, 12, 31), D(1700, 3, 5), 1},  // before 1800 recurs here too
    };
    // A holiday counts once for each time it falls inside the range on a day outside mask 96, so a
    // recurring one may count once per year and a dated one at most once.
    for (const Case& c : cases)
        EXPECT_EQ(TradeDate::NumHolidays(c.from, c.to, c.holiday, 96), c.expected)
            << Text(c.holiday);
}

TEST(TradeDateCounting, WorkingDays) {
    HolidayMap recurring{TradeDate::Date2Val(D(1800, 5, 20))}; // a Monday in 2024
    HolidayMap inTwoYears{TradeDate::Date2Val(D(1800, 3, 5))}; // Sunday 2023, Tuesday 2024
    HolidayMap onWeekend{TradeDate::Date2Val(D(2024, 5, 17))}; // a Friday
    HolidayMap leapDay{(1800u << 9) | (2 << 5) | 29};          // no date in 1800 itself
    struct Case {
        const HolidayMap* holidays;
        OleDate from, to;
        int expected;
    } cases[] = {
        {nullptr, D(2024, 5, 16, 10, 0), D(2024, 5, 16, 11, 0), 0},
        {nullptr, D(2024, 5, 16), D(2024, 5, 23), 5},
        {nullptr, D(2024, 5, 23), D(2024, 5, 16), 5},
        {nullptr, D(2024, 5, 16, 11, 14), D(2024, 5, 19, 9, 45), 1},
        {nullptr, D(2024, 5, 16), D(2024, 5, 18), 0},
        {&recurring, D(2024, 5, 16), D(2024, 5, 23), 4},
        {&inTwoYears, D(2023, 1, 1), D(2024, 12, 31), 522 - 2},
        {&onWeekend, D(2024, 5, 16), D(2024, 5, 23), 5},
        {&leapDay, D(2024, 2, 26), D(2024, 3, 4), 5 - 1}, // Thursday 2024-02-29
        {&leapDay, D(2023, 2, 26), D(2023, 3, 5), 5},
    };
    // The start day is left out and the end day counted: from Thursday 16 to Thursday 23 May that
    // is Sunday to Thursday, 5, and the sign is dropped when the dates are reversed. The long case
    // spans 730 days: 104 weeks of 5, plus Monday 30 and Tuesday 31 December, make 522, less the
    // two recurring holidays.
    for (const Case& c : cases) {
        TradeDate t = Calendar(5, 1, c.from, c.holidays);
        EXPECT_EQ(t.WorkingDays(c.to), c.expected) << Text(c.from) << " .. " << Text(c.to);
    }
}

TEST(TradeDateCounting, WorkingDayCache) {
    plintar::WorkingDayCache cache;
    TradeDate t = Calendar(5, 1, D(2024, 5, 16));
    int days = -1;
    EXPECT_EQ(t.GetWorkingDays(D(2024, 5, 23), days), 0); // no cache attached
    EXPECT_EQ(t.SetWorkingDays(D(2024, 5, 23), 3), 1);
    // Storing answers 1 even with no cache attached, but 1899-12-30, day zero of the date type, is
    // refused.
    EXPECT_EQ(t.SetWorkingDays(D(1899, 12, 30), 3), 0);
    t.SetWorkingDayCache(&cache);
    EXPECT_EQ(t.WorkingDays(D(2024, 5, 23)), 5);
    ASSERT_EQ(t.GetWorkingDays(D(2024, 5, 23), days), 1);
    EXPECT_EQ(days, 5);
    // The key is the end date as day/month/year and says nothing of the start, so one cache fits
    // one start date and calendar.
    EXPECT_EQ(cache.count("23/05/2024"), 1u);
}

TEST(TradeDateCounting, UnitDiff) {
    struct Case {
        int unit, n;
        OleDate from, to;
        int expected;
    } cases[] = {
        {5, 1, D(2024, 5, 16), D(2024, 5, 23), 5},
        {5, 1, D(2024, 5, 16), D(2024, 5, 9), -5},
        {7, 1, D(2024, 5, 1), D(2023, 5, 1), -12},
        {6, 1, D(2024, 5, 1), D(2024, 8, 1), 3},
        {7, 3, D(2024, 1, 1), D(2024, 7, 1), 2},
        {3, 1, D(2024, 5, 16, 9, 45), D(2024, 5, 16, 10, 0), 15},
        {3, 1, D(2024, 5, 16, 11, 14), D(2024, 5, 19, 9, 45), 1},
        {3, 1, D(2024, 5, 19, 9, 45), D(2024, 5, 16, 11, 14), -1},
        {3, 1, D(2024, 5, 16, 9, 45), D(2024, 5, 19, 9, 45), 90},
        {3, 5, D(2024, 5, 16, 9, 45), D(2024, 5, 16, 10, 5), 4},
        {3, 0, D(2024, 5, 16, 9, 45), D(2024, 5, 16, 10, 5), 20}, // n < 1 counts as 1
        {2, 1, D(2024, 5, 16, 9, 45), D(2024, 5, 16, 9, 45, 30), 30},
        {4, 1, D(2024, 5, 16, 9, 0), D(2024, 5, 16, 10, 0), 1},
        {4, 1, D(2024, 5, 16, 11, 0), D(2024, 5, 19, 9, 0), 1},
        {5, 7, D(2024, 5, 13), D(2024, 5, 27), 2}, // steps of weekly buckets, not divided by n
        {5, 7, D(2024, 5, 29), D(2024, 5, 15), -2},
        {0, 1, D(2024, 5, 13), D(2024, 5, 27), 0},
        {1, 1, D(2024, 5, 13), D(2024, 5, 27), 0},
    };
    // Differences count trading buckets and not clock time: Thursday 11:14 to Sunday 09:45 is 1,
    // and one whole session is 90. Units 6 and 7 count months and divide by the size: January to
    // July with 3 is 6 / 3 = 2. For weeks the ends need not be Mondays: 29 and 15 May lie in the
    // weeks of 27 and 13 May, so -2.
    for (const Case& c : cases) {
        TradeDate t = Calendar(c.unit, c.n, c.from);
        EXPECT_EQ(t.UnitDiff(c.to), c.expected)
            << "unit " << c.unit << " n " << c.n << " " << Text(c.from) << " .. " << Text(c.to);
    }
}

TEST(TradeDateCounting, NormalizeSpanRoundsNearWholeDays) {
    TradeDate t;
    struct Case {
        double in, out;
    } cases[] = {{2.9999999, 3.0}, {3.0000001, 3.0}, {2.5, 2.5}, {0.25, 0.25}, {4.0, 4.0}};
    for (const Case& c : cases) {
        OleDateSpan s(c.in);
        // The error of 0.0000001 day is under 9 ms. Left alone, 2.9999999 would become 2 when cut
        // to whole days; real fractions such as 2.5 must pass unchanged.
        t.NormalizeSpan(s);
        EXPECT_DOUBLE_EQ(s.GetTotalDays(), c.out) << c.in;
    }
}

TEST(TradeDateFormats, DateFormatsAndLabels) {
    struct Case {
        int unit, n, span;
        const char* format;
    } cases[] = {
        {0, 1, 5, "%Y-%m-%d %H:%M"},
        {1, 1, 5, "%H:%M:%S"},
        {2, 1, 5, "%H:%M:%S"},
        {3, 1, 90, "%H:%M"},
        {3, 1, 91, "%d/%m %H:%M"},
        {3, 1, 10000, "%Y-%m-%d %H:%M"},
        {4, 1, 3, "%H:%M"},
        {4, 1, 4, "%d/%m %H:%M"},
        {5, 1, 10000, "%Y-%m-%d"},
        {5, 1, 30, "%d%b%y"},
        {7, 1, 30, "%d%b%y"},
        {10, 1, 30, "%Y-%m-%d %H:%M"},
        {-1, 1, 30, "%Y-%m-%d %H:%M"},
    };
    // For minutes and hours the time alone is enough while the units fit into one session, 90
    // minutes or 3 hours. One unit more adds day and month, and a span of 10000 the year too.
    for (const Case& c : cases) {
        TradeDate t;
        t.SetType(c.unit, c.n);
        EXPECT_EQ(t.GetDateFormatA(c.span), c.format) << c.unit << " " << c.span;
    }
    TradeDate t = Calendar(5, 1, D(2024, 5, 16));
    std::string text;
    EXPECT_EQ(t.FormatDate(D(2024, 3, 5, 14, 7), text, 30), 1);
    EXPECT_EQ(text, "05Mar24");
    t.FormatDate(D(2024, 3, 5, 14, 7), text, 10000);
    EXPECT_EQ(text, "2024-03-05");
}

TEST(TradeDateFormats, AxisLabels) {
    struct Case {
        int unit, n, step, index;
        OleDate at;
        int result;
        const char* text;
    } cases[] = {
        {3, 1, 15, 2, D(2024, 5, 16, 10, 20), 1, "10:14"},
        {3, 1, 90, 1, D(2024, 5, 16, 10, 20), 1, "11:14"},
        {2, 1, 3600, 1, D(2024, 5, 16, 10, 20), 1, "10"},
        {2, 1, 60, 1, D(2024, 5, 16, 10, 20), 1, "09:45"},
        {2, 1, 10, 1, D(2024, 5, 16, 10, 20), 1, "09:45:09"},
        {4, 1, 1, 1, D(2024, 5, 16, 10, 20), 1, "09:00"},
        {5, 1, 5, 1, D(2024, 5, 16), 1, "22May24"},
        {5, 1, 31, 1, D(2024, 5, 16), 1, "Jun24"},
        // The first label is the first unit itself, never the one before it.
        {5, 1, 31, 0, D(2024, 1, 1), 1, "Jan24"},
        {5, 1, 5, 0, D(2024, 5, 16), 1, "16May24"},
        {3, 1, 15, 0, D(2024, 5, 16, 10, 20), 1, "09:45"},
        {7, 1, 1, 1, D(2024, 5, 1), 0, ""},
        {1, 1, 1, 1, D(2024, 5, 1), 0, ""},
    };
    // The label is that of unit number step * index, counting the first as 1: for step 15 and
    // index 2 the 30th minute from 09:45 is 10:14. Intraday units start at the session open, so
    // the 10:20 of the date plays no part; days start at the date and skip weekends, so the fifth
    // day from 16 May is 22 May. Index 0 would point before the start and gives the first unit
    // instead.
    for (const Case& c : cases) {
        TradeDate t = Calendar(c.unit, c.n, c.at);
        std::string text;
        EXPECT_EQ(t.GetTickString(c.step, c.index, text), c.result);
        EXPECT_EQ(text, c.text) << "unit " << c.unit << " step " << c.step;
    }
}

TEST(TradeDateAssignment, KeepsCalendarAndSharesHolidays) {
    HolidayMap map;
    TradeDate t = Calendar(3, 5, D(2024, 5, 16), &map, 32);
    // Moves the session off its default, so that equal spans below show the session was copied:
    // 09:45 to 12:00 in fives is 135 / 5 + 1 = 28, against 18.
    t.SetCloseTime(12, 0, 0);
    TradeDate copy(t);
    // Assigning a plain date replaces the moment only; unit, size, mask, session and the pointer
    // to the map stay.
    copy = D(2020, 1, 2, 3, 4, 5);
    EXPECT_EQ(Text(copy), "2020-01-02 03:04:05");
    EXPECT_EQ(copy.GetType(), 3);
    EXPECT_EQ(copy.GetUnits(), 5);
    EXPECT_EQ(copy.GetWeekendMask(), 32);
    EXPECT_EQ(copy.GetHolidays(), &map);
    EXPECT_EQ(copy.GetDaySpan(), t.GetDaySpan());
    EXPECT_EQ(copy - t, OleDate(copy) - OleDate(t));
}

TEST(TradeDateTrimming, AgreesWithTheDatePartsEverywhere) {
    // Dates on both sides of 1899-12-30 (negative values count days backwards), at odd
    // fractions of a second.
    unsigned seed = 99;
    for (int k = 0; k < 4000; ++k) {
        seed = seed * 1103515245u + 12345u;
        // The first term spreads the dates over about 375 years on both sides of day zero; the
        // second adds less than a day, so that times seldom fall on whole seconds.
        const double value =
            (static_cast<double>(seed % 2000000) - 1000000) / 7.3 + (seed % 997) / 1013.0;
        const OleDate date(value);
        ASSERT_TRUE(date.IsValid());
        struct Unit {
            int unit, n;
        } units[] = {{2, 1}, {2, 7}, {3, 1}, {3, 5}, {3, 45}, {4, 1}, {4, 5}, {5, 1}};
        for (const Unit& u : units) {
            const int k = u.n;
            int h = date.GetHour(), m = date.GetMinute(), s = date.GetSecond();
            if (u.unit == 2) {
                s -= s % k;
            } else if (u.unit == 3) {
                m -= m % k;
                s = 0;
            } else if (u.unit == 4) {
                h -= h % k;
                m = s = 0;
            } else {
                h = m = s = 0;
            }
            const OleDate expected(date.GetYear(), date.GetMonth(), date.GetDay(), h, m, s);
            OleDate trimmed = date;
            TradeDate::TrimDate2(trimmed, u.unit, u.n);
            // Compares the stored numbers and not the text, so a result off by a rounding error
            // fails too.
            ASSERT_EQ(trimmed.Value(), expected.Value())
                << Text(date) << " unit " << u.unit << " n " << u.n;
            ASSERT_EQ(trimmed.GetStatus(), OleDate::Valid);
        }
        // A mask holding only the date's own weekday makes it weekend, and the other six days
        // together do not: for a Thursday, day 5, the masks are 16 and 111.
        ASSERT_EQ(TradeDate::IsWeekend2(date, 1 << (date.GetDayOfWeek() - 1)), 1) << Text(date);
        ASSERT_EQ(TradeDate::IsWeekend2(date, 127 & ~(1 << (date.GetDayOfWeek() - 1))), 0)
            << Text(date);
    }
}
