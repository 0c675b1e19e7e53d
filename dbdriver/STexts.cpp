/*
 * Rebuilds triggers and stored routines from catalog rows and writes them back as DDL. The text of
 * one object may be spread over several rows, so the row loaders join pieces while the name stays
 * the same and then tidy the result through one helper. Loading by id runs a query on the system
 * tables: the trigger version hands its rows to the row loader, while the routine version appends
 * them directly to the source. Scripting adds a Create header only where the stored text and the
 * dialect's provider properties call for one.
 */
#include "dbdriver/STexts.h"

#include "dbdriver/CatalogRows.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SchemaText.h"
#include "dbdriver/XProv.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(STrigDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL_ABSTRACT(STextDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(SFuncDef, STextDef, 0)
QEB_IMPLEMENT_SERIAL(SProcDef, STextDef, 0)
QEB_IMPLEMENT_SERIAL(SPkgDef, STextDef, 0)
QEB_IMPLEMENT_SERIAL(SPkgbDef, STextDef, 0)

namespace {

// Line ends are normalised before leading blanks are skipped. Text that is all blank comes back
// empty, since start then equals the size.
std::string SourceText(const std::string& work) {
    const std::string normal = OOBJ::NormalizeLineEnds(work);
    std::size_t start = 0;
    while (start < normal.size() && platform::IsBlank(normal[start]))
        ++start;
    return normal.substr(start);
}

} // namespace

// --- STrigDef -------------------------------------------------------------------------------

STrigDef::STrigDef() {
    SetObjectType(CodeTrigger);
}

std::int32_t STrigDef::GetValidity(DDb* db, std::string& status, std::string& validity) {
    return ReadCatalogValidity(*this, db, status, validity);
}

// Returns 0 on every path, so the result does not tell a loaded trigger from an empty set. The
// name, table, status and description must be read first, because joining the text moves the
// cursor on.
std::int32_t STrigDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    ReadText(rs, "Trigger_name", name);
    ReadText(rs, "Table_name", tableName);
    ReadText(rs, "Status", status);
    const std::string trimmed(platform::TrimBlanks(status));
    // A status that starts with a digit is a flag number to be decoded by the connection; without
    // a connection it becomes DISABLED. Other text is kept as read.
    if (!trimmed.empty() && platform::IsDigit(trimmed[0])) {
        auto* db = rs.Database();
        const std::int32_t number = platform::ReadLong(trimmed);
        status = db && db->DecodeFlags(6, number) ? "ENABLED" : "DISABLED";
    }
    ReadText(rs, "Description", description);
    std::string work;
    while (!rs.IsEOF()) {
        // Stopping at the first row with another name leaves the cursor there, ready for the next
        // trigger's load.
        if (Field(rs, "Trigger_name") != name)
            break;
        work += Field(rs, "Text");
        if (!rs.MoveNext())
            break;
    }
    if (!description.empty()) {
        std::string shown = description;
        // The search starts at 1 to pass the opening quote. For example, "HR"."TRG" becomes "TRG",
        // while an unquoted HR.TRG is kept whole.
        const std::size_t dot = shown.find('.', 1);
        // A quoted owner before the name is dropped.
        if (shown[0] == '"' && dot != std::string::npos)
            shown = shown.substr(dot + 1);
        work = shown + work;
    }
    body = SourceText(work);
    return 0;
}

std::int32_t STrigDef::ScriptCreate(std::string& out, std::int32_t level) {
    Indent(out, level);
    ConstraintFacts facts;
    facts.isTrigger = true;
    facts.name = name;
    facts.table = tableName;
    facts.status = status;
    facts.body = body;
    facts.lfOnly = (flags & FlagUnixLines) != 0;
    std::string statement;
    // A provider statement replaces everything below, including the separate Disable statement.
    if (ProviderConstraintDdl(facts, type, statement)) {
        out += statement;
        return 1;
    }
    // SQLite and PostgreSQL give their triggers whole, as they are made.
    const bool whole = KeepsDeclaredTypes(type) &&
                       platform::StartsWithAsciiNoCase(platform::TrimBlanks(body), "CREATE");
    if (!whole && !ProviderIsPropertySet(type, 5))
        out += "Create " + typeText + " ";
    out += body;
    AddLineEnd(out);
    AddTerminator(out);
    if (status != "ENABLED") {
        Indent(out, level);
        out += "Alter Table " + tableName + " Disable Trigger " + name;
        AddLineEnd(out);
        AddTerminator(out);
    }
    return 1;
}

