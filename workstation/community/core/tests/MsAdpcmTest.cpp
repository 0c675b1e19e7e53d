/*
 * Checks the voice codec without any outside tool. The format chunk and a small block are compared
 * with values worked out by hand, the decoder is given damaged and extreme blocks, and the encoder
 * is measured by the signal-to-noise ratio after a round trip. Last, the encoder's blocks must
 * equal, byte for byte, those of a slow and simple encoder written here, so a faster search may
 * not change a single choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "workstation/community/core/MsAdpcm.h"
#include "workstation/community/core/tests/SignalToNoise.h"

using namespace community;

namespace {

using community::test::SnrDb;

std::vector<std::int16_t> Tone(double hz, double amplitude, int n) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[std::size_t(i)] = std::int16_t(amplitude * std::sin(2 * M_PI * hz * i / kVoiceRate));
    return s;
}

// Low byte first; the byte after the offset must exist too, so the tests check sizes before they
// read.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

} // namespace

TEST(MsAdpcm, FormatChunkDescribesTheVoiceFormat) {
    auto f = VoiceFormatChunk();
    ASSERT_EQ(f.size(), 50u);
    EXPECT_EQ(U16(f, 0), 2); // MS ADPCM
    EXPECT_EQ(U16(f, 2), 1); // mono
    EXPECT_EQ(U16(f, 4), 4000);
    // 4000 samples a second in blocks of 500 are 8 blocks, and 8 * 256 = 2048.
    EXPECT_EQ(U16(f, 8), 2048); // bytes a second
    EXPECT_EQ(U16(f, 12), 256); // block
    EXPECT_EQ(U16(f, 14), 4);
    // The size of what follows: two bytes of samples a block, two of pair count and 7 pairs of 4
    // bytes, 2 + 2 + 28 = 32. With the 18 bytes before it that makes 50.
    EXPECT_EQ(U16(f, 16), 32);
    EXPECT_EQ(U16(f, 18), 500);
    EXPECT_EQ(U16(f, 20), 7);
    // The pairs start at offset 22, so the seventh is at 22 + 24 = 46 and ends the chunk.
    EXPECT_EQ(std::int16_t(U16(f, 22 + 4 * 6)), 392);
    EXPECT_EQ(std::int16_t(U16(f, 24 + 4 * 6)), -232);
}

TEST(MsAdpcm, OneBufferIsSixteenBlocksOfTwoSeconds) {
    auto bytes = AdpcmEncode(Tone(300, 8000, 8000));
    // 8000 samples at 500 a block are 16 blocks of 256 bytes, 4096 in all.
    EXPECT_EQ(bytes.size(), std::size_t(kVoiceBufferBytes));
    EXPECT_EQ(AdpcmDecode(bytes).size(), 8000u);
    // A short tail is padded to a whole block.
    EXPECT_EQ(AdpcmEncode(Tone(300, 8000, 501)).size(), 512u);
}

TEST(MsAdpcm, DecodesAHandMadeBlock) {
    // Pair 1 (512, -256), delta 16, newest 100, older 50; codes 1 then -1 (0xF).
    std::vector<std::uint8_t> block = {1, 16, 0, 100, 0, 50, 0, 0x1F};
    auto s = AdpcmDecode(block);
    // Seven header bytes bring two samples and the one code byte two more, the high half first. A
    // block need not be full to be decoded.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], 50); // the older sample is heard first
    EXPECT_EQ(s[1], 100);
    // (100*512 - 50*256) >> 8 = 150, + 1*16
    EXPECT_EQ(s[2], 166);
    // delta stays 16 (230*16>>8 = 14, raised to 16); (166*512 - 100*256) >> 8 = 232, - 16
    EXPECT_EQ(s[3], 216);
}

TEST(MsAdpcm, DecoderTakesAnyBytes) {
    // An index above 6 decodes as pair 0.
    std::vector<std::uint8_t> bad = {9, 40, 0, 10, 0, 20, 0, 0x34, 0x5A};
    // Differs from the other block in the index byte alone, so equal output shows that 9 was read
    // as 0.
    std::vector<std::uint8_t> zero = bad;
    zero[0] = 0;
    EXPECT_EQ(AdpcmDecode(bad), AdpcmDecode(zero));
    // A huge delta and codes that only grow it: samples stay clamped, no overflow.
    std::vector<std::uint8_t> loud(256, 0x77);
    loud[0] = 1;
    loud[1] = 0xFF;
    loud[2] = 0x7F;
    auto s = AdpcmDecode(loud);
    ASSERT_EQ(s.size(), 500u);
    EXPECT_EQ(s.back(), 32767);
    // Code 8 is -8, which drives the samples the other way. The index byte 0x88 is also above 6
    // and so reads as pair 0.
    std::vector<std::uint8_t> down(256, 0x88);
    down[1] = 0xFF;
    down[2] = 0x7F;
    EXPECT_EQ(AdpcmDecode(down).back(), -32768);
    // Shorter than a header: nothing; a header alone: its two samples.
    EXPECT_TRUE(AdpcmDecode(std::vector<std::uint8_t>(6, 1)).empty());
    EXPECT_EQ(AdpcmDecode(std::vector<std::uint8_t>(7, 1)).size(), 2u);
    // After a full block, 10 bytes hold a header (two samples) and three code bytes (six samples).
    EXPECT_EQ(AdpcmDecode(std::vector<std::uint8_t>(256 + 10, 0)).size(), 500u + 2 + 6);
}

TEST(MsAdpcm, EncoderKeepsTheSoundAndChoosesAPairPerBlock) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 3000);
    std::vector<std::int16_t> clip = Tone(200, 60000, 1000); // clipped square-ish
    for (auto& v : clip)
        v = std::int16_t(std::clamp<int>(v, -32768, 32767));
    std::vector<std::int16_t> sweep(4000), white(4000);
    for (int i = 0; i < 4000; ++i) {
        double t = double(i) / kVoiceRate;
        // The derivative of the phase is 100 + 1800t, so the sweep ends just under 1900 Hz, below
        // half the rate.
        sweep[std::size_t(i)] = std::int16_t(12000 * std::sin(2 * M_PI * (100 + 900 * t) * t));
        white[std::size_t(i)] = std::int16_t(std::clamp(noise(rng), -32768.0, 32767.0));
    }
    struct Case {
        const char* name;
        std::vector<std::int16_t> in;
        // The floors follow how well a sound can be predicted from its last two samples: a low
        // tone well, white noise hardly at all.
        double minSnr;
    } cases[] = {
        {"tone 300 Hz", Tone(300, 10000, 4000), 20},
        {"tone 1 kHz", Tone(1000, 10000, 4000), 12},
        {"sweep", sweep, 12},
        {"noise", white, 5},
        {"quiet tone", Tone(440, 200, 4000), 10},
    };
    for (const Case& c : cases) {
        auto bytes = AdpcmEncode(c.in);
        auto out = AdpcmDecode(bytes);
        // Checked before the resize, which would otherwise hide missing samples behind zeros.
        ASSERT_GE(out.size(), c.in.size()) << c.name;
        out.resize(c.in.size());
        EXPECT_GE(SnrDb(c.in, out), c.minSnr) << c.name;
        // The first byte of each block is its pair index. The decoder would read a wrong one as
        // pair 0 and so not complain.
        for (std::size_t b = 0; b < bytes.size(); b += kAdpcmBlockBytes)
            EXPECT_LT(bytes[b], kAdpcmPairs) << c.name;
    }
    // A low tone is best predicted by the second-order pairs, not by "no prediction".
    auto low = AdpcmEncode(Tone(100, 10000, 500));
    // 500 samples make one block, so byte 0 is the only pair chosen.
    EXPECT_NE(low[0], 2);
    // Silence stays silence, exactly.
    auto quiet = AdpcmDecode(AdpcmEncode(std::vector<std::int16_t>(1000, 0)));
    // Exact although delta never drops below 16: prediction and input are both 0, so each code is
    // 0 and adds nothing.
    EXPECT_EQ(quiet, std::vector<std::int16_t>(1000, 0));
    // Clipped full-scale sound does not wrap around.
    auto c = AdpcmDecode(AdpcmEncode(clip));
    c.resize(clip.size());
    EXPECT_GE(SnrDb(clip, c), 10);
}

namespace {

// One pair at a time, one sample at a time: the encoder's rule at its plainest (start delta
// from the first prediction errors, nearest code by a single-precision quotient, the least
// squared error winning, the lower index on a tie).
std::vector<std::uint8_t> PlainEncodeBlock(const std::int16_t* x) {
    // Indexed by the four code bits, so entries 8 to 15 belong to -8 to -1. In 256ths: small codes
    // shrink delta to 230/256, while 7 makes it about 2.4 times as large and -8 three times.
    static constexpr int adapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                      768, 614, 512, 409, 307, 230, 230, 230};
    std::vector<std::uint8_t> best;
    // Negative means no pair tried yet, so the first one is taken whatever its error. The input
    // must hold a full block of samples.
    std::int64_t bestErr = -1;
    for (int k = 0; k < kAdpcmPairs; ++k) {
        const AdpcmPair p = kAdpcmCoefficients[std::size_t(k)];
        std::int64_t sum = 0;
        // Uses the true samples, as nothing is decoded yet: the four samples after the header are
        // each predicted from the two before them.
        for (int i = 2, s1 = x[1], s2 = x[0]; i < 6; ++i) {
            sum += std::abs(x[i] - ((s1 * p.c1 + s2 * p.c2) >> 8));
            s2 = s1;
            s1 = x[i];
        }
        // Half the mean error of the four: errors adding up to 800 give 100. The bounds are the
        // smallest delta and the largest that the signed 16-bit header field holds.
        const int start = int(std::clamp<std::int64_t>(sum / 8, 16, 0x7FFF));
        std::vector<std::uint8_t> block(kAdpcmBlockBytes, 0);
        block[0] = std::uint8_t(k);
        block[1] = std::uint8_t(start & 0xFF);
        block[2] = std::uint8_t(start >> 8);
        // The newer sample goes before the older one, the order in which the decoder reads them.
        block[3] = std::uint8_t(x[1] & 0xFF);
        block[4] = std::uint8_t((x[1] >> 8) & 0xFF);
        block[5] = std::uint8_t(x[0] & 0xFF);
        block[6] = std::uint8_t((x[0] >> 8) & 0xFF);
        int s1 = x[1], s2 = x[0], delta = start;
        std::int64_t err = 0;
        for (int i = 2; i < kAdpcmBlockSamples; ++i) {
            // The shift rounds down, also below zero (-1 >> 8 is -1); a division by 256 would
            // round towards zero and give other blocks.
            const int pred = (s1 * p.c1 + s2 * p.c2) >> 8;
            // By default lrint takes halves to the even neighbour, 2.5 to 2. Rounding them up, or
            // dividing in double, could pick another code.
            const int c =
                int(std::lrint(std::clamp(float(x[i] - pred) / float(delta), -8.0f, 7.0f)));
            // The value the decoder will get, and the one later predictions build on. With the
            // true sample instead, encoder and decoder would drift apart.
            const int v = std::clamp(pred + c * delta, -32768, 32767);
            // Widened before multiplying: a difference of 65535 squared does not fit in 32 bits.
            err += std::int64_t(x[i] - v) * (x[i] - v);
            s2 = s1;
            s1 = v;
            // The upper bound keeps the next product within an int: 768 * 2^21 is about 1.61
            // thousand million.
            delta = std::clamp((adapt[c & 15] * delta) >> 8, 16, 1 << 21);
            // Two codes a byte, even samples in the high half: samples 2 and 3 go to byte 7, and
            // 498 and 499 to byte 255, the last.
            const std::size_t at = std::size_t(kAdpcmHeaderBytes + (i - 2) / 2);
            block[at] = std::uint8_t(block[at] | ((c & 15) << (i % 2 == 0 ? 4 : 0)));
        }
        // The strict comparison is what keeps the lower index on a tie.
        if (bestErr < 0 || err < bestErr) {
            bestErr = err;
            best = block;
        }
    }
    return best;
}

} // namespace

TEST(MsAdpcm, EncoderGivesTheBlocksOfThePlainRule) {
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 6000);
    std::vector<std::int16_t> white(5000), sweep(5000), extremes(5000), steps(5000);
    for (int i = 0; i < 5000; ++i) {
        const double t = double(i) / kVoiceRate;
        white[std::size_t(i)] = std::int16_t(std::clamp(noise(rng), -32768.0, 32767.0));
        sweep[std::size_t(i)] =
            std::int16_t(15000 * std::sin(2 * M_PI * (50 + 1900 * t / 1.25) * t));
        // Full-scale jumps drive the delta to its bound and the predictions past 16 bits.
        extremes[std::size_t(i)] = std::int16_t((i / 3) % 2 ? 32767 : -32768);
        steps[std::size_t(i)] = std::int16_t((i / 40) % 2 ? 20000 : -3);
    }
    std::vector<std::int16_t> clipped(5000);
    for (std::size_t i = 0; i < clipped.size(); ++i)
        clipped[i] = std::int16_t(std::clamp(
            90000 * std::sin(2 * M_PI * 250 * double(i) / kVoiceRate), -32768.0, 32767.0));
    const struct {
        const char* name;
        std::vector<std::int16_t> in;
    } cases[] = {
        {"tone", Tone(440, 9000, 5000)},
        {"quiet tone", Tone(700, 40, 5000)},
        {"sweep", sweep},
        {"noise", white},
        {"clipped", clipped},
        {"full-scale jumps", extremes},
        {"steps", steps},
        {"silence", std::vector<std::int16_t>(5000, 0)},
    };
    for (const auto& c : cases) {
        const auto ours = AdpcmEncode(c.in);
        ASSERT_EQ(ours.size(), 10u * kAdpcmBlockBytes) << c.name;
        for (std::size_t b = 0; b < 10; ++b) {
            // Each block is encoded from its own 500 samples alone, so the real encoder may carry
            // nothing over from the block before.
            const auto plain = PlainEncodeBlock(c.in.data() + b * kAdpcmBlockSamples);
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(),
                                   ours.begin() + std::ptrdiff_t(b * kAdpcmBlockBytes)))
                << c.name << ", block " << b << ": pair " << int(ours[b * kAdpcmBlockBytes])
                << ", the plain rule's " << int(plain[0]);
        }
    }
}
