#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// OLE automation dates: days since 1899-12-30 as a double. Before that day the integer part
// counts days backwards and the fraction still runs forwards (-1.5 is 1899-12-29 12:00).
// Valid dates lie in 100-01-01 .. 9999-12-31.
namespace platform {

class OleDateSpan {
public:
    OleDateSpan() = default;
    explicit OleDateSpan(double days) : m_span(days) {}
    OleDateSpan(long days, int hours, int minutes, int seconds);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24.0; }
    double GetTotalMinutes() const { return m_span * 24.0 * 60.0; }
    double GetTotalSeconds() const { return m_span * 24.0 * 3600.0; }
    // Parts of the span rounded to the second; negative spans give negative parts.
    long GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    OleDateSpan operator+(const OleDateSpan& o) const { return OleDateSpan(m_span + o.m_span); }
    OleDateSpan operator-(const OleDateSpan& o) const { return OleDateSpan(m_span - o.m_span); }
    bool operator==(const OleDateSpan& o) const = default;

private:
    double m_span = 0.0;
};

class OleDate {
public:
    // Archived as an int32 with these values.
    enum Status : std::int32_t { Valid = 0, Invalid = 1, Null = 2 };

    OleDate() = default; // 1899-12-30 00:00, valid
    // A raw OLE value; NaN, infinities and values outside the valid range mark it invalid
    // but keep the double as given.
    explicit OleDate(double value);
    OleDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static OleDate FromRaw(double value, Status status);
    static OleDate NullDate();
    static OleDate InvalidDate();
    // The local wall clock now (the machine's time zone), to the second.
    static OleDate Now();

    // Sets from parts; invalid parts make the date invalid (value 0). Returns 1 on success,
    // 0 else.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    Status GetStatus() const { return m_status; }
    void SetStatus(Status s) { m_status = s; }
    bool IsValid() const { return m_status == Valid; }
    double Value() const { return m_dt; } // the raw double, as archived

    // Parts of a valid date, rounded to the nearest second (half a second rounds up, to the
    // later time); -1 (AFX_OLE_DATETIME_ERROR) when not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const; // 1 = January 1st

    // Parses one of the listed C-locale patterns (date, date and time, time alone on
    // 1899-12-30): "YYYY-MM-DD[ HH:MM[:SS]]", "YYYY/MM/DD[ ...]", "DD/MM/YYYY[ ...]",
    // "DD-MM-YYYY[ ...]", "YYYYMMDD[ HHMMSS]", "HH:MM[:SS]", optionally "AM"/"PM".
    // Blanks around the text are ignored; fields other than the compact form take 1 or 2
    // digits (the year up to 4). Returns nothing when the text is none of them or names no
    // valid date (2024-02-30, 25:00).
    static std::optional<OleDate> Parse(std::string_view text);
    // Parses with an explicit strftime-style pattern (%Y %m %d %e %H %I %M %S %y %b %B %h
    // %p %% and literal characters; "%4Y" asks for exactly 4 digits). A blank matches one
    // or more blanks (none before %p). %y reads 00-29 as 20xx, 30-99 as 19xx. Without date
    // fields the date is 1899-12-30; otherwise a missing day or month is 1 and a missing
    // year 1900. Nothing when the text does not match or names no valid date.
    static std::optional<OleDate> ParseWith(std::string_view text, std::string_view pattern);
    // strftime-style formatting in the C locale (%Y %m %d %H %M %S %y %b %B %a %A %j %p %%
    // and the rest of C's codes); an unknown code or a trailing '%' is copied as it stands.
    // An invalid date formats as "Invalid DateTime", a null one as "".
    std::string Format(std::string_view pattern) const;

    OleDate operator+(const OleDateSpan& s) const;
    OleDate operator-(const OleDateSpan& s) const;
    OleDateSpan operator-(const OleDate& o) const;
    OleDate& operator+=(const OleDateSpan& s) { return *this = *this + s; }
    OleDate& operator-=(const OleDateSpan& s) { return *this = *this - s; }
    // Comparisons order valid dates by time (the negative-date convention respected, so
    // -0.25 equals 0.25); dates that are not valid are equal to those of the same status
    // and sort after valid ones. Arithmetic on a date that is not valid returns it
    // unchanged; a difference involving one is 0.
    bool operator==(const OleDate& o) const;
    bool operator<(const OleDate& o) const;
    bool operator<=(const OleDate& o) const { return !(o < *this); }
    bool operator>(const OleDate& o) const { return o < *this; }
    bool operator>=(const OleDate& o) const { return !(*this < o); }
    bool operator!=(const OleDate& o) const { return !(*this == o); }

    // A continuous day count (days since 1899-12-30 with the fraction always forwards),
    // and the OLE double for one. Useful for arithmetic on dates before 1899-12-30.
    static double ToLinear(double oleValue);
    static double FromLinear(double linearDays);

private:
    double m_dt = 0.0;
    Status m_status = Valid;
};

// Whole-second calendar arithmetic for code that steps many dates (the trading calendar):
// the same rounding and building as the dates' own parts, without building every part.
// Days in a month of the proleptic Gregorian calendar (month 1..12).
int DaysInMonth(int year, int month);
// The second a valid date denotes, counted from 1899-12-30 00:00 (negative before), rounded
// as its parts are; 0 for a date that is not valid. Inline: calendars call it per step.
inline std::int64_t SecondOfDate(const OleDate& date) {
    if (!date.IsValid())
        return 0;
    return static_cast<std::int64_t>(std::floor(OleDate::ToLinear(date.Value()) * 86400 + 0.5));
}
// The date of such a second, as SetDateTime builds it from that second's parts; not valid
// outside the valid range.
inline OleDate DateOfSecond(std::int64_t second) {
    const std::int64_t day = second >= 0 ? second / 86400 : -((-second + 86400 - 1) / 86400);
    const double linear =
        static_cast<double>(day) + static_cast<double>(second - day * 86400) / 86400.0;
    return OleDate::FromRaw(OleDate::FromLinear(linear), OleDate::Valid);
}

} // namespace platform
