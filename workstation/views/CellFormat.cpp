/*
 * Turns a raw cell text into its displayed form according to the column's format. A format is
 * parsed once into a Plan, which PlanOf caches for each thread; FormatValue then follows the
 * plan's kind to a date, text or number path. Format texts reach snprintf only as patterns rebuilt
 * from a checked conversion, so the argument type matches. Numbers are printed into a fixed buffer
 * and can be grouped by thousands at the end.
 */
#include "workstation/views/CellFormat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

namespace {

struct Conversion {
    std::string flagsWidthPrecision; // between '%' and the length
    char type = 0;
};

// Reads the conversion from left to right and refuses anything left over. The length is checked
// but not kept, since MakePlan writes the one that fits its own argument.
std::optional<Conversion> ParseConversion(std::string_view f) {
    if (f.size() < 2 || f[0] != '%')
        return std::nullopt;
    std::size_t i = 1;
    Conversion c;
    while (i < f.size() && std::string_view("-+ 0#").find(f[i]) != std::string_view::npos)
        c.flagsWidthPrecision += f[i++];
    // Takes up to one digit more than the limit, so that an overlong number is noticed: "%123d"
    // reads three digits and is refused. No digits at all is fine.
    auto digits = [&](std::size_t limit) {
        std::size_t n = 0;
        while (i < f.size() && platform::IsDigit(f[i]) && n < limit + 1) {
            c.flagsWidthPrecision += f[i++];
            ++n;
        }
        return n <= limit;
    };
    if (!digits(2))
        return std::nullopt;
    if (i < f.size() && f[i] == '.') {
        c.flagsWidthPrecision += f[i++];
        if (!digits(2))
            return std::nullopt;
    }
    if (f.substr(i, 2) == "ll")
        i += 2;
    else if (i < f.size() && (f[i] == 'l' || f[i] == 'h'))
        ++i;
    // Exactly one character must remain, the type. This turns away a second conversion or trailing
    // text, as in "%d%s", as well as a format that ends too early.
    if (i + 1 != f.size())
        return std::nullopt;
    c.type = f[i];
    if (c.type != 'd' && c.type != 'f' && c.type != 's')
        return std::nullopt;
    return c;
}

// Tries the general date parser first, then a run of 14 digits read as year, month, day, hour,
// minute and second: "20240131093000" is 31 January 2024, 09:30:00. Characters after the
// fourteenth are ignored.
std::optional<platform::OleDate> ParseCellDate(std::string_view text) {
    text = platform::TrimBlanks(text);
    if (auto d = platform::OleDate::Parse(text))
        return d;
    if (text.size() < 14)
        return std::nullopt;
    for (std::size_t i = 0; i < 14; ++i)
        if (!platform::IsDigit(text[i]))
            return std::nullopt;
    auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    platform::OleDate d;
    if (d.SetDateTime(num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2)) != 1 ||
        d.GetStatus() != platform::OleDate::Valid)
        return std::nullopt;
    return d;
}

} // namespace

bool IsSafeConversion(std::string_view conversion) {
    return ParseConversion(conversion).has_value();
}

namespace {

// What a format asks for, worked out once per format text.
struct Plan {
    enum Kind { Leave, Date, Integer, ThreeDecimals, Floating, Text } kind = Leave;
    bool grouping = false;
    std::string pattern; // the printf conversion, or the date pattern
    bool plain = false;  // no flags and no width: printed without printf
    int precision = 6;
};

// Takes the format apart from the outside in: the ',' first, then the missing '%', then the date
// endings, and last the conversion. For ",12.2lf" grouping is set, the rest becomes "%12.2lf", the
// precision is 2, and the ".2" selects ThreeDecimals.
Plan MakePlan(const std::string& columnFormat) {
    Plan plan;
    std::string format = columnFormat;
    if (!format.empty() && format[0] == ',') {
        plan.grouping = true;
        format.erase(0, 1);
    }
    // An empty format becomes a lone '%', so back() below has a character to read; ParseConversion
    // then refuses it and the plan stays Leave.
    if (format.empty() || format[0] != '%')
        format = "%" + format;
    const char last = format.back();
    // The '*' is only a marker and is removed, while a final 'y' belongs to the date pattern and
    // stays.
    if (last == 'y' || last == '*') {
        if (last == '*')
            format.pop_back();
        plan.kind = Plan::Date;
        plan.pattern = format;
        return plan;
    }
    std::optional<Conversion> c = ParseConversion(format);
    if (!c)
        return plan; // not one conversion we can print safely: the text stays
    const std::string& fwp = c->flagsWidthPrecision;
    const std::size_t dot = fwp.find('.');
    plan.plain = fwp.empty() || dot == 0;
    // A dot without digits gives precision 0, as printf has it; without a dot the default of 6
    // stands.
    if (dot != std::string::npos)
        plan.precision = std::atoi(fwp.c_str() + dot + 1);
    switch (c->type) {
    case 'd':
        plan.kind = Plan::Integer;
        // The value is passed as a long long, so the length is "ll" whatever the column format
        // said.
        plan.pattern = "%" + fwp + "lld";
        plan.plain = fwp.empty();
        break;
    case 'f':
        plan.kind =
            format.find(".2", 1) != std::string::npos ? Plan::ThreeDecimals : Plan::Floating;
        plan.pattern = "%" + fwp + "f";
        break;
    default:
        plan.kind = Plan::Text;
        plan.pattern = "%" + fwp + "s";
        plan.plain = fwp.empty();
        break;
    }
    return plan;
}

// The reference points into this thread's map and holds until the map is cleared, so use it before
// asking for another plan. Adding plans does not move the existing ones, which is why the recent
// slots can keep pointers to them.
const Plan& PlanOf(const std::string& format) {
    // A view has a few dozen formats; the cache is dropped whole should it ever grow large.
    // The last few are looked at first: a row's columns mostly share one or two formats.
    thread_local std::unordered_map<std::string, Plan> plans;
    struct Recent {
        std::string format;
        const Plan* plan = nullptr;
    };
    thread_local Recent recent[4];
    thread_local unsigned next = 0;
    for (const Recent& r : recent)
        if (r.plan != nullptr && r.format == format)
            return *r.plan;
    auto it = plans.find(format);
    if (it == plans.end()) {
        if (plans.size() > 512) {
            plans.clear();
            // The slots point into the map just emptied, so they must be reset with it.
            for (Recent& r : recent)
                r.plan = nullptr;
        }
        it = plans.emplace(format, MakePlan(format)).first;
    }
    // The four slots are overwritten in turn, the oldest first.
    Recent& slot = recent[next++ % 4];
    slot.format = format;
    slot.plan = &it->second;
    return it->second;
}

// As atof reads it (blanks, a '+', hex and out-of-range texts go the long way).
double ReadDouble(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && platform::IsBlank(*p))
        ++p;
    // from_chars does not accept a leading '+', so it is skipped here.
    if (p < end && *p == '+')
        ++p;
    double value = 0;
    const auto [stop, ec] = std::from_chars(p, end, value);
    // The quick result is refused in two cases where atof reads differently: "0x1A", where
    // from_chars stops at the 'x' with 0, and "+-5", where skipping the '+' would yield -5 instead
    // of 0. Parse errors, including an empty text, also go to atof.
    if (ec == std::errc() && !(stop < end && (*stop == 'x' || *stop == 'X')) &&
        !(p > text.c_str() && p[-1] == '+' && p < end && (*p == '-' || *p == '+')))
        return value;
    return std::atof(text.c_str());
}

