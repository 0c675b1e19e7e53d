/*
 * Runs a statement or a catalog request and serves its rows as a cursor that can move, search, set
 * bookmarks and write single rows back. Open describes the columns, looks for a table and key when
 * changes are asked for, then reads rows on demand through FetchUpTo into m_rows, where they stay
 * until Close. EnterRow makes a row current for the moves, bookmarks and searches; the
 * GetFieldValue overloads read it through CurrentCell and the setters write through WritableCell.
 * AddNew or Edit must come before the writes that Update is to store, and Update sends them as one
 * INSERT or UPDATE.
 */
#include "dbdriver/OledbRset.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "dbdriver/Catalog.h"
#include "dbdriver/OledbDb.h"
#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"

namespace sorbix {
namespace {

// Rows read in one pass of FetchUpTo. With rows 0 to 99 held, a step to row 100 reads up to row
// 199, so the next 99 steps ask nothing of the driver.
constexpr std::size_t kBlock = 100;

using platform::AsciiUpper;
using platform::EqualsAsciiNoCase;

// Kind 12 is the date kind here and in Matches; the two have to agree, or a column would store
// dates and compare them as text.
bool IsDateType(std::int32_t t) {
    return ValueKind(t) == 12;
}

// A text attribute of a result column at the length the driver reports; false when the
// driver gives none or cannot give it whole (a cut name must never be acted on).
bool ColumnText(SQLHSTMT stmt, SQLUSMALLINT col, SQLUSMALLINT field, std::string& out) {
    out.clear();
    constexpr size_t kMost = 32767; // the length comes back in 16 bits
    // Grows the buffer until the text fits with its closing NUL. A name of 300 bytes reports 300
    // against a room of 256, so the second pass has max(512, 301) = 512 bytes and succeeds; one of
    // 900 bytes goes straight to 901.
    for (size_t room = 256;;) {
        std::vector<char> buffer(room, '\0');
        SQLSMALLINT len = 0;
        SQLRETURN rc = SQLColAttribute(stmt, col, field, buffer.data(),
                                       static_cast<SQLSMALLINT>(buffer.size()), &len, nullptr);
        if (!OdbcOk(rc) || len < 0)
            return false;
        // A length equal to the room also counts as cut, since the NUL took the last byte. State
        // 01004 is the driver's truncation warning and catches a driver that reports only the
        // length it copied.
        const bool cut =
            static_cast<size_t>(len) >= room ||
            (rc == SQL_SUCCESS_WITH_INFO && OdbcHasState(SQL_HANDLE_STMT, stmt, "01004"));
        if (!cut) {
            out.assign(buffer.data(), static_cast<size_t>(len));
            return true;
        }
        if (room >= kMost)
            return false;
        // The cap keeps the buffer size within SQLSMALLINT. Once a pass at the cap is still cut,
        // the test above gives up, so the loop ends.
        room = std::min(kMost, std::max(room * 2, static_cast<size_t>(len) + 1));
    }
}

// A result column's name and SQL type. SQLDescribeCol of SQLite's driver cuts names at 255
// bytes and says nothing, so the name comes from the column's descriptor field.
bool DescribeColumn(SQLHSTMT stmt, SQLUSMALLINT col, std::string& name, SQLSMALLINT& type) {
    // One byte is enough because this call serves for the type only; whatever it writes here is
    // dropped.
    SQLCHAR shortName[1] = {};
    SQLSMALLINT len = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    if (!OdbcOk(SQLDescribeCol(stmt, col, shortName, sizeof shortName, &len, &type, &size,
                               &decimals, &nullable)))
        return false;
    return ColumnText(stmt, col, SQL_DESC_NAME, name);
}

// "%.15g" in the C locale, as the variant conversion writes doubles; to_chars is that format.
std::string DoubleText(double v) {
    // Infinities and NaN are left to the platform's formatter; the rest gets at most 15
    // significant digits without trailing zeros, so 0.30000000000000004 becomes 0.3 and 1e20
    // becomes 1e+20.
    if (!std::isfinite(v))
        return platform::FormatDouble(v);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

// --- record set -----------------------------------------------------------------------------

OledbRset::~OledbRset() {
    // The database keeps plain pointers to its record sets, so the set has to leave that list
    // before its memory goes.
    Close();
    if (m_db)
        m_db->Detach(this);
}

// Moves the set from one database's list to the other's, so that it is registered with exactly the
// database m_db points to. The same database again changes nothing.
void OledbRset::AttachTo(OledbDb* db) {
    if (db == m_db)
        return;
    if (m_db)
        m_db->Detach(this);
    m_db = db;
    if (m_db)
        m_db->Attach(this);
}

// Cuts the tie to the database. Detach erases this set from the database's own list, so a caller
// walking that list must not go on using the iterator that stood on it.
void OledbRset::DropDatabase() {
    Close();
    if (m_db)
        m_db->Detach(this);
    m_db = nullptr;
}

// Returns the set to its closed state, and can be called on a closed set. The database, the
// statement text and the stored updatable flag are kept on purpose, since Requery opens again from
// them. The aliases go, so they have to be set after an open, not before.
std::int32_t OledbRset::Close() {
    m_stmt.Reset();
    // A complete set makes FetchUpTo skip its loop, so nothing fetches on the statement just
    // released.
    m_complete = true;
    m_open = false;
    m_columns.clear();
    m_nameMap.clear();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_pos = 0;
    m_eof = true;
    m_rowBuffer.reset();
    m_longRead.clear();
    m_edit.clear();
    m_editStatus.clear();
    m_editMode = 0;
    m_updatable = false;
    m_table.clear();
    m_keyColumns.clear();
    m_rowIdName.clear();
    m_rowIds.clear();
    m_searchActive = false;
    aliases.clear();
    return 1;
}

// Opens a statement or a schema request. A null `db` keeps the database attached before; with none
// attached at all the text and flag are only stored, the answer is 1 and the set stays closed. A
// command without a result set is carried out by SQLExecDirect and still answers 0, so 0 alone
// does not mean that nothing happened.
std::int32_t OledbRset::Open(OledbDb* db, const std::string& text, std::int32_t updatable) {
    if (db)
        AttachTo(db);
    if (m_open)
        Close();
    m_text = text;
    m_storedUpdatable = updatable;
    if (!m_db)
        return 1;
    if (!m_db->IsOpen())
        return 0;
    // Clears the error of earlier work, so that what is found after a failed open belongs to this
    // one.
    m_db->SetLastError({}, 0);
    if (IsSchemaRequestText(text)) {
        SchemaRequest request;
        ParseSchemaRequest(text, request);
        if (request.schema < 0)
            return 0;
        if (m_db->Dialect() && m_db->Dialect()->RestrictsToOwner())
            ApplyOwnerRestriction(request, m_db->User());
        return OpenSchema(nullptr, request);
    }
    OdbcStatement stmt(m_db->Connection());
    if (!stmt)
        return 0;
    // A copy, because the ODBC call takes a pointer to non-const text.
    std::string sql = text;
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                 static_cast<SQLINTEGER>(sql.size()));
    if (!OdbcOk(rc)) {
        // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that met no row. It is no error,
        // so the last error stays empty, though there is no result to open either.
        if (rc != SQL_NO_DATA)
            m_db->TakeError(SQL_HANDLE_STMT, stmt.get());
        return 0;
    }
    SQLSMALLINT n = 0;
    if (!OdbcOk(SQLNumResultCols(stmt.get(), &n)) || n <= 0)
        return 0; // a command that gives no rowset
    // SQLite keeps a type with each value rather than one per column, so its cells are read as
    // they are held; for other drivers the column's type decides.
    m_reading = m_db->DriverFamily() == "sqlite" ? Reading::AsHeld : Reading::ByType;
    bool namesWhole = true;
    m_columns.resize(static_cast<size_t>(n));
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        Column& c = m_columns[static_cast<size_t>(i - 1)];
        const auto col = static_cast<SQLUSMALLINT>(i);
        SQLSMALLINT type = 0;
        if (!DescribeColumn(stmt.get(), col, c.name, type))
            return 0;
        // The declared type name can refine the type the driver described. When it cannot be read
        // whole the described type stands, as only the names used for changes must be exact.
        std::string typeName;
        if (ColumnText(stmt.get(), col, SQL_DESC_TYPE_NAME, typeName))
            type = SqlTypeOfDeclared(type, typeName);
        c.sqlType = type;
        c.dbType = DbTypeFromSql(type, &c.isLong);
        // The base names are asked for only when changes are wanted. One that cannot be read whole
        // turns namesWhole off for good, and the set then opens for reading only.
        if (updatable)
            namesWhole = ColumnText(stmt.get(), col, SQL_DESC_BASE_TABLE_NAME, c.baseTable) &&
                         ColumnText(stmt.get(), col, SQL_DESC_BASE_COLUMN_NAME, c.baseColumn) &&
                         namesWhole;
        // Of columns with equal names the last wins: for two columns both named ID at 0 and 1, a
        // lookup by name gives 1, and column 0 is reached by index only.
        m_nameMap[AsciiUpper(c.name)] = i - 1;
    }
    m_stmt = std::move(stmt);
    m_complete = false;
    m_open = true;
    // Has to run before the first row is fetched, because it may replace the statement by one that
    // reads the row id as well.
    if (updatable && namesWhole) // a cut name would change another table or column
        FindUpdateTarget();
    EnterRow(0);
    return 1;
}

// Builds all rows of a catalog question at once and keeps those that pass the restrictions. No
// statement stays behind and no update target is looked for, so Edit and Update refuse such a set.
std::int32_t OledbRset::OpenSchema(OledbDb* db, const SchemaRequest& request) {
    if (db) {
        AttachTo(db);
        if (m_open)
            Close();
    }
    if (!m_db || !m_db->IsOpen() || request.schema < 0)
        return 0;
    const SchemaDef& def = Schemas()[static_cast<size_t>(request.schema)];
    if (def.columns.empty())
        return 0;
    std::vector<Row> rows;
    if (!BuildCatalogRows(*m_db, request, rows))
        return 0;
    // The columns must stand before the rows are filtered, because TextOf and the name map are
    // used on them below.
    m_columns.clear();
    for (size_t i = 0; i < def.columns.size(); ++i) {
        Column c;
        c.name = def.columns[i].name;
        c.dbType = def.columns[i].dbType;
        c.sqlType = c.dbType == DBTYPE_WSTR ? SQL_WVARCHAR : SQL_INTEGER;
        // The name goes in as it is, while ColumnIndex looks up an upper-cased key; a schema
        // column therefore needs an upper-case name to be found by name.
        m_nameMap[c.name] = static_cast<std::int32_t>(i);
        m_columns.push_back(std::move(c));
    }
    m_open = true;
    // Keep the rows that meet every restriction given (names compare without case).
    for (Row& row : rows) {
        bool keep = true;
        for (std::int32_t n = 0; n < request.count && keep; ++n) {
            const SchemaRequest::Restriction& r = request.restrictions[n];
            // A restriction not given, or one beyond those the schema defines, leaves the row in.
            if (!r.given || static_cast<size_t>(n) >= def.restrictionColumns.size())
                continue;
            // Each restriction column has to be one of the schema's own columns, for the index
            // comes from the map filled just above.
            std::int32_t col = m_nameMap[def.restrictionColumns[static_cast<size_t>(n)]];
            const Cell& cell = row[static_cast<size_t>(col)];
            // An integer restriction needs an integer cell with the same value; a text one
            // compares the cell's text and is never met by a null, not even when the restriction
            // is empty.
            if (r.isInteger) {
                keep = cell.kind == Cell::Int && cell.integer == r.integer;
            } else {
                std::string text;
                TextOf(col, cell, text);
                keep = cell.kind != Cell::Null && EqualsAsciiNoCase(text, r.text);
            }
        }
        if (keep)
            m_rows.push_back(std::move(row));
    }
    m_complete = true;
    EnterRow(0);
    return 1;
}

// Reads whole blocks until row `index` is held or the result ends, and tells whether the row
// exists. With nothing read yet, index 250 takes three blocks and leaves 300 rows if there are
// that many. The largest size_t as index reads the result to its end and answers false.
bool OledbRset::FetchUpTo(std::size_t index) {
    while (index >= m_rows.size() && !m_complete) {
        SQLHSTMT s = m_stmt.get();
        const size_t n = m_columns.size();
        for (size_t k = 0; k < kBlock; ++k) {
            const SQLRETURN rc = SQLFetch(s);
            Row row(n);
            bool ok = OdbcOk(rc);
            // With a row id in the statement, driver column 1 is the id and the set's column 0 is
            // driver column 2. The id stays out of m_columns, so callers never see it.
            const size_t first = m_rowIdName.empty() ? 1 : 2; // the row id comes first
            Cell id;
            if (ok && first == 2)
                ok = ReadCell(s, 1, SQL_BIGINT, id, m_reading) && id.kind == Cell::Int;
            for (size_t c = 0; c < n && ok; ++c)
                ok = ReadCell(s, static_cast<SQLUSMALLINT>(c + first), m_columns[c].sqlType, row[c],
                              m_reading);
            // The row at hand is dropped even when only one of its cells failed, and the set ends
            // there with the rows before it intact. Callers see the same end of set in both cases;
            // the database's last error tells them apart. The error has to be taken before Reset
            // frees the handle that carries it.
            if (!ok) { // the end, a failed fetch or a failed read
                if (rc != SQL_NO_DATA && m_db)
                    m_db->TakeError(SQL_HANDLE_STMT, s);
                m_complete = true;
                m_stmt.Reset();
                break;
            }
            m_rows.push_back(std::move(row));
            // Grows in step with m_rows, so that m_rowIds[i] is always the id of m_rows[i]; Update
            // depends on it.
            if (first == 2)
                m_rowIds.push_back(id.integer);
        }
    }
    return index < m_rows.size();
}

// Makes a row current, or the end of the set when there is no such row; m_pos is then the number
// of rows. Values written to the row buffer are dropped here, and long values can be read once
// more, even when the row is the same as before.
void OledbRset::EnterRow(std::size_t index) {
    m_rowBuffer.reset();
    m_longRead.assign(m_columns.size(), false);
    if (FetchUpTo(index)) {
        m_pos = index;
        m_eof = false;
    } else {
        m_pos = m_rows.size();
        m_eof = true;
    }
}

// Runs the stored text again from the first row. Close drops the aliases and all rows, so
// positions and bookmarks taken before may stand for other rows afterwards.
std::int32_t OledbRset::Requery(std::int32_t) {
    if (!m_open)
        return 0;
    Close();
    return Open(m_db, m_text, m_storedUpdatable);
}

// Answers 0 both when the set already stood at its end and when this step reached it, so a loop
// can run on the result alone.
std::int32_t OledbRset::MoveNext() {
    if (!m_open || m_eof)
        return 0;
    EnterRow(m_pos + 1);
    return m_eof ? 0 : 1;
}

// Answers 1 for an open set even when it has no rows; the end-of-set state tells an empty one.
std::int32_t OledbRset::MoveFirst() {
    if (!m_open)
        return 0;
    EnterRow(0);
    return 1;
}

std::int32_t OledbRset::GetFieldCount() const {
    return m_open ? static_cast<std::int32_t>(m_columns.size()) : -1;
}

std::int32_t OledbRset::GetFieldName(std::int32_t index, std::string& name) const {
    if (!m_open || index < 0 || static_cast<size_t>(index) >= m_columns.size())
        return 0;
    name = m_columns[static_cast<size_t>(index)].name;
    return 1;
}

std::int32_t OledbRset::ColumnDbType(std::int32_t index) const {
    if (!m_open || index < 0 || static_cast<size_t>(index) >= m_columns.size())
        return -1;
    return m_columns[static_cast<size_t>(index)].dbType;
}

std::int32_t OledbRset::GetFieldType(std::int32_t index) const {
    std::int32_t t = ColumnDbType(index);
    return t < 0 ? -1 : ValueKind(t);
}

std::int32_t OledbRset::GetRecordCount() {
    if (!m_open)
        return -1;
    // Without this, m_rows.size() would only be the number of rows read so far. On a large result
    // the call reads and holds all of it.
    FetchAll();
    return static_cast<std::int32_t>(m_rows.size());
}

std::int32_t OledbRset::GetAbsolutePosition() const {
    if (!m_open || m_eof)
        return -1;
    return static_cast<std::int32_t>(m_pos);
}

std::int32_t OledbRset::SetAbsolutePosition(std::int32_t n) {
    if (!m_open)
        return -1;
    // A negative position becomes the largest index, which no row has, so the set is read through
    // and left at its end. A position past the last row ends the same way and also answers 1.
    EnterRow(n < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(n));
    return 1;
}

// Finds a column by name in any ASCII case. An alias goes before a real column of the same name
// and is followed once, not through a chain; its target must be upper case to match the map's
// keys.
std::int32_t OledbRset::ColumnIndex(const char* name) const {
    if (!name)
        return -1;
    std::string key = AsciiUpper(name);
    auto alias = aliases.find(key);
    if (alias != aliases.end())
        key = alias->second;
    auto it = m_nameMap.find(key);
    return it == m_nameMap.end() ? -1 : it->second;
}

// The cell the readers work on: from the row buffer when the current row has one, otherwise from
// the fetched row. Null means no such cell, or a long value already taken. The pointer leads into
// the set's own storage, so it is to be used before the set moves or is written to.
const Cell* OledbRset::CurrentCell(std::int32_t column) {
    if (!m_open || m_eof || column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return nullptr;
    const Row& row = m_rowBuffer ? *m_rowBuffer : m_rows[m_pos];
    const Cell& cell = row[static_cast<size_t>(column)];
    if (m_columns[static_cast<size_t>(column)].isLong &&
        (cell.kind == Cell::Text || cell.kind == Cell::Blob)) {
        // A long value is read once per row visit, as from a stream.
        if (m_longRead[static_cast<size_t>(column)])
            return nullptr;
        m_longRead[static_cast<size_t>(column)] = true;
    }
    return &cell;
}

// Writes a cell as text by its kind, not by its column alone, since a cell may hold another kind
// than its column declares. A null gives an empty text.
bool OledbRset::TextOf(std::int32_t column, const Cell& cell, std::string& text) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    switch (cell.kind) {
    case Cell::Null:
        text.clear();
        break;
    case Cell::Int:
        text = c.dbType == DBTYPE_BOOL ? (cell.integer ? "True" : "False")
                                       : std::to_string(cell.integer);
        break;
    case Cell::Real:
        text = DoubleText(cell.real);
        break;
    case Cell::Text:
        text = cell.bytes;
        break;
    case Cell::Blob:
        // Long binary values pass through byte for byte; short ones become two hex digits a byte,
        // so the bytes 1F and A0 read as 1FA0.
        text = c.isLong ? cell.bytes : Hex(cell.bytes);
        break;
    case Cell::Date:
        text = FormatDateValue(cell.real);
        break;
    }
    return true;
}

std::string OledbRset::TextOf(std::int32_t column, const Cell& cell) const {
    std::string text;
    TextOf(column, cell, text);
    return text;
}

// An empty string with answer 1 may be a null or an empty text. On an open set the value is
// emptied even when the answer is 0; on a closed one it is left alone.
std::int32_t OledbRset::GetFieldValue(std::int32_t column, std::string& value) {
    if (m_open)
        value.clear();
    const Cell* cell = CurrentCell(column);
    if (!cell)
        return 0;
    return TextOf(column, *cell, value) ? 1 : 0;
}

std::int32_t OledbRset::GetFieldValue(std::int32_t column, std::int32_t& value) {
    const Cell* cell = CurrentCell(column);
    if (!cell)
        return 0;
    if (cell->kind == Cell::Int) {
        // Values beyond 32 bits stop at the nearest limit instead of wrapping: 3000000000 gives
        // 2147483647.
        value = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(cell->integer, INT32_MIN, INT32_MAX));
        return 1;
    }
    value = platform::ReadLong(TextOf(column, *cell));
    return 1;
}

