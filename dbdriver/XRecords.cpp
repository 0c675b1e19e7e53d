/*
 * Holds the schema records for sequences, synonyms, privileges, dependencies and users as text
 * fields, and turns them into archive data, indented descriptions, tree items and, for the first
 * three, creation scripts. Each constructor sets the object type code that marks its record.
 * Descriptions and tree items draw on shared text builders where a record has one, while scripts
 * are assembled separately because they must read as statements. Comparison and copying first cast
 * the other object to the same record type. The two number readers serve only the sequence script,
 * deciding which clauses it needs; the clauses themselves carry the stored text.
 */
#include "dbdriver/XRecords.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "dbdriver/XProv.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(XSeqDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XSynDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XPrivDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XDepDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XUserDef, OOBJ, 0)

std::int32_t SequenceInteger(const std::string& text) {
    // Text without leading digits gives 0. Where long is wider than 32 bits, the two checks below
    // clamp the result, so "9999999999" gives 2147483647; where it is not, strtol itself stops at
    // the same limits.
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// Reads a limit too large for SequenceInteger as a double, trading exact digits for range. Text
// that does not start with a number, or whose number a double cannot hold, gives 0.
double SequenceLimit(const std::string& text) {
    // from_chars neither skips leading blanks nor accepts a plus sign, so both go first: " +999"
    // is read as 999. It also ignores the locale, so the decimal point is always a dot.
    std::string_view view = platform::TrimBlanks(text);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// --- XSeqDef --------------------------------------------------------------------------------

XSeqDef::XSeqDef() {
    SetObjectType(CodeSequence);
}

void XSeqDef::Serialize(platform::Archive& ar) {
    // There is no storing or loading branch here: the same call serves both directions, so a field
    // added to the list is written and read together. Data archived with the former list would no
    // longer match.
    SerializeSchemaTexts(ar,
                         {&name, &minValue, &maxValue, &increment, &cycle, &order, &lastNumber});
    SerializeDependencies(ar);
}

// One source for the lines that Describe prints and AddToTree shows, so the two views cannot drift
// apart.
std::vector<std::string> XSeqDef::LabelTexts() const {
    return {"Last Number: " + lastNumber, "Min Value:" + minValue, "Max Value: " + maxValue,
            "Increment By: " + increment, "Cycle: " + cycle,       "Order: " + order};
}

std::int32_t XSeqDef::Describe(std::string& out, std::int32_t level) {
    for (const std::string& text : LabelTexts())
        AddLine(out, level, text);
    return 1;
}

std::int32_t XSeqDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    for (const std::string& text : LabelTexts())
        tree.AddChild(parent, text, 0, nullptr);
    // Only this item carries the object itself; the label items above pass null, so they are plain
    // text to the tree.
    tree.AddChild(parent, "Definition", 0, this);
    return AddDependencyItems(tree, parent);
}

// Builds one statement in pieces and leaves out the clauses whose value is 1. With last number 5,
// increment 1, minimum 1 and maximum 999, the result is "Create Sequence S Start With 5 Maxvalue
// 999".
std::int32_t XSeqDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    Indent(out, level);
    // Only the SQLite and PostgreSQL dialects quote here, and only where the name needs it; for
    // the other dialects the name goes out as stored.
    out += "Create Sequence " + (KeepsDeclaredTypes(type) ? QuoteWhereNeeded(type, name) : name);
    // The parsed number only decides whether the clause appears. The stored text is what gets
    // written, so 5000000000 is clamped for the test yet keeps its digits in the script.
    if (SequenceInteger(lastNumber) != 1)
        out += " Start With " + lastNumber;
    if (SequenceInteger(increment) != 1)
        out += " Increment By " + increment;
    if (SequenceInteger(minValue) != 1)
        out += " Minvalue " + minValue;
    // A maximum of 1e27 or more writes no clause. The comparison is in doubles, so 27 nines round
    // to 1e27 and count as reaching it.
    if (SequenceLimit(maxValue) < 1e27)
        out += " Maxvalue " + maxValue;
    if (cycle == "Y")
        out += " Cycle";
    if (order == "Y")
        out += " Order";
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

// Null or another record type gives 0, as the cast then yields null. The last number takes part,
// so two sequences defined alike but advanced to different points are unequal.
std::int32_t XSeqDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XSeqDef*>(other);
    return o && name == o->name && minValue == o->minValue && maxValue == o->maxValue &&
                   increment == o->increment && cycle == o->cycle && order == o->order &&
                   lastNumber == o->lastNumber
               ? 1
               : 0;
}

