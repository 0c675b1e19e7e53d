// Seeds for the File > Open fuzzer: each document kind as the application saves a new one,
// the kind's number in front: document-seeds DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "workstation/fuzz/DocumentHarness.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    olbem::fuzz::Workstation ws;
    const auto& kinds = olbem::fuzz::DocumentKinds();
    int written = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        olbem::TMultiDocTemplate* t = ws.TemplateOf(kinds[k]);
        platform::gui::Document* doc = t ? ws.docs->Open(t, std::string(), true) : nullptr;
        if (!doc) {
            std::fprintf(stderr, "no new %s document\n", kinds[k].c_str());
            continue;
        }
        ws.loop.RunPending();
        const auto file = ws.root / ("seed" + kinds[k]);
        if (doc->OnSaveDocument(file.string())) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            std::ofstream(out / ("new" + kinds[k]), std::ios::binary)
                << std::string(1, char(k)) + bytes;
            ++written;
        }
        ws.CloseAll();
    }
    std::_Exit(written > 0 ? 0 : 1); // the application's windows end with the process
}
