// Random bytes as a document File > Open reads: the first byte picks the kind (.sel, .alv,
// .his, .tal, .ops, .pls, .pos, .trv, .sll), the rest is the file, opened through the
// application's own templates and windows. Nothing crashes, and a document that stays open
// has its windows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "workstation/fuzz/DocumentHarness.h"

namespace {

olbem::fuzz::Workstation* g_ws = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_ws = new olbem::fuzz::Workstation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto& kinds = olbem::fuzz::DocumentKinds();
    const std::string& kind = kinds[data[0] % kinds.size()];
    const auto path = g_ws->root / ("in" + kind);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    g_ws->docs->OpenDocumentPath(path.string(), nullptr, true);
    g_ws->loop.RunPending();
    for (const auto& t : g_ws->docs->Templates())
        for (platform::gui::Document* d : t->Documents())
            if (d->Views().empty() || !olbem::AppDocuments::FrameOf(d)) {
                std::fprintf(stderr, "a %s document without its window stays open\n", kind.c_str());
                std::abort();
            }
    g_ws->CloseAll();
    if (g_ws->OpenCount() != 0)
        std::abort(); // closing left a document behind
    return 0;
}
