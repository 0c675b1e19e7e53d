// Number texts read and written by the platform layer, against the C library in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Number.h"
#include "platform/core/Variant.h"

namespace {

// Prices and counts as rows carry them: "52.35", "1043", "-0.0125".
std::vector<std::string> PriceTexts() {
    // The fixed seed makes each call return the same 256 texts, so the platform's functions and
    // the C library's work on equal input.
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 256; ++i) {
        char buf[32];
        switch (i % 3) {
        case 0:
            // From "10.00" to "1009.99".
            std::snprintf(buf, sizeof buf, "%.2f", 10 + (rng() % 100000) / 100.0);
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(rng() % 1000000));
            break;
        default:
            // Zero or negative fractions with four decimals: a remainder of 125 gives "-0.0125",
            // and 0 gives "-0.0000" because the negated double keeps its sign.
            std::snprintf(buf, sizeof buf, "%.4f", -static_cast<double>(rng() % 10000) / 1e4);
            break;
        }
        texts.push_back(buf);
    }
    return texts;
}

std::vector<double> Values() {
    std::vector<double> values;
    // The factor gives the values more digits than their texts had, 52.35 becoming about
    // 52.355235, so the writers have longer numbers to format.
    for (const std::string& t : PriceTexts())
        values.push_back(std::strtod(t.c_str(), nullptr) * 1.0001);
    return values;
}

void BM_ReadNumber(benchmark::State& state) {
    const std::vector<std::string> texts = PriceTexts();
    std::size_t i = 0;
    // The loop covers reading alone, the texts being ready beforehand; the mask returns to the
    // first after 256.
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadNumber(texts[i++ & 255]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ReadNumber);

void BM_Strtod_Reference(benchmark::State& state) {
    const std::vector<std::string> texts = PriceTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtod(texts[i++ & 255].c_str(), nullptr));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Strtod_Reference);

void BM_VariantToString(benchmark::State& state) {
    std::vector<platform::Variant> values;
    // The variants are built from doubles before timing, so the loop measures only ToString and
    // its result.
    for (double v : Values())
        values.emplace_back(v);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(values[i++ & 255].ToString());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_VariantToString);

// The same "%.15g" texts through snprintf into a std::string.
void BM_Snprintf_Reference(benchmark::State& state) {
    const std::vector<double> values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        char buf[32];
        // snprintf returns the length without the terminator, which is the count the string needs.
        // With 15 digits, sign, point and exponent the text stays well under 32 characters.
        const int n = std::snprintf(buf, sizeof buf, "%.15g", values[i++ & 255]);
        benchmark::DoNotOptimize(std::string(buf, static_cast<std::size_t>(n)));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Snprintf_Reference);

} // namespace
