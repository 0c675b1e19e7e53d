/*
 * Runs one broker logon from the first line sent to the last view closed. Connect starts a link
 * thread that fills a queue under a lock; OnTimer empties that queue on the loop's thread and
 * passes the lines to OnServerMessage, which picks a handler by tag or forwards a table line. The
 * session key is the shared state that matters most: it arrives in one of several replies, and
 * from then on Send encodes and OnServerMessage decodes with it. Losing the link sets it back to
 * 0. Handlers reach dialogs, tables and views through the port, and dialog answers come back later
 * through guarded callbacks.
 */
#include "workstation/trading/core/VeskCon.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/wire/ClientId.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/trading/core/OrderDialogs.h"

namespace olbem {

namespace {

// Bounds the work of one tick so that a burst of lines cannot hold the loop; the rest stays queued
// for the next tick.
constexpr std::size_t kLinesPerTick = 100;
constexpr std::uint32_t kTickUpMs = 10;
constexpr std::uint32_t kTickDownMs = 500;
const char* const kLinkName = "Vesk";

std::uint32_t ReadKey(std::string_view text) {
    return static_cast<std::uint32_t>(platform::ReadLong(text));
}

} // namespace

void VeskPort::OrderReply(OrderReplyTarget& form, const std::string& text) {
    form.OnBrokerReply(text);
}

VeskCon::VeskCon(platform::EventLoop& loop, VeskPort& port, VeskConfig config)
    : m_loop(loop), m_portOut(port), m_config(std::move(config)),
      m_alive(std::make_shared<char>()) {}

VeskCon::~VeskCon() {
    // Goes first, so that a dialog answer arriving during the steps below finds the logon expired
    // and sends nothing.
    m_alive.reset();
    // The timer callbacks hold a bare pointer to this object, so neither timer may outlive it.
    if (m_timer)
        m_loop.KillTimer(m_timer);
    if (m_silenceTimer)
        m_loop.KillTimer(m_silenceTimer);
    m_portOut.CloseViews(*this);
    // Views the port left open outlive this logon.
    for (BrokerView* view : {m_accountsView, m_holdingsView, m_ordersView})
        if (view)
            view->ForgetLogon();
    // Must come before StopThread: the test compares the hub's pointer with m_thread, and the hub
    // must not keep a pointer to a thread object that is about to be destroyed.
    if (HubHoldsOwnThread())
        Register(kLinkName, nullptr);
    StopThread();
}

void VeskCon::SetPassword(const std::string& password) {
    // Sealing needs both functions, since a password sealed without a way to open it could not be
    // put into the logon line. Password() tests the same pair, so the two stay in step.
    m_password = m_config.seal && m_config.open ? m_config.seal(password) : password;
}

std::string VeskCon::Password() const {
    return m_config.seal && m_config.open ? m_config.open(m_password) : m_password;
}

// With passcode "77", user "ann", client id "C1", market user "m5" and version 215 the text is
// "$/77/ann/<password>=C1 {m5} [2.15 p]". The passcode part and the last braces appear only when
// their values are set.
std::string VeskCon::BuildLogonText() const {
    std::string text = "$";
    if (!m_passcode.empty())
        text += "/" + m_passcode + "/";
    // The characters given to EscapeText include '=', which ends the password here, so one inside
    // the password is not taken for its end.
    text += m_userId + "/" + EscapeText(Password(), "|';=") + "=";
    text += m_config.clientId.empty() ? AppendClientId() : m_config.clientId;
    text += " {" + m_config.marketUserId + "}" +
            platform::FormatC(" [%.2f p]", m_config.versionNumber / 100.0);
    if (!m_config.parameter12.empty())
        text += " {" + m_config.parameter12 + "}";
    return text;
}

std::string VeskCon::BuildLogonLine() const {
    std::string scrambled;
    m_scrambler.EncodeTimed(BuildLogonText(), scrambled);
    return "LoG:" + scrambled;
}

void VeskCon::Connect() {
    // The old thread has to be gone first, because it writes to the same queue and lock that the
    // new one is given.
    StopThread();
    m_thread = std::make_unique<Listsener>();
    m_thread->SetIncoming(&m_received, &m_receiveLock);
    m_thread->SetHost(m_host);
    m_thread->SetPort(m_port);
    m_thread->SetRetryPause(std::chrono::milliseconds(m_config.retryPauseMs));
    // The queue, address and logon line are all set before Start, as the thread may use them from
    // its first moment.
    m_thread->SetLoginLine(BuildLogonLine());
    m_thread->Start();
    Register(kLinkName, m_thread.get());
    if (m_timer)
        m_loop.KillTimer(m_timer);
    // Starts at the slow period; OnTimer changes to the fast one once the link state reads "OK".
    m_timer = m_loop.SetTimer(kTickDownMs, [this](platform::TimerId) { OnTimer(); });
}

void VeskCon::StopThread() {
    if (!m_thread)
        return;
    m_thread->Stop();
    m_thread.reset();
}

// Keeps the thread object, unlike StopThread, so pointers held by the hub or got from Thread()
// stay valid and the state text can still be read.
void VeskCon::Stop() {
    if (m_thread)
        m_thread->Stop();
}

std::size_t VeskCon::Waiting() {
    std::lock_guard guard(m_receiveLock);
    return m_received.size();
}

std::string VeskCon::StateText() const {
    return m_thread ? m_thread->GetStateText() : std::string();
}

int VeskCon::Send(const std::string& text) {
    if (!m_thread)
        return 0;
    // The key is read when the line is queued, so a handler that receives a new key must store it
    // before it sends its answer. The result 1 means queued, not delivered.
    m_thread->Post(m_sessionKey ? m_scrambler.EncodeLink(text, m_sessionKey) : text);
    return 1;
}

// The hub finds links by name, and another logon may have registered under the same one. Comparing
// the pointers keeps this logon from changing or removing an entry that belongs to another.
bool VeskCon::HubHoldsOwnThread() const {
    ProgLink* hub = GetProgLink();
    return hub && m_thread && hub->GetLink(kLinkName) == m_thread.get();
}

void VeskCon::SetKeyOnHub() {
    if (HubHoldsOwnThread())
        SetScramble(kLinkName, static_cast<long>(m_sessionKey));
}

void VeskCon::Handshake(bool afterSk) {
    // Without a key there is no session to announce, so a payload that reads as 0 sends nothing.
    if (!m_sessionKey)
        return;
    std::string line = platform::FormatC("Update:%d", kBrokerUpdateNumber) + "|";
    if (afterSk)
        m_scrambler.Encode(m_config.handshake, line, m_sessionKey);
    else
        line += m_config.handshake;
    // Send applies the link form on top, so after "SK" the handshake text is encoded on its own
    // and then again as part of the line.
    Send(line);
}

void VeskCon::ArmSilenceWatch() {
    // Restarts the running timer, so the period counts from the latest tick that handled lines; a
    // new timer is made when there is none or the loop no longer knows it.
    if (!m_silenceTimer || !m_loop.ResetTimer(m_silenceTimer, kBrokerSilenceMs))
        m_silenceTimer =
            m_loop.SetTimer(kBrokerSilenceMs, [this](platform::TimerId) { OnSilenceTick(); });
}

void VeskCon::OnSilenceTick() {
    // Only a session that is up can be silent; a lost link has its own report.
    if (!m_sessionKey || StateText() != "OK")
        return;
    // A quiet broker answers the heartbeat; one that lets a whole period pass after it does
    // not answer at all.
    Send("HB:");
    // The flag is still set only if no line came since the previous tick. With the last line at 0
    // ms, the tick at 5000 sends "HB:" and sets the flag, and the tick at 10000 reports silence.
    if (m_heartbeatUnanswered)
        SetSilent(true);
    m_heartbeatUnanswered = true;
}

void VeskCon::SetSilent(bool silent) {
    // Reports changes only, which lets OnTimer call this on each tick that handled lines without
    // repeating the notice.
    if (m_silent == silent)
        return;
    m_silent = silent;
    if (m_ordersView)
        m_ordersView->OnSilence(silent);
    m_portOut.OnSilence(*this, silent);
}

void VeskCon::OnTimer() {
    std::size_t handled = 0;
    for (std::size_t i = 0; i < kLinesPerTick; ++i) {
        std::string line;
        {
            // The lock covers just the removal of one line. Handling it outside the lock lets the
            // link thread go on adding lines meanwhile, and lets handlers call Waiting(), which
            // takes the same lock.
            std::lock_guard guard(m_receiveLock);
            if (m_received.empty())
                break;
            line = std::move(m_received.front());
            m_received.pop_front();
        }
        // Handling a line may end in the destruction of this logon. The weak pointer lives on the
        // stack, so it can be tested afterwards without touching a member; once it has expired,
        // the function must return at once.
        std::weak_ptr<char> alive = m_alive;
        OnServerMessage(line);
        if (alive.expired())
            return;
        ++m_receivedCount;
        ++handled;
        m_portOut.Refresh(*this);
    }
    // Any line counts as a sign of life, not just the heartbeat's answer. Before there is a key no
    // watch runs, so a logon waiting for a user's answer is not called silent.
    if (handled > 0 && m_sessionKey) {
        ArmSilenceWatch();
        m_heartbeatUnanswered = false;
        SetSilent(false);
    }
    if (StateText() == "OK") {
        m_loop.ResetTimer(m_timer, kTickUpMs);
        return;
    }
    m_loop.ResetTimer(m_timer, kTickDownMs);
    // A nonzero key marks a session that was up. Clearing it here makes the loss report appear
    // once, though this branch runs again on each slow tick while the link is down.
    if (m_sessionKey) {
        m_sessionKey = 0;
        if (m_silenceTimer) {
            // The watch belongs to the session; a later one starts its own from ArmSilenceWatch,
            // which needs the id to be 0 or valid.
            m_loop.KillTimer(m_silenceTimer);
            m_silenceTimer = 0;
        }
        m_heartbeatUnanswered = false;
        SetSilent(false);
        if (HubHoldsOwnThread())
            SetScramble(kLinkName, -1);
        if (m_ordersView)
            m_ordersView->OnLinkState(0);
        // Kept until the same customer is announced again; OnCustomerId then turns it into the "is
        // back" notice.
        m_linkLost = 1;
        m_portOut.ShowBox("Vesk connection " + m_userId + " stopped", "System Message",
                          BoxIcon::Stop);
    }
}

void VeskCon::TakeKeyFromParts(std::vector<std::string>& parts) {
    // The key is the last part, after three parts of content: "3|1|7|12345" gives 12345. A key
    // already held is kept, so a later question in the same logon does not replace it.
    if (!m_sessionKey && parts.size() > 3) {
        m_sessionKey = ReadKey(parts.back());
        SetKeyOnHub();
    }
}

namespace {

// `f` runs only while the logon that `alive` watches lives.
template <class F> auto Guarded(std::weak_ptr<char> alive, F f) {
    // The callbacks capture a bare `this`, and a dialog can be answered after its logon is gone.
    // The test comes before the call, so `f` never uses a destroyed object; it relies on answers
    // and destruction happening on the same thread.
    return [alive, f](auto&&... args) {
        if (!alive.expired())
            f(std::forward<decltype(args)>(args)...);
    };
}

// What a reply of the broker server does, by its tag: the handler's answer is
// OnServerMessage's. A tag in no row is a table line.
struct ServerReply {
    const char* tag;
    bool anyCase; // "SuperAcc" alone is matched as written
    int (*handle)(VeskCon& logon, const std::string& tag, const std::string& payload);
};

// A reply whose payload goes to one handler; its answer is 1.
template <void (VeskCon::*handler)(const std::string&)>
int PayloadTo(VeskCon& logon, const std::string&, const std::string& payload) {
    (logon.*handler)(payload);
    return 1;
}

} // namespace

int VeskCon::OnServerMessage(const std::string& raw) {
    // The table stands inside the member function because it names private handlers, which code
    // outside the class could not do.
    static const ServerReply kReplies[] = {
        {"HB", true,
         [](VeskCon& c, const std::string&, const std::string& p) {
             c.m_lastHeartbeat = p;
             return 1;
         }},
        {"LoG", true, &PayloadTo<&VeskCon::OnLogon>},
        {"CustomerID", true,
         [](VeskCon& c, const std::string&, const std::string& p) {
             int result = 1;
             c.OnCustomerId(p, result);
             return result;
         }},
        {"VeskPrivs", true, &PayloadTo<&VeskCon::OnPrivileges>},
        {"SuperAcc", false,
         [](VeskCon& c, const std::string&, const std::string&) {
             c.m_superAccount = 1;
             return 1;
         }},
        // Only requests sent on this link could be answered here, and none go out on it.
        {"Watch", true, &VeskCon::DropMarketReply},
        {"Graph", true, &VeskCon::DropMarketReply},
        {"File", true, &VeskCon::DropMarketReply},
        {"Err", true, &PayloadTo<&VeskCon::OnErr>},
        {"SK", true, &PayloadTo<&VeskCon::OnSessionKey>},
        {"GetPW2", true, &PayloadTo<&VeskCon::OnSecondPasswordChars>},
        {"NewPW2", true, &PayloadTo<&VeskCon::OnNewSecondPassword>},
        {"GetQA", true, &PayloadTo<&VeskCon::OnQuestion>},
        {"Data3Q", true, &PayloadTo<&VeskCon::OnQuestionText>},
        {"New3Q", true,
         [](VeskCon& c, const std::string&, const std::string& p) {
             c.OnEditQuestions(p, false);
             return 1;
         }},
        {"Edit3Q", true,
         [](VeskCon& c, const std::string&, const std::string& p) {
             c.OnEditQuestions(p, true);
             return 1;
         }},
    };
    // Decoding depends on the key held at this moment, so lines must be handled strictly in the
    // order received: the line that brings the key is itself read plain.
    std::string line = m_sessionKey ? m_scrambler.DecodeLink(raw, m_sessionKey) : raw;
    // Splits at the first colon, so later ones stay in the payload: "Err:<5>a:b" gives the tag
    // "Err" and the payload "<5>a:b".
    std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return 0;
    const std::string tag = line.substr(0, colon);
    const std::string payload = line.substr(colon + 1);
    for (const ServerReply& reply : kReplies)
        if (reply.anyCase ? platform::CompareNoCase(tag, reply.tag) == 0 : tag == reply.tag)
            return reply.handle(*this, tag, payload);
    ForwardIfTable(line);
    return 1;
}

int VeskCon::DropMarketReply(VeskCon& logon, const std::string& tag, const std::string&) {
    logon.m_portOut.Log("broker reply to a market request dropped: " + tag);
    return 1;
}

void VeskCon::OnSessionKey(const std::string& payload) {
    // Replaces any earlier key, and must precede the handshake, which sends nothing while the key
    // is 0.
    m_sessionKey = ReadKey(payload);
    SetKeyOnHub();
    Handshake(true);
}

void VeskCon::OnSecondPasswordChars(const std::string& payload) {
    auto parts = platform::SplitKeepingEmpty(payload, '|');
    // Taken before the dialog is asked, so that the answer already goes out in the link form.
    TakeKeyFromParts(parts);
    m_portOut.AskSecondPasswordChars(
        payload, Guarded(m_alive, [this](std::string answer) { Send("PW2:" + answer); }));
}

void VeskCon::OnNewSecondPassword(const std::string& payload) {
    // Here the whole payload is the key, so there are no parts to split and an earlier key is
    // overwritten.
    m_sessionKey = ReadKey(payload);
    SetKeyOnHub();
    m_portOut.AskNewSecondPassword(
        Guarded(m_alive, [this](std::string password) { Send("PW2:" + password); }));
}

void VeskCon::OnQuestion(const std::string& payload) {
    const platform::Language language = m_portOut.InterfaceLanguage();
    // Fixed when the question is asked, so the answer names the language the question was shown in
    // even if the interface language changes before the user replies.
    const int number = BrokerLanguageNumber(language);
    auto parts = platform::SplitKeepingEmpty(payload, '|');
    TakeKeyFromParts(parts);
    // Pads a short payload with empty parts so that the indexes up to 2 exist; a longer one keeps
    // its length.
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    std::string id = parts[0];
    m_portOut.AskQuestion(platform::IsArabic(language) ? parts[2] : parts[1],
                          Guarded(m_alive, [this, id, number](std::string answer) {
                              Send("QA:" + id + "|" + answer + "|" + std::to_string(number));
                          }));
}

void VeskCon::OnQuestionText(const std::string& payload) {
    auto parts = platform::SplitKeepingEmpty(payload, '|');
    TakeKeyFromParts(parts);
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    // Joined again as "English|Arabic", the form QuestionText splits. A second text for the same
    // id replaces the first.
    m_questionTexts[platform::ReadLong(parts[0])] = parts[1] + "|" + parts[2];
}

void VeskCon::OnEditQuestions(const std::string& payload, bool edit) {
    const int number = BrokerLanguageNumber(m_portOut.InterfaceLanguage());
    m_portOut.EditQuestions(
        m_questionTexts, payload, edit,
        Guarded(m_alive, [this, edit, number](int replaced, int selected, std::string answer) {
            // Replacing question 2 by 5 with the answer "blue" and language number 1 sends
            // "ModQA:2|5|blue|1"; a first choice of 5 sends "NewQA:5|blue|1". The answer is
            // appended outside FormatC, so a '%' in it is not read as a format.
            if (edit)
                Send(platform::FormatC("ModQA:%d|%d|", replaced, selected) + answer +
                     platform::FormatC("|%d", number));
            else
                Send(platform::FormatC("NewQA:%d|", selected) + answer +
                     platform::FormatC("|%d", number));
        }));
}

// An "E" line declares a table id and is forwarded under the local table name; "T", "D" and "C"
// lines pass only if their id was declared that way. If 12 is declared, "T:12;..." goes on, while
// the same line for an undeclared 13 is dropped. The order of lines therefore matters: a
// declaration has to come before its rows.
void VeskCon::ForwardIfTable(const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::string tag = line.substr(0, colon);
    const std::string payload = line.substr(colon + 1);
    if (tag == "E") {
        std::size_t eq = payload.find('=');
        std::string name = eq == std::string::npos ? "" : payload.substr(eq + 1);
        if (const char* local = LocalBrokerTableName(name)) {
            m_tableIds[platform::ReadLong(payload.substr(0, eq))] = local;
            m_portOut.DispatchTableLine(name == local ? line
                                                      : "E:" + payload.substr(0, eq + 1) + local);
            return;
        }
    } else if (tag == "T" || tag == "D" || tag == "C") {
        std::size_t semi = payload.find(';');
        if (semi != std::string::npos && semi > 0 &&
            m_tableIds.count(platform::ReadLong(payload.substr(0, semi)))) {
            m_portOut.DispatchTableLine(line);
            return;
        }
    }
    // Logs the tag alone, so the contents of a dropped line do not reach the log.
    m_portOut.Log("broker line dropped: " + tag);
}

void VeskCon::OnLogon(const std::string& payload) {
    if (payload.rfind("OK", 0) == 0) {
        // The key may follow directly, as in "OK12345". It is not read when a question or
        // second-password reply has already brought one; the handshake then uses that earlier key.
        if (!m_sessionKey && payload.size() > 2)
            m_sessionKey = ReadKey(std::string_view(payload).substr(2));
        if (m_sessionKey) {
            SetKeyOnHub();
            Handshake(false);
        }
    } else if (payload == "Quit") {
        m_portOut.ShowBox("User disconnected", "Logon denied", BoxIcon::Stop);
        // Done while m_thread still exists, because the ownership test needs it and StopThread
        // destroys it.
        if (HubHoldsOwnThread())
            Register(kLinkName, nullptr);
        // Ended on purpose: no lost-link box follows.
        m_sessionKey = 0;
        StopThread();
    } else {
        m_portOut.ShowBox(payload, "Logon denied", BoxIcon::Stop);
    }
}

// The first character decides: "-204" sets officer 204 and manager mode, "+204" sets both officer
// and customer to 204, and "5511" sets the customer alone. Any other start changes no id but still
// shows the views.
void VeskCon::OnCustomerId(const std::string& payload, int& result) {
    if (payload.empty()) {
        result = 0;
        return;
    }
    bool linkBack = false, changed = false;
    const char first = payload[0];
    if (first == '+' || first == '-')
        m_officerId = payload.substr(1);
    if (first == '-') {
        m_managerMode = 1;
        m_portOut.DeleteRows("VeskOrderTmp2", "");
        Send("TM:u" + m_officerId + "|t2001=64|");
    } else if (first == '+' || std::isdigit(static_cast<unsigned char>(first))) {
        std::string customer = first == '+' ? payload.substr(1) : payload;
        if (customer != m_customerId) {
            m_customerId = customer;
            changed = true;
            // The officer id goes into the query without quotes, so it must consist of digits.
            if (platform::IsAllDigits(m_officerId)) {
                auto ids = m_portOut.SelectIds("select id from VeskOrderTmp where Officer_ID = " +
                                               m_officerId + " and State = 'L'");
                // Acts only on an unambiguous match; no row or several send nothing. With row 31,
                // officer 204 and customer 5511 the line is "TD:VeskOrderTmp;31|6=204;1=5511001;".
                if (ids.size() == 1)
                    Send("TD:VeskOrderTmp;" + ids[0] + "|6=" + m_officerId + ";1=" + m_customerId +
                         "001;");
            }
        } else if (m_linkLost) {
            m_linkLost = 0;
            linkBack = true;
        }
    }
    ShowViews(linkBack, changed);
    m_portOut.HideWindow(*this);
}

void VeskCon::OnPrivileges(const std::string& payload) {
    // The fields are read from the first payload alone; later payloads reach just the orders view.
    // A field that is absent leaves its member at the default, so changing the password stays
    // allowed without "|ChPW=".
    if (!m_privilegesRead) {
        m_privilegesRead = 1;
        std::size_t at = payload.find("|ChPW=");
        if (at != std::string::npos && at > 0 && at + 6 < payload.size())
            m_mayChangePassword = std::toupper(static_cast<unsigned char>(payload[at + 6])) == 'Y';
        at = payload.find("|Ver=");
        // strtof stops at the first character that cannot belong to a number, so "|Ver=3.5|Pw2=1"
        // gives 3.5.
        if (at != std::string::npos)
            m_serverVersion = std::strtof(payload.c_str() + at + 5, nullptr);
        at = payload.find("|Pw2=");
        if (at != std::string::npos) {
            m_secondPasswordMode = platform::ReadLong(std::string_view(payload).substr(at + 5));
            // Sent after the mode is stored, since the receiver is told that it is known and may
            // read it from the logon.
            m_portOut.OnVeskState(*this, 2);
        }
    }
    if (m_ordersView) {
        m_privileges = payload;
        m_ordersView->SetPrivileges(payload);
    }
}

void VeskCon::OnErr(const std::string& payload) {
    std::string text = payload;
    if (payload.size() > 2 && payload[0] == '<') {
        std::size_t close = payload.find('>');
        // At 2 or more there is something between the brackets: "<17>Filled" has its '>' at 3,
        // which gives form 17 and the text "Filled". If no such form is open, the text goes to a
        // box without its number.
        if (close != std::string::npos && close >= 2) {
            int n = platform::ReadLong(std::string_view(payload).substr(1, close - 1));
            text = payload.substr(close + 1);
            if (OrderReplyTarget* form = FindOrderDialog(n)) {
                m_portOut.OrderReply(*form, text);
                return;
            }
        }
    }
    if (text.rfind("ok:", 0) == 0)
        m_portOut.ShowBox(text.substr(3), "System Message", BoxIcon::Information);
    else
        m_portOut.ShowBox(text, "System Message", BoxIcon::Stop);
}

void VeskCon::LinkView(BrokerViewKind kind, BrokerView* view) {
    switch (kind) {
    case BrokerViewKind::Accounts:
        m_accountsView = view;
        break;
    case BrokerViewKind::Holdings:
        m_holdingsView = view;
        break;
    case BrokerViewKind::Orders:
        m_ordersView = view;
        // Manager mode may have been set before this view existed, so it is handed over on
        // registration.
        if (view)
            view->SetManagerMode(m_managerMode);
        break;
    }
}

BrokerView* VeskCon::View(BrokerViewKind kind) const {
    switch (kind) {
    case BrokerViewKind::Accounts:
        return m_accountsView;
    case BrokerViewKind::Holdings:
        return m_holdingsView;
    case BrokerViewKind::Orders:
        return m_ordersView;
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

void VeskCon::ShowViews(bool linkBack, bool customerChanged) {
    if (!m_officerId.empty()) {
        if (!m_accountsView) {
            // The remaining views are not opened in this call; a later one, with the accounts view
            // registered, gets past this point.
            m_portOut.OpenViewDocument(*this, BrokerViewKind::Accounts);
            return;
        }
        m_portOut.BringAccountsToFront();
        if (m_customerId.empty())
            return;
    }
    const std::string filter = "CustomerID = '" + platform::DoubleQuotes(m_customerId) + "'";
    const std::string title = m_officerId.empty() ? m_userId : m_accountId;
    bool holdingsOpened = false;
    if (!m_holdingsView || customerChanged) {
        if (!m_holdingsView) {
            m_portOut.OpenViewDocument(*this, BrokerViewKind::Holdings);
            holdingsOpened = true;
            // The view registers itself through LinkView while its document opens, so the pointer
            // is read again; if it is still null the opening failed and there is nothing to bind.
            if (!m_holdingsView)
                return;
        }
        m_holdingsView->Bind(this, m_customerId, filter, title);
        m_holdingsView->BringToFront();
    }
    if (!m_ordersView) {
        m_portOut.OpenViewDocument(*this, BrokerViewKind::Orders);
        if (!m_ordersView)
            return;
        // Mode and privileges are set before Bind, which makes the view load its rows.
        m_ordersView->SetManagerMode(m_managerMode);
        if (!m_privileges.empty())
            m_ordersView->SetPrivileges(m_privileges);
        m_ordersView->Bind(this, m_customerId, filter, title);
        return;
    }
    // Orders are bound again when the holdings view was just opened, even for the same customer,
    // so both views show the same customer and title.
    if (customerChanged || holdingsOpened)
        m_ordersView->Bind(this, m_customerId, filter, title);
    if (linkBack) {
        m_ordersView->OnLinkState(1);
        m_portOut.ShowBox("Vesk connection " + m_userId + " is back", "System Message",
                          BoxIcon::Information);
    }
    m_ordersView->BringToFront();
}

int VeskCon::SelectAccount(const std::string& accountId) {
    // Choosing the current account again only brings the views up; its rows are kept and no
    // request is sent.
    if (accountId == m_accountId) {
        ShowViews(false, false);
        return 0;
    }
    if (!m_accountId.empty()) {
        const std::string filter = "AccountID = '" + platform::DoubleQuotes(m_accountId) + "'";
        // The rows of the account being left are deleted while m_accountId still names it.
        m_portOut.DeleteRows("Stocks", filter);
        m_portOut.DeleteRows("VeskOrders", filter);
    }
    m_accountId = accountId;
    Send("ImpAcc:" + accountId);
    return 1;
}

int VeskCon::SearchAccounts(const std::string& where) {
    // Old rows are cleared before the request goes out, so they do not mix with the rows of the
    // new search.
    ClearLocalTables();
    Send("Search:" + where);
    return 1;
}

void VeskCon::ClearLocalTables() {
    if (!m_officerId.empty()) {
        // The id stands unquoted in the filter, so one that is not all digits skips this deletion.
        // The three tables below are emptied whatever the id looks like.
        if (platform::IsAllDigits(m_officerId))
            m_portOut.DeleteRows("VeskAccounts", "ManID = " + m_officerId);
        m_portOut.DeleteRows("VeskOrderTmp2", "");
        m_portOut.DeleteRows("VeskOrderTmp", "");
        m_portOut.DeleteRows("VeskManOrders", "");
    }
    // Tested apart from the officer, since a logon can have either id or both.
    if (!m_customerId.empty()) {
        const std::string filter = "CustomerID = '" + platform::DoubleQuotes(m_customerId) + "'";
        m_portOut.DeleteRows("Stocks", filter);
        m_portOut.DeleteRows("VeskOrders", filter);
    }
}

} // namespace olbem
