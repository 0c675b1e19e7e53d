/*
 * Scrolls two tapes, news headlines and symbol quotes, from one worker thread. Each tape's text is
 * drawn once into a strip image; the thread then only moves a scroll position and posts a repaint
 * notice, and the view paints the strip at that position on the UI thread. The worker's lock
 * guards the tapes, the headlines and the run flags. Views change a tape under that lock, release
 * it and call Wake, so that the thread works out anew how soon it must step. Quotes arrive through
 * a query posted to the UI thread and show from a later build on.
 */
#include "workstation/views/TickerTape.h"

#include <chrono>

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWindow>

#include "platform/core/EventLoop.h"
#include "platform/gui/Color.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/ReBar.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// The view's own notice that its strip moved.
constexpr std::uint32_t kWmTapeRepaint = pg::WM_USER + 0x3A1;
constexpr pg::COLORREF kMenuColour = 0xF0F0F0;

// A steady clock, so a change of the system time cannot stall or rush the steps; only differences
// between its readings mean anything.
std::int64_t ClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

const char* const TickerTape::kSeparator = " *** ";
// TickerQueue reads the first four columns by position, so their order has to match its reading.
const char* const TickerTape::kQuery =
    "Select Top 20 SymbolID, LastTradePrice, PercentChangeFromClose, Reuters, todaysVol from "
    "SymbolMarketStats Where GroupID = 1 And Not SymbolID _ 'IDX' Order By todaysVol Desc";

// ---- the tape ----

void TickerTape::BuildStrip(int count) {
    // The strip is shared with painting, so callers hold the worker's lock. Only the news path
    // below resets the scroll position; a rebuilt quote strip keeps it.
    if (direction == 1) {
        BuildQuoteStrip();
        return;
    }
    scroll = 0;
    std::string line;
    int n = 0;
    // AddNewsLine puts new headlines at the front, so the first count lines are the newest.
    for (const std::string& headline : m_worker.NewsLines()) {
        if (n++ >= count)
            break;
        line += headline + kSeparator;
    }
    const QString text = QString::fromStdString(line);
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    QImage made(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // Without headlines the width is 0 and the image is null. A painter cannot draw on that, and a
    // null strip is what Tick and NeededPace take as empty.
    if (!made.isNull()) {
        made.fill(background);
        QPainter p(&made);
        p.setFont(font);
        p.setPen(text.isEmpty() ? background : this->text);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   text);
    }
    strip = made;
}

// Only the id travels to the UI thread, because the queue may be deleted before the task runs.
void TickerTape::PostQuery() {
    if (!queue) {
        queue = std::make_unique<TickerQueue>();
        queue->SetQueryText(kQuery);
    }
    const int id = queue->Id();
    m_worker.PostToUi([id] { TickerQueue::RunById(id); });
}

