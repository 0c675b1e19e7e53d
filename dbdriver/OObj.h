#pragma once

#include <initializer_list>

// The schema object model's base: every table, column, key, view, trigger, stored text and
// privilege the driver describes is an OOBJ. Objects leave the library as plain OObj pointers
// (NewObj, Fetch, MakeState), so the virtual operations below keep their order; callers delete
// them through the virtual destructor (the module stays mapped after dlclose).
//
// Type word: bits 0-11 the object code, bits 12-19 the database type code (0x3000 Oracle,
// 0x12000 SQL Server, 0x22000 Access, 0x32000 generic), bits 16-19 alone the family; -1 "not
// set". Texts are UTF-8. Scripts are composed by appending to a text so that a container can
// nest its children's output: a line is `level` tabs, the content and "\r\n" ("\n" with flag 8);
// a statement ends with the terminator line "/".

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "dbdriver/DriverProcs.h"
#include "platform/core/Archive.h"

namespace sorbix {

class DDb;
class DRset;

using NameSet = std::set<std::string>; // exact object names; only the keys matter
using ObjectPos = ObjectList::iterator;

// Object codes (low 12 bits of the type word).
enum ObjectCode : std::int32_t {
    CodeSequence = 0,
    CodeSynonym = 1,
    CodeTable = 2,
    CodeIndex = 3,
    CodeView = 4,
    CodeFunction = 5,
    CodeProcedure = 6,
    CodePackage = 7,
    CodePackageBody = 8,
    CodeTrigger = 9,
    CodePrivilege = 10,
    CodePrivilegeMade = 11,
    CodePrivilegeReceived = 12,
    CodePrivilegeGranted = 13,
    CodeUser = 14,
    CodeGroup = 15,
    CodeIndexColumn = 256,
    CodeColumn = 257,
    CodeCheck = 258,
    CodeDependency = 259,
    CodeRelation = 260,
    CodeRelationColumn = 261,
};

// Object flag bits.
enum ObjectFlag : std::uint32_t {
    FlagNotNull = 1, // a column's " Not Null" is written
    FlagHidden = 2,  // skipped when containers compare lists; hidden constraints script nothing
    FlagPrompt = 4,  // creation scripts start with a prompt line
    FlagUnixLines = 8,
};

// Where AddToTree writes: a last child under `parent` with its text, image 0 and data.
// The window layer adapts its tree control to it.
using TreeItem = std::uintptr_t;
class SchemaTreeSink {
public:
    virtual ~SchemaTreeSink() = default;
    virtual TreeItem AddChild(TreeItem parent, const std::string& text, int image, OObj* data) = 0;
};

// Where AddToList writes: a report list with header texts.
class SchemaListSink {
public:
    virtual ~SchemaListSink() = default;
    virtual int ColumnCount() const = 0;
    virtual std::string HeaderText(int column) const = 0;
    // Appends a row whose first cell is `text`; answers its index.
    virtual int AppendRow(const std::string& text, OObj* data) = 0;
    virtual void SetCell(int row, int column, const std::string& text) = 0;
};

// The file the Write… variants write to: the characters, no terminating zero.
class SchemaFile {
public:
    virtual ~SchemaFile() = default;
    virtual void Write(const void* data, std::size_t size) = 0;
};

// Schema object base. Owns the members of both dependency lists (and subclasses their own
// child lists); the destructor deletes them.
class OObj : public platform::Serializable {
    QEB_DECLARE_SERIAL(OObj)
public:
    OObj() = default;
    OObj(const OObj&) = delete;
    OObj& operator=(const OObj&) = delete;
    ~OObj() override;
    void Serialize(platform::Archive& ar) override; // writes nothing
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    virtual std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent);
    virtual std::int32_t GetDescription(std::string& text);
    virtual std::int32_t AddToList(SchemaListSink& list);
    virtual std::int32_t Describe(std::string& out, std::int32_t level);
    // The description indented to `level`, without a line end.
    void AppendDescription(std::string& out, std::int32_t level);
    // `text` indented to `level`, with a line end.
    void AddLine(std::string& out, std::int32_t level, const std::string& text);
    virtual std::int32_t WriteDescribe(SchemaFile& file, std::int32_t level);
    virtual std::int32_t Indent(std::string& out, std::int32_t count);
    virtual std::int32_t WriteIndent(SchemaFile& file, std::int32_t count);
    virtual std::int32_t WriteLineEnd(SchemaFile& file);
    virtual std::int32_t AddLineEnd(std::string& out);
    virtual std::int32_t AddTerminator(std::string& out);
    virtual std::int32_t WriteTerminator(SchemaFile& file);
    virtual std::string GetItemText(const std::string& item);
    virtual void SetTypeText(const std::string& text);
    virtual std::string ToUnixLineEnds(const std::string& text);
    virtual std::int32_t ScriptAlter(std::string& out, OObj* target, std::int32_t level);
    virtual std::int32_t WriteScriptAlter(SchemaFile& file, OObj* target, std::int32_t level);
    virtual std::int32_t ScriptCreate(std::string& out, std::int32_t level);
    // The member's clause inside its table's Create Table, for dialects that write keys and
    // checks there; 0 (nothing written) when the member is scripted apart.
    virtual std::int32_t ScriptInTable(std::string&) { return 0; }
    virtual std::int32_t WriteScriptCreate(SchemaFile& file, std::int32_t level);
    virtual std::int32_t ScriptDrop(std::string& out, std::int32_t level);
    virtual std::int32_t WriteScriptDrop(SchemaFile& file, std::int32_t level);
    virtual std::int32_t Corresponds(const OObj* other);
    virtual std::int32_t CorrespondsSameType(const OObj* other);
    virtual std::int32_t IsSystemName(const std::string& name);
    virtual std::int32_t HasNameAndType(const std::string& name, std::int32_t type);
    virtual std::int32_t SameTypeAndName(const OObj* other);
    virtual std::int32_t IsEqual(const OObj* other);
    virtual std::int32_t Differs(const OObj* other);
    virtual OObj* CopyFrom(const OObj* other);
    virtual std::int32_t PassesMark(std::int32_t mode);
    virtual std::int32_t IsDroppable();
    virtual std::string GetDropText();
    virtual std::int32_t NeedsDependencyOrder();
    virtual std::int32_t GetReferencedTable(std::string& table, std::string& owner,
                                            std::int32_t& otherOwner);
    virtual std::int32_t HasPendingReference(const NameSet& emitted, const ObjectList* pending);
    // A table's keys and checks; null for other objects.
    virtual ObjectList* OwnConstraints() { return nullptr; }
    // Orders the run of `input` from `pos` that shares this object's type word into `output`;
    // `next` is the first member after the run (input.end() at the end).
    virtual std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                                    ObjectPos& next);
    virtual std::int32_t AddPrompt(std::string& out);
    virtual void SetPrompt(std::int32_t on);
    // Containers pass the call to their children first.
    virtual void SetFlags(std::uint32_t bits, std::int32_t on);
    virtual std::int32_t KeepsDepends();
    virtual std::int32_t KeepsDependents();
    virtual std::int32_t AddDependencyItems(SchemaTreeSink& tree, TreeItem parent);
    virtual void ClearDependencies();
    virtual void SerializeDependencies(platform::Archive& ar);
    virtual std::int32_t IsIn(const ObjectList& list);
    virtual std::int32_t GetCompileText(std::string& text);
    virtual std::int32_t GetEnableText(std::int32_t mode, std::string& text);
    virtual std::int32_t GetEnabled(std::int32_t& enabled);
    virtual std::int32_t GetValidity(DDb* db, std::string& status, std::string& validity);
    virtual std::int32_t Reserved1(void* any);
    virtual void CollectReferencedTables(NameSet& names);
    virtual std::int32_t IsTable();
    virtual std::int32_t AppendTo(ObjectList& list);
    virtual void SetDbType(std::int32_t type);
    virtual std::int32_t MakeUniqueName(NameSet& names);
    virtual std::int32_t OrderKinds(ObjectList& list);
    virtual std::int32_t MarkKeyColumnsNotNull();

    // The type word and the type text together (the privilege codes share one class).
    void SetObjectType(std::int32_t type);
    // The line that ends a container's multi-line description: 59 '-'.
    void AddSeparator(std::string& out, std::int32_t level);

    std::int32_t Marked = 0;
    std::string typeText;  // the word of DDL statements for this kind
    ObjectList depends;    // owned
    ObjectList dependents; // owned
    std::int32_t type = -1;
    std::string name;
    std::uint32_t flags = 0;
    std::int32_t Level = -1; // set by the script ordering; -1 before it
    // Set by the script ordering on a key naming a table the script makes later: its own table
    // leaves it out, and the table it names scripts it after itself (scriptAfter, not owned).
    bool scriptedLater = false;
    ObjectList scriptAfter;
};

