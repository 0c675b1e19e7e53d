#include "workstation/views/TDaoDatabase.h"

#include "recordsets/database/DllMan.h"

namespace olbem {

namespace {
kelmora::DllMan* g_manager = nullptr;
}

int SetDllMan(kelmora::DllMan* manager) {
    if (g_manager != nullptr)
        return 0;
    g_manager = manager;
    return 1;
}

kelmora::DllMan* GetDllMan() {
    return g_manager;
}

void ResetDllMan() {
    g_manager = nullptr;
}

TDaoDatabase::TDaoDatabase() {
    if (g_manager == nullptr)
        return;
    if (auto link = g_manager->FindLink(kLocalDbType)) {
        SetLink(link);
        NewDB(kLocalDbType);
    }
}

int TDaoDatabase::Open(const std::string&, int, int, const std::string&) {
    Init(kLocalDataLink, m_user, m_password);
    return XDb::Open() ? 1 : 0;
}

void TDaoDatabase::SetLogin(std::string user, std::string password) {
    m_user = std::move(user);
    m_password = std::move(password);
}

} // namespace olbem
