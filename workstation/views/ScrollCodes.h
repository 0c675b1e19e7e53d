#pragma once

#include "platform/gui/ScrollCodes.h"

// The views take the platform's scroll codes from their bars: the grid's frozen columns use
// the first six, the position view the first six and the end of a scroll.
namespace olbem {

using platform::gui::ScrollCode;
using enum platform::gui::ScrollCode;

} // namespace olbem
