/*
 * Implements the schema objects whose substance is a stored text: views, triggers and other source
 * objects. The text is kept as it was read; Describe shows it unchanged, and ScriptCreate puts the
 * create clause in front of it, dropping carriage returns when FlagUnixLines is set. Comparison
 * goes through SameLines, not plain string equality. Views also own columns and privileges, which
 * are archived with them. The OrderGroup methods at the end hand the sorting of views and text
 * objects to the script ordering helpers.
 */
#include "dbdriver/XTexts.h"

#include "dbdriver/SchemaText.h"
#include "dbdriver/ScriptOrder.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(XViewDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XTrigDef, OOBJ, 0)
QEB_IMPLEMENT_SERIAL(XTextDef, OOBJ, 0)

namespace {

// A description's last part: its heading, the stored text as it is, and the separator.
std::int32_t EndWithText(OObj& object, std::string& out, std::int32_t level,
                         const std::string& heading, const std::string& text) {
    object.AddLine(out, level, heading);
    out += text;
    object.AddLineEnd(out);
    object.AddSeparator(out, level);
    return 1;
}

// Applies the line-end choice only to the script; the stored text is not altered, so the flag can
// be changed between scripts.
std::string Body(const OObj& object, const std::string& text) {
    return (object.flags & FlagUnixLines) ? OOBJ::StripCarriageReturns(text) : text;
}

bool IsWordBlank(char c) {
    return platform::IsSpaceTabOrLineBreak(c);
}

} // namespace

// Replaces the first Distinctrow that stands as a whole word, in any case: Select Distinctrow a
// becomes Select Distinct a. Later occurrences stay.
std::string ReplaceDistinctrow(std::string text) {
    static constexpr std::string_view word = "Distinctrow";
    const std::string upper = platform::AsciiUpper(text);
    const std::string key = platform::AsciiUpper(word);
    // The search runs in an upper-case copy of the same length, so a position found there is valid
    // in text too. Replacing shortens text, after which the positions no longer agree; hence the
    // break.
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at + 1)) {
        const std::size_t end = at + word.size();
        // The word must be bounded by blanks, line breaks or the ends of the text, so a longer
        // name that contains it is left alone.
        if ((at == 0 || IsWordBlank(upper[at - 1])) &&
            (end == upper.size() || IsWordBlank(upper[end]))) {
            text.replace(at, word.size(), "Distinct");
            break;
        }
    }
    return text;
}

// --- XViewDef -------------------------------------------------------------------------------

XViewDef::XViewDef() {
    SetObjectType(CodeView);
}

// Columns and privileges belong to the view and go with it.
XViewDef::~XViewDef() {
    DeleteAllObjects(columns);
    DeleteAllObjects(privileges);
}

// Writes a marker before the name and reads two forms. Columns and dependencies follow in both,
// outside the branches.
void XViewDef::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        WriteSchemaText(ar, "!1");
        WriteSchemaText(ar, name);
        WriteSchemaText(ar, text);
        SerializeObjectList(ar, privileges);
    } else {
        std::string first = ReadSchemaText(ar);
        // The first text read is either the marker or, in the earlier form, already the name. Only
        // its leading exclamation mark is tested, not the rest of the marker.
        if (!first.empty() && first.front() == '!') {
            name = ReadSchemaText(ar);
            text = ReadSchemaText(ar);
            SerializeObjectList(ar, privileges);
        } else {
            // The earlier form: no marker and no privileges.
            name = std::move(first);
            text = ReadSchemaText(ar);
        }
    }
    SerializeObjectList(ar, columns);
    SerializeDependencies(ar);
}

// Text is also the caption of the tree entry that carries this object in AddToTree; the two have
// to stay the same.
std::string XViewDef::GetItemText(const std::string& item) {
    return platform::EqualsAsciiNoCase(item, "Text") ? text : OOBJ::GetItemText(item);
}

std::int32_t XViewDef::Describe(std::string& out, std::int32_t level) {
    AddLine(out, level, "View: " + name);
    AddLine(out, level, "Columns:");
    for (OObj* column : columns)
        if (column)
            column->Describe(out, level + 1);
    return EndWithText(*this, out, level, "View Text:", text);
}

std::int32_t XViewDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    TreeItem item = tree.AddChild(parent, "Columns", 0, nullptr);
    for (OObj* column : columns)
        if (column)
            column->AddToTree(tree, item);
    tree.AddChild(parent, "Text", 0, this);
    if (!privileges.empty()) {
        item = tree.AddChild(parent, "Privs", 0, nullptr);
        for (OObj* privilege : privileges)
            if (privilege)
                privilege->AddToTree(tree, item);
    }
    tree.AddChild(parent, "Definition", 0, this);
    return AddDependencyItems(tree, parent);
}

