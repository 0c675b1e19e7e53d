/*
 * Keeps a time series as parallel columns, one entry per point, and grows it from ticks, from
 * other series or by arithmetic. Callback turns a source's record into a call of AddDated, which
 * trims the date to its bucket and either merges into the last point or appends one, then notifies
 * subscribers. A derived series is computed whole by FillGraph and afterwards extended point by
 * point by the same Callback. Offsets and searches by date rest on strictly increasing stamps and
 * on caches reckoned from m_first, so a change to m_first goes with CalendarChanged. The point
 * type must be chosen while the series is empty.
 */
#include "series/PGraph.h"
#include "series/PGraphAppend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "platform/core/Invariant.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "series/DataPoint.h"
#include "series/GFunc.h"
#include "series/Source.h"

namespace plintar {

namespace {
// The static inside the function is built at the first call, so a title can be made during static
// initialisation too. The reference lets SetDerivedTitleForm replace the text in place.
std::string& DerivedForm() {
    static std::string form = "%1 Of %2";
    return form;
}
} // namespace

// Holds for titles built from now on; a title already stored in a series stays until it is derived
// again. The two places may come in either order.
void SetDerivedTitleForm(std::string form) {
    // A form without both places would lose the name or the source.
    if (form.find("%1") == std::string::npos || form.find("%2") == std::string::npos)
        form = "%1 Of %2";
    DerivedForm() = std::move(form);
}

// Goes through the form once, so a "%1" that happens to stand inside the name or the source is
// copied as text and not replaced again. With the default form, "Average" and "Index" give
// "Average Of Index". A percent sign before any other character is kept.
std::string DerivedTitle(const std::string& name, const std::string& source) {
    const std::string& form = DerivedForm();
    std::string out;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '%' && i + 1 < form.size() && (form[i + 1] == '1' || form[i + 1] == '2')) {
            out += form[i + 1] == '1' ? name : source;
            // Steps over the digit, which would otherwise be copied after the inserted text.
            ++i;
        } else {
            out += form[i];
        }
    }
    return out;
}

using platform::OleDate;

QEB_IMPLEMENT_SERIAL(PGraph, void, 0)

