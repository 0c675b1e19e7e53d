// The numbered catalog questions of each dialect: SQL over the system tables or dictionary
// views, or schema-rowset requests, with the column names each answer delivers.

#include "dbdriver/XProv.h"

#include "dbdriver/TextForms.h"
#include "platform/core/Text.h"

namespace sorbix {

namespace {

using Row = XProv::CatalogQueryRow;
// Filler for a question the dialect does not answer. Rows are found by position and
// GetCatalogQueryOf demands that kind equal that position, so -2 can never match and the answer is
// 0. The fillers also keep the later rows at their own numbers.
const Row kEmpty{-2, {}, nullptr, nullptr};

// Puts the values in for the "%s" marks in order; inside a quoted SQL literal every quote of
// a value is doubled.
std::string FillForm(const char* form, const std::vector<std::string>& values, bool sql) {
    // A single pass over the form, so a "%s" inside a value is copied and never filled in turn.
    // For example, "name = '%s'" with O'Neil gives "name = 'O''Neil'".
    std::string out;
    // Counts the marks met so far. A mark beyond the last value becomes an empty text, and surplus
    // values are ignored.
    std::size_t next = 0;
    bool quoted = false;
    for (const char* p = form; *p; ++p) {
        // Looking one character ahead stays inside the form: at its last character p[1] is the
        // terminating zero.
        if (p[0] == '%' && p[1] == 's') {
            const std::string value = next < values.size() ? values[next] : std::string();
            ++next;
            // A mark outside quotes, or any mark of a schema request, takes the value unchanged,
            // since doubled quotes mean something only within an SQL literal.
            out += sql && quoted ? platform::DoubleQuotes(value) : value;
            ++p;
            continue;
        }
        // Only the form's own quotes flip the state; those in a value are appended above without
        // passing here. A doubled quote in a form flips twice and so leaves the state as it was.
        if (*p == '\'')
            quoted = !quoted;
        out += *p;
    }
    return out;
}

// These maps go from a column number, the same for each dialect, to the name the answer gives that
// column. In these texts 2 is the object's name, 8 the number of a piece and 12 the piece itself,
// so one object can span several rows.
const std::vector<std::pair<std::int32_t, const char*>> kSqlProcMap = {
    {2, "Object_Name"}, {8, "Seq"}, {12, "Object_Text"}};
const std::vector<std::pair<std::int32_t, const char*>> kOraSourceMap = {
    {2, "Name"}, {8, "Line"}, {12, "Text"}, {3, "Type"}};
// Here key 2 is the trigger and key 1 the table it belongs to, matching the way the column
// questions use 1 for the table and 2 for the thing inside it.
const std::vector<std::pair<std::int32_t, const char*>> kTriggerMap = {
    {2, "Trigger_Name"}, {1, "Table_Name"}, {8, "Line"}, {12, "Text"}, {7, "Status"}};

#define SQL_COLUMNS                                                                                \
    "Select o.name  Table_Name, c.name Column_Name, c.colid Column_Seq, t.name Column_Type, "      \
    "c.length Column_Length, c.xprec Column_Precision, c.xscale Column_Scale, c.isnullable "       \
    "Nullable, c.status Column_Status from syscolumns c, systypes t, sysobjects o where o.xtype "  \
    "= 'U' and o.id = c.id and  c.xtype = t.xusertype "
// syscomments cuts a long definition into several rows, so a trigger's text is whole only when its
// rows are joined in colid order. That is why the row texts sort by Seq after the trigger's name.
#define SQL_TRIGGERS                                                                               \
    "select o1.name Trigger_Name,  o2.name Table_Name, c.colid Seq, c.text Text, o1.Status "       \
    "Status from syscomments c, sysobjects o1,  sysobjects o2 where o1.xtype = 'TR' and c.id = "   \
    "o1.id and o1.parent_obj = o2.id "
// The constraint is tied to its table by parent_obj, to its text by syscomments and to its column
// by the colid in sysconstraints. Type C is a check and D a default. The text ends inside the
// where clause, so a further condition must begin with "and".
#define SQL_CONSTRAINTS                                                                            \
    "select tab.name Table_Name, o.name Constraint_Name, o.xtype Constraint_Type, c.text "         \
    "Constraint_Text, cols.name Column_Name, o.Status Constraint_Status from sysobjects tab, "     \
    "sysobjects o, syscomments c, sysconstraints cons, syscolumns cols where Tab.xtype = 'U' "     \
    "and o.parent_obj = tab.id and o.id = c.id and cons.constid = o.id and cols.id = tab.id and "  \
    "cols.colid = cons.colid and o.xtype in ('D', 'C') "

// "Select :" texts are schema-rowset requests, not SQL. These rows are copied into the tables of
// several dialects, so an edit here changes all of them. The copies are made at the first
// QueryTable call, which must come after this file's constants are constructed.
const Row kIndexes{4, {}, "Select :Indexes", "Select :Indexes /4%s/"};
const Row kForeignKeys{5, {}, "Select :Foreign_keys", "Select :Foreign_keys /5%s/"};
const Row kTables{8, {}, "Select :TABLES /3TABLE/", "Select :TABLES /2%s/3TABLE/"};
// Needs two values: "A|B" becomes "Select :Indexes /2A/4B/", where /4 is the restriction kIndexes
// filters by. There is no unrestricted text, so asking without a name yields an empty query.
const Row kIndexColumns{15, {}, nullptr, "Select :Indexes /2%s/4%s/"};

// One row for each index column. The outer join keeps indexes that share no name with a
// constraint. Index_Type is the constraint's type when there is one, such as P or U; otherwise the
// first letter of uniqueness is translated, UNIQUE to X and NONUNIQUE to I.
#define ORA_INDEXES                                                                                \
    "select c.Index_Name, c.Table_Name, c.Column_Name, c.Column_Length, c.Column_Position "        \
    "Ordinal_Position , x.R_Constraint_Name PK_Name, nvl(x.Constraint_type, "                      \
    "translate(substr(uniqueness, 1, 1), 'UN', 'XI')) Index_Type from user_ind_columns c, "        \
    "user_indexes u, (select * from user_constraints ) x where  c.index_name = "                   \
    "x.Constraint_name (+) and c.index_name = u.index_name "
// Ends right after "where" so that a table condition ending in "and" can be put between this part
// and ORA_FK_REST. The second use of User_Constraints, c, finds the table that owns the referenced
// key.
#define ORA_FK_SELECT                                                                              \
    "Select u.Table_Name FK_Table_Name, u.Constraint_Name FK_Name, u.R_Constraint_Name PK_Name, "  \
    "c.Table_Name as PK_Table_Name, u.Status, u.Delete_Rule, cols.Column_Name FK_Column_Name, "    \
    "cols.Position Ordinal from User_Constraints u, User_Constraints c, User_Cons_Columns cols  "  \
    "where "
// Each column of a foreign key is a row of its own; sorting by position last keeps the columns of
// a composite key together and in key order.
#define ORA_FK_REST                                                                                \
    "u.Constraint_type = 'R' and u.R_Constraint_Name = c.Constraint_Name  and "                    \
    "cols.Constraint_Name = u.Constraint_Name and u.Table_Name = cols.Table_Name Order by "        \
    "u.Table_Name, u.Constraint_Name, cols.position"
// Joins each trigger to its source, giving one row per source line. The where clause is already
// open, so row 6 adds its filter with "and".
#define ORA_TRIGGERS                                                                               \
    "Select trigger_name, Table_Name, line , text, status  from User_triggers , user_source "      \
    "where name = Trigger_Name "
// One row per trigger, with the header in description and the body in text. There is no where
// clause here, so row 19 starts its filter with "where".
#define ORA_TRIGGER_BODIES                                                                         \
    "Select trigger_name, Table_Name, description , Trigger_Body text, status  from "              \
    "User_triggers "

} // namespace

namespace {

// The text form names an object and its table in one "first|second" name.
std::vector<std::string> SplitPair(std::int32_t index, const std::string& name) {
    // Only the first bar splits, so a later one stays in the second part. For question 17 the
    // second part is the object's type, not a table.
    const std::size_t bar = name.find('|');
    if ((index == 15 || index == 17) && bar != std::string::npos)
        return {name.substr(0, bar), name.substr(bar + 1)};
    // For the other questions a bar is an ordinary character of the name. A name without a bar for
    // question 15 or 17 gives one value, and FillForm then leaves the second mark empty.
    return {name};
}

} // namespace

// An empty name asks for every object, any other for the restricted form. The name is split by the
// mapped number, not by the caller's kind, because the table rows are numbered that way.
std::int32_t XProv::GetCatalogQuery(std::int32_t kind, const std::string& name, std::string& query,
                                    std::map<std::int32_t, std::string>& columns) {
    if (name.empty())
        return GetCatalogQueryOf(kind, {}, query, columns);
    return GetCatalogQueryOf(kind, SplitPair(MapQueryKind(kind), name), query, columns);
}

// Returns 0, with query and columns untouched, when the dialect has no table or does not answer
// the question. Otherwise it returns 1, but query can still be empty: that means the row has no
// text for this use, such as a name given where restricted is null, so callers must check for it.
std::int32_t XProv::GetCatalogQueryOf(std::int32_t kind, const std::vector<std::string>& parts,
                                      std::string& query,
                                      std::map<std::int32_t, std::string>& columns) {
    const std::vector<CatalogQueryRow>* table = QueryTable();
    if (!table)
        return 0;
    const std::int32_t index = MapQueryKind(kind);
    // Tested for a negative number first, since the cast would turn one into a huge position.
    if (index < 0 || static_cast<std::size_t>(index) >= table->size())
        return 0;
    const CatalogQueryRow& row = (*table)[static_cast<std::size_t>(index)];
    // Rejects the fillers and the closing row, whose kinds are -2 and -1.
    if (row.kind != index)
        return 0;
    query.clear();
    // Whether any value was passed decides, not what it holds: a list with one empty text still
    // takes the restricted form.
    if (!parts.empty()) {
        if (row.restricted) {
            // The kind of text is judged from the form before the values go in, so a value cannot
            // change how it is filled.
            const bool sql = !IsSchemaRequestText(row.restricted);
            query = FillForm(row.restricted, parts, sql);
        }
    } else if (row.text) {
        query = row.text;
    }
    // A row without column names leaves the caller's map as it was, so entries from an earlier
    // question survive. A row with names replaces the whole map, including keys given an empty
    // name.
    if (!row.columns.empty()) {
        columns.clear();
        for (const auto& [key, column] : row.columns)
            columns[key] = column;
    }
    return 1;
}

// Builds the query text as GetCatalogQueryOf does and, for a schema request, also the parsed form.
// When it returns 0, isSchema and request are not set; for SQL, request is left alone.
std::int32_t XProv::GetCatalogRequest(std::int32_t kind, const std::vector<std::string>& parts,
                                      std::string& query,
                                      std::map<std::int32_t, std::string>& columns,
                                      SchemaRequest& request, bool& isSchema) {
    if (!GetCatalogQueryOf(kind, parts, query, columns))
        return 0;
    isSchema = IsSchemaRequestText(query);
    // Without values the text is the fixed form itself and can be parsed directly.
    if (!isSchema || parts.empty())
        return isSchema ? (ParseSchemaRequest(query, request), 1) : 1;
    // The filled query is not parsed, because a slash in a name would read as the end of a
    // restriction. Each literal is written in two pieces because a hex escape takes in every hex
    // digit after it, and "\x010" would be a single character.
    const CatalogQueryRow& row = (*QueryTable())[static_cast<std::size_t>(MapQueryKind(kind))];
    // Marks that no form holds stand for the values while the form is parsed.
    const std::vector<std::string> marks = {"\x01"
                                            "0",
                                            "\x01"
                                            "1"};
    // With the table a/b, the kTables form is parsed as /2, the first mark, then /3TABLE/. The
    // loop below then puts a/b in the mark's place as one value.
    ParseSchemaRequest(FillForm(row.restricted, marks, false), request);
    // Only text is replaced, so a table named 2020 stays a text restriction whatever its digits
    // look like. Fixed values of the form, such as TABLE or CHECK, match no mark and are kept.
    for (SchemaRequest::Restriction& r : request.restrictions) {
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (r.given && !r.isInteger && r.text == marks[i]) {
                r.text = i < parts.size() ? parts[i] : std::string();
            }
        }
    }
    return 1;
}

