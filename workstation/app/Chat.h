#pragma once

#include "platform/core/EventLoop.h"

namespace olbem {

class COlbemApp;

// The program's chat: the main frame's Chat command opens a window, and the server's user
// messages reach the window of their peer (opening one when none is open). Sound goes
// through the default devices, or the files QEB_AUDIO_FILE and QEB_AUDIO_INPUT_FILE name.
void InstallChat(COlbemApp& app, platform::EventLoop& loop);

} // namespace olbem
