// The broker line's scrambling on 120-byte lines: the link form both ways (a line out and a
// line in), and Encode or Decode alone in bytes a second.
#include <benchmark/benchmark.h>

#include <string>

#include "workstation/feed/wire/StrScrambler.h"

namespace {

std::string Line() {
    std::string line = "D:54;501|1=501;2=1001;3=1001001;4=EGS60121C018;5=1;6=100;7=12.4;8=1;9=0;";
    while (line.size() < 120)
        line += static_cast<char>('a' + line.size() % 26);
    return line.substr(0, 120);
}

void LinkBothWays(benchmark::State& state) {
    olbem::StrScrambler s;
    const std::string line = Line();
    for (auto _ : state) {
        std::string wire = s.EncodeLink(line, 123);
        std::string back = s.DecodeLink(wire, 123);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LinkBothWays);

// One direction alone: `step` turns `input` into a cleared `out`, in bytes of input a second.
template <class Step> void Alone(benchmark::State& state, const std::string& input, Step step) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        step(input, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(input.size()));
}

void EncodeAlone(benchmark::State& state) {
    olbem::StrScrambler s;
    Alone(state, Line(), [&s](const std::string& in, std::string& out) { s.Encode(in, out, 123); });
}
BENCHMARK(EncodeAlone);

void DecodeAlone(benchmark::State& state) {
    olbem::StrScrambler s;
    std::string wire;
    s.Encode(Line(), wire, 123);
    Alone(state, wire, [&s](const std::string& in, std::string& out) { s.Decode(in, out, 123); });
}
BENCHMARK(DecodeAlone);

} // namespace