std::int32_t XProv::GetCatalogRequest(std::int32_t kind, const std::string& name,
                                      std::string& query,
                                      std::map<std::int32_t, std::string>& columns,
                                      SchemaRequest& request, bool& isSchema) {
    // An empty name must become an empty list, not a list with one empty text, to get the
    // unrestricted form.
    return GetCatalogRequest(
        kind, name.empty() ? std::vector<std::string>{} : SplitPair(MapQueryKind(kind), name),
        query, columns, request, isSchema);
}

// Rows must stand at the position their kind gives, so a new question replaces the filler at its
// number. Views, procedures and functions have no restricted form here: asking for one by name
// succeeds with an empty query.
const std::vector<XProv::CatalogQueryRow>* SqlProv::QueryTable() const {
    static const std::vector<Row> rows = {
        {0,
         {{1, "Table_Name"},
          {2, "Column_Name"},
          {3, "Column_Type"},
          {4, "Column_Length"},
          {5, "Column_Precision"},
          {6, "Column_Scale"},
          {7, "Column_Status"},
          {8, "Column_Seq"},
          {9, "Nullable"},
          {10, ""},
          {11, ""}},
         SQL_COLUMNS " Order by o.name, c.colid",
         SQL_COLUMNS " and o.name = '%s' Order by o.name, c.colid"},
        {1,
         {{2, "View_Name"}, {8, "Seq"}, {12, "View_Text"}, {7, "Status"}},
         "select o.name View_Name, c.colid Seq, c.text View_Text, o.Status Status from "
         "sysobjects o, syscomments c where o.xtype = 'V' and o.id = c.id order by o.name, seq",
         nullptr},
        {2, kSqlProcMap,
         "select o.Name Object_Name, c.text Object_Text, c.colid Seq from sysobjects o, "
         "syscomments c where o.id = c.id and xtype = 'P' order by o.Name, colid ",
         nullptr},
        {3, kSqlProcMap,
         "select o.Name Object_Name, c.text Object_Text, c.colid Seq from sysobjects o, "
         "syscomments c where o.id = c.id and xtype in ('FN', 'IF', 'TF') order by o.Name, colid ",
         nullptr},
        kIndexes,
        kForeignKeys,
        {6, kTriggerMap, SQL_TRIGGERS "Order by Trigger_Name, Seq",
         SQL_TRIGGERS "and o1.name = '%s' Order by Trigger_Name, Seq"},
        {7,
         {{2, "Constraint_Name"},
          {1, "Table_Name"},
          {17, "Column_Name"},
          {3, "Constraint_Type"},
          {12, "Constraint_Text"},
          {7, "Status"}},
         SQL_CONSTRAINTS,
         SQL_CONSTRAINTS "and Tab.Name = '%s' "},
        kTables,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kIndexColumns,
        kEmpty,
        kEmpty,
        kEmpty,
        {-1, {}, nullptr, nullptr},
    };
    // The table is built once, on the first call, and lives until the program ends, so callers may
    // keep the pointer but must not free it.
    return &rows;
}

