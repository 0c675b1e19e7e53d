#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioOutput.h"
#include "platform/core/EventLoop.h"

// Sound input beside the layer's output: signed 16-bit mono PCM at the rate it was opened
// with. The owner queues buffers (a size in frames each); while started, the device fills them
// in queue order and hands each back, full or (on Stop) with what it holds, through the
// handler on the thread of the loop it was made with. Nothing is shared with the owner
// between hand-backs.
namespace olbem {

class AudioInput {
public:
    struct Recorded {
        int buffer = 0;                    // the owner's number for it
        std::vector<std::int16_t> samples; // what was recorded, possibly nothing
    };
    using Handler = std::function<void(Recorded)>;

    virtual ~AudioInput() = default;
    // "" when open, else why not.
    virtual std::string Open(const platform::AudioFormat& format) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Queue(int buffer, std::size_t frames) = 0;
    virtual void Start() = 0;
    // Hands back the buffer being filled with what it holds; queued ones stay queued.
    virtual void Stop() = 0;
    // Stops and forgets the queued buffers, handing none back.
    virtual void Close() = 0;
    void SetHandler(Handler h) { m_handler = std::move(h); }

protected:
    Handler m_handler;
};

// An input that "records" a WAV file at the loop's clock: a buffer of n frames fills in
// n / rate seconds. At the end of the file it records silence.
class AudioFileInput : public AudioInput {
public:
    AudioFileInput(platform::EventLoop& loop, std::filesystem::path file);
    ~AudioFileInput() override;

    std::string Open(const platform::AudioFormat& format) override;
    bool IsOpen() const override { return m_open; }
    void Queue(int buffer, std::size_t frames) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    struct Pending {
        int buffer;
        std::size_t frames;
    };
    void Arm();
    // Hands back the head buffer with `frames` of it filled.
    void HandBack(std::size_t frames);
    std::size_t FilledSoFar() const;

    platform::EventLoop& m_loop;
    std::filesystem::path m_path;
    std::vector<std::int16_t> m_samples;
    std::size_t m_read = 0;
    int m_rate = 0;
    bool m_open = false;
    bool m_started = false;
    std::int64_t m_headStartMs = 0;
    std::vector<Pending> m_queue;
    platform::TimerId m_timer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace olbem
