/*
 * Turns catalog rows about indexes, keys and constraints into objects, and turns those objects
 * back into DDL. The index and foreign-key loaders start at the set's current row, gather the rows
 * that belong to the same key, and leave the set at the first row of the next one. The first
 * letter of the kind then steers scripting, naming and sorting. ScriptInTable writes a clause for
 * use inside a SQLite Create Table, while ScriptCreate writes a statement of its own. A constraint
 * must have its kind set to R before it loads foreign-key rows, because its loader chooses the
 * columns to read by that.
 */
#include "dbdriver/SKeys.h"

#include <map>
#include <memory>

#include "dbdriver/CatalogRows.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SchemaText.h"
#include "dbdriver/XKeys.h"
#include "dbdriver/XProv.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(SIndDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SIndColDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SConDef, OOBJ, 0)

namespace {

// Cuts at the first dot, so "T.IX_A" gives "IX_A" and "a.b.c" gives "b.c". A name without a dot,
// or one that begins with a dot, comes back whole.
std::string AfterOwner(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(dot + 1);
}

// The other's name matches ours, or is one the system gave and so matches any.
bool NamesMatch(OObj& self, const OObj& other) {
    // The system-name test looks at the other side alone, so the order of the two operands
    // matters: a system name on our side still needs the same text on theirs. The text comparison
    // is case-sensitive.
    const std::string theirs = AfterOwner(other.name);
    return self.IsSystemName(theirs) || AfterOwner(self.name) == theirs;
}

// Column names for a key's list, each quoted where its dialect needs it.
std::string NamesWhereNeeded(std::int32_t type, const ObjectList& columns) {
    // Entries are dereferenced without a test, so the list must not hold a null column.
    std::string out;
    for (const OObj* column : columns) {
        if (!out.empty())
            out += ',';
        out += QuoteWhereNeeded(type, column->name);
    }
    return out;
}

// Every delete action but the engines' default, as a clause.
std::string DeleteRuleText(const std::string& deleteRule) {
    // Both sides are upper-cased for the comparison, but the output takes the spelling from the
    // list: "SET NULL" gives " On Delete Set Null". An empty rule, or one such as "NO ACTION",
    // falls through to an empty string.
    const std::string rule = platform::AsciiUpper(deleteRule);
    for (const char* word : {"Cascade", "Set Null", "Set Default", "Restrict"})
        if (rule == platform::AsciiUpper(word))
            return std::string(" On Delete ") + word;
    return {};
}

// The default text without one pair of outer parentheses.
std::string WithoutOuterParentheses(const std::string& text) {
    // The size is tested first because front() and back() need a non-empty string. Just one pair
    // goes, so "((0))" becomes "(0)".
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

// --- SIndDef --------------------------------------------------------------------------------

SIndDef::SIndDef() {
    SetObjectType(CodeIndex);
    // A single blank stands for a kind not set yet. CopyFrom looks for exactly this value when it
    // has to supply a kind.
    kind = " ";
    showName = 1;
}

std::int32_t SIndDef::Describe(std::string& out, std::int32_t level) {
    std::string text;
    GetDescription(text);
    return DescribeAs(text, out, level);
}

std::int32_t SIndDef::IsSystemName(const std::string& text) {
    return ProviderIsSystemName(type, text);
}

// Counts unique constraints (U) and unique indexes (X). A primary key answers 0 here, so callers
// that want it too must test for P themselves.
std::int32_t SIndDef::IsUnique() const {
    return !kind.empty() && (kind[0] == 'U' || kind[0] == 'X');
}

std::int32_t SIndDef::GetValidity(DDb* db, std::string& status, std::string& validity) {
    return ReadCatalogValidity(*this, db, status, validity);
}

namespace {

// SQLite's unique constraints carry names made from their table's ("UK_T_2"); every other
// unique key there is a unique index.
bool IsMadeUniqueKey(const SIndDef& key, const std::string& own) {
    // For table T the head is "UK_T_", so "UK_T_2" matches, while "UK_T" is too short and does
    // not. The comparison is case-sensitive.
    const std::string head = "UK_" + key.tableName + "_";
    return own.compare(0, head.size(), head) == 0;
}

} // namespace

// Answers 1 when a clause was appended and 0 with the output untouched, so the caller knows
// whether the key still needs a statement of its own.
std::int32_t SIndDef::ScriptInTable(std::string& out) {
    if (!IsSqliteType(type))
        return 0;
    const std::string own = GetNameWithoutOwner();
    const char letter = KindLetter();
    // A primary key or a unique constraint can stand inside Create Table, but an index can't.
    // Unique indexes are therefore refused here and come out of ScriptCreate as Create Unique
    // Index.
    if (letter != 'P' && !(letter == 'U' && IsMadeUniqueKey(*this, own)))
        return 0;
    out += "Constraint " + QuoteWhereNeeded(type, own) +
           (letter == 'P' ? " Primary Key (" : " Unique (") + NamesWhereNeeded(type, columns) + ")";
    return 1;
}

// Tries three sources in turn: the engine's own text, the SQLite unique index, then the statement
// chosen by the kind letter. The last two share the column list and the ending below.
std::int32_t SIndDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    Indent(out, level);
    const std::string rawOwn = GetNameWithoutOwner();
    const std::string own = QuoteWhereNeeded(type, rawOwn);
    const std::string table = QuoteWhereNeeded(type, tableName);
    char letter = KindLetter();
    // In SQLite the letter U covers both constraints and unique indexes. The name is what tells
    // them apart, and the wrong choice would script Alter Table for an index.
    const bool uniqueIndex = IsSqliteType(type) && letter == 'U' && !IsMadeUniqueKey(*this, rawOwn);
    // The engine's text wins because the statement built below knows only column names and could
    // not express, say, an index on an expression or one with a Where clause. The status is not
    // looked at on this path.
    if (!definition.empty() && KeepsDeclaredTypes(type)) {
        out += definition;
        AddLineEnd(out);
        AddTerminator(out);
        return 1;
    }
    if (uniqueIndex) {
        out += "Create Unique Index " + own + " On " + table + " (";
    } else if (letter == 'I' || letter == 'X') {
        out += "Create " + std::string(kind == "X" ? "Unique " : "") + "Index " + own + " On " +
               table + " (";
    } else if (letter == 'P' || letter == 'U') {
        out += "Alter Table " + table + " Add ";
        // Without a name the engine makes one itself, which avoids carrying a generated name over
        // into another database.
        if (!IsSystemName(rawOwn))
            out += "Constraint " + own + " ";
        out += letter == 'P' ? "Primary Key (" : "Unique (";
    }
    std::string brackets;
    // With an opening and a closing character from the provider, each column name is bracketed;
    // otherwise names are quoted only where the dialect needs it.
    ProviderBracketText(type, brackets);
    out +=
        brackets.size() >= 2 ? JoinNamesQuoted(columns, brackets) : NamesWhereNeeded(type, columns);
    out += ")";
    // Anything but the exact text ENABLED, an empty status included, adds the word. Whoever fills
    // an index by hand must therefore set the status.
    if (status != "ENABLED")
        out += " Disable";
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

std::string SIndDef::GetDropText() {
    return DropTextAs(QuoteWhereNeeded(type, GetNameWithoutOwner()),
                      QuoteWhereNeeded(type, tableName));
}

std::int32_t SIndDef::GetEnableText(std::int32_t mode, std::string& text) {
    return ConstraintEnableText(*this, QuoteWhereNeeded(type, tableName),
                                QuoteWhereNeeded(type, GetNameWithoutOwner()), mode, text);
}

std::int32_t SIndDef::IsEqual(const OObj* other) {
    // A null pointer or an object of another class fails the cast and so compares as unequal.
    auto* o = dynamic_cast<const SIndDef*>(other);
    return o && NamesMatch(*this, *o) && SameKeyAs(*o) ? 1 : 0;
}

// How much is copied depends on the source: field by field from the same class, through the
// archive from another XIndDef, and the name alone from anything else. The target's database code
// must be right beforehand, since the columns are cloned for it.
OObj* SIndDef::CopyFrom(const OObj* other) {
    if (!other)
        return this;
    name = other->name;
    if (other->GetRuntimeClass() == SIndDef::ClassInfoOf()) {
        auto* o = static_cast<const SIndDef*>(other);
        kind = o->kind;
        tableName = o->tableName;
        status = o->status;
        // The definition is SQL of one engine, so it is taken over only between equal database
        // codes. In other cases ScriptCreate has to build the statement from the columns.
        if (o->GetDbCode() == GetDbCode())
            definition = o->definition;
        CloneObjects(columns, o->columns, GetDbCode());
        return this;
    }
    auto* o = dynamic_cast<const XIndDef*>(other);
    if (!o)
        return this;
    // The archive layouts are alike; the columns that come with it are replaced below.
    CopyByArchive(this, const_cast<XIndDef*>(o));
    DeleteAllObjects(columns);
    CloneObjects(columns, o->GetColumns(), GetDbCode());
    status = "ENABLED";
    // Table T and index IX_A give "T_IX_A", cut to 30. Two long names may come out alike after the
    // cut; MakeUniqueName can then part them. The table name must already be copied at this point.
    name = platform::CharLeft(tableName + "_" + o->name, 30);
    // "Index" begins with I, so tests on the first letter take it for a plain index.
    if (kind == " ")
        kind = "Index";
    return this;
}

// Replaces the name with the table name plus a suffix for the kind, such as "T_PK". A kind with
// another letter gets the bare table name. Calls for several keys must share one set, because each
// call adds its result there.
std::int32_t SIndDef::MakeUniqueName(NameSet& names) {
    if (kind.empty())
        return 0;
    std::string base = tableName;
    switch (kind[0]) {
    case 'I':
        base += "_IX";
        break;
    case 'P':
        base += "_PK";
        break;
    case 'U':
        base += "_UK";
        break;
    case 'X':
        base += "_UX";
        break;
    default:
        break;
    }
    std::string candidate = base;
    // Counting starts at 2: with T_IX and T_IX2 taken, the next plain index becomes T_IX3. The set
    // holds upper-case names, so names that differ only in case clash as well.
    for (int n = 2; names.count(platform::AsciiUpper(candidate)); ++n)
        candidate = base + std::to_string(n);
    names.insert(platform::AsciiUpper(candidate));
    name = candidate;
    // Each column carries its index's name too, and it would keep the old one without this step.
    for (OObj* column : columns)
        if (auto* c = dynamic_cast<XIndColDef*>(column))
            c->indexName = candidate;
    return 1;
}

// Sorts the list into primary keys, unique constraints, unique indexes, plain indexes and then the
// rest, keeping the order inside each group: I1, P, U, I2 becomes P, U, I1, I2. Nulls and members
// of other classes land in the last group. Nothing of this object is used, so any index can be
// asked to do it.
std::int32_t SIndDef::OrderKinds(ObjectList& list) {
    ObjectList groups[5];
    for (OObj* member : list) {
        auto* index = dynamic_cast<XIndDef*>(member);
        const char letter = index && !index->kind.empty() ? index->kind[0] : '\0';
        const std::size_t group = letter == 'P'   ? 0
                                  : letter == 'U' ? 1
                                  : letter == 'X' ? 2
                                  : letter == 'I' ? 3
                                                  : 4;
        groups[group].push_back(member);
    }
    list.clear();
    for (ObjectList& group : groups)
        list.insert(list.end(), group.begin(), group.end());
    return static_cast<std::int32_t>(list.size());
}

// Answers 0 whether or not it read anything. A caller must compare the set's position before and
// after, as ReadObjects does, to learn whether rows were taken.
std::int32_t SIndDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    ReadText(rs, "Table_Name", tableName);
    const std::string work = Field(rs, "Index_Name");
    // The table goes in front, as in "T.IX_A"; AfterOwner cuts it off again for comparisons.
    name = tableName + "." + work;
    // Rows come in two shapes: some have true/false columns, others give the kind in Index_Type.
    // Primary_Key is tested before Unique, since a primary key's row may be marked as both.
    if (HasColumn(rs, "Primary_Key")) {
        if (IsTrueText(Field(rs, "Primary_Key")))
            kind = "P";
        else
            kind = IsTrueText(Field(rs, "Unique")) ? "U" : "I";
    } else {
        ReadText(rs, "Index_Type", kind);
    }
    status = "ENABLED";
    // The map puts the columns in key order whatever the order of the rows. A second row with the
    // same position replaces the first.
    std::map<std::int16_t, std::unique_ptr<SIndColDef>> byPosition;
    while (!rs.IsEOF()) {
        // A row of another table or index ends this key. It must stay the current row, because the
        // next object starts reading there.
        if (Field(rs, "Table_Name") != tableName || Field(rs, "Index_Name") != work)
            break;
        auto column = std::make_unique<SIndColDef>();
        column->LoadFromRow(rs);
        // Narrowing to 16 bits turns 65535 into -1, and negative positions are left out of the key
        // below. The map frees those columns.
        const auto position = static_cast<std::int16_t>(column->position);
        byPosition[position] = std::move(column);
        if (!rs.MoveNext())
            break;
    }
    for (auto& [position, column] : byPosition)
        if (position >= 0)
            columns.push_back(column.release());
    // Asked for with the index name as the catalog gives it, not the one joined with the table.
    // Primary keys are skipped, as they are scripted from their columns.
    if (OledbDb* db = rs.Database(); db && (kind == "I" || kind == "U"))
        definition = db->IndexDefinition(tableName, work);
    return 0;
}

// --- SIndColDef -----------------------------------------------------------------------------

SIndColDef::SIndColDef() {
    SetObjectType(CodeIndexColumn);
}

OObj* SIndColDef::CopyFrom(const OObj* other) {
    if (!other)
        return this;
    name = other->name;
    if (other->GetRuntimeClass() == SIndColDef::ClassInfoOf()) {
        CopyPlaceFrom(*static_cast<const SIndColDef*>(other));
    } else {
        // SColDef::CopyFrom changes a foreign column's name in the same way, so the key goes on
        // naming the column its table has.
        name = Underscored(name);
    }
    return this;
}

// Reads the current row and does not move the set; the index that owns the column does the
// stepping.
std::int32_t SIndColDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    ReadInt(rs, "Column_Length", length);
    ReadInt(rs, "Ordinal_Position", position);
    ReadText(rs, "Table_Name", tableName);
    ReadText(rs, "Column_Name", name);
    ReadText(rs, "Index_Name", indexName);
    return 1;
}

