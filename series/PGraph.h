#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "recordsets/records/Watcher.h"
#include "series/PObj.h"
#include "series/SeriesEvents.h"
#include "series/TradeDate.h"

namespace plintar {

class GFunc;
class Source;

// How a tick merges into the point of its time unit.
enum CloseType : int {
    CloseSum = 0,      // closes added
    CloseLast = 1,     // last close and last volume
    CloseWeighted = 2, // volume-weighted mean of the closes, volumes summed
};

// Composite map: constituent id to {price, volume, weight}, plus the composite value.
class PMap {
public:
    struct Constituent {
        double price = 0, volume = 0, weight = 0;
    };
    // Updates one constituent and returns the composite value (unchanged for a new id).
    double Update(std::uint32_t id, double price, double volume);
    void ResetVolumes();
    double GetValue() const { return m_value; }
    void SetValue(double v) { m_value = v; }
    std::map<std::uint32_t, Constituent>& Constituents() { return m_items; }

private:
    std::map<std::uint32_t, Constituent> m_items;
    double m_value = 0;
};

// A price series: points in time order in one time unit of its calendar, merged by close
// type. Shared by use count: the last DecUser deletes it, which tells its watchers event 1.
// Its watchers get 3 (point added or merged), 9 (retitled), 17 (time unit), 129 (cleared).
//
// Invariants: dated points have strictly increasing stamps (a tick not after the last date
// merges into the last point); points are never inserted in the middle; point i has
// sequence number i. The values live in columns (see Closes and the other views); a point
// object is made the first time it is asked for and keeps its address for the series' life
// (after RemoveAll it reads as untyped until its place is filled again).
// The title of a series computed from another: "<name> Of <source>", unless the host gave
// the form of its interface language ("%1" the indicator's name, "%2" the source's title).
void SetDerivedTitleForm(std::string form);
std::string DerivedTitle(const std::string& name, const std::string& source);

class PGraph : public platform::Serializable {
    QEB_DECLARE_SERIAL(PGraph)
public:
    PGraph();
    ~PGraph() override;
    PGraph(const PGraph&) = delete;
    PGraph& operator=(const PGraph&) = delete;

    // PGraphArchive: the definition only, never the points.
    void Serialize(platform::Archive& ar) override;

    int AddUser();
    // Deletes the series when the count drops from 1 to 0; returns the new count.
    int DecUser();
    int GetUsers() const { return m_users; }

    // Setup. SetType and SetCloseType only while empty (0 otherwise).
    int SetType(std::uint32_t pointType);
    std::uint32_t GetType() const { return m_pointType; }
    int SetCloseType(int closeType);
    int GetCloseType() const { return m_closeType; }
    int SetTimeUnit(int unit, int n); // event 17
    int GetTimeUnit() const { return m_unit; }
    int GetUnits() const { return m_units; }
    int SetHolidays(const HolidayMap* holidays, int weekendMask);
    // The daily session of the series' calendar: the times of day of `open` and `close` (their
    // dates are not used). Returns 1.
    int SetSessionTimes(const platform::OleDate& open, const platform::OleDate& close);
    int SetTitle(const std::string& title); // event 9
    const std::string& GetTitle() const { return m_title; }
    int SetID(const std::string& key, const std::string& name, long number);
    int GetID(std::string& key, std::string& name, long& number) const;
    void SetGid(int v) { m_gid = v; }
    void SetPid(int v) { m_pid = v; }
    void SetSid(int v) { m_sid = v; }
    int GetGid() const { return m_gid; }
    int GetPid() const { return m_pid; }
    int GetSid() const { return m_sid; }
    int GetValueKind() const { return m_valueKind; }
    int GetFollow() const { return m_follow; }
    int HasIdentification() const { return m_hasId; }
    // Copies the indicator into the series' own.
    void SetFunc(const GFunc* func);
    GFunc* GetFunc() const { return m_func.get(); }
    // The first date becomes the other's first date plus n trading units.
    void SetFirstDate(const PGraph& other, int n);
    // Takes ownership.
    void SetPMap(PMap* map);
    PMap* GetPMap() const { return m_pmap.get(); }
    static void Set3DecLim(double limit) { PObj::Set3DecLim(limit); }
    // "Close" 0, "Open" 1, "High" 2, "Low" 3, "Volume" 4 (any case); -1 otherwise.
    static int Str2Type(const std::string& name);

