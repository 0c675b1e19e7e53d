#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace qebtest {

// A new empty folder under /tmp whose name starts with `prefix`; empty where none could be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace qebtest
