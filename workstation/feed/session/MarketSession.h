#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/session/MarketTables.h"
#include "workstation/feed/session/SessionPort.h"
#include "workstation/feed/wire/ClientId.h"
#include "workstation/feed/wire/MarketProtocol.h"
#include "workstation/feed/wire/StrScrambler.h"

// The session with the market server, without windows: the connect sequence and login line,
// the dispatcher of server messages, the message pump and the silence watchdog; it owns the
// market tables the server declares and fills. It lives on the user-interface thread; its frame
// supplies the port. Texts inside are UTF-8; the wire is Windows-1256.
namespace olbem {

// A link thread over an owner's incoming list and lock, posting WmLinkState and WmLinkWake
// to `owner`.
std::unique_ptr<MarketLink> MakeListsenerLink(const LinkConfig& config,
                                              std::deque<std::string>* incoming, std::mutex* lock,
                                              platform::EventLoop* loop,
                                              platform::MessageTarget* owner);

// SessionPort::TakeIncoming over an incoming list and its lock. Moved out under the lock,
// handled outside it: the link thread never waits on a handler.
int TakeIncomingFrom(std::deque<std::string>& incoming, std::mutex& lock, int max,
                     const std::function<void(std::string&&)>& out);

// The colour of the status bar's speed icon for a ping time, as 0x00BBGGRR: red = the smaller
// of ms / 2 and 255, green = 255 - red (green for fast, red for slow links).
inline std::uint32_t SpeedIconColor(int pingMs) {
    int red = pingMs / 2;
    red = red < 0 ? 0 : (red > 255 ? 255 : red);
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(255 - red) << 8);
}

inline constexpr int kPumpBatch = 100;
inline constexpr std::uint32_t kPumpMs = 10;
// The first tick comes as soon as the later ones: a longer first delay only holds the
// initial load back, the pump re-arms itself whether or not the link is up yet.
inline constexpr std::uint32_t kPumpFirstMs = kPumpMs;
inline constexpr std::uint32_t kSilenceMs = 5000;

class MarketSession : public platform::MessageTarget {
public:
    MarketSession(SessionPort& port, platform::EventLoop& loop);
    ~MarketSession() override;

    // Session configuration, as the frame's constructor and command line set it.
    void SetDefaultHost(const std::string& host); // also the current host
    void SetHost(const std::string& host) { m_host = host; }
    void SetServerPort(int port) { m_serverPort = port; }
    void SetRetryPause(int ms) { m_retryPauseMs = ms; }
    void SetFixedAddress(const std::string& address) { m_fixedAddress = address; }
    void SetCredentials(const std::string& userId, const std::string& password);
    void SetChangePasswordOption(bool on) { m_changePassword = on; }

    // (Re)starts the market link with the login line first, and the pump.
    int Connect(bool changePassword);
    int Connect() { return Connect(m_changePassword); }
    // The login line of the next connect (redirect or normal form).
    std::string LoginLine(bool changePassword) const;
    // The "Log:" line: user, password, client identity, version and, towards the default
    // host and when asked for, the capability part.
    std::string LogLine(bool changePassword, bool capabilities = true) const;
    // DefaultUserID, and DefaultPassword sealed by the port; the password only while AutoLogin
    // is on.
    int SaveDefaultLogin();
    // The remembered login as the frame reads it at start when AutoLogin is on: true when a
    // user id was remembered (the credentials are then taken).
    bool LoadDefaultLogin();
    // Stops and forgets the market link.
    void StopLink();

    // One server message (wire bytes). No answer: what the message changes is all there is.
    void OnServerMessage(const std::string& message);
    // Queues a text (UTF-8) on the market link; 0 without a link.
    int SendToServer(const std::string& text);
    // Header (UTF-8), the length (16-bit little-endian) and the bytes as one message; the
    // length, or 0 without a link or when it would not fit one frame (nothing is queued).
    int SendLinkPacket(const std::string& header, const std::string& bytes);
    // SendToServer as a callback (context: the session); 1.
    static int SendLineCallback(void* context, const std::string& text);
    // A pending request dropped before its reply was complete: "Unlink?<id>|".
    void OnSinkDropped(long id);
    // "SendTrades:" on the link.
    void OnSendTrades();
    // Flips the all-trades stream and sends its "Pass:" line; refused (false) while the
    // market-by-price stream is on.
    bool OnToggleAllTrades();
    bool CanToggleAllTrades() const { return m_marketByPrice == 0; }
    bool GetAllTradesStream() const { return m_allTrades != 0; }

    // Timers: the pump tick and the silence watchdog; the frame's status clock calls the
    // countdown every second. The pump ticks while messages wait or the link state moves;
    // a tick that leaves nothing waiting (and saw no move, or sent the feed request) stops
    // it until the link's WmLinkWake. A notice that the link came up or went down ticks at
    // once.
    void PumpTick();
    bool IsPumpRunning() const { return m_pumpTimer != 0; }
    void SilenceTick();
    void CountDownIndicator();
    void OnLinkState(std::uintptr_t state);
    // WmLinkState, WmLinkWake, and WmSinkDropped (lParam = the id) as the main window passes
    // it on.
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

