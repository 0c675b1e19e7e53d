#include "series/GFunc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QEB_MEANS_AVX2 1
#endif

#include "platform/core/Number.h"
#include "series/PGraph.h"
#include "series/PGraphAppend.h"

namespace plintar {

using platform::FormatC;
using platform::OleDate;

QEB_IMPLEMENT_SERIAL(GFunc, void, 0)

namespace {

// Running window sums are recomputed from the points at every multiple of this index, which
// bounds their rounding drift; being tied to the index, whole and point by point agree.
constexpr long kReanchor = 1024;

// How far ahead of a long run over the closes their lines and the values' are asked for.
constexpr int kAhead = 1024;

int ClampToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return static_cast<int>(v);
}

double Fraction(double v) {
    if (!std::isfinite(v))
        return 0;
    double whole = 0;
    return std::modf(v, &whole);
}

// The types whose value at i is over the window of the period before it.
bool IsWindowed(std::uint32_t type) {
    switch (type) {
    case IndMovingAverage:
    case IndRsi:
    case IndRateOfChange:
    case IndExpMovingAverage:
    case IndBollinger:
    case IndStochasticK:
    case IndDiffMovingAverage:
    case IndDiffExpMovingAverage:
    case IndMoneyFlow:
        return true;
    default:
        return false;
    }
}

// RSI from the window's summed rises and falls: 100 where nothing fell.
[[gnu::always_inline]] inline double RsiOf(double up, double down) {
    return down == 0 ? 100 : up * 100 / (up + down);
}

double TargetClose(const PGraph& target, long j) {
    return j >= 0 && j < target.GetSize() ? target.GetClose(static_cast<int>(j)) : 0;
}

// max(x, 0), either zero giving +0, as one max instruction: the compiler makes a compare and a
// jump of the plain form, and rises and falls of prices come at random.
[[gnu::always_inline]] inline double Positive(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(x), _mm_setzero_pd()));
#else
    return x > 0 ? x : 0.0;
#endif
}

// The square root as one instruction: no test for setting errno on a negative.
[[gnu::always_inline]] inline double Root(double x) {
#if defined(__SSE2__)
    const __m128d v = _mm_set_sd(x);
    return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
#else
    return std::sqrt(x);
#endif
}

} // namespace

GFunc::GFunc() {
    Changed();
}

GFunc::GFunc(const GFunc& other) : platform::Serializable(), m_type(other.m_type) {
    std::copy(other.m_p, other.m_p + 5, m_p);
    Changed();
}

GFunc& GFunc::operator=(const GFunc& other) {
    if (this != &other) {
        m_type = other.m_type;
        std::copy(other.m_p, other.m_p + 5, m_p);
        Changed();
    }
    return *this;
}

void GFunc::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteDword(m_type);
        for (double p : m_p)
            ar.WriteDouble(p);
        return;
    }
    const std::uint32_t type = ar.ReadDword();
    double p[5];
    for (double& v : p)
        v = ar.ReadDouble();
    m_type = type;
    std::copy(p, p + 5, m_p);
    Changed();
}

int GFunc::SetType(std::uint32_t type) {
    m_type = type;
    m_run = Running{};
    return 1;
}

int GFunc::SetParam(int i, double v) {
    if (i < 0 || i > 4)
        return 0;
    m_p[i] = v;
    Changed();
    return 1;
}

int GFunc::GetParam(int i, double& v) const {
    if (i < 0 || i > 4)
        return 0;
    v = m_p[i];
    return 1;
}

void GFunc::Changed() {
    m_n = std::max(ClampToInt(m_p[0]), 0);
    m_m = ClampToInt(m_p[1]);
    m_alpha = m_p[1] != 0 ? m_p[1] : 2.0 / (m_n + 1);
    m_run = Running{};
}

std::string GFunc::GetName() const {
    const int n = Period();
    switch (m_type) {
    case IndMovingAverage:
        return FormatC("%d Moving Avg", n);
    case IndRsi:
        return FormatC("%d RSI", n);
    case IndRateOfChange:
        return FormatC("%d ROC", n);
    case IndExpMovingAverage: {
        double a = m_p[1];
        if (a == 0)
            a = Fraction(m_p[0]);
        if (a == 0)
            a = 2.0 / (n + 1);
        return FormatC("%0.2f Exp Moving Avg", static_cast<double>(static_cast<float>(n + a)));
    }
    case IndBollinger:
        return FormatC("%d,%f BB", n, m_p[1]);
    case IndStochasticK:
        return FormatC("%d,%d %%K", n, SecondPeriod());
    case IndDiffMovingAverage:
        return FormatC("%d,%d Diff Moving Avg", n, SecondPeriod());
    case IndDiffExpMovingAverage: {
        const int m = SecondPeriod();
        double a1 = Fraction(m_p[0]);
        if (a1 == 0)
            a1 = 2.0 / (n + 1);
        const float first = static_cast<float>(n + a1);
        const float second = static_cast<float>(m + (m == -1 ? 0 : 2.0 / (m + 1)));
        return FormatC("%0.2f, %0.2f Diff Exp Moving Avg", static_cast<double>(first),
                       static_cast<double>(second));
    }
    case IndOnBalanceVolume:
        return "OBV";
    case IndWilliamsAccDist:
        return "Williams's Acc/Dist";
    case IndAccDist:
        return "AD";
    case IndVolume:
        return "Volume";
    case IndMoneyFlow:
        return FormatC("%d MFI", n);
    case IndMacd:
        return FormatC("%d MACD", n);
    default:
        return "";
    }
}

PGraph* GFunc::MakePGraph(PGraph* target, PGraph& source, int start, double) {
    const bool made = target == nullptr;
    if (made)
        target = new PGraph;
    target->SetTimeUnit(source.GetTimeUnit(), source.GetUnits());
    target->SetFirstDate(source, start);
    const int count = source.GetSize();
    target->Reserve(target->GetSize() + count);
    if (IsWindowed(m_type)) {
        const int from = start == -1 ? Period() : start;
        const int begin = std::max(from - 1, 0);
        if (!WholeFromCloses(source, *target, begin, count) &&
            !(m_type == IndStochasticK && WholeStochastic(source, *target, begin, count)))
            for (int i = begin; i < count; ++i)
                AddPoint(source, *target, i);
        return target;
    }
    switch (m_type) {
    case IndOnBalanceVolume:
    case IndWilliamsAccDist:
    case IndAccDist:
    case IndVolume:
        for (int i = 0; i < count; ++i)
            AddPoint(source, *target, i);
        break;
    case IndMacd:
        source.NewMACD(&target);
        break;
    default:
        if (made)
            delete target;
        return nullptr;
    }
    return target;
}

