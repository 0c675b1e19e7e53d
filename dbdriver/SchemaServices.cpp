// The database object's schema services: the row archive of a table and the object factory.

#include <exception>

#include "dbdriver/OObj.h"
#include "dbdriver/ORec.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/XProv.h"

namespace sorbix {

OObj* NewSchemaObject(std::int32_t typeCode) {
    // The catalog-reading classes register here as they are built; no code is served yet.
    (void)typeCode;
    return nullptr;
}

std::string DDb::QuoteTableName(const std::string& table) {
    XProv* dialect = GetDialect();
    if (!dialect)
        return table;
    const std::int32_t code = dialect->TypeCode();
    const std::size_t dot = table.find('.');
    if (dot != std::string::npos && table.find('.', dot + 1) == std::string::npos) {
        std::string owner = table.substr(0, dot), name = table.substr(dot + 1);
        if (IsPlainIdentifier(owner) && IsPlainIdentifier(name)) {
            QuoteName(code, owner);
            QuoteName(code, name);
            return owner + "." + name;
        }
    }
    std::string quoted = table;
    QuoteName(code, quoted);
    return quoted;
}

std::int32_t DDb::WriteTable(platform::Archive& ar, const std::string& table) {
    auto rs = OpenRS("Select * from " + QuoteTableName(table), 1, 0);
    if (!rs) {
        if (!IsOpen())
            SetLastError("The database is not open", 0);
        return 0;
    }
    ORec rec;
    rec.tableName = table;
    // Rows go to a buffer first, so a failure part way leaves the caller's archive untouched.
    platform::Archive rows;
    try {
        rec.WriteRows(rows, *rs);
        rs->Close();
        ar.WriteRaw(rows.Buffer().data(), rows.Buffer().size());
    } catch (const std::exception& e) {
        SetLastError(e.what(), 0);
        return 0;
    }
    return 1;
}

} // namespace sorbix
