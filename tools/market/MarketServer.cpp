/*
 * Runs a loopback TCP server that speaks the market feed to its clients. One thread does the
 * serving in Run: each pass accepts a connection, reads what clients sent, hands each message to
 * Handle, then queues timed lines and flushes. Answers are framed into the output buffer of each
 * client and leave later, so a slow reader does not hold up the others. Callers on other threads
 * leave counters, a flag or lines that the next pass takes up. A connection has to log on before
 * other requests count, and its first Update brings the initial load, after which it also gets
 * ticks.
 */
#include "tools/market/MarketServer.h"

#include <algorithm>
#include <set>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "tools/PeerSocket.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/feed/wire/WSock.h"

namespace loopback {

namespace {
using Clock = std::chrono::steady_clock;

// Taken in UTC; tm_year counts from 1900, so 126 gives 2026.
int ThisYear() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return tm.tm_year + 1900;
}
} // namespace

// One connection, going from accepted to loggedOn to loaded. A dead client stays in the list until
// the end of the pass, so loops over m_clients have to skip it themselves.
struct MarketServer::Client {
    int number = 0;
    olbem::WSock sock;
    std::string out; // framed bytes not yet sent
    // Bytes of out before this offset are already sent: 5000 bytes with outPos 1200 leave 3800
    // pending.
    std::size_t outPos = 0;
    bool loggedOn = false;
    bool loaded = false;
    bool closing = false; // close once the output is flushed
    bool dead = false;
    std::string user;
    // Start of the time allowed for logging on; a refused login does not restart it.
    Clock::time_point accepted = Clock::now();
    explicit Client(int fd) : sock(fd) {}
    std::size_t Pending() const { return out.size() - outPos; }
};

// The body reads m_settings, since the parameter has been moved from by then. A base year of zero
// or less stands for the current one.
MarketServer::MarketServer(MarketSettings settings, MarketData data)
    : m_settings(std::move(settings)), m_data(std::move(data)) {
    m_options.baseYear = m_settings.baseYear > 0 ? m_settings.baseYear : ThisYear();
    m_options.coded = m_settings.coded;
    m_options.version = m_settings.version;
    m_options.lively = m_settings.lively;
}

// The serving thread works on this object's members, so it has to end before they are destroyed.
MarketServer::~MarketServer() {
    Stop();
}

