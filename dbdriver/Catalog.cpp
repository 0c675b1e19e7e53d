#include "dbdriver/Catalog.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <map>

#include "dbdriver/OledbDb.h"
#include "platform/core/Invariant.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {

using platform::AsciiUpper;
using platform::EqualsAsciiNoCase;

const std::vector<SchemaDef>& Schemas() {
    using V = std::vector<OutColumn>;
    const std::int32_t S = DBTYPE_WSTR, I = DBTYPE_I4, B = DBTYPE_BOOL, I2 = DBTYPE_I2;
    static const std::vector<SchemaDef> defs = {
        {"ASSERTIONS", 1, {}, {}},
        {"CATALOGS", -1, V{{"CATALOG_NAME", S}, {"DESCRIPTION", S}}, {"CATALOG_NAME"}},
        {"CHARACTER_SETS", 1, {}, {}},
        {"CHECK_CONSTRAINTS", 1, {}, {}},
        {"COLLATIONS", 1, {}, {}},
        {"COLUMN_DOMAIN_USAGE", 1, {}, {}},
        {"COLUMN_PRIVILEGES", 1, {}, {}},
        {"COLUMNS",
         1,
         V{{"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"COLUMN_NAME", S},
           {"COLUMN_GUID", S},
           {"COLUMN_PROPID", I},
           {"ORDINAL_POSITION", I},
           {"COLUMN_HASDEFAULT", B},
           {"COLUMN_DEFAULT", S},
           {"COLUMN_FLAGS", I},
           {"IS_NULLABLE", B},
           {"DATA_TYPE", I2},
           {"TYPE_GUID", S},
           {"CHARACTER_MAXIMUM_LENGTH", I},
           {"CHARACTER_OCTET_LENGTH", I},
           {"NUMERIC_PRECISION", I},
           {"NUMERIC_SCALE", I2},
           {"DATETIME_PRECISION", I},
           {"DESCRIPTION", S}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME"}},
        {"CONSTRAINT_COLUMN_USAGE", 1, {}, {}},
        {"CONSTRAINT_TABLE_USAGE", 1, {}, {}},
        {"FOREIGN_KEYS",
         1,
         V{{"PK_TABLE_CATALOG", S},
           {"PK_TABLE_SCHEMA", S},
           {"PK_TABLE_NAME", S},
           {"PK_COLUMN_NAME", S},
           {"PK_COLUMN_GUID", S},
           {"PK_COLUMN_PROPID", I},
           {"FK_TABLE_CATALOG", S},
           {"FK_TABLE_SCHEMA", S},
           {"FK_TABLE_NAME", S},
           {"FK_COLUMN_NAME", S},
           {"FK_COLUMN_GUID", S},
           {"FK_COLUMN_PROPID", I},
           {"ORDINAL", I},
           {"UPDATE_RULE", S},
           {"DELETE_RULE", S},
           {"PK_NAME", S},
           {"FK_NAME", S},
           {"DEFERRABILITY", I2}},
         {"PK_TABLE_CATALOG", "PK_TABLE_SCHEMA", "PK_TABLE_NAME", "FK_TABLE_CATALOG",
          "FK_TABLE_SCHEMA", "FK_TABLE_NAME"}},
        {"INDEXES",
         1,
         V{{"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"INDEX_CATALOG", S},
           {"INDEX_SCHEMA", S},
           {"INDEX_NAME", S},
           {"PRIMARY_KEY", B},
           {"UNIQUE", B},
           {"CLUSTERED", B},
           {"TYPE", I2},
           {"ORDINAL_POSITION", I},
           {"COLUMN_NAME", S},
           {"COLLATION", I2},
           {"CARDINALITY", I},
           {"PAGES", I},
           {"FILTER_CONDITION", S}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "INDEX_NAME", "TYPE", "TABLE_NAME"}},
        {"KEY_COLUMN_USAGE", 1, {}, {}},
        {"PRIMARY_KEYS",
         1,
         V{{"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"COLUMN_NAME", S},
           {"COLUMN_GUID", S},
           {"COLUMN_PROPID", I},
           {"ORDINAL", I},
           {"PK_NAME", S}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"}},
        {"PROCEDURE_COLUMNS", 1, {}, {}},
        {"PROCEDURE_PARAMETERS", 1, {}, {}},
        {"PROCEDURES",
         1,
         V{{"PROCEDURE_CATALOG", S},
           {"PROCEDURE_SCHEMA", S},
           {"PROCEDURE_NAME", S},
           {"PROCEDURE_TYPE", I2},
           {"PROCEDURE_DEFINITION", S},
           {"DESCRIPTION", S}},
         {"PROCEDURE_CATALOG", "PROCEDURE_SCHEMA", "PROCEDURE_NAME", "PROCEDURE_TYPE"}},
        {"PROVIDER_TYPES",
         -1,
         V{{"TYPE_NAME", S},
           {"DATA_TYPE", I2},
           {"COLUMN_SIZE", I},
           {"LITERAL_PREFIX", S},
           {"LITERAL_SUFFIX", S},
           {"CREATE_PARAMS", S},
           {"IS_NULLABLE", B},
           {"CASE_SENSITIVE", B},
           {"SEARCHABLE", I},
           {"UNSIGNED_ATTRIBUTE", B},
           {"FIXED_PREC_SCALE", B},
           {"AUTO_UNIQUE_VALUE", B},
           {"LOCAL_TYPE_NAME", S},
           {"MINIMUM_SCALE", I2},
           {"MAXIMUM_SCALE", I2},
           {"IS_LONG", B},
           {"BEST_MATCH", B},
           {"IS_FIXEDLENGTH", B}},
         {"DATA_TYPE", "BEST_MATCH"}},
        {"REFERENTIAL_CONSTRAINTS", 1, {}, {}},
        {"SCHEMATA",
         1,
         V{{"CATALOG_NAME", S}, {"SCHEMA_NAME", S}, {"SCHEMA_OWNER", S}},
         {"CATALOG_NAME", "SCHEMA_NAME", "SCHEMA_OWNER"}},
        {"SQL_LANGUAGES", -1, {}, {}},
        {"STATISTICS", 1, {}, {}},
        {"TABLE_CONSTRAINTS", 1, {}, {}},
        {"TABLE_PRIVILEGES",
         1,
         V{{"GRANTOR", S},
           {"GRANTEE", S},
           {"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"PRIVILEGE_TYPE", S},
           {"IS_GRANTABLE", B}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "GRANTOR", "GRANTEE"}},
        {"TABLES",
         1,
         V{{"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"TABLE_TYPE", S},
           {"TABLE_GUID", S},
           {"DESCRIPTION", S}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}},
        {"TABLES_INFO", 1, {}, {}},
        {"TRANSLATIONS", 1, {}, {}},
        {"USAGE_PRIVILEGES", 1, {}, {}},
        {"VIEW_COLUMN_USAGE", 1, {}, {}},
        {"VIEWS",
         1,
         V{{"TABLE_CATALOG", S},
           {"TABLE_SCHEMA", S},
           {"TABLE_NAME", S},
           {"VIEW_DEFINITION", S},
           {"DESCRIPTION", S}},
         {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"}},
        {"VIEW_TABLE_USAGE", 1, {}, {}},
    };
    return defs;
}

std::int32_t FindSchema(std::string_view name) {
    const auto& defs = Schemas();
    for (size_t i = 0; i < defs.size(); ++i)
        if (name == defs[i].name)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t SchemaOwnerRestriction(std::int32_t schema) {
    const auto& defs = Schemas();
    return schema >= 0 && static_cast<size_t>(schema) < defs.size()
               ? defs[static_cast<size_t>(schema)].ownerRestriction
               : -1;
}

bool RunCatalog(SQLHDBC dbc, const std::function<SQLRETURN(SQLHSTMT)>& call,
                std::vector<Row>& rows) {
    OdbcStatement stmt(dbc);
    if (!stmt || !OdbcOk(call(stmt.get())))
        return false;
    SQLSMALLINT n = 0;
    SQLNumResultCols(stmt.get(), &n);
    std::vector<SQLSMALLINT> types(static_cast<size_t>(n), SQL_VARCHAR);
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        SQLCHAR name[128];
        SQLSMALLINT nameLen = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt.get(), static_cast<SQLUSMALLINT>(i), name, sizeof name, &nameLen,
                       &types[i - 1], &size, &decimals, &nullable);
    }
    while (true) {
        SQLRETURN rc = SQLFetch(stmt.get());
        if (rc == SQL_NO_DATA)
            break;
        if (!OdbcOk(rc))
            return false;
        Row row(static_cast<size_t>(n));
        for (SQLSMALLINT i = 1; i <= n; ++i)
            if (!ReadCell(stmt.get(), static_cast<SQLUSMALLINT>(i), types[i - 1], row[i - 1]))
                return false;
        rows.push_back(std::move(row));
    }
    return true;
}

const Cell& Src(const Row& r, size_t col) {
    static const Cell none;
    return col >= 1 && col <= r.size() ? r[col - 1] : none;
}

std::string SrcText(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    if (c.kind == Cell::Text)
        return c.bytes;
    if (c.kind == Cell::Int)
        return std::to_string(c.integer);
    return {};
}

std::int64_t SrcInt(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    if (c.kind == Cell::Int)
        return c.integer;
    if (c.kind == Cell::Real)
        return static_cast<std::int64_t>(c.real);
    if (c.kind == Cell::Text)
        return platform::ReadLong(c.bytes);
    return 0;
}

namespace {

Cell IntOrNull(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    return c.kind == Cell::Null ? Cell{} : IntCell(SrcInt(r, col));
}

Cell TextOrNull(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    return c.kind == Cell::Null ? Cell{} : TextCell(SrcText(r, col));
}

bool IsFixedSqlType(std::int64_t t) {
    switch (t) {
    case SQL_CHAR:
    case SQL_WCHAR:
    case SQL_BINARY:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_GUID:
        return true;
    default:
        return false;
    }
}

bool IsCharOrBinarySqlType(std::int64_t t) {
    switch (t) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return true;
    default:
        return false;
    }
}

const char* RuleText(std::int64_t rule) {
    switch (rule) {
    case SQL_CASCADE:
        return "CASCADE";
    case SQL_SET_NULL:
        return "SET NULL";
    case SQL_SET_DEFAULT:
        return "SET DEFAULT";
    default:
        return "NO ACTION";
    }
}

// ODBC catalog arguments: null when not given.
struct Arg {
    bool given = false;
    std::string text;
    SQLCHAR* ptr() { return given ? reinterpret_cast<SQLCHAR*>(text.data()) : nullptr; }
    SQLSMALLINT len() const { return given ? static_cast<SQLSMALLINT>(text.size()) : 0; }
};

// Result columns of each rowset (0-based), in the order of its columns in Schemas().
struct TablesOut {
    enum : size_t { Catalog, Schema, Name, Type, Guid, Description, Count };
};
struct ViewsOut {
    enum : size_t { Catalog, Schema, Name, Definition, Description, Count };
};
struct CatalogsOut {
    enum : size_t { Name, Description, Count };
};
struct SchemataOut {
    enum : size_t { Catalog, Name, Owner, Count };
};
struct ColumnsOut {
    enum : size_t {
        TableCatalog,
        TableSchema,
        TableName,
        Name,
        Guid,
        PropId,
        Ordinal,
        HasDefault,
        Default,
        Flags,
        IsNullable,
        DataType,
        TypeGuid,
        CharMaxLength,
        CharOctetLength,
        NumericPrecision,
        NumericScale,
        DatetimePrecision,
        Description,
        Count
    };
};
struct IndexesOut {
    enum : size_t {
        TableCatalog,
        TableSchema,
        TableName,
        IndexCatalog,
        IndexSchema,
        IndexName,
        PrimaryKey,
        Unique,
        Clustered,
        Type,
        Ordinal,
        ColumnName,
        Collation,
        Cardinality,
        Pages,
        FilterCondition,
        Count
    };
};
struct PrimaryKeysOut {
    enum : size_t {
        TableCatalog,
        TableSchema,
        TableName,
        ColumnName,
        ColumnGuid,
        ColumnPropId,
        Ordinal,
        KeyName,
        Count
    };
};
struct ForeignKeysOut {
    enum : size_t {
        PkCatalog,
        PkSchema,
        PkTable,
        PkColumn,
        PkColumnGuid,
        PkColumnPropId,
        FkCatalog,
        FkSchema,
        FkTable,
        FkColumn,
        FkColumnGuid,
        FkColumnPropId,
        Ordinal,
        UpdateRule,
        DeleteRule,
        PkName,
        FkName,
        Deferrability,
        Count
    };
};
struct ProceduresOut {
    enum : size_t { Catalog, Schema, Name, Type, Definition, Description, Count };
};
struct TablePrivilegesOut {
    enum : size_t { Grantor, Grantee, Catalog, Schema, Table, Privilege, IsGrantable, Count };
};
struct ProviderTypesOut {
    enum : size_t {
        TypeName,
        DataType,
        ColumnSize,
        LiteralPrefix,
        LiteralSuffix,
        CreateParams,
        IsNullable,
        CaseSensitive,
        Searchable,
        Unsigned,
        FixedPrecScale,
        AutoUnique,
        LocalTypeName,
        MinimumScale,
        MaximumScale,
        IsLong,
        BestMatch,
        IsFixedLength,
        Count
    };
};

// Each rowset has one builder: it calls the catalog functions that give its rows and writes
// them in the rowset's result columns. Restrictions that a call cannot take are applied by
// the record set afterwards.
class CatalogReader {
public:
    CatalogReader(OledbDb& db, const SchemaRequest& request) : m_db(db), m_request(request) {}

    bool Build(const std::string& name, std::vector<Row>& out) {
        using Builder = bool (CatalogReader::*)(std::vector<Row>&);
        static const std::pair<const char*, Builder> builders[] = {
            {"TABLES", &CatalogReader::BuildTables},
            {"VIEWS", &CatalogReader::BuildViews},
            {"CATALOGS", &CatalogReader::BuildCatalogs},
            {"SCHEMATA", &CatalogReader::BuildSchemata},
            {"COLUMNS", &CatalogReader::BuildColumns},
            {"INDEXES", &CatalogReader::BuildIndexes},
            {"PRIMARY_KEYS", &CatalogReader::BuildPrimaryKeys},
            {"FOREIGN_KEYS", &CatalogReader::BuildForeignKeys},
            {"PROCEDURES", &CatalogReader::BuildProcedures},
            {"TABLE_PRIVILEGES", &CatalogReader::BuildTablePrivileges},
            {"PROVIDER_TYPES", &CatalogReader::BuildProviderTypes},
        };
        for (const auto& [rowset, builder] : builders)
            if (name == rowset)
                return (this->*builder)(out);
        return false; // no ODBC catalog function gives this rowset
    }

private:
    Arg Exact(int n) const {
        Arg a;
        if (n < m_request.count && m_request.restrictions[n].given &&
            !m_request.restrictions[n].isInteger) {
            a.given = true;
            a.text = m_request.restrictions[n].text;
        }
        return a;
    }
    // A search-pattern argument matching exactly the restriction; null (everything, filtered
    // afterwards) when the driver has no escape character.
    Arg Pattern(int n) const {
        Arg a = Exact(n);
        if (a.given) {
            if (m_db.CanEscapePatterns())
                a.text = m_db.EscapePattern(a.text);
            else
                a = Arg{};
        }
        return a;
    }

    bool Run(const std::function<SQLRETURN(SQLHSTMT)>& call, std::vector<Row>& rows) {
        return RunCatalog(m_db.Connection(), call, rows);
    }

    using ObjectCall = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                     SQLCHAR*, SQLSMALLINT);
    // A catalog call over restrictions 0 (catalog), 1 (schema) and 2 (object name).
    bool Objects(ObjectCall call, std::vector<Row>& rows) {
        Arg cat = Exact(0), sch = Pattern(1), obj = Pattern(2);
        return Run(
            [&](SQLHSTMT s) {
                return call(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), obj.ptr(), obj.len());
            },
            rows);
    }

    bool Tables(Arg catalog, Arg schema, Arg table, std::vector<Row>& rows) {
        return Run(
            [&](SQLHSTMT s) {
                return SQLTables(s, catalog.ptr(), catalog.len(), schema.ptr(), schema.len(),
                                 table.ptr(), table.len(), nullptr, 0);
            },
            rows);
    }

    // The base tables a per-table catalog call must visit.
    bool TableNames(int catalogN, int schemaN, int tableN,
                    std::vector<std::array<std::string, 3>>& out) {
        if (tableN >= 0 && Exact(tableN).given) {
            out.push_back({Exact(catalogN).text, Exact(schemaN).text, Exact(tableN).text});
            return true;
        }
        std::vector<Row> rows;
        if (!Tables(Exact(catalogN), Pattern(schemaN), Arg{}, rows))
            return false;
        for (const Row& r : rows)
            if (EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "TABLE"))
                out.push_back({SrcText(r, SqlTablesCol::Catalog), SrcText(r, SqlTablesCol::Schema),
                               SrcText(r, SqlTablesCol::Name)});
        return true;
    }

    // The engine's name as SQLGetInfo gives it; empty when it does not answer.
    std::string DbmsName() const {
        SQLCHAR info[64] = {};
        SQLSMALLINT len = 0;
        if (!m_db.Connection() ||
            !SQL_SUCCEEDED(SQLGetInfo(m_db.Connection(), SQL_DBMS_NAME, info, sizeof info, &len)))
            return {};
        return std::string(reinterpret_cast<const char*>(info));
    }

    bool BuildTables(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Exact(0), Pattern(1), Pattern(2), src))
            return false;
        // SQLite's own sqlite_... tables are system tables, as OLE DB reports them.
        const bool sqlite = platform::StartsWithAsciiNoCase(DbmsName(), "SQLite");
        for (const Row& r : src) {
            Row o(TablesOut::Count);
            o[TablesOut::Catalog] = TextOrNull(r, SqlTablesCol::Catalog);
            o[TablesOut::Schema] = TextOrNull(r, SqlTablesCol::Schema);
            o[TablesOut::Name] = TextOrNull(r, SqlTablesCol::Name);
            o[TablesOut::Type] = TextOrNull(r, SqlTablesCol::Type);
            if (sqlite && EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "TABLE") &&
                platform::StartsWithAsciiNoCase(SrcText(r, SqlTablesCol::Name), "sqlite_"))
                o[TablesOut::Type] = TextCell("SYSTEM TABLE");
            o[TablesOut::Description] = TextOrNull(r, SqlTablesCol::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildViews(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Exact(0), Pattern(1), Pattern(2), src))
            return false;
        for (const Row& r : src) {
            if (!EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "VIEW"))
                continue;
            Row o(ViewsOut::Count);
            o[ViewsOut::Catalog] = TextOrNull(r, SqlTablesCol::Catalog);
            o[ViewsOut::Schema] = TextOrNull(r, SqlTablesCol::Schema);
            o[ViewsOut::Name] = TextOrNull(r, SqlTablesCol::Name);
            o[ViewsOut::Description] = TextOrNull(r, SqlTablesCol::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    // SQLTables with "%" for the catalog and "" for the rest lists the catalogs.
    bool BuildCatalogs(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Arg{true, "%"}, Arg{true, ""}, Arg{true, ""}, src))
            return false;
        for (const Row& r : src) {
            Row o(CatalogsOut::Count);
            o[CatalogsOut::Name] = TextOrNull(r, SqlTablesCol::Catalog);
            o[CatalogsOut::Description] = TextOrNull(r, SqlTablesCol::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    // SQLTables with "%" for the schema and "" for the rest lists the schemas.
    bool BuildSchemata(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Arg{true, ""}, Arg{true, "%"}, Arg{true, ""}, src))
            return false;
        for (const Row& r : src) {
            Row o(SchemataOut::Count);
            o[SchemataOut::Catalog] = TextOrNull(r, SqlTablesCol::Catalog);
            o[SchemataOut::Name] = TextOrNull(r, SqlTablesCol::Schema);
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildColumns(std::vector<Row>& out) {
        using C = SqlColumnsCol;
        Arg cat = Exact(0), sch = Pattern(1), tab = Pattern(2), col = Pattern(3);
        std::vector<Row> src;
        if (!Run(
                [&](SQLHSTMT s) {
                    return SQLColumns(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), tab.ptr(),
                                      tab.len(), col.ptr(), col.len());
                },
                src))
            return false;
        for (const Row& r : src) {
            const std::int64_t sqlType = SqlTypeOfDeclared(
                static_cast<SQLSMALLINT>(SrcInt(r, C::DataType)), SrcText(r, C::TypeName));
            bool isLong = false;
            const std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
            const bool nullable = SrcInt(r, C::Nullable) != SQL_NO_NULLS;
            std::int64_t flags = 0;
            if (isLong)
                flags |= ColumnIsLong;
            if (IsFixedSqlType(sqlType))
                flags |= ColumnIsFixedLength;
            if (nullable)
                flags |= ColumnIsNullable | ColumnMayBeNull;
            const bool chars = IsCharOrBinarySqlType(sqlType);
            Row o(ColumnsOut::Count);
            o[ColumnsOut::TableCatalog] = TextOrNull(r, C::TableCatalog);
            o[ColumnsOut::TableSchema] = TextOrNull(r, C::TableSchema);
            o[ColumnsOut::TableName] = TextOrNull(r, C::TableName);
            o[ColumnsOut::Name] = TextOrNull(r, C::Name);
            o[ColumnsOut::Ordinal] = IntOrNull(r, C::Ordinal);
            o[ColumnsOut::HasDefault] = BoolCell(Src(r, C::Default).kind != Cell::Null);
            o[ColumnsOut::Default] = TextOrNull(r, C::Default);
            o[ColumnsOut::Flags] = IntCell(flags);
            o[ColumnsOut::IsNullable] = BoolCell(nullable);
            o[ColumnsOut::DataType] = IntCell(dbType);
            if (chars) {
                o[ColumnsOut::CharMaxLength] = IntOrNull(r, C::ColumnSize);
                o[ColumnsOut::CharOctetLength] = IntOrNull(r, C::CharOctetLength);
            } else {
                o[ColumnsOut::NumericPrecision] = IntOrNull(r, C::ColumnSize);
                o[ColumnsOut::NumericScale] = IntOrNull(r, C::DecimalDigits);
            }
            o[ColumnsOut::Description] = TextOrNull(r, C::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    bool PrimaryKeysOf(Arg& cat, Arg& sch, Arg& tab, std::vector<Row>& keys) {
        return Run(
            [&](SQLHSTMT s) {
                return SQLPrimaryKeys(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), tab.ptr(),
                                      tab.len());
            },
            keys);
    }

    bool BuildPrimaryKeys(std::vector<Row>& out) {
        using C = SqlPrimaryKeysCol;
        std::vector<std::array<std::string, 3>> tables;
        if (!TableNames(0, 1, 2, tables))
            return false;
        for (auto& t : tables) {
            Arg cat{!t[0].empty(), t[0]}, sch{!t[1].empty(), t[1]}, tab{true, t[2]};
            std::vector<Row> keys;
            PrimaryKeysOf(cat, sch, tab, keys);
            for (const Row& r : keys) {
                Row o(PrimaryKeysOut::Count);
                o[PrimaryKeysOut::TableCatalog] = TextOrNull(r, C::TableCatalog);
                o[PrimaryKeysOut::TableSchema] = TextOrNull(r, C::TableSchema);
                o[PrimaryKeysOut::TableName] = TextOrNull(r, C::TableName);
                o[PrimaryKeysOut::ColumnName] = TextOrNull(r, C::ColumnName);
                o[PrimaryKeysOut::Ordinal] = IntOrNull(r, C::KeySeq);
                o[PrimaryKeysOut::KeyName] = TextOrNull(r, C::KeyName);
                out.push_back(std::move(o));
            }
        }
        return true;
    }

    bool BuildIndexes(std::vector<Row>& out) {
        using C = SqlStatisticsCol;
        std::vector<std::array<std::string, 3>> tables;
        if (!TableNames(0, 1, 4, tables))
            return false;
        for (auto& t : tables) {
            Arg cat{!t[0].empty(), t[0]}, sch{!t[1].empty(), t[1]}, tab{true, t[2]};
            std::vector<Row> keys;
            PrimaryKeysOf(cat, sch, tab, keys);
            std::vector<std::string> pk;
            for (const Row& r : keys)
                pk.push_back(AsciiUpper(SrcText(r, SqlPrimaryKeysCol::ColumnName)));
            std::sort(pk.begin(), pk.end());
            std::vector<Row> stats;
            if (!Run(
                    [&](SQLHSTMT s) {
                        return SQLStatistics(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(),
                                             tab.ptr(), tab.len(), SQL_INDEX_ALL, SQL_QUICK);
                    },
                    stats))
                continue;
            // Column sets per index, to tell the primary key's index.
            std::map<std::string, std::vector<std::string>> indexColumns;
            for (const Row& r : stats)
                if (SrcInt(r, C::Type) != SQL_TABLE_STAT)
                    indexColumns[SrcText(r, C::IndexName)].push_back(
                        AsciiUpper(SrcText(r, C::ColumnName)));
            for (const Row& r : stats) {
                if (SrcInt(r, C::Type) == SQL_TABLE_STAT)
                    continue;
                std::vector<std::string> cols = indexColumns[SrcText(r, C::IndexName)];
                std::sort(cols.begin(), cols.end());
                const bool unique = SrcInt(r, C::NonUnique) == 0;
                const std::string collation = SrcText(r, C::AscOrDesc);
                Row o(IndexesOut::Count);
                o[IndexesOut::TableCatalog] = TextOrNull(r, C::TableCatalog);
                o[IndexesOut::TableSchema] = TextOrNull(r, C::TableSchema);
                o[IndexesOut::TableName] = TextOrNull(r, C::TableName);
                o[IndexesOut::IndexCatalog] = TextOrNull(r, C::IndexQualifier);
                o[IndexesOut::IndexName] = TextOrNull(r, C::IndexName);
                o[IndexesOut::PrimaryKey] = BoolCell(unique && !pk.empty() && cols == pk);
                o[IndexesOut::Unique] = BoolCell(unique);
                o[IndexesOut::Clustered] = BoolCell(SrcInt(r, C::Type) == SQL_INDEX_CLUSTERED);
                o[IndexesOut::Type] = IntCell(1);
                o[IndexesOut::Ordinal] = IntOrNull(r, C::Ordinal);
                o[IndexesOut::ColumnName] = TextOrNull(r, C::ColumnName);
                if (collation == "A")
                    o[IndexesOut::Collation] = IntCell(1);
                else if (collation == "D")
                    o[IndexesOut::Collation] = IntCell(2);
                o[IndexesOut::Cardinality] = IntOrNull(r, C::Cardinality);
                o[IndexesOut::Pages] = IntOrNull(r, C::Pages);
                o[IndexesOut::FilterCondition] = TextOrNull(r, C::FilterCondition);
                out.push_back(std::move(o));
            }
        }
        return true;
    }

    bool BuildForeignKeys(std::vector<Row>& out) {
        using C = SqlForeignKeysCol;
        std::vector<std::array<std::string, 3>> fkTables;
        if (Exact(2).given) // by the key's table: the referring tables as restricted, if at all
            fkTables.push_back({Exact(3).text, Exact(4).text, Exact(5).text});
        else if (!TableNames(3, 4, 5, fkTables))
            return false;
        for (auto& t : fkTables) {
            Arg pc = Exact(0), ps = Exact(1), pt = Exact(2);
            Arg fc{!t[0].empty(), t[0]}, fs{!t[1].empty(), t[1]}, ft{!t[2].empty(), t[2]};
            std::vector<Row> keys;
            Run(
                [&](SQLHSTMT s) {
                    return SQLForeignKeys(s, pc.ptr(), pc.len(), ps.ptr(), ps.len(), pt.ptr(),
                                          pt.len(), fc.ptr(), fc.len(), fs.ptr(), fs.len(),
                                          ft.ptr(), ft.len());
                },
                keys);
            for (const Row& r : keys) {
                Row o(ForeignKeysOut::Count);
                o[ForeignKeysOut::PkCatalog] = TextOrNull(r, C::PkCatalog);
                o[ForeignKeysOut::PkSchema] = TextOrNull(r, C::PkSchema);
                o[ForeignKeysOut::PkTable] = TextOrNull(r, C::PkTable);
                o[ForeignKeysOut::PkColumn] = TextOrNull(r, C::PkColumn);
                o[ForeignKeysOut::FkCatalog] = TextOrNull(r, C::FkCatalog);
                o[ForeignKeysOut::FkSchema] = TextOrNull(r, C::FkSchema);
                o[ForeignKeysOut::FkTable] = TextOrNull(r, C::FkTable);
                o[ForeignKeysOut::FkColumn] = TextOrNull(r, C::FkColumn);
                o[ForeignKeysOut::Ordinal] = IntOrNull(r, C::KeySeq);
                o[ForeignKeysOut::UpdateRule] = TextCell(RuleText(SrcInt(r, C::UpdateRule)));
                o[ForeignKeysOut::DeleteRule] = TextCell(RuleText(SrcInt(r, C::DeleteRule)));
                o[ForeignKeysOut::PkName] = TextOrNull(r, C::PkName);
                o[ForeignKeysOut::FkName] = TextOrNull(r, C::FkName);
                o[ForeignKeysOut::Deferrability] = IntOrNull(r, C::Deferrability);
                out.push_back(std::move(o));
            }
        }
        return true;
    }

    bool BuildProcedures(std::vector<Row>& out) {
        using C = SqlProceduresCol;
        std::vector<Row> src;
        if (!Objects(SQLProcedures, src))
            return false;
        for (const Row& r : src) {
            Row o(ProceduresOut::Count);
            o[ProceduresOut::Catalog] = TextOrNull(r, C::Catalog);
            o[ProceduresOut::Schema] = TextOrNull(r, C::Schema);
            o[ProceduresOut::Name] = TextOrNull(r, C::Name);
            o[ProceduresOut::Type] = IntOrNull(r, C::Type);
            o[ProceduresOut::Description] = TextOrNull(r, C::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildTablePrivileges(std::vector<Row>& out) {
        using C = SqlTablePrivilegesCol;
        std::vector<Row> src;
        if (!Objects(SQLTablePrivileges, src))
            return false;
        for (const Row& r : src) {
            Row o(TablePrivilegesOut::Count);
            o[TablePrivilegesOut::Grantor] = TextOrNull(r, C::Grantor);
            o[TablePrivilegesOut::Grantee] = TextOrNull(r, C::Grantee);
            o[TablePrivilegesOut::Catalog] = TextOrNull(r, C::Catalog);
            o[TablePrivilegesOut::Schema] = TextOrNull(r, C::Schema);
            o[TablePrivilegesOut::Table] = TextOrNull(r, C::Table);
            o[TablePrivilegesOut::Privilege] = TextOrNull(r, C::Privilege);
            o[TablePrivilegesOut::IsGrantable] =
                BoolCell(EqualsAsciiNoCase(SrcText(r, C::IsGrantable), "YES"));
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildProviderTypes(std::vector<Row>& out) {
        using C = SqlTypeInfoCol;
        std::vector<Row> src;
        if (!Run([](SQLHSTMT s) { return SQLGetTypeInfo(s, SQL_ALL_TYPES); }, src))
            return false;
        for (const Row& r : src) {
            const std::int64_t sqlType = SrcInt(r, C::DataType);
            bool isLong = false;
            const std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
            Row o(ProviderTypesOut::Count);
            o[ProviderTypesOut::TypeName] = TextOrNull(r, C::TypeName);
            o[ProviderTypesOut::DataType] = IntCell(dbType);
            o[ProviderTypesOut::ColumnSize] = IntOrNull(r, C::ColumnSize);
            o[ProviderTypesOut::LiteralPrefix] = TextOrNull(r, C::LiteralPrefix);
            o[ProviderTypesOut::LiteralSuffix] = TextOrNull(r, C::LiteralSuffix);
            o[ProviderTypesOut::CreateParams] = TextOrNull(r, C::CreateParams);
            o[ProviderTypesOut::IsNullable] = BoolCell(SrcInt(r, C::Nullable) != SQL_NO_NULLS);
            o[ProviderTypesOut::CaseSensitive] = BoolCell(SrcInt(r, C::CaseSensitive) != 0);
            o[ProviderTypesOut::Searchable] = IntOrNull(r, C::Searchable);
            o[ProviderTypesOut::Unsigned] = BoolCell(SrcInt(r, C::Unsigned) != 0);
            o[ProviderTypesOut::FixedPrecScale] = BoolCell(SrcInt(r, C::FixedPrecScale) != 0);
            o[ProviderTypesOut::AutoUnique] = BoolCell(SrcInt(r, C::AutoUnique) != 0);
            o[ProviderTypesOut::LocalTypeName] = TextOrNull(r, C::LocalTypeName);
            o[ProviderTypesOut::MinimumScale] = IntOrNull(r, C::MinimumScale);
            o[ProviderTypesOut::MaximumScale] = IntOrNull(r, C::MaximumScale);
            o[ProviderTypesOut::IsLong] = BoolCell(isLong);
            o[ProviderTypesOut::BestMatch] = BoolCell(true);
            o[ProviderTypesOut::IsFixedLength] = BoolCell(IsFixedSqlType(sqlType));
            out.push_back(std::move(o));
        }
        return true;
    }

    OledbDb& m_db;
    const SchemaRequest& m_request;
};

} // namespace

bool BuildCatalogRows(OledbDb& db, const SchemaRequest& request, std::vector<Row>& rows) {
    if (request.schema < 0 || static_cast<size_t>(request.schema) >= Schemas().size())
        return false;
    const SchemaDef& def = Schemas()[static_cast<size_t>(request.schema)];
    CatalogReader reader(db, request);
    if (!reader.Build(def.name, rows))
        return false;
    QEB_CHECKED_ONLY(for (const Row& row : rows) QEB_INVARIANT(row.size() == def.columns.size());)
    return true;
}

} // namespace sorbix
