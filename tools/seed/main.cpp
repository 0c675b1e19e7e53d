// Writes a new user's data root for trying the workstation:
//   olbem-seed-root [--root DIR] [--force]
// An existing local database is left alone unless --force is given. The palette file comes
// from olbem-default-palette.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/PathMap.h"
#include "tools/seed/SeedRoot.h"

int main(int argc, char** argv) {
    platform::PathMap::InitFromArgs(argc, argv);
    bool force = false;
    for (int i = 1; i < argc; ++i)
        force = force || std::strcmp(argv[i], "--force") == 0;
    const auto root = platform::PathMap::Root();
    std::error_code ec;
    if (!force && std::filesystem::exists(root / "QebLocal.mdb", ec)) {
        std::printf("%s exists; left as it is\n", (root / "QebLocal.mdb").string().c_str());
        return 0;
    }
    std::string error;
    if (!seed::WriteSeedDatabase(root, &error) || !seed::WriteDefaultProfile(root, &error)) {
        std::fprintf(stderr, "olbem-seed-root: %s\n", error.c_str());
        return 1;
    }
    std::printf("seed root written in %s\n", root.string().c_str());
    return 0;
}
