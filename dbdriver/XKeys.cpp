/*
 * Models indexes, key constraints, checks and foreign keys as schema objects that can describe,
 * script, compare, copy and store themselves. An XIndDef covers both plain indexes and primary or
 * unique keys, with its kind choosing the form, and holds its columns as XIndColDef objects; an
 * XConDef covers checks and foreign keys in text fields of its own. Copying takes one of two
 * paths: within a database family the fields are taken over as they are, while across families
 * names are adapted and the status starts as ENABLED. Comparison forgives a differing name when
 * the other side's name is a system one. Both definition classes build their enable and disable
 * statements through ConstraintEnableText.
 */
#include "dbdriver/XKeys.h"

#include "dbdriver/CatalogRows.h"
#include "dbdriver/XProv.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(XIndDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XIndColDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XConDef, OOBJ, 0)

std::int32_t ConstraintEnableText(OObj& object, const std::string& table,
                                  const std::string& constraint, std::int32_t mode,
                                  std::string& text) {
    // The object's own GetEnabled decides whether there is a state to switch. An object without
    // one, or a mode for which EnableWord has no word, gives 0 and leaves the text untouched.
    std::int32_t enabled = 0;
    if (!object.GetEnabled(enabled))
        return 0;
    const char* word = EnableWord(mode, enabled != 0);
    if (!word)
        return 0;
    text = "Alter Table " + table + " " + word + " Constraint " + constraint + " ";
    return 1;
}

// --- XIndDef --------------------------------------------------------------------------------

XIndDef::XIndDef() {
    SetObjectType(CodeIndex);
}

XIndDef::~XIndDef() {
    // The definition owns its columns, which is why CopyFrom clones them: a shared column would be
    // deleted twice.
    DeleteAllObjects(columns);
}

void XIndDef::Serialize(platform::Archive& ar) {
    // The sequence of fields is the stored layout, so reordering them or adding one makes data
    // stored earlier read back wrongly.
    SerializeSchemaTexts(ar, {&name, &tableName, &kind, &status});
    SerializeSchemaLong(ar, showName);
    SerializeObjectList(ar, columns);
}

void XIndDef::SetTableName(const std::string& text) {
    tableName = Underscored(text);
}

std::int32_t XIndDef::GetDescription(std::string& text) {
    // A unique index, kind X, is shown with the letter I. Kind X on EMP reads "(I) On EMP" when
    // the name is not to be shown.
    text = "(" + (kind == "X" ? std::string("I") : kind) + ") " +
           (showName ? name : "On " + tableName);
    return 1;
}

std::int32_t XIndDef::Describe(std::string& out, std::int32_t level) {
    std::string text;
    GetDescription(text);
    // With a one-letter kind the name starts at offset 4, after "(P) ". "(P) SYS_C0012" becomes
    // "(P) SYS_Name", so keys that differ only in a generated name describe alike. The length test
    // keeps the comparison inside the text.
    if (text.size() >= 8 && text.compare(4, 4, "SYS_") == 0)
        text = text.substr(0, 4) + "SYS_Name";
    return DescribeAs(text, out, level);
}

std::int32_t XIndDef::DescribeAs(const std::string& text, std::string& out, std::int32_t level) {
    Indent(out, level);
    out += text;
    AddLineEnd(out);
    for (OObj* column : columns)
        if (column)
            column->Describe(out, level + 1);
    return 1;
}

std::int32_t XIndDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    std::string text;
    GetDescription(text);
    TreeItem item = tree.AddChild(parent, text, 0, nullptr);
    // The columns go under the described item, while the definition entry is its sibling and the
    // one node that carries this object.
    tree.AddChild(parent, "Definition", 0, this);
    for (OObj* column : columns)
        if (column)
            column->AddToTree(tree, item);
    return 1;
}

std::int32_t XIndDef::AddToList(SchemaListSink& list) {
    return AppendKindRow(list, this, status, kind, tableName);
}