// --- SConDef --------------------------------------------------------------------------------

namespace {

ConstraintFacts FactsOf(SConDef& c) {
    ConstraintFacts facts;
    facts.type = c.kind.empty() ? '\0' : c.kind[0];
    facts.name = c.GetNameWithoutOwner();
    facts.table = c.tableName;
    facts.checkText = c.condition;
    // One field serves two uses: for a default it is the bare column name, for a foreign key the
    // text "T (a, b)". Both facts are filled, and the type letter tells which one counts.
    facts.columnName = c.columnText;
    facts.referencing = c.columnText;
    facts.referenced = c.refColumnText;
    facts.deleteRule = c.deleteRule;
    facts.status = c.status;
    facts.lfOnly = (c.flags & FlagUnixLines) != 0;
    return facts;
}

// The referencing columns of "T (a, b)": the list alone.
std::string ReferencingList(const std::string& text, const std::string& table) {
    const std::size_t open = KeyListStart(text, table);
    if (open == std::string::npos) {
        // With no list found, the text after the first blank is taken, or all of it when there is
        // no blank.
        const std::size_t blank = text.find(' ');
        return blank == std::string::npos ? text : text.substr(blank + 1);
    }
    return text.substr(open);
}

// The referenced text "T (a, b)": the table through QuoteName and the list as it is.
std::string ReferencedPlain(std::int32_t type, const std::string& text, const std::string& table) {
    const std::size_t open = KeyListStart(text, table);
    if (text.empty() || open == std::string::npos)
        return text;
    // The blank before the list is trimmed so that it doesn't end up inside the quoted table name,
    // and is put back afterwards.
    std::string name(platform::TrimBlanks(text.substr(0, open)));
    QuoteName(type, name);
    return name + " " + ColumnListWhereNeeded(type, text.substr(open));
}

std::string ReferencedBracketed(const std::string& text, const std::string& brackets,
                                const std::string& table) {
    const std::size_t open = KeyListStart(text, table);
    if (open == std::string::npos)
        return BracketColumnList(text, brackets);
    // The table name is bracketed as though it were a list of one name, apart from the real list,
    // so that the parentheses stay outside its brackets.
    return BracketColumnList(std::string(platform::TrimBlanks(text.substr(0, open))), brackets) +
           " " + BracketColumnList(text.substr(open), brackets);
}

} // namespace

