// The chat's voice codec over a 10-minute clip against a plain copy of the same samples and,
// when built with it, sox's MS ADPCM through its library (same block shape: 256 bytes, 500
// samples); the RTF reader and writer on a 200 KB article against a byte copy; the line
// comparison of two 5,000-line texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/CommunityArticle.h"
#include "workstation/community/core/LineCompare.h"
#include "workstation/community/core/MsAdpcm.h"
#include "workstation/community/core/RichText.h"

#ifdef QEB_HAVE_SOX
#include <cstdio>
#include <cstdlib>
#include <sox.h>
#endif

using namespace community;

namespace {

// Ten minutes of 60 seconds at the voice rate, one channel.
constexpr int kClipSamples = 10 * 60 * kVoiceRate;

// Speech-like: two drifting tones under noise, with pauses.
const std::vector<std::int16_t>& Clip() {
    // Built at the first call and then shared by the benches. The fixed seed gives the same noise,
    // and so the same clip, to each of them.
    static const std::vector<std::int16_t> clip = [] {
        std::vector<std::int16_t> s(kClipSamples);
        std::mt19937 rng(5);
        std::normal_distribution<double> noise(0, 900);
        for (int i = 0; i < kClipSamples; ++i) {
            double t = i / double(kVoiceRate);
            // Every fourth stretch of 6,000 samples is a pause: sample 18,000 gives 3, so its
            // tones drop to 5%. The noise is added outside the envelope and keeps its full level
            // there.
            double env = (i / 6000) % 4 == 3 ? 0.05 : 1.0;
            double v = env * (7000 * std::sin(2 * M_PI * (220 + 60 * std::sin(t)) * t) +
                              2500 * std::sin(2 * M_PI * 1100 * t)) +
                       noise(rng);
            // The tones reach at most 9,500, but normal noise has no bound, and converting a
            // double outside the 16-bit range would be undefined.
            s[i] = std::int16_t(std::clamp(v, -32768.0, 32767.0));
        }
        return s;
    }();
    return clip;
}

const std::vector<std::uint8_t>& ClipBlocks() {
    // Encoded once by the same codec that the decode bench then reads with.
    static const std::vector<std::uint8_t> blocks = AdpcmEncode(Clip());
    return blocks;
}

void SetSamples(benchmark::State& state) {
    // kIsRate divides the total by the elapsed time, so the counter comes out as samples a second
    // whatever the number of iterations.
    state.counters["samples/s"] =
        benchmark::Counter(double(state.iterations()) * kClipSamples, benchmark::Counter::kIsRate);
}

// One codec pass over the whole clip an iteration, in samples a second.
template <class Pass> void ClipPasses(benchmark::State& state, Pass pass) {
    // The result is created and destroyed inside the round, so its allocation and release are
    // timed along with the codec.
    for (auto _ : state) {
        auto out = pass();
        benchmark::DoNotOptimize(out.data());
    }
    SetSamples(state);
}

void BM_AdpcmDecode(benchmark::State& state) {
    // The capture runs ClipBlocks() while the lambda is being made, before the timed loop starts,
    // so neither building nor encoding the clip is counted.
    ClipPasses(state, [&blocks = ClipBlocks()] { return AdpcmDecode(blocks); });
}
BENCHMARK(BM_AdpcmDecode)->Unit(benchmark::kMillisecond);

void BM_AdpcmEncode(benchmark::State& state) {
    ClipPasses(state, [&clip = Clip()] { return AdpcmEncode(clip); });
}
BENCHMARK(BM_AdpcmEncode)->Unit(benchmark::kMillisecond);

// The floor: the decoded samples copied into a fresh vector, one at a time.
void BM_SampleCopy_Reference(benchmark::State& state) {
    const auto& clip = Clip();
    for (auto _ : state) {
        std::vector<std::int16_t> out(clip.size());
        for (std::size_t i = 0; i < clip.size(); ++i) {
            out[i] = clip[i];
            // Forces each store to memory to be carried out in turn, so the loop can't be merged
            // into one block copy or wide vector moves.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    SetSamples(state);
}
BENCHMARK(BM_SampleCopy_Reference)->Unit(benchmark::kMillisecond);

#ifdef QEB_HAVE_SOX
// Ties the library's start and stop to one object. sox_quit runs only after a successful sox_init,
// and ok tells the benches whether they can go on.
struct Sox {
    Sox() {
        sox_globals.verbosity = 0;
        ok = sox_init() == SOX_SUCCESS;
    }
    ~Sox() {
        if (ok)
            sox_quit();
    }
    bool ok = false;
};
Sox& SoxLib() {
    static Sox s;
    return s;
}

// Describes the clip to sox: one channel of 16-bit samples at the voice rate.
sox_signalinfo_t VoiceSignal() {
    sox_signalinfo_t sig{};
    sig.rate = kVoiceRate;
    sig.channels = 1;
    sig.precision = 16;
    return sig;
}

// The clip encoded by sox into an MS ADPCM WAV in memory; empty on failure.
std::string SoxEncode(const std::vector<sox_sample_t>& in) {
    char* buf = nullptr;
    std::size_t size = 0;
    sox_signalinfo_t sig = VoiceSignal();
    sox_encodinginfo_t enc{};
    sox_init_encodinginfo(&enc);
    enc.encoding = SOX_ENCODING_MS_ADPCM;
    enc.bits_per_sample = 4;
    sox_format_t* f = sox_open_memstream_write(&buf, &size, &sig, &enc, "wav", nullptr);
    if (!f)
        return {};
    std::size_t wrote = sox_write(f, in.data(), in.size());
    // The memory stream's pointer and size are final only once the stream is closed, so closing
    // comes before the copy. The buffer was allocated by the stream and is freed here with free.
    sox_close(f);
    std::string out(buf ? buf : "", buf ? size : 0);
    std::free(buf);
    // A short write counts as a failure too, so a caller never gets a WAV with part of the clip.
    return wrote == in.size() ? out : std::string();
}

std::vector<sox_sample_t> SoxInput() {
    std::vector<sox_sample_t> in;
    // sox samples are 32 bits wide, so a 16-bit value moves to the upper half: 1 becomes 65,536,
    // and -32,768 becomes -2,147,483,648, which just fits.
    for (auto v : Clip())
        in.push_back(sox_sample_t(v) * 65536);
    return in;
}

void BM_SoxDecode_Reference(benchmark::State& state) {
    if (!SoxLib().ok)
        return state.SkipWithError("sox_init failed");
    std::string wav = SoxEncode(SoxInput());
    if (wav.empty())
        return state.SkipWithError("sox could not encode");
    // The extra 1,000 samples are two blocks of slack, so a decode that runs past the clip's end
    // still fits.
    std::vector<sox_sample_t> out(kClipSamples + 1000);
    std::size_t got = 0;
    for (auto _ : state) {
        sox_format_t* f = sox_open_mem_read(wav.data(), wav.size(), nullptr, nullptr, "wav");
        got = 0;
        // One sox_read may return fewer samples than asked for, so reading goes on behind what has
        // arrived until a call returns 0.
        for (std::size_t n; (n = sox_read(f, out.data() + got, out.size() - got)) > 0;)
            got += n;
        sox_close(f);
        benchmark::DoNotOptimize(out.data());
    }
    // got is reset in each round, so this checks the last one.
    if (got < std::size_t(kClipSamples))
        state.SkipWithError("sox decoded fewer samples");
    SetSamples(state);
}
BENCHMARK(BM_SoxDecode_Reference)->Unit(benchmark::kMillisecond);

void BM_SoxEncode_Reference(benchmark::State& state) {
    if (!SoxLib().ok)
        return state.SkipWithError("sox_init failed");
    // Widening the samples happens once, outside the timing; each round still includes opening the
    // stream, closing it and copying the WAV out.
    auto in = SoxInput();
    for (auto _ : state) {
        std::string wav = SoxEncode(in);
        if (wav.empty())
            return state.SkipWithError("sox could not encode");
        benchmark::DoNotOptimize(wav.data());
    }
    SetSamples(state);
}
BENCHMARK(BM_SoxEncode_Reference)->Unit(benchmark::kMillisecond);
#endif

void SetBytes(benchmark::State& state, std::size_t bytes) {
    // The total over all iterations, from which the library works out bytes a second.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_RtfRead(benchmark::State& state) {
    const std::string& rtf = Article();
    for (auto _ : state) {
        RichDocument doc = ReadRtf(rtf);
        benchmark::DoNotOptimize(doc.paragraphs.data());
    }
    state.counters["KB"] = double(rtf.size()) / 1024;
    SetBytes(state, rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMicrosecond);

void BM_RtfWrite(benchmark::State& state) {
    // Read once before the loop, so only the writing is timed.
    const RichDocument doc = ReadRtf(Article());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = WriteRtf(doc);
        // The rate is based on the size of the text written, which need not equal the article's
        // size.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, bytes);
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMicrosecond);

// The floor for a reader: every byte of the article looked at once and copied.
void BM_ArticleCopy_Reference(benchmark::State& state) {
    const std::string& rtf = Article();
    for (auto _ : state) {
        std::string out;
        // Room for the whole article up front, so no growth of the string is timed.
        out.reserve(rtf.size());
        for (char c : rtf) {
            out.push_back(c);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, rtf.size());
}
BENCHMARK(BM_ArticleCopy_Reference)->Unit(benchmark::kMicrosecond);

// Two 5,000-line texts that differ every few lines: changed, inserted and removed lines.
void BM_CompareLines5000(benchmark::State& state) {
    std::string oldText, newText;
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) {
        std::string line =
            "Order " + std::to_string(i) + " at " + std::to_string(100 + i % 37) + "\n";
        // Of the 20 equally likely values, 0 leaves the line out of the old text (inserted), 1
        // puts a different line in the new text (changed) and 2 leaves it out of the new text
        // (removed). That is about 250 lines of each kind; the rest are equal.
        int r = int(rng() % 20);
        if (r != 0)
            oldText += line;
        if (r == 1)
            newText += "Order " + std::to_string(i) + " changed\n";
        else if (r != 2)
            newText += line;
    }
    for (auto _ : state) {
        // The new text is the first argument and the old one the second.
        LineComparison c = CompareLines(newText, oldText);
        benchmark::DoNotOptimize(c.runs.data());
    }
}
BENCHMARK(BM_CompareLines5000)->Unit(benchmark::kMicrosecond);

} // namespace