// An index is created by a statement of its own, a key by altering its table. A disabled primary
// key gives "Alter Table EMP Add (Constraint PK_EMP Primary Key (EMPNO) Disable)".
std::int32_t XIndDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    Indent(out, level);
    const char letter = KindLetter();
    const bool index = letter == 'I' || letter == 'X';
    const std::string table = QuoteWhereNeeded(type, tableName);
    if (index) {
        out += "Create " + std::string(kind == "X" ? "Unique " : "") + "Index " +
               QuoteWhereNeeded(type, name) + " On " + table + " (";
    } else if (letter == 'P' || letter == 'U') {
        out += "Alter Table " + table + " Add (";
        // A system name is left out, so the database generates one of its own.
        if (!IsSystemName(name))
            out += "Constraint " + QuoteWhereNeeded(type, name) + " ";
        out += letter == 'P' ? "Primary Key (" : "Unique (";
    }
    std::string names;
    for (const OObj* column : columns)
        names += (names.empty() ? "" : ",") + QuoteWhereNeeded(type, column->name);
    out += names + ")";
    if (status != "ENABLED")
        out += " Disable";
    // Closes the bracket opened by "Add (", which must come after Disable; an index has no such
    // bracket.
    if (!index)
        out += ")";
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

std::string XIndDef::GetDropText() {
    return DropTextAs(name, tableName);
}

// An index is dropped as an object, a key through its table. Other kinds give an empty text.
std::string XIndDef::DropTextAs(const std::string& own, const std::string& table) const {
    const char letter = KindLetter();
    if (letter == 'I' || letter == 'X')
        return "Drop " + typeText + " " + own;
    if (letter == 'P' || letter == 'U')
        return "Alter Table " + table + " Drop Constraint " + own;
    return "";
}

std::int32_t XIndDef::GetEnabled(std::int32_t& enabled) {
    const char letter = KindLetter();
    // Only primary and unique keys can be switched; for a plain index the 0 also makes
    // GetEnableText give 0.
    if (letter != 'P' && letter != 'U')
        return 0;
    enabled = status == "ENABLED" ? 1 : 0;
    return 1;
}

std::int32_t XIndDef::GetEnableText(std::int32_t mode, std::string& text) {
    return ConstraintEnableText(*this, tableName, name, mode, text);
}

std::int32_t XIndDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XIndDef*>(other);
    if (!o)
        return 0;
    // Only the other's name is tested for being a system one, so the answer can depend on which
    // side asks: PK_EMP accepts a system-named twin, but the twin does not accept PK_EMP.
    if (name != o->name && !IsSystemName(o->name))
        return 0;
    return SameKeyAs(*o) ? 1 : 0;
}

bool XIndDef::SameKeyAs(const XIndDef& o) const {
    return kind == o.kind && tableName == o.tableName && status == o.status &&
           SameMembers(columns, o.columns);
}

OObj* XIndDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XIndDef*>(other);
    if (!o)
        return this;
    name = o->name;
    if (SameDbFamily(o)) {
        kind = o->kind;
        tableName = o->tableName;
        status = o->status;
        CloneObjects(columns, o->columns, GetDbCode());
        return this;
    }
    SetTableName(o->GetTableName());
    // The kind is settled in steps: primary key first, unique only if the kind is still blank, and
    // plain "Index" if it is blank after that. The order keeps a primary key from being turned
    // into a unique one.
    SetPrimaryKey(o->IsPrimaryKey());
    if (kind == " ")
        SetUnique(o->IsUnique());
    CloneObjects(columns, o->GetColumns(), GetDbCode());
    status = "ENABLED";
    // The table name is prefixed and the result cut to 30 characters: IDX1 on EMP becomes
    // EMP_IDX1. SetTableName has to run first, because the prefix is the adapted table name.
    name = platform::CharLeft(tableName + "_" + name, 30);
    if (kind == " ")
        kind = "Index";
    return this;
}