namespace {
// Generations count for all series together, so none is ever another series' too.
std::uint64_t NewGeneration() {
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the value before the addition, so the first generation is 1 and 0 is not
    // handed out by it. Relaxed order is enough: the number only has to be unique and guards no
    // other memory.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Stamps name whole seconds. A date stepped along the calendar adds a bucket's fraction of a
// day at each step and need not come back to the double that a stamp's parts build, so dates
// compare by the second they denote.
bool SameStamp(const OleDate& a, const OleDate& b) {
    if (a.GetStatus() != b.GetStatus())
        return false;
    // Two invalid dates denote no second, so with equal status their raw values decide.
    if (!a.IsValid())
        return a.Value() == b.Value();
    return platform::SecondOfDate(a) == platform::SecondOfDate(b);
}

// Compares by the second like SameStamp, so a date is not both the same as another and after it.
// Only when a date is invalid does the order of OleDate itself decide.
bool StampAfter(const OleDate& a, const OleDate& b) {
    if (a.IsValid() && b.IsValid())
        return platform::SecondOfDate(a) > platform::SecondOfDate(b);
    return a > b;
}

// One point's values in a series' columns with PObj's rules, for the append paths: no
// object, no virtual call.
class ColumnSlot {
public:
    // The type is read once here, so a slot must not outlive a change of its point's type. It
    // refers to the columns and does not own them.
    ColumnSlot(PointColumns& c, std::size_t i) : m_c(c), m_i(i), m_type(c.type[i]) {}
    double GetClose() const { return m_c.close[m_i]; }
    double GetVolume() const { return m_c.VolumeAt(m_i); }
    double GetHigh() const { return Bar(m_c.high); }
    double GetLow() const { return Bar(m_c.low); }
    void SetClose(double v) {
        // A point of type 0 takes no values, and a value that is not storable leaves the old one
        // standing.
        if (m_type != 0 && Storable(v))
            m_c.close[m_i] = v;
    }
    void SetVolume(double v) {
        if (m_type != 0 && Storable(v))
            m_c.VolumeOf(m_i) = v;
    }
    void SetOpen(double v) { SetBar(m_c.open, v); }
    void SetHigh(double v) { SetBar(m_c.high, v); }
    void SetLow(double v) { SetBar(m_c.low, v); }
    int IncCount() {
        // The count column is filled only when a point gets its first merge. The filler 1 stands
        // for the tick that made the point, so the first merge counts 2.
        PointColumns::Reach(m_c.count, m_i, std::int32_t{1});
        return ++m_c.count[m_i];
    }
    bool SetDate(const OleDate& date) {
        // Only the two dated types take a stamp. The result tells AddDated whether the point
        // counts in m_dated.
        if ((m_type != PointDated && m_type != PointDatedBar) || !date.IsValid())
            return false;
        // The usual append: each earlier point has its stamp entry, so this one goes on the end
        // without filling a gap.
        if (m_c.stamp.size() == m_i)
            m_c.stamp.push_back(date);
        else {
            PointColumns::Reach(m_c.stamp, m_i, OleDate());
            m_c.stamp.Set(m_i, date);
        }
        return true;
    }

private:
    double Bar(const std::vector<double>& column) const {
        // Bit 4 of the type marks a point with open, high and low. The bar columns may be shorter
        // than the series, hence the test of the size before reading.
        return (m_type & 4) && m_i < column.size() ? column[m_i] : kAbsent;
    }
    void SetBar(std::vector<double>& column, double v) {
        if (!(m_type & 4) || !Storable(v))
            return;
        // The bar columns grow only when a bar value is written, so they must be made to reach
        // this point before the index is used.
        m_c.ReachBars(m_i);
        column[m_i] = v;
    }
    PointColumns& m_c;
    std::size_t m_i;
    std::uint8_t m_type;
};
} // namespace

// Keeps a weighted sum current without adding up the whole map: only the change of one
// constituent's price times its weight goes into m_value. With weight 2, a price going from 10 to
// 11 raises the value by 2. An id met for the first time is merely recorded and leaves the value
// as it was.
double PMap::Update(std::uint32_t id, double price, double volume) {
    auto it = m_items.find(id);
    if (it == m_items.end()) {
        m_items[id] = Constituent{price, volume, 0};
        return m_value;
    }
    Constituent& c = it->second;
    const double old = c.price;
    if (volume != 0) {
        // Volume-weighted average since the last reset: 10 at volume 100, then 13 at volume 50,
        // gives (1000 + 650) / 150 = 11. With no volume held yet, the new price is taken whole.
        c.price = c.volume != 0 ? (old * c.volume + price * volume) / (volume + c.volume) : price;
        c.volume += volume;
    } else {
        c.price = price;
        // A price without volume replaces the average, and the cleared volume makes the next trade
        // with volume start a new one.
        c.volume = 0;
    }
    m_value += (c.price - old) * c.weight;
    return m_value;
}

// AddDated calls this when a new point opens, so each bucket averages its own trades. The prices
// stay, because the next change of m_value is measured from them.
void PMap::ResetVolumes() {
    for (auto& [id, c] : m_items)
        c.volume = 0;
}

PGraph::PGraph() : m_generation(NewGeneration()) {
    m_watcher.SetOwner(this);
}

// The owned source is deleted while the watch list and the handles still exist, because its
// deletion calls back into this object. RemoveAll still notifies subscribers, so they hear of the
// clearing before the series goes away.
PGraph::~PGraph() {
    m_pmap.reset();
    m_func.reset();
    if (m_ownsSource && m_source) {
        // m_source is emptied before the delete, so nothing reached from the callback can see or
        // delete the source a second time.
        Source* source = m_source;
        m_source = nullptr;
        delete source; // tells us event 1, which forgets its handle
    }
    RemoveAll();
    // The points were built by placement new in raw bytes, so their destructors are run by hand,
    // and only for slots whose made bit is set. A chunk pointer may be null where no point of that
    // range was ever asked for.
    for (const std::unique_ptr<PointChunk>& chunk : m_chunks)
        for (std::size_t k = 0; chunk && k < PointChunk::kPoints; ++k)
            if (chunk->Made(k))
                chunk->At(k)->~PObj();
    m_chunks.clear();
    m_watchList.RemoveAll();
    m_handles.clear();
    // m_watcher, the last member, tells every subscriber event 1.
}

int PGraph::AddUser() {
    return ++m_users;
}

// The release of the last user deletes the series, so it must have come from new, and the caller
// must not touch it after the count has gone from 1 to 0. Without counted users the call changes
// nothing.
int PGraph::DecUser() {
    if (m_users <= 0)
        return m_users;
    if (--m_users == 0) {
        delete this;
        // A literal, since m_users went with the object.
        return 0;
    }
    return m_users;
}

// Refused with 0 once there are points, because the columns were filled for the old type.
int PGraph::SetType(std::uint32_t pointType) {
    if (m_cols.Size() != 0)
        return 0;
    m_pointType = pointType;
    // The short append path holds for one point type only, so it has to be proved again.
    m_shortUntil = kNoShortAppend;
    return 1;
}

// The closes already merged follow the old rule, so the rule can change only while the series is
// empty.
int PGraph::SetCloseType(int closeType) {
    if (m_cols.Size() != 0)
        return 0;
    m_closeType = closeType;
    return 1;
}

// Points already stored keep their stamps and are not gathered into new buckets. The notification
// makes followers take over the unit through their own Callback, and so on down a chain.
int PGraph::SetTimeUnit(int unit, int n) {
    m_unit = unit;
    m_units = n;
    CalendarChanged();
    // Both ends need the same unit, as spans and offsets are counted between them.
    const int result = m_first.SetType(unit, n);
    m_last.SetType(unit, n);
    Notify(EventTimeUnit);
    return result;
}

// The map is held by pointer and must live as long as the series uses it. Days added to it later
// are noticed by its size, which FirstPlus, UnitsToNext and OffsetAt compare.
int PGraph::SetHolidays(const HolidayMap* holidays, int weekendMask) {
    m_holidays = holidays;
    m_weekendMask = weekendMask;
    CalendarChanged();
    m_first.SetHolidays(holidays, weekendMask);
    m_last.SetHolidays(holidays, weekendMask);
    return 1;
}

// Only the time of day of the two dates is used. Both ends get it, so that stepping from either
// reckons with the same session.
int PGraph::SetSessionTimes(const OleDate& open, const OleDate& close) {
    CalendarChanged();
    for (TradeDate* d : {&m_first, &m_last}) {
        d->SetOpenTime(open.GetHour(), open.GetMinute(), open.GetSecond());
        d->SetCloseTime(close.GetHour(), close.GetMinute(), close.GetSecond());
    }
    return 1;
}

// Followers rebuild their own derived title on this event, which renames them and tells their
// followers in turn.
int PGraph::SetTitle(const std::string& title) {
    m_title = title;
    Notify(EventRetitled);
    return 1;
}

int PGraph::SetID(const std::string& key, const std::string& name, long number) {
    m_idKey = key;
    m_idName = name;
    m_idNumber = number;
    return SetHolidays(m_holidays, m_weekendMask); // the calendar is the stock's own
}

// The three results are filled in even when the answer is 0, which means that the key or the name
// is empty.
int PGraph::GetID(std::string& key, std::string& name, long& number) const {
    key = m_idKey;
    name = m_idName;
    number = m_idNumber;
    return !m_idKey.empty() && !m_idName.empty() ? 1 : 0;
}

// The function is copied, so the caller keeps its own. Null leaves the present function in place.
void PGraph::SetFunc(const GFunc* func) {
    if (!func)
        return;
    if (!m_func)
        m_func = std::make_unique<GFunc>();
    *m_func = *func;
}

void PGraph::SetFirstDate(const PGraph& other, int n) {
    // The step is reckoned with the other series' calendar and held as a copy, so the other series
    // may be this one.
    const TradeDate moved = other.FirstPlus(n);
    // The cast assigns only the date part: m_first keeps its own unit, holidays and session times.
    static_cast<OleDate&>(m_first) = moved;
    CalendarChanged();
}

// Takes over the map and deletes the one before. From then on a tick with a nonzero id gets its
// close from the map.
void PGraph::SetPMap(PMap* map) {
    m_pmap.reset(map);
}

// The result is the field number that GetValue takes, so the order of the names must match its
// cases. An unknown name gives -1, which GetValue answers with 0.
int PGraph::Str2Type(const std::string& name) {
    static const char* names[] = {"close", "open", "high", "low", "volume"};
    for (int i = 0; i < 5; ++i)
        if (platform::EqualsAsciiNoCase(name, names[i]))
            return i;
    return -1;
}

PObj* PGraph::MakePoint(std::size_t i) const {
    // Point i sits in slot i % kPoints of chunk i / kPoints. Chunks are separate allocations, so a
    // point keeps its address while the series grows, and chunks in between stay null until
    // needed.
    const std::size_t c = i / PointChunk::kPoints, k = i % PointChunk::kPoints;
    if (c >= m_chunks.size())
        m_chunks.resize(c + 1);
    if (!m_chunks[c])
        m_chunks[c] = std::unique_ptr<PointChunk>(new PointChunk); // bytes left unset
    PointChunk& chunk = *m_chunks[c];
    // The point refers to the columns and holds no values of its own. This does not look whether
    // the slot is taken, so it must be called once per slot.
    PObj* p = new (chunk.bytes + k * sizeof(PObj))
        PObj(const_cast<PointColumns*>(&m_cols), static_cast<std::int32_t>(i));
    // One bit per slot in words of 64: slot 70 is bit 6 of word 1. The destructor finds the points
    // to destroy by these bits.
    chunk.made[k >> 6] |= std::uint64_t{1} << (k & 63);
    return p;
}

[[gnu::always_inline]] inline std::size_t PGraph::NewPoint(std::uint32_t type) {
    const std::size_t i = m_cols.Size();
    // An unknown type is stored as 0, which makes a point that refuses values rather than one
    // misread as a bar.
    const bool typed =
        type == PointClose || type == PointDated || type == PointBar || type == PointDatedBar;
    m_cols.type.push_back(static_cast<std::uint8_t>(typed ? type : 0));
    m_cols.close.push_back(kAbsent);
    // Appends without a volume leave that column short. It must be filled up to this point first,
    // or the next push would land at an earlier point's index.
    m_cols.VolumesUpTo(i);
    m_cols.volume.push_back(kAbsent);
    return i;
}

// The body of the dated AddPoint (and of the appends that miss the short path).
long PGraph::AddDated(double close, const OleDate& date, double volume, double open, double high,
                      double low, long id) {
    // Refused before anything has changed, so -1 means the series is as it was. Otherwise the
    // result is the index of the point that was added or merged into.
    if (!date.IsValid() || !Storable(close))
        return -1;
    m_shortUntil = kNoShortAppend; // the weekday seen and the last date may change
    // A value that is not finite is absent: 0, as a source's missing volume or bar value.
    // One test for the four: a sum of finite values is finite unless it overflows, and then
    // the values are tested one by one.
    if (!Storable(volume + open + high + low)) [[unlikely]] {
        volume = Storable(volume) ? volume : 0;
        open = Storable(open) ? open : 0;
        high = Storable(high) ? high : 0;
        low = Storable(low) ? low : 0;
    }
    const int mask = m_first.GetWeekendMask();
    // A trade on a day that the mask counts as weekend shows that the day is none, so the mask may
    // shrink here. The weekday is then remembered, and further ticks on it skip the work.
    if ((mask & 127) && !m_weekday.Covers(mask, date.Value())) {
        m_first.SetNotWeekend(date);
        if (m_first.GetWeekendMask() != mask)
            CalendarChanged();
        // The mask is read again because the line above may have changed it; the old one would
        // never match at the next tick.
        m_weekday.Remember(m_first.GetWeekendMask(), date.Value());
    }
    OleDate trimmed = date;
    // On a hit Find itself delivers the trimmed date, so a run of ticks within one bucket pays for
    // a single trim.
    if (Trims(m_first.GetType()) &&
        !m_bucket.Find(m_first.GetType(), m_first.GetUnits(), date.Value(), trimmed)) {
        TradeDate::TrimDate2(trimmed, m_first.GetType(), m_first.GetUnits());
        m_bucket.Remember(m_first.GetType(), m_first.GetUnits(), trimmed);
    }
    const bool isBar = m_pointType == PointBar || m_pointType == PointDatedBar;
    // A tick in the same bucket, or one that comes late with an earlier date, goes into the last
    // point. Nothing is inserted further back, which keeps the stamps strictly increasing as
    // LowerBound requires.
    if (m_cols.Size() > 0 && m_haveLast && !Later(trimmed, m_last)) {
        const std::size_t last = m_cols.Size() - 1;
        // The common tick into a bar: plain stores into columns that already reach the bar.
        if (isBar && !m_pmap && m_closeType == CloseLast && (m_cols.type[last] & 4) &&
            last < m_cols.open.size() && last < m_cols.high.size() && last < m_cols.low.size()) {
            if (m_cols.count.size() <= last) [[unlikely]] // the bar's first merge
                PointColumns::Reach(m_cols.count, last, std::int32_t{1});
            ++m_cols.count[last];
            m_cols.close[last] = close;
            // Under CloseLast the volume is replaced by the newest tick's and not added up.
            m_cols.VolumeOf(last) = volume;
            // A high or low of 0 means that none was given, and the close stands in for it. A bar
            // of high 10 and low 9 that gets a close of 11 becomes high 11, low 9.
            const double h = high == 0 ? close : high;
            double& barHigh = m_cols.high[last];
            if (h > barHigh)
                barHigh = h;
            const double l = low == 0 ? close : low;
            double& barLow = m_cols.low[last];
            // A stored low of 0 means not known yet, so the first value replaces it, however
            // large.
            if (barLow == 0 || l < barLow)
                barLow = l;
            Notify(EventPointAdded);
            return static_cast<long>(last);
        }
        ColumnSlot slot(m_cols, last);
        ColumnSlot* p = &slot;
        // Counted before the switch, because the running mean below divides by a count that
        // includes this tick.
        const int ticks = p->IncCount();
        if (id != 0 && m_pmap) {
            // The map answers with the value of the whole basket, so it replaces the close
            // outright, whatever the close type.
            p->SetClose(m_pmap->Update(static_cast<std::uint32_t>(id), close, volume));
        } else {
            const double oldClose = p->GetClose();
            switch (m_closeType) {
            case CloseSum:
                p->SetClose(oldClose + close);
                break;
            case CloseLast:
                p->SetClose(close);
                p->SetVolume(volume);
                break;
            case CloseWeighted:
                if (volume != 0) {
                    // Volume-weighted mean: a close of 20 at volume 30 and a tick of 24 at volume
                    // 10 give (600 + 240) / 40 = 21. The old volume is read before the total
                    // overwrites it.
                    const double oldVolume = p->GetVolume();
                    const double total = oldVolume + volume;
                    p->SetVolume(total);
                    // Opposite volumes summing to 0 keep the close rather than divide by 0.
                    if (total != 0)
                        p->SetClose((oldVolume * oldClose + close * volume) / total);
                } else {
                    // Running mean without a stored sum: closes 10, 16 and 19 give 10 + 6 / 2 =
                    // 13, then 13 + 6 / 3 = 15.
                    p->SetClose(oldClose + (close - oldClose) / ticks);
                }
                break;
            default:
                break;
            }
        }
        // With a map the tick carries a constituent's price, which is on another scale than the
        // basket's high and low.
        if (isBar && !m_pmap) {
            const double h = high == 0 ? close : high;
            if (h > p->GetHigh())
                p->SetHigh(h);
            const double l = low == 0 ? close : low;
            if (p->GetLow() == 0 || l < p->GetLow())
                p->SetLow(l);
        }
        Notify(EventPointAdded);
        return static_cast<long>(last);
    }
    // The first dated point, also the first after RemoveAll, fixes the start from which offsets
    // are counted. It is the trimmed date, so that the start falls on a bucket like the stamps.
    if (!m_haveLast) {
        static_cast<OleDate&>(m_first) = trimmed;
        CalendarChanged();
    }
    QEB_INVARIANT(StampsAfterLast(trimmed));
    // m_last moves even when the point type stores no stamp, so such a series still gathers ticks
    // by bucket.
    static_cast<OleDate&>(m_last) = trimmed;
    m_haveLast = true;
    const std::size_t added = NewPoint(m_pointType);
    ColumnSlot slot(m_cols, added);
    ColumnSlot* p = &slot;
    // m_dated counts the points that really carry a stamp. When it equals the size, searches may
    // halve instead of walking.
    if (p->SetDate(trimmed))
        ++m_dated;
    p->SetVolume(volume);
    if (id != 0 && m_pmap) {
        // The volumes are cleared before the update, or this tick would be averaged with the
        // trades of the bucket before.
        m_pmap->ResetVolumes();
        p->SetClose(m_pmap->Update(static_cast<std::uint32_t>(id), close, volume));
    } else {
        p->SetClose(close);
        if (isBar && (m_cols.type[added] & 4)) {
            // The values are finite here: the three setters' checks, done once.
            m_cols.ReachBars(added);
            // A new bar takes the values as given, a 0 included; a later merge reads a low of 0 as
            // not known.
            m_cols.open[added] = open;
            m_cols.high[added] = high;
            m_cols.low[added] = low;
        }
    }
    // Sent last, since subscribers read the new point from within the call.
    Notify(EventPointAdded);
    return static_cast<long>(added);
}

// Looks back past undated points to the nearest stamp. Comparing with that one is enough, because
// stamps increase.
bool PGraph::StampsAfterLast(const OleDate& stamp) const {
    for (std::size_t i = m_cols.Size(); i-- > 0;)
        if (const OleDate* s = StampAt(i); s && s->IsValid())
            return Later(stamp, *s);
    return true;
}

void PGraph::BucketSeen::Remember(int u, int k, const OleDate& trimmed) {
    // Cleared first, so every early return leaves an empty memory and not the range of an earlier
    // bucket.
    unit = -1;
    const double v = trimmed.Value();
    // Written as a negated range so that a NaN is turned away too.
    if (!trimmed.IsValid() || !(v >= 0 && v < 3e6))
        return;
    const int each = k < 1 ? 1 : k;
    // Within a day a bucket ends at the next multiple of n or at the end of its minute, hour
    // or day, whichever comes first.
    const std::int64_t first = static_cast<std::int64_t>(std::floor(v * 86400 + 0.5));
    std::int64_t last = 0; // exclusive
    switch (u) {
    case 2: {
        const std::int64_t at = first % 60;
        last = first + (std::min<std::int64_t>(at + each, 60) - at);
        break;
    }
    case 3: {
        // With n 7 and a bucket starting at minute 56, the next multiple would be minute 63, so
        // the bucket is cut to 4 minutes, 240 seconds, and ends with the hour.
        const std::int64_t at = first / 60 % 60;
        last = first + (std::min<std::int64_t>(at + each, 60) - at) * 60;
        break;
    }
    case 4: {
        const std::int64_t at = first / 3600 % 24;
        last = first + (std::min<std::int64_t>(at + each, 24) - at) * 3600;
        break;
    }
    case 5:
        // With n 1 a bucket is one whole day; longer ones have no fixed length from their start
        // here.
        if (each != 1)
            return; // weeks and longer go by calendar parts
        last = first + 86400;
        break;
    default:
        return;
    }
    unit = u;
    // Keeps the n as it was passed and not the mended one, because Find is asked with the same raw
    // number.
    n = k;
    from = std::max(0.0, (static_cast<double>(first) - 0.25) / 86400); // before 0 is mirrored
    // The bounds lie a quarter of a second outside the bucket's first and last whole seconds, to
    // allow for rounding in the doubles. A bucket from second 600 up to 660 covers 599.75 to
    // 659.25: second 659 is in, 660 is out.
    to = (static_cast<double>(last) - 0.75) / 86400;
    start = trimmed;
}

PObj* PGraph::AddPoint(double close, const OleDate& date, double volume, double open, double high,
                       double low, long id) {
    // The point object is made only here, for callers that want one; the other append paths work
    // with the index alone.
    const long i = AddDated(close, date, volume, open, high, low, id);
    return i < 0 ? nullptr : PointAt(static_cast<std::size_t>(i));
}

// The common case of an indicator target: a tick series of dated points, the stamp after the
// last one, a weekday already seen. AddDated does the same with more tests. With from, the
// stamp is entry at of that column (another series'), held rather than copied where it can.
[[gnu::always_inline]] inline long PGraph::AddStamped(double close, const OleDate& stamp,
                                                      const StampColumn* from, std::size_t at) {
    if (!Storable(close))
        return -1;
    const int mask = m_first.GetWeekendMask();
    const std::size_t i = m_cols.Size();
    // Each test rules out something that only AddDated does: set the first date, trim, learn a
    // weekday or merge into the last point. If one fails, AddDated takes the value with volume and
    // bar values of 0.
    if (m_pointType == PointDated && m_haveLast && i > 0 && !Trims(m_first.GetType()) &&
        (!(mask & 127) || m_weekday.Covers(mask, stamp.Value())) && Later(stamp, m_last)) {
        QEB_INVARIANT(StampsAfterLast(stamp));
        static_cast<OleDate&>(m_last) = stamp;
        // The memory was reserved by the block appends; push_back checks it once more.
        m_cols.LeaveOutVolumes(0.0); // before the point: its volume 0 is left out
        m_cols.type.push_back(PointDated);
        m_cols.close.push_back(close);
        if (m_cols.stamp.size() == i) {
            if (from)
                m_cols.stamp.PushFrom(*from, at);
            else
                m_cols.stamp.push_back(stamp);
        } else {
            // Undated points before this one left the stamp column short. The gap is filled with
            // default dates so that the stamp lands at its own index.
            PointColumns::Reach(m_cols.stamp, i, OleDate());
            m_cols.stamp.Set(i, stamp);
        }
        ++m_dated;
        ShortAppendHeld(mask);
        Notify(EventPointAdded);
        return static_cast<long>(i);
    }
    return AddDated(close, stamp, 0, 0, 0, 0, 0);
}

PObj* PGraph::AddAtStamp(double close, const PObj& at) {
    const OleDate* stamp = at.Stamp();
    // Without a usable date the value becomes an undated point; it is not dropped.
    if (!stamp || !stamp->IsValid())
        return AddPoint(close);
    const OleDate copy = *stamp; // at may be a point of this series, whose stamps move
    const long i = AddStamped(close, copy);
    return i < 0 ? nullptr : PointAt(static_cast<std::size_t>(i));
}

bool PGraph::AddAtStampOf(double value, const PGraph& source, int i) {
    return AppendAtStampOf(value, source, i);
}

bool PGraph::AddAtStampOfAny(double value, const PGraph& source, int i) {
    const auto k = static_cast<std::size_t>(i);
    const OleDate* stamp = source.StampAt(k);
    if (!stamp || !stamp->IsValid())
        return AddClose(value) >= 0;
    const OleDate copy = *stamp;
    // For its own stamps a series passes no column, so the copy above is pushed and the column
    // never takes entries from itself while it grows.
    return AddStamped(value, copy, &source == this ? nullptr : &source.m_cols.stamp, k) >= 0;
}

void PGraph::AddAtStampsOf(const double* values, const PGraph& source, int first, int count) {
    if (count <= 0)
        return;
    // The block path gives the same points as the loop below, only faster. When it declines, it
    // has changed nothing.
    if (AppendBlock(values, source, first, count))
        return;
    // Room is made once for the whole run, so the loop need not reallocate the columns step by
    // step.
    const std::size_t room = m_cols.Size() + static_cast<std::size_t>(count);
    m_cols.type.reserve(room);
    m_cols.close.reserve(room);
    m_cols.volume.reserve(room);
    if (!source.m_cols.stamp.empty())
        m_cols.stamp.reserve(room);
    for (int k = 0; k < count; ++k) {
        const OleDate* stamp = source.StampAt(static_cast<std::size_t>(first + k));
        if (!stamp || !stamp->IsValid()) {
            AddClose(values[k]);
            continue;
        }
        const OleDate copy = *stamp;
        AddStamped(values[k], copy, &source == this ? nullptr : &source.m_cols.stamp,
                   static_cast<std::size_t>(first + k));
    }
}

// A whole block of AddAtStampOf on the short paths, column by column: nobody watches, every
// value is finite, and either no source point of the block has a stamp, or all have and they
// follow the last stamp within one weekday already seen on a tick series of dated points.
bool PGraph::AppendBlock(const double* values, const PGraph& source, int first, int count) {
    // Both tests come before the first write, so false leaves the series untouched and the caller
    // can start over value by value.
    if (!BlockFits(source, first, count) || !AllStorable(values, static_cast<std::size_t>(count)))
        return false;
    m_cols.close.insert(m_cols.close.end(), values, values + count);
    TakeBlock(source, first, count);
    return true;
}

// AppendBlock's tests but the values'.
bool PGraph::BlockFits(const PGraph& source, int first, int count) const {
    // Subscribers are told of each point, which a block append does not do, so a watched series
    // takes the slow path. A series cannot be its own source here, as its columns would move while
    // being read.
    if (!m_watcher.IsEmpty() || &source == this || count <= 0)
        return false;
    // Undated points need no date tests and can follow on any series.
    if (source.m_dated == 0)
        return true;
    if (source.m_dated != source.GetSize() || m_pointType != PointDated || !m_haveLast ||
        m_cols.Size() == 0 || Trims(m_first.GetType()))
        return false;
    const auto from = static_cast<std::size_t>(first), to = from + static_cast<std::size_t>(count);
    // All of the source's points are dated at this stage, so its stamp column has an entry at
    // every index of the block.
    const OleDate& head = source.m_cols.stamp[from];
    const OleDate& tail = source.m_cols.stamp[to - 1];
    const int mask = m_first.GetWeekendMask();
    // The source's stamps increase, so the ends of the block bound all of them.
    return Later(head, m_last) && (!(mask & 127) || (m_weekday.Covers(mask, head.Value()) &&
                                                     m_weekday.Covers(mask, tail.Value())));
}

// The rest of a block that fits, its closes already at the end of the close column.
void PGraph::TakeBlock(const PGraph& source, int first, int count) {
    const auto from = static_cast<std::size_t>(first), to = from + static_cast<std::size_t>(count);
    if (source.m_dated == 0) {
        // Their volumes are absent: left out of the column, which then stops short of them.
        m_cols.LeaveOutVolumes(kAbsent);
        m_cols.type.insert(m_cols.type.end(), to - from, std::uint8_t{PointClose});
        return;
    }
    const PointColumns& src = source.m_cols;
    QEB_INVARIANT(StampsAfterLast(src.stamp[from]));
    const std::size_t at = m_cols.Size();
    // Brings the stamps up to the old size, so the first stamp of the block falls on the first new
    // point.
    if (m_cols.stamp.size() < at)
        m_cols.stamp.resize(at);
    // Their volumes are 0, left out as above.
    m_cols.LeaveOutVolumes(0.0);
    m_cols.type.insert(m_cols.type.end(), to - from, std::uint8_t{PointDated});
    // The source's stamps are this block's: held with the source's array when they continue
    // this series' own.
    if (!m_cols.stamp.ShareRun(src.stamp, from, to))
        m_cols.stamp.Append(src.stamp.begin() + from, src.stamp.begin() + to);
    // The block's last stamp is its latest. m_first stays, because BlockFits asks for a series
    // that already has a dated point.
    static_cast<OleDate&>(m_last) = src.stamp[to - 1];
    m_dated += count;
}

// Lends the caller room at the end of the close column to write the values into directly. Until
// CloseBlock or CancelBlock is called with the same count, that column is longer than the others,
// so the series must not be used in between. Null means nothing was opened. The pointer holds only
// until the column grows again.
double* PGraph::OpenBlock(const PGraph& source, int first, int count) {
    if (!BlockFits(source, first, count))
        return nullptr;
    const std::size_t at = m_cols.close.size();
    m_cols.close.resize(at + static_cast<std::size_t>(count));
    return m_cols.close.data() + at;
}

// The finite flag is the caller's word that all values written are finite; they are not tested
// again on that path.
void PGraph::CloseBlock(const PGraph& source, int first, int count, bool finite) {
    const std::size_t at = m_cols.close.size() - static_cast<std::size_t>(count);
    if (finite) {
        TakeBlock(source, first, count);
        return;
    }
    // The values are copied out and the column cut back before they are added again, because
    // adding writes to the same column. One by one, the values that are not finite are refused and
    // the others kept.
    const std::vector<double> values(m_cols.close.begin() + static_cast<std::ptrdiff_t>(at),
                                     m_cols.close.end());
    m_cols.close.resize(at);
    AddAtStampsOf(values.data(), source, first, count);
}

void PGraph::CancelBlock(int count) {
    // OpenBlock lengthened the close column alone, so cutting it back restores the series.
    m_cols.close.resize(m_cols.close.size() - static_cast<std::size_t>(count));
}

void PGraph::Reserve(int points) {
    if (points <= 0)
        return;
    // The number is the total to hold and not an addition to the present size. Stamps and bar
    // values get room only when the point type uses them.
    const auto n = static_cast<std::size_t>(points);
    m_cols.type.reserve(n);
    m_cols.close.reserve(n);
    m_cols.volume.reserve(n);
    if (m_pointType == PointDated || m_pointType == PointDatedBar)
        m_cols.stamp.reserve(n);
    if (m_pointType == PointBar || m_pointType == PointDatedBar) {
        m_cols.open.reserve(n);
        m_cols.high.reserve(n);
        m_cols.low.reserve(n);
    }
}

// The point is undated whatever the series' type, and neither end date moves.
long PGraph::AddClose(double close) {
    if (!Storable(close))
        return -1;
    // NewPoint's work for an undated point, its volume left out of the column.
    const std::size_t i = m_cols.Size();
    m_cols.LeaveOutVolumes(kAbsent);
    m_cols.type.push_back(PointClose);
    m_cols.close.push_back(close);
    Notify(EventPointAdded);
    return static_cast<long>(i);
}

PObj* PGraph::AddPoint(double close) {
    const long i = AddClose(close);
    return i < 0 ? nullptr : PointAt(static_cast<std::size_t>(i));
}

void PGraph::RemoveAll() {
    // The columns keep their memory and the point objects their places: point i is point i
    // again once the series grows back.
    m_cols.type.clear();
    m_cols.close.clear();
    m_cols.volume.clear();
    m_cols.open.clear();
    m_cols.high.clear();
    m_cols.low.clear();
    m_cols.stamp.clear();
    m_cols.count.clear();
    m_cols.offset.clear();
    m_dated = 0;
    // m_first and m_last keep their old dates; this flag makes the next dated point set both anew.
    m_haveLast = false;
    m_shortUntil = kNoShortAppend;
    m_unitsToNext.clear();
    // Appending or merging leaves the generation alone; clearing and arithmetic in place take a
    // new one. Whoever keeps the number can tell that older values are no longer what they were.
    m_generation = NewGeneration();
    Notify(EventCleared);
}

// Needs a series in which every point is dated, as the callers check by m_dated, so that stamp i
// belongs to point i. The result is the size when all stamps lie before the date.
int PGraph::LowerBound(const OleDate& date) const {
    // Stamps increase strictly, so the first stamp not before the date is found by halving.
    const auto first = m_cols.stamp.begin();
    auto it = std::lower_bound(
        first, first + GetSize(), date,
        [](const OleDate& stamp, const OleDate& d) { return StampAfter(d, stamp); });
    return static_cast<int>(it - first);
}

// Looks for an exact stamp first; the mode decides what a miss gives: negative the point before,
// positive the point after, 0 nothing. With stamps at 10:00 and 10:05, a search for 10:03 gives
// the first, the second or null. A date past m_last gives null in every mode.
PObj* PGraph::GetPoint(const OleDate& date, int mode) const {
    if (m_dated == 0 || !date.IsValid() || StampAfter(date, m_last))
        return nullptr;
    const int count = GetSize();
    int stop = count;
    if (m_dated == count) {
        stop = LowerBound(date);
        if (stop < count && SameStamp(*StampAt(stop), date))
            return PointAt(stop);
    } else {
        // With undated points among them the stamps cannot be halved, so they are walked, and the
        // walk ends at the first later stamp.
        for (int i = 0; i < count; ++i) {
            const OleDate* s = StampAt(i);
            if (!s || !s->IsValid())
                continue;
            if (SameStamp(*s, date))
                return PointAt(i);
            if (StampAfter(*s, date)) {
                stop = i;
                break;
            }
        }
    }
    if (mode < 0)
        return stop > 0 ? PointAt(stop - 1) : nullptr;
    if (mode == 0)
        return nullptr;
    return PointAt(stop < count ? stop : count - 1);
}

double PGraph::GetValue(int index, int field) const {
    // From the columns, as the point would answer: the statistics read every point of their
    // windows, and a point object for each would cost more than the value.
    if (index < 0 || static_cast<std::size_t>(index) >= m_cols.Size())
        return 0;
    const auto i = static_cast<std::size_t>(index);
    switch (field) {
    case 0:
        return m_cols.close[i];
    case 1:
        return OpenAt(i);
    case 2:
        return HighAt(i);
    case 3:
        return LowAt(i);
    case 4:
        return m_cols.VolumeAt(i);
    default:
        return 0;
    }
}

int PGraph::UnitsToNext(int k) const {
    // The map belongs to someone else and may grow unannounced. Its size is the cheap sign that
    // the kept distances are out of date.
    const std::size_t holidays = m_first.GetHolidays() ? m_first.GetHolidays()->size() : 0;
    if (holidays != m_unitsHolidays) {
        m_unitsToNext.clear();
        m_unitsHolidays = holidays;
    }
    auto compute = [&](int j) {
        const OleDate* here = StampAt(j);
        const OleDate* next = StampAt(j + 1);
        if (!here || !next || !here->IsValid() || !next->IsValid())
            return 0;
        // A copy of m_first brings unit, holidays and session times; only its date is replaced.
        TradeDate at = m_first;
        static_cast<OleDate&>(at) = *here;
        return at.UnitDiff(*next);
    };
    if (k < static_cast<int>(m_unitsToNext.size()))
        return m_unitsToNext[k];
    // Distances are kept strictly in order, so a walk from the start keeps each one. A jump ahead
    // is computed and not kept, as it would leave a hole.
    if (k == static_cast<int>(m_unitsToNext.size())) {
        m_unitsToNext.push_back(compute(k));
        return m_unitsToNext.back();
    }
    return compute(k);
}

// Entry j of m_kept is m_first plus j * kKeptStep units, a landmark from which FirstPlus can
// start. The result is the last landmark at or below n that could be reached, or -1 when there is
// none to use.
int PGraph::KeptBelow(int n) const {
    const auto want = static_cast<std::size_t>(n / kKeptStep);
    // Only a range both ends of which are dates is walked and kept.
    if (!m_first.IsValid() || !m_last.IsValid())
        return -1;
    if (m_kept.empty())
        m_kept.push_back(m_first);
    // Stops at the wanted landmark, at the limit on their number or once a landmark lies past
    // m_last, so a huge n does not walk the calendar without end.
    while (m_kept.size() <= want && m_kept.size() < kMaxKept) {
        const OleDate& last = m_kept.back();
        if (!last.IsValid() || StampAfter(last, m_last))
            break;
        const int at = static_cast<int>(m_kept.size() - 1) * kKeptStep;
        const int next = at + kKeptStep;
        TradeDate from = m_first;
        int fromN = at;
        // A forward walk that has just passed the kept date is nearer.
        if (m_step.n > at && m_step.n <= next) {
            // If the last walk stopped 5 units past the landmark, only kKeptStep - 5 steps remain
            // to the next one.
            from = m_step.date;
            fromN = m_step.n;
        } else {
            static_cast<OleDate&>(from) = last;
        }
        m_kept.push_back(from + (next - fromN));
    }
    return static_cast<int>(std::min(want, m_kept.size() - 1));
}

// Steps n units along the calendar from m_first, starting from whichever is nearest: the start, a
// kept landmark or the last answer. Asking for rising n is therefore cheap: after 40, the answer
// for 45 takes five steps.
TradeDate PGraph::FirstPlus(int n) const {
    const std::size_t holidays = m_first.GetHolidays() ? m_first.GetHolidays()->size() : 0;
    if (!m_step.valid || m_step.holidays != holidays) {
        m_kept.clear();
        m_step.date = m_first;
        m_step.n = 0;
        m_step.holidays = holidays;
        m_step.valid = true;
    }
    // Steps back are reckoned directly and do not disturb the remembered walk.
    if (n < 0)
        return m_first + n;
    TradeDate base = m_first;
    int baseN = 0;
    const int kept = KeptBelow(n);
    // Landmark 0 is m_first itself and saves nothing.
    if (kept > 0) {
        static_cast<OleDate&>(base) = m_kept[static_cast<std::size_t>(kept)];
        baseN = kept * kKeptStep;
    }
    // Only forward steps compose: a step back and one forward need not return to the start.
    if (m_step.n >= baseN && m_step.n <= n) {
        base = m_step.date;
        baseN = m_step.n;
    }
    m_step.date = base + (n - baseN);
    m_step.n = n;
    return m_step.date;
}

// Turns a calendar offset into the index of a point. In a tick series the two are the same;
// elsewhere an offset can fall into a gap. An offset past m_last gives -1 and leaves the date
// unset.
int PGraph::GetSeqFromOffset(int n, OleDate* date) const {
    if (m_unit == UnitTick)
        return n;
    const TradeDate target = FirstPlus(n);
    if (StampAfter(target, m_last))
        return -1;
    if (date)
        *date = target;
    const int count = GetSize();
    if (m_dated == count && count > 0) {
        const int k = LowerBound(target);
        if (k < count && SameStamp(*StampAt(k), target))
            return k;
        // In a gap the point before it is taken: with points at offsets 0, 1 and 4, offset 2 finds
        // index 2 as the next point and answers 1. Before the first stamp this gives -1.
        return k < count ? k - 1 : count;
    }
    for (int i = 0; i < count; ++i) {
        const OleDate* s = StampAt(i);
        if (!s || !s->IsValid())
            continue;
        if (SameStamp(*s, target))
            return i;
        if (StampAfter(*s, target))
            return i - 1;
    }
    return count;
}

PObj* PGraph::FindPoint(int n, int mode) const {
    switch (m_unit) {
    case 0:
    case 1:
        return GetPoint(n);
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: {
        TradeDate target = FirstPlus(n);
        // Stamps are bucket starts, so the date must be trimmed the same way or an exact match
        // would fail.
        target.TrimDate();
        return GetPoint(static_cast<const OleDate&>(target), mode);
    }
    default:
        return nullptr;
    }
}

int PGraph::GetOffset(PObj* point) const {
    if (!point)
        return -1;
    // The point keeps its offset once it is known; a negative one counts as not computed.
    if (point->GetOffset() >= 0)
        return static_cast<int>(point->GetOffset());
    // The index serves as offset for undated points and in tick series.
    long offset = point->GetSeq();
    const OleDate* stamp = point->Stamp();
    if (stamp && stamp->IsValid() && m_unit != UnitTick)
        offset = m_first.UnitDiff(*stamp);
    point->SetOffset(offset);
    return static_cast<int>(offset);
}

int PGraph::OffsetAt(std::size_t i) const {
    const OleDate* stamp = StampAt(i);
    if (!stamp || !stamp->IsValid() || m_unit == UnitTick)
        return static_cast<int>(i);
    const std::size_t holidays = m_first.GetHolidays() ? m_first.GetHolidays()->size() : 0;
    // The column is the points' own cache: it is written here through the same const view
    // of the series that GetOffset writes it through.
    auto& offsets = const_cast<std::vector<std::int32_t>&>(m_cols.offset);
    if (holidays != m_offsetHolidays) {
        offsets.clear();
        m_offsetHolidays = holidays;
    }
    // The entry -1 marks an offset not computed yet, so a point skipped over is still worked out
    // when asked for.
    if (i < offsets.size() && offsets[i] >= 0)
        return offsets[i];
    const int offset = m_first.UnitDiff(*stamp);
    if (i + 1 < m_cols.Size() && offset >= 0) {
        PointColumns::Reach(offsets, i, std::int32_t{-1});
        offsets[i] = offset;
    }
    return offset;
}

int PGraph::GetSpan() const {
    if (m_unit == UnitTick)
        return GetSize();
    // Counts units from first to last with both ends, gaps included: ends 4 units apart span 5.
    return m_first.UnitDiff(m_last) + 1;
}

int PGraph::GetDayInfo(int n) const {
    if (m_cols.Size() == 0)
        return -1;
    const long b = m_first.GetDaySpan();
    if (b <= 0)
        return -1;
    const long nb = static_cast<long>(n) * b;
    // The limit is the span plus b. With b 78 and a span of 100, n 2 gives 156, below 178, while n
    // 3 gives 234 and so -1.
    return nb < b + GetSpan() ? static_cast<int>(nb) : -1;
}

std::string PGraph::GetDateFormatA() const {
    return m_first.GetDateFormatA(GetSpan());
}

int PGraph::GetTickString(int step, int index, std::string& text) const {
    return m_first.GetTickString(step, index, text);
}

void PGraph::GetDescription(std::string& text, const PObj* point) const {
    text = m_title + "\r\n" + m_idName + "\r\n";
    if (point) {
        std::string more;
        point->GetDescription(more, m_first, m_valueKind == 0 ? 1 : 0, GetSpan());
        text += more;
    }
}

int PGraph::GetText(int index, std::string& text) const {
    const PObj* p = GetPoint(index);
    if (!p)
        return 0;
    return p->GetText(text, m_first, 10000);
}

int PGraph::GetSql(int index, std::string& text) const {
    const PObj* p = GetPoint(index);
    if (!p)
        return 0;
    // The name is placed between single quotes below, so quotes within it have to be doubled
    // first.
    const std::string quoted = platform::DoubleQuotes(m_idName);
    std::string values;
    p->GetSql(values);
    text = "'" + quoted + "'," + values;
    return 1;
}

int PGraph::GetLastDate(OleDate& date) const {
    date = m_last;
    return m_last.IsValid() ? 1 : 0;
}

int PGraph::WatchSource(Source* source, int valueKind, int own) {
    // The first value kind given stays; later sources do not change it.
    if (m_valueKind == -1)
        m_valueKind = valueKind;
    if (!source)
        return 1;
    void* handle = source->GetWatcher().Add(1, &PGraph::Callback, this);
    m_watchList.Add(handle);
    // m_handles keeps the order of watching, which AddFuncWatch uses to find the oldest one.
    m_handles.push_back(handle);
    m_sid = source->GetID();
    if (own) {
        // An owned source is replaced and deleted, unless the same one is passed again.
        if (m_ownsSource && m_source && m_source != source) {
            Source* old = m_source;
            m_source = nullptr;
            delete old;
        }
        // Set only after the old source is gone, because its deletion runs Forget, which clears
        // these three members.
        m_source = source;
        m_ownsSource = true;
        m_sourceHandle = handle;
    }
    return 1;
}

void PGraph::Forget(void* handle) {
    auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it != m_handles.end())
        m_handles.erase(it);
    if (handle == m_sourceHandle) {
        m_sourceHandle = nullptr;
        m_source = nullptr; // gone: never delete it again
        m_ownsSource = false;
    }
}