SConDef::SConDef() {
    // Checks, defaults and foreign keys all carry this one code; the kind letter is what tells
    // them apart.
    SetObjectType(CodeCheck);
}

std::int32_t SConDef::IsSystemName(const std::string& text) {
    return ProviderIsSystemName(type, text);
}

std::int32_t SConDef::GetDescription(std::string& text) {
    if (ProviderConstraintText(FactsOf(*this), type, text))
        return 1;
    switch (TypeLetter()) {
    case 'C':
        text = "Check " + condition;
        break;
    case 'D':
        text = "Default " + condition;
        break;
    case 'R':
        text = columnText + " = " + refColumnText;
        break;
    default:
        text = "View check";
        break;
    }
    return 1;
}

std::int32_t SConDef::Describe(std::string& out, std::int32_t level) {
    return DescribeWith(IsSystemName(name) != 0, out, level);
}

// Writes checks and foreign keys only. A default is refused because the column's own description
// carries it.
std::int32_t SConDef::ScriptInTable(std::string& out) {
    if (!IsSqliteType(type) || (flags & FlagHidden))
        return 0;
    const char letter = TypeLetter();
    if (letter != 'C' && letter != 'R')
        return 0;
    // Only an empty name is left out here, whereas ScriptCreate also leaves out names the system
    // gave.
    const std::string own = GetNameWithoutOwner();
    if (!own.empty())
        out += "Constraint " + QuoteWhereNeeded(type, own) + " ";
    if (letter == 'C') {
        out += "Check (" + condition + ")";
        return 1;
    }
    // With columns "T (a)", referenced text "P (id)" and the rule CASCADE, this gives: Foreign Key
    // (a) References P (id) On Delete Cascade.
    const std::string from = ReferencingList(columnText, tableName);
    out += "Foreign Key " + ColumnListWhereNeeded(type, from) + " References " +
           ReferencedPlain(type, refColumnText, refTable);
    // Every action but the engine's default is written.
    out += DeleteRuleText(deleteRule);
    return 1;
}

