#pragma once

// The catalog-reading keys, indexes and constraints: what the factory makes for indexes (and
// keys), their columns and check, default and foreign-key constraints of every database
// family, read from the dialect's catalog rows and scripted in its DDL.

#include <string>

#include "dbdriver/XKeys.h"

namespace sorbix {

class SIndDef : public XIndDef {
    QEB_DECLARE_SERIAL(SIndDef)
public:
    SIndDef();
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t ScriptInTable(std::string& out) override;
    std::string GetDropText() override;
    std::int32_t GetEnableText(std::int32_t mode, std::string& text) override;
    std::int32_t IsSystemName(const std::string& text) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t MakeUniqueName(NameSet& names) override;
    std::int32_t OrderKinds(ObjectList& list) override;
    std::int32_t LoadFromRow(DRset& rs) override;
    std::int32_t IsUnique() const override;
    std::int32_t GetValidity(DDb* db, std::string& status, std::string& validity) override;

    // The engine's own CREATE INDEX text where it gives one (SQLite, PostgreSQL); scripted as
    // it is. Read with the index, not archived.
    std::string definition;
};

class SIndColDef : public XIndColDef {
    QEB_DECLARE_SERIAL(SIndColDef)
public:
    SIndColDef();
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t LoadFromRow(DRset& rs) override;
};

// Constraint type letters in `kind`: C check, D default, R foreign key; the check or default
// text in `condition`.
class SConDef : public XConDef {
    QEB_DECLARE_SERIAL(SConDef)
public:
    SConDef();
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t ScriptInTable(std::string& out) override;
    std::int32_t IsSystemName(const std::string& text) override;
    std::int32_t GetReferencedTable(std::string& table, std::string& owner,
                                    std::int32_t& otherOwner) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t LoadFromRow(DRset& rs) override;
    std::int32_t GetNotNullColumn(std::string& column) override;
    std::int32_t GetValidity(DDb* db, std::string& status, std::string& validity) override;

private:
    char TypeLetter() const { return kind.empty() ? '\0' : kind[0]; }
};

} // namespace sorbix