void TickerTape::BuildQuoteStrip() {
    // Every build asks for fresh rows; what it draws are the rows at hand. No waiting for
    // the answer here (that would hold the ticker lock while the UI thread waits on it to
    // paint): the next build shows what the query brought.
    int held = 0;
    if (queue) {
        std::lock_guard<std::mutex> rows(queue->GetLock());
        held = queue->GetCount();
    }
    // Also creates the queue on the first build, which the reading below relies on. The count was
    // taken before this, so that first build draws no rows.
    PostQuery();
    rowsSeen = held;
    const QFontMetrics metrics(font);
    const QString separator = QString::fromLatin1(kSeparator);
    const int separatorWidth = metrics.horizontalAdvance(separator);
    struct Entry {
        QString text;
        QColor colour;
        int width;
    };
    std::vector<Entry> entries;
    int width = 0, height = 0;
    {
        // Held just to copy and measure the texts; the painting comes after it is released, so it
        // does not hold up the query's Apply.
        std::lock_guard<std::mutex> rows(queue->GetLock());
        // The rows may have been replaced since they were counted, so both the present count and
        // the earlier one limit the loop.
        for (int i = 0; i < queue->GetCount() && i < rowsSeen; ++i) {
            const TickerRow* row = queue->GetAt(i);
            const std::string& change = row->text[3];
            Entry e;
            e.text = QString::fromStdString(row->text[1] + " " + row->text[2] + " " + change);
            // COLORREF keeps red in its low byte, so a rise is blue, a fall is red and anything
            // else black.
            e.colour = change.starts_with('+')   ? pg::ToQColor(0xFF0000)
                       : change.starts_with('-') ? pg::ToQColor(0x0000FF)
                                                 : QColor(0, 0, 0);
            e.width = metrics.horizontalAdvance(e.text);
            width += e.width + separatorWidth;
            height = std::max(height, metrics.height());
            entries.push_back(std::move(e));
        }
    }
    // Goes to the next multiple of 16 above the width, even from an exact multiple: 100 and 96
    // both become 112. With no entries the width stays 0 and the strip null.
    if (!entries.empty())
        width = (width / 16 + 1) * 16;
    QImage made;
    if (width > 0 && height > 0) {
        made = QImage(width, height, QImage::Format_RGB32);
        made.fill(background);
        QPainter p(&made);
        p.setFont(font);
        int x = 0;
        for (const Entry& e : entries) {
            p.setPen(e.colour);
            p.drawText(QRect(x, 0, e.width, height), Qt::AlignLeft | Qt::AlignVCenter, e.text);
            x += e.width;
            p.setPen(QColor(0, 0, 0));
            p.drawText(QRect(x, 0, separatorWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                       separator);
            x += separatorWidth;
        }
    }
    strip = made;
}

// One step of the tape under the worker's lock; true asks the caller for a repaint.
bool TickerTape::Tick() {
    if (!docked || !shown)
        return false;
    // New text replaces the strip and starts it afresh, so this step does not scroll.
    if (textChanged) {
        textChanged = false;
        BuildStrip(kNewsLines);
        return true;
    }
    scroll += kScrollStep;
    // A null strip has width 0, so it gets here on each step and its retries can be counted. News
    // simply starts over, while a symbol strip is rebuilt at the end of each lap to show the rows
    // fetched since.
    if (scroll >= strip.width()) {
        scroll = 0;
        if (direction == 1) {
            if (strip.isNull()) {
                if (++emptyTicks % kEmptyRetryTicks == 0)
                    BuildStrip(kNewsLines);
            } else {
                rowsSeen = -1;
                BuildStrip(kNewsLines);
            }
        }
    }
    return true;
}

TickerTape::Pace TickerTape::NeededPace() const {
    if (!docked || !shown || !exposed)
        return Pace::Asleep;
    // Changed text counts as work even when the strip is empty, since it takes a Tick to build the
    // first one.
    if (textChanged || (!strip.isNull() && strip.width() > 0))
        return Pace::Ticking;
    // An empty symbol strip is rebuilt every kEmptyRetryTicks steps; an empty news strip only
    // when a headline comes.
    return direction == 1 ? Pace::Retrying : Pace::Asleep;
}

// For a client width of 400 and a strip of 1000, news starts at -600 and symbols at 400; after 50
// units of scroll they are at -550 and 350.
int TickerTape::StripLeft(int clientWidth) const {
    // News: the strip's end at the right edge, drawn back by the scroll position, so the
    // text moves right; symbols: the strip enters at the right edge and moves left.
    return direction == 0 ? clientWidth - strip.width() + scroll : clientWidth - scroll;
}

// ---- the worker ----

TickerWorker::TickerWorker(Poster post) : m_post(std::move(post)) {
    // The default poster uses the event loop of the constructing thread, so the worker has to be
    // made on the UI thread. Without a loop there, posted tasks are dropped.
    if (!m_post) {
        platform::EventLoop* loop = platform::EventLoop::Current();
        m_post = [loop](std::function<void()> task) {
            if (loop)
                loop->Post(std::move(task));
        };
    }
    // Each tape is made before its view, whose constructor already writes to it.
    for (int i = 0; i < 2; ++i) {
        m_tapes[std::size_t(i)] = std::make_unique<TickerTape>(*this, i);
        auto* view = new TickerView(*this, i);
        m_views[std::size_t(i)] = view;
    }
    // Started last, because Run uses the tapes. It waits for SetReady before it builds anything.
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

TickerWorker::~TickerWorker() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_run = false;
    }
    // Ends a wait that was given the stop token, even if its own condition does not hold.
    m_thread.request_stop();
    m_wake.notify_all();
    // Joined without the lock, which the thread needs to leave its wait, and before the views are
    // deleted, so it cannot post to a window being destroyed.
    if (m_thread.joinable())
        m_thread.join();
    // Windows still alive (never docked, taken out again, or bars not yet gone) go with the
    // worker; a window its rebar deleted has left its pointer null.
    for (auto& view : m_views)
        delete view.data();
}

