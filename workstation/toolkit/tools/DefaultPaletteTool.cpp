// Writes the built-in palette as the palette file, for set-up:
//   olbem-default-palette [--root DIR] [logical or absolute path]
// The default target is "c:\Qeb\_Main.thm" under the data root. An existing file is left
// alone unless --force is given.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/PathMap.h"
#include "workstation/toolkit/TPalette.h"

int main(int argc, char** argv) {
    platform::PathMap::InitFromArgs(argc, argv);
    std::string target = "c:\\Qeb\\_Main.thm";
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0)
            force = true;
        else
            target = argv[i];
    }
    auto resolved = platform::PathMap::ResolveOrHost(target);
    if (!resolved) {
        std::fprintf(stderr, "olbem-default-palette: cannot map %s\n", target.c_str());
        return 2;
    }
    std::error_code ec;
    if (!force && std::filesystem::exists(*resolved, ec)) {
        std::printf("%s exists; left as it is\n", resolved->string().c_str());
        return 0;
    }
    olbem::RegisterThemeSlots();
    auto palette = olbem::MakeDefaultPalette();
    olbem::RegisterPalette("Theme 1", palette);
    if (!olbem::SaveThemeFile(target)) {
        std::fprintf(stderr, "olbem-default-palette: cannot write %s\n",
                     resolved->string().c_str());
        return 1;
    }
    std::printf("wrote %s\n", resolved->string().c_str());
    return 0;
}
