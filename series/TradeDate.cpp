/*
 * Steps, trims and counts dates in the buckets of a trading calendar. SetType turns the unit, n,
 * open and close into a bucket span and a session span, which the step operators, UnitDiff and
 * GetDaySpan build on, so the session times have to be in place before it runs. IsHoliday decides
 * which days the steps pass over, while WorkingDays reaches its count by arithmetic on day numbers
 * under the same TradingMask. The tick labels are built on the steps.
 */
#include "series/TradeDate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plintar {

using platform::OleDate;
using platform::OleDateSpan;

namespace {

// Added to a span's seconds, minutes or hours before truncating, as the date class does.
constexpr double kHalfSecond = 5.787037037037037e-6;
// Longest run of non-trading days a step walks over before it gives up (a holiday map may
// cover every day of the year).
constexpr int kMaxSkippedDays = 4000;

struct Parts {
    int year, month, day, hour, minute, second;
};

Parts PartsOf(const OleDate& d) {
    return {d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond()};
}

int SecondsOfDay(const OleDate& d) {
    return d.GetHour() * 3600 + d.GetMinute() * 60 + d.GetSecond();
}

bool SameDay(const OleDate& a, const OleDate& b) {
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

OleDate Midnight(const OleDate& d) {
    return OleDate(d.GetYear(), d.GetMonth(), d.GetDay());
}

long Truncated(double v) {
    return static_cast<long>(v + kHalfSecond);
}

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t DayOf(std::int64_t second) {
    // Rounds down on both sides of zero: second -1 belongs to day -1, where plain division would
    // give day 0 and merge the two days around the epoch.
    return second >= 0 ? second / kSecondsPerDay
                       : -((-second + kSecondsPerDay - 1) / kSecondsPerDay);
}

// 1 Sunday .. 7 Saturday; 1899-12-30 was a Saturday.
int DayOfWeekOf(const OleDate& d) {
    const std::int64_t day = DayOf(platform::SecondOfDate(d));
    // Day 0 gives (0 + 6) % 7 + 1 = 7, Saturday. The second modulo keeps days before the epoch,
    // whose first remainder can be negative, within 1 to 7.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

} // namespace

TradeDate::TradeDate() = default;
TradeDate::~TradeDate() = default;

TradeDate& TradeDate::operator=(const OleDate& date) {
    if (date.IsValid()) {
        Parts p = PartsOf(date);
        SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
    } else {
        // The cast picks the base assignment, which carries the invalid status over; a plain
        // assignment here would call this operator again without end.
        static_cast<OleDate&>(*this) = date;
    }
    return *this;
}

int TradeDate::SetType(int unit, int n) {
    m_unit = unit;
    m_n = n;
    const int k = EffectiveN();
    switch (unit) {
    case 1:
        m_bucketSpan = OleDateSpan(0.0);
        break;
    case 2:
        m_bucketSpan = OleDateSpan(0, 0, 0, k);
        break;
    case 3:
        m_bucketSpan = OleDateSpan(0, 0, k, 0);
        break;
    case 4:
        m_bucketSpan = OleDateSpan(0, k, 0, 0);
        break;
    case 5:
        m_bucketSpan = OleDateSpan(k, 0, 0, 0);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        return 0;
    default:
        break;
    }
    // Trimming overwrites the stored times. With 15-minute buckets, 9:45 and 11:14 become 9:45 and
    // 11:00, and a later switch to a finer unit starts from 11:00, not from 11:14.
    TrimDate2(m_open, unit, n);
    TrimDate2(m_close, unit, n);
    // The trimmed close is the start of the last bucket, so that bucket's own length is added:
    // 1:15 plus 0:15 makes a session of 90 minutes.
    m_sessionSpan = (m_close - m_open) + m_bucketSpan;
    return 1;
}

int TradeDate::SetType(const TradeDate& other) {
    m_weekendMask = other.m_weekendMask;
    m_holidays = other.m_holidays;
    m_open = other.m_open;
    m_close = other.m_close;
    // Runs last because it trims the session just copied and derives both spans from it. This
    // object's working-day cache pointer stays as it was.
    SetType(other.m_unit, other.m_n);
    return 1;
}

void TradeDate::SetOpenTime(int hour, int minute, int second) {
    m_open = OleDate(1899, 12, 30, hour, minute, second);
}

void TradeDate::SetCloseTime(int hour, int minute, int second) {
    m_close = OleDate(1899, 12, 30, hour, minute, second);
    SetType(m_unit, m_n);
}

int TradeDate::SetHolidays(const HolidayMap* holidays, int weekendMask) {
    m_holidays = holidays;
    m_weekendMask = weekendMask;
    return 1;
}

int TradeDate::TradingMask(int mask) {
    return (mask & 127) == 127 ? 0 : mask;
}

int TradeDate::SetNotWeekend(const OleDate& date) {
    // A full mask already counts as no weekend. Clearing one bit of it would leave six weekend
    // days and close days that trade now, so it stays as it is.
    if (date.IsValid() && (TradingMask(m_weekendMask) & 127) != 0)
        m_weekendMask &= ~(1 << (DayOfWeekOf(date) - 1));
    return 1;
}

int TradeDate::IsWeekend2(const OleDate& date, int mask) {
    if (!date.IsValid())
        return 0;
    // Bit 0 is Sunday and bit 6 Saturday, so mask 96 (32 + 64) marks Friday and Saturday.
    return (mask >> (DayOfWeekOf(date) - 1)) & 1;
}

int TradeDate::IsHoliday() const {
    const int mask = TradingMask(m_weekendMask);
    const int k = EffectiveN();
    // A bucket of several days trades when one of its days does, whatever day it starts on.
    if (m_unit == 5 && k != 1) {
        OleDate start = *this;
        TrimDate2(start, m_unit, m_n);
        // A date inside a bucket, not at its start, falls through and is judged as a single day.
        if (start == *this) {
            OleDate day = *this;
            for (int i = 0; i < k; ++i, day += OleDateSpan(1.0)) {
                if (!IsWeekend2(day, mask) && !(m_holidays && IsHoliday2(day, *m_holidays)))
                    return 0;
            }
            return 1;
        }
    }
    if (IsWeekend2(*this, mask))
        return 1;
    if (!m_holidays)
        return 0;
    return IsHoliday2(*this, *m_holidays);
}

int TradeDate::IsHoliday(const OleDate& date) const {
    TradeDate copy(*this);
    static_cast<OleDate&>(copy) = date;
    return copy.IsHoliday();
}

int TradeDate::IsHoliday2(const OleDate& date, const HolidayMap& holidays) {
    if (!date.IsValid())
        return 0;
    if (holidays.count(Date2Val(date)))
        return 1;
    // Second lookup, under the recurring year: 25 December gives 921600 + 384 + 25 = 922009,
    // whatever the year of the date.
    const std::uint32_t recurring = (1800u << 9) |
                                    (static_cast<std::uint32_t>(date.GetMonth()) << 5) |
                                    static_cast<std::uint32_t>(date.GetDay());
    return holidays.count(recurring) ? 1 : 0;
}

std::uint32_t TradeDate::Date2Val(const OleDate& date) {
    if (!date.IsValid())
        return 0;
    // Five bits hold the day and four the month, so the fields cannot overlap and keys sort in
    // date order. 2024-03-15 gives 1036288 + 96 + 15 = 1036399.
    return (static_cast<std::uint32_t>(date.GetYear()) << 9) |
           (static_cast<std::uint32_t>(date.GetMonth()) << 5) |
           static_cast<std::uint32_t>(date.GetDay());
}

int TradeDate::Val2Date(std::uint32_t key, OleDate& date) {
    date = OleDate(static_cast<int>(key >> 9), static_cast<int>((key >> 5) & 15),
                   static_cast<int>(key & 31));
    return 1;
}

namespace {
// A holiday given by its key's parts: 29 February of the recurring year 1800 has no date of
// its own but still recurs in leap years.
int CountHoliday(const OleDate& from, const OleDate& to, int year, int month, int day, int mask) {
    // A weekend holiday counts 0 because WorkingDays has already left that day out, and taking it
    // off again would count it twice.
    if (year > 1800) {
        OleDate h;
        if (!h.SetDate(year, month, day))
            return 0;
        return (!TradeDate::IsWeekend2(h, mask) && from < h && h <= to) ? 1 : 0;
    }
    if (!from.IsValid() || !to.IsValid())
        return 0;
    int count = 0;
    // One candidate per calendar year the range touches, each tested against both ends. With mask
    // 96, from 2023-12-20 to 2025-01-05, a recurring 25 December is tried for three years and
    // counts twice, as 2025-12-25 is past the end.
    for (int y = from.GetYear(); y <= to.GetYear(); ++y) {
        OleDate d;
        if (!d.SetDate(y, month, day))
            continue; // 29 February of a common year
        if (!TradeDate::IsWeekend2(d, mask) && from < d && d <= to)
            ++count;
    }
    return count;
}
} // namespace

int TradeDate::NumHolidays(const OleDate& from, const OleDate& to, const OleDate& holiday,
                           int mask) {
    if (!holiday.IsValid())
        return 0;
    return CountHoliday(from, to, holiday.GetYear(), holiday.GetMonth(), holiday.GetDay(), mask);
}

int TradeDate::TrimDate2(OleDate& date, int unit, int n) {
    if (!date.IsValid())
        return 1;
    const int k = n < 1 ? 1 : n;
    // Within a day the bucket start is plain arithmetic on the second (a day divides by n
    // only when n divides 60 or 24, so the parts are trimmed one by one as written).
    if (unit >= 2 && unit <= 4) {
        const std::int64_t second = platform::SecondOfDate(date);
        const std::int64_t day = DayOf(second);
        const int inDay = static_cast<int>(second - day * kSecondsPerDay);
        int h = inDay / 3600, m = inDay / 60 % 60, sec = inDay % 60;
        if (unit == 2)
            sec -= sec % k;
        else if (unit == 3) {
            // 10:47 with n = 15 loses 47 % 15 = 2 minutes and becomes 10:45. For n of 60 or more
            // the remainder is the whole minute, so the bucket starts on the hour.
            m -= m % k;
            sec = 0;
        } else {
            h -= h % k;
            m = sec = 0;
        }
        date = platform::DateOfSecond(day * kSecondsPerDay + h * 3600 + m * 60 + sec);
        return 1;
    }
    if (unit == 5 && k <= 30) {
        // One day: its midnight. Two to thirty: the week, from the Monday on or before the
        // date (1900-01-01, day 2, was a Monday), which a bucket start trims to itself.
        const std::int64_t day = DayOf(platform::SecondOfDate(date));
        // The added 7 serves days before day 2: day 0, a Saturday, gives -2, then 5, and so goes
        // back to day -5, the Monday before. The size of n within 2 to 30 does not change the
        // result.
        const std::int64_t start = k == 1 ? day : day - (((day - 2) % 7) + 7) % 7;
        date = platform::DateOfSecond(start * kSecondsPerDay);
        return 1;
    }
    if (unit != 5 && unit != 7)
        return 1;
    Parts p = PartsOf(date);
    switch (unit) {
    case 2:
        p.second -= p.second % k;
        break;
    case 3:
        p.minute -= p.minute % k;
        p.second = 0;
        break;
    case 4:
        p.hour -= p.hour % k;
        p.minute = p.second = 0;
        break;
    case 5:
        p.hour = p.minute = p.second = 0;
        p.day = 1; // over 30 days: the month
        break;
    case 7:
        // Groups of n months count from January of each year: with n = 3, August gives 1 + 3 * (7
        // / 3) = 7, so July.
        p.month = 1 + k * ((p.month - 1) / k);
        p.day = 1;
        p.hour = p.minute = p.second = 0;
        break;
    default:
        return 1;
    }
    date.SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
    return 1;
}

int TradeDate::ResetTime() {
    if (m_unit >= 1 && m_unit <= 4 && IsValid()) {
        SetDateTime(GetYear(), GetMonth(), GetDay(), m_open.GetHour(), m_open.GetMinute(),
                    m_open.GetSecond());
        TrimDate();
    }
    return 1;
}

// Moves by whole days (direction +1 or -1) while the date is not a trading day, within bounds.
bool TradeDate::SkipDays(int direction) {
    const OleDateSpan day(static_cast<double>(direction));
    for (int i = 0; i < kMaxSkippedDays && IsHoliday(); ++i)
        *this += day;
    return true;
}

TradeDate& TradeDate::operator++() {
    if (!IsValid())
        return *this;
    if (m_unit >= 1 && m_unit <= 4) {
        // With a 9:45 to 11:00 session in 15-minute buckets, 10:45 steps to 11:00, and 11:00 jumps
        // to 9:45 on the next trading day. Unit 1 has a zero span, so outside the close's minute a
        // step leaves the date unchanged.
        const OleDate next = *this + m_bucketSpan;
        // Seconds compare whole times: within the open's minute a step back must not jump.
        bool jump = m_unit == 2
                        ? SecondsOfDay(*this) >= SecondsOfDay(m_close)
                        : GetHour() == m_close.GetHour() && GetMinute() == m_close.GetMinute();
        // A step that would pass the session close (or run into the night) jumps too, so
        // buckets that do not divide the hour never run through nights.
        if (!jump && m_bucketSpan.GetTotalDays() > 0.0)
            jump = !SameDay(next, *this) || SecondsOfDay(next) > SecondsOfDay(m_close);
        if (!jump) {
            static_cast<OleDate&>(*this) = next;
            return *this;
        }
        SetDateTime(GetYear(), GetMonth(), GetDay(), m_open.GetHour(), m_open.GetMinute(), 0);
        *this += OleDateSpan(1.0);
        SkipDays(1);
    } else if (m_unit == 5) {
        *this += m_bucketSpan;
        for (int i = 0; i * EffectiveN() < kMaxSkippedDays && IsHoliday(); ++i)
            *this += m_bucketSpan;
    } else if (m_unit == 7) {
        int y = GetYear(), m = GetMonth() + 1;
        if (m > 12) {
            m = 1;
            ++y;
        }
        // Clamping keeps the date real, and the cut day is not restored: 31 January goes to 28
        // February in a common year, then to 28 March.
        const int d = std::min(GetDay(), platform::DaysInMonth(y, m));
        SetDateTime(y, m, d, 0, 0, 0);
    }
    return *this;
}

TradeDate& TradeDate::operator--() {
    if (!IsValid())
        return *this;
    if (m_unit >= 1 && m_unit <= 4) {
        // Mirror of the forward step: from the open it jumps to the trimmed close, the start of
        // the last bucket, on the trading day before.
        const OleDate prev = *this - m_bucketSpan;
        bool jump = m_unit == 2
                        ? SecondsOfDay(*this) <= SecondsOfDay(m_open)
                        : GetHour() == m_open.GetHour() && GetMinute() == m_open.GetMinute();
        if (!jump && m_bucketSpan.GetTotalDays() > 0.0)
            jump = !SameDay(prev, *this) || SecondsOfDay(prev) < SecondsOfDay(m_open);
        if (!jump) {
            static_cast<OleDate&>(*this) = prev;
            return *this;
        }
        SetDateTime(GetYear(), GetMonth(), GetDay(), m_close.GetHour(), m_close.GetMinute(), 0);
        *this -= OleDateSpan(1.0);
        SkipDays(-1);
    } else if (m_unit == 5) {
        *this -= m_bucketSpan;
        for (int i = 0; i * EffectiveN() < kMaxSkippedDays && IsHoliday(); ++i)
            *this -= m_bucketSpan;
    } else if (m_unit == 7) {
        int y = GetYear(), m = GetMonth() - 1;
        if (m < 1) {
            m = 12;
            --y;
        }
        const int d = std::min(GetDay(), platform::DaysInMonth(y, m));
        SetDateTime(y, m, d, 0, 0, 0);
    }
    return *this;
}

TradeDate TradeDate::operator+(int k) const {
    TradeDate copy(*this);
    // A date stepped out of the valid range stays where it is, so stop there.
    for (; k > 0 && copy.IsValid(); --k)
        ++copy;
    for (; k < 0 && copy.IsValid(); ++k)
        --copy;
    return copy;
}

void TradeDate::NormalizeSpan(OleDateSpan& span) const {
    // With hours, minutes and seconds all 0, the fraction left over is taken as floating-point
    // residue and the span snaps to the nearest whole day.
    const double days = span.GetTotalDays();
    if (days != std::floor(days) && span.GetHours() == 0 && span.GetMinutes() == 0 &&
        span.GetSeconds() == 0)
        span = OleDateSpan(std::floor(days + 0.5));
}

int TradeDate::GetWorkingDays(const OleDate& date, int& days) const {
    if (!m_cache || date < OleDate(1899, 12, 31))
        return 0;
    auto it = m_cache->find(date.Format("%d/%m/%Y"));
    if (it == m_cache->end())
        return 0;
    days = it->second;
    return 1;
}

int TradeDate::SetWorkingDays(const OleDate& date, int days) const {
    if (date < OleDate(1899, 12, 31))
        return 0;
    if (m_cache)
        (*m_cache)[date.Format("%d/%m/%Y")] = days;
    return 1;
}

int TradeDate::WorkingDays(const OleDate& other) const {
    if (Value() == other.Value() && GetStatus() == other.GetStatus())
        return 0;
    if (!IsValid() || !other.IsValid())
        return 0;
    int cached = 0;
    // The key names just the other date, so the cached counts hold for one start date and one
    // calendar; the owner has to clear or replace the map when either changes.
    if (m_cache && GetWorkingDays(other, cached))
        return cached;
    const bool forward = *this <= other;
    // Counted on day numbers, not calendar dates: a chart asks this for every point it
    // draws, so it must not cost a date's conversion to parts and back.
    const std::int64_t here = DayOf(platform::SecondOfDate(*this));
    const std::int64_t there = DayOf(platform::SecondOfDate(other));
    const std::int64_t laterDay = forward ? there : here;
    const long d = static_cast<long>(forward ? there - here : here - there);
    const int mask = TradingMask(m_weekendMask);
    int count = 0;
    // Whole weeks hold a fixed number of trading days, so just the last d % 7 days are looked at
    // one by one. With mask 96, from a Wednesday to the Saturday ten days later, Saturday, Friday
    // and Thursday add 1 and the full week adds 5, together 6.
    for (long i = 0; i < d % 7; ++i) {
        const int weekday = static_cast<int>(((laterDay - i + 6) % 7 + 7) % 7); // 0 is Sunday
        if (!((mask >> weekday) & 1))
            ++count;
    }
    const int tradingPerWeek = 7 - std::popcount(static_cast<unsigned>(mask & 127));
    int result = static_cast<int>((d / 7) * tradingPerWeek) + count;
    // With no trading weekday in the range there is no holiday to take off either. This result is
    // not written to the cache.
    if (result == 0)
        return 0;
    if (m_holidays && !m_holidays->empty()) {
        const OleDate earlier = Midnight(forward ? static_cast<const OleDate&>(*this) : other);
        const OleDate later = Midnight(forward ? other : static_cast<const OleDate&>(*this));
        for (std::uint32_t key : *m_holidays)
            result -=
                CountHoliday(earlier, later, static_cast<int>(key >> 9),
                             static_cast<int>((key >> 5) & 15), static_cast<int>(key & 31), mask);
    }
    if (m_cache)
        SetWorkingDays(other, result);
    return result;
}

int TradeDate::UnitDiff(const OleDate& other) const {
    if (!IsValid() || !other.IsValid())
        return 0;
    const int sign = other >= *this ? 1 : -1;
    OleDateSpan span = sign > 0 ? other - *this : *this - other;
    NormalizeSpan(span);
    const int k = EffectiveN();
    long magnitude = 0;
    switch (m_unit) {
    case 2: {
        const long w = WorkingDays(other);
        const long tod = span.GetHours() * 3600L + span.GetMinutes() * 60L + span.GetSeconds();
        magnitude = Truncated(m_sessionSpan.GetTotalSeconds()) * w + tod;
        break;
    }
    case 3: {
        long w = WorkingDays(other);
        long t = span.GetHours() * 60L + span.GetMinutes();
        const long m = Truncated(m_sessionSpan.GetTotalMinutes());
        // A time difference longer than the session spans a night: the closed 1440 - m minutes
        // come off, and one working day with them. From 11:00 to 9:45 the next day, a 90-minute
        // session gives 1365 - 1350 = 15 minutes and no full day, so one 15-minute bucket.
        if (t > m) {
            t -= 1440 - m;
            --w;
        }
        magnitude = m * w + t;
        break;
    }
    case 4: {
        long w = WorkingDays(other);
        long t = span.GetHours();
        // The same correction in hours: with a five-hour session, 20 hours overnight become 20 + 5
        // - 24 = 1.
        if (m_sessionSpan.GetHours() < t) {
            t = t + m_sessionSpan.GetHours() - 24;
            --w;
        }
        magnitude = Truncated(m_sessionSpan.GetTotalHours()) * w + t;
        break;
    }
    case 5:
        if (k == 1) {
            magnitude = WorkingDays(other);
            break;
        } else {
            // The steps skip buckets with no trading day, so they are walked and counted rather
            // than divided out. Both copies keep this calendar, since ++ and TrimDate depend on
            // it.
            TradeDate from(*this), to(*this);
            static_cast<OleDate&>(from) = sign > 0 ? static_cast<const OleDate&>(*this) : other;
            static_cast<OleDate&>(to) = sign > 0 ? other : static_cast<const OleDate&>(*this);
            from.TrimDate();
            to.TrimDate();
            long steps = 0;
            // The validity test ends the loop for a date that can no longer move forward, which
            // would otherwise stay below the end for good.
            while (from < to && from.IsValid()) {
                ++from;
                ++steps;
            }
            return static_cast<int>(sign * steps);
        }
    case 6:
    case 7:
        // The day of the month plays no part: 31 January to 1 February is one month.
        magnitude = std::labs((other.GetYear() - GetYear()) * 12L + other.GetMonth() - GetMonth());
        break;
    default:
        return 0;
    }
    // Integer division drops a started bucket in both directions: 44 minutes at n = 15 give 2, or
    // -2 backwards.
    return static_cast<int>(sign * magnitude / k);
}

int TradeDate::GetDaySpan() const {
    const int k = EffectiveN();
    switch (m_unit) {
    case 2:
        return static_cast<int>(Truncated(m_sessionSpan.GetTotalSeconds()) / k);
    case 3:
        return static_cast<int>(Truncated(m_sessionSpan.GetTotalMinutes()) / k);
    case 4:
        return static_cast<int>(Truncated(m_sessionSpan.GetTotalHours()) / k);
    default:
        return 0;
    }
}

std::string TradeDate::GetDateFormatA(int span) const {
    const std::string full = "%Y-%m-%d %H:%M";
    switch (m_unit) {
    case 1:
    case 2:
        return "%H:%M:%S";
    case 3:
    case 4:
        if (GetDaySpan() >= span)
            return "%H:%M";
        return span == 10000 ? full : "%d/%m %H:%M";
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return span == 10000 ? "%Y-%m-%d" : "%d%b%y";
    default:
        return full;
    }
}

int TradeDate::FormatDate(const OleDate& date, std::string& text, int span) const {
    text = date.Format(GetDateFormatA(span));
    return 1;
}

namespace {
// The label pattern of a unit's axis ticks, step units apart; null for units without labels.
const char* TickPattern(int unit, int step) {
    switch (unit) {
    case 2:
        return step >= 3600 ? "%H" : step >= 60 ? "%H:%M" : "%H:%M:%S";
    case 3:
    case 4:
        return "%H:%M";
    case 5:
        return step > 30 ? "%b%y" : "%d%b%y";
    default:
        return nullptr;
    }
}
} // namespace

int TradeDate::GetTickString(int step, int index, std::string& text) const {
    const char* pattern = TickPattern(m_unit, step);
    if (!pattern)
        return 0;
    TradeDate copy(*this);
    // Counting starts at the day's first bucket. From 9:45 in 15-minute buckets, tick 1 with step
    // 2 moves to 10:15 and then one back to 10:00, the second bucket.
    copy.ResetTime();
    copy = copy + step * index;
    // Tick i > 0 stands at the last unit of its step; the first stands at the first unit.
    if (index > 0)
        --copy;
    text = copy.Format(pattern);
    return 1;
}

int TradeDate::GetTickStringFrom(int step, int index, std::string& text) const {
    const char* pattern = TickPattern(m_unit, step);
    if (!pattern)
        return 0;
    // Forward steps only, as offsets are counted: a step back from before the open would
    // jump to the day before.
    const TradeDate at = *this + (index > 0 ? step * index - 1 : 0);
    // With step 5, tick 2 lies 9 buckets after this date and tick 0 at the date itself.
    text = at.Format(pattern);
    return 1;
}

} // namespace plintar
