// Random bytes as a workspace loaded from the data folder, as File > Load reads one from
// elsewhere: windows opened from whole records only, each with its frame; a file read without
// damage saves as a layout that reads again without damage and, once settled, the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "workstation/fuzz/ShellHarness.h"

namespace {

olbem::fuzz::Shell* g_shell = nullptr;

void CheckWindowsWhole(const char* when) {
    for (platform::gui::Document* d : g_shell->Documents())
        if (d->Views().empty() || !olbem::AppDocuments::FrameOf(d)) {
            std::fprintf(stderr, "%s: a document without its window stays open\n", when);
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_shell = new olbem::fuzz::Shell;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_shell->root / "in.sto", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string error;
    if (!g_shell->workspace->LoadWorkspaceFile("in.sto", &error))
        std::abort(); // the file is there
    CheckWindowsWhole("read");
    if (!error.empty()) {
        g_shell->CloseAll();
        return 0;
    }
    // A placement from elsewhere may settle once: a hidden window keeps the rectangle it
    // was given, shown it takes what a window can have. From then on what is saved reads
    // again without damage and saves the same.
    std::vector<std::uint8_t> saved[3];
    saved[0] = g_shell->Save();
    g_shell->CloseAll();
    for (int k = 1; k < 3; ++k) {
        if (saved[k - 1].empty())
            return 0; // no window to write
        platform::Archive again(saved[k - 1]);
        g_shell->workspace->LoadWorkspaceArchive(again, again.ReadLong());
        if (!g_shell->workspace->LastLoadError().empty()) {
            std::fprintf(stderr, "what was saved is refused: %s\n",
                         g_shell->workspace->LastLoadError().c_str());
            std::abort();
        }
        CheckWindowsWhole("read again");
        saved[k] = g_shell->Save();
        g_shell->CloseAll();
    }
    if (saved[2] != saved[1]) {
        const auto at =
            std::mismatch(saved[1].begin(), saved[1].end(), saved[2].begin(), saved[2].end());
        std::fprintf(stderr, "read again it saves differently from byte %td\n",
                     at.first - saved[1].begin());
        std::abort();
    }
    return 0;
}
