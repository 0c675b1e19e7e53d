// Grid view model costs per live update and per page of cells, each against the same work
// done on a QStandardItemModel (setData per changed cell) in the same run. The figures
// cover formatting, the Display buffer write, the change mark and the list cell write (to
// a sink that only counts); painting is not part of them.
#include <benchmark/benchmark.h>

#include <QStandardItemModel>
#include <random>
#include <string>
#include <vector>

#include "workstation/views/CellFormat.h"
#include "workstation/views/GridLive.h"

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

} // namespace
