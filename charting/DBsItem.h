#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"

namespace kelmora {
class XDb;
}

// Chart database templates: for each query kind the table or query to read and the column
// expression of each data item, and the SQL texts built from them.
//
// Every text built here follows two rules. A column expression without '[', '&' or '(' is a
// plain name and goes between the database's name quotes, its closing quote doubled inside;
// one with those characters is an SQL fragment of the template and stays as written. Values
// that come from outside (stock ids, dates, names) enter only as SQL literals: a whole
// number as its digits, anything else between single quotes with each quote doubled, so no
// value can change the statement around it.
namespace vantrel {

// Data items (the column map's item numbers).
enum DbItemIndex {
    kDbVolume,
    kDbClose,
    kDbOpen,
    kDbHigh,
    kDbLow,
    kDbId,
    kDbDate,
    kDbName,
    kDbSymbol,
    kDbSectorId,
    kDbSectorName,
    kDbUpdateRef,
    kDbItemCount
};
// Query kinds.
enum DbQueryKind {
    kDbHistory,
    kDbRealTime,
    kDbStockList,
    kDbIndexList,
    kDbAttribView,
    kDbKindCount
};

// "Volume" .. "UpdateRef": item names and default column expressions.
extern const char* const kDbItemNames[kDbItemCount];
// "History" .. "AttribView": kind keys and default table or query names.
extern const char* const kDbKindKeys[kDbKindCount];
// "Historical" .. "Attrib View".
extern const char* const kDbKindNames[kDbKindCount];

// A value as an SQL literal (see above). NUL characters are dropped.
std::string SqlLiteral(std::string_view value);
// A column expression with the database's two-character quotes applied (see above); quotes
// shorter than two characters leave it as written.
std::string QuoteColumn(std::string_view expression, std::string_view quotes);

class DBsItem : public platform::Serializable {
    QEB_DECLARE_SERIAL(DBsItem)
public:
    DBsItem();
    // The name, then for each kind its query name and its 12 column expressions: 66 strings.
    void Serialize(platform::Archive& ar) override;

    // "Select " and the chosen columns joined by ", ", then " From ". Kind 0 considers items
    // 0..10, the others 0..11; items 7..10 are never chosen, 2..4 only with all. Each chosen
    // item is appended to map (kept ending with -1), plus 100 when the map held items before.
    std::string BuildSelect(int kind, int all, std::vector<int>& map,
                            std::string_view quotes) const;
    // The series query of a kind (0 history, 1 real time) for a stock. With a database, its
    // quotes, date function and own query text apply. Kind 1 compares UpdateRef with a "%ld"
    // placeholder that the data source fills; '%' inside its values is doubled for that.
    // Kind 0 bounds the dates it is given (day first, as the dialog writes them).
    std::string BuildQuery(int kind, int timeUnit, const std::string& start, const std::string& end,
                           int bar, std::vector<int>& map, const std::string& stockId,
                           kelmora::XDb* db) const;
    // The stock list of a sector (0: every sector), ordered by symbol.
    std::string StockListQuery(int sector, std::string_view quotes) const;
    // Sector ids and names; empty when the template has no usable SectorName.
    std::string SectorQuery(std::string_view quotes) const;
    // Symbol and name of one stock.
    std::string CompanyQuery(const std::string& stockId, std::string_view quotes) const;
    // Whether the stock-list kind names a SectorName column.
    bool HasSectorName() const;

    std::string m_Name;
    std::string m_Query[kDbKindCount];
    std::string m_Cols[kDbKindCount][kDbItemCount];

private:
    std::string Col(int kind, int item, std::string_view quotes) const {
        return QuoteColumn(m_Cols[kind][item], quotes);
    }
};

// Whether a query text that came with a document may run: each of its '|'-separated parts
// is one SELECT (no second statement after a ';', no SELECT ... INTO, which writes a
// table). Quoted texts and names ('...', "...", [...]) are skipped over.
bool IsSelectOnlyQuery(std::string_view query);

// The database's name quotes and date function (empty without a database or when it has
// none).
std::string DbQuotes(kelmora::XDb* db);
std::string DbDateFunction(kelmora::XDb* db);

} // namespace vantrel
