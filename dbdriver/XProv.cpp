/*
 * Answers the questions on which SQL Server, Oracle, Access, SQLite and PostgreSQL differ: which
 * type name to write, when to quote a name, how to word a constraint. CreateProvider turns a
 * letter or type code into a dialect object, and the free functions near the end build one per
 * call, ask it one thing and drop it. This works because settings, type maps and reserved words
 * live in static state shared by the objects of a dialect. A constructor loads the default
 * settings; InitFromProviderRow must run next, or no word counts as reserved.
 */
#include "dbdriver/XProv.h"

#include <limits>

#include "platform/core/KeyStore.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {
namespace {

using platform::AsciiLower;
using platform::AsciiUpper;

// Only spaces: the reserved-word lists are comma-and-space separated.
std::string WithoutSpaces(std::string_view s) {
    return std::string(platform::TrimChars(s, " "));
}

// "nvarchar" -> "Nvarchar"
std::string Capitalised(const std::string& s) {
    std::string r = platform::AsciiLower(s);
    if (!r.empty())
        r[0] = AsciiUpper(r[0]);
    return r;
}

// Settings are held as text, so a flag is on when its number is not zero: "1" and "-1" are on, "0"
// is off.
bool LeadingNumberNonZero(const std::string& value) {
    return platform::ReadNumber(value) != 0.0;
}

// BuildTypeIndex reads name, kind and capacity from each row, and the last column as the preferred
// mark. A row without that mark is recognised by GetColumnKind but is not offered by
// GetDdlTypeName, as with "decimal" beside "numeric". The row with the empty name ends the walk
// and must stay last.
const DialectTypeRow kSqlTypes[] = {
    {"smallint", 0x1005, 5, 0, 1},
    {"int", 0x1005, 10, 0, 1},
    {"tinyint", 0x1005, 3, 0, 1},
    {"bigint", 0x1005, 19, 0, 1},
    {"real", 0x1001, 7, 0, 1},
    {"float", 0x1001, 15, 0, 1},
    {"money", 0x1001, 19, 4, 1},
    {"smallmoney", 0x1001, 10, 4, 0},
    {"numeric", 0x1011, 38, 0, 1},
    {"decimal", 0x1011, 38, 0, 0},
    {"bit", 0x2001, 1, 0, 0},
    {"sql_variant", 0x2001, 16, 0, 0},
    {"uniqueidentifier", 0x2001, 16, 0, 0},
    {"varbinary", 0x2030, 8000, 0, 1},
    {"binary", 0x2031, 8000, 0, 1},
    {"image", 0x2022, 0, 0, 1},
    {"char", 0x2011, 8000, 0, 1},
    {"text", 0x2002, 0, 0, 1},
    {"varchar", 0x2010, 8000, 0, 1},
    {"nchar", 0x2019, 4000, 0, 1},
    {"ntext", 0x200A, 0, 0, 1},
    {"nvarchar", 0x2018, 4000, 0, 1},
    {"datetime", 0x4000, 23, 0, 1},
    {"smalldatetime", 0x4000, 16, 0, 0},
    {"timestamp", 0x2001, 8, 0, 0},
    {"", 0, 0, 0, 0},
};

// There is no 0x1005 row here, so a request for a whole number falls back to the first preferred
// 0x1011 row, "number". A new preferred 0x1011 row placed above it would change that answer.
const DialectTypeRow kOraTypes[] = {
    {"float", 0x1001, 8, 0, 1},
    {"number", 0x1011, 38, 0, 1},
    {"bit", 0x2001, 1, 0, 0},
    {"sql_variant", 0x2001, 16, 0, 0},
    {"uniqueidentifier", 0x2001, 16, 0, 0},
    {"raw", 0x2030, 2000, 0, 1},
    {"long raw", 0x2022, 0, 0, 1},
    {"blob", 0x2022, 0, 0, 0},
    {"bfile", 0x2022, 0, 0, 0},
    {"char", 0x2011, 2000, 0, 1},
    {"long", 0x2002, 0, 0, 1},
    {"varchar2", 0x2010, 4000, 0, 1},
    {"clob", 0x2002, 0, 0, 0},
    {"nchar", 0x2019, 2000, 0, 1},
    {"nvarchar2", 0x2018, 4000, 0, 1},
    {"nclob", 0x200A, 0, 0, 0},
    {"INTERVAL YEAR TO MONTH", 0x2001, 38, 0, 0},
    {"INTERVAL DAY TO SECOND", 0x2001, 30, 0, 0},
    {"TIMESTAMP", 0x2001, 29, 0, 0},
    {"TIMESTAMP WITH TIME ZONE", 0x2001, 29, 0, 0},
    {"TIMESTAMP WITH LOCAL TIME ZONE", 0x2001, 29, 0, 0},
    {"date", 0x4000, 19, 0, 1},
    {"", 0, 0, 0, 0},
};

// "double" stands twice on purpose of lookup: the first row decides what GetColumnKind answers
// (0x1001), and the second gives kind 0x1011 a type to be written as. Swapping them would change
// the kind read back for "double".
const DialectTypeRow kJetTypes[] = {
    {"short", 0x1005, 5, 0, 1},       {"long", 0x1005, 10, 0, 1},
    {"byte", 0x1005, 3, 0, 1},        {"bit", 0x1005, 1, 0, 1},
    {"Counter", 0x1005, 10, 0, 0},    {"single", 0x1001, 7, 0, 1},
    {"double", 0x1001, 15, 0, 1},     {"double", 0x1011, 15, 0, 1},
    {"currency", 0x1001, 19, 4, 1},   {"guid", 0x2001, 16, 0, 0},
    {"varbinary", 0x2030, 255, 0, 1}, {"longbinary", 0x2022, 0, 0, 1},
    {"longtext", 0x2002, 0, 0, 1},    {"varchar", 0x2010, 255, 0, 1},
    {"datetime", 0x4000, 8, 0, 1},    {"", 0, 0, 0, 0},
};

// SQLite's type affinities under the names its declarations use most; any declared type text
// stands as written.
const DialectTypeRow kSqliteTypes[] = {
    {"integer", 0x1005, 19, 0, 1},  {"int", 0x1005, 10, 0, 0},       {"smallint", 0x1005, 5, 0, 0},
    {"bigint", 0x1005, 19, 0, 0},   {"real", 0x1001, 15, 0, 1},      {"double", 0x1001, 15, 0, 0},
    {"float", 0x1001, 15, 0, 0},    {"numeric", 0x1011, 38, 0, 1},   {"decimal", 0x1011, 38, 0, 0},
    {"boolean", 0x2001, 1, 0, 0},   {"blob", 0x2022, 0, 0, 1},       {"text", 0x2002, 0, 0, 1},
    {"varchar", 0x2010, 0, 0, 1},   {"char", 0x2011, 0, 0, 0},       {"date", 0x4000, 10, 0, 0},
    {"datetime", 0x4000, 19, 0, 1}, {"timestamp", 0x4000, 19, 0, 0}, {"", 0, 0, 0, 0},
};

// Each row holds the shown name, the key, the kind of value and the default. Code asks by key, so
// a key must mean the same in every dialect's table: GetBrackets reads 0 and 2, MapQueryKind reads
// 7. Kind 0 is shown as No or Yes, 16 as free text. The row with the null name ends the table.
const DialectPropertyRow kSqliteProperties[] = {
    {"Use Table Name Brackets", 0, 0, "0"},
    {"Use Column Name Brackets", 1, 0, "0"},
    {"Brackets", 2, 16, "\"\""},
    {"Primary Key Is Not Null", 3, 0, "0"},
    {nullptr, -1, 0, nullptr},
};

// The pieces join into one string that is split at commas, so each line but the last must end in a
// comma; without it two words would merge into one entry and neither would be recognised.
const char* const kSqliteReserved =
    "ABORT, ACTION, ADD, AFTER, ALL, ALTER, ALWAYS, ANALYZE, AND, AS, ASC, ATTACH, "
    "AUTOINCREMENT, BEFORE, BEGIN, BETWEEN, BY, CASCADE, CASE, CAST, CHECK, COLLATE, COLUMN, "
    "COMMIT, CONFLICT, CONSTRAINT, CREATE, CROSS, CURRENT, CURRENT_DATE, CURRENT_TIME, "
    "CURRENT_TIMESTAMP, DATABASE, DEFAULT, DEFERRABLE, DEFERRED, DELETE, DESC, DETACH, "
    "DISTINCT, DO, DROP, EACH, ELSE, END, ESCAPE, EXCEPT, EXCLUDE, EXCLUSIVE, EXISTS, "
    "EXPLAIN, FAIL, FILTER, FIRST, FOLLOWING, FOR, FOREIGN, FROM, FULL, GENERATED, GLOB, "
    "GROUP, GROUPS, HAVING, IF, IGNORE, IMMEDIATE, IN, INDEX, INDEXED, INITIALLY, INNER, "
    "INSERT, INSTEAD, INTERSECT, INTO, IS, ISNULL, JOIN, KEY, LAST, LEFT, LIKE, LIMIT, MATCH, "
    "MATERIALIZED, NATURAL, NO, NOT, NOTHING, NOTNULL, NULL, NULLS, OF, OFFSET, ON, OR, "
    "ORDER, OTHERS, OUTER, OVER, PARTITION, PLAN, PRAGMA, PRECEDING, PRIMARY, QUERY, RAISE, "
    "RANGE, RECURSIVE, REFERENCES, REGEXP, REINDEX, RELEASE, RENAME, REPLACE, RESTRICT, "
    "RETURNING, RIGHT, ROLLBACK, ROW, ROWS, SAVEPOINT, SELECT, SET, TABLE, TEMP, TEMPORARY, "
    "THEN, TIES, TO, TRANSACTION, TRIGGER, UNBOUNDED, UNION, UNIQUE, UPDATE, USING, VACUUM, "
    "VALUES, VIEW, VIRTUAL, WHEN, WHERE, WINDOW, WITH, WITHOUT";

// Capacity 0 means no limit, so "character varying" is chosen for kind 0x2010 at any size, where
// SQL Server's varchar stops at 8000.
const DialectTypeRow kPgTypes[] = {
    {"integer", 0x1005, 10, 0, 1},
    {"smallint", 0x1005, 5, 0, 1},
    {"bigint", 0x1005, 19, 0, 1},
    {"real", 0x1001, 7, 0, 1},
    {"double precision", 0x1001, 15, 0, 1},
    {"numeric", 0x1011, 1000, 0, 1},
    {"boolean", 0x2001, 1, 0, 0},
    {"uuid", 0x2001, 16, 0, 0},
    {"bytea", 0x2022, 0, 0, 1},
    {"text", 0x2002, 0, 0, 1},
    {"character varying", 0x2010, 0, 0, 1},
    {"character", 0x2011, 0, 0, 1},
    {"json", 0x2002, 0, 0, 0},
    {"jsonb", 0x2002, 0, 0, 0},
    {"date", 0x4000, 10, 0, 0},
    {"timestamp without time zone", 0x4000, 26, 0, 1},
    {"timestamp with time zone", 0x4000, 26, 0, 0},
    {"", 0, 0, 0, 0},
};

// Key 0 is off, so a name is quoted only where it needs it, and then with the double quotes held
// under key 2.
const DialectPropertyRow kPgProperties[] = {
    {"Use Table Name Brackets", 0, 0, "0"},
    {"Use Column Name Brackets", 1, 0, "0"},
    {"Brackets", 2, 16, "\"\""},
    {"Primary Key Is Not Null", 3, 0, "0"},
    {nullptr, -1, 0, nullptr},
};

const char* const kPgReserved =
    "ALL, ANALYSE, ANALYZE, AND, ANY, ARRAY, AS, ASC, ASYMMETRIC, AUTHORIZATION, BINARY, BOTH, "
    "CASE, CAST, CHECK, COLLATE, COLLATION, COLUMN, CONCURRENTLY, CONSTRAINT, CREATE, CROSS, "
    "CURRENT_CATALOG, CURRENT_DATE, CURRENT_ROLE, CURRENT_SCHEMA, CURRENT_TIME, "
    "CURRENT_TIMESTAMP, CURRENT_USER, DEFAULT, DEFERRABLE, DESC, DISTINCT, DO, ELSE, END, "
    "EXCEPT, FALSE, FETCH, FOR, FOREIGN, FREEZE, FROM, FULL, GRANT, GROUP, HAVING, ILIKE, IN, "
    "INITIALLY, INNER, INTERSECT, INTO, IS, ISNULL, JOIN, LATERAL, LEADING, LEFT, LIKE, LIMIT, "
    "LOCALTIME, LOCALTIMESTAMP, NATURAL, NOT, NOTNULL, NULL, OFFSET, ON, ONLY, OR, ORDER, "
    "OUTER, OVERLAPS, PLACING, PRIMARY, REFERENCES, RETURNING, RIGHT, SELECT, SESSION_USER, "
    "SIMILAR, SOME, SYMMETRIC, SYSTEM_USER, TABLE, TABLESAMPLE, THEN, TO, TRAILING, TRUE, "
    "UNION, UNIQUE, USER, USING, VARIADIC, VERBOSE, WHEN, WHERE, WINDOW, WITH";

// Key 0 is on, so GetBrackets hands out "[]" for any name, reserved or not. QuoteWhereNeededBy
// does not look at key 0 and still leaves plain names bare.
const DialectPropertyRow kSqlProperties[] = {
    {"Use Table Name Brackets", 0, 0, "1"},
    {"Use Column Name Brackets", 1, 0, "1"},
    {"Brackets", 2, 16, "[]"},
    {"Primary Key Is Not Null", 3, 0, "0"},
    {"Object Text Got Create", 5, 0, "1"},
    {nullptr, -1, 0, nullptr},
};

// Key 7 decides in MapQueryKind whether query kind 6 stays as it is; with the default "1" it does.
const DialectPropertyRow kOraProperties[] = {
    {"Use Table Name Brackets", 0, 0, "0"},
    {"Use Column Name Brackets", 1, 0, "0"},
    {"Brackets", 2, 16, "\"\""},
    {"Primary Key Is Not Null", 3, 0, "0"},
    {"Create String", 4, 16, "Create Or Replace"},
    {"Object Text Contains Type", 6, 0, "1"},
    {"Use User_Sources in Triggers", 7, 0, "1"},
    {nullptr, -1, 0, nullptr},
};

// Key 1 is on while key 0 is off. GetBrackets looks at key 0 alone, so by default Access names are
// bracketed only where needed.
const DialectPropertyRow kJetProperties[] = {
    {"Use Table Name Brackets", 0, 0, "0"},
    {"Use Column Name Brackets", 1, 0, "1"},
    {"Brackets", 2, 16, "[]"},
    {"Primary Key Is Not Null", 3, 0, "0"},
    {nullptr, -1, 0, nullptr},
};

// Matching ignores case, since both this list and the name asked about are put in upper case
// first.
const char* const kSqlReserved =
    "ADD, ALL, ALTER, AND, ANY, AS, ASC, AUTHORIZATION, BACKUP, BEGIN, BETWEEN, BREAK, "
    "BROWSE, BULK, BY, CASCADE, CASE, CHECK, CHECKPOINT, CLOSE, CLUSTERED, COALESCE, "
    "COLLATE, COLUMN, COMMIT, COMPUTE, CONSTRAINT, CONTAINS, CONTAINSTABLE, CONTINUE, "
    "CONVERT, CREATE, CROSS, CURRENT, CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP, "
    "CURRENT_USER, CURSOR, DATABASE, DBCC, DEALLOCATE, DECLARE, DEFAULT, DELETE, DENY, "
    "DESC, DISK, DISTINCT, DISTRIBUTED, DOUBLE, DROP, DUMMY, DUMP, ELSE, END, ERRLVL, "
    "ESCAPE, EXCEPT, EXEC, EXECUTE, EXISTS, EXIT, FETCH, FILE, FILLFACTOR, FOR, FOREIGN, "
    "FREETEXT, FREETEXTTABLE, FROM, FULL, FUNCTION, GOTO, GRANT, GROUP, HAVING, HOLDLOCK, "
    "IDENTITY, IDENTITY_INSERT, IDENTITYCOL, IF, IN, INDEX, INNER, INSERT, INTERSECT, "
    "INTO, IS, JOIN, KEY, KILL, LEFT, LIKE, LINENO, LOAD, NATIONAL, NOCHECK, "
    "NONCLUSTERED, NOT, NULL, NULLIF, OF, OFF, OFFSETS, ON, OPEN, OPENDATASOURCE, "
    "OPENQUERY, OPENROWSET, OPENXML, OPTION, OR, ORDER, OUTER, OVER, PERCENT, PLAN, "
    "PRECISION, PRIMARY, PRINT, PROC, PROCEDURE, PUBLIC, RAISERROR, READ, READTEXT, "
    "RECONFIGURE, REFERENCES, REPLICATION, RESTORE, RESTRICT, RETURN, REVOKE, RIGHT, "
    "ROLLBACK, ROWCOUNT, ROWGUIDCOL, RULE, SAVE, SCHEMA, SELECT, SESSION_USER, SET, "
    "SETUSER, SHUTDOWN, SOME, STATISTICS, SYSTEM_USER, TABLE, TEXTSIZE, THEN, TO, TOP, "
    "TRAN, TRANSACTION, TRIGGER, TRUNCATE, TSEQUAL, UNION, UNIQUE, UPDATE, UPDATETEXT, "
    "USE, USER, VALUES, VARYING, VIEW, WAITFOR, WHEN, WHERE, WHILE, WITH, WRITETEXT";
const char* const kOraReserved =
    "ACCESS, ADD, ALL, ALTER, AND, ANY, AS, ASC, AUDIT, BETWEEN, BY, CHAR, CHECK, "
    "CLUSTER, COLUMN, COMMENT, COMPRESS, CONNECT, CREATE, CURRENT, DATE, DECIMAL, "
    "DEFAULT, DELETE, DESC, DISTINCT, DROP, ELSE, EXCLUSIVE, EXISTS, FILE, FLOAT, FOR, "
    "FROM, GRANT, GROUP, HAVING, IDENTIFIED, IMMEDIATE, IN, INCREMENT, INDEX, INITIAL, "
    "INSERT, INTEGER, INTERSECT, INTO, IS, LEVEL, LIKE, LOCK, LONG, MAXEXTENTS, MINUS, "
    "MLSLABEL, MODE, MODIFY, NOAUDIT, NOCOMPRESS, NOT, NOWAIT, NULL, NUMBER, OF, OFFLINE, "
    "ON, ONLINE, OPTION, OR, ORDER, PCTFREE, PRIOR, PRIVILEGES, PUBLIC, RAW, RENAME, "
    "RESOURCE, REVOKE, ROW, ROWID, ROWNUM, ROWS, SELECT, SESSION, SET, SHARE, SIZE, "
    "SMALLINT, START, SUCCESSFUL, SYNONYM, SYSDATE, TABLE, THEN, TO, TRIGGER, UID, UNION, "
    "UNIQUE, UPDATE, USER, VALIDATE, VALUES, VARCHAR, VARCHAR2, VIEW, WHENEVER, WHERE, "
    "WITH";
// Entries in mixed case are fine here: the list is upper-cased before it is split, so "INDEX" and
// "Index" end up as one word.
const char* const kJetReserved =
    "ADD, ALL, Alphanumeric, ALTER, AND, ANY, Application, AS, ASC, Assistant, "
    "AUTOINCREMENT, Avg, BETWEEN, BINARY, BIT, BOOLEAN, BY, BYTE, CHAR, CHARACTER, "
    "COLUMN, CompactDatabase, CONSTRAINT, Container, Count, COUNTER, CREATE, "
    "CreateDatabase, CreateField, CreateGroup, CreateIndex, CreateObject, CreateProperty, "
    "CreateRelation, CreateTableDef, CreateUser, CreateWorkspace, CURRENCY, CurrentUser, "
    "DATABASE, DATE, DATETIME, DELETE, DESC, Description, DISALLOW, DISTINCT, "
    "DISTINCTROW, Document, DOUBLE, DROP, Echo, Else, End, Eqv, Error, EXISTS, Exit, "
    "FALSE, Field, Fields, FillCache, FLOAT, FLOAT4, FLOAT8, FOREIGN, Form, Forms, FROM, "
    "Full, FUNCTION, GENERAL, GetObject, GetOption, GotoPage, GROUP, GROUP BY, GUID, "
    "HAVING, Idle, IEEEDOUBLE, IEEESINGLE, If, IGNORE, Imp, IN, INDEX, Index, Indexes, "
    "INNER, INSERT, InsertText, INT, INTEGER, INTEGER1, INTEGER2, INTEGER4, INTO, IS, "
    "JOIN, KEY, LastModified, LEFT, Level, Like, LOGICAL, LOGICAL1, LONG, LONGBINARY, "
    "LONGTEXT, Macro, Match, Max, Min, Mod, MEMO, Module, MONEY, Move, NAME, NewPassword, "
    "NO, Not, Note, NULL, NUMBER, NUMERIC, Object, OLEOBJECT, OFF, ON, OpenRecordset, "
    "OPTION, OR, ORDER, Orientation, Outer, OWNERACCESS, Parameter, PARAMETERS, Partial, "
    "Password, PERCENT, PIVOT, PRIMARY, PROCEDURE, Property, Queries, Query, Quit, REAL, "
    "Recalc, Recordset, REFERENCES, Refresh, RefreshLink, RegisterDatabase, Relation, "
    "Repaint, RepairDatabase, Report, Reports, Requery, RIGHT, SCREEN, SECTION, SELECT, "
    "SET, SetFocus, SetOption, SHORT, SINGLE, SMALLINT, SOME, SQL, StDev, StDevP, STRING, "
    "Sum, TABLE, TableDef, TableDefs, TableID, TEXT, TIME, TIMESTAMP, TOP, TRANSFORM, "
    "TRUE, Type, UNION, UNIQUE, UPDATE, USER, VALUE, VALUES, Var, VarP, VARBINARY, "
    "VARCHAR, WHERE, WITH, Workspace, Xor, Year, YES, YESNO";

// The second argument indexes a two-element array, so it must be 0 or 1: 0 gives the "off" word
// and 1 the "on" word. Kind 1 reads False or True, any other kind No or Yes.
const char* WordPair(int kind, int which) {
    static const char* const yesNo[2] = {"No", "Yes"};
    static const char* const trueFalse[2] = {"False", "True"};
    return kind == 1 ? trueFalse[which] : yesNo[which];
}

std::string LineEnd(const ConstraintFacts& o) {
    return o.lfOnly ? "\n" : "\r\n";
}

// The part of "NAME (a, b)" after its first blank.
std::string ReferencingList(const std::string& referencing) {
    // "ORDERS (a, b)" gives "(a, b)". Text without a blank has no list to return and gives an
    // empty string.
    size_t blank = referencing.find(' ');
    return blank == std::string::npos ? std::string() : referencing.substr(blank + 1);
}

} // namespace

