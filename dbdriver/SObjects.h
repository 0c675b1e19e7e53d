#pragma once

// The catalog-reading views and small records: what the factory makes for views, sequences,
// synonyms, privileges and dependency records, read from the dialect's catalog rows.

#include "dbdriver/XRecords.h"
#include "dbdriver/XTexts.h"

namespace sorbix {

class SViewDef : public XViewDef {
    QEB_DECLARE_SERIAL(SViewDef)
public:
    std::int32_t LoadFromRow(DRset& rs) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t AppendTo(ObjectList& list) override;
    // Reads the view by its SQL Server object id (no caller in the system yet).
    std::int32_t LoadById(DDb& db, const std::string& viewName, std::int32_t id);
};

class SSeqDef : public XSeqDef {
    QEB_DECLARE_SERIAL(SSeqDef)
public:
    std::int32_t LoadFromRow(DRset& rs) override;
};

class SSynDef : public XSynDef {
    QEB_DECLARE_SERIAL(SSynDef)
public:
    std::int32_t LoadFromRow(DRset& rs) override;
};

class SPrivDef : public XPrivDef {
    QEB_DECLARE_SERIAL(SPrivDef)
public:
    std::int32_t LoadFromRow(DRset& rs) override;
};

class SDepDef : public XDepDef {
    QEB_DECLARE_SERIAL(SDepDef)
public:
    std::int32_t LoadFromRow(DRset& rs) override;
};

} // namespace sorbix
