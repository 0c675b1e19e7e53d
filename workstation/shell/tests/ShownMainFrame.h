#pragma once

#include <memory>

#include "platform/gui/MDIFrameWnd.h"
#include "workstation/shell/OlbemApp.h"

namespace olbem::test {

// A plain MDI frame of the size given, shown and made the application's main window: what
// the tests without the real main frame open their documents in.
inline std::unique_ptr<platform::gui::MDIFrameWnd> ShownMainFrame(COlbemApp& app, int width,
                                                                  int height) {
    auto frame = std::make_unique<platform::gui::MDIFrameWnd>();
    frame->resize(width, height);
    frame->show();
    app.SetMainWindow(frame.get());
    return frame;
}

} // namespace olbem::test
