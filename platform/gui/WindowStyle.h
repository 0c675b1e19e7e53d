#pragma once

#include <cstdint>

// Run-time style bits of a window that draws its own frame. A window is made with its
// caption and sizing border; with neither WS_DLGFRAME nor WS_THICKFRAME it has no
// non-client area at all (the frame asks WM_NCCALCSIZE again when the bits change).
namespace platform::gui {

class Window;

constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t kDefaultFrameStyle = 0x00CF0000; // caption, menu, sizing border, boxes

std::uint32_t GetWindowStyle(const Window& window);
// True when the bits changed.
bool ModifyWindowStyle(Window& window, std::uint32_t remove, std::uint32_t add);
// Whether the bits leave the window a frame (a caption part or a sizing border).
bool StyleHasFrame(std::uint32_t style);

} // namespace platform::gui