// The rows are handed out by reference because they also cache their reserved words, filled in by
// InitFromProviderRow. Dialect objects keep a pointer to their row, so adding to the vector while
// one is alive can move the rows and leave that pointer dangling.
std::vector<ProviderRow>& DriverProviderTable() {
    static std::vector<ProviderRow> rows = {
        {{}, 'O', 0x0, 0x3000, "Oracle Oledb", 158},
        {{}, 'S', 0x10000, 0x2000, "MS SQL Oledb", 159},
        {{}, 'D', 0x20000, 0x2000, "Access Oledb", 157},
    };
    return rows;
}

// Read when an OraProv is built: 1 selects the "MSDAORA" provider id, anything else
// "OraOLEDB.Oracle". A change therefore reaches dialects made afterwards, not those that exist.
std::int32_t& DriverVariant() {
    static std::int32_t variant = 0;
    return variant;
}

// Only the first character counts, so "True", "yes", "1" and "-1" are all true. Empty text is
// false.
bool IsTrueText(const std::string& text) {
    if (text.empty())
        return false;
    char c = AsciiUpper(text[0]);
    return c == 'T' || c == 'Y' || c == '1' || c == '-';
}

// A name that can stand unquoted by its characters alone: "a1" and "_x" pass, "1a", "a b" and the
// empty name do not. Reserved words are not considered here; NeedsQuotes adds that test.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        // Plain char may be signed, so without the cast a byte of 0x80 or more could be negative
        // and fail the test for UTF-8 bytes below.
        const unsigned char c = static_cast<unsigned char>(ch);
        // ASCII letters only, whatever the locale; every byte of a UTF-8 character counts as one.
        const bool letter = AsciiUpper(ch) != AsciiLower(ch) || c == '_' || c >= 0x80;
        // A character below '0' gives a negative difference, which becomes a huge unsigned number,
        // so one comparison checks both ends of the range.
        const bool digit = static_cast<unsigned>(c - '0') < 10u;
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

