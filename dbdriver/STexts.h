#pragma once

// The catalog-reading triggers and stored texts: what the factory makes for triggers,
// functions, procedures, packages and package bodies, read from the dialect's catalog rows
// (a text may span several rows) and scripted as the dialect's properties ask.

#include <string>

#include "dbdriver/XTexts.h"

namespace sorbix {

class STrigDef : public XTrigDef {
    QEB_DECLARE_SERIAL(STrigDef)
public:
    STrigDef();
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t LoadFromRow(DRset& rs) override;
    std::int32_t GetValidity(DDb* db, std::string& status, std::string& validity) override;
    // Reads the trigger by its SQL Server object id (no caller in the system yet).
    std::int32_t LoadById(DDb& db, const std::string& triggerName, std::int32_t id);
};

class STextDef : public XTextDef {
    QEB_DECLARE_SERIAL(STextDef)
public:
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t LoadFromRow(DRset& rs) override;
    // Reads the text by its SQL Server object id (no caller in the system yet).
    std::int32_t LoadById(DDb& db, const std::string& textName, std::int32_t id);
    // The object-type letters of the kind in SQL Server's catalog, as an SQL in-list.
    virtual std::string GetCatalogTypes() const = 0;
};

class SFuncDef final : public STextDef {
    QEB_DECLARE_SERIAL(SFuncDef)
public:
    SFuncDef();
    std::string GetCatalogTypes() const override { return "'FN', 'TF'"; }
};

class SProcDef final : public STextDef {
    QEB_DECLARE_SERIAL(SProcDef)
public:
    SProcDef();
    std::string GetCatalogTypes() const override { return "'P'"; }
};

class SPkgDef final : public STextDef {
    QEB_DECLARE_SERIAL(SPkgDef)
public:
    SPkgDef();
    std::string GetCatalogTypes() const override { return "'Pkg'"; }
};

class SPkgbDef final : public STextDef {
    QEB_DECLARE_SERIAL(SPkgbDef)
public:
    SPkgbDef();
    std::string GetCatalogTypes() const override { return "'Pkgb'"; }
    std::int32_t KeepsDependents() override { return 0; }
};

} // namespace sorbix
