// A stand-in for the sound module in the shell's tests: its device output plays into the WAV
// file that OLBEM_SOUND_PROBE_FILE names, on the loop's clock.
#include <cstdlib>

#include "platform/core/AudioFileOutput.h"

extern "C" __attribute__((visibility("default"))) platform::AudioOutput*
olbem_sound_output(platform::EventLoop& loop) {
    const char* file = std::getenv("OLBEM_SOUND_PROBE_FILE");
    return new platform::AudioFileOutput(loop, file ? file : "");
}