// The step from index i - 1 to i of the same source between re-anchorings, the case Sync
// answers true for without a repeat: moves the state to i.
[[gnu::always_inline]] inline bool GFunc::NextIndex(Track& t, const PGraph& source, long i) {
    if (t.source != &source || t.generation != source.GetGeneration() || t.index != i - 1 ||
        i % kReanchor == 0)
        return false;
    t.index = i;
    return true;
}

// A generation is never another series', so it stands for the source too; a state is kept
// only at an index of at least n - 1 of a period n of at least 1 (2 for moves), so i passes
// the first tests of its type.
[[gnu::always_inline]] inline bool GFunc::Follows(const Track& t, const PGraph& source, long i) {
    return t.generation == source.GetGeneration() && t.index == i - 1 &&
           (static_cast<unsigned long>(i) & (kReanchor - 1)) != 0;
}

// Brings a running state to index i: true when it holds the values before i (a repeat of the
// last index, or the next one), false when it must be rebuilt.
bool GFunc::Sync(Track& t, const PGraph& source, long i, bool reseedHere) {
    const bool same = t.source == &source && t.generation == source.GetGeneration();
    const bool kept = same && (t.index == i || (t.index == i - 1 && !reseedHere));
    t.source = &source;
    t.generation = source.GetGeneration();
    t.index = i;
    return kept;
}

namespace {

// One step of a running window (GFunc::WindowSums w): kept says w holds the sums of the closes
// before i (of i - 1's window when not a repeat of i), else they are rebuilt here.
template <class W, class Close>
[[gnu::always_inline]] inline void WindowStep(W& w, Close& close, int i, int n, bool kept,
                                              bool repeat, double& mean, double& spread,
                                              bool wantSpread) {
    const int s = i - n + 1;
    auto changed = [&](int k) __attribute__((always_inline)) {
        return close(k) != close(k - 1) ? 1 : 0;
    };
    if (!kept) {
        // A close before i: final already, so a repeated i cannot change the shift.
        w.shift = s < i ? close(s) : 0;
        w.inv = 1.0 / n;
        w.sum = w.sumSq = 0;
        w.changes = 0;
        for (int k = s; k < i; ++k) {
            const double x = close(k) - w.shift;
            w.sum += x;
            w.sumSq += x * x;
            if (k > s)
                w.changes += changed(k);
        }
    } else if (!repeat) {
        const double in = close(i - 1) - w.shift;
        const double out = close(i - n) - w.shift;
        w.sum += in - out;
        if (wantSpread)
            w.sumSq += in * in - out * out;
        if (n >= 2)
            w.changes += changed(i - 1) - changed(s);
    }
    const double c = close(i);
    if (n >= 2 && w.changes == 0 && !changed(i)) {
        mean = c;
        spread = 0;
        return;
    }
    const double x = c - w.shift;
    const double sum = w.sum + x;
    mean = w.shift + sum * w.inv;
    if (wantSpread) {
        const double q = w.sumSq + x * x;
        const double radicand = n * q - sum * sum;
        spread = Root(Positive(radicand)) * w.inv; // 0 for a radicand of 0 or below
    }
}

} // namespace

namespace {

// A window of n closes (n at least 2) with no change between neighbours is its close exactly:
// out[i - from] = c[i] for each such window i of from .. to - 1. Window i holds the pairs
// k - 1, k for k = i - n + 2 .. i; any n - 1 of them in a row hold one k that is a multiple of
// n - 1, so only those pairs are looked at unless one of them is equal.
[[gnu::always_inline]] inline void FlatWindows(const double* c, int from, int to, int n,
                                               double* out) {
    const int step = n - 1;
    const int low = std::max(from - n + 2, 1);
    for (int k = (low + step - 1) / step * step; k < to; k += step) {
        if (c[k] != c[k - 1])
            continue;
        // The run of equal pairs through k, as far as windows from `from` on reach.
        int lo = k, hi = k;
        while (lo > low && c[lo - 1] == c[lo - 2])
            --lo;
        while (hi + 1 < to && c[hi + 1] == c[hi])
            ++hi;
        for (int i = std::max(lo + n - 2, from); i <= hi; ++i)
            out[i - from] = c[i];
        k = hi / step * step;
    }
}

} // namespace

#if defined(QEB_MEANS_AVX2)
namespace {

// The running sum r after each of four steps, from their four increments.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d RunningSums(double& r, __m256d d) {
    const __m128d low = _mm256_castpd256_pd128(d), high = _mm256_extractf128_pd(d, 1);
    const double r0 = r + _mm_cvtsd_f64(low);
    const double r1 = r0 + _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
    const double r2 = r1 + _mm_cvtsd_f64(high);
    r = r2 + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
    return _mm256_insertf128_pd(
        _mm256_castpd128_pd256(_mm_unpacklo_pd(_mm_set_sd(r0), _mm_set_sd(r1))),
        _mm_unpacklo_pd(_mm_set_sd(r2), _mm_set_sd(r)), 1);
}

