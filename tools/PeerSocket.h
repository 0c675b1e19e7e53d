#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stop_token>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/Text.h"

// What the loopback peers share on their sockets: the listening socket, the poll set, the
// non-blocking send of the framed output, the log of what came and its printable form.
namespace loopback {

// A non-blocking socket listening on 127.0.0.1:port (0 picks a free port, written to *bound);
// -1 with the reason in *error.
inline int ListenOnLoopback(int port, int* bound, std::string* error) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // loopback only
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        if (error)
            *error =
                platform::FormatC("cannot listen on 127.0.0.1:%d: %s", port, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *bound = ntohs(a.sin_port);
    return fd;
}

// A client's socket when the listening one is ready, else -1.
inline int AcceptReady(const pollfd& listen) {
    if (!(listen.revents & POLLIN))
        return -1;
    return ::accept4(listen.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

inline void StopServing(std::jthread& thread) {
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
}

inline void CloseListening(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The listening socket first, then each client, asking to write where output waits.
template <class Clients> std::vector<pollfd> PollSet(int listen, const Clients& clients) {
    std::vector<pollfd> fds;
    fds.push_back({listen, POLLIN, 0});
    for (const auto& c : clients)
        fds.push_back(
            {c->sock.Handle(), static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
    return fds;
}

// The poll set taken under the lock, then a wait of up to `ms` for any of it without the lock.
template <class Clients>
std::vector<pollfd> PollReady(std::mutex& lock, int listen, const Clients& clients, int ms) {
    std::vector<pollfd> fds;
    {
        std::lock_guard guard(lock);
        fds = PollSet(listen, clients);
    }
    ::poll(fds.data(), fds.size(), ms);
    return fds;
}

// Sends what the socket takes of out[outPos..]; false when the peer is gone. A slow reader's
// sent megabyte is dropped from the front so the buffer does not only grow.
inline bool SendPending(int fd, std::string& out, std::size_t& outPos) {
    while (outPos < out.size()) {
        ssize_t n = ::send(fd, out.data() + outPos, out.size() - outPos, MSG_NOSIGNAL);
        if (n > 0) {
            outPos += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (outPos >= (1u << 20)) {
                out.erase(0, outPos);
                outPos = 0;
            }
            return true;
        }
        return false;
    }
    out.clear();
    outPos = 0;
    return true;
}

// A logged line with its control and non-ASCII bytes as \xNN.
inline std::string Printable(const std::string& text) {
    std::string shown;
    for (unsigned char ch : text)
        shown += ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch))
                                      : platform::FormatC("\\x%02x", ch);
    return shown;
}

// Keeps a received message, forgetting the oldest while the log holds more than `limit` bytes.
inline void KeepReceived(std::deque<std::pair<int, std::string>>& log, std::size_t& bytes,
                         std::size_t limit, int connection, const std::string& message) {
    log.emplace_back(connection, message);
    bytes += message.size();
    while (bytes > limit && !log.empty()) {
        bytes -= log.front().second.size();
        log.pop_front();
    }
}

// The received messages, one list per connection numbered from 1.
template <class Log>
std::vector<std::vector<std::string>> ByConnection(const Log& log, int connections) {
    std::vector<std::vector<std::string>> out(static_cast<std::size_t>(connections));
    for (const auto& [conn, message] : log)
        out[static_cast<std::size_t>(conn - 1)].push_back(message);
    return out;
}

} // namespace loopback
