// Writes a new user's data root for trying the workstation. The palette file comes from
// olbem-default-palette.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/PathMap.h"
#include "platform/core/ProgramOptions.h"
#include "platform/core/SharedLibrary.h"
#include "tools/seed/SeedRoot.h"

namespace {

const platform::ProgramInfo kInfo = {
    "olbem-seed-root", QEB_VERSION,
    "usage: olbem-seed-root [--root DIR] [--force]\n"
    "Writes the files of a new user's data root that it lacks: the local database, the\n"
    "default workspace DEFAULT.STO (market watch, most active symbols, a daily chart, symbol\n"
    "ticker), the column library, a colour set, two symbol lists, the Symbol Trades\n"
    "layouts, a chart template, the chart databases and the help pages.\n"
    "  --root DIR  the data root (default $QEB_ROOT, else ~/.local/share/qeb)\n"
    "  --force     replace the files that exist\n"
    "  --help      this text\n"
    "  --version   the program's version\n"};

} // namespace

int main(int argc, char** argv) {
    if (auto answered = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *answered;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--force")
            force = true;
        else if (a == "--root" && i + 1 < argc)
            ++i;
        else if (a == "--root")
            return platform::RefuseMissingValue(kInfo, a);
        else if (a.rfind("--root=", 0) != 0)
            return platform::RefuseOption(kInfo, a);
    }
    platform::PathMap::InitFromArgs(argc, argv);
    const auto root = platform::PathMap::Root();
    std::string error;
    std::vector<std::string> written;
    if (!seed::WriteSeedRoot(root, force, &error, &written) ||
        !seed::CopyHelpPages(platform::SharedLibrary::ProgramFolder() / "help", root, force, &error,
                             &written)) {
        std::fprintf(stderr, "olbem-seed-root: %s\n", error.c_str());
        return 1;
    }
    if (written.empty())
        std::printf("%s has every seed file; left as it is\n", root.string().c_str());
    for (const std::string& name : written)
        std::printf("wrote %s\n", (root / name).string().c_str());
    return 0;
}