// Swaps the oldest watch for one on the new source, so filling a series again does not make it
// hear each point twice. Null, or the series itself, only ends the old watch.
void PGraph::AddFuncWatch(PGraph* source) {
    if (!m_handles.empty()) {
        void* first = m_handles.front();
        m_watchList.Remove(first, 0);
        m_handles.erase(m_handles.begin());
        // An owned source stays owned (and is deleted with the series), only unwatched.
        if (first == m_sourceHandle)
            m_sourceHandle = nullptr;
        if (m_followed && m_handles.empty())
            m_followed = nullptr;
    }
    // The running state was built from the former source's points and means nothing for the next
    // one.
    m_macd = MacdState{};
    if (!source || source == this)
        return;
    void* handle = source->GetWatcher().Add(1, &PGraph::Callback, this);
    m_watchList.Add(handle);
    m_handles.push_back(handle);
    m_followed = source;
    m_follow = 1;
}

// Goes up the chain of followed series from this one, so an indirect link counts as well.
// FillGraph asks this before it adds a link.
bool PGraph::Follows(const PGraph* other) const {
    // Bounded, in case a ring was made by AddFuncWatch.
    std::vector<const PGraph*> seen;
    for (const PGraph* g = m_followed; g; g = g->m_followed) {
        if (g == other)
            return true;
        if (std::find(seen.begin(), seen.end(), g) != seen.end())
            return false;
        seen.push_back(g);
    }
    return false;
}

