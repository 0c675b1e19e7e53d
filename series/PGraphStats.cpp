// Statistics of a price series: whole-series and windowed values for the indicators and the
// charting library's studies, and the dormant deal simulation.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Number.h"
#include "series/PGraph.h"
#include "series/PGraphAppend.h"

namespace plintar {

using platform::FormatC;
using platform::OleDate;

namespace {
// A NaN fails v > 0 as well as a negative does, so both give 0 and the square roots built on this
// can't turn NaN from a slightly negative rounding result.
double Radicand(double v) {
    return v > 0 ? v : 0;
}

// The value at i folded with the |n| - 1 values after it (before it when n < 0), as far as
// the series reaches; 0 when i is outside the series.
template <class Pick> double Extreme(const PGraph& g, int i, int n, int field, Pick pick) {
    // The sign of n sets the direction and its size the length: i = 10 with n = -3 folds points
    // 10, 9 and 8. An n of 0 counts as 1, which leaves the value at i alone. A window that runs
    // off either end is cut short, not refused.
    const int count = g.GetSize();
    if (i < 0 || i >= count)
        return 0;
    const int step = n < 0 ? -1 : 1;
    const long len = std::max<long>(std::labs(static_cast<long>(n)), 1);
    double best = g.GetValue(i, field);
    for (long k = 1; k < len; ++k) {
        const long j = i + step * k;
        if (j < 0 || j >= count)
            break;
        best = pick(best, g.GetValue(static_cast<int>(j), field));
    }
    return best;
}
} // namespace

double PGraph::GetAvg() const {
    if (m_cols.Size() == 0)
        return 0;
    double sum = 0;
    for (double c : m_cols.close)
        sum += c;
    return sum / static_cast<double>(m_cols.Size());
}

// The mean goes out through the reference and is 0 for an empty series. The sum of squares is
// divided by the number of points, not by one less, and every point weighs the same whatever time
// it stands for.
double PGraph::GetStd(double& mean) const {
    mean = GetAvg();
    if (m_cols.Size() == 0)
        return 0;
    double q = 0;
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        const PObj pView = View(k_);
        const PObj* p = &pView;
        const double d = p->GetClose() - mean;
        q += d * d;
    }
    return std::sqrt(Radicand(q / static_cast<double>(m_cols.Size())));
}

// The mean divides by the points really summed, not by n: start = -2 with n = 5 averages points 0
// to 2 and divides by 3. An empty window gives 0 and leaves date alone.
double PGraph::GetAverage(int start, int n, OleDate* date) const {
    const int count = GetSize();
    const int from = std::max(start, 0);
    const long to = std::min<long>(static_cast<long>(start) + n, count); // exclusive
    if (n <= 0 || from >= to)
        return 0;
    double sum = 0;
    for (int k = from; k < to; ++k)
        sum += m_cols.close[k];
    // The date is written only when the full window fits before the end of the series; otherwise
    // the caller's value stays as it was, so it has to be set beforehand if it is read afterwards.
    if (date && static_cast<long>(start) + n - 1 < count)
        *date = FirstPlus(start + n);
    return sum / static_cast<double>(to - from);
}

// Visits the points of a window of n time units from offset start (points start .. start + n - 1
// in a tick series) with the units each stands for: up to the next point's stamp, at most the
// units left, the last point all that are left. Returns the units visited.
template <class F> double PGraph::WalkUnits(int start, int n, F&& visit) const {
    // In a tick series points before 0 or past the end are dropped, and each remaining point
    // weighs 1.
    const int count = GetSize();
    if (n <= 0 || count == 0)
        return 0;
    if (m_unit == UnitTick) {
        const int from = std::max(start, 0);
        const long to = std::min<long>(static_cast<long>(start) + n, count);
        for (int k = from; k < to; ++k)
            visit(k, 1.0);
        return static_cast<double>(std::max<long>(to - from, 0));
    }
    // Here start counts time units, so it must first be turned into the index of a point; a start
    // that maps to no point visits nothing.
    const int first = GetSeqFromOffset(start, nullptr);
    if (first < 0 || first >= count)
        return 0;
    long left = n;
    double visited = 0;
    for (int k = first; k < count && left > 0; ++k) {
        // With n = 5 and gaps of 2, 2 and 4 units the weights are 2, 2 and 1, since the last visit
        // only gets what is left. A gap of 0 or less gives weight 0, yet the point is still
        // visited, which matters to callers that ignore the weight, such as GetRSI and GetMFI.
        long w = left;
        if (k + 1 < count)
            w = std::clamp<long>(UnitsToNext(k), 0, left);
        visit(k, static_cast<double>(w));
        visited += static_cast<double>(w);
        left -= w;
    }
    return visited;
}