    const TradeDate& GetFirstDate() const { return m_first; }
    // The first date plus n trading units.
    TradeDate FirstPlus(int n) const;
    const TradeDate& GetLastDateRef() const { return m_last; }

    // Points. A tick with a date that is not valid or a close that is not finite adds nothing
    // and answers null; a volume, open, high or low that is not finite counts as 0.
    PObj* AddPoint(double close, const platform::OleDate& date, double volume, double open,
                   double high, double low, long id);
    // An undated point holding only a close.
    PObj* AddPoint(double close);
    // A point holding only a close at the stamp of another series' point: AddPoint(close,
    // stamp, 0, 0, 0, 0, 0), or AddPoint(close) when that point has no valid stamp.
    PObj* AddAtStamp(double close, const PObj& at);
    // Room for this many points in all, so that filling up to it moves nothing.
    void Reserve(int points);
    void RemoveAll(); // event 129
    int GetSize() const { return static_cast<int>(m_cols.Size()); }
    // Null for a negative index or one at or beyond the count.
    PObj* GetPoint(long index, int = 0) const {
        return index >= 0 && index < static_cast<long>(m_cols.Size())
                   ? PointAt(static_cast<std::size_t>(index))
                   : nullptr;
    }
    // mode < 0: the last point before the date; 0: exact only; > 0: the point at or after it.
    PObj* GetPoint(const platform::OleDate& date, int mode) const;
    // Field 0 close, 1 open, 2 high, 3 low, 4 volume; 0 for another field or a missing point.
    double GetValue(int index, int field) const;
    double GetClose(int index) const {
        return m_cols.close[static_cast<std::size_t>(index)];
    } // index in range

    // Read-only views of the columns, entry i for point i, to draw and compute from without
    // point objects. Closes, volumes and types cover every point (a volume the column leaves
    // out reads 0 through the view); opens, highs, lows and
    // stamps end after the last point that has one, and an entry is meaningful only for a
    // point whose type has that value (bit 4 bar values, types 3 and 7 stamps). A view is
    // valid until the series next changes.
    std::span<const double> Closes() const { return m_cols.close; }
    class VolumeView {
    public:
        explicit VolumeView(const PointColumns& c) : m_c(&c) {}
        std::size_t size() const { return m_c->Size(); }
        bool empty() const { return size() == 0; }
        double operator[](std::size_t i) const { return m_c->VolumeAt(i); }

    private:
        const PointColumns* m_c;
    };
    VolumeView Volumes() const { return VolumeView(m_cols); }
    std::span<const double> Opens() const { return m_cols.open; }
    std::span<const double> Highs() const { return m_cols.high; }
    std::span<const double> Lows() const { return m_cols.low; }
    std::span<const platform::OleDate> Stamps() const { return m_cols.stamp.View(); }
    std::span<const std::uint8_t> Types() const { return m_cols.type; }
    // The stamp of point i when it has one (i in range), else null; valid as the views are.
    const platform::OleDate* StampAt(std::size_t i) const {
        const std::uint8_t type = m_cols.type[i];
        return (type == PointDated || type == PointDatedBar) && i < m_cols.stamp.size()
                   ? &m_cols.stamp[i]
                   : nullptr;
    }
    // Values of point i (in range) as its point would answer them.
    double HighAt(std::size_t i) const { return BarAt(m_cols.high, i); }
    double LowAt(std::size_t i) const { return BarAt(m_cols.low, i); }
    double OpenAt(std::size_t i) const { return BarAt(m_cols.open, i); }
    double TypicalAt(std::size_t i) const {
        if (!(m_cols.type[i] & 4))
            return m_cols.close[i];
        return (HighAt(i) + LowAt(i) + m_cols.close[i]) / 3.0;
    }
    // The indicators' append: value at the stamp of source point i, as AddAtStamp does,
    // without making a point object. True when a point was added or merged.
    bool AddAtStampOf(double value, const PGraph& source, int i);
    // values[k] at the stamp of source point first + k, k below count, one after the other.
    void AddAtStampsOf(const double* values, const PGraph& source, int first, int count);

    int GetSeqFromOffset(int n, platform::OleDate* date) const;
    PObj* FindPoint(int n, int mode) const;
    int GetOffset(PObj* point) const;
    // GetOffset of point i (in range) without making its point; kept once found, but for
    // the last point, whose stamp may still move.
    int OffsetAt(std::size_t i) const;
    int GetSpan() const;
    int GetDayInfo(int n) const;
    int UnitDiff(const platform::OleDate& date) const { return m_first.UnitDiff(date); }
    std::string GetDateFormatA() const;
    int GetTickString(int step, int index, std::string& text) const;
    void GetDescription(std::string& text, const PObj* point) const;
    int GetText(int index, std::string& text) const;
    // "'name',values" with any quote in the name doubled.
    int GetSql(int index, std::string& text) const;
    int GetLastDate(platform::OleDate& date) const;

