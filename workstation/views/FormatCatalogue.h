#pragma once

#include <string>
#include <vector>

#include "workstation/views/GridDialogTexts.h"

// The format catalogue the column dialogs offer by name: kind 100 date and time formats (the
// time formatting codes), kind 110 number formats (printf style, a leading ',' for thousands
// separators). Fixed for the run.
namespace olbem {

// In catalogue order; the closing entry of kind 0 is not part of it.
const std::vector<FormatEntry>& FormatCatalogue();

// A format choice as a column dialog fills it.
struct FormatChoice {
    bool enabled = false;                    // numbers and dates only
    std::vector<const FormatEntry*> entries; // in catalogue order
    int selected = -1;                       // the entry of the column's format; -1 none
};

// Column kind 1 numbers, 2 dates, anything else offers nothing. The entry whose format is the
// column's is selected (compared also in its reduced form: a date with the chooser's
// trailing '*', a number with a width).
FormatChoice FillFormatChoice(int columnKind, const std::string& format);

} // namespace olbem
