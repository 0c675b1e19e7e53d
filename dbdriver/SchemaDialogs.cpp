/*
 * Turns the copy-table dialog's input texts into rows, lets user actions change those rows, and
 * turns the result into a select list, a destination column list and lookup queries. Start has to
 * run first, since it fills the rows; mapping, lookup and check changes follow, and Ok reads what
 * they left. A check changed on one side is passed to the other until both agree. The registered
 * SchemaUi pointer and the position lookups of Selection are kept here too.
 */
#include "dbdriver/SchemaDialogs.h"

#include "dbdriver/SchemaText.h"
#include "dbdriver/XProv.h"
#include "platform/core/Text.h"

namespace sorbix {

namespace {

// Borrowed, not owned: registering another pointer or null deletes nothing, and null means that no
// companion is there.
SchemaUi* g_schemaUi = nullptr;

// The "|"-terminated items of an input text.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t bar = text.find('|', from);
        // A last item without its bar is still taken, so "A|B" and "A|B|" both give A and B.
        if (bar == std::string::npos) {
            items.push_back(text.substr(from));
            break;
        }
        items.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    return items;
}

// "T (K)/A/B/": the referenced table, its key column and the lookup options. The table is all
// before the key's list, so a name keeps its blanks; the options follow the list.
struct Reference {
    std::string table, key;
    std::vector<std::string> options;
};
Reference ParseReference(const std::string& text) {
    Reference ref;
    std::size_t slash = text.find('/');
    const std::size_t open = KeyListStart(text, "");
    // Without options slash is npos, the largest value, so "T (K)" passes; a list that starts
    // after the first slash would belong to an option.
    if (open != std::string::npos && open < slash) {
        const std::size_t close = text.find(')', open);
        if (close != std::string::npos) {
            ref.table = std::string(platform::TrimBlanks(text.substr(0, open)));
            ref.key = text.substr(open + 1, close - open - 1);
            // The search starts again behind the list, so a slash inside the key name does not
            // begin an option.
            slash = text.find('/', close);
        }
    }
    // An option lies between two slashes: "/A/B/" gives A and B, and a tail without its closing
    // slash is dropped.
    while (slash != std::string::npos) {
        std::size_t next = text.find('/', slash + 1);
        if (next == std::string::npos)
            break;
        ref.options.push_back(text.substr(slash + 1, next - slash - 1));
        slash = next;
    }
    return ref;
}

std::string Quoted(std::int32_t type, std::string name) {
    QuoteName(type, name);
    return name;
}

std::vector<CopyTableDlg::KeyRow> KeyRows(const std::string& text) {
    std::vector<CopyTableDlg::KeyRow> rows;
    auto items = Items(text);
    // Items come in pairs; testing i + 1 drops an odd last item and also holds for an empty list.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        rows.push_back({items[i], items[i + 1]});
    return rows;
}

std::vector<CopyTableDlg::ColumnRow> ColumnRows(const std::string& text) {
    std::vector<CopyTableDlg::ColumnRow> rows;
    for (std::string& name : Items(text))
        rows.push_back({std::move(name), {}, {}, {}, false});
    return rows;
}

// The referencing columns are compared with one row's name, so a key over several columns, such as
// "A,B", normally sets no row. A later reference for the same column replaces an earlier one.
void ApplyReferences(std::vector<CopyTableDlg::ColumnRow>& rows, const std::string& text) {
    auto items = Items(text);
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        for (auto& row : rows)
            if (platform::EqualsAsciiNoCase(row.name, items[i]))
                row.references = items[i + 1];
}

} // namespace

SchemaUi* CurrentSchemaUi() {
    return g_schemaUi;
}

std::int32_t Selection::PositionCode(std::int32_t position, std::int32_t onlyChecked) const {
    const auto p = static_cast<std::uint32_t>(position);
    if (p >= kPositions)
        return kPositions;
    const std::int32_t code = kPositionCodes[p];
    // The checks are indexed by object code, not by position: position 0 has code 5, so its box is
    // checks[5].
    if (onlyChecked && !checks[static_cast<std::size_t>(code)])
        return -1;
    return code;
}

void Selection::DisablePosition(std::int32_t position) {
    const auto p = static_cast<std::uint32_t>(position);
    if (p < kPositions)
        disabled[p] = 1;
}

void CopyTableDlg::Start() {
    sourceKeyRows = KeyRows(sourceKeys);
    destKeyRows = KeyRows(destKeys);
    sourceRows = ColumnRows(sourceColumns);
    if (!sourceReferences.empty())
        ApplyReferences(sourceRows, sourceReferences);
    destRows = ColumnRows(destColumns);
    for (auto& dest : destRows) {
        // The first source row of that name wins. Both sides are marked directly, so the rules
        // behind SetSourceChecked do not run here.
        for (auto& source : sourceRows) {
            if (platform::EqualsAsciiNoCase(source.name, dest.name)) {
                source.copyTo = dest.name;
                source.checked = true;
                dest.checked = true;
                break;
            }
        }
    }
    ApplyReferences(destRows, destReferences);
}

void CopyTableDlg::CycleLookup(std::vector<ColumnRow>& rows, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    ColumnRow& r = rows[static_cast<std::size_t>(row)];
    if (r.references.find('/') == std::string::npos)
        return;
    const auto options = ParseReference(r.references).options;
    if (options.empty())
        return;
    // With options A and B, repeated calls give A, B, empty and then A again.
    if (r.lookup.empty()) {
        r.lookup = options.front();
        return;
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == r.lookup) {
            r.lookup = i + 1 < options.size() ? options[i + 1] : std::string();
            return;
        }
    }
    // A lookup that is not among the options goes back to empty.
    r.lookup.clear();
}

