/*
 * Gives the main frame its help monitor and sends the application's help requests there, to a
 * context's topic or to the contents. The monitor is made at the first request and the help pane
 * at the first page shown; both are remembered in guarded pointers, so each is made again after Qt
 * has destroyed it.
 */
#include "workstation/app/HelpMonitor.h"

#include <QPointer>

#include "workstation/community/WebWindows.h"
#include "workstation/shell/HelpCapture.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// One monitor, owned by the frame it serves.
Capture* MonitorOf(COlbemApp& app, CMainFrame& frame) {
    static QPointer<Capture> capture;
    // The parent is compared too, so a request from a second frame gets a monitor of its own; the
    // first stays with its frame.
    if (capture && capture->parentWidget() == &frame)
        return capture;
    capture = MakeHelpMonitor(frame, [&app] { return app.InterfaceLanguage(); });
    return capture;
}

} // namespace

Capture* MakeHelpMonitor(pg::Window& frame, std::function<platform::Language()> language) {
    auto* made = new Capture(&frame, &frame);
    made->SetLanguage(std::move(language));
    // Copied into the mutable callback, whose own copy remembers the pane from one page to the
    // next.
    QPointer<pg::Window> pane;
    made->SetDisplay([made, pane, &frame](const std::filesystem::path& page,
                                          const std::string& fragment) mutable -> QWidget* {
        WebWindows* web = Web();
        if (!web)
            return nullptr;
        if (!pane)
            pane = web->NewHelpPane(made->Folder(), &frame,
                                    [made](int action, const std::string& name) {
                                        made->OnTrainingCard(action, name);
                                    });
        return web->ShowHelpPage(*pane, page, fragment) ? pane.data() : nullptr;
    });
    made->Create();
    made->hide();
    made->move(-4000, -4000);
    return made;
}

void InstallHelpMonitor(COlbemApp& app) {
    CMainFrame::GetFrameServices().helpCapture = [&app](CMainFrame& frame) -> pg::Window* {
        return MonitorOf(app, frame);
    };
    app.GetServices().help = [&app](std::uintptr_t data, std::uint32_t command) {
        CMainFrame* frame = app.GetMainFrame();
        if (!frame)
            return;
        Capture* capture = MonitorOf(app, *frame);
        if (command == CMainFrame::kHelpContext)
            capture->ShowHelpContext(std::uint32_t(data));
        else
            capture->ShowContents();
    };
}

} // namespace olbem
