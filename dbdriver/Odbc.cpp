/*
 * Turns ODBC results into the driver's own forms: diagnostics into text, SQL types into OLE DB
 * codes, and fetched columns into cells. ReadCell is the centre of the reading side: it picks a C
 * type from the column's SQL type, or goes through the text the engine holds, and falls back to
 * text when a conversion fails. ReadLongData collects a value of any length, and ParseStoredDate
 * makes an OLE date from date text. The environment handle is shared by the whole process, while
 * OdbcStatement owns one statement handle each.
 */
#include "dbdriver/Odbc.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"

namespace sorbix {

namespace {
// The environment is null when allocation fails, and callers test for that. The version attribute
// has to be set before a connection handle is allocated from the environment, since ODBC refuses
// the allocation otherwise.
struct Environment {
    SQLHENV env = SQL_NULL_HENV;
    Environment() {
        if (OdbcOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                          0);
    }
    ~Environment() {
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};
} // namespace

SQLHENV OdbcEnvironment() {
    // A function-local static is built on the first call, once even with several threads, and is
    // freed at process exit.
    static Environment environment;
    return environment.env;
}

std::string OdbcMessage(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::vector<SQLCHAR> text(1024);
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, 1, state, &native, text.data(),
                                 static_cast<SQLSMALLINT>(text.size()), &length);
    // The length leaves out the terminator, so 1024 or more in a buffer of 1024 means the message
    // was cut. The buffer then grows to length + 1 and the same record is read again.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
        text.resize(static_cast<size_t>(length) + 1);
        rc = SQLGetDiagRec(handleType, handle, 1, state, &native, text.data(),
                           static_cast<SQLSMALLINT>(text.size()), &length);
    }
    if (!OdbcOk(rc))
        return {};
    return std::string(reinterpret_cast<const char*>(text.data()),
                       std::min<size_t>(static_cast<size_t>(length), text.size() - 1));
}

// Walks the records from 1 until the driver has no more. The message buffer is tiny on purpose of
// use: a cut message still returns SQL_SUCCESS_WITH_INFO, which OdbcOk accepts, and the
// five-character state arrives whole.
bool OdbcHasState(SQLSMALLINT handleType, SQLHANDLE handle, const char* wanted) {
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLCHAR text[8];
        SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text, &length);
        if (!OdbcOk(rc))
            return false;
        if (std::strcmp(reinterpret_cast<const char*>(state), wanted) == 0)
            return true;
    }
}

// An SQL type without a case of its own becomes DBTYPE_STR, in line with ReadCell, which reads
// such columns as text. The long flag is set just for the three LONG types.
std::int32_t DbTypeFromSql(SQLSMALLINT sqlType, bool* isLong) {
    bool longType = false;
    std::int32_t t = DBTYPE_STR;
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
        t = DBTYPE_STR;
        break;
    case SQL_LONGVARCHAR:
        t = DBTYPE_STR;
        longType = true;
        break;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        t = DBTYPE_WSTR;
        break;
    case SQL_WLONGVARCHAR:
        t = DBTYPE_WSTR;
        longType = true;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        t = DBTYPE_NUMERIC;
        break;
    case SQL_SMALLINT:
        t = DBTYPE_I2;
        break;
    case SQL_INTEGER:
        t = DBTYPE_I4;
        break;
    case SQL_REAL:
        t = DBTYPE_R4;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        t = DBTYPE_R8;
        break;
    case SQL_BIT:
        t = DBTYPE_BOOL;
        break;
    case SQL_TINYINT:
        t = DBTYPE_UI1;
        break;
    case SQL_BIGINT:
        t = DBTYPE_I8;
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
        t = DBTYPE_BYTES;
        break;
    case SQL_LONGVARBINARY:
        t = DBTYPE_BYTES;
        longType = true;
        break;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        t = DBTYPE_DBDATE;
        break;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        t = DBTYPE_DBTIME;
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        t = DBTYPE_DBTIMESTAMP;
        break;
    case SQL_GUID:
        t = DBTYPE_GUID;
        break;
    default:
        t = DBTYPE_STR;
        break;
    }
    if (isLong)
        *isLong = longType;
    return t;
}

