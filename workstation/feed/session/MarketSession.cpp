/*
 * Runs the workstation's conversation with the feed server: it starts and stops the link, logs in,
 * and passes the server's lines to their handlers. The link thread fills a queue; PumpTick empties
 * it on the event loop and gives the messages to OnServerMessage, which finds the handler in a
 * table of words. Handlers update the tables, call the port, or change the session state that
 * steers the next Connect. Three fields tie the login together: m_redirect chooses the host and
 * login line, m_relogin decides who sends the feed request, and m_loginRefused holds that request
 * back.
 */
#include "workstation/feed/session/MarketSession.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/WSock.h"

namespace olbem {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::CompareNoCase(a, b) == 0;
}

} // namespace

// OnReplyLine uses this to choose between the raw bytes and the converted text. "G" is not listed
// because its bytes are decoded separately there.
bool IsBinaryReply(std::string_view command) {
    return EqualsNoCase(command, "File") || EqualsNoCase(command, "FileImg") ||
           EqualsNoCase(command, "DataImg") || EqualsNoCase(command, "Sink");
}

namespace {

// Adapts the Listsener thread to the MarketLink interface. The thread is started in the
// constructor; the queue, lock, loop and owner come as plain pointers that this class does not
// own.
class ListsenerLink final : public MarketLink {
public:
    ListsenerLink(const LinkConfig& config, std::deque<std::string>* incoming, std::mutex* lock,
                  platform::EventLoop* loop, platform::MessageTarget* owner) {
        StartLinkThread(m_thread, config, incoming, lock, loop, owner);
    }
    void Post(std::string message) override { m_thread.Post(std::move(message)); }
    void SetLoginLine(std::string line) override { m_thread.SetLoginLine(std::move(line)); }
    bool IsConnected() const override { return m_thread.IsConnected(); }
    void Stop() override { m_thread.Stop(); }

private:
    Listsener m_thread;
};

// Settings the server may never write: the saved login and the session's safety settings.
const char* const kProtectedSettings[] = {"DefaultUserID",     "DefaultPassword",
                                          "AutoLogin",         "ServerHosts",
                                          "HandshakeSentence", "BrokerHandshakeSentence"};

} // namespace

std::unique_ptr<MarketLink> MakeListsenerLink(const LinkConfig& config,
                                              std::deque<std::string>* incoming, std::mutex* lock,
                                              platform::EventLoop* loop,
                                              platform::MessageTarget* owner) {
    return std::make_unique<ListsenerLink>(config, incoming, lock, loop, owner);
}

// Moves up to max messages from the front of the queue to out, in order, and returns how many
// remain. With 5 queued and max 3, out gets 3 and the result is 2.
int TakeIncomingFrom(std::deque<std::string>& incoming, std::mutex& lock, int max,
                     const std::function<void(std::string&&)>& out) {
    std::vector<std::string> taken;
    int left;
    {
        std::lock_guard guard(lock);
        // A negative max is raised to 0 before the cast, which would otherwise turn it into a huge
        // unsigned number.
        taken.reserve(std::min(static_cast<std::size_t>(std::max(max, 0)), incoming.size()));
        for (int i = 0; i < max && !incoming.empty(); ++i) {
            taken.push_back(std::move(incoming.front()));
            incoming.pop_front();
        }
        left = static_cast<int>(incoming.size());
    }
    // The lock is released by now, so out may take it again without a deadlock, and the link
    // thread is not held up by slow work.
    for (auto& message : taken)
        out(std::move(message));
    return left;
}

MarketSession::MarketSession(SessionPort& port, platform::EventLoop& loop)
    : m_port(port), m_loop(loop), m_tables(port) {}

MarketSession::~MarketSession() {
    // The link goes first, so its thread is told to stop before the session's members go. The
    // timers must follow because their callbacks hold this.
    StopLink();
    if (m_pumpTimer)
        m_loop.KillTimer(m_pumpTimer);
    if (m_silenceTimer)
        m_loop.KillTimer(m_silenceTimer);
}

// Both are set alike because LogLine sends the capabilities only while m_host equals
// m_defaultHost. A later UseIP or ConnectIP changes m_host alone.
void MarketSession::SetDefaultHost(const std::string& host) {
    m_defaultHost = host;
    m_host = host;
}

void MarketSession::SetCredentials(const std::string& userId, const std::string& password) {
    m_userId = userId;
    m_password = password;
    ResetThreadLine();
}