    // Feeding and following.
    int WatchSource(Source* source, int valueKind, int own);
    void AddFuncWatch(PGraph* source);
    // 0, changing nothing, for no source, the series itself, or a source that follows this
    // series (directly or through others): series never follow each other in a ring.
    int FillGraph(PGraph* source, const GFunc* func, int follow);
    int IsReady() const { return m_ready; }
    int IsVolume() const { return m_valueKind == 0 ? 1 : 0; }
    kelmora::Watcher& GetWatcher() { return m_watcher; }
    const kelmora::WatchList& GetWatchList() const { return m_watchList; }
    Source* GetSource() const { return m_source; }

    // Arithmetic on dated series. The binary operators return a new heap series that the
    // caller owns (delete &result); points without a partner at the same date are left out,
    // and so are quotients by 0.
    PGraph& operator+(PGraph& other);
    PGraph& operator-(PGraph& other);
    PGraph& operator*(PGraph& other);
    PGraph& operator/(PGraph& other);
    // In place on every close c; a division by 0 gives 0.
    PGraph& operator+=(double x);
    PGraph& operator-=(double x);
    PGraph& operator*=(double x);
    PGraph& operator/=(double x); // c / x
    PGraph& operator%=(double x); // x / c
    PGraph& operator^=(double x); // x - c
    // New series (owned by the caller).
    PGraph* PriceRatio(PGraph* other);
    PGraph* Dup(int volumes);

    // Statistics (PGraphStats.cpp). Windows never reach before point 0 or past the last point;
    // a window without points or without spread gives 0.
    double GetAvg() const;
    double GetStd(double& mean) const;
    double GetAverage(int start, int n, platform::OleDate* date = nullptr) const;
    double GetStd(int start, int n, platform::OleDate* date = nullptr) const;
    double GetRSI(int start, int n, platform::OleDate* date = nullptr) const;
    double GetMFI(int start, int n, platform::OleDate* date = nullptr) const;
    double GetK(int start, int n, int smooth, platform::OleDate* date = nullptr) const;
    double GetKValues(int i, int n, double& high, double& low) const;
    double GetMaxValue(int i, int n, int field) const;
    double GetMinValue(int i, int n, int field) const;
    double GetHL(int i, int high) const;
    static double GetMax(double a, double b, int larger);
    double MaxHL(int i, int count, int high) const;
    int IsGap(int i, int up) const;
    double GetTrueRange(int i, int up) const;
    double GetCorr(PGraph* other) const;
    double Liquidity(const platform::OleDate& date) const;
    int Above(PGraph* other, int, float) const;
    int Increase() const;
    PGraph* NewMACD(PGraph** target);
    // Nothing uses it; answers 0.
    double GetMACD(int start, int n, platform::OleDate* date = nullptr) const;
    static void MakeDeal(std::string& text, const platform::OleDate& date, double quantity,
                         double price, double oldAverage, double worth, double percent);
    std::string GenerateDeals(const platform::OleDate& date, unsigned quantity, double step,
                              int* days, double* percent, double* factor) const;
    std::string GenerateDeals(double step) const;

    // Running values of the point-by-point MACD (type 15), kept per target series. The values
    // before the last index are kept so that a repeated index recomputes instead of
    // compounding.
    struct MacdState {
        double fast = 0, slow = 0, signal = 0;
        double fastBefore = 0, slowBefore = 0, signalBefore = 0;
        long index = -1;
        const PGraph* source = nullptr;
        std::uint64_t generation = 0;
    };
    MacdState& Macd() { return m_macd; }

    // Raised by changes other than appending or merging into the last point (clearing, the
    // in-place operators); indicators drop their running windows when it moves. No two series
    // ever have the same generation, so an equal one is the same series, unchanged.
    std::uint64_t GetGeneration() const { return m_generation; }