// The means (plus factor times the spread with kSpread) of the windows i = from .. to - 1 (n
// at least 2, no re-anchoring among them), sum and sumSq holding the n - 1 shifted closes
// before from: four points a step, only the running sums one point at a time, kept in
// registers (passed through memory, with the differences done ahead and the means behind, it
// was as fast alone but up to twice as slow beside other work). The same operations in the
// same order as WindowStep's, none contracted (no FMA here). Flat windows are left to the
// caller. True when every value is finite.
template <bool kSpread>
[[gnu::target("avx2")]] bool MeansAvx2(const double* c, int from, int to, int n, double shift,
                                       double inv, double factor, double& sum, double& sumSq,
                                       double* out) {
    const int count = to - from, whole = count & ~3;
    const double* const at = c + from;
    const __m256d shifts = _mm256_set1_pd(shift), invs = _mm256_set1_pd(inv);
    const __m256d counts = _mm256_set1_pd(n), factors = _mm256_set1_pd(factor);
    const __m256d zeros = _mm256_setzero_pd();
    // A value * 0 is 0 unless the value is not finite; or-ed, all exponent bits show that.
    __m256d notFinite = zeros;
    double s = sum, sq = sumSq;
    for (int j = 0; j < whole; j += 4) {
        if ((j & 4) == 0) {
            __builtin_prefetch(at + j + kAhead);
            __builtin_prefetch(out + j + kAhead, 1);
        }
        const __m256d x = _mm256_sub_pd(_mm256_loadu_pd(at + j), shifts);
        const __m256d in = _mm256_sub_pd(_mm256_loadu_pd(at + j - 1), shifts);
        const __m256d gone = _mm256_sub_pd(_mm256_loadu_pd(at + j - n), shifts);
        const __m256d total = _mm256_add_pd(RunningSums(s, _mm256_sub_pd(in, gone)), x);
        __m256d value = _mm256_add_pd(shifts, _mm256_mul_pd(total, invs));
        if (kSpread) {
            const __m256d squares = _mm256_sub_pd(_mm256_mul_pd(in, in), _mm256_mul_pd(gone, gone));
            const __m256d q = _mm256_add_pd(RunningSums(sq, squares), _mm256_mul_pd(x, x));
            const __m256d radicand =
                _mm256_sub_pd(_mm256_mul_pd(counts, q), _mm256_mul_pd(total, total));
            const __m256d root = _mm256_sqrt_pd(_mm256_max_pd(radicand, zeros));
            value = _mm256_add_pd(value, _mm256_mul_pd(factors, _mm256_mul_pd(root, invs)));
        }
        _mm256_storeu_pd(out + j, value);
        notFinite = _mm256_or_pd(notFinite, _mm256_mul_pd(value, zeros));
    }
    double rest = 0;
    for (int j = whole; j < count; ++j) {
        const double x = at[j] - shift;
        const double in = at[j - 1] - shift, gone = at[j - n] - shift;
        s += in - gone;
        const double total = s + x;
        double value = shift + total * inv;
        if (kSpread) {
            sq += in * in - gone * gone;
            const double q = sq + x * x;
            const double radicand = n * q - total * total;
            value += factor * (Root(Positive(radicand)) * inv);
        }
        out[j] = value;
        rest += value * 0.0;
    }
    sum = s;
    sumSq = sq;
    const __m128d half =
        _mm_or_pd(_mm256_castpd256_pd128(notFinite), _mm256_extractf128_pd(notFinite, 1));
    const auto bits = static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_castpd_si128(_mm_or_pd(half, _mm_unpackhi_pd(half, half)))));
    return (bits & 0x7ff0000000000000) == 0 && rest == 0;
}

std::atomic<bool> wideSteps{true};

bool HaveAvx2() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have && wideSteps.load(std::memory_order_relaxed);
}

} // namespace
#endif

bool GFunc::UseWideSteps(bool use) {
#if defined(QEB_MEANS_AVX2)
    return wideSteps.exchange(use);
#else
    static_cast<void>(use);
    return false;
#endif
}

#if defined(__SSE2__)
using NotFiniteBits = __m128i; // values * 0, or-ed
#else
struct NotFiniteBits {};
#endif

// The count of the changes between neighbours in i's window but its last one.
[[gnu::always_inline]] inline long ChangesBefore(const double* c, int i, int n) {
    long changes = 0;
    for (int k = i - n + 1; k < i - 1; ++k)
        changes += c[k] != c[k - 1] ? 1 : 0;
    return changes;
}

// The means alone for i .. stop - 1 without the wider instructions: only the running sum is a
// chain, two points at once where SSE2 is there. Each value * 0 goes into the not-finite marks.
[[gnu::always_inline]] inline void MeansStretch(const double* c, int& i, int stop, int n,
                                                double shift, double inv, double& sum, double*& out,
                                                double& notFinite,
                                                [[maybe_unused]] NotFiniteBits& notFiniteBits) {
    auto put = [&](double value) __attribute__((always_inline)) {
        *out++ = value;
        notFinite += value * 0.0;
    };
    double in = c[i - 1] - shift;
    auto step = [&](int k) __attribute__((always_inline)) {
        const double x = c[k] - shift;
        const double gone = c[k - n] - shift;
        sum += in - gone;
        put(shift + (sum + x) * inv);
        in = x;
    };
#if defined(__SSE2__)
    const __m128d shifts = _mm_set1_pd(shift), invs = _mm_set1_pd(inv);
    __m128d before = _mm_set1_pd(in); // the high half: x of the point before
    // Points k and k + 1: the same operations as two steps, each half on its own.
    auto pair = [&](int k) __attribute__((always_inline)) {
        const __m128d x = _mm_sub_pd(_mm_loadu_pd(c + k), shifts);
        const __m128d gone = _mm_sub_pd(_mm_loadu_pd(c + k - n), shifts);
        const __m128d d = _mm_sub_pd(_mm_shuffle_pd(before, x, 1), gone);
        const double first = sum + _mm_cvtsd_f64(d);
        sum = first + _mm_cvtsd_f64(_mm_unpackhi_pd(d, d));
        const __m128d mean =
            _mm_add_pd(shifts, _mm_mul_pd(_mm_add_pd(_mm_set_pd(sum, first), x), invs));
        _mm_storeu_pd(out, mean);
        out += 2;
        notFiniteBits =
            _mm_or_si128(notFiniteBits, _mm_castpd_si128(_mm_mul_pd(mean, _mm_setzero_pd())));
        before = x;
    };
    for (; i + 8 <= stop; i += 8) {
        __builtin_prefetch(c + i + kAhead);
        __builtin_prefetch(out + kAhead, 1);
        pair(i);
        pair(i + 2);
        pair(i + 4);
        pair(i + 6);
    }
    in = _mm_cvtsd_f64(_mm_unpackhi_pd(before, before));
#endif
    for (; i < stop; ++i)
        step(i);
}

