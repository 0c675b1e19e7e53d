#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/trading/core/BrokerProtocol.h"

// One logon to the broker server: its link thread, the logon line, the dispatch of the
// server's lines and the logon's state. No windows: boxes, dialogs, views and the record sets
// are reached through the port. Every text here is wire bytes (Windows-1256); the windows
// convert. UI thread only, but for the link thread's hand-over under the receive lock.
namespace olbem {

class Listsener;
class OrderReplyTarget;
class VeskCon;

// WmVeskState's wParam towards the connections manager and the orders view.
inline constexpr std::uint32_t WmVeskState = res::WmVeskState;
inline constexpr std::uint32_t WmViewLink = res::WmViewLink;
// The market link's period: a session without a line for this long sends "HB:"; when a
// further period passes without a line it shows "no answer" until the next line comes, and
// sends "HB:" again each period while the silence lasts.
inline constexpr std::uint32_t kBrokerSilenceMs = 5000;

enum class BoxIcon { Stop, Information };

// A broker view of this logon (holdings or orders), as the logon drives it.
class BrokerView {
public:
    virtual ~BrokerView() = default;
    // Customer, filter text and title; the view reloads.
    virtual void Bind(VeskCon* logon, const std::string& customerId, const std::string& filter,
                      const std::string& title) = 0;
    virtual void BringToFront() = 0;
    // Orders view only: the privilege string, manager mode and link state (WmVeskState).
    virtual void SetPrivileges(const std::string& privileges) {}
    virtual void SetManagerMode(int mode) {}
    virtual void OnLinkState(int state) {}
    // Orders view only: the broker has not answered for a silence period (true), or answers
    // again (false).
    virtual void OnSilence(bool silent) {}
    // The logon is going away: the view keeps its rows and no longer reaches it.
    virtual void ForgetLogon() {}
};

enum class BrokerViewKind { Accounts, Holdings, Orders };

class VeskPort {
public:
    virtual ~VeskPort() = default;
    // Shown without waiting: the logon goes on with later lines meanwhile.
    virtual void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    // The broker's reply (wire bytes) to an order form; a window port converts it, once.
    virtual void OrderReply(OrderReplyTarget& form, const std::string& text);
    // One table line of a broker table, for the main dispatcher.
    virtual void DispatchTableLine(const std::string& line) = 0;
    // Rows of a local table; an empty filter deletes all. A table not registered: nothing.
    virtual void DeleteRows(const std::string& table, const std::string& filter) = 0;
    // The ids a local query gives.
    virtual std::vector<std::string> SelectIds(const std::string& query) = 0;
    // Opens the view's document; its views link back through VeskCon::LinkView. False when
    // it could not be opened.
    virtual bool OpenViewDocument(VeskCon& logon, BrokerViewKind kind) = 0;
    virtual void BringAccountsToFront() {}
    // Asks every open view frame of the logon to close.
    virtual void CloseViews(VeskCon& logon) {}
    // To the connections manager: 0 = the logon ends, 2 = the second-password mode is known.
    virtual void OnVeskState(VeskCon& logon, int state) {}
    // The logon window's counters changed.
    virtual void Refresh(VeskCon& logon) {}
    // As BrokerView::OnSilence, for the connections manager's list.
    virtual void OnSilence(VeskCon& logon, bool silent) {}
    virtual void HideWindow(VeskCon& logon) {}
    virtual platform::Language InterfaceLanguage() { return platform::Language::English; }
    // The security dialogs, modeless in effect: each calls its answer only on OK.
    virtual void AskSecondPasswordChars(const std::string& payload,
                                        std::function<void(std::string)> answer) {}
    virtual void AskNewSecondPassword(std::function<void(std::string)> answer) {}
    virtual void AskQuestion(const std::string& question, std::function<void(std::string)> answer) {
    }
    // In change mode `replaced` is the question given up; otherwise 0.
    virtual void
    EditQuestions(const std::map<int, std::string>& texts, const std::string& chosen, bool editMode,
                  std::function<void(int replaced, int selected, std::string answer)> answer) {}
    // A line dropped, for the log (never the logon line or a password).
    virtual void Log(const std::string& text) {}
};

struct VeskConfig {
    std::string marketUserId; // of the market session, in the logon line
    int versionNumber = 0;    // the program's version number (shown divided by 100)
    std::string parameter12;  // application parameter 12, when set
    std::string handshake = kDefaultBrokerHandshake;
    std::string clientId; // empty: AppendClientId()
    int retryPauseMs = 4000;
    // Seals the password while it is kept; without them it is kept as given (memory only).
    std::function<std::string(const std::string&)> seal;
    std::function<std::string(const std::string&)> open;
};

class VeskCon : public ProgLinkStub {
public:
    VeskCon(platform::EventLoop& loop, VeskPort& port, VeskConfig config);
    ~VeskCon() override;
    VeskCon(const VeskCon&) = delete;
    VeskCon& operator=(const VeskCon&) = delete;