std::int32_t XViewDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    AddLine(out, level, "Create or Replace View " + name + " As ");
    AddLine(out, level, Body(*this, text));
    AddTerminator(out);
    // The grants name the view, so they come after the statement that creates it.
    for (OObj* privilege : privileges)
        if (privilege)
            privilege->ScriptCreate(out, level);
    return 1;
}

// The privilege counts must agree, hidden ones included; then each visible privilege has to be
// found in the other view. Hidden ones are not looked up, and the columns are not compared.
std::int32_t XViewDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XViewDef*>(other);
    if (!o || privileges.size() != o->privileges.size())
        return 0;
    for (OObj* privilege : privileges)
        if (privilege && !(privilege->flags & FlagHidden) && !privilege->IsIn(o->privileges))
            return 0;
    return SameLines(text, o->text);
}

// Within a family the privileges and dependencies come along. For another family they are left out
// and Distinctrow in the query is turned into Distinct.
OObj* XViewDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XViewDef*>(other);
    if (!o)
        return this;
    name = o->name;
    text = o->text;
    if (SameDbFamily(o)) {
        CloneObjects(privileges, o->privileges, GetDbCode());
        CloneDependencies(*this, *o);
    } else {
        text = ReplaceDistinctrow(text);
    }
    return this;
}

void XViewDef::SetFlags(std::uint32_t bits, std::int32_t on) {
    SetFlagsOfAll(privileges, bits, on);
    OOBJ::SetFlags(bits, on);
}

// --- XTrigDef -------------------------------------------------------------------------------

XTrigDef::XTrigDef() {
    SetObjectType(CodeTrigger);
}

void XTrigDef::Serialize(platform::Archive& ar) {
    // The order of this list is the archive format in both directions, so a new field cannot
    // simply be put in the middle.
    SerializeSchemaTexts(ar, {&name, &triggerType, &tableName, &tableOwner, &referencing, &status,
                              &description, &when, &event, &body});
    SerializeDependencies(ar);
}

std::string XTrigDef::GetItemText(const std::string& item) {
    return platform::EqualsAsciiNoCase(item, "Text") ? body : OOBJ::GetItemText(item);
}

// Takes the first word of the type: BEFORE EACH ROW gives BEFORE. A type without a blank is
// returned whole.
std::string XTrigDef::GetTimingWord() const {
    const std::size_t blank = triggerType.find(' ');
    return blank != std::string::npos && blank > 0 ? triggerType.substr(0, blank) : triggerType;
}

// The match is case-sensitive. BEFORE EACH ROW has the phrase at position 7 and yields the clause,
// with its leading blank; a statement trigger yields an empty text.
std::string XTrigDef::GetEachRowText() const {
    const std::size_t at = triggerType.find("EACH ROW");
    return at != std::string::npos && at > 0 ? " For Each Row" : "";
}

std::int32_t XTrigDef::Describe(std::string& out, std::int32_t level) {
    AddLine(out, level, typeText + ": " + name);
    AddLine(out, level, "Table: " + tableName);
    AddLine(out, level, "Event: " + event);
    AddLine(out, level, "Type: " + triggerType);
    AddLine(out, level, "When: " + when);
    AddLine(out, level, "Table Owner: " + tableOwner);
    AddLine(out, level, "Referencing names: " + referencing);
    AddLine(out, level, "Status: " + status);
    AddLine(out, level, "Description: " + description);
    return EndWithText(*this, out, level, "Body: ", body);
}

std::int32_t XTrigDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    // Plain captions without an object; only the Text and Definition entries below carry the
    // trigger.
    for (const std::string& text :
         {"Table: " + tableName, "Event :" + event, "Type: " + triggerType, "When: " + when,
          "Table Owner: " + tableOwner, "Referencing names: " + referencing, "Status: " + status,
          "Description: " + description})
        tree.AddChild(parent, text, 0, nullptr);
    tree.AddChild(parent, "Text", 0, this);
    tree.AddChild(parent, "Definition", 0, this);
    return AddDependencyItems(tree, parent);
}

std::int32_t XTrigDef::AddToList(SchemaListSink& list) {
    return AppendKindRow(list, this, status, triggerType, tableName);
}

