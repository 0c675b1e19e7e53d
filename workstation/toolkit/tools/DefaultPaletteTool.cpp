// Writes the built-in palettes as the palette file, for set-up. An existing file is left
// alone unless --force is given.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/PathMap.h"
#include "platform/core/ProgramOptions.h"
#include "workstation/toolkit/TPalette.h"

namespace {

const platform::ProgramInfo kInfo = {
    "olbem-default-palette", QEB_VERSION,
    "usage: olbem-default-palette [--root DIR] [--force] [PATH]\n"
    "Writes the built-in palettes as the palette file PATH, a logical (c:\\Qeb\\...) or an\n"
    "absolute path; c:\\Qeb\\_Main.thm under the data root by default.\n"
    "  --root DIR  the data root (default $QEB_ROOT, else ~/.local/share/qeb)\n"
    "  --force     replace the file when it exists\n"
    "  --help      this text\n"
    "  --version   the program's version\n"};

} // namespace

int main(int argc, char** argv) {
    // Holds an exit code if the arguments were dealt with there, such as a request for help;
    // otherwise it is empty and the run goes on.
    if (auto answered = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *answered;
    std::string target = "c:\\Qeb\\_Main.thm";
    bool force = false;
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            // Steps over the value so that it is not taken for PATH. The path map reads the root
            // from the same arguments later.
            ++i;
        } else if (a == "--root") {
            return platform::RefuseMissingValue(kInfo, a);
        } else if (a.rfind("--root=", 0) == 0) {
            continue; // the path map takes it
        } else if (a == "--force") {
            force = true;
        } else if (a == "--") {
            // After "--" the next argument is the path even if it starts with a dash.
            if (i + 1 < argc) {
                target = argv[i + 1];
                named = true;
            }
            break;
        } else if (a.empty() || a.front() == '-' || named) {
            // One path at most; anything else that looks like an option is none of ours.
            return platform::RefuseOption(kInfo, a);
        } else {
            target = std::string(a);
            named = true;
        }
    }
    // Must come before the path is resolved, as the root decides where a logical path leads.
    platform::PathMap::InitFromArgs(argc, argv);
    auto resolved = platform::PathMap::ResolveOrHost(target);
    if (!resolved) {
        std::fprintf(stderr, "olbem-default-palette: cannot map %s\n", target.c_str());
        return 2;
    }
    // With an error code, exists() does not throw; a failed check counts as "not there" and the
    // run goes on to the write. Under --force the check is skipped.
    std::error_code ec;
    if (!force && std::filesystem::exists(*resolved, ec)) {
        std::printf("%s exists; left as it is\n", resolved->string().c_str());
        return 0;
    }
    olbem::RegisterThemeSlots();
    auto palettes = olbem::MakeBuiltInPalettes();
    // Names count from 1, so the first palette becomes "Theme 1".
    for (std::size_t i = 0; i < palettes.size(); ++i)
        olbem::RegisterPalette("Theme " + std::to_string(i + 1), palettes[i]);
    // The save gets the path as the user gave it; the resolved one serves the check above and the
    // messages. Exit codes are 1 for a failed write and 2 for a path that cannot be mapped.
    if (!olbem::SaveThemeFile(target)) {
        std::fprintf(stderr, "olbem-default-palette: cannot write %s\n",
                     resolved->string().c_str());
        return 1;
    }
    std::printf("wrote %s\n", resolved->string().c_str());
    return 0;
}
