/*
 * Measures the round trip to a host with ICMP echo messages, once or repeatedly on a worker
 * thread. Ping resolves the host, sends one request, waits for an answer and checks it before
 * filling in the result. The worker calls Ping with a pause between rounds until it is stopped or
 * a ping fails, in which case it leaves a status text and ends. Host and status are shared with
 * other threads under one lock, which is not held during a ping.
 */
#include "workstation/feed/requests/PingTh.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olbem {

namespace {

constexpr std::size_t kReceiveBytes = 1024;

// Wraps after 2^32 ms, about 49.7 days. It only fills the request; Ping measures time with its own
// clock readings.
std::uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint16_t ProcessIdentifier() {
    return static_cast<std::uint16_t>(::getpid() & 0xFFFF);
}

bool Resolve(const std::string& host, in_addr& address) {
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return true; // dotted: no lookup
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The address is copied out before the list that holds it is freed. The AF_INET hint makes the
    // cast to sockaddr_in valid.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// Closes the descriptor on every way out of Ping; a negative one from a failed socket() is left
// alone.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::uint16_t IcmpChecksum(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < length; i += 2) {
        std::uint16_t word;
        std::memcpy(&word, p + i, 2);
        sum += word;
    }
    if (i < length) {
        // The odd last byte is added alone, where it sits in a word of this host's order.
        std::uint16_t word = 0;
        std::memcpy(&word, p + i, 1);
        sum += word;
    }
    // One fold can carry again: 0x1FFFF becomes 0x10000 and only then 1, so the loop runs until
    // the upper half is empty.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t BuildEchoRequest(unsigned char* buffer, std::size_t length) {
    if (length < 12)
        return 0;
    std::memset(buffer, 0, length);
    buffer[0] = 8;
    buffer[1] = 0;
    std::uint16_t id = ProcessIdentifier();
    std::memcpy(buffer + 4, &id, 2);
    std::uint32_t tick = TickCount();
    std::memcpy(buffer + 8, &tick, 4);
    std::memset(buffer + 12, 0x45, length - 12);
    // Computed last, over the finished message with its own two bytes still zero. It is stored in
    // the byte order it was summed in, so no swap is needed.
    std::uint16_t sum = IcmpChecksum(buffer, length);
    std::memcpy(buffer + 2, &sum, 2);
    return sum;
}

int CheckEchoMessage(const unsigned char* buffer, std::size_t length, std::uint16_t identifier) {
    if (!buffer || length < 8 || buffer[0] != 0)
        return 0;
    std::uint16_t id;
    std::memcpy(&id, buffer + 4, 2);
    return id == identifier ? 1 : 0;
}

int CheckEchoReply(const unsigned char* buffer, std::size_t length, std::uint16_t identifier) {
    if (!buffer || length < 1)
        return 0;
    // The low four bits give the IP header length in 32-bit words: 0x45 means 5 * 4 = 20 bytes, so
    // at least 28 are needed with the ICMP header.
    std::size_t header = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
    if (length < header + 8)
        return 0;
    return CheckEchoMessage(buffer + header, length - header, identifier);
}

bool WaitReadable(int socket, int timeoutMs, bool& readable) {
    readable = false;
    pollfd pfd{socket, POLLIN, 0};
    int r;
    do {
        r = ::poll(&pfd, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return false;
    // A timeout also returns true, with readable false, which lets Ping tell it from a failed
    // poll.
    readable = r > 0 && (pfd.revents & POLLIN);
    return true;
}

int Ping(const std::string& host, PingResult& out, int, int timeoutMs, int payloadSize,
         PingError* error) {
    PingError ignored;
    PingError& e = error ? *error : ignored;
    e = PingOk;
    // The upper limit keeps the message, payload plus 12 bytes, within the request array below:
    // 255 gives 267.
    if (payloadSize < 8 || payloadSize > 255) {
        e = PingNoBuffers;
        return 0;
    }
    in_addr address{};
    if (!Resolve(host, address)) {
        e = PingUnknownHost;
        return 0;
    }
    Socket sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (sock.Get() < 0) {
        e = errno == EACCES || errno == EPERM || errno == EPROTONOSUPPORT ||
                    errno == EAFNOSUPPORT || errno == ESOCKTNOSUPPORT
                ? PingUnavailable
                : PingSendFailed;
        return 0;
    }
    std::size_t size = static_cast<std::size_t>(payloadSize) + 12;
    unsigned char request[255 + 12];
    BuildEchoRequest(request, size);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    auto start = std::chrono::steady_clock::now();
    if (::sendto(sock.Get(), request, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(size)) {
        e = PingSendFailed;
        return 0;
    }
    // The kernel replaced our identifier by the socket's, as stored in its port field.
    sockaddr_in local{};
    socklen_t localLength = sizeof local;
    ::getsockname(sock.Get(), reinterpret_cast<sockaddr*>(&local), &localLength);
    // Left in network order, because CheckEchoMessage compares it with the raw bytes of the reply.
    std::uint16_t identifier = local.sin_port;

    bool readable = false;
    if (!WaitReadable(sock.Get(), timeoutMs, readable)) {
        e = PingWaitFailed;
        return 0;
    }
    if (!readable) {
        e = PingTimedOut;
        return 0;
    }
    unsigned char reply[kReceiveBytes];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t n = ::recvfrom(sock.Get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from),
                           &fromLength);
    auto end = std::chrono::steady_clock::now();
    // A Linux datagram ICMP socket delivers the message without its IP header, hence
    // CheckEchoMessage and not CheckEchoReply.
    if (n <= 0 || !CheckEchoMessage(reply, static_cast<std::size_t>(n), identifier)) {
        e = PingUnexpected;
        return 0;
    }
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, dotted, sizeof dotted);
    out.address = dotted;
    out.ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
    return 1;
}

PingTh::PingTh() = default;

PingTh::~PingTh() {
    Stop();
}

void PingTh::Start() {
    // A worker that ended by itself stays joinable, so a new one starts only after Stop.
    if (m_thread.joinable())
        return;
    // Set before the thread exists, so that it cannot overwrite the false that Run writes at its
    // end.
    m_started = true;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

int PingTh::SetHost(const std::string& host) {
    std::lock_guard guard(m_lock);
    m_host = host;
    return 1;
}

std::string PingTh::GetHost() const {
    std::lock_guard guard(m_lock);
    return m_host;
}

std::string PingTh::GetStatusText() const {
    std::lock_guard guard(m_lock);
    return m_status;
}

void PingTh::Stop() {
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    // The stop request cuts a pause short but not a running ping, so the join may last until that
    // ping returns. Must not be called from the worker, which cannot join itself.
    m_thread.join();
}

void PingTh::Run(std::stop_token stop) {
    m_run = true;
    while (m_run && !stop.stop_requested()) {
        std::string host = GetHost();
        if (!host.empty()) {
            PingResult result;
            PingError error = PingOk;
            if (!Ping(host, result, 10, m_timeoutMs, 32, &error)) {
                std::lock_guard guard(m_lock);
                m_status = error == PingUnavailable ? "ping unavailable" : "ping failed";
                break;
            }
            m_last = static_cast<int>(result.ms);
            ++m_pings;
        }
        std::unique_lock lock(m_pauseLock);
        // The predicate is always false, so only the interval or a stop request ends the pause,
        // not a stray wake-up.
        m_pauseWake.wait_for(lock, stop, std::chrono::milliseconds(m_intervalMs),
                             [] { return false; });
    }
    m_run = false;
    m_started = false;
}

} // namespace olbem
