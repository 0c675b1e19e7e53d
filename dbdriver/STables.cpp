/*
 * Loads tables with their columns, keys and constraints, translates column types between
 * databases, and compares and scripts the result. STabDef::LoadFromRow takes the name from one row
 * and then opens a catalog set each for columns, foreign keys, indexes and the other constraints.
 * That order matters: foreign-key names are needed to sort out indexes, and columns must exist
 * before defaults are attached to them. LoadById builds the same lists from SQL Server's system
 * tables, with aliases that let the same row readers work. The table's lists hold raw pointers, so
 * an object passes from its unique_ptr to a list by release().
 */
#include "dbdriver/STables.h"

#include <functional>
#include <map>
#include <memory>

#include "dbdriver/CatalogRows.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/XKeys.h"
#include "dbdriver/XProv.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(SColDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(STabDef, OOBJ, 0)

namespace {

// Appends the members of type `Kind` whose kind starts with `letter`; returns how many.
template <class Kind>
std::int32_t MembersOfKind(const ObjectList& members, char letter, ObjectList& list) {
    // The list gets pointers to objects the table still holds, and whatever was in it before
    // stays.
    std::int32_t n = 0;
    for (OObj* member : members) {
        auto* found = dynamic_cast<Kind*>(member);
        if (found && !found->kind.empty() && found->kind[0] == letter) {
            list.push_back(found);
            ++n;
        }
    }
    return n;
}

std::vector<std::string> KeyColumns(const XIndDef& key) {
    std::vector<std::string> names;
    for (OObj* column : key.columns)
        if (column)
            names.push_back(column->name);
    return names;
}

// "T (A,B)" -> {"A","B"}
std::vector<std::string> ParenthesisedNames(const std::string& text) {
    std::vector<std::string> names;
    // Takes the first opening and the last closing parenthesis, so parentheses within the list
    // stay part of a name. Text without such a pair gives no names, while "T ()" gives one empty
    // name.
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return names;
    const std::string inner = text.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = inner.find(',', start);
        // At the last name there is no comma, and the huge count that results is clipped by substr
        // to the end of the text.
        names.emplace_back(platform::TrimBlanks(inner.substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// Reads one schema object of `code` a turn until the set ends: a reader that takes several rows
// moves the set on itself, one that takes none is moved on here. `prepare` readies each object
// before it reads and may refuse it, which stops the reading; `keep` takes each object read.
void ReadObjects(DRset& set, std::int32_t code, const std::function<bool(OObj&)>& prepare,
                 const std::function<void(std::unique_ptr<OObj>)>& keep) {
    while (!set.IsEOF()) {
        std::unique_ptr<OObj> made(NewSchemaObject(code));
        auto* reader = dynamic_cast<OOBJ*>(made.get());
        // An object of the wrong class or a refused one ends the whole reading, not just its own
        // turn, and is freed on the way out.
        if (!reader || (prepare && !prepare(*made)))
            break;
        // The position shows whether the reader moved. An index on rows 1 and 2 leaves the set at
        // 3, and stepping again would lose the first row of the next index; a one-row reader stays
        // put, and without the step the loop would never end.
        const std::int32_t before = set.GetAbsolutePosition();
        reader->LoadFromRow(set);
        keep(std::move(made));
        if (set.GetAbsolutePosition() == before && !set.MoveNext())
            break;
    }
}

// A foreign key's reader is told its kind before it reads.
bool AsForeignKey(OObj& made) {
    // SConDef::LoadFromRow picks its columns by the kind, so without this it would read a
    // foreign-key row as a check or default.
    auto* key = dynamic_cast<XConDef*>(&made);
    if (key)
        key->kind = "R";
    return key != nullptr;
}

} // namespace

// --- SColDef --------------------------------------------------------------------------------

SColDef::SColDef() {
    SetObjectType(CodeColumn);
}

void SColDef::Serialize(platform::Archive& ar) {
    // The order of these calls is the archive's layout for reading and writing alike. Moving one
    // would make stored archives unreadable.
    SerializeSchemaText(ar, name);
    SerializeSchemaText(ar, table);
    SerializeSchemaText(ar, typeText);
    SerializeSchemaLong(ar, length);
    SerializeSchemaLong(ar, prec);
    SerializeSchemaLong(ar, numScale);
    SerializeSchemaText(ar, nulls);
    SerializeSchemaLong(ar, ordinal);
    SerializeSchemaLong(ar, defLength);
    SerializeSchemaText(ar, defText);
    if (ar.IsStoring())
        ar.WriteLong(columnFlags);
    else
        // An archive of the earlier form ends before the flags.
        columnFlags = ar.Remaining() >= 4 ? ar.ReadLong() : 0;
}

std::int32_t SColDef::GetDescription(std::string& text) {
    const std::int32_t db = GetDbCode();
    std::string quoted = name;
    QuoteName(db, quoted);
    std::string typePart = typeText;
    // Engines that keep declared types have the length and precision in the type text already.
    // Kind 0 passes by both branches below, so nothing is added twice.
    const std::int32_t kind = KeepsDeclaredTypes(db) ? 0 : ProviderColumnKind(db, typeText);
    // Types of this class get their length in parentheses unless bit 0x0002 is set. Bit 0x0008
    // halves it, so a stored length of 100 is written as (50).
    if ((kind & 0xF000) == 0x2000 && !(kind & 0x0002)) {
        typePart += "(" + std::to_string((kind & 0x0008) ? length / 2 : length) + ")";
    } else if ((kind & 0xF000) == 0x1000) {
        // Precision 10 with scale 2 gives "(10,2)", with scale 0 just "(10)". When both are 0, no
        // parentheses are written.
        if ((kind & 0x0010) && (prec || numScale))
            typePart += "(" + std::to_string(prec) +
                        (numScale ? "," + std::to_string(numScale) : std::string()) + ")";
        if (columnFlags & 4)
            ProviderApplyIdentity(db, typePart);
    }
    // SQLite accepts Autoincrement only together with Primary Key in the column's own definition.
    // STabDef::ScriptCreate singles out the same key so that it isn't declared a second time.
    if ((columnFlags & ColumnAutoIncrementKey) && IsSqliteType(db))
        typePart += " Primary Key Autoincrement";
    text = quoted + " " + typePart;
    if (!defText.empty()) {
        std::string shown = defText;
        // One outer pair of parentheses is dropped, so a stored "((0))" is written as Default (0).
        if (shown.size() >= 2 && shown.front() == '(' && shown.back() == ')')
            shown = shown.substr(1, shown.size() - 2);
        text += " Default " + shown;
    }
    // Only the exact value N writes a clause; any other value leaves the column nullable without a
    // word.
    if (nulls == "N")
        text += " Not Null";
    return 1;
}

std::int32_t SColDef::ScriptCreate(std::string& out, std::int32_t level) {
    AppendDescription(out, level);
    return 1;
}

std::int32_t SColDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const SColDef*>(other);
    // Ordinal, default length and flags take no part, so columns that differ in these alone count
    // as equal. Names and types are compared with case.
    return o && name == o->name && table == o->table && typeText == o->typeText &&
                   length == o->length && prec == o->prec && numScale == o->numScale &&
                   nulls == o->nulls && defText == o->defText
               ? 1
               : 0;
}

// Names a type for a portable type code, size and scale; SetType relies on it when a column comes
// from another class. The last argument has no influence.
std::string SColDef::TypeName(std::int32_t code, std::int32_t size, std::int32_t scaleIn,
                              std::int32_t) const {
    switch (code) {
    case 1:
        // A size of 3999 still gives varchar, and 4000 gives text.
        return size > 3999 ? "text" : "varchar";
    case 2:
        // Scale decides first: 2 gives numeric and 4 gives money. With scale 0 the size decides: 2
        // gives smallint, 4 gives int and 10 gives bigint.
        if (scaleIn != 0)
            return scaleIn < 3 ? "numeric" : "money";
        if (size <= 4)
            return size < 3 ? "smallint" : "int";
        return "bigint";
    case 8:
        return "bigint";
    case 12:
        return "datetime";
    case 23:
    case 24:
    case 106:
        return "varbinary";
    case 96:
        return size > 3999 ? "text" : "char";
    case 104:
        return "Rowid";
    default:
        // An unknown code stays visible in the name, so 99 becomes "U99".
        return "U" + std::to_string(code);
    }
}

// Goes the other way from TypeName, but not as its exact inverse: many names share one code, so
// int and money both answer 2. The map is built once, on the first call.
std::int32_t SColDef::GetTypeInfo(std::int32_t& outLength, std::int32_t& scaleOut,
                                  std::int32_t& typeFlags) const {
    static const std::map<std::string, std::int32_t> classes = [] {
        std::map<std::string, std::int32_t> m;
        for (const char* t : {"numeric", "decimal", "real", "float", "int", "smallint", "tinyint",
                              "bigint", "money", "smallmoney", "bit"})
            m[t] = 2;
        for (const char* t : {"char", "text", "varchar", "nchar", "nvarchar", "ntext", "sysname",
                              "smalldatetime", "uniqueidentifier", "timestamp"})
            m[t] = 1;
        m["datetime"] = 12;
        for (const char* t : {"sql_variant", "varbinary", "binary", "image"})
            m[t] = 24;
        return m;
    }();
    // Lower-casing is needed because LoadFromRow stores names such as "Varchar". A name that isn't
    // in the map answers -1 and reports its length.
    auto found = classes.find(platform::AsciiLower(typeText));
    const std::int32_t code = found == classes.end() ? -1 : found->second;
    // For numbers the first output carries the precision instead of the length, which is what
    // SetType expects back as the size for code 2.
    if (code == 2) {
        outLength = prec;
        scaleOut = numScale;
    } else {
        outLength = length;
        scaleOut = 0;
    }
    typeFlags = (columnFlags & 4) ? 4 : 0;
    return code;
}

void SColDef::SetType(std::int32_t code, std::int32_t size, std::int32_t scaleIn,
                      std::int32_t typeFlags) {
    // Replaces all earlier flags, and only bit 4 is taken from the caller.
    columnFlags = (typeFlags & 4) ? 4 : 0;
    typeText = TypeName(code, size, scaleIn, typeFlags);
    // Just these codes store the size as a length, and code 2 stores it as precision and scale.
    // For other codes the old length, precision and scale stay.
    if (code == 1 || code == 23 || code == 96) {
        length = size;
    } else if (code == 2) {
        prec = size;
        numScale = scaleIn;
    }
}

// Two routes lead here. A column of this same class keeps its details and has its type translated
// if the database family differs; any other XColDef goes through the portable type codes. Other
// objects give their name only.
OObj* SColDef::CopyFrom(const OObj* other) {
    if (!other)
        return this;
    name = other->name;
    if (other->GetRuntimeClass() == SColDef::ClassInfoOf()) {
        auto* o = static_cast<const SColDef*>(other);
        columnFlags = o->columnFlags;
        table = o->table;
        if (SameDbFamily(o)) {
            typeText = o->typeText;
        } else {
            // The source database classifies its type, then the target database names a type for
            // that class. If it has no name to offer, the type text stays as it was before the
            // copy.
            const std::int32_t kind = ProviderColumnKind(o->GetDbCode(), o->typeText);
            std::string chosen;
            const bool numeric = (kind & 0xF000) == 0x1000;
            if (ProviderDdlTypeName(GetDbCode(), kind, numeric ? o->prec : o->length,
                                    numeric ? o->numScale : 0, chosen) &&
                !chosen.empty()) {
                typeText = chosen;
                if (numeric && (columnFlags & 4)) {
                    // The provider may add words to the type or give a different one. If "int"
                    // became "int Identity", it still starts with "int", so it is left alone and
                    // GetDescription adds the words when scripting. A type that doesn't start with
                    // the chosen one has to be stored here.
                    std::string identity = chosen;
                    if (ProviderApplyIdentity(GetDbCode(), identity) &&
                        identity.rfind(chosen, 0) != 0)
                        typeText = identity; // a replacing identity type
                }
            }
        }
        length = o->length;
        prec = o->prec;
        numScale = o->numScale;
        nulls = o->nulls;
        ordinal = o->ordinal;
        defLength = o->defLength;
        defText = o->defText;
        return this;
    }
    auto* o = dynamic_cast<const XColDef*>(other);
    if (!o)
        return this;
    table = o->GetTableName();
    std::int32_t size = 0, sc = 0, typeFlags = 0;
    const std::int32_t code = o->GetTypeInfo(size, sc, typeFlags);
    SetType(code, size, sc, typeFlags);
    table = o->GetTableName();
    SetNullable(o->IsNullable());
    ordinal = 0;
    defLength = o->GetDefaultLength();
    defText = o->GetDefault();
    // Done last, on the name taken above. SIndColDef::CopyFrom does the same, so keys still find
    // their columns.
    name = Underscored(name);
    return this;
}

// Reads the current row and doesn't move the set, so the caller must step on.
std::int32_t SColDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    ReadInt(rs, "Character_Maximum_Length", length);
    ReadInt(rs, "Numeric_Precision", prec);
    ReadInt(rs, "Numeric_Scale", numScale);
    ReadInt(rs, "Ordinal_Position", ordinal);
    columnFlags = 0;
    std::int32_t raw = 0;
    auto* db = rs.Database();
    // The raw flags are decoded by the database, and without one they stay 0. This must come
    // before the type is read, because the type lookup uses the flags.
    if (ReadInt(rs, "Column_Flags", raw) && db)
        columnFlags = db->DecodeFlags(0, raw);
    ReadText(rs, "Table_Name", table);
    ReadText(rs, "Column_Name", name);
    std::string work;
    ReadText(rs, "Data_Type", work);
    work = std::string(platform::TrimBlanks(work));
    // Data_Type comes either as a numeric code or as a name, and the first character decides
    // which.
    if (!work.empty() && platform::IsDigit(work[0])) {
        const std::int32_t code = platform::ReadLong(work);
        std::int32_t full = code;
        // The flags are folded into the upper bits of the lookup code. With flag 1, code 130 is
        // looked up as 65536 + 130 = 65666.
        if (columnFlags & 1)
            full |= 0x10000;
        if (columnFlags & 8)
            full |= 0x80000;
        std::string found;
        if (db && db->TypeName(full, found)) {
            typeText = found;
        } else if ((columnFlags & 1) && db && db->TypeName(code, found)) {
            // Only the bare code was known, so flag 1 is cleared to agree with the type that was
            // found. If neither lookup succeeds, the type text stays unchanged.
            typeText = found;
            columnFlags &= ~1;
        }
    } else if (!work.empty()) {
        // Gives names one spelling, so "VARCHAR" and "varchar" both become "Varchar" and compare
        // as equal.
        typeText = platform::AsciiLower(work);
        typeText[0] = platform::AsciiUpper(typeText[0]);
    }
    std::string nullableText;
    nulls = "Y";
    // Without the column the value is unknown: nullable, never judged from the type.
    if (ReadText(rs, "Is_Nullable", nullableText) && !nullableText.empty()) {
        // The first letter is enough for the forms "0", "False" and "NO". Anything else, such as
        // "1" or "YES", leaves the column nullable.
        const char c = platform::AsciiUpper(nullableText[0]);
        if (c == '0' || c == 'F' || c == 'N')
            nulls = "N";
    }
    std::string def;
    if (ReadText(rs, "Data_Default", def)) {
        defText = std::string(platform::TrimBlanksRight(def));
        // A NULL default is no default; scripting it would add a clause the table never had.
        if (platform::EqualsAsciiNoCase(defText, "NULL"))
            defText.clear();
    }
    return 1;
}

// --- STabDef --------------------------------------------------------------------------------

STabDef::STabDef() {
    SetObjectType(CodeTable);
}

STabDef::~STabDef() {
    // The list holds raw pointers, so its objects have to be freed by hand.
    DeleteAllObjects(ownPrivileges);
}

void STabDef::Serialize(platform::Archive& ar) {
    // This order is the archive's layout and has to stay the same for reading and writing.
    SerializeSchemaText(ar, name);
    SerializeSchemaText(ar, ownComment);
    SerializeObjectList(ar, indexes);
    SerializeObjectList(ar, constraints);
    SerializeObjectList(ar, columns);
    SerializeObjectList(ar, ownPrivileges);
    SerializeDependencies(ar);
}

std::int32_t STabDef::Describe(std::string& out, std::int32_t level) {
    // The base class works on its own comment field, so this table's comment is lent to it for the
    // call. The second swap must run before the method returns, or the two would stay exchanged.
    std::swap(comment, ownComment);
    const std::int32_t answer = XTabDef::Describe(out, level);
    std::swap(comment, ownComment);
    return answer;
}

std::int32_t STabDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    // The same exchange as in Describe, here so that the tree shows ownPrivileges.
    std::swap(privileges, ownPrivileges);
    const std::int32_t answer = XTabDef::AddToTree(tree, parent);
    std::swap(privileges, ownPrivileges);
    return answer;
}

