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

void EncodeAlone(benchmark::State& state) {
    olbem::StrScrambler s;
    const std::string line = Line();
    std::string out;
    for (auto _ : state) {
        out.clear();
        s.Encode(line, out, 123);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(line.size()));
}
BENCHMARK(EncodeAlone);

void DecodeAlone(benchmark::State& state) {
    olbem::StrScrambler s;
    std::string wire;
    s.Encode(Line(), wire, 123);
    std::string out;
    for (auto _ : state) {
        out.clear();
        s.Decode(wire, out, 123);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(wire.size()));
}
BENCHMARK(DecodeAlone);

} // namespace