// Question 17 fills its two marks in order, first the object's name and then its type;
// "orders|table" is compared as ORDERS and TABLE. Questions with an empty column list leave the
// caller's map alone.
const std::vector<XProv::CatalogQueryRow>* OraProv::QueryTable() const {
    static const std::vector<Row> rows = {
        {0,
         {{1, "Table_Name"},
          {2, "Column_Name"},
          {3, "Data_Type"},
          {4, "Data_Length"},
          {5, "Data_Precision"},
          {6, "Data_Scale"},
          {8, "Column_ID"},
          {9, "Nullable"},
          {10, "Default_Length"},
          {11, "Data_Default"}},
         "Select * from User_Tab_Columns order by Table_Name, Column_ID",
         "Select * from User_Tab_Columns where Table_Name = '%s' order by Column_ID"},
        {1,
         {{2, "View_Name"}, {12, "Text"}},
         "Select * from User_Views order by View_Name",
         "Select * from User_Views where View_Name = '%s'"},
        {2, kOraSourceMap, "Select * from User_Source where type = 'PROCEDURE' order by name, line",
         "Select * from User_Source where type = 'PROCEDURE' and name = '%s' order by line"},
        {3, kOraSourceMap, "Select * from User_Source where type = 'FUNCTION' order by name, line",
         "Select * from User_Source where type = 'FUNCTION' and name = '%s' order by line"},
        {4,
         {},
         ORA_INDEXES "order by c.table_name, c.index_name, c.column_position",
         ORA_INDEXES "and c.Table_Name = '%s' order by c.table_name, c.index_name, "
                     "c.column_position"},
        {5, {}, ORA_FK_SELECT ORA_FK_REST, ORA_FK_SELECT "u.Table_Name = '%s' and " ORA_FK_REST},
        {6, kTriggerMap, ORA_TRIGGERS "order by trigger_Name, line",
         ORA_TRIGGERS "and name = '%s' order by trigger_Name, line"},
        {7,
         {{2, "Constraint_Name"},
          {1, "Table_Name"},
          {3, "Constraint_Type"},
          {12, "Search_Condition"},
          {7, "Status"}},
         "Select * from User_Constraints order by Table_Name, Constraint_Name, Constraint_Type",
         "Select * from User_Constraints where Table_Name = '%s' and Constraint_Type in ('C', "
         "'D') order by Constraint_Name, Constraint_Type"},
        kTables,
        {9,
         {},
         "Select * from user_Sequences order by Sequence_Name",
         "Select * from user_Sequences where Sequence_Name = '%s'"},
        {10,
         {},
         "Select * from user_Synonyms order by Synonym_Name",
         "Select * from user_Synonyms where Synonym_Name = '%s'"},
        kEmpty,
        kEmpty,
        {13,
         {},
         "Select * from User_Tab_Privs order by Table_Name, Grantee",
         "Select * from User_Tab_Privs where Table_Name = '%s' order by Grantee"},
        kEmpty,
        kEmpty,
        {16,
         {},
         "Select * from User_Triggers order by Trigger_Name",
         "Select * from User_Triggers where Table_Name = '%s' order by Trigger_Name"},
        {17,
         {},
         "Select o.status Validity from User_Objects o Order by Object_Type, Object_Name",
         "Select o.status Validity from User_Objects o where Object_Name = Upper('%s') and "
         "Object_Type = Upper('%s')"},
        kEmpty,
        {19, kTriggerMap, ORA_TRIGGER_BODIES, ORA_TRIGGER_BODIES "where Trigger_Name = '%s'"},
        {-1, {}, nullptr, nullptr},
    };
    return &rows;
}

