// Price series: merging ticks into bars, and the indicators whole and point by point.
// Figures are points per second (items_per_second). Each indicator also runs a plain loop of
// the same formula over std::vector<double> for as many rounds, and reports
// vs_plain_array = the plain loop's time / the series' time (1 would be as fast). Point by
// point also runs the streaming form of the formula (one step per new close over running
// state, called once per point) and reports vs_plain_stream = its time / the series' time.
// Built with Tulip Indicators (QEB_TULIP_DIR, bench/series.cmake), each whole indicator also
// reports vs_tulip = Tulip's time for the same closes / the series' time; the moving average
// always reports vs_two_a_step and vs_copy (see Whole).
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/ThreadCpu.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

#if defined(QEB_HAVE_TULIP)
extern "C" {
#include <indicators.h>
}
#endif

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

// The plain-array forms: the indicator's formula over a vector of closes into a vector of
// results, running sums for the windows, as an array library computes them.
using Plain = void (*)(const std::vector<double>& c, std::vector<double>& out);

void PlainMovingAverage(const std::vector<double>& c, std::vector<double>& out) {
    constexpr int n = 20;
    const double inv = 1.0 / n;
    out.clear();
    double sum = 0;
    for (int i = 0; i < n - 1; ++i)
        sum += c[i];
    for (std::size_t i = n - 1; i < c.size(); ++i) {
        sum += c[i];
        out.push_back(sum * inv);
        sum -= c[i - (n - 1)];
    }
}

void PlainExpMovingAverage(const std::vector<double>& c, std::vector<double>& out) {
    constexpr int n = 20;
    const double a = 2.0 / (n + 1);
    out.clear();
    double e = 0;
    for (int i = 0; i < n; ++i)
        e += c[i];
    e /= n;
    for (std::size_t i = n - 1; i < c.size(); ++i) {
        e += (c[i] - e) * a;
        out.push_back(e);
    }
}

void PlainBollinger(const std::vector<double>& c, std::vector<double>& out) {
    constexpr int n = 20;
    const double inv = 1.0 / n;
    out.clear();
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n - 1; ++i) {
        sum += c[i];
        sumSq += c[i] * c[i];
    }
    for (std::size_t i = n - 1; i < c.size(); ++i) {
        sum += c[i];
        sumSq += c[i] * c[i];
        const double mean = sum * inv;
        const double var = sumSq * inv - mean * mean;
        out.push_back(mean + 2 * std::sqrt(var > 0 ? var : 0));
        const double old = c[i - (n - 1)];
        sum -= old;
        sumSq -= old * old;
    }
}

void PlainRsi(const std::vector<double>& c, std::vector<double>& out) {
    constexpr int n = 14;
    out.clear();
    double up = 0, down = 0;
    auto move = [&](std::size_t k, double sign) {
        const double d = c[k] - c[k - 1];
        up += sign * (d > 0 ? d : 0);
        down += sign * (d < 0 ? -d : 0);
    };
    for (int k = 1; k < n - 1; ++k)
        move(k, 1);
    for (std::size_t i = n - 1; i < c.size(); ++i) {
        move(i, 1);
        out.push_back(down == 0 ? 100 : up * 100 / (up + down));
        move(i - (n - 2), -1);
    }
}

void PlainMacd(const std::vector<double>& c, std::vector<double>& out) {
    out.clear();
    double fast = 0, slow = 0, signal = 0;
    for (int i = 0; i < 12; ++i)
        fast += c[i];
    fast /= 12;
    for (int i = 0; i < 26; ++i)
        slow += c[i];
    slow /= 26;
    for (std::size_t i = 11; i < 25; ++i)
        fast += (c[i] - fast) * (2.0 / 13);
    for (std::size_t i = 25; i < c.size(); ++i) {
        fast += (c[i] - fast) * (2.0 / 13);
        slow += (c[i] - slow) * (2.0 / 27);
        const double d = fast - slow;
        if (i < 33) {
            signal = i == 25 ? d : signal + d;
            continue;
        }
        if (i == 33)
            signal = (signal + d) / 9;
        signal += (d - signal) * 0.2;
        out.push_back(d - signal);
    }
}

