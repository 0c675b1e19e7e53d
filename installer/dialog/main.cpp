// ondra: replaces the installed workstation with a downloaded package once the workstation
// has closed, then starts it again. Run under any other name it first copies itself to
// "ondra2" and lets the copy do the work, so the package may replace this program.
#include "installer/core/Layout.h"
#include "installer/core/Session.h"
#include "installer/dialog/OndraDialog.h"
#include "platform/core/PathMap.h"
#include "platform/core/ProgramOptions.h"
#include "platform/gui/QtEventLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const platform::ProgramInfo kInfo{
    "ondra", QEB_VERSION,
    "Usage: ondra [--root DIR] [/a:] [/u:VERSION] [/i:VERSION]\n"
    "  /a:          start at once (else the steps are only prepared)\n"
    "  /u:VERSION   remove that version first (kept aside until the installation succeeds)\n"
    "  /i:VERSION   install <root>/Versions/Zorvan<VERSION>.msi\n"
    "  --root DIR   the data root (else $QEB_ROOT, else ~/.local/share/qeb)\n"
    "Waits while the workstation on that root runs, then starts it again.\n"};

// A new file beside the final name, then a rename: a running copy is never overwritten.
bool CopySelf(const fs::path& self, const fs::path& copy) {
    const fs::path temp = copy.parent_path() / (".ondra2." + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove(temp, ec);
    if (!fs::copy_file(self, temp, ec) || ec)
        return false;
    fs::permissions(temp, fs::perms(0755), ec);
    fs::rename(temp, copy, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (auto code = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *code;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--") && a != "--root")
            return platform::RefuseOption(kInfo, a);
    }
    platform::PathMap::InitFromArgs(argc, argv);
    const fs::path root = platform::PathMap::Root();
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "ondra: cannot find its own program file\n");
        return 1;
    }
    // The folder as the user sees it: an installed copy's current/bin, which stays valid while
    // the old version is moved aside.
    const std::optional<fs::path> prefix = ondra::PrefixOfProgram(self);
    const fs::path folder = prefix ? *prefix / "current/bin" : self.parent_path();

    if (!ondra::IsWorkingCopyName(self.filename().string())) {
        const fs::path copy = self.parent_path() / "ondra2";
        if (!CopySelf(self, copy)) {
            std::fprintf(stderr, "ondra: cannot copy itself to %s\n", copy.c_str());
            return 1;
        }
        std::vector<std::string> args{copy.string(), "--root", root.string()};
        for (int i = 1; i < argc; ++i)
            args.emplace_back(argv[i]);
        ondra::PosixRunner runner;
        return runner.Start(args) ? 0 : 1;
    }

    // Held for the whole session, so the workstation started meanwhile leaves the layout to us;
    // what an earlier session cut short is undone before this one begins.
    std::optional<ondra::RunLock> working;
    if (prefix) {
        working.emplace(ondra::InstallerLockOf(*prefix).string());
        ondra::RecoverLayout(*prefix, true);
    }

    QApplication app(argc, argv);
    platform::gui::QtEventLoop loop;
    ondra::PosixRunner runner;
    const std::string lockFile = (root / "olbem.lock").string();
    const fs::path packages =
        platform::PathMap::Resolve("c:\\Qeb\\Versions").value_or(root / "Versions");

    OndraDialog dialog;
    ondra::Session::Hooks hooks;
    hooks.workstationRunning = [lockFile] { return ondra::IsLockHeld(lockFile); };
    hooks.showStatus = [&dialog](const std::string& text) { dialog.SetStatus(text); };
    hooks.restoreOld = [prefix] {
        if (prefix)
            ondra::RestoreAside(*prefix);
    };
    hooks.close = [&dialog] { dialog.done(0); };
    ondra::Session session(loop, runner, hooks,
                           ondra::ParseCommandLine(ondra::JoinArguments(argc, argv)),
                           (folder / "ondra-pkg").string(), packages.string(),
                           {(folder / "olbem").string(), "--root", root.string()});
    dialog.show();
    session.Init();
    dialog.exec();
    return 0;
}