// Every question here is a schema request and none is SQL. WithTriggers copies this table for
// other dialects, so a change to a row or its position reaches them too.
const std::vector<XProv::CatalogQueryRow>* JetProv::QueryTable() const {
    static const std::vector<Row> rows = {
        {0,
         {{1, "Table_Name"},
          {2, "Column_Name"},
          {3, "Data_Type"},
          {4, "Character_Maximum_Length"},
          {5, "Numeric_Precision"},
          {6, "Numeric_Scale"},
          {7, "Column_Flags"},
          {8, "Ordinal_Position"},
          {9, "Is_Nullable"},
          {10, ""},
          {11, ""}},
         "Select :Columns",
         "Select :Columns /2%s/"},
        {1, {{2, "Table_Name"}, {12, "View_Definition"}}, "Select :views", "Select :views /2%s/"},
        {2,
         {{2, "Procedure_Name"}, {12, "Procedure_Definition"}},
         "Select :Procedures",
         "Select :Procedures /2%s/"},
        kEmpty,
        kIndexes,
        kForeignKeys,
        kEmpty,
        {7, {}, "Select :Table_Constraints /6CHECK/", "Select :Table_Constraints /5%s/6CHECK/"},
        kTables,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kIndexColumns,
        kEmpty,
        kEmpty,
        {18, {}, "Select :Check_Constraints", "Select :Check_Constraints /2%s/"},
        {-1, {}, nullptr, nullptr},
    };
    return &rows;
}

} // namespace sorbix

