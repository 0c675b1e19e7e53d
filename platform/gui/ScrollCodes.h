#pragma once

namespace platform::gui {

// The codes a scroll bar reports with its scroll messages, numbered as the platform numbers
// them; the horizontal names serve the vertical bar too (line left is line up).
enum ScrollCode : int {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

} // namespace platform::gui
