/*
 * Fills views, sequences, synonyms, privileges and dependency records from catalog rows, and
 * writes views back as Create statements. A view gathers its text over as many rows as the catalog
 * uses, and that text is adapted when the view is copied from another class. The small records
 * read one row, never move the set, and answer 1 without testing for its end, so the caller must
 * already stand on a row.
 */
#include "dbdriver/SObjects.h"

#include "dbdriver/CatalogRows.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/STables.h"
#include "dbdriver/XProv.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(SViewDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SSeqDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SSynDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SPrivDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SDepDef, OOBJ, 0)

namespace {} // namespace

std::int32_t SViewDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    name = Field(rs, "View_Name");
    text = Field(rs, "View_Definition");
    // Without a sequence column the view is one row, and the set stays on it. Otherwise the loop
    // below moves the set on to the next view's row or the end, and the answer is 0.
    if (!HasIntegerSeq(rs))
        return 1;
    // A view stored in several catalog rows is read whole.
    while (rs.MoveNext() && !rs.IsEOF()) {
        if (Field(rs, "View_Name") != name)
            break;
        text += Field(rs, "View_Definition");
    }
    return 0;
}

std::int32_t SViewDef::ScriptCreate(std::string& out, std::int32_t level) {
    const std::int32_t db = GetDbCode();
    std::string create = "Create ";
    std::string property;
    // The provider's own opening words replace "Create ". The test for empty must come before
    // back(), and the added blank keeps the type word from running into them.
    if (ProviderGetProperty(db, 4, property)) {
        create = property;
        if (create.empty() || create.back() != ' ')
            create += ' ';
    }
    AddPrompt(out);
    // With property 5 set, the stored text goes out without the "Create ... As" line in front.
    if (!ProviderIsPropertySet(db, 5)) {
        Indent(out, level);
        out += create + typeText + " " + name + " As ";
        AddLineEnd(out);
    }
    Indent(out, level);
    out += (flags & FlagUnixLines) ? StripCarriageReturns(text) : text;
    AddLineEnd(out);
    AddTerminator(out);
    // Privileges come after the terminator because each is a statement of its own and needs the
    // view to exist.
    for (OObj* privilege : privileges)
        if (privilege)
            privilege->ScriptCreate(out, level);
    return 1;
}

OObj* SViewDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XViewDef*>(other);
    if (!o)
        return this;
    name = o->name;
    text = o->text;
    // Privileges and dependencies are cloned only from the same class. From any other view just
    // the name and the text come over, with the text adjusted.
    if (other->GetRuntimeClass() == SViewDef::ClassInfoOf()) {
        CloneObjects(privileges, o->privileges, GetDbCode());
        CloneDependencies(*this, *o);
    } else {
        const std::string replaced = ReplaceDistinctrow(text);
        // Not at the very start of the text.
        if (!platform::StartsWithAsciiNoCase(text, "Distinctrow"))
            text = replaced;
    }
    return this;
}

// Puts the view first and its privileges after it, and counts all that was added. The list gets
// plain pointers to objects the view goes on holding.
std::int32_t SViewDef::AppendTo(ObjectList& list) {
    list.push_back(this);
    std::int32_t count = 1;
    for (OObj* privilege : privileges)
        if (privilege)
            count += privilege->AppendTo(list);
    return count;
}

// Runs one query for the columns and one for the text. If either fails to open, its part is
// skipped and the answer is still 1.
std::int32_t SViewDef::LoadById(DDb& db, const std::string& viewName, std::int32_t id) {
    name = viewName;
    const std::string key = std::to_string(id);
    if (auto rs = OpenSystemColumns(db, key, "")) {
        for (; !rs->IsEOF(); rs->MoveNext()) {
            OObj* column = NewSchemaObject(GetDbCode() | CodeColumn);
            if (auto* reader = dynamic_cast<OOBJ*>(column))
                reader->LoadFromRow(*rs);
            if (column)
                columns.push_back(column);
        }
    }
    // SQL Server splits long text over several syscomments rows, so every row is appended.
    if (auto rs = db.OpenRS("select o.name Name, c.colid Seq, c.text Text, o.Status Status from "
                            "sysobjects o, syscomments c where o.id = " +
                                key + " and o.id = c.id ",
                            1, 0)) {
        AppendEveryRow(*rs, "Text", text);
    }
    return 1;
}

std::int32_t SSeqDef::LoadFromRow(DRset& rs) {
    name = Field(rs, "Sequence_Name");
    minValue = Field(rs, "Min_Value");
    maxValue = Field(rs, "Max_Value");
    increment = Field(rs, "INCREMENT_BY");
    cycle = Field(rs, "CYCLE_FLAG");
    order = Field(rs, "ORDER_FLAG");
    lastNumber = Field(rs, "Last_Number");
    return 1;
}

std::int32_t SSynDef::LoadFromRow(DRset& rs) {
    name = Field(rs, "Synonym_Name");
    objectName = Field(rs, "Table_Name");
    objectOwner = Field(rs, "Table_Owner");
    dbLink = Field(rs, "Db_Link");
    return 1;
}

std::int32_t SPrivDef::LoadFromRow(DRset& rs) {
    system = 0;
    objectName = Field(rs, "Table_Name");
    owner = Field(rs, "Owner");
    grantee = Field(rs, "Grantee");
    grantor = Field(rs, "Grantor");
    privilege = Field(rs, "Privilege");
    grantable = Field(rs, "Grantable");
    // The parts join into one name, such as "O.T>G=SELECT", which tells apart several grants on
    // one object.
    name = owner + "." + objectName + ">" + grantee + "=" + privilege;
    return 1;
}

std::int32_t SDepDef::LoadFromRow(DRset& rs) {
    owner = Field(rs, "Owner");
    depName = Field(rs, "Name");
    depType = Field(rs, "Type");
    refOwner = Field(rs, "Referenced_Owner");
    refName = Field(rs, "Referenced_Name");
    refType = Field(rs, "Referenced_Type");
    refLink = Field(rs, "Referenced_Link_Name");
    // A record without an owner is named after the referenced side instead, for example "O.T
    // TABLE".
    name = !owner.empty() ? owner + "." + depName + " " + depType
                          : refOwner + "." + refName + " " + refType;
    return 1;
}

} // namespace sorbix
