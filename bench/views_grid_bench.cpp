// Grid view model costs per live update and per page of cells, each against the same work
// done on a QStandardItemModel (setData per changed cell) in the same run. The figures
// cover formatting, the Display buffer write, the change mark and the list cell write (to
// a sink that only counts); painting is not part of them. The window benches below paint:
// the grid window over a live table against a QTableView over a QStandardItemModel.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventLoop.h"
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

void BM_GridUpdateInSight(benchmark::State& state) {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows(cols);
    CountingSink sink;
    olbem::GridLive live(cols, rows, sink);
    live.ReloadWindow(0, kInSight);
    Feed feed;
    for (auto _ : state) {
        int row = feed.Next(rows, 0, kInSight);
        live.OnUpdate(row, feed.fields);
        if (live.Highlights().Count() > 4096)
            live.TickHighlights();
    }
    benchmark::DoNotOptimize(sink.writes);
}
BENCHMARK(BM_GridUpdateInSight);

void BM_GridUpdateOutOfSight(benchmark::State& state) {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows(cols);
    CountingSink sink;
    olbem::GridLive live(cols, rows, sink);
    live.ReloadWindow(0, kInSight);
    Feed feed;
    for (auto _ : state) {
        int row = feed.Next(rows, kInSight, kRows - kInSight);
        live.OnUpdate(row, feed.fields);
    }
}
BENCHMARK(BM_GridUpdateOutOfSight);

// Reference: the same formatted texts into a QStandardItemModel, one setData per cell.
void BM_ReferenceItemModelUpdate(benchmark::State& state) {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows(cols);
    QStandardItemModel model(kRows, kColumns);
    Feed feed;
    std::string text;
    for (auto _ : state) {
        int row = feed.Next(rows, 0, kInSight);
        for (int c : feed.fields) {
            rows.CellText(row, c, text);
            model.setData(model.index(row, c), QString::fromStdString(text));
        }
    }
}
BENCHMARK(BM_ReferenceItemModelUpdate);

void BM_GridFullPage(benchmark::State& state) {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows(cols);
    CountingSink sink;
    olbem::GridLive live(cols, rows, sink);
    for (auto _ : state)
        live.ReloadWindow(0, kInSight);
}
BENCHMARK(BM_GridFullPage);

void BM_ReferenceItemModelFullPage(benchmark::State& state) {
    olbem::ColumnList cols = MakeColumns();
    BenchRows rows(cols);
    QStandardItemModel model(kRows, kColumns);
    std::string text;
    for (auto _ : state)
        for (int r = 0; r < kInSight; ++r)
            for (int c = 0; c < kColumns; ++c) {
                rows.CellText(r, c, text);
                model.setData(model.index(r, c), QString::fromStdString(text));
            }
}
BENCHMARK(BM_ReferenceItemModelFullPage);

// --- the windows, painted ---
//
// 500 rows of 10 columns, updates of three fields on a row in sight, paced at 1,000 a second.
// Each update is timed from the table write (or setData) until the events it queued, the
// paint among them, are done; CPU is the process's over the paced run's wall time.

constexpr int kWindowRows = 500;
constexpr int kWindowColumns = 10;
constexpr int kWindowInSight = 20;
constexpr int kUpdatesPerSecond = 1000;

std::int64_t ProcessCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct PaintCounter : QObject {
    int paints = 0;
    double area = 0; // pixels asked for
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            area += double(r.width()) * r.height();
        }
        return false;
    }
};

struct WindowFeed {
    std::mt19937 rng{11};
    int row = 0;
    int fields[3] = {};
    double values[3] = {};
    void Next() {
        row = static_cast<int>(rng() % kWindowInSight);
        for (int i = 0; i < 3; ++i) {
            fields[i] = 1 + static_cast<int>(rng() % (kWindowColumns - 1));
            values[i] = 900 + (rng() % 40000) / 100.0;
        }
    }
};

// Runs `update` paced for the benchmark's time and reports the per-update figures.
void PacedUpdates(benchmark::State& state, const std::function<void()>& update,
                  PaintCounter& counter) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> latencyUs;
    latencyUs.reserve(std::size_t(count));
    for (auto _ : state) {
        latencyUs.clear();
        counter.paints = 0;
        counter.area = 0;
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t cpu0 = ProcessCpuNs();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(std::int64_t(i) * 1000000 / kUpdatesPerSecond));
            const auto t0 = std::chrono::steady_clock::now();
            update();
            QCoreApplication::processEvents();
            latencyUs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = double(ProcessCpuNs() - cpu0) / 1e9;
        state.SetIterationTime(wall);
        std::sort(latencyUs.begin(), latencyUs.end());
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
        state.counters["cpu_us_per_update"] = cpu * 1e6 / count;
        state.counters["p50_us"] = latencyUs[latencyUs.size() / 2];
        state.counters["p99_us"] = latencyUs[latencyUs.size() * 99 / 100];
        state.counters["max_us"] = latencyUs.back();
        state.counters["paints_per_update"] = double(counter.paints) / count;
        state.counters["px_per_paint"] = counter.paints ? counter.area / counter.paints : 0;
    }
}

void BM_GridWindowLiveUpdates(benchmark::State& state) {
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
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
        PaintCounter counter;
        view.List().viewport()->installEventFilter(&counter);
        WindowFeed feed;
        std::string update;
        PacedUpdates(
            state,
            [&] {
                feed.Next();
                update.clear();
                for (int i = 0; i < 3; ++i)
                    update +=
                        std::to_string(feed.fields[i]) + "=" + std::to_string(feed.values[i]) + ";";
                table.WriteRec(keys[std::size_t(feed.row)], update);
            },
            counter);
        view.List().viewport()->removeEventFilter(&counter);
    }
    platform::EventLoop::SetCurrent(nullptr);
}
BENCHMARK(BM_GridWindowLiveUpdates)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Reference: the same updates as setData on the changed cells, the texts formatted alike.
void BM_ReferenceTableViewLiveUpdates(benchmark::State& state) {
    platform::gui::EnsureApplication();
    QStandardItemModel model(kWindowRows, kWindowColumns);
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kWindowColumns; ++c)
            model.setData(model.index(r, c), c == 0 ? QString("S%1").arg(100 + r)
                                                    : QString::number(1000 + r + c + 0.25, 'f', 2));
    QTableView view;
    view.setModel(&model);
    for (int c = 0; c < kWindowColumns; ++c)
        view.setColumnWidth(c, 80);
    view.resize(820, 600);
    view.show();
    platform::gui::PumpPending();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    WindowFeed feed;
    olbem::ColumnDef def(1, "F", "F");
    def.m_type = olbem::ColumnDef::Double;
    def.m_format = ",%.2lf";
    std::string text;
    PacedUpdates(
        state,
        [&] {
            feed.Next();
            for (int i = 0; i < 3; ++i) {
                text = std::to_string(feed.values[i]);
                olbem::FormatValue(text, def);
                model.setData(model.index(feed.row, feed.fields[i]), QString::fromStdString(text));
            }
        },
        counter);
    view.viewport()->removeEventFilter(&counter);
}
BENCHMARK(BM_ReferenceTableViewLiveUpdates)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
