// Evaluation of one parsed Calc expression with 10 operators: over doubles bound to its
// leaves, and against a record's text values.
#include <benchmark/benchmark.h>

#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/TextValues.h"

namespace {

constexpr const char* Expression = "Last+Bid*Ask-Open/High+Low*Close-Volume+Turnover*Change-Trades";
const char* const Names[] = {"Last", "Bid",    "Ask",      "Open",   "High",  "Low",
                             "Close", "Volume", "Turnover", "Change", "Trades"};
constexpr double Values[] = {10.25, 10.2, 10.3, 10.1, 10.45, 9.95, 10.15, 125000, 1281275.25, 0.15, 312};

// Each leaf's series word points at the double bound to it.
double Bound(kelmora::PNode* leaf, int, int) { return *static_cast<const double*>(leaf->Series()); }

void BindLeaves(kelmora::PNode* node, std::vector<double>& slots) {
    if (!node)
        return;
    if (node->IsLeaf()) {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            if (std::string_view(node->Text()) == Names[i])
                node->SetSeries(&slots[i]);
        }
        return;
    }
    BindLeaves(node->Left(), slots);
    BindLeaves(node->Right(), slots);
}

void CalcOverBoundDoubles(benchmark::State& state) {
    kelmora::Calc calc;
    if (!calc.Parse(Expression)) {
        state.SkipWithError(calc.GetError().c_str());
        return;
    }
    std::vector<double> slots(std::begin(Values), std::end(Values));
    BindLeaves(calc.GetTree(), slots);
    kelmora::PNode* tree = calc.GetTree();
    int tick = 0;
    for (auto _ : state) {
        slots[0] = Values[0] + 0.01 * (++tick & 7); // a value that moves, as a feed's would
        benchmark::DoNotOptimize(tree->Eval(&Bound, 0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CalcOverBoundDoubles);

// Every bound value moves at every evaluation, so no node meets an operand it rounded before.
void CalcOverBoundDoublesAllMoving(benchmark::State& state) {
    kelmora::Calc calc;
    if (!calc.Parse(Expression)) {
        state.SkipWithError(calc.GetError().c_str());
        return;
    }
    std::vector<double> slots(std::begin(Values), std::end(Values));
    BindLeaves(calc.GetTree(), slots);
    kelmora::PNode* tree = calc.GetTree();
    int tick = 0;
    for (auto _ : state) {
        const double step = 0.01 * (++tick & 7);
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = Values[i] + step;
        benchmark::DoNotOptimize(tree->Eval(&Bound, 0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CalcOverBoundDoublesAllMoving);

// A record as a record set keeps one: texts by column, found by name without regard to case.
class Record : public kelmora::TextValues {
public:
    Record() {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            std::string upper = Names[i];
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            m_columns.emplace_back(upper, std::to_string(Values[i]));
        }
    }
    bool GetText(std::string_view name, std::string& text) const override {
        for (const auto& [column, value] : m_columns) {
            if (column.size() == name.size() && Same(column, name)) {
                text = value;
                return true;
            }
        }
        return false;
    }

private:
    static bool Same(std::string_view upper, std::string_view name) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (upper[i] != c)
                return false;
        }
        return true;
    }
    std::vector<std::pair<std::string, std::string>> m_columns;
};

void CalcAgainstRecordTexts(benchmark::State& state) {
    kelmora::Calc calc;
    if (!calc.Parse(Expression)) {
        state.SkipWithError(calc.GetError().c_str());
        return;
    }
    Record record;
    for (auto _ : state)
        benchmark::DoNotOptimize(kelmora::EvalTexts(calc.GetTree(), record));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CalcAgainstRecordTexts);

} // namespace
