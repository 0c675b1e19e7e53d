// Sorting a report list of 10,000 rows on three keys: a number with thousands commas, a
// date and a text. References in the same run: a stable sort of the same rows converting the
// texts inside every comparison, and a plain std::sort of rows whose keys are already values.
// All three sort the rows in the same first order.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "charting/XList.h"
#include "platform/core/Text.h"

namespace {

constexpr int kRows = 10000;

struct Row {
    std::string number, date, text;
};

std::vector<Row> MakeRows() {
    std::mt19937 rng(7);
    auto U = [&rng](unsigned m) { return unsigned(rng() % m); };
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int n = int(rng() % 2000000);
        std::string num = std::to_string(n);
        for (int p = int(num.size()) - 3; p > 0; p -= 3)
            num.insert(std::size_t(p), ",");
        char date[32];
        std::snprintf(date, sizeof date, "%02u.%02u.%04u %02u:%02u", 1 + U(28), 1 + U(12),
                      1990 + U(30), U(24), U(60));
        rows.push_back({num, date, "Name" + std::to_string(rng() % 500)});
    }
    // Ties on the first key so the later keys are read.
    for (int i = 0; i < kRows; i += 3)
        rows[std::size_t(i)].number = "1,000";
    return rows;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void FillList(vantrel::XList& list, const std::vector<Row>& rows) {
    list.InsertColumn(0, {"Number", 60});
    list.InsertColumn(1, {"Date", 60});
    list.InsertColumn(2, {"Name", 60});
    list.SetColumnType(0, vantrel::XList::Number);
    list.SetColumnType(1, vantrel::XList::Date);
    for (int r = 0; r < kRows; ++r) {
        list.InsertItem(r, rows[std::size_t(r)].number);
        list.SetItemText(r, 1, rows[std::size_t(r)].date);
        list.SetItemText(r, 2, rows[std::size_t(r)].text);
    }
}

void BM_ListSort(benchmark::State& state) {
    App();
    const auto rows = MakeRows();
    vantrel::XList list;
    FillList(list, rows);
    list.SetClickedCol(0);
    list.SortCol(1, 0);
    list.SetClickedCol(1);
    list.SortCol(1, 1);
    list.SetClickedCol(2);
    for (auto _ : state) {
        // Every run sorts the rows in their first, unsorted order.
        state.PauseTiming();
        for (int r = 0; r < kRows; ++r) {
            list.SetItemText(r, 0, rows[std::size_t(r)].number);
            list.SetItemText(r, 1, rows[std::size_t(r)].date);
            list.SetItemText(r, 2, rows[std::size_t(r)].text);
        }
        state.ResumeTiming();
        list.Sort();
        benchmark::DoNotOptimize(list.GetItemText(0, 0));
    }
}
BENCHMARK(BM_ListSort)->Unit(benchmark::kMillisecond);

// The same three keys, each comparison converting both rows' texts.
void BM_SortConvertingEachComparison(benchmark::State& state) {
    App();
    const auto rows = MakeRows();
    vantrel::XList types;
    types.SetColumnType(0, vantrel::XList::Number);
    types.SetColumnType(1, vantrel::XList::Date);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows;
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end(), [&](const Row& a, const Row& b) {
            int r = types.Compare(a.number, b.number, 1);
            if (r == 0)
                r = types.Compare(a.date, b.date, 2);
            if (r == 0)
                r = types.Compare(a.text, b.text, 3);
            return r < 0;
        });
        benchmark::DoNotOptimize(copy.front().number);
    }
}
BENCHMARK(BM_SortConvertingEachComparison)->Unit(benchmark::kMillisecond);

// Rows whose keys are already values: the floor for any sort of these rows.
void BM_StdSortOfValues(benchmark::State& state) {
    const auto rows = MakeRows();
    struct Values {
        double number, date;
        std::string text;
    };
    std::vector<Values> values;
    for (const Row& r : rows)
        values.push_back({vantrel::XList::GetNumber(r.number), vantrel::XList::GetDate(r.date),
                          platform::ToLower(r.text)});
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = values;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [&](const Values& a, const Values& b) {
            if (a.number != b.number)
                return a.number < b.number;
            if (a.date != b.date)
                return a.date < b.date;
            return platform::CompareCp(a.text, b.text) < 0;
        });
        benchmark::DoNotOptimize(copy.front().number);
    }
}
BENCHMARK(BM_StdSortOfValues)->Unit(benchmark::kMillisecond);

} // namespace