// Window's steps for i = from .. to - 1 over one array of closes, the state held in registers:
// w holds the sums before from (of from - 1's window). out[i - from] gets the mean plus factor
// times the spread. The same operations in the same order as WindowStep. True when every
// value written is known to be finite: each adds value * 0 to a sum, 0 unless one was not.
template <bool kSpread>
[[gnu::always_inline]] inline bool WindowRun(GFunc::WindowSumsView w, const double* c, int from,
                                             int to, int n, double factor, double* out) {
    double shift = *w.shift, sum = *w.sum, sumSq = *w.sumSq, inv = *w.inv;
    long changes = *w.changes;
    const double count = n;
    double notFinite = 0;
    NotFiniteBits notFiniteBits{}; // two values * 0 at a time, or-ed
    auto put = [&](double value) __attribute__((always_inline)) {
        *out++ = value;
        notFinite += value * 0.0;
    };
    // A flat window (no change between neighbours) is its close exactly.
    auto valueOf = [&](double ci, bool flat) __attribute__((always_inline)) {
        if (flat)
            return ci;
        const double x = ci - shift;
        const double total = sum + x;
        double value = shift + total * inv;
        if (kSpread) {
            const double q = sumSq + x * x;
            const double radicand = count * q - total * total;
            value += factor * (Root(Positive(radicand)) * inv);
        }
        return value;
    };
    auto emit = [&](int i) { put(valueOf(c[i], n >= 2 && changes == 0 && c[i] == c[i - 1])); };
    for (int i = from; i < to;) {
        if (i % kReanchor == 0) [[unlikely]] {
            const int s = i - n + 1;
            shift = s < i ? c[s] : 0;
            inv = 1.0 / n;
            sum = sumSq = 0;
            changes = 0;
            for (int k = s; k < i; ++k) {
                const double x = c[k] - shift;
                sum += x;
                sumSq += x * x;
                if (k > s)
                    changes += c[k] != c[k - 1] ? 1 : 0;
            }
            emit(i);
            ++i;
            continue;
        }
        // Up to the next re-anchoring, no test of the index.
        const int stop = static_cast<int>(std::min<long>(to, (i / kReanchor + 1) * kReanchor));
        if (n < 2) {
            for (; i < stop; ++i) {
                const double in = c[i - 1] - shift;
                const double gone = c[i - n] - shift;
                sum += in - gone;
                if (kSpread)
                    sumSq += in * in - gone * gone;
                emit(i);
            }
            continue;
        }
        if (!kSpread) {
            // The means alone, then the flat windows put right. Only the running sum is a
            // chain; the rest is done for four or two points at once. A loop busy with more (a
            // flat test and its branch, each operation on one point) was half as fast. in is
            // the last step's x, the same difference of the same close.
            const int start = i;
            double* const at = out;
#if defined(QEB_MEANS_AVX2)
            if (HaveAvx2()) {
                if (!MeansAvx2<false>(c, i, stop, n, shift, inv, 0, sum, sumSq, out))
                    notFinite = 1;
                out += stop - i;
                i = stop;
            }
#endif
            // Without the wider instructions, or what is left of the stretch.
            if (i < stop)
                MeansStretch(c, i, stop, n, shift, inv, sum, out, notFinite, notFiniteBits);
            FlatWindows(c, start, stop, n, at);
            changes = ChangesBefore(c, i, n);
            continue;
        }
#if defined(QEB_MEANS_AVX2)
        if (HaveAvx2()) {
            // As for the means alone, with the sum of squares a second chain beside the sum.
            const int start = i;
            double* const at = out;
            if (!MeansAvx2<true>(c, i, stop, n, shift, inv, factor, sum, sumSq, out))
                notFinite = 1;
            out += stop - i;
            i = stop;
            FlatWindows(c, start, stop, n, at);
            changes = ChangesBefore(c, i, n);
            continue;
        }
#endif
        // Instead of counting the changes in and out, the last index whose close differs
        // from the one before: i's window is flat when that is not after its first index
        // (changes == 0 and no move into i). The count is made again after the run.
        int changed = i - n + 1;
        for (int k = i - 1; k > i - n + 1; --k)
            if (c[k] != c[k - 1]) {
                changed = k;
                break;
            }
        for (; i < stop; ++i) {
            const double in = c[i - 1] - shift;
            const double gone = c[i - n] - shift;
            sum += in - gone;
            if (kSpread)
                sumSq += in * in - gone * gone;
            const double ci = c[i];
            changed = ci != c[i - 1] ? i : changed;
            put(valueOf(ci, changed <= i - n + 1));
        }
        // The count of the last window: its neighbours but the last one.
        changes = ChangesBefore(c, i, n);
    }
    *w.shift = shift;
    *w.sum = sum;
    *w.sumSq = sumSq;
    *w.inv = inv;
    *w.changes = changes;
#if defined(__SSE2__)
    // A value * 0 that is not finite has all its exponent's bits set.
    const __m128i bits =
        _mm_or_si128(notFiniteBits, _mm_unpackhi_epi64(notFiniteBits, notFiniteBits));
    if (static_cast<std::uint64_t>(_mm_cvtsi128_si64(bits)) & 0x7ff0000000000000)
        return false;
#endif
    return notFinite == 0;
}

// Mean and spread (standard deviation) of the closes i - n + 1 .. i.
template <class Close>
[[gnu::always_inline]] inline void GFunc::Window(WindowSums& w, const PGraph& source, Close&& close,
                                                 int i, int n, double& mean, double& spread,
                                                 bool wantSpread) {
    if (NextIndex(w, source, i)) {
        WindowStep(w, close, i, n, true, false, mean, spread, wantSpread);
        return;
    }
    const bool repeat =
        w.source == &source && w.generation == source.GetGeneration() && w.index == i;
    const bool kept = Sync(w, source, i, i % kReanchor == 0);
    WindowStep(w, close, i, n, kept, repeat, mean, spread, wantSpread);
}

// Moves between neighbours of the window i - n + 1 .. i (the first point compared with
// itself): move(k) gives point k's Move against k - 1, the amount it adds to the rising or
// the falling side (0 to the other) and whether it rose or fell. Counts of moves make an
// empty side exactly 0.
template <class MoveOf>
[[gnu::always_inline]] inline void GFunc::Moves(MoveSums& m, const PGraph& source, int i, int n,
                                                MoveOf&& move, double& up, double& down) {
    if (n < 2) {
        up = down = 0;
        return;
    }
    bool repeat = false, kept = true;
    if (!NextIndex(m, source, i)) {
        repeat = m.source == &source && m.generation == source.GetGeneration() && m.index == i;
        kept = Sync(m, source, i, i % kReanchor == 0);
    }
    MoveStep(m, i, n, move, kept, repeat, up, down);
}