std::int32_t STabDef::ScriptCreate(std::string& out, std::int32_t level) {
    std::string quoted = name;
    QuoteName(GetDbCode(), quoted);
    // SQLite's AUTOINCREMENT key is declared with its column alone.
    const OObj* keyWithColumn = nullptr;
    // Only a key of one column can be declared with its column. The key found here is passed on so
    // that the table script can leave it out as a separate clause, since SQLite refuses two
    // primary keys.
    if (XIndDef* key = GetPrimaryKey(); key && key->columns.size() == 1 && key->columns.front())
        for (OObj* member : columns) {
            auto* column = dynamic_cast<SColDef*>(member);
            if (column && (column->columnFlags & ColumnAutoIncrementKey) &&
                IsSqliteType(column->GetDbCode()) && column->name == key->columns.front()->name)
                keyWithColumn = key;
        }
    return ScriptCreateAs(out, level, quoted, ownPrivileges, keyWithColumn);
}

// Compares the four member lists. The table's name, comment and dependencies are not looked at, so
// tables with different names can be equal.
std::int32_t STabDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const STabDef*>(other);
    if (!o)
        return 0;
    return SameMembers(indexes, o->indexes) && SameMembers(constraints, o->constraints) &&
                   SameMembers(columns, o->columns) && SameMembers(ownPrivileges, o->ownPrivileges)
               ? 1
               : 0;
}

