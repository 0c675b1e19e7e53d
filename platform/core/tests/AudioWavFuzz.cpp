// Random bytes as a sound file: each input either reads as PCM or is refused with a reason.
// Anything else (a crash, a sanitizer report, a read past the input, a huge allocation) is a
// fault.
#include "platform/core/AudioWav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::WavSound sound;
    const std::string why = platform::ParseWav({data, size}, sound);
    // A read sound holds no more samples than the input had bytes.
    if (why.empty() && sound.samples.size() > size)
        std::abort();
    if (!why.empty() && !sound.samples.empty())
        std::abort();
    return 0;
}