// Takes over the source's unit and calendar, then computes all points, and only then starts to
// watch, so that later events add to a complete series. Without a function passed, the one already
// set is used. With m_follow at 0 the result is computed once and no new watch is added.
int PGraph::FillGraph(PGraph* source, const GFunc* func, int follow) {
    // A ring of series following each other is refused.
    if (!source || source == this || source->Follows(this))
        return 0;
    if (func) {
        SetFunc(func);
        m_follow = follow;
        SetTitle(DerivedTitle(m_func->GetName(), source->GetTitle()));
    }
    SetTimeUnit(source->GetTimeUnit(), source->GetUnits());
    m_pid = source->GetGid();
    m_first.SetType(source->m_first);
    CalendarChanged();
    if (m_func) {
        // The function fills from the start, so old points must go first or the new ones would
        // follow them.
        RemoveAll();
        m_func->MakePGraph(this, *source, -1, 0);
    }
    if (m_follow)
        AddFuncWatch(source);
    return 1;
}

int PGraph::Callback(long, unsigned long event, void* context, void* sender, void* item, void*) {
    // The context is the series that subscribed. What the sender is depends on the event: a series
    // for a new point, a DataPoint for a record.
    PGraph* self = static_cast<PGraph*>(context);
    switch (event) {
    case EventGoingAway:
        self->m_watchList.Remove(item, 1);
        // The followed series is about to vanish, and later events and Follows would still go
        // through this pointer.
        if (sender && sender == self->m_followed)
            self->m_followed = nullptr;
        self->Forget(item);
        break;
    case EventPointAdded:
        // The flag stops a ring of series that follow each other from recursing forever.
        if (self->m_func && sender && sender == self->m_followed && !self->m_computing) {
            PGraph* src = self->m_followed;
            self->m_computing = true;
            // The event also comes when a tick was merged into the source's last point, so the
            // function may be given the same index several times.
            if (src->GetSize() > 0)
                self->m_func->AddPoint(*src, *self, src->GetSize() - 1);
            self->m_computing = false;
        }
        break;
    case EventRecord: {
        const DataPoint* dp = static_cast<const DataPoint*>(sender);
        if (!dp)
            break;
        double close = 0;
        // Value kind 0 makes a series of volumes, whose close is the record's volume. A record
        // without the wanted value adds nothing.
        if (!dp->GetValue(self->m_valueKind == 0 ? ItemVolume : ItemPrice, close))
            break;
        double volume = 0;
        if (!dp->GetValue(ItemVolume, volume))
            volume = 0;
        OleDate stamp;
        if (dp->GetTime(stamp)) {
            if (self->m_pmap) {
                double id = 0;
                if (!dp->GetValue(ItemId, id))
                    id = 0;
                self->AddDated(close, stamp, volume, 0, 0, 0, static_cast<long>(id));
            } else {
                double v[3];
                for (int k = 0; k < 3; ++k) {
                    // Relies on the item numbers for open, high and low following each other. A
                    // missing or zero value becomes the close, so a new bar starts with real
                    // values in all three.
                    if (!dp->GetValue(ItemOpen + k, v[k]) || v[k] == 0)
                        v[k] = close;
                }
                self->AddDated(close, stamp, volume, v[0], v[1], v[2], 0);
            }
        } else {
            self->AddClose(close);
        }
        break;
    }
    case EventRetitled:
        if (self->m_func && sender && sender == self->m_followed)
            self->SetTitle(DerivedTitle(self->m_func->GetName(), self->m_followed->GetTitle()));
        break;
    case EventTimeUnit:
        if (self->m_func && sender && sender == self->m_followed)
            self->SetTimeUnit(self->m_followed->GetTimeUnit(), self->m_followed->GetUnits());
        break;
    case EventSendEnd:
        self->m_ready = 1;
        break;
    default:
        break;
    }
    return 0;
}