// The name is not compared, so two triggers that differ only in name count as equal.
std::int32_t STrigDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const STrigDef*>(other);
    return o && triggerType == o->triggerType && tableName == o->tableName && status == o->status &&
                   SameLines(body, o->body)
               ? 1
               : 0;
}

OObj* STrigDef::CopyFrom(const OObj* other) {
    if (other)
        CopyByArchive(this, const_cast<OObj*>(other));
    return this;
}

std::int32_t STrigDef::LoadById(DDb& db, const std::string& triggerName, std::int32_t id) {
    name = triggerName;
    // The column aliases are the names LoadFromRow reads, and ordering by Seq puts the text pieces
    // in sequence. The result is 1 even when no row is found; only the name is then set.
    if (auto rs = db.OpenRS("select o1.name Trigger_Name,  o2.name Table_Name, c.colid Seq, c.text "
                            "Text, o1.Status Status from syscomments c, sysobjects o1,  "
                            "sysobjects o2 where c.id =  " +
                                std::to_string(id) +
                                " and c.id = o1.id and o1.parent_obj = o2.id Order by "
                                "Trigger_Name, Seq",
                            1, 0))
        if (!rs->IsEOF())
            LoadFromRow(*rs);
    return 1;
}

// --- STextDef -------------------------------------------------------------------------------

std::int32_t STextDef::LoadFromRow(DRset& rs) {
    if (!rs.IsOpen() || rs.IsEOF())
        return 0;
    ReadText(rs, "Procedure_Name", name);
    std::string work = Field(rs, "Procedure_Definition");
    std::int32_t answer = 1;
    // With an integer Seq, rows A, A, B join both A pieces, stop on B and answer 0. Without it,
    // one row is the whole text, the cursor stays on that row and the answer is 1.
    if (HasIntegerSeq(rs)) {
        while (rs.MoveNext() && !rs.IsEOF()) {
            if (Field(rs, "Procedure_Name") != name)
                break;
            work += Field(rs, "Procedure_Definition");
        }
        answer = 0;
    }
    source = SourceText(work);
    return answer;
}

std::int32_t STextDef::LoadById(DDb& db, const std::string& textName, std::int32_t id) {
    name = textName;
    // GetCatalogTypes must give a list that can stand inside the parentheses of the SQL.
    if (auto rs = db.OpenRS("select o.Name Object_Name, c.text Text, c.colid from sysobjects o, "
                            "syscomments c where o.id = " +
                                std::to_string(id) + " and o.id = c.id and xtype in (" +
                                GetCatalogTypes() + ") order by colid ",
                            1, 0)) {
        AppendEveryRow(*rs, "Text", source);
    }
    return 1;
}

std::int32_t STextDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    Indent(out, level);
    // PostgreSQL gives its routines whole, as they are made.
    const bool whole = IsPostgresType(type) &&
                       platform::StartsWithAsciiNoCase(platform::TrimBlanks(source), "CREATE");
    if (!whole && !ProviderIsPropertySet(type, 5)) {
        std::string create;
        // Property 4 can replace the word Create. Property 6 leaves out the type, name and As, so
        // the source then follows the keyword directly.
        if (!ProviderGetProperty(type, 4, create))
            create = "Create";
        out += create + " ";
        if (!ProviderIsPropertySet(type, 6))
            out += typeText + " " + name + " As ";
    }
    out += (flags & FlagUnixLines) ? StripCarriageReturns(source) : source;
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

SFuncDef::SFuncDef() {
    SetObjectType(CodeFunction);
}
SProcDef::SProcDef() {
    SetObjectType(CodeProcedure);
}
SPkgDef::SPkgDef() {
    SetObjectType(CodePackage);
}
SPkgbDef::SPkgbDef() {
    SetObjectType(CodePackageBody);
}

} // namespace sorbix
