/*
 * Converts OLE automation dates, doubles that count days from 1899-12-30, to and from calendar
 * parts, and formats, parses, compares and adds to them. Reading goes from the raw value through
 * ToLinear, a plain day count, to SecondOf, which rounds and checks the range, and on to PartsOf,
 * whose Parts feed the getters and Format. Building goes the other way: parsing fills Fields,
 * FromFields supplies defaults, and SetDateTime checks the ranges and stores the value through
 * FromLinear. Failure shows as a status or an empty optional. Only Now and the zone codes depend
 * on the local time zone.
 */
#include "platform/core/OleDate.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/core/Text.h"

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Day numbers (days since 1899-12-30) of 100-01-01 and 9999-12-31.
constexpr std::int64_t kFirstDay = -657434;
constexpr std::int64_t kLastDay = 2958465;
// Range limits in seconds from 1899-12-30 00:00 on the linear scale; the last one is 23:59:59 of
// the final day.
constexpr std::int64_t kFirstSecond = kFirstDay * kSecondsPerDay;
constexpr std::int64_t kLastSecond = (kLastDay + 1) * kSecondsPerDay - 1;
// 1899-12-30 as a day number counted from 1970-01-01.
constexpr std::int64_t kEpochShift = -25569;

// Fixed English names, whatever the locale. Formatting and parsing both take the first three
// letters as the short form, so every entry needs at least three.
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Division that rounds down, where the language's own rounds towards zero: -1 / 86400 is 0, but
// here -1. With a positive divisor the remainder a - q * b is then never negative, which the date
// arithmetic before the epoch relies on.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1 to 12, as it indexes the table unchecked; callers test the month first.
int DaysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian day numbers, counted from 1970-01-01 (the civil-date algorithm over
// 400-year eras, exact for all years).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Days since March 1st. The fraction 153/5 reproduces the 31 and 30 day months: April gives
    // (153 + 2) / 5 = 31, May (306 + 2) / 5 = 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days; 719468 is the count from 0000-03-01 to 1970-01-01, so that
    // 1970-01-01 comes out as 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, with the same March-based year and eras; the constants of the two
// must stay in step.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far before dividing by 365; without the corrections the
    // last days of a long run of years would fall into the next one.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // `mp` counts from March = 0, so 10 and 11 are January and February, which get back the year
    // that DaysFromCivil took off.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The second a raw OLE value denotes, rounded to the nearest (half a second rounds up,
// towards the later time), or nothing when the value is not a valid date.
std::optional<std::int64_t> SecondOf(double oleValue) {
    if (!std::isfinite(oleValue))
        return std::nullopt;
    const double linear = OleDate::ToLinear(oleValue);
    // A coarse bound first so that the conversion to an integer below is always defined.
    if (linear < static_cast<double>(kFirstDay) - 2 || linear > static_cast<double>(kLastDay) + 2)
        return std::nullopt;
    // Rounding hides the error of fractions a double can't hold, and may carry into the next day:
    // 0.99999999 is 86399.999 seconds, rounds to 86400 and reads as 1899-12-31 00:00:00.
    const auto s = static_cast<std::int64_t>(std::floor(linear * kSecondsPerDay + 0.5));
    // The exact limit is tested after rounding, because the coarse bound leaves slack at both ends
    // and rounding can step past the last second.
    if (s < kFirstSecond || s > kLastSecond)
        return std::nullopt;
    return s;
}

// A date split into calendar parts. Both day counts start at 0 here; the public getters add 1.
struct Parts {
    int year, month, day, hour, minute, second;
    int dayOfWeek; // 0 = Sunday
    int dayOfYear; // 0 = January 1st
};

Parts PartsOf(std::int64_t second) {
    // Rounding down keeps the time of day within 0 to 86399 before the epoch too: second -1 is day
    // -1 with 86399 left, 1899-12-29 23:59:59.
    const std::int64_t day = FloorDiv(second, kSecondsPerDay);
    const auto inDay = static_cast<int>(second - day * kSecondsPerDay);
    const Civil c = CivilFromDays(day + kEpochShift);
    Parts p{};
    p.year = static_cast<int>(c.year);
    p.month = c.month;
    p.day = c.day;
    p.hour = inDay / 3600;
    p.minute = inDay / 60 % 60;
    p.second = inDay % 60;
    // 1899-12-30 was a Saturday.
    p.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7);
    p.dayOfYear = static_cast<int>(day + kEpochShift - DaysFromCivil(c.year, 1, 1));
    return p;
}