void XIndDef::SetFlags(std::uint32_t bits, std::int32_t on) {
    // The columns take the same flags, so the definition and its parts stay in step.
    SetFlagsOfAll(columns, bits, on);
    OOBJ::SetFlags(bits, on);
}

// --- XIndColDef -----------------------------------------------------------------------------

XIndColDef::XIndColDef() {
    SetObjectType(CodeIndexColumn);
}

void XIndColDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(ar, {&name, &tableName, &indexName});
    SerializeSchemaLong(ar, position);
    SerializeSchemaLong(ar, length);
}

std::int32_t XIndColDef::GetDescription(std::string& text) {
    text = name;
    return 1;
}

std::int32_t XIndColDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XIndColDef*>(other);
    // The index name may differ when the other's is a system one; position and length must match,
    // so the same columns in another order are not equal.
    return o && name == o->name && tableName == o->tableName &&
                   (indexName == o->indexName || IsSystemName(o->indexName)) &&
                   position == o->position && length == o->length
               ? 1
               : 0;
}

OObj* XIndColDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XIndColDef*>(other);
    if (!o)
        return this;
    name = o->name;
    if (SameDbFamily(o)) {
        CopyPlaceFrom(*o);
    } else {
        // Across families only the name is taken; the table, index, position and length keep the
        // values this column already has.
        name = Underscored(name);
    }
    return this;
}

void XIndColDef::CopyPlaceFrom(const XIndColDef& o) {
    tableName = o.tableName;
    indexName = o.indexName;
    position = o.position;
    length = o.length;
}

// --- XConDef --------------------------------------------------------------------------------

XConDef::XConDef() {
    SetObjectType(CodeCheck);
}

void XConDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(ar, {&name, &kind, &tableName, &owner, &condition, &refName, &refOwner,
                              &columnText, &refColumnText, &deleteRule, &status, &refTable});
}

std::int32_t XConDef::GetDescription(std::string& text) {
    // A check shows its condition and a foreign key its column pairing; any other kind reads as a
    // view check.
    if (kind == "C")
        text = condition;
    else if (kind == "R")
        text = columnText + " = " + refColumnText;
    else
        text = "View check";
    return 1;
}

std::int32_t XConDef::Describe(std::string& out, std::int32_t level) {
    // A generated name is replaced by SYS_Name, so descriptions do not differ by it alone.
    return DescribeWith(name.compare(0, 4, "SYS_") == 0, out, level);
}

std::int32_t XConDef::DescribeWith(bool systemName, std::string& out, std::int32_t level) {
    Indent(out, level);
    out += "(" + kind + ") " + (systemName ? std::string("SYS_Name") : name);
    AddLineEnd(out);
    std::string text;
    GetDescription(text);
    Indent(out, level + 1);
    out += text;
    AddLineEnd(out);
    return 1;
}

std::int32_t XConDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    TreeItem item = tree.AddChild(parent, "(" + kind + ") " + name, 0, nullptr);
    std::string text;
    GetDescription(text);
    tree.AddChild(item, text, 0, nullptr);
    tree.AddChild(parent, "Definition", 0, this);
    return 1;
}

std::int32_t XConDef::AddToList(SchemaListSink& list) {
    return AppendKindRow(list, this, status, kind, tableName);
}

