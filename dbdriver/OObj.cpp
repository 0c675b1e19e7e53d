/*
 * Supplies the base behaviour of schema objects: describing themselves, composing drop and create
 * scripts, comparing, copying and archiving. The composing methods append to a string, and their
 * file-writing counterparts run the same virtual method into a temporary string and pass the
 * result on, so one override changes both outputs. Many base operations do nothing and answer 0,
 * which leaves the real work to subclasses. The free functions treat lists of object pointers as a
 * whole, and the script comparison among them relies on each object's own equality test. Copying
 * through an archive depends on a thread-local mark that selects how texts are stored.
 */
#include "dbdriver/OObj.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"

#include "platform/core/ArchiveFields.h"
#include "platform/core/Text.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(OObj, void, 0)
QEB_IMPLEMENT_SERIAL(OOBJ, void, 0)

namespace {

// The archive whose texts are UTF-8 bytes (an in-process copy); null otherwise.
thread_local const platform::Archive* t_rawTextArchive = nullptr;

// Marks one archive as raw for the lifetime of a block. The previous mark is saved and put back,
// so a copy started while another is being serialized on the same thread does not lose the outer
// one's mark, and an exception restores it too.
class RawTextScope {
public:
    explicit RawTextScope(const platform::Archive& ar) : m_saved(t_rawTextArchive) {
        t_rawTextArchive = &ar;
    }
    ~RawTextScope() { t_rawTextArchive = m_saved; }
    RawTextScope(const RawTextScope&) = delete;
    RawTextScope& operator=(const RawTextScope&) = delete;

private:
    const platform::Archive* m_saved;
};

} // namespace

void WriteSchemaText(platform::Archive& ar, std::string_view text) {
    // The mark is compared by address, so another archive used on this thread during the scope
    // still gets the ordinary text form.
    if (t_rawTextArchive == &ar)
        ar.WriteBytesString(text);
    else
        ar.WriteString(text);
}

std::string ReadSchemaText(platform::Archive& ar) {
    // Nothing in the bytes tells which form was written, so the loading archive must be marked
    // exactly when the storing one was.
    return t_rawTextArchive == &ar ? ar.ReadBytesString() : ar.ReadString();
}

// The order of the pointers is the stored layout: reordering or inserting a field changes what
// existing bytes mean.
void SerializeSchemaTexts(platform::Archive& ar, std::initializer_list<std::string*> fields) {
    for (std::string* field : fields)
        SerializeSchemaText(ar, *field);
}

void SerializeSchemaText(platform::Archive& ar, std::string& field) {
    if (ar.IsStoring())
        WriteSchemaText(ar, field);
    else
        field = ReadSchemaText(ar);
}

void SerializeSchemaLong(platform::Archive& ar, std::int32_t& value) {
    platform::SerializeField(ar, value);
}

// Only the low 12 bits count, so 0x3002 and 0x12002 both give "Table". An unset type of -1 masks
// to 4095 and falls through to "Not Defined". Both arrays are indexed by object code, so their
// order must follow the ObjectCode values.
std::string ObjectTypeName(std::int32_t type) {
    static const std::array<const char*, 16> top = {"Sequence",
                                                    "Synonym",
                                                    "Table",
                                                    "Index",
                                                    "View",
                                                    "Function",
                                                    "Procedure",
                                                    "Package",
                                                    "Package Body",
                                                    "Trigger",
                                                    "Privilege",
                                                    "Privilege Made",
                                                    "Privilege Received",
                                                    "Privilege Granted",
                                                    "User",
                                                    "Group"};
    static const std::array<const char*, 6> parts = {"Index Column", "Column",   "Check",
                                                     "Dependency",   "Relation", "Relation Column"};
    const std::int32_t code = ObjectCodeOf(type);
    if (code < 16)
        return top[static_cast<std::size_t>(code)];
    // The second range starts at 256: code 257 picks entry 1, "Column".
    if (code >= 256 && code < 262)
        return parts[static_cast<std::size_t>(code - 256)];
    return "Not Defined";
}

// --- OObj -----------------------------------------------------------------------------------

OObj::~OObj() {
    // Both lists are owned and go with the object. The scriptAfter list only refers to objects
    // owned elsewhere and must not be deleted here.
    DeleteAllObjects(depends);
    DeleteAllObjects(dependents);
}