std::optional<Parts> PartsOf(const OleDate& d) {
    // The status comes first because a null date holds 0.0, which SecondOf would accept as
    // midnight of 1899-12-30.
    if (!d.IsValid())
        return std::nullopt;
    const auto s = SecondOf(d.Value());
    if (!s)
        return std::nullopt;
    return PartsOf(*s);
}

// One part of a valid date; -1 for any other.
int PartOf(const OleDate& d, int Parts::*part) {
    const auto p = PartsOf(d);
    return p ? (*p).*part : -1;
}

// ISO 8601 week-based year and week of a date.
void IsoWeek(const Parts& p, int& isoYear, int& week) {
    const int wdayMon = (p.dayOfWeek + 6) % 7; // 0 = Monday
    // The Thursday of this week decides the year.
    int yday = p.dayOfYear - wdayMon + 3;
    isoYear = p.year;
    // The Thursday lies in the year before. For 2021-01-01, a Friday, yday is 0 - 4 + 3 = -1;
    // adding the 366 days of 2020 gives 365, week 53 of 2020.
    if (yday < 0) {
        --isoYear;
        yday += IsLeap(isoYear) ? 366 : 365;
    } else {
        const int length = IsLeap(p.year) ? 366 : 365;
        // The Thursday lies in the next year. For Monday 2024-12-30, yday is 364 + 3 = 367; less
        // 366 that is 1, week 1 of 2025.
        if (yday >= length) {
            yday -= length;
            ++isoYear;
        }
    }
    week = yday / 7 + 1;
}

// `width` is a minimum, so longer numbers are written in full. Any `pad` other than '0' pads with
// blanks.
void AppendNumber(std::string& out, long long value, int width, char pad = '0') {
    char buf[32];
    std::snprintf(buf, sizeof buf, pad == '0' ? "%0*lld" : "%*lld", width, value);
    out += buf;
}

void AppendZone(std::string& out, const Parts& p, bool name) {
    std::tm t{};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    // Lets the library decide whether daylight time applied at this local date, so the zone is the
    // one in force then, not now.
    t.tm_isdst = -1;
    std::mktime(&t); // fills the zone fields; on failure they stay empty and zero
    if (name) {
        if (t.tm_zone)
            out += t.tm_zone;
        return;
    }
    long off = t.tm_gmtoff / 60;
    out += off < 0 ? '-' : '+';
    off = off < 0 ? -off : off;
    // Hours and minutes are packed into one four-digit number: 19800 seconds east is 330 minutes,
    // 5 * 100 + 30 = 530, written "+0530". The sign is already out, so the number must be positive
    // here.
    AppendNumber(out, off / 60 * 100 + off % 60, 4);
}