    // The market tables, their codes and the feed's trade clock.
    MarketTables& Tables() { return m_tables; }
    const MarketTables& Tables() const { return m_tables; }

    // Session state.
    const std::string& GetHost() const { return m_host; }
    const std::string& GetUserId() const { return m_userId; }
    const std::string& GetPassword() const { return m_password; }
    bool InRedirectMode() const { return m_redirect; }
    void SetRedirectMode(bool on) { m_redirect = on; }
    int GetReloginFlag() const { return m_relogin; }
    int GetSessionValue() const { return m_sessionValue; }
    int GetServerFlags() const { return m_serverFlags; }
    bool IsInitialLoadDone() const { return m_initialLoad; }
    const std::string& GetLoginServer() const { return m_loginServer; }
    bool GetIndicator() const { return m_indicator; }
    long GetHandledCount() const { return m_handled; }
    int GetWaitingCount() const { return m_waiting; }
    int GetDisconnections() const { return m_disconnections; }
    bool HasLink() const { return m_link != nullptr; }
    // The "Update:" number: 64 + the server flags, or 15 when parameter 3 (else 4) > 0.
    int FeedRequestNumber() const;

    // The watched symbols whose orders "AllSent" asks for again.
    void SetDepthSymbols(std::vector<std::string> symbols) { m_depthSymbols = std::move(symbols); }

private:
    // One server line as the dispatcher hands it on.
    struct ServerLine {
        const std::string& wire; // the whole line, wire bytes
        std::size_t colon;
        const std::string& command;
        std::string payload; // after the colon as program text; empty for a wire-text word
        std::string_view Body() const { return std::string_view(wire).substr(colon + 1); }
    };
    enum class WordCase { Any, Exact };
    enum class LineText { Program, Wire };
    struct CommandEntry {
        const char* word;
        WordCase wordCase;
        LineText text;
        void (MarketSession::*handler)(const ServerLine&); // null: taken, nothing to do
    };
    static const std::vector<CommandEntry>& Commands();
    static const CommandEntry* FindCommand(std::string_view word);
    void OnRowLine(const ServerLine& line);
    void OnDateTime(const ServerLine& line);
    void OnAllSentLine(const ServerLine& line);
    void OnChatLine(const ServerLine& line);
    void OnServiceLine(const ServerLine& line);
    void OnTimesLine(const ServerLine& line);
    void OnUseIp(const ServerLine& line);
    void OnConnectIp(const ServerLine& line);
    void OnLoginServer(const ServerLine& line);
    void OnRepName(const ServerLine& line);
    void OnSessionKey(const ServerLine& line);
    void OnLogLine(const ServerLine& line);
    void OnColumnsLine(const ServerLine& line);
    void OnTableLine(const ServerLine& line);
    void OnReplyLine(const ServerLine& line);
    void OnDialogLine(const ServerLine& line);
    void OnResetLine(const ServerLine& line);
    void OnMarketGroupLine(const ServerLine& line);
    void OnSetParam(const ServerLine& line);
    void OnRunVersion(const ServerLine& line);
    void OnFieldDefinition(const ServerLine& line);
    void OnLoginReply(const std::string& reply);
    void ContinueLogin();
    void LoginHandshake(int n);
    bool AcceptServerHost(const std::string& host) const;
    bool MaySetSetting(const std::string& name) const;
    void OnAllSent();
    void PostDirect(const std::string& text);
    void ResetThreadLine();
    bool SettingOn(const char* name);
    void ShowDialogMessage(const std::string& payload);
    // Starts a stopped pump: at once, or after one period.
    void WakePump(bool now);
    // The link's connected flag differs from the indicator: the next tick shows it.
    bool LinkStateMoved() const;

    SessionPort& m_port;
    platform::EventLoop& m_loop;
    std::unique_ptr<MarketLink> m_link;
    platform::TimerId m_pumpTimer = 0;
    platform::TimerId m_silenceTimer = 0;

    std::string m_userId, m_password;
    bool m_changePassword = false;
    std::string m_host = "127.0.0.1", m_defaultHost = "127.0.0.1";
    int m_serverPort = kDefaultMarketPort;
    int m_retryPauseMs = 4000;
    std::string m_fixedAddress, m_loginServer, m_repName;
    bool m_redirect = false;
    int m_relogin = 0;
    // A login was refused and none accepted since: the server drops a connection that sends
    // it anything but a login, so the session's own lines wait, and the refused credentials
    // are not sent again by the link's reconnects.
    bool m_loginRefused = false;
    bool m_loginAsked = false; // the user is being asked for the login again
    int m_sessionValue = 0;
    int m_serverFlags = 1;
    bool m_initialLoad = false;
    bool m_sameVersion = false;
    std::string m_versionText;
    int m_allTrades = 1, m_marketByPrice = 0;
    bool m_arabicStartApplied = false;

    bool m_indicator = false;
    int m_countdown = 60;
    long m_handled = 0;
    // The pump's batch, kept so that its room is not allocated again every tick.
    std::vector<std::string> m_pumpBatch;
    int m_waiting = 0;
    int m_disconnections = 0;

    MarketTables m_tables;
    std::vector<std::string> m_depthSymbols;
    StrScrambler m_scrambler;
    // Dialog answers hold it weakly: an answer that comes after the session is gone is dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace olbem