std::int32_t XConDef::ScriptCreate(std::string& out, std::int32_t level) {
    // A hidden constraint writes nothing, not even the prompt, and answers 0.
    if (flags & FlagHidden)
        return 0;
    AddPrompt(out);
    Indent(out, level);
    out += "Alter Table " + tableName + " Add (";
    if (!IsSystemName(name))
        out += "Constraint " + name + " ";
    const char letter = kind.empty() ? '\0' : kind[0];
    if (letter == 'C') {
        out += "Check (" + condition + ")";
    } else if (letter == 'R') {
        // Drops what stands before the first blank: "EMP (DEPTNO)" gives "(DEPTNO)". The
        // referenced side keeps its text whole, as References needs the table name too.
        const std::size_t blank = columnText.find(' ');
        out += "Foreign Key " +
               (blank == std::string::npos ? columnText : columnText.substr(blank + 1)) +
               " References " + refColumnText;
        if (deleteRule == "CASCADE")
            out += " On Delete Cascade";
    }
    if (status != "ENABLED")
        out += " Disable";
    out += ")";
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

std::string XConDef::GetDropText() {
    return "Alter Table " + tableName + " Drop Constraint " + name;
}

std::int32_t XConDef::GetEnabled(std::int32_t& enabled) {
    enabled = status == "ENABLED" ? 1 : 0;
    return 1;
}

std::int32_t XConDef::GetEnableText(std::int32_t mode, std::string& text) {
    return ConstraintEnableText(*this, tableName, name, mode, text);
}

std::int32_t XConDef::GetReferencedTable(std::string& table, std::string& refOwnerOut,
                                         std::int32_t& otherOwner) {
    // The outputs are set only for a foreign key. Otherwise they keep the caller's values, so test
    // the result before using them.
    if (kind != "R")
        return 0;
    table = refTable;
    refOwnerOut = refOwner;
    otherOwner = owner != refOwner ? 1 : 0;
    return 1;
}

std::int32_t XConDef::GetNotNullColumn(std::string& column) {
    if (kind != "C")
        return 0;
    // The search text starts with a blank, so "ENAME IS NOT NULL" gives ENAME without a trailing
    // one. A match at position 0 has no column before it and is refused.
    const std::size_t at = condition.find(" IS NOT NULL");
    if (at == std::string::npos || at == 0)
        return 0;
    column = condition.substr(0, at);
    return 1;
}

std::int32_t XConDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XConDef*>(other);
    if (!o)
        return 0;
    if (name != o->name && !IsSystemName(o->name))
        return 0;
    // The referenced owner is compared only when this key points to another owner's table. Keys
    // that stay within their own owner can therefore match between two schemas.
    if (owner != refOwner && refOwner != o->refOwner)
        return 0;
    return SameDefinitionAs(*o) ? 1 : 0;
}

bool XConDef::SameDefinitionAs(const XConDef& o) {
    if (tableName != o.tableName || kind != o.kind || condition != o.condition)
        return false;
    // The referenced constraint's name gets the same leeway as the constraint's own.
    if (refName != o.refName && !IsSystemName(o.refName))
        return false;
    return refTable == o.refTable && columnText == o.columnText &&
           refColumnText == o.refColumnText && deleteRule == o.deleteRule && status == o.status;
}

OObj* XConDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XConDef*>(other);
    if (!o)
        return this;
    name = o->name;
    if (SameDbFamily(o))
        CopyAllFrom(*o);
    else
        CopyPortableFrom(*o);
    return this;
}

void XConDef::CopyAllFrom(const XConDef& o) {
    tableName = o.tableName;
    refTable = o.refTable;
    columnText = o.columnText;
    refColumnText = o.refColumnText;
    kind = o.kind;
    owner = o.owner;
    condition = o.condition;
    refName = o.refName;
    refOwner = o.refOwner;
    deleteRule = o.deleteRule;
    status = o.status;
}

void XConDef::CopyPortableFrom(const XConDef& o) {
    refTable = o.refTable;
    tableName = o.tableName;
    columnText = UnderscoredAfterFirst(o.columnText);
    refColumnText = UnderscoredAfterFirst(o.refColumnText);
    // The other's own kind and condition, so a check stays a check.
    kind = o.kind;
    condition = o.condition;
    // The source's status is not carried over, so the copy is scripted without Disable.
    status = "ENABLED";
}

} // namespace sorbix
