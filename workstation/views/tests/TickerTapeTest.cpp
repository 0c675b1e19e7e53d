// The ticker tapes: the rows their queue fetches on the UI thread, the strips the ticker
// thread builds and scrolls, the thread's start and stop, and the tapes as a user sees them
// in a rebar band.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Color.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/TickerQueue.h"
#include "workstation/views/TickerTape.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::gui::COLORREF;
using platform::gui::PixelAt;

// The market statistics table the symbol tape reads: key = SymbolID.
struct MarketStats {
    struct Row {
        std::string symbol, reuters, price, change;
        int volume, group;
    };
    explicit MarketStats(const std::vector<Row>& rows) {
        test::AddColumns(t, "SymbolMarketStats",
                         {{"SymbolID", 0},
                          {"LastTradePrice", 0},
                          {"PercentChangeFromClose", 0},
                          {"Reuters", 0},
                          {"todaysVol", 1},
                          {"GroupID", 1}});
        t.Register();
        for (const Row& r : rows)
            Write(r);
    }
    void Write(const Row& r) {
        test::WriteRow(t, {r.symbol, r.price, r.change, r.reuters, std::to_string(r.volume),
                           std::to_string(r.group)});
    }
    kelmora::MemTable t;
};

// Tasks the ticker posts to the UI thread, run when the test says.
struct UiQueue {
    std::mutex lock;
    std::vector<std::function<void()>> tasks;
    TickerWorker::Poster Poster() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> hold(lock);
            tasks.push_back(std::move(task));
        };
    }
    int Run() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> hold(lock);
            now.swap(tasks);
        }
        for (auto& t : now)
            t();
        return int(now.size());
    }
};

std::vector<std::string> Keys(TickerQueue& q) {
    std::lock_guard<std::mutex> hold(q.GetLock());
    std::vector<std::string> keys;
    for (int i = 0; i < q.GetCount(); ++i)
        keys.push_back(q.GetAt(i)->text[1]);
    return keys;
}

TEST(TickerQueueTest, RowsFollowTheQueryAndKeepTheirIdentity) {
    TickerQueue q;
    q.SetQueryText(TickerTape::kQuery);
    // Before the market tables exist nothing runs and nothing changes.
    EXPECT_EQ(q.RunQuery(), 0);
    EXPECT_EQ(q.GetCount(), 0);
    MarketStats stats({{"A1", " RA ", "10.5", "+1.2", 300, 1},
                       {"B2", "RB", "7", "-0.4", 500, 1},
                       {"IDX30", "RI", "900", "+2", 900, 1}, // an index: left out
                       {"C3", "RC", "3", "0", 100, 2},       // another group: left out
                       {"D4", "RD", "1", "0", 200, 1}});
    ASSERT_EQ(q.RunQuery(), 1);
    // By volume, most first; the key trimmed.
    EXPECT_EQ(Keys(q), (std::vector<std::string>{"RB", "RA", "RD"}));
    const TickerRow* b = q.GetAt(0);
    EXPECT_EQ(b->text, (std::array<std::string, 4>{"B2", "RB", "7", "-0.4"}));
    // A later run: a kept key keeps its row, with the new values; a key that left the result
    // is gone.
    stats.Write({"B2", "RB", "7.5", "+0.3", 500, 1});
    stats.Write({"D4", "RD", "1", "0", 200, 3});
    ASSERT_EQ(q.RunQuery(), 1);
    EXPECT_EQ(Keys(q), (std::vector<std::string>{"RB", "RA"}));
    EXPECT_EQ(q.GetAt(0), b);
    EXPECT_EQ(b->text[2], "7.5");
    EXPECT_EQ(b->text[3], "+0.3");
}