OObj* STabDef::CopyFrom(const OObj* other) {
    if (!other)
        return this;
    name = other->name;
    auto* o = dynamic_cast<const STabDef*>(other);
    // A table of another class is copied through the archive form. One of this class has its
    // members cloned for the target's database code instead, so that code must be set before the
    // call.
    if (!o) {
        CopyByArchive(this, const_cast<OObj*>(other));
        return this;
    }
    const std::int32_t db = GetDbCode();
    CloneObjects(indexes, o->indexes, db);
    CloneObjects(constraints, o->constraints, db);
    CloneObjects(columns, o->columns, db);
    CloneObjects(ownPrivileges, o->ownPrivileges, db);
    CloneDependencies(*this, *o);
    return this;
}

void STabDef::SetFlags(std::uint32_t bits, std::int32_t on) {
    SetFlagsOfAll(ownPrivileges, bits, on);
    XTabDef::SetFlags(bits, on);
}

// Lists the table, then its indexes, constraints, columns and privileges, each followed by what it
// appends itself. The count covers all of them, and the table goes on holding the objects.
std::int32_t STabDef::AppendTo(ObjectList& list) {
    list.push_back(this);
    std::int32_t count = 1;
    for (ObjectList* part : {&indexes, &constraints, &columns, &ownPrivileges})
        for (OObj* member : *part)
            if (member)
                count += member->AppendTo(list);
    return count;
}

