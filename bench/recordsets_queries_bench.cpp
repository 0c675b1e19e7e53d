// Ten live views over a 5,000-row set fed one update at a time (two sorted on a column that
// changes with every update, one filtered, one grouped), and one incremental view beside the
// same select re-run over SQLite's in-memory database after each update. The ten views run
// again over 1,000 and 50,000 rows: the cost of an update should not grow with the set.
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/records/WRset.h"
#include "recordsets/tests/RecordsTestSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

constexpr int kRows = 5000;
constexpr int kUpdates = 100000;

std::string Key(int row) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SYM%05d", row);
    return buf;
}

struct Update {
    std::string key;
    std::string text;
    int row;
    double last;
    int volume;
};

// Every update changes Last and Volume of one row.
std::vector<Update> MakeUpdates(int rows = kRows) {
    std::mt19937 rng(7);
    std::vector<Update> out;
    out.reserve(kUpdates);
    for (int i = 0; i < kUpdates; ++i) {
        const int row = static_cast<int>(rng() % static_cast<unsigned>(rows));
        const double last = static_cast<int>(rng() % 10000) / 100.0;
        const int volume = static_cast<int>(rng() % 100000);
        char buf[64];
        std::snprintf(buf, sizeof buf, "2=%.2f;5=%d;", last, volume);
        out.push_back({Key(row), buf, row, last, volume});
    }
    return out;
}

// One update of the stream, kept out of line so a profile can single out the update path.
[[gnu::noinline]] void Apply(WRset& set, const Update& u) {
    set.Update(u.key, u.text);
}

int CountEvents(long, unsigned long, void* ctx, void*, void*, void*) {
    ++*static_cast<std::size_t*>(ctx);
    return 0;
}

struct Market {
    WRset set;
    std::vector<Update> updates;
    explicit Market(int rows = kRows) : updates(MakeUpdates(rows)) {
        kelmora::testing::AddColumns(
            set,
            {{"Symbol", 0}, {"Last", 1}, {"Prev", 1}, {"Sector", 0}, {"Volume", 1}, {"Side", 1}});
        for (int c = 7; c <= 20; ++c) {
            char name[8];
            std::snprintf(name, sizeof name, "F%d", c);
            set.AddColumn(c, name, 1);
        }
        WRset::Register(&set, "BENCHQ");
        std::mt19937 rng(3);
        for (int r = 0; r < rows; ++r) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "1=%s;2=%.2f;3=%.2f;4=S%d;5=%d;6=%d;7=1;8=2;9=3;",
                          Key(r).c_str(), static_cast<int>(rng() % 10000) / 100.0,
                          static_cast<int>(rng() % 10000) / 100.0, static_cast<int>(rng() % 12),
                          static_cast<int>(rng() % 100000), static_cast<int>(1 + rng() % 2));
            set.Insert(Key(r), buf);
        }
    }
    ~Market() { WRset::Unregister("BENCHQ"); }
    // One update an iteration, round the prepared stream.
    void Stream(benchmark::State& state) {
        std::size_t i = 0;
        for (auto _ : state) {
            Apply(set, updates[i++ % updates.size()]);
        }
        state.SetItemsProcessed(state.iterations());
    }
};

const char* const kViews[] = {
    "select Symbol, Last, Volume from BENCHQ order by Last desc",
    "select Symbol, Volume, Last from BENCHQ order by Volume",
    "select Symbol, Last from BENCHQ where Last > 50 order by Symbol",
    "select Symbol, Last-Prev Chg, Sector from BENCHQ order by Symbol",
    "select Symbol, Sector, Prev from BENCHQ where Sector = 'S3'",
    "select Symbol, F7, F8 from BENCHQ order by Prev",
    "select $Key$ K, Last from BENCHQ where Volume > 90000",
    "select Symbol, Upper(Sector) US from BENCHQ where Side = 1 order by Symbol desc",
    "select Symbol, Last, Prev from BENCHQ",
};

void BM_TenLiveViews(benchmark::State& state) {
    Market m(static_cast<int>(state.range(0)));
    std::size_t events = 0;
    std::vector<std::unique_ptr<ARset>> views;
    for (const char* text : kViews) {
        views.push_back(std::make_unique<ARset>());
        views.back()->Open(text);
        views.back()->Watch(1, &CountEvents, &events);
    }
    GRset grouped;
    grouped.Group("BENCHQ", "Sector", "Sum(Volume) V|Avg(Last) A|Max(Last) Hi|Count(Volume) N", "");
    grouped.Watch(1, &CountEvents, &events);
    m.Stream(state);
    state.counters["views"] = static_cast<double>(views.size() + 1);
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_TenLiveViews)->Arg(1000)->Arg(kRows)->Arg(50000);

// The same stream with no view, for the share of the record set itself, at each size.
void BM_NoViews(benchmark::State& state) {
    Market m(static_cast<int>(state.range(0)));
    m.Stream(state);
}
BENCHMARK(BM_NoViews)->Arg(1000)->Arg(kRows)->Arg(50000);

// The grouped set alone.
void BM_GroupedOnly(benchmark::State& state) {
    Market m;
    std::size_t events = 0;
    GRset grouped;
    grouped.Group("BENCHQ", "Sector", "Sum(Volume) V|Avg(Last) A|Max(Last) Hi|Count(Volume) N", "");
    grouped.Watch(1, &CountEvents, &events);
    m.Stream(state);
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_GroupedOnly);

// The stream watched by one view of select.
void StreamToOneView(benchmark::State& state, const char* select) {
    Market m;
    std::size_t events = 0;
    ARset view;
    view.Open(select);
    view.Watch(1, &CountEvents, &events);
    m.Stream(state);
    benchmark::DoNotOptimize(events);
}

// Each of the ten views alone at 5,000 rows (argument: its place in kViews), for the share of
// each kind; BM_GroupedOnly is the tenth.
void BM_EachView(benchmark::State& state) {
    StreamToOneView(state, kViews[state.range(0)]);
}
BENCHMARK(BM_EachView)->DenseRange(0, static_cast<int>(std::size(kViews)) - 1);

const char* const kSortedFiltered =
    "select Symbol, Last from BENCHQ where Last > 50 order by Last desc";

void BM_IncrementalView(benchmark::State& state) {
    StreamToOneView(state, kSortedFiltered);
}
BENCHMARK(BM_IncrementalView);

// The same select re-run over SQLite's in-memory database after each update.
void BM_SqliteRequery(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table q(symbol text primary key, last real, volume integer)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into q values(?,?,?)", -1, &insert, nullptr);
    std::mt19937 rng(3);
    for (int r = 0; r < kRows; ++r) {
        sqlite3_bind_text(insert, 1, Key(r).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, static_cast<int>(rng() % 10000) / 100.0);
        sqlite3_bind_int(insert, 3, static_cast<int>(rng() % 100000));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "update q set last=?, volume=? where symbol=?", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "select symbol, last from q where last > 50 order by last desc", -1,
                       &select, nullptr);
    const std::vector<Update> updates = MakeUpdates();
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        const Update& u = updates[i++ % updates.size()];
        sqlite3_bind_double(update, 1, u.last);
        sqlite3_bind_int(update, 2, u.volume);
        sqlite3_bind_text(update, 3, u.key.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
        while (sqlite3_step(select) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(select);
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(rows);
    sqlite3_finalize(update);
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteRequery);

} // namespace
