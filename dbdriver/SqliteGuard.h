#pragma once

namespace sorbix {

// Every SQLite connection the process opens from now on, the local database's through its
// ODBC driver among them, refuses to load extensions: the SQL function load_extension fails,
// in a typed statement as in a view or trigger of the file. The SQLite driver leaves loading
// switched on, so without this a SELECT could run any shared library as the program.
// Idempotent and thread-safe.
void GuardSqliteExtensions();

} // namespace sorbix