class OOBJ : public OObj {
    QEB_DECLARE_SERIAL(OOBJ)
public:
    virtual std::int32_t Reserved2(void* a, void* b);
    virtual std::int32_t Reserved3(void* a, void* b);
    // Reads the record set's current row; non-zero when the caller must advance the set (an
    // object spanning several rows advances it itself and answers 0).
    virtual std::int32_t LoadFromRow(DRset& rs);
    virtual std::string GetNameWithoutOwner();

    std::int32_t GetDbCode() const { return type & 0xFF000; }
    std::int32_t SameDbFamily(const OObj* other) const;
    static std::string StripCarriageReturns(std::string_view text);
    // Every LF not after a CR becomes CR LF.
    static std::string NormalizeLineEnds(std::string_view text);
};

// Asks the dialect's validity question for the object (its name without the owner and its
// type text); status "NA" and the engine's validity word on a row, else 0 and both untouched.
std::int32_t ReadCatalogValidity(OOBJ& object, DDb* db, std::string& status, std::string& validity);

std::string ObjectTypeName(std::int32_t type);
inline std::int32_t ObjectCodeOf(std::int32_t type) {
    return type & 0xFFF;
}
inline std::int32_t ObjectCodeOf(const OObj& object) {
    return object.type & 0xFFF;
}

