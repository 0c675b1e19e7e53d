#include <QApplication>

#include <cstdio>
#include <cstring>

#include "platform/core/PathMap.h"
#include "platform/gui/QtEventLoop.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/ProgramAudio.h"
#include "workstation/shell/ProgramObjects.h"
#include "workstation/shell/StartupRules.h"

// The workstation's entry: our own options first (--root), then Qt's, then the rest is the
// command line that start-up reads.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("olbem %s\n", QEB_VERSION);
            return 0;
        }
    }
    platform::PathMap::InitFromArgs(argc, argv);
    QApplication qt(argc, argv);
    // The UI thread's loop, made first so that the sound output can run on it from the start.
    platform::gui::QtEventLoop loop;
    struct Current {
        explicit Current(platform::EventLoop& l) { platform::EventLoop::SetCurrent(&l); }
        ~Current() { platform::EventLoop::SetCurrent(nullptr); }
    } current(loop);
    // Built before the application object and destroyed after it.
    olbem::ProgramObjects objects;
    // The tones and alarm sounds; none without a sound device (or QEB_AUDIO_FILE).
    olbem::ProgramAudio audio(loop);
    int result = 0;
    {
        olbem::COlbemApp app(olbem::JoinArguments(argc, argv));
        if (!app.InitInstance())
            return 0;
        // The message loop runs until the main frame closes (unless it already has).
        if (app.GetMainFrame() && !app.GetMainFrame()->IsClosed())
            qt.exec();
        result = app.ExitInstance();
    }
    return result;
}
