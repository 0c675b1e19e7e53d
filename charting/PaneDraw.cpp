/*
 * Paints a pane's body from back to front: background, dotted grid rows, then the graphs in list
 * order, so later graphs cover earlier ones.
 */
#include "charting/PaneDraw.h"

#include "charting/AxisMath.h"

namespace vantrel {

void DrawPaneBody(platform::gui::DC& dc, const PaneRect& client, const PaneLook& look,
                  const std::vector<GGraph*>& graphs, int xShift) {
    using namespace platform::gui;
    // Right and bottom are inclusive here: 0 to 99 is 100 pixels wide.
    dc.FillSolidRect(QRect(client.left, client.top, client.right - client.left + 1,
                           client.bottom - client.top + 1),
                     look.background);
    if (look.gridHorz) {
        // The Y axis spans the pane less the X axis below it.
        const int axisBottom = client.bottom - look.xAxisHeight;
        // Index -1 asks YTick for the last tick index instead of a position.
        const int n = YTick(-1, look.divisions, client.top, axisBottom);
        const Pen old = dc.SelectPen(Pen{PS_DOT, 1, look.grid});
        const int mode = dc.SetBkMode(TRANSPARENT);
        for (int i = 1; i <= n; ++i) {
            const int y = YTick(i, look.divisions, client.top, axisBottom);
            dc.MoveTo(client.left, y);
            dc.LineTo(client.right + 1, y);
        }
        // Mode and pen are put back before the graphs draw.
        dc.SetBkMode(mode);
        dc.SelectPen(old);
    }
    for (GGraph* g : graphs)
        g->Display(client, dc, xShift);
}

} // namespace vantrel
