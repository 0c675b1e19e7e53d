// Seeds for the broker line fuzzer: the lines a logon gets from the loopback broker in one
// session, one a line: broker-seeds DIR.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/EventLoop.h"
#include "tools/broker/BrokerServer.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/trading/core/fuzz/BrokerPort.h"

namespace {

// Each line as it came, and as it reads once the session key has opened it.
struct Recorder : olbem::VeskCon {
    using VeskCon::VeskCon;
    std::string lines, plain;
    int OnServerMessage(const std::string& line) override {
        lines += line + "\n";
        plain +=
            (SessionKey() ? olbem::StrScrambler().DecodeLink(line, SessionKey()) : line) + "\n";
        return VeskCon::OnServerMessage(line);
    }
};

struct SeedPort : brokerfuzz::NullPort {
    bool ordersDefined = false;
    void DispatchTableLine(const std::string& line) override {
        ordersDefined = ordersDefined || line.rfind("D:77;", 0) == 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    loopback::BrokerSettings settings;
    settings.port = 0;
    loopback::BrokerServer server(settings, loopback::BrokerData::BuiltIn());
    std::string error;
    if (!server.Start(&error))
        return 1;
    olbem::ProgLink hub;
    olbem::SetProgLink(&hub);
    platform::ManualLoop loop;
    SeedPort port;
    olbem::VeskConfig config;
    config.marketUserId = "mkt7";
    config.clientId = "seed";
    config.retryPauseMs = 50;
    Recorder logon(loop, port, config);
    logon.SetUserId("u1");
    logon.SetPassword("secret1");
    logon.SetHost("127.0.0.1");
    logon.SetPort(server.Port());
    logon.Connect();
    // The session's tables end with the orders' definition; or give up after a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!port.ordersDefined && std::chrono::steady_clock::now() < deadline) {
        loop.Advance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    logon.Stop();
    std::ofstream(out / "session", std::ios::binary) << logon.lines;
    // Plain, the lines must come without a key: the logon's answer gives none.
    if (logon.plain.rfind("LoG:OK", 0) == 0)
        logon.plain.replace(0, logon.plain.find('\n'), "LoG:OK0");
    std::ofstream(out / "session-plain", std::ios::binary) << logon.plain;
    olbem::SetProgLink(nullptr);
    return port.ordersDefined ? 0 : 1;
}
