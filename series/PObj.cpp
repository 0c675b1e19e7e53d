#include "series/PObj.h"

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

PObj::~PObj() {
    if (m_ownsElem)
        delete m_elem;
}

int PObj::SetType(std::uint32_t type) {
    if (m_type != 0)
        return 0;
    PElem* elem = CreatePElem(type);
    if (!elem)
        return 0;
    m_elem = elem;
    m_ownsElem = true;
    m_type = static_cast<std::uint16_t>(type);
    return 1;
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
