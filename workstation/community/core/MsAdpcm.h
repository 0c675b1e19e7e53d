#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// MS ADPCM, mono, in the one shape the chat's voice line uses: 4000 Hz, 256-byte blocks of
// 500 samples. A block is a 7-byte header (predictor index, delta, newest sample, older
// sample; the older one is heard first) and 249 bytes of 4-bit codes, high nibble first.
namespace community {

inline constexpr int kVoiceRate = 4000;
inline constexpr int kAdpcmBlockBytes = 256;
inline constexpr int kAdpcmBlockSamples = 500;
inline constexpr int kAdpcmHeaderBytes = 7;
inline constexpr int kAdpcmPairs = 7;
// One recorded buffer: 16 blocks, 8000 samples, 2 seconds.
inline constexpr int kVoiceBufferBytes = 4096;

struct AdpcmPair {
    int c1, c2;
};
extern const std::array<AdpcmPair, kAdpcmPairs> kAdpcmCoefficients;

// The WAVEFORMATEX (with its MS ADPCM extension: samples per block, pair count, pairs) that
// describes the voice format, as the 50 bytes of a WAV file's "fmt " chunk.
std::vector<std::uint8_t> VoiceFormatChunk();

// Decodes any bytes, in blocks of `blockBytes` (other tools' files use other sizes): whole
// voice blocks give 500 samples each; a short last block gives what its
// codes hold (nothing when it is shorter than a header). An index above 6 uses pair 0.
std::vector<std::int16_t> AdpcmDecode(std::span<const std::uint8_t> bytes,
                                      std::size_t blockBytes = kAdpcmBlockBytes);
// Decodes one block (at least 7 bytes; any longer) onto `out`.
void AdpcmDecodeBlock(std::span<const std::uint8_t> block, std::vector<std::int16_t>& out);

// Encodes 500 samples a block, the last block padded with silence; per block the pair that
// leaves the least squared error.
std::vector<std::uint8_t> AdpcmEncode(std::span<const std::int16_t> samples);
void AdpcmEncodeBlock(std::span<const std::int16_t, kAdpcmBlockSamples> samples,
                      std::span<std::uint8_t, kAdpcmBlockBytes> out);

} // namespace community