// A null or differently typed source leaves this object unchanged. The return value is this object
// either way, so it does not tell the caller whether anything was copied.
OObj* XSeqDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XSeqDef*>(other);
    if (!o)
        return this;
    name = o->name;
    minValue = o->minValue;
    maxValue = o->maxValue;
    increment = o->increment;
    cycle = o->cycle;
    order = o->order;
    lastNumber = o->lastNumber;
    CloneDependencies(*this, *o);
    return this;
}

// --- XSynDef --------------------------------------------------------------------------------

XSynDef::XSynDef() {
    SetObjectType(CodeSynonym);
}

void XSynDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(ar, {&name, &objectName, &objectOwner, &dbLink});
    SerializeDependencies(ar);
}

std::string XSynDef::Target() const {
    return objectOwner + "." + objectName;
}

std::int32_t XSynDef::Describe(std::string& out, std::int32_t level) {
    AddLine(out, level, Target() + (dbLink.empty() ? "" : "@" + dbLink));
    return 1;
}

std::int32_t XSynDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    tree.AddChild(parent, Target() + (dbLink.empty() ? "" : "@" + dbLink), 0, nullptr);
    tree.AddChild(parent, "Definition", 0, this);
    return AddDependencyItems(tree, parent);
}

// The link is set off by a blank here, unlike in the description and the tree: owner HR, object
// EMP and link L give "For HR.EMP @L" in the script and "HR.EMP@L" in the other two.
std::int32_t XSynDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    AddLine(out, level,
            "Create Synonym " + name + " For " + Target() + (dbLink.empty() ? "" : " @" + dbLink));
    AddTerminator(out);
    return 1;
}

std::int32_t XSynDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XSynDef*>(other);
    return o && objectName == o->objectName && objectOwner == o->objectOwner && dbLink == o->dbLink
               ? 1
               : 0;
}

OObj* XSynDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XSynDef*>(other);
    if (!o)
        return this;
    name = o->name;
    objectName = o->objectName;
    objectOwner = o->objectOwner;
    dbLink = o->dbLink;
    CloneDependencies(*this, *o);
    return this;
}

// --- XPrivDef -------------------------------------------------------------------------------

XPrivDef::XPrivDef() {
    SetObjectType(CodePrivilege);
}

void XPrivDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(ar,
                         {&name, &objectName, &owner, &grantee, &grantor, &privilege, &grantable});
}

// Builds the display text, not a statement: it names the grantor, and a nonzero system flag drops
// the object part. A grantable SELECT on HR.EMP reads "SELECT On HR.EMP To BOB By HR Grantable".
std::int32_t XPrivDef::GetGrantText(std::string& text) {
    text = privilege;
    if (system == 0)
        text += " On " + (owner.empty() ? "" : owner + ".") + objectName;
    if (!grantee.empty())
        text += " To " + grantee;
    text += " By " + grantor;
    if (grantable == "YES")
        text += " Grantable";
    return 1;
}

std::int32_t XPrivDef::GetDescription(std::string& text) {
    return GetGrantText(text);
}

std::int32_t XPrivDef::Describe(std::string& out, std::int32_t level) {
    std::string text;
    GetGrantText(text);
    AddLine(out, level, text);
    return 1;
}

std::int32_t XPrivDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    std::string text;
    GetGrantText(text);
    tree.AddChild(parent, text, 0, this);
    return 1;
}

std::int32_t XPrivDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    // The engines' own dialects quote each name where it needs it.
    const bool quoted = KeepsDeclaredTypes(type);
    // Owner, object and grantee are quoted one at a time, so the dot between owner and object
    // stays outside the quotes. The privilege is a keyword of the statement and is never passed
    // through here.
    const auto named = [&](const std::string& n) { return quoted ? QuoteWhereNeeded(type, n) : n; };
    std::string text = "Grant " + privilege + " On ";
    // An object granted by its own owner is written without the owner prefix, so its name resolves
    // in the schema of whoever runs the script.
    if (!owner.empty() && owner != grantor)
        text += named(owner) + ".";
    text += named(objectName);
    if (!grantee.empty())
        text += " To " + named(grantee);
    if (grantable == "YES")
        text += " With Grant Option";
    AddLine(out, level, text);
    AddTerminator(out);
    return 1;
}