    // Before Connect.
    void SetUserId(std::string id) { m_userId = std::move(id); }
    void SetPassword(const std::string& password);
    void SetPasscode(std::string code) { m_passcode = std::move(code); }
    void SetHost(std::string host) { m_host = std::move(host); }
    // The server's port is fixed; tests point the logon at a loopback server.
    void SetPort(int port) { m_port = port; }

    // Starts (or restarts) the link thread with the logon line and the dispatch timer.
    virtual void Connect();
    using ProgLinkStub::Send;
    // Queues one line, in the link form while a session key is set. 0 without a thread.
    int Send(const std::string& text);
    // One received line. 0 for a line without ':' and an empty "CustomerID".
    virtual int OnServerMessage(const std::string& line);
    void ShowViews(bool linkBack, bool customerChanged);
    int SelectAccount(const std::string& accountId);
    int SearchAccounts(const std::string& where);
    void ClearLocalTables();
    // Stops the thread: "_Bye:" to a connected server.
    void Stop();

    // The views register while they are open and unregister (null) when they close.
    void LinkView(BrokerViewKind kind, BrokerView* view);
    BrokerView* View(BrokerViewKind kind) const;

    // The logon line as built by Connect (scrambled, with "LoG:").
    std::string BuildLogonLine() const;
    // The text before its time-seeded scramble (tests).
    std::string BuildLogonText() const;

    bool IsLinkUp() const { return !m_linkLost; }
    // False while a session has had no line for a silence period.
    bool IsAnswering() const { return !m_silent; }
    bool IsTypeDOfficer() const { return !m_officerId.empty() && m_officerId[0] == '2'; }
    const std::string& UserId() const { return m_userId; }
    std::string Password() const;
    const std::string& CustomerId() const { return m_customerId; }
    const std::string& OfficerId() const { return m_officerId; }
    const std::string& AccountId() const { return m_accountId; }
    const std::string& LastHeartbeat() const { return m_lastHeartbeat; }
    const std::string& Privileges() const { return m_privileges; }
    const std::map<int, std::string>& QuestionTexts() const { return m_questionTexts; }
    std::uint32_t SessionKey() const { return m_sessionKey; }
    int ManagerMode() const { return m_managerMode; }
    int SuperAccount() const { return m_superAccount; }
    int MayChangePassword() const { return m_mayChangePassword; }
    float ServerVersion() const { return m_serverVersion; }
    int SecondPasswordMode() const { return m_secondPasswordMode; }
    std::int32_t ReceivedCount() const { return m_receivedCount; }
    // Lines received and not yet dispatched.
    std::size_t Waiting();
    Listsener* Thread() const { return m_thread.get(); }
    std::string StateText() const;

    // One tick of timer 2000: up to 100 lines, then the link state. Public for the window.
    void OnTimer();

private:
    void Handshake(bool afterSk);
    void SetKeyOnHub();
    bool HubHoldsOwnThread() const;
    void OnLogon(const std::string& payload);
    void OnCustomerId(const std::string& payload, int& result);
    void OnPrivileges(const std::string& payload);
    void OnErr(const std::string& payload);
    static int DropMarketReply(VeskCon& logon, const std::string& tag, const std::string&);
    void OnSessionKey(const std::string& payload);
    void OnSecondPasswordChars(const std::string& payload);
    void OnNewSecondPassword(const std::string& payload);
    void OnQuestion(const std::string& payload);
    void OnQuestionText(const std::string& payload);
    void OnEditQuestions(const std::string& payload, bool edit);
    void TakeKeyFromParts(std::vector<std::string>& parts);
    void StopThread();
    void ForwardIfTable(const std::string& line);
    void ArmSilenceWatch();
    void OnSilenceTick();
    void SetSilent(bool silent);

    platform::EventLoop& m_loop;
    VeskPort& m_portOut;
    VeskConfig m_config;
    StrScrambler m_scrambler;

    std::map<int, std::string> m_questionTexts;
    BrokerView* m_holdingsView = nullptr;
    BrokerView* m_ordersView = nullptr;
    BrokerView* m_accountsView = nullptr;
    std::string m_lastHeartbeat;
    std::uint32_t m_sessionKey = 0;
    std::string m_accountId;
    int m_privilegesRead = 0;
    std::string m_customerId;
    int m_linkLost = 0;
    std::string m_privileges;
    std::unique_ptr<Listsener> m_thread;
    std::deque<std::string> m_received;
    std::mutex m_receiveLock;
    std::string m_host = "127.0.0.1";
    int m_port = kBrokerPort;
    std::string m_password; // sealed when the config can seal
    std::string m_passcode;
    int m_superAccount = 0;
    std::string m_officerId;
    int m_managerMode = 0;
    int m_mayChangePassword = 1;
    float m_serverVersion = 0;
    int m_secondPasswordMode = 0;
    std::string m_userId;
    std::int32_t m_receivedCount = 0;

    platform::TimerId m_timer = 0;
    platform::TimerId m_silenceTimer = 0;
    bool m_silent = false;
    bool m_heartbeatUnanswered = false;
    // Expires with the object, so that late dialog answers send nothing.
    std::shared_ptr<char> m_alive;
    // Broker table ids declared by this link's "E" lines.
    std::map<int, std::string> m_tableIds;
};

} // namespace olbem
