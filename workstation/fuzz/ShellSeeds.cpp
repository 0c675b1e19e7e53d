// Seeds for the shell readers' fuzzers, written by the program's own writers:
// shell-reader-seeds DIR (workspaces/ and colours/ below it).
#include <array>
#include <filesystem>
#include <string>

#include "platform/core/PathMap.h"
#include "workstation/fuzz/ShellHarness.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/SetColorDlg.h"

namespace {

// The kinds of window a workspace holds, each as the program makes a new one.
const char* const kKinds[] = {"Olbem", "Sel", "SelList", "TView", "PosView", "Trades"};

void Workspaces(olbem::fuzz::Shell& shell, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // One of each kind, a grid beside the split window, as Save Layout writes them.
    platform::gui::Document* first = nullptr;
    for (const char* kind : kKinds)
        if (platform::gui::Document* d = shell.Open(kind); !first)
            first = d;
    // The second grid follows the first, as a linking drop leaves them.
    platform::gui::Document* second = shell.Open("Olbem");
    if (first && second && !first->Views().empty() && !second->Views().empty())
        second->Views().front()->SendMessage(
            olbem::res::MsgLinkMaster, 0,
            reinterpret_cast<platform::gui::LPARAM>(first->Views().front()));
    shell.workspace->SaveWorkspaceFile((dir / "layout.sto").string(), true);
    // As Save All writes them: documents by their paths, saved where they say.
    int k = 0;
    for (platform::gui::Document* d : shell.Documents()) {
        const olbem::TMultiDocTemplate* t = nullptr;
        for (olbem::TMultiDocTemplate* each : shell.templates)
            for (platform::gui::Document* o : each->Documents())
                if (o == d)
                    t = each;
        const std::string ext = t ? t->GetDocString(olbem::TMultiDocTemplate::filterExt) : "";
        if (!ext.empty())
            d->OnSaveDocument("c:\\Qeb\\doc" + std::to_string(++k) + ext);
    }
    shell.workspace->SaveWorkspaceFile((dir / "paths.sto").string(), false);
    shell.CloseAll();
    // One window, minimised.
    if (platform::gui::Document* alone = shell.Open("Sel"))
        if (auto* frame = olbem::AppDocuments::FrameOf(alone))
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
