#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "workstation/feed/wire/MarketProtocol.h"
#include "workstation/resources/ResourceIds.h"

namespace platform {
class EventLoop;
class MessageTarget;
} // namespace platform

// The link thread of one server connection: connects, reconnects when the link is lost,
// appends every complete incoming message to its owner's list and sends the head of its
// outgoing list. It never interprets a message, except the control message "_Break_:".
namespace olbem {

class WSock;

// Posted to the owner on state changes (wParam below, lParam 0).
inline constexpr std::uint32_t WmLinkState = res::WmLinkState;
enum LinkState : std::uintptr_t {
    LinkConnectFailed = 0, // failures-per-notice connects failed in a row
    LinkLost = 1,          // an established connection was lost; a reconnect follows
    LinkFlooded = 2,       // the peer filled the incoming list; reading waits for the owner
    LinkConnected = 100,
};
// Posted to the owner (wParam and lParam 0) when the incoming list turns non-empty and when
// the connection comes or goes: an owner that has drained the list may sleep until then.
inline constexpr std::uint32_t WmLinkWake = res::WmLinkWake;

// Queued on the outgoing list: ends the connection without being sent; the thread reconnects.
inline constexpr const char* kBreakMessage = "_Break_:";
// Sent when Stop ends a connected link.
inline constexpr const char* kByeMessage = "_Bye:";
// Messages not yet taken by the owner at which the thread stops reading: an owner that
// falls behind leaves the rest in the socket, and TCP holds the peer back, instead of the
// list (and the heap) growing without bound.
inline constexpr std::size_t kMaxIncomingBacklog = 65536;
// The same in bytes (each message counted with kIncomingMessageOverhead more for its own
// keeping): a peer's largest frames fill the list long before its count.
inline constexpr std::size_t kMaxIncomingBytes = 8u << 20;
inline constexpr std::size_t kIncomingMessageOverhead = 32;

// The name is the system's own spelling, kept: logs, documents and peers know it so.
class Listsener {
public:
    Listsener();
    Listsener(const Listsener&) = delete;
    Listsener& operator=(const Listsener&) = delete;
    // Stops the thread (see Stop).
    ~Listsener();

    // Configuration, before Start. The owner keeps the list and the lock alive until Stop
    // returns; one lock guards both the incoming and the outgoing list. Without a lock the
    // thread's own is used.
    void SetIncoming(std::deque<std::string>* incoming, std::mutex* lock);
    void SetPort(int port);
    // Any time, any thread: the line of every later connection (the credentials may change).
    void SetLoginLine(std::string line);
    // Where WmLinkState goes. Posted only when all three are set and the target is alive.
    void SetOwner(platform::EventLoop* loop, platform::MessageTarget* owner,
                  std::uint32_t notifyMessage);
    // The wake-up notice (WmLinkWake) to the same owner; 0, the default, posts none.
    void SetWakeMessage(std::uint32_t wakeMessage) { m_wakeMessage = wakeMessage; }
    void SetFailuresPerNotice(int count);
    // The pause after a failed connect and after a lost link (4 s by default).
    void SetRetryPause(std::chrono::milliseconds pause);

    // Any time, any thread: the next connect attempt uses it.
    void SetHost(std::string host);
    std::string GetHost() const;

    // Sets the start flag and begins the thread. A link thread runs once: Start after Stop
    // does nothing.
    void Start();
    // Ends the thread whatever its state and waits for it: a pending pause or send is cut
    // short. A connected link sends "_Bye:" before the socket closes.
    void Stop();

    // Appends to the outgoing list under the lock. Any thread.
    void Post(std::string message);

    // "Closed" when not running, "OK" when connected, else "Connecting" or
    // "Unable to connect (%d)".
    std::string GetStateText() const;
    bool IsConnected() const { return m_connected.load(); }
    bool IsRunning() const { return m_run.load(); }
    std::string GetLocalAddress() const;
    // Connect attempts and established connections since Start.
    int ConnectAttempts() const { return m_attempts.load(); }
    int Connections() const { return m_connections.load(); }
    // The number of the current (or last) connection, counted once for the whole process so
    // that no two connections of any links share one; 0 before the first.
    int ConnectionNumber() const { return m_connectionNumber.load(); }
    // Times a peer filled the incoming list since Start (each told once, LinkFlooded).
    int Floods() const { return m_floods.load(); }

private:
    void Run(std::stop_token stop);
    // Waits on the stop token; false when stopped.
    bool Pause(std::stop_token& stop, std::chrono::milliseconds ms);
    void Notify(LinkState state);
    void PostWake();
    void SetConnected(bool on);
    void Wake();
    // Blocks until the socket is readable or Wake was called.
    void WaitForWork(int socketFd);
    void SetStatus(std::string text);
    // Moves complete messages to the incoming list, sends at most one. False when the
    // connection is over (peer closed, socket error, failed send, "_Break_:").
    bool Serve(WSock& sock, std::stop_token& stop);
    std::mutex& Lock() { return m_lock ? *m_lock : m_ownLock; }
    // The bytes of the incoming list, under the lock.
    std::size_t IncomingBytes();

    std::deque<std::string> m_outgoing;
    std::deque<std::string> m_ownIncoming;
    std::deque<std::string>* m_incoming = &m_ownIncoming;
    std::mutex* m_lock = nullptr;
    std::mutex m_ownLock;

    mutable std::mutex m_hostLock; // guards m_host, m_status and m_localAddress
    std::string m_host = "192.168.0.10";
    std::string m_status;
    std::string m_localAddress;
    int m_port = 8071;
    std::string m_loginLine;

    platform::EventLoop* m_loop = nullptr;
    platform::MessageTarget* m_owner = nullptr;
    std::uint32_t m_notifyMessage = 0;
    std::uint32_t m_wakeMessage = 0;
    int m_failuresPerNotice = 5;
    std::chrono::milliseconds m_retryPause{4000};

    std::atomic<bool> m_start{false};
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_attempts{0};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_connectionNumber{0};
    std::atomic<int> m_floods{0};
    // The thread's own: the list is (or was last seen) full; its size and bytes last seen.
    bool m_flooded = false;
    std::size_t m_seenCount = 0, m_seenBytes = 0;
    std::atomic<bool> m_finished{false};

    std::mutex m_pauseLock;
    std::condition_variable_any m_pauseWake;
    // Written by Post and by a stop request, so that an idle connection sleeps on its socket
    // and this descriptor instead of waking on a timeout.
    int m_wakeFd = -1;
    std::jthread m_thread;
};

// Where a link thread goes and what it sends first.
struct LinkConfig {
    std::string host;
    int port = kDefaultMarketPort;
    std::string loginLine;   // wire bytes
    int retryPauseMs = 4000; // after a failed connect and after a lost link
};

// Points a link thread at the configured server and the owner's incoming list, and starts it.
void StartLinkThread(Listsener& thread, const LinkConfig& config, std::deque<std::string>* incoming,
                     std::mutex* lock, platform::EventLoop* loop, platform::MessageTarget* owner);

} // namespace olbem
