#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Language.h"

// What the grid dialogs decide, apart from their windows: the export separators, the
// display-format chooser's list and answer, the insert-column choices and the find caption.
namespace olbem {

// "Comma" ",", "Space" " ", "TAB" a tab, "Semicolon" ";", "CRLF", "LF", "CR", ignoring case.
// Any other text is taken as it stands; an empty one gives `fallback`.
std::string SeparatorText(const std::string& name, const std::string& fallback);

struct FormatEntry {
    int kind = 0; // 100 date and time, 110 number
    std::string name;
    std::string format;
};
// The chooser's own entries, in order.
const std::vector<FormatEntry>& ChooserEntries();

// The chooser over a column's format for a kind letter ('n' numbers, 'd' dates, 's' text).
class FormatChooser {
public:
    FormatChooser(char kind, const std::string& format, const std::string& now = {});

    // The list texts (entry name, " - ", a sample) in list order, and the one to select
    // (-1 none).
    const std::vector<std::string>& Texts() const { return m_texts; }
    int Selected() const { return m_selected; }
    // Width and decimals shown for a number format; decimals -1 hides both.
    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }
    bool ShowsNumberControls() const { return m_decimals >= 0; }

    // OK with the entry at `index` and the two numbers: the new format, or false and the
    // message to show (nothing chosen, width out of 0 to 40).
    bool Answer(int index, int width, int decimals, std::string& format,
                std::string& message) const;

    static std::string SampleText(const FormatEntry& entry, const std::string& now);

private:
    std::vector<const FormatEntry*> m_entries;
    std::vector<std::string> m_texts;
    int m_selected = -1;
    int m_width = 0;
    int m_decimals = -1;
};

// Insert Column: a field shows as "Field (Label)" when the library labels it otherwise.
// `labels` maps "TABLE.FIELD" (upper case) to the label of the interface language.
std::vector<std::string> InsertColumnChoices(const std::string& table,
                                             const std::vector<std::string>& fields,
                                             const std::map<std::string, std::string>& labels);
// The answer: the formula when typed, else every chosen text cut before " (" and closed by
// '|'; empty when nothing was given.
std::string InsertColumnAnswer(const std::string& formula, const std::vector<std::string>& chosen);

// "Find in " (English) or its Arabic, then the column label.
std::string FindCaption(const std::string& label, platform::Language language);
// Mode 0 the cell holds the text, 1 it begins with it, 2 it equals it (cells trimmed).
bool FindMatches(const std::string& cell, const std::string& text, int mode);

} // namespace olbem