// Thousands grouping as GroupThousands gives it, without its allocations.
void Grouped(std::string& out, std::string_view number) {
    // `number` must not view `out`, which is cleared before the copy. The first group takes what
    // is left over by threes: "1234567.50" has seven characters before the dot, so "1" comes
    // first, then ",234", ",567" and the decimals.
    number = platform::TrimBlanks(number);
    const std::size_t dot = number.find('.');
    const std::string_view whole = number.substr(0, dot);
    const std::size_t n = whole.size();
    const std::size_t first = n % 3 == 0 ? 3 : n % 3;
    out.clear();
    out.append(whole.substr(0, std::min(first, n)));
    for (std::size_t pos = first; pos < n; pos += 3) {
        // No comma follows a sign: "-123456" splits into "-", "123" and "456" and becomes
        // "-123,456".
        if (platform::IsDigit(whole[pos - 1]))
            out += ',';
        out.append(whole.substr(pos, 3));
    }
    if (dot != std::string_view::npos)
        out.append(number.substr(dot));
}

} // namespace

void FormatValue(std::string& text, const ColumnDef& column) {
    const Plan& plan = PlanOf(column.m_format);
    char buffer[128];
    int n = -1;
    switch (plan.kind) {
    case Plan::Leave:
        return;
    case Plan::Date: {
        std::optional<platform::OleDate> date = ParseCellDate(text);
        text = date ? date->Format(plan.pattern) : std::string();
        return;
    }
    case Plan::Text: {
        if (plan.plain)
            return; // "%s" prints the text as it is
        // Measured first, because a cell text can be longer than the fixed buffer. The extra byte
        // holds snprintf's terminating zero and is cut off again below.
        const int size = std::snprintf(nullptr, 0, plan.pattern.c_str(), text.c_str());
        if (size < 0)
            return;
        std::string out(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), plan.pattern.c_str(), text.c_str());
        out.resize(static_cast<std::size_t>(size));
        text = std::move(out);
        return;
    }
    case Plan::Integer: {
        // Reads the leading digits only: "12.7" gives 12, and a text without a number gives 0.
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (plan.plain) {
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
            n = static_cast<int>(r.ptr - buffer);
        } else {
            n = std::snprintf(buffer, sizeof buffer, plan.pattern.c_str(), value);
        }
        break;
    }
    case Plan::ThreeDecimals: {
        // Three decimals with one trailing 0 dropped.
        const double value = ReadDouble(text);
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 3);
        n = r.ec == std::errc() ? static_cast<int>(r.ptr - buffer)
                                : std::snprintf(buffer, sizeof buffer, "%.3f", value);
        // 1.5 prints as "1.500" and is shown as "1.50", while 1.234 keeps its three decimals. The
        // upper bound matters because snprintf can report a length beyond the buffer.
        if (n > 0 && n < static_cast<int>(sizeof buffer) && buffer[n - 1] == '0')
            --n;
        break;
    }
    case Plan::Floating: {
        const double value = ReadDouble(text);
        // Starts out as an error, so that a format with flags or a width falls through to
        // snprintf.
        std::to_chars_result r{buffer, std::errc::value_too_large};
        if (plan.plain)
            r = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed,
                              plan.precision);
        n = r.ec == std::errc() ? static_cast<int>(r.ptr - buffer)
                                : std::snprintf(buffer, sizeof buffer, plan.pattern.c_str(), value);
        break;
    }
    }
    if (n < 0)
        return;
    // snprintf returns the full length even when it had to cut, so the view is limited to the 127
    // characters the buffer can hold.
    const std::string_view printed(buffer,
                                   static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
    if (plan.grouping)
        Grouped(text, printed);
    else
        text.assign(printed);
}

} // namespace olbem
