/*
 * Builds the SELECT text of a grid view from its definition and resolves the symbol lists its
 * filter names. BuildSqlText checks the table and plain field names against their quotes,
 * assembles the clauses in SQL order, and hands a filter holding "@[" to ExpandListReferences.
 * That in turn asks a SymbolLists whether the lists are there, what they are called and who is in
 * them. MarketSymbolLists answers by running its queries anew on each call and keeps nothing
 * between calls. Callers must look at the status before the text, since WaitForLists leaves an
 * unfinished query in it.
 */
#include "workstation/views/GridQuery.h"

#include <cstdlib>

#include "platform/core/Text.h"
#include "recordsets/queries/ARset.h"

namespace olbem {

namespace {

std::string Field(const kelmora::ARset& set, int row, int column) {
    std::string value;
    set.GetFieldValue(row, column, value);
    return value;
}

// Leading decimal digits as a number; 0 without any.
int LeadingNumber(std::string_view text) {
    // Parsing stops at the first other character: "12abc" gives 12, while "-5" and " 5" give 0.
    // ExpandListReferences takes 0 as "no such list".
    long value = 0;
    for (char c : text) {
        if (!platform::IsDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<int>(value);
}

// True when the name holds either quote character, as "a]b" does for "[]". With fewer than two
// characters nothing gets quoted, so there is nothing to break.
bool BreaksQuotes(std::string_view name, std::string_view brackets) {
    if (brackets.size() < 2)
        return false;
    return name.find(brackets[0]) != std::string_view::npos ||
           name.find(brackets[1]) != std::string_view::npos;
}

} // namespace

bool MarketSymbolLists::Loaded() const {
    kelmora::ARset set;
    // A table that opens but holds no rows counts as not loaded, the same as one that cannot be
    // opened.
    return set.Open("Select ID from WsListDef") && set.GetCount() > 0;
}

std::vector<SymbolLists::List> MarketSymbolLists::Lists() const {
    std::vector<List> lists;
    kelmora::ARset set;
    if (!set.Open("Select ID, Name_Eng, Name_Arab from WsList order by ID"))
        return lists;
    for (int row = 0; row < set.GetCount(); ++row)
        lists.push_back({LeadingNumber(platform::TrimBlanks(Field(set, row, 0))),
                         Field(set, row, 1), Field(set, row, 2)});
    return lists;
}

std::vector<std::string> MarketSymbolLists::Members(int id) const {
    std::vector<std::string> members;
    kelmora::ARset set;
    if (!set.Open("Select List_id, isin, ID from WsListDef order by ID"))
        return members;
    // The whole table is read and the list picked out here, which lets the query text stay fixed.
    // Members keep the order of their ID, and duplicates are not removed.
    for (int row = 0; row < set.GetCount(); ++row)
        if (LeadingNumber(platform::TrimBlanks(Field(set, row, 0))) == id)
            members.push_back(Field(set, row, 1));
    return members;
}

std::string ExpandListReferences(std::string filter, const SymbolLists& lists, bool& wait) {
    wait = false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = filter.find("@[", from);
        if (open == std::string::npos)
            break;
        // Asked only once a reference has been found, so a filter without one never has to wait.
        if (!lists.Loaded()) {
            wait = true;
            return filter;
        }
        const std::size_t close = filter.find(']', open);
        if (close == std::string::npos)
            break;
        // Copied into a string of its own because `filter` is rewritten further down. "@[ 12 ]"
        // gives "12".
        const std::string name(
            platform::TrimBlanks(std::string_view(filter).substr(open + 2, close - open - 2)));
        if (name.empty())
            break;
        int id = 0;
        // A leading digit makes the name an ID, so "@[2nd]" means list 2 even if some list is
        // called "2nd".
        if (platform::IsDigit(name[0])) {
            id = LeadingNumber(name);
        } else {
            // Compared here, never put into a query: a name may hold anything.
            int found = 0;
            for (const SymbolLists::List& l : lists.Lists())
                if (l.nameEng == name) {
                    id = l.id;
                    ++found;
                }
            // Two lists sharing the name leave `found` at 2, and the reference is then treated as
            // unknown instead of taking either one.
            if (found != 1)
                id = 0;
        }
        if (id <= 0)
            break;
        std::string joined;
        for (const std::string& m : lists.Members(id)) {
            if (m.find('\'') != std::string::npos)
                continue; // the dialect has no quote escape
            if (!joined.empty())
                joined += ',';
            joined += '\'';
            joined += m;
            joined += '\'';
        }
        const std::string replacement = "SymbolID in (" + joined + ")";
        filter.replace(open, close - open + 1, replacement);
        // Continuing behind the inserted text keeps list members from being read as references
        // themselves, and ensures that the loop comes to an end.
        from = open + replacement.size();
    }
    return filter;
}

// For table T, topCount 10, no flags, brackets "[]" and the fields Price and &A+B, the text
// becomes "Select Top 10  [Price] ,A+B from [T] ". The double blank is the empty prefix.
SqlBuild BuildSqlText(const ViewDefinition& view, std::string_view brackets,
                      const SymbolLists* lists) {
    SqlBuild out;
    const bool quoted = brackets.size() >= 2;
    auto quote = [&](std::string& text, std::string_view name) {
        if (quoted)
            text += brackets[0];
        text += name;
        if (quoted)
            text += brackets[1];
    };
    if (BreaksQuotes(view.table, "[]")) { // the table is always in square brackets
        out.status = SqlBuild::Refused;
        return out;
    }
    std::string& text = out.text;
    text = "Select ";
    if (view.topCount != 0)
        text += "Top " + std::to_string(view.topCount) + " ";
    // The price column wins when both flags are set. Each named prefix brings its own comma, so
    // the first column below adds none.
    if (view.viewFlags & kViewPriceColumn)
        text += "int(100*PRICE), ";
    else if (view.viewFlags & kViewSerialColumn)
        text += "SER, ";
    else
        text += " ";
    bool first = true;
    for (const auto& c : view.columns) {
        if (!first)
            text += ",";
        first = false;
        const std::string& field = c->m_field;
        // An '&' marks an expression, which identifier quotes would turn into a single name; it is
        // copied as it stands, without the mark.
        if (!field.empty() && field[0] == '&') {
            text += std::string_view(field).substr(1);
        } else {
            if (BreaksQuotes(field, brackets)) {
                out.status = SqlBuild::Refused;
                out.text.clear();
                return out;
            }
            quote(text, field);
        }
        text += " ";
    }
    text += "from [" + view.table + "] ";
    if (!view.filter.empty()) {
        std::string filter = view.filter;
        if (filter.find("@[") != std::string::npos) {
            bool wait = false;
            if (lists != nullptr)
                filter = ExpandListReferences(std::move(filter), *lists, wait);
            if (wait) {
                out.status = SqlBuild::WaitForLists;
                return out;
            }
        }
        text += " where " + filter;
    }
    if (!view.groupBy.empty())
        text += " Group by " + view.groupBy;
    if (!view.orderBy.empty())
        text += " Order by " + view.orderBy;
    return out;
}

} // namespace olbem