// Moves' step at i, n at least 2: kept says m holds the moves before i (of i - 1's window when
// not a repeat of i), else they are rebuilt here.
template <class MoveOf>
[[gnu::always_inline]] inline void GFunc::MoveStep(MoveSums& m, int i, int n, MoveOf& move,
                                                   bool kept, bool repeat, double& up,
                                                   double& down) {
    const int s = i - n + 1;
    // Plain sums, no branch on the direction (rises and falls of prices come at random): the
    // side that does not move gets a zero of either sign, which leaves it as it is, since a
    // sum that starts at +0 never becomes -0.
    auto add = [&](int k, int sign) __attribute__((always_inline)) {
        const Move mv = move(k);
        m.up += sign * mv.up;
        m.down += sign * mv.down;
        m.ups += sign * mv.rose;
        m.downs += sign * mv.fell;
    };
    if (!kept) {
        m.up = m.down = 0;
        m.ups = m.downs = 0;
        for (int k = s + 1; k < i; ++k)
            add(k, 1);
    } else if (!repeat) {
        add(i - 1, 1);
        add(s, -1);
        if (m.ups == 0)
            m.up = 0;
        if (m.downs == 0)
            m.down = 0;
    }
    const Move last = move(i);
    up = (m.ups == 0 ? 0 : m.up) + last.up;
    down = (m.downs == 0 ? 0 : m.down) + last.down;
}

namespace {
// A close's move. The two differences are exact negatives (+0 both when equal), and no
// branch depends on the direction. A zero of either sign added to or taken from a sum leaves
// it as it is, so the sums are those of the plain max.
[[gnu::always_inline]] inline GFunc::Move CloseMove(double before, double close) {
    const double rise = close - before, fall = before - close;
    return {Positive(rise), Positive(fall), rise > 0 ? 1 : 0, fall > 0 ? 1 : 0};
}
} // namespace

double GFunc::Stochastic(const PGraph& source, int i, int n, int smooth) {
    const int windows = smooth > 1 ? smooth : 1;
    ExtremeQueues& q = m_run.extremes;
    auto high = [&source](int k) { return source.GetValue(k, 2); };
    auto low = [&source](int k) { return source.GetValue(k, 3); };
    // Index k enters the queues; then the extremes of the window ending at k are kept.
    auto enter = [&](int k) {
        const double h = high(k), l = low(k);
        while (!q.up.empty() && high(q.up.back()) <= h)
            q.up.pop_back();
        q.up.push_back(k);
        while (!q.down.empty() && low(q.down.back()) >= l)
            q.down.pop_back();
        q.down.push_back(k);
        while (q.up.front() <= k - n)
            q.up.pop_front();
        while (q.down.front() <= k - n)
            q.down.pop_front();
        const auto slot = static_cast<std::size_t>(k % windows);
        q.highest[slot] = high(q.up.front());
        q.lowest[slot] = low(q.down.front());
    };
    const bool repeat =
        q.source == &source && q.generation == source.GetGeneration() && q.index == i;
    if (!Sync(q, source, i, false)) {
        q.up.clear();
        q.down.clear();
        q.highest.assign(static_cast<std::size_t>(windows), 0);
        q.lowest.assign(static_cast<std::size_t>(windows), 0);
        for (int k = std::max(0, i - windows + 2 - n); k < i; ++k)
            enter(k);
    } else if (!repeat) {
        enter(i - 1);
    }
    // The window ending at i: the queues' fronts inside it, and point i itself.
    double h = high(i), l = low(i);
    for (auto it = q.up.begin(); it != q.up.end(); ++it)
        if (*it > i - n) {
            h = std::max(h, high(*it));
            break;
        }
    for (auto it = q.down.begin(); it != q.down.end(); ++it)
        if (*it > i - n) {
            l = std::min(l, low(*it));
            break;
        }
    // GetK's sums, in its order, from zero as it starts.
    double c = 0, hs = 0, ls = 0;
    c += source.GetClose(i);
    hs += h;
    ls += l;
    for (int j = 1; j < windows && i - j >= 0; ++j) {
        const auto slot = static_cast<std::size_t>((i - j) % windows);
        c += source.GetClose(i - j);
        hs += q.highest[slot];
        ls += q.lowest[slot];
    }
    if (hs == ls)
        return 0;
    return (c - ls) * 100 / (hs - ls);
}

// RSI's Moves steps for i = from .. to - 1 over one array of closes, the sums held in
// registers: m holds the moves before from (of from - 1's window). out[i - from] gets the
// RSI. The same operations in the same order as Moves and the loop that calls it.
[[gnu::always_inline]] inline void RsiRun(double& upSum, double& downSum, long& ups, long& downs,
                                          const double* c, int from, int to, int n, double* out) {
    double up = upSum, down = downSum;
    long rises = ups, falls = downs;
    auto addMove = [&](const GFunc::Move& mv, int sign) {
        up += sign * mv.up;
        down += sign * mv.down;
        rises += sign * mv.rose;
        falls += sign * mv.fell;
    };
    auto add = [&](int k, int sign) { addMove(CloseMove(c[k - 1], c[k]), sign); };
    auto emitMove = [&](int i, const GFunc::Move& last) {
        const double u = (rises == 0 ? 0 : up) + last.up;
        const double d = (falls == 0 ? 0 : down) + last.down;
        out[i - from] = RsiOf(u, d);
    };
    auto emit = [&](int i) { emitMove(i, CloseMove(c[i - 1], c[i])); };
    for (int i = from; i < to;) {
        const int s = i - n + 1;
        if (i % kReanchor == 0) [[unlikely]] {
            up = down = 0;
            rises = falls = 0;
            for (int k = s + 1; k < i; ++k)
                add(k, 1);
            emit(i);
            ++i;
            continue;
        }
        // The move into i - 1 is the one the step before read last: carried, not taken again.
        const int stop = static_cast<int>(std::min<long>(to, (i / kReanchor + 1) * kReanchor));
        GFunc::Move cameIn = CloseMove(c[i - 2], c[i - 1]);
        for (; i < stop; ++i) {
            addMove(cameIn, 1);
            add(i - n + 1, -1);
            if (rises == 0)
                up = 0;
            if (falls == 0)
                down = 0;
            cameIn = CloseMove(c[i - 1], c[i]);
            emitMove(i, cameIn);
        }
    }
    upSum = up;
    downSum = down;
    ups = rises;
    downs = falls;
}

