#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/queries/GRset.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/OlbemApp.h"

// The main frame's side of the session port as the started-application tests need it:
// settings, parameters, service commands and group sets reach the application; the dialogs
// answer nothing; "AllSent" is counted.
namespace olbem {

struct AppTestPort : FramePort {
    AppTestPort(platform::EventLoop& loop, COlbemApp& app) : FramePort(loop), app(app) {}
    COlbemApp& app;
    int allSent = 0;

    bool GetSetting(const std::string& name, std::string& value) override {
        return app.GetSetting(name, value) != 0;
    }
    bool SetSetting(const std::string& name, const std::string& value) override {
        return app.SetSetting(name, value) != 0;
    }
    bool GetParam(int number, std::string& value) override { return app.GetParam(number, value); }
    int GetVersionNumber() override { return app.GetVersionNumber(); }
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void AskLogin(std::function<void(bool, LoginAnswer)>) override {}
    void AskNewPassword(const std::string&, int, int,
                        std::function<void(bool, std::string)>) override {}
    void OnAllSent(bool) override { ++allSent; }
    void OnServiceCommand(const std::string& command, const std::string& payload) override {
        FramePort::OnServiceCommand(command, payload);
        app.OnServiceCommand(command, payload);
    }
    bool CreateGroupSet(const std::string& name, const std::string& source,
                        const std::string& groups, const std::string& columns,
                        const std::string& filter, kelmora::GRset*& made) override {
        made = app.CreateGroupSet(name, source, groups, columns, filter);
        return true;
    }
};

// The main frame's side, as far as documents go: the first "AllSent" loads the user's
// profile, as the frame does.
struct ProfilePort : AppTestPort {
    using AppTestPort::AppTestPort;
    void OnAllSent(bool firstTime) override {
        if (firstTime)
            app.LoadUserProfile(Session().GetUserId());
        ++allSent;
    }
};

// The application's services pointed at a test port: the port is made when the application
// asks for its main frame, the frame's window comes from `window` (by default none is made),
// nothing is maximised and the disclaimer is accepted without its modal loop. The loop becomes
// the current one, ready for `InitInstance`.
template <class Port>
void ServeFromTestPort(
    COlbemApp& app, platform::ManualLoop& loop, std::unique_ptr<Port>& port,
    std::function<bool()> window = [] { return true; }) {
    app.GetServices().marketSession = [&port] { return &port->Session(); };
    app.GetServices().mainFrame = [&app, &loop, &port] {
        port = std::make_unique<Port>(loop, app);
        return true;
    };
    app.GetServices().mainFrameWindow = std::move(window);
    app.GetServices().maximise = [] { return true; };
    Panel::SetRunner([](Panel&) { return platform::gui::IDOK; });
    platform::EventLoop::SetCurrent(&loop);
}

// What `ServeFromTestPort` and the application's start set up, undone in the order the
// sinks, the port and the server need; an application left in Arabic goes back to English
// first. `afterExit` runs between the application's exit and its end (a frame it showed in).
template <class Port>
void StopTestApp(std::unique_ptr<COlbemApp>& app, std::unique_ptr<Port>& port,
                 std::unique_ptr<loopback::MarketServer>& server,
                 const std::function<void()>& afterExit = {}) {
    DeleteAllSinks();
    if (app && app->IsArabic())
        app->SwitchLanguage();
    port.reset();
    if (server)
        server->Stop();
    if (app)
        app->ExitInstance();
    if (afterExit)
        afterExit();
    app.reset();
    Panel::SetRunner(nullptr);
    platform::EventLoop::SetCurrent(nullptr);
}

// A quiet loopback market started on a free port and the port's session connected to it, until
// the session's first "AllSent".
inline void ConnectToQuietMarket(platform::ManualLoop& loop, AppTestPort& port,
                                 std::unique_ptr<loopback::MarketServer>& server) {
    ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(loopbacktest::QuietSettings(), server));
    loopbacktest::PointAt(port.Session(), *server);
    port.Session().Connect(false);
    ASSERT_TRUE(loopbacktest::PumpUntil(loop, [&] { return port.allSent >= 1; }));
}

// The lines sent by the server to every connection, until the port's session has handled them.
inline void BroadcastAndWait(platform::ManualLoop& loop, loopback::MarketServer& server,
                             AppTestPort& port, const std::vector<std::string>& lines) {
    const long before = port.Session().GetHandledCount();
    for (const auto& l : lines)
        server.Broadcast(l);
    ASSERT_TRUE(loopbacktest::PumpUntil(
        loop, [&] { return port.Session().GetHandledCount() >= before + long(lines.size()); }));
}

// Ticks of the server, each a table-8 row and a trade, until the port's session has handled
// them, and the windows' queue after.
inline void TickAndWait(platform::ManualLoop& loop, loopback::MarketServer& server,
                        AppTestPort& port, int count) {
    const long before = port.Session().GetHandledCount();
    for (int i = 0; i < count; ++i)
        server.Tick();
    ASSERT_TRUE(loopbacktest::PumpUntil(
        loop, [&] { return port.Session().GetHandledCount() >= before + 2 * long(count); }));
    platform::gui::PumpPending();
}

} // namespace olbem