// Gives the first key of kind P, or null when there is none. The pointer stays valid only while
// the table keeps the key.
XIndDef* STabDef::GetPrimaryKey() {
    for (OObj* member : indexes) {
        auto* key = dynamic_cast<XIndDef*>(member);
        if (key && !key->kind.empty() && key->kind[0] == 'P')
            return key;
    }
    return nullptr;
}

std::int32_t STabDef::GetUniqueKeys(ObjectList& list) {
    // Finds unique constraints only; unique indexes of kind X are not among them.
    return MembersOfKind<XIndDef>(indexes, 'U', list);
}

std::int32_t STabDef::GetReferences(ObjectList& list) {
    return MembersOfKind<XConDef>(constraints, 'R', list);
}

// Applies only where the provider has property 3 set. The answer is 0 on every path, so it says
// nothing about whether a column was changed.
std::int32_t STabDef::MarkKeyColumnsNotNull() {
    if (!ProviderIsPropertySet(GetDbCode(), 3))
        return 0;
    XIndDef* key = GetPrimaryKey();
    if (!key)
        return 0;
    for (OObj* member : columns) {
        auto* column = dynamic_cast<XColDef*>(member);
        if (!column)
            continue;
        for (const std::string& keyColumn : KeyColumns(*key))
            if (platform::EqualsAsciiNoCase(keyColumn, column->name))
                column->SetNullable(0);
    }
    return 0;
}