// The streaming forms: one step per new close i over running state, appending the value the
// plain loop gives at i (the same operations in the same order), called across a call
// boundary once per point as a streaming library's update is.
struct WindowStream {
    double sum = 0, sumSq = 0;
};

[[gnu::noinline]] void StreamMovingAverage(WindowStream& s, const std::vector<double>& c,
                                           std::size_t i, std::vector<double>& out) {
    constexpr std::size_t n = 20;
    s.sum += c[i];
    if (i < n - 1)
        return;
    out.push_back(s.sum * (1.0 / n));
    s.sum -= c[i - (n - 1)];
}

struct ExpStream {
    double sum = 0, e = 0;
};

[[gnu::noinline]] void StreamExpMovingAverage(ExpStream& s, const std::vector<double>& c,
                                              std::size_t i, std::vector<double>& out) {
    constexpr std::size_t n = 20;
    if (i < n) {
        s.sum += c[i];
        if (i < n - 1)
            return;
        s.e = s.sum / n;
    }
    s.e += (c[i] - s.e) * (2.0 / (n + 1));
    out.push_back(s.e);
}

[[gnu::noinline]] void StreamBollinger(WindowStream& s, const std::vector<double>& c, std::size_t i,
                                       std::vector<double>& out) {
    constexpr std::size_t n = 20;
    constexpr double inv = 1.0 / n;
    s.sum += c[i];
    s.sumSq += c[i] * c[i];
    if (i < n - 1)
        return;
    const double mean = s.sum * inv;
    const double var = s.sumSq * inv - mean * mean;
    out.push_back(mean + 2 * std::sqrt(var > 0 ? var : 0));
    const double old = c[i - (n - 1)];
    s.sum -= old;
    s.sumSq -= old * old;
}

struct RsiStream {
    double up = 0, down = 0;
};

[[gnu::noinline]] void StreamRsi(RsiStream& s, const std::vector<double>& c, std::size_t i,
                                 std::vector<double>& out) {
    constexpr std::size_t n = 14;
    auto move = [&](std::size_t k, double sign) {
        const double d = c[k] - c[k - 1];
        s.up += sign * (d > 0 ? d : 0);
        s.down += sign * (d < 0 ? -d : 0);
    };
    if (i == 0)
        return;
    move(i, 1);
    if (i < n - 1)
        return;
    out.push_back(s.down == 0 ? 100 : s.up * 100 / (s.up + s.down));
    move(i - (n - 2), -1);
}

struct MacdStream {
    double fastSum = 0, slowSum = 0, fast = 0, slow = 0, signal = 0;
};

[[gnu::noinline]] void StreamMacd(MacdStream& s, const std::vector<double>& c, std::size_t i,
                                  std::vector<double>& out) {
    if (i < 26) {
        s.slowSum += c[i];
        if (i < 12)
            s.fastSum += c[i];
        if (i < 11)
            return;
        if (i == 11)
            s.fast = s.fastSum / 12;
        s.fast += (c[i] - s.fast) * (2.0 / 13);
        if (i < 25)
            return;
        s.slow = s.slowSum / 26;
    } else {
        s.fast += (c[i] - s.fast) * (2.0 / 13);
    }
    s.slow += (c[i] - s.slow) * (2.0 / 27);
    const double d = s.fast - s.slow;
    if (i < 33) {
        s.signal = i == 25 ? d : s.signal + d;
        return;
    }
    if (i == 33)
        s.signal = (s.signal + d) / 9;
    s.signal += (d - s.signal) * 0.2;
    out.push_back(d - s.signal);
}

using bench::ThreadCpuSeconds;

