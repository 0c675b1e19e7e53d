#include "workstation/views/CellFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

namespace {

struct Conversion {
    std::string flagsWidthPrecision; // between '%' and the length
    char type = 0;
};

std::optional<Conversion> ParseConversion(std::string_view f) {
    if (f.size() < 2 || f[0] != '%')
        return std::nullopt;
    std::size_t i = 1;
    Conversion c;
    while (i < f.size() && std::string_view("-+ 0#").find(f[i]) != std::string_view::npos)
        c.flagsWidthPrecision += f[i++];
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
    if (i + 1 != f.size())
        return std::nullopt;
    c.type = f[i];
    if (c.type != 'd' && c.type != 'f' && c.type != 's')
        return std::nullopt;
    return c;
}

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

void FormatValue(std::string& text, const ColumnDef& column) {
    std::string format = column.m_format;
    bool grouping = false;
    if (!format.empty() && format[0] == ',') {
        grouping = true;
        format.erase(0, 1);
    }
    if (format.empty() || format[0] != '%')
        format = "%" + format;
    const char last = format.back();
    if (last == 'y' || last == '*') {
        if (last == '*')
            format.pop_back();
        std::optional<platform::OleDate> date = ParseCellDate(text);
        text = date ? date->Format(format) : std::string();
        return;
    }
    if (last != 'd' && last != 'f' && last != 's')
        return;
    std::optional<Conversion> c = ParseConversion(format);
    if (!c)
        return; // not one conversion we can print safely: the text stays
    char buffer[128];
    int n = 0;
    if (c->type == 'd') {
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        const std::string f = "%" + c->flagsWidthPrecision + "lld";
        n = std::snprintf(buffer, sizeof buffer, f.c_str(), value);
    } else if (c->type == 'f') {
        const double value = std::atof(text.c_str());
        if (format.find(".2", 1) != std::string::npos) {
            n = std::snprintf(buffer, sizeof buffer, "%.3f", value);
            if (n > 0 && n < static_cast<int>(sizeof buffer) && buffer[n - 1] == '0')
                buffer[--n] = '\0';
        } else {
            const std::string f = "%" + c->flagsWidthPrecision + "f";
            n = std::snprintf(buffer, sizeof buffer, f.c_str(), value);
        }
    } else {
        const std::string f = "%" + c->flagsWidthPrecision + "s";
        const int size = std::snprintf(nullptr, 0, f.c_str(), text.c_str());
        if (size < 0)
            return;
        std::string out(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), f.c_str(), text.c_str());
        out.resize(static_cast<std::size_t>(size));
        text = std::move(out);
        return;
    }
    if (n < 0)
        return;
    std::string out(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
    if (grouping)
        out = GroupThousands(out);
    text = std::move(out);
}

} // namespace olbem