// Only the table's name comes from the row handed in; the rest is read through that set's
// database. Without a database the table has just its name, and the answer is still 1.
std::int32_t STabDef::LoadFromRow(DRset& rs) {
    link = rs.Database();
    ReadText(rs, "Table_Name", name);
    auto* db = dynamic_cast<DDb*>(link);
    if (!db)
        return 1;
    ColumnPropertiesMap properties;
    // What the engine says about columns beyond the catalog rows, looked up below by upper-case
    // column name.
    db->GetColumnDefaults(name, properties);
    const std::int32_t dbCode = GetDbCode();

    {
        if (auto set = db->OpenCatalog(0, name, 0)) {
            // Sorts the columns by ordinal whatever order the rows have. Of two with the same
            // ordinal the later one stays, and a negative ordinal is dropped.
            std::map<std::int32_t, std::unique_ptr<OObj>> byOrdinal;
            while (!set->IsEOF()) {
                std::unique_ptr<OObj> made(NewSchemaObject(dbCode | CodeColumn));
                auto* column = dynamic_cast<SColDef*>(made.get());
                if (!column)
                    break;
                column->LoadFromRow(*set);
                auto found = properties.find(platform::AsciiUpper(column->name));
                const bool declared = KeepsDeclaredTypes(dbCode);
                if (found != properties.end()) {
                    // The engine's own type text is the type to script.
                    if (declared && !found->second.declaredType.empty())
                        column->typeText = found->second.declaredType;
                    // Where the declared type is scripted as it stands, PostgreSQL's identity
                    // words are added to the text here, because GetDescription adds nothing for
                    // such engines.
                    if (found->second.autoIncrement && declared) {
                        if (IsPostgresType(dbCode))
                            column->typeText += " Generated By Default As Identity";
                        column->columnFlags |= 4;
                        // Set only if the column was declared with the word itself. It makes
                        // GetDescription write Primary Key Autoincrement and STabDef::ScriptCreate
                        // treat the key as part of the column.
                        if (found->second.autoIncrementWord && IsSqliteType(dbCode))
                            column->columnFlags |= ColumnAutoIncrementKey;
                    } else if (found->second.autoIncrement) {
                        db->IdentityText(column->typeText);
                        column->columnFlags |= 4;
                    }
                    // The engine's default only fills a gap; one from the catalog row wins. The
                    // text NULL is ignored, as it is in SColDef::LoadFromRow.
                    if (!found->second.defaultText.empty() && column->defText.empty() &&
                        !platform::EqualsAsciiNoCase(found->second.defaultText, "NULL"))
                        column->defText = found->second.defaultText;
                    properties.erase(found);
                }
                byOrdinal[column->ordinal] = std::move(made);
                if (!set->MoveNext())
                    break;
            }
            for (auto& [position, column] : byOrdinal)
                if (position >= 0)
                    columns.push_back(column.release());
            set->Close();
        }
    }

    std::vector<std::string> foreignKeys;
    {
        if (auto set = db->OpenCatalog(5, name, 5)) {
            ReadObjects(*set, dbCode | CodeCheck, AsForeignKey, [&](std::unique_ptr<OObj> made) {
                // Kept trimmed and in upper case for the comparison with index names below, which
                // is why the foreign keys are read before the indexes.
                foreignKeys.push_back(platform::AsciiUpper(platform::TrimBlanks(made->name)));
                constraints.push_back(made.release());
            });
            set->Close();
        }
    }

    {
        if (auto set = db->OpenCatalog(4, name, 4)) {
            OObj* last = nullptr;
            ReadObjects(*set, dbCode | CodeIndex, {}, [&](std::unique_ptr<OObj> made) {
                const std::size_t dot = made->name.find('.');
                bool namedLikeKey = false;
                // An index that shares its name with a foreign key is left out. With the foreign
                // key FK_A read, the index "T.FK_A" has the tail "FK_A" and is freed instead of
                // being stored. A name without a table in front is not tested and stays.
                if (dot != std::string::npos && dot > 0) {
                    const std::string tail =
                        platform::AsciiUpper(platform::TrimBlanks(made->name.substr(dot + 1)));
                    for (const std::string& key : foreignKeys)
                        namedLikeKey = namedLikeKey || key == tail;
                }
                if (!namedLikeKey) {
                    last = made.get();
                    indexes.push_back(made.release());
                }
            });
            // OrderKinds works on the list alone, but it takes an index object to call it. The
            // pointer is null when no index was kept, and then there is nothing to sort.
            if (last)
                last->OrderKinds(indexes);
            set->Close();
        }
    }

    {
        if (auto set = db->OpenCatalog(7, name, 7)) {
            while (!set->IsEOF()) {
                std::unique_ptr<OObj> made(NewSchemaObject(dbCode | CodeCheck));
                auto* reader = dynamic_cast<OOBJ*>(made.get());
                if (!reader)
                    break;
                // The kind is not set beforehand, so the reader takes one row as a check or
                // default and doesn't move. The loop steps on itself.
                reader->LoadFromRow(*set);
                constraints.push_back(made.release());
                if (!set->MoveNext())
                    break;
            }
            set->Close();
        }
    }

    // Default constraints become their column's default.
    for (auto it = constraints.begin(); it != constraints.end();) {
        auto* constraint = dynamic_cast<XConDef*>(*it);
        if (constraint && !constraint->kind.empty() && constraint->kind[0] == 'D') {
            XColDef* column = nullptr;
            // Names are matched without regard to case. A default whose column isn't found stays
            // in the list as a constraint.
            for (OObj* member : columns)
                if (member && platform::EqualsAsciiNoCase(member->name, constraint->columnText)) {
                    column = dynamic_cast<XColDef*>(member);
                    break;
                }
            if (column) {
                // The text must be handed over before the constraint is deleted. erase() gives the
                // next element, so the loop must not advance again.
                column->SetDefault(constraint->condition);
                delete constraint;
                it = constraints.erase(it);
                continue;
            }
        }
        ++it;
    }
    return 1;
}

