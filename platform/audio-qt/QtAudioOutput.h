#pragma once

#include <memory>

#include "platform/core/AudioOutput.h"

// The sound output over Qt Multimedia's default output device (a QAudioSink in push mode).
// Needs a QCoreApplication; make, use and destroy it on the loop's thread, which must be the
// thread of Qt's event loop (the program's QtEventLoop). A buffer is done, played, once the
// device reports it heard (or the device has run dry after it); a device that stops or stalls
// drops what it still holds, not played, so no buffer waits for ever.
namespace platform {

class QtAudioOutput : public AudioOutput {
public:
    explicit QtAudioOutput(EventLoop& loop);
    ~QtAudioOutput() override;

    // Fails with a reason, at once, when there is no output device or it does not take the
    // format.
    std::string Open(const AudioFormat& format) override;
    bool IsOpen() const override;
    AudioFormat Format() const override;
    AudioBufferId Queue(std::vector<std::int16_t> samples) override;
    std::size_t Pending() const override;
    void Reset() override;
    void Close() override;

    // Whether the system names a default output device now.
    static bool HasDevice();

private:
    // Writes what the device has room for and posts the events of what it has played.
    void Feed();
    void DropAll();

    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace platform
