// Replies routed by id to their pending requests.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Number.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/PingTh.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace {

// One chart row per iteration, routed through the registry into a daily series (each row a
// new day, so that every row adds a point).
void BM_ChartRowIntoSeries(benchmark::State& state) {
    olbem::GraphData chart;
    auto* g = new plintar::PGraph;
    g->SetType(7);
    g->SetCloseType(1);
    g->SetTimeUnit(5, 1);
    chart.SetGraph(g);
    std::vector<std::string> rows;
    for (int d = 0; d < 4096; ++d) {
        int year = 2000 + d / 336, month = 1 + (d / 28) % 12, day = 1 + d % 28;
        rows.push_back(platform::FormatC("%ld|%d,%04d-%02d-%02d,10,11,9,10.5,1000", chart.GetId(),
                                         d + 1, year, month, day));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == rows.size()) {
            state.PauseTiming();
            g->RemoveAll();
            i = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(olbem::Sink::RouteReply(rows[i++]));
    }
    state.SetItemsProcessed(state.iterations());
    chart.SetDone();
}
BENCHMARK(BM_ChartRowIntoSeries);

// An object of 1 MiB in 2500-byte chunks, header to completion.
void BM_ObjectChunks(benchmark::State& state) {
    const std::size_t total = 1 << 20, chunk = 2500;
    std::string head("\x08\x00", 2);
    for (std::uint32_t v : {static_cast<std::uint32_t>(total), 420u})
        for (int b = 0; b < 4; ++b)
            head.push_back(static_cast<char>(v >> (8 * b)));
    std::string packet;
    packet.push_back(static_cast<char>(chunk & 0xFF));
    packet.push_back(static_cast<char>(chunk >> 8));
    packet += std::string(chunk, 'x');
    for (auto _ : state) {
        olbem::FileImg object;
        object.OnData(head);
        while (!object.IsComplete())
            object.OnData(packet);
        object.SetDone();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ObjectChunks);

void BM_EchoRequest(benchmark::State& state) {
    unsigned char b[44];
    for (auto _ : state)
        benchmark::DoNotOptimize(olbem::BuildEchoRequest(b, sizeof b));
}
BENCHMARK(BM_EchoRequest);

} // namespace
