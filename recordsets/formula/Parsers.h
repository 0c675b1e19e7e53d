#pragma once

#include <string>
#include <string_view>
#include <vector>

// Helpers that take apart texts written by users and by the workstation: select lists,
// delimited name lists, and names that end in numbers.
namespace kelmora {

class Parsers {
public:
    // Splits a select column list; on success out becomes every item followed by "|" and the
    // answer is 1; else 0 and out is unchanged.
    static int SqlSelect(const std::string& columns, std::string& out);
};

// Splits a select list at commas outside quotes, (), [] and {}; stops before " from ".
// 1 with the trimmed items, 0 for an empty item or a closer without its opener.
int ScanSelectList(const std::string& text, std::vector<std::string>& items);

// Splits at any of the delimiter characters, runs of them counting as one. Items are stored
// from index 0 over what the array holds (it is not shortened); returns the number stored.
int SplitAny(const std::string& text, std::vector<std::string>& items,
             const std::string& delimiters);

// Orders names that differ only in a trailing number ("SYM2" before "SYM10"). 1 with result
// < 0, 0 or > 0 when it decided; 0 when the names are not of that form.
int CompareNumbered(std::string_view a, std::string_view b, int& result);

} // namespace kelmora
