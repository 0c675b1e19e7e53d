#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dbdriver/SchemaDialogs.h"
#include "dbdriver/SchemaTable.h"

namespace sorbix {

// A table as the catalog table class gives it: keyed by its first column, nothing else.
struct FactTable : OOBJ, SchemaTableParts {
    FactTable(std::string n, std::vector<std::string> cols) : columns(std::move(cols)) {
        SetObjectType(std::int32_t{DbAccess} | CodeTable);
        name = std::move(n);
    }
    void AppendKeys(ObjectList&) override {}
    void AppendChecks(ObjectList&) override {}
    std::vector<std::string> ColumnNames() override { return columns; }
    std::vector<std::string> PrimaryKeyColumns() override { return {columns.front()}; }
    std::vector<std::vector<std::string>> UniqueKeys() override { return {}; }
    std::vector<Reference> References() override { return {}; }
    std::vector<std::string> columns;
};

// A transfer from `source` to `dest` in the Access file at `server`; its select list is
// "before", so an answer that fills nothing shows.
inline XFer AccessTransfer(FactTable& source, FactTable& dest, const std::string& server) {
    XFer transfer;
    transfer.typeCode = DbAccess;
    transfer.server = server;
    transfer.source = &source;
    transfer.destination = &dest;
    transfer.selectList = "before";
    return transfer;
}

// A copy between two Access tables with the columns and references given; no keys, not
// started.
inline CopyTableDlg AccessCopy(const std::string& sourceColumns,
                               const std::string& sourceReferences, const std::string& destColumns,
                               const std::string& destReferences) {
    CopyTableDlg d;
    d.sourceColumns = sourceColumns;
    d.sourceReferences = sourceReferences;
    d.destColumns = destColumns;
    d.destReferences = destReferences;
    d.sourceType = d.destType = DbAccess;
    return d;
}

// A copy from the source "Id|Name|Market|Price" (keyed by Id, Code unique, Market referencing
// Markets) to a destination keyed by ID with the columns and references given.
inline CopyTableDlg CopyFromMarkets(const std::string& destColumns,
                                    const std::string& destReferences) {
    CopyTableDlg d = AccessCopy("Id|Name|Market|Price|", "Market|Markets (Id)/Code/Name/|",
                                destColumns, destReferences);
    d.sourceKeys = "Id|Primary|Code|Unique|";
    d.destKeys = "ID|Primary|";
    return d;
}

} // namespace sorbix
