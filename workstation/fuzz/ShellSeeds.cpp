// Seeds for the shell readers' fuzzers, written by the program's own writers:
// shell-reader-seeds DIR (workspaces/ and colours/ below it).
#include <array>
#include <filesystem>
#include <string>

#include "platform/core/PathMap.h"
#include "workstation/fuzz/ShellHarness.h"
#include "workstation/shell/SetColorDlg.h"

namespace {

void Workspaces(olbem::fuzz::Shell& shell, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // Two linked windows and one of each other kind, as Save Layout writes them.
    olbem::fuzz::TextView* one = shell.Open(shell.templates[0], "one");
    olbem::fuzz::TextView* two = shell.Open(shell.templates[0], "two");
    one->master = two;
    shell.Open(shell.templates[1], "tree");
    shell.Open(shell.templates[2], "trades");
    shell.workspace->SaveWorkspaceFile((dir / "layout.sto").string(), true);
    // As Save All writes them: documents by their paths.
    int k = 0;
    for (olbem::fuzz::TextView* v : shell.Views())
        v->GetDocument()->SetPathName("c:\\Qeb\\doc" + std::to_string(++k) + ".sav");
    shell.workspace->SaveWorkspaceFile((dir / "paths.sto").string(), false);
    shell.CloseAll();
    // One window, minimised.
    olbem::fuzz::TextView* alone = shell.Open(shell.templates[0], "");
    if (auto* frame = olbem::AppDocuments::FrameOf(alone->GetDocument()))
        frame->ShowWindow(platform::gui::SW_SHOWMINIMIZED);
    shell.workspace->SaveWorkspaceFile((dir / "minimised.sto").string(), true);
    shell.CloseAll();
}

void Colours(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::array<olbem::COLORREF, olbem::kUserCells> cells{};
    olbem::WriteColourSet(dir / "empty.clr", cells);
    for (int i = 0; i < olbem::kUserCells; ++i)
        cells[std::size_t(i)] = olbem::COLORREF(0x10101 * i * 7) & 0xFFFFFF;
    olbem::WriteColourSet(dir / "ramp.clr", cells);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    olbem::fuzz::Shell shell;
    Workspaces(shell, dir / "workspaces");
    Colours(dir / "colours");
    return 0;
}
