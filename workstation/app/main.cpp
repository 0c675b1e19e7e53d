#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/core/PathMap.h"
#include "platform/core/ProgramOptions.h"
#include "platform/gui/QtEventLoop.h"
#include "workstation/app/DesignerAndDialogs.h"
#include "workstation/app/ProgramServices.h"
#include "workstation/app/ServiceInventory.h"
#include "workstation/app/SessionBus.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/ProgramAudio.h"
#include "workstation/shell/ProgramObjects.h"
#include "workstation/shell/StartupRules.h"

namespace {

constexpr std::string_view kListServices = "--list-services";

const platform::ProgramInfo kInfo = {
    "olbem", QEB_VERSION,
    "usage: olbem [--root DIR] [Qt options] [/SWITCH...]\n"
    "The market workstation. Start-up switches begin with '/' (/v:TEXT, ...).\n"
    "  --root DIR  the data root (default $QEB_ROOT, else ~/.local/share/qeb)\n"
    "  --list-services  each service slot the program's parts fill, set or not in this build\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed to Qt.\n"};

// Qt's application options, and whether each takes a value. Qt takes them with one dash
// or two.
int QtOptionArity(std::string_view a) {
    if (a.rfind("--", 0) == 0)
        a.remove_prefix(1);
    static constexpr std::string_view withValue[] = {
        "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle",       "-session",       "-display", "-geometry",
        "-style",       "-stylesheet",         "-qmljsdebugger", "-title",   "-name"};
    static constexpr std::string_view alone[] = {"-reverse", "-widgetcount", "-nograb",
                                                 "-dograb",  "-sync",        "-testability"};
    for (std::string_view o : withValue)
        if (a == o)
            return 1;
    for (std::string_view o : alone)
        if (a == o)
            return 0;
    return -1;
}

// The exit code for an argument that no one takes, before anything is written.
std::optional<int> RefuseUnknownOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.empty() || a.front() != '-')
            continue; // start-up's own switches and texts
        if (a == "--root") {
            if (i + 1 >= argc)
                return platform::RefuseMissingValue(kInfo, a);
            ++i;
            continue;
        }
        if (a.rfind("--root=", 0) == 0 || a == kListServices)
            continue;
        const int arity = QtOptionArity(a);
        if (arity < 0)
            return platform::RefuseOption(kInfo, a);
        i += arity;
    }
    return std::nullopt;
}

bool WantsServiceList(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == kListServices)
            return true;
    return false;
}

// As root the browser engine starts only without its sandbox and GPU process; set before the
// first view, and said, since it lowers the browser's isolation.
void AllowBrowserAsRoot() {
    if (::geteuid() != 0)
        return;
    if (!std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::fprintf(stderr,
                     "olbem: running as root: the browser views run without their sandbox\n");
    }
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags || !std::strstr(flags, "--disable-gpu")) {
        const std::string joined =
            std::string(flags ? flags : "") + (flags && *flags ? " " : "") + "--disable-gpu";
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", joined.c_str(), 1);
        std::fprintf(stderr, "olbem: running as root: the browser views run without the GPU\n");
    }
}

} // namespace

// The workstation's entry: our own options first (--root), then Qt's, then the rest is the
// command line that start-up reads.
int main(int argc, char** argv) {
    if (auto answered = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *answered;
    if (auto refused = RefuseUnknownOptions(argc, argv))
        return *refused;
    platform::PathMap::InitFromArgs(argc, argv);
    const bool listServices = WantsServiceList(argc, argv);
    // The list is text: it needs no display.
    if (listServices && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AllowBrowserAsRoot();
    olbem::MarkUnreachableSessionBus();
    QApplication qt(argc, argv);
    // The UI thread's loop, made first so that the sound output can run on it from the start.
    platform::gui::QtEventLoop loop;
    struct Current {
        explicit Current(platform::EventLoop& l) { platform::EventLoop::SetCurrent(&l); }
        ~Current() { platform::EventLoop::SetCurrent(nullptr); }
    } current(loop);
    // Built before the application object and destroyed after it.
    olbem::ProgramObjects objects;
    if (listServices) {
        olbem::COlbemApp app;
        olbem::InstallProgramServices(app, loop);
        std::vector<olbem::ServiceSlot> inventory = olbem::ListServices(app);
        for (const olbem::ServiceSlot& setter : olbem::ListProcessSetters())
            inventory.push_back(setter);
        std::fputs(olbem::FormatServices(inventory).c_str(), stdout);
        olbem::UninstallDesignerAndDialogs();
        return 0;
    }
    // The tones and alarm sounds; none without a sound device (or QEB_AUDIO_FILE).
    olbem::ProgramAudio audio(loop);
    int result = 0;
    {
        olbem::COlbemApp app(olbem::JoinArguments(argc, argv));
        olbem::InstallProgramServices(app, loop);
        if (!app.InitInstance())
            return 0;
        // The message loop runs until the main frame closes (unless it already has).
        if (app.GetMainFrame() && !app.GetMainFrame()->IsClosed())
            qt.exec();
        result = app.ExitInstance();
        olbem::UninstallDesignerAndDialogs();
    }
    return result;
}
