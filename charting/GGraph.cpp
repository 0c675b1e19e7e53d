/*
 * Plots one data series in a chart pane and converts between pixels, values, points and dates.
 * MakeFactor takes the extremes of the points in sight, rounds them to limits and derives
 * m_YFactor, which Value2Y, Y2Value, the hit tests and Display read; a factor of 0 means not
 * scaled yet. Display first calls ScaleToSight, which finds the first visible point and rescales
 * if needed. Series events reach OnSeries, which drops cached state, rescales or asks the owner to
 * repaint. A graph with a main graph borrows scale settings from it and measures its horizontal
 * lag through it.
 */
#include "charting/GGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "charting/ChartHelpers.h"
#include "platform/core/ArchiveFields.h"
#include "platform/core/Number.h"
#include "series/Source.h"

namespace vantrel {

namespace {

// Casting a double outside int's range is undefined in C++, so the value is clamped first: 3e9
// gives the largest int. Values in range are cut towards zero, so -2.7 gives -2.
int Saturate(double v) {
    // NaN is the one value unequal to itself. It would fail both range tests below and reach the
    // cast.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A main-graph chain longer than this is a ring made by mistake.
constexpr int kMaxMainDepth = 64;

} // namespace

QEB_IMPLEMENT_SERIAL(Target, void, 0)
QEB_IMPLEMENT_SERIAL(GGraph, Target, 0)

void Target::Serialize(platform::Archive&) {}

long Target::GetValue(unsigned, long) {
    return 0;
}
long Target::SetValue(unsigned, long) {
    return 0;
}

GGraph::GGraph() = default;

GGraph::~GGraph() {
    ReleaseSeries();
}

// m_Watch tells who owns the series. With a watch the series is shared and this graph just gives
// up its user count; without one the graph owns it outright and deletes it. The kept extremes
// belong to the old series, so they go first.
void GGraph::ReleaseSeries() {
    m_Extremes = {};
    if (!m_Series)
        return;
    if (m_Watch) {
        // The subscription ends while this graph still counts as a user of the series.
        m_Watches.Remove(m_Watch, 0);
        m_Watch = nullptr;
        m_Series->DecUser();
    } else {
        delete m_Series;
    }
    m_Series = nullptr;
}

// A different series, or null, releases the current one first. Passing the series already held but
// not yet watched turns sole ownership into a counted share, which is how FillGraph and MakeLinks
// use it. Passing a watched series again adds no second user or watch.
void GGraph::AddGraphWatch(plintar::PGraph* series) {
    if (m_Series && m_Series != series)
        ReleaseSeries();
    m_Series = series;
    m_Extremes = {};
    if (!series)
        return;
    if (!m_Watch) {
        series->AddUser();
        m_Watch = series->GetWatcher().Add(1, &GGraph::OnSeries, this);
        m_Watches.Add(m_Watch);
    }
    if (series->GetSize() > 0)
        StartAtDay();
}

// Puts the graph's start at the session's open on the first bar's day and sets m_Lag to the units
// from there to that bar: a bar 30 units after the open gets a lag of 30. The series must be set;
// if it has no first bar, m_Lag keeps its value.
void GGraph::StartAtDay() {
    m_Start = m_Series->GetFirstDate();
    m_Start.ResetTime();
    const platform::OleDate* first = m_Series->StampAt(0);
    if (!first)
        return;
    // A first bar before the session's open would lie left of the plot: the graph then starts
    // at the bar.
    if (m_Start > *first)
        m_Start = m_Series->GetFirstDate();
    m_Lag = m_Start.UnitDiff(*first);
}

// Swaps the pointer and hands the old series back to the caller. The watch and the user counts
// stay as they were; just the extremes, the factor and the sight key are dropped.
plintar::PGraph* GGraph::Replace(plintar::PGraph* series) {
    plintar::PGraph* old = m_Series;
    m_Series = series;
    m_Extremes = {};
    Reset(nullptr);
    return old;
}

// GetLag adds lag and baseLag for the graph at the end of a main-graph chain; a graph that has a
// main graph does not use its own.
int GGraph::SetMargins(int left, int bottom, int lag, int baseLag) {
    m_LeftMargin = left;
    m_BottomMargin = bottom;
    m_Lag = lag;
    m_BaseLag = baseLag;
    return 1;
}

void GGraph::Repaint() {
    if (m_Owner)
        m_Owner->RepaintAll();
}

// A zero factor makes the next ScaleToSight rescale; with a rect the factor is worked out at once.
// m_Extremes is not touched, so code that changes the series' values has to clear it itself.
void GGraph::Reset(const PaneRect* rect) {
    m_YFactor = 0;
    m_Sight.clear(); // the calendar may have moved the points
    if (rect)
        MakeFactor(*rect);
}

// Swapping AutoMax for FixedMax keeps MakeFactor from overwriting the value with a computed limit.
// SetMinVal does the same for the lower one.
int GGraph::SetMaxVal(double v) {
    m_MaxVal = v;
    m_Limits = (m_Limits & ~AutoMax) | FixedMax;
    Reset(nullptr);
    return 1;
}

int GGraph::SetMinVal(double v) {
    m_MinVal = v;
    m_Limits = (m_Limits & ~AutoMin) | FixedMin;
    Reset(nullptr);
    return 1;
}

// which 0 selects the linear flag, anything else the percent flag. An unchanged value keeps the
// current factor.
void GGraph::SetScale(int value, int which) {
    int& flag = which == 0 ? m_Linear : m_Percent;
    if (flag != value) {
        flag = value;
        Reset(nullptr);
    }
}

// Gives the value as a share of the reference, not as a change from it: with a reference of 50, 55
// becomes 110. A zero reference gives 0 instead of a division by zero.
double GGraph::ValueToPercent(double v) const {
    return m_RefValue == 0 ? 0 : v / m_RefValue * 100;
}

double GGraph::PercentToValue(double p) const {
    return m_RefValue == 0 ? 0 : p / 100 * m_RefValue;
}

// Both reference fields change together, and only when the series has a point for the date;
// otherwise the old pair stays and 0 comes back. MakeFactor calls this again on each scaling, so
// the value follows changes in the series.
int GGraph::SetRefDate(const platform::OleDate& date) {
    if (!m_Series)
        return 0;
    const plintar::PObj* point = m_Series->GetPoint(date, 0);
    if (!point)
        return 0;
    m_RefDate = date;
    m_RefValue = point->GetClose();
    return 1;
}

// Widens the max and min passed in, so the caller must set them first. The range is half open and
// cut to the series; an empty one leaves both as they were.
void GGraph::GetMinMax(int from, int to, int highField, int lowField, double& max,
                       double& min) const {
    if (!m_Series)
        return;
    to = std::min(to, m_Series->GetSize());
    for (int i = std::max(from, 0); i < to; ++i) {
        max = std::max(max, m_Series->GetValue(i, highField));
        min = std::min(min, m_Series->GetValue(i, lowField));
    }
}

// Widens the range by the dependents' values so that they fit this graph's scale. Points are
// matched by index, not by date, and the dependents' own dependents are not asked.
void GGraph::AdjustMinMax(int from, int to, int highField, int lowField, double& max,
                          double& min) const {
    for (const GGraph* g : m_Dependents)
        g->GetMinMax(from, to, highField, lowField, max, min);
}

// The list holds plain pointers without owning them and does not check for duplicates. A graph
// added twice has to be removed twice, as RemoveDependent takes out one entry per call.
int GGraph::AddDependent(GGraph* g) {
    if (!g)
        return 0;
    m_Dependents.push_back(g);
    return 1;
}

int GGraph::RemoveDependent(GGraph* g) {
    const auto it = std::find(m_Dependents.begin(), m_Dependents.end(), g);
    if (it == m_Dependents.end())
        return 0;
    m_Dependents.erase(it);
    return 1;
}

void GGraph::RemoveGraph() {
    if (m_MainGraph)
        m_MainGraph->RemoveDependent(this);
}

// Works in a fixed order: extremes of the visible points, dependents, percent, rounding, limits,
// then the factor. Each step reads the one before it, so moving one changes the scale. Without a
// series nothing changes.
void GGraph::MakeFactor(const PaneRect& rect) {
    if (!m_Series)
        return;
    const int size = m_Series->GetSize();
    double max = 0, min = -1;
    // The number of points that fit at m_HRez pixels each: a rect from 0 to 599 with m_HRez 3
    // holds 200. m_HRez must not be 0 here.
    const int width = (rect.right - rect.left + 1) / m_HRez;

    // Field 0 is the close, 2 the high and 3 the low. Highs and lows are used when the first bar
    // has a plausible high; volume and series of plain values are scaled by their closes.
    int high = 0, low = 0;
    if (size > 0 && !m_Series->IsVolume() && m_Series->HighAt(0) > 0 &&
        m_Series->GetClose(0) <= m_Series->HighAt(0)) {
        high = 2;
        low = 3;
    }
    const int first = m_FirstSeq < 0 ? 0 : m_FirstSeq;
    // One past the last visible point, cut to the series: with first 950, width 200 and size 1000
    // it is 1000.
    const int end =
        static_cast<int>(std::min<long>(static_cast<long>(first) + std::max(width, 0), size));
    const auto closes = m_Series->Closes();
    auto value = [&](int i, int field) {
        const std::size_t u = static_cast<std::size_t>(i);
        return field == 0 ? closes[u] : field == 2 ? m_Series->HighAt(u) : m_Series->LowAt(u);
    };
    if (first < end) {
        // Without a reference date the first visible close is the reference, so percentages shift
        // as the graph scrolls. With a date the reference is looked up afresh, and the first
        // visible close stands in if it is 0.
        if (!m_RefDate.IsValid()) {
            m_RefValue = closes[static_cast<std::size_t>(first)];
        } else {
            SetRefDate(m_RefDate);
            if (m_RefValue == 0)
                m_RefValue = closes[static_cast<std::size_t>(first)];
        }
        // Only the last point of a series can still change (a tick merges into it), so the
        // extremes of the points before it are kept between calls.
        const int stableEnd = std::min(end, size - 1);
        ExtremesCache& c = m_Extremes;
        // The kept extremes hold for one starting point and one choice of fields, and they cannot
        // shrink: if they already cover points past stableEnd, they are gathered again from first.
        if (!c.valid || c.first != first || c.high != high || c.end > stableEnd) {
            c = ExtremesCache{};
            c.valid = true;
            c.first = first;
            c.end = first;
            c.high = high;
        }
        // Reads just the points not yet covered. If the size grows from 101 to 102 with all points
        // in sight, c.end moves from 100 to 101 and only point 100 is read here.
        for (; c.end < stableEnd; ++c.end) {
            c.max = std::max(c.max, value(c.end, high));
            c.min = std::min(c.min, value(c.end, low));
        }
        max = c.max;
        min = c.min;
        // Runs at most once, for the series' last point, whose values stay out of the cache
        // because a tick may lower its high or raise its low again through a new bar state.
        for (int i = stableEnd; i < end; ++i) {
            max = std::max(max, value(i, high));
            min = std::min(min, value(i, low));
        }
    }
    AdjustMinMax(first, end, high, low, max, min);
    // Converted after the dependents have been added, since they too supply plain values.
    if (m_Percent) {
        max = ValueToPercent(max);
        min = ValueToPercent(min);
    }
    // An empty range arrives as 0 and -1, and a series of zeros has a top of 0; the top is raised
    // to 1 before rounding.
    if (max == 0)
        max = 1;

    double M = 0, m = 0;
    int e = 0;
    // The limits come back as two numbers sharing a power of ten: M 12 with e 1 stands for 120.
    NiceLimits(max, min, M, m, e);
    m_Exponent = e;
    const double p = std::pow(10.0, e);
    double cmax = M * p, cmin = m * p;
    // A histogram with negative values gets limits symmetric about zero, which centres its base
    // line: 30 and -50 become 50 and -50.
    if ((m_Style & Histogram) && cmin < 0) {
        const double big = std::max(std::fabs(cmax), std::fabs(cmin));
        cmax = big;
        cmin = -big;
    }
    bool changed = false;
    // Limits set by hand lack the Auto flag and stay. Watchers hear of a change only if an
    // automatic limit really moved.
    if ((m_Limits & AutoMax) && m_MaxVal != cmax) {
        m_MaxVal = cmax;
        changed = true;
    }
    if ((m_Limits & AutoMin) && m_MinVal != cmin) {
        m_MinVal = cmin;
        changed = true;
    }
    if (changed)
        m_Watcher.NotifyAll(0, kelmora::WatchScale, this, nullptr, nullptr);

    bool own = true;
    // The linear and percent flags always come from the main graph. In percent, same-scale or
    // relative mode the factor and lower limit do too, so equal values land on the same row in
    // both graphs.
    if (m_MainGraph) {
        m_Linear = m_MainGraph->m_Linear;
        m_Percent = m_MainGraph->m_Percent;
        if (m_Percent || m_SameScale || m_Relative) {
            m_YFactor = m_MainGraph->m_YFactor;
            m_MinVal = m_MainGraph->m_MinVal;
            own = false;
        }
    }
    if (own) {
        // A pane dragged small or equal fixed limits must not give a zero or negative factor.
        const double rows = std::max(rect.bottom - m_BottomMargin - 9, 1);
        // The logarithmic scale starts at 1 or higher, which keeps the logarithm's argument
        // positive even if the lower limit is zero or negative.
        const double floor = std::max(m_MinVal, 1.0);
        // The factor has two meanings. On a logarithmic scale it is rows per decade: 10 to 1000
        // over 100 rows gives 50. On a linear scale it is value per row: 0 to 200 over 100 rows
        // gives 2. Value2Y and Y2Value must make the same choice.
        if (!m_Linear && m_MaxVal > floor) {
            m_YFactor = rows / std::log10(m_MaxVal / floor);
        } else {
            const double range = m_MaxVal - m_MinVal;
            m_YFactor = (range > 0 ? range : 1.0) / rows;
        }
    }
    m_XFactor = 1.0;
    // Remembers how many points the series had at this scaling. Display and the lookups by x
    // compare it with the current size, and 0 means there is nothing to look up.
    m_FactorCount = size;
}

// Returns rows above the plot's bottom, not a pane coordinate; RowOf turns it into one. On a
// linear scale from 50 with 2 per row, 150 lies 50 rows up. On a logarithmic scale anything at or
// below the floor lies on the bottom.
double GGraph::Value2Y(double v) const {
    if (m_YFactor == 0)
        return 0;
    const double w = m_Percent ? ValueToPercent(v) : v;
    const double floor = std::max(m_MinVal, 1.0);
    if (!m_Linear && m_MaxVal > floor)
        return w <= floor ? 0 : std::log10(w / floor) * m_YFactor;
    return (w - m_MinVal) / m_YFactor;
}

// Undoes Value2Y in reverse order, so the percent conversion comes last. Without a factor it gives
// the bottom of the scale.
double GGraph::Y2Value(double y) const {
    const double floor = std::max(m_MinVal, 1.0);
    double v;
    if (!m_Linear && m_MaxVal > floor)
        v = m_YFactor == 0 ? floor : std::pow(10.0, y / m_YFactor) * floor;
    else
        v = m_MinVal + y * m_YFactor;
    return m_Percent ? PercentToValue(v) : v;
}

// Climbs the chain of main graphs, adding the units between each pair's first points, then adds
// the top graph's own lags. A graph starting 5 units after a main graph with lag 30 gets 35. The
// depth limit ends the walk if the chain is a ring.
int GGraph::GetLag() const {
    const GGraph* g = this;
    long lag = 0;
    for (int depth = 0; g->m_MainGraph && depth < kMaxMainDepth; ++depth) {
        lag += g->m_MainGraph->UnitsToFirstOf(*g);
        g = g->m_MainGraph;
    }
    return Saturate(static_cast<double>(lag + g->m_BaseLag + g->m_Lag));
}

long GGraph::UnitsToFirstOf(const GGraph& other) const {
    // Points lie at their offsets from their series' first date, so that is the date the lag
    // runs to: a start set back to the session's open is already in this graph's own lag. The
    // series' calendar is the one its offsets count with now (data on a weekend day makes it
    // a trading day), not the copy the start took with the first point.
    const plintar::PGraph* mine = m_Series;
    const plintar::PGraph* theirs = other.m_Series;
    if (mine && theirs && mine->GetSize() > 0 && theirs->GetSize() > 0)
        return mine->GetFirstDate().UnitDiff(theirs->GetFirstDate());
    // With a series missing or empty on either side there is no first date to compare, so the
    // stored starts are used.
    return m_Start.UnitDiff(other.m_Start);
}

// Needs a series and an index within it; the callers check both.
int GGraph::OffsetOf(int i) const {
    return m_Series->OffsetAt(static_cast<std::size_t>(i));
}

// Computed in double so that large offsets cannot overflow before Saturate. Offset 10, m_HRez 4,
// lag 5, factor 1 and margin 20 give 40 + 20 + 20 = 80. The scroll shift is not included; -1 means
// no such point.
int GGraph::XOfPoint(int i) const {
    if (!m_Series || i < 0 || i >= m_Series->GetSize())
        return -1;
    const int offset = OffsetOf(i);
    return Saturate(static_cast<double>(offset) * m_HRez +
                    static_cast<double>(GetLag()) * m_HRez * m_XFactor + m_LeftMargin);
}

int GGraph::RowOf(double v, const PaneRect& rect) const {
    return Saturate(rect.bottom - m_BottomMargin - std::trunc(Value2Y(v)));
}

// Reverses XOfPoint: with margin 20, lag 5 and m_HRez 4, x 80 is offset 10. dir tells FindPoint
// which way to look when no point sits there. Returns -1 left of the first point or before the
// graph has been scaled.
int GGraph::SeqFromX(int x, int dir) const {
    if (!m_Series || m_FactorCount == 0 || m_YFactor == 0 || m_XFactor == 0)
        return -1;
    const double u = ((x - m_LeftMargin) - static_cast<double>(m_HRez) * GetLag() * m_XFactor) /
                     m_XFactor / m_HRez;
    if (u < 0)
        return -1;
    const double unit = std::trunc(m_Series->GetSize() * u / m_FactorCount);
    const plintar::PObj* p = m_Series->FindPoint(Saturate(unit), dir);
    return p ? static_cast<int>(p->GetSeq()) : -1;
}

int GGraph::XFromSeq(int seq) const {
    if (!m_Series || m_FactorCount == 0 || m_YFactor == 0 || !m_Series->GetPoint(seq))
        return -1;
    return XOfPoint(seq);
}

// For bars and candles any row from high to low counts as distance 0; other styles measure to the
// close. The distance is stored for a miss too.
int GGraph::OnPoint(int i, int y, const PaneRect& rect, int tolerance, int* distance) const {
    if (!m_Series || !m_Series->GetPoint(i))
        return 0;
    int d;
    if (m_Style & (Bar | Candle)) {
        const int top = RowOf(m_Series->HighAt(static_cast<std::size_t>(i)), rect);
        const int bottom = RowOf(m_Series->LowAt(static_cast<std::size_t>(i)), rect);
        if (y >= top && y <= bottom)
            d = 0;
        else {
            // The high is tried first and the low only if that is out of reach: with a bar on rows
            // 100 to 140 and tolerance 5, row 143 is 43 from the top, then 3 from the bottom, a
            // hit.
            d = std::abs(y - top);
            if (d > tolerance)
                d = std::abs(y - bottom);
        }
    } else {
        d = std::abs(y - RowOf(m_Series->GetClose(i), rect));
    }
    if (distance)
        *distance = d;
    return d <= tolerance ? 1 : 0;
}

long GGraph::GetValue(unsigned id, long value) {
    switch (id) {
    case 4:
        return static_cast<long>(m_BackColor);
    case 5:
        return static_cast<long>(m_Color);
    case 10:
        return static_cast<long>(m_Style);
    case 13:
        // For this id value carries the address of a std::string that receives the title; the
        // return value stays 0.
        if (value && m_Series)
            *reinterpret_cast<std::string*>(value) = m_Series->GetTitle();
        return 0;
    case 15:
        return m_LineWidth;
    case 26:
        return m_PenStyle;
    case 27:
        return m_Relative;
    case 29:
    case 30:
        return 1;
    default:
        return 0;
    }
}

// Stores and repaints only on a real change, so setting the same value again costs no redraw.
// Returns 0 for each id, known or not.
long GGraph::SetValue(unsigned id, long value) {
    switch (id) {
    case 4:
        if (static_cast<platform::gui::COLORREF>(value) != m_BackColor) {
            m_BackColor = static_cast<platform::gui::COLORREF>(value);
            Repaint();
        }
        break;
    case 5:
        if (static_cast<platform::gui::COLORREF>(value) != m_Color) {
            m_Color = static_cast<platform::gui::COLORREF>(value);
            Repaint();
        }
        break;
    case 10:
        if (static_cast<unsigned>(value) != m_Style) {
            SetStyle(static_cast<unsigned>(value));
            Repaint();
        }
        break;
    case 13:
        if (value && m_Series)
            m_Series->SetTitle(*reinterpret_cast<const std::string*>(value));
        break;
    case 15: {
        // -1 makes the line one step thicker and -2 one step thinner, within 1 to 6. A positive
        // width is capped, so 9 becomes 6; 0 and other negatives change nothing.
        int width = m_LineWidth;
        if (value == -1)
            width = std::min(m_LineWidth + 1, 6);
        else if (value == -2)
            width = std::max(m_LineWidth - 1, 1);
        else if (value > 0)
            width = static_cast<int>(std::min<long>(value, 6));
        if (width != m_LineWidth) {
            m_LineWidth = width;
            Repaint();
        }
        break;
    }
    case 26:
        if (value != m_PenStyle) {
            m_PenStyle = static_cast<int>(value);
            Repaint();
        }
        break;
    case 27:
        if (value != m_Relative) {
            m_Relative = static_cast<int>(value);
            // This flag decides whether MakeFactor borrows the main graph's factor, so the scale
            // has to be worked out again and not just repainted.
            Reset(nullptr);
            Repaint();
        }
        break;
    default:
        break;
    }
    return 0;
}

// Collects what the drawn picture depends on. A new field that Display reads must be added here
// too, or two different pictures would share a key.
void GGraph::AddDrawState(PictureKey& key) const {
    const int size = m_Series ? m_Series->GetSize() : 0;
    key << m_Series << size;
    // Appending moves the size and other changes the generation; a tick merges into the last
    // point.
    if (size > 0) {
        const auto last = static_cast<std::size_t>(size - 1);
        key << m_Series->GetGeneration() << m_Series->Closes()[last] << m_Series->OpenAt(last)
            << m_Series->HighAt(last) << m_Series->LowAt(last) << OffsetOf(size - 1);
    }
    key << m_Style << m_Color << m_BackColor << m_PenStyle << m_LineWidth << m_Selected << m_SelStep
        << m_HRez << m_XFactor << m_YFactor << m_MaxVal << m_MinVal << m_Linear << m_Percent
        << m_RefValue << m_LeftMargin << m_BottomMargin << GetLag() << m_LevelOnly << m_FactorCount
        << m_MainGraph << m_SameScale;
}

// Returns the index of the first visible point, or -1, and leaves the limits and factor fitted to
// what is visible. The series must be set; Display checks that before calling.
int GGraph::ScaleToSight(const PaneRect& rect, int xShift) {
    // Finding the first point at an offset can walk the calendar: a picture drawn in strips
    // asks for the same offset again.
    PictureKey sight;
    sight << xShift << m_LeftMargin << m_HRez << m_XFactor << m_YFactor << m_FactorCount
          << m_Series->GetSize() << m_Series->GetGeneration() << GetLag();
    // Looks in one direction from the left edge first and in the other if that finds nothing, as
    // when the graph's first point lies further right.
    auto find = [&] {
        const int seq = SeqFromX(m_LeftMargin + std::abs(xShift), -1);
        return seq < 0 ? SeqFromX(m_LeftMargin + std::abs(xShift), 1) : seq;
    };
    int first = m_SightFirst;
    if (sight.Bytes() != m_Sight)
        first = find();
    if (m_YFactor == 0 || first != m_FirstSeq) {
        // Without a factor nothing is in sight: the scale would be the series' first points',
        // and a kept picture would show it until the next change. Look again with the factor.
        const bool unscaled = m_YFactor == 0;
        m_FirstSeq = first;
        // Without a factor SeqFromX gives -1, so this first pass scales from point 0. Once a
        // factor exists the second search may find, say, point 40, and the scale is made again
        // from there.
        MakeFactor(rect);
        if (unscaled && m_YFactor != 0)
            if (const int seen = find(); seen != m_FirstSeq) {
                first = seen;
                m_FirstSeq = first;
                MakeFactor(rect);
            }
    }
    // If this graph's range spills over the main graph's, the main graph is rescaled first, taking
    // in its dependents; then its limits are copied so that both share them.
    if (m_MainGraph && m_SameScale) {
        if (m_MainGraph->m_MinVal > m_MinVal || m_MainGraph->m_MaxVal < m_MaxVal)
            m_MainGraph->MakeFactor(rect);
        m_MinVal = m_MainGraph->m_MinVal;
        m_MaxVal = m_MainGraph->m_MaxVal;
    }
    // Built again because the steps above may have changed the factor and the count. Keeping the
    // key made at the top would miss on the next call.
    PictureKey now;
    now << xShift << m_LeftMargin << m_HRez << m_XFactor << m_YFactor << m_FactorCount
        << m_Series->GetSize() << m_Series->GetGeneration() << GetLag();
    m_Sight = now.Bytes();
    m_SightFirst = first;
    return first;
}

// Draws in unscrolled coordinates and lets the painter shift them by xShift; fromX and toX bound
// the strip to draw in pane coordinates. Returns 0 when there are no points.
int GGraph::Display(const PaneRect& rect, platform::gui::DC& dc, int xShift, int fromX, int toX) {
    using namespace platform::gui;
    if (!m_Series || m_Series->GetSize() == 0)
        return 0;
    const int first = ScaleToSight(rect, xShift);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldBk = dc.GetBkColor();
    const Pen pen =
        MakePen(dc, static_cast<unsigned>(m_PenStyle), m_LineWidth, m_Color, m_BackColor, 0);
    const Pen oldPen = dc.SelectPen(pen);
    QPainter& painter = dc.Painter();
    painter.save();
    painter.translate(xShift, 0);

    const double x0 = static_cast<double>(GetLag()) * m_HRez * m_XFactor + m_LeftMargin;
    const int size = m_Series->GetSize();
    const int count = std::min(m_FactorCount, size);
    // Level-only mode draws just the last point, as a line from it to the right edge.
    const int start = m_LevelOnly ? count - 1 : std::max(first, 0);
    const int bottom = rect.bottom - m_BottomMargin;
    auto row = [&](double v) { return Saturate(bottom - std::trunc(Value2Y(v))); };
    const auto closes = m_Series->Closes();
    // Moves the pane's edge into unscrolled coordinates: right 600 with a shift of -200 becomes
    // 800.
    const int rightEdge = rect.right - xShift;
    const int zeroRow = row(0);
    bool moved = false;
    // A curve's segments go out in one call; a selected one draws its marks between them.
    const bool gather =
        (m_Style & Curve) && !(m_Style & (Histogram | Point)) && !m_LevelOnly && !m_Selected;
    std::vector<QPoint> curve;
    // So do a histogram's bars.
    const bool gatherBars = (m_Style & Histogram) && !m_LevelOnly && !m_Selected;
    std::vector<QLine> bars;
    // A filled block matches a line's pixels only for a solid pen at most one pixel wide without
    // antialiasing; other pens take the line calls.
    const bool blocks = pen.style == PS_SOLID && pen.hatch < 0 && pen.width <= 1 &&
                        !painter.testRenderHint(QPainter::Antialiasing);
    // Fills go out together, in their order, until a line comes between them.
    std::vector<DC::SolidRect> fills;
    auto fill = [&](const QRect& r, COLORREF c) { fills.push_back({r, c}); };
    auto flush = [&] {
        if (!fills.empty())
            dc.FillSolidRects(fills);
        fills.clear();
    };
    // A point's marks reach 3 pixels either side of it; a curve's segment reaches back to the
    // point before, which starts the line.
    constexpr int kReach = 3;
    // Widened before subtracting, since fromX and toX may lie near int's limits. A fromX of 100
    // with a shift of -200 gives 297.
    const long long from = static_cast<long long>(fromX) - xShift - kReach;
    const long long to = static_cast<long long>(toX) - xShift + kReach;
    bool skipped = false;
    int skippedX = 0, skippedY = 0;
    for (int i = start; i >= 0 && i < count; ++i) {
        // If the series has changed size since the last scaling, the index is stretched over it:
        // with 100 counted and 200 present, i 50 reads point 100.
        const int k = m_FactorCount == size
                          ? i
                          : static_cast<int>(static_cast<long long>(i) * size / m_FactorCount);
        const std::size_t u = static_cast<std::size_t>(k);
        const int yC = row(closes[u]);
        const int x = Saturate(static_cast<double>(OffsetOf(k)) * m_HRez + x0);
        if (!m_LevelOnly && x < from) {
            // The last point left of the strip is remembered, not drawn, so that a curve can enter
            // the strip from it.
            skipped = true;
            skippedX = x;
            skippedY = yC;
            continue;
        }
        if (skipped && (m_Style & Curve) && !(m_Style & (Histogram | Point)) && !moved) {
            dc.MoveTo(skippedX, skippedY);
            moved = true;
        }
        if (m_LevelOnly) {
            dc.MoveTo(x, yC);
            dc.LineTo(rightEdge, yC);
        } else if (m_Style & Histogram) {
            if (gatherBars) {
                bars.emplace_back(x, zeroRow, x, yC);
            } else {
                dc.MoveTo(x, zeroRow);
                dc.LineTo(x, yC);
            }
        } else if (m_Style & Point) {
            fill(QRect(x - 1, yC - 1, 3, 3), m_Color);
        } else if (m_Style & Curve) {
            // The first point just sets the pen position. The gathered list leaves it out, because
            // PolylineTo goes on from the current position.
            if (!moved)
                dc.MoveTo(x, yC);
            else if (gather)
                curve.emplace_back(x, yC);
            else
                dc.LineTo(x, yC);
            moved = true;
        } else if (m_Style & Bar) {
            // A vertical line from high to low, with the open as a tick to the left and the close
            // as a tick to the right.
            const int yH = row(m_Series->HighAt(u)), yL = row(m_Series->LowAt(u));
            const int yO = row(m_Series->OpenAt(u));
            dc.MoveTo(x, yH);
            dc.LineTo(x, yL);
            dc.MoveTo(x - 2, yO);
            dc.LineTo(x, yO);
            dc.MoveTo(x, yC);
            dc.LineTo(x + 2, yC);
        } else if (m_Style & Candle) {
            const double open = m_Series->OpenAt(u);
            // The open is included so that the wick reaches the body even if the open lies outside
            // the stored high and low.
            const int yTop = row(std::max(m_Series->HighAt(u), open));
            const int yLow = row(std::min(open, m_Series->LowAt(u)));
            const int yO = row(open);
            // A thin solid pen's wick, flat body and outline cover whole pixels: they go to
            // Qt as filled blocks, which it draws for a fraction of a line's cost.
            if (blocks && yLow >= yTop) {
                fill(QRect(x, yTop, 1, yLow - yTop + 1), pen.color);
            } else {
                flush();
                dc.MoveTo(x, yTop);
                dc.LineTo(x, yLow + 1);
            }
            if (yO == yC && blocks) {
                fill(QRect(x - 2, yC, 5, 1), pen.color);
            } else if (yO == yC) {
                dc.MoveTo(x - 2, yC);
                dc.LineTo(x + 3, yC);
            } else if (closes[u] < open) {
                // A close below the open fills the body with the graph's colour; otherwise the
                // body is an outline with a white inside.
                fill(QRect(x - 2, yO, 5, yC - yO + 1), m_Color);
                if (!blocks)
                    flush();
            } else if (blocks) {
                // The outline is a full block in the pen's colour with a white one inset by a
                // pixel: a body 5 rows high gets a 3 by 3 white centre. At 2 rows or fewer there
                // is no inside to fill.
                const QRect body(x - 2, yC, 5, yO - yC + 1);
                fill(body, pen.color);
                if (body.height() > 2)
                    fill(body.adjusted(1, 1, -1, -1), 0xFFFFFF);
            } else {
                const Brush oldBrush = dc.SelectBrush(Brush::Solid(0xFFFFFF));
                dc.Rectangle(QRect(x - 2, yC, 5, yO - yC + 1));
                dc.SelectBrush(oldBrush);
            }
        }
        // Marks every m_SelStep-th point. The test for a positive step also guards the modulo
        // against zero.
        if (m_Selected && (m_Style & (Histogram | Curve)) && m_SelStep > 0 && i % m_SelStep == 0) {
            flush();
            DrawSel(dc, x - 3, yC - 3, 6, 6);
        }
        // Checked after drawing, so the first point past the edge still gets its curve segment and
        // the line runs out of the strip.
        if (x > rightEdge || x > to)
            break; // the next points are all outside
    }
    // The gathered shapes use unscrolled coordinates, so they must go out before the painter's
    // shift is restored.
    flush();
    if (!curve.empty())
        dc.PolylineTo(curve);
    if (!bars.empty())
        dc.Segments(bars);
    painter.restore();
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
    dc.SelectPen(oldPen);
    return 1;
}

// Inverts a green block into the picture with XOR, so drawing it twice at one place restores the
// pixels; on white it shows as magenta. The position is mapped first and the transform then reset,
// so the block is copied unscaled to device pixels.
void GGraph::DrawSel(platform::gui::DC& dc, int x, int y, int cx, int cy) {
    if (!dc.IsImageBacked() || cx <= 0 || cy <= 0)
        return;
    QImage block(cx, cy, QImage::Format_RGB32);
    block.fill(QColor(0, 255, 0));
    const QPoint at = dc.Painter().transform().map(QPoint(x, y));
    dc.Painter().save();
    dc.Painter().resetTransform();
    dc.BitBlt(at.x(), at.y(), cx, cy, block, 0, 0, platform::gui::SRCINVERT);
    dc.Painter().restore();
}

void GGraph::Serialize(platform::Archive& ar) {
    // One list serves writing and reading, which keeps the two in step. Its order is the stored
    // format: moving or adding a field changes how existing records are read.
    auto fields = [&ar](GGraph& g) {
        platform::SerializeFields(ar, g.m_HRez, g.m_Style, g.m_Color, g.m_BackColor, g.m_LineWidth,
                                  g.m_PenStyle, g.m_LeftMargin, g.m_BottomMargin, g.m_Lag,
                                  g.m_BaseLag, g.m_Limits, g.m_MaxVal, g.m_MinVal, g.m_LevelOnly,
                                  g.m_HasStart, g.m_StartDate, g.m_SelStep, g.m_Linear, g.m_Percent,
                                  g.m_RefDate, g.m_SameScale);
    };
    if (ar.IsStoring()) {
        fields(*this);
        if (m_Series) {
            m_Series->Serialize(ar);
        } else {
            // An empty series is written in place of a missing one, as the reader expects a series
            // in each record.
            plintar::PGraph empty;
            empty.Serialize(ar);
        }
        return;
    }
    GGraph r; // read here first, so a short record changes nothing
    fields(r);
    auto series = std::make_unique<plintar::PGraph>();
    series->Serialize(ar);

    ReleaseSeries();
    // MakeFactor and the x lookups divide by m_HRez, so a stored value below 1 is raised to 1.
    m_HRez = r.m_HRez < 1 ? 1 : r.m_HRez;
    m_Style = r.m_Style;
    m_Color = r.m_Color;
    m_BackColor = r.m_BackColor;
    m_LineWidth = r.m_LineWidth;
    m_PenStyle = r.m_PenStyle;
    m_LeftMargin = r.m_LeftMargin;
    m_BottomMargin = r.m_BottomMargin;
    m_Lag = r.m_Lag;
    m_BaseLag = r.m_BaseLag;
    m_Limits = r.m_Limits;
    m_MaxVal = r.m_MaxVal;
    m_MinVal = r.m_MinVal;
    m_LevelOnly = r.m_LevelOnly;
    m_HasStart = r.m_HasStart;
    m_StartDate = r.m_StartDate;
    m_SelStep = r.m_SelStep;
    m_Linear = r.m_Linear;
    m_Percent = r.m_Percent;
    m_RefDate = r.m_RefDate;
    m_SameScale = r.m_SameScale;
    m_Series = series.release(); // owned until MakeLinks subscribes
    m_YFactor = 0;
}

// Here x counts units from the graph's origin, not pixels: neither the margin nor m_HRez enters.
// XFromDate is its inverse.
platform::OleDate GGraph::DateFromX(int x) const {
    if (!m_Series)
        return platform::OleDate();
    return m_Series->FirstPlus(x - GetLag());
}

int GGraph::XFromDate(const platform::OleDate& date) const {
    if (!m_Series)
        return 0;
    return Saturate(static_cast<double>(m_Series->UnitDiff(date)) + GetLag());
}

// y is in rows above the plot's bottom, as in Value2Y; ValueToPosition converts the other way with
// the same units.
platform::OleDate GGraph::PositionToValue(int x, int y, double& value) const {
    value = Y2Value(y);
    return DateFromX(x);
}

int GGraph::ValueToPosition(const platform::OleDate& date, double value, int& y) const {
    y = Saturate(Value2Y(value));
    return XFromDate(date);
}

// The lag counts towards the span only when a start was set, since the graph then begins before
// its first point.
int GGraph::GetSpan() const {
    if (!m_Series)
        return 0;
    const double span = m_Series->GetSpan() + (m_HasStart ? GetLag() : 0.0);
    return Saturate(span);
}

int GGraph::GetTickString(int step, int index, std::string& text) const {
    if (!m_Series)
        return 0;
    plintar::TradeDate start = m_Start;
    // Gives the start the series' current calendar, which may have changed since the start was
    // copied from the first point.
    start.SetType(m_Series->GetFirstDate());
    if (!start.IsValid() || start.Value() == 0)
        return 0;
    // A start at a first bar before its day's open counts the labels from that bar.
    plintar::TradeDate open = start;
    open.ResetTime();
    if (m_HasStart && open > start)
        return start.GetTickStringFrom(step, index, text);
    return start.GetTickString(step, index, text);
}

std::string GGraph::GetTickKey() const {
    if (!m_Series)
        return {};
    // Everything GetTickString reads: the start and the series' calendar.
    const plintar::TradeDate& c = m_Series->GetFirstDate();
    const plintar::HolidayMap* holidays = c.GetHolidays();
    // 17 significant digits tell any two different doubles apart. The holiday map goes in by
    // address and size, so adding a holiday changes the key.
    return platform::FormatC(
        "%d/%d/%d/%.17g/%.17g/%.17g/%d/%p/%zu", m_HasStart, c.GetType(), c.GetUnits(),
        m_Start.Value(), c.GetOpenTime().Value(), c.GetCloseTime().Value(), c.GetWeekendMask(),
        static_cast<const void*>(holidays), holidays ? holidays->size() : std::size_t{0});
}

// Does the same arithmetic as SeqFromX but returns the point itself and does not need a vertical
// factor.
plintar::PObj* GGraph::FindObjectFromX(int x, int dir) const {
    if (!m_Series || m_FactorCount == 0 || m_XFactor == 0)
        return nullptr;
    const double u = ((x - m_LeftMargin) - static_cast<double>(m_HRez) * GetLag() * m_XFactor) /
                     m_XFactor / m_HRez;
    if (u < 0)
        return nullptr;
    return m_Series->FindPoint(Saturate(std::trunc(m_Series->GetSize() * u / m_FactorCount)), dir);
}

plintar::PObj* GGraph::GetLastPoint() const {
    return m_Series ? m_Series->GetPoint(m_Series->GetSize() - 1) : nullptr;
}

// Returns the distance in rows and fills text when a point lies within 5 rows of y, or -1 when
// none does. An unscaled graph returns 0 and leaves text alone.
int GGraph::GetDescription(int x, int y, int width, int height, std::string& text) const {
    if (m_YFactor == 0 || m_FactorCount == 0)
        return 0;
    const plintar::PObj* point = FindObjectFromX(x, 0);
    int distance = 0;
    if (!point ||
        !OnPoint(static_cast<int>(point->GetSeq()), y, PaneRect{0, 0, width, height}, 5, &distance))
        return -1;
    m_Series->GetDescription(text, point);
    return distance;
}

// Makes source the main graph and computes this graph's series from it, creating the series if
// there is none. Refuses a missing source, one without a series, and the graph itself, which would
// make a ring of one. It does not enter this graph in the source's dependents.
int GGraph::FillGraph(GGraph* source, const plintar::GFunc* func, int follow) {
    if (!source || source == this || !source->m_Series)
        return 0;
    if (!m_Series) {
        auto* series = new plintar::PGraph;
        series->SetGid(m_Owner ? m_Owner->NewGraphID() : 0);
        m_Series = series;
    }
    m_MainGraph = source;
    if (!m_Watch)
        AddGraphWatch(m_Series);
    m_Extremes = {};
    return m_Series->FillGraph(source->m_Series, func, follow);
}

// Reconnects a graph after Serialize, which restores the series but no links. A parent graph takes
// precedence over a source. One that the pane cannot find leaves the series as it was read, still
// owned by this graph.
int GGraph::MakeLinks(GraphOwner* pane) {
    m_Owner = pane;
    if (!m_Series || !pane)
        return 1;
    if (m_Series->GetPid() != 0) {
        if (GGraph* parent = pane->FindGraph(m_Series->GetPid()); parent && parent != this)
            FillGraph(parent, nullptr, 0);
    } else if (m_Series->GetSid() != 0) {
        if (plintar::Source* source = pane->FindSource(m_Series->GetSid())) {
            m_Series->WatchSource(source, 1, 0);
            AddGraphWatch(m_Series);
        }
    }
    return 1;
}

// Just stores the date and the flag. The flag takes effect when the first point arrives, where
// OnSeries calls StartAtDay.
int GGraph::SetStartGraph(const platform::OleDate& date) {
    m_StartDate = date;
    m_HasStart = 1;
    return 1;
}

// Static callback for the series' events; context is the graph that AddGraphWatch passed in.
int GGraph::OnSeries(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* g = static_cast<GGraph*>(context);
    switch (event) {
    case kelmora::WatchGoingAway:
        // The series is ending by itself, so the graph forgets it without lowering its user count
        // or deleting it.
        g->m_Watches.Remove(item, 1);
        g->m_Watch = nullptr;
        g->m_Series = nullptr;
        break;
    case kelmora::WatchInsert: {
        plintar::PGraph* s = g->m_Series;
        if (!s)
            break;
        const int size = s->GetSize();
        // The first point fixes where the graph starts: at the session's open if a start was set,
        // else at the point itself.
        if (size == 1) {
            if (g->m_HasStart)
                g->StartAtDay();
            else
                g->m_Start = s->GetFirstDate();
        }
        const double last = size > 0 ? s->GetClose(size - 1) : 0;
        // With limits 100 to 200 a close of 205 no longer fits, so the whole pane is rescaled and
        // repainted. A close inside them only updates the factor. A level line moves with each
        // point and so always needs the full repaint.
        const bool outside = g->m_FactorCount != 0 && (last < g->m_MinVal || last > g->m_MaxVal);
        if (g->m_LevelOnly || outside) {
            if (g->m_Owner) {
                g->Reset(nullptr);
                g->m_Owner->RepaintAll();
            }
        } else if (g->m_Owner) {
            g->MakeFactor(g->m_Owner->GraphClientRect());
        }
        // Passed on to this graph's own watchers after the scale has been dealt with, so they see
        // the updated state.
        g->m_Watcher.NotifyAll(0, kelmora::WatchInsert, g, nullptr, nullptr);
        break;
    }
    case kelmora::WatchCleared:
        // The kept extremes and the count describe points that are gone. With the count at 0 the
        // lookups by x find nothing until the next scaling.
        g->m_Extremes = {};
        g->m_FactorCount = 0;
        g->Reset(nullptr);
        if (g->m_Owner) {
            g->m_Owner->RepaintAll();
            g->m_Watcher.NotifyAll(0, kelmora::WatchCleared, g, nullptr, nullptr);
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vantrel
