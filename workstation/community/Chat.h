#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AudioOutput.h"
#include "workstation/community/AudioInput.h"
#include "workstation/community/core/Resampler.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TD1.h"

// One-to-one chat with another user of the market server, over the main connection, and the
// main frame's side of it: the open windows by peer and the one the user is starting.
namespace olbem {

class Chat;

class ChatHost {
public:
    struct Services {
        // Sends one line of wire bytes to the market server; 0 when it was not sent.
        std::function<int(const std::string& line)> send;
        // A stop-icon box.
        std::function<void(const std::string& text, const std::string& caption)> error;
        // The link hub's chat marker.
        std::function<void(int)> chatMarker;
        // A new sound output, or null when there is none.
        std::function<std::unique_ptr<platform::AudioOutput>()> makeOutput;
        // A new sound input, or null when there is none.
        std::function<std::unique_ptr<AudioInput>()> makeInput;
        // Push To Talk is offered only with the application's parameter 2.
        std::function<bool()> pushToTalk;
        QWidget* parent = nullptr;
    };

    explicit ChatHost(Services services);
    ~ChatHost();
    ChatHost(const ChatHost&) = delete;
    ChatHost& operator=(const ChatHost&) = delete;

    // The Chat command: a window with no peer yet; null while one is pending.
    Chat* OnChat();
    bool CanChat() const { return m_pending == nullptr; }
    // WmOpenChat: a window for that peer that starts at once. 0 always.
    long OnOpenChat(std::uintptr_t wParam, const std::string& peer);
    // An "Ums" message's payload as wire bytes: the peer, '|', the data.
    void OnChatMessage(std::string_view payload);

    bool RegisterChat(const std::string& peer, Chat* window);
    int UnregisterChat(const std::string& peer, Chat* window);

    Chat* Find(const std::string& peer) const;
    Chat* Pending() const { return m_pending; }
    const Services& Svc() const { return m_services; }

private:
    Chat* Make(const std::string& peer, int autoStart, bool pending);

    Services m_services;
    std::map<std::string, Chat*> m_peers; // case as typed
    Chat* m_pending = nullptr;
};

class Chat : public TD1 {
    Q_OBJECT

public:
    static constexpr int kStart = 1, kEnd = 2;
    static constexpr std::uint32_t kSendTimer = 1000;
    // At most this many received voice buffers are kept, the one playing included.
    static constexpr std::size_t kPlayBuffers = 5;

    Chat(ChatHost& host, QWidget* parent = nullptr);
    ~Chat() override;

    std::string peer;
    int autoStart = 0;

    bool OnInitDialog() override;
    void OnOK() override { OnStartChat(); }
    void OnCancel() override { OnEndChat(); }

    void OnStartChat();
    void OnSend();
    void OnEndChat();
    // The bytes after the peer name of a received line.
    void OnReceive(std::string_view payload);
    void PlayVoice(std::string_view payload);
    void OnPushToTalk();
    void OnTimer(std::uint32_t id) override;
    bool Talking() const { return m_talking; }

    const std::string& History() const { return m_history; }
    platform::AudioOutput* Output() const { return m_output.get(); }
    std::size_t VoiceKept() const;

protected:
    // The close box is End Chat.
    void closeEvent(QCloseEvent* e) override;

private:
    bool DoDataExchange(bool save) override;
    void ShowHistory();
    bool EnsureOutput();
    void Play(std::vector<std::int16_t> samples);
    std::string Tr(const char* english, const char* arabic) const;

    ChatHost& m_host;
    std::string m_message;
    std::string m_history;
    bool m_registered = false;
    bool m_ended = false;
    std::unique_ptr<platform::AudioOutput> m_output;
    // What the device holds, oldest first, with our own copy of the samples.
    struct Kept {
        platform::AudioBufferId id;
        std::vector<std::int16_t> samples;
    };
    std::deque<Kept> m_kept;
    // Set when the output runs at another rate than the voice's.
    std::unique_ptr<community::Resampler> m_toDevice;
    std::unique_ptr<AudioInput> m_input;
    bool m_talking = false;
    std::deque<AudioInput::Recorded> m_recorded; // handed back, not sent yet
};

} // namespace olbem