std::int32_t XPrivDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XPrivDef*>(other);
    if (!o || objectName != o->objectName)
        return 0;
    // When this record's owner is also its grantor, neither is compared, so EMP granted by its
    // owner HR can match EMP granted by its owner DEV. Otherwise both must agree.
    if (owner != grantor && (owner != o->owner || grantor != o->grantor))
        return 0;
    return grantee == o->grantee && privilege == o->privilege && grantable == o->grantable ? 1 : 0;
}

OObj* XPrivDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XPrivDef*>(other);
    if (!o)
        return this;
    name = o->name;
    objectName = o->objectName;
    owner = o->owner;
    grantee = o->grantee;
    grantor = o->grantor;
    privilege = o->privilege;
    grantable = o->grantable;
    return this;
}

// --- XDepDef --------------------------------------------------------------------------------

XDepDef::XDepDef() {
    SetObjectType(CodeDependency);
}

void XDepDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(
        ar, {&name, &owner, &depName, &depType, &refOwner, &refName, &refType, &refLink});
}

std::int32_t XDepDef::GetDescription(std::string& text) {
    text = name;
    return 1;
}

std::int32_t XDepDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XDepDef*>(other);
    return o && name == o->name && owner == o->owner && depName == o->depName &&
                   depType == o->depType && refOwner == o->refOwner && refName == o->refName &&
                   refType == o->refType && refLink == o->refLink
               ? 1
               : 0;
}

OObj* XDepDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XDepDef*>(other);
    if (!o)
        return this;
    name = o->name;
    owner = o->owner;
    depName = o->depName;
    depType = o->depType;
    refOwner = o->refOwner;
    refName = o->refName;
    refType = o->refType;
    refLink = o->refLink;
    return this;
}

// --- XUserDef -------------------------------------------------------------------------------

XUserDef::XUserDef() {
    SetObjectType(CodeUser);
}

// The layout is the name, a group count and the groups, then a property count and key and value
// pairs. The loading half must read in exactly this order, since nothing in the data marks where a
// part begins.
void XUserDef::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        WriteSchemaText(ar, name);
        ar.WriteCount(static_cast<std::uint32_t>(groups.size()));
        for (const std::string& group : groups)
            WriteSchemaText(ar, group);
        ar.WriteCount(static_cast<std::uint32_t>(properties.size()));
        for (const auto& [key, value] : properties) {
            WriteSchemaText(ar, key);
            WriteSchemaText(ar, value);
        }
        return;
    }
    name = ReadSchemaText(ar);
    // Both containers are emptied before loading, so reading into a record already in use replaces
    // its contents instead of adding to them.
    groups.clear();
    // The count is read once, in the loop's initialiser, before the first element; a count of zero
    // reads no elements.
    for (std::uint32_t i = 0, n = ar.ReadCount(); i < n; ++i)
        groups.push_back(ReadSchemaText(ar));
    properties.clear();
    for (std::uint32_t i = 0, n = ar.ReadCount(); i < n; ++i) {
        // The key needs its own statement: in an assignment the right side is evaluated first, so
        // reading both in one expression would take the value before the key. If a key repeats,
        // the later value wins.
        std::string key = ReadSchemaText(ar);
        properties[key] = ReadSchemaText(ar);
    }
}

// Both headings are written even when their lists are empty; entries sit one level deeper.
std::int32_t XUserDef::Describe(std::string& out, std::int32_t level) {
    AddLine(out, level, "User: " + name);
    AddLine(out, level, "Groups:");
    for (const std::string& group : groups)
        AddLine(out, level + 1, group);
    AddLine(out, level, "Properties:");
    for (const auto& [key, value] : properties)
        AddLine(out, level + 1, key + " : " + value);
    return 1;
}

std::int32_t XUserDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    TreeItem item = tree.AddChild(parent, "Groups", 0, nullptr);
    for (const std::string& group : groups)
        tree.AddChild(item, group, 0, nullptr);
    // The variable is reused once the groups are attached, so the properties below hang under
    // their own heading.
    item = tree.AddChild(parent, "Properties", 0, nullptr);
    for (const auto& [key, value] : properties)
        tree.AddChild(item, key + " : " + value, 0, nullptr);
    return 1;
}

} // namespace sorbix
