// Each figure pairs with a reference measured in the same run: ZRset reads against the same
// reads on its ARset; the joined relay against the table update alone and through one query
// view; the full join against building a map of the keys;
// the look-ups against a hash look-up of the same keys; a ticker queue's run over the top 20 and
// over 2,000 rows against the locked half of the same run; a position display's live update of
// one of its 100 cells (the joined query's relay, the row read, the cell update and its own
// repaint) against repainting the whole display; a depth view's update of six level fields
// against the table update alone; the symbol tape's 20-entry strip rebuild; both tapes scrolling
// against two plain Qt widgets scrolling an image.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "recordsets/queries/ARset.h"
#include "workstation/shell/ReferenceTables.h"
#include "workstation/views/PView.h"
#include "workstation/views/PosView.h"
#include "workstation/views/TickerQueue.h"
#include "workstation/views/TickerTape.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/tests/TableFixture.h"

namespace {

std::string Key(int i) {
    return "S" + std::to_string(100000 + i);
}

// A registered table of `rows` symbols and `columns` columns.
struct Table {
    Table(const std::string& name, int rows, int columns) {
        t.name = name;
        for (int c = 0; c < columns; ++c)
            t.AddColumn(c, c == 0 ? "SymbolID" : "C" + std::to_string(c), c == 0 ? 0 : 1);
        t.Register();
        for (int r = 0; r < rows; ++r) {
            std::string rec = "0=" + Key(r) + ";";
            for (int c = 1; c < columns; ++c)
                rec += std::to_string(c) + "=" + std::to_string(r * c) + ";";
            t.WriteRec(Key(r), rec);
        }
    }
    kelmora::MemTable t;
};

std::string Columns(int n) {
    std::string s = "SymbolID";
    for (int c = 1; c < n; ++c)
        s += ", C" + std::to_string(c);
    return s;
}

void BM_ZRsetRead5000x20(benchmark::State& state) {
    static Table table("Wide", 5000, 20);
    olbem::ZRset z;
    z.Open(2, "select " + Columns(20) + " from Wide", 0);
    std::string v;
    for (auto _ : state) {
        for (z.MoveFirst(); !z.IsEOF(); z.MoveNext())
            for (int c = 0; c < 20; ++c)
                z.GetFieldValue(c, v);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * 5000 * 20);
}
BENCHMARK(BM_ZRsetRead5000x20);

void BM_ARsetRead5000x20_Reference(benchmark::State& state) {
    static Table table("Wide2", 5000, 20);
    kelmora::ARset a;
    const std::string q = "select " + Columns(20) + " from Wide2";
    a.Open(q.c_str());
    std::string v;
    for (auto _ : state) {
        const int n = a.GetCount();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < 20; ++c)
                a.GetFieldValue(r, c, v);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * 5000 * 20);
}
BENCHMARK(BM_ARsetRead5000x20_Reference);

struct Joined {
    Joined() : a("JoinA", 2000, 3), b("JoinB", 2000, 3) {
        z.SetJoinKey("SymbolID");
        z.Open(2, "select SymbolID, C1 from JoinA", 0);
        z.Open(2, "select SymbolID, C2 from JoinB", 0);
    }
    Table a, b;
    olbem::ZRset z;
};

int Count(long, unsigned long, void* context, void*, void*, void*) {
    ++*static_cast<long*>(context);
    return 0;
}

void BM_JoinedRelayEvent5Real(benchmark::State& state) {
    static Joined j;
    long heard = 0;
    void* h = j.z.JoinedWatcher().Add(1, &Count, &heard);
    int i = 0;
    for (auto _ : state) {
        // One column of one record updated: the table, its result and the relay.
        j.a.t.SetData(Key(i), "C1", std::to_string(i));
        i = (i + 1) % 2000;
    }
    j.z.JoinedWatcher().Remove(h);
    state.SetItemsProcessed(state.iterations());
    state.counters["heard"] = double(heard);
}
BENCHMARK(BM_JoinedRelayEvent5Real);

