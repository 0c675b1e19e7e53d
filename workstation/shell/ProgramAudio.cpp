#include "workstation/shell/ProgramAudio.h"

#include <cstdlib>

#include "platform/core/AudioFileOutput.h"
#include "workstation/shell/MainFrame.h"

#include "workstation/shell/SoundModule.h"

namespace olbem {

std::unique_ptr<AudioAlarmPlayer> MakeProgramPlayer(platform::EventLoop& loop, std::string* why) {
    std::unique_ptr<platform::AudioOutput> output;
    const char* file = std::getenv(kAudioFileVariable);
    if (file != nullptr && *file != '\0') {
        output = std::make_unique<platform::AudioFileOutput>(loop, file);
    } else {
#ifdef QEB_SOUND_MODULE
        // Opened at the first sound, with the module that drives the device, so that the
        // start does not wait for Qt Multimedia and the sound server.
        return std::make_unique<AudioAlarmPlayer>(std::make_unique<DeferredDeviceOutput>(loop));
#else
        if (why)
            *why = "built without a sound device backend";
        return nullptr;
#endif
    }
    auto player = std::make_unique<AudioAlarmPlayer>(std::move(output));
    std::string error = player->Start();
    if (!error.empty()) {
        if (why)
            *why = std::move(error);
        return nullptr;
    }
    return player;
}

ProgramAudio::ProgramAudio(platform::EventLoop& loop) {
    m_player = MakeProgramPlayer(loop, nullptr);
    if (m_player)
        CMainFrame::SetAudioPlayer(m_player.get());
}

ProgramAudio::~ProgramAudio() {
    if (m_player)
        CMainFrame::SetAudioPlayer(nullptr);
}

} // namespace olbem