    static int Callback(long a, unsigned long event, void* context, void* sender, void* item,
                        void* extra);

private:
    // Point objects made on demand, in chunks that never move.
    struct PointChunk {
        static constexpr std::size_t kPoints = 1024;
        alignas(PObj) unsigned char bytes[kPoints * sizeof(PObj)];
        std::uint64_t made[kPoints / 64] = {};
        PObj* At(std::size_t k) { return std::launder(reinterpret_cast<PObj*>(bytes) + k); }
        bool Made(std::size_t k) const { return (made[k >> 6] >> (k & 63)) & 1; }
    };
    PObj* PointAt(std::size_t i) const {
        const std::size_t c = i / PointChunk::kPoints;
        if (c < m_chunks.size() && m_chunks[c] && m_chunks[c]->Made(i % PointChunk::kPoints))
            return m_chunks[c]->At(i % PointChunk::kPoints);
        return MakePoint(i);
    }
    PObj* MakePoint(std::size_t i) const;
    // A point object for one call, on the stack: what a point would answer, without keeping one.
    PObj View(std::size_t i) const {
        return PObj(const_cast<PointColumns*>(&m_cols), static_cast<std::int32_t>(i));
    }
    double BarAt(const std::vector<double>& column, std::size_t i) const {
        return (m_cols.type[i] & 4) && i < column.size() ? column[i] : kAbsent;
    }
    // Appends a point of the type to the columns, values absent; its index.
    std::size_t NewPoint(std::uint32_t type);
    // AddPoint's body: the index of the point added or merged into, -1 for none.
    long AddDated(double close, const platform::OleDate& date, double volume, double open,
                  double high, double low, long id);
    long AddStamped(double close, const platform::OleDate& stamp, const StampColumn* from = nullptr,
                    std::size_t at = 0);
    bool AppendBlock(const double* values, const PGraph& source, int first, int count);
    bool BlockFits(const PGraph& source, int first, int count) const;
    void TakeBlock(const PGraph& source, int first, int count);
    // AppendBlock with the values written straight into the close column: OpenBlock answers
    // where the count values go when the block fits, else null; the caller writes them and
    // tells CloseBlock whether all were finite (if not, they go the long way).
    double* OpenBlock(const PGraph& source, int first, int count);
    void CloseBlock(const PGraph& source, int first, int count, bool finite);
    // Takes back an open block of count values unadded.
    void CancelBlock(int count);
    // AddAtStampOf: the common cases inline (PGraphAppend.h, for the indicators' per-value
    // path), the rest through AddAtStampOfAny.
    friend class GFunc;
    bool AppendAtStampOf(double value, const PGraph& source, int i);
    bool AddAtStampOfAny(double value, const PGraph& source, int i);
    long AddClose(double close);
    PGraph* NewLike() const;
    void Combine(PGraph& result, PGraph& other, int op);
    // Calls each(point, otherPoint, date) for every dated point of this series that the other
    // has a point on, in order.
    template <class Each> void ForEachShared(const PGraph& other, Each&& each) const {
        for (std::size_t k = 0; k < m_cols.Size(); ++k) {
            const PObj p = View(k);
            platform::OleDate date;
            if (!p.GetDate(date))
                continue;
            if (const PObj* q = other.GetPoint(date, 0))
                each(p, *q, date);
        }
    }
    void Forget(void* handle);
    // True when the chain of followed series from here reaches the other.
    bool Follows(const PGraph* other) const;
    void Notify(unsigned long event) {
        if (!m_watcher.IsEmpty())
            m_watcher.NotifyAll(0, event, this, nullptr, nullptr);
    }
    // The invariant of the stamps (checked builds): the date is after every stored stamp.
    bool StampsAfterLast(const platform::OleDate& stamp) const;
    // Index of the first dated point whose stamp is not before the date (count when none).
    int LowerBound(const platform::OleDate& date) const;
    template <class F> double WalkUnits(int start, int n, F&& visit) const;

    // After a short append: how far the next ones may go without the other tests.
    void ShortAppendHeld(int mask) {
        const double last = m_last.Value();
        if (!m_last.IsValid() || !(last >= 0))
            m_shortUntil = kNoShortAppend;
        else
            m_shortUntil = (mask & 127) ? m_weekday.to : std::numeric_limits<double>::infinity();
    }
    void CalendarChanged() {
        m_step.valid = false;
        m_kept.clear();
        m_unitsToNext.clear();
        m_shortUntil = kNoShortAppend;
        m_cols.offset.clear(); // offsets count units of the calendar they were found in
    }
    // Trading units from point k's stamp to point k + 1's (k below the last point).
    int UnitsToNext(int k) const;