// Arithmetic.

PGraph* PGraph::NewLike() const {
    // The new series has the calendar and unit but no points, title or function. It is on the heap
    // and passes to the caller.
    PGraph* g = new PGraph;
    g->SetHolidays(m_holidays, m_weekendMask);
    g->m_first.SetType(m_first);
    g->CalendarChanged();
    g->SetTimeUnit(m_unit, m_units);
    return g;
}

// Only dates that both series have give a point; the others leave none. Each result stands for
// close, open, high and low alike, with volume 0.
void PGraph::Combine(PGraph& result, PGraph& other, int op) {
    ForEachShared(other, [&](const PObj& p, const PObj& q, const OleDate& date) {
        const double a = p.GetClose(), b = q.GetClose();
        double v = 0;
        switch (op) {
        case 0:
            v = a + b;
            break;
        case 1:
            v = a - b;
            break;
        case 2:
            v = a * b;
            break;
        default:
            // A quotient by 0 has no value, so that date is left out of the result.
            if (b == 0)
                return;
            v = a / b;
            break;
        }
        result.AddDated(v, date, 0, v, v, v, 0);
    });
}

// The four operators leave both series as they are and return a new heap object by reference,
// which the caller owns and has to release.
PGraph& PGraph::operator+(PGraph& other) {
    PGraph* g = NewLike();
    Combine(*g, other, 0);
    return *g;
}
PGraph& PGraph::operator-(PGraph& other) {
    PGraph* g = NewLike();
    Combine(*g, other, 1);
    return *g;
}
PGraph& PGraph::operator*(PGraph& other) {
    PGraph* g = NewLike();
    Combine(*g, other, 2);
    return *g;
}
PGraph& PGraph::operator/(PGraph& other) {
    PGraph* g = NewLike();
    Combine(*g, other, 3);
    return *g;
}

