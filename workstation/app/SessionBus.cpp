#include "workstation/app/SessionBus.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace olbem {

namespace {

constexpr const char* kLauncher = "dbus-launch";

bool IsOwnSocket(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool IsProgram(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
}

} // namespace

bool SessionBusReachable(const SessionBusPlaces& places) {
    // Any given address, even one that fails, is the library's answer without a launcher.
    if (places.address)
        return true;
    if (places.runtimeDir && *places.runtimeDir &&
        IsOwnSocket(std::string(places.runtimeDir) + "/bus"))
        return true;
    if (IsProgram(places.launcherDir + "/" + kLauncher))
        return true;
    // The search path as execvp takes it: unset means its default, an empty entry the
    // current folder.
    std::string_view rest = places.path ? places.path : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (IsProgram((dir.empty() ? std::string(".") : std::string(dir)) + "/" + kLauncher))
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

void MarkUnreachableSessionBus() {
    SessionBusPlaces places;
    places.address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    places.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    places.path = std::getenv("PATH");
    if (!SessionBusReachable(places))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace olbem