std::int32_t OledbRset::GetFieldValue(std::int32_t column, double& value) {
    const Cell* cell = CurrentCell(column);
    if (!cell)
        return 0;
    if (cell->kind == Cell::Real) {
        value = cell->real; // no trip through text: the stored double as it is
        return 1;
    }
    if (cell->kind == Cell::Int) {
        value = static_cast<double>(cell->integer);
        return 1;
    }
    value = platform::ReadNumber(TextOf(column, *cell));
    return 1;
}

// Gives the stored bytes of texts and binary values, so a short binary value comes back raw here
// and not as the hex digits the string overload gives. Other kinds come as the bytes of their
// text.
std::int32_t OledbRset::GetFieldValue(std::int32_t column, ByteArray& value) {
    const Cell* cell = CurrentCell(column);
    if (!cell)
        return 0;
    if (cell->kind == Cell::Blob || cell->kind == Cell::Text) {
        value.assign(cell->bytes.begin(), cell->bytes.end());
        return 1;
    }
    const std::string text = TextOf(column, *cell);
    value.assign(text.begin(), text.end());
    return 1;
}

// Chooses where a write goes: into the edit buffer during AddNew or Edit, which needs no current
// row, otherwise into a private copy of the current row. The rows in m_rows are never written
// here, because Update takes the old key values from them.
Cell* OledbRset::WritableCell(std::int32_t column) {
    if (!m_open || column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return nullptr;
    if (m_editMode != 0)
        return &m_edit[static_cast<size_t>(column)];
    if (m_eof)
        return nullptr;
    if (!m_rowBuffer)
        m_rowBuffer = m_rows[m_pos];
    return &(*m_rowBuffer)[static_cast<size_t>(column)];
}

// Text for a date column must parse as a date, otherwise nothing is stored and the caller gets 0.
// For other columns no check against the column type is made here.
bool OledbRset::StoreText(std::int32_t column, Cell& target, const std::string& text) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (IsDateType(c.dbType)) {
        auto d = ParseDateText(text);
        if (!d)
            return false; // the value stays as it was
        target = Cell{};
        target.kind = Cell::Date;
        target.real = *d;
        return true;
    }
    target = TextCell(text);
    if (c.dbType == DBTYPE_BYTES)
        target.kind = Cell::Blob;
    return true;
}

