#pragma once

#include <string>
#include <string_view>

#include "workstation/views/ColumnDef.h"

// Cell texts as a grid view shows them. A column format is a printf conversion with or
// without its '%' ("12.2lf", "8ld", "s"), a leading ',' for thousands grouping, or a
// strftime pattern ending in 'y' or '*' for dates.
namespace olbem {

// True when `conversion` (with its '%', without the ',') is exactly one conversion: flags
// "-+ 0#", width and precision of at most two digits, "l", "ll" or "h", then d, f or s.
bool IsSafeConversion(std::string_view conversion);

// Formats `text` in place by the column's format; a format that is not one safe conversion,
// and an unknown last character, leave the text as it is. An unreadable date becomes empty.
void FormatValue(std::string& text, const ColumnDef& column);

} // namespace olbem
