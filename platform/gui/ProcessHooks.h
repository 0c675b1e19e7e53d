#pragma once

// Whether the window layer's process-wide hooks hold something; the program's services list
// asks, the layer itself reads its own copies.
namespace platform::gui {

bool HasScreenCaps();
bool HasDragLoop();
bool HasCommandErrorReporter();
bool CursorWarpAllowed();

} // namespace platform::gui
