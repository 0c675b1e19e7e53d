#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/core/AudioOutput.h"

// RIFF WAVE files, little-endian throughout:
//   "RIFF" u32 size-of-the-rest "WAVE", then chunks: 4-byte id, u32 length, the bytes, one pad
//   byte when the length is odd. "fmt " holds u16 format tag (1 = PCM; 0xFFFE = extensible,
//   whose sub-format's first two bytes are the tag), u16 channels, u32 frames per second,
//   u32 bytes per second, u16 bytes per frame, u16 bits per sample. "data" holds the frames,
//   channels interleaved; 8-bit samples are unsigned (128 = silence), 16-bit signed.
// The files written here are the canonical 44-byte header (RIFF, fmt of 16 bytes, data)
// followed by 16-bit mono frames.
namespace platform {

struct WavSound {
    AudioFormat format;
    std::vector<std::int16_t> samples; // mono
    double Seconds() const {
        return format.sampleRate > 0 ? double(samples.size()) / format.sampleRate : 0;
    }
};

// Files larger than this are refused rather than read into memory.
inline constexpr std::uintmax_t kMaxWavBytes = 64u << 20;

// Reads integer PCM of 8 or 16 bits and any number of channels, mixed down to mono. A data
// chunk that runs past the end of the file gives the whole frames that are there. "" when
// read, else why not ("... is not PCM ...", "... bits ...") and `sound` is left as it was.
std::string ParseWav(std::span<const std::uint8_t> bytes, WavSound& sound);
std::string ReadWavFile(const std::filesystem::path& file, WavSound& sound);

inline constexpr std::size_t kWavHeaderBytes = 44;
// The canonical header of a 16-bit mono file holding `dataBytes` of frames.
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(int sampleRate, std::uint32_t dataBytes);

} // namespace platform
