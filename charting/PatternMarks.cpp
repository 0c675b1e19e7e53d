/*
 * Finds notable points by scanning a series by index and testing each point against its
 * neighbours, and writes a statistics text for a group of series. The flag high picks the
 * direction throughout: nonzero looks for highs, zero mirrors the comparisons for lows. Relative
 * points are first gathered with a fixed window and then thinned until few enough remain, while
 * spikes and gaps are listed without a limit. No state is kept between calls.
 */
#include "charting/PatternMarks.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "series/PGraph.h"

namespace vantrel {

namespace {

constexpr int kWindow = 7;
constexpr int kMaxMarks = 30;

// Time units from point a to point b: by their stamps when both have one, else by position.
int UnitsBetween(const plintar::PGraph& s, int a, int b) {
    const platform::OleDate* da = s.StampAt(static_cast<std::size_t>(a));
    const platform::OleDate* db = s.StampAt(static_cast<std::size_t>(b));
    if (da && db)
        return s.UnitDiff(*db) - s.UnitDiff(*da);
    return b - a;
}

// Numbers as "%.2lf" prints them; a huge one still fits the buffer's 400 characters.
std::string Fixed2(double v) {
    // The largest double prints as 309 digits, so with sign, point and two decimals it takes 313
    // characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

} // namespace

bool IsRHL(const plintar::PGraph& s, int i, int n, int high) {
    const int size = s.GetSize();
    if (i < 0 || i >= size)
        return false;
    const double v = s.GetClose(i);
    // The window is cut at the ends of the series, so points there are judged on fewer neighbours:
    // i = 2 with n = 7 looks at 0 to 9 in a long series.
    const int from = std::max(0, i - n), to = std::min(size - 1, i + n);
    for (int j = from; j <= to; ++j) {
        if (j == i)
            continue;
        const double c = s.GetClose(j);
        if (high ? c > v : c < v)
            return false;
    }
    return true;
}

double GetAdtr(const plintar::PGraph& s, int i, int count, int high) {
    double sum = 0;
    int n = 0;
    // The divisor is the number of points really summed: from i = 3 with count 10, four ranges are
    // added and divided by 4.
    for (int j = std::min(i, s.GetSize() - 1); j >= 0 && n < count; --j, ++n)
        sum += s.GetTrueRange(j, high);
    return n ? sum / n : 0;
}

bool IsSpike(const plintar::PGraph& s, int i, int high) {
    if (i < 1 || i + 1 >= s.GetSize())
        return false;
    const auto at = static_cast<std::size_t>(i);
    const double c = s.GetClose(i), h = s.HighAt(at), l = s.LowAt(at);
    const double a = s.GetHL(i - 1, high), b = s.GetHL(i + 1, high);
    // The average ends at the point before, so the spike's own wide range doesn't raise the bar it
    // has to clear.
    const double t = GetAdtr(s, i - 1, 10, high);
    // The first test puts the close in the lowest quarter of the range. With high 110, low 100 and
    // close 102, 6 < 8 holds; with neighbouring highs 104 and 105 and an average of 6, 5 > 4.5
    // holds too.
    if (high)
        return 3 * (c - l) < h - c && h - std::max(a, b) > 0.75 * t && h > s.MaxHL(i - 1, 40, 1);
    return 3 * (h - c) < c - l && std::min(a, b) - l > 0.75 * t && l < s.MaxHL(i - 1, 40, 0);
}

std::vector<int> RelativeHighsLows(const plintar::PGraph& s, int high) {
    std::vector<int> marks;
    for (int i = 0; i < s.GetSize();) {
        if (IsRHL(s, i, kWindow, high)) {
            marks.push_back(i);
            i += kWindow; // the point and the next 6
        } else {
            ++i;
        }
    }
    int n = kWindow;
    // Each round starts from the survivors of the last, with n at 14, 21 and so on.
    while (static_cast<int>(marks.size()) > kMaxMarks) {
        n += kWindow;
        std::vector<int> kept{marks.front()};
        for (std::size_t k = 1; k < marks.size(); ++k) {
            const int a = kept.back(), b = marks[k];
            // Distance is measured from the last kept mark, which may have just been replaced.
            // With n = 14 and unstamped marks at 10, 20 and 30, mark 30 stays if 10 beat 20, but
            // must compete if 20 won.
            if (UnitsBetween(s, a, b) >= n) {
                kept.push_back(b);
                continue;
            }
            // The better close survives; on a tie the later one goes.
            const double ca = s.GetClose(a), cb = s.GetClose(b);
            if (high ? cb > ca : cb < ca)
                kept.back() = b;
        }
        marks = std::move(kept);
    }
    return marks;
}

std::optional<int> HighestClose(const plintar::PGraph& s) {
    double best = -1;
    std::optional<int> at;
    for (int i = 0; i < s.GetSize(); ++i)
        if (s.GetClose(i) > best) {
            best = s.GetClose(i);
            at = i;
        }
    return at;
}

std::vector<int> Spikes(const plintar::PGraph& s, int high) {
    std::vector<int> out;
    for (int i = 1; i + 1 < s.GetSize(); ++i)
        if (IsSpike(s, i, high))
            out.push_back(i);
    return out;
}

std::vector<int> Gaps(const plintar::PGraph& s, int high) {
    std::vector<int> out;
    for (int i = 1; i < s.GetSize(); ++i)
        if (s.IsGap(i, high))
            out.push_back(i);
    return out;
}

std::string AnalyseText(const std::vector<plintar::PGraph*>& series) {
    std::string out;
    for (const plintar::PGraph* s : series) {
        if (!s)
            continue;
        double mean = 0;
        // GetStd also fills in mean, so it has to run before the line is put together.
        const double sd = s->GetStd(mean);
        out += s->GetTitle() + ", Avg=" + Fixed2(mean) + ", Var=" + Fixed2(sd * sd) +
               ", std=" + Fixed2(sd) + "\r\n";
        // Series are compared by pointer, and each pair is reported under both: three distinct
        // series give six correlation lines.
        for (plintar::PGraph* other : series)
            if (other && other != s)
                out += "\tCorrelation with " + other->GetTitle() + " = " +
                       Fixed2(s->GetCorr(other)) + "\r\n";
    }
    return out;
}

} // namespace vantrel