std::int32_t OledbRset::SetFieldValue(std::int32_t column, const std::string& value) {
    Cell* target = WritableCell(column);
    if (!target || !StoreText(column, *target, value))
        return 0;
    // Status 0 marks a column as written since AddNew or Edit. Update sends only these columns
    // when it changes a row.
    if (m_editMode != 0)
        m_editStatus[static_cast<size_t>(column)] = 0;
    return 1;
}

std::int32_t OledbRset::StoreCell(std::int32_t column, Cell cell) {
    Cell* target = WritableCell(column);
    if (!target)
        return 0;
    *target = std::move(cell);
    if (m_editMode != 0)
        m_editStatus[static_cast<size_t>(column)] = 0;
    return 1;
}

std::int32_t OledbRset::SetFieldValueLong(std::int32_t column, std::int32_t value) {
    return SetFieldValue(column, platform::FormatC("%ld", static_cast<long>(value)));
}

std::int32_t OledbRset::SetFieldValue(std::int32_t column, double value) {
    if (GetFieldType(column) == 2) {
        // Into a number column the double goes as it is, never rounded through text.
        Cell cell;
        cell.kind = Cell::Real;
        cell.real = value;
        return StoreCell(column, std::move(cell));
    }
    // For other columns the number goes as text with four decimals, padded to 18 characters: 2.5
    // becomes twelve blanks and 2.5000.
    return SetFieldValue(column, platform::FormatC("%18.4f", value));
}

