/*
 * Builds the list of named formats once, and picks from it the entries for a column's kind. The
 * choice holds pointers into that static list, which stay valid because nothing changes it after
 * the first call.
 */
#include "workstation/views/FormatCatalogue.h"

#include "workstation/views/ColumnDef.h"

namespace olbem {

const std::vector<FormatEntry>& FormatCatalogue() {
    // The chooser's dates, then numbers of its own.
    static const std::vector<FormatEntry> entries = [] {
        std::vector<FormatEntry> out;
        for (const FormatEntry& e : ChooserEntries())
            if (e.kind == 100)
                out.push_back(e);
        out.insert(out.end(), {{110, "Decimal Fixed", "%.2lf"},
                               {110, "Decimal Standard", ",%.2lf"},
                               {110, "Fixed", "%.0lf"},
                               {110, "Standard", ",%.0lf"}});
        return out;
    }();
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
        // Taken before the push, so the size is this entry's index among those of its kind, not in
        // the catalogue; the first match stays.
        if (choice.selected < 0 && (e.format == format || e.format == reduced))
            choice.selected = int(choice.entries.size());
        choice.entries.push_back(&e);
    }
    return choice;
}

} // namespace olbem