// Not even the name or type is stored at this level, so a subclass that wants them in its archive
// has to write them itself.
void OObj::Serialize(platform::Archive&) {}

// The label comes from the virtual GetDescription, so a subclass that overrides only that changes
// its tree text as well.
std::int32_t OObj::AddToTree(SchemaTreeSink& tree, TreeItem parent) {
    std::string text;
    GetDescription(text);
    tree.AddChild(parent, text, 0, this);
    return 1;
}

std::int32_t OObj::GetDescription(std::string& text) {
    text = "Basic Object";
    return 1;
}

std::int32_t OObj::AddToList(SchemaListSink& list) {
    list.AppendRow(name, this);
    return 1;
}

std::int32_t OObj::Describe(std::string& out, std::int32_t level) {
    AppendDescription(out, level);
    AddLineEnd(out);
    return 1;
}

void OObj::AddLine(std::string& out, std::int32_t level, const std::string& text) {
    Indent(out, level);
    out += text;
    AddLineEnd(out);
}

void OObj::AppendDescription(std::string& out, std::int32_t level) {
    Indent(out, level);
    // The description goes through a local string because GetDescription may assign rather than
    // append, as the base one does. Passing `out` directly would wipe out the text composed so
    // far.
    std::string text;
    GetDescription(text);
    out += text;
}

namespace {
void WriteText(SchemaFile& file, const std::string& text) {
    if (!text.empty())
        file.Write(text.data(), text.size());
}

// A text is written only when its maker answers that it made one.
std::int32_t WriteScript(SchemaFile& file, const std::function<std::int32_t(std::string&)>& make) {
    std::string text;
    const std::int32_t answer = make(text);
    // A zero answer discards whatever the maker had already appended, so a half-composed script
    // never reaches the file.
    if (answer)
        WriteText(file, text);
    return answer;
}
} // namespace

// Unlike the script writers, this writes the composed text whatever Describe answers.
std::int32_t OObj::WriteDescribe(SchemaFile& file, std::int32_t level) {
    std::string text;
    std::int32_t answer = Describe(text, level);
    WriteText(file, text);
    return answer;
}

std::int32_t OObj::Indent(std::string& out, std::int32_t count) {
    // The test also keeps a negative count from turning into a huge size in the cast.
    if (count > 0)
        out.append(static_cast<std::size_t>(count), '\t');
    return 1;
}

std::int32_t OObj::WriteIndent(SchemaFile& file, std::int32_t count) {
    return WriteScript(file, [&](std::string& text) { return Indent(text, count); });
}

std::int32_t OObj::WriteLineEnd(SchemaFile& file) {
    return WriteScript(file, [&](std::string& text) { return AddLineEnd(text); });
}

// The choice hangs on this object's own flag, so a container and its children need the same
// setting or their combined text mixes line ends.
std::int32_t OObj::AddLineEnd(std::string& out) {
    out += (flags & FlagUnixLines) ? "\n" : "\r\n";
    return 1;
}

// The slash gets no indent, whatever level the statement before it had.
std::int32_t OObj::AddTerminator(std::string& out) {
    out += (flags & FlagUnixLines) ? "/\n" : "/\r\n";
    return 1;
}

std::int32_t OObj::WriteTerminator(SchemaFile& file) {
    return WriteScript(file, [&](std::string& text) { return AddTerminator(text); });
}

// Item names match in any ASCII case. "Definition" ignores the answer of ScriptCreate, so an
// object that scripts nothing yields an empty text, while an unknown item yields a message naming
// it.
std::string OObj::GetItemText(const std::string& item) {
    if (platform::EqualsAsciiNoCase(item, "Name"))
        return name;
    std::string text;
    if (platform::EqualsAsciiNoCase(item, "Description")) {
        GetDescription(text);
        return text;
    }
    if (platform::EqualsAsciiNoCase(item, "Definition")) {
        ScriptCreate(text, 0);
        return text;
    }
    return "No Text For:" + item;
}

void OObj::SetTypeText(const std::string& text) {
    typeText = text;
}

// Only CR LF pairs are replaced; a CR standing alone stays, unlike in StripCarriageReturns.
std::string OObj::ToUnixLineEnds(const std::string& text) {
    std::string out = text;
    platform::ReplaceAll(out, "\r\n", "\n");
    return out;
}

