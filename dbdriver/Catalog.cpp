#include "dbdriver/Catalog.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <map>

#include "dbdriver/OledbDb.h"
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

class CatalogReader {
public:
    CatalogReader(OledbDb& db, const SchemaRequest& request) : m_db(db), m_request(request) {}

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

    using ObjectCall = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                     SQLCHAR*, SQLSMALLINT);
    // A catalog call over restrictions 0 (catalog), 1 (schema) and 2 (object name).
    bool Objects(ObjectCall call, std::vector<Row>& rows) {
        Arg cat = Exact(0), sch = Pattern(1), obj = Pattern(2);
        return RunCatalog(
            m_db.Connection(),
            [&](SQLHSTMT s) {
                return call(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), obj.ptr(), obj.len());
            },
            rows);
    }

    bool Tables(Arg catalog, Arg schema, Arg table, std::vector<Row>& rows) {
        return RunCatalog(
            m_db.Connection(),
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
            if (EqualsAsciiNoCase(SrcText(r, 4), "TABLE"))
                out.push_back({SrcText(r, 1), SrcText(r, 2), SrcText(r, 3)});
        return true;
    }

    bool Build(const std::string& name, std::vector<Row>& out) {
        SQLHDBC dbc = m_db.Connection();
        std::vector<Row> src;
        if (name == "TABLES" || name == "VIEWS") {
            if (!Tables(Exact(0), Pattern(1), Pattern(2), src))
                return false;
            for (const Row& r : src) {
                if (name == "VIEWS" && !EqualsAsciiNoCase(SrcText(r, 4), "VIEW"))
                    continue;
                if (name == "TABLES")
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3),
                                   TextOrNull(r, 4), Cell{}, TextOrNull(r, 5)});
                else
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3), Cell{},
                                   TextOrNull(r, 5)});
            }
            return true;
        }
        if (name == "CATALOGS" || name == "SCHEMATA") {
            bool catalogs = name == "CATALOGS";
            std::string all = "%", none;
            Arg a{true, catalogs ? all : none}, b{true, catalogs ? none : all}, c{true, none};
            if (!Tables(a, b, c, src))
                return false;
            for (const Row& r : src) {
                if (catalogs)
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 5)});
                else
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), Cell{}});
            }
            return true;
        }
        if (name == "COLUMNS") {
            Arg cat = Exact(0), sch = Pattern(1), tab = Pattern(2), col = Pattern(3);
            if (!RunCatalog(
                    dbc,
                    [&](SQLHSTMT s) {
                        return SQLColumns(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), tab.ptr(),
                                          tab.len(), col.ptr(), col.len());
                    },
                    src))
                return false;
            for (const Row& r : src) {
                std::int64_t sqlType =
                    SqlTypeOfDeclared(static_cast<SQLSMALLINT>(SrcInt(r, 5)), SrcText(r, 6));
                bool isLong = false;
                std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
                std::int64_t flags = 0;
                if (isLong)
                    flags |= 0x80;
                if (IsFixedSqlType(sqlType))
                    flags |= 0x10;
                if (SrcInt(r, 11) != SQL_NO_NULLS)
                    flags |= 0x20 | 0x40;
                bool chars = IsCharOrBinarySqlType(sqlType);
                Row o;
                o.push_back(TextOrNull(r, 1));
                o.push_back(TextOrNull(r, 2));
                o.push_back(TextOrNull(r, 3));
                o.push_back(TextOrNull(r, 4));
                o.push_back(Cell{});
                o.push_back(Cell{});
                o.push_back(IntOrNull(r, 17));
                o.push_back(BoolCell(Src(r, 13).kind != Cell::Null));
                o.push_back(TextOrNull(r, 13));
                o.push_back(IntCell(flags));
                o.push_back(BoolCell(SrcInt(r, 11) != SQL_NO_NULLS));
                o.push_back(IntCell(dbType));
                o.push_back(Cell{});
                o.push_back(chars ? IntOrNull(r, 7) : Cell{});
                o.push_back(chars ? IntOrNull(r, 16) : Cell{});
                o.push_back(chars ? Cell{} : IntOrNull(r, 7));
                o.push_back(chars ? Cell{} : IntOrNull(r, 9));
                o.push_back(Cell{});
                o.push_back(TextOrNull(r, 12));
                out.push_back(std::move(o));
            }
            return true;
        }
        if (name == "INDEXES" || name == "PRIMARY_KEYS") {
            bool indexes = name == "INDEXES";
            std::vector<std::array<std::string, 3>> tables;
            if (!TableNames(0, 1, indexes ? 4 : 2, tables))
                return false;
            for (auto& t : tables) {
                Arg cat{!t[0].empty(), t[0]}, sch{!t[1].empty(), t[1]}, tab{true, t[2]};
                std::vector<Row> keys;
                RunCatalog(
                    dbc,
                    [&](SQLHSTMT s) {
                        return SQLPrimaryKeys(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(),
                                              tab.ptr(), tab.len());
                    },
                    keys);
                if (!indexes) {
                    for (const Row& r : keys)
                        out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3),
                                       TextOrNull(r, 4), Cell{}, Cell{}, IntOrNull(r, 5),
                                       TextOrNull(r, 6)});
                    continue;
                }
                std::vector<std::string> keyColumns;
                for (const Row& r : keys)
                    keyColumns.push_back(AsciiUpper(SrcText(r, 4)));
                std::vector<Row> stats;
                if (!RunCatalog(
                        dbc,
                        [&](SQLHSTMT s) {
                            return SQLStatistics(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(),
                                                 tab.ptr(), tab.len(), SQL_INDEX_ALL, SQL_QUICK);
                        },
                        stats))
                    continue;
                // Column sets per index, to tell the primary key's index.
                std::map<std::string, std::vector<std::string>> indexColumns;
                for (const Row& r : stats)
                    if (SrcInt(r, 7) != SQL_TABLE_STAT)
                        indexColumns[SrcText(r, 6)].push_back(AsciiUpper(SrcText(r, 9)));
                for (const Row& r : stats) {
                    if (SrcInt(r, 7) == SQL_TABLE_STAT)
                        continue;
                    std::vector<std::string> cols = indexColumns[SrcText(r, 6)];
                    std::vector<std::string> pk = keyColumns;
                    std::sort(cols.begin(), cols.end());
                    std::sort(pk.begin(), pk.end());
                    bool unique = SrcInt(r, 4) == 0;
                    bool primary = unique && !pk.empty() && cols == pk;
                    std::string collation = SrcText(r, 10);
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3),
                                   TextOrNull(r, 5), Cell{}, TextOrNull(r, 6), BoolCell(primary),
                                   BoolCell(unique), BoolCell(SrcInt(r, 7) == SQL_INDEX_CLUSTERED),
                                   IntCell(1), IntOrNull(r, 8), TextOrNull(r, 9),
                                   collation == "A"   ? IntCell(1)
                                   : collation == "D" ? IntCell(2)
                                                      : Cell{},
                                   IntOrNull(r, 11), IntOrNull(r, 12), TextOrNull(r, 13)});
                }
            }
            return true;
        }
        if (name == "FOREIGN_KEYS") {
            std::vector<std::array<std::string, 3>> fkTables;
            bool byPk = Exact(2).given;
            if (byPk)
                fkTables.push_back({Exact(3).text, Exact(4).text, Exact(5).text});
            else if (!TableNames(3, 4, 5, fkTables))
                return false;
            for (auto& t : fkTables) {
                Arg pc = Exact(0), ps = Exact(1), pt = Exact(2);
                Arg fc{!t[0].empty(), t[0]}, fs{!t[1].empty(), t[1]}, ft{!t[2].empty(), t[2]};
                std::vector<Row> keys;
                RunCatalog(
                    dbc,
                    [&](SQLHSTMT s) {
                        return SQLForeignKeys(s, pc.ptr(), pc.len(), ps.ptr(), ps.len(), pt.ptr(),
                                              pt.len(), fc.ptr(), fc.len(), fs.ptr(), fs.len(),
                                              ft.ptr(), ft.len());
                    },
                    keys);
                for (const Row& r : keys)
                    out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3),
                                   TextOrNull(r, 4), Cell{}, Cell{}, TextOrNull(r, 5),
                                   TextOrNull(r, 6), TextOrNull(r, 7), TextOrNull(r, 8), Cell{},
                                   Cell{}, IntOrNull(r, 9), TextCell(RuleText(SrcInt(r, 10))),
                                   TextCell(RuleText(SrcInt(r, 11))), TextOrNull(r, 13),
                                   TextOrNull(r, 12), IntOrNull(r, 14)});
            }
            return true;
        }
        if (name == "PROCEDURES") {
            if (!Objects(SQLProcedures, src))
                return false;
            for (const Row& r : src)
                out.push_back({TextOrNull(r, 1), TextOrNull(r, 2), TextOrNull(r, 3),
                               IntOrNull(r, 8), Cell{}, TextOrNull(r, 7)});
            return true;
        }
        if (name == "TABLE_PRIVILEGES") {
            if (!Objects(SQLTablePrivileges, src))
                return false;
            for (const Row& r : src)
                out.push_back({TextOrNull(r, 4), TextOrNull(r, 5), TextOrNull(r, 1),
                               TextOrNull(r, 2), TextOrNull(r, 3), TextOrNull(r, 6),
                               BoolCell(EqualsAsciiNoCase(SrcText(r, 7), "YES"))});
            return true;
        }
        if (name == "PROVIDER_TYPES") {
            if (!RunCatalog(
                    dbc, [](SQLHSTMT s) { return SQLGetTypeInfo(s, SQL_ALL_TYPES); }, src))
                return false;
            for (const Row& r : src) {
                std::int64_t sqlType = SrcInt(r, 2);
                bool isLong = false;
                std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
                out.push_back(
                    {TextOrNull(r, 1), IntCell(dbType), IntOrNull(r, 3), TextOrNull(r, 4),
                     TextOrNull(r, 5), TextOrNull(r, 6), BoolCell(SrcInt(r, 7) != SQL_NO_NULLS),
                     BoolCell(SrcInt(r, 8) != 0), IntOrNull(r, 9), BoolCell(SrcInt(r, 10) != 0),
                     BoolCell(SrcInt(r, 11) != 0), BoolCell(SrcInt(r, 12) != 0), TextOrNull(r, 13),
                     IntOrNull(r, 14), IntOrNull(r, 15), BoolCell(isLong), BoolCell(true),
                     BoolCell(IsFixedSqlType(sqlType))});
            }
            return true;
        }
        return false; // no ODBC catalog function gives this rowset
    }

private:
    OledbDb& m_db;
    const SchemaRequest& m_request;
};

} // namespace

bool BuildCatalogRows(OledbDb& db, const SchemaRequest& request, std::vector<Row>& rows) {
    if (request.schema < 0 || static_cast<size_t>(request.schema) >= Schemas().size())
        return false;
    CatalogReader reader(db, request);
    return reader.Build(Schemas()[static_cast<size_t>(request.schema)].name, rows);
}

} // namespace sorbix
