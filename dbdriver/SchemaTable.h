#pragma once

// What the catalog table class gives the driver's state and copy services beyond the object
// base: its keys and checks, and the texts of the copy-table dialog.

#include <string>
#include <vector>

#include "dbdriver/OObj.h"

namespace sorbix {

class SchemaTableParts {
public:
    virtual ~SchemaTableParts() = default;
    // Index and key objects, then constraint objects; they stay owned by the table.
    virtual void AppendKeys(ObjectList& out) = 0;
    virtual void AppendChecks(ObjectList& out) = 0;
    // Column names in table order.
    virtual std::vector<std::string> ColumnNames() = 0;
    // The primary key's columns (empty: none) and each unique key's columns.
    virtual std::vector<std::string> PrimaryKeyColumns() = 0;
    virtual std::vector<std::vector<std::string>> UniqueKeys() = 0;
    struct Reference {
        std::vector<std::string> columns;
        std::string table;
        std::vector<std::string> tableColumns;
    };
    virtual std::vector<Reference> References() = 0;
};

// Question kinds of the catalog for an object code; -1 for none.
std::int32_t CatalogQueryKindOf(std::int32_t objectCode);

} // namespace sorbix