// The operators with assignment change the closes in place and leave volumes and bar values alone.
// No event is sent; only the new generation shows that older values have changed.
PGraph& PGraph::operator+=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        pView.SetClose(pView.GetClose() + x);
    }
    m_generation = NewGeneration();
    return *this;
}
PGraph& PGraph::operator-=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        pView.SetClose(pView.GetClose() - x);
    }
    m_generation = NewGeneration();
    return *this;
}
PGraph& PGraph::operator*=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        pView.SetClose(pView.GetClose() * x);
    }
    m_generation = NewGeneration();
    return *this;
}
PGraph& PGraph::operator/=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        // Dividing by 0 sets the closes to 0, so the points stay and keep their dates.
        pView.SetClose(x == 0 ? 0 : pView.GetClose() / x);
    }
    m_generation = NewGeneration();
    return *this;
}
// Divides the other way round: x over the close, so 100 and a close of 25 give 4. A close of 0
// stays 0.
PGraph& PGraph::operator%=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        pView.SetClose(pView.GetClose() == 0 ? 0 : x / pView.GetClose());
    }
    m_generation = NewGeneration();
    return *this;
}
// Subtracts the other way round: x less the close, so 100 and a close of 25 give 75.
PGraph& PGraph::operator^=(double x) {
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        pView.SetClose(x - pView.GetClose());
    }
    m_generation = NewGeneration();
    return *this;
}

