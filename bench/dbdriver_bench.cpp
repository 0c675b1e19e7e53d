// 20,000 rows of 30 columns (10 integers, 10 doubles, 10 texts) read whole: through the
// driver's procedures (ODBC underneath) and through SQLite's C interface directly.

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dbdriver/DriverExports.h"
#include "dbdriver/OledbDb.h"

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 30;

class BenchFile {
public:
    BenchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorbix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        path = (folder / "bench.db").string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string create = "create table T(";
        std::string insert = "insert into T values(";
        for (int c = 0; c < kColumns; ++c) {
            const char* type = c < 10 ? "integer" : c < 20 ? "double" : "varchar(40)";
            create += (c ? ", c" : "c") + std::to_string(c) + " " + type;
            insert += c ? ", ?" : "?";
        }
        create += ")";
        insert += ")";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (c < 10)
                    sqlite3_bind_int(stmt, c + 1, r * 31 + c);
                else if (c < 20)
                    sqlite3_bind_double(stmt, c + 1, r * 1.25 + c);
                else {
                    std::string text = "Symbol " + std::to_string(r) + "/" + std::to_string(c);
                    sqlite3_bind_text(stmt, c + 1, text.c_str(), -1, SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::string path;
};

BenchFile& File() {
    static BenchFile file;
    return file;
}

void ThroughProcedures(benchmark::State& state) {
    const std::string path = File().path;
    for (auto _ : state) {
        DriverHandle db = 0, rs = 0;
        NewDB(&db, 0x22000);
        Init(db, path, "", "");
        Open(db);
        std::string sql = "select * from T";
        OpenRS(db, &rs, sql, 1, 0);
        std::size_t bytes = 0;
        std::string value;
        for (; !IsEOF(rs); MoveNext(rs))
            for (int c = 0; c < kColumns; ++c) {
                GetFieldValueNS(rs, c, value);
                bytes += value.size();
            }
        benchmark::DoNotOptimize(bytes);
        Delete(rs);
        Delete(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Only the fetch into the driver's row cache, no value read.
void FetchOnly(benchmark::State& state) {
    const std::string path = File().path;
    for (auto _ : state) {
        DriverHandle db = 0, rs = 0;
        NewDB(&db, 0x22000);
        Init(db, path, "", "");
        Open(db);
        std::string sql = "select * from T";
        OpenRS(db, &rs, sql, 1, 0);
        benchmark::DoNotOptimize(GetRecordCount(rs));
        Delete(rs);
        Delete(db);
    }
}
BENCHMARK(FetchOnly)->Unit(benchmark::kMillisecond);

// The floor under the driver: the same read straight through the SQLite ODBC driver.
void ThroughOdbcAlone(benchmark::State& state) {
    const std::string connection = "DRIVER={" +
                                   sorbix::FindProviderDriver("Microsoft.Jet.OLEDB.4.0").driver +
                                   "};Database=" + File().path + ";";
    SQLHENV env = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    for (auto _ : state) {
        SQLHDBC dbc = nullptr;
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        std::string text = connection;
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
            state.SkipWithError("no SQLite ODBC driver");
            break;
        }
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("select * from T")),
                      SQL_NTS);
        std::size_t bytes = 0;
        char buffer[256];
        SQLLEN indicator = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt)))
            for (SQLUSMALLINT c = 1; c <= kColumns; ++c) {
                SQLGetData(stmt, c, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
                bytes += indicator > 0 ? static_cast<std::size_t>(indicator) : 0;
            }
        benchmark::DoNotOptimize(bytes);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ThroughOdbcAlone)->Unit(benchmark::kMillisecond);

void ThroughSqlite(benchmark::State& state) {
    const std::string path = File().path;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "select * from T", -1, &stmt, nullptr);
        std::size_t bytes = 0;
        std::string value;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < kColumns; ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                value.assign(text ? reinterpret_cast<const char*>(text) : "");
                bytes += value.size();
            }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(ThroughProcedures)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughSqlite)->Unit(benchmark::kMillisecond);
