#pragma once

// Profiles (*.sto) that a test or the application it started saved in the data root, which
// every test of the process shares: a later start-up would load them instead of what it
// expects. Made when the test starts; the profiles that were not there then go when it ends.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/PathMap.h"

namespace olbem::test {

class RootProfiles {
public:
    RootProfiles() : m_before(List()) {}
    RootProfiles(const RootProfiles&) = delete;
    RootProfiles& operator=(const RootProfiles&) = delete;
    ~RootProfiles() {
        std::error_code ec;
        for (const auto& file : List())
            if (std::find(m_before.begin(), m_before.end(), file) == m_before.end())
                std::filesystem::remove(file, ec);
    }

    static std::vector<std::filesystem::path> List() {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(platform::PathMap::Root(), ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (ext == ".sto")
                out.push_back(e.path());
        }
        return out;
    }

private:
    std::vector<std::filesystem::path> m_before;
};

} // namespace olbem::test