// Drops this object, then creates the target in its place. With a null target the drop is still
// appended but the answer is 0, so WriteScriptAlter writes nothing in that case.
std::int32_t OObj::ScriptAlter(std::string& out, OObj* target, std::int32_t level) {
    ScriptDrop(out, level);
    return target ? target->ScriptCreate(out, level) : 0;
}

std::int32_t OObj::WriteScriptAlter(SchemaFile& file, OObj* target, std::int32_t level) {
    return WriteScript(file, [&](std::string& text) { return ScriptAlter(text, target, level); });
}

std::int32_t OObj::ScriptCreate(std::string&, std::int32_t) {
    return 0;
}

std::int32_t OObj::WriteScriptCreate(SchemaFile& file, std::int32_t level) {
    return WriteScript(file, [&](std::string& text) { return ScriptCreate(text, level); });
}

// With type text "Table", name "EMP", level 1 and no Unix flag this appends a tab, "Drop Table
// EMP", CR LF, then "/" and CR LF. IsDroppable is not consulted here.
std::int32_t OObj::ScriptDrop(std::string& out, std::int32_t level) {
    Indent(out, level);
    out += GetDropText();
    AddLineEnd(out);
    AddTerminator(out);
    return 1;
}

std::int32_t OObj::WriteScriptDrop(SchemaFile& file, std::int32_t level) {
    return WriteScript(file, [&](std::string& text) { return ScriptDrop(text, level); });
}

// The whole type word is compared, database bits included, so tables of two database types do not
// correspond. The order of the tests means CorrespondsSameType is reached from here only with a
// non-null object of the same type.
std::int32_t OObj::Corresponds(const OObj* other) {
    return other && type == other->type && CorrespondsSameType(other) ? 1 : 0;
}

std::int32_t OObj::CorrespondsSameType(const OObj*) {
    return 0;
}

std::int32_t OObj::IsSystemName(const std::string&) {
    return 0;
}

// `t` is a full type word: a bare object code matches only if this object's database bits are
// zero.
std::int32_t OObj::HasNameAndType(const std::string& n, std::int32_t t) {
    return n == name && t == type ? 1 : 0;
}

std::int32_t OObj::SameTypeAndName(const OObj* other) {
    return other && type == other->type && name == other->name ? 1 : 0;
}

// The base knows no equality, so an object is not even equal to itself. Until a subclass overrides
// this, Differs answers 1 and IsIn finds no match among such members.
std::int32_t OObj::IsEqual(const OObj*) {
    return 0;
}

std::int32_t OObj::Differs(const OObj* other) {
    return IsEqual(other) ? 0 : 1;
}

// Copies the whole type word, database bits included, and nothing else: name, type text, flags and
// dependency lists are left for overrides. A null source changes nothing.
OObj* OObj::CopyFrom(const OObj* other) {
    if (other)
        type = other->type;
    return this;
}

// Mode 0 lets everything pass, an odd mode passes marked objects and any other even mode passes
// unmarked ones. With mode 1 a marked object gives 1; with mode 2 it gives 0.
std::int32_t OObj::PassesMark(std::int32_t mode) {
    if (mode == 0)
        return 1;
    const bool marked = Marked != 0;
    return (mode % 2 != 0) == marked ? 1 : 0;
}

std::int32_t OObj::IsDroppable() {
    return 1;
}

std::string OObj::GetDropText() {
    return "Drop " + typeText + " " + name;
}

std::int32_t OObj::NeedsDependencyOrder() {
    return 0;
}

std::int32_t OObj::GetReferencedTable(std::string&, std::string&, std::int32_t&) {
    return 0;
}

std::int32_t OObj::HasPendingReference(const NameSet&, const ObjectList*) {
    return 0;
}

std::int32_t OObj::OrderGroup(ObjectList&, ObjectPos, ObjectList&, ObjectPos&) {
    return 0;
}

// For a table named EMP the line is "Prompt Table:EMP". The word comes from the type code, not
// from typeText, so SetTypeText does not affect it.
std::int32_t OObj::AddPrompt(std::string& out) {
    if (!(flags & FlagPrompt))
        return 0;
    out += "Prompt " + ObjectTypeName(type) + ":" + name;
    AddLineEnd(out);
    return 1;
}

void OObj::SetPrompt(std::int32_t on) {
    SetFlags(FlagPrompt, on);
}

