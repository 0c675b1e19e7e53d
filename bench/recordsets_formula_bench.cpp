// Evaluation of one parsed Calc expression with 10 operators: over doubles bound to its
// leaves, and against a record's text values. The reference is muparser evaluating the same
// expression over the same doubles (it rounds nothing), when the build found it.
#include <benchmark/benchmark.h>

#if QEB_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/ThreadCpu.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/TextValues.h"

namespace {

constexpr const char* Expression = "Last+Bid*Ask-Open/High+Low*Close-Volume+Turnover*Change-Trades";
const char* const Names[] = {"Last",  "Bid",    "Ask",      "Open",   "High",  "Low",
                             "Close", "Volume", "Turnover", "Change", "Trades"};
constexpr double Values[] = {10.25, 10.2,   10.3,       10.1, 10.45, 9.95,
                             10.15, 125000, 1281275.25, 0.15, 312};

// The changing value moved by `step`, or every value where all move.
void MoveSlots(std::vector<double>& slots, double step, bool allMoving) {
    if (allMoving) {
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = Values[i] + step;
    } else {
        slots[0] = Values[0] + step;
    }
}

// Each leaf's series word points at the double bound to it, for the resolver's form.
double Bound(kelmora::PNode* leaf, int, int) {
    return *static_cast<const double*>(leaf->Series());
}

enum class Binding { Address, Resolver };

void BindLeaves(kelmora::PNode* node, std::vector<double>& slots, Binding binding) {
    if (!node)
        return;
    if (node->IsLeaf()) {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            if (std::string_view(node->Text()) != Names[i])
                continue;
            if (binding == Binding::Address)
                node->BindValue(&slots[i]);
            else
                node->SetSeries(&slots[i]);
        }
        return;
    }
    BindLeaves(node->Left(), slots, binding);
    BindLeaves(node->Right(), slots, binding);
}

