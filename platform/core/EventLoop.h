#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The event loop of the thread that owns all data. Workers post tasks or numbered messages
// to it; the owning thread sets and kills thread timers by id. The Qt loop implements it in
// the program, ManualLoop in tests, RealLoop in programs without windows.
namespace platform {

using TimerId = std::uint32_t;       // non-zero, unique while live, at most 0xFFFF
using SocketWatchId = std::uint32_t; // non-zero, unique while live

// Receives numbered messages. A target that goes away before its message is delivered
// simply misses it: the base unregisters itself on destruction.
class MessageTarget {
public:
    MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;
    virtual ~MessageTarget();
    virtual void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // True while the target exists (any thread).
    static bool IsAlive(const MessageTarget* target);
};

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Any thread. Tasks and messages run on the owning thread in the order posted, before
    // timers that are due.
    virtual void Post(std::function<void()> task) = 0;
    void PostMessage(MessageTarget* target, std::uint32_t msg, std::uintptr_t wParam = 0,
                     std::intptr_t lParam = 0);

    // Owning thread only. The callback receives the timer's id. A timer that is late fires
    // once, not once per missed period. Returns 0 when no id is free.
    virtual TimerId SetTimer(std::uint32_t intervalMs, std::function<void(TimerId)> callback) = 0;
    // Re-arms a live timer with a new interval, keeping its id; false when unknown.
    virtual bool ResetTimer(TimerId id, std::uint32_t intervalMs) = 0;
    // A killed timer never fires again, even when it was already due. False when unknown.
    virtual bool KillTimer(TimerId id) = 0;
    // Milliseconds on the loop's clock (monotonic).
    virtual std::int64_t NowMs() const = 0;

    // Socket readiness, owning thread only. The callback gets the descriptor and the events
    // that are ready (kSocketRead, kSocketWrite; a hang-up or error reads as kSocketRead, so
    // the reader sees the end). It runs on the owning thread and may change or drop any watch,
    // its own included. The loop never closes the descriptor: drop the watch before closing
    // it. Returns 0 when no id is free.
    static constexpr unsigned kSocketRead = 1;
    static constexpr unsigned kSocketWrite = 2;
    using SocketCallback = std::function<void(int fd, unsigned ready)>;
    virtual SocketWatchId WatchSocket(int fd, unsigned events, SocketCallback callback) = 0;
    // Replaces the events watched; false when unknown.
    virtual bool SetSocketEvents(SocketWatchId id, unsigned events) = 0;
    // A dropped watch is never called again, even when it was already ready. False when unknown.
    virtual bool UnwatchSocket(SocketWatchId id) = 0;

    // The loop of the owning thread, set once by the program or a test.
    static EventLoop* Current();
    static void SetCurrent(EventLoop* loop);
};

// A loop driven by hand: time moves only when the test says so.
class ManualLoop : public EventLoop {
public:
    ManualLoop();
    ~ManualLoop() override;

    void Post(std::function<void()> task) override;
    TimerId SetTimer(std::uint32_t intervalMs, std::function<void(TimerId)> callback) override;
    bool ResetTimer(TimerId id, std::uint32_t intervalMs) override;
    bool KillTimer(TimerId id) override;
    std::int64_t NowMs() const override;
    SocketWatchId WatchSocket(int fd, unsigned events, SocketCallback callback) override;
    bool SetSocketEvents(SocketWatchId id, unsigned events) override;
    bool UnwatchSocket(SocketWatchId id) override;

    // Calls every watch whose socket is ready now (waiting up to `timeoutMs` for the first),
    // each once, then runs the posted tasks. Returns how many watches were called. Sockets are
    // never looked at by Advance or RunPending: readiness comes only when the test asks.
    int PollSockets(int timeoutMs = 0);
    std::size_t LiveSocketWatches() const;

    // Runs the posted tasks (and those they post) until none is left. Returns how many ran.
    int RunPending();
    // Moves the clock forward by `ms` in one step, as if the thread had been busy, then runs
    // the posted tasks and fires every timer that fell due, in order of due time (ties in the
    // order the timers were set, reset or last fired), each once however many periods it
    // missed; its next period counts from now. Tasks posted meanwhile run before the next
    // timer. Advance in steps of the interval to see every period.
    void Advance(std::int64_t ms);
    std::size_t LiveTimers() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A real loop on the calling thread, for programs without windows (servers, tools).
class RealLoop : public EventLoop {
public:
    RealLoop();
    ~RealLoop() override;

    void Post(std::function<void()> task) override;
    TimerId SetTimer(std::uint32_t intervalMs, std::function<void(TimerId)> callback) override;
    bool ResetTimer(TimerId id, std::uint32_t intervalMs) override;
    bool KillTimer(TimerId id) override;
    std::int64_t NowMs() const override;
    SocketWatchId WatchSocket(int fd, unsigned events, SocketCallback callback) override;
    bool SetSocketEvents(SocketWatchId id, unsigned events) override;
    bool UnwatchSocket(SocketWatchId id) override;

    // Runs until Quit (any thread) or, when given, until `maxMs` have passed.
    void Run(std::int64_t maxMs = -1);
    void Quit();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