// Chooses what a new connection says first: in redirect mode the repeater's name and a number,
// otherwise the user's login. The number is parameter 5, or 1 when that is absent or empty.
std::string MarketSession::LoginLine(bool changePassword) const {
    if (m_redirect) {
        std::string n;
        long param = 1;
        if (m_port.GetParam(5, n) && !n.empty())
            param = platform::ReadLong(n);
        return platform::FormatC("Redirect:%s|%ld", m_repName.c_str(), param);
    }
    return LogLine(changePassword);
}

// Builds the login from user, password, client id and version, where version number 1234 is
// written as " [12.34]". The capabilities follow in braces for the default host only, and a
// closing "|" asks for a change of password.
std::string MarketSession::LogLine(bool changePassword, bool capabilities) const {
    std::string line = "Log:_" + m_userId + "/" + m_password + "=" + AppendClientId() +
                       platform::FormatC(" [%.2f]", m_port.GetVersionNumber() / 100.0);
    std::string caps = capabilities ? m_port.GetLoginCapabilities() : std::string();
    if (m_host == m_defaultHost && !caps.empty())
        line += "{" + caps + "}";
    if (changePassword)
        line += "|";
    return line;
}

// Does nothing without a link, so OnLinkStopped is called once for a link however often this runs.
// The port is told after m_link is cleared.
void MarketSession::StopLink() {
    if (!m_link)
        return;
    m_link->Stop();
    m_link.reset();
    m_port.OnLinkStopped();
}

// Replaces the current link with a new one for the host now in force and restarts the pump.
// Callers set m_host, m_redirect and m_relogin beforehand, since they are read here.
int MarketSession::Connect(bool changePassword) {
    // The option stays the frame's for the reconnects the server or the link state ask for.
    m_changePassword = changePassword;
    StopLink();
    LinkConfig config;
    config.host = m_host;
    config.port = m_serverPort;
    config.retryPauseMs = m_retryPauseMs;
    // Only the config gets the login server's address. m_host keeps the direct host, which is used
    // again once m_redirect is cleared.
    if (m_redirect) {
        m_relogin = 2;
        config.host = m_loginServer;
    }
    config.loginLine = platform::ToCp1256(LoginLine(changePassword));
    m_link = m_port.MakeLink(config);
    // The port may return no link; then no start is reported, but the pump is still armed and the
    // result is still 1.
    if (m_link)
        m_port.OnLinkStarted(config.host);
    if (m_pumpTimer)
        m_loop.KillTimer(m_pumpTimer);
    // The old timer is dropped so that the first tick comes kPumpFirstMs from now, whatever period
    // was running.
    m_pumpTimer = m_loop.SetTimer(kPumpFirstMs, [this](platform::TimerId) { PumpTick(); });
    return 1;
}

void MarketSession::ResetThreadLine() {
    // The thread re-sends its line on every reconnect: it must carry the credentials now in
    // force, and never ask for a change of password again.
    if (m_link && !m_redirect)
        m_link->SetLoginLine(platform::ToCp1256(LoginLine(false)));
}

// A setting that is absent counts as off, and a number other than 0 as on.
bool MarketSession::SettingOn(const char* name) {
    std::string value;
    return m_port.GetSetting(name, value) && platform::ReadLong(value) != 0;
}

int MarketSession::SaveDefaultLogin() {
    m_port.SetSetting("DefaultUserID", m_userId);
    // The password is kept only while the user asked for an automatic login (otherwise any
    // copy left from before is removed), sealed for this user: one that cannot be sealed is
    // not kept at all.
    const std::string stored = SettingOn("AutoLogin") ? m_port.SealSecret(m_password) : "";
    m_port.SetSetting("DefaultPassword", stored);
    return 1;
}

// Takes over the saved login if automatic login is on and a user is stored. A missing password
// does not stop it: the login is then set with an empty one and the result is still true.
bool MarketSession::LoadDefaultLogin() {
    std::string user, stored, password;
    if (!SettingOn("AutoLogin") || !m_port.GetSetting("DefaultUserID", user) || user.empty())
        return false;
    if (m_port.GetSetting("DefaultPassword", stored) && !stored.empty()) {
        if (std::optional<std::string> opened = m_port.OpenSecret(stored)) {
            password = std::move(*opened);
        } else {
            // Kept by an older version, only scrambled: read it once and keep it sealed.
            std::string decoded;
            m_scrambler.DecodeTimed(platform::ToCp1256(stored), decoded);
            password = platform::FromCp1256(decoded);
            m_port.SetSetting("DefaultPassword", m_port.SealSecret(password));
        }
    }
    SetCredentials(user, password);
    // Overwrites the local password, which is possible only now that SetCredentials has copied it
    // into m_password.
    password.assign(password.size(), '\0');
    return true;
}

