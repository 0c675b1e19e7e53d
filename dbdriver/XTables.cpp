/*
 * Implements the generic columns and tables: archiving, description, tree display, comparison,
 * copying between database families and scripting. A table owns its indexes, constraints, columns
 * and privileges and passes much of the work down to them. A create script starts with
 * MarkImpliedChecks, which sets FlagNotNull on columns and FlagHidden on the matching constraints;
 * the column script reads that flag, so the marking has to come first. A copy into another family
 * carries the type as a portable code, from GetTypeInfo to SetType. Table properties are key=value
 * lines inside the comment text and are edited there one line at a time.
 */
#include "dbdriver/XTables.h"

#include <cstdio>
#include <set>

#include "dbdriver/CatalogRows.h"
#include "dbdriver/ScriptOrder.h"
#include "dbdriver/XKeys.h"
#include "dbdriver/XProv.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(XColDef, OOBJ, 0)

namespace {

// Types described with their length, as in Varchar2(30). Number is handled apart, by precision and
// scale.
bool IsLengthType(const std::string& type) {
    return platform::EqualsAsciiNoCase(type, "varchar2") ||
           platform::EqualsAsciiNoCase(type, "char") || platform::EqualsAsciiNoCase(type, "raw");
}

} // namespace

// Blanks around the name and its case do not matter. By first letter NUMBER gives 2 and DATE gives
// 12; a name that no rule covers, such as BLOB, gives -1.
std::int32_t PortableTypeCode(const std::string& typeName) {
    const std::string upper = platform::AsciiUpper(platform::TrimBlanks(typeName));
    // Whole names first, so DECIMAL and DOUBLE are not dates nor NCHAR numbers.
    static const std::map<std::string, std::int32_t> whole = {
        {"DECIMAL", 2},   {"DEC", 2},  {"DOUBLE PRECISION", 2}, {"DOUBLE", 2}, {"FLOAT", 2},
        {"INTEGER", 2},   {"INT", 2},  {"SMALLINT", 2},         {"REAL", 2},   {"NCHAR", 1},
        {"NVARCHAR2", 1}, {"NCLOB", 1}};
    auto found = whole.find(upper);
    if (found != whole.end())
        return found->second;
    // Has to precede the switch, which has no case for T. Testing the prefix also accepts a name
    // with a precision, such as TIMESTAMP(6).
    if (upper.rfind("TIMESTAMP", 0) == 0)
        return 12;
    // The switch reads the first character, so a name that was empty or all blanks must leave
    // before it.
    if (upper.empty())
        return -1;
    switch (upper[0]) {
    case 'C':
    case 'V':
        return 1;
    case 'D':
        return 12;
    case 'L':
        // The length tells LONG, with 4 characters and code 8, from LONG RAW, with 8 characters
        // and code 24.
        return upper.size() <= 5 ? 8 : 24;
    case 'M':
        return 24;
    case 'N':
        return 2;
    case 'R':
        // RAW has 3 characters and gives 24; ROWID has 5 and gives 1, so a row id travels between
        // families as text.
        return upper.size() <= 4 ? 24 : 1;
    default:
        return -1;
    }
}

// --- XColDef --------------------------------------------------------------------------------

XColDef::XColDef() {
    SetObjectType(CodeColumn);
}

// The same calls serve reading and writing, so their order is the archive format. Moving, adding
// or removing one makes existing archives load values into the wrong fields.
void XColDef::Serialize(platform::Archive& ar) {
    SerializeSchemaText(ar, name);
    SerializeSchemaText(ar, tableName);
    SerializeSchemaText(ar, dataType);
    SerializeSchemaLong(ar, dataLength);
    SerializeSchemaLong(ar, precision);
    SerializeSchemaLong(ar, scale);
    SerializeSchemaText(ar, nullable);
    SerializeSchemaLong(ar, columnId);
    SerializeSchemaLong(ar, defaultLength);
    SerializeSchemaText(ar, defaultText);
}

// Number with precision 10 and scale 2 is written with (10,2), with scale 0 as (10), and with both
// 0 without any size. Not Null has to stay the last part, because ScriptCreate cuts the text from
// there on.
std::int32_t XColDef::GetDescription(std::string& text) {
    text = name + " " + dataType;
    char buffer[32];
    if (IsLengthType(dataType)) {
        std::snprintf(buffer, sizeof buffer, "(%d)", dataLength);
        text += buffer;
    } else if (platform::EqualsAsciiNoCase(dataType, "number") && (precision || scale)) {
        if (scale)
            std::snprintf(buffer, sizeof buffer, "(%d,%d)", precision, scale);
        else
            std::snprintf(buffer, sizeof buffer, "(%d)", precision);
        text += buffer;
    }
    if (!defaultText.empty())
        text += " Default " + defaultText;
    if (nullable == "N")
        text += " Not Null";
    return 1;
}

