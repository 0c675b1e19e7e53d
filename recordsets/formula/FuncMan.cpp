/*
 * Implements the functions that formula calls run, and the table that finds them by name. A call
 * arrives as evaluated arguments in a FuncArgs; the function converts those it needs and returns
 * one Variant. Most functions convert through Number, Integer or Text, where the numeric ones may
 * raise, while Up, Max and Min use the lenient Atof. Text functions count in characters rather
 * than bytes, so UTF-8 texts stay whole. The date reader works on a shrinking view: each small
 * reader consumes what it accepts from the front.
 */
#include "recordsets/formula/FuncMan.h"

#include <cmath>
#include <new>
#include <optional>

#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"

namespace kelmora {

using platform::Variant;

const Variant& FuncArgs::operator[](int i) const {
    // The result is a reference, so an index out of range needs an object that outlives the call;
    // one shared empty value serves them all.
    static const Variant empty;
    return (i >= 0 && i < m_count) ? m_values[i] : empty;
}

double FuncArgs::Number(int i) const {
    return (*this)[i].ToDouble();
}

std::int32_t FuncArgs::Integer(int i) const {
    return (*this)[i].ToInt32();
}

std::string FuncArgs::Text(int i) const {
    return (*this)[i].ToString();
}

double FuncArgs::Atof(int i) const {
    const Variant& value = (*this)[i];
    if (value.IsText()) // read in place: most arguments are column texts
        return platform::ReadNumber(value.Text());
    return platform::ReadNumber(value.ToString());
}

namespace {

// Start and count clamp as the class library's Mid does: negative counts as 0.
Variant Mid(const FuncArgs& args) {
    std::string text = args.Text(0);
    std::int32_t start = args.Integer(1);
    std::int32_t count = args.Integer(2);
    // Both clamps must come before the casts below: -1 cast to size_t would become a huge position
    // or count.
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    return Variant(
        platform::CharMid(text, static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

Variant Concat(const FuncArgs& args) {
    std::string text;
    for (int i = 0; i < args.Count(); ++i)
        text += args.Text(i);
    return Variant(std::move(text));
}

Variant SysDate(const FuncArgs& args) {
    std::string format = args.Count() > 0 ? args.Text(0) : std::string("%Y-%m-%d");
    return Variant(platform::OleDate::Now().Format(format));
}

Variant Square(const FuncArgs& args) {
    double x = args.Number(0);
    return Variant(x * x);
}

Variant Pow(const FuncArgs& args) {
    // Tested explicitly, because a missing exponent would otherwise read as 0 and give 1 for
    // nearly every base.
    if (args.Count() < 2)
        return Variant();
    return Variant(std::pow(args.Number(0), args.Number(1)));
}

Variant Range(const FuncArgs& args) {
    if (args.Count() < 3)
        return Variant();
    double x = args.Number(0);
    // x is compared with the midpoint, not with the two bounds: Range(7, 0, 10) has middle 5 and
    // gives 1, and Range(5, 0, 10) gives 0.
    double middle = (args.Number(1) + args.Number(2)) / 2;
    return Variant(static_cast<std::int32_t>(x > middle ? 1 : (x < middle ? -1 : 0)));
}

// Keys stand at odd positions and each is followed by its result; an odd number of
// arguments after x leaves a default at the end.
Variant Trans(const FuncArgs& args) {
    double x = args.Number(0);
    const int count = args.Count();
    // Trans(x, 1, "a", 2, "b", "c") has count 6: keys are tried at 1 and 3, the loop stops at 5,
    // and "c" is the default. Keys after the first match are never converted, so a non-numeric one
    // there raises nothing.
    for (int i = 1; i + 1 < count; i += 2) {
        if (args.Number(i) == x)
            return Variant(args.Text(i + 1));
    }
    if (count > 1 && (count - 1) % 2 == 1)
        return Variant(args.Text(count - 1));
    return Variant();
}

// The optional third and fourth arguments replace the results 1 and 0, each on its own: EQ(2, 2,
// "yes") gives "yes", but EQ(1, 2, "yes") still gives 0.
template <typename Test> Variant Compare(const FuncArgs& args, Test test) {
    if (args.Count() < 2)
        return Variant();
    if (test(args.Number(0), args.Number(1)))
        return args.Count() > 2 ? Variant(args.Text(2)) : Variant(std::int32_t{1});
    return args.Count() > 3 ? Variant(args.Text(3)) : Variant(std::int32_t{0});
}

Variant EQ(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x == y; });
}
Variant NE(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x != y; });
}
Variant GT(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x > y; });
}
Variant GE(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x >= y; });
}
Variant LT(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x < y; });
}
Variant LE(const FuncArgs& a) {
    return Compare(a, [](double x, double y) { return x <= y; });
}

