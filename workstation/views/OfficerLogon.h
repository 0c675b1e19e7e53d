#pragma once

#include <cstdint>
#include <string>

// What an object view reads of a broker logon that links it (WmViewLink mode 1, lParam the
// logon's address). Logons register while they live; an address not registered is ignored.
// The broker windows register here and the community's object views look up, neither
// knowing the other.
namespace olbem {

class OfficerLogon {
public:
    virtual ~OfficerLogon() = default;
    virtual std::string LinkedOfficerId() const = 0;
    virtual bool IsTypeDOfficer() const = 0;
};
// Null unregisters the address.
void RegisterOfficerLogon(const void* address, OfficerLogon* logon);
OfficerLogon* FindOfficerLogon(std::intptr_t address);

} // namespace olbem