std::int32_t OledbRset::SetFieldValue(std::int32_t column, const ByteArray& value) {
    std::int32_t t = ColumnDbType(column);
    if (t < 0)
        return 0;
    const Column& c = m_columns[static_cast<size_t>(column)];
    // Long and binary columns take the bytes as they are; the others go through the text path, so
    // a date column still parses them.
    if (c.isLong || t == DBTYPE_BYTES) {
        Cell cell = TextCell(std::string(value.begin(), value.end()));
        if (t == DBTYPE_BYTES)
            cell.kind = Cell::Blob;
        return StoreCell(column, std::move(cell));
    }
    return SetFieldValue(column, std::string(value.begin(), value.end()));
}

// --- changes --------------------------------------------------------------------------------

namespace {

// Whether the statement's rows stand for groups of stored rows: GROUP BY or HAVING, or an
// aggregate (count, sum, avg, total, group_concat, one-argument min or max) in the outer
// query. Quoted texts, names and comments are passed over; subqueries do not count.
bool GroupsRows(const std::string& sql) {
    const std::size_t n = sql.size();
    auto isWord = [](char c) {
        return platform::IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    };
    // Past a quoted text or name, or a comment, from i; i itself when none starts there.
    auto skipQuoted = [&](std::size_t i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            for (; j < n; ++j)
                if (sql[j] == close) {
                    // Square brackets have no doubled form, so the first closing one ends the
                    // name. An unclosed quote runs to the end of the statement.
                    if (close != ']' && j + 1 < n && sql[j + 1] == close)
                        ++j; // a doubled quote stays inside
                    else
                        break;
                }
            return std::min(j + 1, n);
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            return end == std::string::npos ? n : end + 1;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            return end == std::string::npos ? n : end + 2;
        }
        return i;
    };
    int depth = 0;
    std::string previous;
    for (std::size_t i = 0; i < n;) {
        if (const std::size_t past = skipQuoted(i); past != i) {
            i = past;
            continue;
        }
        const char c = sql[i];
        if (c == '(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == ')') {
            depth = std::max(0, depth - 1);
            ++i;
            continue;
        }
        if (!isWord(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && isWord(sql[end]))
            ++end;
        std::string word = sql.substr(i, end - i);
        for (char& ch : word)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        i = end;
        // Words inside parentheses are passed over, which keeps a subquery's GROUP BY from
        // counting. They do not reach `previous` either.
        if (depth != 0)
            continue;
        if ((previous == "GROUP" && word == "BY") || word == "HAVING")
            return true;
        // Blanks may stand between a function and its parenthesis. Without a parenthesis the word
        // is an ordinary name, such as a column called count.
        std::size_t open = i;
        while (open < n &&
               (sql[open] == ' ' || sql[open] == '\t' || sql[open] == '\r' || sql[open] == '\n'))
            ++open;
        if (open < n && sql[open] == '(') {
            if (word == "COUNT" || word == "SUM" || word == "AVG" || word == "TOTAL" ||
                word == "GROUP_CONCAT")
                return true;
            if (word == "MIN" || word == "MAX") {
                // One argument aggregates; more make the scalar function.
                int inner = 0;
                bool comma = false;
                // Looks for a comma directly inside the function's own parentheses. In min(a, b)
                // it stands at level 1, so this is the scalar function; in min(f(a, b)) it stands
                // at level 2 and does not count, so one argument is left and the rows are grouped.
                for (std::size_t j = open; j < n;) {
                    if (const std::size_t past = skipQuoted(j); past != j) {
                        j = past;
                        continue;
                    }
                    if (sql[j] == '(')
                        ++inner;
                    else if (sql[j] == ')' && --inner == 0)
                        break;
                    else if (sql[j] == ',' && inner == 1)
                        comma = true;
                    ++j;
                }
                if (!comma)
                    return true;
            }
        }
        previous = word;
    }
    return false;
}

} // namespace

