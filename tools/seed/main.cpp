// Writes a new user's data root for trying the workstation:
//   olbem-seed-root [--root DIR]
// The palette file comes from olbem-default-palette.
#include <cstdio>
#include <string>

#include "platform/core/PathMap.h"
#include "tools/seed/SeedRoot.h"

int main(int argc, char** argv) {
    platform::PathMap::InitFromArgs(argc, argv);
    std::string error;
    if (!seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) {
        std::fprintf(stderr, "olbem-seed-root: %s\n", error.c_str());
        return 1;
    }
    std::printf("seed root written in %s\n", platform::PathMap::Root().string().c_str());
    return 0;
}
