#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/OleDate.h"

namespace plintar {

class TradeDate;

// Which values the points of a series hold: bit 1 close and volume (always), bit 2 a time
// stamp, bit 4 open, high and low. Only 1, 3, 5 and 7 have element classes.
enum PointType : std::uint32_t {
    PointClose = 1,
    PointDated = 3,
    PointBar = 5,
    PointDatedBar = 7,
};

// -1 marks a value a point does not have.
constexpr double kAbsent = -1.0;

// Prices and volumes that are not finite never enter a point: a setter given one answers 0
// and keeps what it had.
inline bool Storable(double v) {
    return std::isfinite(v);
}

inline int Store(double& field, double v) {
    if (!Storable(v))
        return 0;
    field = v;
    return 1;
}

// Value elements. Every value starts absent; a value the class lacks reads -1 and stores
// nothing (setter answers 0), and so does a value that is not finite. The close and volume live in
// the base, so every element answers them without a virtual call.
class PElem {
public:
    explicit PElem(std::uint32_t type = PointClose) : m_type(type) {}
    virtual ~PElem() = default;

    virtual double GetClose() const { return m_close; }
    virtual int SetClose(double v) { return Store(m_close, v); }
    virtual double GetVolume() const { return m_volume; }
    virtual int SetVolume(double v) { return Store(m_volume, v); }
    virtual double GetOpen() const { return kAbsent; }
    virtual int SetOpen(double) { return 0; }
    virtual double GetHigh() const { return kAbsent; }
    virtual int SetHigh(double) { return 0; }
    virtual double GetLow() const { return kAbsent; }
    virtual int SetLow(double) { return 0; }
    // 1 and the stamp for a dated element; 0 otherwise.
    virtual int GetDate(platform::OleDate&) const { return 0; }
    virtual int SetDate(const platform::OleDate&) { return 0; }
    // "Close = %.4f"; returns 1.
    virtual int Describe(std::string& text) const;

    std::uint32_t GetElemType() const { return m_type; }
    double Close() const { return m_close; }
    double Volume() const { return m_volume; }

protected:
    friend class PObj;
    std::uint32_t m_type;
    double m_close = kAbsent;
    double m_volume = kAbsent;
};

// A point of Base's values with a date of its own.
template <class Base, std::uint32_t kType> class PDated : public Base {
public:
    PDated() : Base(kType) {}
    int GetDate(platform::OleDate& date) const override {
        date = m_date;
        return 1;
    }
    int SetDate(const platform::OleDate& date) override {
        m_date = date;
        return 1;
    }
    const platform::OleDate& Date() const { return m_date; }

private:
    friend class PObj;
    platform::OleDate m_date;
};

class PRaw : public PDated<PElem, PointDated> {};

class PBar : public PElem {
public:
    PBar() : PElem(PointBar) {}
    double GetOpen() const override { return m_open; }
    int SetOpen(double v) override { return Store(m_open, v); }
    double GetHigh() const override { return m_high; }
    int SetHigh(double v) override { return Store(m_high, v); }
    double GetLow() const override { return m_low; }
    int SetLow(double v) override { return Store(m_low, v); }
    double Open() const { return m_open; }
    double High() const { return m_high; }
    double Low() const { return m_low; }

protected:
    explicit PBar(std::uint32_t type) : PElem(type) {}

private:
    double m_open = kAbsent;
    double m_high = kAbsent;
    double m_low = kAbsent;
};

class PBarRaw : public PDated<PBar, PointDatedBar> {};

// A column of stamps that may be a run of another column's: an indicator computed over a
// whole series holds its source's stamps without copying them. Entries [offset, offset + n)
// of the array are this column's. Whoever changes a shared array first takes a copy of its
// own run, so a column nobody changes keeps its array, and its addresses, as they are.
class StampColumn {
public:
    using OleDate = platform::OleDate;

    std::size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    const OleDate& operator[](std::size_t i) const { return (*m_array)[m_offset + i]; }
    const OleDate* begin() const { return m_array ? m_array->data() + m_offset : nullptr; }
    std::span<const OleDate> View() const { return {begin(), m_n}; }

