/*
 * Builds the SQL texts of a chart template from its column expressions, its table or query names
 * and values from outside. BuildQuery is the main path: it asks the database for quotes, a date
 * function and its own query text, lets BuildSelect write the column list and record it in the
 * caller's map, then adds conditions and ordering. The list, sector and company queries are
 * shorter and use no map. Column expressions pass through QuoteColumn and outside texts through
 * SqlLiteral, so the quoting rules live in those two functions.
 */
#include "charting/DBsItem.h"

#include "platform/core/ArchiveFields.h"
#include "platform/core/Text.h"
#include "recordsets/database/XDb.h"

namespace vantrel {

QEB_IMPLEMENT_SERIAL(DBsItem, void, 0)

const char* const kDbItemNames[kDbItemCount] = {"Volume", "Close",    "Open",       "High",
                                                "Low",    "ID",       "Date",       "Name",
                                                "Symbol", "SectorID", "SectorName", "UpdateRef"};
const char* const kDbKindKeys[kDbKindCount] = {"History", "RTime", "SList", "IList", "AttribView"};
const char* const kDbKindNames[kDbKindCount] = {"Historical", "Real Time", "Stock List",
                                                "Index List", "Attrib View"};

namespace {

// One leading sign is allowed, and the limit of 18 digits keeps the number inside a signed 64-bit
// integer. So -42 is a number, while a lone sign, 1.5 or a 19-digit text is not and SqlLiteral
// quotes it.
bool IsWholeNumber(std::string_view v) {
    if (!v.empty() && (v.front() == '-' || v.front() == '+'))
        v.remove_prefix(1);
    if (v.empty() || v.size() > 18)
        return false;
    for (char c : v)
        if (!platform::IsDigit(c))
            return false;
    return true;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// A date through the database's text-to-date function, when it has one.
std::string DateValue(const std::string& function, const std::string& literal) {
    return function.empty() ? literal : function + "(" + literal + ")";
}

} // namespace

std::string SqlLiteral(std::string_view value) {
    if (IsWholeNumber(value))
        return std::string(value);
    // A NUL cannot travel inside the literal; it is left out.
    std::string text(value);
    std::erase(text, '\0');
    return "'" + platform::DoubleQuotes(text) + "'";
}

std::string QuoteColumn(std::string_view expression, std::string_view quotes) {
    if (quotes.size() < 2 || expression.find_first_of("[&(") != std::string_view::npos)
        return std::string(expression);
    // With the quotes [ and ], the name a]b becomes [a]]b], so a closing quote inside the name
    // does not end it early.
    std::string out(1, quotes[0]);
    for (char c : expression) {
        out += c;
        if (c == quotes[1])
            out += c;
    }
    out += quotes[1];
    return out;
}

namespace {

bool IsWordChar(char c) {
    return platform::IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsOneSelect(std::string_view part) {
    part = platform::TrimBlanks(part);
    // The keyword must end after its six letters, so "selection" is refused; a bare "select" fails
    // the length test because the blanks around it are already gone.
    if (part.size() < 7 || !platform::StartsWithAsciiNoCase(part, "select") || IsWordChar(part[6]))
        return false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        // A doubled quote needs no case of its own: 'a''b' is skipped as two adjacent quoted
        // texts. A quote that never closes refuses the part.
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = part.find(close, i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end;
            continue;
        }
        if (c == ';')
            return platform::TrimBlanks(part.substr(i + 1)).empty();
        // Whole words are compared, so a column called into_date passes while INTO is refused in
        // upper or lower case. Leaving i on the word's last character lets the loop's increment
        // step past it.
        if (IsWordChar(c)) {
            std::size_t end = i;
            while (end < part.size() && IsWordChar(part[end]))
                ++end;
            if (platform::EqualsAsciiNoCase(part.substr(i, end - i), "into"))
                return false;
            i = end - 1;
        }
    }
    return true;
}

} // namespace

bool IsSelectOnlyQuery(std::string_view query) {
    bool any = false;
    // The split happens before quotes are looked at, so a bar inside a quoted text also cuts:
    // Select 'a|b' From t yields the part Select 'a, whose quote never closes, and the query is
    // refused.
    for (const std::string& part : platform::SplitKeepingEmpty(query, '|')) {
        if (platform::TrimBlanks(part).empty())
            continue; // runs nothing
        if (!IsOneSelect(part))
            return false;
        any = true;
    }
    // Still false for an empty query or one made of bars and blanks, so a text that runs nothing
    // is refused too.
    return any;
}

std::string DbQuotes(kelmora::XDb* db) {
    std::string quotes;
    if (!db || !db->Brackets(quotes) || quotes.size() < 2)
        return {};
    return quotes;
}

std::string DbDateFunction(kelmora::XDb* db) {
    std::string name;
    if (!db || !db->Str2DateFunc(name))
        return {};
    return name;
}

DBsItem::DBsItem() {
    for (int k = 0; k < kDbKindCount; ++k) {
        m_Query[k] = kDbKindKeys[k];
        for (int i = 0; i < kDbItemCount; ++i)
            m_Cols[k][i] = kDbItemNames[i];
    }
}

void DBsItem::Serialize(platform::Archive& ar) {
    auto fields = [&ar](DBsItem& item) {
        platform::SerializeFields(ar, item.m_Name);
        for (int k = 0; k < kDbKindCount; ++k) {
            platform::SerializeFields(ar, item.m_Query[k]);
            for (std::string& col : item.m_Cols[k])
                platform::SerializeFields(ar, col);
        }
    };
    if (ar.IsStoring()) {
        fields(*this);
        return;
    }
    // Reading into a temporary keeps this template whole if the archive throws midway; the members
    // change after the last string has arrived.
    DBsItem read;
    fields(read);
    m_Name = std::move(read.m_Name);
    for (int k = 0; k < kDbKindCount; ++k) {
        m_Query[k] = std::move(read.m_Query[k]);
        for (int i = 0; i < kDbItemCount; ++i)
            m_Cols[k][i] = std::move(read.m_Cols[k][i]);
    }
}

std::string DBsItem::BuildSelect(int kind, int all, std::vector<int>& map,
                                 std::string_view quotes) const {
    if (kind < 0 || kind >= kDbKindCount)
        return {};
    // The end mark of an earlier call comes off so the list can continue. A map holding just -1 is
    // then empty and gets no offset.
    if (!map.empty() && map.back() == -1)
        map.pop_back();
    // For history, a call with all on an empty map records 0 to 6 and -1; a following call without
    // all replaces that -1 with 100, 101, 105, 106, -1, which tells the columns of the two selects
    // apart.
    const int offset = map.empty() ? 0 : 100;
    const int last = kind == kDbHistory ? kDbSectorName : kDbUpdateRef;
    std::vector<std::string> cols;
    for (int i = 0; i <= last; ++i) {
        if (i >= kDbName && i <= kDbSectorName)
            continue;
        if (!all && i >= kDbOpen && i <= kDbLow)
            continue;
        cols.push_back(Col(kind, i, quotes));
        map.push_back(i + offset);
    }
    map.push_back(-1);
    return "Select " + Join(cols, ", ") + " From ";
}

std::string DBsItem::BuildQuery(int kind, int timeUnit, const std::string& start,
                                const std::string& end, int bar, std::vector<int>& map,
                                const std::string& stockId, kelmora::XDb* db) const {
    if (kind != kDbHistory && kind != kDbRealTime)
        return {};
    const std::string quotes = DbQuotes(db);
    const std::string dateFunction = DbDateFunction(db);
    // Kind 1 texts go through the data source's placeholder formatting.
    auto value = [&](const std::string& v) {
        std::string lit = SqlLiteral(v);
        if (kind == kDbRealTime)
            platform::ReplaceAll(lit, "%", "%%");
        return lit;
    };

    std::string query;
    std::string own;
    if (db && db->GetQueryStr(kind, timeUnit, start, end, own, stockId)) {
        const std::size_t cut = own.find('|');
        // A bar in the database's own text makes two statements, the first with open, high and low
        // and the second without, whatever bar says. The template's table name, the conditions and
        // the ordering are appended below, so they end up behind the second one.
        if (cut != std::string::npos)
            query = BuildSelect(kind, 1, map, quotes) + own.substr(0, cut) + "|" +
                    BuildSelect(kind, 0, map, quotes) + own.substr(cut + 1);
        else
            query = BuildSelect(kind, bar, map, quotes) + own;
    } else {
        query = BuildSelect(kind, bar, map, quotes);
    }
    query += m_Query[kind];

    std::vector<std::string> conditions;
    if (!stockId.empty())
        conditions.push_back(Col(kind, kDbId, quotes) + " = " + value(stockId));
    if (kind == kDbRealTime)
        conditions.push_back(Col(kind, kDbUpdateRef, quotes) + " > %ld");
    // Both bounds are inclusive and either may be missing. History without dates or stock id
    // therefore has no condition at all, while real time has at least the one on UpdateRef.
    if (kind == kDbHistory) {
        const std::string date = Col(kDbHistory, kDbDate, quotes);
        if (!start.empty())
            conditions.push_back(date + " >= " + DateValue(dateFunction, value(start)));
        if (!end.empty())
            conditions.push_back(date + " <= " + DateValue(dateFunction, value(end)));
    }
    // No conditions, no Where: a bare " Where " is not a statement any database takes.
    if (!conditions.empty())
        query += " Where " + Join(conditions, " And ");
    query += " order by ";
    // With the default template, no database, bar 0 and stock 12, kind 1 gives: Select Volume,
    // Close, ID, Date, UpdateRef From RTime Where ID = 12 And UpdateRef > %ld order by UpdateRef.
    // An empty map becomes 0, 1, 5, 6, 11, -1.
    query +=
        kind == kDbHistory ? Col(kDbHistory, kDbDate, quotes) : Col(kind, kDbUpdateRef, quotes);
    return query;
}

bool DBsItem::HasSectorName() const {
    const std::string& name = m_Cols[kDbStockList][kDbSectorName];
    return !name.empty() && name.front() != '*';
}

std::string DBsItem::StockListQuery(int sector, std::string_view quotes) const {
    const int k = kDbStockList;
    std::string query = "Select Distinct " + Col(k, kDbId, quotes) + ", " +
                        Col(k, kDbSymbol, quotes) + ", " + Col(k, kDbName, quotes);
    if (HasSectorName())
        query += ", " + Col(k, kDbSectorName, quotes);
    query += " From " + m_Query[k];
    if (sector)
        query += " Where " + Col(k, kDbSectorId, quotes) + " = " + std::to_string(sector);
    return query + " order by " + Col(k, kDbSymbol, quotes);
}

std::string DBsItem::SectorQuery(std::string_view quotes) const {
    if (!HasSectorName())
        return {};
    const int k = kDbStockList;
    // Sectors come from the stock list's own table, where many stocks can share one, and Distinct
    // folds the repeats. FillSectors reads by position, so the id must stay first and the name
    // second.
    return "Select Distinct " + Col(k, kDbSectorId, quotes) + ", " + Col(k, kDbSectorName, quotes) +
           " From " + m_Query[k] + " order by " + Col(k, kDbSectorName, quotes);
}

std::string DBsItem::CompanyQuery(const std::string& stockId, std::string_view quotes) const {
    const int k = kDbStockList;
    return "Select " + Col(k, kDbSymbol, quotes) + ", " + Col(k, kDbName, quotes) + " From " +
           m_Query[k] + " Where " + Col(k, kDbId, quotes) + " = " + SqlLiteral(stockId);
}

} // namespace vantrel