std::unique_ptr<DRset>
OpenAliased(DDb& db, const std::string& sql,
            std::initializer_list<std::pair<const char*, const char*>> aliases) {
    auto rs = db.OpenRS(sql, 1, 0);
    if (!rs)
        return nullptr;
    // Maps the name a reader asks for to the column the query really has. Both are upper-cased, so
    // their spelling at the call doesn't matter.
    for (const auto& [standard, column] : aliases)
        rs->aliases[platform::AsciiUpper(standard)] = platform::AsciiUpper(column);
    return rs;
}

// Reads the columns of a table or a view by object id. The tail is appended directly after the id,
// so it has to begin with a blank or be empty.
std::unique_ptr<DRset> OpenSystemColumns(DDb& db, const std::string& id, const std::string& tail) {
    return OpenAliased(db,
                       "Select c.*, t.name TypeStr from syscolumns c, systypes t where "
                       "c.xtype = t.xusertype and id = " +
                           id + tail,
                       {{"Column_Name", "name"},
                        {"Data_Type", "TypeStr"},
                        {"Character_Maximum_Length", "length"},
                        {"Numeric_Precision", "xprec"},
                        {"Numeric_Scale", "xscale"},
                        {"Ordinal_Position", "colid"},
                        {"Is_Nullable", "isnullable"},
                        {"Column_Flags", "status"}});
}

