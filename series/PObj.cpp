#include "series/PObj.h"

#include <new>

#include "platform/core/Number.h"
#include "series/TradeDate.h"

namespace plintar {

using platform::FormatC;
using platform::OleDate;

QEB_IMPLEMENT_SERIAL(PObj, void, 0)

double PObj::s_3DecLim = 2.1;

int PElem::Describe(std::string& text) const {
    text = FormatC("Close = %.4f", m_close);
    return 1;
}

PObj::PObj() = default;

PObj::~PObj() {
    if (m_elem)
        m_elem->~PElem();
}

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

int PObj::SetType(std::uint32_t type) {
    if (m_type != 0)
        return 0;
    switch (type) {
    case PointClose:
        m_elem = new (m_storage) PElem;
        break;
    case PointDated:
        m_elem = new (m_storage) PRaw;
        break;
    case PointBar:
        m_elem = new (m_storage) PBar;
        break;
    case PointDatedBar:
        m_elem = new (m_storage) PBarRaw;
        break;
    default:
        return 0;
    }
    m_type = type;
    return 1;
}

const OleDate* PObj::Stamp() const {
    switch (m_type) {
    case PointDated:
        return &static_cast<const PRaw*>(m_elem)->Date();
    case PointDatedBar:
        return &static_cast<const PBarRaw*>(m_elem)->Date();
    default:
        return nullptr;
    }
}

int PObj::GetDate(OleDate& date) const {
    const OleDate* stamp = Stamp();
    if (!stamp || !stamp->IsValid())
        return 0;
    date = *stamp;
    return 1;
}

int PObj::SetDate(const OleDate& date) {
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

double PObj::GetTypicalPrice() const {
    if (!HasBar())
        return GetClose();
    return (GetHigh() + GetLow() + GetClose()) / 3.0;
}

int PObj::GetDescription(std::string& text, const TradeDate& calendar, int isVolume,
                         int span) const {
    text = FormatC("Seq = %d\r\n", m_seq);
    OleDate date;
    if (GetDate(date)) {
        std::string formatted;
        calendar.FormatDate(date, formatted, span);
        text += formatted + "\r\n";
    }
    if (isVolume) {
        text += FormatC("Volume = %.0f\r\n", GetClose());
    } else {
        text += FormatC("Close = %.3f\r\n", GetClose());
        if (GetVolume() > 0)
            text += FormatC("Volume = %.0f\r\n", GetVolume());
    }
    if (m_type == PointBar || m_type == PointDatedBar) {
        text += FormatC("Open = %.3f\r\n", GetOpen());
        text += FormatC("High = %.3f\r\n", GetHigh());
        text += FormatC("Low  = %.3f\r\n", GetLow());
    }
    return 1;
}

int PObj::GetText(std::string& text, const TradeDate& calendar, int span) const {
    text = FormatC("%d,", m_seq);
    OleDate date;
    if (GetDate(date)) {
        std::string formatted;
        calendar.FormatDate(date, formatted, span);
        text += formatted + ",";
    }
    if (m_type == PointBar || m_type == PointDatedBar)
        text += FormatC("%.3f,%.3f,%.3f,", GetOpen(), GetHigh(), GetLow());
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
        text = stamp.substr(2) + ",";
    }
    if (m_type == PointBar || m_type == PointDatedBar)
        text += FormatC("%.3f,%.3f,%.3f,", GetOpen(), GetHigh(), GetLow());
    text += FormatC("%.3f,%.0f", GetClose(), GetVolume());
    return 1;
}

} // namespace plintar