// A ticker thread makes, reads and deletes queues while the UI thread runs them by id: the
// query of a queue is opened and deleted on the UI thread only. Under the thread sanitizer
// (QEB_TSAN) it runs for ten seconds.
TEST(TickerQueueTest, QueuesComeAndGoWhileTheUiThreadRunsThem) {
    MarketStats stats({{"A1", "RA", "1", "0", 1, 1}, {"B2", "RB", "2", "0", 2, 1}});
    UiQueue ui;
    TickerQueue::SetUiPoster(ui.Poster());
    struct Undo {
        ~Undo() { TickerQueue::SetUiPoster(nullptr); }
    } undo;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::atomic<int> latest{0}, rowsSeen{0}, made{0};
    std::thread ticker([&] {
#ifdef QEB_TSAN
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto more = [&] { return std::chrono::steady_clock::now() < end; };
#else
        int rounds = 300;
        auto more = [&] { return rounds-- > 0; };
#endif
        while (more()) {
            auto q = std::make_unique<TickerQueue>();
            q->SetQueryText(TickerTape::kQuery);
            latest = q->Id();
            ++made;
            for (int i = 0; i < 3; ++i) {
                std::lock_guard<std::mutex> hold(q->GetLock());
                for (int r = 0; r < q->GetCount(); ++r)
                    rowsSeen += q->GetAt(r)->text[1].empty() ? 0 : 1;
            }
            std::this_thread::yield();
        }
        done = true;
    });
    int runs = 0;
    while (!done) {
        if (TickerQueue::RunById(latest))
            ++runs;
        // The deletions the ticker handed over, here on the UI thread.
        ui.Run();
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
    }
    ticker.join();
    ui.Run();
    EXPECT_GT(made.load(), 0);
    EXPECT_GE(runs, 0);
    // Every queue is gone: no id is found any more.
    EXPECT_FALSE(TickerQueue::RunById(latest));
}

// The query of a queue that ran is handed to the UI thread when the queue goes.
TEST(TickerQueueTest, ADeletedQueuesQueryGoesToTheUiThread) {
    MarketStats stats({{"A1", "RA", "1", "0", 1, 1}});
    UiQueue ui;
    TickerQueue::SetUiPoster(ui.Poster());
    struct Undo {
        ~Undo() { TickerQueue::SetUiPoster(nullptr); }
    } undo;
    { TickerQueue never; }
    EXPECT_EQ(ui.Run(), 0); // nothing was opened
    std::unique_ptr<TickerQueue> q = std::make_unique<TickerQueue>();
    q->SetQueryText(TickerTape::kQuery);
    ASSERT_TRUE(TickerQueue::RunById(q->Id()));
    std::thread([&] { q.reset(); }).join();
    EXPECT_EQ(ui.Run(), 1);
}

TEST(TickerQueueTest, ARequestForAGoneQueueDoesNothing) {
    MarketStats stats({{"A1", "RA", "1", "0", 1, 1}});
    int id = 0;
    {
        TickerQueue q;
        q.SetQueryText(TickerTape::kQuery);
        id = q.Id();
        EXPECT_TRUE(TickerQueue::RunById(id));
        EXPECT_EQ(q.GetCount(), 1);
    }
    EXPECT_FALSE(TickerQueue::RunById(id));
    TickerQueue other;
    EXPECT_NE(other.Id(), id); // ids are never reused
}

