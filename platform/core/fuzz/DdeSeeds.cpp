// Seeds for the DDE frame fuzzer, as our own client and server speak: a conversation of the
// client (connect, request, advise start and stop) passes a recording relay on its way to the
// server; what each side sent is a seed of the other side's reader: dde-seeds DIR.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/Dde.h"
#include "platform/core/fuzz/SeedFolder.h"
#include "platform/core/tests/TempFolder.h"

namespace fs = std::filesystem;
using namespace platform::dde;

namespace {

// Binding creates the socket file, so the path must not exist yet. A failure ends the whole
// program with status 1, so callers need not check the result.
int Listen(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 1) != 0)
        std::exit(1);
    return fd;
}

// Connecting succeeds as soon as the other side listens, even before it accepts; the relay thread
// can therefore dial the server while the main thread is not polling.
int Dial(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        std::exit(1);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path out = qebfuzz::SeedFolder(argc, argv);
    if (out.empty())
        return 2;
    // The environment is pointed here before the server, the relay and the client exist, and
    // before a second thread runs that could read it.
    const fs::path runtime = qebtest::MakeTempFolder("qebddeseed");
    if (runtime.empty())
        return 1;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    platform::ManualLoop loop;
    Instance* serverPtr = nullptr;
    // Requests and advise data get one fixed text; every other transaction, such as a connect or
    // an advise start, is accepted with true.
    Instance server(loop, [&](const Transaction& t) {
        if (t.type == XTYP_REQUEST || t.type == XTYP_ADVREQ)
            return Reply::Text("52.30");
        return Reply::Bool(true);
    });
    serverPtr = &server;
    if (!server.RegisterService("Svc") || !server.SocketPath())
        return 1;
    // The relay poses as a second service.
    const auto relayDir = ServiceFolder("Relay");
    if (!relayDir)
        return 1;
    // Listening starts before the client's thread does, so the client finds a socket to connect
    // to.
    const int listener = Listen(*relayDir / "relay.sock");
    // Only the relay thread writes these two; the main thread reads them after the join, so they
    // need no lock.
    std::string fromClient, fromServer;
    std::atomic<bool> done{false};
    std::thread relay([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        const int s = Dial(*server.SocketPath());
        char buf[4096];
        // Passes on what came from one side and keeps a copy; false when that side ended.
        auto relay = [&](int from, int to, std::string& seen) {
            // Takes whatever bytes have arrived, up to 4096, with no regard to frame limits; the
            // appended copy is still the exact stream.
            const ssize_t n = ::recv(from, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            seen.append(buf, std::size_t(n));
            ::send(to, buf, std::size_t(n), MSG_NOSIGNAL);
            return true;
        };
        while (!done) {
            pollfd p[2] = {{c, POLLIN, 0}, {s, POLLIN, 0}};
            // The short timeout lets the loop look at `done` again while both sides are quiet.
            if (::poll(p, 2, 20) <= 0)
                continue;
            // A hang-up sets revents too; the read then returns 0 and the relay ends for both
            // directions.
            if (p[0].revents && !relay(c, s, fromClient))
                break;
            if (p[1].revents && !relay(s, c, fromServer))
                break;
        }
        ::close(c);
        ::close(s);
    });
    // The client's calls wait for answers that the server gives only while the main thread polls
    // its loop, so they need a thread of their own.
    auto talk = std::async(std::launch::async, [] {
        auto client = Client::Connect("Relay", "T1");
        if (!client)
            return false;
        bool ok = client->Request("ITEM").has_value() && client->StartAdvise("ITEM");
        ok = ok && client->WaitAdvise(2000).has_value();
        return ok && client->StopAdvise("ITEM");
    });
    bool advised = false;
    while (talk.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        loop.PollSockets(10);
        // A conversation can exist before its advise is started, so the post is repeated each
        // round until it returns true, and then not again.
        if (!advised && server.ConversationCount() > 0)
            advised = serverPtr->PostAdvise("T1", "ITEM");
    }
    const bool ok = talk.get();
    // Set only after the client has finished, so the relay is not stopped in mid-conversation.
    done = true;
    relay.join();
    ::close(listener);
    // The first byte picks the fuzzer's side: 0 sends the rest to the server, 1 to the client. The
    // count-and-character constructor is needed because a "\0" literal would give an empty string.
    std::ofstream(out / "client", std::ios::binary) << std::string(1, '\0') + fromClient;
    std::ofstream(out / "server", std::ios::binary) << std::string(1, '\1') + fromServer;
    fs::remove_all(runtime);
    // The seeds are written even when the conversation failed; only the exit status tells.
    return ok ? 0 : 1;
}