// The shared state is held by reference and must outlive the object; the dialects here pass
// function-local statics. A setting changed through one object is seen by the others of the same
// dialect.
XProv::XProv(Shared& shared, std::string progId, std::string dateFunction,
             std::int32_t ownerRestriction)
    : m_shared(shared), m_progId(std::move(progId)), m_dateFunction(std::move(dateFunction)),
      m_ownerRestriction(ownerRestriction) {}

// Keeps the address of the row, which must therefore outlive this object, and copies its codes,
// title and icon.
std::int32_t XProv::InitFromProviderRow(ProviderRow& row) {
    m_row = &row;
    m_familyCode = row.familyCode;
    m_lowCode = row.lowCode;
    m_title = row.title;
    m_iconId = row.iconId;
    // The word list is parsed once per row; later objects for the same row find the set filled and
    // skip the work.
    if (row.reservedWords.empty() && m_shared.reservedList) {
        std::string list = AsciiUpper(m_shared.reservedList);
        size_t start = 0;
        while (true) {
            size_t comma = list.find(',', start);
            std::string word = WithoutSpaces(
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            // The last word has no comma after it, so it is stored here before the loop ends. An
            // empty remainder, as after a trailing comma, is not stored.
            if (comma == std::string::npos) {
                if (!word.empty())
                    row.reservedWords.insert(word);
                break;
            }
            row.reservedWords.insert(word);
            start = comma + 1;
        }
    }
    return 1;
}

// Without a row there is no word set, so nothing is reserved until InitFromProviderRow has run.
std::int32_t XProv::IsReservedWord(const std::string& name) const {
    if (!m_row)
        return 0;
    return m_row->reservedWords.count(WithoutSpaces(AsciiUpper(name))) ? 1 : 0;
}

bool XProv::NeedsQuotes(const std::string& name) const {
    return IsReservedWord(name) || !IsPlainIdentifier(name);
}

// Fills the text only when quoting applies and leaves it alone otherwise, yet answers 1 either
// way. Callers must pass an empty string and test its length, not the return value. Without a
// name, setting 0 alone decides.
std::int32_t XProv::GetBrackets(std::string& brackets, const std::string* name) {
    bool use = IsPropertySet(0) != 0;
    if (!use && name && !name->empty())
        use = NeedsQuotes(*name);
    if (use)
        GetProperty(2, brackets);
    return 1;
}

// Takes "source|catalog|provider" apart: "srv|sales|Prov" gives source "srv", catalog "sales" and
// provider "Prov". With one bar the dialect's own provider id stays; with none the catalog is also
// left as the caller passed it.
std::int32_t XProv::SplitDataSource(std::string& source, std::string& provider,
                                    std::string& catalog) const {
    provider = m_progId;
    // The search begins at the second character, so a bar in first place is read as part of the
    // source.
    size_t bar = dataSource.size() > 1 ? dataSource.find('|', 1) : std::string::npos;
    if (bar == std::string::npos) {
        source = dataSource;
        return 1;
    }
    source = dataSource.substr(0, bar);
    std::string rest = dataSource.substr(bar + 1);
    size_t bar2 = rest.size() > 1 ? rest.find('|', 1) : std::string::npos;
    if (bar2 == std::string::npos) {
        catalog = rest;
    } else {
        catalog = rest.substr(0, bar2);
        provider = rest.substr(bar2 + 1);
    }
    return 1;
}

// A key that the dialect does not list counts as off, just like a stored "0".
std::int32_t XProv::IsPropertySet(std::int32_t key) {
    auto it = m_shared.propertyValues.find(key);
    return it != m_shared.propertyValues.end() && LeadingNumberNonZero(it->second) ? 1 : 0;
}

// On an unknown key the caller's text is left unchanged, so a default placed there beforehand
// survives.
std::int32_t XProv::GetProperty(std::int32_t key, std::string& value) {
    auto it = m_shared.propertyValues.find(key);
    if (it == m_shared.propertyValues.end())
        return 0;
    value = it->second;
    return 1;
}

// The answers of this class for a dialect with nothing of its own to add: 0 says that the argument
// was not filled.
std::int32_t XProv::AddInitProperties(InitProperty&) {
    return 0;
}
std::int32_t XProv::StatusToFlags(std::int32_t, std::int32_t) {
    return 0;
}
std::int32_t XProv::GetTypeCount() {
    return static_cast<std::int32_t>(m_shared.codeToName.size());
}

// Fills the maps between codes and names from what the provider reports. The length flags are
// folded into the code so that types sharing a data type stay apart: 0x81 becomes 0x10081 when
// fixed and 0x80081 when long. A later row with the same code replaces the earlier name. The maps
// are not cleared first, so the count returned covers earlier loads as well.
std::int32_t XProv::LoadProviderTypes(const std::vector<ProviderTypeRow>& rows) {
    for (const ProviderTypeRow& r : rows) {
        std::int32_t code = r.dataType;
        if (IsTrueText(r.isFixedLength))
            code |= 0x10000;
        if (IsTrueText(r.isLong))
            code |= 0x80000;
        m_shared.codeToName[code] = r.typeName;
        m_shared.nameToCode[AsciiUpper(r.typeName)] = code;
    }
    return GetTypeCount();
}

// The code must carry the same length flags that LoadProviderTypes added, or it will not be found.
// The name comes back with its first letter in upper case and the rest in lower case.
std::int32_t XProv::GetTypeName(std::int32_t code, std::string& name) {
    auto it = m_shared.codeToName.find(code);
    if (it == m_shared.codeToName.end())
        return 0;
    name = Capitalised(it->second);
    return 1;
}

std::int32_t XProv::GetTypeCode(const std::string& name, std::int32_t& code) {
    auto it = m_shared.nameToCode.find(AsciiUpper(name));
    if (it == m_shared.nameToCode.end())
        return 0;
    code = it->second;
    return 1;
}

std::int32_t XProv::GetConstraintText(const ConstraintFacts&, std::string&) {
    return 0;
}
std::int32_t XProv::GetConstraintDdl(const ConstraintFacts&, std::string&) {
    return 0;
}
std::int32_t XProv::IsSystemName(const std::string&) {
    return 0;
}
std::int32_t XProv::ApplyIdentity(std::string&) {
    return 0;
}
// A dialect with no substitute kind hands back the one it was given.
std::int32_t XProv::MapQueryKind(std::int32_t kind) {
    return kind;
}

// Runs its loop once per dialect, a filled index being the sign that it is done. The maps hold
// pointers into the type table, which must therefore stay in place, and the chains keep the
// table's order.
void XProv::BuildTypeIndex() {
    if (!m_shared.typeIndex.empty() || !m_shared.types)
        return;
    for (const DialectTypeRow* r = m_shared.types; r->name[0]; ++r) {
        m_shared.typeIndex.emplace(AsciiUpper(r->name), r); // the first of equal names wins
        if (r->preferred)
            m_shared.kindChains[r->kind].push_back(r);
    }
}

// Picks the type to write for a kind and size: the smallest preferred type that is large enough.
// For SQL Server, kind 0x1005 with size 9 passes over smallint (5) and tinyint (3) and takes int
// (10) before bigint (19), giving "Int". On 0 the name is left unchanged.
std::int32_t XProv::GetDdlTypeName(std::int32_t kind, std::int32_t size, std::int32_t scale,
                                   std::string& name) {
    BuildTypeIndex();
    // An exact number without decimals is tried as a whole number first. On SQL Server, kind
    // 0x1011 with size 9 becomes "Int"; with size 25 even bigint is too small, the inner call
    // answers 0, and the search goes on to "Numeric".
    if ((kind & 0x1000) && (kind & 0x0010) && scale == 0 && kind != 0x1005) {
        if (GetDdlTypeName(0x1005, size, 0, name))
            return 1;
    }
    const DialectTypeRow* chosen = nullptr;
    auto chain = m_shared.kindChains.find(kind);
    if (chain != m_shared.kindChains.end()) {
        // Every chain is size-checked; a capacity of 0 (long types) holds any size.
        auto capacity = [](const DialectTypeRow* r) {
            return r->capacity == 0 ? std::numeric_limits<std::int32_t>::max() : r->capacity;
        };
        for (const DialectTypeRow* r : chain->second) {
            // The strict comparison keeps the earlier row when two capacities are equal, so table
            // order settles ties.
            if (capacity(r) >= size && (!chosen || capacity(r) < capacity(chosen)))
                chosen = r;
        }
        // When the kind exists but nothing is large enough, the answer is failure and not a
        // related kind: 9000 characters of 0x2010 on SQL Server find only varchar's 8000 and give
        // 0.
        if (!chosen)
            return 0;
    } else {
        // Reached only when the dialect has no preferred type of this kind. Numbers go to 0x1011;
        // for the 0x2000 kinds the lowest bit is flipped, so 0x2011 on Access becomes 0x2010 and
        // yields "Varchar". Dates have no substitute.
        std::int32_t fallback = 0;
        if (kind & 0x1000)
            fallback = 0x1011;
        else if (kind & 0x2000)
            fallback = kind ^ 0x0001;
        else
            return 0;
        auto fb = m_shared.kindChains.find(fallback);
        if (fb == m_shared.kindChains.end() || fb->second.empty())
            return 0;
        // The first preferred row is taken without a size check, so the size asked for may exceed
        // its capacity.
        chosen = fb->second.front();
    }
    name = Capitalised(chosen->name);
    return 1;
}

// The reverse of GetDdlTypeName: from a declared name to its kind, 0 when unknown. The whole text
// is tried before it is cut at the parenthesis.
std::int32_t XProv::GetColumnKind(const std::string& typeName) {
    BuildTypeIndex();
    auto it = m_shared.typeIndex.find(AsciiUpper(typeName));
    if (it == m_shared.typeIndex.end()) {
        // A declared type with its size ("decimal(12,2)") is of its name's kind.
        const std::size_t open = typeName.find('(');
        if (open != std::string::npos && open > 0)
            it = m_shared.typeIndex.find(
                AsciiUpper(platform::TrimBlanks(std::string_view(typeName).substr(0, open))));
    }
    return it == m_shared.typeIndex.end() ? 0 : it->second->kind;
}

// Loads the defaults only while no setting is stored. Constructors call this each time, and
// dialects are built for single questions, so without the test every such call would undo what
// SetProperties had stored.
std::int32_t XProv::InitPropertyDefaults() {
    if (!m_shared.propertyValues.empty() || !m_shared.properties)
        return 0;
    std::int32_t n = 0;
    for (const DialectPropertyRow* p = m_shared.properties; p->name; ++p, ++n)
        m_shared.propertyValues[p->key] = p->defaultValue;
    return n;
}

// Writes each setting in the form an editor can show: the present value, a bar, then the choices.
// SQL Server's key 0 at "1" gives "Yes|No|Yes"; the bracket pair gives "[]|" with no choices. The
// count returned is that of the table's rows, including any without a stored value.
std::int32_t XProv::GetProperties(std::map<std::string, std::string>& values) {
    values.clear();
    if (!m_shared.properties)
        return 0;
    std::int32_t n = 0;
    for (const DialectPropertyRow* p = m_shared.properties; p->name; ++p, ++n) {
        auto it = m_shared.propertyValues.find(p->key);
        if (it == m_shared.propertyValues.end())
            continue;
        if (p->kind == 0 || p->kind == 1) {
            values[p->name] =
                std::string(WordPair(p->kind, LeadingNumberNonZero(it->second) ? 1 : 0)) + "|" +
                WordPair(p->kind, 0) + "|" + WordPair(p->kind, 1);
        } else {
            values[p->name] = it->second + "|";
        }
    }
    return n;
}

// Stores into the shared state, so the change reaches every object of this dialect. Names not in
// the map keep their value, names not in the table are ignored, and the count returned is that of
// the table's rows, not of the changes.
std::int32_t XProv::SetProperties(const std::map<std::string, std::string>& values) {
    if (!m_shared.properties)
        return 0;
    std::int32_t n = 0;
    for (const DialectPropertyRow* p = m_shared.properties; p->name; ++p, ++n) {
        auto it = values.find(p->name);
        if (it == values.end())
            continue;
        // Only the text before the first bar is the value, so what GetProperties wrote can be
        // passed straight back: "Yes|No|Yes" is read as "Yes".
        std::string text = it->second.substr(0, it->second.find('|'));
        // The comparison is exact: the "off" word of the pair stores "0" and any other text stores
        // "1".
        if (p->kind == 0 || p->kind == 1)
            m_shared.propertyValues[p->key] = text == WordPair(p->kind, 0) ? "0" : "1";
        else
            m_shared.propertyValues[p->key] = text;
    }
    return n;
}

std::int32_t XProv::GetIcon(std::int32_t, std::int32_t& iconId) {
    iconId = m_iconId;
    return 1;
}

namespace {

// "(a, b)" with each element through quote; a list without parentheses is one element.
template <class Quote> std::string ColumnListBy(const std::string& list, const Quote& quote) {
    // Text before the parenthesis is copied as it stands, so "T (a, b)" in square brackets becomes
    // "T ([a], [b])". A caller that wants the table quoted must split it off first, as
    // ReferenceWhereNeeded does.
    size_t paren = list.find('(');
    if (paren == std::string::npos)
        return quote(list);
    std::string out = list.substr(0, paren + 1);
    size_t pos = paren + 1;
    while (pos < list.size()) {
        // Blanks after a comma are copied outside the quotes; inside them they would become part
        // of the column's name.
        size_t start = pos;
        while (start < list.size() && list[start] == ' ')
            ++start;
        out.append(list, pos, start - pos);
        size_t stop = list.find_first_of(",)", start);
        if (stop == std::string::npos)
            break; // no closing parenthesis: what follows the last comma is dropped
        out += quote(list.substr(start, stop - start));
        // The list ends at the first closing parenthesis, and whatever follows it is copied
        // unchanged.
        if (list[stop] == ')') {
            out.append(list, stop, std::string::npos);
            return out;
        }
        out += ',';
        pos = stop + 1;
    }
    // Drop the trailing blanks we may have copied for the dropped element.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    // Reached when the list was not closed: "(a, b" in square brackets comes out as "([a],".
    return out;
}

} // namespace

namespace {

// Leaves a plain name bare whatever setting 0 says. It reads the pair straight from setting 2,
// because GetBrackets would mix in setting 0. On SQL Server "Orders" stays as it is and "order"
// becomes "[order]".
std::string QuoteWhereNeededBy(XProv& dialect, const std::string& name) {
    if (!dialect.NeedsQuotes(name))
        return name;
    std::string brackets;
    dialect.GetProperty(2, brackets);
    // BracketName needs two characters, so a setting cut short or missing gives way to the
    // standard double quotes.
    if (brackets.size() < 2)
        brackets = "\"\"";
    return BracketName(name, brackets[0], brackets[1]);
}

// "T (a, b)": the table and each column where needed; a bare list is columns alone.
std::string ReferenceWhereNeeded(XProv& dialect, const std::string& text) {
    const auto quote = [&](const std::string& n) { return QuoteWhereNeededBy(dialect, n); };
    // The search starts at the second character so that text opening with a parenthesis is seen as
    // a bare list and not as a table with an empty name.
    const std::size_t open = text.empty() ? std::string::npos : text.find('(', 1);
    if (open == std::string::npos)
        return text.empty() || text[0] == '(' ? ColumnListBy(text, quote) : quote(text);
    // On Oracle "orders (id, order)" comes out as orders (id, "order"): table and columns are
    // judged one by one.
    return quote(std::string(platform::TrimBlanks(text.substr(0, open)))) + " " +
           ColumnListBy(text.substr(open), quote);
}

} // namespace

// Adds the foreign-key part to the script after the caller has written the Alter Table opening.
// The source table's name is dropped from the referencing text, since that opening already names
// it.
void XProv::AppendConstraintLists(XProv& dialect, const ConstraintFacts& o, std::string& script) {
    std::string from = ReferencingList(o.referencing);
    std::string to = o.referenced;
    std::string brackets;
    dialect.GetBrackets(brackets);
    // A pair comes back only when setting 0 is on, and then every column is bracketed while the
    // referenced table stays as given. Otherwise each name, the table included, is quoted only if
    // it needs it.
    if (brackets.size() >= 2) {
        from = BracketColumnList(from, brackets);
        to = BracketColumnList(to, brackets);
    } else {
        from = ColumnListBy(from,
                            [&](const std::string& n) { return QuoteWhereNeededBy(dialect, n); });
        to = ReferenceWhereNeeded(dialect, to);
    }
    script += "Foreign Key " + from + " References " + to;
    // Only the exact text "CASCADE" adds a clause; any other rule is passed over without notice.
    if (o.deleteRule == "CASCADE")
        script += " On Delete Cascade";
}

// --- SQL Server ---------------------------------------------------------------------------

namespace {
// Declared ahead because the constructors below use them before their definitions. Each returns a
// function-local static, so it is built on first use, whatever the order of start-up.
XProv::Shared& SqlShared();
XProv::Shared& OraShared();
XProv::Shared& JetShared();
} // namespace

SqlProv::SqlProv() : XProv(SqlShared(), "sqloledb", "dbo.CDate", 0) {
    InitPropertyDefaults();
}

// The two kinds read different bits and in opposite senses: for kind 0 a set 0x80 gives 4, while
// for kind 6 a set 0x800 gives 0 and a clear one gives 1. Status 0x880 thus gives 4 and 0.
std::int32_t SqlProv::StatusToFlags(std::int32_t kind, std::int32_t status) {
    if (kind == 0)
        return (status & 0x80) ? 4 : 0;
    if (kind == 6)
        return (status & 0x800) ? 0 : 1;
    return 0;
}

// Builds a short text for reading, not a statement to run: a foreign key shows as "(a) = T (b)".
// For a trigger it answers 0 and leaves the text alone.
std::int32_t SqlProv::GetConstraintText(const ConstraintFacts& o, std::string& text) {
    if (o.isTrigger)
        return 0;
    switch (o.type) {
    case 'C':
        text = "Check " + o.checkText;
        break;
    case 'D':
        text = "Default " + o.checkText + " For " + o.columnName;
        break;
    case 'R':
        text = ReferencingList(o.referencing) + " = " + o.referenced;
        break;
    default:
        text = "View check";
        break;
    }
    return 1;
}

// Adds to the script and does not replace it, so several constraints can be gathered in one
// string.
std::int32_t SqlProv::GetConstraintDdl(const ConstraintFacts& o, std::string& script) {
    if (o.isTrigger)
        return 0;
    script += "Alter Table " + QuoteWhereNeededBy(*this, o.table) + " Add ";
    // A name given by the system is left out so that the server can choose a new one where the
    // script runs.
    if (!IsSystemName(o.name))
        script += "Constraint " + QuoteWhereNeededBy(*this, o.name) + " ";
    if (o.type == 'C')
        script += "Check " + o.checkText;
    else if (o.type == 'D')
        script += " Default " + o.checkText + " For " + o.columnName;
    else if (o.type == 'R')
        AppendConstraintLists(*this, o, script);
    return 1;
}

// Extends the type already in the text, so "Int" becomes "Int Identity". Access replaces the text
// instead, so callers must set the type before this call.
std::int32_t SqlProv::ApplyIdentity(std::string& typeText) {
    typeText += " Identity";
    return 1;
}

// --- Oracle -------------------------------------------------------------------------------

OraProv::OraProv()
    : XProv(OraShared(), DriverVariant() == 1 ? "MSDAORA" : "OraOLEDB.Oracle", "CDate", 1) {
    InitPropertyDefaults();
}

// A check's condition is returned bare, without the leading "Check" that the SQL Server dialect
// puts before it.
std::int32_t OraProv::GetConstraintText(const ConstraintFacts& o, std::string& text) {
    if (o.isTrigger)
        return 0;
    switch (o.type) {
    case 'C':
        text = o.checkText;
        break;
    case 'R':
        text = ReferencingList(o.referencing) + " = " + o.referenced;
        break;
    default:
        text = "View check";
        break;
    }
    return 1;
}

// Adds either a whole trigger or an Alter Table statement. A trigger body may come in three forms:
// "TRIGGER x ..." gets "Create or Replace " before it, "x ..." also gets the word Trigger, and one
// that begins with CREATE is taken as it is.
std::int32_t OraProv::GetConstraintDdl(const ConstraintFacts& o, std::string& script) {
    const std::string eol = LineEnd(o);
    if (o.isTrigger) {
        // Source lines begin with the word TRIGGER itself; a description with the name.
        const bool ownWord = platform::StartsWithAsciiNoCase(o.body, "TRIGGER") &&
                             o.body.size() > 7 && platform::IsBlank(o.body[7]);
        // The blank after the word matters: a trigger named TRIGGER_LOG also starts with those
        // letters, but there they belong to the name, so the word Trigger must still be added. The
        // size test comes before the character at index 7 is read.
        if (ownWord)
            script += "Create or Replace ";
        else if (!platform::StartsWithAsciiNoCase(o.body, "CREATE"))
            script += "Create or Replace Trigger ";
        // The slash on its own line tells SQL*Plus to run the block; semicolons inside the body
        // cannot mark its end.
        script += o.body + eol + "/" + eol;
        // Any status but the exact text "ENABLED" counts as disabled, an empty one included. The
        // trigger must exist before it can be altered, so this follows the create statement.
        if (o.status != "ENABLED")
            script +=
                "Alter Trigger " + QuoteWhereNeededBy(*this, o.name) + " Disable" + eol + "/" + eol;
        return 1;
    }
    // Oracle's form keeps the constraint and its state inside one pair of parentheses, so "
    // Disable" has to be added before the closing one.
    script += "Alter Table " + QuoteWhereNeededBy(*this, o.table) + " Add (";
    if (!IsSystemName(o.name))
        script += "Constraint " + QuoteWhereNeededBy(*this, o.name) + " ";
    // The condition gets its parentheses here, whereas the SQL Server dialect writes the check
    // text as it receives it.
    if (o.type == 'C')
        script += "Check (" + o.checkText + ")";
    else if (o.type == 'R')
        AppendConstraintLists(*this, o, script);
    if (o.status != "ENABLED")
        script += " Disable";
    script += ")";
    return 1;
}

// "SYS_C001" is a system name and "SYSTEM" is not. The comparison is exact, so "sys_c001" does not
// count either.
std::int32_t OraProv::IsSystemName(const std::string& name) {
    return name.size() > 3 && name.compare(0, 4, "SYS_") == 0 ? 1 : 0;
}

// Kind 6 turns into 19 only when setting 7 is switched off; other kinds pass through.
std::int32_t OraProv::MapQueryKind(std::int32_t kind) {
    return kind == 6 && !IsPropertySet(7) ? 19 : kind;
}

// --- Access -------------------------------------------------------------------------------

// --- SQLite ---------------------------------------------------------------------------------

namespace {
XProv::Shared& SqliteShared() {
    // The three tables are fixed; the five empty maps after them fill up later, from the
    // provider's types, the settings and the type index.
    static XProv::Shared shared{
        kSqliteTypes, kSqliteProperties, kSqliteReserved, {}, {}, {}, {}, {}};
    return shared;
}
} // namespace

SqliteProv::SqliteProv() : XProv(SqliteShared(), "Microsoft.Jet.OLEDB.4.0", "date", 0) {
    InitPropertyDefaults();
}

// Uses the same bits as Access. The temporary object also loads the Access default settings if
// nothing has done so yet.
std::int32_t SqliteProv::StatusToFlags(std::int32_t kind, std::int32_t status) {
    return JetProv().StatusToFlags(kind, status);
}

// --- PostgreSQL -----------------------------------------------------------------------------

namespace {
XProv::Shared& PgShared() {
    static XProv::Shared shared{kPgTypes, kPgProperties, kPgReserved, {}, {}, {}, {}, {}};
    return shared;
}
} // namespace

PgProv::PgProv() : XProv(PgShared(), "MSDASQL", "date", 0) {
    InitPropertyDefaults();
}

// PostgreSQL folds unquoted names to lower case, so "Orders" written bare would look for orders.
// One ASCII capital is therefore enough to require quotes, on top of the common tests.
bool PgProv::NeedsQuotes(const std::string& name) const {
    if (XProv::NeedsQuotes(name))
        return true;
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            return true;
    return false;
}

std::int32_t PgProv::StatusToFlags(std::int32_t kind, std::int32_t status) {
    return JetProv().StatusToFlags(kind, status);
}

JetProv::JetProv() : XProv(JetShared(), "Microsoft.Jet.OLEDB.4.0", "CDate", 0) {
    InitPropertyDefaults();
}

// Answers 1 even when the registry holds no workgroup path; the property's value is then an empty
// string.
std::int32_t JetProv::AddInitProperties(InitProperty& property) {
    property.id = 250;
    property.value = JetWorkgroupPath();
    property.propertySet = "{82CF8156-9B40-11D0-9EBD-00C04FC2C2E0}";
    return 1;
}

// The two bits are independent and their results add up: status 0x90 gives 8 + 1 = 9. Any kind but
// 0 gives 0.
std::int32_t JetProv::StatusToFlags(std::int32_t kind, std::int32_t status) {
    if (kind != 0)
        return 0;
    return ((status & 0x80) ? 8 : 0) + ((status & 0x10) ? 1 : 0);
}

// The counter is a type of its own in Access, so whatever type the text held is overwritten.
std::int32_t JetProv::ApplyIdentity(std::string& typeText) {
    typeText = "Counter";
    return 1;
}

namespace {
XProv::Shared& SqlShared() {
    static XProv::Shared s{kSqlTypes, kSqlProperties, kSqlReserved, {}, {}, {}, {}, {}};
    return s;
}
XProv::Shared& OraShared() {
    static XProv::Shared s{kOraTypes, kOraProperties, kOraReserved, {}, {}, {}, {}, {}};
    return s;
}
XProv::Shared& JetShared() {
    static XProv::Shared s{kJetTypes, kJetProperties, kJetReserved, {}, {}, {}, {}, {}};
    return s;
}
} // namespace

// --- module level -------------------------------------------------------------------------

std::unique_ptr<XProv> CreateProvider(std::int32_t letterOrCode) {
    // The low byte may hold a letter in either case, or the argument may be a type code with that
    // byte zero. A letter wins over any code bits beside it.
    unsigned char low = static_cast<unsigned char>(letterOrCode & 0xFF);
    std::vector<ProviderRow>& table = DriverProviderTable();
    // SQLite and PostgreSQL are chosen by type code alone. Their rows are not in the provider
    // table, so the letters in those rows are not found by the search below.
    if ((letterOrCode & 0xFF000) == kSqliteTypeCode && (letterOrCode & 0xFF) == 0) {
        // Static because the dialect keeps a pointer to its row after this function returns, and
        // so that the reserved words are parsed only once.
        static ProviderRow sqliteRow{{}, 'Q', 0x40000, 0x2000, "SQLite", 157};
        auto dialect = std::make_unique<SqliteProv>();
        dialect->InitFromProviderRow(sqliteRow);
        return dialect;
    }
    if ((letterOrCode & 0xFF000) == kPostgresTypeCode && (letterOrCode & 0xFF) == 0) {
        static ProviderRow pgRow{{}, 'G', 0x50000, 0x2000, "PostgreSQL", 157};
        auto dialect = std::make_unique<PgProv>();
        dialect->InitFromProviderRow(pgRow);
        return dialect;
    }
    ProviderRow* row = nullptr;
    const char letter = AsciiUpper(static_cast<char>(low));
    // Only a letter differs between its upper and lower case, so this separates letters from
    // codes; a zero byte goes to the code search.
    if (letter != AsciiLower(letter)) {
        // The loop does not stop at a match, so with two rows of one letter the later one is used.
        for (ProviderRow& r : table)
            if (r.letter == letter)
                row = &r;
    } else {
        for (ProviderRow& r : table)
            if (r.TypeCode() == (letterOrCode & 0xFF000))
                row = &r;
    }
    // An unknown letter or code gives null, which callers must test for.
    if (!row)
        return nullptr;
    std::unique_ptr<XProv> dialect;
    switch (row->letter) {
    case 'O':
        dialect = std::make_unique<OraProv>();
        break;
    case 'S':
        dialect = std::make_unique<SqlProv>();
        break;
    // A row with any letter but O or S is served by the Access dialect, so a new row for another
    // engine needs its own case here.
    default:
        dialect = std::make_unique<JetProv>();
        break;
    }
    dialect->InitFromProviderRow(*row);
    return dialect;
}

// Follows the dialect's setting for brackets, unlike QuoteWhereNeeded: with SQL Server's defaults
// "Orders" becomes "[Orders]" here and stays bare there. The answer is 1 for a known dialect even
// if the name did not change.
std::int32_t QuoteName(std::int32_t typeCode, std::string& name) {
    auto dialect = CreateProvider(typeCode & 0xFF000);
    if (!dialect)
        return 0;
    std::string brackets;
    std::int32_t answer = dialect->GetBrackets(brackets, &name);
    if (brackets.size() >= 2)
        name = BracketName(name, brackets[0], brackets[1]);
    return answer;
}

std::string QuoteWhereNeeded(std::int32_t typeCode, const std::string& name) {
    auto dialect = CreateProvider(typeCode & 0xFF000);
    // With no dialect there is no list of reserved words, so only the characters are judged: "a b"
    // gets double quotes, but "order" stays bare.
    if (!dialect)
        return IsPlainIdentifier(name) ? name : BracketName(name, '"', '"');
    return QuoteWhereNeededBy(*dialect, name);
}

// Doubles the closing character inside the name so that it cannot end the quotes early: "a]b" in
// square brackets becomes "[a]]b]". The opening character needs no doubling unless it is the same
// one, as with double quotes.
std::string BracketName(const std::string& name, char open, char close) {
    std::string quoted(1, open);
    for (char c : name) {
        quoted += c;
        if (c == close)
            quoted += c;
    }
    quoted += close;
    return quoted;
}

// With fewer than two bracket characters the list is returned unchanged, so an empty answer from
// GetBrackets can be passed in directly.
std::string BracketColumnList(const std::string& list, const std::string& brackets) {
    if (brackets.size() < 2)
        return list;
    const char open = brackets[0], close = brackets[1];
    return ColumnListBy(list, [&](const std::string& n) { return BracketName(n, open, close); });
}

// Each column is judged alone, so "(id, order)" on Oracle becomes (id, "order"). An unknown type
// code still gives a usable list through QuoteWhereNeeded.
std::string ColumnListWhereNeeded(std::int32_t typeCode, const std::string& list) {
    return ColumnListBy(list, [&](const std::string& n) { return QuoteWhereNeeded(typeCode, n); });
}

// An unknown type code gives 0 with the text untouched, the same answer as for a constraint the
// dialect cannot describe.
std::int32_t ProviderConstraintText(const ConstraintFacts& object, std::int32_t typeCode,
                                    std::string& text) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->GetConstraintText(object, text) : 0;
}