// Appends to `out` after strftime's codes. Composite codes call this function again with a pattern
// made of simple codes only, so the recursion goes one level deep.
void FormatParts(std::string& out, const Parts& p, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out += c; // a trailing '%' stands as it is
            continue;
        }
        const char code = pattern[++i];
        // Midnight and noon both show as 12; 13 shows as 1.
        const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        switch (code) {
        case 'a':
            out.append(kDayNames[p.dayOfWeek], 3);
            break;
        case 'A':
            out += kDayNames[p.dayOfWeek];
            break;
        case 'b':
        case 'h':
            out.append(kMonthNames[p.month - 1], 3);
            break;
        case 'B':
            out += kMonthNames[p.month - 1];
            break;
        case 'c':
            FormatParts(out, p, "%a %b %e %H:%M:%S %Y");
            break;
        case 'C':
            AppendNumber(out, p.year / 100, 2);
            break;
        case 'd':
            AppendNumber(out, p.day, 2);
            break;
        case 'D':
        case 'x':
            FormatParts(out, p, "%m/%d/%y");
            break;
        case 'e':
            AppendNumber(out, p.day, 2, ' ');
            break;
        case 'F':
            FormatParts(out, p, "%Y-%m-%d");
            break;
        case 'g':
        case 'G': {
            int isoYear, week;
            IsoWeek(p, isoYear, week);
            if (code == 'g')
                AppendNumber(out, isoYear % 100, 2);
            else
                AppendNumber(out, isoYear, 1);
            break;
        }
        case 'H':
            AppendNumber(out, p.hour, 2);
            break;
        case 'I':
            AppendNumber(out, hour12, 2);
            break;
        case 'j':
            AppendNumber(out, p.dayOfYear + 1, 3);
            break;
        case 'm':
            AppendNumber(out, p.month, 2);
            break;
        case 'M':
            AppendNumber(out, p.minute, 2);
            break;
        case 'n':
            out += '\n';
            break;
        case 'p':
            out += p.hour < 12 ? "AM" : "PM";
            break;
        case 'r':
            FormatParts(out, p, "%I:%M:%S %p");
            break;
        case 'R':
            FormatParts(out, p, "%H:%M");
            break;
        case 'S':
            AppendNumber(out, p.second, 2);
            break;
        case 't':
            out += '\t';
            break;
        case 'T':
        case 'X':
            FormatParts(out, p, "%H:%M:%S");
            break;
        case 'u':
            AppendNumber(out, p.dayOfWeek == 0 ? 7 : p.dayOfWeek, 1);
            break;
        case 'U':
            // Weeks start on Sunday, and days before the year's first Sunday are week 0. If
            // January 1st is a Friday, it gives (0 + 7 - 5) / 7 = 0 and Sunday the 3rd (2 + 7 - 0)
            // / 7 = 1.
            AppendNumber(out, (p.dayOfYear + 7 - p.dayOfWeek) / 7, 2);
            break;
        case 'V': {
            int isoYear, week;
            IsoWeek(p, isoYear, week);
            AppendNumber(out, week, 2);
            break;
        }
        case 'w':
            AppendNumber(out, p.dayOfWeek, 1);
            break;
        case 'W':
            // As %U, but with weeks that start on Monday: the weekday is turned to Monday = 0
            // first.
            AppendNumber(out, (p.dayOfYear + 7 - (p.dayOfWeek + 6) % 7) / 7, 2);
            break;
        case 'y':
            AppendNumber(out, p.year % 100, 2);
            break;
        case 'Y':
            AppendNumber(out, p.year, 1);
            break;
        case 'z':
            AppendZone(out, p, false);
            break;
        case 'Z':
            AppendZone(out, p, true);
            break;
        case '%':
            out += '%';
            break;
        default: // unknown codes stand as they are
            out += '%';
            out += code;
            break;
        }
    }
}

// ---- parsing ------------------------------------------------------------------------

struct Fields {
    // What a pattern has read so far; -1 marks a field the text didn't give, which FromFields then
    // fills with a default.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int pm = -1; // 0 AM, 1 PM
};

// Reads `exact` digits, or 1..`most` digits when exact is 0.
bool ReadDigits(std::string_view text, std::size_t& at, int exact, int most, int& value) {
    // `exact` comes from a single pattern digit, so at most 9 digits are read and an int holds
    // them. On failure `at` may already have moved; callers give up the whole match then. With
    // "%d", "123" reads as 12 and leaves the 3 for the rest of the pattern.
    const int limit = exact ? exact : most;
    int n = 0;
    value = 0;
    while (n < limit && at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at, ++n;
    }
    return exact ? n == exact : n > 0;
}

// The conversions that read a number into a field as it stands, with their most digits.
struct NumericConversion {
    char conversion;
    int most;
    int Fields::*field;
};
// Values aren't range-checked here: an hour of 25 is read and later refused by SetDateTime. 'H'
// and 'I' share the hour field; only a "%p" makes it a 12-hour one.
constexpr NumericConversion kNumericConversions[] = {
    {'Y', 4, &Fields::year},   {'m', 2, &Fields::month},  {'d', 2, &Fields::day},
    {'e', 2, &Fields::day},    {'H', 2, &Fields::hour},   {'I', 2, &Fields::hour},
    {'M', 2, &Fields::minute}, {'S', 2, &Fields::second},
};

const NumericConversion* FindNumeric(char conversion) {
    for (const NumericConversion& n : kNumericConversions)
        if (n.conversion == conversion)
            return &n;
    return nullptr;
}