std::int32_t XColDef::ScriptCreate(std::string& out, std::int32_t level) {
    Indent(out, level);
    std::string text;
    GetDescription(text);
    // MarkNotNullColumn sets this flag when a constraint was matched to the column. Without it the
    // suffix that GetDescription added is cut off, and the column is written without Not Null.
    if (!(flags & FlagNotNull)) {
        const std::size_t at = text.find(" Not Null");
        if (at != std::string::npos && at > 0)
            text.resize(at);
    }
    out += text;
    return 1;
}

// The generic names depend on the code alone; the unnamed parameters are there for overrides that
// need them. An unknown code stays visible in the result: -1 becomes U-1.
std::string XColDef::TypeName(std::int32_t code, std::int32_t, std::int32_t, std::int32_t) const {
    switch (code) {
    case 1:
        return "Varchar2";
    case 2:
        return "Number";
    case 8:
        return "Long";
    case 12:
        return "Date";
    case 23:
        return "Raw";
    case 24:
        return "Long Raw";
    case 96:
        return "Char";
    case 104:
        return "Rowid";
    case 106:
        return "Mslabel";
    default:
        return "U" + std::to_string(code);
    }
}

// Returns the portable code. The length is the precision for Number, a fixed 18 for Rowid and
// dataLength for other types. The last argument is not written, so the caller has to initialise
// it.
std::int32_t XColDef::GetTypeInfo(std::int32_t& length, std::int32_t& scaleOut,
                                  std::int32_t&) const {
    scaleOut = 0;
    if (platform::EqualsAsciiNoCase(dataType, "number")) {
        length = precision;
        scaleOut = scale;
    } else if (platform::EqualsAsciiNoCase(dataType, "rowid")) {
        length = 18;
    } else {
        length = dataLength;
    }
    return PortableTypeCode(dataType);
}

// Writes only the fields the code uses and leaves the others as they were. Number(10,2) arrives
// from GetTypeInfo as code 2, length 10, scale 2. Rowid arrives as code 1, length 18, and with the
// generic TypeName becomes Varchar2 with dataLength 18.
void XColDef::SetType(std::int32_t code, std::int32_t length, std::int32_t scaleIn,
                      std::int32_t typeFlags) {
    dataType = TypeName(code, length, scaleIn, typeFlags);
    if (code == 1 || code == 23 || code == 96) {
        dataLength = length;
    } else if (code == 2) {
        precision = length;
        scale = scaleIn;
    }
}

// columnId and defaultLength are not compared, so a column that only changed its position still
// counts as equal. Null or an object of another class gives 0.
std::int32_t XColDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XColDef*>(other);
    return o && name == o->name && tableName == o->tableName && dataType == o->dataType &&
                   dataLength == o->dataLength && precision == o->precision && scale == o->scale &&
                   nullable == o->nullable && defaultText == o->defaultText
               ? 1
               : 0;
}

// Within one family the fields are copied directly. Between families the source's virtual getters
// feed this object's virtual setters, so each class can keep its values in its own form. An object
// that is not an XColDef leaves this one unchanged.
OObj* XColDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XColDef*>(other);
    if (!o)
        return this;
    name = o->name;
    if (SameDbFamily(o)) {
        tableName = o->tableName;
        dataType = o->dataType;
        dataLength = o->dataLength;
        precision = o->precision;
        scale = o->scale;
        nullable = o->nullable;
        columnId = o->columnId;
        defaultLength = o->defaultLength;
        defaultText = o->defaultText;
        return this;
    }
    SetTableName(o->GetTableName());
    std::int32_t length = 0, sc = 0, typeFlags = 0;
    const std::int32_t code = o->GetTypeInfo(length, sc, typeFlags);
    SetType(code, length, sc, typeFlags);
    SetNullable(o->IsNullable());
    // The position in the source table is not carried over to another family.
    SetColumnId(0);
    SetDefaultLength(o->GetDefaultLength());
    SetDefault(o->GetDefault());
    name = Underscored(name);
    return this;
}

// --- XTabDef --------------------------------------------------------------------------------

