/*
 * Declares the generic column and table that subclasses for particular databases can extend. A
 * table holds its parts as OObj pointers and works on them mostly through virtuals, so derived
 * columns, keys and privileges fit into the same lists. A column has virtual getters and setters
 * beside its public fields, and a copy between families goes through them and the type codes.
 * ScriptCreateAs lets a subclass create the table under another text or with another privilege
 * list while keeping the order of the script.
 */
#pragma once

// Tables and columns in the generic vocabulary; columns convert between database families
// through portable type codes (1 Varchar2, 2 Number, 8 Long, 12 Date, 23 Raw, 24 Long Raw,
// 96 Char, 104 Rowid, 106 Mslabel).

#include <map>
#include <string>
#include <vector>

#include "dbdriver/OObj.h"

namespace sorbix {

class XColDef : public OOBJ {
    QEB_DECLARE_SERIAL(XColDef)
public:
    XColDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    // A column writes no change on its own; the table's ScriptAlter collects changed columns into
    // one Modify block.
    std::int32_t ScriptAlter(std::string&, OObj*, std::int32_t) override { return 0; }
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;

    // A subclass that stores its values differently overrides these accessors. Code holding a
    // column of unknown family should use them and not the fields below, which may then be unset.
    virtual std::string GetDataType() const { return dataType; }
    virtual std::string TypeName(std::int32_t code, std::int32_t length, std::int32_t scale,
                                 std::int32_t typeFlags) const;
    virtual std::string GetTableName() const { return tableName; }
    virtual void SetTableName(const std::string& text) { tableName = text; }
    virtual std::int32_t GetTypeInfo(std::int32_t& length, std::int32_t& scaleOut,
                                     std::int32_t& typeFlags) const;
    virtual void SetType(std::int32_t code, std::int32_t length, std::int32_t scaleIn,
                         std::int32_t typeFlags);
    // Only the exact text Y counts as nullable, so an empty value reads as not nullable.
    virtual std::int32_t IsNullable() const { return nullable == "Y"; }
    virtual void SetNullable(std::int32_t on) { nullable = on ? "Y" : "N"; }
    virtual std::int32_t GetColumnId() const { return columnId; }
    virtual void SetColumnId(std::int32_t id) { columnId = id; }
    virtual std::int32_t GetDefaultLength() const { return defaultLength; }
    virtual void SetDefaultLength(std::int32_t n) { defaultLength = n; }
    virtual std::string GetDefault() const { return defaultText; }
    virtual void SetDefault(const std::string& text) { defaultText = text; }

    std::string tableName, dataType;
    // dataLength is the size of the character and raw types, precision and scale that of Number;
    // SetType fills only those its code uses.
    std::int32_t dataLength = 0, precision = 0, scale = 0;
    std::string nullable;
    std::int32_t columnId = 0, defaultLength = 0;
    std::string defaultText;
};

// The portable code of a generic type name: whole names first, then the first letter.
std::int32_t PortableTypeCode(const std::string& typeName);

class XTabDef : public OOBJ {
public: // no class of its own: only subclasses are created from archives
    XTabDef() = default;
    ~XTabDef() override;
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t ScriptAlter(std::string& out, OObj* target, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    std::int32_t CorrespondsSameType(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    void SetFlags(std::uint32_t bits, std::int32_t on) override;
    std::int32_t KeepsDepends() override { return 0; }
    std::int32_t KeepsDependents() override { return 1; }
    // Tables ask to be put in order; OrderGroup, HasPendingReference and CollectReferencedTables
    // supply what the ordering needs.
    std::int32_t NeedsDependencyOrder() override { return 1; }
    std::int32_t IsDroppable() override { return 1; }
    std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) override;
    std::int32_t HasPendingReference(const NameSet& emitted, const ObjectList* pending) override;
    void CollectReferencedTables(NameSet& names) override;

    virtual std::int32_t SetProperties(const std::string& text);
    virtual std::int32_t SetPropertyLine(const std::string& line);
    // Runs once, after SetProperties has applied its lines, and gives that call its result. A
    // subclass overrides it to act on the edited comment.
    virtual std::int32_t PropertiesChanged() { return 0; }
    virtual ObjectList& GetColumns() { return columns; }
    virtual ObjectList& GetIndexes() { return indexes; }
    virtual std::int32_t GetForeignKeys(ObjectList& list);
    virtual std::int32_t GetChecks(std::map<std::string, std::string>& checks);

    void MarkImpliedChecks();
    std::int32_t MarkNotNullColumn(const std::string& column);

    // An entry may be null, so loops over these lists test each pointer.
    ObjectList indexes, constraints, columns, privileges; // owned
    // Hands out the list itself, not a copy, so a caller's changes are changes to this table.
    ObjectList* OwnConstraints() override { return &constraints; }
    // Also the store for properties: key=value lines, each ended by CR LF, which SetPropertyLine
    // edits in place.
    std::string comment;

protected:
    // The create script under `tableText`, then the scripts of the indexes, constraints and
    // the given privilege list; `keyWithColumn`, a key its column declares, is left out.
    std::int32_t ScriptCreateAs(std::string& out, std::int32_t level, const std::string& tableText,
                                ObjectList& privilegeList, const OObj* keyWithColumn = nullptr);

private:
    void ColumnBlock(std::string& out, const char* verb, const std::vector<OObj*>& list,
                     std::int32_t level);
};

} // namespace sorbix