// With allMoving every bound value moves at every evaluation, so no operator meets an operand
// it rounded before; otherwise only the first does, as one field of a feed's record would.
void CalcOver(benchmark::State& state, Binding binding, bool allMoving) {
    kelmora::Calc calc;
    if (!calc.Parse(Expression)) {
        state.SkipWithError(calc.GetError().c_str());
        return;
    }
    std::vector<double> slots(std::begin(Values), std::end(Values));
    BindLeaves(calc.GetTree(), slots, binding);
    kelmora::PNode* tree = calc.GetTree();
    const kelmora::LeafResolver resolver = binding == Binding::Resolver ? &Bound : nullptr;
    int tick = 0;
    for (auto _ : state) {
        MoveSlots(slots, 0.01 * (++tick & 7), allMoving);
        benchmark::DoNotOptimize(tree->Eval(resolver, 0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}

void CalcOverBoundDoubles(benchmark::State& state) {
    CalcOver(state, Binding::Address, false);
}
void CalcOverBoundDoublesAllMoving(benchmark::State& state) {
    CalcOver(state, Binding::Address, true);
}
void CalcThroughResolver(benchmark::State& state) {
    CalcOver(state, Binding::Resolver, false);
}
void CalcThroughResolverAllMoving(benchmark::State& state) {
    CalcOver(state, Binding::Resolver, true);
}
BENCHMARK(CalcOverBoundDoubles);
BENCHMARK(CalcOverBoundDoublesAllMoving);
BENCHMARK(CalcThroughResolver);
BENCHMARK(CalcThroughResolverAllMoving);

#if QEB_HAVE_MUPARSER
constexpr int kRun = 512;

// This thread's CPU seconds for kRun evaluations, the slots moved by step(k) before each; the
// values are added to sum so that none is left out.
template <class Step, class Eval> double TimeRun(Step&& step, Eval&& eval, double& sum) {
    const double start = bench::ThreadCpuSeconds();
    for (int k = 0; k < kRun; ++k) {
        step(k);
        const double v = eval();
        benchmark::DoNotOptimize(v);
        sum += v;
    }
    return bench::ThreadCpuSeconds() - start;
}

// muparser over the expression, each name bound to its slot by address; false (the benchmark
// skipped with muparser's reason) when it refuses.
bool BindMuparser(mu::Parser& parser, std::vector<double>& slots, benchmark::State& state) {
    try {
        for (std::size_t i = 0; i < std::size(Names); ++i)
            parser.DefineVar(Names[i], &slots[i]);
        parser.SetExpr(Expression);
        parser.Eval();
        return true;
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return false;
    }
}

// The reference: muparser's bytecode over the same doubles, bound by address.
void MuparserOverBoundDoubles(benchmark::State& state, bool allMoving) {
    std::vector<double> slots(std::begin(Values), std::end(Values));
    mu::Parser parser;
    if (!BindMuparser(parser, slots, state))
        return;
    int tick = 0;
    for (auto _ : state) {
        MoveSlots(slots, 0.01 * (++tick & 7), allMoving);
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetItemsProcessed(state.iterations());
}

// Both in one loop, runs of 512 evaluations alternating, so that the machine's load moves both
// alike: reports vs_muparser, muparser's thread CPU time / ours over the same evaluations.
void CalcAgainstMuparserInterleaved(benchmark::State& state, bool allMoving) {
    kelmora::Calc calc;
    if (!calc.Parse(Expression)) {
        state.SkipWithError(calc.GetError().c_str());
        return;
    }
    std::vector<double> slots(std::begin(Values), std::end(Values));
    BindLeaves(calc.GetTree(), slots, Binding::Address);
    kelmora::PNode* tree = calc.GetTree();
    mu::Parser parser;
    if (!BindMuparser(parser, slots, state))
        return;
    double ours = 0, theirs = 0, sum = 0;
    auto run = [&](auto&& eval) {
        return TimeRun([&](int k) { MoveSlots(slots, 0.01 * (k & 7), allMoving); }, eval, sum);
    };
    for (auto _ : state) {
        ours += run([&] { return tree->Eval(nullptr, 0, 0); });
        theirs += run([&] { return parser.Eval(); });
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRun);
    state.counters["vs_muparser"] = ours > 0 ? theirs / ours : 0;
    state.counters["ns_ours"] = ours * 1e9 / static_cast<double>(state.iterations() * kRun);
    state.counters["ns_muparser"] = theirs * 1e9 / static_cast<double>(state.iterations() * kRun);
}

// The floor under the six-digit rule, against muparser in the same loop: the changing value's
// six roundings one after another as the expression's spine takes them (Last, then each of the
// six operators on its way to the root), each with the fewest operations a rounding to six
// digits can take (scale, round to a whole number, scale back: one multiply fewer than the
// exact rounding), every other operand a constant; no tree, no tests, no change tracking.
// Reports muparser_vs_floor, the most any evaluator that keeps the rule could reach.
void RoundingChainFloorAgainstMuparser(benchmark::State& state) {
    std::vector<double> slots(std::begin(Values), std::end(Values));
    mu::Parser parser;
    if (!BindMuparser(parser, slots, state))
        return;
    // The spine: ((((((Last + Bid*Ask) - Open/High) + Low*Close) - Volume) + Turnover*Change)
    // - Trades); the constant operands, rounded, and each step's decimal scale.
    const double v[] = {Values[0], Values[1], Values[2], Values[3], Values[4], Values[5],
                        Values[6], Values[7], Values[8], Values[9], Values[10]};
    const double constants[6] = {v[1] * v[2], -(v[3] / v[4]), v[5] * v[6],
                                 -v[7],       v[8] * v[9],    -v[10]};
    double up[6], down[6];
    double t = v[0];
    for (int i = 0; i < 6; ++i) {
        const int e = static_cast<int>(std::floor(std::log10(std::fabs(t))));
        up[i] = std::pow(10.0, 5 - e);
        down[i] = std::pow(10.0, e - 5);
        t = std::nearbyint(t * up[i]) * down[i] + constants[i];
    }
    constexpr double Magic = 6755399441055744.0;
    double floorTime = 0, theirs = 0, sum = 0;
    auto run = [&](auto&& eval) {
        return TimeRun([&](int k) { slots[0] = Values[0] + 0.01 * (k & 7); }, eval, sum);
    };
    for (auto _ : state) {
        floorTime += run([&] {
            double x = slots[0];
            for (int i = 0; i < 6; ++i)
                x = (((x * up[i]) + Magic) - Magic) * down[i] + constants[i];
            return x;
        });
        theirs += run([&] { return parser.Eval(); });
    }
    benchmark::DoNotOptimize(sum);
    const double n = static_cast<double>(state.iterations() * kRun);
    state.SetItemsProcessed(state.iterations() * kRun);
    state.counters["muparser_vs_floor"] = floorTime > 0 ? theirs / floorTime : 0;
    state.counters["ns_floor"] = floorTime * 1e9 / n;
    state.counters["ns_muparser"] = theirs * 1e9 / n;
}
#else
void RoundingChainFloorAgainstMuparser(benchmark::State& state) {
    state.SkipWithError("built without muparser (install libmuparser-dev): no reference");
}
void MuparserOverBoundDoubles(benchmark::State& state, bool) {
    state.SkipWithError("built without muparser (install libmuparser-dev): no reference");
}
void CalcAgainstMuparserInterleaved(benchmark::State& state, bool) {
    state.SkipWithError("built without muparser (install libmuparser-dev): no reference");
}
#endif
BENCHMARK_CAPTURE(MuparserOverBoundDoubles, OneMoving, false);
BENCHMARK_CAPTURE(MuparserOverBoundDoubles, AllMoving, true);
BENCHMARK_CAPTURE(CalcAgainstMuparserInterleaved, OneMoving, false);
BENCHMARK_CAPTURE(CalcAgainstMuparserInterleaved, AllMoving, true);
BENCHMARK(RoundingChainFloorAgainstMuparser);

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
