// 20,000 rows of 30 columns (10 integers, 10 doubles, 10 texts) read whole: through the
// driver's procedures (ODBC underneath) and through SQLite's C interface directly.

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbdriver/DriverExports.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/ScriptOrder.h"
#include "platform/core/Archive.h"

namespace {

// A database file in a folder of its own, removed with it.
class TempDbFile {
public:
    // Makes the folder and works out the path, but creates no database; a derived type fills the
    // file once this constructor has run.
    explicit TempDbFile(const char* name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorbix-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer itself, so the string must be
        // writable, and it holds the real folder name afterwards.
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        path = (folder / name).string();
    }
    ~TempDbFile() {
        // The overload with an error code reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The destructor removes the folder, so a copy would delete the files under the other object.
    TempDbFile(const TempDbFile&) = delete;
    TempDbFile& operator=(const TempDbFile&) = delete;
    std::filesystem::path folder;
    std::string path;
};

// Creates the table of `columns` columns, declare(column) giving each declaration, and
// inserts `rows` rows in one transaction, bind(stmt, row, column) giving each value.
void FillTable(const std::string& path, const std::string& table, int columns, int rows,
               const std::function<const char*(int)>& declare,
               const std::function<void(sqlite3_stmt*, int, int)>& bind) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string create = "create table " + table + "(",
                insert = "insert into " + table + " values(";
    for (int c = 0; c < columns; ++c) {
        // Columns are named c0, c1 and so on. Two integer columns give "create table T(c0 integer,
        // c1 integer" and "insert into T values(?, ?"; the closing bracket is added where each
        // text is used.
        create += (c ? ", c" : "c") + std::to_string(c) + " " + declare(c);
        insert += c ? ", ?" : "?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    // Without the transaction SQLite would commit each inserted row by itself, with a wait for the
    // disk each time.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &stmt, nullptr);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            bind(stmt, r, c);
        sqlite3_step(stmt);
        // A statement has to be reset before new values can be bound. Reset keeps the old
        // bindings, so bind must set every column of every row.
        sqlite3_reset(stmt);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The text "label row/column" into the cell's parameter.
void BindText(sqlite3_stmt* stmt, const char* label, int row, int column) {
    const std::string text =
        std::string(label) + " " + std::to_string(row) + "/" + std::to_string(column);
    // SQLITE_TRANSIENT makes SQLite copy the text at once; the local string is gone before the row
    // is stepped. Parameters count from 1 and columns here from 0.
    sqlite3_bind_text(stmt, column + 1, text.c_str(), -1, SQLITE_TRANSIENT);
}

// One instance of a bench's file, made the first time it is asked for.
template <class File> File& Once() {
    // One static for each type, so a file whose benches are not run is never made. It is destroyed
    // at normal program exit, which also removes its folder.
    static File file;
    return file;
}

} // namespace

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 30;

// The base is constructed first, so the path is ready when the table is filled. Row 2 holds 65 in
// column 3, 14.5 in column 12 and "Symbol 2/20" in column 20.
struct BenchFile : TempDbFile {
    BenchFile() : TempDbFile("bench.db") {
        const auto declare = [](int c) {
            return c < 10 ? "integer" : c < 20 ? "double" : "varchar(40)";
        };
        // The ranges must agree with those in declare above, so that each value has the type its
        // column was declared with.
        FillTable(path, "T", kColumns, kRows, declare, [](sqlite3_stmt* stmt, int r, int c) {
            if (c < 10)
                sqlite3_bind_int(stmt, c + 1, r * 31 + c);
            else if (c < 20)
                sqlite3_bind_double(stmt, c + 1, r * 1.25 + c);
            else
                BindText(stmt, "Symbol", r, c);
        });
    }
};

BenchFile& File() {
    return Once<BenchFile>();
}

// A driver connection on the file and its set of every row of T, as each round makes them.
void OpenEveryRow(const std::string& path, DriverHandle& db, DriverHandle& rs) {
    // The order matters: the handle has to exist before Init gives it the file, and the connection
    // has to be open before a record set is made on it. The caller deletes both handles.
    NewDB(&db, 0x22000);
    Init(db, path, "", "");
    Open(db);
    std::string sql = "select * from T";
    OpenRS(db, &rs, sql, 1, 0);
}

void ThroughProcedures(benchmark::State& state) {
    // Asking for the path here builds the file before the timed loop.
    const std::string path = File().path;
    for (auto _ : state) {
        // Each round starts from empty handles, so connecting, opening the set and closing both
        // again are part of the time.
        DriverHandle db = 0, rs = 0;
        OpenEveryRow(path, db, rs);
        std::size_t bytes = 0;
        std::string value;
        for (; !IsEOF(rs); MoveNext(rs))
            for (int c = 0; c < kColumns; ++c) {
                // Columns count from 0 here. The same string is passed for each value, and the sum
                // of the sizes gives the reads a result that is used.
                GetFieldValueNS(rs, c, value);
                bytes += value.size();
            }
        benchmark::DoNotOptimize(bytes);
        // The record set was opened on the connection, so it goes first.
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
        // The same opening as in ThroughProcedures, so the difference between the two times is the
        // cost of walking the rows and reading their values.
        OpenEveryRow(path, db, rs);
        benchmark::DoNotOptimize(GetRecordCount(rs));
        Delete(rs);
        Delete(db);
    }
}
BENCHMARK(FetchOnly)->Unit(benchmark::kMillisecond);

// The floor under the driver: the same read straight through the SQLite ODBC driver.
void ThroughOdbcAlone(benchmark::State& state) {
    // The driver's name comes from the driver's own provider lookup. It stands in braces, as ODBC
    // connection strings allow for names with spaces or special characters.
    const std::string connection = "DRIVER={" +
                                   sorbix::FindProviderDriver("Microsoft.Jet.OLEDB.4.0").driver +
                                   "};Database=" + File().path + ";";
    SQLHENV env = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC requires the version to be set before a connection is allocated on the environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    for (auto _ : state) {
        SQLHDBC dbc = nullptr;
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        // SQLDriverConnect takes a pointer to non-const characters, so each round passes a copy of
        // its own.
        std::string text = connection;
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
            state.SkipWithError("no SQLite ODBC driver");
            // After SkipWithError the loop has to be left by hand; the environment is still freed
            // below.
            break;
        }
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("select * from T")),
                      SQL_NTS);
        std::size_t bytes = 0;
        char buffer[256];
        SQLLEN indicator = 0;
        // At the end of the set SQLFetch returns SQL_NO_DATA, which SQL_SUCCEEDED counts as false,
        // so the loop ends there.
        while (SQL_SUCCEEDED(SQLFetch(stmt)))
            for (SQLUSMALLINT c = 1; c <= kColumns; ++c) {
                // ODBC columns count from 1 and are read in ascending order, which every driver
                // supports. The longest text, such as "Symbol 19999/29", is far shorter than the
                // buffer.
                SQLGetData(stmt, c, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
                // The indicator holds the length of the value, or a negative code for NULL, which
                // adds nothing.
                bytes += indicator > 0 ? static_cast<std::size_t>(indicator) : 0;
            }
        benchmark::DoNotOptimize(bytes);
        // ODBC fixes this order: the statement, then the disconnect, and only then the connection
        // handle.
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
        // Opened and prepared anew in each round, as the other benches do, so the times cover the
        // same steps. Read-only mode also keeps a missing file from being created.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "select * from T", -1, &stmt, nullptr);
        std::size_t bytes = 0;
        std::string value;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < kColumns; ++c) {
                // SQLite turns integers and doubles into text here, so all columns are read as
                // text. The pointer lasts only until the next step or conversion, hence the copy;
                // for NULL it is a null pointer, taken as empty text.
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

// --- script order -----------------------------------------------------------------------------
// Tables whose foreign keys a bench names; the reference is the same tables without references.

namespace {

// A foreign key reduced to the name of the table it refers to.
class BenchKey : public sorbix::OOBJ {
public:
    explicit BenchKey(std::string table) : m_table(std::move(table)) {}
    std::int32_t GetReferencedTable(std::string& table, std::string& owner,
                                    std::int32_t& otherOwner) override {
        // All three outputs are set, so nothing is left in them from an earlier key; the owner is
        // always empty.
        table = m_table;
        owner.clear();
        otherOwner = 0;
        return 1;
    }

private:
    std::string m_table;
};

// A table that owns its keys and answers the ordering's questions from them, passing its key list
// to the shared sorbix functions.
class BenchTable : public sorbix::OOBJ {
public:
    explicit BenchTable(std::string n) {
        SetObjectType(0x12000 | sorbix::CodeTable);
        name = std::move(n);
    }
    // The keys are made with plain new and held by bare pointers, so they are deleted here.
    ~BenchTable() override { sorbix::DeleteAllObjects(keys); }
    // The answer is 1 even without keys, so tables in the reference schemas answer this question
    // just as the others do.
    std::int32_t NeedsDependencyOrder() override { return 1; }
    // Passes on the names already emitted and the list still pending; only the keys are this
    // table's own.
    std::int32_t HasPendingReference(const sorbix::NameSet& emitted,
                                     const sorbix::ObjectList* pending) override {
        return sorbix::HasPendingReferenceAmong(keys, emitted, pending);
    }
    void CollectReferencedTables(sorbix::NameSet& names) override {
        sorbix::CollectReferencedAmong(keys, names);
    }
    std::int32_t OrderGroup(sorbix::ObjectList& input, sorbix::ObjectPos pos,
                            sorbix::ObjectList& output, sorbix::ObjectPos& next) override {
        // The table hands itself over as the start of the group, with the input list, its position
        // there and the output unchanged.
        return sorbix::OrderTableGroup(*this, input, pos, output, next);
    }
    sorbix::ObjectList keys;
};

// Owns the tables and lists them in sorted order for the ordering. The sorted list only borrows
// its pointers, so the schema must outlive any list made from it.
struct BenchSchema {
    std::vector<std::unique_ptr<BenchTable>> tables;
    sorbix::ObjectList sorted;
    BenchSchema(int n, bool withKeys, bool dense) {
        // Starting at 100000 keeps the names equally long, so text order is also number order:
        // T100000, T100001 and so on.
        for (int i = 0; i < n; ++i)
            tables.push_back(std::make_unique<BenchTable>("T" + std::to_string(100000 + i)));
        if (withKeys && dense) {
            // Each table refers to every other but not to itself: 30 tables give 30 × 29 = 870
            // keys, and any two tables form a cycle.
            for (auto& from : tables)
                for (auto& to : tables)
                    if (from != to)
                        from->keys.push_back(new BenchKey(to->name));
        } else if (withKeys) {
            // 2,000 keys to earlier tables, then 50 cycles of two and three tables.
            std::uint32_t seed = 12345;
            // A small generator with a fixed seed, so each run gets the same keys. Unsigned
            // arithmetic wraps around by definition, so the overflow is harmless.
            auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
            for (int k = 0; k < 2000; ++k) {
                // from lies in 1 to n - 1 and to in 0 to from - 1, so a key points to an earlier
                // table and these keys alone can't form a cycle. n must be above 1, or the divisor
                // would be 0.
                int from = 1 + static_cast<int>(next() % static_cast<unsigned>(n - 1));
                int to = static_cast<int>(next() % static_cast<unsigned>(from));
                tables[static_cast<std::size_t>(from)]->keys.push_back(
                    new BenchKey(tables[static_cast<std::size_t>(to)]->name));
            }
            for (int c = 0; c < 50; ++c) {
                // Sizes alternate between 2 and 3, and each cycle has three places of its own: c =
                // 0 joins tables 0 and 1, c = 1 joins 3, 4 and 5. The last one ends at table 149,
                // so a schema with these keys needs at least 150 tables.
                const int size = 2 + c % 2, first = c * 3;
                for (int m = 0; m < size; ++m) {
                    auto& from = tables[static_cast<std::size_t>(first + m)];
                    // The remainder closes the ring: in a cycle of three the last member refers
                    // back to the first.
                    auto& to = tables[static_cast<std::size_t>(first + (m + 1) % size)];
                    from->keys.push_back(new BenchKey(to->name));
                }
            }
        }
        std::int32_t isNew = 0;
        for (auto& t : tables)
            sorbix::InsertSorted(sorted, t.get(), isNew);
    }
};

void OrderForScript(benchmark::State& state, int n, bool withKeys, bool dense) {
    // Built once, outside the timing. Each round orders the same sorted list into an empty output.
    BenchSchema schema(n, withKeys, dense);
    for (auto _ : state) {
        sorbix::ObjectList output;
        sorbix::OrderForScript(schema.sorted, output);
        benchmark::DoNotOptimize(output.size());
    }
}

} // namespace

// The two flags are withKeys and dense; when the first is false the second has no effect.
BENCHMARK_CAPTURE(OrderForScript, Tables1000Keys2000Cycles50, 1000, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderForScript, Tables1000NoKeys, 1000, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderForScript, Tables30EachReferencingAll, 30, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderForScript, Tables30NoKeys, 30, false, false)->Unit(benchmark::kMillisecond);

// --- row archive --------------------------------------------------------------------------------
// WriteTable of 100,000 rows × 10 columns into a memory archive, against a walk that reads every
// value as text through the same record set.

namespace {

constexpr int kArchiveRows = 100000;
constexpr int kArchiveColumns = 10;

// Even columns are integers and odd ones texts: row 3 starts with 21 and "Value 3/1".
struct ArchiveFile : TempDbFile {
    ArchiveFile() : TempDbFile("archive.db") {
        const auto declare = [](int c) { return c % 2 ? "text" : "integer"; };
        FillTable(path, "R", kArchiveColumns, kArchiveRows, declare,
                  [](sqlite3_stmt* stmt, int r, int c) {
                      if (c % 2 == 0)
                          sqlite3_bind_int(stmt, c + 1, r * 7 + c);
                      else
                          BindText(stmt, "Value", r, c);
                  });
    }
};

ArchiveFile& Rows() {
    return Once<ArchiveFile>();
}

// The connection on the archive's file; a bench without it would measure nothing.
void OpenRows(sorbix::DDb& db) {
    // Calling Rows() builds the file at first use, so it is there before the connection is opened.
    db.Init(Rows().path, "", "");
    if (!db.Open())
        std::abort();
}

} // namespace

void WriteTableToMemory(benchmark::State& state) {
    sorbix::DDb db(0x22000);
    // The connection is opened once and used by all rounds, so connecting is not timed here.
    OpenRows(db);
    for (auto _ : state) {
        // A new archive each round, so each write starts from an empty buffer instead of adding to
        // the previous one.
        platform::Archive ar;
        if (!db.WriteTable(ar, "R"))
            std::abort();
        benchmark::DoNotOptimize(ar.Buffer().size());
    }
}
BENCHMARK(WriteTableToMemory)->Unit(benchmark::kMillisecond);

void ReadEveryValueAsText(benchmark::State& state) {
    sorbix::DDb db(0x22000);
    OpenRows(db);
    for (auto _ : state) {
        // The query runs again in each round, and rs goes out of scope at its end, before the next
        // one is opened.
        auto rs = db.OpenRS("Select * from R", 1, 0);
        std::size_t bytes = 0;
        std::string value;
        // Asked once a round, since the number of columns stays the same over the rows.
        const std::int32_t columns = rs->GetFieldCount();
        for (; !rs->IsEOF(); rs->MoveNext()) {
            for (std::int32_t c = 0; c < columns; ++c) {
                rs->GetFieldValue(c, value);
                bytes += value.size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(ReadEveryValueAsText)->Unit(benchmark::kMillisecond);

// --- schema fetch -------------------------------------------------------------------------------
// A silent fetch of every table with its columns, keys, foreign keys and checks, on a generated
// SQLite schema of N tables (10 columns, one foreign key and one check each); the reference is
// the same fetch at half the size.

namespace {

struct SchemaFile : TempDbFile {
    explicit SchemaFile(int tables) : TempDbFile("schema.db") {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (int t = 0; t < tables; ++t) {
            const std::string name = "T" + std::to_string(10000 + t);
            // Each table refers to the one before it, and the first wraps round to the last: with
            // 500 tables T10001 refers to T10000 and T10000 to T10499. The whole schema is thus
            // one cycle. SQLite accepts a reference to a table not yet created.
            const std::string ref = "T" + std::to_string(10000 + (t + tables - 1) % tables);
            std::string sql = "create table " + name + " (Id int primary key, Ref int references " +
                              ref + " (Id), Qty int constraint CK_" + name + " check (Qty >= 0)";
            // Seven more columns, alternating int and varchar(20), bring the table to ten with Id,
            // Ref and Qty.
            for (int c = 0; c < 7; ++c)
                sql += ", C" + std::to_string(c) + (c % 2 ? " varchar(20)" : " int");
            sqlite3_exec(db, (sql + ")").c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// The silent fetch of every table, each round.
void FetchEveryTable(benchmark::State& state, sorbix::DDb& db, int tables) {
    for (auto _ : state) {
        sorbix::ObjectList list;
        std::int32_t count = 0;
        db.Fetch(list, count, 0x8080, nullptr);
        // A fetch that finds a different number of tables would make the time meaningless, so the
        // run ends.
        if (list.size() != static_cast<std::size_t>(tables))
            std::abort();
        // The list holds bare pointers, so the fetched objects are deleted here; that deletion is
        // part of the measured round.
        sorbix::DeleteAllObjects(list);
    }
}

void FetchSchema(benchmark::State& state, int tables) {
    // Declared before the connection, so the connection is destroyed first and the folder is
    // removed after it.
    SchemaFile file(tables);
    sorbix::DDb db(0x22000);
    db.Init(file.path, "", "");
    if (!db.Open())
        std::abort();
    FetchEveryTable(state, db, tables);
}

// The same tables on the PostgreSQL cluster the driver's tests start (QEB_PG_DIR), when given.
void FetchSchemaPostgres(benchmark::State& state, int tables) {
    const char* dir = std::getenv("QEB_PG_DIR");
    std::string port, password;
    if (dir) {
        std::ifstream(std::filesystem::path(dir) / "port") >> port;
        std::ifstream(std::filesystem::path(dir) / "password") >> password;
    }
    // Without the variable, or without a readable port file, port stays empty and the bench is
    // reported as skipped instead of failing the run.
    if (port.empty()) {
        state.SkipWithError("no PostgreSQL cluster (QEB_PG_DIR)");
        return;
    }
    // Writes a data link file naming the database and returns its path, which Init takes where the
    // SQLite benches pass the database file. The password is not written to it but goes to Init
    // separately.
    auto link = [&](const std::string& database) {
        const std::filesystem::path udl =
            std::filesystem::path(dir) / ("bench-" + database + ".udl");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is used.
        std::ofstream(udl) << "[oledb]\nProvider=MSDASQL;Driver=PostgreSQL Unicode;Data "
                              "Source=127.0.0.1:"
                           << port << ";Initial Catalog=" << database << ";User ID=qeb\n";
        return udl.string();
    };
    {
        // A second connection, to another database, because PostgreSQL can't drop the database one
        // is connected to. The block ends it before the bench's own connection opens.
        sorbix::DDb admin(0x22000);
        admin.Init(link("qeb"), "", password);
        if (!admin.Open())
            std::abort();
        // The benchmark library may call this function several times while it settles the number
        // of iterations, so a database left by an earlier call has to go first.
        admin.Execute("drop database if exists qebbench");
        admin.Execute("create database qebbench");
    }
    sorbix::DDb db(0x22000);
    db.Init(link("qebbench"), "", password);
    if (!db.Open())
        std::abort();
    // The tables are made without their foreign keys, because PostgreSQL requires the referenced
    // table to exist and the references form a ring.
    for (int t = 0; t < tables; ++t) {
        const std::string name = "t" + std::to_string(10000 + t);
        std::string sql = "create table " + name +
                          " (id int primary key, ref int, qty int constraint ck_" + name +
                          " check (qty >= 0)";
        for (int c = 0; c < 7; ++c)
            sql += ", c" + std::to_string(c) + (c % 2 ? " varchar(20)" : " int");
        db.Execute(sql + ")");
    }
    // With all tables present the ring can be closed, by the same rule as in SchemaFile: t10000
    // refers to the last table and each other one to the table before it.
    for (int t = 0; t < tables; ++t)
        db.Execute("alter table t" + std::to_string(10000 + t) +
                   " add foreign key (ref) references t" +
                   std::to_string(10000 + (t + tables - 1) % tables) + " (id)");
    FetchEveryTable(state, db, tables);
}

} // namespace

// The second run doubles the number of tables, so a time well above double shows a cost that grows
// faster than the schema.
BENCHMARK_CAPTURE(FetchSchema, Tables500, 500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FetchSchema, Tables1000, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FetchSchemaPostgres, Tables500, 500)->Unit(benchmark::kMillisecond);