// Text sent while there is no link is dropped without a sign; SendToServer does the same but
// returns 0.
void MarketSession::PostDirect(const std::string& text) {
    if (m_link)
        m_link->Post(platform::ToCp1256(text));
}

int MarketSession::SendToServer(const std::string& text) {
    if (!m_link)
        return 0;
    m_link->Post(platform::ToCp1256(text));
    return 1;
}

// Sends the header, a two-byte length with the low byte first, then the data. For 300 bytes the
// length is 0x2C, 0x01. The result is the number of data bytes, so 0 means either a refusal or an
// empty block.
int MarketSession::SendLinkPacket(const std::string& header, const std::string& bytes) {
    if (!m_link)
        return 0;
    // Converted before the size check, because the limit applies to wire bytes and the converted
    // header can differ in length.
    std::string packet = platform::ToCp1256(header);
    // The packet travels as one frame; a longer one would only make the link drop.
    if (packet.size() + 2 + bytes.size() > kMaxFrameBody)
        return 0;
    packet += static_cast<char>(bytes.size() & 0xFF);
    packet += static_cast<char>((bytes.size() >> 8) & 0xFF);
    packet += bytes;
    m_link->Post(std::move(packet));
    return static_cast<int>(bytes.size());
}

int MarketSession::SendLineCallback(void* context, const std::string& text) {
    // The context must be the MarketSession itself. The callback returns 1 even when there is no
    // link to send on.
    static_cast<MarketSession*>(context)->SendToServer(text);
    return 1;
}

void MarketSession::OnSinkDropped(long id) {
    SendToServer(platform::FormatC("Unlink?%ld|", id));
}

void MarketSession::OnSendTrades() {
    PostDirect("SendTrades:");
}

bool MarketSession::OnToggleAllTrades() {
    if (!CanToggleAllTrades())
        return false;
    // Flipped before sending, so the sign shows the new state: from 0 it becomes 1 and "Pass:1 +*"
    // goes out.
    m_allTrades = m_allTrades ? 0 : 1;
    SendToServer(platform::FormatC("Pass:%d %s*", 1, m_allTrades ? "+" : "-"));
    return true;
}

// Adds 64 to the server flags, or to 15 when the deciding parameter is positive. Flags 7 give 71,
// a positive parameter gives 79. Parameter 4 is read only if parameter 3 is absent or empty, so a
// "0" in parameter 3 settles it.
int MarketSession::FeedRequestNumber() const {
    int f = m_serverFlags;
    std::string p;
    bool has3 = m_port.GetParam(3, p) && !p.empty();
    if (!has3 && !(m_port.GetParam(4, p) && !p.empty()))
        p.clear();
    if (!p.empty() && platform::ReadNumber(p) > 0)
        f = 15;
    return 64 + f;
}

// --- pump, watchdog, link state ---

void MarketSession::PumpTick() {
    // Remembers whether this tick saw the link come up or go down. The feed request and the choice
    // between running on and sleeping both depend on it further down.
    bool changed = false;
    if (m_link && m_link->IsConnected() != m_indicator) {
        m_indicator = m_link->IsConnected();
        m_port.ShowConnected(m_indicator);
        changed = true;
        // Armed at connect: a server that accepts and never answers is silence too.
        if (m_indicator && !m_silenceTimer)
            m_silenceTimer =
                m_loop.SetTimer(kSilenceMs, [this](platform::TimerId) { SilenceTick(); });
    }
    // Messages leave the list in order, a batch under one lock, and are dispatched with the
    // lock released: the link thread keeps appending meanwhile.
    int handled = 0;
    // The room of the last tick's batch is reused; a tick nested in a handler gets its own.
    std::vector<std::string> batch = std::move(m_pumpBatch);
    // One tick handles at most kPumpBatch messages, so a flood cannot keep the event loop busy for
    // good. Later rounds ask only for what remains of that number.
    while (handled < kPumpBatch) {
        batch.clear();
        int left = m_port.TakeIncoming(kPumpBatch - handled,
                                       [&](std::string&& m) { batch.push_back(std::move(m)); });
        m_waiting = left;
        if (batch.empty())
            break;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            OnServerMessage(batch[i]);
            ++handled;
            ++m_handled;
            // Counts what is still undispatched: with 4 left in the list and the first of a batch
            // of 3 done, the result is 6.
            m_waiting = left + static_cast<int>(batch.size() - i - 1);
        }
    }
    batch.clear();
    // clear() keeps the vector's storage, and handing it back saves the next tick from allocating
    // again.
    m_pumpBatch = std::move(batch);
    bool requested = false;
    // Checked after the batch because a handler may have stopped the link or recorded a refused
    // login. In the refused case OnLoginReply sends the request once the login succeeds.
    if (m_indicator && changed && m_link && !m_loginRefused) {
        PostDirect(platform::FormatC("Update:%d", FeedRequestNumber()));
        requested = true;
    }
    // Quiet: nothing waits and nothing moved, so the pump sleeps until the link wakes it. A
    // tick that emptied the list sleeps too: the link wakes it for the next message, which
    // is handled then, without a tick a period later that finds nothing. After the feed
    // request it sleeps as well: the answer's first message wakes it.
    const bool busy = m_waiting > 0 || (!requested && changed);
    if (busy) {
        // A timer that can no longer be reset is replaced by a new one.
        if (!m_pumpTimer || !m_loop.ResetTimer(m_pumpTimer, kPumpMs))
            m_pumpTimer = m_loop.SetTimer(kPumpMs, [this](platform::TimerId) { PumpTick(); });
    } else if (m_pumpTimer) {
        m_loop.KillTimer(m_pumpTimer);
        // Zero means the pump is asleep. WakePump and OnMessage test for it to decide whether they
        // must start it.
        m_pumpTimer = 0;
    }
    if (handled > 0) {
        // A tick that handled messages starts the silence period afresh, so SilenceTick runs only
        // after kSilenceMs without any.
        if (!m_silenceTimer || !m_loop.ResetTimer(m_silenceTimer, kSilenceMs))
            m_silenceTimer =
                m_loop.SetTimer(kSilenceMs, [this](platform::TimerId) { SilenceTick(); });
    }
}

