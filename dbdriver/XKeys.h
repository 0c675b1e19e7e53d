#pragma once

// A table's rules: keys and indexes with their columns, and check, foreign-key and view-check
// constraints. Kinds are one letter: P primary, U unique, X unique index, I index; C check,
// R foreign key, V view check.

#include <string>

#include "dbdriver/OObj.h"

namespace sorbix {

class XIndDef : public OOBJ {
    QEB_DECLARE_SERIAL(XIndDef)
public:
    XIndDef();
    ~XIndDef() override;
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t AddToList(SchemaListSink& list) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::string GetDropText() override;
    std::int32_t GetEnabled(std::int32_t& enabled) override;
    std::int32_t GetEnableText(std::int32_t mode, std::string& text) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    void SetFlags(std::uint32_t bits, std::int32_t on) override;

    virtual std::string GetTableName() const { return tableName; }
    virtual void SetTableName(const std::string& text);
    virtual std::int32_t IsPrimaryKey() const { return !kind.empty() && kind[0] == 'P'; }
    virtual void SetPrimaryKey(std::int32_t on) { kind = on ? "Primary Key" : " "; }
    virtual std::int32_t IsUnique() const { return !kind.empty() && kind[0] == 'U'; }
    virtual void SetUnique(std::int32_t on) { kind = on ? "Unique" : " "; }
    virtual const ObjectList& GetColumns() const { return columns; }

    std::string tableName;
    std::string kind = " ";
    ObjectList columns; // XIndColDef, owned
    std::string status;
    std::int32_t showName = 1;

protected:
    char KindLetter() const { return kind.empty() ? '\0' : kind[0]; }
    // The drop statement of this kind, with the name and table as the dialect writes them.
    std::string DropTextAs(const std::string& own, const std::string& table) const;
    // `text` as the key's line, its columns below it.
    std::int32_t DescribeAs(const std::string& text, std::string& out, std::int32_t level);
    // The same kind, table and state, and each shown column among the other's.
    bool SameKeyAs(const XIndDef& o) const;
};

class XIndColDef : public OOBJ {
    QEB_DECLARE_SERIAL(XIndColDef)
public:
    XIndColDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;

    std::string indexName, tableName;
    std::int32_t position = 0, length = 0;

protected:
    void CopyPlaceFrom(const XIndColDef& o);
};

class XConDef : public OOBJ {
    QEB_DECLARE_SERIAL(XConDef)
public:
    XConDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t AddToList(SchemaListSink& list) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::string GetDropText() override;
    std::int32_t GetEnabled(std::int32_t& enabled) override;
    std::int32_t GetEnableText(std::int32_t mode, std::string& text) override;
    std::int32_t GetReferencedTable(std::string& table, std::string& owner,
                                    std::int32_t& otherOwner) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    virtual std::int32_t GetNotNullColumn(std::string& column);

    std::string tableName, refTable, columnText, refColumnText, kind, owner, condition, refName,
        refOwner, deleteRule, status;

protected:
    // The constraint's line, its name hidden when the system gave it, and its description.
    std::int32_t DescribeWith(bool systemName, std::string& out, std::int32_t level);
    // All but the name and owner alike, a reference to a system name taken as any.
    bool SameDefinitionAs(const XConDef& o);
    void CopyAllFrom(const XConDef& o);
    // From another engine: the columns' blanks made underscores, enabled.
    void CopyPortableFrom(const XConDef& o);
};

// The enable statement shared by keys and constraints.
std::int32_t ConstraintEnableText(OObj& object, const std::string& table,
                                  const std::string& constraint, std::int32_t mode,
                                  std::string& text);

} // namespace sorbix
