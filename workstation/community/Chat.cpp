/*
 * Runs the chat windows and the text and voice that pass through them. ChatHost maps peer names to
 * windows, allows one pending window at a time, and passes an incoming message to its peer's
 * window, making one if needed. A Chat adds text to its history with a tone, or decodes voice and
 * queues it for playing. Outgoing text goes straight to the send service, while recorded voice
 * buffers wait for a timer that encodes, sends and requeues them. Windows must unregister from the
 * host before they go.
 */
#include "workstation/community/Chat.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "workstation/community/core/ChatLine.h"
#include "workstation/community/core/MsAdpcm.h"
#include "workstation/feed/gui/DialogFields.h"

namespace olbem {

namespace pg = platform::gui;

// ---- the host ----

ChatHost::ChatHost(Services services) : m_services(std::move(services)) {}

ChatHost::~ChatHost() {
    // The windows outlive no host: they are closed with it.
    std::vector<Chat*> open;
    // Collected first because each deleted window calls UnregisterChat, which erases from m_peers
    // and would upset a loop over it.
    for (auto& [name, w] : m_peers)
        open.push_back(w);
    // A pending window that has started its chat is in m_peers as well; without this check it
    // would be deleted twice.
    if (m_pending && std::find(open.begin(), open.end(), m_pending) == open.end())
        open.push_back(m_pending);
    for (Chat* w : open)
        delete w;
}

Chat* ChatHost::Make(const std::string& peer, int autoStart, bool pending) {
    auto* w = new Chat(*this, m_services.parent);
    w->peer = peer;
    w->autoStart = autoStart;
    // Pending lasts beyond the start of the chat: registering does not clear it, and it ends when
    // UnregisterChat is called for this window.
    if (pending) {
        m_pending = w;
        if (m_services.chatMarker)
            m_services.chatMarker(1);
    }
    if (!w->Create()) {
        // Undone before the delete, so that the destructor's UnregisterChat no longer sees a
        // pending window and the marker is cleared once.
        if (pending) {
            m_pending = nullptr;
            if (m_services.chatMarker)
                m_services.chatMarker(0);
        }
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

Chat* ChatHost::OnChat() {
    if (m_pending)
        return nullptr;
    return Make(std::string(), 0, true);
}

// Returns 0 whatever happens, so the result does not tell the caller whether a window opened.
long ChatHost::OnOpenChat(std::uintptr_t wParam, const std::string& peer) {
    if (wParam != 1 || m_pending)
        return 0;
    if (m_peers.count(peer)) {
        if (m_services.error)
            m_services.error(
                pg::Resources::CurrentLayoutDirection() == Qt::RightToLeft
                    ? "\xd8\xaa\xd9\x88\xd8\xac\xd8\xaf "
                      "\xd9\x85\xd8\xad\xd8\xa7\xd8\xaf\xd8\xab\xd8\xa9 "
                      "\xd9\x85\xd9\x81\xd8\xaa\xd9\x88\xd8\xad\xd8\xa9 \xd9\x85\xd8\xb9 "
                      "\xd9\x86\xd9\x81\xd8\xb3 "
                      "\xd8\xa7\xd9\x84\xd9\x85\xd8\xb3\xd8\xaa\xd8\xae\xd8\xaf\xd9\x85"
                    : "There is a chat open with the same user",
                pg::Resources::CurrentLayoutDirection() == Qt::RightToLeft
                    ? "\xd8\xae\xd8\xb7\xd8\xa3"
                    : "Error");
        return 0;
    }
    // With autoStart at 1 the window registers itself and sends the hello from OnInitDialog.
    Make(peer, 1, true);
    return 0;
}

void ChatHost::OnChatMessage(std::string_view payload) {
    auto received = community::SplitChatPayload(payload);
    if (!received)
        return;
    // The name arrives in code page 1256 and is converted before the lookup, so that it matches
    // the keys of m_peers.
    std::string name = platform::FromCp1256(received->peer);
    Chat* w = Find(name);
    if (!w) {
        w = Make(name, 0, false);
        if (!w)
            return;
        // A window made for an incoming message has autoStart 0 and does not run OnStartChat by
        // itself, so it is registered here. Without this the next message from the peer would open
        // another window.
        RegisterChat(name, w);
    }
    w->OnReceive(received->payload);
}

// The first window to take a name keeps it; a second one gets false and the map is unchanged.
bool ChatHost::RegisterChat(const std::string& peer, Chat* window) {
    if (m_peers.count(peer))
        return false;
    m_peers[peer] = window;
    return true;
}

int ChatHost::UnregisterChat(const std::string& peer, Chat* window) {
    auto it = m_peers.find(peer);
    // The window is compared as well as the name: one that was refused as a duplicate carries the
    // same name, and closing it must not remove the other's entry.
    if (it != m_peers.end() && it->second == window)
        m_peers.erase(it);
    if (window == m_pending) {
        m_pending = nullptr;
        if (m_services.chatMarker)
            m_services.chatMarker(0);
    }
    return 1;
}

Chat* ChatHost::Find(const std::string& peer) const {
    auto it = m_peers.find(peer);
    return it == m_peers.end() ? nullptr : it->second;
}

// ---- the window ----

Chat::Chat(ChatHost& host, QWidget* parent) : TD1(res::IDD_CHAT, parent), m_host(host) {
    // Qt must not delete the window on close, since OnEndChat arranges that itself with
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    AddCommand(res::IDC_CHAT_SEND, [this] { OnSend(); });
    AddCommand(res::IDC_CHAT_PUSH_TO_TALK, [this] { OnPushToTalk(); });
}

Chat::~Chat() {
    // After OnEndChat the window is already unregistered, and the host is left alone.
    if (!m_ended)
        m_host.UnregisterChat(peer, this);
    if (m_input)
        m_input->Close();
    if (m_output)
        m_output->Close();
}

std::string Chat::Tr(const char* english, const char* arabic) const {
    return pg::Resources::CurrentLayoutDirection() == Qt::RightToLeft ? arabic : english;
}

// With save true the controls are read into the members, otherwise they are written from them. The
// history goes one way, from m_history to the control.
bool Chat::DoDataExchange(bool save) {
    ExchangeText(*this, res::IDC_CHAT_PEER, peer, save);
    ExchangeText(*this, res::IDC_CHAT_MESSAGE, m_message, save);
    if (!save)
        ShowHistory();
    return true;
}

void Chat::ShowHistory() {
    SetDlgItemText(res::IDC_CHAT_HISTORY, m_history);
    if (auto* e = qobject_cast<QPlainTextEdit*>(GetDlgItem(res::IDC_CHAT_HISTORY)))
        e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
}

bool Chat::OnInitDialog() {
    TD1::OnInitDialog();
    DoDataExchange(false);
    // A known peer cannot be edited. The hello goes out just for autoStart 1; a window opened by
    // an incoming message sends none.
    if (!peer.empty()) {
        if (QWidget* w = GetDlgItem(kStart))
            w->hide();
        if (QWidget* w = GetDlgItem(res::IDC_CHAT_PEER))
            w->setEnabled(false);
        if (autoStart == 1)
            OnStartChat();
    }
    if (m_host.Svc().pushToTalk && m_host.Svc().pushToTalk())
        if (QWidget* w = GetDlgItem(res::IDC_CHAT_PUSH_TO_TALK))
            w->show();
    return true;
}

void Chat::OnStartChat() {
    DoDataExchange(true);
    if (peer.empty()) {
        if (QWidget* w = GetDlgItem(res::IDC_CHAT_PEER))
            w->setFocus();
        return;
    }
    // The name is claimed before anything is sent, so a refused duplicate sends no hello and its
    // name can still be edited.
    if (!m_host.RegisterChat(peer, this)) {
        if (m_host.Svc().error)
            m_host.Svc().error(
                Tr("There is a chat open with the same user",
                   "\xd8\xaa\xd9\x88\xd8\xac\xd8\xaf "
                   "\xd9\x85\xd8\xad\xd8\xa7\xd8\xaf\xd8\xab\xd8\xa9 "
                   "\xd9\x85\xd9\x81\xd8\xaa\xd9\x88\xd8\xad\xd8\xa9 \xd9\x85\xd8\xb9 "
                   "\xd9\x86\xd9\x81\xd8\xb3 "
                   "\xd8\xa7\xd9\x84\xd9\x85\xd8\xb3\xd8\xaa\xd8\xae\xd8\xaf\xd9\x85"),
                Tr("Error", "\xd8\xae\xd8\xb7\xd8\xa3"));
        return;
    }
    m_registered = true;
    m_history = "Me:Hi\r\n" + m_history;
    m_message.clear();
    DoDataExchange(false);
    int sent = m_host.Svc().send
                   ? m_host.Svc().send(community::ChatLineFor(peer, community::kChatHello))
                   : 0;
    // A failed hello is reported but undoes nothing: the window stays registered and the user can
    // still send from it.
    if (!sent && m_host.Svc().error)
        m_host.Svc().error(
            Tr("Not connected", "\xd8\xba\xd9\x8a\xd8\xb1 \xd9\x85\xd8\xaa\xd8\xb5\xd9\x84"),
            Tr("Error", "\xd8\xae\xd8\xb7\xd8\xa3"));
    for (int id : {kStart})
        if (QWidget* w = GetDlgItem(id))
            w->hide();
    if (QWidget* w = GetDlgItem(res::IDC_CHAT_PEER))
        w->setEnabled(false);
    for (int id : {res::IDC_CHAT_SEND, kEnd})
        if (QWidget* w = GetDlgItem(id))
            w->show();
}

void Chat::OnSend() {
    DoDataExchange(true);
    std::string bytes = community::ChatTextBytes(m_message);
    auto error = [this](const char* en, const char* ar) {
        if (m_host.Svc().error)
            m_host.Svc().error(Tr(en, ar), Tr("Error", "\xd8\xae\xd8\xb7\xd8\xa3"));
    };
    // The limit applies to the converted bytes that travel, not to the length of m_message. A text
    // that is too long stays in the edit to be shortened.
    if (bytes.size() > community::kMaxChatTextBytes) {
        error("Data too long",
              "\xd8\xa7\xd9\x84\xd8\xa8\xd9\x8a\xd8\xa7\xd9\x86\xd8\xa7\xd8\xaa "
              "\xd8\xb7\xd9\x88\xd9\x8a\xd9\x84\xd8\xa9 \xd8\xac\xd8\xaf\xd8\xa7\xd9\x8b");
        return;
    }
    // A line that did not go out stays in the edit and never enters the history.
    if (!m_host.Svc().send || !m_host.Svc().send(community::ChatLineFor(peer, bytes))) {
        error("Not connected", "\xd8\xba\xd9\x8a\xd8\xb1 \xd9\x85\xd8\xaa\xd8\xb5\xd9\x84");
        return;
    }
    m_history += "Me:" + m_message + "\r\n";
    m_message.clear();
    DoDataExchange(false);
    if (QWidget* w = GetDlgItem(res::IDC_CHAT_MESSAGE))
        w->setFocus();
}

void Chat::OnEndChat() {
    DoDataExchange(true);
    // The name was just read back from the edit, so a window that never started may pass another
    // chat's name; UnregisterChat's window check covers that.
    m_host.UnregisterChat(peer, this);
    // Keeps a later close event and the destructor from ending the chat a second time.
    m_ended = true;
    EndDialog(pg::IDCANCEL);
    hide();
    // This can run inside one of the window's own event handlers, so deletion waits until control
    // is back in the event loop.
    deleteLater();
}

void Chat::closeEvent(QCloseEvent* e) {
    // Qt's own closing is refused; OnEndChat hides the window and schedules its deletion instead.
    e->ignore();
    if (!m_ended)
        OnEndChat();
}

void Chat::OnReceive(std::string_view payload) {
    if (community::IsVoicePayload(payload)) {
        PlayVoice(payload);
        return;
    }
    m_history += peer + ":" + platform::FromCp1256(payload) + "\r\n";
    ShowHistory();
    // A window opened by an incoming message has not been through OnStartChat, which otherwise
    // shows the button, so the first text received shows it.
    if (QWidget* w = GetDlgItem(res::IDC_CHAT_SEND))
        w->show();
    // The tone shares the play queue with voice, so it takes up one of the kPlayBuffers places and
    // may push out the oldest sound.
    if (EnsureOutput())
        Play(platform::MakeTone(community::kVoiceRate, 400, 100));
}

// The device is made and opened at the first sound and then reused. False means that nothing can
// be played, and callers drop the sound.
bool Chat::EnsureOutput() {
    if (m_output && m_output->IsOpen())
        return true;
    if (!m_output) {
        if (!m_host.Svc().makeOutput)
            return false;
        m_output = m_host.Svc().makeOutput();
        if (!m_output)
            return false;
        m_output->SetDoneHandler([this](const platform::AudioBufferDone& d) {
            // A finished buffer is released by its number; a number no longer in m_kept is
            // ignored.
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
                if (it->id == d.id) {
                    m_kept.erase(it);
                    break;
                }
        });
    }
    if (m_output->Open({community::kVoiceRate}).empty())
        return true;
    // A device that will not play the voice rate plays a common one, converted.
    for (int rate : {8000, 16000, 48000, 44100})
        if (m_output->Open({rate}).empty()) {
            // Its presence is what tells Play to convert samples before queueing them.
            m_toDevice = std::make_unique<community::Resampler>(community::kVoiceRate, rate);
            return true;
        }
    return false;
}

std::size_t Chat::VoiceKept() const {
    return m_kept.size();
}

// Needs a true result from EnsureOutput first, as m_output is used unchecked.
void Chat::Play(std::vector<std::int16_t> samples) {
    if (m_toDevice)
        samples = m_toDevice->Process(samples);
    if (m_kept.size() >= kPlayBuffers) {
        // The oldest goes, cut if it is playing; the device is handed the others again, so
        // nothing it holds is ever written.
        m_kept.pop_front();
        m_output->Reset();
        // Queueing again gives new numbers, which must replace the old ones or the done handler
        // would not find these buffers.
        for (Kept& k : m_kept)
            k.id = m_output->Queue(k.samples);
    }
    platform::AudioBufferId id = m_output->Queue(samples);
    // A zero number means the device did not take the buffer, so it is not kept. Moving the vector
    // hands over its storage, so the samples given to Queue keep their address.
    if (id)
        m_kept.push_back({id, std::move(samples)});
}

void Chat::PlayVoice(std::string_view payload) {
    // A longer payload is cut to the limit before decoding; a shorter one passes whole.
    payload = payload.substr(0, community::kMaxVoicePlayBytes);
    if (!EnsureOutput())
        return; // dropped
    auto samples = community::AdpcmDecode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
    Play(std::move(samples));
}

} // namespace olbem

namespace olbem {

// Works as a switch: one press starts recording, the next stops it. The device stays open in
// between, so a later start goes on with the buffers still in its queue.
void Chat::OnPushToTalk() {
    if (m_input && m_input->IsOpen() && m_talking) {
        m_input->Stop(); // the partly filled buffer comes back and is sent
        m_talking = false;
        return;
    }
    if (!m_input || !m_input->IsOpen()) {
        if (!m_host.Svc().makeInput)
            return;
        m_input = m_host.Svc().makeInput();
        if (!m_input || !m_input->Open({community::kVoiceRate}).empty()) {
            m_input.reset();
            return; // silent, as a refused device is
        }
        // The handler just stores the buffer and sets the timer; encoding and sending are left to
        // OnTimer, which also takes further buffers that arrive before it fires.
        m_input->SetHandler([this](AudioInput::Recorded r) {
            m_recorded.push_back(std::move(r));
            SetTimer(kSendTimer, 10);
        });
        // With two buffers, one can fill while the other is being sent. The division comes first,
        // so the size is the samples of the whole ADPCM blocks that fit in kVoiceBufferBytes.
        for (int b = 0; b < 2; ++b)
            m_input->Queue(b, community::kVoiceBufferBytes / community::kAdpcmBlockBytes *
                                  community::kAdpcmBlockSamples);
    }
    m_talking = true;
    m_input->Start();
    SetDlgItemText(
        res::IDC_CHAT_PUSH_TO_TALK,
        Tr("Push To Stop",
           "\xd8\xa7\xd8\xb6\xd8\xba\xd8\xb7 \xd9\x84\xd9\x84\xd8\xaa\xd9\x88\xd9\x82\xd9\x81"));
}

void Chat::OnTimer(std::uint32_t id) {
    if (id != kSendTimer) {
        TD1::OnTimer(id);
        return;
    }
    // The timer is wanted once per batch; the next recorded buffer sets it again.
    KillTimer(id);
    while (!m_recorded.empty()) {
        AudioInput::Recorded r = std::move(m_recorded.front());
        m_recorded.pop_front();
        // A buffer sends what it holds, and nothing when it holds nothing.
        if (!r.samples.empty() && m_host.Svc().send) {
            auto bytes = community::AdpcmEncode(r.samples);
            // Cuts the encoded bytes to the limit for one line; the minimum keeps resize from
            // padding a short buffer.
            bytes.resize(std::min<std::size_t>(bytes.size(), community::kVoiceBufferBytes));
            // The result is not looked at: voice that could not be sent is lost without a message,
            // unlike text in OnSend.
            m_host.Svc().send(community::ChatLineFor(
                peer, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        }
        // The buffer goes back under its own number even if it was empty. After a stop it waits in
        // the queue for the next start.
        if (m_input && m_input->IsOpen())
            m_input->Queue(r.buffer, community::kVoiceBufferBytes / community::kAdpcmBlockBytes *
                                         community::kAdpcmBlockSamples);
    }
    // The label changes back here and not in OnPushToTalk, once the buffer returned by the stop
    // has been dealt with.
    if (!m_talking)
        SetDlgItemText(res::IDC_CHAT_PUSH_TO_TALK,
                       Tr("Push To Talk", "\xd8\xa7\xd8\xb6\xd8\xba\xd8\xb7 "
                                          "\xd9\x84\xd9\x84\xd8\xaa\xd8\xad\xd8\xaf\xd8\xab"));
}

} // namespace olbem