void OObj::SetFlags(std::uint32_t bits, std::int32_t on) {
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
}

// This answer and KeepsDependents gate the archiving and the tree display of the lists. Deletion
// ignores them, so a filled list is freed either way.
std::int32_t OObj::KeepsDepends() {
    return 0;
}

std::int32_t OObj::KeepsDependents() {
    return 0;
}

std::int32_t OObj::AddDependencyItems(SchemaTreeSink& tree, TreeItem parent) {
    auto add = [&](const char* label, ObjectList& list) {
        if (list.empty())
            return;
        // The group item carries no object, so code that reads tree data must expect null there.
        TreeItem item = tree.AddChild(parent, label, 0, nullptr);
        for (OObj* member : list)
            if (member)
                member->AddToTree(tree, item);
    };
    if (KeepsDepends())
        add("Depends", depends);
    if (KeepsDependents())
        add("Dependents", dependents);
    return 1;
}

void OObj::ClearDependencies() {
    DeleteAllObjects(depends);
    DeleteAllObjects(dependents);
}

// Members are of their own exact classes, so the load accepts any class and checks the base.
void SerializeObjectList(platform::Archive& ar, ObjectList& list) {
    if (ar.IsStoring()) {
        // Null members are counted and written too, which keeps the count in step with the entries
        // that follow.
        ar.WriteCount(static_cast<std::uint32_t>(list.size()));
        for (OObj* member : list)
            ar.WriteObject(member);
        return;
    }
    std::uint32_t count = ar.ReadCount();
    // Loaded members are appended, so a list that already has members keeps them.
    for (std::uint32_t i = 0; i < count; ++i) {
        bool isNew = false;
        platform::Serializable* read = ar.ReadObject(nullptr, &isNew);
        auto* object = dynamic_cast<OObj*>(read);
        // The list will own what it holds. An object the archive has already handed out belongs to
        // someone else, and taking it again would lead to a double delete. A null entry is
        // accepted and kept as null.
        if (read && (!object || !isNew)) {
            // Only a newly made object is ours to free before throwing. Members added earlier stay
            // in the list and are freed with it by its owner.
            if (isNew)
                delete read;
            throw platform::ArchiveError("not an owned schema object");
        }
        list.push_back(object);
    }
}

void CloneObjects(ObjectList& into, const ObjectList& from, std::int32_t dbCode) {
    for (const OObj* member : from) {
        if (!member)
            continue;
        // The copy is made for the target database: 0x12000 with a table's code 2 asks the factory
        // for 0x12002.
        OObj* copy = NewSchemaObject(dbCode | ObjectCodeOf(member->type));
        if (!copy)
            continue;
        copy->CopyFrom(member);
        into.push_back(copy);
    }
}

void CloneDependencies(OObj& to, const OObj& from) {
    // Masking an unset type of -1 would give 0xFF000, which looks like a database code, so 0 is
    // used instead.
    const std::int32_t dbCode = to.type == -1 ? 0 : (to.type & 0xFF000);
    CloneObjects(to.depends, from.depends, dbCode);
    CloneObjects(to.dependents, from.dependents, dbCode);
}

std::int32_t AppendKindRow(SchemaListSink& list, OObj* object, const std::string& status,
                           const std::string& subType, const std::string& table) {
    const int row = list.AppendRow(object->name, object);
    // Column 0 already holds the name from AppendRow. Cells are found by header text, so the list
    // may order or omit the other columns freely.
    for (int column = 1; column < list.ColumnCount(); ++column) {
        const std::string header = list.HeaderText(column).substr(0, 99);
        if (platform::EqualsAsciiNoCase(header, "Status"))
            list.SetCell(row, column, status);
        else if (platform::EqualsAsciiNoCase(header, "Type"))
            list.SetCell(row, column, object->typeText);
        else if (platform::EqualsAsciiNoCase(header, "SubType"))
            list.SetCell(row, column, subType);
        else if (platform::EqualsAsciiNoCase(header, "Table"))
            list.SetCell(row, column, table);
    }
    return 1;
}

// No marker records which lists were stored. Writer and reader must give the same answers from
// KeepsDepends and KeepsDependents, or the reader takes the following bytes for a list.
void OObj::SerializeDependencies(platform::Archive& ar) {
    if (KeepsDepends())
        SerializeObjectList(ar, depends);
    if (KeepsDependents())
        SerializeObjectList(ar, dependents);
}

