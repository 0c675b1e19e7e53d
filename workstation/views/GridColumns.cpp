/*
 * Looks up columns of a grid view by id and applies the view's rules for alignment, language
 * twins, table flags and symbol filters. Most look-ups go through FindColumnDef, which compares
 * m_id instead of indexing the list, and give a neutral value when there is no such column. Loops
 * over ids run from 0 to the list's size, so they rely on the contiguous numbering that
 * RenumberColumns sets up. The definitions belong to the list; the functions here hand out plain
 * pointers or copies.
 */
#include "workstation/views/GridColumns.h"

#include <cstdlib>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"

namespace olbem {

// Null entries are skipped. The pointer is borrowed from the list and dangles once that column is
// erased.
ColumnDef* FindColumnDef(const ColumnList& columns, int id) {
    for (const auto& c : columns)
        if (c && c->m_id == id)
            return c.get();
    return nullptr;
}

int FindColumn(const ColumnList& columns, std::string_view field) {
    // Goes by id, not list position, so of two columns with the same field the one with the lower
    // id wins. A column whose id is not below the list's size is not found.
    for (int id = 0; id < static_cast<int>(columns.size()); ++id) {
        const ColumnDef* c = FindColumnDef(columns, id);
        if (c != nullptr && platform::EqualsAsciiNoCase(c->m_field, field))
            return id;
    }
    return -1;
}

std::string GetColumnField(const ColumnList& columns, int id) {
    const ColumnDef* c = FindColumnDef(columns, id);
    return c != nullptr ? c->m_field : std::string();
}

bool IsNumberColumn(const ColumnList& columns, int id) {
    const ColumnDef* c = FindColumnDef(columns, id);
    return c != nullptr && (c->m_type == ColumnDef::Short || c->m_type == ColumnDef::Long ||
                            c->m_type == ColumnDef::Double);
}

// The raw stored value, where 0 means the default; GetColumnAlign turns it into the alignment to
// draw with.
int GetColumnAlignment(const ColumnList& columns, int id) {
    const ColumnDef* c = FindColumnDef(columns, id);
    return c != nullptr ? c->m_alignment : 0;
}

int DefaultTextAlign(const ColumnDef& c) {
    if (c.m_type == ColumnDef::Short || c.m_type == ColumnDef::Long ||
        c.m_type == ColumnDef::Double)
        return 2;
    // The field ignoring case, as the column definition dialog reads it, so both agree.
    const std::string field = platform::AsciiUpper(c.m_field);
    // Text is drawn on the right unless the field or format marks it as Latin: "Name_Eng" gives 0,
    // "Name_Arab" gives 2. A swap by SwapLanguageFields can therefore also change the column's
    // default alignment.
    if (field.find("LATIN") != std::string::npos || field.find("_ENG") != std::string::npos ||
        c.m_format == "S")
        return 0;
    return 2;
}

int GetColumnAlign(const ColumnList& columns, int id) {
    const ColumnDef* c = FindColumnDef(columns, id);
    if (c == nullptr)
        return 0;
    // A stored alignment is the drawing one plus one (left 1, center 2, right 3); 0 is the
    // column's default.
    const int stored = c->m_alignment;
    return stored >= 1 && stored <= 3 ? stored - 1 : DefaultTextAlign(*c);
}

// The inverse of the stored branch in GetColumnAlign: right, 2, is stored as 3. Values outside 0
// to 2 become 0, the column's default.
int AlignToStored(int drawingAlignment) {
    return drawingAlignment >= 0 && drawingAlignment <= 2 ? drawingAlignment + 1 : 0;
}

std::uint32_t GetColumnTextColour(const ColumnList& columns, int id) {
    const ColumnDef* c = FindColumnDef(columns, id);
    return c != nullptr ? c->m_textColor : 0;
}

int GetColumnKind(const ColumnList& columns, int id, int& flags) {
    const ColumnDef* c = FindColumnDef(columns, id);
    if (c == nullptr)
        return 0;
    flags = c->KindFlags();
    return c->GetNumberKind();
}

void RenumberColumns(ColumnList& columns) {
    int id = 0;
    // Null entries use up no id, so the ids have no gaps, though they differ from the list
    // positions after a null.
    for (auto& c : columns)
        if (c)
            c->m_id = id++;
}

bool MarketTableAcceptsField(std::string_view table, std::string_view field) {
    kelmora::WRset* set = kelmora::WRset::GetEntity(std::string(table));
    // No entity means that the table is no market table, so there is no column list to check
    // against and the twin is accepted.
    if (set == nullptr)
        return true;
    return set->GetColumnDef(platform::AsciiUpper(field)) != nullptr;
}

int SwapLanguageFields(ColumnList& columns, platform::Language language, std::string_view table,
                       bool (*accepts)(std::string_view, std::string_view)) {
    const bool arabic = platform::IsArabic(language);
    // The suffix is the one to be replaced, that of the other language: for Arabic, "_Eng" is
    // searched for and "_Arab" put in.
    const std::string_view suffix = arabic ? "_Eng" : "_Arab";
    const std::string_view replacement = arabic ? "_Arab" : "_Eng";
    int changed = 0;
    for (int id = 0; id < static_cast<int>(columns.size()); ++id) {
        ColumnDef* c = FindColumnDef(columns, id);
        if (c == nullptr || c->m_noTranslate != 0)
            continue;
        if (!platform::EndsWithAsciiNoCase(c->m_field, suffix))
            continue;
        // The suffix matched ignoring case, so it is cut by length: "NAME_ARAB" becomes "NAME_Eng"
        // for English. The field changes only after the table has accepted the new name.
        std::string candidate = c->m_field.substr(0, c->m_field.size() - suffix.size());
        candidate += replacement;
        if (accepts == nullptr || accepts(table, candidate)) {
            c->m_field = std::move(candidate);
            changed = 1;
        }
    }
    return changed;
}

int TableKindMask(std::string_view table) {
    struct Entry {
        const char* name;
        int mask;
    };
    static const Entry kinds[] = {
        {"History", 28},         {"Mainl", 0},         {"Companies", 21},
        {"WeightedAverage", 20}, {"Market_Index", 13}, {"Market_Index_History", 13},
        {"GDR_Quotes", 15},      {"NewsPageList", 9},
    };
    // The whole name must match, which is why the index table and its history each have an entry.
    // TableHasFlag returns the common bits, not 1: for History, 28 & 12 gives 12.
    for (const Entry& e : kinds)
        if (platform::EqualsAsciiNoCase(table, e.name))
            return e.mask;
    return 0;
}

double ParseGroupedNumber(std::string_view text) {
    return platform::ReadGroupedNumber(text);
}

// "SymbolID In (1,2) Or SymbolID In (2,3)" becomes "SymbolID In (1,2,3)", items in the order they
// first appear. Keywords and blanks must match exactly, case included. A single group also returns
// true, even if nothing in it was repeated.
bool MergeSymbolInFilters(std::string& filter) {
    static constexpr std::string_view kGroup = "SymbolID In (";
    static constexpr std::string_view kOr = " Or ";
    std::vector<std::string> items;
    std::size_t at = 0;
    // A view into the filter itself, so the filter may not be assigned until parsing is over; this
    // also leaves it intact on each return of false.
    const std::string_view text = filter;
    for (;;) {
        if (text.substr(at, kGroup.size()) != kGroup)
            return false;
        at += kGroup.size();
        std::size_t close = text.find(')', at);
        if (close == std::string_view::npos)
            return false;
        for (const std::string& item :
             platform::SplitKeepingEmpty(text.substr(at, close - at), ',')) {
            bool seen = false;
            for (const std::string& s : items)
                seen = seen || s == item;
            if (!seen)
                items.push_back(item);
        }
        at = close + 1;
        if (at == text.size())
            break;
        if (text.substr(at, kOr.size()) != kOr)
            return false;
        at += kOr.size();
    }
    if (items.empty())
        return false;
    std::string merged(kGroup);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            merged += ',';
        merged += items[i];
    }
    merged += ')';
    filter = std::move(merged);
    return true;
}

MarkedSymbols& MarkedSymbols::Instance() {
    static MarkedSymbols instance;
    return instance;
}

} // namespace olbem
