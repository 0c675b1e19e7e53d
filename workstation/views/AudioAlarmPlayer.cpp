/*
 * Plays WAV files and generated tones through one audio output that it owns. Both paths open the
 * output on demand and then queue samples; m_lastError keeps the result of the latest read or
 * open, empty on success.
 */
#include "workstation/views/AudioAlarmPlayer.h"

#include "platform/core/AudioWav.h"

namespace olbem {

AudioAlarmPlayer::AudioAlarmPlayer(std::unique_ptr<platform::AudioOutput> output)
    : m_output(std::move(output)) {}

AudioAlarmPlayer::~AudioAlarmPlayer() {
    m_output->Close();
}

std::string AudioAlarmPlayer::Start() {
    m_lastError = m_output->Open({kToneRate});
    return m_lastError;
}

bool AudioAlarmPlayer::OpenAt(int sampleRate) {
    if (m_output->IsOpen() && m_output->Format().sampleRate == sampleRate)
        return true;
    m_lastError = m_output->Open({sampleRate});
    return m_lastError.empty();
}

bool AudioAlarmPlayer::PlayFile(const std::string& path, double& seconds) {
    platform::WavSound sound;
    m_lastError = platform::ReadWavFile(path, sound);
    if (!m_lastError.empty() || sound.samples.empty())
        return false;
    // Reached only after a successful read, so an unreadable file leaves the current sound
    // playing.
    m_output->Reset();
    if (!OpenAt(sound.format.sampleRate))
        return false;
    seconds = sound.Seconds();
    return m_output->Queue(std::move(sound.samples)) != 0;
}

void AudioAlarmPlayer::Tone(int hertz, int milliseconds) {
    // Any open rate will do for a tone; only a closed output is opened.
    if (!m_output->IsOpen() && !OpenAt(kToneRate))
        return;
    // The tone is built at the rate now open: after a 44100 Hz file that is 44100, not kToneRate.
    m_output->Queue(platform::MakeTone(m_output->Format().sampleRate, hertz, milliseconds));
}

} // namespace olbem