// Does nothing while a pump timer is set, as that tick will come anyway. With now the tick runs
// inside this call, so server lines may be handled before it returns.
void MarketSession::WakePump(bool now) {
    if (m_pumpTimer)
        return;
    if (now)
        PumpTick();
    else
        m_pumpTimer = m_loop.SetTimer(kPumpMs, [this](platform::TimerId) { PumpTick(); });
}

void MarketSession::SilenceTick() {
    // Clearing the indicator makes a live link look newly connected to the next PumpTick, which
    // then also posts the feed request again unless the login was refused.
    m_indicator = false;
    m_port.ShowConnected(false);
    // The next tick shows a link that is still up again.
    WakePump(false);
    // Asks for a sign of life. It is left out while a refused login waits for the user's answer.
    if (m_link && m_link->IsConnected() && !m_loginRefused)
        PostDirect("HB:");
}

void MarketSession::CountDownIndicator() {
    if (!m_indicator)
        return;
    // Counts only while the indicator is lit; the call that reaches exactly 0 turns it off and
    // wakes the pump to check the link again.
    if (--m_countdown == 0) {
        m_indicator = false;
        m_port.ShowConnected(false);
        WakePump(false);
    }
}

void MarketSession::OnLinkState(std::uintptr_t state) {
    // A failed connection switches between the two routes: redirect falls back to m_host, and
    // direct moves to the login server if a session key and a usable address are known. If neither
    // applies, no new link is made here.
    if (state == LinkConnectFailed) {
        bool switched = false;
        if (m_redirect) {
            m_redirect = false;
            switched = true;
        } else if (m_sessionValue != 0 && !m_loginServer.empty() && m_loginServer[0] != 'N') {
            m_redirect = true;
            switched = true;
        }
        if (switched)
            Connect();
    } else if (state == LinkLost) {
        // A lost link is only counted here, for the session and, when there is one, in the hub's
        // total. No reconnect is started.
        ++m_disconnections;
        if (ProgLink* hub = GetProgLink()) {
            long count = 0;
            hub->GetDisconnections(count);
            hub->SetDisconnections(count + 1);
        }
    }
}

bool MarketSession::LinkStateMoved() const {
    return m_link && m_link->IsConnected() != m_indicator;
}

void MarketSession::OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // A wake that arrives while the pump timer runs and the link state is unchanged needs no
    // action: the timer's tick collects the messages.
    if (msg == WmLinkState || msg == WmLinkWake) {
        if (msg == WmLinkState)
            OnLinkState(wParam);
        // A link that came up or went down is seen at once, not at the end of the pump's
        // period: the feed request leaves as soon as the loop runs.
        if (!m_pumpTimer || LinkStateMoved())
            PumpTick();
    } else if (msg == WmSinkDropped)
        OnSinkDropped(static_cast<long>(lParam));
}

// --- dispatcher ---