// Matches a strftime-style pattern at `at` and moves `at` past what it read; the caller
// decides whether more text may follow. A blank in the pattern matches one or more blanks
// (none before "%p", so "9:30PM" reads); a digit after '%' asks for exactly that many
// digits.
bool MatchFrom(std::string_view text, std::size_t& at, std::string_view pattern, Fields& f) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (IsSpaceTabOrLineBreak(c)) {
            const bool beforeAmPm = pattern.substr(i + 1).starts_with("%p");
            std::size_t start = at;
            while (at < text.size() && IsSpaceTabOrLineBreak(text[at]))
                ++at;
            // One pattern blank takes the whole run in the text, so a second blank right after it
            // finds none and fails, unless "%p" follows.
            if (at == start && !beforeAmPm)
                return false;
            continue;
        }
        if (c != '%') {
            // Literal characters match without regard to ASCII case, so a "T" in the pattern also
            // accepts "t".
            if (at >= text.size() || AsciiLower(text[at]) != AsciiLower(c))
                return false;
            ++at;
            continue;
        }
        if (++i >= pattern.size())
            return false;
        int exact = 0;
        // A '0' here leaves `exact` at 0, the same as giving no count.
        if (IsDigit(pattern[i])) {
            exact = pattern[i] - '0';
            if (++i >= pattern.size())
                return false;
        }
        if (const NumericConversion* n = FindNumeric(pattern[i])) {
            int v = 0;
            if (!ReadDigits(text, at, exact, n->most, v))
                return false;
            f.*(n->field) = v;
            continue;
        }
        int v = 0;
        switch (pattern[i]) {
        case 'y':
            if (!ReadDigits(text, at, exact, 2, v))
                return false;
            // 29 becomes 2029 and 30 becomes 1930.
            f.year = v < 30 ? 2000 + v : 1900 + v; // the automation two-digit window
            break;
        case 'b':
        case 'B':
        case 'h': {
            // For each month the full name is tried before its three letters; otherwise "March"
            // would stop after "Mar" and leave "ch" to break the rest of the match.
            int found = -1;
            for (int m = 0; m < 12 && found < 0; ++m) {
                const std::string_view name = kMonthNames[static_cast<std::size_t>(m)];
                if (StartsWithAsciiNoCase(text.substr(at), name)) {
                    at += name.size();
                    found = m;
                } else if (StartsWithAsciiNoCase(text.substr(at), name.substr(0, 3))) {
                    at += 3;
                    found = m;
                }
            }
            if (found < 0)
                return false;
            f.month = found + 1;
            break;
        }
        case 'p':
            if (StartsWithAsciiNoCase(text.substr(at), "AM"))
                f.pm = 0;
            else if (StartsWithAsciiNoCase(text.substr(at), "PM"))
                f.pm = 1;
            else
                return false;
            at += 2;
            break;
        case '%':
            if (at >= text.size() || text[at] != '%')
                return false;
            ++at;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Succeeds only when the pattern uses up the whole text.
bool Match(std::string_view text, std::string_view pattern, Fields& f) {
    std::size_t at = 0;
    return MatchFrom(text, at, pattern, f) && at == text.size();
}

std::optional<OleDate> FromFields(const Fields& f) {
    int year = f.year, month = f.month, day = f.day;
    if (year < 0 && month < 0 && day < 0) {
        // The zero day of the scale, so the value is the fraction alone: 09:30 is 34200 / 86400,
        // about 0.3958.
        year = 1899, month = 12, day = 30; // a time alone
    } else {
        // Once any date part is given, the missing ones become 1900, January and the 1st.
        year = year < 0 ? 1900 : year;
        month = month < 0 ? 1 : month;
        day = day < 0 ? 1 : day;
    }
    int hour = f.hour < 0 ? 0 : f.hour;
    if (f.pm >= 0) {
        // With AM or PM the hour must be 1 to 12; a missing hour is 0 by now and fails as well. 12
        // AM becomes 12 % 12 = 0, 12 PM 0 + 12 = 12, and 1 PM 13.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (f.pm ? 12 : 0);
    }
    OleDate d;
    // Catches what the patterns let through, such as February 31st.
    if (!d.SetDateTime(year, month, day, hour, f.minute < 0 ? 0 : f.minute,
                       f.second < 0 ? 0 : f.second))
        return std::nullopt;
    return d;
}

std::string_view Trim(std::string_view s) {
    return TrimChars(s, " \t\r\n"); // the blanks of IsSpaceTabOrLineBreak
}

} // namespace

// ---- OleDateSpan --------------------------------------------------------------------

OleDateSpan::OleDateSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) +
             (static_cast<double>(hours) * 3600.0 + minutes * 60.0 + seconds) / 86400.0) {}

namespace {
// The span in whole seconds, rounded half away from zero; saturated so that no
// conversion is undefined, 0 for NaN.
std::int64_t SpanSeconds(double days) {
    if (std::isnan(days))
        return 0;
    // Rounding comes before the split into parts; an hour held as 3599.9999 seconds would
    // otherwise read as 59 minutes 59 seconds.
    const double s = std::round(days * 86400.0);
    // Just below the largest 64-bit integer, about 9.22e18, so the conversions below stay defined.
    constexpr double kLimit = 9.0e18;
    if (s >= kLimit)
        return static_cast<std::int64_t>(kLimit);
    if (s <= -kLimit)
        return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(s);
}
} // namespace