// Two walks over the same window: the first finds the weighted mean, the second the weighted
// squares around it. A close of 10 held for 3 units and one of 14 held for 1 give mean 11 and
// variance (3 * 1 + 1 * 9) / 4 = 3. A window without weight returns 0 before date is touched.
double PGraph::GetStd(int start, int n, OleDate* date) const {
    double sum = 0, weight = 0;
    WalkUnits(start, n, [&](int k, double w) {
        sum += w * m_cols.close[k];
        weight += w;
    });
    if (weight <= 0)
        return 0;
    const double mean = sum / weight;
    double q = 0;
    WalkUnits(start, n, [&](int k, double w) {
        const double d = m_cols.close[k] - mean;
        q += w * d * d;
    });
    if (date && static_cast<long>(start) + n - 1 < GetSize())
        *date = FirstPlus(start + n);
    return std::sqrt(Radicand(q / weight));
}

// Sums rises and falls between neighbouring closes of the window, ignoring the weights. Closes 10,
// 12, 11 give up = 2 and down = 1, so the result is about 66.7.
double PGraph::GetRSI(int start, int n, OleDate* date) const {
    double up = 0, down = 0, prev = 0;
    bool firstPoint = true;
    WalkUnits(start, n, [&](int k, double) {
        const double c = m_cols.close[k];
        // The first point only seeds prev, so the change leading into the window isn't counted.
        if (firstPoint) {
            prev = c;
            firstPoint = false;
        }
        if (c > prev)
            up += c - prev;
        else if (c < prev)
            down += prev - c;
        prev = c;
    });
    if (date && static_cast<long>(start) + n - 1 < GetSize())
        *date = FirstPlus(start + n);
    // This also catches an empty window and one without any change. Past it down is above 0, so
    // the division below has a nonzero divisor.
    if (down == 0)
        return 100;
    return up * 100 / (up + down);
}

// Built like GetRSI, but on typical prices, and each move adds the point's whole volume times
// price to one side, whatever the size of the move. Sums of 300 and 100 give ratio 3 and the
// result 100 - 100 / 4 = 75.
double PGraph::GetMFI(int start, int n, OleDate* date) const {
    double positive = 0, negative = 0, prev = 0;
    bool firstPoint = true;
    WalkUnits(start, n, [&](int k, double) {
        const PObj pView = View(k);
        const PObj* p = &pView;
        const double tp = p->GetTypicalPrice();
        if (firstPoint) {
            prev = tp;
            firstPoint = false;
        }
        if (tp > prev)
            positive += p->GetVolume() * tp;
        else if (tp < prev)
            negative += p->GetVolume() * tp;
        prev = tp;
    });
    if (date && static_cast<long>(start) + n - 1 < GetSize())
        *date = FirstPlus(start + n);
    if (negative == 0)
        return 100;
    const double ratio = positive / negative;
    // ratio + 1 is the divisor below, so -1 has to be caught first.
    if (ratio == -1)
        return 0;
    return 100 - 100 / (ratio + 1);
}

// Adds up close, highest and lowest over several windows and divides once at the end, so the
// result is a ratio of sums, not a mean of ratios. With start = 10, n = 5 and smooth = 3 the
// windows end at points 14, 13 and 12. Those reaching before point 0 are shortened by Extreme.
double PGraph::GetK(int start, int n, int smooth, OleDate* date) const {
    const int end = start + n - 1;
    if (n <= 0 || end < 0 || end >= GetSize())
        return 0;
    double c = 0, h = 0, l = 0;
    const int windows = smooth > 1 ? smooth : 1;
    for (int j = 0; j < windows && end - j >= 0; ++j) {
        c += GetValue(end - j, 0);
        h += GetMaxValue(end - j, -n, 2);
        l += GetMinValue(end - j, -n, 3);
    }
    // No range check is needed here, as a window ending past the series has already returned 0.
    if (date)
        *date = FirstPlus(start + n);
    if (h == l)
        return 0;
    return (c - l) * 100 / (h - l);
}

