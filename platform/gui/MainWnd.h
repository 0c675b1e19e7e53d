#pragma once

#include "platform/gui/Window.h"

// The program's main window, the owner of top-most pop-ups and the receiver of what windows
// post "to the main window". Null until the shell sets it (and in tests that set none).
namespace platform::gui {

Window* GetMainWnd();
void SetMainWnd(Window* window);

} // namespace platform::gui