// Builds the table from SQL Server's system tables by object id. A query that doesn't open leaves
// its list without those members, and the answer is 1 all the same.
std::int32_t STabDef::LoadById(DDb& db, const std::string& tableName, std::int32_t id) {
    link = &db;
    name = tableName;
    const std::string key = std::to_string(id);
    const std::int32_t dbCode = GetDbCode();
    // Each query names some columns otherwise than the readers ask; the aliases bridge them.
    if (auto rs = OpenAliased(
            db,
            "select tab.name Table_Name, idx.Name Index_Name, cols.Name [Column_Name], "
            "keycols.KeyNo Column_Position, idx.Status Status, (select 'P' from sysobjects x "
            "where x.parent_obj = tab.id and x.name = idx.Name)  Index_Type from sysobjects tab, "
            "sysindexkeys keycols, syscolumns cols, sysindexes idx where tab.id = " +
                key +
                " and tab.id = idx.id and tab.id = keycols.id and keycols.indid = idx.indid and "
                "tab.id = cols.id and cols.colid = keycols.colid  Order by Table_Name, "
                "Index_Name, Column_Position ",
            {{"Ordinal_Position", "Column_Position"}})) {
        // The query sorts by index name and position, which keeps the rows of one index together.
        // SIndDef::LoadFromRow depends on that, since it stops at the first row with another name.
        ReadObjects(*rs, dbCode | CodeIndex, {},
                    [&](std::unique_ptr<OObj> made) { indexes.push_back(made.release()); });
    }
    if (auto rs = OpenAliased(
            db,
            "select tab.name Table_Name, o.name Constraint_Name, o.xtype Constraint_Type, c.text "
            "Constraint_Text, cols.name Column_Name, o.Status Constraint_Status from sysobjects "
            "tab, sysobjects o, syscomments c, sysconstraints cons, syscolumns cols where tab.id "
            "= " +
                key +
                " and o.parent_obj = tab.id and o.id = c.id and cons.constid = o.id and cols.id = "
                "tab.id and cols.colid = cons.colid and o.xtype in ('D', 'C') ",
            {{"Check_Clause", "Constraint_Text"}})) {
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::unique_ptr<OObj> made(NewSchemaObject(dbCode | CodeCheck));
            auto* reader = dynamic_cast<OOBJ*>(made.get());
            if (!reader)
                break;
            // A check or default is one row and its reader doesn't move the set, so the for loop
            // does the stepping.
            reader->LoadFromRow(*rs);
            constraints.push_back(made.release());
        }
    }
    if (auto rs = OpenAliased(
            db,
            "select o1.name Constraint_Name, o2.name Table_Name, o3.name RTable_Name, cf.Name "
            "Column_Name, cr.name RColumn_Name, fk.keyno Col_Number, 'R' Constraint_Type, "
            "o1.Status Constraint_Status from sysforeignkeys fk, sysobjects o1, sysobjects o2, "
            "sysobjects o3,syscolumns cf, syscolumns cr where fk.fkeyid = " +
                key +
                " and fk.constid = o1.id and fk.fkeyid = o2.id and fk.rkeyid = o3.id and "
                "fk.fkeyid = cf.id and fk.fkey = cf.colid and fk.rkeyid = cr.id and fk.rkey = "
                "cr.colid  Order by Col_Number ",
            {{"FK_Name", "Constraint_Name"},
             {"FK_Table_Name", "Table_Name"},
             {"PK_Table_Name", "RTable_Name"},
             {"FK_Column_Name", "Column_Name"},
             {"Ordinal", "Col_Number"}})) {
        ReadObjects(*rs, dbCode | CodeCheck, AsForeignKey,
                    [&](std::unique_ptr<OObj> made) { constraints.push_back(made.release()); });
    }
    if (auto rs = OpenSystemColumns(db, key, " Order by colid ")) {
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::unique_ptr<OObj> made(NewSchemaObject(dbCode | CodeColumn));
            auto* column = dynamic_cast<SColDef*>(made.get());
            if (!column)
                break;
            column->LoadFromRow(*rs);
            // The column query returns no table name, so it is filled in from the table.
            column->table = name;
            columns.push_back(made.release());
        }
    }
    MarkImpliedChecks();
    // Here the default constraints stay in the list.
    for (OObj* member : constraints) {
        auto* constraint = dynamic_cast<XConDef*>(member);
        if (!constraint || constraint->kind.empty() || constraint->kind[0] != 'D')
            continue;
        // Needs the columns loaded above. The text is copied to the column while the constraint
        // stays, unlike in LoadFromRow, so both now carry the default.
        if (auto* column =
                dynamic_cast<XColDef*>(FindByNameNoCase(columns, constraint->columnText)))
            column->SetDefault(constraint->condition);
    }
    return 1;
}