bool IsCharSqlType(std::int64_t t) {
    switch (t) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

SQLSMALLINT SqlTypeOfDeclared(SQLSMALLINT reported, std::string_view typeName) {
    if (!IsCharSqlType(reported))
        return reported;
    const std::string name = platform::AsciiUpper(platform::TrimBlanks(typeName));
    // Cuts the name at its first blank or bracket, so "decimal(10,2)" is compared as "DECIMAL".
    // Without either, find_first_of gives npos and the whole name stays.
    const std::string_view base = std::string_view(name).substr(0, name.find_first_of(" ("));
    if (base == "DECIMAL" || base == "NUMERIC" || base == "DEC")
        return SQL_DECIMAL;
    return reported;
}

std::optional<double> ParseStoredDate(std::string_view text) {
    // Fractions of a second follow the seconds: read them apart, the patterns have none.
    double fraction = 0.0;
    const size_t point = text.rfind('.');
    // The tail counts as a fraction only when there is at least one character after the last point
    // and all of them are digits. For "12:30:15.25" the fraction is 0.25 and "12:30:15" goes on to
    // the patterns.
    if (point != std::string_view::npos && point + 1 < text.size() &&
        text.find_first_not_of("0123456789", point + 1) == std::string_view::npos) {
        std::string digits = "0" + std::string(text.substr(point));
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
        text = text.substr(0, point);
    }
    static const char* const patterns[] = {
        "%4Y-%m-%d %H:%M:%S", "%4Y-%m-%dT%H:%M:%S", "%4Y-%m-%d %H:%M", "%4Y-%m-%dT%H:%M",
        "%4Y-%m-%d",          "%H:%M:%S",           "%H:%M",
    };
    for (const char* pattern : patterns) {
        auto d = platform::OleDate::ParseWith(text, pattern);
        if (d && d->IsValid()) {
            // 1899-12-29 06:00 is -1.25 as an OLE date, so half a second later is -1.25 -
            // 0.5/86400. Adding the fraction there would move the time backwards.
            const double v = d->Value();
            // Days before 1899-12-30 count backwards while their time still counts forwards.
            return v < 0 ? v - fraction / 86400.0 : v + fraction / 86400.0;
        }
    }
    return std::nullopt;
}

// Matches the exact code: a combined one such as 0x4003 fits no case and gives an empty string.
const char* DbTypeName(std::int32_t t) {
    switch (t) {
    case 0:
        return "EMPTY";
    case 1:
        return "NULL";
    case 2:
        return "I2";
    case 3:
        return "I4";
    case 4:
        return "R4";
    case 5:
        return "R8";
    case 6:
        return "CY";
    case 7:
        return "DATE";
    case 8:
        return "BSTR";
    case 9:
        return "IDISPATCH";
    case 10:
        return "ERROR";
    case 11:
        return "BOOL";
    case 12:
        return "VARIANT";
    case 13:
        return "IUNKNOWN";
    case 14:
        return "DECIMAL";
    case 16:
        return "I1";
    case 17:
        return "UI1";
    case 18:
        return "UI2";
    case 19:
        return "UI4";
    case 20:
        return "I8";
    case 21:
        return "UI8";
    case 64:
        return "FILETIME";
    case 72:
        return "GUID";
    case 128:
        return "BYTES";
    case 129:
        return "STR";
    case 130:
        return "WSTR";
    case 131:
        return "NUMERIC";
    case 132:
        return "UDT";
    case 133:
        return "DBDATE";
    case 134:
        return "DBTIME";
    case 135:
        return "DBTIMESTAMP";
    case 136:
        return "HCHAPTER";
    case 138:
        return "PROPVARIANT";
    case 139:
        return "VARNUMERIC";
    case 0x1000:
        return "VECTOR";
    case 0x2000:
        return "ARRAY";
    case 0x4000:
        return "BYREF";
    case 0x8000:
        return "RESERVED";
    default:
        return "";
    }
}

// For example 131 gives 2, 135 gives 12 and 129 gives 1. Codes outside the listed ranges, such as
// 12 and 72, count as 1.
std::int32_t ValueKind(std::int32_t t) {
    if ((t >= 2 && t <= 6) || t == 11 || t == 14 || (t >= 16 && t <= 21) || t == 131 || t == 139)
        return 2;
    if (t == 7 || t == 133 || t == 134 || t == 135)
        return 12;
    return 1;
}

namespace {

// Reads a character or binary value whole. The first piece goes into a small buffer (drivers
// may pad the whole buffer); a longer value is read on in one piece when its length is known.
bool ReadLongData(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT cType, Cell& cell) {
    // Character data comes with a null byte in each piece and binary data does not, so the
    // 256-byte buffer holds 255 bytes of text or 256 of binary.
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    char small[256];
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt, col, cType, small, sizeof small, &indicator);
    // No data on the first call is taken as an empty value, which is kept apart from null.
    if (rc == SQL_NO_DATA) {
        cell.kind = cType == SQL_C_CHAR ? Cell::Text : Cell::Blob;
        return true;
    }
    if (!OdbcOk(rc))
        return false;
    if (indicator == SQL_NULL_DATA) {
        cell.kind = Cell::Null;
        return true;
    }
    cell.kind = cType == SQL_C_CHAR ? Cell::Text : Cell::Blob;
    const SQLLEN room = static_cast<SQLLEN>(sizeof small) - terminator;
    if (rc == SQL_SUCCESS) {
        cell.bytes.assign(small, static_cast<size_t>(std::min(indicator, room)));
        return true;
    }
    std::string value(small, static_cast<size_t>(room));
    // With a known length the buffer takes exactly the rest: a text of 1000 bytes has 255 read
    // already, so 1000 - 255 + 1 = 746 bytes hold the other 745 and the terminator. With an
    // unknown length the value is read in pieces of 8192.
    std::vector<char> buffer(indicator != SQL_NO_TOTAL && indicator > room
                                 ? static_cast<size_t>(indicator - room + terminator)
                                 : static_cast<size_t>(8192));
    const SQLLEN bufferRoom = static_cast<SQLLEN>(buffer.size()) - terminator;
    while (true) {
        rc = SQLGetData(stmt, col, cType, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                        &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!OdbcOk(rc))
            return false;
        // The indicator tells what was left before this call, not what was copied. When it is
        // unknown or larger than the buffer, the piece filled the buffer; otherwise it is the size
        // of the last piece.
        SQLLEN got = (indicator == SQL_NO_TOTAL || indicator > bufferRoom) ? bufferRoom : indicator;
        value.append(buffer.data(), static_cast<size_t>(got));
        if (rc == SQL_SUCCESS)
            break;
    }
    cell.bytes = std::move(value);
    return true;
}

bool IsIntegerSqlType(SQLSMALLINT t) {
    return t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_TINYINT || t == SQL_BIT ||
           t == SQL_BIGINT;
}

bool IsRealSqlType(SQLSMALLINT t) {
    return t == SQL_REAL || t == SQL_FLOAT || t == SQL_DOUBLE;
}

bool IsDateSqlType(SQLSMALLINT t) {
    return t == SQL_TYPE_DATE || t == SQL_DATE || t == SQL_TYPE_TIME || t == SQL_TIME ||
           t == SQL_TYPE_TIMESTAMP || t == SQL_TIMESTAMP;
}

// The engine's text of a value, turned into the declared kind only when the whole text is
// one; a text that is no such value stays text.
bool ReadAsHeld(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType, Cell& cell) {
    if (!ReadLongData(stmt, col, SQL_C_CHAR, cell))
        return false;
    if (cell.kind != Cell::Text || cell.bytes.empty())
        return true;
    const char* first = cell.bytes.data();
    const char* last = first + cell.bytes.size();
    if (IsIntegerSqlType(sqlType)) {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        // Both tests are needed: from_chars also succeeds on a leading number. "1.5" in an integer
        // column stops at the point, so end differs from last and the cell stays text.
        if (ec == std::errc() && end == last) {
            cell.kind = Cell::Int;
            cell.integer = v;
            cell.bytes.clear();
        }
    } else if (IsRealSqlType(sqlType)) {
        double v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec == std::errc() && end == last) {
            cell.kind = Cell::Real;
            cell.real = v;
            cell.bytes.clear();
        }
    } else if (IsDateSqlType(sqlType)) {
        if (auto d = ParseStoredDate(cell.bytes)) {
            cell.kind = Cell::Date;
            cell.real = *d;
            cell.bytes.clear();
        }
    }
    return true;
}

} // namespace