std::int32_t ProviderConstraintDdl(const ConstraintFacts& object, std::int32_t typeCode,
                                   std::string& script) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->GetConstraintDdl(object, script) : 0;
}

// Reads the setting as last stored for the dialect, although the object is new, because its
// constructor leaves stored settings alone.
std::int32_t ProviderIsPropertySet(std::int32_t typeCode, std::int32_t key) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->IsPropertySet(key) : 0;
}

std::int32_t ProviderGetProperty(std::int32_t typeCode, std::int32_t key, std::string& value) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->GetProperty(key, value) : 0;
}

std::int32_t ProviderIsSystemName(std::int32_t typeCode, const std::string& name) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->IsSystemName(name) : 0;
}

// Asks without a name, so the text is filled only when setting 0 is on. The answer is 1 even if it
// stays empty; test the length.
std::int32_t ProviderBracketText(std::int32_t typeCode, std::string& brackets) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->GetBrackets(brackets) : 0;
}

std::int32_t ProviderApplyIdentity(std::int32_t typeCode, std::string& typeText) {
    auto d = CreateProvider(typeCode & 0xFF000);
    return d ? d->ApplyIdentity(typeText) : 0;
}

// Passes its argument on whole, so a letter such as 'S' works as well as a type code. The
// functions above that mask with 0xFF000 drop the letter and accept a code only.
std::int32_t ProviderColumnKind(std::int32_t letterOrCode, const std::string& typeName) {
    auto d = CreateProvider(letterOrCode);
    return d ? d->GetColumnKind(typeName) : 0;
}

std::int32_t ProviderDdlTypeName(std::int32_t letterOrCode, std::int32_t kind, std::int32_t size,
                                 std::int32_t scale, std::string& name) {
    auto d = CreateProvider(letterOrCode);
    return d ? d->GetDdlTypeName(kind, size, scale, name) : 0;
}

// A missing registry value gives an empty string, so a caller cannot tell it from one that is
// stored empty.
std::string JetWorkgroupPath() {
    auto value = platform::KeyStore::Default().GetString(platform::Hive::LocalMachine,
                                                         "SOFTWARE\\Sorbix\\Jet", "SystemDB");
    return value.value_or(std::string());
}

} // namespace sorbix