// Puts the header together from the separate catalog fields. Type BEFORE EACH ROW with event
// INSERT on EMP, no owner and no condition gives BEFORE INSERT On EMP For Each Row after the
// trigger's name.
std::int32_t XTrigDef::ScriptCreate(std::string& out, std::int32_t level) {
    Indent(out, level);
    out += "Create or Replace Trigger " + name + " " + GetTimingWord() + " " + event + " On ";
    if (!tableOwner.empty())
        out += tableOwner + ".";
    out += tableName;
    // NEW and OLD under their own names are the default, so REFERENCING NEW AS NEW OLD AS OLD,
    // where the phrase is found at 12, adds nothing and is left out.
    const std::size_t standard = referencing.find("NEW AS NEW OLD AS OLD");
    if (!referencing.empty() && (standard == std::string::npos || standard == 0))
        out += " " + referencing;
    out += GetEachRowText();
    if (!when.empty())
        out += " When " + when;
    AddLineEnd(out);
    AddLine(out, level, Body(*this, body));
    AddTerminator(out);
    // A newly created trigger is enabled, so only another status needs a statement of its own. Any
    // text other than exactly ENABLED counts, an empty one too.
    if (status != "ENABLED") {
        AddLine(out, level, "Alter Trigger " + name + " Disable");
        AddTerminator(out);
    }
    return 1;
}

// Name and description are not compared; all the fields that shape the trigger's behaviour are.
std::int32_t XTrigDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XTrigDef*>(other);
    return o && triggerType == o->triggerType && tableName == o->tableName &&
                   tableOwner == o->tableOwner && referencing == o->referencing &&
                   status == o->status && when == o->when && event == o->event &&
                   SameLines(body, o->body)
               ? 1
               : 0;
}

OObj* XTrigDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XTrigDef*>(other);
    if (!o)
        return this;
    name = o->name;
    triggerType = o->triggerType;
    tableName = o->tableName;
    tableOwner = o->tableOwner;
    referencing = o->referencing;
    status = o->status;
    when = o->when;
    event = o->event;
    body = o->body;
    CloneDependencies(*this, *o);
    return this;
}

std::int32_t XTrigDef::GetEnabled(std::int32_t& enabled) {
    enabled = status == "ENABLED" ? 1 : 0;
    return 1;
}

// Replaces the contents of out and adds no terminator, unlike ScriptCreate.
std::int32_t XTrigDef::GetCompileText(std::string& out) {
    out = "Alter " + typeText + " " + name + " Compile";
    return 1;
}

// --- XTextDef -------------------------------------------------------------------------------

void XTextDef::Serialize(platform::Archive& ar) {
    SerializeSchemaTexts(ar, {&name, &source});
    SerializeDependencies(ar);
}

std::string XTextDef::GetItemText(const std::string& item) {
    return platform::EqualsAsciiNoCase(item, "Text") ? source : OOBJ::GetItemText(item);
}

std::int32_t XTextDef::Describe(std::string& out, std::int32_t level) {
    AddLine(out, level, typeText + ": " + name);
    return EndWithText(*this, out, level, "Text:", source);
}

std::int32_t XTextDef::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    tree.AddChild(parent, "Text", 0, this);
    tree.AddChild(parent, "Definition", 0, this);
    return AddDependencyItems(tree, parent);
}

std::int32_t XTextDef::ScriptCreate(std::string& out, std::int32_t level) {
    AddPrompt(out);
    // The stored source has to begin with the object's kind and name, because only Create or
    // Replace is put in front of it.
    AddLine(out, level, "Create or Replace " + Body(*this, source));
    AddTerminator(out);
    return 1;
}

// Compares the source alone; a differing name field does not make two objects unequal.
std::int32_t XTextDef::IsEqual(const OObj* other) {
    auto* o = dynamic_cast<const XTextDef*>(other);
    return o && SameLines(source, o->source) ? 1 : 0;
}

OObj* XTextDef::CopyFrom(const OObj* other) {
    auto* o = dynamic_cast<const XTextDef*>(other);
    if (!o)
        return this;
    name = o->name;
    source = o->source;
    CloneDependencies(*this, *o);
    return this;
}

// The ordering helper takes each member's query through this function; a member that is not a view
// supplies an empty text.
std::int32_t XViewDef::OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                                  ObjectPos& next) {
    return OrderTextReferenceGroup(*this, input, pos, output, next, [](const OObj& member) {
        const auto* view = dynamic_cast<const XViewDef*>(&member);
        return view ? view->text : std::string();
    });
}

std::int32_t XTextDef::OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                                  ObjectPos& next) {
    return OrderTextGroup(*this, input, pos, output, next);
}

} // namespace sorbix
