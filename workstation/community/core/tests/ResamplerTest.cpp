/*
 * Checks the sample rate conversion by ear-like measures rather than exact samples: loudness by
 * Rms, pitch by counting sign changes, and the number of samples that come out. A second test
 * requires that feeding the input in pieces gives exactly the output of one call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "workstation/community/core/Resampler.h"

using namespace community;

namespace {

std::vector<std::int16_t> Tone(double hz, int rate, int n, double amp = 10000) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[std::size_t(i)] = std::int16_t(amp * std::sin(2 * M_PI * hz * i / rate));
    return s;
}

// There must be samples after the start index, or the mean divides by zero.
double Rms(const std::vector<std::int16_t>& s, std::size_t from) {
    double sum = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(s.size() - from));
}

// A sine changes sign twice a period; zero counts as positive.
int Crossings(const std::vector<std::int16_t>& s, std::size_t from) {
    int n = 0;
    for (std::size_t i = from + 1; i < s.size(); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

} // namespace

TEST(Resampler, KeepsTheVoiceBandAndCutsWhatWouldFoldBack) {
    struct Case {
        const char* name;
        int in, out;
        double hz;
        bool passes;
    } cases[] = {
        {"48 kHz to 4 kHz, 1 kHz", 48000, 4000, 1000, true},
        {"48 kHz to 4 kHz, 3 kHz would alias", 48000, 4000, 3000, false},
        {"44.1 kHz to 4 kHz, 500 Hz", 44100, 4000, 500, true},
        {"4 kHz to 48 kHz, 500 Hz", 4000, 48000, 500, true},
        {"4 kHz to 44.1 kHz, 1.5 kHz", 4000, 44100, 1500, true},
    };
    for (const Case& c : cases) {
        Resampler r(c.in, c.out);
        auto out = r.Process(Tone(c.hz, c.in, c.in)); // one second
        // The first tenth of a second is left out, as the filter starts from silence.
        std::size_t settle = std::size_t(c.out / 10);
        ASSERT_GT(out.size(), settle * 5) << c.name;
        double rms = Rms(out, settle);
        // The RMS of a sine is its amplitude over the root of two, here about 7071.
        double input = 10000 / std::sqrt(2.0);
        if (c.passes) {
            EXPECT_NEAR(rms, input, input * 0.05) << c.name;
            double seconds = double(out.size() - settle) / c.out;
            EXPECT_NEAR(Crossings(out, settle), 2 * c.hz * seconds, 4) << c.name;
        } else {
            // At 4 kHz a 3 kHz tone would fold back to 1 kHz at full strength, so hardly anything
            // may be left.
            EXPECT_LT(rms, input * 0.02) << c.name;
        }
        // Rates round: one second in is about one second out, less the filter's delay.
        EXPECT_NEAR(double(out.size()), double(c.out) * (1 - double(r.Delay()) / c.in), 2)
            << c.name;
    }
}

TEST(Resampler, PiecesComeOutAsTheWhole) {
    auto in = Tone(700, 48000, 9600);
    Resampler whole(48000, 4000), pieces(48000, 4000);
    auto all = whole.Process(in);
    std::vector<std::int16_t> joined;
    // 333 is no multiple of the ratio 12, so pieces end between output samples and the filter
    // state and position must carry over. The last piece has 276.
    for (std::size_t at = 0; at < in.size(); at += 333) {
        auto part = pieces.Process(std::span<const std::int16_t>(in).subspan(
            at, std::min<std::size_t>(333, in.size() - at)));
        joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, all);
}