    void push_back(const OleDate& stamp) {
        if (m_array && m_offset + m_n == m_array->size() &&
            (m_array.use_count() == 1 ? m_offset == 0 : m_array->size() < m_array->capacity())) {
            // At the end of the array: held alone and filled (the common case), or shared with
            // room left, where the append moves no entry and the other runs end before it.
            m_array->push_back(stamp);
        } else if (m_array && m_offset + m_n < m_array->size() && SameBits(Next(), stamp)) {
            // The stamp the shared array already holds next (an indicator's point that
            // came the long way): the run grows over it, nothing is copied.
        } else {
            Own().push_back(stamp);
        }
        ++m_n;
    }
    // Appends other's entry from (other is not this column): by growing as the run of
    // other's array when this column is the run just before it, or becomes one while short.
    void PushFrom(const StampColumn& other, std::size_t from) {
        if (m_array && m_array == other.m_array && m_offset + m_n == other.m_offset + from) {
            ++m_n;
            return;
        }
        constexpr std::size_t kShort = 16; // bounds ShareRun's comparisons of our own entries
        if (m_n < kShort && ShareRun(other, from, from + 1))
            return;
        push_back(other[from]);
    }
    // This column is the run of other's array just before other's entry at (held in it).
    bool Continues(const StampColumn& other, std::size_t at) const {
        return m_array == other.m_array && at < other.m_n && m_offset + m_n == other.m_offset + at;
    }
    // Takes the next entry of the array it is a run of (Continues answered true).
    void Grow() { ++m_n; }
    void Set(std::size_t i, const OleDate& stamp) { Own()[i] = stamp; }
    void resize(std::size_t n, const OleDate& fill = OleDate()) {
        Own().resize(n, fill);
        m_n = n;
    }
    void reserve(std::size_t n) {
        if (!Shared())
            Own().reserve(n);
    }
    void Append(const OleDate* first, const OleDate* last) {
        std::vector<OleDate>& array = Own();
        array.insert(array.end(), first, last);
        m_n += static_cast<std::size_t>(last - first);
    }
    // Empty, keeping the memory of an array held alone.
    void clear() {
        if (Shared())
            m_array.reset();
        else if (m_array)
            m_array->clear();
        m_offset = m_n = 0;
    }
    // Makes this column other's entries [from - size(), to) when its own entries equal the
    // first of them (or it already is the run of other's array just before from); false,
    // changing nothing, otherwise.
    bool ShareRun(const StampColumn& other, std::size_t from, std::size_t to);

    // The same stamp to the bit: the raw value and the status.
    static bool SameBits(const OleDate& a, const OleDate& b) {
        const double x = a.Value(), y = b.Value();
        return std::memcmp(&x, &y, sizeof x) == 0 && a.GetStatus() == b.GetStatus();
    }

private:
    bool Shared() const { return m_array && m_array.use_count() > 1; }
    const OleDate& Next() const { return (*m_array)[m_offset + m_n]; }
    // The array, held alone and holding exactly this column's entries.
    std::vector<OleDate>& Own();

