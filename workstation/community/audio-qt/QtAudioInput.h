#pragma once

#include <memory>

#include "platform/core/EventLoop.h"
#include "workstation/community/AudioInput.h"

// The default microphone over Qt Multimedia. A device that will not record at the asked rate
// records at its preferred one, converted.
namespace olbem {

class QtAudioInput : public AudioInput {
public:
    explicit QtAudioInput(platform::EventLoop& loop);
    ~QtAudioInput() override;

    static bool HasDevice();

    std::string Open(const platform::AudioFormat& format) override;
    bool IsOpen() const override;
    void Queue(int buffer, std::size_t frames) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace olbem
