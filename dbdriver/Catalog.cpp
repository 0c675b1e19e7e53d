/*
 * Answers requests for OLE DB schema rowsets with rows read through ODBC. BuildCatalogRows looks
 * the requested number up in a fixed table, and a reader object runs the builder for that name.
 * Builders send catalog calls or queries through RunCatalog, which collects the source rows, and
 * then copy 1-based source columns into 0-based result columns. Where ODBC has no answer, as for
 * constraints and definitions, they ask the system tables of SQLite or PostgreSQL and cut clauses
 * out of CREATE texts. While the database object holds a cache, keys and some SQLite listings are
 * read once and shared between requests.
 */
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

namespace {

using Columns = std::vector<OutColumn>;
// These codes only declare a column's type to the consumer. Short and long integer columns are
// both filled with the same kind of integer cell.
constexpr std::int32_t kText = DBTYPE_WSTR, kInt = DBTYPE_I4, kBool = DBTYPE_BOOL,
                       kShort = DBTYPE_I2;

// The rowsets by number: each name, its restriction count, result columns and sort columns.
const std::vector<SchemaDef> kSchemas = {
    {"ASSERTIONS", 1, {}, {}},
    {"CATALOGS", -1, Columns{{"CATALOG_NAME", kText}, {"DESCRIPTION", kText}}, {"CATALOG_NAME"}},
    {"CHARACTER_SETS", 1, {}, {}},
    {"CHECK_CONSTRAINTS",
     1,
     Columns{{"CONSTRAINT_CATALOG", kText},
             {"CONSTRAINT_SCHEMA", kText},
             {"CONSTRAINT_NAME", kText},
             {"CHECK_CLAUSE", kText},
             {"DESCRIPTION", kText}},
     {"CONSTRAINT_CATALOG", "CONSTRAINT_SCHEMA", "CONSTRAINT_NAME"}},
    {"COLLATIONS", 1, {}, {}},
    {"COLUMN_DOMAIN_USAGE", 1, {}, {}},
    {"COLUMN_PRIVILEGES", 1, {}, {}},
    {"COLUMNS",
     1,
     Columns{{"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"COLUMN_NAME", kText},
             {"COLUMN_GUID", kText},
             {"COLUMN_PROPID", kInt},
             {"ORDINAL_POSITION", kInt},
             {"COLUMN_HASDEFAULT", kBool},
             {"COLUMN_DEFAULT", kText},
             {"COLUMN_FLAGS", kInt},
             {"IS_NULLABLE", kBool},
             {"DATA_TYPE", kShort},
             {"TYPE_GUID", kText},
             {"CHARACTER_MAXIMUM_LENGTH", kInt},
             {"CHARACTER_OCTET_LENGTH", kInt},
             {"NUMERIC_PRECISION", kInt},
             {"NUMERIC_SCALE", kShort},
             {"DATETIME_PRECISION", kInt},
             {"DESCRIPTION", kText}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME"}},
    {"CONSTRAINT_COLUMN_USAGE", 1, {}, {}},
    {"CONSTRAINT_TABLE_USAGE", 1, {}, {}},
    {"FOREIGN_KEYS",
     1,
     Columns{{"PK_TABLE_CATALOG", kText},
             {"PK_TABLE_SCHEMA", kText},
             {"PK_TABLE_NAME", kText},
             {"PK_COLUMN_NAME", kText},
             {"PK_COLUMN_GUID", kText},
             {"PK_COLUMN_PROPID", kInt},
             {"FK_TABLE_CATALOG", kText},
             {"FK_TABLE_SCHEMA", kText},
             {"FK_TABLE_NAME", kText},
             {"FK_COLUMN_NAME", kText},
             {"FK_COLUMN_GUID", kText},
             {"FK_COLUMN_PROPID", kInt},
             {"ORDINAL", kInt},
             {"UPDATE_RULE", kText},
             {"DELETE_RULE", kText},
             {"PK_NAME", kText},
             {"FK_NAME", kText},
             {"DEFERRABILITY", kShort}},
     {"PK_TABLE_CATALOG", "PK_TABLE_SCHEMA", "PK_TABLE_NAME", "FK_TABLE_CATALOG", "FK_TABLE_SCHEMA",
      "FK_TABLE_NAME"}},
    {"INDEXES",
     1,
     Columns{{"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"INDEX_CATALOG", kText},
             {"INDEX_SCHEMA", kText},
             {"INDEX_NAME", kText},
             {"PRIMARY_KEY", kBool},
             {"UNIQUE", kBool},
             {"CLUSTERED", kBool},
             {"TYPE", kShort},
             {"ORDINAL_POSITION", kInt},
             {"COLUMN_NAME", kText},
             {"COLLATION", kShort},
             {"CARDINALITY", kInt},
             {"PAGES", kInt},
             {"FILTER_CONDITION", kText}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "INDEX_NAME", "TYPE", "TABLE_NAME"}},
    {"KEY_COLUMN_USAGE", 1, {}, {}},
    {"PRIMARY_KEYS",
     1,
     Columns{{"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"COLUMN_NAME", kText},
             {"COLUMN_GUID", kText},
             {"COLUMN_PROPID", kInt},
             {"ORDINAL", kInt},
             {"PK_NAME", kText}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"}},
    {"PROCEDURE_COLUMNS", 1, {}, {}},
    {"PROCEDURE_PARAMETERS", 1, {}, {}},
    {"PROCEDURES",
     1,
     Columns{{"PROCEDURE_CATALOG", kText},
             {"PROCEDURE_SCHEMA", kText},
             {"PROCEDURE_NAME", kText},
             {"PROCEDURE_TYPE", kShort},
             {"PROCEDURE_DEFINITION", kText},
             {"DESCRIPTION", kText}},
     {"PROCEDURE_CATALOG", "PROCEDURE_SCHEMA", "PROCEDURE_NAME", "PROCEDURE_TYPE"}},
    {"PROVIDER_TYPES",
     -1,
     Columns{{"TYPE_NAME", kText},
             {"DATA_TYPE", kShort},
             {"COLUMN_SIZE", kInt},
             {"LITERAL_PREFIX", kText},
             {"LITERAL_SUFFIX", kText},
             {"CREATE_PARAMS", kText},
             {"IS_NULLABLE", kBool},
             {"CASE_SENSITIVE", kBool},
             {"SEARCHABLE", kInt},
             {"UNSIGNED_ATTRIBUTE", kBool},
             {"FIXED_PREC_SCALE", kBool},
             {"AUTO_UNIQUE_VALUE", kBool},
             {"LOCAL_TYPE_NAME", kText},
             {"MINIMUM_SCALE", kShort},
             {"MAXIMUM_SCALE", kShort},
             {"IS_LONG", kBool},
             {"BEST_MATCH", kBool},
             {"IS_FIXEDLENGTH", kBool}},
     {"DATA_TYPE", "BEST_MATCH"}},
    {"REFERENTIAL_CONSTRAINTS", 1, {}, {}},
    {"SCHEMATA",
     1,
     Columns{{"CATALOG_NAME", kText}, {"SCHEMA_NAME", kText}, {"SCHEMA_OWNER", kText}},
     {"CATALOG_NAME", "SCHEMA_NAME", "SCHEMA_OWNER"}},
    {"SQL_LANGUAGES", -1, {}, {}},
    {"STATISTICS", 1, {}, {}},
    {"TABLE_CONSTRAINTS",
     1,
     Columns{{"CONSTRAINT_CATALOG", kText},
             {"CONSTRAINT_SCHEMA", kText},
             {"CONSTRAINT_NAME", kText},
             {"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"CONSTRAINT_TYPE", kText},
             {"IS_DEFERRABLE", kBool},
             {"INITIALLY_DEFERRED", kBool},
             {"DESCRIPTION", kText}},
     {"CONSTRAINT_CATALOG", "CONSTRAINT_SCHEMA", "CONSTRAINT_NAME", "TABLE_CATALOG", "TABLE_SCHEMA",
      "TABLE_NAME", "CONSTRAINT_TYPE"}},
    {"TABLE_PRIVILEGES",
     1,
     Columns{{"GRANTOR", kText},
             {"GRANTEE", kText},
             {"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"PRIVILEGE_TYPE", kText},
             {"IS_GRANTABLE", kBool}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "GRANTOR", "GRANTEE"}},
    {"TABLES",
     1,
     Columns{{"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"TABLE_TYPE", kText},
             {"TABLE_GUID", kText},
             {"DESCRIPTION", kText}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}},
    {"TABLES_INFO", 1, {}, {}},
    {"TRANSLATIONS", 1, {}, {}},
    {"USAGE_PRIVILEGES", 1, {}, {}},
    {"VIEW_COLUMN_USAGE", 1, {}, {}},
    {"VIEWS",
     1,
     Columns{{"TABLE_CATALOG", kText},
             {"TABLE_SCHEMA", kText},
             {"TABLE_NAME", kText},
             {"VIEW_DEFINITION", kText},
             {"DESCRIPTION", kText}},
     {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"}},
    {"VIEW_TABLE_USAGE", 1, {}, {}},
};

} // namespace

// A rowset's number is its position in this list, so ASSERTIONS is 0 and COLUMNS is 7. Putting an
// entry in the middle renumbers all that follow. Entries without columns hold their number, but no
// builder exists for them.
const std::vector<SchemaDef>& Schemas() {
    return kSchemas;
}

// The comparison is exact, so a name in lower case is not found. The -1 for an unknown name is a
// number that BuildCatalogRows refuses.
std::int32_t FindSchema(std::string_view name) {
    const auto& defs = Schemas();
    for (size_t i = 0; i < defs.size(); ++i)
        if (name == defs[i].name)
            return static_cast<std::int32_t>(i);
    return -1;
}

// The result is -1 both for a rowset without such a restriction, such as CATALOGS, and for a
// number outside the table, so a caller can't tell the two apart.
std::int32_t SchemaOwnerRestriction(std::int32_t schema) {
    const auto& defs = Schemas();
    return schema >= 0 && static_cast<size_t>(schema) < defs.size()
               ? defs[static_cast<size_t>(schema)].ownerRestriction
               : -1;
}

// Runs one call on a statement of its own and appends all result rows. On a failure part of the
// way through, the rows read so far stay in the output, so the caller has to go by the return
// value.
bool RunCatalog(SQLHDBC dbc, const std::function<SQLRETURN(SQLHSTMT)>& call,
                std::vector<Row>& rows) {
    OdbcStatement stmt(dbc);
    if (!stmt || !OdbcOk(call(stmt.get())))
        return false;
    SQLSMALLINT n = 0;
    SQLNumResultCols(stmt.get(), &n);
    // SQL_VARCHAR is the type a column keeps if the driver doesn't describe it.
    std::vector<SQLSMALLINT> types(static_cast<size_t>(n), SQL_VARCHAR);
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        // The name and sizes are only there because the call wants places to write to. The type is
        // the one value used afterwards.
        SQLCHAR name[128];
        SQLSMALLINT nameLen = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt.get(), static_cast<SQLUSMALLINT>(i), name, sizeof name, &nameLen,
                       &types[i - 1], &size, &decimals, &nullable);
    }
    // SQL_NO_DATA is the only good way out of this loop. Any other unsuccessful code means the
    // result is incomplete and fails the whole read.
    while (true) {
        SQLRETURN rc = SQLFetch(stmt.get());
        if (rc == SQL_NO_DATA)
            break;
        if (!OdbcOk(rc))
            return false;
        Row row(static_cast<size_t>(n));
        // Cells are read in rising column order, since an ODBC driver need not support going back
        // to an earlier column of the row.
        for (SQLSMALLINT i = 1; i <= n; ++i)
            if (!ReadCell(stmt.get(), static_cast<SQLUSMALLINT>(i), types[i - 1], row[i - 1]))
                return false;
        rows.push_back(std::move(row));
    }
    return true;
}

// Runs a query with text parameters. They are taken by value because ODBC keeps only the addresses
// of bound buffers and reads them when the statement executes; the copies in this frame live until
// RunCatalog is done.
bool RunBoundQuery(SQLHDBC dbc, const std::string& sql, std::vector<std::string> params,
                   std::vector<Row>& rows) {
    // SQLPrepare wants a pointer to writable characters, hence the copy of the constant text.
    std::string text = sql;
    // Has its full size from the start, because the address of each element is bound and a later
    // growth would move them.
    std::vector<SQLLEN> lengths(params.size());
    return RunCatalog(
        dbc,
        [&](SQLHSTMT st) {
            SQLRETURN rc = SQLPrepare(st, reinterpret_cast<SQLCHAR*>(text.data()),
                                      static_cast<SQLINTEGER>(text.size()));
            if (!OdbcOk(rc))
                return rc;
            // Parameter numbers start at 1. An empty text is declared with column size 1, as a
            // size of 0 can be refused, while its real length of 0 goes through the bound length.
            for (size_t i = 0; i < params.size(); ++i) {
                lengths[i] = static_cast<SQLLEN>(params[i].size());
                rc = SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                      SQL_C_CHAR, SQL_VARCHAR,
                                      std::max<SQLULEN>(1, params[i].size()), 0, params[i].data(),
                                      lengths[i], &lengths[i]);
                if (!OdbcOk(rc))
                    return rc;
            }
            return SQLExecute(st);
        },
        rows);
}

// Gives an empty name for a null connection or a failed call. The zeroed buffer holds up to 63
// characters and a longer name is cut, which does no harm to EngineOf, since it compares only the
// start.
std::string DbmsNameOf(SQLHDBC dbc) {
    SQLCHAR info[64] = {};
    SQLSMALLINT len = 0;
    if (!dbc || !SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, info, sizeof info, &len)))
        return {};
    return std::string(reinterpret_cast<const char*>(info));
}

// Takes the 1-based column numbers that ODBC documents use. In a row of 3 cells column 3 is the
// last one, and columns 0 and 4 give a shared null cell, so a driver that returns fewer columns
// reads as null. The reference is good only as long as the row.
const Cell& Src(const Row& r, size_t col) {
    static const Cell none;
    return col >= 1 && col <= r.size() ? r[col - 1] : none;
}

// Only text and integer cells have a text here; null and the other kinds give an empty one.
std::string SrcText(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    if (c.kind == Cell::Text)
        return c.bytes;
    if (c.kind == Cell::Int)
        return std::to_string(c.integer);
    return {};
}

// Null gives 0, the same as a real 0, so use IntOrNull where the difference must reach the result.
// A real number loses its fraction, 2.9 becoming 2, and text is parsed.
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

// Keeps an absent value absent, where SrcInt alone would turn it into 0.
Cell IntOrNull(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    return c.kind == Cell::Null ? Cell{} : IntCell(SrcInt(r, col));
}

// Keeps null apart from an empty text, which SrcText alone can't do.
Cell TextOrNull(const Row& r, size_t col) {
    const Cell& c = Src(r, col);
    return c.kind == Cell::Null ? Cell{} : TextCell(SrcText(r, col));
}

// A result row of `count` cells with the text of each (result, source) pair copied, absent as
// null.
Row TextsOf(const Row& r, size_t count, std::initializer_list<std::pair<size_t, size_t>> texts) {
    // Each cell starts as null, so a result column that no pair names is reported as absent.
    Row o(count);
    // The first number of a pair is a 0-based result column and the second a 1-based source
    // column. Swapping them compiles without a word and shifts the data.
    for (const auto& [to, from] : texts)
        o[to] = TextOrNull(r, from);
    return o;
}

// Decides the fixed-length flag of COLUMNS and PROVIDER_TYPES. Types not listed, SQL_NUMERIC and
// SQL_DECIMAL among them, count as not fixed.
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

// Tells BuildColumns whether a column's size is a length or a numeric precision.
bool IsCharOrBinarySqlType(std::int64_t t) {
    return IsCharSqlType(t) || t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY;
}

// Rules other than the three named ones come out as "NO ACTION", SQL_RESTRICT included.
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
    // Not given and given but empty are two different things to a catalog function: a null pointer
    // sets no limit, while an empty text asks for objects that have no such part. BuildCatalogs
    // and BuildSchemata depend on the second form.
    bool given = false;
    std::string text;
    // Points into this object's own text, so the object must neither go away nor change until the
    // call has returned.
    SQLCHAR* ptr() { return given ? reinterpret_cast<SQLCHAR*>(text.data()) : nullptr; }
    SQLSMALLINT len() const { return given ? static_cast<SQLSMALLINT>(text.size()) : 0; }
};

// Result columns of each rowset (0-based), in the order of its columns in Schemas().
struct TablesOut {
    // Count comes last and so equals the number of columns, which makes it the width of a result
    // row. A column added to the rowset's definition needs its entry at the same place here, or
    // the later cells land under the wrong names.
    enum : size_t { Catalog, Schema, Name, Type, Guid, Description, Count };
};
struct ViewsOut {
    enum : size_t { Catalog, Schema, Name, Definition, Description, Count };
};
// The description is taken from the remarks column of the catalog listing.
struct CatalogsOut {
    enum : size_t { Name, Description, Count };
};
struct SchemataOut {
    enum : size_t { Catalog, Name, Owner, Count };
};
// BuildColumns fills neither the GUID and property id entries nor DatetimePrecision, so these
// reach the consumer as null.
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
// One row stands for one column of an index, so an index over two columns takes two rows with the
// same name and ordinals 1 and 2.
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
// The Pk entries describe the referenced table and the Fk entries the referring one. GUID and
// property id cells stay null, and for SQLite so do the catalogs and schemas.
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
// IsGrantable is the one column here that is not a copied text: it is turned from a word into a
// boolean.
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

// The first seven entries stand in the order of the PostgreSQL query's select list, as that branch
// copies them by position.
struct TableConstraintsOut {
    enum : size_t {
        ConstraintCatalog,
        ConstraintSchema,
        ConstraintName,
        TableCatalog,
        TableSchema,
        TableName,
        ConstraintType,
        IsDeferrable,
        InitiallyDeferred,
        Description,
        Count
    };
};
// The first four entries follow the select list of the PostgreSQL query, which is copied by
// position. The description is never filled.
struct CheckConstraintsOut {
    enum : size_t { Catalog, Schema, Name, Clause, Description, Count };
};

// One token of a SQL text: a word, a quoted name (unquoted), a string literal or one character.
struct SqlToken {
    // Text alone doesn't tell a keyword or bracket from a quoted name or literal with the same
    // content, so tests on the text must look at the kind as well.
    enum Kind { Word, Name, Literal, Mark } kind = Mark;
    std::string text;
    // The end is exclusive and the range includes the quotes that the text leaves out, so pieces
    // can be cut from the source exactly as written.
    std::size_t begin = 0, end = 0; // byte range in the text
};

// Scans quoted names ("", ``, []) and literals ('') whole, a doubled closing quote inside.
std::vector<SqlToken> SqlTokens(std::string_view text) {
    std::vector<SqlToken> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (platform::IsBlank(c)) {
            ++i;
            continue;
        }
        SqlToken t;
        t.begin = i;
        // Becomes the character that will close the token, or 0 when this character opens no
        // quote.
        const char close = c == '"' ? '"' : c == '`' ? '`' : c == '[' ? ']' : c == '\'' ? '\'' : 0;
        if (close) {
            t.kind = c == '\'' ? SqlToken::Literal : SqlToken::Name;
            ++i;
            // A quote that is never closed takes the rest of the text as one token, so the scan
            // still ends.
            while (i < text.size()) {
                if (text[i] == close) {
                    // A doubled quote stands for one, so 'it''s' gives the text it's. Square
                    // brackets know no doubling here: the first closing one ends the name.
                    if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
                        t.text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += text[i++];
            }
        } else if (platform::AsciiUpper(c) != platform::AsciiLower(c) || c == '_' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            // A word starts with a letter, an underscore or a byte from 0x80 up, which keeps UTF-8
            // names whole. Digits and "$" are accepted only after that start, so a1$ is one word.
            t.kind = SqlToken::Word;
            while (i < text.size() &&
                   (platform::AsciiUpper(text[i]) != platform::AsciiLower(text[i]) ||
                    text[i] == '_' || platform::IsDigit(text[i]) ||
                    static_cast<unsigned char>(text[i]) >= 0x80 || text[i] == '$'))
                t.text += text[i++];
        } else {
            // Anything else is taken one character at a time: "<=" gives two marks, and 12 gives a
            // mark for each digit. That is enough for the callers, which look only for words and
            // round brackets.
            t.text = std::string(1, c);
            ++i;
        }
        t.end = i;
        out.push_back(std::move(t));
    }
    return out;
}

// Asking for the kind keeps a column quoted as "check" from passing for the keyword.
bool IsWord(const SqlToken& t, std::string_view word) {
    return t.kind == SqlToken::Word && EqualsAsciiNoCase(t.text, word);
}

} // namespace

// Returns the name and condition of each CHECK in the order written. From "a int constraint c1
// check (a > 0), check (b in (1,2))" it gives c1 with "a > 0" and an empty name with "b in (1,2)".
// The builders number the unnamed ones by this order.
std::vector<std::pair<std::string, std::string>> CheckClausesOf(std::string_view createText) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<SqlToken> tokens = SqlTokens(createText);
    // Stops one short of the end because the token after CHECK is looked at too. With no tokens at
    // all the loop is not entered.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "CHECK") || tokens[i + 1].text != "(" ||
            tokens[i + 1].kind != SqlToken::Mark)
            continue;
        std::string name;
        // A name belongs to the check only when CONSTRAINT stands two tokens before it. The name
        // itself may be plain or quoted, and is returned without its quotes.
        if (i >= 2 && IsWord(tokens[i - 2], "CONSTRAINT") &&
            (tokens[i - 1].kind == SqlToken::Word || tokens[i - 1].kind == SqlToken::Name))
            name = tokens[i - 1].text;
        // The scan starts on the opening bracket itself, so the depth runs 1, 2, 1, 0 through "(b
        // in (1,2))" and reaches 0 at the matching end. Brackets inside literals and quoted names
        // are not marks and don't count.
        int depth = 0;
        std::size_t j = i + 1;
        for (; j < tokens.size(); ++j) {
            if (tokens[j].kind != SqlToken::Mark)
                continue;
            if (tokens[j].text == "(")
                ++depth;
            else if (tokens[j].text == ")" && --depth == 0)
                break;
        }
        if (j >= tokens.size())
            break; // unbalanced: the engine would not have taken it
        // The condition is cut from the source between the outer brackets, because the tokens have
        // lost their quotes and spacing.
        const std::size_t from = tokens[i + 1].end, to = tokens[j].begin;
        out.emplace_back(name,
                         std::string(platform::TrimBlanks(createText.substr(from, to - from))));
        // Goes on behind the closing bracket, so nothing inside a condition can start a second
        // one.
        i = j;
    }
    return out;
}

// Takes everything behind the first AS, which ends the view's header. "create view v as select x
// as y" gives "select x as y", the later AS staying in the query. A text without that word gives
// an empty result.
std::string ViewQueryOf(std::string_view createText) {
    for (const SqlToken& t : SqlTokens(createText))
        if (IsWord(t, "AS"))
            return std::string(platform::TrimBlanks(createText.substr(t.end)));
    return {};
}

namespace {

// Each rowset has one builder: it calls the catalog functions that give its rows and writes
// them in the rowset's result columns. Restrictions that a call cannot take are applied by
// the record set afterwards.
class CatalogReader {
public:
    // Both arguments are kept as references, so the database and the request must outlive the
    // reader. BuildCatalogRows makes one reader for each request.
    CatalogReader(OledbDb& db, const SchemaRequest& request) : m_db(db), m_request(request) {}

    bool Build(const std::string& name, std::vector<Row>& out) {
        using Builder = bool (CatalogReader::*)(std::vector<Row>&);
        // Made once for all readers. A name must match its rowset's name in kSchemas exactly, or
        // the request fails as if nothing could build it.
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
            {"TABLE_CONSTRAINTS", &CatalogReader::BuildTableConstraints},
            {"CHECK_CONSTRAINTS", &CatalogReader::BuildCheckConstraints},
        };
        for (const auto& [rowset, builder] : builders)
            if (name == rowset)
                return (this->*builder)(out);
        return false; // no ODBC catalog function gives this rowset
    }

private:
    // The restriction as plain text, not given when the request has fewer restrictions, leaves
    // this one open or holds an integer there. Integer restrictions can't be a name argument of a
    // call and are left to the later filter.
    Arg Exact(int n) const {
        Arg a;
        if (n < m_request.count && m_request.restrictions[n].given &&
            !m_request.restrictions[n].isInteger) {
            a.given = true;
            a.text = m_request.restrictions[n].text;
        }
        return a;
    }
    // A search-pattern argument matching exactly the restriction. Without an escape character
    // the name itself is the pattern: it matches the name and perhaps a few more ("_" and "%"
    // match others), which the restriction filters out afterwards.
    Arg Pattern(int n) const {
        // With a backslash as the driver's escape character, my_tab is sent as my\_tab, so the
        // underscore no longer stands for any one character.
        Arg a = Exact(n);
        if (a.given && m_db.CanEscapePatterns())
            a.text = m_db.EscapePattern(a.text);
        return a;
    }

    // The call's result comes back as rows that are appended to what the vector already holds.
    bool Run(const std::function<SQLRETURN(SQLHSTMT)>& call, std::vector<Row>& rows) {
        return RunCatalog(m_db.Connection(), call, rows);
    }

    using ObjectCall = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                     SQLCHAR*, SQLSMALLINT);
    // A catalog call over restrictions 0 (catalog), 1 (schema) and 2 (object name).
    bool Objects(ObjectCall call, std::vector<Row>& rows) {
        // SQLProcedures and SQLTablePrivileges share this argument list. Their catalog is an
        // ordinary argument, where an escape would be taken as part of the name, so only the
        // schema and object are patterns. The three locals must live until Run returns.
        Arg cat = Exact(0), sch = Pattern(1), obj = Pattern(2);
        return Run(
            [&](SQLHSTMT s) {
                return call(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), obj.ptr(), obj.len());
            },
            rows);
    }

