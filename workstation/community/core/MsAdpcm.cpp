#include "workstation/community/core/MsAdpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace community {

const std::array<AdpcmPair, kAdpcmPairs> kAdpcmCoefficients = {{
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

namespace {

constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                            768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kMinDelta = 16;
// Keeps adapt × delta and code × delta inside an int whatever the codes say.
constexpr int kMaxDelta = 1 << 21;
constexpr int kCodeBytes = kAdpcmBlockBytes - kAdpcmHeaderBytes;

inline int Clamp16(int v) {
    return std::clamp(v, int(std::numeric_limits<std::int16_t>::min()),
                      int(std::numeric_limits<std::int16_t>::max()));
}

// lrint for the code's range, without the library call the compiler keeps for lrintf.
inline int RoundToInt(float v) {
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return int(std::lrint(v));
#endif
}

inline int NextDelta(int code, int delta) {
    int next = (kAdapt[code & 15] * delta) >> 8;
    return std::clamp(next, kMinDelta, kMaxDelta);
}

inline std::int16_t Read16(const std::uint8_t* p) {
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}

inline void Write16(std::uint8_t* p, int v) {
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t((v >> 8) & 0xFF);
}

void Put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t((v >> (8 * i)) & 0xFF));
}

// Encodes samples 2..499 with every pair at once, each from its own starting delta: the
// seven predictions are independent, so running them side by side keeps the core busy where
// one pair after another waits on each sample's division. `codes` gets each pair's 498 codes
// (one a byte), `err` each pair's squared error.
void EncodeAllPairs(const std::int16_t* x, const int (&startDelta)[kAdpcmPairs],
                    std::uint8_t (&codes)[kAdpcmPairs][kAdpcmBlockSamples - 2],
                    std::int64_t (&err)[kAdpcmPairs]) {
    int s1[kAdpcmPairs], s2[kAdpcmPairs], delta[kAdpcmPairs], c1[kAdpcmPairs], c2[kAdpcmPairs];
    for (int k = 0; k < kAdpcmPairs; ++k) {
        s1[k] = x[1];
        s2[k] = x[0];
        delta[k] = startDelta[k];
        c1[k] = kAdpcmCoefficients[std::size_t(k)].c1;
        c2[k] = kAdpcmCoefficients[std::size_t(k)].c2;
        err[k] = 0;
    }
    for (int i = 2; i < kAdpcmBlockSamples; ++i) {
        const int target = x[i];
        for (int k = 0; k < kAdpcmPairs; ++k) {
            int pred = (s1[k] * c1[k] + s2[k] * c2[k]) >> 8;
            int d = target - pred;
            // Nearest code; a float quotient is exact enough here and much cheaper than an
            // integer one (the decoder's arithmetic below is what must match).
            int c = RoundToInt(std::clamp(float(d) / float(delta[k]), -8.0f, 7.0f));
            int v = Clamp16(pred + c * delta[k]);
            std::int64_t e = target - v;
            err[k] += e * e;
            s2[k] = s1[k];
            s1[k] = v;
            delta[k] = NextDelta(c, delta[k]);
            codes[k][i - 2] = std::uint8_t(c & 15);
        }
    }
}

int StartDelta(const std::int16_t* x, const AdpcmPair& pair) {
    // The mean prediction error of the first few samples, for codes of about 2.
    int s1 = x[1], s2 = x[0];
    std::int64_t sum = 0;
    for (int i = 2; i < 6; ++i) {
        int pred = (s1 * pair.c1 + s2 * pair.c2) >> 8;
        sum += std::abs(x[i] - pred);
        s2 = s1;
        s1 = x[i];
    }
    return int(std::clamp<std::int64_t>(sum / 8, kMinDelta, 0x7FFF));
}

} // namespace

std::vector<std::uint8_t> VoiceFormatChunk() {
    std::vector<std::uint8_t> out;
    Put16(out, 2);    // MS ADPCM
    Put16(out, 1);    // mono
    Put32(out, kVoiceRate);
    Put32(out, kVoiceRate / kAdpcmBlockSamples * kAdpcmBlockBytes);
    Put16(out, kAdpcmBlockBytes);
    Put16(out, 4);
    Put16(out, 32);
    Put16(out, kAdpcmBlockSamples);
    Put16(out, kAdpcmPairs);
    for (const AdpcmPair& p : kAdpcmCoefficients) {
        Put16(out, p.c1);
        Put16(out, p.c2);
    }
    return out;
}