    // The day of the last tick that cleared its weekday from the weekend mask: later ticks
    // of that day leave the mask as it is while nobody else changed it. Only raw values at
    // least a second from midnight count, so rounding to the second cannot change the day.
    struct WeekdaySeen {
        int mask = -1;
        double from = 1, to = 0; // open interval of raw values
        bool Covers(int m, double v) const { return m == mask && v > from && v < to; }
        void Remember(int m, double v) {
            constexpr double second = 1.0 / 86400;
            mask = -1;
            if (!(v >= 0 && v < 3e6))
                return;
            const double day = static_cast<double>(static_cast<long>(v));
            from = day + second;
            to = day + 1 - second;
            if (v > from && v < to)
                mask = m;
        }
    };
    WeekdaySeen m_weekday;
    // The bucket of the last trimmed tick in units of seconds, minutes, hours or days: the
    // raw values whose second falls in it (kept half a second inside its ends against
    // rounding) trim to its start, as TrimDate2 would answer for them.
    struct BucketSeen {
        int unit = -1, n = 0;
        double from = 1, to = 0; // half-open interval of raw values
        platform::OleDate start;
        bool Find(int u, int k, double v, platform::OleDate& out) const {
            if (u != unit || k != n || !(v >= from && v < to))
                return false;
            out = start;
            return true;
        }
        void Remember(int u, int k, const platform::OleDate& trimmed);
    };
    BucketSeen m_bucket;
    TradeDate m_first;
    TradeDate m_last;
    // The last FirstPlus answer: windows move forward one offset at a time, so the next
    // answer is a few steps on instead of n steps from the first date. Dropped whenever the
    // first date or its calendar changes (and when the holiday map changes size).
    struct StepCache {
        bool valid = false;
        int n = 0;
        std::size_t holidays = 0;
        TradeDate date;
    };
    mutable StepCache m_step;
    // The first date moved i * kKeptStep units, for i = 0, 1, ... as far as asked, up to the
    // first one past the last date: a step back starts from the nearest one below instead of
    // the first date. Steps only compose forward, so nothing is ever stepped back from.
    // Dropped with m_step.
    static constexpr int kKeptStep = 1024;
    static constexpr std::size_t kMaxKept = std::size_t{1} << 16;
    mutable std::vector<platform::OleDate> m_kept;
    // The index of the kept date nearest at or below offset n (n >= 0), the table extended
    // as far as it may go; -1 with none.
    int KeptBelow(int n) const;
    // UnitsToNext of points 0, 1, ... as far as asked: stamps never change once the next
    // point exists, so only a calendar change drops them.
    mutable std::vector<std::int32_t> m_unitsToNext;
    mutable std::size_t m_unitsHolidays = 0;
    mutable std::size_t m_offsetHolidays = 0; // the holiday count the offset column was found with
    std::uint32_t m_pointType = PointDated;
    std::string m_title;
    PointColumns m_cols;
    mutable std::vector<std::unique_ptr<PointChunk>> m_chunks;
    std::unique_ptr<GFunc> m_func;
    kelmora::WatchList m_watchList;
    std::vector<void*> m_handles; // the watch list's handles in the order added
    void* m_sourceHandle = nullptr;
    PGraph* m_followed = nullptr;
    int m_valueKind = -1;
    int m_unit = 0;
    int m_units = 1;
    int m_gid = 0;
    int m_pid = 0;
    int m_sid = 0;
    int m_follow = 0;
    int m_closeType = CloseLast;
    std::unique_ptr<PMap> m_pmap;
    int m_ready = 0;
    Source* m_source = nullptr; // owned when m_ownsSource
    bool m_ownsSource = false;
    int m_users = 0;
    std::string m_idKey;
    std::string m_idName;
    long m_idNumber = 0;
    const HolidayMap* m_holidays = nullptr;
    int m_weekendMask = 96;
    int m_hasId = 1;
    MacdState m_macd;
    int m_dated = 0;          // dated points among the points
    bool m_haveLast = false;  // a dated tick has set the last date
    bool m_computing = false; // inside the indicator's AddPoint for the followed series
    std::uint64_t m_generation;
    // A stamp after the last one and below this takes the short append (AddStamped's): every
    // other test of it held at the last short append, and nothing changed them since (the
    // calendar, the weekday seen, the last date, clearing each set it back).
    static constexpr double kNoShortAppend = -std::numeric_limits<double>::infinity();
    double m_shortUntil = kNoShortAppend;
    // Last, so that subscribers told event 1 still find every other member alive.
    kelmora::Watcher m_watcher;
};

} // namespace plintar
