#pragma once

// Thin helpers over unixODBC: the process environment, diagnostics, type translation to the
// OLE DB type codes the driver keeps inside, and one cell of fetched data.

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorbix {

// The process's ODBC environment (ODBC 3), made on first use.
SQLHENV OdbcEnvironment();

// The first diagnostic record's message of a handle, "" when there is none.
std::string OdbcMessage(SQLSMALLINT handleType, SQLHANDLE handle);
// True when a diagnostic of the handle has that SQLSTATE ("01004": data cut).
bool OdbcHasState(SQLSMALLINT handleType, SQLHANDLE handle, const char* state);

inline bool OdbcOk(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// OLE DB DBTYPE codes used inside the driver.
enum OleDbType : std::int32_t {
    DBTYPE_EMPTY = 0,
    DBTYPE_I2 = 2,
    DBTYPE_I4 = 3,
    DBTYPE_R4 = 4,
    DBTYPE_R8 = 5,
    DBTYPE_CY = 6,
    DBTYPE_DATE = 7,
    DBTYPE_BSTR = 8,
    DBTYPE_BOOL = 11,
    DBTYPE_VARIANT = 12,
    DBTYPE_I1 = 16,
    DBTYPE_UI1 = 17,
    DBTYPE_I8 = 20,
    DBTYPE_GUID = 72,
    DBTYPE_BYTES = 128,
    DBTYPE_STR = 129,
    DBTYPE_WSTR = 130,
    DBTYPE_NUMERIC = 131,
    DBTYPE_DBDATE = 133,
    DBTYPE_DBTIME = 134,
    DBTYPE_DBTIMESTAMP = 135,
};

// ODBC SQL type -> DBTYPE; `isLong` says whether the ODBC type is a long one.
std::int32_t DbTypeFromSql(SQLSMALLINT sqlType, bool* isLong = nullptr);
// The SQL type of a column whose driver reports a character type for a declared decimal or
// numeric type (SQLite's driver does): SQL_DECIMAL then; otherwise the reported type.
SQLSMALLINT SqlTypeOfDeclared(SQLSMALLINT reported, std::string_view typeName);
// The character types, narrow and wide, of any length.
bool IsCharSqlType(std::int64_t t);
// The OLE DB type indicator name without DBTYPE_ ("I4"), "" when it has none.
const char* DbTypeName(std::int32_t dbType);
// 2 numbers and truth values, 12 dates and times, 1 the rest.
std::int32_t ValueKind(std::int32_t dbType);

// One fetched value. Dates hold an OLE date in `real`.
struct Cell {
    enum Kind : std::uint8_t { Null, Int, Real, Text, Blob, Date };
    Kind kind = Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes; // Text (UTF-8) and Blob
};
using Row = std::vector<Cell>;

inline Cell TextCell(std::string s) {
    Cell c;
    c.kind = Cell::Text;
    c.bytes = std::move(s);
    return c;
}

inline Cell IntCell(std::int64_t v) {
    Cell c;
    c.kind = Cell::Int;
    c.integer = v;
    return c;
}

inline Cell BoolCell(bool v) {
    return IntCell(v ? 1 : 0);
}

// How a value is asked of the driver. ByType takes the C type fitting the column's SQL type.
// AsHeld, for engines that keep any value in any column (SQLite), asks for the text the
// engine holds and converts it here: a number or date only when the whole text is one, else
// the text as it stands, so a value outside its declared type is never cut or lost.
enum class Reading { ByType, AsHeld };

// Reads column `col` (1-based) of the current row of `stmt`; long values are read whole.
// False on a driver error.
bool ReadCell(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType, Cell& cell,
              Reading reading = Reading::ByType);

// The stored date forms read back as dates: "YYYY-MM-DD[( |T)HH:MM[:SS[.fff]]]" and
// "HH:MM[:SS[.fff]]", as an OLE date; nothing for any other text.
std::optional<double> ParseStoredDate(std::string_view text);

// Statement handle owner.
class OdbcStatement {
public:
    OdbcStatement() = default;
    explicit OdbcStatement(SQLHDBC dbc);
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;
    OdbcStatement(OdbcStatement&& o) noexcept : m_stmt(o.m_stmt) { o.m_stmt = SQL_NULL_HSTMT; }
    OdbcStatement& operator=(OdbcStatement&& o) noexcept;
    ~OdbcStatement() { Reset(); }
    void Reset();
    SQLHSTMT get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != SQL_NULL_HSTMT; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

} // namespace sorbix
