#include "workstation/views/FormatCatalogue.h"

#include "workstation/views/ColumnDef.h"

namespace olbem {

const std::vector<FormatEntry>& FormatCatalogue() {
    static const std::vector<FormatEntry> entries = {
        {100, "General Date", "%d/%m/%y %I:%M:%S %p"},
        {100, "Long Date", "%A, %B %d, %Y"},
        {100, "Medium Date", "%d-%b-%y"},
        {100, "Short Date", "%d/%m/%y"},
        {100, "Long Time", "%I:%M:%S %p"},
        {100, "Medium Time", "%I:%M %p"},
        {100, "Short Time", "%H:%M"},
        {100, "Medium 24 Hour Time", "%H:%M:%S"},
        {110, "Decimal Fixed", "%.2lf"},
        {110, "Decimal Standard", ",%.2lf"},
        {110, "Fixed", "%.0lf"},
        {110, "Standard", ",%.0lf"},
    };
    return entries;
}

FormatChoice FillFormatChoice(int columnKind, const std::string& format) {
    FormatChoice choice;
    const int kind = columnKind == 1 ? 110 : columnKind == 2 ? 100 : 0;
    if (kind == 0)
        return choice;
    choice.enabled = true;
    // The full-quote cell dialog stores dates with the chooser's '*'.
    const std::string reduced = ReduceFormatForMatching(format);
    for (const FormatEntry& e : FormatCatalogue()) {
        if (e.kind != kind)
            continue;
        if (choice.selected < 0 && (e.format == format || e.format == reduced))
            choice.selected = int(choice.entries.size());
        choice.entries.push_back(&e);
    }
    return choice;
}

} // namespace olbem
