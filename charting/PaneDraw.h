#pragma once

#include <vector>

#include "charting/GGraph.h"
#include "platform/gui/DC.h"

namespace vantrel {

// What a pane paints inside its client area, apart from its window: the background, the
// grid rows at its Y axis' ticks and its graphs, main graph first.
struct PaneLook {
    platform::gui::COLORREF background = 0xC0C0FF;
    platform::gui::COLORREF grid = 0x808080;
    int gridHorz = 1;
    int divisions = 4;
    int xAxisHeight = 40;
};

void DrawPaneBody(platform::gui::DC& dc, const PaneRect& client, const PaneLook& look,
                  const std::vector<GGraph*>& graphs, int xShift);

} // namespace vantrel
