#pragma once

namespace olbem {

// The scroll codes the views take from their bars, numbered from 0 in this order as the
// platform numbers them; the grid's frozen columns use the first six, the position view the
// first six and the end of a scroll.
enum ScrollCode {
    kScrollLineLeft = 0,
    kScrollLineRight,
    kScrollPageLeft,
    kScrollPageRight,
    kScrollThumbPosition,
    kScrollThumbTrack,
    kScrollTop,
    kScrollBottom,
    kEndScroll,
};

} // namespace olbem
