/*
 * Turns the bytes of a RIFF WAVE file into 16-bit mono samples, and builds the header for files of
 * that form. Loading runs from ReadWavFile, which checks the size and takes in the whole file, to
 * ParseWav, which first finds the chunks, then checks the format and only then mixes the frames.
 * The caller's sound is written after the last check has passed. No state is kept between calls,
 * and a failure comes back as text for the user.
 */
#include "platform/core/AudioWav.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace platform {

namespace {

constexpr std::uint16_t kTagPcm = 1, kTagExtensible = 0xFFFE;

// Neither this nor U32 checks bounds: the caller must know that the bytes exist, as ParseWav does
// by testing chunk sizes first.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

bool IdIs(std::span<const std::uint8_t> b, std::size_t at, const char* id) {
    return b.size() >= at + 4 && std::equal(id, id + 4, b.begin() + std::ptrdiff_t(at));
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

std::string TagName(std::uint16_t tag) {
    switch (tag) {
    case 2:
        return "MS ADPCM";
    case 3:
        return "floating point";
    case 6:
        return "A-law";
    case 7:
        return "mu-law";
    case 0x11:
        return "IMA ADPCM";
    case 0x55:
        return "MP3";
    default:
        return "format " + std::to_string(tag);
    }
}

} // namespace

std::string ParseWav(std::span<const std::uint8_t> b, WavSound& sound) {
    if (b.size() < 12 || !IdIs(b, 0, "RIFF") || !IdIs(b, 8, "WAVE"))
        return "not a WAVE file";
    std::optional<std::span<const std::uint8_t>> fmt, data;
    // The chunks may come in any order; a length past the end is cut at the end.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        // The loop's condition keeps the subtraction from wrapping below zero. A length cut here
        // carries `at` to the end or past it, so the loop then stops.
        const std::size_t length = std::min<std::size_t>(U32(b, at + 4), b.size() - at - 8);
        const auto body = b.subspan(at + 8, length);
        if (IdIs(b, at, "fmt ") && !fmt)
            fmt = body;
        else if (IdIs(b, at, "data") && !data)
            data = body;
        // The pad byte is not counted in the length: a chunk of 5 bytes moves `at` on by 8 + 5 + 1
        // = 14.
        at += 8 + length + (length & 1);
    }
    if (!fmt || fmt->size() < 16)
        return "the WAVE file has no format chunk";
    std::uint16_t tag = U16(*fmt, 0);
    // An extensible chunk too short to hold a sub-format keeps the tag 0xFFFE and is refused below
    // as "format 65534".
    if (tag == kTagExtensible && fmt->size() >= 26)
        tag = U16(*fmt, 24);
    if (tag != kTagPcm)
        return "the sound is " + TagName(tag) + ", not PCM: only PCM sounds play";
    const unsigned channels = U16(*fmt, 2);
    const std::uint32_t rate = U32(*fmt, 4);
    const unsigned bits = U16(*fmt, 14);
    if (channels == 0)
        return "the WAVE file has no channels";
    if (bits != 8 && bits != 16)
        return "the sound has " + std::to_string(bits) + " bits a sample: only 8 or 16 play";
    if (rate < std::uint32_t(kAudioMinRate) || rate > std::uint32_t(kAudioMaxRate))
        return "the sound's rate of " + std::to_string(rate) + " Hz is outside " +
               std::to_string(kAudioMinRate) + " to " + std::to_string(kAudioMaxRate) + " Hz";
    if (!data)
        return "the WAVE file has no data chunk";
    const std::size_t frameBytes = std::size_t(channels) * (bits / 8);
    // Division drops a partial last frame: 10 bytes of 16-bit stereo are 2 frames of 4 bytes, and
    // the last 2 bytes are ignored.
    const std::size_t frames = data->size() / frameBytes;
    std::vector<std::int16_t> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        std::int64_t sum = 0;
        for (unsigned c = 0; c < channels; ++c) {
            const std::size_t at = f * frameBytes + c * (bits / 8);
            // Eight-bit samples are centred, then widened: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            sum += bits == 8 ? (std::int64_t((*data)[at]) - 128) * 256
                             : std::int64_t(std::int16_t(U16(*data, at)));
        }
        // The mean of 16-bit values fits 16 bits again, so the cast loses nothing; the division
        // rounds toward zero, so 100 and -301 give -100.
        mono[f] = std::int16_t(sum / std::int64_t(channels));
    }
    sound.format.sampleRate = int(rate);
    sound.samples = std::move(mono);
    return {};
}

std::string ReadWavFile(const std::filesystem::path& file, WavSound& sound) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return file.string() + ": " + error.message();
    if (size > kMaxWavBytes)
        return file.string() + ": the sound file is larger than " +
               std::to_string(kMaxWavBytes >> 20) + " MiB";
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // A file that could not be opened, or that shrank since its size was taken, fails here because
    // fewer than `size` bytes arrive.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return file.string() + ": cannot be read";
    const std::string why = ParseWav(bytes, sound);
    return why.empty() ? why : file.string() + ": " + why;
}

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, kWavHeaderBytes> h{};
    auto id = [&](std::size_t at, const char* text) { std::copy(text, text + 4, h.begin() + at); };
    const auto rate = std::uint32_t(sampleRate);
    id(0, "RIFF");
    // The size leaves out the id and itself, 8 of the 44 bytes: 1000 bytes of frames give 1036.
    Put32(&h[4], 36 + dataBytes);
    id(8, "WAVE");
    id(12, "fmt ");
    Put32(&h[16], 16);
    Put16(&h[20], kTagPcm);
    Put16(&h[22], 1);        // mono
    Put32(&h[24], rate);     // frames per second
    Put32(&h[28], rate * 2); // bytes per second
    Put16(&h[32], 2);        // bytes per frame
    Put16(&h[34], 16);       // bits per sample
    id(36, "data");
    Put32(&h[40], dataBytes);
    return h;
}

} // namespace platform
