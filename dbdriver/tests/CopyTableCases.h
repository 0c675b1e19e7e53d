#pragma once

#include <string>

#include "dbdriver/SchemaDialogs.h"

namespace sorbix {

// A copy between two Access tables from the source "Id|Name|Market|Price" (keyed by Id,
// Code unique, Market referencing Markets) to a destination keyed by ID with the columns
// and references given; not started.
inline CopyTableDlg CopyFromMarkets(const std::string& destColumns,
                                    const std::string& destReferences) {
    CopyTableDlg d;
    d.sourceKeys = "Id|Primary|Code|Unique|";
    d.sourceColumns = "Id|Name|Market|Price|";
    d.sourceReferences = "Market|Markets (Id)/Code/Name/|";
    d.destKeys = "ID|Primary|";
    d.destColumns = destColumns;
    d.destReferences = destReferences;
    d.sourceType = DbAccess;
    d.destType = DbAccess;
    return d;
}

} // namespace sorbix
