#pragma once

namespace olbem {

// The scroll codes the views take from their bars, as the platform numbers them; the grid's
// frozen columns use the first six, the position view all of them.
enum ScrollCode {
    kScrollLineLeft = 0,
    kScrollLineRight = 1,
    kScrollPageLeft = 2,
    kScrollPageRight = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kEndScroll = 8,
};

} // namespace olbem