std::int32_t SConDef::ScriptCreate(std::string& out, std::int32_t level) {
    if (flags & FlagHidden)
        return 0;
    AddPrompt(out);
    Indent(out, level);
    std::string statement;
    // The provider may supply the whole statement. Only when it declines is the general form below
    // put together.
    if (ProviderConstraintDdl(FactsOf(*this), type, statement)) {
        out += statement;
    } else {
        const std::string own = GetNameWithoutOwner();
        out += "Alter Table " + QuoteWhereNeeded(type, tableName) + " Add ";
        if (!IsSystemName(own))
            out += "Constraint " + QuoteWhereNeeded(type, own) + " ";
        switch (TypeLetter()) {
        case 'C':
            out += "Check (" + condition + ")";
            break;
        case 'D':
            out += columnText + " Default " + WithoutOuterParentheses(condition);
            break;
        case 'R': {
            out += "Foreign Key ";
            const std::string from = ReferencingList(columnText, tableName);
            std::string brackets;
            ProviderBracketText(type, brackets);
            if (brackets.size() >= 2)
                out += BracketColumnList(from, brackets) + " References " +
                       ReferencedBracketed(refColumnText, brackets, refTable);
            else
                out += ColumnListWhereNeeded(type, from) + " References " +
                       ReferencedPlain(type, refColumnText, refTable);
            // PostgreSQL gets each of the four actions DeleteRuleText knows, in any case.
            // Elsewhere on this path only the exact text CASCADE yields a clause.
            if (IsPostgresType(type))
                out += DeleteRuleText(deleteRule);
            else if (deleteRule == "CASCADE")
                out += " On Delete Cascade";
            break;
        }
        default:
            break;
        }
    }
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

// The outputs are filled for foreign keys only and stay as they were when the answer is 0. The
// last one becomes 1 when the two owners differ.
std::int32_t SConDef::GetReferencedTable(std::string& table, std::string& ownerOut,
                                         std::int32_t& otherOwner) {
    if (TypeLetter() != 'R')
        return 0;
    table = refTable;
    ownerOut = refOwner;
    otherOwner = owner == refOwner ? 0 : 1;
    return 1;
}

std::int32_t SConDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const SConDef*>(other);
    return o && NamesMatch(*this, *o) && SameDefinitionAs(*o) ? 1 : 0;
}

