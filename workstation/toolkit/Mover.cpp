/*
 * Animates a glow through caption text with one worker thread that steps every item in timed
 * passes. StartShimmer creates the mover on demand and adds an item; each pass renders due items
 * and hands the frames to the installed sink, or to the window sink, which queues them to the UI
 * thread for Compose. Stopping an item only marks it, and Compose checks the mark before drawing.
 * Items belong to the mover and are freed when Shutdown deletes it, after the thread has been
 * joined.
 */
#include "workstation/toolkit/Mover.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>

#include "platform/gui/Gdip.h"
#include "platform/gui/Window.h"

namespace olbem {

namespace gdip = platform::gui::gdip;

namespace {
// Guards g_instance. Where both locks are needed, this one is taken before the mover's m_lock, as
// in Compose; the reverse order could deadlock.
std::mutex g_instanceLock;
Mover* g_instance = nullptr;
std::atomic<ShimmerSink*> g_sink{nullptr};

// Hands frames to the UI thread, which draws them.
class WindowSink : public ShimmerSink {
public:
    void Frame(MoverBit* item, std::uint32_t, const QRect&, const QImage& frame) override {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The call must be queued: Frame runs under the mover's lock, which Compose takes itself,
        // so a direct call would deadlock. The lambda holds its own QImage, but just the bare item
        // pointer, which Compose looks up before using.
        QMetaObject::invokeMethod(
            app, [item, frame] { Mover::Compose(item, frame); }, Qt::QueuedConnection);
    }
};
WindowSink g_windowSink;
} // namespace

// The interval is a whole number of passes: speed 20 gives 2, and speeds from 26 to 50 all give 1.
MoverBit::MoverBit(std::uint32_t window, const QRect& rect, QImage source, int speed)
    : m_interval(50 / std::clamp(speed, 1, 50)), m_source(std::move(source)), m_window(window),
      m_rect(rect), m_speed(std::clamp(speed, 1, 50)) {}

int MoverBit::Step(ShimmerSink& sink) {
    if (m_stopped)
        return 0;
    // The countdown starts at 1, so the first pass renders at once.
    if (--m_countdown > 0)
        return 1;
    m_countdown = m_interval;
    sink.Frame(this, m_window, m_rect, RenderFrame());
    const int w = m_rect.width();
    // The glow swings from beyond one side to beyond the other. With a width of 100 it moves 4
    // pixels a frame, turns at 252 (the first step past 250), and turns again at -152.
    m_position += m_step;
    if (m_position >= 2.5 * w || m_position < -1.5 * w)
        m_step = -m_step;
    return 1;
}

QImage MoverBit::RenderFrame() {
    const int w = std::max(1, m_rect.width()), h = std::max(1, m_rect.height());
    if (m_mask.isNull()) {
        QImage src = m_source.convertToFormat(QImage::Format_RGB32)
                         .copy(0, 0, w, h); // outside the source reads as background
        // Alpha is forced to opaque in the comparison below, so it takes no part in telling text
        // from background. A null source gives a fully transparent mask.
        const QRgb background = m_source.isNull() ? 0 : src.pixel(0, 0);
        m_mask = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(m_mask.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = (m_source.isNull() || (in[x] | 0xFF000000u) == (background | 0xFF000000u))
                             ? 0u
                             : 0xFFFFFFFFu;
        }
    }
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    gdip::GraphicsPath path;
    // The gradient area reaches half a height above and below the frame, so its grey boundary lies
    // outside the visible rows there.
    path.AddRectangle(QRectF(0, -h / 2.0, w, 2.0 * h));
    gdip::PathGradientBrush glow(path);
    glow.SetInterpolationColors({{0xFF828282, 0.0f}, {0xFFFFFF00, 1.0f}});
    glow.SetCenterPoint(QPointF(m_position, h / 2.0));
    // A new QImage has undefined pixels; Source mode overwrites them instead of blending with
    // them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(0, -h / 2.0, w, 2.0 * h), glow.ToQBrush());
    // Only the text keeps the glow.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, m_mask);
    return frame;
}

Mover::Mover() {
    // Started in the body, when the lock, the condition and the item list already exist for Run to
    // use.
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

Mover::~Mover() {
    m_thread.request_stop();
    {
        // Setting the flag under the lock keeps the worker from missing it between testing the
        // predicate and going to sleep.
        std::lock_guard<std::mutex> guard(m_lock);
        m_woken = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

Mover* Mover::Instance() {
    std::lock_guard<std::mutex> guard(g_instanceLock);
    return g_instance;
}

void Mover::SetSink(ShimmerSink* sink) {
    // Run reads the sink once per pass, so the previous one must outlive a pass already under way.
    g_sink.store(sink);
}
bool Mover::HasSink() {
    return g_sink.load() != nullptr;
}

void Mover::Shutdown() {
    Mover* m = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceLock);
        // The pointer is taken out under the lock and deleted outside it, so other callers see
        // null instead of blocking during the join. A second call deletes null, which does
        // nothing.
        std::swap(m, g_instance);
    }
    delete m; // stops, wakes and joins the thread; frees the items
}

MoverBit* Mover::Add(std::uint32_t window, const QRect& rect, QImage source, int speed) {
    MoverBit* item = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The list holds pointers, so its growth does not move the items, and the returned address
        // stays valid until the mover is deleted.
        m_items.push_back(std::make_unique<MoverBit>(window, rect, std::move(source), speed));
        item = m_items.back().get();
        m_woken = true;
    }
    m_wake.notify_all();
    return item;
}

void Mover::Stop(MoverBit* item) {
    // The argument is compared by address and not dereferenced. A sink must not call this from
    // Frame, where the lock is already held.
    std::lock_guard<std::mutex> guard(m_lock);
    // An item of an earlier mover (shut down since) is no longer there to stop.
    for (auto& i : m_items)
        if (i.get() == item)
            i->m_stopped = true;
}

std::size_t Mover::ItemCount() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_items.size();
}

