#include "dbdriver/SqliteGuard.h"

#include <sqlite3.h>

#include <mutex>

namespace sorbix {

namespace {

void Refuse(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_error(context, "loading extensions is not allowed", -1);
}

// Runs inside sqlite3_open for each new connection. The driver may switch loading on again
// after opening, so the SQL function itself is replaced too: a connection's own function
// comes before the built-in one.
int GuardConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    for (int arguments : {1, 2})
        if (sqlite3_create_function(db, "load_extension", arguments, SQLITE_UTF8, nullptr, &Refuse,
                                    nullptr, nullptr) != SQLITE_OK)
            return SQLITE_ERROR; // the open fails rather than leave loading reachable
    return SQLITE_OK;
}

} // namespace

void GuardSqliteExtensions() {
    static std::once_flag once;
    std::call_once(once,
                   [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&GuardConnection)); });
}

} // namespace sorbix
