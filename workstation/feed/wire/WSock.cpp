/*
 * Carries whole messages over a TCP stream by putting a two-byte length before each one and
 * rebuilding them from whatever pieces arrive. Outgoing bodies are framed into a reused buffer and
 * pushed out until the kernel has taken every byte. Incoming bytes go from the socket to a buffer
 * and then through a small state machine, which keeps its place between calls. Connecting and
 * waiting for send room poll in short slices, so a stop request can end them. Closing the socket
 * also discards all receive state.
 */
#include "workstation/feed/wire/WSock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olbem {

namespace {
// Waits are cut into slices this long so that a stop request is seen promptly.
constexpr int kSliceMs = 50;
} // namespace

bool AppendFrame(std::string& out, std::string_view body) {
    if (body.size() > kMaxFrameBody)
        return false;
    // Low byte first: a body of 300 bytes (0x012C) is preceded by 2C 01.
    out.push_back(static_cast<char>(body.size() & 0xFF));
    out.push_back(static_cast<char>((body.size() >> 8) & 0xFF));
    out.append(body);
    return true;
}

void FrameReader::Reset() {
    m_expected = 2;
    m_length = 0;
    m_readingLength = true;
    m_bad = false;
    m_body.clear();
}

// The caller's p advances past what was consumed, and the members remember a half-read length or
// body, so a frame may be split at any byte.
FrameReader::Result FrameReader::Take(const char*& p, const char* end, std::string& out) {
    if (m_bad)
        return BadLength;
    while (p < end) {
        if (m_readingLength) {
            auto byte = static_cast<std::uint8_t>(*p++);
            // m_expected counts down from 2, so it also tells which length byte this is. For 2C 01
            // the first gives 0x2C and the second 0x2C | 0x100 = 300.
            if (m_expected == 2)
                m_length = byte;
            else
                m_length = static_cast<std::uint16_t>(m_length | (byte << 8));
            if (--m_expected > 0)
                continue;
            // Checked only once both bytes are in: values from 32768 to 65535 are refused before
            // any body byte is taken.
            if (m_length > kMaxFrameBody) {
                m_bad = true;
                return BadLength;
            }
            m_readingLength = false;
            m_expected = m_length;
            if (m_expected == 0) {
                // An empty message is complete at once; the next frame follows.
                out.clear();
                Reset();
                return Message;
            }
            // Whole body in this piece: copy it in one go.
            if (m_body.empty() && static_cast<std::size_t>(end - p) >= m_expected) {
                out.assign(p, m_expected);
                p += m_expected;
                Reset();
                return Message;
            }
            // The body is incomplete here. If no bytes are left the loop ends with NeedMore, and
            // the next call resumes in the body branch.
            continue;
        }
        std::size_t n = std::min<std::size_t>(m_expected, static_cast<std::size_t>(end - p));
        m_body.append(p, n);
        p += n;
        m_expected -= n;
        if (m_expected == 0) {
            // The swap hands over the body without copying; Reset then clears whatever out held
            // before.
            out.swap(m_body);
            Reset();
            return Message;
        }
    }
    return NeedMore;
}

WSock::WSock() = default;

WSock::WSock(int fd) : m_fd(fd) {}

WSock::~WSock() {
    Close();
}

// Closing first releases an earlier descriptor and its receive state, so one object can serve
// successive connections.
bool WSock::Create() {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    return true;
}

int WSock::Connect(const std::string& host, int port, std::stop_token stop) {
    if (m_fd < 0)
        return EBADF;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    int rc = ::getaddrinfo(host.c_str(), service, &hints, &found);
    // Resolver codes are forced negative to keep them apart from the positive errno values
    // returned below.
    if (rc != 0 || !found)
        return rc != 0 ? -std::abs(rc) : -1;
    // Only the first address found is tried. The AF_INET hint makes it a sockaddr_in, and it is
    // copied out before the list is freed.
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);

    // Connect without blocking so that a stop request ends a slow attempt.
    int flags = ::fcntl(m_fd, F_GETFL, 0);
    ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    int result = 0;
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            result = errno;
        } else {
            for (;;) {
                if (stop.stop_requested()) {
                    result = ECANCELED;
                    break;
                }
                pollfd pfd{m_fd, POLLOUT, 0};
                int ready = ::poll(&pfd, 1, kSliceMs);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready < 0) {
                    result = errno;
                    break;
                }
                if (ready == 0)
                    continue;
                // Writability only says that the attempt has ended; SO_ERROR tells how, with 0 for
                // success.
                int error = 0;
                socklen_t len = sizeof error;
                ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
                result = error;
                break;
            }
        }
    }
    ::fcntl(m_fd, F_SETFL, flags);
    return result;
}

