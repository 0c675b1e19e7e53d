#pragma once

#include <filesystem>

namespace qebfuzz {

// The folder a seed maker writes to, named by its one argument and made when missing; empty
// when the call is not `maker DIR`.
inline std::filesystem::path SeedFolder(int argc, char** argv) {
    if (argc != 2 || !*argv[1])
        return {};
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    return out;
}

} // namespace qebfuzz
