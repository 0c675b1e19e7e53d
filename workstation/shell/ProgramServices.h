/*
 * Passes the application object to each hook installer in turn, the broker and view hooks in every
 * build and the rest only with QEB_CHAT.
 */
#pragma once

#include "platform/core/EventLoop.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/ViewHooks.h"
#include "workstation/trading/BrokerConnections.h"
#ifdef QEB_CHAT
#include "workstation/community/program/BrowserHooks.h"
#include "workstation/community/program/ChatHooks.h"
#include "workstation/community/program/ClubHooks.h"
#include "workstation/community/program/HelpHooks.h"
#endif

namespace olbem {

// What the program installs before start-up; the inventory's test installs the same.
inline void InstallProgramServices(COlbemApp& app, [[maybe_unused]] platform::EventLoop& loop) {
    InstallBrokerHooks(app);
    InstallViewHooks(app);
#ifdef QEB_CHAT
    // The one installer here that takes the loop, so without QEB_CHAT the parameter has no use.
    InstallChatHooks(app, loop);
    InstallBrowserHooks(app);
    InstallClubHooks(app);
    InstallHelpHooks(app);
#endif
}

} // namespace olbem
