#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

// ICMP echo to the market host over the Linux ping socket (SOCK_DGRAM, IPPROTO_ICMP). The
// kernel sets the echo identifier to the socket's own and hands the socket only replies that
// carry it, so stray datagrams never reach us. Where the system forbids ping sockets
// (net.ipv4.ping_group_range), Ping fails with PingUnavailable and the thread's status says
// "ping unavailable".
namespace olbem {

enum PingError : int {
    PingOk = 0,
    PingNoBuffers = 1,   // payload below 8 bytes
    PingUnavailable = 2, // the system refuses ping sockets
    PingUnknownHost = 3,
    PingSendFailed = 4,
    PingTimedOut = 5,
    PingUnexpected = 6, // the datagram is not our echo reply
    PingWaitFailed = 7,
};

// The Internet checksum (RFC 1071) of the bytes, in the byte order they are stored.
std::uint16_t IcmpChecksum(const void* bytes, std::size_t length);
// An echo request of `length` bytes (at least 12): type 8, code 0, checksum, identifier (low
// 16 bits of the process id), sequence 0, the millisecond tick count, then 0x45 bytes.
// Multi-byte fields in host order. Gives the checksum.
std::uint16_t BuildEchoRequest(unsigned char* buffer, std::size_t length);
// An IP datagram holding an echo reply (type 0) with this identifier, at least IP header + 8
// bytes long. 1, else 0.
int CheckEchoReply(const unsigned char* buffer, std::size_t length, std::uint16_t identifier);
// The same for an ICMP message without IP header, as a ping socket delivers it.
int CheckEchoMessage(const unsigned char* buffer, std::size_t length, std::uint16_t identifier);

// Waits up to `timeoutMs` for the socket to be readable. False on a wait error.
bool WaitReadable(int socket, int timeoutMs, bool& readable);

struct PingResult {
    std::string address; // the replying address, dotted
    long ms = 0;         // round trip in whole milliseconds
};

// One echo to the host (dotted IPv4 taken as is, else resolved). 1 on success; else 0 with
// `error` set. `unused` is kept for callers that pass a hop count.
int Ping(const std::string& host, PingResult& out, int unused, int timeoutMs, int payloadSize,
         PingError* error = nullptr);

// The ping thread: every 10 s an echo to the host; the first failure ends its pinging for
// the session, the last round-trip time keeps its value.
class PingTh {
public:
    // Its lock and thread make it neither copyable nor movable.
    PingTh();
    ~PingTh();

    // Begins the thread; the loop starts at once (the started flag is set here).
    void Start();
    int SetHost(const std::string& host);
    std::string GetHost() const;
    int GetPing() const { return m_last.load(); }
    // Ends the thread whatever its state and waits for it; the pause is cut short.
    void Stop();
    bool IsRunning() const { return m_run.load(); }
    // "", or "ping unavailable" once the system refused the ping socket, or "ping failed"
    // once another failure ended the pinging.
    std::string GetStatusText() const;
    int GetPingsDone() const { return m_pings.load(); }

    void SetInterval(int ms) { m_intervalMs = ms; }
    void SetTimeout(int ms) { m_timeoutMs = ms; }

private:
    void Run(std::stop_token stop);

    mutable std::mutex m_lock; // guards m_host and m_status
    std::string m_host;
    std::string m_status;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_started{false};
    std::atomic<int> m_last{0};
    std::atomic<int> m_pings{0};
    int m_intervalMs = 10000;
    int m_timeoutMs = 5000;
    std::mutex m_pauseLock;
    std::condition_variable_any m_pauseWake;
    std::jthread m_thread;
};

} // namespace olbem
