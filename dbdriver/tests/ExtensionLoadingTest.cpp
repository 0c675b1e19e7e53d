// No statement the local database runs, typed or kept in the file, can load a SQLite
// extension: a real one is offered and must never answer.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"

namespace {

const std::string kProbe = QEB_PROBE_EXTENSION;

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The probe is a working extension: SQLite's own interface, with loading switched on, loads it.
TEST(ExtensionLoading, TheProbeLoadsWhereLoadingIsAllowed) {
    TestDatabase file;
    file.CreateOrders();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.Path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_enable_load_extension(db, 1), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_load_extension(db, kProbe.c_str(), nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select qeb_probe()", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 42);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(ExtensionLoading, NoStatementOfTheLocalDatabaseLoadsOne) {
    TestDatabase file;
    file.CreateOrders();
    // A file from elsewhere may hide the call in a view or a trigger.
    file.Exec("create view Loader as select load_extension(" + Quoted(kProbe) +
              ") as x;"
              "create table Log (x); create trigger Loads after insert on Log begin "
              "select load_extension(" +
              Quoted(kProbe) + "); end;");
    // Each statement on a connection of its own: a loaded extension stays with its connection.
    struct Connection {
        explicit Connection(const std::string& path) {
            EXPECT_EQ(NewDB(&db, 0x22000), 1);
            EXPECT_EQ(Init(db, path, "", ""), 1);
            EXPECT_EQ(Open(db), 1);
        }
        ~Connection() { Delete(db); }
        // 1 when the statement ran and its first row could be read.
        int Runs(const std::string& sql) {
            DriverHandle rs = 0;
            std::string text = sql;
            int read = 0;
            if (OpenRS(db, &rs, text, 1, 0) == 1) {
                std::string value;
                read = IsEOF(rs) ? 0 : GetFieldValueNS(rs, 0, value);
                Delete(rs);
            }
            return read;
        }
        DriverHandle db = 0;
    };
    ASSERT_EQ(Connection(file.Path()).Runs("select Name from Orders"), 1); // reading works
    const std::string path = Quoted(kProbe);
    const std::string statements[] = {
        "select load_extension(" + path + ")",
        "select LOAD_EXTENSION(" + path + ", 'sqlite3_extension_init')",
        "select \"load_extension\"(" + path + ")",
        "select [load_extension](" + path + ")",
        "select x from Loader",
    };
    for (const std::string& sql : statements) {
        Connection typed(file.Path());
        typed.Runs(sql);
        EXPECT_EQ(typed.Runs("select qeb_probe()"), 0) << "loaded by: " << sql;
        Connection executed(file.Path());
        Execute(executed.db, sql);
        EXPECT_EQ(executed.Runs("select qeb_probe()"), 0) << "loaded by executing: " << sql;
    }
    Connection triggered(file.Path());
    Execute(triggered.db, "insert into Log values (1)");
    EXPECT_EQ(triggered.Runs("select qeb_probe()"), 0) << "loaded by the trigger";
}

} // namespace
