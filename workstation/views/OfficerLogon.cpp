/*
 * Maps a logon's address to its object, so that a bare number from a message is looked up and not
 * dereferenced.
 */
#include "workstation/views/OfficerLogon.h"

#include <map>

namespace olbem {

namespace {

// Built on first use, so it is ready even for registrations during static initialisation.
std::map<std::intptr_t, OfficerLogon*>& OfficerLogons() {
    static std::map<std::intptr_t, OfficerLogon*> logons;
    return logons;
}

} // namespace

void RegisterOfficerLogon(const void* address, OfficerLogon* logon) {
    const auto key = reinterpret_cast<std::intptr_t>(address);
    if (logon)
        OfficerLogons()[key] = logon;
    else
        OfficerLogons().erase(key);
}

OfficerLogon* FindOfficerLogon(std::intptr_t address) {
    auto it = OfficerLogons().find(address);
    return it == OfficerLogons().end() ? nullptr : it->second;
}

} // namespace olbem
