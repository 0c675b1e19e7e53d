#include "workstation/community/core/MsAdpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace community {

const std::array<AdpcmPair, kAdpcmPairs> kAdpcmCoefficients = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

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
// one pair after another waits on each sample's division. `codes` gets, per sample, each
// pair's code (one a byte; the eighth is unused), `err` each pair's squared error.
using PairCodes = std::uint8_t[kAdpcmBlockSamples - 2][8];

#if defined(__SSE2__)
// 32-bit products of non-negative lanes below 2^31 (SSE2 has no 32-bit low multiply).
inline __m128i MulLow32(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i Max32(__m128i a, __m128i b) {
    const __m128i gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, a), _mm_andnot_si128(gt, b));
}

inline __m128i Min32(__m128i a, __m128i b) {
    const __m128i lt = _mm_cmplt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(lt, a), _mm_andnot_si128(lt, b));
}

// Four pairs' lanes. The state holds the two last samples as int16 (newest low, older high)
// so that one multiply-add gives each prediction exactly; the division, clamp and rounding
// are the same single-precision steps as the one-lane form, so the codes are the same.
struct Lanes {
    __m128i history, coefficients, delta;
    __m128i errEven = _mm_setzero_si128(), errOdd = _mm_setzero_si128();

    // One sample; returns the four codes as signed 32-bit lanes.
    inline __m128i Step(__m128i target) {
        const __m128i pred = _mm_srai_epi32(_mm_madd_epi16(history, coefficients), 8);
        const __m128 deltaF = _mm_cvtepi32_ps(delta);
        __m128 q = _mm_div_ps(_mm_cvtepi32_ps(_mm_sub_epi32(target, pred)), deltaF);
        q = _mm_min_ps(_mm_max_ps(q, _mm_set1_ps(-8.0f)), _mm_set1_ps(7.0f));
        const __m128i code = _mm_cvtps_epi32(q);
        // code × delta stays below 2^24 in magnitude: exact in single precision.
        const __m128i step = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(code), deltaF));
        const __m128i raw = _mm_add_epi32(pred, step);
        // Clamped to 16 bits by a saturating pack, then widened again.
        const __m128i packed = _mm_packs_epi32(raw, raw);
        const __m128i v = _mm_srai_epi32(_mm_unpacklo_epi16(packed, packed), 16);
        history =
            _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(history, 16));
        // Squared error, summed in 64 bits: |e| <= 65535.
        const __m128i e = _mm_sub_epi32(target, v);
        const __m128i sign = _mm_srai_epi32(e, 31);
        const __m128i a = _mm_sub_epi32(_mm_xor_si128(e, sign), sign);
        errEven = _mm_add_epi64(errEven, _mm_mul_epu32(a, a));
        const __m128i aOdd = _mm_srli_epi64(a, 32);
        errOdd = _mm_add_epi64(errOdd, _mm_mul_epu32(aOdd, aOdd));
        // The adaptation factor depends on |code| only: 230 up to 3, then 307, 409, 512, 614, 768.
        const __m128i cs = _mm_srai_epi32(code, 31);
        const __m128i mag = _mm_sub_epi32(_mm_xor_si128(code, cs), cs);
        __m128i adapt = _mm_set1_epi32(230);
        adapt = _mm_add_epi32(
            adapt, _mm_and_si128(_mm_cmpgt_epi32(mag, _mm_set1_epi32(3)), _mm_set1_epi32(77)));
        adapt = _mm_add_epi32(
            adapt, _mm_and_si128(_mm_cmpgt_epi32(mag, _mm_set1_epi32(4)), _mm_set1_epi32(102)));
        adapt = _mm_add_epi32(
            adapt, _mm_and_si128(_mm_cmpgt_epi32(mag, _mm_set1_epi32(5)), _mm_set1_epi32(103)));
        adapt = _mm_add_epi32(
            adapt, _mm_and_si128(_mm_cmpgt_epi32(mag, _mm_set1_epi32(6)), _mm_set1_epi32(102)));
        adapt = _mm_add_epi32(
            adapt, _mm_and_si128(_mm_cmpgt_epi32(mag, _mm_set1_epi32(7)), _mm_set1_epi32(154)));
        delta = _mm_srli_epi32(MulLow32(adapt, delta), 8);
        delta = Min32(Max32(delta, _mm_set1_epi32(kMinDelta)), _mm_set1_epi32(kMaxDelta));
        return code;
    }
};

void EncodeAllPairs(const std::int16_t* x, const int (&startDelta)[kAdpcmPairs], PairCodes& codes,
                    std::int64_t (&err)[kAdpcmPairs]) {
    // Eight lanes; the eighth repeats pair 0 and is never chosen.
    alignas(16) std::int16_t coef[16];
    alignas(16) std::int32_t delta[8];
    for (int k = 0; k < 8; ++k) {
        const int pair = k < kAdpcmPairs ? k : 0;
        coef[2 * k] = std::int16_t(kAdpcmCoefficients[std::size_t(pair)].c1);
        coef[2 * k + 1] = std::int16_t(kAdpcmCoefficients[std::size_t(pair)].c2);
        delta[k] = startDelta[pair];
    }
    const __m128i history = _mm_set1_epi32(int(std::uint16_t(x[1])) | (int(x[0]) << 16));
    Lanes lo{history, _mm_load_si128(reinterpret_cast<const __m128i*>(coef)),
             _mm_load_si128(reinterpret_cast<const __m128i*>(delta))};
    Lanes hi{history, _mm_load_si128(reinterpret_cast<const __m128i*>(coef + 8)),
             _mm_load_si128(reinterpret_cast<const __m128i*>(delta + 4))};
    const __m128i nibble = _mm_set1_epi8(15);
    for (int i = 2; i < kAdpcmBlockSamples; ++i) {
        const __m128i target = _mm_set1_epi32(x[i]);
        const __m128i a = lo.Step(target);
        const __m128i b = hi.Step(target);
        const __m128i bytes =
            _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128()), nibble);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(codes[i - 2]), bytes);
    }
    alignas(16) std::int64_t sums[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), lo.errEven);    // lanes 0, 2
    _mm_store_si128(reinterpret_cast<__m128i*>(sums + 2), lo.errOdd); // lanes 1, 3
    _mm_store_si128(reinterpret_cast<__m128i*>(sums + 4), hi.errEven);
    _mm_store_si128(reinterpret_cast<__m128i*>(sums + 6), hi.errOdd);
    const int lane[kAdpcmPairs] = {0, 2, 1, 3, 4, 6, 5};
    for (int k = 0; k < kAdpcmPairs; ++k)
        err[k] = sums[lane[k]];
}
#else
void EncodeAllPairs(const std::int16_t* x, const int (&startDelta)[kAdpcmPairs], PairCodes& codes,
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
            codes[i - 2][k] = std::uint8_t(c & 15);
        }
    }
}
#endif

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
    Put16(out, 2); // MS ADPCM
    Put16(out, 1); // mono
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
    alignas(16) PairCodes codes;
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
            std::uint8_t((codes[2 * j][best] << 4) | codes[2 * j + 1][best]);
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
