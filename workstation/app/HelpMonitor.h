#pragma once

#include <functional>

#include "platform/core/Language.h"

namespace platform::gui {
class Window;
}

namespace olbem {

class COlbemApp;
class Capture;

// The interactive help monitor of `frame` (its child), hidden and off-screen, showing its
// topics in a help window over the help pages whose training cards reach it.
Capture* MakeHelpMonitor(platform::gui::Window& frame,
                         std::function<platform::Language()> language);

// The interactive help monitor of the main frame and its help window over the help pages;
// the application's help requests go to it.
void InstallHelpMonitor(COlbemApp& app);

} // namespace olbem
