#pragma once

// Our own window services over Qt 6 Widgets.
namespace platform::gui {
const char* LayerName();
} // namespace platform::gui