    // The arguments come by value so that the pointers passed on stay good for the call. No table
    // type is named, so views and system tables are listed as well and callers pick by type.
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
        // A table named in the request is not looked up first: if it doesn't exist, the later
        // calls simply find nothing for it. Parts not given are left empty. A table number of -1
        // means that the names must be listed in any case.
        if (tableN >= 0 && Exact(tableN).given) {
            out.push_back({Exact(catalogN).text, Exact(schemaN).text, Exact(tableN).text});
            return true;
        }
        std::vector<Row> rows;
        // The schema is a pattern and may match more than was asked for; the extra rows go away in
        // the later filter.
        if (!Tables(Exact(catalogN), Pattern(schemaN), Arg{}, rows))
            return false;
        for (const Row& r : rows)
            if (EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "TABLE"))
                out.push_back({SrcText(r, SqlTablesCol::Catalog), SrcText(r, SqlTablesCol::Schema),
                               SrcText(r, SqlTablesCol::Name)});
        return true;
    }

    // The engine's name as SQLGetInfo gives it; empty when it does not answer.
    std::string DbmsName() const { return DbmsNameOf(m_db.Connection()); }

    // Only these engines have queries of their own here; everything else has to do with the ODBC
    // calls.
    enum class Engine { Other, Sqlite, Postgres };
    Engine EngineOf() {
        // The connection is asked once for each reader, and "Other" is remembered like any answer.
        // Only the start of the name is compared, so text behind it doesn't matter.
        if (!m_engineKnown) {
            const std::string n = DbmsName();
            m_engine = platform::StartsWithAsciiNoCase(n, "SQLite")       ? Engine::Sqlite
                       : platform::StartsWithAsciiNoCase(n, "PostgreSQL") ? Engine::Postgres
                                                                          : Engine::Other;
            m_engineKnown = true;
        }
        return m_engine;
    }

    // Values from a request go in as bound parameters, so a quote in a table name can't end the
    // SQL text early.
    bool Query(const std::string& sql, std::vector<std::string> params, std::vector<Row>& rows) {
        return RunBoundQuery(m_db.Connection(), sql, std::move(params), rows);
    }

    // The CREATE texts of SQLite's tables or views, restricted to one name when given.
    bool SqliteMaster(const char* type, const Arg& name, std::vector<Row>& rows) {
        // The type is pasted into the SQL and so must be one of this class's own words, "table" or
        // "view"; the name is bound. Result column 1 is the object's name and column 2 its CREATE
        // text.
        std::string sql = "select name, sql from sqlite_master where type = '";
        sql += type;
        sql += "'";
        std::vector<std::string> params;
        if (name.given) {
            sql += " and name = ?";
            params.push_back(name.text);
        }
        return Query(sql + " order by name", params, rows);
    }

    // A table's primary key and unique indexes, with the names the rowsets give them: the
    // engine's, else "PK_<table>" for the key; the index over exactly the key's columns is it.
    using TableKeys = TableKeyRows;
    // Makes lists of columns comparable without regard to case or order: b, A and a, B both become
    // A, B.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        for (std::string& s : v)
            s = AsciiUpper(s);
        std::sort(v.begin(), v.end());
        return v;
    }
    // A table's keys, asked once per fetch (the fetch reads the catalog as one snapshot).
    TableKeys KeysOf(const std::string& catalog, const std::string& schema,
                     const std::string& table) {
        // Without a cache there is nothing to share, and the keys are read anew on each call.
        CatalogCache* cache = m_db.catalogCache.get();
        if (!cache)
            return ReadKeys(catalog, schema, table);
        // The separator keeps the parts from running together: "ab" with "c" and "a" with "bc"
        // stay different keys. Only the table's name is made case-blind.
        const std::string key = catalog + "\x01" + schema + "\x01" + AsciiUpper(table);
        auto found = cache->keys.find(key);
        if (found == cache->keys.end())
            found = cache->keys.emplace(key, ReadKeys(catalog, schema, table)).first;
        // Returned as a copy, so callers hold nothing that points into the cache.
        return found->second;
    }
    TableKeys ReadKeys(const std::string& catalog, const std::string& schema,
                       const std::string& table) {
        TableKeys k;
        // Empty catalogs and schemas are sent as null. Sent as empty texts they would limit the
        // call to tables that have none.
        Arg cat{!catalog.empty(), catalog}, sch{!schema.empty(), schema}, tab{true, table};
        PrimaryKeysOf(cat, sch, tab, k.pkRows);
        // The columns must stand in key order, since SqliteForeignKeys pairs them by position with
        // the columns of a foreign key.
        std::sort(k.pkRows.begin(), k.pkRows.end(), [](const Row& a, const Row& b) {
            return SrcInt(a, SqlPrimaryKeysCol::KeySeq) < SrcInt(b, SqlPrimaryKeysCol::KeySeq);
        });
        for (const Row& r : k.pkRows) {
            k.pkColumns.push_back(SrcText(r, SqlPrimaryKeysCol::ColumnName));
            if (k.pkName.empty())
                k.pkName = SrcText(r, SqlPrimaryKeysCol::KeyName);
        }
        // Only a table that has key columns gets a made-up name, such as PK_orders. The index
        // listing and the foreign keys take this same name, so they agree with each other.
        if (!k.pkColumns.empty() && k.pkName.empty())
            k.pkName = "PK_" + table;
        std::vector<Row> stats;
        Run(
            [&](SQLHSTMT s) {
                // Asks for all indexes, not only the unique ones. SQL_QUICK lets the driver leave
                // out page and row counts that it doesn't have at hand.
                return SQLStatistics(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(), tab.ptr(),
                                     tab.len(), SQL_INDEX_ALL, SQL_QUICK);
            },
            stats);
        if (EngineOf() == Engine::Sqlite) {
            // SQLite reserves its own index names and numbers them in the order the table
            // declares its keys: a script may not make them, so the unique key each stands for
            // takes a name of ours made from its table and columns.
            std::map<std::string, std::string> made;
            // For UNIQUE (a, b) on table t the first row makes "UK_t_a" and the second adds "_b",
            // giving UK_t_a_b. This works because the driver's rows are taken in their order, with
            // one row for each index column.
            for (const Row& r : stats) {
                const std::string own = SrcText(r, SqlStatisticsCol::IndexName);
                // Rows of type SQL_TABLE_STAT describe the table itself and belong to no index.
                if (SrcInt(r, SqlStatisticsCol::Type) != SQL_TABLE_STAT &&
                    platform::StartsWithAsciiNoCase(own, "sqlite_autoindex_")) {
                    std::string& name = made[own];
                    name += (name.empty() ? "UK_" + table : std::string()) + "_" +
                            SrcText(r, SqlStatisticsCol::ColumnName);
                }
            }
            // The renaming needs a second pass, as a name is complete only when the last row of
            // its index has been seen.
            for (Row& r : stats) {
                auto found = made.find(SrcText(r, SqlStatisticsCol::IndexName));
                // Source columns are numbered from 1, hence the minus one, and the test on the
                // row's size keeps the write inside a short row.
                if (found != made.end() && SqlStatisticsCol::IndexName <= r.size())
                    r[SqlStatisticsCol::IndexName - 1] = TextCell(found->second);
            }
        }
        for (Row& r : stats)
            if (SrcInt(r, SqlStatisticsCol::Type) != SQL_TABLE_STAT) {
                // The column is noted before the row is moved away in the next statement. This
                // runs after the renaming, so the map is keyed by the final names.
                k.indexColumns[SrcText(r, SqlStatisticsCol::IndexName)].push_back(
                    SrcText(r, SqlStatisticsCol::ColumnName));
                k.stats.push_back(std::move(r));
            }
        const std::vector<std::string> pk = Sorted(k.pkColumns);
        for (const Row& r : k.stats) {
            const std::string index = SrcText(r, SqlStatisticsCol::IndexName);
            // The first unique index over just the key's columns is taken as the key's own.
            // Without the test for an empty key, a table with no primary key could match an index
            // with no columns.
            if (!pk.empty() && SrcInt(r, SqlStatisticsCol::NonUnique) == 0 &&
                Sorted(k.indexColumns[index]) == pk) {
                k.pkIndex = index;
                break;
            }
        }
        return k;
    }
    // The name of the table's key over exactly `columns`: its primary key, else a unique index.
    std::string KeyNameOver(const TableKeys& k, const std::vector<std::string>& columns) {
        // Order and case don't matter, so a foreign key that refers to (b, a) still finds the
        // primary key over (a, b).
        const std::vector<std::string> wanted = Sorted(columns);
        if (!k.pkColumns.empty() && Sorted(k.pkColumns) == wanted)
            return k.pkName;
        // There is one row for each index column, so an index may be tested more than once. Its
        // columns are sure to be in the map, as ReadKeys filled both from the same rows.
        for (const Row& r : k.stats) {
            const std::string index = SrcText(r, SqlStatisticsCol::IndexName);
            if (SrcInt(r, SqlStatisticsCol::NonUnique) == 0 &&
                Sorted(k.indexColumns.at(index)) == wanted)
                return index;
        }
        // No key matches. Both callers then leave the key's name null in their rows.
        return {};
    }

    // SQLite gives CHECK constraints only, read from the tables' CREATE texts, while PostgreSQL
    // lists every kind it has in its information schema. For any other engine the rowset fails.
    // Restriction 5 is the table's name.
    bool BuildTableConstraints(std::vector<Row>& out) {
        using O = TableConstraintsOut;
        switch (EngineOf()) {
        case Engine::Sqlite: {
            std::vector<Row> tables;
            // With a cache all tables are read, whatever the restriction says, so that the next
            // table's request needs no query. The restriction is then applied to the cached rows.
            if (CatalogCache* cache = m_db.catalogCache.get()) {
                // One read of the tables' texts for the whole fetch.
                if (!cache->sqliteTablesRead && !SqliteMaster("table", Arg{}, cache->sqliteTables))
                    return false;
                // Set only after the read went well, as a failed one has already returned.
                cache->sqliteTablesRead = true;
                for (const Row& t : cache->sqliteTables)
                    if (!Exact(5).given || EqualsAsciiNoCase(SrcText(t, 1), Exact(5).text))
                        tables.push_back(t);
            } else if (!SqliteMaster("table", Exact(5), tables)) {
                return false;
            }
            for (const Row& t : tables) {
                const std::string table = SrcText(t, 1);
                // Counts the unnamed checks of one table, giving CK_t_1, CK_t_2 and so on.
                // BuildCheckConstraints numbers them in the same way, and a consumer joins the two
                // rowsets by these names, so change both together.
                int unnamed = 0;
                for (const auto& [name, clause] : CheckClausesOf(SrcText(t, 2))) {
                    Row o(O::Count);
                    o[O::ConstraintName] = TextCell(
                        name.empty() ? "CK_" + table + "_" + std::to_string(++unnamed) : name);
                    o[O::TableName] = TextCell(table);
                    o[O::ConstraintType] = TextCell("CHECK");
                    // The CHECK parser reports nothing about deferring, so these rows say false
                    // for both.
                    o[O::IsDeferrable] = BoolCell(false);
                    o[O::InitiallyDeferred] = BoolCell(false);
                    out.push_back(std::move(o));
                }
            }
            return true;
        }
        case Engine::Postgres: {
            std::string sql =
                "select constraint_catalog, constraint_schema, constraint_name, table_catalog, "
                "table_schema, table_name, constraint_type, is_deferrable, initially_deferred "
                "from information_schema.table_constraints where table_schema not in "
                "('pg_catalog', 'information_schema')";
            std::vector<std::string> params;
            // The table's name is added as a parameter only when given; otherwise the query
            // returns every table outside the engine's own schemas.
            if (Exact(5).given) {
                sql += " and table_name = ?";
                params.push_back(Exact(5).text);
            }
            std::vector<Row> src;
            if (!Query(sql + " order by table_name, constraint_name", params, src))
                return false;
            for (const Row& r : src) {
                Row o(O::Count);
                // Source columns 1 to 7 go to cells 0 to 6, which is right only while the select
                // list and the enumeration keep the same order.
                for (size_t c = 0; c < 7; ++c)
                    o[c] = TextOrNull(r, c + 1);
                // The information schema answers with the words YES and NO, where the rowset has
                // booleans.
                o[O::IsDeferrable] = BoolCell(EqualsAsciiNoCase(SrcText(r, 8), "YES"));
                o[O::InitiallyDeferred] = BoolCell(EqualsAsciiNoCase(SrcText(r, 9), "YES"));
                out.push_back(std::move(o));
            }
            return true;
        }
        default:
            return false; // no ODBC call gives them
        }
    }

    bool BuildCheckConstraints(std::vector<Row>& out) {
        using O = CheckConstraintsOut;
        switch (EngineOf()) {
        case Engine::Sqlite: {
            std::vector<Row> tables;
            // This rowset has no table column to restrict by, so the texts of all tables are read.
            if (!SqliteMaster("table", Arg{}, tables))
                return false;
            for (const Row& t : tables) {
                const std::string table = SrcText(t, 1);
                // Starts again for each table and counts as BuildTableConstraints does, so that
                // one check has one name in both rowsets.
                int unnamed = 0;
                for (const auto& [name, clause] : CheckClausesOf(SrcText(t, 2))) {
                    Row o(O::Count);
                    o[O::Name] = TextCell(
                        name.empty() ? "CK_" + table + "_" + std::to_string(++unnamed) : name);
                    // The condition comes without its outer brackets.
                    o[O::Clause] = TextCell(clause);
                    out.push_back(std::move(o));
                }
            }
            return true;
        }
        case Engine::Postgres: {
            std::vector<Row> src;
            // The select list must keep the order of the first four result columns, as the loop
            // below copies them by number.
            if (!Query("select constraint_catalog, constraint_schema, constraint_name, "
                       "check_clause from information_schema.check_constraints where "
                       "constraint_schema not in ('pg_catalog', 'information_schema') order by "
                       "constraint_name",
                       {}, src))
                return false;
            for (const Row& r : src) {
                Row o(O::Count);
                for (size_t c = 0; c < 4; ++c)
                    o[c] = TextOrNull(r, c + 1);
                out.push_back(std::move(o));
            }
            return true;
        }
        default:
            return false;
        }
    }

    // Definitions of views or routines by (schema, name) where the engine gives them.
    std::map<std::pair<std::string, std::string>, std::string> Definitions(bool views) {
        // Stays empty for an engine without such a query, and also when the query fails: the views
        // or routines are then still listed, only with a null definition.
        std::map<std::pair<std::string, std::string>, std::string> out;
        std::vector<Row> rows;
        switch (EngineOf()) {
        case Engine::Sqlite:
            // SQLite has no stored routines, so only views are asked for. It names no schema here
            // either, hence the empty first half of the key.
            if (views && SqliteMaster("view", Exact(2), rows))
                for (const Row& r : rows)
                    out[{"", SrcText(r, 1)}] = ViewQueryOf(SrcText(r, 2));
            break;
        // The routine query takes functions and procedures only, because pg_get_functiondef raises
        // an error for an aggregate, and that would lose all the other definitions with it.
        case Engine::Postgres:
            // A routine as the engine would make it again: parameters, result and language.
            if (Query(views ? "select table_schema, table_name, view_definition from "
                              "information_schema.views"
                            : "select n.nspname, p.proname, pg_get_functiondef(p.oid) from "
                              "pg_proc p join pg_namespace n on n.oid = p.pronamespace where "
                              "n.nspname not in ('pg_catalog', 'information_schema') and "
                              "p.prokind in ('f', 'p')",
                      {}, rows))
                for (const Row& r : rows)
                    out[{SrcText(r, 1), SrcText(r, 2)}] = SrcText(r, 3);
            break;
        default:
            break;
        }
        return out;
    }
    static Cell DefinitionOf(const std::map<std::pair<std::string, std::string>, std::string>& m,
                             const std::string& schema, const std::string& name) {
        // The exact schema is tried first and then the empty one, under which the SQLite views are
        // stored, so a view is found even if the driver reports a schema for it.
        auto found = m.find({schema, name});
        if (found == m.end())
            found = m.find({"", name});
        return found == m.end() ? Cell{} : TextCell(found->second);
    }

    bool BuildTables(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Exact(0), Pattern(1), Pattern(2), src))
            return false;
        // SQLite's own sqlite_... tables are system tables, as OLE DB reports them.
        const bool sqlite = platform::StartsWithAsciiNoCase(DbmsName(), "SQLite");
        for (const Row& r : src) {
            Row o = TextsOf(r, TablesOut::Count,
                            {{TablesOut::Catalog, SqlTablesCol::Catalog},
                             {TablesOut::Schema, SqlTablesCol::Schema},
                             {TablesOut::Name, SqlTablesCol::Name},
                             {TablesOut::Type, SqlTablesCol::Type}});
            // So a table such as sqlite_sequence that the driver lists as "TABLE" is reported as
            // "SYSTEM TABLE", while the user's own tables keep their type.
            if (sqlite && EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "TABLE") &&
                platform::StartsWithAsciiNoCase(SrcText(r, SqlTablesCol::Name), "sqlite_"))
                o[TablesOut::Type] = TextCell("SYSTEM TABLE");
            // The GUID cell is not filled and stays null.
            o[TablesOut::Description] = TextOrNull(r, SqlTablesCol::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildViews(std::vector<Row>& out) {
        std::vector<Row> src;
        if (!Tables(Exact(0), Pattern(1), Pattern(2), src))
            return false;
        // Read once before the loop, so the number of queries doesn't grow with the number of
        // views.
        const auto definitions = Definitions(true);
        for (const Row& r : src) {
            // The listing holds all table types, so everything that isn't a view is dropped here.
            if (!EqualsAsciiNoCase(SrcText(r, SqlTablesCol::Type), "VIEW"))
                continue;
            Row o(ViewsOut::Count);
            o[ViewsOut::Definition] = DefinitionOf(definitions, SrcText(r, SqlTablesCol::Schema),
                                                   SrcText(r, SqlTablesCol::Name));
            o[ViewsOut::Catalog] = TextOrNull(r, SqlTablesCol::Catalog);
            o[ViewsOut::Schema] = TextOrNull(r, SqlTablesCol::Schema);
            o[ViewsOut::Name] = TextOrNull(r, SqlTablesCol::Name);
            o[ViewsOut::Description] = TextOrNull(r, SqlTablesCol::Remarks);
            out.push_back(std::move(o));
        }
        return true;
    }

    // The rows of an SQLTables listing (no table named), each as the texts of `texts`.
    bool TablesListing(Arg catalog, Arg schema, size_t count,
                       std::initializer_list<std::pair<size_t, size_t>> texts,
                       std::vector<Row>& out) {
        std::vector<Row> src;
        // The table name is given as an empty text and not left out: SQLTables switches to its
        // special listings only when the other names are empty texts, and a null would not count
        // as one.
        if (!Tables(catalog, schema, Arg{true, ""}, src))
            return false;
        for (const Row& r : src)
            out.push_back(TextsOf(r, count, texts));
        return true;
    }

    // SQLTables with "%" for the catalog and "" for the rest lists the catalogs.
    bool BuildCatalogs(std::vector<Row>& out) {
        return TablesListing(Arg{true, "%"}, Arg{true, ""}, CatalogsOut::Count,
                             {{CatalogsOut::Name, SqlTablesCol::Catalog},
                              {CatalogsOut::Description, SqlTablesCol::Remarks}},
                             out);
    }

    // SQLTables with "%" for the schema and "" for the rest lists the schemas.
    bool BuildSchemata(std::vector<Row>& out) {
        // The listing has no owner, so that column stays null.
        return TablesListing(Arg{true, ""}, Arg{true, "%"}, SchemataOut::Count,
                             {{SchemataOut::Catalog, SqlTablesCol::Catalog},
                              {SchemataOut::Name, SqlTablesCol::Schema}},
                             out);
    }

    bool BuildColumns(std::vector<Row>& out) {
        using C = SqlColumnsCol;
        // SQLColumns takes the catalog as an ordinary argument and the other three as patterns.
        Arg cat = Exact(0), sch = Pattern(1), tab = Pattern(2), col = Pattern(3);
        std::vector<Row> src;
        // The shared read serves only requests that name a table and nothing else. With any other
        // restriction, or without a cache, the call goes to the driver with its arguments.
        CatalogCache* cache = m_db.catalogCache.get();
        // SQLite's driver scans every table for each table asked: within a fetch, one call
        // gives every column, kept by table.
        if (cache && tab.given && !cat.given && !sch.given && !col.given &&
            EngineOf() == Engine::Sqlite) {
            if (!cache->sqliteColumnsRead) {
                std::vector<Row> all;
                if (!Run(
                        [&](SQLHSTMT s) {
                            return SQLColumns(s, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
                        },
                        all))
                    return false;
                // Filed under the upper-case name, as SQLite doesn't tell table names apart by
                // case. The rows are moved, so the full list is of no use afterwards.
                for (Row& r : all)
                    cache->sqliteColumns[AsciiUpper(SrcText(r, C::TableName))].push_back(
                        std::move(r));
                // Marks the list as complete only now; a read that failed is tried again at the
                // next request.
                cache->sqliteColumnsRead = true;
            }
            // Looks up the plain name and not the pattern, which may hold escape characters. A
            // table that isn't found gives no rows, and the request still succeeds.
            auto found = cache->sqliteColumns.find(AsciiUpper(Exact(2).text));
            if (found != cache->sqliteColumns.end())
                src = found->second;
        } else if (!Run(
                       [&](SQLHSTMT s) {
                           return SQLColumns(s, cat.ptr(), cat.len(), sch.ptr(), sch.len(),
                                             tab.ptr(), tab.len(), col.ptr(), col.len());
                       },
                       src)) {
            return false;
        }
        for (const Row& r : src) {
            // The declared type name goes in along with the driver's code, and the code that comes
            // back decides the OLE DB type, the fixed-length flag and how the size is read.
            const std::int64_t sqlType = SqlTypeOfDeclared(
                static_cast<SQLSMALLINT>(SrcInt(r, C::DataType)), SrcText(r, C::TypeName));
            bool isLong = false;
            const std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
            // Only a clear "no nulls" makes the column not nullable; where the driver says it
            // doesn't know, nulls must be expected.
            const bool nullable = SrcInt(r, C::Nullable) != SQL_NO_NULLS;
            // The flags add up: a nullable integer column is fixed length, is nullable and may be
            // null, and has all three bits set.
            std::int64_t flags = 0;
            if (isLong)
                flags |= ColumnIsLong;
            if (IsFixedSqlType(sqlType))
                flags |= ColumnIsFixedLength;
            if (nullable)
                flags |= ColumnIsNullable | ColumnMayBeNull;
            // ODBC has one size column for both meanings. For varchar(30) the 30 is a length, for
            // decimal(10,2) the 10 is a precision with scale 2. The cells of the other meaning
            // stay null.
            const bool chars = IsCharOrBinarySqlType(sqlType);
            Row o = TextsOf(r, ColumnsOut::Count,
                            {{ColumnsOut::TableCatalog, C::TableCatalog},
                             {ColumnsOut::TableSchema, C::TableSchema},
                             {ColumnsOut::TableName, C::TableName},
                             {ColumnsOut::Name, C::Name}});
            o[ColumnsOut::Ordinal] = IntOrNull(r, C::Ordinal);
            // ODBC reports a missing default as null, while a default that is itself NULL comes as
            // the word, so testing for null is enough.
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

    // Shared by ReadKeys and BuildPrimaryKeys. The arguments are references because their pointers
    // are handed out from the caller's objects, which outlive the call.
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
        // Each entry is catalog, schema and table. SQLPrimaryKeys takes no patterns, so every
        // table has to be asked by its exact name.
        std::vector<std::array<std::string, 3>> tables;
        if (!TableNames(0, 1, 2, tables))
            return false;
        for (auto& t : tables) {
            Arg cat{!t[0].empty(), t[0]}, sch{!t[1].empty(), t[1]}, tab{true, t[2]};
            std::vector<Row> keys;
            PrimaryKeysOf(cat, sch, tab, keys);
            for (const Row& r : keys) {
                Row o = TextsOf(r, PrimaryKeysOut::Count,
                                {{PrimaryKeysOut::TableCatalog, C::TableCatalog},
                                 {PrimaryKeysOut::TableSchema, C::TableSchema},
                                 {PrimaryKeysOut::TableName, C::TableName},
                                 {PrimaryKeysOut::ColumnName, C::ColumnName}});
                // The key sequence counts from 1 in ODBC and is passed on as it is.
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
        // In this rowset the table's name is restriction 4, as the index name and type come before
        // it.
        if (!TableNames(0, 1, 4, tables))
            return false;
        for (auto& t : tables) {
            // The same cached keys serve the foreign keys, so an index and a reference to it carry
            // one name.
            const TableKeys k = KeysOf(t[0], t[1], t[2]);
            std::vector<Row> rows;
            for (const Row& r : k.stats) {
                const std::string index = SrcText(r, C::IndexName);
                // The index that carries the primary key is listed under the key's name, so a
                // consumer sees PK_t and not a second, separate index.
                const bool isKey = !k.pkIndex.empty() && index == k.pkIndex;
                const bool unique = SrcInt(r, C::NonUnique) == 0;
                const std::string collation = SrcText(r, C::AscOrDesc);
                Row o = TextsOf(r, IndexesOut::Count,
                                {{IndexesOut::TableCatalog, C::TableCatalog},
                                 {IndexesOut::TableSchema, C::TableSchema},
                                 {IndexesOut::TableName, C::TableName},
                                 {IndexesOut::IndexCatalog, C::IndexQualifier}});
                o[IndexesOut::IndexName] = isKey ? TextCell(k.pkName) : TextOrNull(r, C::IndexName);
                o[IndexesOut::PrimaryKey] = BoolCell(isKey);
                o[IndexesOut::Unique] = BoolCell(unique);
                o[IndexesOut::Clustered] = BoolCell(SrcInt(r, C::Type) == SQL_INDEX_CLUSTERED);
                o[IndexesOut::Type] = IntCell(1);
                o[IndexesOut::Ordinal] = IntOrNull(r, C::Ordinal);
                o[IndexesOut::ColumnName] = TextOrNull(r, C::ColumnName);
                // ODBC writes the sort direction as A or D, which become 1 and 2. With any other
                // value the cell stays null.
                if (collation == "A")
                    o[IndexesOut::Collation] = IntCell(1);
                else if (collation == "D")
                    o[IndexesOut::Collation] = IntCell(2);
                o[IndexesOut::Cardinality] = IntOrNull(r, C::Cardinality);
                o[IndexesOut::Pages] = IntOrNull(r, C::Pages);
                o[IndexesOut::FilterCondition] = TextOrNull(r, C::FilterCondition);
                rows.push_back(std::move(o));
            }
            // A key without an index of its own (SQLite's INTEGER PRIMARY KEY) is listed too.
            if (!k.pkColumns.empty() && k.pkIndex.empty()) {
                // One row for each key column, marked as primary and unique, takes the place of
                // the index rows that the driver didn't report.
                for (const Row& r : k.pkRows) {
                    Row o = TextsOf(r, IndexesOut::Count,
                                    {{IndexesOut::TableCatalog, SqlPrimaryKeysCol::TableCatalog},
                                     {IndexesOut::TableSchema, SqlPrimaryKeysCol::TableSchema}});
                    o[IndexesOut::TableName] = TextCell(t[2]);
                    o[IndexesOut::IndexName] = TextCell(k.pkName);
                    o[IndexesOut::PrimaryKey] = BoolCell(true);
                    o[IndexesOut::Unique] = BoolCell(true);
                    o[IndexesOut::Clustered] = BoolCell(false);
                    o[IndexesOut::Type] = IntCell(1);
                    o[IndexesOut::Ordinal] = IntOrNull(r, SqlPrimaryKeysCol::KeySeq);
                    o[IndexesOut::ColumnName] = TextOrNull(r, SqlPrimaryKeysCol::ColumnName);
                    rows.push_back(std::move(o));
                }
            }
            // Grouping is done for one table at a time, before its rows join the output, so equal
            // index names in two tables are never mixed.
            GroupRows(rows, IndexesOut::IndexName, IndexesOut::Ordinal);
            for (Row& r : rows)
                out.push_back(std::move(r));
        }
        return true;
    }

    // The rows of one object together, in the order the objects first appear, each object's
    // rows by their ordinal.
    static void GroupRows(std::vector<Row>& rows, size_t nameColumn, size_t ordinalColumn) {
        // Maps each name to the rank of its first appearance. A repeated name changes nothing, as
        // emplace keeps the old entry: names b, a, b give b rank 0 and a rank 1, and the rows come
        // out as b, b, a.
        std::map<std::string, size_t> first;
        for (const Row& r : rows)
            first.emplace(r[nameColumn].bytes, first.size());
        // Being stable, the sort leaves rows with equal name and ordinal in the order the driver
        // gave them.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            const size_t fa = first[a[nameColumn].bytes], fb = first[b[nameColumn].bytes];
            if (fa != fb)
                return fa < fb;
            return a[ordinalColumn].integer < b[ordinalColumn].integer;
        });
    }

    // SQLite gives the rule as words. As in RuleText, RESTRICT and anything unknown become "NO
    // ACTION".
    static const char* SqliteRuleText(const std::string& rule) {
        for (const char* word : {"CASCADE", "SET NULL", "SET DEFAULT"})
            if (EqualsAsciiNoCase(rule, word))
                return word;
        return "NO ACTION";
    }

    // SQLite's own list, which tells two keys apart (the ODBC rows interleave them).
    bool SqliteForeignKeys(const std::string& table, std::vector<Row>& out,
                           std::map<std::string, TableKeys>& keys) {
        std::vector<Row> src;
        if (!Query("select id, seq, \"table\", \"from\", \"to\", on_update, on_delete from "
                   "pragma_foreign_key_list(?) order by id, seq",
                   {table}, src))
            return false;
        // Holds pointers into the rows just read, which therefore must not be added to or moved
        // from here on.
        std::map<std::int64_t, std::vector<const Row*>> byId;
        for (const Row& r : src)
            byId[SrcInt(r, 1)].push_back(&r);
        int n = 0;
        for (const auto& [id, parts] : byId) {
            const std::string refTable = SrcText(*parts.front(), 3);
            // The map belongs to the caller and lives through all tables of the request, so a
            // table that many others refer to is looked up once.
            auto found = keys.find(AsciiUpper(refTable));
            if (found == keys.end())
                found = keys.emplace(AsciiUpper(refTable), KeysOf("", "", refTable)).first;
            const TableKeys& ref = found->second;
            std::vector<std::string> refColumns;
            for (size_t i = 0; i < parts.size(); ++i) {
                std::string to = SrcText(*parts[i], 5);
                // No column named: the referenced table's primary key.
                if (Src(*parts[i], 5).kind == Cell::Null && i < ref.pkColumns.size())
                    to = ref.pkColumns[i];
                // One entry is added for each part, even an empty one, so that both lists keep the
                // same positions.
                refColumns.push_back(to);
            }
            // The list read above holds no constraint names, so keys are numbered in the order of
            // their ids: FK_t_1, FK_t_2 and so on.
            const std::string fkName = "FK_" + table + "_" + std::to_string(++n);
            const std::string pkName = KeyNameOver(ref, refColumns);
            for (size_t i = 0; i < parts.size(); ++i) {
                const Row& r = *parts[i];
                Row o(ForeignKeysOut::Count);
                o[ForeignKeysOut::PkTable] = TextCell(refTable);
                o[ForeignKeysOut::PkColumn] = TextCell(refColumns[i]);
                o[ForeignKeysOut::FkTable] = TextCell(table);
                o[ForeignKeysOut::FkColumn] = TextOrNull(r, 4);
                // SQLite counts the parts from 0 and the rowset from 1.
                o[ForeignKeysOut::Ordinal] = IntCell(SrcInt(r, 2) + 1);
                o[ForeignKeysOut::UpdateRule] = TextCell(SqliteRuleText(SrcText(r, 6)));
                o[ForeignKeysOut::DeleteRule] = TextCell(SqliteRuleText(SrcText(r, 7)));
                // Null and not an empty text when the referenced columns match no key.
                o[ForeignKeysOut::PkName] = pkName.empty() ? Cell{} : TextCell(pkName);
                o[ForeignKeysOut::FkName] = TextCell(fkName);
                // The list has no column about deferring, so every key is reported as not
                // deferrable.
                o[ForeignKeysOut::Deferrability] = IntCell(SQL_NOT_DEFERRABLE);
                out.push_back(std::move(o));
            }
        }
        return true;
    }

    // Restrictions 0 to 2 name the referenced table and 3 to 5 the referring one. A consumer may
    // give either side, both or none.
    bool BuildForeignKeys(std::vector<Row>& out) {
        using C = SqlForeignKeysCol;
        std::vector<std::array<std::string, 3>> fkTables;
        // With the referenced table known, one call finds all keys that point to it, so no list of
        // tables is needed, and empty texts stand for parts not given.
        if (Exact(2).given) // by the key's table: the referring tables as restricted, if at all
            fkTables.push_back({Exact(3).text, Exact(4).text, Exact(5).text});
        else if (!TableNames(3, 4, 5, fkTables))
            return false;
        std::map<std::string, TableKeys> keys; // referenced tables, by upper-case name
        if (EngineOf() == Engine::Sqlite) {
            if (fkTables.size() == 1 && fkTables.front()[2].empty()) {
                // Every table that may refer to the restricted key's table.
                fkTables.clear();
                if (!TableNames(3, 4, -1, fkTables))
                    return false;
            }
            for (auto& t : fkTables)
                SqliteForeignKeys(t[2], out, keys);
            return true;
        }
        for (auto& t : fkTables) {
            Arg pc = Exact(0), ps = Exact(1), pt = Exact(2);
            // Parts that are empty are sent as null, so that they set no limit on the referring
            // side.
            Arg fc{!t[0].empty(), t[0]}, fs{!t[1].empty(), t[1]}, ft{!t[2].empty(), t[2]};
            std::vector<Row> src;
            Run(
                [&](SQLHSTMT s) {
                    return SQLForeignKeys(s, pc.ptr(), pc.len(), ps.ptr(), ps.len(), pt.ptr(),
                                          pt.len(), fc.ptr(), fc.len(), fs.ptr(), fs.len(),
                                          ft.ptr(), ft.len());
                },
                src);
            std::vector<Row> rows;
            // Both start anew for each entry, so the numbering of unnamed keys begins at 1 again.
            int unnamed = 0;
            std::string current;
            for (const Row& r : src) {
                // Unnamed rows of table t with sequence numbers 1, 2, 1 become FK_t_1, FK_t_1 and
                // FK_t_2. Keys whose rows come mixed can't be told apart this way, which is why
                // SQLite has a method of its own.
                std::string fkName = SrcText(r, C::FkName);
                if (fkName.empty()) {
                    // Without names a key starts at its first column.
                    if (SrcInt(r, C::KeySeq) == 1 || current.empty())
                        current = "FK_" + SrcText(r, C::FkTable) + "_" + std::to_string(++unnamed);
                    fkName = current;
                }
                Row o = TextsOf(r, ForeignKeysOut::Count,
                                {{ForeignKeysOut::PkCatalog, C::PkCatalog},
                                 {ForeignKeysOut::PkSchema, C::PkSchema},
                                 {ForeignKeysOut::PkTable, C::PkTable},
                                 {ForeignKeysOut::PkColumn, C::PkColumn},
                                 {ForeignKeysOut::FkCatalog, C::FkCatalog},
                                 {ForeignKeysOut::FkSchema, C::FkSchema},
                                 {ForeignKeysOut::FkTable, C::FkTable},
                                 {ForeignKeysOut::FkColumn, C::FkColumn}});
                o[ForeignKeysOut::Ordinal] = IntOrNull(r, C::KeySeq);
                o[ForeignKeysOut::UpdateRule] = TextCell(RuleText(SrcInt(r, C::UpdateRule)));
                o[ForeignKeysOut::DeleteRule] = TextCell(RuleText(SrcInt(r, C::DeleteRule)));
                o[ForeignKeysOut::PkName] = TextOrNull(r, C::PkName);
                o[ForeignKeysOut::FkName] = TextCell(fkName);
                o[ForeignKeysOut::Deferrability] = IntOrNull(r, C::Deferrability);
                rows.push_back(std::move(o));
            }
            // Must come before the next loop, which takes neighbouring rows of the same name as
            // one key.
            GroupRows(rows, ForeignKeysOut::FkName, ForeignKeysOut::Ordinal);
            // A key the engine names no referenced key for: the referenced table's key over
            // those columns.
            for (size_t i = 0; i < rows.size();) {
                // Rows i up to but not including j belong to one key. The row at i always matches
                // itself, so j moves on by at least one and the loop ends.
                size_t j = i;
                std::vector<std::string> refColumns;
                while (j < rows.size() && rows[j][ForeignKeysOut::FkName].bytes ==
                                              rows[i][ForeignKeysOut::FkName].bytes) {
                    refColumns.push_back(rows[j][ForeignKeysOut::PkColumn].bytes);
                    ++j;
                }
                // The first row speaks for the whole key, and a name the driver did give is never
                // replaced.
                if (rows[i][ForeignKeysOut::PkName].kind == Cell::Null) {
                    const std::string refTable = rows[i][ForeignKeysOut::PkTable].bytes;
                    auto found = keys.find(AsciiUpper(refTable));
                    if (found == keys.end())
                        found =
                            keys.emplace(AsciiUpper(refTable),
                                         KeysOf(rows[i][ForeignKeysOut::PkCatalog].bytes,
                                                rows[i][ForeignKeysOut::PkSchema].bytes, refTable))
                                .first;
                    const std::string pkName = KeyNameOver(found->second, refColumns);
                    // Without a matching key the cells stay null.
                    for (size_t k = i; k < j; ++k)
                        if (!pkName.empty())
                            rows[k][ForeignKeysOut::PkName] = TextCell(pkName);
                }
                i = j;
            }
            for (Row& r : rows)
                out.push_back(std::move(r));
        }
        return true;
    }

    bool BuildProcedures(std::vector<Row>& out) {
        using C = SqlProceduresCol;
        std::vector<Row> src;
        // Unlike the definitions, a failing list of procedures fails the whole rowset.
        if (!Objects(SQLProcedures, src))
            return false;
        const auto definitions = Definitions(false);
        const bool postgres = EngineOf() == Engine::Postgres;
        for (const Row& r : src) {
            // The engine's own routines are not the database's.
            if (postgres && (SrcText(r, C::Schema) == "pg_catalog" ||
                             SrcText(r, C::Schema) == "information_schema"))
                continue;
            Row o(ProceduresOut::Count);
            std::string name = SrcText(r, C::Name);
            // Some drivers add ";<number>" to a procedure's name.
            const std::size_t mark = name.find(';');
            // A driver name of "add;1" is looked up as "add", since the engine's own catalog has
            // no such number. The name column still shows what the driver gave.
            o[ProceduresOut::Definition] =
                DefinitionOf(definitions, SrcText(r, C::Schema),
                             mark == std::string::npos ? name : name.substr(0, mark));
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
            Row o = TextsOf(r, TablePrivilegesOut::Count,
                            {{TablePrivilegesOut::Grantor, C::Grantor},
                             {TablePrivilegesOut::Grantee, C::Grantee},
                             {TablePrivilegesOut::Catalog, C::Catalog},
                             {TablePrivilegesOut::Schema, C::Schema},
                             {TablePrivilegesOut::Table, C::Table},
                             {TablePrivilegesOut::Privilege, C::Privilege}});
            // Anything but YES, an absent value included, means that the grantee can't pass the
            // privilege on.
            o[TablePrivilegesOut::IsGrantable] =
                BoolCell(EqualsAsciiNoCase(SrcText(r, C::IsGrantable), "YES"));
            out.push_back(std::move(o));
        }
        return true;
    }

    bool BuildProviderTypes(std::vector<Row>& out) {
        using C = SqlTypeInfoCol;
        std::vector<Row> src;
        // The call takes no restrictions at all, so a request for one type also builds the full
        // list.
        if (!Run([](SQLHSTMT s) { return SQLGetTypeInfo(s, SQL_ALL_TYPES); }, src))
            return false;
        for (const Row& r : src) {
            const std::int64_t sqlType = SrcInt(r, C::DataType);
            bool isLong = false;
            // Also sets the long flag, so it has to run before the row is filled.
            const std::int32_t dbType = DbTypeFromSql(static_cast<SQLSMALLINT>(sqlType), &isLong);
            Row o(ProviderTypesOut::Count);
            o[ProviderTypesOut::TypeName] = TextOrNull(r, C::TypeName);
            o[ProviderTypesOut::DataType] = IntCell(dbType);
            o[ProviderTypesOut::ColumnSize] = IntOrNull(r, C::ColumnSize);
            o[ProviderTypesOut::LiteralPrefix] = TextOrNull(r, C::LiteralPrefix);
            o[ProviderTypesOut::LiteralSuffix] = TextOrNull(r, C::LiteralSuffix);
            o[ProviderTypesOut::CreateParams] = TextOrNull(r, C::CreateParams);
            o[ProviderTypesOut::IsNullable] = BoolCell(SrcInt(r, C::Nullable) != SQL_NO_NULLS);
            // A driver may leave such attributes null where they don't apply, as with the sign of
            // a text type. They then read as 0 and are reported as false.
            o[ProviderTypesOut::CaseSensitive] = BoolCell(SrcInt(r, C::CaseSensitive) != 0);
            o[ProviderTypesOut::Searchable] = IntOrNull(r, C::Searchable);
            o[ProviderTypesOut::Unsigned] = BoolCell(SrcInt(r, C::Unsigned) != 0);
            o[ProviderTypesOut::FixedPrecScale] = BoolCell(SrcInt(r, C::FixedPrecScale) != 0);
            o[ProviderTypesOut::AutoUnique] = BoolCell(SrcInt(r, C::AutoUnique) != 0);
            o[ProviderTypesOut::LocalTypeName] = TextOrNull(r, C::LocalTypeName);
            o[ProviderTypesOut::MinimumScale] = IntOrNull(r, C::MinimumScale);
            o[ProviderTypesOut::MaximumScale] = IntOrNull(r, C::MaximumScale);
            o[ProviderTypesOut::IsLong] = BoolCell(isLong);
            // Each type is marked as the best match, even when several rows share one OLE DB type.
            o[ProviderTypesOut::BestMatch] = BoolCell(true);
            o[ProviderTypesOut::IsFixedLength] = BoolCell(IsFixedSqlType(sqlType));
            out.push_back(std::move(o));
        }
        return true;
    }

    OledbDb& m_db;
    const SchemaRequest& m_request;
    // Has no meaning until the flag below it is set, so read it through EngineOf.
    Engine m_engine = Engine::Other;
    bool m_engineKnown = false;
};

} // namespace

// Returns false for a number outside the table, for a rowset that has no builder and for a failed
// read. Rows may already have been added by then, so they count only when the result is true.
bool BuildCatalogRows(OledbDb& db, const SchemaRequest& request, std::vector<Row>& rows) {
    if (request.schema < 0 || static_cast<size_t>(request.schema) >= Schemas().size())
        return false;
    const SchemaDef& def = Schemas()[static_cast<size_t>(request.schema)];
    CatalogReader reader(db, request);
    if (!reader.Build(def.name, rows))
        return false;
    // In checked builds, catches a result enumeration that has drifted from its rowset's column
    // list, since each row is made as wide as the enumeration says.
    QEB_CHECKED_ONLY(for (const Row& row : rows) QEB_INVARIANT(row.size() == def.columns.size());)
    return true;
}

} // namespace sorbix
