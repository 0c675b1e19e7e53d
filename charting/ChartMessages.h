#pragma once

#include <cstdint>

#include "charting/resources/ResourceIds.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ScrollCodes.h"

// Messages between the chart panes, their axes and the chart view, kept at the numbers the
// view and the panes were designed with.
namespace vantrel {

using platform::gui::WM_USER;

enum PaneMessage : std::uint32_t {
    CM_STATUS = 0x5F4,     // pane to view: 0xFFFFFF and a std::string* status text
    CM_RANGE = 0x5F5,      // plot to parent: index under the right edge, under the left
    CM_MOUSEMOVE2 = 0x5F6, // keys, QPoint* in the receiver's client coordinates
    CM_NEWIND = 0x5F8,     // pane to view: make an indicator pane
    CM_CONTEXT = 0x5F9,    // context menu request
    CM_NEWAXIS = 0x5FD,    // pane to view: 0, GAxis*
    CM_GETTICKSTR = 0x5FE, // (units << 16) + index, std::string*
    CM_GETTICKS = 0x5FF,   // units per tick: the tick count
    CM_SETLIMIT = 0x600,   // 1 max or 0 min, double*
    CM_NEWGID = 0x601,     // the next graph id
    CM_FINDGRAPH = 0x602,  // graph id, pane
    CM_FINDSOURCE = 0x603, // source id, pane
    CM_SIZING = 0x605,     // pane to view: 0, pane (being resized)
    CM_CLOSED = 0x606,     // pane to view: 0, pane
    CM_SHOWINFO = 0x607,   // show flag
    CM_GETPARAM = 0x609,   // 0 background, 1 crosshair shown
    CM_MOUSEMOVE3 = 0x60A, // crosshair relay: code, QPoint* (client coordinates) or a window
    CM_TOOLPARAMS = 0x60C, // 1 cursor by flag (a QCursor* answer) or 2 tool type (int* buffer)
    CM_SETCOLOR = 0x60E,   // to a selected graph, pane or object: 0, COLORREF
    CM_GETXAXIS = 0x612,   // pane to view: the view's X axis
    CM_QUERY = 0x615,      // pane to view: non-zero enables Show
    CM_SETSCALE = 0x617,   // flag value, 0 linear or 1 percent
    CM_NEWPOINT = 0x618,   // pane to view: 0, GGraph*
    CM_GETVALUE = 0x61B,   // property id, value
    CM_SETVALUE = 0x61C,   // property id, value
    CM_NEWSOURCE = 0x61D,  // pane to view: 0, Source*
    CM_MAKEGRAPH = 0x61F,  // pane to view: 0, pane
    CM_GRAPH = 0x620,      // view to pane: 0, PGraph*
    CM_GETTICKKEY = 0x621, // axis to pane: 0, std::string* what the tick labels depend on
};

using platform::gui::WM_CONTEXTMENU;

// Sizing of a window by its lower edge, as the platform reports it.
constexpr std::uint32_t WM_SIZING = 0x0214;
constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr std::uint32_t WM_HSCROLL = 0x0114;
constexpr int HTBORDER = 18;

// The horizontal scroll codes the panes and the view take from their bar.
using platform::gui::ScrollCode;
using enum platform::gui::ScrollCode;

} // namespace vantrel
