#pragma once

// A minimal server end for link tests: listens on 127.0.0.1, accepts one connection at a
// time and reads or writes frames with generous time-outs (a hung test fails, it never waits
// for ever).
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "workstation/feed/tests/LoopWait.h"
#include "workstation/feed/wire/WSock.h"

namespace feedtest {

// A port on 127.0.0.1 that nothing can take while this lives: bound and never listening, so
// connects to it are refused. Only a LinkPeer given the port may listen on it meanwhile
// (both share it through SO_REUSEPORT; other sockets cannot bind it).
class HeldPort {
public:
    HeldPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        m_ok = m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) == 0 &&
               ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
               ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        m_port = m_ok ? ntohs(a.sin_port) : 0;
    }
    ~HeldPort() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    bool Ok() const { return m_ok; }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    bool m_ok = false;
};

class LinkPeer {
public:
    // On a free port, or on the port of a HeldPort when given. Ok() tells whether it listens.
    explicit LinkPeer(int port = 0) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (port != 0)
            ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        socklen_t len = sizeof a;
        m_ok = m_listen >= 0 && ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
               ::listen(m_listen, 8) == 0 &&
               ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        m_port = m_ok ? ntohs(a.sin_port) : 0;
    }
    ~LinkPeer() {
        m_conn.reset();
        ::close(m_listen);
    }
    int Port() const { return m_port; }
    bool Ok() const { return m_ok; }

    // The next connection, replacing the current one.
    bool Accept() {
        if (!m_ok)
            return false;
        pollfd pfd{m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, kWaitMs) <= 0)
            return false;
        int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return false;
        m_conn = std::make_unique<olbem::WSock>(fd);
        m_conn->SetNonBlocking(true);
        return true;
    }
    // The next message: 1, or 0 when the connection closed, -1 on time-out or error.
    int Read(std::string& message) {
        if (!m_conn)
            return -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int r = m_conn->ReceiveMessage(message);
            if (r == 1 || r == 0)
                return r;
            if (r == -2)
                return 0; // reset by the client counts as closed
            pollfd pfd{m_conn->Handle(), POLLIN, 0};
            ::poll(&pfd, 1, 50);
        }
        return -1;
    }
    bool Send(const std::string& body) { return m_conn && m_conn->SendMessage(body) > 0; }
    bool SendRaw(const std::string& bytes) {
        return m_conn &&
               m_conn->SendAll(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    }
    void Close() { m_conn.reset(); }
    // Whether a connection attempt is waiting, within `ms`.
    bool Pending(int ms) {
        pollfd pfd{m_listen, POLLIN, 0};
        return ::poll(&pfd, 1, ms) > 0;
    }

private:
    int m_listen = -1;
    int m_port = 0;
    bool m_ok = false;
    std::unique_ptr<olbem::WSock> m_conn;
};

} // namespace feedtest