// Exact case is enough, as copyTo is a copy of a destination row's name. The answer -1 may go
// straight to SetDestChecked, which ignores it.
int CopyTableDlg::FindDest(const std::string& name) const {
    for (std::size_t i = 0; i < destRows.size(); ++i)
        if (destRows[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void CopyTableDlg::MapSelected(int destRow, int sourceRow) {
    if (destRow < 0 || sourceRow < 0 || static_cast<std::size_t>(destRow) >= destRows.size() ||
        static_cast<std::size_t>(sourceRow) >= sourceRows.size())
        return;
    const std::string name = destRows[static_cast<std::size_t>(destRow)].name;
    for (std::size_t i = 0; i < sourceRows.size(); ++i) {
        if (sourceRows[i].copyTo == name) {
            // Cleared before the uncheck, so SourceChanged finds no target and leaves the
            // destination row's check alone.
            sourceRows[i].copyTo.clear();
            SetSourceChecked(static_cast<int>(i), false);
        }
    }
    // The target must be set before the check, because SourceChanged unchecks a row that has none.
    sourceRows[static_cast<std::size_t>(sourceRow)].copyTo = name;
    SetSourceChecked(sourceRow, true);
    // Needed when the source row was already checked: the call above then changes nothing and
    // never reaches the destination row.
    SetDestChecked(destRow, true);
}

namespace {

// Sets a row's check; true when that changed it.
bool ChangeCheck(std::vector<CopyTableDlg::ColumnRow>& rows, int row, bool checked) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return false;
    CopyTableDlg::ColumnRow& r = rows[static_cast<std::size_t>(row)];
    if (r.checked == checked)
        return false;
    r.checked = checked;
    return true;
}

} // namespace

// A change of state is what the list reports, so only a change runs the rules below; each rule
// changes a row at most once, which ends the chain.
void CopyTableDlg::SetSourceChecked(int row, bool checked) {
    if (ChangeCheck(sourceRows, row, checked))
        SourceChanged(row);
}

void CopyTableDlg::SetDestChecked(int row, bool checked) {
    if (ChangeCheck(destRows, row, checked))
        DestChanged(row);
}

void CopyTableDlg::SourceChanged(int row) {
    ColumnRow& r = sourceRows[static_cast<std::size_t>(row)];
    if (r.checked && !r.copyTo.empty()) {
        SetDestChecked(FindDest(r.copyTo), true);
    } else if (r.checked) {
        // Without a target the check is taken back; the nested call finds neither check nor target
        // and stops.
        SetSourceChecked(row, false);
    } else if (!r.copyTo.empty()) {
        // The name is copied and the mapping cleared first, so DestChanged no longer finds this
        // row when the destination is unchecked.
        const std::string to = r.copyTo;
        r.copyTo.clear();
        SetDestChecked(FindDest(to), false);
    }
}

void CopyTableDlg::DestChanged(int row) {
    const ColumnRow& d = destRows[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < sourceRows.size(); ++i) {
        if (sourceRows[i].copyTo == d.name) {
            SetSourceChecked(static_cast<int>(i), d.checked);
            return;
        }
    }
    // No source row copies here, so the check cannot stay.
    if (d.checked)
        SetDestChecked(row, false);
}

void CopyTableDlg::Ok() {
    selectList.clear();
    destinationColumns.clear();
    // Counts checked source rows only, which makes it the zero-based select-list position and the
    // key in lookupMap.
    int i = 0;
    for (const ColumnRow& r : sourceRows) {
        if (!r.checked)
            continue;
        if (i > 0) {
            selectList += ',';
            destinationColumns += ',';
        }
        const Reference ref = ParseReference(r.references);
        if (!r.lookup.empty() && !ref.table.empty() && !ref.key.empty()) {
            // Column C with reference T (K) and lookup A gives "(Select A From T Where K = C ) as
            // C", so the value of A is copied instead of the key.
            selectList += "(Select " + Quoted(sourceType, r.lookup) + " From " +
                          Quoted(sourceType, ref.table) + " Where " + Quoted(sourceType, ref.key) +
                          " = " + Quoted(sourceType, r.name) + " ) as " +
                          Quoted(sourceType, r.name);
        } else {
            selectList += QuoteWhereNeeded(sourceType, r.name);
        }
        destinationColumns += QuoteWhereNeeded(destType, r.copyTo);
        const int dest = FindDest(r.copyTo);
        if (dest >= 0 && lookupMap) {
            const ColumnRow& d = destRows[static_cast<std::size_t>(dest)];
            const Reference dref = ParseReference(d.references);
            // The reverse of the source side: the copied value is looked up in column A and the
            // query answers the key K.
            if (!d.lookup.empty() && !dref.table.empty() && !dref.key.empty())
                (*lookupMap)[std::to_string(i)] = "(Select " + Quoted(destType, dref.key) +
                                                  " From " + Quoted(destType, dref.table) +
                                                  " Where " + Quoted(destType, d.lookup) + " = %s)";
        }
        ++i;
    }
}

} // namespace sorbix

#define SORBIX_EXPORT extern "C" __attribute__((visibility("default")))
SORBIX_EXPORT void SorbixSetSchemaUi(sorbix::SchemaUi* ui) {
    sorbix::g_schemaUi = ui;
}
