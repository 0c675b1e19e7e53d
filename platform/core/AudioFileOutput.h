#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>

#include "platform/core/AudioOutput.h"
#include "platform/core/AudioWav.h"

// An output that plays into a WAV file on the loop's clock, for tests and machines without a
// sound device. A buffer queued while nothing plays starts now; each buffer starts where the
// one before it ends. When a buffer's time has passed on the loop's clock, its samples are
// appended to the file and its done event posted, so the file holds what was heard, in order;
// a reset drops what had not been heard yet. The header is rewritten after every append, so
// the file is a valid WAV file whenever the loop is not inside this output.
namespace platform {

class AudioFileOutput : public AudioOutput {
public:
    // Owner's thread (the loop's). Nothing is written before Open.
    AudioFileOutput(EventLoop& loop, std::filesystem::path file);
    ~AudioFileOutput() override;

    // An existing file written here at the same rate (a canonical 16-bit mono header whose
    // sizes match the file) is appended to; anything else at the path is replaced by a new,
    // empty WAV file.
    std::string Open(const AudioFormat& format) override;
    bool IsOpen() const override { return m_file != nullptr; }
    AudioFormat Format() const override { return m_format; }
    AudioBufferId Queue(std::vector<std::int16_t> samples) override;
    std::size_t Pending() const override { return m_pending.size(); }
    void Reset() override;
    void Close() override;

    const std::filesystem::path& File() const { return m_path; }

private:
    struct Buffer {
        AudioBufferId id;
        std::vector<std::int16_t> samples;
        std::int64_t endFrame; // frames from the start of the run to this buffer's end
    };
    std::int64_t DueMs(const Buffer& b) const;
    void Arm();
    void OnTimer();
    bool Append(const std::vector<std::int16_t>& samples);

    std::filesystem::path m_path;
    std::FILE* m_file = nullptr;
    AudioFormat m_format;
    std::uint32_t m_dataBytes = 0;
    std::deque<Buffer> m_pending; // queue order
    std::int64_t m_runStartMs = 0;
    std::int64_t m_runFrames = 0; // frames queued since the run started
    AudioBufferId m_nextId = 1;
    TimerId m_timer = 0;
};

} // namespace platform