// Deletes every non-null member and empties the list.
void DeleteAllObjects(ObjectList& list);
// Sets or clears the flag bits on every non-null member.
void SetFlagsOfAll(const ObjectList& list, std::uint32_t bits, std::int32_t on);
// Stores `source` and loads `target` from the bytes; texts travel as UTF-8, so nothing is lost.
// The target must read what the source writes. Answers 1; 0 when the load failed.
std::int32_t CopyByArchive(OObj* target, OObj* source);
// The statement's word for an enable mode: 1 as it stands, 2 enable, 3 disable, 4 the other
// way; nullptr for any other mode.
const char* EnableWord(std::int32_t mode, bool enabled);
std::string JoinNames(const ObjectList& list);
std::string JoinNamesQuoted(const ObjectList& list, std::string_view brackets);
OObj* FindByNameNoCase(const ObjectList& list, std::string_view name);
// `pos` is list.end() when nothing matches.
OObj* FindByName(ObjectList& list, std::string_view name, ObjectPos& pos);
std::int32_t TextEquals(std::string_view a, std::string_view b);
// The same count, and each shown member of `mine` among `theirs`.
bool SameMembers(const ObjectList& mine, const ObjectList& theirs);
// Drops of A's members not in B, then creations of B's members not in A.
std::int32_t ScriptListChanges(const ObjectList& a, const ObjectList& b, std::string& out,
                               std::int32_t level);

// Texts of schema objects' own archives: the codec's form, or UTF-8 bytes inside CopyByArchive.
void WriteSchemaText(platform::Archive& ar, std::string_view text);
std::string ReadSchemaText(platform::Archive& ar);
// Writes or reads the given texts in order, as the archive's direction says.
void SerializeSchemaTexts(platform::Archive& ar, std::initializer_list<std::string*> fields);
void SerializeSchemaText(platform::Archive& ar, std::string& field);
void SerializeSchemaLong(platform::Archive& ar, std::int32_t& value);

// The class library's object-list archive: a count, then each member with its class tag.
void SerializeObjectList(platform::Archive& ar, ObjectList& list);
// Appends to `into` a copy of each member of `from`, made by the factory with `dbCode` or-ed
// with the member's object code; members whose code the factory does not serve are skipped.
void CloneObjects(ObjectList& into, const ObjectList& from, std::int32_t dbCode);
// Both dependency lists of `from` cloned into `to`'s.
void CloneDependencies(OObj& to, const OObj& from);
// A list row for keys, constraints and triggers: the name, then by header text (any case)
// "Status", "Type", "SubType" and "Table"; other cells stay empty.
std::int32_t AppendKindRow(SchemaListSink& list, OObj* object, const std::string& status,
                           const std::string& subType, const std::string& table);

} // namespace sorbix
