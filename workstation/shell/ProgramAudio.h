#pragma once

#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "workstation/views/AudioAlarmPlayer.h"

// Which sound output the program uses, and its installation for the frame and the views.
namespace olbem {

// The environment setting that sends the program's sound to a WAV file instead of the device.
inline constexpr const char* kAudioFileVariable = "QEB_AUDIO_FILE";

// The program's player on the loop: the file output when QEB_AUDIO_FILE names a file, opened
// at once, else the sound device, opened at the first sound (nothing plays while it does not
// open); null, with the reason in `why`, when the file does not open or no sound device
// backend was built.
std::unique_ptr<AudioAlarmPlayer> MakeProgramPlayer(platform::EventLoop& loop, std::string* why);

// Installs the program's player for the main frame and the grid views while it lives; with no
// player nothing plays, as before.
class ProgramAudio {
public:
    explicit ProgramAudio(platform::EventLoop& loop);
    ~ProgramAudio();
    ProgramAudio(const ProgramAudio&) = delete;
    ProgramAudio& operator=(const ProgramAudio&) = delete;

    AudioAlarmPlayer* Player() const { return m_player.get(); }

private:
    std::unique_ptr<AudioAlarmPlayer> m_player;
};

} // namespace olbem
