// Random bytes on a DDE socket, both ways. The first byte picks the side: even, a client
// sends the rest to our server; odd, a server answers our client's connect and request with
// the rest. Nothing crashes, and once the peer is gone every conversation is too: the server
// holds none and the client's calls return.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/Dde.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::dde;

struct Setup {
    platform::ManualLoop loop;
    std::unique_ptr<Instance> server;
    fs::path runtime;
    Setup() {
        runtime = fs::path(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") /
                  ("qebddefuzz-" + std::to_string(::getpid()));
        fs::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        server = std::make_unique<Instance>(loop, [this](const Transaction& t) {
            switch (t.type) {
            case XTYP_CONNECT:
            case XTYP_CONNECT_CONFIRM:
            case XTYP_ADVSTART:
            case XTYP_ADVSTOP:
                return Reply::Bool(true);
            case XTYP_REQUEST:
            case XTYP_ADVREQ:
                return Reply::Text("v:" + t.name2);
            case XTYP_ADVDATA:
                server->PostAdvise(t.name1, "");
                return Reply::Bool(true);
            }
            return Reply{};
        });
        if (!server->RegisterService("Svc") || !server->SocketPath())
            std::abort();
    }
    ~Setup() {
        server.reset();
        std::error_code ec;
        fs::remove_all(runtime, ec);
    }
};

Setup& Shared() {
    static Setup* setup = new Setup; // removed at exit below
    static const int once = std::atexit([] { delete setup; });
    (void)once;
    return *setup;
}

int Connect(const fs::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        std::abort();
    return fd;
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the other side closed
        data += n;
        size -= std::size_t(n);
    }
}

// A client's bytes to our server, then the client goes: so does its conversation.
void ToServer(Setup& s, const std::uint8_t* data, std::size_t size) {
    const int fd = Connect(*s.server->SocketPath());
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    char sink[65536];
    for (int round = 0; round < 10000 && sent < size; ++round) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += std::size_t(n);
        else if (n < 0 && errno != EAGAIN)
            break; // dropped by the server
        s.loop.PollSockets(0);
        while (::recv(fd, sink, sizeof sink, 0) > 0) {
        }
    }
    s.server->PostAdvise("T", "");
    s.loop.PollSockets(0);
    ::close(fd);
    for (int round = 0; round < 1000 && s.server->ConversationCount() > 0; ++round)
        s.loop.PollSockets(10);
    if (s.server->ConversationCount() != 0)
        std::abort(); // a gone client's conversation stays
}

// Our client against a server that answers with the bytes.
void ToClient(Setup& s, const std::uint8_t* data, std::size_t size) {
    const auto dir = ServiceFolder("Peer");
    if (!dir)
        std::abort();
    const fs::path path = *dir / "fuzz.sock";
    fs::remove(path);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 1) != 0)
        std::abort();
    std::thread peer([&] {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return;
        WriteAll(fd, data, size);
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        while (::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    });
    if (auto client = Client::Connect("Peer", "T1", 2000)) {
        client->Request("ITEM", 2000);
        client->StartAdvise("ITEM", 2000);
        client->WaitAdvise(0);
        client->StopAdvise("ITEM", 2000);
    }
    peer.join();
    ::close(listener);
    fs::remove(path);
    (void)s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Setup& s = Shared();
    if (data[0] % 2 == 0)
        ToServer(s, data + 1, size - 1);
    else
        ToClient(s, data + 1, size - 1);
    return 0;
}