void Mover::Compose(MoverBit* item, const QImage& frame) {
    // Held until the drawing is done, so Shutdown cannot take the mover away meanwhile. The item
    // lock covers just the lookup and the copies, leaving the worker free while the window is
    // painted.
    std::lock_guard<std::mutex> guard(g_instanceLock);
    Mover* m = g_instance;
    if (!m)
        return; // shut down: the items are gone
    std::uint32_t handle = 0;
    QRect rect;
    {
        std::lock_guard<std::mutex> items(m->m_lock);
        // A frame queued before a shutdown may name an item of an earlier mover.
        auto known = std::find_if(m->m_items.begin(), m->m_items.end(),
                                  [item](const auto& i) { return i.get() == item; });
        if (known == m->m_items.end() || item->m_stopped)
            return;
        handle = item->m_window;
        rect = item->m_rect;
    }
    platform::gui::Window* w = platform::gui::Window::FromHandle(handle);
    if (!w)
        return;
    auto dc = w->GetWindowDC();
    dc->Painter().drawImage(rect.topLeft(), frame);
}

void Mover::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        int sum = 0;
        bool empty = false;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_woken = false; // wakes from here on are seen by the wait below
            ShimmerSink* sink = g_sink.load();
            ShimmerSink& target = sink ? *sink : g_windowSink;
            for (auto& item : m_items)
                sum += item->Step(target);
            // Taken before the wait, so an item that wakes an empty mover gets its first pass
            // after kIdleMs (300 ms); if stopped items were present, the delay is kPassMs (20 ms).
            empty = m_items.empty();
            m_passes.fetch_add(1);
            if (stop.stop_requested())
                break;
            // A sum of 0 means no item is live, so the worker sleeps until Add or a stop request
            // wakes it.
            if (sum == 0) {
                m_waiting = true;
                m_wake.wait(guard, stop, [this] { return m_woken; });
                m_waiting = false;
            }
        }
        // The wait releases the lock, letting Add and Stop in between passes. Its predicate stays
        // false, so a notification from Add does not shorten it.
        std::unique_lock<std::mutex> guard(m_lock);
        // Sleeps, but a shutdown cuts it short.
        m_wake.wait_for(guard, stop, std::chrono::milliseconds(empty ? kIdleMs : kPassMs),
                        [] { return false; });
    }
}

MoverBit* StartShimmer(std::uint32_t window, const QRect& rect, const QImage& source, int speed) {
    Mover* m = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceLock);
        if (!g_instance) {
            // Created under the lock so that two simultaneous first calls cannot make two movers.
            // After a Shutdown the next call makes a new one, while the exit handler is registered
            // once.
            g_instance = new Mover();
            // A program that never shuts the mover down still joins it before its statics go.
            static const bool joinsAtExit = std::atexit([] { Mover::Shutdown(); }) == 0;
            (void)joinsAtExit;
        }
        m = g_instance;
    }
    return m->Add(window, rect, source, speed);
}

void StopShimmer(MoverBit* item) {
    if (!item)
        return;
    if (Mover* m = Mover::Instance())
        m->Stop(item);
}

} // namespace olbem