bool MarketSession::AcceptServerHost(const std::string& host) const {
    // The login line (and its password) goes wherever the server sends the workstation:
    // only hosts the deployment knows are taken.
    if (host.empty())
        return false;
    if (host == m_host || host == m_defaultHost || host == m_loginServer ||
        (!m_fixedAddress.empty() && host == m_fixedAddress))
        return true;
    std::string list;
    if (!m_port.GetSetting("ServerHosts", list))
        return false;
    std::size_t from = 0;
    // Reads the setting as names split by ';' with blanks trimmed, so "a; b" holds "a" and "b".
    // The last name needs no ';' after it, and an empty entry cannot match because host is not
    // empty here.
    while (from <= list.size()) {
        std::size_t end = list.find(';', from);
        if (end == std::string::npos)
            end = list.size();
        if (platform::TrimBlanks(std::string_view(list).substr(from, end - from)) == host)
            return true;
        from = end + 1;
    }
    return false;
}

// Judges names for OnSetParam. A slash or backslash anywhere rules a name out, and the protected
// names are compared without case, so "autologin" is refused like "AutoLogin".
bool MarketSession::MaySetSetting(const std::string& name) const {
    if (name.find_first_of("\\/") != std::string::npos)
        return false;
    for (const char* p : kProtectedSettings)
        if (EqualsNoCase(name, p))
            return false;
    return true;
}

// The words the server sends, each to its handler. Most compare without regard to case;
// the exact ones are the words the server has only ever sent in one spelling.
const std::vector<MarketSession::CommandEntry>& MarketSession::Commands() {
    using S = MarketSession;
    // Built once, on first use. The third column must fit the handler: Program fills line.payload
    // with converted text, while Wire leaves it empty and the handler has to read line.Body().
    static const std::vector<CommandEntry> table = {
        {"C", WordCase::Any, LineText::Wire, &S::OnRowLine},
        {"D", WordCase::Any, LineText::Wire, &S::OnRowLine},
        {"DateTime", WordCase::Any, LineText::Program, &S::OnDateTime},
        {"AllSent", WordCase::Any, LineText::Program, &S::OnAllSentLine},
        {"Ums", WordCase::Any, LineText::Program, &S::OnChatLine},
        {"GHols", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"Msg", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"BrokerStr", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"Privs", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"ResetEmail", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"SyncTR", WordCase::Any, LineText::Program, &S::OnServiceLine},
        {"StateReq", WordCase::Exact, LineText::Program, &S::OnServiceLine},
        {"NewSymbol", WordCase::Exact, LineText::Program, &S::OnServiceLine},
        {"ObjectSend2", WordCase::Exact, LineText::Program, &S::OnServiceLine},
        {"STimes", WordCase::Exact, LineText::Program, &S::OnTimesLine},
        {"UseIP", WordCase::Any, LineText::Program, &S::OnUseIp},
        {"ConnectIP", WordCase::Any, LineText::Program, &S::OnConnectIp},
        {"LoginServer", WordCase::Any, LineText::Program, &S::OnLoginServer},
        {"RepName", WordCase::Any, LineText::Program, &S::OnRepName},
        {"SK", WordCase::Any, LineText::Program, &S::OnSessionKey},
        {"Log", WordCase::Any, LineText::Program, &S::OnLogLine},
        {"T", WordCase::Any, LineText::Program, &S::OnColumnsLine},
        {"E", WordCase::Any, LineText::Program, &S::OnTableLine},
        // Nothing to do on the workstation.
        {"Query", WordCase::Any, LineText::Program, nullptr},
        {"Ports", WordCase::Any, LineText::Program, nullptr},
        {"Trace", WordCase::Any, LineText::Program, nullptr},
        {"Watch", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"Graph", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"G", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"File", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"FileImg", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"DataImg", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"Sink", WordCase::Any, LineText::Program, &S::OnReplyLine},
        {"DispMes", WordCase::Any, LineText::Program, &S::OnDialogLine},
        {"Reset", WordCase::Any, LineText::Program, &S::OnResetLine},
        {"RM", WordCase::Any, LineText::Program, &S::OnMarketGroupLine},
        {"SetParam", WordCase::Any, LineText::Program, &S::OnSetParam},
        {"RunVersion", WordCase::Any, LineText::Program, &S::OnRunVersion},
        {"FDef", WordCase::Any, LineText::Program, &S::OnFieldDefinition},
    };
    return table;
}

// Compares whole words from the top of the table and returns null for an unknown one. "stimes"
// finds nothing because STimes is exact, while "datetime" is found.
const MarketSession::CommandEntry* MarketSession::FindCommand(std::string_view word) {
    for (const CommandEntry& entry : Commands()) {
        if (entry.wordCase == WordCase::Exact ? word == entry.word : EqualsNoCase(word, entry.word))
            return &entry;
    }
    return nullptr;
}

