#pragma once

#include <string>

#include "recordsets/database/XDb.h"

namespace kelmora {
class DllMan;
}

// The workstation's connection to its local reference database, always through the one
// data-link file; the login comes from two settings (user "Admin", empty password by default).
namespace olbem {

inline constexpr int kLocalDbType = 0x22000;
inline constexpr const char* kLocalDataLink = "c:\\qeb\\qeblocal.udl";

// Stores the manager once: 1; 0 and nothing changed when one is stored.
int SetDllMan(kelmora::DllMan* manager);
kelmora::DllMan* GetDllMan();
// Forgets the stored manager (the application's ends before the process).
void ResetDllMan();

class TDaoDatabase : public kelmora::XDb {
public:
    // Bound to the stored manager's link for the local type; unbound without either.
    TDaoDatabase();
    // The arguments are ignored: opens the data-link file. 1 when open, else 0 (the reason
    // in GetLastError).
    int Open(const std::string& name, int exclusive, int readOnly, const std::string& connect);
    using kelmora::XDb::Open;

    // The login the open uses.
    void SetLogin(std::string user, std::string password);

private:
    std::string m_user = "Admin";
    std::string m_password;
};

} // namespace olbem
