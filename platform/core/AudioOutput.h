#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"

// Sound output. Every output takes one sample form: signed 16-bit mono PCM at the rate it was
// opened with. Buffers play one after another in the order queued; for each queued buffer
// exactly one done event reaches the handler, on the thread of the loop the output was made
// with, in queue order: played when it was heard to its end, not played when a reset or close
// dropped it (or the device failed). The owner may reuse or free what it keeps of a buffer once
// its event came; nothing waits on the device.
namespace platform {

struct AudioFormat {
    int sampleRate = 22050; // frames (= samples, mono) per second
    bool operator==(const AudioFormat&) const = default;
};
inline constexpr int kAudioMinRate = 1000, kAudioMaxRate = 192000;

// "" when the rate can be opened, else why not.
std::string CheckAudioFormat(const AudioFormat& format);

using AudioBufferId = std::uint64_t; // non-zero, increasing over the output's life

struct AudioBufferDone {
    AudioBufferId id = 0;
    bool played = false;
};

class AudioOutput {
public:
    using DoneHandler = std::function<void(const AudioBufferDone&)>;

    explicit AudioOutput(EventLoop& loop);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    // Done events not yet delivered are dropped: no handler runs after the output is gone.
    virtual ~AudioOutput();

    // "" when open, else why not, and the output stays closed. An open output is closed first.
    virtual std::string Open(const AudioFormat& format) = 0;
    virtual bool IsOpen() const = 0;
    // The format of the last Open that succeeded.
    virtual AudioFormat Format() const = 0;
    // Queues the samples after those queued before. 0 (and no event) when closed or empty.
    virtual AudioBufferId Queue(std::vector<std::int16_t> samples) = 0;
    // Buffers queued whose done event has not been posted yet.
    virtual std::size_t Pending() const = 0;
    // Stops at once: every pending buffer is done, not played. The output stays open.
    virtual void Reset() = 0;
    // Reset, then the device is released.
    virtual void Close() = 0;

    // Owner's thread; the handler may queue, reset or close the output.
    void SetDoneHandler(DoneHandler handler);

protected:
    EventLoop& Loop() const { return m_loop; }
    // Posts the event to the loop (any thread).
    void PostDone(AudioBufferDone done);

private:
    struct Shared;
    EventLoop& m_loop;
    std::shared_ptr<Shared> m_shared;
};

// Milliseconds that `frames` last at `sampleRate`, rounded up.
std::int64_t AudioFramesToMs(std::int64_t frames, int sampleRate);

enum class ToneShape { Sine, Square };
inline constexpr int kMaxToneMs = 60000;

// `milliseconds` (at most kMaxToneMs) of a tone at `sampleRate`: rate × ms / 1000 samples,
// rounded down, starting at phase 0, at `amplitude` of full scale (0 to 1). The first and last
// few milliseconds rise and fall, so that a tone starts and stops without a click. A pitch
// that is not below half the rate cannot be sampled: it gives silence of the same length, as
// does a pitch of 0 or less.
std::vector<std::int16_t> MakeTone(int sampleRate, int hertz, int milliseconds,
                                   ToneShape shape = ToneShape::Sine, double amplitude = 0.5);

} // namespace platform