namespace sorbix {

namespace {

// The Access form's questions with those the Access form does not ask added: a table's
// triggers, or every trigger.
std::vector<XProv::CatalogQueryRow> WithTriggers(const char* all, const char* byName,
                                                 const char* byTable) {
    // Copies the rows, so the Access table itself stays unchanged. The temporary provider may go
    // at once, because the table it points to is static.
    std::vector<XProv::CatalogQueryRow> rows = *JetProv().QueryTable();
    // Positions 6 and 16 are fillers in the Access table. Question 6 filters by the trigger's name
    // and 16 by its table; without a name both list every trigger.
    rows[6] = XProv::CatalogQueryRow{6, kTriggerMap, all, byName};
    rows[16] = XProv::CatalogQueryRow{16, kTriggerMap, all, byTable};
    return rows;
}

// The names as expressions: the catalog's own text columns read as long texts, once a row.
#define SQLITE_TRIGGERS                                                                            \
    "select '' || name Trigger_Name, '' || tbl_name Table_Name, 1 Line, sql Text, 'ENABLED' "      \
    "Status from sqlite_master where type = 'trigger' "
// Internal triggers, such as those behind foreign keys, are left out. Only state D counts as
// disabled; the others read as ENABLED. The definition comes whole in one row, hence the constant
// Line. Trigger names are unique only within a table, so a search by name can return several rows.
#define PG_TRIGGERS                                                                                \
    "select t.tgname Trigger_Name, c.relname Table_Name, 1 Line, pg_get_triggerdef(t.oid) Text, "  \
    "case t.tgenabled when 'D' then 'DISABLED' else 'ENABLED' end Status from pg_trigger t join "  \
    "pg_class c on c.oid = t.tgrelid where not t.tgisinternal "

} // namespace

// Triggers are asked in SQL while the remaining answered questions stay schema requests, so
// callers must look at isSchema for each question rather than decide once for the provider.
const std::vector<XProv::CatalogQueryRow>* SqliteProv::QueryTable() const {
    static const std::vector<Row> rows =
        WithTriggers(SQLITE_TRIGGERS "order by name", SQLITE_TRIGGERS "and name = '%s'",
                     SQLITE_TRIGGERS "and tbl_name = '%s' order by name");
    return &rows;
}

} // namespace sorbix

