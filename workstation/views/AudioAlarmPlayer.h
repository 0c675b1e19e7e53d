#pragma once

#include <memory>
#include <string>

#include "platform/core/AudioOutput.h"
#include "workstation/views/GridView.h"

// The program's sounds (the grid views' alarm, the message tones) over an audio output. Tones
// queue behind whatever plays, so a sequence plays in order without blocking the caller; a
// sound file stops what plays and starts at once.
namespace olbem {

class AudioAlarmPlayer : public AlarmPlayer {
public:
    static constexpr int kToneRate = 22050;

    explicit AudioAlarmPlayer(std::unique_ptr<platform::AudioOutput> output);
    ~AudioAlarmPlayer() override;

    // Opens the output for tones: "" or why not (then nothing plays until an open succeeds).
    std::string Start();
    // A PCM WAV file (see platform/core/AudioWav.h); anything else is refused, with the reason
    // kept in LastError, and the caller plays its tone instead.
    bool PlayFile(const std::string& path, double& seconds) override;
    void Tone(int hertz, int milliseconds) override;

    platform::AudioOutput& Output() { return *m_output; }
    const std::string& LastError() const { return m_lastError; }

private:
    bool OpenAt(int sampleRate);

    std::unique_ptr<platform::AudioOutput> m_output;
    std::string m_lastError;
};

} // namespace olbem
