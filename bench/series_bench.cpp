// Price series: merging ticks into bars, and the indicators whole and point by point.
// Figures are points per second (items_per_second).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "series/GFunc.h"
#include "series/PGraph.h"

using platform::OleDate;
using platform::OleDateSpan;
using plintar::GFunc;
using plintar::PGraph;
using plintar::TradeDate;

namespace {

constexpr int kPoints = 1000000;

std::vector<double> Closes(int count) {
    std::vector<double> closes;
    closes.reserve(count);
    unsigned seed = 12345;
    double price = 100;
    for (int k = 0; k < count; ++k) {
        seed = seed * 1103515245u + 12345u;
        price += (static_cast<int>((seed >> 16) % 201) - 100) / 1000.0;
        if (price < 1)
            price = 1;
        closes.push_back(price);
    }
    return closes;
}

// A tick series of one close a second.
PGraph& Source(bool dated) {
    static std::unique_ptr<PGraph> series[2];
    std::unique_ptr<PGraph>& g = series[dated ? 1 : 0];
    if (!g) {
        g = std::make_unique<PGraph>();
        g->SetTimeUnit(1, 1);
        const std::vector<double> closes = Closes(kPoints);
        const OleDate start(2024, 5, 16, 10, 0, 0);
        for (int k = 0; k < kPoints; ++k) {
            if (dated)
                g->AddPoint(closes[k], start + OleDateSpan(k / 86400.0), 100, 0, 0, 0, 0);
            else
                g->AddPoint(closes[k]);
        }
    }
    return *g;
}

GFunc Make(std::uint32_t type, double p0, double p1 = 0) {
    GFunc f;
    f.SetType(type);
    f.SetParam(0, p0);
    f.SetParam(1, p1);
    return f;
}

void BM_MergeMinuteTicksIntoFiveMinuteBars(benchmark::State& state) {
    const std::vector<double> closes = Closes(kPoints);
    std::vector<OleDate> stamps;
    stamps.reserve(kPoints);
    const OleDate start(2024, 5, 12, 0, 0, 0);
    for (int k = 0; k < kPoints; ++k)
        stamps.push_back(start + OleDateSpan(0, k / 60, k % 60, 0));
    for (auto _ : state) {
        PGraph g;
        g.SetType(7);
        g.SetCloseType(1);
        g.SetTimeUnit(3, 5);
        for (int k = 0; k < kPoints; ++k)
            g.AddPoint(closes[k], stamps[k], 100, closes[k], closes[k] + 0.05, closes[k] - 0.05, 0);
        benchmark::DoNotOptimize(g.GetSize());
        if (g.GetSize() != kPoints / 5)
            state.SkipWithError("unexpected bar count");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MergeMinuteTicksIntoFiveMinuteBars)->Unit(benchmark::kMillisecond);

// A recomputation as a chart does it: the target is cleared (keeping its point slots) and
// filled again.
void Whole(benchmark::State& state, GFunc f, bool dated) {
    PGraph& source = Source(dated);
    PGraph target;
    for (auto _ : state) {
        target.RemoveAll();
        f.MakePGraph(&target, source, -1);
        benchmark::DoNotOptimize(target.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * source.GetSize());
}

// The follower's path: one AddPoint per source index.
void PointByPoint(benchmark::State& state, GFunc f, bool dated) {
    PGraph& source = Source(dated);
    const int count = source.GetSize();
    PGraph target;
    target.SetTimeUnit(1, 1);
    for (auto _ : state) {
        target.RemoveAll();
        GFunc running = f;
        for (int i = 0; i < count; ++i)
            running.AddPoint(source, target, i);
        benchmark::DoNotOptimize(target.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A new target every time: adds the first touch of ~100 MB of fresh point memory.
void BM_MovingAverage20_WholeFreshTarget(benchmark::State& state) {
    PGraph& source = Source(true);
    GFunc f = Make(1, 20);
    for (auto _ : state) {
        std::unique_ptr<PGraph> target(f.MakePGraph(nullptr, source, -1));
        benchmark::DoNotOptimize(target->GetSize());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * source.GetSize());
}
BENCHMARK(BM_MovingAverage20_WholeFreshTarget)->Unit(benchmark::kMillisecond);

#define SERIES_INDICATOR(name, func)                                                               \
    void BM_##name##_Whole(benchmark::State& s) {                                                  \
        Whole(s, func, true);                                                                      \
    }                                                                                              \
    void BM_##name##_PointByPoint(benchmark::State& s) {                                           \
        PointByPoint(s, func, true);                                                               \
    }                                                                                              \
    void BM_##name##_WholeUndated(benchmark::State& s) {                                           \
        Whole(s, func, false);                                                                     \
    }                                                                                              \
    void BM_##name##_PointByPointUndated(benchmark::State& s) {                                    \
        PointByPoint(s, func, false);                                                              \
    }                                                                                              \
    BENCHMARK(BM_##name##_Whole)->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK(BM_##name##_PointByPoint)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(BM_##name##_WholeUndated)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(BM_##name##_PointByPointUndated)->Unit(benchmark::kMillisecond);

// Windows of time units (minute bars): the statistics walk the units each bar stands for.
PGraph& MinuteBars() {
    static std::unique_ptr<PGraph> g;
    if (!g) {
        g = std::make_unique<PGraph>();
        g->SetType(7);
        g->SetTimeUnit(3, 1);
        const std::vector<double> closes = Closes(100000);
        TradeDate at;
        at.SetType(3, 1);
        at = OleDate(2024, 5, 12, 9, 45, 0);
        for (double c : closes) {
            g->AddPoint(c, at, 100, c, c + 0.05, c - 0.05, 0);
            ++at;
        }
    }
    return *g;
}

void MinuteWindows(benchmark::State& state, GFunc f) {
    PGraph& source = MinuteBars();
    PGraph target;
    for (auto _ : state) {
        target.RemoveAll();
        f.MakePGraph(&target, source, -1);
        benchmark::DoNotOptimize(target.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * source.GetSize());
}
void BM_Bollinger20x2_MinuteBars(benchmark::State& s) {
    MinuteWindows(s, Make(5, 20, 2));
}
void BM_Rsi14_MinuteBars(benchmark::State& s) {
    MinuteWindows(s, Make(2, 14));
}
BENCHMARK(BM_Bollinger20x2_MinuteBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rsi14_MinuteBars)->Unit(benchmark::kMillisecond);

SERIES_INDICATOR(MovingAverage20, Make(1, 20))
SERIES_INDICATOR(ExpMovingAverage20, Make(4, 20))
SERIES_INDICATOR(Bollinger20x2, Make(5, 20, 2))
SERIES_INDICATOR(Rsi14, Make(2, 14))
SERIES_INDICATOR(Macd, Make(15, 9))

} // namespace
