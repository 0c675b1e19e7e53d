#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QImage>
#include <QRect>

// The caption shimmer: one worker thread sweeps a grey-to-yellow glow through the letters
// of every shimmering caption. The worker only renders frames into images; the UI thread
// draws them on the caption windows' frames, unless the item was stopped by then.
namespace olbem {

class MoverBit;

// Receives the frames of the worker (on the worker thread, under the mover's lock).
class ShimmerSink {
public:
    virtual ~ShimmerSink() = default;
    virtual void Frame(MoverBit* item, std::uint32_t window, const QRect& rect,
                       const QImage& frame) = 0;
};

class MoverBit {
public:
    MoverBit(std::uint32_t window, const QRect& rect, QImage source, int speed);
    virtual ~MoverBit() = default;

    // One pass: 0 when stopped, else 1 (a frame drawn or a countdown running).
    int Step(ShimmerSink& sink);
    // The glow at the current position, masked to the text: transparent elsewhere.
    QImage RenderFrame();

    int Interval() const { return m_interval; }
    int Position() const { return m_position; }
    bool Stopped() const { return m_stopped; } // under the mover's lock
    std::uint32_t Window() const { return m_window; }
    const QRect& Rect() const { return m_rect; }

private:
    friend class Mover;
    int m_interval;
    int m_countdown = 1;
    QImage m_mask; // text pixels opaque, background transparent; made at the first frame
    int m_step = 4;
    QImage m_source;
    std::uint32_t m_window;
    QRect m_rect;
    int m_speed;
    int m_position = 0;
    bool m_stopped = false;
};

class Mover {
public:
    static constexpr int kPassMs = 20;
    static constexpr int kIdleMs = 300;

    // The one mover, null until the first StartShimmer.
    static Mover* Instance();
    // Stops the thread and waits for it, then drops every item. Nothing without a thread.
    static void Shutdown();
    // Where frames go; null (the default) draws them on the windows' frames.
    static void SetSink(ShimmerSink* sink);
    static bool HasSink();

    MoverBit* Add(std::uint32_t window, const QRect& rect, QImage source, int speed);
    void Stop(MoverBit* item);
    // UI thread: draws a frame unless the item has been stopped (or the mover is gone).
    static void Compose(MoverBit* item, const QImage& frame);

    std::size_t ItemCount();
    std::uint64_t Passes() const { return m_passes.load(); }
    bool Waiting() const { return m_waiting.load(); }

    ~Mover();
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

private:
    friend MoverBit* StartShimmer(std::uint32_t, const QRect&, const QImage&, int);
    Mover();
    void Run(std::stop_token stop);

    std::mutex m_lock;
    std::condition_variable_any m_wake;
    bool m_woken = false;
    std::vector<std::unique_ptr<MoverBit>> m_items;
    std::atomic<std::uint64_t> m_passes{0};
    std::atomic<bool> m_waiting{false};
    std::jthread m_thread;
};

// The item's window gets the glow of `source` (pixels equal to its top-left one are
// background) at `rect`, in window coordinates; speed 1 to 50, a frame every 50 / speed
// passes of 20 ms.
MoverBit* StartShimmer(std::uint32_t window, const QRect& rect, const QImage& source, int speed);
// UI thread. Once it returns, nothing more reaches the item's window. A second stop, or a
// null item, does nothing.
void StopShimmer(MoverBit* item);

} // namespace olbem
