/*
 * Holds the decisions behind the grid dialogs as plain functions on strings, with no window
 * involved. FormatChooser takes a column's stored format apart into a list selection, a width and
 * decimals, and Answer puts the user's choice together again in the same stored form.
 * InsertColumnChoices and InsertColumnAnswer are a similar pair: the first may add a label in
 * brackets after a field name, the second cuts it off again.
 */
#include "workstation/views/GridDialogTexts.h"

#include <ctime>

#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

// A known name matches in any case, so "tab" gives a tab character, while a typed "|" matches
// nothing and comes back unchanged.
std::string SeparatorText(const std::string& name, const std::string& fallback) {
    static const std::pair<const char*, const char*> known[] = {
        {"Comma", ","},   {"Space", " "}, {"TAB", "\t"}, {"Semicolon", ";"},
        {"CRLF", "\r\n"}, {"LF", "\n"},   {"CR", "\r"},
    };
    for (const auto& [n, text] : known)
        if (platform::EqualsAsciiNoCase(name, n))
            return text;
    return name.empty() ? fallback : name;
}

// The list is static because each FormatChooser keeps pointers into it. The number formats must
// stay "%.2lf" and ",%.2lf", since the constructor reduces a stored number format to one of these
// to find its entry.
const std::vector<FormatEntry>& ChooserEntries() {
    static const std::vector<FormatEntry> entries = {
        {100, "General Date", "%d/%m/%y %I:%M:%S %p"},
        {100, "Long Date", "%A, %B %d, %Y"},
        {100, "Medium Date", "%d-%b-%y"},
        {100, "Short Date", "%d/%m/%y"},
        {100, "Long Time", "%I:%M:%S %p"},
        {100, "Medium Time", "%I:%M %p"},
        {100, "Short Time", "%H:%M"},
        {100, "Medium 24 Hour Time", "%H:%M:%S"},
        {110, "Fixed", "%.2lf"},
        {110, "Standard", ",%.2lf"},
    };
    return entries;
}

std::string FormatChooser::SampleText(const FormatEntry& entry, const std::string& now) {
    std::string sample;
    if (entry.kind == 100) {
        sample = now;
        if (sample.empty()) {
            const platform::OleDate date = platform::OleDate::Now();
            sample = date.Format(entry.format);
        } else if (auto date = platform::OleDate::Parse(now)) {
            // If `now` is given but does not parse as a date, the sample remains that text
            // unformatted.
            sample = date->Format(entry.format);
        }
    } else {
        std::string f = entry.format;
        const bool grouped = !f.empty() && f[0] == ',';
        if (grouped)
            f.erase(0, 1);
        // The chooser's own formats only: "%.2lf".
        sample = platform::FormatC("%.2f", 1234.56);
        if (grouped)
            sample = GroupThousands(sample);
    }
    return entry.name + " - " + sample;
}

FormatChooser::FormatChooser(char kind, const std::string& format, const std::string& now) {
    // No entry has kind 115, so a text column gets an empty list.
    const int wanted = kind == 'n' ? 110 : kind == 'd' ? 100 : 115;
    std::string match;
    // A trailing '*' marks a stored date format, as Answer writes it; it is removed before
    // comparing with the entries.
    if (!format.empty() && format.back() == '*') {
        match = format.substr(0, format.size() - 1);
    } else if (!format.empty() && (format.back() == 'd' || format.back() == 'f')) {
        // Reads a stored number format. For ",12.3lf" the first digit is at index 1, the width
        // becomes 12, the dot is found at index 3, the decimals become 3, and the leading comma
        // selects ",%.2lf".
        std::size_t i = 0;
        while (i < format.size() && !platform::IsDigit(format[i]))
            ++i;
        int width = 0;
        // The limit of 1000 stops a long run of digits from overflowing the int; the search for
        // the dot below passes over the digits left unread.
        while (i < format.size() && platform::IsDigit(format[i]) && width < 1000)
            width = width * 10 + (format[i++] - '0');
        m_width = width;
        m_decimals = 0;
        const std::size_t dot = format.find('.', i);
        if (dot != std::string::npos) {
            int decimals = 0;
            for (std::size_t j = dot + 1;
                 j < format.size() && platform::IsDigit(format[j]) && decimals < 1000; ++j)
                decimals = decimals * 10 + (format[j] - '0');
            m_decimals = decimals;
        }
        match = (format[0] == ',' ? "," : "") + std::string("%.2lf");
    } else {
        match = format;
    }
    for (const FormatEntry& e : ChooserEntries()) {
        if (e.kind != wanted)
            continue;
        // The selection counts positions in the filtered list: "Standard" is the tenth entry
        // overall but has index 1 for numbers. m_entries and m_texts grow together, so one index
        // serves both.
        if (e.format == match && m_selected < 0)
            m_selected = static_cast<int>(m_texts.size());
        m_entries.push_back(&e);
        m_texts.push_back(SampleText(e, now));
    }
}

