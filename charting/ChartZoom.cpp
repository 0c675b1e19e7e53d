#include "charting/ChartZoom.h"

#include <algorithm>
#include <cstdlib>

#include <QTimer>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"

namespace vantrel {

using namespace platform::gui;

namespace {

constexpr int kMaxHRez = 255;  // the archive keeps the resolution in 8 bits
constexpr int kMaxFitRez = 40; // wider candles stop reading as a chart

} // namespace

void ChartZoom::OnZoomIn() {
    m_UserZoomed = true;
    SetHRez(m_view.m_HRez + 1);
    m_view.GetBotLine().SetBarRange(0, 0, m_view.m_PointCount, true);
    m_view.update();
}

void ChartZoom::OnZoomOut() {
    m_UserZoomed = true;
    if (m_view.m_HRez < 2)
        return;
    SetHRez(m_view.m_HRez - 1);
    m_view.GetBotLine().SetBarRange(0, 0, m_view.m_PointCount, true);
    m_view.update();
}

void ChartZoom::OnZoomReset() {
    m_UserZoomed = true;
    SetHRez(1);
    m_view.GetBotLine().SetBarRange(0, 0, m_view.m_PointCount, true);
    m_view.update();
}

void ChartZoom::SetHRez(int hRez) {
    m_view.m_HRez = std::clamp(hRez, 1, kMaxHRez);
    m_BaseHRez = m_view.m_HRez;
    ApplyHRez();
}

void ChartZoom::ApplyHRez() {
    m_view.m_Price.SetHRez(m_view.m_HRez);
    m_view.m_Volume.SetHRez(m_view.m_HRez);
    for (GAxis* a : m_view.Axes())
        a->SetHRez(m_view.m_HRez);
    for (XInd* ind : m_view.Inds())
        ind->SetHRez(m_view.m_HRez);
}

void ChartZoom::OnHScroll(unsigned code, unsigned pos) {
    if (code == SB_LINERIGHT || code == SB_PAGERIGHT) {
        int lo = 0, hi = m_view.m_PointCount;
        m_view.GetBotLine().GetBarRange(0, &lo, &hi);
        if (std::abs(m_view.m_XShift / m_view.m_HRez) >= hi)
            return;
    }
    const unsigned pixels = pos * static_cast<unsigned>(m_view.m_HRez);
    m_view.m_Price.OnHScroll(code, pixels);
    m_view.m_Volume.OnHScroll(code, pixels);
    const WPARAM w = (static_cast<WPARAM>(pixels) << 16) | (code & 0xFFFF);
    for (GAxis* a : m_view.Axes())
        a->SendMessage(WM_HSCROLL, w, 0);
    for (XInd* ind : m_view.Inds())
        ind->OnHScroll(code, pixels);
    switch (code) {
    case SB_LINELEFT:
        if (m_view.m_XShift < 0)
            m_view.m_XShift += 5;
        break;
    case SB_LINERIGHT:
        m_view.m_XShift -= 5;
        break;
    case SB_PAGELEFT:
        if (m_view.m_XShift < 0)
            m_view.m_XShift += std::min(50, -m_view.m_XShift);
        break;
    case SB_PAGERIGHT:
        m_view.m_XShift -= 50;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        m_view.m_XShift = -static_cast<int>(pixels);
        break;
    default:
        break;
    }
    m_view.GetBotLine().SetBarPos(0, -(m_view.m_XShift / m_view.m_HRez), true);
}

void ChartZoom::Scroll() {
    // The thumb counts time units, the offset pixels.
    m_view.OnHScroll(SB_THUMBTRACK, static_cast<unsigned>(-m_view.m_XShift / m_view.m_HRez));
}

LRESULT ChartZoom::OnSetHrez(int hRez, const int* firstUnit) {
    SetHRez(hRez);
    m_view.GetBotLine().SetBarRange(0, 0, m_view.m_PointCount, true);
    const int first = firstUnit ? std::max(*firstUnit, 0) : 0;
    m_view.OnHScroll(SB_THUMBTRACK, static_cast<unsigned>(first));
    m_view.update();
    return 0;
}

int ChartZoom::PlotWidth() const {
    int yAxisWidth = 0, xAxisHeight = 0;
    m_view.m_Price.GetMargins(yAxisWidth, xAxisHeight);
    return std::max(m_view.m_Price.width() - yAxisWidth, 1);
}

bool ChartZoom::ShowsNewest() const {
    const int hRez = std::max(m_view.m_HRez, 1);
    const int last = -m_view.m_XShift / hRez + PlotWidth() / hRez;
    return last + 1 >= m_FittedCount;
}

void ChartZoom::ScheduleFit() {
    if (m_FitPending)
        return;
    m_FitPending = true;
    // Once per burst of points: a reply of thousands of bars fits once.
    QTimer::singleShot(0, &m_view, [this] {
        m_FitPending = false;
        FitToPane();
    });
}

void ChartZoom::FitToPane() {
    const int count = std::max(m_view.m_PointCount, m_view.m_Price.GetSpan());
    if (count <= 0 || !m_view.m_Price.GetYAxis() || m_view.m_Price.width() <= 0)
        return;
    const bool follow = !m_Fitted || ShowsNewest();
    m_FittedCount = count;
    if (!follow)
        return;
    m_Fitted = true;
    const int plot = PlotWidth();
    // Widened from the resolution the chart was given, afresh for each count: the first
    // points of a reply must not leave the bars wide.
    // An intraday graph starts at the session's open, before its first bar: the bars fill
    // the pane, the empty lead stays to the left.
    const GGraph* main = m_view.m_Price.GetMainGGraph();
    const int lead = main && main->HasStart() ? std::clamp(main->GetLag(), 0, count - 1) : 0;
    const int bars = count - lead;
    int hRez = m_UserZoomed ? m_view.m_HRez : m_BaseHRez;
    if (!m_UserZoomed && bars * hRez < plot)
        hRez = std::clamp(plot / bars, hRez, std::max(kMaxFitRez, hRez));
    m_view.m_PointCount = count;
    const int first = std::max(0, count - plot / hRez);
    if (hRez == m_view.m_HRez) {
        // Only scrolled along: the panes keep their resolution (and their indicators).
        m_view.GetBotLine().SetBarRange(0, 0, m_view.m_PointCount, true);
        if (-m_view.m_XShift != first * hRez)
            m_view.OnHScroll(SB_THUMBTRACK, static_cast<unsigned>(first));
        return;
    }
    const int base = m_BaseHRez;
    OnSetHrez(hRez, &first);
    m_BaseHRez = base;
}

} // namespace vantrel