void BM_TableUpdateOnly_Reference(benchmark::State& state) {
    static Table t("Plain", 2000, 3);
    int i = 0;
    for (auto _ : state) {
        t.t.SetData(Key(i), "C1", std::to_string(i));
        i = (i + 1) % 2000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableUpdateOnly_Reference);

// The same update heard through one query view, without the join above it.
void BM_QueryViewRelayEvent5_Reference(benchmark::State& state) {
    static Table t("ViewOnly", 2000, 3);
    static kelmora::ARset view;
    if (!view.GetSource())
        view.Open("select SymbolID, C1 from ViewOnly");
    long heard = 0;
    void* h = view.Watch(1, &Count, &heard);
    int i = 0;
    for (auto _ : state) {
        t.t.SetData(Key(i), "C1", std::to_string(i));
        i = (i + 1) % 2000;
    }
    view.GetWatcher().Remove(h);
    state.SetItemsProcessed(state.iterations());
    state.counters["heard"] = double(heard);
}
BENCHMARK(BM_QueryViewRelayEvent5_Reference);

void BM_FullJoin2x2000(benchmark::State& state) {
    static Joined j;
    for (auto _ : state)
        benchmark::DoNotOptimize(j.z.Join());
}
BENCHMARK(BM_FullJoin2x2000)->Unit(benchmark::kMicrosecond);

void BM_HashMapOf2000Keys_Reference(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; ++i)
        keys.push_back(Key(i));
    for (auto _ : state) {
        std::unordered_map<std::string, int> m;
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& k : keys)
                ++m[k];
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_HashMapOf2000Keys_Reference)->Unit(benchmark::kMicrosecond);

struct Symbols {
    Symbols() {
        tables.Load(nullptr);
        auto* s = tables.Table("SymbolInfo");
        s->AddColumn(0, "SymbolID", 0);
        s->AddColumn(1, "Eng_Name", 0);
        s->AddColumn(2, "Short_Name_Eng", 0);
        s->AddColumn(3, "otc", 1);
        for (int i = 0; i < 10000; ++i)
            s->WriteRec(Key(i), "0=" + Key(i) + ";1=Name " + std::to_string(i) + ";2=N" +
                                    std::to_string(i) + ";3=" + std::to_string(i % 2) + ";");
    }
    olbem::ReferenceTables tables;
};

void BM_SymbolLookups10000(benchmark::State& state) {
    static Symbols s;
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i)
        keys.push_back(Key(i));
    std::string v;
    int n = 0;
    for (auto _ : state) {
        for (const auto& k : keys) {
            s.tables.LookupSymbolName(k, v, platform::Language::English);
            s.tables.LookupSymbolShortName(k, v, platform::Language::English);
            n += s.tables.IsNotOtcSymbol(k);
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * 30000);
}
BENCHMARK(BM_SymbolLookups10000);

void BM_HashLookups10000_Reference(benchmark::State& state) {
    std::unordered_map<std::string, std::string> m;
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i) {
        keys.push_back(Key(i));
        m[Key(i)] = "Name " + std::to_string(i);
    }
    std::string v;
    for (auto _ : state) {
        for (const auto& k : keys)
            for (int r = 0; r < 3; ++r)
                v = m.find(k)->second;
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * 30000);
}
BENCHMARK(BM_HashLookups10000_Reference);

// The market statistics a ticker reads: 2,000 symbols of group 1.
struct TickerStats {
    TickerStats() {
        t.name = "SymbolMarketStats";
        const char* names[] = {"SymbolID", "LastTradePrice", "PercentChangeFromClose",
                               "Reuters",  "todaysVol",      "GroupID"};
        for (int c = 0; c < 6; ++c)
            t.AddColumn(c, names[c], c >= 4 ? 1 : 0);
        t.Register();
        for (int r = 0; r < 2000; ++r)
            t.WriteRec(Key(r), "0=" + Key(r) + ";1=" + std::to_string(10 + r % 50) + ";2=+0." +
                                   std::to_string(r % 10) + ";3=R" + std::to_string(r) +
                                   ";4=" + std::to_string(r * 7 % 1999) + ";5=1;");
    }
    kelmora::MemTable t;
};

TickerStats& Stats() {
    static TickerStats stats;
    return stats;
}

constexpr const char* kAll2000 =
    "Select SymbolID, LastTradePrice, PercentChangeFromClose, Reuters, todaysVol from "
    "SymbolMarketStats Where GroupID = 1 Order By todaysVol Desc";

void BM_TickerRunQueryTop20(benchmark::State& state) {
    Stats();
    olbem::TickerQueue q;
    q.SetQueryText(olbem::TickerTape::kQuery);
    q.RunQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(q.RunQuery());
}
BENCHMARK(BM_TickerRunQueryTop20)->Unit(benchmark::kMicrosecond);

void BM_TickerRunQuery2000(benchmark::State& state) {
    Stats();
    olbem::TickerQueue q;
    q.SetQueryText(kAll2000);
    q.RunQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(q.RunQuery());
    state.counters["rows"] = q.GetCount();
}
BENCHMARK(BM_TickerRunQuery2000)->Unit(benchmark::kMicrosecond);

