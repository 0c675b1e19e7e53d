// A file source over a 1,000,000-line price file: the line index built and sorted by date,
// then every line sent as a record to one subscriber. Lines per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/OleDate.h"
#include "recordsets/records/Watcher.h"
#include "series/DataPoint.h"
#include "series/FileSource.h"

namespace {

constexpr int kLines = 1000000;

// "Date,Price,Volume" lines one second apart, each run of ten written backwards so that the
// index has to be sorted. Written once per run, removed at exit.
struct PriceFile {
    PriceFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sources_benchXXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = (folder / "prices.csv").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("Date,Price,Volume\r\n", f);
        const platform::OleDate start(2024, 1, 2, 9, 0, 0);
        for (int i = 0; i < kLines; ++i) {
            const int k = (i / 10) * 10 + (9 - i % 10);
            const platform::OleDate d = start + platform::OleDateSpan(0, 0, 0, k);
            std::fprintf(f, "%s,%.2f,%d\r\n", d.Format("%Y-%m-%d %H:%M:%S").c_str(),
                         100 + (k % 500) * 0.01, 100 + k % 1000);
        }
        std::fclose(f);
    }
    ~PriceFile() { std::filesystem::remove_all(folder); }
    static const std::string& Path() {
        static PriceFile file;
        return file.path;
    }
    std::filesystem::path folder;
    std::string path;
};

int Count(long, unsigned long event, void* context, void* sender, void*, void*) {
    if (event == kelmora::WatchUpdate) {
        double price = 0;
        if (static_cast<const plintar::DataPoint*>(sender)->GetValue(plintar::ItemPrice, price))
            ++*static_cast<long*>(context);
    }
    return 0;
}

void Run(benchmark::State& state, int sendRate) {
    const std::string& file = PriceFile::Path();
    long sent = 0;
    for (auto _ : state) {
        plintar::FileSource source;
        source.SetName(file);
        source.MapCol(plintar::ItemStamp, 0);
        source.MapCol(plintar::ItemPrice, 1);
        source.MapCol(plintar::ItemVolume, 2);
        source.SetSendRate(sendRate);
        kelmora::WatchList list;
        list.Add(source.GetWatcher().Add(1, &Count, &sent));
        if (source.Fetch(nullptr, nullptr, 0) != 1)
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(source.GetLineCount());
    }
    if (sendRate < 0 && sent != static_cast<long>(state.iterations()) * kLines)
        state.SkipWithError("not every line was sent");
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Index, sort and send all at once.
void BM_FileSourcePrepareAndSend(benchmark::State& state) {
    Run(state, -1);
}
// Index and sort only (send rate 0 sends nothing).
void BM_FileSourcePrepare(benchmark::State& state) {
    Run(state, 0);
}

} // namespace

BENCHMARK(BM_FileSourcePrepareAndSend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileSourcePrepare)->Unit(benchmark::kMillisecond)->Iterations(3);