// Type 8: fast average seeded at n - 1, slow one at max(n, m) - 1; a repeated index starts
// again from the values before it, a stale state is replayed.
bool GFunc::DiffExp(const PGraph& source, int i, double& value) {
    const int n = Period(), m = SecondPeriod();
    if (m < 1 || i < n - 1)
        return false;
    double a1 = Fraction(m_p[0]);
    if (a1 == 0)
        a1 = 2.0 / (n + 1);
    double a2 = Fraction(m_p[1]);
    if (a2 == 0)
        a2 = 2.0 / (m + 1);
    const int slowSeed = std::max(n, m) - 1;
    ExpState& e = m_run.exp;
    auto step = [&](int k) {
        const double c = source.GetClose(k);
        if (k == n - 1)
            e.fast = source.GetAverage(0, n);
        else
            e.fast += (c - e.fast) * a1;
        if (k == slowSeed)
            e.slow = source.GetAverage(k - m + 1, m);
        else if (k > slowSeed)
            e.slow += (c - e.slow) * a2;
    };
    const bool repeat =
        e.source == &source && e.generation == source.GetGeneration() && e.index == i;
    const bool kept = Sync(e, source, i, false);
    if (repeat) {
        e.fast = e.fastBefore;
        e.slow = e.slowBefore;
    } else if (!kept) {
        for (int k = n - 1; k < i; ++k)
            step(k);
    }
    e.fastBefore = e.fast;
    e.slowBefore = e.slow;
    step(i);
    if (i < slowSeed)
        return false;
    value = 50 - (e.fast - e.slow);
    return true;
}

// The same steps as AddPoint for these types, the closes read once into an array.
bool GFunc::WholeFromCloses(PGraph& source, PGraph& target, int begin, int count) {
    const bool tick = source.GetTimeUnit() == UnitTick;
    const int n = Period();
    // The exponential average runs on its own last value while every value lands in a target
    // that started empty at the first index.
    const bool runningExp =
        m_type == IndExpMovingAverage && target.GetSize() == 0 && begin == n - 1 && n >= 1;
    const bool fits = m_type == IndMovingAverage || runningExp ||
                      (tick && (m_type == IndBollinger || m_type == IndRsi));
    // Without watchers of the target nothing runs between the steps, so the closes stay as
    // read (a target that is its own source would change them).
    if (!fits || &target == &source || !target.GetWatcher().IsEmpty() || begin >= count)
        return false;
    const double* c = source.Closes().data();
    auto closeOf = [c](int k) { return c[k]; };
    auto rsiMove = [c](int k) { return CloseMove(c[k - 1], c[k]); };
    const double a = m_alpha;
    double exp = 0;
    // Values go out a block at a time: the loop over the closes stays tight, the appends
    // stay in the cache.
    constexpr int kBlock = 2048;
    double values[kBlock];
    int from = std::max(begin, n - 1);
    if (n < 1)
        from = count;
    if (m_type == IndExpMovingAverage) {
        // One chain of dependent steps, the values written straight into the target's close
        // column when a block takes the short path: nothing else in the loop. The first block
        // is the first value alone, so that every later one finds a dated point to follow.
        for (int first = from, last = from + 1; first < count;
             first = last, last = std::min(count, first + kBlock)) {
            const int size = last - first;
            double* out = target.OpenBlock(source, first, size);
            double* to = out ? out : values;
            int i = first;
            std::uint64_t carried = 0;
            if (i == n - 1) {
                const double previous = source.GetAverage(0, n);
                exp = previous + (c[i] - previous) * a;
                to[0] = exp;
                carried = NotStorableBits(exp);
                ++i;
            }
            for (; i < last; ++i) {
                exp += (c[i] - exp) * a;
                to[i - first] = exp;
                carried |= NotStorableBits(exp);
            }
            if (StorableBits(carried)) [[likely]] {
                if (out)
                    target.CloseBlock(source, first, size, true);
                else
                    target.AddAtStampsOf(values, source, first, size);
                continue;
            }
            // The first value beyond a double is left out and the rest read the target
            // again, point by point.
            int kept = 0;
            while (Storable(to[kept]))
                ++kept;
            if (out) {
                std::copy(out, out + kept, values);
                target.CancelBlock(size);
            }
            target.AddAtStampsOf(values, source, first, kept);
            for (int k = first + kept; k < count; ++k)
                AddPoint(source, target, k);
            return true;
        }
        return true;
    }
    for (int first = from; first < count; first += kBlock) {
        const int last = std::min(count, first + kBlock);
        if (m_type == IndMovingAverage || m_type == IndBollinger) {
            // The first index through Window (it may rebuild or resume), the rest in a run.
            WindowSums& w = m_run.first;
            const bool spread = m_type == IndBollinger;
            int i = first;
            if (!(w.source == &source && w.generation == source.GetGeneration() &&
                  w.index == first - 1 && first % kReanchor != 0)) {
                double mean = 0, sd = 0;
                Window(w, source, closeOf, first, n, mean, sd, spread);
                values[0] = spread ? mean + m_p[1] * sd : mean;
                ++i;
            }
            // Straight into the target's close column when the block takes the short path.
            double* out = target.OpenBlock(source, first, last - first);
            if (out && i > first)
                out[0] = values[0];
            bool finite = i == first || Storable(values[0]);
            if (i < last) {
                double* to = (out ? out : values) + (i - first);
                const WindowSumsView view{&w.shift, &w.sum, &w.sumSq, &w.inv, &w.changes};
                finite = (spread ? WindowRun<true>(view, c, i, last, n, m_p[1], to)
                                 : WindowRun<false>(view, c, i, last, n, 0, to)) &&
                         finite;
                w.source = &source;
                w.generation = source.GetGeneration();
                w.index = last - 1;
            }
            // The run tells whether all it wrote was finite: a pass reading the column right
            // after waited for the block's stores to reach memory.
            if (out)
                target.CloseBlock(source, first, last - first,
                                  finite ||
                                      AllStorable(out, static_cast<std::size_t>(last - first)));
            else
                target.AddAtStampsOf(values, source, first, last - first);
            continue;
        }
        if (m_type == IndRsi && n >= 2) {
            // As for the windows: the first index through Moves, the rest in a run.
            MoveSums& m = m_run.moves;
            int i = first;
            if (!(m.source == &source && m.generation == source.GetGeneration() &&
                  m.index == first - 1 && first % kReanchor != 0)) {
                double up = 0, down = 0;
                Moves(m, source, first, n, rsiMove, up, down);
                values[0] = RsiOf(up, down);
                ++i;
            }
            if (i < last) {
                RsiRun(m.up, m.down, m.ups, m.downs, c, i, last, n, values + (i - first));
                m.source = &source;
                m.generation = source.GetGeneration();
                m.index = last - 1;
            }
            target.AddAtStampsOf(values, source, first, last - first);
            continue;
        }
        for (int i = first; i < last; ++i) {
            double value = 0;
            if (m_type == IndMovingAverage) {
                double spread = 0;
                Window(m_run.first, source, closeOf, i, n, value, spread, false);
            } else if (m_type == IndBollinger) {
                double mean = 0, spread = 0;
                Window(m_run.first, source, closeOf, i, n, mean, spread, true);
                value = mean + m_p[1] * spread;
            } else {
                double up = 0, down = 0;
                Moves(m_run.moves, source, i, n, rsiMove, up, down);
                value = RsiOf(up, down);
            }
            values[i - first] = value;
        }
        target.AddAtStampsOf(values, source, first, last - first);
    }
    return true;
}

