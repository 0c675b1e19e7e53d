#pragma once

#include "platform/core/EventLoop.h"
#include "workstation/app/BrokerWindows.h"
#include "workstation/app/DesignerAndDialogs.h"
#include "workstation/shell/OlbemApp.h"
#ifdef QEB_CHAT
#include "workstation/app/BrowserWindows.h"
#include "workstation/app/Chat.h"
#include "workstation/app/Clubs.h"
#include "workstation/app/HelpMonitor.h"
#endif

namespace olbem {

// What the program installs before start-up; the inventory's test installs the same.
inline void InstallProgramServices(COlbemApp& app, [[maybe_unused]] platform::EventLoop& loop) {
    InstallBrokerWindows(app);
    InstallDesignerAndDialogs(app);
#ifdef QEB_CHAT
    InstallChat(app, loop);
    InstallBrowserWindows(app);
    InstallClubs(app);
    InstallHelpMonitor(app);
#endif
}

} // namespace olbem
