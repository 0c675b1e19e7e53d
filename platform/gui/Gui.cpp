/*
 * Returns a string literal, so the caller never frees it.
 */
#include "platform/gui/Gui.h"

namespace platform::gui {
const char* LayerName() { return "platform-gui"; }
} // namespace platform::gui