TickerView* TickerWorker::GetTicker(int index) const {
    if (index != 0 && index != 1)
        return nullptr;
    return m_views[std::size_t(index)].data();
}

void TickerWorker::SetReady() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ready = true;
    }
    m_wake.notify_all();
}

// The index is not checked here; StartTape ignores any but 0 and 1.
void TickerWorker::PostStart(int index) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_starts.push_back(index);
    }
    m_wake.notify_all();
}

void TickerWorker::AddNewsLine(const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // An empty text adds no headline but still has the news strip rebuilt.
        if (!text.empty())
            m_news.push_front(text);
        m_tapes[0]->textChanged = true;
        m_woken = true;
    }
    m_wake.notify_all();
}

// The flag is needed besides the notification: the wait tests it, and would otherwise go back to
// sleep. Takes the worker's lock, so it must not be called while holding it.
void TickerWorker::Wake() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_woken = true;
    }
    m_wake.notify_all();
}

// Asks the thread to end but does not wait for it; the destructor joins.
void TickerWorker::Stop() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Docked tapes are not ticked again: their windows go with the frame's bars.
        for (auto& tape : m_tapes)
            tape->docked = false;
        m_run = false;
    }
    m_thread.request_stop();
    m_wake.notify_all();
}

void TickerWorker::PostToUi(std::function<void()> task) {
    m_post(std::move(task));
}

// At most one notice per tape is under way, so a slow UI thread does not collect a queue of
// repaints. The window is tested first, so a tape without one does not get marked as pending.
void TickerWorker::RequestRepaint(int index) {
    TickerTape& tape = *m_tapes[std::size_t(index & 1)];
    if (!tape.window || m_repaintPending[std::size_t(index & 1)].exchange(true))
        return;
    // A notice that could not be posted will never be answered, so the mark is taken back;
    // otherwise the tape would not be repainted again.
    if (!pg::Window::PostToHandle(tape.window, kWmTapeRepaint))
        m_repaintPending[std::size_t(index & 1)] = false;
}

// Called as the view is destroyed: no more notices go to its handle, and Tick leaves the tape
// alone.
void TickerWorker::Forget(int index) {
    std::lock_guard<std::mutex> hold(m_lock);
    TickerTape& tape = *m_tapes[std::size_t(index)];
    tape.window = 0;
    tape.docked = tape.shown = false;
}

void TickerWorker::StartTape(int index) {
    if (index != 0 && index != 1)
        return;
    m_tapes[std::size_t(index)]->BuildStrip(TickerTape::kNewsLines);
    RequestRepaint(index);
    // The first start of either tape begins the stepping, counted from this moment.
    if (!m_started) {
        m_started = true;
        m_lastTick = ClockMs();
    }
}

void TickerWorker::TickOnce() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (int i = 0; i < 2; ++i)
        if (m_tapes[std::size_t(i)]->Tick())
            RequestRepaint(i);
}

