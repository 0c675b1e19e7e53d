#pragma once

// Text helpers of the schema objects: name patterns and masks, line-wise comparison of stored
// source texts and whole-word search. Byte offsets into UTF-8 texts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sorbix {

// A range "low-high" (either bound may be empty; byte order, case-sensitive) when the pattern
// has a '-' with no '[' or ']' before it; else a wildcard pattern: '?' one character, "[...]" a
// set with ranges ("^" first negates; unterminated never matches), '\' a literal, '*' at the end
// the rest of the name, '*' before more pattern at least one character and then the rest of the
// pattern taken literally as the end of the name.
std::int32_t MatchesPattern(std::string_view name, std::string_view pattern);
// The mask is cut at `separator`, each item trimmed and tried from the left; a rest that begins
// with the separator is one item; a last item empty after trimming matches nothing.
std::int32_t MatchesMask(std::string_view name, std::string_view mask, char separator);
// The next line (up to a line feed, trailing white space trimmed) that is not empty; `pos` moves
// past its line feed. 0 when none remains.
std::int32_t NextTextLine(std::string_view text, std::size_t& pos, std::string& line);
// 1 when both texts give the same sequence of NextTextLine lines.
std::int32_t SameLines(std::string_view a, std::string_view b);
// The first occurrence of `word` (ASCII case ignored) bounded on both sides by the text's ends
// or a word bound (NUL, tab, line feed, carriage return, space); -1 when none.
std::int32_t FindWord(std::string_view text, std::string_view word);
// Where the column list of a key text "T (a, b)" opens. The table is taken off by its own name
// when the text starts with it, since a name may hold blanks and parentheses; otherwise the list
// opens at the first parenthesis after the first character. npos when there is none.
std::size_t KeyListStart(std::string_view text, std::string_view table);
// A key's column names in position order joined by ", "; negative positions are left out.
std::string JoinByPosition(const std::map<std::int32_t, std::string>& byPosition);

} // namespace sorbix