void STabDef::AppendKeys(ObjectList& out) {
    for (OObj* member : indexes)
        out.push_back(member);
}

// Hands out everything in the constraint list, so foreign keys and any remaining defaults are
// included along with checks. The table goes on holding them.
void STabDef::AppendChecks(ObjectList& out) {
    for (OObj* member : constraints)
        out.push_back(member);
}

std::vector<std::string> STabDef::ColumnNames() {
    std::vector<std::string> names;
    for (OObj* member : columns)
        if (member)
            names.push_back(member->name);
    return names;
}

std::vector<std::string> STabDef::PrimaryKeyColumns() {
    XIndDef* key = GetPrimaryKey();
    // A table without a primary key gives an empty list.
    return key ? KeyColumns(*key) : std::vector<std::string>{};
}

std::vector<std::vector<std::string>> STabDef::UniqueKeys() {
    ObjectList keys;
    GetUniqueKeys(keys);
    std::vector<std::vector<std::string>> out;
    // GetUniqueKeys puts only XIndDef objects in the list, so the cast needs no test.
    for (OObj* member : keys)
        out.push_back(KeyColumns(*static_cast<XIndDef*>(member)));
    return out;
}

std::vector<SchemaTableParts::Reference> STabDef::References() {
    ObjectList keys;
    GetReferences(keys);
    std::vector<Reference> out;
    for (OObj* member : keys) {
        auto* key = static_cast<XConDef*>(member);
        // A key with "T (A,B)", table P and "P (X,Y)" becomes {A,B}, P, {X,Y}. Columns belong
        // together by position, so the order within each list must be kept.
        out.push_back({ParenthesisedNames(key->columnText), key->refTable,
                       ParenthesisedNames(key->refColumnText)});
    }
    return out;
}

} // namespace sorbix
