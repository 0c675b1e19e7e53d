// Random bytes as a colour set loaded in the colour palette dialog: anything but 128 bytes is
// refused, told once, with the cells unchanged; 128 bytes fill the user cells, paint, and Save
// As writes the same bytes back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "workstation/fuzz/FuzzApp.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/SetColorDlg.h"
#include "workstation/toolkit/TPalette.h"

namespace {

olbem::SetColorDlg* g_dialog = nullptr;
std::filesystem::path g_in, g_out;
std::string g_chosen;
int g_told = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    const std::filesystem::path& dir = olbem::fuzz::StartDataRoot();
    g_in = dir / "in.clr";
    g_out = dir / "out.clr";
    olbem::RegisterThemeSlots();
    if (!olbem::InstallProgramResources())
        std::abort();
    g_dialog = new olbem::SetColorDlg;
    g_dialog->SetTell([](const std::string&) { ++g_told; });
    g_dialog->SetChooseFile([](bool) { return g_chosen; });
    if (!g_dialog->Create())
        std::abort();
    g_dialog->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_in, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    auto& cells = olbem::ColourPalette();
    const auto before = cells;
    g_told = 0;
    g_chosen = g_in.string();
    g_dialog->OnLoad();
    if (size != olbem::kColourSetBytes) {
        if (g_told != 1 || cells != before)
            std::abort(); // refused once, nothing entered
        return 0;
    }
    if (g_told != 0)
        std::abort();
    for (int i = 0; i < olbem::kUserCells; ++i) {
        const std::size_t at = std::size_t(4 * i);
        const std::uint32_t want = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                                   std::uint32_t(data[at + 2]) << 16 |
                                   std::uint32_t(data[at + 3]) << 24;
        if (cells[std::size_t(i)] != want)
            std::abort();
    }
    if (!std::equal(before.begin() + olbem::kUserCells, before.end(),
                    cells.begin() + olbem::kUserCells))
        std::abort(); // the presets are not the file's
    g_dialog->grab();
    g_chosen = g_out.string();
    g_dialog->OnSaveAs();
    std::ifstream in(g_out, std::ios::binary);
    const std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (g_told != 0 || saved != std::vector<std::uint8_t>(data, data + size))
        std::abort(); // saved back differently
    return 0;
}