OObj* SConDef::CopyFrom(const OObj* other) {
    if (!other)
        return this;
    name = other->name;
    auto* o = dynamic_cast<const XConDef*>(other);
    if (!o)
        return this;
    if (other->GetRuntimeClass() == SConDef::ClassInfoOf())
        CopyAllFrom(*o);
    else
        CopyPortableFrom(*o);
    return this;
}

// Works in two modes, by the kind set beforehand. Without R it reads one row and leaves the set
// there, so the caller must step on; with R it takes all adjoining rows of the key and moves the
// set itself.
std::int32_t SConDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    auto* db = dynamic_cast<DDb*>(rs.Database());
    if (kind != "R") {
        ReadText(rs, "Table_Name", tableName);
        ReadText(rs, "Constraint_Name", name);
        ReadText(rs, "Constraint_Type", kind);
        if (TypeLetter() == 'D')
            ReadText(rs, "Column_name", columnText);
        // The extra lookup runs only where the rows have no Check_Clause column at all. A column
        // that is there but gives nothing is taken at its word.
        if (!ReadText(rs, "Check_Clause", condition) && !HasColumn(rs, "Check_Clause") &&
            TypeLetter() == 'C' && db)
            db->LookupCheckClause(name, condition);
        status = "ENABLED";
        ReadText(rs, "Status", status);
        return 1;
    }
    ReadText(rs, "FK_Table_Name", tableName);
    ReadText(rs, "FK_Name", name);
    ReadText(rs, "Delete_Rule", deleteRule);
    ReadText(rs, "PK_Table_Name", refTable);
    // Both texts are opened here and closed at the end, giving the form "T (a)" that
    // ReferencingList and ParenthesisedNames take apart.
    columnText = tableName + " (";
    refColumnText = refTable + " (";
    ReadText(rs, "PK_Name", refName);
    // The referenced columns come from the index that PK_Name names, not from these rows. Without
    // a database their list stays empty.
    if (db)
        db->IndexColumns(refTable, refName, refColumnText);
    status = "ENABLED";
    ReadText(rs, "Status", status);
    std::map<std::int32_t, std::string> byOrdinal;
    while (!rs.IsEOF()) {
        // The first row of another key ends the loop and stays current for the next object to
        // read.
        if (Field(rs, "FK_Name") != name)
            break;
        std::int32_t ordinal = 0;
        ReadInt(rs, "Ordinal", ordinal);
        byOrdinal[static_cast<std::int16_t>(ordinal)] = Field(rs, "FK_Column_name");
        if (!rs.MoveNext())
            break;
    }
    columnText += JoinByPosition(byOrdinal);
    columnText += ")";
    refColumnText += ")";
    return 1;
}

