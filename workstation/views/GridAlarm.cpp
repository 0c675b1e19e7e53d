/*
 * Runs a grid view's row-count alarm on two window timers, one for the sound and one for the
 * blinking frame icon. Toggle and Switch flip the switch in the view's definition, and
 * SetSounding(true) starts both timers once m_alarm reports a count change. A sound tick passes
 * through OnTimer to Sound, which brings the frame forward, plays the file or the tone and arms
 * the timer again. SetSounding(false) resets the state and stops both timers. m_alarm.on is a copy
 * of the definition's switch, refreshed by Reload.
 */
#include "workstation/views/GridAlarm.h"

#include <filesystem>
#include <system_error>

#include <QIcon>
#include <QMdiSubWindow>
#include <QPixmap>

#include "platform/core/PathMap.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/FileRequests.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {
constexpr int kAlarmFirstMs = 1000;
constexpr int kAlarmIconPeriodMs = 200;
constexpr int kToneHertz = 400, kToneMs = 300;

// One pointer shared by all grid alarms. It is not owned: nothing here deletes the player, so
// whoever sets it keeps it alive or sets null first.
AlarmPlayer*& ThePlayer() {
    static AlarmPlayer* player = nullptr;
    return player;
}
} // namespace

void GridAlarm::SetPlayer(AlarmPlayer* player) {
    ThePlayer() = player;
}

AlarmPlayer* GridAlarm::Player() {
    return ThePlayer();
}

void GridAlarm::Toggle() {
    ViewDefinition& def = m_host.definition();
    def.alarmOn = def.alarmOn ? 0 : 1;
    m_alarm.on = def.alarmOn != 0;
    // Switching off silences a running alarm at once; switching on starts no timer until
    // SetSounding(true) sees a count change.
    if (!m_alarm.on)
        SetSounding(false);
}

void GridAlarm::Reload() {
    m_alarm.on = m_host.definition().alarmOn != 0;
}

void GridAlarm::SetSounding(bool on) {
    // The definition may have changed since the last call, so the switch is read again before
    // m_alarm decides.
    Reload();
    if (on) {
        if (!m_alarm.CountChanged())
            return;
        m_host.window->SetTimer(kAlarmSoundTimer, kAlarmFirstMs);
        m_host.window->SetTimer(kAlarmIconTimer, kAlarmIconPeriodMs);
        return;
    }
    m_alarm.Reset();
    m_host.window->KillTimer(kAlarmSoundTimer);
    m_host.window->KillTimer(kAlarmIconTimer);
    SetFrameIcon(false);
}

bool GridAlarm::OnTimer(std::uint32_t id) {
    switch (id) {
    case kAlarmSoundTimer:
        Sound();
        return true;
    case kAlarmIconTimer:
        SetFrameIcon(!m_iconOn);
        return true;
    default:
        return false;
    }
}

void GridAlarm::Sound() {
    // Stopped here and armed again at the end, so that the first delay of 1000 ms gives way to the
    // interval worked out from the sound's length.
    m_host.window->KillTimer(kAlarmSoundTimer);
    if (platform::gui::MDIChildWnd* frame = m_host.frame()) {
        if (frame->IsIconic())
            frame->ShowWindow(platform::gui::SW_RESTORE);
        if (frame->SubWindow() != nullptr)
            frame->SubWindow()->raise();
    }
    double seconds = 0;
    bool played = false;
    AlarmPlayer* player = ThePlayer();
    const ViewDefinition& def = m_host.definition();
    // The sound's name comes with the view file: it may not leave the data root.
    const auto path =
        platform::PathMap::Resolve(def.alarmSound, platform::PathMap::Origin::Outside);
    if (player != nullptr && path && !def.alarmSound.empty())
        played = player->PlayFile(path->string(), seconds);
    if (!played && player != nullptr)
        player->Tone(kToneHertz, kToneMs);
    // Worked out once and kept until ForgetInterval clears it to 0. When no file played, the
    // length counts as 0 seconds.
    if (m_intervalMs == 0)
        m_intervalMs = olbem::AlarmIntervalMs(played ? seconds : 0);
    m_host.window->SetTimer(kAlarmSoundTimer, static_cast<std::uint32_t>(m_intervalMs));
}

void GridAlarm::SetFrameIcon(bool on) {
    // Recorded before the frame check, so that FrameIcon and the next blink stay in step even
    // without a frame.
    m_iconOn = on;
    platform::gui::MDIChildWnd* frame = m_host.frame();
    if (frame == nullptr)
        return;
    const int id = on ? res::IDR_OLBEMTYPEX : res::IDR_OLBEMTYPE;
    if (auto* themed = dynamic_cast<TMDIChildWnd*>(frame))
        themed->SetTemplateInfo(id, themed->DocumentType());
    if (frame->SubWindow() != nullptr) {
        const QImage image = platform::gui::Resources::LoadImage("ICON", id);
        frame->SubWindow()->setWindowIcon(image.isNull() ? QIcon()
                                                         : QIcon(QPixmap::fromImage(image)));
    }
}

void GridAlarm::ChooseSound() {
    ViewDefinition& def = m_host.definition();
    platform::gui::FileDialogRequest request =
        FileRequest(m_host.window, true, "Sound", "wav",
                    platform::gui::OFN_FILEMUSTEXIST | platform::gui::OFN_HIDEREADONLY);
    if (const auto current =
            platform::PathMap::Resolve(def.alarmSound, platform::PathMap::Origin::Outside);
        current && !def.alarmSound.empty())
        request.fileName = current->string();
    const std::optional<std::string> chosen = platform::gui::GetFileName(request);
    if (!chosen)
        return;
    // Stored relative to the data root, so that the view file names no host folder.
    std::error_code error;
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(platform::PathMap::Root(), error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(*chosen, error);
    // With the root /data, /data/sounds/bell.wav gives sounds/bell.wav and is kept, while
    // /other/bell.wav gives ../other/bell.wav and is refused. The result is empty when the two
    // paths share no root, as on different drives.
    const std::filesystem::path relative = file.lexically_relative(root);
    const std::string name = relative.generic_string();
    if (error || relative.empty() || name.rfind("..", 0) == 0 || relative.is_absolute() ||
        !platform::PathMap::IsUnderRoot(name)) {
        ReportGridDialog("The sound file must lie in the program's data folder:\n" + root.string(),
                         "Alarm Sound");
        return;
    }
    def.alarmSound = name;
    // The interval belongs to the previous sound; at 0, the next Sound call derives it from the
    // new file.
    ForgetInterval();
    m_host.markModified();
}

void GridAlarm::Switch() {
    Toggle();
    m_host.markModified();
}

} // namespace olbem
