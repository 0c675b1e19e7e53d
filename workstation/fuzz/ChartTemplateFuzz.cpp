// Random bytes as a chart template loaded into a running, painted chart view, as the user
// loads one template after another into an open chart: refused with a reason, or laid out and
// painted in bounded time; the view then saves a template that loads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "charting/GraphView.h"
#include "workstation/fuzz/FuzzApp.h"

namespace {

std::filesystem::path g_file, g_back;
vantrel::GraphView* g_view = nullptr;

void Put(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("chart-template-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    g_file = dir / "in.tlt";
    g_back = dir / "back.tlt";
    static const struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    // Made once: a new window for each input costs most of the run.
    g_view = new vantrel::GraphView;
    g_view->Create(nullptr, QRect(0, 0, 320, 200), 1);
    g_view->OnInitialUpdate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Put(g_file, data, size);
    vantrel::GraphView* view = g_view;
    std::string error;
    if (!view->LoadTemplate(g_file, &error)) {
        if (error.empty())
            std::abort(); // a refusal must say why
        return 0;
    }
    view->grab();
    if (!view->SaveTemplate(g_back, &error))
        std::abort();
    vantrel::GraphView again;
    if (!again.LoadTemplate(g_back, &error))
        std::abort(); // a template the program saved does not load
    return 0;
}