// The list member's IsEqual decides, with this object as its argument, so between different
// classes the member's rules apply.
std::int32_t OObj::IsIn(const ObjectList& list) {
    for (OObj* member : list)
        if (member && member->IsEqual(this))
            return 1;
    return 0;
}

std::int32_t OObj::GetCompileText(std::string&) {
    return 0;
}

const char* EnableWord(std::int32_t mode, bool enabled) {
    switch (mode) {
    case 1:
        return enabled ? "Enable" : "Disable";
    case 2:
        return "Enable";
    case 3:
        return "Disable";
    case 4:
        return enabled ? "Disable" : "Enable";
    default:
        return nullptr;
    }
}

// Mode 3 on a trigger T1 gives "Alter Trigger T1 Disable", without line end or terminator. When
// the state is unknown or the mode is not 1 to 4, the answer is 0 and `text` is left alone.
std::int32_t OObj::GetEnableText(std::int32_t mode, std::string& text) {
    std::int32_t enabled = 0;
    if (!GetEnabled(enabled))
        return 0;
    const char* word = EnableWord(mode, enabled != 0);
    if (!word)
        return 0;
    text = "Alter " + typeText + " " + name + " " + word;
    return 1;
}

std::int32_t OObj::GetEnabled(std::int32_t&) {
    return 0;
}

std::int32_t OObj::GetValidity(DDb*, std::string&, std::string&) {
    return 0;
}

std::int32_t ReadCatalogValidity(OOBJ& object, DDb* db, std::string& status,
                                 std::string& validity) {
    if (!db)
        return 0;
    auto rs = db->OpenCatalog(17, {object.GetNameWithoutOwner(), object.typeText}, 17);
    if (!rs || rs->IsEOF())
        return 0;
    // The value is read into a local so that a failed read leaves the caller's texts as they were.
    // Only the first row is looked at.
    std::string read;
    if (!rs->GetFieldValue(rs->ColumnIndex("Validity"), read))
        return 0;
    status = "NA";
    validity = read;
    return 1;
}

std::int32_t OObj::Reserved1(void*) {
    return 0;
}

void OObj::CollectReferencedTables(NameSet&) {}

std::int32_t OObj::IsTable() {
    return ObjectCodeOf(type) == CodeTable ? 1 : 0;
}

std::int32_t OObj::AppendTo(ObjectList& list) {
    list.push_back(this);
    return 1;
}

// Swaps the database bits and keeps the object code: 0x3002 with 0x12000 becomes 0x12002. An
// object code inside `t` is ignored.
void OObj::SetDbType(std::int32_t t) {
    type = (t & 0xFF000) | (type & 0xFFF);
}

std::int32_t OObj::MakeUniqueName(NameSet&) {
    return 0;
}

std::int32_t OObj::OrderKinds(ObjectList&) {
    return 0;
}

std::int32_t OObj::MarkKeyColumnsNotNull() {
    return 0;
}

// Replaces any type text set before, so a special word given through SetTypeText has to be set
// after this call.
void OObj::SetObjectType(std::int32_t t) {
    type = t;
    typeText = ObjectTypeName(t);
}

void OObj::AddSeparator(std::string& out, std::int32_t level) {
    Indent(out, level);
    out.append(59, '-');
    AddLineEnd(out);
}

// --- OOBJ -----------------------------------------------------------------------------------

std::int32_t OOBJ::Reserved2(void*, void*) {
    return 0;
}

std::int32_t OOBJ::Reserved3(void*, void*) {
    return 0;
}

std::int32_t OOBJ::LoadFromRow(DRset&) {
    return 0;
}

// Cuts at the first dot: "A.B" gives "B" and "A.B.C" gives "B.C". A name that starts with a dot,
// or has none, comes back whole.
std::string OOBJ::GetNameWithoutOwner() {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(dot + 1);
}

// Compares bits 16 to 19 only: 0x3000 is family 0 and 0x12000 is family 1, while 0x12000 and
// 0x13000 would count as one family.
std::int32_t OOBJ::SameDbFamily(const OObj* other) const {
    return other && ((type >> 16) & 0xF) == ((other->type >> 16) & 0xF) ? 1 : 0;
}