// Splits a message at its first colon and runs the handler for the word before it. In
// "SetParam:A=1" the word is SetParam and the payload "A=1". Messages without a colon, with an
// unknown word or with an entry without handler are dropped.
void MarketSession::OnServerMessage(const std::string& wire) {
    std::size_t colon = wire.find(':');
    if (colon == std::string::npos)
        return;
    const std::string command = wire.substr(0, colon);
    const CommandEntry* entry = FindCommand(command);
    if (!entry || !entry->handler)
        return;
    ServerLine line{wire, colon, command, {}};
    if (entry->text == LineText::Program)
        line.payload = platform::FromCp1256(line.Body());
    (this->*entry->handler)(line);
}

void MarketSession::OnRowLine(const ServerLine& line) {
    m_tables.RowLine(line.command, line.Body());
}

void MarketSession::OnDateTime(const ServerLine& line) {
    m_port.ShowServerTime(line.payload);
}

void MarketSession::OnAllSentLine(const ServerLine& line) {
    m_versionText = line.payload;
    // Without this flag only the version text is kept. OnSessionKey sets the flags to 7, which
    // includes it.
    if (!(m_serverFlags & 2))
        return;
    m_tables.WatchMarkets();
    OnAllSent();
    // Read before m_initialLoad is set, so the port can tell the first complete load from the
    // later ones.
    bool first = !m_initialLoad;
    m_initialLoad = true;
    m_port.OnAllSent(first);
}

void MarketSession::OnChatLine(const ServerLine& line) {
    // A peer name of at least two characters, then '|' and the data.
    std::string peer = line.payload.substr(0, line.payload.find('|'));
    // Counted in characters, since one letter may take several bytes in UTF-8. Without a '|' the
    // whole payload counts as the peer name.
    if (platform::CharLength(peer) >= 2)
        m_port.OnServiceCommand(line.command, line.payload);
}

void MarketSession::OnServiceLine(const ServerLine& line) {
    m_port.OnServiceCommand(line.command, line.payload);
}

void MarketSession::OnTimesLine(const ServerLine& line) {
    if (!line.payload.empty())
        m_port.OnServiceCommand(line.command, line.payload);
}

void MarketSession::OnUseIp(const ServerLine& line) {
    // A configured fixed address takes the place of whatever the server sent.
    std::string host = m_fixedAddress.empty() ? line.payload : m_fixedAddress;
    if (!AcceptServerHost(host))
        return;
    m_host = host;
    // Tells ContinueLogin to run the full handshake after the next accepted login, instead of
    // leaving the feed request to the pump.
    m_relogin = 1;
    Connect();
}

void MarketSession::OnConnectIp(const ServerLine& line) {
    // The host is all that follows the first colon, and something must stand before it: "1:hostA"
    // gives "hostA", while ":hostA" is ignored.
    std::size_t p = line.payload.find(':');
    if (p == std::string::npos || p == 0)
        return;
    std::string host = line.payload.substr(p + 1);
    if (!AcceptServerHost(host))
        return;
    // Cleared before Connect, which would otherwise go to the login server and set m_relogin to 2.
    m_redirect = false;
    m_host = host;
    m_relogin = 1;
    Connect();
}

void MarketSession::OnLoginServer(const ServerLine& line) {
    // Only stored: it is used when a direct connection fails and OnLinkState turns to redirect.
    m_loginServer = line.payload;
}

void MarketSession::OnRepName(const ServerLine& line) {
    m_port.ShowRepeater(line.payload);
    m_repName = line.payload;
}

void MarketSession::OnSessionKey(const ServerLine& line) {
    // A value other than 0 makes LoginHandshake add the encoded sentence and lets OnLinkState try
    // the login server.
    m_sessionValue = platform::ReadLong(line.payload);
    m_serverFlags = 7;
}

void MarketSession::OnLogLine(const ServerLine& line) {
    OnLoginReply(line.payload);
}

void MarketSession::OnColumnsLine(const ServerLine& line) {
    m_tables.DeclareColumns(line.payload);
}

void MarketSession::OnTableLine(const ServerLine& line) {
    m_tables.DeclareTable(line.payload);
}

void MarketSession::OnReplyLine(const ServerLine& line) {
    // Binary chunks stay wire bytes; the text replies are UTF-8 like every other.
    std::string body = IsBinaryReply(line.command) ? std::string(line.Body()) : line.payload;
    if (EqualsNoCase(line.command, "G")) {
        std::string decoded;
        // Decoded from the raw bytes, because the converted payload no longer holds them
        // unchanged. A record that fails to decode is dropped.
        if (m_tables.Codec().DecodeGraphRecord(std::string(line.Body()), decoded) < 0)
            return;
        body = platform::FromCp1256(decoded);
    }
    // Only the first '|' separates the number from the data, so "12|a|b" goes to request 12 with
    // "a|b". A reply without one has no addressee and is dropped.
    std::size_t bar = body.find('|');
    if (bar == std::string::npos)
        return;
    m_port.RouteReply(platform::ReadLong(std::string_view(body).substr(0, bar)), line.command,
                      body.substr(bar + 1));
}