PGraph* PGraph::PriceRatio(PGraph* other) {
    PGraph* g = NewLike();
    if (!other) {
        g->m_title = m_title + " Relative ";
        return g;
    }
    g->m_title = m_title + " Relative " + other->m_title;
    // A first close of 0 cannot serve as a base, and an empty series has none; the result then has
    // its title but no points.
    if (m_cols.Size() == 0 || other->m_cols.Size() == 0 || m_cols.close[0] == 0)
        return g;
    // Scales the ratio to 100 at the two first points. With first closes of 50 and 200 the base is
    // 4, and later closes of 60 and 200 give 60 / 200 * 4 * 100 = 120.
    const double base = other->m_cols.close[0] / m_cols.close[0];
    ForEachShared(*other, [&](const PObj& p, const PObj& q, const OleDate& date) {
        if (q.GetClose() == 0)
            return;
        const double v = p.GetClose() / q.GetClose() * base * 100;
        g->AddDated(v, date, 0, v, v, v, 0);
    });
    return g;
}

// Copies the dated points only. With volumes nonzero, the volumes become the closes of the new
// series.
PGraph* PGraph::Dup(int volumes) {
    PGraph* g = NewLike();
    for (std::size_t k_ = 0; k_ < m_cols.Size(); ++k_) {
        PObj pView = View(k_);
        PObj* p = &pView;
        OleDate date;
        if (!p->GetDate(date))
            continue;
        const double v = volumes ? p->GetVolume() : p->GetClose();
        g->AddDated(v, date, 0, v, v, v, 0);
    }
    return g;
}

