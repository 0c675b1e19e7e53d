// MemTable::Load of 20,000 rows of 30 fields (a text key, 9 more texts, 10 integers, 10
// doubles) from a SQLite file, through the real driver loaded by file name.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "recordsets/database/DllMan.h"
#include "recordsets/database/MemTable.h"
#include "recordsets/database/XDb.h"

namespace {

// Times the loading of a whole SQLite table into a MemTable. BenchFile first writes a database of
// known content into a temporary folder; then the driver is loaded, the file is opened through it,
// and each iteration fills a new table from the same select. Failure to load the driver or open
// the file, or a wrong row count, skips the benchmark with an error, so no figure is reported for
// a partial load.
constexpr int kRows = 20000;
constexpr int kFields = 30;
constexpr int kAccess = 0x22000;

// Owns the folder and the database in it: the constructor leaves a finished, closed file at path,
// and the destructor removes both.
class BenchFile {
public:
    BenchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelmora-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so pattern holds the real folder from here
        // on.
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        path = (folder_ / "bench.db").string();
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            std::abort();
        std::string create = "create table T(";
        std::string insert = "insert into T values(";
        // Both statements grow together, one column and one '?' per field: "F0 varchar(40), F1
        // varchar(40), ..." beside "?, ?, ...". Fields 0..9 are texts, 10..19 integers and 20..29
        // doubles, and the binding below has to follow the same split.
        for (int c = 0; c < kFields; ++c) {
            const char* type = c < 10 ? "varchar(40)" : c < 20 ? "integer" : "double";
            create += (c ? ", F" : "F") + std::to_string(c) + " " + type;
            insert += c ? ", ?" : "?";
        }
        create += ", primary key(F0))";
        insert += ")";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        // One transaction holds all the inserts; otherwise SQLite would commit each row on its
        // own, which is far slower.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kFields; ++c) {
                if (c == 0) {
                    // Keys run from SYM100000 to SYM119999, distinct as the primary key requires
                    // and equal in length.
                    std::string key = "SYM" + std::to_string(100000 + r);
                    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because key is
                    // gone before sqlite3_step runs. Parameters count from 1, hence c + 1 in the
                    // other branches.
                    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                } else if (c < 10) {
                    std::string text = "Name " + std::to_string(r) + " col " + std::to_string(c);
                    sqlite3_bind_text(st, c + 1, text.c_str(), -1, SQLITE_TRANSIENT);
                } else if (c < 20) {
                    sqlite3_bind_int(st, c + 1, r * 7 + c);
                } else {
                    sqlite3_bind_double(st, c + 1, r * 0.25 + c);
                }
            }
            sqlite3_step(st);
            // A stepped statement has to be reset before new values can be bound for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~BenchFile() {
        // The error_code overload reports failure without throwing, as a destructor needs.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path;

private:
    std::filesystem::path folder_;
};

void MemTableLoad(benchmark::State& state) {
    // file, man and db are destroyed in reverse order: the database object goes first, then the
    // driver's manager, and the folder is removed last.
    BenchFile file;
    kelmora::DllMan man;
    std::string error;
    if (!man.LoadDll("Sorbix.dll", error)) {
        state.SkipWithError(("driver not loaded: " + error).c_str());
        return;
    }
    std::unique_ptr<kelmora::XDb> db = man.GetDB(file.path, "", "", kAccess);
    if (!db) {
        state.SkipWithError("database not opened");
        return;
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        // A new table per iteration, so each load starts empty; its destruction is part of the
        // measured time.
        kelmora::MemTable table;
        table.keyColumn = "F0";
        int n = table.Load(db.get(), "select * from T");
        if (n != kRows) {
            state.SkipWithError("wrong row count");
            return;
        }
        rows += n;
        benchmark::DoNotOptimize(table.Set().GetCount());
    }
    state.SetItemsProcessed(rows);
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(MemTableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