// The strip's colour at the middle of the text of entry `n` (entries measured as drawn).
TEST(TickerTapeStrips, QuoteEntriesAreColouredByTheirChange) {
    platform::gui::EnsureApplication();
    MarketStats stats({{"A1", "UP", "10", "+1.5", 300, 1},
                       {"B2", "DN", "20", "-2.5", 200, 1},
                       {"C3", "EQ", "30", "0.0", 100, 1}});
    UiQueue ui;
    TickerWorker worker(ui.Poster());
    std::lock_guard<std::mutex> hold(worker.Lock());
    TickerTape& tape = worker.Tape(1);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    font.setBold(true);
    tape.font = font;
    // The first build has no rows yet: it asks for them and draws nothing.
    tape.BuildStrip(5);
    EXPECT_TRUE(tape.strip.isNull());
    EXPECT_EQ(ui.Run(), 1);
    tape.rowsSeen = -1;
    tape.BuildStrip(5);
    ASSERT_FALSE(tape.strip.isNull());
    EXPECT_EQ(tape.strip.width() % 16, 0);
    const QFontMetrics m(font);
    const int sep = m.horizontalAdvance(TickerTape::kSeparator);
    EXPECT_GT(tape.strip.width(), m.horizontalAdvance("UP 10 +1.5DN 20 -2.5EQ 30 0.0") + 3 * sep);
    const struct {
        const char* entry;
        COLORREF ink;
    } entries[] = {{"UP 10 +1.5", 0xFF0000}, {"DN 20 -2.5", 0x0000FF}, {"EQ 30 0.0", 0x000000}};
    int x = 0;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const int w = m.horizontalAdvance(e.entry);
        // Its own ink, and none of the other entries' inks.
        std::map<COLORREF, int> inks;
        for (int px = x; px < x + w; ++px)
            for (int py = 0; py < tape.strip.height(); ++py)
                ++inks[PixelAt(tape.strip, px, py)];
        for (const auto& other : entries)
            if (other.ink != e.ink) {
                EXPECT_EQ(inks[other.ink], 0) << std::hex << other.ink;
            }
        const int inked = inks[e.ink];
        EXPECT_GT(inked, 5);
        x += w + sep;
    }
}

TEST(TickerTapeStrips, AnEmptySymbolTapeRetriesEveryFiftiethTick) {
    platform::gui::EnsureApplication();
    UiQueue ui;
    TickerWorker worker(ui.Poster());
    std::lock_guard<std::mutex> hold(worker.Lock());
    TickerTape& tape = worker.Tape(1);
    tape.docked = tape.shown = true;
    tape.BuildStrip(5);
    EXPECT_EQ(ui.Run(), 1);
    int asked = 0;
    for (int tick = 1; tick <= 100; ++tick) {
        EXPECT_TRUE(tape.Tick());
        asked += ui.Run();
        EXPECT_TRUE(tape.strip.isNull());
    }
    EXPECT_EQ(asked, 2);
    // Not docked, or its bar hidden: no tick at all.
    tape.shown = false;
    EXPECT_FALSE(tape.Tick());
}

TEST(TickerTapeStrips, ANewsLineShowsFromTheNextTickAtTheStart) {
    platform::gui::EnsureApplication();
    TickerWorker worker([](std::function<void()>) {});
    worker.AddNewsLine("Older headline");
    worker.AddNewsLine(""); // nothing added, but the tape rebuilds
    std::unique_lock<std::mutex> hold(worker.Lock());
    TickerTape& news = worker.Tape(0);
    news.docked = news.shown = true;
    EXPECT_TRUE(news.Tick()); // the changed text: rebuilt, not moved
    EXPECT_EQ(news.scroll, 0);
    const int oldWidth = news.strip.width();
    EXPECT_EQ(worker.NewsLines().size(), 1u);
    for (int i = 0; i < 5; ++i)
        news.Tick();
    EXPECT_EQ(news.scroll, 10);
    hold.unlock();
    worker.AddNewsLine("Newest");
    hold.lock();
    EXPECT_EQ(news.scroll, 10);
    news.Tick();
    EXPECT_EQ(news.scroll, 0);
    EXPECT_EQ(worker.NewsLines().front(), "Newest");
    const QFontMetrics m(news.font);
    EXPECT_EQ(news.strip.width(), oldWidth + m.horizontalAdvance("Newest *** "));
    // Only five headlines are shown.
    hold.unlock();
    for (int i = 0; i < 8; ++i)
        worker.AddNewsLine("H" + std::to_string(i));
    hold.lock();
    news.Tick();
    EXPECT_EQ(news.strip.width(), m.horizontalAdvance("H7 *** H6 *** H5 *** H4 *** H3 *** "));
    // The position wraps at the strip's width.
    const int steps = (news.strip.width() + 1) / TickerTape::kScrollStep;
    for (int i = 0; i < steps - 1; ++i)
        news.Tick();
    EXPECT_GT(news.scroll, 0);
    news.Tick();
    EXPECT_EQ(news.scroll, 0);
}