// Byte length of the UTF-8 sequence that starts with lead (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    // The tests run downwards, so this one also catches 0xF8 to 0xFF, which start no sequence and
    // count as single bytes.
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Splits into whole characters; a sequence cut short by the end stays as it is.
std::vector<std::string_view> Characters(std::string_view text) {
    // The pieces are views into the caller's text, which must outlive them.
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        std::size_t k = 1;
        // Stops at the first byte that is no continuation byte, so a broken sequence does not
        // swallow the next character. k starts at 1, so the outer loop moves on for every input.
        while (k < n && i + k < text.size() &&
               (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
            ++k;
        chars.push_back(text.substr(i, k));
        i += k;
    }
    return chars;
}

Variant Reverse(const FuncArgs& args) {
    std::string text = args.Text(0);
    std::vector<std::string_view> chars = Characters(text);
    std::string reversed;
    reversed.reserve(text.size());
    // Whole characters are taken from the back while the bytes inside each keep their order;
    // reversing single bytes would break multi-byte characters.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        reversed += *it;
    return Variant(std::move(reversed));
}

Variant Upper(const FuncArgs& args) {
    return Variant(platform::ToUpper(args.Text(0)));
}
Variant Lower(const FuncArgs& args) {
    return Variant(platform::ToLower(args.Text(0)));
}

Variant Replace(const FuncArgs& args) {
    std::string text = args.Text(0);
    std::string from = args.Text(1);
    std::string to = args.Text(2);
    // An empty pattern matches at every position without moving at forward, so the loop below
    // would never end.
    if (from.empty())
        return Variant(std::move(text));
    std::string result;
    std::size_t at = 0;
    // The search resumes after each hit in the source text, so inserted text is not searched
    // again: Replace("aaa", "aa", "b") gives "ba".
    for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos;
         at = hit + from.size()) {
        result.append(text, at, hit - at);
        result += to;
    }
    result.append(text, at, std::string::npos);
    return Variant(std::move(result));
}

Variant Find(const FuncArgs& args) {
    std::string text = args.Text(0);
    std::string part = args.Text(1);
    std::size_t hit = text.find(part);
    if (hit == std::string::npos)
        return Variant(std::int32_t{-1});
    // The hit is a byte offset; counting the characters before it gives a position that Mid
    // accepts as its start.
    return Variant(
        static_cast<std::int32_t>(platform::CharLength(std::string_view(text).substr(0, hit))));
}

Variant Length(const FuncArgs& args) {
    return Variant(static_cast<std::int32_t>(platform::CharLength(args.Text(0))));
}

// Reads 1..max digits; false when none.
bool ReadDigits(std::string_view& s, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    // Stops at maxDigits even when more digits follow; they stay in s for the next reader to
    // refuse. Callers ask for at most 4 digits, so value cannot overflow. On failure s is unmoved,
    // but value is already overwritten.
    while (n < maxDigits && n < static_cast<int>(s.size()) && s[n] >= '0' && s[n] <= '9') {
        value = value * 10 + (s[n] - '0');
        ++n;
    }
    if (n < minDigits)
        return false;
    s.remove_prefix(n);
    return true;
}

bool ReadChar(std::string_view& s, char c) {
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// "HH:MM[:SS]" to the end of s.
bool ReadTime(std::string_view s, int& hour, int& minute, int& second) {
    // s is a copy, so the caller's view does not move. Without a second colon the seconds stay 0:
    // "9:05" reads as 9, 5, 0, while "9:5" fails because minutes need two digits.
    second = 0;
    if (!ReadDigits(s, 1, 2, hour) || !ReadChar(s, ':') || !ReadDigits(s, 2, 2, minute))
        return false;
    if (ReadChar(s, ':') && !ReadDigits(s, 2, 2, second))
        return false;
    return s.empty() && hour < 24 && minute < 60 && second < 60;
}

} // namespace

// The date patterns the conditions use: "YYYY-MM-DD" or "DD/MM/YYYY", each with an optional
// " HH:MM[:SS]", or a time alone on day 0. Blanks around are allowed.
std::optional<platform::OleDate> ReadFormulaDate(std::string_view text) {
    std::string_view s = platform::TrimBlanks(text);
    // The defaults are 30 December 1899, day 0 of OLE dates, which a time alone keeps.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    // The first number is read from a copy, since only the character after it tells a time from a
    // date. A time is then read again from the start of s.
    std::string_view probe = s;
    int first = 0;
    if (!ReadDigits(probe, 1, 4, first))
        return std::nullopt;
    std::size_t firstDigits = s.size() - probe.size();
    if (!probe.empty() && probe.front() == ':') {
        if (!ReadTime(s, hour, minute, second))
            return std::nullopt;
    } else {
        // The digit count takes part in the choice: a year needs all four digits before "-", a day
        // at most two before "/". ReadChar consumes nothing on a mismatch, so the second test
        // still sees the separator.
        if (firstDigits == 4 && ReadChar(probe, '-')) {
            year = first;
            if (!ReadDigits(probe, 1, 2, month) || !ReadChar(probe, '-') ||
                !ReadDigits(probe, 1, 2, day))
                return std::nullopt;
        } else if (firstDigits <= 2 && ReadChar(probe, '/')) {
            day = first;
            if (!ReadDigits(probe, 1, 2, month) || !ReadChar(probe, '/') ||
                !ReadDigits(probe, 4, 4, year))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!probe.empty()) {
            std::size_t blanks = 0;
            while (blanks < probe.size() && (probe[blanks] == ' ' || probe[blanks] == '\t'))
                ++blanks;
            // At least one blank must part date and time, which also refuses a fifth year digit,
            // as in "05/01/20245".
            if (blanks == 0 || !ReadTime(probe.substr(blanks), hour, minute, second))
                return std::nullopt;
        }
    }
    platform::OleDate date;
    if (!date.SetDateTime(year, month, day, hour, minute, second))
        return std::nullopt;
    return date;
}