// Finds the one table the set reads from and a way to name a single row in it: the primary key,
// else a unique index, else SQLite's row id. When none is found the set still takes new rows
// through AddNew, while Edit refuses.
void OledbRset::FindUpdateTarget() {
    // A row of a grouped result stands for many stored rows: changing it through one row's
    // key or row id would change that one only.
    if (GroupsRows(m_text))
        return;
    std::string table;
    for (const Column& c : m_columns) {
        // Computed columns have no base table and do not stand in the way; Update later refuses to
        // change them.
        if (c.baseTable.empty())
            continue;
        if (table.empty())
            table = c.baseTable;
        else if (!EqualsAsciiNoCase(table, c.baseTable))
            return; // more than one table: rows cannot be changed
    }
    if (table.empty())
        return;
    m_table = table;
    m_updatable = true;
    auto columnOf = [&](const std::string& base) -> std::int32_t {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (!m_columns[i].baseColumn.empty() &&
                EqualsAsciiNoCase(m_columns[i].baseColumn, base) &&
                EqualsAsciiNoCase(m_columns[i].baseTable, table))
                return static_cast<std::int32_t>(i);
        return -1;
    };
    std::string t = table;
    std::vector<Row> keys;
    RunCatalog(
        m_db->Connection(),
        [&](SQLHSTMT s) {
            return SQLPrimaryKeys(s, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()),
                                  static_cast<SQLSMALLINT>(t.size()));
        },
        keys);
    std::vector<std::int32_t> cols;
    for (const Row& r : keys) {
        std::int32_t c = columnOf(SrcText(r, SqlPrimaryKeysCol::ColumnName));
        if (c < 0) {
            // Part of a key may match several rows: with a key of (a, b) and only a in the set, a
            // change could hit each row with that a. So a single missing column gives up the whole
            // key. The loop must end right after `keys` is cleared, as it runs over it.
            cols.clear();
            keys.clear();
            break;
        }
        cols.push_back(c);
    }
    if (!cols.empty()) {
        m_keyColumns = cols;
        return;
    }
    // No primary key in the set: a unique index whose columns are all read.
    std::vector<Row> stats;
    RunCatalog(
        m_db->Connection(),
        [&](SQLHSTMT s) {
            return SQLStatistics(s, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()),
                                 static_cast<SQLSMALLINT>(t.size()), SQL_INDEX_UNIQUE, SQL_QUICK);
        },
        stats);
    std::map<std::string, std::vector<std::int32_t>> byIndex;
    std::set<std::string> incomplete;
    for (const Row& r : stats) {
        // SQLStatistics may also return a row about the table itself, which names no index.
        if (SrcInt(r, SqlStatisticsCol::Type) == SQL_TABLE_STAT ||
            SrcInt(r, SqlStatisticsCol::NonUnique) != 0)
            continue;
        std::int32_t c = columnOf(SrcText(r, SqlStatisticsCol::ColumnName));
        if (c < 0)
            incomplete.insert(SrcText(r, SqlStatisticsCol::IndexName));
        else
            byIndex[SrcText(r, SqlStatisticsCol::IndexName)].push_back(c);
    }
    // An index with any column outside the set is passed over for the same reason as a partial
    // key. Of the usable ones the first by name is taken.
    for (const auto& [name, indexCols] : byIndex)
        if (!incomplete.count(name)) {
            m_keyColumns = indexCols;
            return;
        }
    if (m_db->DriverFamily() == "sqlite")
        ReadWithRowId();
}

