#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/core/OleDate.h"

namespace plintar {

// Holiday keys (`TradeDate::Date2Val`): year << 9 | month << 5 | day. A key of the year 1800
// recurs every year. Owned by its provider; it must outlive every calendar that points to it.
using HolidayMap = std::set<std::uint32_t>;
// Working-day counts keyed by the other date as "%d/%m/%Y". Owned by whoever attaches it.
using WorkingDayCache = std::map<std::string, int>;

// Time units of a calendar (`TradeDate::GetType`).
enum TimeUnit : int {
    UnitNone = 0,
    UnitTick = 1,
    UnitSeconds = 2,
    UnitMinutes = 3,
    UnitHours = 4,
    UnitDays = 5,
    UnitMonths = 7,
};

// A date that knows its trading calendar: the bucket (time unit times n), the daily session,
// the weekend days and the holidays. Copies share the holiday map and the cache.
//
// Wherever n divides or steps, an n below 1 counts as 1 (the stored n is kept), and every walk
// over non-trading days is bounded, so stepping always ends.
class TradeDate : public platform::OleDate {
public:
    TradeDate();
    TradeDate(const TradeDate&) = default;
    TradeDate& operator=(const TradeDate&) = default;
    virtual ~TradeDate();

    // Takes the other's year, month, day, hour, minute and second; the calendar is kept.
    TradeDate& operator=(const platform::OleDate& date);

    // Unit and n; the bucket span, the trimmed session and its span. 0 for units 6 to 9, which
    // leave both spans as they were.
    int SetType(int unit, int n);
    // The other's weekend mask, holiday map and session, then its unit and n. Returns 1.
    int SetType(const TradeDate& other);
    int GetType() const { return m_unit; }
    int GetUnits() const { return m_n; }

    // Open first: the session span follows at the next SetType or SetCloseTime.
    void SetOpenTime(int hour, int minute, int second);
    void SetCloseTime(int hour, int minute, int second);
    const platform::OleDate& GetOpenTime() const { return m_open; }
    const platform::OleDate& GetCloseTime() const { return m_close; }
    const platform::OleDateSpan& GetSessionSpan() const { return m_sessionSpan; }
    const platform::OleDateSpan& GetBucketSpan() const { return m_bucketSpan; }

    int SetHolidays(const HolidayMap* holidays, int weekendMask);
    const HolidayMap* GetHolidays() const { return m_holidays; }
    int GetWeekendMask() const { return m_weekendMask; }
    // Data seen on a weekend day makes that day a trading day.
    int SetNotWeekend(const platform::OleDate& date);
    // A mask of all seven days means no weekend (nothing could trade at all): the mask that
    // stepping, working days and unit differences go by.
    static int TradingMask(int mask);

    int IsWeekend() const { return IsWeekend2(*this, m_weekendMask); }
    int IsWeekend(const platform::OleDate& date) const { return IsWeekend2(date, m_weekendMask); }
    static int IsWeekend2(const platform::OleDate& date, int mask);

    // Weekend day, or (with a holiday map) a holiday; at the start of a multi-day bucket, 1
    // when every day of the bucket is one; weekend days are those of TradingMask.
    int IsHoliday() const;
    int IsHoliday(const platform::OleDate& date) const;
    static int IsHoliday2(const platform::OleDate& date, const HolidayMap& holidays);

    // The holiday key; 0 for a date that is not valid.
    static std::uint32_t Date2Val(const platform::OleDate& date);
    static int Val2Date(std::uint32_t key, platform::OleDate& date);
    // Holidays in (from, to] on trading days of the mask; a key of 1800 or before recurs.
    static int NumHolidays(const platform::OleDate& from, const platform::OleDate& to,
                           const platform::OleDate& holiday, int mask);

    int TrimDate() { return TrimDate2(*this, m_unit, m_n); }
    static int TrimDate2(platform::OleDate& date, int unit, int n);
    // Units 1 to 4: the day at the session open, trimmed.
    int ResetTime();

    TradeDate& operator++();
    TradeDate& operator--();
    // A copy moved k buckets (back for k < 0).
    TradeDate operator+(int k) const;
    TradeDate operator-(int k) const { return *this + (-k); }
    using platform::OleDate::operator+;
    using platform::OleDate::operator-;

    // Trading units from this date to the other (negative when the other is earlier).
    int UnitDiff(const platform::OleDate& other) const;
    // Working days in (earlier, later], holidays taken off.
    int WorkingDays(const platform::OleDate& other) const;
    int GetWorkingDays(const platform::OleDate& date, int& days) const;
    int SetWorkingDays(const platform::OleDate& date, int days) const;
    void SetWorkingDayCache(WorkingDayCache* cache) { m_cache = cache; }

    void NormalizeSpan(platform::OleDateSpan& span) const;
    // Buckets per session for units 2 to 4; 0 otherwise.
    int GetDaySpan() const;

    // Chart date formats (strftime patterns); span 10000 asks for the full date.
    std::string GetDateFormatA(int span) const;
    int FormatDate(const platform::OleDate& date, std::string& text, int span) const;
    // The label of axis tick `index` with `step` buckets between ticks; 0 for units without one.
    int GetTickString(int step, int index, std::string& text) const;
    // The same label counted from this date itself instead of its day's open (a chart whose
    // first bar comes before the open starts there).
    int GetTickStringFrom(int step, int index, std::string& text) const;

private:
    int EffectiveN() const { return m_n < 1 ? 1 : m_n; }
    bool SkipDays(int direction);

    int m_unit = 0;
    platform::OleDateSpan m_bucketSpan;
    int m_n = 1;
    int m_weekendMask = 96;
    platform::OleDate m_open{1899, 12, 30, 9, 45, 0};
    platform::OleDate m_close{1899, 12, 30, 11, 14, 0};
    platform::OleDateSpan m_sessionSpan;
    const HolidayMap* m_holidays = nullptr;
    WorkingDayCache* m_cache = nullptr;
};

} // namespace plintar
