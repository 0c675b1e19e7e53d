#pragma once

#include <cstdint>

#include <QPoint>

#include "platform/gui/Window.h"

// Mouse capture and client-area leave tracking in the platform's manner.
// Capture: while a window holds it, the mouse's moves and buttons go to it wherever the mouse
// is (Qt's mouse grab; a platform without grabs, such as the offscreen one, delivers only over
// the window). One window holds it at a time.
// Leave tracking: one WM_MOUSELEAVE (wParam 0) per request, when the mouse leaves the window's
// client area; a request while one is pending changes nothing.
namespace platform::gui {

constexpr std::uint32_t WM_MOUSELEAVE_CLIENT = 0x02A3;

// Returns the window that held the capture before (null when none).
Window* SetCapture(Window* window);
// Releases the capture of whichever window holds it; false when none did.
bool ReleaseCapture();
Window* GetCapture();

// Requests one WM_MOUSELEAVE_CLIENT for the window's client area.
bool TrackMouseLeave(Window* window);
// Whether a leave is still pending for the window.
bool IsTrackingMouseLeave(const Window* window);

// Moves the cursor to a screen point; false where the platform forbids it (Wayland) or
// after SetCursorWarpAllowed(false), which tests use to stand for such a platform.
bool WarpCursor(QPoint screen);
void SetCursorWarpAllowed(bool allowed);

} // namespace platform::gui