std::string OOBJ::StripCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

std::string OOBJ::NormalizeLineEnds(std::string_view text) {
    std::string out;
    // The extra sixteenth is only a guess at the CRs to be added; a text with more line breaks
    // still works and just reallocates.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not the output, so an existing CR LF is not doubled: "a\nb\r\n"
        // becomes "a\r\nb\r\n". Running it on its own result changes nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// --- list helpers ---------------------------------------------------------------------------

void DeleteAllObjects(ObjectList& list) {
    ObjectList doomed;
    doomed.swap(list); // a destructor that looks at the list sees it empty
    // Deleting a null member is harmless, but the same pointer held twice would be deleted twice,
    // so an owning list must not contain duplicates.
    for (OObj* member : doomed)
        delete member;
}

void SetFlagsOfAll(const ObjectList& list, std::uint32_t bits, std::int32_t on) {
    for (OObj* member : list)
        if (member)
            member->SetFlags(bits, on);
}

std::int32_t CopyByArchive(OObj* target, OObj* source) {
    if (!target || !source)
        return 0;
    platform::Archive store;
    {
        // The inner block ends the mark as soon as storing is done, before the loading archive
        // gets its own.
        RawTextScope raw(store);
        source->Serialize(store);
    }
    platform::Archive load(store.Buffer());
    try {
        RawTextScope raw(load);
        target->Serialize(load);
    } catch (const platform::ArchiveError&) {
        // The target may already have taken some fields when the load fails, so after a 0 its
        // content should not be relied on.
        return 0;
    }
    return 1;
}

// Every member must be non-null here, since each name is read without a test; the same holds for
// JoinNamesQuoted.
std::string JoinNames(const ObjectList& list) {
    std::string out;
    for (const OObj* member : list) {
        if (!out.empty())
            out += ',';
        out += member->name;
    }
    return out;
}

// The first character of `brackets` opens and the second closes, and a missing one is left out.
// With "[]" the names a and b]c give "[a],[b]]c]". A symmetric quote has to be passed twice, as
// one character would only open.
std::string JoinNamesQuoted(const ObjectList& list, std::string_view brackets) {
    const char open = brackets.size() > 0 ? brackets[0] : '\0';
    const char close = brackets.size() > 1 ? brackets[1] : '\0';
    std::string out;
    bool first = true;
    for (const OObj* member : list) {
        if (!first)
            out += ',';
        first = false;
        if (open)
            out += open;
        for (char c : member->name) {
            out += c;
            if (close && c == close)
                out += c; // a closing bracket inside stays part of the name
        }
        if (close)
            out += close;
    }
    return out;
}

OObj* FindByNameNoCase(const ObjectList& list, std::string_view name) {
    for (OObj* member : list)
        if (member && platform::EqualsAsciiNoCase(member->name, name))
            return member;
    return nullptr;
}

// The position comes back along with the object so that the caller can erase or replace the entry
// in the list.
OObj* FindByName(ObjectList& list, std::string_view name, ObjectPos& pos) {
    for (pos = list.begin(); pos != list.end(); ++pos)
        if (*pos && (*pos)->name == name)
            return *pos;
    return nullptr;
}

// Sizes are compared with hidden and null members included, although those are skipped in the
// search. Only one direction is searched, so the result means equal sets only while neither list
// repeats a member.
bool SameMembers(const ObjectList& mine, const ObjectList& theirs) {
    if (mine.size() != theirs.size())
        return false;
    for (OObj* member : mine)
        if (member && !(member->flags & FlagHidden) && !member->IsIn(theirs))
            return false;
    return true;
}

std::int32_t TextEquals(std::string_view a, std::string_view b) {
    return a == b ? 1 : 0;
}

// A member that exists on both sides but differs fails both IsIn tests, so it is dropped by the
// first loop and created anew by the second. All drops come first, which frees its name before the
// creation. The answer is 1 even when nothing was appended.
std::int32_t ScriptListChanges(const ObjectList& a, const ObjectList& b, std::string& out,
                               std::int32_t level) {
    for (OObj* member : a)
        if (member && !member->IsIn(b))
            member->ScriptDrop(out, level);
    for (OObj* member : b)
        if (member && !member->IsIn(a))
            member->ScriptCreate(out, level);
    return 1;
}

} // namespace sorbix
