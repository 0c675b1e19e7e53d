// Grid view model costs per live update and per page of cells, each against the same work
// done on a QStandardItemModel (setData per changed cell) in the same run. The figures
// cover formatting, the Display buffer write, the change mark and the list cell write (to
// a sink that only counts); painting is not part of them. The window benches below paint:
// the grid window over a live table against a QTableView over a table model.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/CellFormat.h"
#include "workstation/views/GridLive.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace {

constexpr int kRows = 2000;
constexpr int kColumns = 30;
constexpr int kInSight = 40;

struct BenchRows : olbem::GridRows {
    explicit BenchRows(const olbem::ColumnList& cols) : columns(cols) {
        raw.resize(kRows);
        keys.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            keys[r] = "S" + std::to_string(100000 + r);
            for (int c = 0; c < kColumns; ++c)
                raw[r].push_back(c == 0 ? keys[r] : std::to_string(1000 + r + c) + ".25");
        }
    }
    int RecordCount() override { return kRows; }
    bool Key(int row, std::string& key) override {
        if (row < 0 || row >= kRows)
            return false;
        key = keys[row];
        return true;
    }
    bool CellText(int row, int column, std::string& text) override {
        text = raw[row][column];
        olbem::FormatValue(text, *columns[column]);
        return true;
    }
    const void* Record(int row) override { return &raw[row]; }
    const olbem::ColumnList& columns;
    std::vector<std::vector<std::string>> raw;
    std::vector<std::string> keys;
};

struct CountingSink : olbem::GridSink {
    long writes = 0;
    void SetCellText(int, int, const std::string&) override { ++writes; }
    void InsertRow(int, const std::string&) override {}
    void AppendPlaceholderRow() override {}
    void DeleteRow(int) override {}
    int RowCount() const override { return kRows; }
    void RedrawRows(int, int) override {}
    void InvalidateAll() override {}
    void RowCountChanged() override {}
};

olbem::ColumnList MakeColumns() {
    olbem::ColumnList cols;
    for (int c = 0; c < kColumns; ++c) {
        auto d = std::make_unique<olbem::ColumnDef>(c, "C", c == 0 ? "SymbolID" : "C");
        d->m_type = c == 0 ? olbem::ColumnDef::Text : olbem::ColumnDef::Double;
        d->m_format = c == 0 ? "s" : ",12.2lf";
        cols.push_back(std::move(d));
    }
    return cols;
}

// Updates of 3 to 6 fields; the values walk up and down so most cells really change.
struct Feed {
    std::mt19937 rng{7};
    std::vector<int> fields;
    int Next(BenchRows& rows, int firstRow, int rowSpan) {
        const int row = firstRow + static_cast<int>(rng() % static_cast<unsigned>(rowSpan));
        fields.clear();
        const int n = 3 + static_cast<int>(rng() % 4);
        for (int i = 0; i < n; ++i) {
            const int c = 1 + static_cast<int>(rng() % (kColumns - 1));
            fields.push_back(c);
            rows.raw[row][c] =
                std::to_string(900 + rng() % 400) + "." + std::to_string(rng() % 100);
        }
        return row;
    }
};

// The grid's live table over the bench rows, writing into a counting sink.
struct LiveGrid {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows{cols};
    CountingSink sink;
    olbem::GridLive live{cols, rows, sink};
};

// The reference: the bench rows' formatted texts set into an item model.
struct ItemModelGrid {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows{cols};
    QStandardItemModel model{kRows, kColumns};
    std::string text;
    void Set(int row, int column) {
        rows.CellText(row, column, text);
        model.setData(model.index(row, column), QString::fromStdString(text));
    }
};

void BM_GridUpdateInSight(benchmark::State& state) {
    LiveGrid g;
    g.live.ReloadWindow(0, kInSight);
    Feed feed;
    for (auto _ : state) {
        int row = feed.Next(g.rows, 0, kInSight);
        g.live.OnUpdate(row, feed.fields);
        if (g.live.Highlights().Count() > 4096)
            g.live.TickHighlights();
    }
    benchmark::DoNotOptimize(g.sink.writes);
}
BENCHMARK(BM_GridUpdateInSight);