namespace {

// "SELECT [ALL] rest" -> "SELECT <name>, rest"; empty when the text is no such statement
// (DISTINCT would then keep every row apart).
std::string WithLeadingColumn(const std::string& sql, const std::string& name) {
    // `word` moves the position only when the keyword is there and a blank or the end of the text
    // follows. SELECT a FROM t becomes SELECT _rowid_, a FROM t, while SELECT* is not recognised
    // and leaves the rows unchangeable.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto word = [&](size_t& pos, const char* w) {
        size_t n = std::strlen(w);
        if (sql.size() < pos + n || !EqualsAsciiNoCase(std::string_view(sql).substr(pos, n), w) ||
            (pos + n < sql.size() && !isBlank(sql[pos + n])))
            return false;
        pos += n;
        while (pos < sql.size() && isBlank(sql[pos]))
            ++pos;
        return true;
    };
    size_t pos = 0;
    while (pos < sql.size() && isBlank(sql[pos]))
        ++pos;
    if (!word(pos, "SELECT"))
        return {};
    size_t after = pos;
    if (word(after, "DISTINCT"))
        return {};
    word(pos, "ALL");
    return "SELECT " + name + ", " + sql.substr(pos);
}

} // namespace

// Runs the statement again with SQLite's row id as an extra first column. The first statement is
// replaced only when the second has run and has exactly one column more, so after any failure the
// set can still be read.
void OledbRset::ReadWithRowId() {
    // Any of the three names of SQLite's row id that no column of the table takes.
    std::string t = m_table;
    std::vector<Row> columns;
    if (!RunCatalog(
            m_db->Connection(),
            [&](SQLHSTMT s) {
                return SQLColumns(s, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()),
                                  static_cast<SQLSMALLINT>(t.size()), nullptr, 0);
            },
            columns))
        return;
    std::string name;
    // A table's own column hides a row id name that it shares. With a column called rowid, for
    // example, that name would give the column's values, which need not be unique.
    for (const char* candidate : {"_rowid_", "rowid", "oid"}) {
        bool taken = false;
        for (const Row& r : columns)
            taken = taken || EqualsAsciiNoCase(SrcText(r, SqlColumnsCol::Name), candidate);
        if (!taken) {
            name = candidate;
            break;
        }
    }
    if (name.empty())
        return;
    std::string sql = WithLeadingColumn(m_text, name);
    if (sql.empty())
        return;
    OdbcStatement stmt(m_db->Connection());
    SQLSMALLINT n = 0;
    if (!stmt ||
        !OdbcOk(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                              static_cast<SQLINTEGER>(sql.size()))) ||
        !OdbcOk(SQLNumResultCols(stmt.get(), &n)) || static_cast<size_t>(n) != m_columns.size() + 1)
        return; // a view, or a text the row id does not fit: rows stay unchangeable
    m_stmt = std::move(stmt);
    m_rowIdName = name;
}

// Starts a new row with blank cells. It does not ask whether the set can be changed; Update
// answers that with 0.
std::int32_t OledbRset::AddNew() {
    if (!m_open)
        return 0;
    m_edit.assign(m_columns.size(), Cell{});
    m_editStatus.assign(m_columns.size(), 3);
    m_editMode = 1;
    return 1;
}

// Needs a current row and a way to find it again in the table. The edit buffer starts from the
// values now shown, but no column counts as written yet.
std::int32_t OledbRset::Edit() {
    if (!m_open || !m_updatable || (m_keyColumns.empty() && m_rowIdName.empty()) || m_eof)
        return 0;
    m_edit = m_rowBuffer ? *m_rowBuffer : m_rows[m_pos];
    m_editStatus.assign(m_columns.size(), 15);
    m_editMode = 2;
    return 1;
}

namespace {

// Parameter values that must outlive SQLExecute.
struct Params {
    std::vector<SQLLEN> indicators;
    std::vector<SQL_TIMESTAMP_STRUCT> stamps;
    // ODBC keeps the addresses of these elements until the statement runs. Reserving room for all
    // parameters first keeps push_back from moving them, so `n` must be at least the number of
    // cells bound.
    explicit Params(size_t n) {
        indicators.reserve(n);
        stamps.reserve(n);
    }
};

// Binds by address: the cell's own value or bytes are read when the statement is executed, so the
// cell has to stay unchanged in place until then. The cell's kind sets the parameter type; the
// column's type is used only for a null, which has no type of its own.
bool BindCell(SQLHSTMT stmt, SQLUSMALLINT n, const Cell& cell, SQLSMALLINT sqlType, bool isLong,
              Params& p) {
    p.indicators.push_back(0);
    SQLLEN* ind = &p.indicators.back();
    SQLRETURN rc = SQL_ERROR;
    switch (cell.kind) {
    case Cell::Null:
        *ind = SQL_NULL_DATA;
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType ? sqlType : SQL_VARCHAR,
                              1, 0, nullptr, 0, ind);
        break;
    case Cell::Int:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                              const_cast<std::int64_t*>(&cell.integer), 0, ind);
        break;
    case Cell::Real:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                              const_cast<double*>(&cell.real), 0, ind);
        break;
    case Cell::Text:
        *ind = static_cast<SQLLEN>(cell.bytes.size());
        // An empty text still declares a size of 1, since drivers may refuse a character parameter
        // of size 0; the indicator carries the true length.
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR,
                              isLong ? SQL_LONGVARCHAR : SQL_VARCHAR,
                              std::max<SQLULEN>(cell.bytes.size(), 1), 0,
                              const_cast<char*>(cell.bytes.data()), *ind, ind);
        break;
    case Cell::Blob:
        *ind = static_cast<SQLLEN>(cell.bytes.size());
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                              std::max<SQLULEN>(cell.bytes.size(), 1), 0,
                              const_cast<char*>(cell.bytes.data()), *ind, ind);
        break;
    case Cell::Date: {
        platform::OleDate d(cell.real);
        SQL_TIMESTAMP_STRUCT ts{};
        ts.year = static_cast<SQLSMALLINT>(d.GetYear());
        ts.month = static_cast<SQLUSMALLINT>(d.GetMonth());
        ts.day = static_cast<SQLUSMALLINT>(d.GetDay());
        ts.hour = static_cast<SQLUSMALLINT>(d.GetHour());
        ts.minute = static_cast<SQLUSMALLINT>(d.GetMinute());
        ts.second = static_cast<SQLUSMALLINT>(d.GetSecond());
        p.stamps.push_back(ts);
        // The size 19 is the length of yyyy-mm-dd hh:mm:ss: 10 for the date, a blank and 8 for the
        // time. Fractions of a second are not sent.
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP,
                              19, 0, &p.stamps.back(), sizeof(SQL_TIMESTAMP_STRUCT), ind);
        break;
    }
    }
    return OdbcOk(rc);
}

} // namespace