// Unlike GetK, which negates n itself, this passes n on with its sign: positive looks forward from
// i, negative back.
double PGraph::GetKValues(int i, int n, double& high, double& low) const {
    high = GetMaxValue(i, n, 2);
    low = GetMinValue(i, n, 3);
    return GetValue(i, 0);
}

double PGraph::GetMaxValue(int i, int n, int field) const {
    return Extreme(*this, i, n, field, [](double a, double b) { return std::max(a, b); });
}

double PGraph::GetMinValue(int i, int n, int field) const {
    return Extreme(*this, i, n, field, [](double a, double b) { return std::min(a, b); });
}

double PGraph::GetHL(int i, int high) const {
    const PObj* p = GetPoint(i);
    if (!p)
        return kAbsent;
    return high ? p->GetHigh() : p->GetLow();
}

// a wins only when it isn't negative and lies strictly beyond b; in every other case, a tie
// included, b is returned. That lets MaxHL start from -1 and have its first point replace it, even
// when looking for the smallest low.
double PGraph::GetMax(double a, double b, int larger) {
    if (a >= 0 && (larger ? a > b : a < b))
        return a;
    return b;
}

// Walks back from i over at most count points, stopping at point 0. high picks both the price and
// the direction: the largest high, or the smallest low when it is 0.
double PGraph::MaxHL(int i, int count, int high) const {
    if (count <= 0)
        return -1;
    double v = -1;
    for (int k = 0; k < count && i - k >= 0; ++k)
        v = GetMax(v, GetHL(i - k, high), high);
    return v;
}

// The comparison is strict, so ranges that just touch are no gap: a previous high of 10 needs a
// low above 10 for an upward one.
int PGraph::IsGap(int i, int up) const {
    if (i <= 0 || i >= GetSize())
        return 0;
    const PObj prevView = View(i - 1);
    const PObj* prev = &prevView;
    const PObj pView = View(i);
    const PObj* p = &pView;
    if (up)
        return prev->GetHigh() < p->GetLow() ? 1 : 0;
    return prev->GetLow() > p->GetHigh() ? 1 : 0;
}

// Extends the point's range to the previous close on one side only: downwards when up is set,
// upwards otherwise. High 12, low 11 and previous close 10 give 2 with up and 1 without. Point 0
// has no previous close and gives 0.
double PGraph::GetTrueRange(int i, int up) const {
    if (i <= 0 || i >= GetSize())
        return 0;
    const double h = HighAt(i), l = LowAt(i);
    const double p = m_cols.close[i - 1];
    if (up)
        return p < l ? h - p : h - l;
    return p > h ? p - l : h - l;
}

// Means and deviations come from each whole series, while the products are summed over the shared
// points alone.
double PGraph::GetCorr(PGraph* other) const {
    if (!other)
        return 0;
    double mean = 0, otherMean = 0;
    const double sd = GetStd(mean);
    const double otherSd = other->GetStd(otherMean);
    double sum = 0;
    long count = 0;
    ForEachShared(*other, [&](const PObj& p, const PObj& q, const OleDate&) {
        sum += (p.GetClose() - mean) * (q.GetClose() - otherMean);
        ++count;
    });
    // Zero when no point is shared or when either series is flat; the result is then 0.
    const double denominator = static_cast<double>(count) * sd * otherSd;
    return denominator == 0 ? 0 : sum / denominator;
}

// Mean of the high-low range as a percentage of the close, from the point found for date to the
// end. High 11, low 9 and close 10 count as 20. Points with a close of 0 are left out of both the
// sum and the count.
double PGraph::Liquidity(const OleDate& date) const {
    const PObj* from = GetPoint(date, 0);
    if (!from)
        return 0;
    double sum = 0;
    long count = 0;
    for (int k = static_cast<int>(from->GetSeq()); k < GetSize(); ++k) {
        const PObj pView = View(k);
        const PObj* p = &pView;
        if (p->GetClose() == 0)
            continue;
        sum += (p->GetHigh() - p->GetLow()) / p->GetClose();
        ++count;
    }
    return count == 0 ? 0 : sum / static_cast<double>(count) * 100;
}

// Pairs the points by their distance from the end, not by date, and counts back until the other
// close is higher. Equal closes continue the run, and the shorter series limits it.
int PGraph::Above(PGraph* other, int, float) const {
    if (!other)
        return 0;
    int count = 0;
    for (int i = GetSize() - 1, j = other->GetSize() - 1; i >= 0 && j >= 0; --i, --j) {
        if (other->m_cols.close[j] > m_cols.close[i])
            break;
        ++count;
    }
    return count;
}