void BM_GridUpdateOutOfSight(benchmark::State& state) {
    LiveGrid g;
    g.live.ReloadWindow(0, kInSight);
    Feed feed;
    for (auto _ : state) {
        int row = feed.Next(g.rows, kInSight, kRows - kInSight);
        g.live.OnUpdate(row, feed.fields);
    }
}
BENCHMARK(BM_GridUpdateOutOfSight);

// Reference: the same formatted texts into a QStandardItemModel, one setData per cell.
void BM_ReferenceItemModelUpdate(benchmark::State& state) {
    ItemModelGrid g;
    Feed feed;
    for (auto _ : state) {
        int row = feed.Next(g.rows, 0, kInSight);
        for (int c : feed.fields)
            g.Set(row, c);
    }
}
BENCHMARK(BM_ReferenceItemModelUpdate);

void BM_GridFullPage(benchmark::State& state) {
    LiveGrid g;
    for (auto _ : state)
        g.live.ReloadWindow(0, kInSight);
}
BENCHMARK(BM_GridFullPage);

void BM_ReferenceItemModelFullPage(benchmark::State& state) {
    ItemModelGrid g;
    for (auto _ : state)
        for (int r = 0; r < kInSight; ++r)
            for (int c = 0; c < kColumns; ++c)
                g.Set(r, c);
}
BENCHMARK(BM_ReferenceItemModelFullPage);

// --- the windows, painted ---
//
// 500 rows of 10 columns, updates of three fields paced at 1,000 a second by a precise timer
// in Qt's own loop, as the program runs: a write is not followed by a paint of its own, the
// window paints when the loop gets to it, so a paint can wait behind later writes (a late
// timer writes every update that fell due meanwhile). Each update is timed from its write
// (the market table's, or setData) to the end of the first paint of the list whose region
// holds its cells; CPU is the process's over the run's wall time. Argument 0 is the number
// of updates; argument 1 is 0 for every update on a row in sight, 1 for rows spread over
// all 500 (only those in sight are timed).

constexpr int kWindowRows = 500;
constexpr int kWindowColumns = 10;
constexpr int kWindowInSight = 20;
constexpr int kUpdatesPerSecond = 1000;