void MarketSession::OnDialogLine(const ServerLine& line) {
    ShowDialogMessage(line.payload);
}

void MarketSession::OnResetLine(const ServerLine&) {
    m_tables.ResetFeedClock();
}

void MarketSession::OnMarketGroupLine(const ServerLine& line) {
    m_tables.ResetMarketGroup(line.payload);
}

void MarketSession::OnSetParam(const ServerLine& line) {
    // Split at the first '=', so "A=b=c" sets A to "b=c". An empty name is ignored, but an empty
    // value is written.
    std::size_t eq = line.payload.find('=');
    if (eq == std::string::npos || eq == 0)
        return;
    std::string name = line.payload.substr(0, eq);
    if (!MaySetSetting(name))
        return;
    m_port.SetSetting(name, line.payload.substr(eq + 1));
}

void MarketSession::OnRunVersion(const ServerLine& line) {
    // Compares with the text kept from AllSent or an earlier RunVersion. LoginHandshake uses the
    // result to choose between continuing from the records held and asking for everything.
    m_sameVersion = line.payload == m_versionText;
    if (!m_sameVersion)
        m_versionText = line.payload;
}

void MarketSession::OnFieldDefinition(const ServerLine& line) {
    ApplyFieldDefinition(m_tables.Codes(), line.payload);
}

// The first character picks the icon and is removed even when it is no known mark.
// "!Closed|Market" shows "Closed" under the caption "Market" with the exclamation icon.
void MarketSession::ShowDialogMessage(const std::string& payload) {
    if (payload.empty())
        return;
    MessageIcon icon = MessageIcon::Information;
    switch (payload[0]) {
    case '!':
        icon = MessageIcon::Exclamation;
        break;
    case '*':
        icon = MessageIcon::Error;
        break;
    case '?':
        icon = MessageIcon::Question;
        break;
    default:
        break;
    }
    // The mark is one character: in UTF-8 it may take several bytes.
    std::string text = platform::CharMid(payload, 1, std::string::npos);
    if (text.empty())
        return;
    std::string caption = "System Message";
    std::size_t bar = text.find('|');
    if (bar != std::string::npos) {
        caption = text.substr(bar + 1);
        text.resize(bar);
    }
    m_port.ShowMessage(text, caption, icon);
}

// Sorts the reply into four cases: "OK" continues, "OK*" first asks for a new password, "Quit"
// stops the link, and any other text is a refusal shown to the user.
void MarketSession::OnLoginReply(const std::string& reply) {
    // When m_relogin is 1 the held request is not sent here, because ContinueLogin leads to a
    // handshake that carries its own.
    if (reply == "OK" || reply == "OK*") {
        // After a refusal the pump's feed request was held (or died with its connection).
        if (std::exchange(m_loginRefused, false) && m_relogin != 1)
            PostDirect(platform::FormatC("Update:%d", FeedRequestNumber()));
        if (reply == "OK*") {
            if (!m_arabicStartApplied) {
                m_arabicStartApplied = true;
                m_port.OnServiceCommand("ApplyArabicStart", "");
            }
            // The dialog's answer may come after the session is gone. The weak pointer shows that
            // without touching this.
            std::weak_ptr<int> alive = m_alive;
            m_port.AskNewPassword(
                m_password, 6, 10, [this, alive](bool ok, std::string newPassword) {
                    if (alive.expired())
                        return; // the session ended while the dialog was open
                    // A cancelled dialog sends an empty "Pw:" and the login is not continued.
                    if (!ok) {
                        PostDirect("Pw:");
                        return;
                    }
                    // Stored before ResetThreadLine, which builds the reconnect line from it.
                    m_password = newPassword;
                    m_changePassword = false;
                    PostDirect("Pw:" + newPassword);
                    ResetThreadLine();
                    // The saved login is rewritten only if it belongs to this user, so another
                    // user's entry stays as it is.
                    std::string saved;
                    if (SettingOn("AutoLogin") && m_port.GetSetting("DefaultUserID", saved) &&
                        saved == m_userId)
                        SaveDefaultLogin();
                    ContinueLogin();
                });
            return;
        }
        ContinueLogin();
        return;
    }
    if (reply == "Quit") {
        StopLink();
        return;
    }
    // Holds back the pump's feed request and the heartbeat until a login is accepted. The thread's
    // line is emptied as well, so a reconnect does not repeat the refused login.
    m_loginRefused = true;
    if (m_link && !m_redirect)
        m_link->SetLoginLine({});
    // The user is already being asked: the answer once, the question once.
    if (m_loginAsked)
        return;
    // Set before the message is shown: another refusal handled while it is open then returns above
    // instead of asking twice.
    m_loginAsked = true;
    m_port.ShowMessage(reply, "Error", MessageIcon::Error);
    std::weak_ptr<int> alive = m_alive;
    m_port.AskLogin([this, alive](bool ok, LoginAnswer answer) {
        if (alive.expired())
            return;
        m_loginAsked = false;
        // Giving up ends the link. m_loginRefused stays set until a later reply of "OK" or "OK*".
        if (!ok) {
            StopLink();
            return;
        }
        // The new login goes out on the connection already open; ResetThreadLine then prepares the
        // same credentials for a reconnect.
        m_userId = answer.userId;
        m_password = answer.password;
        // The capabilities go only with a connection's first line, which keeps them.
        PostDirect(LogLine(answer.changePassword, false));
        ResetThreadLine();
    });
}