XTabDef::~XTabDef() {
    // The table owns these four lists, so pointers obtained through GetForeignKeys or GetColumns
    // are no longer valid after this.
    DeleteAllObjects(indexes);
    DeleteAllObjects(constraints);
    DeleteAllObjects(columns);
    DeleteAllObjects(privileges);
}

// The order of the lists is part of the archive format, for reading as well as writing.
void XTabDef::Serialize(platform::Archive& ar) {
    SerializeSchemaText(ar, name);
    SerializeSchemaText(ar, comment);
    SerializeObjectList(ar, indexes);
    SerializeObjectList(ar, constraints);
    SerializeObjectList(ar, columns);
    SerializeObjectList(ar, privileges);
    SerializeDependencies(ar);
}

std::int32_t XTabDef::Describe(std::string& out, std::int32_t level) {
    Indent(out, level);
    out += "Table: " + name;
    AddLineEnd(out);
    for (OObj* index : indexes)
        if (index)
            index->Describe(out, level + 1);
    for (OObj* constraint : constraints)
        if (constraint)
            constraint->Describe(out, level + 1);
    Indent(out, level);
    out += "Columns:";
    AddLineEnd(out);
    for (OObj* column : columns)
        if (column)
            column->Describe(out, level + 1);
    if (!comment.empty()) {
        Indent(out, level);
        out += "Comments:";
        AddLineEnd(out);
        out += comment;
    }
    AddSeparator(out, level);
    return 1;
}

std::int32_t XTabDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    for (OObj* index : indexes)
        if (index)
            index->AddToTree(tree, parent);
    for (OObj* constraint : constraints)
        if (constraint)
            constraint->AddToTree(tree, parent);
    TreeItem item = tree.AddChild(parent, "Columns", 0, nullptr);
    for (OObj* column : columns)
        if (column)
            column->AddToTree(tree, item);
    if (!privileges.empty()) {
        item = tree.AddChild(parent, "Privs", 0, nullptr);
        for (OObj* privilege : privileges)
            if (privilege)
                privilege->AddToTree(tree, item);
    }
    // These two entries carry the table itself, while the Columns and Privs headings carry null.
    tree.AddChild(parent, "Comment", 0, this);
    tree.AddChild(parent, "Definition", 0, this);
    MarkImpliedChecks();
    return AddDependencyItems(tree, parent);
}

// Looks for constraints that say no more than that a column is not null. Such a constraint is
// hidden only when MarkNotNullColumn has accepted its column; otherwise it stays visible, so the
// rule is still shown in one place. Repeated calls set the same flags again.
void XTabDef::MarkImpliedChecks() {
    for (OObj* member : constraints) {
        auto* constraint = dynamic_cast<XConDef*>(member);
        std::string column;
        // The qualified call sets the flag on the constraint alone and bypasses any override of
        // SetFlags.
        if (constraint && constraint->GetNotNullColumn(column) && MarkNotNullColumn(column))
            constraint->OOBJ::SetFlags(FlagHidden, 1);
    }
}

// Returns 1 only if a column with exactly this name exists and is itself not nullable. The first
// column of that name decides.
std::int32_t XTabDef::MarkNotNullColumn(const std::string& column) {
    for (OObj* member : columns) {
        auto* col = dynamic_cast<XColDef*>(member);
        if (col && col->name == column) {
            // Catalog columns keep their own nullable text; the generic one is exactly "N".
            const bool notNull = col->GetRuntimeClass() == XColDef::ClassInfoOf()
                                     ? col->nullable == "N"
                                     : !col->IsNullable();
            if (!notNull)
                return 0;
            col->OOBJ::SetFlags(FlagNotNull, 1);
            return 1;
        }
    }
    return 0;
}

// Writes one statement for the whole list: Alter Table, the name, the verb, then the column
// definitions in parentheses. Entries are used without a null check; ScriptAlter leaves nulls out
// while it collects them.
void XTabDef::ColumnBlock(std::string& out, const char* verb, const std::vector<OObj*>& list,
                          std::int32_t level) {
    Indent(out, level);
    out += "Alter Table " + name + " " + verb + " ";
    AddLineEnd(out);
    Indent(out, level);
    out += "(";
    bool first = true;
    for (OObj* column : list) {
        if (!first)
            out += ", ";
        first = false;
        AddLineEnd(out);
        column->ScriptCreate(out, level + 1);
    }
    AddLineEnd(out);
    Indent(out, level);
    out += ")";
    AddLineEnd(out);
    AddTerminator(out);
}