// Holds the lock for the whole of each pass and gives it up only while waiting, so the code called
// from here must not lock it again.
void TickerWorker::Run(std::stop_token stop) {
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_ready && !stop.stop_requested())
        m_wake.wait_for(hold, stop, std::chrono::milliseconds(100), [this] { return m_ready; });
    if (stop.stop_requested())
        return;
    // This cannot undo an earlier Stop, because the loop tests the stop token as well.
    m_run = true;
    m_running = true;
    while (m_run && !stop.stop_requested()) {
        ++m_passes;
        // Cleared before the tapes are looked at; a Wake during the wait below sets it again and
        // starts a new pass.
        m_woken = false;
        while (!m_starts.empty() && m_run) {
            const int index = m_starts.front();
            m_starts.pop_front();
            StartTape(index);
        }
        std::int64_t wait = kIdleMs;
        if (m_started) {
            // The busier tape sets the pace for both, which needs the values of Pace to rise from
            // Asleep to Ticking.
            TickerTape::Pace pace = TickerTape::Pace::Asleep;
            for (const auto& tape : m_tapes)
                pace = std::max(pace, tape->NeededPace());
            // Nothing to move: no steps (an idle program stays asleep). A symbol tape waiting
            // for rows is stepped as the loop would have stepped it, in one go.
            const std::int64_t step = pace == TickerTape::Pace::Retrying
                                          ? kStepMs * TickerTape::kEmptyRetryTicks
                                          : kStepMs;
            const std::int64_t now = ClockMs();
            if (pace == TickerTape::Pace::Asleep) {
                wait = kAsleepMs;
                // Moved along while asleep, so that the time slept does not count as a step
                // already due on waking.
                m_lastTick = now;
            } else {
                // Due at the step's end, not a millisecond past it: the wait below ends
                // exactly there, and a strict test cost a second wake-up per step.
                if (now - m_lastTick >= step) {
                    // Set to now and not one step on, so steps missed during a delay are dropped
                    // instead of being made up in a burst.
                    m_lastTick = now;
                    for (int i = 0; i < 2 && m_run; ++i) {
                        TickerTape& tape = *m_tapes[std::size_t(i)];
                        // The step that brings the count to the next retry.
                        constexpr int k = TickerTape::kEmptyRetryTicks;
                        // Skips the count to just before the next multiple of k. Were k 10, a
                        // count of 13 would become 19, and the increment in Tick would make it 20
                        // and rebuild the strip.
                        if (pace == TickerTape::Pace::Retrying &&
                            tape.NeededPace() == TickerTape::Pace::Retrying)
                            tape.emptyTicks = (tape.emptyTicks / k + 1) * k - 1;
                        if (tape.Tick())
                            RequestRepaint(i);
                    }
                }
                // The clock is read again because building a strip takes time; at least 1 ms is
                // waited, so an overdue step still lets others have the lock.
                wait = std::max<std::int64_t>(1, m_lastTick + step - ClockMs());
            }
        }
        m_wake.wait_for(hold, stop, std::chrono::milliseconds(wait),
                        [this] { return !m_starts.empty() || !m_run || m_woken; });
    }
    m_running = false;
}

// ---- the window ----

TickerView::TickerView(TickerWorker& worker, int index)
    : pg::Window(nullptr), XThemeBase(this, kThemeCategory), m_worker(worker), m_index(index) {
    SetDlgCtrlID(index == 0 ? TickerWorker::kNewsTapeId : TickerWorker::kSymbolTapeId);
    SetDefaultColor(kSlotBackground, kMenuColour);
    SetDefaultColor(kSlotText, 0x000000);
    resize(300, 22);
    // Each step repaints the whole tape; it fills every pixel, so nothing under it is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    {
        // The thread measures and draws with the tape's own copy of the font, so that copy must be
        // in place before ApplyColours builds the first strip.
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        TickerTape& tape = m_worker.Tape(index);
        tape.window = Handle();
        tape.font = font();
    }
    // Outside the block above because it takes the same lock, which is not recursive.
    ApplyColours();
    // In the command maps, so that the tape's menu finds its handlers.
    AddCommand(res::ID_TICKER_REMOVETICKER, [this] { RemoveFromBand(); });
    AddCommand(res::ID_TICKER_FONT, [this] { ChooseFont(); });
}