// The worker's first tape, docked and shown.
TickerView* ShowDockedTape(TickerWorker& worker) {
    TickerView* view = worker.GetTicker(0);
    view->SetDocked(true);
    view->show();
    return view;
}

// The first tape's scroll position, read under the worker's lock.
int FirstTapeScroll(TickerWorker& worker) {
    std::lock_guard<std::mutex> hold(worker.Lock());
    return worker.Tape(0).scroll;
}

// The UI thread's events handled until `done` holds or `most` has passed; whether it holds.
template <class F> bool RunEventsUntil(F done, std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (!done() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(TickerWorkerThread, TicksOnceStartedAndStopsAtOnce) {
    platform::gui::EnsureApplication();
    UiQueue ui;
    auto worker = std::make_unique<TickerWorker>(ui.Poster());
    worker->AddNewsLine("Markets open higher");
    TickerView* view = worker->GetTicker(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(worker->GetTicker(2), nullptr);
    view->SetDocked(true);
    view->show();
    auto scroll = [&] { return FirstTapeScroll(*worker); };
    worker->PostStart(0);
    // Nothing runs before the ready flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(scroll(), 0);
    worker->SetReady();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (scroll() < 6 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(scroll(), 6);
    EXPECT_TRUE(worker->IsRunning());
    // Stop wakes the loop: it ends well before its next sleep would.
    worker->Stop();
    const auto stopped = std::chrono::steady_clock::now();
    while (worker->IsRunning() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(500));
    const int at = scroll();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(scroll(), at);
    worker.reset(); // joins, and deletes the tape windows it still holds
}

// Headlines, the font command and painting on the UI thread while the ticker thread steps
// the same tape: each takes the ticker lock (the thread sanitizer build reports any that
// does not), and the tape ends in the state the last of them left.
TEST(TickerWorkerThread, UiWorkOverlappingTicksLeavesTheLastHeadlineAndFont) {
    platform::gui::EnsureApplication();
    UiQueue ui;
    auto worker = std::make_unique<TickerWorker>(ui.Poster());
    worker->AddNewsLine("Opening bell");
    TickerView* view = worker->GetTicker(0);
    view->resize(400, 24);
    view->SetDocked(true);
    view->show();
    worker->PostStart(0);
    worker->SetReady();
    auto scroll = [&] { return FirstTapeScroll(*worker); };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (scroll() < 4 && std::chrono::steady_clock::now() < until) {
        ui.Run();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(scroll(), 4);
    QFont small("DejaVu Sans"), big("DejaVu Sans");
    small.setPixelSize(11);
    big.setPixelSize(19);
    int asked = 0;
    auto previous = platform::gui::SetFontChooser(
        [&](const QFont&, QWidget*) -> std::optional<QFont> { return ++asked % 2 ? small : big; });
    int paints = 0, lines = 0;
    const auto overlapUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (int& i = lines; std::chrono::steady_clock::now() < overlapUntil || i < 20; ++i) {
        worker->AddNewsLine("Headline " + std::to_string(i));
        view->SendMessage(platform::gui::WM_COMMAND, res::ID_TICKER_FONT);
        if (!platform::gui::GrabWindow(view).isNull())
            ++paints;
        ui.Run();
        QCoreApplication::processEvents();
    }
    platform::gui::SetFontChooser(previous);
    EXPECT_GT(paints, 0);
    // The strip holds the five newest headlines in the font the last command chose.
    const QFontMetrics last(asked % 2 ? small : big);
    std::string shown;
    for (int i = lines - 1; i >= lines - TickerTape::kNewsLines; --i)
        shown += "Headline " + std::to_string(i) + " *** ";
    worker->Stop();
    {
        std::lock_guard<std::mutex> hold(worker->Lock());
        EXPECT_EQ(worker->Tape(0).strip.height(), last.height());
        EXPECT_EQ(worker->Tape(0).strip.width(),
                  last.horizontalAdvance(QString::fromStdString(shown)));
    }
    worker.reset();
}

TEST(TickerWorkerThread, AnIdleWorkerStopsWithoutWaitingItsSecond) {
    platform::gui::EnsureApplication();
    auto worker = std::make_unique<TickerWorker>([](std::function<void()>) {});
    worker->SetReady();
    while (!worker->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // asleep for its idle second
    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(TickerTapePace, TheThreadStepsOnlyTapesWithSomethingToMoveInSight) {
    platform::gui::EnsureApplication();
    TickerWorker worker([](std::function<void()>) {});
    using Pace = TickerTape::Pace;
    struct Case {
        const char* what;
        int direction;
        bool docked, shown, exposed, strip, textChanged;
        Pace pace;
    } cases[] = {
        {"news scrolling", 0, true, true, true, true, false, Pace::Ticking},
        {"news, a headline came", 0, true, true, true, false, true, Pace::Ticking},
        {"news without headlines", 0, true, true, true, false, false, Pace::Asleep},
        {"symbols waiting for rows", 1, true, true, true, false, false, Pace::Retrying},
        {"symbols scrolling", 1, true, true, true, true, false, Pace::Ticking},
        {"out of its band", 1, false, true, true, true, false, Pace::Asleep},
        {"hidden or minimised", 0, true, false, true, true, false, Pace::Asleep},
        {"covered", 1, true, true, false, true, true, Pace::Asleep},
    };
    std::lock_guard<std::mutex> hold(worker.Lock());
    for (const Case& c : cases) {
        TickerTape& tape = worker.Tape(c.direction);
        tape.docked = c.docked;
        tape.shown = c.shown;
        tape.exposed = c.exposed;
        tape.textChanged = c.textChanged;
        tape.strip = c.strip ? QImage(64, 16, QImage::Format_RGB32) : QImage();
        EXPECT_EQ(tape.NeededPace(), c.pace) << c.what;
    }
}

TEST(TickerWorkerThread, AHiddenTapeStopsTheStepsAndShowingItResumesThem) {
    platform::gui::EnsureApplication();
    UiQueue ui;
    auto worker = std::make_unique<TickerWorker>(ui.Poster());
    TickerView* view = ShowDockedTape(*worker);
    worker->AddNewsLine("Markets open higher");
    auto scroll = [&] { return FirstTapeScroll(*worker); };
    auto waitFor = [&](auto done) { return RunEventsUntil(done, std::chrono::seconds(5)); };
    worker->PostStart(0);
    worker->SetReady();
    ASSERT_TRUE(waitFor([&] { return scroll() >= 6; }));
    // Hidden: the passes the loop still makes (woken on purpose) move nothing.
    view->hide();
    const int at = scroll();
    for (int pass = 0; pass < 3; ++pass) {
        const std::uint64_t before = worker->LoopPasses();
        worker->Wake();
        ASSERT_TRUE(waitFor([&] { return worker->LoopPasses() > before; }));
    }
    EXPECT_EQ(scroll(), at);
    // In sight again: it moves on from where it was.
    view->show();
    ASSERT_TRUE(waitFor([&] { return scroll() >= at + 6 || scroll() < at; }));
    worker.reset();
}

// A scrolling tape costs its thread one wake-up per step, not a second one a millisecond
// after each (a tape in sight scrolls all day long).
TEST(TickerWorkerThread, AScrollingTapeWakesItsThreadOncePerStep) {
    platform::gui::EnsureApplication();
    UiQueue ui;
    auto worker = std::make_unique<TickerWorker>(ui.Poster());
    ASSERT_TRUE(ShowDockedTape(*worker)->isVisible()); // only a tape in sight scrolls
    std::string headline;
    for (int i = 0; i < 40; ++i)
        headline += "Markets open higher on strong earnings. ";
    worker->AddNewsLine(headline); // a strip far longer than the steps below go
    auto scroll = [&] { return FirstTapeScroll(*worker); };
    auto runFor = [&](auto done, std::chrono::milliseconds most) { RunEventsUntil(done, most); };
    worker->PostStart(0);
    worker->SetReady();
    runFor([&] { return scroll() >= 4; }, std::chrono::seconds(5));
    ASSERT_GE(scroll(), 4);
    const int from = scroll();
    const std::uint64_t passes = worker->LoopPasses();
    runFor([] { return false; }, std::chrono::milliseconds(900));
    const int steps = (scroll() - from) / TickerTape::kScrollStep;
    const auto made = static_cast<int>(worker->LoopPasses() - passes);
    EXPECT_GE(steps, 10);
    EXPECT_LE(made, steps + steps / 4 + 2) << steps << " steps";
    worker.reset();
}

// Both tapes in the bands of a rebar, in both directions of the interface.
TEST(TickerViewTest, TapesInARebarScrollTheirText) {
    platform::gui::EnsureApplication();
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    MarketStats stats({{"A1", "UPCO", "10", "+1.5", 300, 1}, {"B2", "DNCO", "20", "-2.5", 200, 1}});
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UiQueue ui;
        TickerWorker worker(ui.Poster());
        worker.AddNewsLine(IsArabic(language) ? "ارتفاع المؤشر العام" : "Index closes higher");
        platform::gui::Window host;
        host.setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        host.resize(500, 60);
        auto* rebar = new platform::gui::ReBarCtrl(&host);
        rebar->setGeometry(0, 0, 500, 60);
        for (int i = 0; i < 2; ++i) {
            TickerView* view = worker.GetTicker(i);
            QFont f("DejaVu Sans");
            f.setPixelSize(13);
            view->setFont(f);
            platform::gui::REBARBANDINFO band;
            band.fMask = platform::gui::RBBIM_CHILD | platform::gui::RBBIM_CHILDSIZE;
            band.hwndChild = view;
            band.cxMinChild = 100;
            band.cyMinChild = 22;
            rebar->InsertBand(-1, band);
            view->SetDocked(true);
        }
        host.show();
        // The symbol rows arrive, the strips are built, and some ticks pass.
        {
            std::lock_guard<std::mutex> hold(worker.Lock());
            worker.Tape(1).BuildStrip(5);
        }
        ui.Run();
        {
            std::lock_guard<std::mutex> hold(worker.Lock());
            worker.Tape(0).BuildStrip(5);
            worker.Tape(1).rowsSeen = -1;
            worker.Tape(1).BuildStrip(5);
        }
        ui.Run();
        // The ticks as the thread makes them: the symbol strip mostly in view, the news
        // strip moved a little to the right.
        {
            std::lock_guard<std::mutex> hold(worker.Lock());
            const int steps = worker.Tape(1).strip.width() * 9 / 10 / TickerTape::kScrollStep;
            for (int i = 0; i < steps; ++i)
                worker.Tape(1).Tick();
            for (int i = 0; i < 10; ++i)
                worker.Tape(0).Tick();
        }
        worker.TickOnce(); // and the repaint they post
        QCoreApplication::processEvents();
        const QImage shot = platform::gui::GrabWindow(&host);
        ASSERT_TRUE(platform::gui::GrabToPng(&host, std::string(QEB_SHOTS_DIR) + "/ticker-tapes-" +
                                                        qebtest::LanguageTag(language) + ".png"));
        // The symbol tape shows blue and red entries; the news tape dark text.
        const QRect symbols = worker.GetTicker(1)->geometry();
        const QRect news = worker.GetTicker(0)->geometry();
        int blue = 0, red = 0, dark = 0;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y) {
                const QColor c = platform::gui::ToQColor(PixelAt(shot, x, y));
                if (symbols.contains(x, y) && c.blue() > 180 && c.red() < 80)
                    ++blue;
                if (symbols.contains(x, y) && c.red() > 180 && c.blue() < 80)
                    ++red;
                if (news.contains(x, y) && c.lightness() < 60)
                    ++dark;
            }
        EXPECT_GT(blue, 10);
        EXPECT_GT(red, 10);
        EXPECT_GT(dark, 10);
        // Its menu's items are its own commands, so the menu shows them enabled.
        {
            platform::gui::Menu items;
            items.AppendMenu(0, res::ID_TICKER_REMOVETICKER, "Remove Ticker");
            items.AppendMenu(0, res::ID_TICKER_FONT, "Font");
            const platform::gui::HMENU h = platform::gui::CreateMenuFrom(std::move(items));
            platform::gui::ApplyRoutedStates(h, *worker.GetTicker(0));
            for (std::uint32_t id : {res::ID_TICKER_REMOVETICKER, res::ID_TICKER_FONT})
                EXPECT_EQ(platform::gui::GetMenuState(h, id, 0) & platform::gui::MF_GRAYED, 0u)
                    << id;
            platform::gui::DestroyMenu(h);
        }
        // Remove Ticker takes a tape out of its band; the last one hides the rebar.
        worker.GetTicker(0)->SendMessage(platform::gui::WM_COMMAND, res::ID_TICKER_REMOVETICKER);
        EXPECT_EQ(rebar->GetBandCount(), 1);
        EXPECT_FALSE(worker.GetTicker(0)->IsDocked());
        EXPECT_TRUE(rebar->isVisible());
        worker.GetTicker(1)->SendMessage(platform::gui::WM_COMMAND, res::ID_TICKER_REMOVETICKER);
        EXPECT_EQ(rebar->GetBandCount(), 0);
        EXPECT_FALSE(rebar->isVisible());
        // Out of its band a tape stops scrolling but keeps its strip.
        {
            std::lock_guard<std::mutex> hold(worker.Lock());
            for (int i = 0; i < 2; ++i) {
                TickerTape& tape = worker.Tape(i);
                const int at = tape.scroll;
                EXPECT_FALSE(tape.Tick());
                EXPECT_EQ(tape.scroll, at);
                EXPECT_FALSE(tape.strip.isNull()) << i;
                EXPECT_EQ(tape.NeededPace(), TickerTape::Pace::Asleep);
            }
        }
        // The tapes, parentless again, still belong to the worker, which deletes them.
        EXPECT_EQ(worker.GetTicker(1)->parentWidget(), nullptr);
    }
}

TEST(TickerViewTest, TheFontCommandRebuildsTheStripInTheChosenFont) {
    platform::gui::EnsureApplication();
    TickerWorker worker([](std::function<void()>) {});
    worker.AddNewsLine("Gold steady");
    TickerView* view = worker.GetTicker(0);
    QFont own;
    EXPECT_FALSE(view->GetLogFont(own)); // none of its own yet
    QFont big("DejaVu Sans");
    big.setPixelSize(30);
    auto previous = platform::gui::SetFontChooser(
        [&](const QFont&, QWidget*) -> std::optional<QFont> { return big; });
    view->SendMessage(platform::gui::WM_COMMAND, res::ID_TICKER_FONT);
    platform::gui::SetFontChooser(previous);
    ASSERT_TRUE(view->GetLogFont(own));
    EXPECT_EQ(own.pixelSize(), 30);
    std::lock_guard<std::mutex> hold(worker.Lock());
    EXPECT_EQ(worker.Tape(0).strip.height(), QFontMetrics(big).height());
}

} // namespace
} // namespace olbem
