/*
 * Holds a price point's data and writes it out as text, whether the point stands alone or is a row
 * of a series. With m_cols set, the setters and counters work on the series' columns at Index();
 * without it, they use the point's own members and the element SetType created. A type has to be
 * set before a date, since SetDate goes by it. The stamp column can share a run of another
 * column's array, and Own gives it an array of its own again.
 */
#include "series/PObj.h"

#include "platform/core/Number.h"
#include "series/TradeDate.h"

namespace plintar {

using platform::FormatC;
using platform::OleDate;

QEB_IMPLEMENT_SERIAL(PObj, void, 0)

double PObj::s_3DecLim = kDefault3DecLim;

int PElem::Describe(std::string& text) const {
    text = FormatC("Close = %.4f", m_close);
    return 1;
}

// Only an element made by SetType sets m_ownsElem; one held without that flag is left for its
// owner to delete.
PObj::~PObj() {
    if (m_ownsElem)
        delete m_elem;
}

// A type can be given once: a point that already has one returns 0 and stays unchanged, as it does
// for an unknown type.
int PObj::SetType(std::uint32_t type) {
    if (GetType() != 0)
        return 0;
    if (m_cols) {
        // A series' untyped point takes the type in its columns; its values start absent.
        if (!Live() ||
            (type != PointClose && type != PointDated && type != PointBar && type != PointDatedBar))
            return 0;
        m_cols->type[Index()] = static_cast<std::uint8_t>(type);
        return 1;
    }
    PElem* elem = CreatePElem(type);
    if (!elem)
        return 0;
    m_elem = elem;
    m_ownsElem = true;
    m_type = static_cast<std::uint16_t>(type);
    return 1;
}

// Returns an array held by this column alone that starts at offset 0 and has exactly m_n entries,
// so that it can be changed without touching other columns. Call it before writing, not for
// reading, as it may copy the run.
std::vector<OleDate>& StampColumn::Own() {
    if (!m_array) {
        m_array = std::make_shared<std::vector<OleDate>>();
        m_offset = m_n = 0;
    } else if (Shared()) {
        m_array = std::make_shared<std::vector<OleDate>>(begin(), begin() + m_n);
        m_offset = 0;
    } else if (m_offset != 0 || m_array->size() != m_n) {
        // Left alone with a longer array than its run: keep the run only.
        m_array->erase(m_array->begin(), m_array->begin() + static_cast<std::ptrdiff_t>(m_offset));
        // The front goes first, then the tail. For offset 3 and 4 entries this keeps old entries 3
        // to 6; cutting to 4 first would lose most of them.
        m_array->resize(m_n);
        m_offset = 0;
    }
    return *m_array;
}

// Appends other's entries from .. to - 1 by pointing into its array instead of copying. The
// entries already here must equal those just before from, which is why from can't be less than
// their number. On false nothing has changed and the caller has to add them another way.
bool StampColumn::ShareRun(const StampColumn& other, std::size_t from, std::size_t to) {
    const std::size_t at = m_n;
    if (!other.m_array || from < at || from > to || to > other.m_n)
        return false;
    // Already sharing and continuing where the run ends, so only the length grows: an empty column
    // that took 33 .. 34 has offset 33 and length 1, and 34 .. 2082 then makes the length 2049.
    if (m_array == other.m_array && m_offset + at == other.m_offset + from) {
        m_n = at + (to - from);
        return true;
    }
    // The entries of its own (an indicator's first block comes the long way) are compared
    // once, up to a few blocks of them; a longer column keeps copying.
    constexpr std::size_t kCompared = 8192;
    if (at > kCompared)
        return false;
    for (std::size_t k = 0; k < at; ++k)
        if (!SameBits((*this)[k], other[from - at + k]))
            return false;
    m_array = other.m_array;
    // Moved back by the entries already here, so that they keep their indexes in the shared array.
    m_offset = other.m_offset + from - at;
    m_n = at + (to - from);
    return true;
}

int PObj::SetDate(const OleDate& date) {
    if (!date.IsValid())
        return 0;
    switch (GetType()) {
    case PointDated:
    case PointDatedBar:
        break;
    default:
        return 0;
    }
    if (m_cols) {
        // The column may be shorter than the series; it is filled with default dates up to this
        // point before the stamp is set.
        PointColumns::Reach(m_cols->stamp, Index(), OleDate());
        m_cols->stamp.Set(Index(), date);
        if (Index() < m_cols->offset.size())
            m_cols->offset[Index()] = -1; // found for the stamp it had
    } else if (m_type == PointDated) {
        static_cast<PRaw*>(m_elem)->m_date = date;
    } else {
        static_cast<PBarRaw*>(m_elem)->m_date = date;
    }
    return 1;
}

// The offset column may end before this point; a missing entry reads as -1, the same value
// SetOffset fills gaps with.
long PObj::GetOffset() const {
    if (!m_cols)
        return m_offset;
    return Index() < m_cols->offset.size() ? m_cols->offset[Index()] : -1;
}

void PObj::SetOffset(long offset) {
    if (!m_cols) {
        m_offset = static_cast<std::int32_t>(offset);
        return;
    }
    if (!Live())
        return;
    PointColumns::Reach(m_cols->offset, Index(), std::int32_t{-1});
    m_cols->offset[Index()] = static_cast<std::int32_t>(offset);
}

// A missing count stands for 1, here and in GetCount, so the first call on such a point returns 2.
int PObj::IncCount() {
    if (!m_cols)
        return ++m_count;
    if (!Live())
        return 1;
    PointColumns::Reach(m_cols->count, Index(), std::int32_t{1});
    return ++m_cols->count[Index()];
}

int PObj::GetCount() const {
    if (!m_cols)
        return m_count;
    return Index() < m_cols->count.size() ? m_cols->count[Index()] : 1;
}

// The caller owns the new element; an unknown type gives null.
PElem* PObj::CreatePElem(std::uint32_t type) {
    switch (type) {
    case PointClose:
        return new PElem;
    case PointDated:
        return new PRaw;
    case PointBar:
        return new PBar;
    case PointDatedBar:
        return new PBarRaw;
    default:
        return nullptr;
    }
}

double PObj::GetTypicalPrice() const {
    if (!HasBar())
        return GetClose();
    return (GetHigh() + GetLow() + GetClose()) / 3.0;
}

// An undated point adds neither the date nor end, so in GetText the whole field is missing, not
// empty.
void PObj::AppendDate(std::string& text, const TradeDate& calendar, int span,
                      const char* end) const {
    OleDate date;
    if (!GetDate(date))
        return;
    std::string formatted;
    calendar.FormatDate(date, formatted, span);
    text += formatted;
    text += end;
}

int PObj::GetDescription(std::string& text, const TradeDate& calendar, int isVolume,
                         int span) const {
    text = FormatC("Seq = %ld\r\n", GetSeq());
    AppendDate(text, calendar, span, "\r\n");
    if (isVolume) {
        text += FormatC("Volume = %.0f\r\n", GetClose());
    } else {
        text += FormatC("Close = %.3f\r\n", GetClose());
        if (GetVolume() > 0)
            text += FormatC("Volume = %.0f\r\n", GetVolume());
    }
    if (GetType() == PointBar || GetType() == PointDatedBar) {
        text += FormatC("Open = %.3f\r\n", GetOpen());
        text += FormatC("High = %.3f\r\n", GetHigh());
        text += FormatC("Low  = %.3f\r\n", GetLow());
    }
    return 1;
}

int PObj::GetText(std::string& text, const TradeDate& calendar, int span) const {
    text = FormatC("%ld,", GetSeq());
    AppendDate(text, calendar, span, ",");
    if (GetType() == PointBar || GetType() == PointDatedBar)
        text += FormatC("%.3f,%.3f,%.3f,", GetOpen(), GetHigh(), GetLow());
    // Closes above the limit get two decimals, those at or below it three.
    text += FormatC(GetClose() > s_3DecLim ? "%.2f," : "%.3f,", GetClose());
    text += FormatC("%.0f", GetVolume());
    return 1;
}

int PObj::GetSql(std::string& text) const {
    text.clear();
    OleDate date;
    if (GetDate(date)) {
        const std::string stamp = FormatC("%04d%02d%02d%02d%02d", date.GetYear(), date.GetMonth(),
                                          date.GetDay(), date.GetHour(), date.GetMinute());
        // Drops the century: 14:30 on 5 March 2024 is formatted as 202403051430 and written as
        // 2403051430.
        text = stamp.substr(2) + ",";
    }
    if (GetType() == PointBar || GetType() == PointDatedBar)
        text += FormatC("%.3f,%.3f,%.3f,", GetOpen(), GetHigh(), GetLow());
    text += FormatC("%.3f,%.0f", GetClose(), GetVolume());
    return 1;
}

} // namespace plintar
