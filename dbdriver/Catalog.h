#pragma once

// The catalog rowsets: their result columns, and how each is built from the ODBC catalog
// functions, filtered afterwards by the restrictions of the request.

#include <sql.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dbdriver/Odbc.h"
#include "dbdriver/TextForms.h"

namespace sorbix {

class OledbDb;

struct OutColumn {
    const char* name;
    std::int32_t dbType;
};

struct SchemaDef {
    const char* name;
    std::int32_t ownerRestriction;
    std::vector<OutColumn> columns;
    std::vector<const char*> restrictionColumns; // restriction n filters this column
};

// Every catalog rowset a request may name, in a fixed order (SchemaRequest::schema indexes it).
const std::vector<SchemaDef>& Schemas();
// The index of an upper-case schema name, -1 when unknown.
std::int32_t FindSchema(std::string_view name);
// The restriction number that carries the owner, -1 when the schema has none.
std::int32_t SchemaOwnerRestriction(std::int32_t schema);

// The rows of the request's rowset, in its result columns; false when no catalog function
// gives them or the driver fails.
bool BuildCatalogRows(OledbDb& db, const SchemaRequest& request, std::vector<Row>& rows);

// A table's primary key and unique indexes, with the names the rowsets give them: the
// engine's, else "PK_<table>" for the key; the index over exactly the key's columns is it.
struct TableKeyRows {
    std::string pkName;
    std::vector<std::string> pkColumns;                           // in key order
    std::vector<Row> pkRows;                                      // SQLPrimaryKeys
    std::vector<Row> stats;                                       // SQLStatistics, index rows only
    std::map<std::string, std::vector<std::string>> indexColumns; // by index name, in order
    std::string pkIndex;                                          // the key's own index
};

// What one fetch has asked of the catalog already, by catalog, schema and upper-case table.
struct CatalogCache {
    std::map<std::string, TableKeyRows> keys;
    std::vector<Row> sqliteTables; // name and CREATE text of every SQLite table
    bool sqliteTablesRead = false;
    std::map<std::string, std::vector<Row>> sqliteColumns; // SQLColumns rows by upper-case table
    bool sqliteColumnsRead = false;
    std::map<std::string, std::string> indexDefinitions; // by table "\x01" index
    bool indexDefinitionsRead = false;
};

// The check clauses of a CREATE TABLE text in order: the constraint's name (empty when it has
// none) and the clause inside its parentheses.
std::vector<std::pair<std::string, std::string>> CheckClausesOf(std::string_view createText);
// The query of a CREATE VIEW text: what follows its first AS.
std::string ViewQueryOf(std::string_view createText);

// COLUMN_FLAGS bits of the COLUMNS rowset (the OLE DB column flags).
enum ColumnFlag : std::int64_t {
    ColumnIsFixedLength = 0x10,
    ColumnIsNullable = 0x20,
    ColumnMayBeNull = 0x40,
    ColumnIsLong = 0x80,
};

// Result columns of the ODBC catalog functions, 1-based as SQLGetData counts them.
struct SqlTablesCol {
    enum : size_t { Catalog = 1, Schema, Name, Type, Remarks };
};
struct SqlColumnsCol {
    enum : size_t {
        TableCatalog = 1,
        TableSchema,
        TableName,
        Name,
        DataType,
        TypeName,
        ColumnSize,
        BufferLength,
        DecimalDigits,
        Radix,
        Nullable,
        Remarks,
        Default,
        SqlDataType,
        DatetimeSub,
        CharOctetLength,
        Ordinal,
        IsNullable
    };
};
struct SqlPrimaryKeysCol {
    enum : size_t { TableCatalog = 1, TableSchema, TableName, ColumnName, KeySeq, KeyName };
};
struct SqlStatisticsCol {
    enum : size_t {
        TableCatalog = 1,
        TableSchema,
        TableName,
        NonUnique,
        IndexQualifier,
        IndexName,
        Type,
        Ordinal,
        ColumnName,
        AscOrDesc,
        Cardinality,
        Pages,
        FilterCondition
    };
};
struct SqlForeignKeysCol {
    enum : size_t {
        PkCatalog = 1,
        PkSchema,
        PkTable,
        PkColumn,
        FkCatalog,
        FkSchema,
        FkTable,
        FkColumn,
        KeySeq,
        UpdateRule,
        DeleteRule,
        FkName,
        PkName,
        Deferrability
    };
};
struct SqlProceduresCol {
    enum : size_t {
        Catalog = 1,
        Schema,
        Name,
        InputParams,
        OutputParams,
        ResultSets,
        Remarks,
        Type
    };
};
struct SqlTablePrivilegesCol {
    enum : size_t { Catalog = 1, Schema, Table, Grantor, Grantee, Privilege, IsGrantable };
};
struct SqlTypeInfoCol {
    enum : size_t {
        TypeName = 1,
        DataType,
        ColumnSize,
        LiteralPrefix,
        LiteralSuffix,
        CreateParams,
        Nullable,
        CaseSensitive,
        Searchable,
        Unsigned,
        FixedPrecScale,
        AutoUnique,
        LocalTypeName,
        MinimumScale,
        MaximumScale
    };
};

// Runs a catalog call and reads every row with the driver's own column types.
bool RunCatalog(SQLHDBC dbc, const std::function<SQLRETURN(SQLHSTMT)>& call,
                std::vector<Row>& rows);

// A statement whose values travel as bound text parameters, never in its text; every row read.
bool RunBoundQuery(SQLHDBC dbc, const std::string& sql, std::vector<std::string> params,
                   std::vector<Row>& rows);
// The engine's name as SQLGetInfo gives it; empty when it does not answer.
std::string DbmsNameOf(SQLHDBC dbc);

// A source row's value (1-based), null when missing; its text (numbers written out) and its
// integer (texts read as numbers).
const Cell& Src(const Row& r, size_t col);
std::string SrcText(const Row& r, size_t col);
std::int64_t SrcInt(const Row& r, size_t col);

} // namespace sorbix
