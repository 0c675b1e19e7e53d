#pragma once

// The record set behind a record-set handle: a SQL result or a catalog ("schema") rowset
// read into a client-side row cache in blocks of 100 rows, so that counts, positions,
// bookmarks and searches work on any driver. Values convert through text; rows change by
// parameterised INSERT and UPDATE statements on the one table the set reads.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dbdriver/DriverHandleRegistry.h"
#include "dbdriver/DriverProcs.h"
#include "dbdriver/Odbc.h"
#include "dbdriver/TextForms.h"

namespace sorbix {

class OledbDb;

class OledbRset : public DriverObject {
public:
    OledbRset() = default;
    ~OledbRset() override;
    OledbRset(const OledbRset&) = delete;
    OledbRset& operator=(const OledbRset&) = delete;

    std::int32_t Open(OledbDb* db, const std::string& text, std::int32_t updatable);
    // A catalog rowset asked for directly, the values never pasted into a text.
    std::int32_t OpenSchema(OledbDb* db, const SchemaRequest& request);
    std::int32_t Close();
    std::int32_t IsOpen() const { return m_open ? 1 : 0; }
    std::int32_t Requery(std::int32_t ignored);

    std::int32_t MoveNext();
    std::int32_t MoveFirst();
    std::int32_t MoveLast() const { return m_open ? 1 : 0; }
    std::int32_t IsEOF() const { return m_eof ? 1 : 0; }

    std::int32_t GetFieldCount() const;
    std::int32_t GetFieldName(std::int32_t index, std::string& name) const;
    std::int32_t GetFieldType(std::int32_t index) const;
    // The OLE DB type code of a column, -1 when there is none.
    std::int32_t ColumnDbType(std::int32_t index) const;
    std::int32_t GetRecordCount();
    std::int32_t GetAbsolutePosition() const;
    std::int32_t SetAbsolutePosition(std::int32_t n);

    std::int32_t GetFieldValue(std::int32_t column, std::string& value);
    std::int32_t GetFieldValue(std::int32_t column, std::int32_t& value);
    std::int32_t GetFieldValue(std::int32_t column, double& value);
    std::int32_t GetFieldValue(std::int32_t column, ByteArray& value);
    std::int32_t SetFieldValue(std::int32_t column, const std::string& value);
    std::int32_t SetFieldValueLong(std::int32_t column, std::int32_t value);
    std::int32_t SetFieldValue(std::int32_t column, double value);
    std::int32_t SetFieldValue(std::int32_t column, const ByteArray& value);
    // Upper-cased, through the alias map, then the name map; -1 when absent.
    std::int32_t ColumnIndex(const char* name) const;

    std::int32_t AddNew();
    std::int32_t Edit();
    std::int32_t Update();

    std::int32_t GetBookmark(platform::Variant& out) const;
    std::int32_t SetBookmark(const platform::Variant& bookmark);
    std::int32_t FindFirst(const std::string& criterion);
    std::int32_t FindNext(const std::string& criterion);

    OledbDb* Database() const { return m_db; }
    // The database goes away: close and forget it.
    void DropDatabase();
    // Upper-case requested name -> the name the rowset delivers (filled by schema readers).
    std::map<std::string, std::string> aliases;

protected:
    struct Column {
        std::string name;
        std::int16_t sqlType = 0;
        std::int32_t dbType = 0;
        bool isLong = false;
        std::string baseTable;
        std::string baseColumn;
    };

    void AttachTo(OledbDb* db);
    bool FetchUpTo(std::size_t index); // true when row `index` is in the cache
    void FetchAll() { FetchUpTo(static_cast<std::size_t>(-1)); }
    void EnterRow(std::size_t index); // the current row becomes `index` (end when absent)
    const Cell* CurrentCell(std::int32_t column);
    Cell* WritableCell(std::int32_t column);
    // Puts a whole value into WritableCell(column) and marks it written; 0 when there is none.
    std::int32_t StoreCell(std::int32_t column, Cell cell);
    bool TextOf(std::int32_t column, const Cell& cell, std::string& text) const;
    std::string TextOf(std::int32_t column, const Cell& cell) const;
    bool StoreText(std::int32_t column, Cell& target, const std::string& text) const;
    void FindUpdateTarget();
    void ReadWithRowId();
    void ReadInsertedRow();
    bool Matches(const Cell& cell, std::int32_t column) const;
    std::int32_t Search(std::size_t from);

    OledbDb* m_db = nullptr;
    bool m_open = false;
    Reading m_reading = Reading::ByType;
    OdbcStatement m_stmt; // held while rows remain to fetch
    bool m_complete = true;
    std::vector<Column> m_columns;
    std::map<std::string, std::int32_t> m_nameMap;
    std::vector<Row> m_rows;
    std::size_t m_pos = 0;
    bool m_eof = true;
    std::optional<Row> m_rowBuffer; // written outside an edit, or the row just inserted
    std::vector<bool> m_longRead;   // long values already read in this row visit

    Row m_edit;
    std::vector<std::uint8_t> m_editStatus; // 0 written, 3 null, 15 ignore
    std::int32_t m_editMode = 0;

    bool m_updatable = false;
    std::string m_table;
    std::vector<std::int32_t> m_keyColumns;
    // Without a key, on SQLite: the row id's name, read as a first column beside each row.
    std::string m_rowIdName;
    std::vector<std::int64_t> m_rowIds; // m_rowIds[i] is m_rows[i]'s

    bool m_searchActive = false;
    std::int32_t m_searchColumn = -1;
    std::int32_t m_searchOp = OpIgnore;
    std::string m_searchValue;
    std::size_t m_lastFound = 0;

    std::string m_text;
    std::int32_t m_storedUpdatable = 0;
};

class DRset final : public OledbRset {
public:
    // The answer of the database the set was last opened on; 0 when it never was.
    std::int32_t GetDbTypeStr(std::string& text) const;
};

} // namespace sorbix
