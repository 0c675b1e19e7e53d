#include "workstation/feed/wire/Listsener.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "workstation/feed/wire/WSock.h"

namespace olbem {

namespace {
// Large buffers so that bursts from the server are not throttled (the kernel may cap them).
constexpr int kSocketBufferBytes = 20000000;
// Incoming messages handed to the owner in one go, at most.
constexpr std::size_t kDeliveryBatch = 256;
// The wait before looking again at a full list.
constexpr std::chrono::milliseconds kBacklogPause{1};
// How long "_Bye:" may wait for room in the send buffer when the link stops.
constexpr int kByeWaitMs = 1000;
// Connection numbers of every link of the process.
std::atomic<int> g_lastConnection{0};
} // namespace

Listsener::Listsener() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Listsener::~Listsener() {
    Stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void Listsener::Wake() {
    if (m_wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing is lost when the write fails.
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

void Listsener::WaitForWork(int socketFd) {
    if (m_wakeFd < 0) {
        // Without the descriptor the thread can only look again after a moment.
        pollfd pfd{socketFd, POLLIN, 0};
        ::poll(&pfd, 1, 1);
        return;
    }
    pollfd pfds[2] = {{socketFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    if (::poll(pfds, 2, -1) > 0 && (pfds[1].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto got = ::read(m_wakeFd, &count, sizeof count);
    }
}

void Listsener::SetIncoming(std::deque<std::string>* incoming, std::mutex* lock) {
    m_incoming = incoming ? incoming : &m_ownIncoming;
    m_lock = lock;
}

void Listsener::SetPort(int port) {
    m_port = port;
}

void Listsener::SetLoginLine(std::string line) {
    // The thread reads the line at every connect, under the same lock.
    std::lock_guard guard(Lock());
    m_loginLine = std::move(line);
}

void Listsener::SetOwner(platform::EventLoop* loop, platform::MessageTarget* owner,
                         std::uint32_t notifyMessage) {
    m_loop = loop;
    m_owner = owner;
    m_notifyMessage = notifyMessage;
}

void Listsener::SetFailuresPerNotice(int count) {
    m_failuresPerNotice = count > 0 ? count : 1;
}

void Listsener::SetRetryPause(std::chrono::milliseconds pause) {
    m_retryPause = pause;
}

void Listsener::SetHost(std::string host) {
    std::lock_guard guard(m_hostLock);
    m_host = std::move(host);
}

std::string Listsener::GetHost() const {
    std::lock_guard guard(m_hostLock);
    return m_host;
}

std::string Listsener::GetLocalAddress() const {
    std::lock_guard guard(m_hostLock);
    return m_localAddress;
}

void Listsener::SetStatus(std::string text) {
    std::lock_guard guard(m_hostLock);
    m_status = std::move(text);
}

std::string Listsener::GetStateText() const {
    if (!m_run.load())
        return "Closed";
    if (m_connected.load())
        return "OK";
    std::lock_guard guard(m_hostLock);
    return m_status;
}

void Listsener::Start() {
    if (m_finished.load() || m_thread.joinable())
        return;
    m_start = true;
    // The run flag is set before the thread exists, so that Stop and GetStateText see a
    // running link from this moment on.
    m_run = true;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void Listsener::Stop() {
    m_finished = true;
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
    m_run = false;
    m_start = false;
}

void Listsener::Post(std::string message) {
    {
        std::lock_guard guard(Lock());
        m_outgoing.push_back(std::move(message));
    }
    Wake();
}

bool Listsener::Pause(std::stop_token& stop, std::chrono::milliseconds ms) {
    std::unique_lock lock(m_pauseLock);
    m_pauseWake.wait_for(lock, stop, ms, [] { return false; });
    return !stop.stop_requested();
}

void Listsener::Notify(LinkState state) {
    if (!m_loop || !m_owner || m_notifyMessage == 0)
        return;
    if (!platform::MessageTarget::IsAlive(m_owner))
        return;
    m_loop->PostMessage(m_owner, m_notifyMessage, state, 0);
}

void Listsener::PostWake() {
    if (!m_loop || !m_owner || m_wakeMessage == 0)
        return;
    if (!platform::MessageTarget::IsAlive(m_owner))
        return;
    m_loop->PostMessage(m_owner, m_wakeMessage, 0, 0);
}

void Listsener::SetConnected(bool on) {
    if (m_connected.exchange(on) != on)
        PostWake();
}

namespace {
std::size_t HeldBytes(const std::string& message) {
    return message.size() + kIncomingMessageOverhead;
}
} // namespace

std::size_t Listsener::IncomingBytes() {
    // Only this thread appends and the owner takes from the front: a list of the size last
    // seen holds the same messages; one the owner took from is counted again.
    const std::size_t count = m_incoming->size();
    if (count != m_seenCount) {
        m_seenBytes = 0;
        for (const std::string& m : *m_incoming)
            m_seenBytes += HeldBytes(m);
        m_seenCount = count;
    }
    return m_seenBytes;
}

bool Listsener::Serve(WSock& sock, std::stop_token& stop) {
    std::vector<std::string> batch;
    std::string message;
    std::size_t backlog = 0, backlogBytes = 0, batchBytes = 0;
    {
        std::lock_guard guard(Lock());
        backlog = m_incoming->size();
        backlogBytes = IncomingBytes();
    }
    auto deliver = [&] {
        if (batch.empty())
            return;
        bool wasEmpty;
        {
            std::lock_guard guard(Lock());
            // Seen under the lock the owner drains with: a list it left empty always wakes it.
            wasEmpty = m_incoming->empty();
            for (auto& m : batch)
                m_incoming->push_back(std::move(m));
            backlog = m_incoming->size();
            backlogBytes += batchBytes;
            m_seenCount = backlog;
            m_seenBytes = backlogBytes;
        }
        batchBytes = 0;
        batch.clear();
        if (wasEmpty)
            PostWake();
    };
    int r = -1;
    auto room = [&] {
        return backlog + batch.size() < kMaxIncomingBacklog &&
               backlogBytes + batchBytes < kMaxIncomingBytes;
    };
    // A peer that never stops sending must not keep Stop waiting.
    while (!stop.stop_requested() && room() && (r = sock.ReceiveMessage(message)) == 1) {
        batchBytes += HeldBytes(message);
        batch.push_back(std::move(message));
        message.clear();
        if (batch.size() >= kDeliveryBatch)
            deliver();
    }
    deliver();
    const bool full = !room();
    if (full && !m_flooded) {
        // Told once until the owner has taken half of it again.
        ++m_floods;
        std::fprintf(stderr,
                     "link: the peer at %s sends faster than it is read; reading waits with "
                     "%zu messages (%zu bytes) not yet taken\n",
                     GetHost().c_str(), backlog, backlogBytes);
        Notify(LinkFlooded);
    }
    if (full)
        m_flooded = true;
    else if (backlog < kMaxIncomingBacklog / 2 && backlogBytes < kMaxIncomingBytes / 2)
        m_flooded = false;
    if (stop.stop_requested())
        return false;
    if (r == 0 || r == -2)
        return false;

    // At most one outgoing message per round, after all complete incoming ones were moved.
    std::string head;
    bool have = false;
    {
        std::lock_guard guard(Lock());
        if (!m_outgoing.empty()) {
            head = std::move(m_outgoing.front());
            m_outgoing.pop_front();
            have = true;
        }
    }
    if (have) {
        if (head == kBreakMessage)
            return false;
        return sock.SendMessage(head, stop) > 0;
    }
    if (full)
        return Pause(stop, kBacklogPause);
    // Nothing to send: sleep until bytes arrive, a message is posted or a stop is asked for.
    // A Post after the look above has already written the wake descriptor.
    WaitForWork(sock.Handle());
    return true;
}

void Listsener::Run(std::stop_token stop) {
    std::stop_callback wakeOnStop(stop, [this] { Wake(); });
    int failures = 0;
    std::unique_ptr<WSock> sock;
    while (!stop.stop_requested()) {
        sock = std::make_unique<WSock>();
        SetConnected(false);
        bool connected = false;
        while (!stop.stop_requested()) {
            SetStatus("Connecting");
            ++m_attempts;
            int error = sock->Create() ? sock->Connect(GetHost(), m_port, stop) : errno;
            if (error == 0) {
                connected = true;
                break;
            }
            if (stop.stop_requested())
                break;
            SetStatus(platform::FormatC("Unable to connect (%d)", error));
            if (!Pause(stop, m_retryPause))
                break;
            if (++failures >= m_failuresPerNotice) {
                Notify(LinkConnectFailed);
                failures = 0;
            }
        }
        if (!connected)
            break;

        // Notice 0 means so many failures in a row: a success starts the count again.
        failures = 0;
        ++m_connections;
        m_connectionNumber = ++g_lastConnection;
        sock->SetBufferSizes(kSocketBufferBytes);
        {
            std::lock_guard guard(m_hostLock);
            m_localAddress = sock->LocalAddress();
        }
        sock->SetNonBlocking(true);
        sock->SetKeepAlive(true);
        {
            // Whatever was queued before this connection is dropped; the login line goes first.
            std::lock_guard guard(Lock());
            m_outgoing.clear();
            if (!m_loginLine.empty())
                m_outgoing.push_front(m_loginLine);
        }
        SetConnected(true);
        Notify(LinkConnected);

        while (!stop.stop_requested() && Serve(*sock, stop)) {
        }
        if (stop.stop_requested())
            break; // still connected: "_Bye:" goes out below
        SetConnected(false);
        sock->Close();
        if (!Pause(stop, m_retryPause))
            break;
        Notify(LinkLost);
    }
    if (sock && m_connected.load())
        sock->SendMessage(kByeMessage, {}, kByeWaitMs);
    sock.reset();
    SetConnected(false);
    m_run = false;
    m_start = false;
}

void StartLinkThread(Listsener& thread, const LinkConfig& config, std::deque<std::string>* incoming,
                     std::mutex* lock, platform::EventLoop* loop, platform::MessageTarget* owner) {
    thread.SetIncoming(incoming, lock);
    thread.SetHost(config.host);
    thread.SetPort(config.port);
    thread.SetLoginLine(config.loginLine);
    thread.SetOwner(loop, owner, WmLinkState);
    thread.SetWakeMessage(WmLinkWake);
    thread.SetRetryPause(std::chrono::milliseconds(config.retryPauseMs));
    thread.Start();
}

} // namespace olbem
