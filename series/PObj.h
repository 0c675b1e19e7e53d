#pragma once

#include <cmath>
#include <cstdint>
#include <string>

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

// Value elements. Every value starts absent; a value the class lacks reads -1 and stores
// nothing (setter answers 0), and so does a value that is not finite. The close and volume live in
// the base, so every element answers them without a virtual call.
class PElem {
public:
    explicit PElem(std::uint32_t type = PointClose) : m_type(type) {}
    virtual ~PElem() = default;

    virtual double GetClose() const { return m_close; }
    virtual int SetClose(double v) {
        if (!Storable(v))
            return 0;
        m_close = v;
        return 1;
    }
    virtual double GetVolume() const { return m_volume; }
    virtual int SetVolume(double v) {
        if (!Storable(v))
            return 0;
        m_volume = v;
        return 1;
    }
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

class PRaw : public PElem {
public:
    PRaw() : PElem(PointDated) {}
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

class PBar : public PElem {
public:
    PBar() : PElem(PointBar) {}
    double GetOpen() const override { return m_open; }
    int SetOpen(double v) override {
        if (!Storable(v))
            return 0;
        m_open = v;
        return 1;
    }
    double GetHigh() const override { return m_high; }
    int SetHigh(double v) override {
        if (!Storable(v))
            return 0;
        m_high = v;
        return 1;
    }
    double GetLow() const override { return m_low; }
    int SetLow(double v) override {
        if (!Storable(v))
            return 0;
        m_low = v;
        return 1;
    }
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

class PBarRaw : public PBar {
public:
    PBarRaw() : PBar(PointDatedBar) {}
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

// One point of a price series: bookkeeping plus one value element. A series keeps the
// element right behind the point in its own storage, sized by the type (no allocation per
// point); a point made on its own allocates its element. Points are never archived.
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
    std::uint32_t GetType() const { return m_type; }
    // A new element for 1, 3, 5, 7 (owned by the caller); null otherwise.
    static PElem* CreatePElem(std::uint32_t type);
    const PElem* GetElem() const { return m_elem; }

    double GetClose() const { return m_elem ? m_elem->Close() : kAbsent; }
    double GetVolume() const { return m_elem ? m_elem->Volume() : kAbsent; }
    double GetOpen() const { return HasBar() ? Bar()->Open() : kAbsent; }
    double GetHigh() const { return HasBar() ? Bar()->High() : kAbsent; }
    double GetLow() const { return HasBar() ? Bar()->Low() : kAbsent; }
    int SetClose(double v) {
        if (!m_elem || !Storable(v))
            return 0;
        m_elem->m_close = v;
        return 1;
    }
    int SetVolume(double v) {
        if (!m_elem || !Storable(v))
            return 0;
        m_elem->m_volume = v;
        return 1;
    }
    // The element is always one of the four classes, so the bar's setters are called directly.
    int SetOpen(double v) { return HasBar() ? MutableBar()->PBar::SetOpen(v) : 0; }
    int SetHigh(double v) { return HasBar() ? MutableBar()->PBar::SetHigh(v) : 0; }
    int SetLow(double v) { return HasBar() ? MutableBar()->PBar::SetLow(v) : 0; }
    // 1 and the stamp when the point has a valid one; the date is untouched otherwise.
    int GetDate(platform::OleDate& date) const {
        const platform::OleDate* stamp = Stamp();
        if (!stamp || !stamp->IsValid())
            return 0;
        date = *stamp;
        return 1;
    }
    // 0 for an undated point or a date that is not valid.
    int SetDate(const platform::OleDate& date) {
        if (!date.IsValid())
            return 0;
        switch (m_type) {
        case PointDated:
            static_cast<PRaw*>(m_elem)->m_date = date;
            return 1;
        case PointDatedBar:
            static_cast<PBarRaw*>(m_elem)->m_date = date;
            return 1;
        default:
            return 0;
        }
    }
    // The stamp of a dated point, else null.
    const platform::OleDate* Stamp() const {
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

    long GetSeq() const { return m_seq; }
    int SetSeq(long seq) {
        m_seq = static_cast<std::int32_t>(seq);
        return 1;
    }
    long GetOffset() const { return m_offset; }
    void SetOffset(long offset) { m_offset = static_cast<std::int32_t>(offset); }
    int IncCount() { return ++m_count; }
    int GetCount() const { return m_count; }
    int IsNew() const { return m_count == 1 ? 1 : 0; }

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
    bool HasBar() const { return (m_type & 4) != 0 && m_elem; }
    const PBar* Bar() const { return static_cast<const PBar*>(m_elem); }
    PBar* MutableBar() { return static_cast<PBar*>(m_elem); }

    static double s_3DecLim;

    // A series' point: the element was made in the series' storage and is not freed here.
    void Adopt(PElem* elem, std::uint32_t type) {
        m_elem = elem;
        m_type = static_cast<std::uint16_t>(type);
    }

    std::uint16_t m_type = 0; // 0, 1, 3, 5 or 7
    bool m_ownsElem = false;  // made by SetType (a point of its own, or untyped in a series)
    std::int32_t m_count = 1;
    std::int32_t m_seq = -1;    // a series holds at most INT_MAX points
    std::int32_t m_offset = -1; // time units fit an int (UnitDiff)
    PElem* m_elem = nullptr;
};

} // namespace plintar
