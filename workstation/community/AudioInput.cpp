/*
 * Stands in for a recording device by handing out a WAV file's samples at the pace of the event
 * loop's clock. Queue and Start set one timer for the moment the head buffer would be full; when
 * it fires, HandBack posts that buffer to the handler and Arm times the next. Stop hands the head
 * back early, while Close drops the queue.
 */
#include "workstation/community/AudioInput.h"

#include <algorithm>

#include "platform/core/AudioWav.h"

namespace olbem {

AudioFileInput::AudioFileInput(platform::EventLoop& loop, std::filesystem::path file)
    : m_loop(loop), m_path(std::move(file)) {}

// Hand-backs already posted may run after this; the cleared flag, or its expired weak pointer,
// keeps them off the dead object.
AudioFileInput::~AudioFileInput() {
    *m_alive = false;
    Close();
}

std::string AudioFileInput::Open(const platform::AudioFormat& format) {
    platform::WavSound sound;
    std::string why = platform::ReadWavFile(m_path, sound);
    if (!why.empty())
        return why;
    // Samples are not converted, so a file at another rate is refused.
    if (sound.format.sampleRate != format.sampleRate)
        return "the file is not at " + std::to_string(format.sampleRate) + " Hz";
    m_samples = std::move(sound.samples);
    m_read = 0;
    m_rate = format.sampleRate;
    m_open = true;
    return "";
}

void AudioFileInput::Queue(int buffer, std::size_t frames) {
    if (!m_open || frames == 0)
        return;
    m_queue.push_back({buffer, frames});
    // The queue had run dry, so this buffer starts filling now and not when the last one ended.
    if (m_started && m_queue.size() == 1) {
        m_headStartMs = m_loop.NowMs();
        Arm();
    }
}

void AudioFileInput::Start() {
    if (!m_open || m_started)
        return;
    m_started = true;
    m_headStartMs = m_loop.NowMs();
    Arm();
}

// Elapsed time gives the count: at 8000 Hz, 250 ms make 2000 frames, capped at the buffer's size.
std::size_t AudioFileInput::FilledSoFar() const {
    if (m_queue.empty())
        return 0;
    std::int64_t ms = m_loop.NowMs() - m_headStartMs;
    return std::min(m_queue.front().frames, std::size_t(ms * m_rate / 1000));
}

void AudioFileInput::Arm() {
    if (m_timer) {
        m_loop.KillTimer(m_timer);
        m_timer = 0;
    }
    if (!m_started || m_queue.empty())
        return;
    std::int64_t due =
        m_headStartMs + platform::AudioFramesToMs(std::int64_t(m_queue.front().frames), m_rate);
    // A buffer already overdue gets a zero wait, not a negative one that would wrap in the
    // unsigned cast.
    std::int64_t wait = std::max<std::int64_t>(0, due - m_loop.NowMs());
    std::weak_ptr<bool> alive = m_alive;
    m_timer = m_loop.SetTimer(std::uint32_t(wait), [this, alive](platform::TimerId) {
        if (alive.expired() || !*alive.lock())
            return;
        m_loop.KillTimer(m_timer);
        m_timer = 0;
        if (!m_queue.empty())
            HandBack(m_queue.front().frames);
        m_headStartMs = m_loop.NowMs();
        Arm();
    });
}

void AudioFileInput::HandBack(std::size_t frames) {
    Pending head = m_queue.front();
    m_queue.erase(m_queue.begin());
    Recorded r;
    r.buffer = head.buffer;
    r.samples.assign(frames, 0);
    std::size_t n = std::min(frames, m_samples.size() - std::min(m_read, m_samples.size()));
    std::copy_n(m_samples.begin() + std::ptrdiff_t(m_read), n, r.samples.begin());
    m_read += frames;
    // Handed back by posting, as a device's thread would.
    std::weak_ptr<bool> alive = m_alive;
    m_loop.Post([this, alive, r = std::move(r)]() mutable {
        if (auto a = alive.lock(); a && *a && m_handler)
            m_handler(std::move(r));
    });
}

void AudioFileInput::Stop() {
    if (!m_started)
        return;
    if (!m_queue.empty())
        HandBack(FilledSoFar());
    // Cleared before Arm, which then just kills the timer and leaves the rest queued.
    m_started = false;
    Arm();
}

void AudioFileInput::Close() {
    m_started = false;
    m_queue.clear();
    if (m_timer) {
        m_loop.KillTimer(m_timer);
        m_timer = 0;
    }
    m_open = false;
}

} // namespace olbem