// %K over the whole series: the highest high and lowest low of every window from monotone
// queues (each point enters and leaves once) instead of a scan per window; the sums over the
// smoothing windows in GetK's order, so the values are GetK's.
bool GFunc::WholeStochastic(PGraph& source, PGraph& target, int begin, int count) {
    const int n = Period(), smooth = SecondPeriod();
    if (&target == &source || !target.GetWatcher().IsEmpty() || n < 1 || begin >= count)
        return false;
    std::vector<double> highest(static_cast<std::size_t>(count)),
        lowest(static_cast<std::size_t>(count));
    std::vector<int> up, down; // indices, values falling (up) or rising (down) from the front
    std::size_t upFront = 0, downFront = 0;
    for (int e = 0; e < count; ++e) {
        const double h = source.GetValue(e, 2), l = source.GetValue(e, 3);
        while (up.size() > upFront && source.GetValue(up.back(), 2) <= h)
            up.pop_back();
        up.push_back(e);
        while (down.size() > downFront && source.GetValue(down.back(), 3) >= l)
            down.pop_back();
        down.push_back(e);
        if (up[upFront] <= e - n)
            ++upFront;
        if (down[downFront] <= e - n)
            ++downFront;
        highest[static_cast<std::size_t>(e)] = source.GetValue(up[upFront], 2);
        lowest[static_cast<std::size_t>(e)] = source.GetValue(down[downFront], 3);
    }
    const int windows = smooth > 1 ? smooth : 1;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count - begin));
    const int from = std::max({begin, n - 1, smooth - 1});
    for (int i = from; i < count; ++i) {
        double c = 0, h = 0, l = 0;
        for (int j = 0; j < windows && i - j >= 0; ++j) {
            c += source.GetClose(i - j);
            h += highest[static_cast<std::size_t>(i - j)];
            l += lowest[static_cast<std::size_t>(i - j)];
        }
        values.push_back(h == l ? 0 : (c - l) * 100 / (h - l));
    }
    target.AddAtStampsOf(values.data(), source, from, static_cast<int>(values.size()));
    return true;
}

namespace {

// One step of the running MACD(12, 26, 9); true with the histogram value from index 33 on.
[[gnu::always_inline]] inline bool MacdStep(const PGraph& source, int k, PGraph::MacdState& st,
                                            double& value) {
    if (k < 11)
        return false;
    const double c = source.GetClose(k);
    if (k == 11)
        st.fast = source.GetAverage(0, 12);
    st.fast += (c - st.fast) * (2.0 / 13);
    if (k < 25)
        return false;
    if (k == 25)
        st.slow = source.GetAverage(0, 26);
    st.slow += (c - st.slow) * (2.0 / 27);
    const double d = st.fast - st.slow;
    if (k < 33) {
        st.signal = k == 25 ? d : st.signal + d;
        return false;
    }
    if (k == 33)
        st.signal = (st.signal + d) / 9;
    st.signal += (d - st.signal) * 0.2;
    value = d - st.signal;
    return true;
}

} // namespace

template <std::uint32_t kType>
[[gnu::always_inline]] inline bool GFunc::NextValue(const PGraph& source, PGraph& target, int i,
                                                    double& value) {
    const int n = Period();
    const double* c = source.Closes().data();
    if constexpr (kType == IndMovingAverage || kType == IndBollinger) {
        constexpr bool spread = kType == IndBollinger;
        WindowSums& w = m_run.first;
        if (!Follows(w, source, i) || (spread && source.GetTimeUnit() != UnitTick))
            return false;
        auto closeOf = [c](int k) __attribute__((always_inline)) {
            return c[k];
        };
        double mean = 0, sd = 0;
        w.index = i;
        WindowStep(w, closeOf, i, n, true, false, mean, sd, spread);
        value = spread ? mean + m_p[1] * sd : mean;
        return true;
    } else if constexpr (kType == IndRsi) {
        MoveSums& m = m_run.moves;
        if (!Follows(m, source, i) || source.GetTimeUnit() != UnitTick)
            return false;
        auto move = [c](int k) __attribute__((always_inline)) {
            return CloseMove(c[k - 1], c[k]);
        };
        double up = 0, down = 0;
        m.index = i;
        MoveStep(m, i, n, move, true, false, up, down);
        value = RsiOf(up, down);
        return true;
    } else if constexpr (kType == IndExpMovingAverage) {
        // The value before i is the target's, where the whole series put it.
        if (n < 1 || i < n || i - n >= target.GetSize())
            return false;
        const double previous = target.GetClose(i - n);
        value = previous + (c[i] - previous) * m_alpha;
        return true;
    } else {
        static_assert(kType == IndMacd);
        PGraph::MacdState& st = target.Macd();
        // From index 33 on every step gives a value.
        if (st.generation != source.GetGeneration() || st.index != i - 1 || i <= 33)
            return false;
        st.index = i;
        st.fastBefore = st.fast;
        st.slowBefore = st.slow;
        st.signalBefore = st.signal;
        return MacdStep(source, i, st, value);
    }
}

// Each type's step in a function of its own, small enough for its state to stay in
// registers; every other case goes on to AddPointFull.
template <std::uint32_t kType>
[[gnu::noinline, gnu::flatten]] int GFunc::FollowStep(PGraph& source, PGraph& target, int i) {
    double value = 0;
    if (i >= 0 && i < source.GetSize() && NextValue<kType>(source, target, i, value)) [[likely]] {
        target.AppendAtStampOf(value, source, i);
        return 1;
    }
    return AddPointFull(source, target, i);
}

