// One click in a selection window: the filter pane builds its filter over 7 columns (10 terms)
// and the list reruns its query with it, ordered, over 5,000 symbols. The reference is the same
// WHERE and ORDER BY on the same rows in SQLite's in-memory database, in the same run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/ZRset.h"

namespace {

constexpr int kSymbols = 5000;

const char* const kColumns[] = {"SymbolID",       "groupid",        "sector_id",
                                "Cur_Code",       "TodaysVol",      "Otc",
                                "TotalAskVolume", "TotalBidVolume", "LastTradePrice"};

// The stats table and the reference tables the preset columns load.
struct Tables {
    Tables() {
        stats.name = "SymbolMarketStats";
        for (int c = 0; c < 9; ++c)
            stats.AddColumn(c, kColumns[c], c == 0 ? 0 : 1);
        stats.Register();
        for (int r = 0; r < kSymbols; ++r)
            stats.WriteRec(Key(r), Row(r));
        Reference(market, "Market", {"ID", "Name_Eng", "Name_Arab"}, 4);
        Reference(sectors, "Sectors", {"Sector_Code", "Eng_Name", "Arb_Name"}, 12);
        Reference(currency, "Currency", {"Code", "Name_Eng", "Name_Arab"}, 3);
        Reference(lists, "WsListDef", {"ID"}, 1);
    }
    static std::string Key(int r) { return "S" + std::to_string(100000 + r); }
    static std::vector<int> Values(int r) {
        return {r % 4 + 1,
                r % 12 + 1,
                r % 3 + 1,
                r % 5 == 0 ? 0 : r * 7 % 9000,
                r % 11 == 0,
                r % 3 == 0 ? 0 : r % 700,
                r % 7 == 0 ? 0 : r % 900,
                1000 + r * 37 % 9000};
    }
    static std::string Row(int r) {
        std::string row = "0=" + Key(r) + ";";
        const std::vector<int> v = Values(r);
        for (std::size_t c = 0; c < v.size(); ++c)
            row += std::to_string(c + 1) + "=" + std::to_string(v[c]) + ";";
        return row;
    }
    static void Reference(kelmora::MemTable& t, const char* name,
                          const std::vector<std::string>& columns, int rows) {
        t.name = name;
        for (std::size_t c = 0; c < columns.size(); ++c)
            t.AddColumn(int(c), columns[c], 0);
        t.Register();
        for (int r = 1; r <= rows; ++r) {
            std::string row;
            for (std::size_t c = 0; c < columns.size(); ++c)
                row += std::to_string(c) + "=" +
                       (c == 0 ? std::to_string(r) : "N" + std::to_string(r)) + ";";
            t.WriteRec(std::to_string(r), row);
        }
    }
    kelmora::MemTable stats, market, sectors, currency, lists;
};

// A symbols pane with two markets, three sectors, a currency and the four yes/no columns.
struct Pane {
    Pane() {
        view.SetupKind(0, true);
        auto choose = [&](int column, const std::string& value) {
            const auto& values = view.Values(column);
            view.Grid().ToggleCell(
                column, int(std::find(values.begin(), values.end(), value) - values.begin()));
        };
        view.Grid().SetColumnFlags(0, olbem::SelList::kMultiSelect);
        view.Grid().SetColumnFlags(1, olbem::SelList::kMultiSelect);
        for (const char* m : {"N1", "N2"})
            choose(0, m);
        for (const char* s : {"N3", "N5", "N7"})
            choose(1, s);
        choose(2, "N2");
        choose(3, "Yes");
        choose(4, "No");
        choose(5, "Yes");
        choose(6, "Yes");
    }
    olbem::SelListView view;
};

std::string Query(const std::string& filter) {
    return "select SymbolID, groupid, TodaysVol, LastTradePrice from SymbolMarketStats where " +
           filter + " order by LastTradePrice";
}

template <class Step> void Timed(benchmark::State& state, Step step) {
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void BM_SelectionClick(benchmark::State& state) {
    platform::gui::EnsureApplication();
    static Tables tables;
    Pane pane;
    long rows = 0;
    Timed(state, [&] {
        pane.view.BuildFilter();
        olbem::ZRset set;
        set.Open(2, Query(pane.view.FilterText()), 0);
        std::string v;
        rows = 0;
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext(), ++rows)
            set.GetFieldValue(3, v);
        benchmark::DoNotOptimize(v);
    });
    state.counters["rows"] = double(rows);
    state.counters["terms"] =
        double(std::count(pane.view.FilterText().begin(), pane.view.FilterText().end(), '=') +
               std::count(pane.view.FilterText().begin(), pane.view.FilterText().end(), '>'));
}
BENCHMARK(BM_SelectionClick)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The filter pane's part alone.
void BM_SelectionBuildFilter(benchmark::State& state) {
    platform::gui::EnsureApplication();
    static Tables tables;
    Pane pane;
    Timed(state, [&] { pane.view.BuildFilter(); });
}
BENCHMARK(BM_SelectionBuildFilter)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SelectionClickSqlite(benchmark::State& state) {
    platform::gui::EnsureApplication();
    static Tables tables;
    Pane pane;
    pane.view.BuildFilter();
    const std::string filter = pane.view.FilterText();
    state.SetLabel(filter);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string create = "create table SymbolMarketStats (SymbolID text primary key";
    for (int c = 1; c < 9; ++c)
        create += std::string(", ") + kColumns[c] + " integer";
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int r = 0; r < kSymbols; ++r) {
        std::string insert = "insert into SymbolMarketStats values ('" + Tables::Key(r) + "'";
        for (int v : Tables::Values(r))
            insert += "," + std::to_string(v);
        sqlite3_exec(db, (insert + ")").c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    long rows = 0;
    Timed(state, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, Query(filter).c_str(), -1, &st, nullptr);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
            ++rows;
        }
        sqlite3_finalize(st);
    });
    state.counters["rows"] = double(rows);
    sqlite3_close(db);
}
BENCHMARK(BM_SelectionClickSqlite)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