namespace {

Variant DiffDays(const FuncArgs& args) {
    std::optional<platform::OleDate> to = ReadFormulaDate(args.Text(0));
    std::optional<platform::OleDate> from =
        args.Count() > 1 ? ReadFormulaDate(args.Text(1)) : platform::OleDate::Now();
    if (!to || !from)
        return Variant(std::int32_t{0});
    platform::OleDate midnight;
    // Only the start date loses its time of day. From "2024-01-01 18:00" to "2024-01-03 12:00" is
    // 2.5 days from midnight and gives 2; with the time kept it would be 1.75 and give 1.
    if (!midnight.SetDate(from->GetYear(), from->GetMonth(), from->GetDay()))
        return Variant(std::int32_t{0});
    // Before day 0 the fraction of an OLE date still counts forward from midnight although the
    // value is negative, so raw values cannot simply be subtracted.
    double days =
        platform::OleDate::ToLinear(to->Value()) - platform::OleDate::ToLinear(midnight.Value());
    // Dates are whole seconds; a hair of float error must not cost a day.
    days = std::trunc(days + (days >= 0 ? 1e-9 : -1e-9));
    return Variant(static_cast<std::int32_t>(days));
}

Variant Up(const FuncArgs& args) {
    double x = args.Atof(0);
    return Variant(static_cast<std::int32_t>(x > 0 ? 1 : (x < 0 ? -1 : 0)));
}

Variant Max(const FuncArgs& args) {
    // With no arguments this reads as 0, and a text without a leading number also takes part as 0:
    // Max("-5", "abc") gives 0.
    double best = args.Atof(0);
    for (int i = 1; i < args.Count(); ++i) {
        double v = args.Atof(i);
        if (v > best)
            best = v;
    }
    return Variant(best);
}

Variant Min(const FuncArgs& args) {
    // Stored formulas take a zero price for no price: later arguments count only when
    // positive, and a first argument of 0 gives way to the first that is.
    double best = args.Atof(0);
    for (int i = 1; i < args.Count(); ++i) {
        double v = args.Atof(i);
        // Min(0, 5, 3) goes from 0 to 5 to 3, and Min(4, 0, 2) skips the 0 and gives 2. A negative
        // first argument stays, since no positive value is below it.
        if (v > 0 && (v < best || best == 0))
            best = v;
    }
    return Variant(best);
}

std::vector<FunctionEntry> BuildTable() {
    return {
        {"Mid", Mid},         {"Concat", Concat},   {"SysDate", SysDate}, {"Square", Square},
        {"Pow", Pow},         {"Range", Range},     {"Trans", Trans},     {"EQ", EQ},
        {"NE", NE},           {"GT", GT},           {"GE", GE},           {"LT", LT},
        {"LE", LE},           {"Reverse", Reverse}, {"Upper", Upper},     {"Lower", Lower},
        {"Replace", Replace}, {"Find", Find},       {"Length", Length},   {"DiffDays", DiffDays},
        {"Up", Up},           {"Max", Max},         {"Min", Min},
    };
}

} // namespace

FuncMan::FuncMan() {
    Table();
}

const std::vector<FunctionEntry>& FuncMan::Table() {
    // Built on first use, once even with several threads. The table never changes afterwards, so
    // the entry pointers that Find returns and parse trees hold stay valid.
    static const std::vector<FunctionEntry> table = BuildTable();
    return table;
}

const FunctionEntry* FuncMan::Find(std::string_view name) {
    for (const FunctionEntry& entry : Table()) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

Variant FuncMan::Call(const FunctionEntry& entry, const FuncArgs& args) {
    // Only bad_alloc is caught, so a ConversionError from an argument still ends the whole
    // evaluation.
    try {
        return entry.function(args);
    } catch (const std::bad_alloc&) {
        return Variant();
    }
}

} // namespace kelmora