// The part of the 2,000-row run that holds the queue's lock.
void BM_TickerLockHeld2000(benchmark::State& state) {
    Stats();
    olbem::TickerQueue q;
    q.SetQueryText(kAll2000);
    q.RunQuery();
    olbem::TickerQueue::Result fetched;
    for (auto _ : state) {
        state.PauseTiming();
        q.Fetch(fetched);
        state.ResumeTiming();
        q.Apply(fetched);
    }
}
BENCHMARK(BM_TickerLockHeld2000)->Unit(benchmark::kMicrosecond);

// MarketByPrice with the depth view's fields, one symbol.
struct DepthTable {
    DepthTable() {
        olbem::test::AddByPriceColumns(t);
        t.Register();
        t.WriteRec("SYM", Update(0));
    }
    // Level 1 of both sides moves: six fields.
    static std::string Update(int n) {
        std::string row = "0=SYM;1=103015;";
        const int level = 1;
        for (int g = 0; g < 6; ++g)
            row += std::to_string(2 + g * 5 + level) + "=" + std::to_string(100 + n % 7 + g) + ";";
        return row;
    }
    kelmora::MemTable t;
};

// One update of six fields through the watch, the formatting, the shown texts, the highlights
// and the cells' repaint requests of a depth view.
void BM_DepthUpdateSixFields(benchmark::State& state) {
    platform::gui::EnsureApplication();
    DepthTable table;
    olbem::PView view;
    view.SetDepthMode(olbem::PView::kByPrice);
    std::string symbol = "SYM";
    view.FollowSymbol(1, symbol);
    view.resize(500, 200);
    int n = 1;
    for (auto _ : state)
        table.t.WriteRec("SYM", DepthTable::Update(n++));
    state.counters["cells/s"] =
        benchmark::Counter(6.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    QApplication::processEvents();
}
BENCHMARK(BM_DepthUpdateSixFields)->Unit(benchmark::kMicrosecond);

void BM_DepthTableUpdateOnly_Reference(benchmark::State& state) {
    DepthTable table;
    int n = 1;
    for (auto _ : state)
        table.t.WriteRec("SYM", DepthTable::Update(n++));
}
BENCHMARK(BM_DepthTableUpdateOnly_Reference)->Unit(benchmark::kMicrosecond);

// The symbol tape's strip over 20 rows, drawn from scratch (the rows at hand; the query the
// build asks for is not run here).
void BM_TickerStripRebuild20(benchmark::State& state) {
    platform::gui::EnsureApplication();
    Stats();
    bool runQueries = true;
    olbem::TickerWorker worker([&runQueries](std::function<void()> task) {
        if (runQueries)
            task();
    });
    std::lock_guard<std::mutex> hold(worker.Lock());
    olbem::TickerTape& tape = worker.Tape(1);
    tape.BuildStrip(5); // makes the queue and fills it
    runQueries = false;
    for (auto _ : state) {
        tape.rowsSeen = -1;
        tape.BuildStrip(5);
    }
    state.counters["width"] = tape.strip.width();
}
BENCHMARK(BM_TickerStripRebuild20)->Unit(benchmark::kMicrosecond);

// Both tapes scrolling for 10 s, the process's CPU time over that time as a share of a core /
// the same scroll done the plain Qt way: two widgets on the UI thread shifting a ready image
// by the tape's step every 30 ms.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class Run> void TimeTenSeconds(benchmark::State& state, Run run) {
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        run(loop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        state.counters["core_pct"] = 100.0 * (ProcessCpuSeconds() - cpu) / seconds;
        state.SetIterationTime(seconds);
    }
}

