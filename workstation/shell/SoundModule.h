#pragma once

#include <memory>
#include <string>

#include "platform/core/AudioOutput.h"

// The sound device's output and the microphone come from a module beside the program
// (libolbem-sound.so, over Qt Multimedia), loaded at the first sound: the program starts
// without Qt Multimedia and the sound server's client libraries.
namespace olbem {

// The module's file: the copy beside the program unless a test set another ("" for that one).
std::string SoundModulePath();
void SetSoundModulePath(std::string path);
bool HasSoundModulePath();

// The module's entry of that name; the module is loaded at the first call and kept for the
// process. Null, with why, when the module is missing, does not load or lacks the entry; a
// failed load is not tried again.
void* SoundModuleEntry(const char* name, std::string* why);

// The device output of the module; null, with why, when the module cannot be had.
std::unique_ptr<platform::AudioOutput> MakeDeviceOutput(platform::EventLoop& loop,
                                                        std::string* why);

// The device output, made at the first Open; closed until then and when the module cannot be
// had (Open says why). Its buffers' done events come from the device output, in its order.
class DeferredDeviceOutput : public platform::AudioOutput {
public:
    explicit DeferredDeviceOutput(platform::EventLoop& loop);
    ~DeferredDeviceOutput() override;

    std::string Open(const platform::AudioFormat& format) override;
    bool IsOpen() const override;
    platform::AudioFormat Format() const override;
    platform::AudioBufferId Queue(std::vector<std::int16_t> samples) override;
    std::size_t Pending() const override;
    void Reset() override;
    void Close() override;

    // Whether the device output was made.
    bool HasDevice() const { return m_device != nullptr; }

private:
    std::unique_ptr<platform::AudioOutput> m_device;
};

} // namespace olbem
