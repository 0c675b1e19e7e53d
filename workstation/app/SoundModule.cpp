// The sound module's entries (libolbem-sound.so): the device output and the microphone over
// Qt Multimedia. Everything else they use comes from the program, which loads the module at
// its first sound (workstation/shell/SoundModule.h).
#include "platform/audio-qt/QtAudioOutput.h"

#ifdef QEB_SOUND_INPUT
#include "workstation/community/audio-qt/QtAudioInput.h"
#endif

extern "C" __attribute__((visibility("default"))) platform::AudioOutput*
olbem_sound_output(platform::EventLoop& loop) {
    return new platform::QtAudioOutput(loop);
}

#ifdef QEB_SOUND_INPUT
extern "C" __attribute__((visibility("default"))) olbem::AudioInput*
olbem_sound_input(platform::EventLoop& loop) {
    return new olbem::QtAudioInput(loop);
}
#endif