// Archive.

void PGraph::Serialize(platform::Archive& ar) {
    // Only the settings are stored, not the points. Reading must follow the same order field by
    // field.
    if (ar.IsStoring()) {
        // The type takes the low 8 bits and m_hasId the bits above, which the reading side splits
        // with & 0xFF and >> 8.
        ar.WriteLong(m_hasId * 256 + static_cast<std::int32_t>(m_pointType));
        ar.WriteLong(m_gid);
        ar.WriteLong(m_pid);
        ar.WriteLong(m_sid);
        ar.WriteLong(m_valueKind);
        ar.WriteLong(m_follow);
        // The bit 0x800 marks that a close type is packed in. Close type 2 with unit 5 is written
        // as 0x825 and read back as 0x82 ^ 0x80 = 2 and 5. A number without the mark is a plain
        // unit, and the close type then stays as it is.
        ar.WriteLong(((m_closeType | 0x80) << 4) | m_unit);
        ar.WriteLong(m_units);
        ar.WriteString(m_title);
        ar.WriteLong(m_func ? 1 : 0);
        if (m_func)
            m_func->Serialize(ar);
        ar.WriteString(m_idKey);
        ar.WriteString(m_idName);
        ar.WriteLong(static_cast<std::int32_t>(m_idNumber));
        return;
    }
    // Everything is read before anything is applied, so bad bytes change nothing.
    const std::int32_t kind = ar.ReadLong();
    const std::int32_t gid = ar.ReadLong();
    const std::int32_t pid = ar.ReadLong();
    const std::int32_t sid = ar.ReadLong();
    const std::int32_t valueKind = ar.ReadLong();
    const std::int32_t follow = ar.ReadLong();
    const std::int32_t time = ar.ReadLong();
    const std::int32_t units = ar.ReadLong();
    std::string title = ar.ReadString();
    const std::int32_t hasFunc = ar.ReadLong();
    std::unique_ptr<GFunc> func;
    if (hasFunc) {
        func = std::make_unique<GFunc>();
        func->Serialize(ar);
    }
    std::string key = ar.ReadString();
    std::string name = ar.ReadString();
    const std::int32_t number = ar.ReadLong();
    int closeType = m_closeType;
    int unit = time;
    if (time & 0x800) {
        // Flipping the mark instead of masking keeps stray higher bits in the number, so they fail
        // the range test below.
        closeType = (time >> 4) ^ 0x80;
        unit = time & 0xF;
        if (closeType < CloseSum || closeType > CloseWeighted)
            throw platform::ArchiveError("price series: unknown close type");
    } else if (unit < 0 || unit > 0xF) {
        // Saved again it would spill into the close type and the file would not read back.
        throw platform::ArchiveError("price series: unknown time unit");
    }

    // Points already present keep the type they were stored with, as in SetType.
    if (m_cols.Size() == 0)
        m_pointType = static_cast<std::uint32_t>(kind & 0xFF);
    m_hasId = kind >> 8;
    m_gid = gid;
    m_pid = pid;
    m_sid = sid;
    m_valueKind = valueKind;
    m_follow = follow;
    m_closeType = closeType;
    m_title = std::move(title);
    // An archive without a function leaves the present one in place.
    if (func)
        m_func = std::move(func);
    // Called after the plain fields are set, since it notifies followers, who may read the series
    // at once.
    SetTimeUnit(unit, units);
    if (m_hasId)
        SetID(key, name, number);
}

} // namespace plintar