long OleDateSpan::GetDays() const {
    // The division truncates towards zero, so the parts of a negative span all carry its sign:
    // -1.5 days is -129600 seconds, -1 day and -12 hours.
    const std::int64_t d = SpanSeconds(m_span) / kSecondsPerDay;
    // Matters where long has 32 bits; a saturated span is about 1.04e14 days.
    if (d > std::numeric_limits<long>::max())
        return std::numeric_limits<long>::max();
    if (d < std::numeric_limits<long>::min())
        return std::numeric_limits<long>::min();
    return static_cast<long>(d);
}
int OleDateSpan::GetHours() const {
    return static_cast<int>(SpanSeconds(m_span) % kSecondsPerDay / 3600);
}
int OleDateSpan::GetMinutes() const {
    return static_cast<int>(SpanSeconds(m_span) % 3600 / 60);
}
int OleDateSpan::GetSeconds() const {
    return static_cast<int>(SpanSeconds(m_span) % 60);
}

// ---- OleDate ------------------------------------------------------------------------

double OleDate::ToLinear(double oleValue) {
    if (!(oleValue < 0))
        return oleValue; // also NaN
    // Below zero the whole part names the day and the fraction still runs forward from its
    // midnight: -1.25 is 06:00 on 1899-12-29, linear -1 + 0.25 = -0.75. A value between -1 and 0
    // falls on day 0, so -0.25 means the same time as 0.25.
    const double day = std::trunc(oleValue);
    return day + (day - oleValue);
}

double OleDate::FromLinear(double linearDays) {
    if (!(linearDays < 0))
        return linearDays;
    // Undoes ToLinear: -0.75 has floor -1 and fraction 0.25, which gives -1.25.
    const double day = std::floor(linearDays);
    const double fraction = linearDays - day;
    return fraction == 0 ? day : day - fraction;
}

// The value is kept as given, not rounded; only the status depends on SecondOf.
OleDate::OleDate(double value) : m_dt(value), m_status(SecondOf(value) ? Valid : Invalid) {}

// A refused date leaves the object Invalid, so the result of SetDateTime needn't be looked at.
OleDate::OleDate(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

OleDate OleDate::FromRaw(double value, Status status) {
    OleDate d;
    d.m_dt = value;
    d.m_status = status;
    // A claim of Valid is checked against the range; the other statuses are taken as they are.
    if (status == Valid && !SecondOf(value))
        d.m_status = Invalid;
    return d;
}

OleDate OleDate::NullDate() {
    return FromRaw(0.0, Null);
}

OleDate OleDate::InvalidDate() {
    return FromRaw(0.0, Invalid);
}

OleDate OleDate::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    if (!localtime_r(&now, &t))
        return InvalidDate();
    // localtime_r counts years from 1900 and months from 0. A leap second of 60 is cut to 59,
    // since SetDateTime would refuse it.
    return OleDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec > 59 ? 59 : t.tm_sec);
}

int OleDate::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: && stops at a bad month before DaysInMonth can index its table with it.
    const bool ok = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                    day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                    minute <= 59 && second >= 0 && second <= 59;
    // A refused date doesn't keep the old value; the object becomes Invalid.
    if (!ok) {
        m_dt = 0.0;
        m_status = Invalid;
        return 0;
    }
    // kEpochShift is negative, so subtracting it adds 25569, the OLE day number of 1970-01-01.
    const std::int64_t days = DaysFromCivil(year, month, day) - kEpochShift;
    const double linear =
        static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    m_dt = FromLinear(linear);
    m_status = Valid;
    return 1;
}

// Each getter converts the whole date anew, rounded to the second, so the parts agree with one
// another: 0.99999999 gives day 31 and hour 0.
int OleDate::GetYear() const {
    return PartOf(*this, &Parts::year);
}
int OleDate::GetMonth() const {
    return PartOf(*this, &Parts::month);
}
int OleDate::GetDay() const {
    return PartOf(*this, &Parts::day);
}
int OleDate::GetHour() const {
    return PartOf(*this, &Parts::hour);
}
int OleDate::GetMinute() const {
    return PartOf(*this, &Parts::minute);
}
int OleDate::GetSecond() const {
    return PartOf(*this, &Parts::second);
}
int OleDate::GetDayOfWeek() const {
    // 1 is Sunday and 7 Saturday, one more than in Parts.
    const auto p = PartsOf(*this);
    return p ? p->dayOfWeek + 1 : -1;
}
int OleDate::GetDayOfYear() const {
    const auto p = PartsOf(*this);
    return p ? p->dayOfYear + 1 : -1;
}