// Times a loop over the same closes for as many rounds as the series ran; reports the given
// counter as its time / the series' time.
void ReportArray(benchmark::State& state, Plain plain, double seriesSeconds, const char* counter) {
    static const std::vector<double> closes = Closes(kPoints);
    std::vector<double> out;
    out.reserve(closes.size());
    const auto rounds = state.iterations();
    const double start = ThreadCpuSeconds();
    for (benchmark::IterationCount k = 0; k < rounds; ++k) {
        plain(closes, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double plainSeconds = ThreadCpuSeconds() - start;
    state.counters[counter] = seriesSeconds > 0 ? plainSeconds / seriesSeconds : 0;
}

void ReportPlain(benchmark::State& state, Plain plain, double seriesSeconds) {
    ReportArray(state, plain, seriesSeconds, "vs_plain_array");
}

#if defined(QEB_HAVE_TULIP)
// Tulip's simple moving average of 20 into a vector sized as it needs.
void TulipMovingAverage(const std::vector<double>& c, std::vector<double>& out) {
    const TI_REAL options[] = {20};
    const int size = static_cast<int>(c.size());
    out.resize(static_cast<std::size_t>(size - ti_sma_start(options)));
    const TI_REAL* inputs[] = {c.data()};
    TI_REAL* outputs[] = {out.data()};
    ti_sma(size, inputs, options, outputs);
}

// Tulip's forms of the other whole indicators, each into vectors sized as it needs.
template <int Outputs>
void TulipRun(int (*start)(TI_REAL const*),
              int (*run)(int, TI_REAL const* const*, TI_REAL const*, TI_REAL* const*),
              std::initializer_list<TI_REAL> options, const std::vector<double>& c,
              std::vector<double>& out) {
    static std::vector<double> extra[Outputs];
    const int size = static_cast<int>(c.size());
    const auto n = static_cast<std::size_t>(size - start(options.begin()));
    out.resize(n);
    TI_REAL* outputs[Outputs] = {out.data()};
    for (int k = 1; k < Outputs; ++k) {
        extra[k].resize(n);
        outputs[k] = extra[k].data();
    }
    const TI_REAL* inputs[] = {c.data()};
    run(size, inputs, options.begin(), outputs);
}

void TulipExpMovingAverage(const std::vector<double>& c, std::vector<double>& out) {
    TulipRun<1>(ti_ema_start, ti_ema, {20}, c, out);
}
void TulipBollinger(const std::vector<double>& c, std::vector<double>& out) {
    TulipRun<3>(ti_bbands_start, ti_bbands, {20, 2}, c, out);
}
void TulipRsi(const std::vector<double>& c, std::vector<double>& out) {
    TulipRun<1>(ti_rsi_start, ti_rsi, {14}, c, out);
}
void TulipMacd(const std::vector<double>& c, std::vector<double>& out) {
    TulipRun<3>(ti_macd_start, ti_macd, {12, 26, 9}, c, out);
}
#endif

// A plain loop with its streaming form.
template <class S> struct Formula {
    Plain plain;
    void (*step)(S&, const std::vector<double>&, std::size_t, std::vector<double>&);
};

// Times the streaming form over the same closes for as many rounds as the series ran, after
// checking that it gives the plain loop's values.
template <class S>
void ReportStream(benchmark::State& state, Formula<S> formula, double seriesSeconds) {
    static const std::vector<double> closes = Closes(kPoints);
    std::vector<double> out, plain;
    out.reserve(closes.size());
    formula.plain(closes, plain);
    {
        S s{};
        for (std::size_t i = 0; i < closes.size(); ++i)
            formula.step(s, closes, i, out);
        if (out != plain)
            state.SkipWithError("the streaming form differs from the plain loop");
    }
    const auto rounds = state.iterations();
    const double start = ThreadCpuSeconds();
    for (benchmark::IterationCount k = 0; k < rounds; ++k) {
        out.clear();
        S s{};
        for (std::size_t i = 0; i < closes.size(); ++i)
            formula.step(s, closes, i, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double streamSeconds = ThreadCpuSeconds() - start;
    state.counters["vs_plain_stream"] = seriesSeconds > 0 ? streamSeconds / seriesSeconds : 0;
}

// The memory traffic of a whole moving average without its arithmetic: each close read once,
// a value written once into a column of the same size.
void CopyCloses(const std::vector<double>& c, std::vector<double>& out) {
    out.resize(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        out[i] = c[i] * 0.5;
}

// A recomputation as a chart does it: the target is cleared (keeping its memory) and filled
// again. The moving average also reports vs_two_a_step (the same computation two points a
// step, its time / ours) and vs_copy (CopyCloses' time / ours): when ours moves with the copy
// and not with the plain loop, the machine's memory is what moved.
void Whole(benchmark::State& state, GFunc f, bool dated, Plain plain, Plain reference = nullptr) {
    PGraph& source = Source(dated);
    PGraph target;
    auto rounds = [&] {
        const double start = ThreadCpuSeconds();
        for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
            target.RemoveAll();
            f.MakePGraph(&target, source, -1);
            benchmark::DoNotOptimize(target.GetSize());
        }
        return ThreadCpuSeconds() - start;
    };
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        target.RemoveAll();
        f.MakePGraph(&target, source, -1);
        benchmark::DoNotOptimize(target.GetSize());
    }
    const double seconds = ThreadCpuSeconds() - start;
    state.SetItemsProcessed(state.iterations() * source.GetSize());
    ReportPlain(state, plain, seconds);
    if (reference)
        ReportArray(state, reference, seconds, "vs_tulip");
    if (f.GetType() == plintar::IndMovingAverage) {
        const bool before = GFunc::UseWideSteps(false);
        const double narrow = rounds();
        GFunc::UseWideSteps(before);
        state.counters["vs_two_a_step"] = seconds > 0 ? narrow / seconds : 0;
        ReportArray(state, CopyCloses, seconds, "vs_copy");
    }
}

// Each round one AddPoint per source index into a cleared target; the CPU seconds of all.
double AddEveryPoint(benchmark::State& state, const GFunc& f, PGraph& source, PGraph& target) {
    const int count = source.GetSize();
    target.SetTimeUnit(1, 1);
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        target.RemoveAll();
        GFunc running = f;
        for (int i = 0; i < count; ++i)
            running.AddPoint(source, target, i);
        benchmark::DoNotOptimize(target.GetSize());
    }
    const double seconds = ThreadCpuSeconds() - start;
    state.SetItemsProcessed(state.iterations() * count);
    return seconds;
}

// The follower's path: one AddPoint per source index.
template <class S>
void PointByPoint(benchmark::State& state, GFunc f, bool dated, Formula<S> formula) {
    PGraph target;
    const double seconds = AddEveryPoint(state, f, Source(dated), target);
    ReportPlain(state, formula.plain, seconds);
    ReportStream(state, formula, seconds);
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

#define SERIES_INDICATOR(name, func, plain, state, stream, reference)                              \
    void BM_##name##_Whole(benchmark::State& s) {                                                  \
        Whole(s, func, true, plain, reference);                                                    \
    }                                                                                              \
    void BM_##name##_PointByPoint(benchmark::State& s) {                                           \
        PointByPoint(s, func, true, Formula<state>{plain, stream});                                \
    }                                                                                              \
    void BM_##name##_WholeUndated(benchmark::State& s) {                                           \
        Whole(s, func, false, plain, reference);                                                   \
    }                                                                                              \
    void BM_##name##_PointByPointUndated(benchmark::State& s) {                                    \
        PointByPoint(s, func, false, Formula<state>{plain, stream});                               \
    }                                                                                              \
    BENCHMARK(BM_##name##_Whole)->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK(BM_##name##_PointByPoint)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(BM_##name##_WholeUndated)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(BM_##name##_PointByPointUndated)->Unit(benchmark::kMillisecond);

// 100,000 bars in time unit `unit`: bar k closes at Closes' k-th value, is stamped at(k) and
// has its high and low spread(k) either side of the close.
std::unique_ptr<PGraph> Bars(int unit, const std::function<OleDate(std::size_t)>& at,
                             const std::function<double(std::size_t)>& spread) {
    auto g = std::make_unique<PGraph>();
    g->SetType(7);
    g->SetTimeUnit(unit, 1);
    const std::vector<double> closes = Closes(100000);
    for (std::size_t k = 0; k < closes.size(); ++k) {
        const double c = closes[k], wide = spread(k);
        g->AddPoint(c, at(k), 100, c, c + wide, c - wide, 0);
    }
    return g;
}

// Windows of time units (minute bars): the statistics walk the units each bar stands for.
PGraph& MinuteBars() {
    static const std::unique_ptr<PGraph> g = [] {
        TradeDate next;
        next.SetType(3, 1);
        next = OleDate(2024, 5, 12, 9, 45, 0);
        return Bars(
            3,
            [&next](std::size_t) {
                const OleDate stamp = next;
                ++next;
                return stamp;
            },
            [](std::size_t) { return 0.05; });
    }();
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

// %K(14, 3) over 100,000 tick bars: the follower's path (one AddPoint per index) against the
// whole-series computation in the same run, vs_whole = the whole time / the follower's.
PGraph& TickBars() {
    static const std::unique_ptr<PGraph> g = Bars(
        1,
        [start = OleDate(2024, 5, 16, 10, 0, 0)](std::size_t k) {
            return start + OleDateSpan(static_cast<double>(k) / 86400.0);
        },
        [](std::size_t k) { return 0.01 * static_cast<double>(k % 7); });
    return *g;
}

void BM_StochasticK14x3_PointByPoint(benchmark::State& state) {
    PGraph& source = TickBars();
    const GFunc f = Make(6, 14, 3);
    PGraph target;
    const double seconds = AddEveryPoint(state, f, source, target);
    const double wholeStart = ThreadCpuSeconds();
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
        target.RemoveAll();
        GFunc whole = f;
        whole.MakePGraph(&target, source, -1);
        benchmark::DoNotOptimize(target.GetSize());
    }
    const double wholeSeconds = ThreadCpuSeconds() - wholeStart;
    state.counters["vs_whole"] = seconds > 0 ? wholeSeconds / seconds : 0;
}
BENCHMARK(BM_StochasticK14x3_PointByPoint)->Unit(benchmark::kMillisecond);

#if defined(QEB_HAVE_TULIP)
constexpr Plain kTulipMovingAverage = TulipMovingAverage;
constexpr Plain kTulipExpMovingAverage = TulipExpMovingAverage;
constexpr Plain kTulipBollinger = TulipBollinger;
constexpr Plain kTulipRsi = TulipRsi;
constexpr Plain kTulipMacd = TulipMacd;
#else
constexpr Plain kTulipMovingAverage = nullptr;
constexpr Plain kTulipExpMovingAverage = nullptr;
constexpr Plain kTulipBollinger = nullptr;
constexpr Plain kTulipRsi = nullptr;
constexpr Plain kTulipMacd = nullptr;
#endif

SERIES_INDICATOR(MovingAverage20, Make(1, 20), PlainMovingAverage, WindowStream,
                 StreamMovingAverage, kTulipMovingAverage)
SERIES_INDICATOR(ExpMovingAverage20, Make(4, 20), PlainExpMovingAverage, ExpStream,
                 StreamExpMovingAverage, kTulipExpMovingAverage)
SERIES_INDICATOR(Bollinger20x2, Make(5, 20, 2), PlainBollinger, WindowStream, StreamBollinger,
                 kTulipBollinger)
SERIES_INDICATOR(Rsi14, Make(2, 14), PlainRsi, RsiStream, StreamRsi, kTulipRsi)
SERIES_INDICATOR(Macd, Make(15, 9), PlainMacd, MacdStream, StreamMacd, kTulipMacd)

} // namespace
