#pragma once

#include "platform/gui/Messages.h"

namespace vantrel {

class GraphView;

// A chart's horizontal resolution and scroll offset, kept in step over its panes and axes:
// the zoom commands, scrolling, and the fit of a growing series to the price pane.
class ChartZoom {
public:
    explicit ChartZoom(GraphView& view) : m_view(view) {}

    void OnZoomIn();
    void OnZoomOut();
    void OnZoomReset();
    // Kept within 1..255, the range the archive holds.
    void SetHRez(int hRez);
    void ApplyHRez();
    void OnHScroll(unsigned code, unsigned pos);
    void Scroll();
    platform::gui::LRESULT OnSetHrez(int hRez, const int* firstUnit);
    // The price pane's width for bars, right of its price axis.
    int PlotWidth() const;
    // Did the last fit leave the newest bar in sight?
    bool ShowsNewest() const;
    bool UserZoomed() const { return m_UserZoomed; }
    // Widens the bars until they fill the price pane (never past a readable width) and puts
    // the newest at the right edge, while the view shows the newest and the user chose no
    // resolution of his own.
    void FitToPane();
    void ScheduleFit();
    // The next fit follows the newest bar whatever is in sight.
    void FitAfresh() { m_Fitted = false; }

private:
    GraphView& m_view;
    bool m_FitPending = false;
    bool m_Fitted = false;
    bool m_UserZoomed = false;
    int m_BaseHRez = 1; // the resolution given, before any widening
    int m_FittedCount = 0;
};

} // namespace vantrel