void WSock::SetBufferSizes(int bytes) {
    if (m_fd < 0)
        return;
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

bool WSock::SetNonBlocking(bool on) {
    if (m_fd < 0)
        return false;
    int flags = ::fcntl(m_fd, F_GETFL, 0);
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(m_fd, F_SETFL, flags) == 0;
}

bool WSock::SetKeepAlive(bool on) {
    int value = on ? 1 : 0;
    return m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_KEEPALIVE, &value, sizeof value) == 0;
}

std::string WSock::LocalAddress() const {
    sockaddr_in address{};
    socklen_t len = sizeof address;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &len) != 0)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

void WSock::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Without this, the first bytes of a new connection would be read as the rest of an old frame.
    m_reader.Reset();
    m_in.clear();
    m_inPos = 0;
}

// One receive can bring several frames, but each call returns one message. On a non-blocking
// socket, call again while it gives 1, since buffered frames do not make the socket readable.
int WSock::ReceiveMessage(std::string& out) {
    if (m_fd < 0)
        return -2;
    for (;;) {
        if (m_inPos < m_in.size()) {
            const char* p = m_in.data() + m_inPos;
            const char* end = m_in.data() + m_in.size();
            FrameReader::Result r = m_reader.Take(p, end, out);
            m_inPos = static_cast<std::size_t>(p - m_in.data());
            if (m_inPos == m_in.size()) {
                m_in.clear();
                m_inPos = 0;
            }
            if (r == FrameReader::Message)
                return 1;
            if (r == FrameReader::BadLength)
                return -2;
        }
        // NeedMore means the reader took everything, so m_in is empty here and never holds more
        // than one chunk.
        char buffer[kReceiveChunk];
        ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                int value = 0;
                socklen_t len = sizeof value;
                return ::getsockopt(m_fd, SOL_SOCKET, SO_KEEPALIVE, &value, &len) == 0 ? -1 : -2;
            }
            return -2;
        }
        m_in.append(buffer, static_cast<std::size_t>(got));
    }
}

// A failure can come after part of the range has gone out, leaving the peer with a torn frame.
long WSock::SendAll(const char* data, std::size_t size, std::stop_token stop, int maxWaitMs) {
    if (m_fd < 0)
        return -1;
    std::size_t sent = 0;
    int waited = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that could end the process.
        ssize_t n = ::send(m_fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        // A slow peer: wait for room instead of spinning, and give up on a stop request.
        for (;;) {
            if (stop.stop_requested() || (maxWaitMs >= 0 && waited >= maxWaitMs))
                return -1;
            pollfd pfd{m_fd, POLLOUT, 0};
            int ready = ::poll(&pfd, 1, kSliceMs);
            // Each poll counts as a full slice even if it returns early, and the sum runs over the
            // whole call. With maxWaitMs 120 the checks see 0, 50, 100 and 150, so it gives up
            // after three slices; with 0 it never waits.
            waited += kSliceMs;
            if (ready > 0)
                break;
            if (ready < 0 && errno != EINTR)
                return -1;
        }
    }
    return static_cast<long>(sent);
}

long WSock::SendMessage(std::string_view body, std::stop_token stop, int maxWaitMs) {
    if (body.size() > kMaxFrameBody) {
        std::fprintf(stderr, "link: message of %zu bytes cannot be framed (at most %zu)\n",
                     body.size(), kMaxFrameBody);
        return -1;
    }
    // Clearing keeps the capacity for the next message. Length and body go out as one range, so
    // even an empty body sends two bytes and success is always positive.
    m_frame.clear();
    AppendFrame(m_frame, body);
    return SendAll(m_frame.data(), m_frame.size(), stop, maxWaitMs);
}

} // namespace olbem
