// Replays market updates into a record set: 100,000 update strings of 5 to 10 pairs into a
// 5,000-row, 40-column set watched by 3 subscribers, without and with computed columns of the
// kinds the market tables carry. Reported as updates per second, with the heap allocations per
// update.
#include "recordsets/records/UpdateString.h"
#include "recordsets/records/WRset.h"

#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 40;
constexpr int kUpdates = 100000;

struct Update {
    std::string key;
    std::string text;
};

std::string Key(int row) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SYM%05d", row);
    return buf;
}

std::string Price(std::mt19937& rng) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f",
                  std::uniform_int_distribution<int>(100, 99999)(rng) / 100.0);
    return buf;
}

// A subscriber as a grid view would be: looks at the changed columns of the record.
int ViewLike(long, unsigned long event, void* ctx, void*, void* item, void*) {
    if (event == WatchUpdate) {
        auto* rec = static_cast<WRecord*>(item);
        *static_cast<std::size_t*>(ctx) += rec->GetDirtyList().size();
    }
    return 0;
}

struct Feed {
    WRset set;
    std::vector<Update> updates;
    std::size_t touched = 0;
    WatchList watches;

    explicit Feed(bool computed = false) {
        set.AddColumn(1, "Symbol", 0);
        for (int c = 2; c <= kColumns; ++c)
            set.AddColumn(c, "Col" + std::to_string(c), c % 4 == 0 ? 0 : 1);
        if (computed)
            for (const char* f : {"(Col2/Col3) Avg", "(Col5-Avg) Diff", "Max(Col5, High) High",
                                  "Min(Col5, Low) Low", "Col6*Col7 Value"})
                set.AddColumn(-1, f, 1);
        std::mt19937 rng(12345);
        for (int r = 0; r < kRows; ++r) {
            std::string text;
            UpdateString::AppendPair(text, 1, Key(r));
            for (int c = 2; c <= kColumns; ++c)
                UpdateString::AppendPair(text, c, Price(rng));
            set.Insert(Key(r), text);
        }
        for (int w = 0; w < 3; ++w)
            watches.Add(set.Watch(1, &ViewLike, &touched));
        std::uniform_int_distribution<int> row(0, kRows - 1), pairs(5, 10), col(2, kColumns);
        updates.reserve(kUpdates);
        for (int u = 0; u < kUpdates; ++u) {
            Update up{Key(row(rng)), {}};
            for (int p = pairs(rng); p > 0; --p)
                UpdateString::AppendPair(up.text, col(rng), Price(rng));
            updates.push_back(std::move(up));
        }
    }
};

void BM_ReplayUpdates(benchmark::State& state) {
    static Feed plain, computed(true);
    Feed& feed = state.range(0) ? computed : plain;
    const long allocations = bench::AllocationsSoFar();
    for (auto _ : state) {
        for (const Update& u : feed.updates)
            benchmark::DoNotOptimize(feed.set.Update(u.key, u.text));
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
    state.counters["updates/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kUpdates, benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(bench::AllocationsSoFar() - allocations) /
                                    (static_cast<double>(state.iterations()) * kUpdates);
}
// 0: stored columns only; 1: with five computed columns over them.
BENCHMARK(BM_ReplayUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