std::int32_t XTabDef::ScriptCreate(std::string& out, std::int32_t level) {
    return ScriptCreateAs(out, level, name, privileges);
}

// Works in three stages: the columns, the key and check clauses that fit inside the parentheses,
// then separate statements after the terminator. The set inside remembers which members are dealt
// with, so the last stage does not write them a second time.
std::int32_t XTabDef::ScriptCreateAs(std::string& out, std::int32_t level,
                                     const std::string& tableText, ObjectList& privilegeList,
                                     const OObj* keyWithColumn) {
    MarkImpliedChecks();
    AddPrompt(out);
    Indent(out, level);
    out += "Create Table " + tableText;
    AddLineEnd(out);
    Indent(out, level);
    out += "(";
    bool first = true;
    for (OObj* column : columns) {
        if (!column)
            continue;
        if (!first)
            out += ", ";
        first = false;
        AddLineEnd(out);
        column->ScriptCreate(out, level + 1);
    }
    // Keys and checks the dialect writes inside the table; the rest follow apart. SQLite lists
    // a table's indexes newest first: made in the reverse order, they list as they did.
    ObjectList keys = indexes;
    if (IsSqliteType(type))
        keys.reverse();
    // Entering keyWithColumn beforehand keeps that key out of both the clause loop and the
    // separate statements.
    std::set<const OObj*> inside;
    if (keyWithColumn)
        inside.insert(keyWithColumn);
    for (ObjectList* list : {&keys, &constraints})
        for (OObj* member : *list) {
            std::string clause;
            // A member whose ScriptInTable returns 0 is not entered in the set and so is left for
            // the loop after the terminator.
            if (!member || inside.count(member) || !member->ScriptInTable(clause))
                continue;
            inside.insert(member);
            // If no column was written, first is still true here, so the list does not open with a
            // comma.
            out += first ? "" : ", ";
            first = false;
            AddLineEnd(out);
            Indent(out, level + 1);
            out += clause;
        }
    AddLineEnd(out);
    Indent(out, level);
    out += ")";
    AddLineEnd(out);
    AddTerminator(out);
    // These statements refer to the table and so can only follow its creation. Members marked
    // scriptedLater are passed over, and the keys in scriptAfter come after everything else.
    for (ObjectList* list : {&keys, &constraints, &privilegeList})
        for (OObj* member : *list)
            if (member && !inside.count(member) && !member->scriptedLater)
                member->ScriptCreate(out, level);
    for (OObj* key : scriptAfter)
        key->ScriptCreate(out, level);
    return 1;
}

// Compares this table, the present state, with the target, the wanted one. The statements are
// written under this table's name; a target that is not a table gives 0 and no text.
std::int32_t XTabDef::ScriptAlter(std::string& out, OObj* targetObject, std::int32_t level) {
    auto* target = dynamic_cast<XTabDef*>(targetObject);
    if (!target)
        return 0;
    AddPrompt(out);
    std::vector<OObj*> added, changed;
    for (OObj* column : target->columns) {
        if (!column)
            continue;
        // Columns are paired by exact name. One without a partner here is added; one whose partner
        // differs goes to the Modify block with the target's definition.
        OObj* mine = nullptr;
        for (OObj* own : columns)
            if (own && own->name == column->name) {
                mine = own;
                break;
            }
        if (!mine)
            added.push_back(column);
        else if (!mine->IsEqual(column))
            changed.push_back(column);
    }
    if (!added.empty())
        ColumnBlock(out, "Add", added, level);
    if (!changed.empty())
        ColumnBlock(out, "Modify", changed, level);
    ScriptListChanges(indexes, target->indexes, out, level);
    ScriptListChanges(constraints, target->constraints, out, level);
    return 1;
}

// Name and comment are not compared here; CorrespondsSameType is the test by name.
std::int32_t XTabDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XTabDef*>(other);
    if (!o)
        return 0;
    return SameMembers(indexes, o->indexes) && SameMembers(constraints, o->constraints) &&
                   SameMembers(columns, o->columns) && SameMembers(privileges, o->privileges)
               ? 1
               : 0;
}

std::int32_t XTabDef::CorrespondsSameType(const OObj* other) {
    return other && other->name == name ? 1 : 0;
}