TickerView::~TickerView() {
    m_worker.Forget(m_index);
}

// The colours are drawn into the strip, so a change means a rebuild; unchanged colours return
// early and leave the strip alone.
void TickerView::ApplyColours() {
    // A slot the theme does not have reads as 0xFFFFFFFF: the defaults then.
    auto colour = [this](int slot, pg::COLORREF fallback) {
        const std::uint32_t c = GetColor(slot);
        return pg::ToQColor(c == 0xFFFFFFFF ? fallback : c);
    };
    const QColor bg = colour(kSlotBackground, kMenuColour);
    const QColor fg = colour(kSlotText, 0x000000);
    {
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        TickerTape& tape = m_worker.Tape(m_index);
        if (tape.background == bg && tape.text == fg)
            return;
        tape.background = bg;
        tape.text = fg;
        tape.rowsSeen = -1;
        tape.BuildStrip(TickerTape::kNewsLines);
    }
    // Called once the lock is released, since Wake takes it itself.
    m_worker.Wake();
}

void TickerView::SetDocked(bool docked) {
    {
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        m_worker.Tape(m_index).docked = docked;
    }
    m_worker.Wake();
}

bool TickerView::IsDocked() const {
    std::lock_guard<std::mutex> hold(m_worker.Lock());
    return m_worker.Tape(m_index).docked;
}

QSize TickerView::sizeHint() const {
    return QSize(400, fontMetrics().height() + 6);
}

// WA_SetFont is set only when a font was given to the widget explicitly; an inherited font gives
// false and leaves out untouched.
bool TickerView::GetLogFont(QFont& out) const {
    if (!testAttribute(Qt::WA_SetFont))
        return false;
    out = font();
    return true;
}

pg::LRESULT TickerView::WindowProc(std::uint32_t msg, pg::WPARAM wParam, pg::LPARAM lParam) {
    if (msg == kWmTapeRepaint) {
        // Reported before the update, so that a step taken from now on can post its own notice.
        m_worker.RepaintDone(m_index);
        update();
        return 0;
    }
    if (msg == res::WmThemeRelayout) {
        ApplyColours();
        update();
        return 0;
    }
    return pg::Window::WindowProc(msg, wParam, lParam);
}

void TickerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Held while drawing, so the thread cannot replace or move the strip halfway through the
    // paint.
    std::lock_guard<std::mutex> hold(m_worker.Lock());
    const TickerTape& tape = m_worker.Tape(m_index);
    p.fillRect(rect(), tape.background);
    if (tape.strip.isNull())
        return;
    // Centres the strip; this is negative when the strip is taller than the window, which then
    // cuts it off equally at top and bottom.
    const int top = (height() - tape.strip.height()) / 2;
    p.drawImage(QPoint(tape.StripLeft(width()), top), tape.strip);
}

// Covers any font change, whether from ChooseFont or inherited from a parent, as the strip was
// drawn in the old font.
void TickerView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        TickerTape& tape = m_worker.Tape(m_index);
        tape.font = font();
        tape.rowsSeen = -1;
        tape.BuildStrip(TickerTape::kNewsLines);
        update();
    }
    // Tested a second time so that Wake runs after the block above has released the lock.
    if (e->type() == QEvent::FontChange)
        m_worker.Wake();
    pg::Window::changeEvent(e);
}