    std::shared_ptr<std::vector<OleDate>> m_array;
    std::size_t m_offset = 0, m_n = 0;
};

// The values of a series' points, one contiguous array per value: entry i belongs to point
// i. close and type cover every point; the bar values, the stamps, the tick counts and the
// cached offsets cover the points up to their size only (a point past it has none, or count 1
// and offset -1). volume may stop short too: the points past it have volume volumeTail (an
// indicator's whole block writes none), so read it through VolumeAt and write it through
// VolumeOf.
// An allocator whose resize leaves new entries unset, for a column whose new entries are
// written right after (an indicator's block of values).
template <class T> struct UnsetOnResize : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetOnResize<U>; };
    UnsetOnResize() = default;
    template <class U> UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct PointColumns {
    // A resize of close leaves the new entries unset: whoever grows it so writes them.
    std::vector<double, UnsetOnResize<double>> close;
    std::vector<double> volume;
    std::vector<double> open, high, low;
    StampColumn stamp;
    std::vector<std::uint8_t> type; // 0, 1, 3, 5 or 7
    std::vector<std::int32_t> count;
    std::vector<std::int32_t> offset;
    double volumeTail = 0.0;

    std::size_t Size() const { return type.size(); }
    double VolumeAt(std::size_t i) const { return i < volume.size() ? volume[i] : volumeTail; }
    double& CloseOf(std::size_t i) { return close[i]; }
    double& VolumeOf(std::size_t i) {
        Reach(volume, i, volumeTail);
        return volume[i];
    }
    // The volume column reaching point n - 1, before the volume of point n is appended.
    void VolumesUpTo(std::size_t n) {
        if (volume.size() < n)
            volume.resize(n, volumeTail);
    }
    // The points about to be appended leave their volume v out of the column.
    void LeaveOutVolumes(double v) {
        if (v != volumeTail) {
            VolumesUpTo(Size());
            volumeTail = v;
        }
    }
    void ReachBars(std::size_t i) {
        Reach(open, i, kAbsent);
        Reach(high, i, kAbsent);
        Reach(low, i, kAbsent);
    }
    // Makes a partial column reach point i (its new entries given the value).
    template <class T> static void Reach(std::vector<T>& column, std::size_t i, const T& value) {
        if (column.size() == i)
            column.push_back(value); // the common case: the point just added
        else if (column.size() < i)
            column.resize(i + 1, value);
    }
    static void Reach(StampColumn& column, std::size_t i, const platform::OleDate& value) {
        if (column.size() == i)
            column.push_back(value);
        else if (column.size() < i)
            column.resize(i + 1, value);
    }
};

// One point of a price series. A series' point is a view of one index of its series'
// columns, made when first asked for and kept at the same address for the series' life; a
// point made on its own (not by a series) keeps its values in an element it allocates in
// SetType. Points are never archived.
class PObj : public platform::Serializable {
    QEB_DECLARE_SERIAL(PObj)
public:
    PObj() = default;
    ~PObj() override;
    PObj(const PObj&) = delete;
    PObj& operator=(const PObj&) = delete;

    void Serialize(platform::Archive&) override {}

    // Only while untyped; 0 when already typed or when the type has no element class.
    int SetType(std::uint32_t type);
    std::uint32_t GetType() const {
        if (m_cols)
            return Live() ? m_cols->type[Index()] : 0;
        return m_type;
    }
    // A new element for 1, 3, 5, 7 (owned by the caller); null otherwise.
    static PElem* CreatePElem(std::uint32_t type);
    // The element of a point made on its own; null for a series' point.
    const PElem* GetElem() const { return m_elem; }

    double GetClose() const {
        if (m_cols)
            return Live() ? m_cols->close[Index()] : kAbsent;
        return m_elem ? m_elem->Close() : kAbsent;
    }
    double GetVolume() const {
        if (m_cols)
            return Live() ? m_cols->VolumeAt(Index()) : kAbsent;
        return m_elem ? m_elem->Volume() : kAbsent;
    }
    double GetOpen() const { return BarValue(&PointColumns::open, &PBar::Open); }
    double GetHigh() const { return BarValue(&PointColumns::high, &PBar::High); }
    double GetLow() const { return BarValue(&PointColumns::low, &PBar::Low); }
    int SetClose(double v) { return SetBase(&PointColumns::CloseOf, &PElem::m_close, v); }
    int SetVolume(double v) { return SetBase(&PointColumns::VolumeOf, &PElem::m_volume, v); }
    int SetOpen(double v) { return SetBar(&PointColumns::open, &PBar::SetOpen, v); }
    int SetHigh(double v) { return SetBar(&PointColumns::high, &PBar::SetHigh, v); }
    int SetLow(double v) { return SetBar(&PointColumns::low, &PBar::SetLow, v); }
    // 1 and the stamp when the point has a valid one; the date is untouched otherwise.
    int GetDate(platform::OleDate& date) const {
        const platform::OleDate* stamp = Stamp();
        if (!stamp || !stamp->IsValid())
            return 0;
        date = *stamp;
        return 1;
    }
    // 0 for an undated point or a date that is not valid.
    int SetDate(const platform::OleDate& date);
    // The stamp of a dated point, else null. A series' stamp moves when its series grows:
    // read it before adding to that series.
    const platform::OleDate* Stamp() const {
        if (m_cols) {
            const std::uint32_t type = GetType();
            if ((type != PointDated && type != PointDatedBar) || Index() >= m_cols->stamp.size())
                return nullptr;
            return &m_cols->stamp[Index()];
        }
        switch (m_type) {
        case PointDated:
            return &static_cast<const PRaw*>(m_elem)->Date();
        case PointDatedBar:
            return &static_cast<const PBarRaw*>(m_elem)->Date();
        default:
            return nullptr;
        }
    }
    // (high + low + close) / 3; the close for points without high and low.
    double GetTypicalPrice() const;

