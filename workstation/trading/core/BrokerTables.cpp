/*
 * Deletes and selects rows of registered record sets by a small filter language. ParseFilter turns
 * the text into conditions bound to column ordinals, and Matches tests a record against all of
 * them; both public functions walk the set with that pair. A filter that cannot be parsed changes
 * nothing and yields 0 or an empty list.
 */
#include "workstation/trading/core/BrokerTables.h"

#include <cstdlib>

#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"

namespace olbem {

namespace {

// One column test; number makes Matches compare as doubles instead of as text.
struct Condition {
    int ordinal = -1;
    std::string value;
    bool number = false;
};

// False when the filter is not of the logon's forms or names an unknown column.
bool ParseFilter(const kelmora::WRset& set, std::string_view filter, std::vector<Condition>& out) {
    // An empty filter skips the loop and succeeds with no conditions, and Matches then accepts
    // every record.
    while (!filter.empty()) {
        std::size_t eq = filter.find(" = ");
        if (eq == std::string_view::npos)
            return false;
        Condition c;
        c.ordinal = set.GetColumnSeq(std::string(platform::TrimBlanks(filter.substr(0, eq))));
        if (c.ordinal < 0)
            return false;
        filter.remove_prefix(eq + 3);
        std::size_t end;
        // Inside quotes a doubled quote stands for one, so 'a''b' gives a'b; a single quote ends
        // the value.
        if (!filter.empty() && filter[0] == '\'') {
            std::size_t i = 1;
            for (; i < filter.size(); ++i) {
                if (filter[i] != '\'') {
                    c.value += filter[i];
                } else if (i + 1 < filter.size() && filter[i + 1] == '\'') {
                    c.value += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            // The text ran out before a closing quote.
            if (i >= filter.size())
                return false;
            end = i + 1;
        } else {
            // When the number is the last thing in the filter, end is npos; substr takes the rest
            // and the std::min below brings it back to the length.
            end = filter.find(' ');
            c.value = std::string(filter.substr(0, end));
            c.number = true;
            // The whole word must be a number: for "12x" rest stops at the x and the filter is
            // refused.
            char* rest = nullptr;
            std::strtod(c.value.c_str(), &rest);
            if (c.value.empty() || *rest)
                return false;
        }
        out.push_back(std::move(c));
        filter.remove_prefix(std::min(end, filter.size()));
        if (filter.empty())
            break;
        if (platform::CompareNoCase(filter.substr(0, 5), " and ") != 0)
            return false;
        filter.remove_prefix(5);
    }
    return true;
}

bool Matches(const kelmora::WRset& set, const kelmora::WRecord* r,
             const std::vector<Condition>& conditions) {
    std::string value;
    for (const Condition& c : conditions) {
        value.clear();
        set.GetData(r, c.ordinal, value);
        // Numbers compare by value, so a cell "5.0" matches 5. An empty cell would read as 0,
        // hence the extra test that keeps it from matching "= 0".
        if (c.number
                ? std::strtod(value.c_str(), nullptr) != std::strtod(c.value.c_str(), nullptr) ||
                      value.empty()
                : value != c.value)
            return false;
    }
    return true;
}

} // namespace

int DeleteBrokerRows(const std::string& table, const std::string& filter) {
    kelmora::WRset* set = kelmora::WRset::GetEntity(table);
    if (!set)
        return 0;
    if (filter.empty()) {
        // Counted first, since nothing is left to count after DeleteAll.
        int n = set->GetCount();
        set->DeleteAll();
        return n;
    }
    std::vector<Condition> conditions;
    if (!ParseFilter(*set, filter, conditions))
        return 0;
    // The keys are gathered first and deleted after the walk, so the set does not change while pos
    // moves through it.
    std::vector<std::string> keys;
    auto pos = set->GetStartPosition();
    while (pos)
        if (kelmora::WRecord* r = set->GetNextRecord(pos); r && Matches(*set, r, conditions))
            keys.push_back(r->GetKey());
    for (const std::string& k : keys)
        set->Delete(k);
    return static_cast<int>(keys.size());
}

std::vector<std::string> SelectBrokerValues(const std::string& query) {
    std::vector<std::string> values;
    constexpr std::string_view kSelect = "select ", kFrom = " from ", kWhere = " where ";
    std::string_view q = query;
    // The keywords must be lower case with single blanks, while the " and " within the filter is
    // accepted in either case.
    if (q.substr(0, kSelect.size()) != kSelect)
        return values;
    std::size_t from = q.find(kFrom), where = q.find(kWhere);
    if (from == std::string_view::npos || where == std::string_view::npos || where < from)
        return values;
    std::string column(q.substr(kSelect.size(), from - kSelect.size()));
    std::string table(q.substr(from + kFrom.size(), where - from - kFrom.size()));
    kelmora::WRset* set = kelmora::WRset::GetEntity(table);
    if (!set)
        return values;
    int ordinal = set->GetColumnSeq(column);
    std::vector<Condition> conditions;
    if (ordinal < 0 || !ParseFilter(*set, q.substr(where + kWhere.size()), conditions))
        return values;
    auto pos = set->GetStartPosition();
    std::string value;
    while (pos)
        if (kelmora::WRecord* r = set->GetNextRecord(pos); r && Matches(*set, r, conditions)) {
            value.clear();
            set->GetData(r, ordinal, value);
            values.push_back(value);
        }
    return values;
}

} // namespace olbem
