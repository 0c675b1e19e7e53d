// Shared set-up for sessions run against the loopback market server: a quiet server on a free
// port, a session pointed at it, and the pump on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/EventLoop.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "workstation/feed/session/MarketSession.h"

namespace loopbacktest {

// A server on a free port that sends nothing unasked (no heartbeats, no ticks).
inline loopback::MarketSettings QuietSettings() {
    loopback::MarketSettings settings;
    settings.port = 0;
    settings.heartbeatMs = 0;
    settings.tickMs = 0;
    return settings;
}

inline std::unique_ptr<loopback::MarketServer> MakeServer(loopback::MarketSettings settings) {
    return std::make_unique<loopback::MarketServer>(std::move(settings),
                                                    loopback::MarketData::BuiltIn());
}

// The server of the settings, listening; a port it cannot take fails the test.
inline void StartServer(loopback::MarketSettings settings,
                        std::unique_ptr<loopback::MarketServer>& server) {
    server = MakeServer(std::move(settings));
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
}

// The session's target and the test user; a short retry pause keeps reconnects quick.
inline void PointAt(olbem::MarketSession& s, const loopback::MarketServer& server) {
    s.SetDefaultHost("127.0.0.1");
    s.SetServerPort(server.Port());
    s.SetRetryPause(50);
    s.SetCredentials("trader", "secret1");
}

// Runs the pump on the manual clock until the condition holds (real time passes for the link
// thread and the server); false after 20 s.
template <class F> bool PumpUntil(platform::ManualLoop& loop, F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.Advance(olbem::kPumpMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How many lines the server got on one connection that start with the prefix.
inline int CountReceived(const loopback::MarketServer& server, std::size_t connection,
                         const std::string& prefix) {
    auto all = server.Received();
    int n = 0;
    if (connection < all.size())
        for (const auto& l : all[connection])
            n += l.rfind(prefix, 0) == 0;
    return n;
}

} // namespace loopbacktest