std::int32_t SConDef::GetValidity(DDb* db, std::string& status, std::string& validity) {
    return ReadCatalogValidity(*this, db, status, validity);
}

std::int32_t SConDef::GetNotNullColumn(std::string& column) {
    if (TypeLetter() != 'C')
        return 0;
    // The search starts at 1 so that at least one character stands before the words. It is
    // case-sensitive.
    const std::size_t at = condition.find(" IS NOT NULL", 1);
    if (at == std::string::npos)
        return 0;
    // The name is kept byte for byte, since a name may begin or end with any character: the
    // opening parentheses and blanks before it go, a quoted name loses its quotes.
    std::string_view text(condition.data(), at);
    while (!text.empty() && (text.front() == '(' || text.front() == ' '))
        text.remove_prefix(1);
    text = platform::TrimBlanksRight(text);
    const char open = text.empty() ? '\0' : text.front();
    const char close = open == '[' ? ']' : open == '"' || open == '`' ? open : '\0';
    if (close && text.size() >= 2 && text.back() == close) {
        column.clear();
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            column += text[i];
            // A closing quote inside a name is written twice; one is kept and the other skipped,
            // so [a]]b] gives a]b.
            if (text[i] == close && text[i + 1] == close)
                ++i;
        }
    } else {
        column = std::string(text);
    }
    return 1;
}

} // namespace sorbix