void MarketSession::ContinueLogin() {
    // Only UseIP and ConnectIP set m_relogin to 1, so other logins need no more than the user's
    // name passed on.
    if (m_relogin != 1) {
        // The first login's feed request comes from the pump; the hub learns the user now.
        m_port.OnServiceCommand("SetUser", m_userId);
        return;
    }
    int n = FeedRequestNumber();
    // Without this flag no handshake is sent and the main window is closed instead.
    if (m_serverFlags & 2) {
        LoginHandshake(n);
        m_port.ShowUserInfo(m_userId, 3);
    } else {
        m_port.CloseMainWindow();
    }
    m_port.OnServiceCommand("SetUser", m_userId);
}

// Sends up to three messages in a fixed order: the watch switches, the feed request with its
// optional additions, and the request for the data itself.
void MarketSession::LoginHandshake(int n) {
    m_allTrades = SettingOn("WatchAllTrades") ? 1 : 0;
    m_marketByPrice = SettingOn("MarketByPrice") ? 1 : 0;
    // Both switches travel in one message: with all trades on and market by price off it reads
    // "Pass:1 +*|18 -*".
    PostDirect(platform::FormatC("Pass:%d %s*", 1, m_allTrades ? "+" : "-") + "|" +
               platform::FormatC("%d %s*", 18, m_marketByPrice ? "+" : "-"));
    std::string update = platform::FormatC("Update:%d", n);
    // The tables add their references only if a full load has been made and the version is
    // unchanged, as they describe records held from before.
    if (m_initialLoad && m_sameVersion) {
        update += "SetURef:";
        for (const auto& [id, entity] : m_tables.All())
            entity->GetURefStr(update);
    }
    // Converted before the encoded sentence is added, whose bytes must not be converted again.
    // That is also why the result is posted on the link directly and not through PostDirect.
    std::string wire = platform::ToCp1256(update);
    if (m_sessionValue != 0) {
        std::string sentence;
        // A missing or empty setting falls back to kDefaultHandshake.
        if (!m_port.GetSetting("HandshakeSentence", sentence) || sentence.empty())
            sentence = kDefaultHandshake;
        wire += "|";
        m_scrambler.Encode(platform::ToCp1256(sentence), wire,
                           static_cast<std::uint32_t>(m_sessionValue));
    }
    if (m_link)
        m_link->Post(std::move(wire));
    // Before the first full load the request carries the port's symbol reference, afterwards just
    // "-". With an unchanged version it is not sent at all.
    std::string sendAll = m_initialLoad
                              ? std::string("SendAll:-")
                              : platform::FormatC("SendAll:%ld", m_port.GetSymbolUpdateRef());
    if (!m_sameVersion)
        PostDirect(sendAll);
}

// Runs from OnAllSentLine once the tables are complete. Pending sinks are replayed first, then the
// orders of the watched symbols are requested.
void MarketSession::OnAllSent() {
    m_port.OnServiceCommand("ReplayPendingSinks", "");
    if (!m_depthSymbols.empty()) {
        // The local table behind "Select SymbolID from orders" belongs to the frame.
        m_port.OnServiceCommand("EmptyLocalOrders", "");
        // Requested only after the local table has been emptied, so that old orders do not mix
        // with the new ones. Symbol "X" is sent as "AllOrders:X|3".
        for (const std::string& s : m_depthSymbols)
            SendToServer("AllOrders:" + s + "|3");
    }
}

} // namespace olbem
