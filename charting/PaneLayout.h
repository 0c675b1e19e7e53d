#pragma once

#include <string>

#include "charting/GGraph.h"
#include "platform/gui/Color.h"

// Geometry and small state of the chart panes, apart from their windows. Rectangles are
// left/top/right/bottom as the panes compute them (width = right - left).
namespace vantrel {

// Fixed in the layer so that layouts agree everywhere.
constexpr int kFrameWidth = 4;
constexpr int kSmallCaption = 15;
constexpr int kScrollBarHeight = 16;

enum class PaneKind { Price, Indicator, Volume };

struct PanePlace {
    int left = 0, top = 0, width = 0, height = 0; // width or height 0: all that remains
};

PaneRect GetLocation(PaneKind kind, const PanePlace& place, int cx, int cy);

// Pane window placement from Size: the frame pushed outside the view's client area.
struct PaneWindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PaneWindowRect&) const = default;
};

struct SizeResult {
    PaneWindowRect window;
    int stackHeight = 0; // what the view stacks the next pane under
};

// Applies Size's top and bottom-gap rule to place, then places the window.
SizeResult SizePane(PaneKind kind, PanePlace& place, int cx, int cy, int top, int bottomGap,
                    int captionIncluded);

// Pen colours handed to new graphs in turn, restarting after the eighth.
class PenCycle {
public:
    platform::gui::COLORREF Next();
    void Restart() { m_NextPen = 0; }
    int m_NextPen = 0;
    platform::gui::COLORREF m_PenColors[8] = {0xFF0000, 0xFF,   0xFF00, 0xFFFF00,
                                              0xFF00FF, 0xFFFF, 0,      0x808080};
};

// Scroll amount of a horizontal scroll code (0 line left, 1 line right, 2 page left,
// 3 page right, 5 thumb) at the current shift; the shift moves by it.
int ScrollAmount(int code, int position, int& xShift);

// Full drawing extent: left = yAxisWidth + xShift, right = left + span x hRez + client width.
PaneRect DrawingExtent(const PaneRect& client, int yAxisWidth, int xShift, int span, int hRez);

// Read-out box contents, filled by the panes before showing it.
struct Readout {
    int m_Point = 0; // below 0: no point
    double m_PointVolume = 0, m_PointClose = 0;
    int m_TwoPoints = 0;
    int m_Point2 = 0;
    double m_PointHigh = 0, m_PointLow = 0, m_PointOpen = 0;
    int m_Ohlc = 0;
    int m_TextMode = 0;
    std::string m_Text;
};
std::string ReadoutText(const Readout& r);

struct IntSize {
    int cx = 0, cy = 0;
};
// Where a box of the given size goes near p in a parent client area whose lowest 16 pixels
// stay free.
void PlaceNear(int& x, int& y, IntSize box, IntSize parent);

} // namespace vantrel