// Counts the steps back from the end that don't fall, equal closes included: 5, 3, 4, 4 gives 2.
int PGraph::Increase() const {
    const int count = GetSize();
    if (count < 2)
        return 0;
    int steps = 0;
    for (int i = count - 1; i > 0; --i) {
        if (m_cols.close[i - 1] > m_cols.close[i])
            break;
        ++steps;
    }
    return steps;
}

// The histogram of MACD(12, 26, 9). The same arithmetic, in the same order, as building the
// 12- and 26-period exponential averages, their difference and its 9-period average as
// series of their own, without building them.
PGraph* PGraph::NewMACD(PGraph** target) {
    // A null *target gets a new series in this one's time unit, which the caller then holds; an
    // existing one is appended to, not cleared.
    if (!target)
        return nullptr;
    if (!*target) {
        *target = new PGraph;
        (*target)->SetTimeUnit(m_unit, m_units);
    }
    PGraph& out = **target;
    const int count = GetSize();
    // The signal needs nine differences, from points 25 to 33, so 34 points are the fewest that
    // yield a value. With less, the target comes back with nothing added.
    if (count < 34)
        return &out;
    // The loop starts at 11, the last close already inside the seed average, so that close is
    // folded in once more; slow does the same with close 25. The results match the separately
    // built averages only if this is kept.
    double fast = GetAverage(0, 12);
    for (int i = 11; i < 25; ++i)
        fast += (m_cols.close[i] - fast) * (2.0 / 13);
    double slow = GetAverage(0, 26);
    double signal = 0;
    // Values go out a block at a time when nothing watches the target (nothing can run
    // between two values then), written straight into its close column when the block takes
    // the short path; one by one otherwise.
    const bool blocks = &out != this && out.GetWatcher().IsEmpty();
    if (blocks) {
        const double* c = m_cols.close.data();
        // Points 25 to 32 only add their differences into signal; point 33 brings the ninth, after
        // which the sum is divided and values go out.
        for (int i = 25; i < 33; ++i) {
            fast += (c[i] - fast) * (2.0 / 13);
            slow += (c[i] - slow) * (2.0 / 27);
            const double d = fast - slow;
            signal = i == 25 ? d : signal + d;
        }
        constexpr int kBlock = 2048;
        double values[kBlock];
        // The first block is the first value alone, so that every later one finds a dated
        // point to follow.
        for (int first = 33, size = 1; first < count;
             first += size, size = std::min(count - first, kBlock)) {
            // With 5000 points the block sizes are 1, 2048, 2048 and 870. A null result means the
            // block can't be written in place, so the values collect in the local buffer, which
            // holds the largest block.
            double* direct = out.OpenBlock(*this, first, size);
            double* to = direct ? direct : values;
            int i = first;
            std::uint64_t carried = 0;
            if (i == 33) {
                fast += (c[i] - fast) * (2.0 / 13);
                slow += (c[i] - slow) * (2.0 / 27);
                const double d = fast - slow;
                // The sum of nine becomes their mean, and the same difference is then smoothed in
                // once more, as the one-by-one loop below also does. The factor 0.2 is 2 / (9 +
                // 1).
                signal = (signal + d) / 9;
                signal += (d - signal) * 0.2;
                to[0] = d - signal;
                carried = NotStorableBits(to[0]);
                ++i;
            }
            for (; i < first + size; ++i) {
                fast += (c[i] - fast) * (2.0 / 13);
                slow += (c[i] - slow) * (2.0 / 27);
                const double d = fast - slow;
                signal += (d - signal) * 0.2;
                to[i - first] = d - signal;
                carried |= NotStorableBits(d - signal);
            }
            if (direct)
                out.CloseBlock(*this, first, size, StorableBits(carried));
            else
                out.AddAtStampsOf(values, *this, first, size);
        }
        return &out;
    }
    // Must stay the same arithmetic as the block path. count was taken before the loop, so when
    // the target is this series itself the values appended here aren't read back as input.
    for (int i = 25; i < count; ++i) {
        const double c = m_cols.close[i];
        fast += (c - fast) * (2.0 / 13);
        slow += (c - slow) * (2.0 / 27);
        const double d = fast - slow;
        if (i < 33) {
            signal = i == 25 ? d : signal + d;
            continue;
        }
        if (i == 33)
            signal = (signal + d) / 9;
        signal += (d - signal) * 0.2;
        out.AddAtStampOf(d - signal, *this, i);
    }
    return &out;
}