bool ReadCell(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType, Cell& cell, Reading reading) {
    // A reused cell must not keep the previous row's value. The fresh cell is Null, so the
    // branches below can leave it alone when the indicator reports null.
    cell = Cell{};
    SQLLEN indicator = 0;
    // Only numbers and dates need the detour through held text; the other types are read alike in
    // both modes.
    if (reading == Reading::AsHeld &&
        (IsIntegerSqlType(sqlType) || IsRealSqlType(sqlType) || IsDateSqlType(sqlType)))
        return ReadAsHeld(stmt, col, sqlType, cell);
    switch (sqlType) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_BIGINT: {
        SQLBIGINT v = 0;
        SQLRETURN rc = SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &indicator);
        // The driver could not give the value as an integer, so the same column is asked again as
        // text instead of failing the read.
        if (!OdbcOk(rc))
            return ReadLongData(stmt, col, SQL_C_CHAR, cell);
        if (indicator != SQL_NULL_DATA) {
            cell.kind = Cell::Int;
            cell.integer = v;
        }
        return true;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double v = 0;
        SQLRETURN rc = SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &indicator);
        if (!OdbcOk(rc))
            return ReadLongData(stmt, col, SQL_C_CHAR, cell);
        if (indicator != SQL_NULL_DATA) {
            cell.kind = Cell::Real;
            cell.real = v;
        }
        return true;
    }
    case SQL_TYPE_DATE:
    case SQL_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        SQLRETURN rc;
        if (sqlType == SQL_TYPE_TIME || sqlType == SQL_TIME) {
            SQL_TIME_STRUCT t{};
            rc = SQLGetData(stmt, col, SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
            // 1899-12-30 is day zero of OLE dates, so a bare time becomes just the day's fraction:
            // 06:00 gives 0.25.
            ts.year = 1899;
            ts.month = 12;
            ts.day = 30;
            ts.hour = t.hour;
            ts.minute = t.minute;
            ts.second = t.second;
        } else {
            rc = SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator);
        }
        if (!OdbcOk(rc)) {
            // Not a date the driver can convert: keep the stored text.
            return ReadLongData(stmt, col, SQL_C_CHAR, cell);
        }
        if (indicator == SQL_NULL_DATA)
            return true;
        platform::OleDate d(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
        // Parts that OleDate rejects become null, and the read still counts as done.
        if (!d.IsValid()) {
            cell.kind = Cell::Null;
            return true;
        }
        cell.kind = Cell::Date;
        cell.real = d.Value();
        return true;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ReadLongData(stmt, col, SQL_C_BINARY, cell);
    default:
        // Narrow and wide characters, decimals and GUIDs all arrive here and are kept as the
        // driver's text, so a decimal keeps its digits.
        return ReadLongData(stmt, col, SQL_C_CHAR, cell);
    }
}

// A failed allocation leaves the null handle, which callers detect through operator bool.
OdbcStatement::OdbcStatement(SQLHDBC dbc) {
    if (!OdbcOk(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt)))
        m_stmt = SQL_NULL_HSTMT;
}

// The handle held so far is freed first, or it would leak. The source is emptied so its destructor
// does not free the handle a second time, and the self test keeps an object from freeing the
// handle it is about to take.
OdbcStatement& OdbcStatement::operator=(OdbcStatement&& o) noexcept {
    if (this != &o) {
        Reset();
        m_stmt = o.m_stmt;
        o.m_stmt = SQL_NULL_HSTMT;
    }
    return *this;
}

void OdbcStatement::Reset() {
    if (m_stmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        // Clearing the handle makes a second Reset, or the destructor after it, do nothing.
        m_stmt = SQL_NULL_HSTMT;
    }
}

} // namespace sorbix
