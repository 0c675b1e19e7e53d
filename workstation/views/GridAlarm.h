#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridTimers.h"

namespace platform::gui {
class MDIChildWnd;
class Window;
} // namespace platform::gui

namespace olbem {

class ViewDefinition;

// Plays the row-count alarm. The program's audio device is set by the main frame; without
// one nothing plays and the alarm falls back to the tone.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    // Starts the file without waiting; false when it cannot be played. `seconds` is its length.
    virtual bool PlayFile(const std::string& path, double& seconds) = 0;
    virtual void Tone(int hertz, int milliseconds) = 0;
};

// A grid view's row-count alarm: the sound on its timer, the frame's icon blinking on its
// own, both on the view's window timers.
class GridAlarm {
public:
    // What the alarm needs of its view: the window whose timers it runs and that owns the
    // sound's dialog, the definition holding the switch and the sound, a way to mark the
    // document changed, and the frame whose icon blinks.
    struct Host {
        platform::gui::Window* window = nullptr;
        std::function<ViewDefinition&()> definition;
        std::function<void()> markModified;
        std::function<platform::gui::MDIChildWnd*()> frame;
    };

    explicit GridAlarm(Host host) : m_host(std::move(host)) {}

    static void SetPlayer(AlarmPlayer* player);
    static AlarmPlayer* Player();

    // The definition's switch flipped; the caller marks the document.
    void Toggle();
    // The alarm command: the switch flipped and the document marked.
    void Switch();
    // Starts on a count change while switched on; stops at once.
    void SetSounding(bool on);
    // The switch as the definition now holds it.
    void Reload();
    // A new sound: its length is measured again at the next play.
    void ForgetInterval() { m_intervalMs = 0; }
    // The sound file, chosen in an open dialog; kept as a name under the data root (the only
    // place the alarm plays from), a file elsewhere refused with a message. Marks the document.
    void ChooseSound();
    bool Sounding() const { return m_alarm.Sounding(); }
    int IntervalMs() const { return m_intervalMs; }
    int FrameIcon() const { return m_iconOn ? res::IDR_OLBEMTYPEX : res::IDR_OLBEMTYPE; }

    // The view's timers, when one of the alarm's fires; false for any other.
    bool OnTimer(std::uint32_t id);

private:
    void Sound();
    void SetFrameIcon(bool on);

    Host m_host;
    RowCountAlarm m_alarm;
    int m_intervalMs = 0;
    bool m_iconOn = false;
};

} // namespace olbem