// Both windows run the same cases: 10,000 updates in sight, then spread, one iteration each
// timed by the paints.
void WindowRuns(benchmark::internal::Benchmark* b) {
    b->Args({10000, 0})
        ->Args({10000, 1})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

std::int64_t ProcessCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

using Clock = std::chrono::steady_clock;

struct WindowFeed {
    explicit WindowFeed(bool spread) : rowSpan(spread ? kWindowRows : kWindowInSight) {}
    std::mt19937 rng{11};
    int rowSpan;
    int row = 0;
    int fields[3] = {};
    double values[3] = {};
    void Next() {
        row = static_cast<int>(rng() % static_cast<unsigned>(rowSpan));
        for (int i = 0; i < 3; ++i) {
            fields[i] = 1 + static_cast<int>(rng() % (kWindowColumns - 1));
            values[i] = 900 + (rng() % 40000) / 100.0;
        }
    }
};

// Times the paints of one list viewport against the updates written before them.
class PaintClock : public QObject {
public:
    explicit PaintClock(QWidget* viewport) : m_viewport(viewport) {
        viewport->installEventFilter(this);
    }
    ~PaintClock() override { m_viewport->removeEventFilter(this); }

    // An update written at `written`, with the viewport rectangles of its cells; cells out
    // of sight are left out, and an update with none in sight is not timed.
    void Written(Clock::time_point written, const QRect* cells, int count) {
        Pending p;
        p.written = written;
        for (int i = 0; i < count; ++i) {
            const QRect r = cells[i].intersected(m_viewport->rect());
            if (!r.isEmpty())
                p.cells.push_back(r);
        }
        if (!p.cells.empty())
            m_pending.push_back(std::move(p));
    }

    std::vector<double> latencyUs;
    int paints = 0;
    double area = 0; // pixels asked for
    std::size_t Unpainted() const { return m_pending.size(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint)
            return false;
        const QRegion region = static_cast<QPaintEvent*>(e)->region();
        // The paint first, through the viewport's other filters as always (its scroll area
        // paints it from one of them), so that the time is that of the painted frame.
        m_viewport->removeEventFilter(this);
        QCoreApplication::sendEvent(m_viewport, e);
        m_viewport->installEventFilter(this);
        const auto done = Clock::now();
        ++paints;
        for (const QRect& r : region)
            area += double(r.width()) * r.height();
        std::size_t kept = 0;
        for (Pending& p : m_pending) {
            // QRegion::contains(QRect) only tells an overlap: the whole cell must be painted.
            const bool shown = std::all_of(p.cells.begin(), p.cells.end(), [&](const QRect& c) {
                return QRegion(c).subtracted(region).isEmpty();
            });
            if (shown)
                latencyUs.push_back(
                    std::chrono::duration<double, std::micro>(done - p.written).count());
            else
                m_pending[kept++] = std::move(p);
        }
        m_pending.resize(kept);
        (void)o;
        return true;
    }

private:
    struct Pending {
        Clock::time_point written;
        std::vector<QRect> cells;
    };
    QWidget* m_viewport;
    std::vector<Pending> m_pending;
};

// Runs `update(i)` for updates 0 .. count-1 at 1,000 a second from a precise timer in Qt's
// loop and reports the figures.
void LoopUpdates(benchmark::State& state, PaintClock& clock, const std::function<void()>& update) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        clock.latencyUs.clear();
        clock.latencyUs.reserve(std::size_t(count));
        clock.paints = 0;
        clock.area = 0;
        QEventLoop loop;
        QTimer pace;
        pace.setTimerType(Qt::PreciseTimer);
        pace.setInterval(1);
        int written = 0;
        const auto start = Clock::now();
        const std::int64_t cpu0 = ProcessCpuNs();
        QObject::connect(&pace, &QTimer::timeout, [&] {
            // Every update that fell due since the last run: a busy loop catches up.
            const auto due = Clock::now() - start;
            const auto dueCount = std::min<std::int64_t>(
                count, 1 + std::chrono::duration_cast<std::chrono::microseconds>(due).count() *
                               kUpdatesPerSecond / 1000000);
            while (written < dueCount) {
                update();
                ++written;
            }
            if (written == count) {
                pace.stop();
                // The last paints, then the end of the run.
                QTimer::singleShot(20, &loop, &QEventLoop::quit);
            }
        });
        pace.start();
        loop.exec();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = double(ProcessCpuNs() - cpu0) / 1e9;
        state.SetIterationTime(wall);
        auto& l = clock.latencyUs;
        std::sort(l.begin(), l.end());
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
        state.counters["cpu_us_per_update"] = cpu * 1e6 / count;
        state.counters["timed"] = double(l.size());
        state.counters["unpainted"] = double(clock.Unpainted());
        if (!l.empty()) {
            state.counters["p50_us"] = l[l.size() / 2];
            state.counters["p99_us"] = l[l.size() * 99 / 100];
            state.counters["p999_us"] = l[l.size() * 999 / 1000];
            state.counters["max_us"] = l.back();
        }
        state.counters["paints_per_update"] = double(clock.paints) / count;
        state.counters["px_per_paint"] = clock.paints ? clock.area / clock.paints : 0;
    }
}