void AdpcmDecodeBlock(std::span<const std::uint8_t> block, std::vector<std::int16_t>& out) {
    if (block.size() < std::size_t(kAdpcmHeaderBytes))
        return;
    int index = block[0] < kAdpcmPairs ? block[0] : 0;
    const AdpcmPair& pair = kAdpcmCoefficients[std::size_t(index)];
    int delta = std::clamp(int(Read16(&block[1])), kMinDelta, kMaxDelta);
    int s1 = Read16(&block[3]);
    int s2 = Read16(&block[5]);
    out.push_back(std::int16_t(s2));
    out.push_back(std::int16_t(s1));
    for (std::size_t i = kAdpcmHeaderBytes; i < block.size(); ++i) {
        for (int shift = 4; shift >= 0; shift -= 4) {
            int code = (block[i] >> shift) & 15;
            int pred = (s1 * pair.c1 + s2 * pair.c2) >> 8;
            int signedCode = code >= 8 ? code - 16 : code;
            int v = Clamp16(pred + signedCode * delta);
            delta = NextDelta(code, delta);
            s2 = s1;
            s1 = v;
            out.push_back(std::int16_t(v));
        }
    }
}

std::vector<std::int16_t> AdpcmDecode(std::span<const std::uint8_t> bytes, std::size_t blockBytes) {
    std::vector<std::int16_t> out;
    if (blockBytes < std::size_t(kAdpcmHeaderBytes))
        return out;
    out.reserve(bytes.size() * 2 + 2);
    for (std::size_t at = 0; at < bytes.size(); at += blockBytes)
        AdpcmDecodeBlock(bytes.subspan(at, std::min(blockBytes, bytes.size() - at)), out);
    return out;
}

void AdpcmEncodeBlock(std::span<const std::int16_t, kAdpcmBlockSamples> samples,
                      std::span<std::uint8_t, kAdpcmBlockBytes> out) {
    const std::int16_t* x = samples.data();
    int startDelta[kAdpcmPairs];
    for (int k = 0; k < kAdpcmPairs; ++k)
        startDelta[k] = StartDelta(x, kAdpcmCoefficients[std::size_t(k)]);
    std::uint8_t codes[kAdpcmPairs][kAdpcmBlockSamples - 2];
    std::int64_t err[kAdpcmPairs];
    EncodeAllPairs(x, startDelta, codes, err);
    // The least error; on a tie the lower index.
    int best = 0;
    for (int k = 1; k < kAdpcmPairs; ++k)
        if (err[k] < err[best])
            best = k;
    out[0] = std::uint8_t(best);
    Write16(&out[1], startDelta[best]);
    Write16(&out[3], x[1]);
    Write16(&out[5], x[0]);
    for (int j = 0; j < kCodeBytes; ++j)
        out[std::size_t(kAdpcmHeaderBytes + j)] =
            std::uint8_t((codes[best][2 * j] << 4) | codes[best][2 * j + 1]);
}

std::vector<std::uint8_t> AdpcmEncode(std::span<const std::int16_t> samples) {
    std::size_t blocks = (samples.size() + kAdpcmBlockSamples - 1) / kAdpcmBlockSamples;
    std::vector<std::uint8_t> out(blocks * kAdpcmBlockBytes);
    std::array<std::int16_t, kAdpcmBlockSamples> block{};
    for (std::size_t b = 0; b < blocks; ++b) {
        std::size_t first = b * kAdpcmBlockSamples;
        std::size_t n = std::min<std::size_t>(kAdpcmBlockSamples, samples.size() - first);
        std::fill(block.begin(), block.end(), std::int16_t(0));
        std::copy_n(samples.begin() + std::ptrdiff_t(first), n, block.begin());
        AdpcmEncodeBlock(block, std::span<std::uint8_t, kAdpcmBlockBytes>(
                                    out.data() + b * kAdpcmBlockBytes, kAdpcmBlockBytes));
    }
    return out;
}

} // namespace community