void TickerView::showEvent(QShowEvent* e) {
    // Looked up at each show, because docking or undocking can put the view under another
    // top-level window.
    WatchExposure();
    {
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        m_worker.Tape(m_index).shown = true;
    }
    m_worker.Wake();
    pg::Window::showEvent(e);
}

void TickerView::hideEvent(QHideEvent* e) {
    // Also when the main window is minimised: its children are hidden with it.
    {
        std::lock_guard<std::mutex> hold(m_worker.Lock());
        m_worker.Tape(m_index).shown = false;
    }
    m_worker.Wake();
    pg::Window::hideEvent(e);
}

// Watches the native window of the top-level widget and drops the filter from the one watched
// before. With no native window yet, nothing is watched until the next show.
void TickerView::WatchExposure() {
    QWidget* top = window();
    QObject* handle = top ? top->windowHandle() : nullptr;
    if (handle == m_watchedWindow.data())
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = handle;
    if (handle)
        handle->installEventFilter(this);
}

// While the window is not exposed, NeededPace reports Asleep and the tapes stop stepping. The
// event itself is passed on as usual.
bool TickerView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_watchedWindow.data() && e->type() == QEvent::Expose) {
        const bool exposed = static_cast<QWindow*>(watched)->isExposed();
        {
            std::lock_guard<std::mutex> hold(m_worker.Lock());
            m_worker.Tape(m_index).exposed = exposed;
        }
        m_worker.Wake();
    }
    return pg::Window::eventFilter(watched, e);
}

// Only a docked tape has a menu. The popup is found by the command it holds, not by its position,
// so other popups can be added to the menu resource.
void TickerView::contextMenuEvent(QContextMenuEvent* e) {
    if (!IsDocked())
        return;
    if (pg::Window* main = pg::GetMainWnd())
        main->SendMessage(res::WmBandContextTarget, 0, reinterpret_cast<pg::LPARAM>(this));
    pg::CMenu menu;
    if (!menu.LoadMenu(res::IDR_BVIEW))
        return;
    // The popup that holds "Remove Ticker".
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const pg::HMENU popup = menu.GetSubMenu(i);
        if (popup && pg::GetMenuState(popup, res::ID_TICKER_REMOVETICKER, 0) != 0xFFFFFFFF) {
            // Out of its menu first: the popup is destroyed once it closes.
            menu.RemoveMenu(std::uint32_t(i), pg::MF_BYPOSITION);
            pg::CMenu shown;
            shown.Attach(popup);
            TrackGMenuPopup(&shown, pg::TPM_LEFTALIGN | pg::TPM_RIGHTBUTTON, e->globalPos().x(),
                            e->globalPos().y(), this);
            return;
        }
    }
}

// Takes the tape out of its bar but keeps the window alive, without a parent, so it can be docked
// again; the worker deletes it in the end.
void TickerView::RemoveFromBand() {
    // Read before setParent below clears it; null when the view is not in a rebar, and the band
    // steps are then skipped.
    auto* rebar = qobject_cast<pg::ReBarCtrl*>(parentWidget());
    if (rebar) {
        for (int b = 0; b < rebar->GetBandCount(); ++b) {
            pg::REBARBANDINFO info;
            info.fMask = pg::RBBIM_CHILD;
            rebar->GetBandInfo(b, info);
            if (info.hwndChild == this) {
                // Band indexes shift after a deletion, so the loop ends here.
                rebar->DeleteBand(b);
                break;
            }
        }
    }
    SetDocked(false);
    hide();
    setParent(nullptr);
    // A bar whose last band has gone is hidden instead of staying as an empty strip.
    if (rebar && rebar->GetBandCount() == 0)
        rebar->hide();
}

// A cancelled dialog changes nothing. A new font reaches the tape through changeEvent, which
// rebuilds the strip.
void TickerView::ChooseFont() {
    const QFont initial = font();
    if (std::optional<QFont> chosen = pg::ChooseFont(initial, this))
        setFont(*chosen);
}

} // namespace olbem