int GFunc::AddPoint(PGraph& source, PGraph& target, int i) {
    switch (m_type) {
    case IndMovingAverage:
        return FollowStep<IndMovingAverage>(source, target, i);
    case IndBollinger:
        return FollowStep<IndBollinger>(source, target, i);
    case IndRsi:
        return FollowStep<IndRsi>(source, target, i);
    case IndExpMovingAverage:
        return FollowStep<IndExpMovingAverage>(source, target, i);
    case IndMacd:
        return FollowStep<IndMacd>(source, target, i);
    default:
        return AddPointFull(source, target, i);
    }
}

namespace {

// MACD at i: the running values as they stand at i - 1, replayed where they are cold or stale.
bool MacdAt(const PGraph& source, PGraph& target, int i, double& value) {
    PGraph::MacdState& st = target.Macd();
    const bool same = st.source == &source && st.generation == source.GetGeneration();
    if (same && st.index == i) {
        st.fast = st.fastBefore;
        st.slow = st.slowBefore;
        st.signal = st.signalBefore;
    } else if (!(same && st.index == i - 1)) {
        // Cold or stale (a whole fill, a jump): replay the running values up to i.
        st = PGraph::MacdState{};
        double ignored = 0;
        for (int k = 0; k < i; ++k)
            MacdStep(source, k, st, ignored);
    }
    st.source = &source;
    st.generation = source.GetGeneration();
    st.index = i;
    st.fastBefore = st.fast;
    st.slowBefore = st.slow;
    st.signalBefore = st.signal;
    return MacdStep(source, i, st, value);
}

// The volume types at i, each from the target's value before.
double VolumeAt(std::uint32_t type, const PGraph& source, const PGraph& target, int i) {
    const std::size_t at = static_cast<std::size_t>(i);
    double value = 0;
    switch (type) {
    case IndOnBalanceVolume:
        if (i > 0) {
            const double prev = TargetClose(target, i - 1);
            const double c = source.GetClose(i), p = source.GetClose(i - 1);
            const double v = source.Volumes()[at];
            value = c > p ? prev + v : c < p ? prev - v : prev;
        }
        break;
    case IndWilliamsAccDist:
        if (i > 0) {
            const double p = source.GetClose(i - 1), c = source.GetClose(i);
            double g = 0;
            if (p < c)
                g = c - std::min(p, source.LowAt(at));
            else if (p > c)
                g = c - std::max(p, source.HighAt(at));
            value = TargetClose(target, i - 1) + g;
        }
        break;
    case IndAccDist:
        if (i > 0)
            value = TargetClose(target, i - 1) +
                    source.Volumes()[at] *
                        (2 * source.GetClose(i) - source.HighAt(at) - source.LowAt(at));
        break;
    case IndVolume:
        if (i > 0)
            value = source.Volumes()[at];
        break;
    default:
        break;
    }
    return value;
}

} // namespace

// Every case of AddPoint, the running states rebuilt or stepped as they stand.
[[gnu::noinline]] int GFunc::AddPointFull(PGraph& source, PGraph& target, int i) {
    if (i < 0 || i >= source.GetSize())
        return 0;
    const int n = Period();
    const int s = i - n + 1;
    const bool tick = source.GetTimeUnit() == UnitTick;
    auto closeOf = [&source](int k) { return source.GetClose(k); };
    double value = 0;
    if (IsWindowed(m_type) && (n < 1 || i < n - 1))
        return 0;
    switch (m_type) {
    case IndMovingAverage: {
        double spread = 0;
        Window(m_run.first, source, closeOf, i, n, value, spread, false);
        break;
    }
    case IndRsi:
        if (tick) {
            double up = 0, down = 0;
            Moves(
                m_run.moves, source, i, n,
                [&](int k) { return CloseMove(source.GetClose(k - 1), source.GetClose(k)); }, up,
                down);
            value = RsiOf(up, down);
        } else {
            value = source.GetRSI(s, n);
        }
        break;
    case IndRateOfChange: {
        const double base = source.GetClose(s);
        value = base == 0 ? 0 : source.GetClose(i) / base * 100;
        break;
    }
    case IndExpMovingAverage: {
        const double a = m_alpha;
        double previous = 0;
        if (i == n - 1)
            previous = source.GetAverage(0, n);
        else if (i - n >= 0 && i - n < target.GetSize())
            previous = target.GetClose(i - n);
        else
            previous = source.GetAverage(s, n); // no earlier value: start from the window
        value = previous + (source.GetClose(i) - previous) * a;
        break;
    }
    case IndBollinger:
        if (tick) {
            double mean = 0, spread = 0;
            Window(m_run.first, source, closeOf, i, n, mean, spread, true);
            value = mean + m_p[1] * spread;
        } else {
            value = source.GetAverage(s, n) + m_p[1] * source.GetStd(s, n);
        }
        break;
    case IndStochasticK: {
        const int smooth = SecondPeriod();
        if (i < smooth - 1)
            return 0;
        value = Stochastic(source, i, n, smooth);
        break;
    }
    case IndDiffMovingAverage: {
        const int m = SecondPeriod();
        if (m < 1 || i < std::max(n, m) - 1)
            return 0;
        double fast = 0, slow = 0, spread = 0;
        Window(m_run.first, source, closeOf, i, n, fast, spread, false);
        Window(m_run.second, source, closeOf, i, m, slow, spread, false);
        value = 50 - (fast - slow);
        break;
    }
    case IndDiffExpMovingAverage:
        if (!DiffExp(source, i, value))
            return 0;
        break;
    case IndOnBalanceVolume:
    case IndWilliamsAccDist:
    case IndAccDist:
    case IndVolume:
        value = VolumeAt(m_type, source, target, i);
        break;
    case IndMoneyFlow:
        if (tick) {
            double positive = 0, negative = 0;
            Moves(
                m_run.moves, source, i, n,
                [&](int k) {
                    const auto j = static_cast<std::size_t>(k);
                    const double tp = source.TypicalAt(j);
                    const double before = source.TypicalAt(j - 1);
                    const double amount = source.Volumes()[j] * tp;
                    const int rose = tp > before ? 1 : 0, fell = tp < before ? 1 : 0;
                    return Move{rose ? amount : 0.0, fell ? amount : 0.0, rose, fell};
                },
                positive, negative);
            if (negative == 0)
                value = 100;
            else if (positive / negative == -1)
                value = 0;
            else
                value = 100 - 100 / (positive / negative + 1);
        } else {
            value = source.GetMFI(s, n);
        }
        break;
    case IndMacd:
        if (!MacdAt(source, target, i, value))
            return 0;
        break;
    default:
        return 0;
    }
    target.AddAtStampOf(value, source, i);
    return 1;
}

} // namespace plintar
