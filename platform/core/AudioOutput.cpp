#include "platform/core/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace platform {

// The handler lives here, apart from the output, so that an event posted just before the
// output went away finds it gone rather than a freed object.
struct AudioOutput::Shared {
    std::mutex lock;
    bool alive = true;
    DoneHandler handler;
};

std::string CheckAudioFormat(const AudioFormat& format) {
    if (format.sampleRate < kAudioMinRate || format.sampleRate > kAudioMaxRate)
        return "sample rate " + std::to_string(format.sampleRate) + " Hz is outside " +
               std::to_string(kAudioMinRate) + " to " + std::to_string(kAudioMaxRate) + " Hz";
    return {};
}

AudioOutput::AudioOutput(EventLoop& loop) : m_loop(loop), m_shared(std::make_shared<Shared>()) {}

AudioOutput::~AudioOutput() {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->alive = false;
    m_shared->handler = nullptr;
}

void AudioOutput::SetDoneHandler(DoneHandler handler) {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->handler = std::move(handler);
}

void AudioOutput::PostDone(AudioBufferDone done) {
    m_loop.Post([shared = m_shared, done] {
        DoneHandler handler;
        {
            std::lock_guard<std::mutex> hold(shared->lock);
            if (!shared->alive)
                return;
            handler = shared->handler; // a copy: the handler may replace itself
        }
        if (handler)
            handler(done);
    });
}

std::int64_t AudioFramesToMs(std::int64_t frames, int sampleRate) {
    if (sampleRate <= 0 || frames <= 0)
        return 0;
    return (frames * 1000 + sampleRate - 1) / sampleRate;
}

std::vector<std::int16_t> MakeTone(int sampleRate, int hertz, int milliseconds, ToneShape shape,
                                   double amplitude) {
    if (sampleRate <= 0 || milliseconds <= 0)
        return {};
    const auto count = static_cast<std::size_t>(std::int64_t(sampleRate) *
                                                std::min(milliseconds, kMaxToneMs) / 1000);
    std::vector<std::int16_t> samples(count, 0);
    if (hertz <= 0 || 2 * std::int64_t(hertz) >= sampleRate)
        return samples;
    const double peak = std::clamp(amplitude, 0.0, 1.0) * 32767.0;
    // 3 ms of rise and fall, never more than a quarter of the tone.
    const std::size_t ramp = std::max<std::size_t>(
        1, std::min<std::size_t>(std::size_t(sampleRate) * 3 / 1000, count / 4));
    for (std::size_t i = 0; i < count; ++i) {
        // The phase in whole parts of the rate, so that long tones do not drift.
        const std::int64_t phase = (std::int64_t(hertz) * std::int64_t(i)) % sampleRate;
        double value = 0;
        if (shape == ToneShape::Square)
            value = 2 * phase < sampleRate ? 1.0 : -1.0;
        else
            value = std::sin(2.0 * std::numbers::pi * double(phase) / sampleRate);
        const std::size_t edge = std::min(i, count - 1 - i);
        if (edge < ramp)
            value *= double(edge) / double(ramp);
        samples[i] = static_cast<std::int16_t>(std::lround(value * peak));
    }
    return samples;
}

} // namespace platform