bool MarketServer::Start(std::string* error) {
    m_listen = ListenOnLoopback(m_settings.port, &m_port, error);
    if (m_listen < 0)
        return false;
    // The encoder packs dates against the year it announces.
    olbem::FieldCodec::SetBaseYear(m_options.baseYear);
    // Started last, because the thread uses the listening socket and the base year from its first
    // pass on.
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

// The lock is taken only after StopServing: the loop needs the same lock to finish its pass, so
// waiting for the thread while holding it could deadlock.
void MarketServer::Stop() {
    StopServing(m_thread);
    std::lock_guard guard(m_lock);
    m_clients.clear();
    CloseListening(m_listen);
}

// Sets a flag that Run reads once per pass, so several calls before that pass drop the connections
// once.
void MarketServer::DropConnections() {
    m_dropRequested = true;
}

// The line is queued as it stands, without conversion to Windows-1256, for each client logged on
// at the next pass, loaded or not. With nobody logged on it is lost.
void MarketServer::Broadcast(const std::string& line) {
    std::lock_guard guard(m_lock);
    m_broadcasts.push_back(line);
}

// Calls add up: three between two passes give three ticks, plus the timer's own if that is due.
void MarketServer::Tick() {
    ++m_ticksRequested;
}

// Counted like ticks, but Run discards the count when the feed is not lively.
void MarketServer::News() {
    ++m_newsRequested;
}

// Expects m_lock to be held. The number of headlines so far serves as the new one's number, so
// they run from 0 without gaps. A watch gets either exchange messages (category 1000) or the other
// categories, under the id of the request that set it up.
void MarketServer::PublishHeadline(std::time_t now) {
    m_headlines.push_back(BuildHeadline(m_data, m_headlines.size(), now));
    const Headline& h = m_headlines.back();
    for (const NewsWatch& w : m_newsWatches)
        for (auto& c : m_clients)
            if (c->number == w.connection && !c->dead && w.exchange == (h.category == 1000))
                Queue(*c, platform::FormatC("Watch:%ld|", w.id) + platform::ToCp1256(h.row));
}

// Expects m_lock to be held. False means the query was not answered here, and Handle goes on to
// the scripted replies.
bool MarketServer::AnswerNews(Client& c, long id, const std::string& query) {
    // Keywords are compared in lower case, but the scripted replies below are still matched
    // against the query as it came.
    const std::string q = platform::ToLower(query);
    constexpr const char* kHeadlines = "*select id, akhbar_datetime, akhbar_header";
    constexpr const char* kContent = "select akhbar_content from akhbar where id = ";
    if (q.rfind(kContent, 0) == 0) {
        const long wanted = platform::ReadLong(q.substr(std::strlen(kContent)));
        for (const Headline& h : m_headlines)
            if (h.id == wanted) {
                Queue(c,
                      platform::FormatC("Watch:%ld|0=", id) + platform::ToCp1256(h.content) + ";");
                return true;
            }
        return false; // the data set's own articles
    }
    if (q.rfind(kHeadlines, 0) != 0 || q.find(" from akhbar ") == std::string::npos)
        return false;
    // The data set's headlines first, then those published since the server started.
    for (const MarketData::Reply& r : m_data.replies)
        if (r.key == "Watch?" && r.query == query)
            for (const std::string& line : r.lines)
                Queue(c, platform::FormatC("Watch:%ld|", id) + platform::ToCp1256(line));
    const bool exchange = q.find("akhbar_category_id = 1000") != std::string::npos;
    long after = 0; // "and ID > n": only the newer ones
    // For "id > 5" the five characters of "id > " are skipped and 5 is read, so headlines from 6
    // up are sent. The bound does not touch the scripted rows, which the whole query selected.
    if (std::size_t gt = q.find("id > "); gt != std::string::npos)
        after = platform::ReadLong(q.substr(gt + 5));
    for (const Headline& h : m_headlines)
        if (h.id > after && exchange == (h.category == 1000))
            Queue(c, platform::FormatC("Watch:%ld|", id) + platform::ToCp1256(h.row));
    // A connection keeps one watch of each kind. If request 12 is followed by request 30 for the
    // same kind, later headlines go out as "Watch:30|" only, not twice.
    std::erase_if(m_newsWatches, [&](const NewsWatch& w) {
        return w.connection == c.number && w.exchange == exchange;
    });
    m_newsWatches.push_back({c.number, id, exchange});
    return true;
}

MarketServer::Stats MarketServer::GetStats() const {
    std::lock_guard guard(m_lock);
    return m_stats;
}

// Log and connection count are read under one lock, so the count covers each connection number
// found in the log.
std::vector<std::vector<std::string>> MarketServer::Received() const {
    std::lock_guard guard(m_lock);
    return ByConnection(m_log, m_stats.connections);
}

void MarketServer::Log(const char* dir, int conn, const std::string& line) const {
    if (!m_settings.verbose)
        return;
    // Passwords never reach the log: the login line's and a new one's are masked.
    std::string text = line.substr(0, 200);
    if (text.rfind("Log:_", 0) == 0) {
        std::size_t slash = text.find('/');
        std::size_t eq = slash == std::string::npos ? slash : text.find('=', slash);
        if (eq != std::string::npos)
            text.replace(slash + 1, eq - slash - 1, "***");
    } else if (text.rfind("Pw:", 0) == 0 && text.size() > 3) {
        text = "Pw:***";
    }
    std::fprintf(stderr, "[%d] %s %s\n", conn, dir, Printable(text).c_str());
}

// Only appends to the client's buffer; Flush sends it. A line that cannot be framed is reported
// even without verbose, and the client stays connected.
void MarketServer::Queue(Client& c, const std::string& line) {
    if (!olbem::AppendFrame(c.out, line)) {
        std::fprintf(stderr, "loopback-market: line of %zu bytes not sent (too long)\n",
                     line.size());
        return;
    }
    Log(">", c.number, line);
}

// Run takes false as a lost connection. Bytes the socket did not take stay in the buffer for a
// later pass.
bool MarketServer::Flush(Client& c) {
    return SendPending(c.sock.Handle(), c.out, c.outPos);
}

// An empty user addresses the asking client, "*" everyone logged on, and a name each connection of
// that user, so someone connected twice gets the line twice.
void MarketServer::Deliver(Client& c, const std::vector<RequestDesk::Out>& answers) {
    for (const RequestDesk::Out& a : answers)
        for (auto& other : m_clients)
            if (a.user.empty()
                    ? other.get() == &c
                    : other->loggedOn && !other->dead && (a.user == "*" || other->user == a.user))
                Queue(*other, a.line);
}

// Handles whatever arrives before logon. A malformed line ends the connection, while a wrong
// password leaves it open for another try until the login timeout.
void MarketServer::OnLogon(Client& c, const std::string& command, const std::string& payload) {
    if (command == "Redirect") {
        // A login server's answer: go to the market host.
        Queue(c, "ConnectIP:Main:127.0.0.1");
        return;
    }
    // "Log:_" user "/" password "=" identity " [" version "]" ["{...}"] ["|"]
    std::size_t slash = payload.find('/');
    std::size_t eq = slash == std::string::npos ? slash : payload.find('=', slash);
    if (command != "Log" || payload.empty() || payload[0] != '_' || eq == std::string::npos) {
        c.closing = true; // the login line must come first
        return;
    }
    // For "_ali/pw=ID" the slash is at 4 and the equals sign at 7, giving "ali" and "pw". The
    // leading underscore puts the slash at 1 or later, so the lengths cannot wrap.
    std::string user = payload.substr(1, slash - 1);
    std::string password = payload.substr(slash + 1, eq - slash - 1);
    bool ok = true;
    // An empty user list admits any name with any password.
    if (!m_settings.users.empty()) {
        auto it = m_settings.users.find(user);
        ok = it != m_settings.users.end() && it->second == password;
    }
    std::lock_guard guard(m_lock);
    if (!ok) {
        ++m_stats.refusedLogins;
        Queue(c, "Log:Invalid user ID or password");
        return;
    }
    ++m_stats.logins;
    c.loggedOn = true;
    c.user = user;
    // OnUpdate decodes the handshake answer with this same value, so the client needs it before it
    // sends Update.
    Queue(c, platform::FormatC("SK:%d", m_settings.sessionValue));
    // A login line ending in '|' gets the starred form. The payload was checked for being empty
    // above, so back() is valid.
    Queue(c, payload.back() == '|' ? "Log:OK*" : "Log:OK");
    Queue(c, "RepName:" + m_settings.repName);
    // Application parameter 50, bit 0: a general administrator of the clubs.
    const bool generalAdmin = m_clubs.IsGeneralAdmin(user);
    // The administrator's entry is appended directly, so configured privileges have to end in
    // their own '|'.
    if (!m_settings.privileges.empty() || generalAdmin)
        Queue(c, "Privs:" + m_settings.privileges + (generalAdmin ? "50=1|" : ""));
    Queue(c, BuildDateTime(std::time(nullptr)));
    // The others see the member come on; this client's own load will show it.
    std::vector<RequestDesk::Out> logged;
    m_clubs.SetLogged(user, true, logged);
    for (const RequestDesk::Out& a : logged)
        for (auto& other : m_clients)
            if (other.get() != &c && other->loaded && !other->dead)
                Queue(*other, a.line);
}

// The handshake answer, and the initial load on the first one.
void MarketServer::OnUpdate(Client& c, const std::string& payload) {
    // Without a bar there is no handshake answer to check, and the load below still follows.
    std::size_t bar = payload.find('|');
    if (bar != std::string::npos) {
        olbem::StrScrambler scrambler;
        std::string answer;
        scrambler.Decode(payload.substr(bar + 1), answer,
                         static_cast<std::uint32_t>(m_settings.sessionValue));
        // A wrong answer is only counted and does not hold back the load. The lock ends with this
        // block, so the load can take it again.
        std::lock_guard guard(m_lock);
        if (answer == platform::ToCp1256(m_settings.handshake))
            ++m_stats.handshakesOk;
        else
            ++m_stats.handshakesBad;
    }
    // Later Updates on the same connection are still checked but bring no second load.
    if (!c.loaded) {
        c.loaded = true;
        std::lock_guard guard(m_lock);
        ++m_stats.loads;
        // A set, so a user with several connections counts once; this client is among them.
        std::set<std::string> logged;
        for (const auto& other : m_clients)
            if (other->loggedOn && !other->dead)
                logged.insert(other->user);
        std::vector<std::string> clubLines = m_clubs.TableLines(c.user, logged);
        for (const std::string& line : BuildInitialLoad(m_data, m_options, std::time(nullptr))) {
            // The club tables go in just ahead of this line; a load without it would leave them
            // out.
            if (line == "TablesSent:")
                for (const std::string& club : clubLines)
                    Queue(c, club);
            Queue(c, line);
        }
        for (const std::string& line : m_settings.afterLoad)
            Queue(c, line);
    }
}

// The order of the tests matters: bye works before logon, everything else waits for it, and clubs
// and desk see a message before it is read as a request. What nobody claims is dropped without an
// answer. The branches take m_lock themselves, so it must not be held on entry.
void MarketServer::Handle(Client& c, const std::string& message) {
    Log("<", c.number, message);
    {
        std::lock_guard guard(m_lock);
        KeepReceived(m_log, m_logBytes, m_settings.logBytes, c.number, message);
    }
    std::size_t colon = message.find(':');
    std::string command = colon == std::string::npos ? message : message.substr(0, colon);
    std::string payload = colon == std::string::npos ? "" : message.substr(colon + 1);

    // Output still pending is not flushed, as Run skips dead clients.
    if (message == olbem::kByeMessage) {
        std::lock_guard guard(m_lock);
        ++m_stats.byes;
        c.dead = true;
        return;
    }
    if (!c.loggedOn) {
        OnLogon(c, command, payload);
        return;
    }
    if (message == "BrokerStr?") {
        std::lock_guard guard(m_lock);
        Queue(c, "BrokerStr:" + platform::ToCp1256(m_settings.brokerName) + "@127.0.0.1|");
        return;
    }

    if (command == "Update") {
        OnUpdate(c, payload);
        return;
    }
    // The new password lives in memory only and is stored just for users on the list. Nothing is
    // sent back.
    if (command == "Pw") {
        if (!payload.empty() && m_settings.users.count(c.user))
            m_settings.users[c.user] = payload;
        return;
    }
    if (command == "AllOrders") {
        std::lock_guard guard(m_lock);
        for (const std::string& line : BuildOrdersReply(m_data, payload))
            Queue(c, line);
        return;
    }
    if (command == "Ums") {
        // A chat line, "Ums:" peer "|" data: to that user's connections with the sender's
        // name in front, the data's bytes as they came (voice carries any byte).
        std::size_t bar = payload.find('|');
        if (bar == std::string::npos || bar == 0)
            return;
        std::string to = payload.substr(0, bar);
        // The substring keeps the bar: "Ums:bob|hi" from ali reaches bob as "Ums:ali|hi". If bob
        // is not connected, the line is dropped.
        std::string line = "Ums:" + c.user + payload.substr(bar);
        std::lock_guard guard(m_lock);
        for (auto& other : m_clients)
            if (other->loggedOn && !other->dead && other->user == to)
                Queue(*other, line);
        return;
    }
    std::vector<RequestDesk::Out> answers;
    if (m_clubs.Handle(c.user, message, answers)) {
        std::lock_guard guard(m_lock);
        Deliver(c, answers);
        return;
    }
    if (m_desk.Handle(c.user, message, answers)) {
        // Finished uploads add their own answers to the same list, so Deliver comes after this
        // loop.
        for (const RequestDesk::Upload& u : m_desk.TakeCompleted()) {
            m_clubs.TakeUpload(u, answers);
            // A user object: served after by its name and by its UObj id.
            if (const long id = m_clubs.TakeUserObject(u, answers); id > 0) {
                m_desk.AddObject(u.object, u.data);
                m_desk.AddObject(std::to_string(id), u.data);
            }
            if (u.key == "ObjectSend2?")
                m_desk.Relay(u, m_clubs.LoggedOn(RequestDesk::RecipientIds(u.lines)), answers);
        }
        std::lock_guard guard(m_lock);
        Deliver(c, answers);
        return;
    }
    // A request: key ending in '?', the id, '|', the query.
    std::size_t ask = message.find('?');
    std::size_t bar = ask == std::string::npos ? ask : message.find('|', ask);
    if (ask == std::string::npos || bar == std::string::npos ||
        (colon != std::string::npos && colon < ask))
        return; // "HB:", "Pass:", "SendAll:" and the like need no answer
    std::string key = message.substr(0, ask + 1);
    long id = platform::ReadLong(message.substr(ask + 1, bar - ask - 1));
    std::string query = message.substr(bar + 1);
    std::lock_guard guard(m_lock);
    if (key == "Graph?") {
        for (const std::string& line :
             BuildGraphReply(m_data, m_options, id, query, std::time(nullptr)))
            Queue(c, line);
        return;
    }
    if (m_settings.lively && key == "Watch?" && AnswerNews(c, id, query))
        return;
    // The first matching reply wins, and a request without a match gets no answer.
    for (const MarketData::Reply& r : m_data.replies) {
        if (r.key != key || r.query != query)
            continue;
        for (const std::string& line : r.lines)
            Queue(c, r.command + platform::FormatC(":%ld|", id) + platform::ToCp1256(line));
        return;
    }
}

// The order within a pass is accept, read, queue, flush, log off, erase. Later steps rely on
// earlier ones having settled which clients are dead.
void MarketServer::Run(std::stop_token stop) {
    auto nextBeat = Clock::now() + std::chrono::milliseconds(m_settings.heartbeatMs);
    auto nextTick = Clock::now() + std::chrono::milliseconds(m_settings.tickMs);
    auto nextNews = Clock::now() + std::chrono::milliseconds(m_settings.newsMs);
    std::string message;
    while (!stop.stop_requested()) {
        std::vector<pollfd> fds = PollReady(m_lock, m_listen, m_clients, 10);

        if (int fd = AcceptReady(fds[0]); fd >= 0) {
            std::lock_guard guard(m_lock);
            auto c = std::make_unique<Client>(fd);
            // The count never goes down, so numbers start at 1 and are not reused; news watches
            // and the log rely on that to tell connections apart.
            c->number = ++m_stats.connections;
            m_clients.push_back(std::move(c));
        }
        // Clients are only added and removed on this thread, so the list is stable here.
        auto now = Clock::now();
        for (auto& c : m_clients) {
            if (c->dead)
                continue;
            // Starts at a value that does not count as a disconnect, for clients whose loop does
            // not run.
            int r = -1;
            while (!c->closing && !c->dead && (r = c->sock.ReceiveMessage(message)) == 1) {
                Handle(*c, message);
                // Checked per request: the rest of what it sent is never read.
                if (c->Pending() > m_settings.maxPendingOutput) {
                    std::lock_guard guard(m_lock);
                    // Flushing comes before judging. With a limit of 1000 and 1500 pending, a
                    // client that takes 700 stays with 800 left; one that takes 300 is dropped.
                    if (!Flush(*c) || c->Pending() > m_settings.maxPendingOutput) {
                        c->dead = true;
                        ++m_stats.overflows;
                    }
                }
            }
            if (!c->closing && !c->dead && (r == 0 || r == -2))
                c->dead = true;
            if (!c->dead && !c->loggedOn &&
                now - c->accepted > std::chrono::milliseconds(m_settings.loginTimeoutMs)) {
                std::lock_guard guard(m_lock);
                c->dead = true;
                ++m_stats.lateLogins;
            }
        }

        // The next beat is set from now rather than from the missed time, so a late pass sends one
        // beat and no burst. Ticks and news follow the same rule, and an interval of zero or less
        // turns a timer off.
        bool beat = m_settings.heartbeatMs > 0 && now >= nextBeat;
        if (beat)
            nextBeat = now + std::chrono::milliseconds(m_settings.heartbeatMs);
        // Reading and zeroing are one atomic step, so a Tick() arriving meanwhile counts for the
        // next pass.
        int ticks = m_ticksRequested.exchange(0);
        if (m_settings.tickMs > 0 && now >= nextTick) {
            nextTick = now + std::chrono::milliseconds(m_settings.tickMs);
            ++ticks;
        }
        int headlines = m_newsRequested.exchange(0);
        if (m_settings.lively && m_settings.newsMs > 0 && now >= nextNews) {
            nextNews = now + std::chrono::milliseconds(m_settings.newsMs);
            ++headlines;
        }
        {
            std::lock_guard guard(m_lock);
            if (m_settings.lively)
                for (int h = 0; h < headlines; ++h)
                    PublishHeadline(std::time(nullptr));
            std::vector<std::string> broadcasts;
            broadcasts.swap(m_broadcasts);
            std::vector<std::string> tickLines;
            // Built even with no clients, so the tick number keeps moving and a later client joins
            // in the middle of the sequence.
            for (int t = 0; t < ticks; ++t)
                for (std::string& l : BuildTick(m_data, m_options, m_tick++, std::time(nullptr)))
                    tickLines.push_back(std::move(l));
            std::string dateTime = beat ? BuildDateTime(std::time(nullptr)) : "";
            for (auto& c : m_clients) {
                if (!c->loggedOn || c->dead)
                    continue;
                if (beat)
                    Queue(*c, dateTime);
                for (const auto& b : broadcasts)
                    Queue(*c, b);
                // A client loaded in this very pass already has its load queued, so ticks come
                // after the tables they change.
                if (c->loaded)
                    for (const auto& l : tickLines)
                        Queue(*c, l);
            }
            bool drop = m_dropRequested.exchange(false);
            for (auto& c : m_clients) {
                if (drop && !c->dead) {
                    c->dead = true;
                    ++m_stats.drops;
                }
                if (!c->dead && !Flush(*c))
                    c->dead = true;
                // Measured after the flush, so only what the socket would not take counts.
                if (!c->dead && c->Pending() > m_settings.maxPendingOutput) {
                    c->dead = true;
                    ++m_stats.overflows;
                }
                if (c->closing && c->out.empty())
                    c->dead = true;
            }
            for (auto& c : m_clients) {
                if (!c->dead || !c->loggedOn)
                    continue;
                c->loggedOn = false;
                // With ali on connections 2 and 5, losing 2 announces nothing while 5 lives. The
                // loop above has already marked all deaths of this pass, so a connection about to
                // go does not count.
                const bool stillOn =
                    std::any_of(m_clients.begin(), m_clients.end(), [&](const auto& o) {
                        return o->loggedOn && !o->dead && o->user == c->user;
                    });
                if (stillOn)
                    continue;
                std::vector<RequestDesk::Out> off;
                m_clubs.SetLogged(c->user, false, off);
                // These lines are queued after this pass's flush and leave with the next one.
                Deliver(*c, off);
            }
            // Erasing waits until here because Handle and the loops above hold references to
            // clients.
            std::erase_if(m_clients, [](const auto& c) { return c->dead; });
        }
    }
}

} // namespace loopback
