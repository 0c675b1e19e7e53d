#pragma once

#include <functional>
#include <map>

namespace platform::gui {
class Dialog;
} // namespace platform::gui

namespace olbem {

// Button clicks of the ids in `handlers`; every other command (OK, Cancel and the rest) goes
// on to the dialog as before.
void OnClicks(platform::gui::Dialog& dialog, std::map<int, std::function<void()>> handlers);

} // namespace olbem
