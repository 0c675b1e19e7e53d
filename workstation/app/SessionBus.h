#pragma once

#include <string>

namespace olbem {

// What the D-Bus library looks at to find the session bus, in its order: the address given,
// the user's bus socket in the runtime folder, then its launcher (in its own folder, then on
// the search path), which finds or starts a bus for the display.
struct SessionBusPlaces {
    const char* address = nullptr;    // DBUS_SESSION_BUS_ADDRESS
    const char* runtimeDir = nullptr; // XDG_RUNTIME_DIR
    const char* path = nullptr;       // PATH
    std::string launcherDir = "/usr/bin";
};

// Whether one of the places could give a session bus.
bool SessionBusReachable(const SessionBusPlaces& places);

// Before the application object: where no session bus can be reached, the address is set to
// one the library refuses at once, so that its first client (the accessibility bridge) does
// not fork the program to look for the launcher along the search path. A session that has a
// bus (or a launcher) is left as it is.
void MarkUnreachableSessionBus();

} // namespace olbem