void BM_BothTapesScrolling10s(benchmark::State& state) {
    platform::gui::EnsureApplication();
    Stats();
    olbem::TickerWorker worker([](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    });
    for (const char* line : {"Index closes higher on bank shares", "Oil steady before the meeting",
                             "Telecom results beat forecasts", "Gold eases", "Bond yields fall"})
        worker.AddNewsLine(line);
    for (int index : {0, 1}) {
        olbem::TickerView* view = worker.GetTicker(index);
        view->SetDocked(true);
        view->resize(1200, 20);
        view->move(0, 30 * index);
        view->show();
        worker.PostStart(index);
    }
    worker.SetReady();
    // The first strips and the symbol tape's query come before the measured time.
    {
        QEventLoop warm;
        QTimer::singleShot(1000, &warm, &QEventLoop::quit);
        warm.exec();
    }
    std::uint64_t passes = 0;
    TimeTenSeconds(state, [&](QEventLoop& loop) {
        const std::uint64_t before = worker.LoopPasses();
        loop.exec();
        passes = worker.LoopPasses() - before;
    });
    state.counters["loop_passes"] = double(passes);
    worker.Stop();
}
BENCHMARK(BM_BothTapesScrolling10s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

class PlainTape : public QWidget {
public:
    PlainTape() : strip(2400, 20, QImage::Format_RGB32) {
        strip.fill(Qt::black);
        QPainter p(&strip);
        p.setPen(Qt::yellow);
        for (int x = 0; x < strip.width(); x += 120)
            p.drawText(x, 15, "S100042 12.50 +0.4");
    }
    void Step() {
        offset = (offset + olbem::TickerTape::kScrollStep) % strip.width();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(-offset, 0, strip);
        p.drawImage(strip.width() - offset, 0, strip);
    }

private:
    QImage strip;
    int offset = 0;
};

void BM_PlainQtTapesScrolling10s_Reference(benchmark::State& state) {
    platform::gui::EnsureApplication();
    PlainTape tapes[2];
    for (int i : {0, 1}) {
        tapes[i].resize(1200, 20);
        tapes[i].move(0, 30 * i);
        tapes[i].show();
    }
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        tapes[0].Step();
        tapes[1].Step();
    });
    step.start(olbem::TickerWorker::kStepMs);
    TimeTenSeconds(state, [](QEventLoop& loop) { loop.exec(); });
}
BENCHMARK(BM_PlainQtTapesScrolling10s_Reference)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The two market tables a position display joins, 100 symbols; the ticker's statistics table
// of the same name steps aside while they are registered.
struct PosMarket {
    PosMarket() {
        for (const char* name : {"MarketByPrice", "SymbolMarketStats"})
            if (kelmora::WRset* set = kelmora::WRset::GetEntity(name)) {
                aside.emplace_back(name, set);
                kelmora::WRset::Unregister(name);
            }
        olbem::test::AddPositionColumns(depth, stats);
        depth.Register();
        stats.Register();
        for (int i = 0; i < 100; ++i) {
            Depth(i, 0);
            stats.WriteRec(Key(i), "0=" + Key(i) + ";1=10.05;2=1000;3=10.2;4=9.9;5=10;6=E" +
                                       std::to_string(i) + ";7=A;8=R;9=C;");
        }
    }
    ~PosMarket() {
        depth.Unregister();
        stats.Unregister();
        for (auto& [name, set] : aside)
            kelmora::WRset::Register(set, name);
    }
    void Depth(int i, int tick) {
        char buf[64];
        std::string u = "0=" + Key(i) + ";";
        for (int l = 0; l < 5; ++l) {
            std::snprintf(buf, sizeof buf, "%d=%d;%d=%.2f;%d=%d;%d=%.2f;", 1 + 2 * l,
                          100 * (l + 1) + tick % 50, 2 + 2 * l, 10.1 + 0.01 * l, 11 + 2 * l,
                          90 * (l + 1) + tick % 40, 12 + 2 * l, 10.0 - 0.01 * l);
            u += buf;
        }
        std::snprintf(buf, sizeof buf, "21=%06d;", 93000 + tick % 60);
        depth.WriteRec(Key(i), u + buf);
    }
    std::vector<std::pair<std::string, kelmora::WRset*>> aside;
    kelmora::MemTable depth, stats;
};

struct PosDisplay {
    PosDisplay() {
        platform::gui::EnsureApplication();
        view = std::make_unique<olbem::PosView>();
        view->resize(820, 2520);
        view->show();
        std::string drop;
        for (int i = 0; i < 100; ++i)
            drop += Key(i) + "@";
        view->AddSymbols(drop);
        platform::gui::PumpPending();
    }
    PosMarket market;
    std::unique_ptr<olbem::PosView> view;
};

void BM_PosOneCellUpdate(benchmark::State& state) {
    PosDisplay d;
    int tick = 0;
    const int before = d.view->PaintedCells();
    for (auto _ : state) {
        d.market.Depth(tick % 100, tick);
        ++tick;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cells painted per update"] =
        double(d.view->PaintedCells() - before) / double(state.iterations());
}
BENCHMARK(BM_PosOneCellUpdate)->Unit(benchmark::kMicrosecond);

void BM_PosWholeDisplayRepaint_Reference(benchmark::State& state) {
    PosDisplay d;
    for (auto _ : state)
        d.view->repaint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PosWholeDisplayRepaint_Reference)->Unit(benchmark::kMicrosecond);

} // namespace