namespace sorbix {

// Sequences of their own (not those an identity or serial column owns), and the grants on
// tables that their owners gave.
#define PG_SEQUENCES                                                                                    \
    "select c.relname Sequence_Name, s.seqmin Min_Value, s.seqmax Max_Value, s.seqincrement "           \
    "Increment_By, case when s.seqcycle then 'Y' else 'N' end Cycle_Flag, 'N' Order_Flag, " /* the      \
                                                                                               next     \
                                                                                               value    \
                                                                                               the      \
                                                                                               sequence \
                                                                                               hands    \
                                                                                               out,     \
                                                                                               as       \
                                                                                               the      \
                                                                                               script   \
                                                                                               must     \
                                                                                               start    \
                                                                                               it       \
                                                                                             */         \
    "case when pg_sequence_last_value(c.oid) is null then s.seqstart::numeric "                         \
    "when pg_sequence_last_value(c.oid)::numeric + s.seqincrement > s.seqmax then case when "           \
    "s.seqcycle then s.seqmin else s.seqmax end when pg_sequence_last_value(c.oid)::numeric + "         \
    "s.seqincrement < s.seqmin then case when s.seqcycle then s.seqmax else s.seqmin end else "         \
    "pg_sequence_last_value(c.oid)::numeric + s.seqincrement end Last_Number "                          \
    "from pg_sequence s join pg_class c on c.oid = s.seqrelid join "                                    \
    "pg_namespace n on n.oid = c.relnamespace where n.nspname not in ('pg_catalog', "                   \
    "'information_schema') and not exists (select 1 from pg_depend d where d.objid = c.oid and "        \
    "d.deptype in ('a', 'i')) "
#define PG_GRANTS                                                                                  \
    "select table_name Table_Name, table_schema Owner, grantee Grantee, grantor Grantor, "         \
    "privilege_type Privilege, is_grantable Grantable from information_schema.role_table_grants "  \
    "where table_schema not in ('pg_catalog', 'information_schema') and grantee <> grantor "

// Built inside a function so that two more rows can be replaced before the table becomes const.
const std::vector<XProv::CatalogQueryRow>* PgProv::QueryTable() const {
    static const std::vector<Row> rows = [] {
        std::vector<Row> r =
            WithTriggers(PG_TRIGGERS "order by t.tgname", PG_TRIGGERS "and t.tgname = '%s'",
                         PG_TRIGGERS "and c.relname = '%s' order by t.tgname");
        // Last_Number with increment 1 and maximum 100: a last value of 41 gives 42, and 100 gives
        // the minimum if the sequence cycles, else 100. An unused sequence gives its start. The
        // sums are made in numeric because a bigint at its limit would overflow.
        r[9] = Row{9, {}, PG_SEQUENCES "order by c.relname", PG_SEQUENCES "and c.relname = '%s'"};
        // Like 9, position 13 is a filler in the copied table; the kind given must repeat the
        // position, or the question would be refused.
        r[13] = Row{13,
                    {},
                    PG_GRANTS "order by table_name, grantee, privilege_type",
                    PG_GRANTS "and table_name = '%s' order by grantee, privilege_type"};
        return r;
    }();
    return &rows;
}

} // namespace sorbix