// Writes `format` only on success and `message` only on failure. A date entry ignores both numbers
// and gives its format plus '*'; "Standard" with width 12 and 3 decimals gives ",12.3lf". Width
// out of range is refused, whereas decimals are silently clamped to 0 to 99.
bool FormatChooser::Answer(int index, int width, int decimals, std::string& format,
                           std::string& message) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        message = "Select a format Please!";
        return false;
    }
    const FormatEntry& e = *m_entries[static_cast<std::size_t>(index)];
    if (e.kind == 100) {
        format = e.format + "*";
        return true;
    }
    if (width < 0 || width > 40) {
        message = "Please enter an integer between 0 and 40.";
        return false;
    }
    decimals = std::max(0, std::min(decimals, 99));
    format = (!e.format.empty() && e.format[0] == ',' ? "," : "") +
             platform::FormatC("%d.%dlf", width, decimals);
    return true;
}

std::vector<std::string> InsertColumnChoices(const std::string& table,
                                             const std::vector<std::string>& fields,
                                             const std::map<std::string, std::string>& labels) {
    std::vector<std::string> out;
    for (const std::string& field : fields) {
        if (field.empty())
            continue;
        // The keys of `labels` must be built in the same upper-case form, or the field is listed
        // without its label.
        auto it = labels.find(platform::AsciiUpper(table + "." + field));
        const std::string label =
            it == labels.end() ? std::string() : std::string(platform::TrimBlanks(it->second));
        out.push_back(!label.empty() && label != field ? field + " (" + label + ")" : field);
    }
    return out;
}

std::string InsertColumnAnswer(const std::string& formula, const std::vector<std::string>& chosen) {
    if (!formula.empty())
        return formula;
    std::string answer;
    // Without " (" the find gives npos and substr keeps the whole text, so "Code (Part)" and "Qty"
    // give "Code|Qty|".
    for (const std::string& text : chosen)
        answer += text.substr(0, text.find(" (")) + "|";
    return answer;
}

std::string FindCaption(const std::string& label, platform::Language language) {
    return (platform::IsArabic(language)
                ? "\xD8\xA7\xD9\x84\xD8\xA8\xD8\xAD\xD8\xAB \xD9\x81\xD9\x8A "
                : "Find in ") +
           label;
}

// Only the cell is trimmed, and the comparison respects case. An empty text matches every cell in
// modes 0 and 1, but only blank cells in mode 2.
bool FindMatches(const std::string& cell, const std::string& text, int mode) {
    const std::string_view c = platform::TrimBlanks(cell);
    switch (mode) {
    case 0:
        return c.find(text) != std::string_view::npos;
    case 1:
        // substr stops at the end of the cell, so a cell shorter than the text simply does not
        // match.
        return c.substr(0, text.size()) == text;
    case 2:
        return c == text;
    default:
        return false;
    }
}

} // namespace olbem