// Stores the edit in progress. A changed row sends only the written columns; a new row sends every
// column that has a base column, written or not.
std::int32_t OledbRset::Update() {
    if (!m_open || m_editMode == 0)
        return 0;
    const std::int32_t mode = m_editMode;
    // The edit ends here whatever follows. After a failure the caller has to start over with
    // AddNew or Edit, and write the values again.
    m_editMode = 0;
    if (!m_updatable || m_table.empty() || !m_db || !m_db->IsOpen())
        return 0;
    if (mode == 2 && m_eof)
        return 0;                     // moved off every row since Edit: no row to change
    std::vector<std::int32_t> values; // columns sent as values
    std::string sql;
    if (mode == 2) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_editStatus[i] == 0) {
                if (m_columns[i].baseColumn.empty())
                    return 0; // a computed column cannot be stored
                values.push_back(static_cast<std::int32_t>(i));
            }
        if (values.empty())
            return 1; // nothing written, nothing to change
        sql = "UPDATE " + m_db->QuoteIdentifier(m_table) + " SET ";
        for (size_t k = 0; k < values.size(); ++k)
            sql += (k ? ", " : "") +
                   m_db->QuoteIdentifier(m_columns[static_cast<size_t>(values[k])].baseColumn) +
                   " = ?";
        // The marks must stand in the order of the binding below: new values, then the row id,
        // then the key. Only one of the last two occurs, because the row id is looked for only
        // when no key was found.
        sql += " WHERE ";
        if (!m_rowIdName.empty())
            sql += m_rowIdName + " = ?";
        for (size_t k = 0; k < m_keyColumns.size(); ++k)
            sql +=
                (k ? " AND " : "") +
                m_db->QuoteIdentifier(m_columns[static_cast<size_t>(m_keyColumns[k])].baseColumn) +
                " = ?";
    } else {
        std::string names, marks;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].baseColumn.empty())
                continue;
            values.push_back(static_cast<std::int32_t>(i));
            names += (names.empty() ? "" : ", ") + m_db->QuoteIdentifier(m_columns[i].baseColumn);
            marks += marks.empty() ? "?" : ", ?";
        }
        if (values.empty())
            return 0;
        sql = "INSERT INTO " + m_db->QuoteIdentifier(m_table) + " (" + names + ") VALUES (" +
              marks + ")";
    }

    SQLHDBC dbc = m_db->Connection();
    OdbcStatement stmt(dbc);
    if (!stmt || !OdbcOk(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                    static_cast<SQLINTEGER>(sql.size())))) {
        if (stmt)
            m_db->TakeError(SQL_HANDLE_STMT, stmt.get());
        return 0;
    }
    // Room for every value and key column and one row id. Two written columns and a key of two use
    // four of the five places.
    Params params(values.size() + m_keyColumns.size() + 1);
    SQLUSMALLINT n = 1;
    for (std::int32_t c : values) {
        const Column& col = m_columns[static_cast<size_t>(c)];
        if (!BindCell(stmt.get(), n++, m_edit[static_cast<size_t>(c)], col.sqlType, col.isLong,
                      params))
            return 0;
    }
    if (mode == 2 && !m_rowIdName.empty() &&
        !BindCell(stmt.get(), n++, IntCell(m_rowIds[m_pos]), SQL_BIGINT, false, params))
        return 0;
    if (mode == 2) {
        // The key comes from the fetched row, not the edit buffer, so a change to the key column
        // itself still finds the stored row.
        const Row& original = m_rows[m_pos];
        for (std::int32_t c : m_keyColumns) {
            const Column& col = m_columns[static_cast<size_t>(c)];
            const Cell& key = original[static_cast<size_t>(c)];
            // In SQL a comparison with NULL is never true, so a unique index column that is null
            // cannot find the row.
            if (key.kind == Cell::Null)
                return 0;
            if (!BindCell(stmt.get(), n++, key, col.sqlType, col.isLong, params))
                return 0;
        }
    }
    // One row must change, or nothing does.
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                      0);
    SQLRETURN rc = SQLExecute(stmt.get());
    SQLLEN changed = 0;
    // A count of 0 means the row is gone or its key was changed elsewhere, and more than 1 means
    // the key was not unique. Both are rolled back and answer 0 without an error text from here.
    bool ok = OdbcOk(rc) && OdbcOk(SQLRowCount(stmt.get(), &changed)) && changed == 1;
    if (!OdbcOk(rc) && rc != SQL_NO_DATA)
        m_db->TakeError(SQL_HANDLE_STMT, stmt.get());
    stmt.Reset();
    SQLEndTran(SQL_HANDLE_DBC, dbc, ok ? SQL_COMMIT : SQL_ROLLBACK);
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!ok)
        return 0;
    if (mode == 2) {
        // Brings the held row in line with what was stored, key columns included, so that the next
        // Edit of this row looks for the new key.
        Row& row = m_rows[m_pos];
        for (std::int32_t c : values)
            row[static_cast<size_t>(c)] = m_edit[static_cast<size_t>(c)];
        m_rowBuffer.reset();
    } else {
        // The new row goes into the row buffer only. It does not join m_rows, so the record count
        // stays the same and the next move drops it from view.
        m_rowBuffer = m_edit;
        ReadInsertedRow();
    }
    m_longRead.assign(m_columns.size(), false);
    return 1;
}

