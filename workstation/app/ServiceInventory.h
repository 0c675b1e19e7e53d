#pragma once

#include <string>
#include <vector>

namespace olbem {

class COlbemApp;

// One slot of the services the application, the main frame, the grid views, the broker
// windows and the libraries' process-wide setters ask other parts of the program for, and
// whether it is filled now.
struct ServiceSlot {
    enum class Filled { Yes, AtStartUp, No };

    // "application", "frame", "grid window", "trading" or "process" (a library's setter)
    const char* registry;
    const char* name;
    // The installer or start-up step that fills it; "nothing" when the build fills it nowhere.
    const char* filledBy;
    // Why the program leaves it empty by design (a caller's own default runs then); null for a
    // slot the program fills.
    const char* emptyBecause;
    // Filled by a start-up step, so not yet before InitInstance.
    bool atStartUp = false;
    bool set = false;

    Filled State() const { return set ? Filled::Yes : atStartUp ? Filled::AtStartUp : Filled::No; }
};

// Every slot of the registries, in their declared order.
std::vector<ServiceSlot> ListServices(COlbemApp& app);
// The libraries' process-wide setters, one slot each; each keeps what it was given past the
// application that gave it, so their state is only what it is at the time of asking.
std::vector<ServiceSlot> ListProcessSetters();
// One line a slot (registry, name, "set" / "at start-up" / "unset", who fills it, and for a
// slot empty by design the reason), then the counts.
std::string FormatServices(const std::vector<ServiceSlot>& inventory);

} // namespace olbem