std::optional<OleDate> OleDate::Parse(std::string_view text) {
    // The order decides between readings: year first, then day before month. "03/04/2024" fails as
    // year 3, day 20, because "24" is left over, and then reads as 3 April. A two-digit year stays
    // as written and is refused for being below 100.
    static constexpr const char* kDates[] = {"%Y-%m-%d", "%Y/%m/%d", "%d/%m/%Y", "%d-%m-%Y"};
    static constexpr const char* kTimes[] = {"", " %H:%M", " %H:%M:%S", " %H:%M %p",
                                             " %H:%M:%S %p"};
    static constexpr const char* kOthers[] = {
        "%4Y%2m%2d", "%4Y%2m%2d %2H%2M%2S", "%H:%M", "%H:%M:%S", "%H:%M %p", "%H:%M:%S %p"};
    text = Trim(text);
    for (const char* date : kDates) {
        Fields head;
        std::size_t afterDate = 0;
        if (!MatchFrom(text, afterDate, date, head))
            continue;
        for (const char* time : kTimes) {
            // Starts again from the date alone, since a failed time pattern may have filled some
            // fields already.
            Fields f = head;
            std::size_t at = afterDate;
            if (MatchFrom(text, at, time, f) && at == text.size()) {
                // A match with impossible values doesn't end the search; the next pattern is
                // tried.
                if (auto d = FromFields(f))
                    return d;
            }
        }
    }
    // Dates without separators need the exact digit counts to split "20240305" into 4, 2 and 2.
    // Times alone land on 1899-12-30.
    for (const char* pattern : kOthers) {
        Fields f;
        if (Match(text, pattern, f)) {
            if (auto d = FromFields(f))
                return d;
        }
    }
    return std::nullopt;
}

std::optional<OleDate> OleDate::ParseWith(std::string_view text, std::string_view pattern) {
    Fields f;
    if (!Match(Trim(text), Trim(pattern), f))
        return std::nullopt;
    return FromFields(f);
}

std::string OleDate::Format(std::string_view pattern) const {
    // A null date formats as empty text, whereas an invalid one gives a visible message.
    if (m_status == Null)
        return {};
    const auto p = PartsOf(*this);
    if (!p)
        return "Invalid DateTime";
    std::string out;
    FormatParts(out, *p, pattern);
    return out;
}

OleDate OleDate::operator+(const OleDateSpan& s) const {
    if (!IsValid())
        return *this;
    // The sum is taken on the linear scale, as raw values below zero don't run evenly: -1.25 plus
    // half a day is -0.75 + 0.5 = -0.25 linear, raw -1.75, 18:00 the same day. A result out of
    // range comes back Invalid from the constructor.
    return OleDate(FromLinear(ToLinear(m_dt) + s.GetTotalDays()));
}

OleDate OleDate::operator-(const OleDateSpan& s) const {
    if (!IsValid())
        return *this;
    return OleDate(FromLinear(ToLinear(m_dt) - s.GetTotalDays()));
}

OleDateSpan OleDate::operator-(const OleDate& o) const {
    // The zero span here looks the same as that of two equal dates; callers who care must check
    // the status first.
    if (!IsValid() || !o.IsValid())
        return OleDateSpan(0.0);
    return OleDateSpan(ToLinear(m_dt) - ToLinear(o.m_dt));
}

bool OleDate::operator==(const OleDate& o) const {
    // Compared on the linear scale, so -0.25 and 0.25 are equal, but without rounding: dates that
    // format alike may still differ by a fraction of a second.
    if (IsValid() && o.IsValid())
        return ToLinear(m_dt) == ToLinear(o.m_dt);
    return m_status == o.m_status;
}

bool OleDate::operator<(const OleDate& o) const {
    // Raw values would put -1.75 (18:00) before -1.25 (06:00) of the same day.
    if (IsValid() && o.IsValid())
        return ToLinear(m_dt) < ToLinear(o.m_dt);
    return m_status < o.m_status; // valid dates first; other dates of one status are equal
}

int DaysInMonth(int year, int month) {
    // The cast picks the 64-bit overload above; without it this function would call itself
    // forever. `month` must be 1 to 12.
    return DaysInMonth(static_cast<std::int64_t>(year), month);
}

} // namespace platform
