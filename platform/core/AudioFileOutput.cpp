/*
 * Stands in for a sound device by writing queued samples to a WAV file at the pace they would have
 * played. Open continues a file whose header matches or starts a new one. Queue gives each buffer
 * the time at which its last frame would end, and one loop timer waits for the front buffer. When
 * it fires, the due buffers are appended and reported done. Reset and Close report what is still
 * waiting as not written.
 */
#include "platform/core/AudioFileOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The RIFF sizes are 32-bit: a file never grows past what its header can say.
constexpr std::uint32_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36;

bool WriteAt(std::FILE* f, long at, const std::uint8_t* bytes, std::size_t n) {
    return std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, n, f) == n;
}

// The data size of a file this output wrote at `rate`, or -1 when the file is anything else.
std::int64_t OurDataBytes(std::FILE* f, int rate) {
    std::uint8_t head[kWavHeaderBytes];
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(f);
    // The data must be whole 16-bit samples and within the size limit. A bare header passes and
    // gives 0.
    if (size < long(kWavHeaderBytes) || (size - long(kWavHeaderBytes)) % 2 != 0 ||
        size - long(kWavHeaderBytes) > long(kMaxDataBytes) || std::fseek(f, 0, SEEK_SET) != 0 ||
        std::fread(head, 1, sizeof head, f) != sizeof head)
        return -1;
    const auto dataBytes = std::uint32_t(size - long(kWavHeaderBytes));
    // The header is rebuilt from the rate and the actual length, so a different rate or a stale
    // size field also gives -1.
    const auto expected = WavHeader(rate, dataBytes);
    return std::equal(expected.begin(), expected.end(), head) ? std::int64_t(dataBytes) : -1;
}

} // namespace

AudioFileOutput::AudioFileOutput(EventLoop& loop, std::filesystem::path file)
    : AudioOutput(loop), m_path(std::move(file)) {}

AudioFileOutput::~AudioFileOutput() {
    Close();
}

std::string AudioFileOutput::Open(const AudioFormat& format) {
    // Closing comes first, so a failed Open leaves the output closed.
    Close();
    if (std::string why = CheckAudioFormat(format); !why.empty())
        return why;
    std::FILE* f = std::fopen(m_path.c_str(), "r+b");
    std::int64_t kept = f ? OurDataBytes(f, format.sampleRate) : -1;
    if (kept < 0) {
        if (f)
            std::fclose(f);
        // This mode empties an existing file that was not recognised.
        f = std::fopen(m_path.c_str(), "w+b");
        if (!f)
            return m_path.string() + ": " + std::strerror(errno);
        const auto header = WavHeader(format.sampleRate, 0);
        if (!WriteAt(f, 0, header.data(), header.size()) || std::fflush(f) != 0) {
            const std::string why = m_path.string() + ": " + std::strerror(errno);
            std::fclose(f);
            return why;
        }
        kept = 0;
    }
    m_file = f;
    m_format = format;
    m_dataBytes = std::uint32_t(kept);
    return {};
}

AudioBufferId AudioFileOutput::Queue(std::vector<std::int16_t> samples) {
    if (!m_file || samples.empty())
        return 0;
    // An empty queue starts a new run. Due times count frames from the run's start, so rounding
    // does not add up: at 8000 Hz, two buffers of 160 samples fall due after 20 and 40 ms.
    if (m_pending.empty()) {
        m_runStartMs = Loop().NowMs();
        m_runFrames = 0;
    }
    m_runFrames += std::int64_t(samples.size());
    const AudioBufferId id = m_nextId++;
    m_pending.push_back({id, std::move(samples), m_runFrames});
    if (m_timer == 0)
        Arm();
    return id;
}

std::int64_t AudioFileOutput::DueMs(const Buffer& b) const {
    return m_runStartMs + AudioFramesToMs(b.endFrame, m_format.sampleRate);
}

void AudioFileOutput::Arm() {
    if (m_timer != 0) {
        Loop().KillTimer(m_timer);
        m_timer = 0;
    }
    if (m_pending.empty())
        return;
    // An overdue buffer still waits 1 ms. If the cap cuts a wait short, OnTimer finds nothing due
    // and arms again.
    const std::int64_t wait = std::max<std::int64_t>(1, DueMs(m_pending.front()) - Loop().NowMs());
    m_timer = Loop().SetTimer(std::uint32_t(std::min<std::int64_t>(wait, 1 << 30)),
                              [this](TimerId) { OnTimer(); });
}

void AudioFileOutput::OnTimer() {
    const std::int64_t now = Loop().NowMs();
    // A late timer may find several buffers due.
    while (!m_pending.empty() && DueMs(m_pending.front()) <= now) {
        Buffer b = std::move(m_pending.front());
        m_pending.pop_front();
        PostDone({b.id, Append(b.samples)});
    }
    Arm();
}

bool AudioFileOutput::Append(const std::vector<std::int16_t>& samples) {
    // m_dataBytes never exceeds the limit, so the subtraction cannot wrap.
    if (!m_file || samples.size() * 2 > kMaxDataBytes - m_dataBytes)
        return false;
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: -2 is 0xFFFE, stored as FE FF.
        const auto v = std::uint16_t(samples[i]);
        bytes[2 * i] = std::uint8_t(v);
        bytes[2 * i + 1] = std::uint8_t(v >> 8);
    }
    const long end = long(kWavHeaderBytes) + long(m_dataBytes);
    if (!WriteAt(m_file, end, bytes.data(), bytes.size()))
        return false;
    // Counted only after a full write, so the next append overwrites a failed one.
    m_dataBytes += std::uint32_t(bytes.size());
    // Only the two sizes change; the rest of the header stays as written.
    const auto header = WavHeader(m_format.sampleRate, m_dataBytes);
    return WriteAt(m_file, 4, &header[4], 4) && WriteAt(m_file, 40, &header[40], 4) &&
           std::fflush(m_file) == 0;
}

void AudioFileOutput::Reset() {
    if (m_timer != 0) {
        Loop().KillTimer(m_timer);
        m_timer = 0;
    }
    // The queue is emptied before any notice is posted.
    std::deque<Buffer> dropped;
    dropped.swap(m_pending);
    for (const Buffer& b : dropped)
        PostDone({b.id, false});
}

void AudioFileOutput::Close() {
    Reset();
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

} // namespace platform