// The members are cloned with this table's database code, not the source's. Privileges and
// dependencies are taken over only within the same family; for another family the name is passed
// through Underscored instead.
OObj* XTabDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XTabDef*>(other);
    if (!o)
        return this;
    name = o->name;
    const std::int32_t db = GetDbCode();
    CloneObjects(indexes, o->indexes, db);
    CloneObjects(constraints, o->constraints, db);
    CloneObjects(columns, o->columns, db);
    if (SameDbFamily(o)) {
        CloneObjects(privileges, o->privileges, db);
        CloneDependencies(*this, *o);
    } else {
        name = Underscored(name);
    }
    return this;
}

// The bits reach the members as well as the table, so clearing FlagHidden or FlagNotNull here also
// undoes what MarkImpliedChecks has set.
void XTabDef::SetFlags(std::uint32_t bits, std::int32_t on) {
    for (ObjectList* list : {&indexes, &constraints, &columns, &privileges})
        SetFlagsOfAll(*list, bits, on);
    OOBJ::SetFlags(bits, on);
}

std::int32_t XTabDef::OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                                 ObjectPos& next) {
    return OrderTableGroup(*this, input, pos, output, next);
}

// The answer is drawn from this table's constraints, tested against the names already emitted and
// the objects still pending.
std::int32_t XTabDef::HasPendingReference(const NameSet& emitted, const ObjectList* pending) {
    return HasPendingReferenceAmong(constraints, emitted, pending);
}

void XTabDef::CollectReferencedTables(NameSet& names) {
    CollectReferencedAmong(constraints, names);
}

// Appends the constraints of kind R without clearing the list first. The pointers still belong to
// this table.
std::int32_t XTabDef::GetForeignKeys(ObjectList& list) {
    for (OObj* member : constraints) {
        auto* constraint = dynamic_cast<XConDef*>(member);
        if (constraint && constraint->kind == "R")
            list.push_back(constraint);
    }
    return 1;
}

// Adds the conditions of kind C without clearing the map. Of two checks with the same name the
// later one remains.
std::int32_t XTabDef::GetChecks(std::map<std::string, std::string>& checks) {
    for (OObj* member : constraints) {
        auto* constraint = dynamic_cast<XConDef*>(member);
        if (constraint && constraint->kind == "C")
            checks[constraint->name] = constraint->condition;
    }
    return 1;
}

// Cuts the text at each CR LF and passes every line on with its line end. With A=1 and B=2, both
// ended by CR LF, the lines start at 0 and 5. A line shorter than two characters stops the loop,
// and text after the last CR LF is not applied, so the final property needs its line end too.
std::int32_t XTabDef::SetProperties(const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos || end < start + 2)
            break;
        SetPropertyLine(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return PropertiesChanged();
}

// Sets, replaces or removes one property in the comment. The line is expected with its CR LF, as
// SetProperties passes it. Without an equals sign, or with nothing before it, the result is 0 and
// the comment stays as it is.
std::int32_t XTabDef::SetPropertyLine(const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0)
        return 0;
    const std::string key = line.substr(0, eq + 1);
    std::size_t valueStart = eq + 1;
    while (valueStart < line.size() && platform::IsSpaceOrTab(line[valueStart]))
        ++valueStart;
    const std::string value = line.substr(valueStart);
    // The value still includes CR LF, so only more than 2 characters means there is content.
    // Owner= followed by just its line end leaves 2 and removes the property.
    const bool keep = value.size() > 2;
    if (comment.empty()) {
        if (keep)
            comment = key + value;
        return 1;
    }
    std::size_t p = std::string::npos;
    std::string found;
    // The key must stand at the start of a line, either at the beginning of the comment or just
    // after a line feed, so A= is not found inside DATA=. In the second case p is the position of
    // that line feed and found includes it.
    if (platform::StartsWithAsciiNoCase(comment, key)) {
        p = 0;
        found = comment.substr(0, key.size());
    } else {
        p = comment.find("\n" + key);
        if (p != std::string::npos)
            found = "\n" + key;
    }
    if (p == std::string::npos) {
        if (keep)
            comment += key + value;
        return 1;
    }
    std::string rest = comment.substr(p + found.size());
    const std::size_t lf = rest.find('\n');
    // Skips the old value with its line feed; what remains are the properties after it.
    if (lf != std::string::npos)
        rest = rest.substr(lf + 1);
    // With A=1 and B=2 stored and B=3 given, p is 4, the line feed that ends A=1. The text before
    // it, the line feed with the key, the new value and the rest are joined. Removing B puts that
    // line feed back, so A=1 keeps its line end.
    if (keep)
        comment = comment.substr(0, p) + found + value + rest;
    else
        comment = p > 0 ? comment.substr(0, p) + "\n" + rest : rest;
    return 1;
}

} // namespace sorbix