void BM_GridWindowLiveUpdates(benchmark::State& state) {
    platform::gui::EnsureApplication();
    // The program's loop: the view's timers (the change marks' fade) run on Qt's.
    platform::gui::QtEventLoop events;
    platform::EventLoop::SetCurrent(&events);
    kelmora::MemTable table;
    table.name = "BenchWindowQuotes";
    olbem::ViewDefinition v;
    v.table = table.name;
    v.orderBy = "[SymbolID]";
    for (int c = 0; c < kWindowColumns; ++c) {
        const std::string field = c == 0 ? "SymbolID" : "F" + std::to_string(c);
        table.AddColumn(c, field, c == 0 ? 0 : 1);
        auto def = std::make_unique<olbem::ColumnDef>(c, field, field);
        def->m_type = c == 0 ? olbem::ColumnDef::Text : olbem::ColumnDef::Double;
        def->m_format = c == 0 ? "" : ",%.2lf";
        def->m_width = 80;
        v.columns.push_back(std::move(def));
    }
    v.listState.columns = kWindowColumns;
    table.Register();
    std::vector<std::string> keys;
    for (int r = 0; r < kWindowRows; ++r) {
        keys.push_back("S" + std::to_string(100 + r));
        std::string rec = "0=" + keys.back() + ";";
        for (int c = 1; c < kWindowColumns; ++c)
            rec += std::to_string(c) + "=" + std::to_string(1000 + r + c) + ".25;";
        table.WriteRec(keys.back(), rec);
    }
    {
        olbem::GridView view;
        view.resize(820, 600);
        view.show();
        if (!view.LoadDefinition(olbem::SaveViewFile(v)) || !view.OpenQuery()) {
            state.SkipWithError("the grid window did not open");
            platform::EventLoop::SetCurrent(nullptr);
            return;
        }
        platform::gui::PumpPending();
        PaintClock clock(view.List().viewport());
        WindowFeed feed(state.range(1) != 0);
        std::string update;
        QRect cells[3];
        LoopUpdates(state, clock, [&] {
            feed.Next();
            update.clear();
            for (int i = 0; i < 3; ++i) {
                update +=
                    std::to_string(feed.fields[i]) + "=" + std::to_string(feed.values[i]) + ";";
                if (!view.List().GetSubItemRect(feed.row, feed.fields[i], cells[i]))
                    cells[i] = QRect();
            }
            const auto written = Clock::now();
            table.WriteRec(keys[std::size_t(feed.row)], update);
            clock.Written(written, cells, 3);
        });
    }
    platform::EventLoop::SetCurrent(nullptr);
}
BENCHMARK(BM_GridWindowLiveUpdates)->Apply(WindowRuns);

// Reference: a QTableView over a table model of texts; an update formats the same three
// values alike and sets them, each cell's dataChanged as a QAbstractTableModel reports it.
class TextTableModel : public QAbstractTableModel {
public:
    TextTableModel() : m_texts(std::size_t(kWindowRows) * kWindowColumns) {
        for (int r = 0; r < kWindowRows; ++r)
            for (int c = 0; c < kWindowColumns; ++c)
                At(r, c) = c == 0 ? QString("S%1").arg(100 + r)
                                  : QString::number(1000 + r + c + 0.25, 'f', 2);
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kWindowRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kWindowColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_texts[std::size_t(index.row()) * kWindowColumns + std::size_t(index.column())];
    }
    void SetText(int row, int column, const std::string& text) {
        QString& cell = At(row, column);
        const QString now = QString::fromStdString(text);
        if (cell == now)
            return;
        cell = now;
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

private:
    QString& At(int row, int column) {
        return m_texts[std::size_t(row) * kWindowColumns + std::size_t(column)];
    }
    std::vector<QString> m_texts;
};

void BM_ReferenceTableViewLiveUpdates(benchmark::State& state) {
    platform::gui::EnsureApplication();
    TextTableModel model;
    QTableView view;
    view.setModel(&model);
    for (int c = 0; c < kWindowColumns; ++c)
        view.setColumnWidth(c, 80);
    // Rows as high as the grid's, so that the same rows are in sight.
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    view.resize(820, 600);
    view.show();
    platform::gui::PumpPending();
    PaintClock clock(view.viewport());
    WindowFeed feed(state.range(1) != 0);
    olbem::ColumnDef def(1, "F", "F");
    def.m_type = olbem::ColumnDef::Double;
    def.m_format = ",%.2lf";
    std::string text;
    QRect cells[3];
    LoopUpdates(state, clock, [&] {
        feed.Next();
        const auto written = Clock::now();
        for (int i = 0; i < 3; ++i) {
            text = std::to_string(feed.values[i]);
            olbem::FormatValue(text, def);
            model.SetText(feed.row, feed.fields[i], text);
            cells[i] = view.visualRect(model.index(feed.row, feed.fields[i]));
        }
        clock.Written(written, cells, 3);
    });
}
BENCHMARK(BM_ReferenceTableViewLiveUpdates)->Apply(WindowRuns);

} // namespace
