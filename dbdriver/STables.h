#pragma once

// The catalog-reading table and column: what the factory makes for tables and columns of every
// database family, read from the connection's catalog and scripted in the dialect's DDL.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dbdriver/SchemaTable.h"
#include "dbdriver/XTables.h"

namespace sorbix {

class DDb;
class OledbDb;
class XIndDef;

// The column flag of SQLite's AUTOINCREMENT key column.
constexpr std::int32_t ColumnAutoIncrementKey = 16;

class SColDef : public XColDef {
    QEB_DECLARE_SERIAL(SColDef)
public:
    SColDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t LoadFromRow(DRset& rs) override;

    std::string GetDataType() const override { return typeText; }
    std::string TypeName(std::int32_t code, std::int32_t size, std::int32_t scaleIn,
                         std::int32_t typeFlags) const override;
    std::string GetTableName() const override { return table; }
    void SetTableName(const std::string& text) override { table = text; }
    std::int32_t GetTypeInfo(std::int32_t& length, std::int32_t& scaleOut,
                             std::int32_t& typeFlags) const override;
    void SetType(std::int32_t code, std::int32_t size, std::int32_t scaleIn,
                 std::int32_t typeFlags) override;
    std::int32_t IsNullable() const override { return nulls == "Y"; }
    void SetNullable(std::int32_t on) override { nulls = on ? "Y" : "N"; }
    std::int32_t GetColumnId() const override { return ordinal; }
    void SetColumnId(std::int32_t id) override { ordinal = id; }
    std::int32_t GetDefaultLength() const override { return defLength; }
    void SetDefaultLength(std::int32_t n) override { defLength = n; }
    std::string GetDefault() const override { return defText; }
    void SetDefault(const std::string& text) override { defText = text; }

    std::string table, typeText;
    std::int32_t length = 0, prec = 0, numScale = 0;
    std::string nulls;
    std::int32_t ordinal = 0, defLength = 0;
    std::string defText;
    std::int32_t columnFlags = 0; // 1 fixed length, 4 identity, 8 long, ColumnAutoIncrementKey
};

class STabDef : public XTabDef, public SchemaTableParts {
    QEB_DECLARE_SERIAL(STabDef)
public:
    STabDef();
    ~STabDef() override;
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    void SetFlags(std::uint32_t bits, std::int32_t on) override;
    std::int32_t AppendTo(ObjectList& list) override;
    std::int32_t MarkKeyColumnsNotNull() override;
    std::int32_t LoadFromRow(DRset& rs) override;

    // Reads the table by its SQL Server object id (no caller in the system yet).
    std::int32_t LoadById(DDb& db, const std::string& tableName, std::int32_t id);
    XIndDef* GetPrimaryKey();
    std::int32_t GetUniqueKeys(ObjectList& list);
    std::int32_t GetReferences(ObjectList& list);

    // SchemaTableParts
    void AppendKeys(ObjectList& out) override;
    void AppendChecks(ObjectList& out) override;
    std::vector<std::string> ColumnNames() override;
    std::vector<std::string> PrimaryKeyColumns() override;
    std::vector<std::vector<std::string>> UniqueKeys() override;
    std::vector<Reference> References() override;

    ObjectList ownPrivileges; // owned; the inherited privilege list stays unused
    std::string ownComment;
    OledbDb* link = nullptr; // the database read from; not owned
};

// A record set of `sql` whose standard column names (the readers') read the query's own
// columns by the given pairs (standard, query column); null when it does not open.
std::unique_ptr<DRset>
OpenAliased(DDb& db, const std::string& sql,
            std::initializer_list<std::pair<const char*, const char*>> aliases);
// The columns of the object with that id from the system tables, under the readers' names;
// `tail` follows the query (an order).
std::unique_ptr<DRset> OpenSystemColumns(DDb& db, const std::string& id, const std::string& tail);

} // namespace sorbix