    // A series' point is numbered by its place; SetSeq leaves that as it is.
    long GetSeq() const { return m_cols ? static_cast<long>(m_index) : m_seq; }
    int SetSeq(long seq) {
        if (!m_cols)
            m_seq = static_cast<std::int32_t>(seq);
        return 1;
    }
    long GetOffset() const;
    void SetOffset(long offset);
    int IncCount();
    int GetCount() const;
    int IsNew() const { return GetCount() == 1 ? 1 : 0; }

    // Closes above the limit are written with two decimals, the others with three.
    static constexpr double kDefault3DecLim = 2.1;
    static void Set3DecLim(double limit) { s_3DecLim = limit; }
    static double Get3DecLim() { return s_3DecLim; }

    // Lines ending in CR LF: sequence, date, close (or volume), volume, open, high, low.
    int GetDescription(std::string& text, const TradeDate& calendar, int isVolume, int span) const;
    // "seq,date,open,high,low,close,volume" (date and bar values when present).
    int GetText(std::string& text, const TradeDate& calendar, int span) const;
    // "yymmddHHMM,open,high,low,close,volume" (stamp and bar values when present).
    int GetSql(std::string& text) const;

private:
    friend class PGraph;
    // A view of point index of a series' columns.
    PObj(PointColumns* cols, std::int32_t index) : m_cols(cols), m_index(index) {}

    std::size_t Index() const { return static_cast<std::size_t>(m_index); }
    // A series' point past its series' end (after RemoveAll) reads as untyped.
    bool Live() const { return Index() < m_cols->Size(); }
    bool HasBar() const { return (GetType() & 4) != 0 && (m_cols || m_elem); }
    // The point's date as the calendar writes it and then end; nothing for an undated point.
    void AppendDate(std::string& text, const TradeDate& calendar, int span, const char* end) const;
    double BarValue(std::vector<double> PointColumns::*column, double (PBar::*get)() const) const {
        if (!HasBar())
            return kAbsent;
        if (m_cols) {
            const std::vector<double>& c = m_cols->*column;
            return Index() < c.size() ? c[Index()] : kAbsent;
        }
        return (static_cast<const PBar*>(m_elem)->*get)();
    }
    // The close and the volume every typed point holds: a series' point writes its column, one
    // made on its own its element.
    int SetBase(double& (PointColumns::*slot)(std::size_t), double PElem::*field, double v) {
        if (!Storable(v))
            return 0;
        if (m_cols) {
            if (GetType() == 0)
                return 0;
            (m_cols->*slot)(Index()) = v;
            return 1;
        }
        if (!m_elem)
            return 0;
        m_elem->*field = v;
        return 1;
    }
    int SetBar(std::vector<double> PointColumns::*column, int (PBar::*set)(double), double v) {
        if (!HasBar() || !Storable(v))
            return 0;
        if (!m_cols)
            return (static_cast<PBar*>(m_elem)->*set)(v);
        m_cols->ReachBars(Index());
        (m_cols->*column)[Index()] = v;
        return 1;
    }

    static double s_3DecLim;

    PointColumns* m_cols = nullptr; // a series' point: its values live there
    std::int32_t m_index = -1;      // a series holds at most INT_MAX points
    std::uint16_t m_type = 0;       // 0, 1, 3, 5 or 7 (a point of its own)
    bool m_ownsElem = false;
    std::int32_t m_count = 1;
    std::int32_t m_seq = -1;
    std::int32_t m_offset = -1; // time units fit an int (UnitDiff)
    PElem* m_elem = nullptr;
};

} // namespace plintar