void OledbRset::ReadInsertedRow() {
    // SQLite tells the row just inserted by its rowid; the row buffer then shows what the
    // database stored (the key it chose, defaults).
    if (m_db->DriverFamily() != "sqlite")
        return;
    std::string sql, columns;
    std::vector<std::int32_t> read;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].baseColumn.empty())
            continue;
        columns += (columns.empty() ? "" : ", ") + m_db->QuoteIdentifier(m_columns[i].baseColumn);
        read.push_back(static_cast<std::int32_t>(i));
    }
    // last_insert_rowid() belongs to the connection, so this has to run on the same one and before
    // any other insert there.
    sql = "SELECT " + columns + " FROM " + m_db->QuoteIdentifier(m_table) +
          " WHERE rowid = last_insert_rowid()";
    OdbcStatement stmt(m_db->Connection());
    if (!stmt ||
        !OdbcOk(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                              static_cast<SQLINTEGER>(sql.size()))) ||
        !OdbcOk(SQLFetch(stmt.get())))
        return;
    // Works on a copy, so that a read failing halfway leaves the buffer with the values the caller
    // wrote instead of a mixture.
    Row row = *m_rowBuffer;
    for (size_t k = 0; k < read.size(); ++k) {
        const size_t c = static_cast<size_t>(read[k]);
        if (!ReadCell(stmt.get(), static_cast<SQLUSMALLINT>(k + 1), m_columns[c].sqlType, row[c],
                      m_reading))
            return;
    }
    m_rowBuffer = std::move(row);
}

// --- bookmarks and search -------------------------------------------------------------------

std::int32_t OledbRset::GetBookmark(platform::Variant& out) const {
    if (!m_open || m_eof)
        return 0;
    // The bookmark is the row's position as four bytes, lowest first: row 300 gives 44, 1, 0, 0,
    // as 1 * 256 + 44 = 300. It holds for this result only.
    std::uint32_t index = static_cast<std::uint32_t>(m_pos);
    platform::Variant::Bytes bytes = {
        static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
        static_cast<std::uint8_t>(index >> 16), static_cast<std::uint8_t>(index >> 24)};
    out = platform::Variant(std::move(bytes));
    return 1;
}

std::int32_t OledbRset::SetBookmark(const platform::Variant& bookmark) {
    if (!m_open || !bookmark.IsBytes())
        return 0;
    const auto& b = bookmark.ByteArray();
    if (b.size() != 4)
        return 0;
    // The highest byte is widened before the shift, as it could otherwise reach the sign bit of an
    // int. A position past the end is accepted and leaves the set at its end.
    std::uint32_t index =
        b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    EnterRow(index);
    return 1;
}

bool OledbRset::Matches(const Cell& cell, std::int32_t column) const {
    // A null meets no condition, not even the negative ones such as not equal or does not contain.
    if (cell.kind == Cell::Null)
        return false;
    const std::int32_t op = m_searchOp & 0xFF;
    const bool foldCase = !(m_searchOp & OpCaseSensitive);
    std::string text;
    TextOf(column, cell, text);
    auto folded = [foldCase](const std::string& s) { return foldCase ? AsciiUpper(s) : s; };
    if (op == OpBeginsWith || op == OpNotBeginsWith || op == OpContains || op == OpNotContains) {
        std::string a = folded(text), b = folded(m_searchValue);
        // A text shorter than the search value compares unequal here, so it does not begin with
        // it. An empty search value is found in every text.
        bool hit = (op == OpBeginsWith || op == OpNotBeginsWith) ? a.compare(0, b.size(), b) == 0
                                                                 : a.find(b) != std::string::npos;
        return (op == OpBeginsWith || op == OpContains) ? hit : !hit;
    }
    int cmp = 0;
    switch (ValueKind(m_columns[static_cast<size_t>(column)].dbType)) {
    // Numbers compare as numbers, so 10 comes after 9, where a comparison of the texts would put
    // it before.
    case 2: {
        double a = cell.kind == Cell::Real  ? cell.real
                   : cell.kind == Cell::Int ? static_cast<double>(cell.integer)
                                            : platform::ReadNumber(text);
        double b = platform::ReadNumber(m_searchValue);
        cmp = a < b ? -1 : a > b ? 1 : 0;
        break;
    }
    case 12: {
        auto b = ParseDateText(m_searchValue);
        // A search value that is no date, or a cell that holds none, never matches, again even for
        // not equal.
        if (!b || cell.kind != Cell::Date)
            return false;
        platform::OleDate x(cell.real), y(*b);
        cmp = x < y ? -1 : y < x ? 1 : 0;
        break;
    }
    default: {
        int c = folded(text).compare(folded(m_searchValue));
        cmp = c < 0 ? -1 : c > 0 ? 1 : 0;
        break;
    }
    }
    switch (op) {
    case OpLess:
        return cmp < 0;
    case OpLessEqual:
        return cmp <= 0;
    case OpEqual:
        return cmp == 0;
    case OpGreaterEqual:
        return cmp >= 0;
    case OpGreater:
        return cmp > 0;
    case OpNotEqual:
        return cmp != 0;
    default:
        return false;
    }
}

// Walks from row `from` and reads further rows only as needed. It compares the fetched rows, so
// values that exist only in the row buffer are not found. A miss leaves the set at its end and
// closes the search, and FindNext then answers 0 until the next FindFirst.
std::int32_t OledbRset::Search(std::size_t from) {
    for (std::size_t i = from; FetchUpTo(i); ++i) {
        if (Matches(m_rows[i][static_cast<size_t>(m_searchColumn)], m_searchColumn)) {
            EnterRow(i);
            m_lastFound = i;
            return 1;
        }
    }
    m_searchActive = false;
    EnterRow(static_cast<std::size_t>(-1));
    return 0;
}

// A criterion that does not parse, or names an unknown column, answers 0 before anything changes:
// the position, an edit in progress and an earlier search all stay.
std::int32_t OledbRset::FindFirst(const std::string& text) {
    if (!m_open)
        return 0;
    Criterion criterion;
    if (!ParseCriterion(text, criterion))
        return 0;
    std::int32_t column = ColumnIndex(criterion.column.c_str());
    if (column < 0)
        return 0;
    m_editMode = 0; // a search ends an add or edit in progress
    m_searchColumn = column;
    m_searchOp = criterion.op;
    m_searchValue = criterion.value;
    m_searchActive = true;
    return Search(0);
}

// The text is not looked at; the criterion of the last FindFirst counts. The search goes on after
// the last hit, wherever the set has been moved to since.
std::int32_t OledbRset::FindNext(const std::string&) {
    if (!m_open || !m_searchActive)
        return 0;
    m_editMode = 0;
    return Search(m_lastFound + 1);
}

std::int32_t DRset::GetDbTypeStr(std::string& text) const {
    // Only DDb can name its type, so a set on no database or on a plain OledbDb answers 0.
    DDb* db = dynamic_cast<DDb*>(Database());
    return db ? db->GetDbTypeStr(text) : 0;
}

} // namespace sorbix
