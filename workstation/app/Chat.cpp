/*
 * Gives the chat host its links to the session, the message boxes and the sound, and ties it to
 * the main frame's chat services and the application's user messages. One host serves all three
 * routes and is made by whichever is used first. Lines going out pass through WireAsText and
 * messages coming in through TextAsWire, so the two conversions have to stay a matching pair.
 */
#include "workstation/app/Chat.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/AudioFileOutput.h"
#include "workstation/community/Chat.h"
#include "workstation/community/core/ChatLine.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/ProgramAudio.h"
#include "workstation/shell/SoundModule.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {

constexpr const char* kAudioInputFileVariable = "QEB_AUDIO_INPUT_FILE";

std::unique_ptr<ChatHost> MakeHost(COlbemApp& app, platform::EventLoop& loop) {
    ChatHost::Services sv;
    sv.send = [&app](const std::string& line) {
        MarketSession* s =
            app.GetServices().marketSession ? app.GetServices().marketSession() : nullptr;
        // The session sends text; the chat's bytes pass through its text form unchanged.
        return s ? s->SendToServer(community::WireAsText(line)) : 0;
    };
    sv.error = [](const std::string& text, const std::string& caption) {
        ThemedMessageBoxCaption(text, caption, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
    sv.makeOutput = [&loop]() -> std::unique_ptr<platform::AudioOutput> {
        // A file named in the environment wins over the device, and an empty variable counts as
        // unset. A null result means there is no output.
        const char* file = std::getenv(kAudioFileVariable);
        if (file != nullptr && *file != '\0')
            return std::make_unique<platform::AudioFileOutput>(loop, file);
#ifdef QEB_SOUND_MODULE
        return MakeDeviceOutput(loop, nullptr);
#else
        return nullptr;
#endif
    };
    sv.makeInput = [&loop]() -> std::unique_ptr<AudioInput> {
        const char* file = std::getenv(kAudioInputFileVariable);
        if (file != nullptr && *file != '\0')
            return std::make_unique<AudioFileInput>(loop, file);
#ifdef QEB_SOUND_INPUT
        using Entry = AudioInput* (*)(platform::EventLoop&);
        // The module's function is found by name and cast without a check, so its signature must
        // match Entry exactly. A missing entry gives a null input.
        auto entry = reinterpret_cast<Entry>(SoundModuleEntry("olbem_sound_input", nullptr));
        return std::unique_ptr<AudioInput>(entry ? entry(loop) : nullptr);
#else
        return nullptr;
#endif
    };
    sv.pushToTalk = [&app] {
        std::string value;
        // True only if parameter 2 exists and is not empty; it is read again at each call.
        return app.GetParam(2, value) && !value.empty();
    };
    return std::make_unique<ChatHost>(std::move(sv));
}

} // namespace

void InstallChat(COlbemApp& app, platform::EventLoop& loop) {
    // Made at the first use, when the frame and its session exist; gone with the application.
    auto host = std::make_shared<std::unique_ptr<ChatHost>>();
    // This lambda is copied into three services, and the shared pointer makes all copies use the
    // same slot. Both `app` and `loop` are held by reference and must outlive those services.
    auto ensure = [&app, &loop, host]() -> ChatHost& {
        if (!*host)
            *host = MakeHost(app, loop);
        return **host;
    };
    CMainFrame::GetFrameServices().chat = [ensure](CMainFrame&) -> platform::gui::Window* {
        return ensure().OnChat();
    };
    CMainFrame::GetFrameServices().openChat = [ensure](CMainFrame&, std::uintptr_t w,
                                                       const std::string& peer) {
        ensure().OnOpenChat(w, peer);
    };
    app.GetServices().userMessage = [ensure](const std::string& payload) {
        ensure().OnChatMessage(community::TextAsWire(payload));
    };
}

} // namespace olbem
