#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>

#include "platform/gui/Window.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/TickerQueue.h"

// The two scrolling tapes of the frame's rebars: the news tape (content moving right) and the
// symbol tape (last price and change of the most active symbols, moving left). The ticker
// thread paces them and draws their strips off-screen; the windows live on the UI thread and
// copy the strip when they paint. The thread never reads a record set and never paints a
// window: symbol rows come through a TickerQueue, repaints are posted.
namespace olbem {

class TickerWorker;
class TickerView;

// What a tape shows. Every member is guarded by the worker's lock.
class TickerTape {
public:
    static constexpr int kScrollStep = 2;
    static constexpr int kEmptyRetryTicks = 50;
    static constexpr int kNewsLines = 5;
    static const char* const kSeparator;
    static const char* const kQuery;

    TickerTape(TickerWorker& worker, int direction) : direction(direction), m_worker(worker) {}

    // The strip from scratch: the news tape from the newest `count` headlines, the symbol tape
    // from its queue's rows.
    void BuildStrip(int count);
    // One step; true when the window should repaint.
    bool Tick();
    // The part of the strip the window shows at x in a client of that width: the strip's left
    // edge in client coordinates.
    int StripLeft(int clientWidth) const;

    // How often the tape needs the thread: every step while it has something to move or to
    // build, every kEmptyRetryTicks steps while the symbol tape waits for rows, never while it
    // is out of a band or out of sight (its window hidden, minimised or covered).
    enum class Pace { Asleep, Retrying, Ticking };
    Pace NeededPace() const;

    const int direction; // 0 news, 1 symbols
    QImage strip;
    int scroll = 0;
    QColor background{0xF0, 0xF0, 0xF0};
    QColor text{0, 0, 0};
    bool textChanged = false;
    QFont font;
    int rowsSeen = -1;
    int emptyTicks = 0;
    bool docked = false;
    bool shown = false;
    bool exposed = true;      // the top-level window is not covered
    std::uint32_t window = 0; // the view's handle, 0 once it is gone
    std::unique_ptr<TickerQueue> queue;

private:
    void BuildQuoteStrip();
    void PostQuery();
    TickerWorker& m_worker;
};

// The ticker thread. Made on the UI thread with both tapes' windows (hidden, parentless);
// the frame sets it ready, starts a tape with PostStart when it docks it, and stops it when
// it closes. The destructor joins the thread.
class TickerWorker {
public:
    static constexpr int kStepMs = 30;
    static constexpr int kIdleMs = 1000;
    // With nothing to move the loop sleeps until a change wakes it; this only bounds the nap.
    static constexpr int kAsleepMs = 60000;
    static constexpr int kNewsTapeId = 5000, kSymbolTapeId = 5001;

    // `post` runs a task on the UI thread (any thread may call it); by default the current
    // platform event loop's Post. `nowMs` is the clock the ticks are paced by.
    using Poster = std::function<void(std::function<void()>)>;
    explicit TickerWorker(Poster post = {});
    ~TickerWorker();
    TickerWorker(const TickerWorker&) = delete;
    TickerWorker& operator=(const TickerWorker&) = delete;

    // UI thread: the news tape (0) or the symbol tape (1) while its window lives; null else.
    TickerView* GetTicker(int index) const;
    // The thread begins its loop once this is set.
    void SetReady();
    bool IsRunning() const { return m_running.load(); }
    // WmTickerStart: the tape's first strip; ticking begins with the first tape started.
    void PostStart(int index);
    // Any thread: a headline at the head of the news list; the news tape rebuilds at its
    // next tick.
    void AddNewsLine(const std::string& text);
    // UI thread: forgets the docked tapes (their windows go with the bars) and ends the loop;
    // it wakes at once.
    void Stop();
    // For tests: ticks both tapes once as the loop does.
    void TickOnce();
    // Any thread: a tape's pace may have changed (docked, shown, exposed, rebuilt); the loop
    // looks again at once.
    void Wake();
    // The loop's passes so far (each one a wake-up of the thread).
    std::uint64_t LoopPasses() const { return m_passes.load(); }

    std::mutex& Lock() { return m_lock; }
    TickerTape& Tape(int index) { return *m_tapes[std::size_t(index & 1)]; }
    // Guarded by Lock(); the newest first.
    const std::deque<std::string>& NewsLines() const { return m_news; }
    void PostToUi(std::function<void()> task);
    // The window of a tape asks to be repainted (coalesced until it painted).
    void RequestRepaint(int index);
    void RepaintDone(int index) { m_repaintPending[std::size_t(index & 1)] = false; }

private:
    friend class TickerView;
    void Run(std::stop_token stop);
    void StartTape(int index);
    void Forget(int index); // the tape's window is going

    Poster m_post;
    std::mutex m_lock; // the ticker lock: ticks and every tape state
    std::array<std::unique_ptr<TickerTape>, 2> m_tapes;
    std::array<QPointer<TickerView>, 2> m_views;
    std::array<std::atomic<bool>, 2> m_repaintPending{};
    std::deque<std::string> m_news;
    std::deque<int> m_starts; // thread messages, guarded by m_lock
    bool m_ready = false, m_run = false, m_started = false;
    std::atomic<bool> m_running{false};
    std::atomic<std::uint64_t> m_passes{0};
    bool m_woken = false; // guarded by m_lock
    std::int64_t m_lastTick = 0;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

// A tape's window. Docked in a band of the frame's rebar it scrolls; its context menu offers
// "Remove Ticker" and "Font".
class TickerView : public platform::gui::Window, public XThemeBase {
    Q_OBJECT

public:
    static constexpr int kThemeCategory = 8;
    static constexpr int kSlotBackground = 19, kSlotText = 20;

    TickerView(TickerWorker& worker, int index);
    ~TickerView() override;
    int Index() const { return m_index; }
    // Into a band of the frame's rebar, or out of it.
    void SetDocked(bool docked);
    bool IsDocked() const;
    // False when the tape has no font of its own.
    bool GetLogFont(QFont& font) const;
    // A band's worth of tape, a line of its font high.
    QSize sizeHint() const override;

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The top-level window's exposure (covered, uncovered) reaches the tape's pace.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void ApplyColours();
    void RemoveFromBand();
    void ChooseFont();
    void WatchExposure();
    TickerWorker& m_worker;
    QPointer<QObject> m_watchedWindow;
    const int m_index;
};

} // namespace olbem