double PGraph::GetMACD(int, int, OleDate*) const {
    return 0;
}

// The sign of quantity picks the line: above 0 a buy, which uses worth, otherwise a sale, which
// uses percent. Selling -100 at 12 with an old average of 10 prints a profit of 200.
void PGraph::MakeDeal(std::string& text, const OleDate& date, double quantity, double price,
                      double oldAverage, double worth, double percent) {
    const std::string day = date.Format("%d/%m/%Y");
    if (quantity > 0)
        text += FormatC("On %s Buy %.0lf At %.2lf Old Avg %.2lf Total worth %.2lf\r\n", day.c_str(),
                        quantity, price, oldAverage, quantity * price + worth);
    else
        text += FormatC("On %s Sell %.0lf At %.2lf Old Avg %.2lf Profit %.2lf pc = %.2lf\r\n",
                        day.c_str(), quantity, price, oldAverage, -quantity * (price - oldAverage),
                        percent);
}

std::string PGraph::GenerateDeals(const OleDate& date, unsigned quantity, double step, int* days,
                                  double* percent, double* factor) const {
    // Cleared before the first return, so a run without data or without a sale leaves zeros.
    if (days)
        *days = 0;
    if (percent)
        *percent = 0;
    if (factor)
        *factor = 0;
    const PObj* first = GetPoint(date, 0);
    if (!first)
        return "No Data on this day";
    std::string text;
    const double q = quantity;
    double average = first->GetClose();
    double holding = q;
    const double invested = average * q;
    MakeDeal(text, date, q, average, 0, 0, 0);
    for (int k = static_cast<int>(first->GetSeq()) + 1; k < GetSize(); ++k) {
        const PObj pView = View(k);
        const PObj* p = &pView;
        const double c = p->GetClose();
        OleDate t;
        if (!p->GetDate(t))
            continue;
        if (step > 0 && c <= average - step) {
            // Buys in proportion to how far the close is more than one step under the average.
            // Average 10, step 1, holding 100 and close 8 give extra = 100; the average becomes
            // (800 + 1000) / 200 = 9 and the holding 200. An extra below the starting quantity is
            // skipped.
            const double extra = (average - c - step) * holding / step;
            if (extra >= q) {
                MakeDeal(text, t, extra, c, average, average * holding, 0);
                // The order matters: the deal text needs the old average, and the new average
                // needs the old holding.
                average = (extra * c + average * holding) / (extra + holding);
                holding += extra;
            }
        } else if (c > average && average > 0) {
            const int elapsed = static_cast<int>((t - date).GetTotalDays());
            // A point less than a day after the start can't be annualised, since elapsed is the
            // divisor below.
            if (elapsed <= 0)
                continue;
            // Simple yearly rate without compounding: 5 percent in 100 days is 0.05 * 3.65 =
            // 0.1825, above the 0.1 that triggers the sale of the whole holding and ends the run.
            const double gain = (c - average) / average * (365.0 / elapsed);
            if (gain > 0.1) {
                MakeDeal(text, t, -holding, c, average, 0, gain * 100);
                if (days)
                    *days = elapsed;
                if (percent)
                    *percent = gain;
                // Cost of the final holding over the first purchase: 200 at 9 after starting with
                // 100 at 10 gives 1.8.
                if (factor)
                    *factor = invested == 0 ? 0 : holding * average / invested;
                break;
            }
        }
    }
    return text;
}

// Runs the simulation once from each dated point and keeps only its figures, so the time can grow
// with the square of the series' length. A start that never reaches a sale prints zeros.
std::string PGraph::GenerateDeals(double step) const {
    std::string text;
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        const PObj pView = View(k_);
        const PObj* p = &pView;
        OleDate stamp;
        if (!p->GetDate(stamp))
            continue;
        int days = 0;
        double percent = 0, factor = 0;
        GenerateDeals(stamp, 100, step, &days, &percent, &factor);
        text += FormatC("%s pc = %.2lf, span = %d, Factor = %.2lf\r\n",
                        stamp.Format("%d%m%Y").c_str(), percent * 100, days, factor);
    }
    return text;
}

} // namespace plintar
