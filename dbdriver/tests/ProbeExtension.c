/* A loadable SQLite extension for the tests: it adds qeb_probe(), which answers 42. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

static void Probe(sqlite3_context* context, int count, sqlite3_value** values) {
    (void)count;
    (void)values;
    sqlite3_result_int(context, 42);
}

int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_function(db, "qeb_probe", 0, SQLITE_UTF8, 0, Probe, 0, 0);
}
