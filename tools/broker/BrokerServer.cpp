/*
 * Serves the broker's line protocol to clients on a loopback port, from one thread that owns the
 * sockets and works on the data set. Run drives each turn: it accepts, runs queued commands, hands
 * received lines to Handle, and flushes what Queue has framed. A connection moves through its
 * stages in order: logon, proof, an optional second check, then SendSession, after which OnReady
 * and OnOrder answer its commands. Public methods may be called from other threads. They take
 * m_lock, and whatever touches connections is left in m_commands for Run, which holds the same
 * lock while it works. The private methods therefore expect m_lock to be held already and do not
 * take it.
 */
#include "tools/broker/BrokerServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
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

// Empty fields between bars are kept, but a closing bar adds none: "a||b|" gives "a", "", "b", and
// an empty string gives no parts. Callers check the number of parts before they index.
std::vector<std::string> SplitBars(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t bar = s.find('|', start);
        if (bar == std::string::npos) {
            if (start < s.size())
                parts.push_back(s.substr(start));
            break;
        }
        parts.push_back(s.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

// Quantities go out as a broker writes them, thousands grouped with ',' ("1,500").
std::string Grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1500 that
        // is at i = 1, with three digits left; i = 0 is left out so that "150" does not start with
        // a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// Works byte by byte. In the default C locale only ASCII letters change, so the bytes of UTF-8
// Arabic text pass through as they are. The cast to unsigned char is needed because tolower is
// undefined for negative values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The account search's fields and the columns of VeskAccounts they name.
const char* const kSearchFields[] = {
    "CustomerAccountID", "CustomerName_Eng", "CustomerName_Arab", "Email",
    "PhoneNo",           "CmaCode",          "UniqCode"};

enum class Match { Equal, Positive, Starts, Contains, Ends };

// What ParseSearch read from the condition, and what Matches tests a column's value against. An
// empty manager means that rows of every manager are taken; text stays empty for Match::Positive.
struct SearchForm {
    std::string manager; // digits or empty
    std::string field;
    Match match = Match::Equal;
    std::string text;
};

// One of the forms the account search builds, or false.
bool ParseSearch(std::string_view where, SearchForm& form) {
    // The manager part is optional but must be complete when it is there. "AccountmanagerID = 7
    // And CustomerName_Eng like '%ab%'" gives manager "7", field CustomerName_Eng and Contains
    // "ab".
    constexpr std::string_view kManager = "AccountmanagerID = ";
    if (where.substr(0, kManager.size()) == kManager) {
        where.remove_prefix(kManager.size());
        std::size_t end = where.find(" And ");
        if (end == std::string_view::npos || !platform::IsAllDigits(where.substr(0, end)))
            return false;
        form.manager = std::string(where.substr(0, end));
        where.remove_prefix(end + 5);
    }
    for (const char* f : kSearchFields) {
        std::string_view name = f;
        // The space after the name makes sure that the whole word was matched and not just the
        // start of a longer one. It stays in where, as the operators below are compared with their
        // leading space.
        if (where.substr(0, name.size()) == name && where.size() > name.size() &&
            where[name.size()] == ' ') {
            form.field = f;
            where.remove_prefix(name.size());
            break;
        }
    }
    if (form.field.empty())
        return false;
    if (where == " > 0") {
        form.match = Match::Positive;
        return true;
    }
    if (where.substr(0, 3) == " = ") {
        form.match = Match::Equal;
        form.text = std::string(where.substr(3));
        // An equality takes digits only, so a quoted text or a further condition behind the number
        // refuses the whole search.
        return platform::IsAllDigits(form.text);
    }
    constexpr std::string_view kLike = " like '";
    // The two extra characters are the closing quote and at least one pattern character. Without
    // that length check the opening quote could also pass as the closing one.
    if (where.substr(0, kLike.size()) != kLike || where.size() < kLike.size() + 2 ||
        where.back() != '\'')
        return false;
    std::string_view pattern = where.substr(kLike.size(), where.size() - kLike.size() - 1);
    // The leading '%' is removed before the trailing one is looked for, so a pattern of a single
    // '%' counts once: it becomes Ends with an empty text, which every value satisfies.
    bool lead = !pattern.empty() && pattern.front() == '%';
    if (lead)
        pattern.remove_prefix(1);
    bool trail = !pattern.empty() && pattern.back() == '%';
    if (trail)
        pattern.remove_suffix(1);
    // A pattern with no '%' at either end is not one of the accepted forms and is refused, not
    // treated as an equality.
    if (!lead && !trail)
        return false;
    form.match = lead && trail ? Match::Contains : lead ? Match::Ends : Match::Starts;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // The outer '%' signs are gone by now, so one found here is a wildcard inside the text,
        // which Matches has no way to honour.
        if (c == '%')
            return false;
        if (c == '\'') {
            if (i + 1 >= pattern.size() || pattern[i + 1] != '\'')
                return false; // a lone quote would end the text
            // Skips the second quote of a doubled pair, so that "a''b" is searched for as "a'b".
            ++i;
        }
        form.text += c;
    }
    return true;
}

// The text forms ignore ASCII case by lowering both sides. Equal and Positive read numbers from
// the original strings.
bool Matches(const SearchForm& form, const std::string& value) {
    const std::string v = Lower(value), t = Lower(form.text);
    switch (form.match) {
    case Match::Equal:
        // The stored value must be digits as well, otherwise a text in the column could be read as
        // some number and match by accident.
        return platform::IsAllDigits(value) &&
               platform::ReadLong(value) == platform::ReadLong(form.text);
    case Match::Positive:
        return platform::ReadLong(value) > 0;
    case Match::Starts:
        return v.rfind(t, 0) == 0;
    case Match::Contains:
        return v.find(t) != std::string::npos;
    case Match::Ends:
        // The size test comes first because v.size() - t.size() is unsigned and would wrap around
        // for a value shorter than the text.
        return v.size() >= t.size() && v.compare(v.size() - t.size(), t.size(), t) == 0;
    }
    return false;
}

} // namespace

// Undoes the escapes that let a password contain the protocol's own separators: "~!" stands for
// "~", and "~~" with two hex digits for that byte. "a~~3Db" becomes "a=b". A "~" that starts
// neither form is copied as it is.
std::string UnescapeText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '!') {
            out += '~';
            ++i;
        } else if (text[i] == '~' && i + 3 < text.size() && text[i + 1] == '~') {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One connection and where it stands. Clients are held by unique_ptr, so a Client& stays valid
// while m_clients grows; they are removed only at the end of a turn in Run or by Stop.
struct BrokerServer::Client {
    // Handle lets a command through according to the stage. SecondPassword and Question are
    // alternatives, and a user who needs neither goes from Handshake straight to Ready.
    enum Stage { Logon, Handshake, SecondPassword, Question, Ready };
    int number = 0;
    olbem::WSock sock;
    // Framed bytes waiting to be sent. Queue appends to it and Flush passes it on together with
    // outPos, so a line may need several turns to leave.
    std::string out;
    std::size_t outPos = 0;
    Stage stage = Logon;
    // Scrambles both directions once it is set. While it is 0, lines travel as they are, which is
    // how the logon exchange works.
    std::uint32_t key = 0;
    std::uint32_t rotatedKey = 0; // the proof after "SK" is scrambled with it
    std::string user;
    std::vector<int> positions; // of the asked second-password characters
    int question = 0;
    // Set while an answer to "NewPW2" is awaited. It lets OnReady take a "PW2" line, which
    // otherwise belongs only to the second check at logon.
    bool newSecondPassword = false;
    // Ends the connection politely: nothing more is read, and Run marks the client dead once out
    // is empty, so a last message still goes out.
    bool closing = false;
    // Ends the connection at once: whatever is left in out is not sent, and Run removes the client
    // at the end of the turn.
    bool dead = false;
    // Start of the time allowed for the logon. It is never renewed, so failed attempts and the
    // second check all count against the same loginTimeoutMs.
    Clock::time_point accepted = Clock::now();
    explicit Client(int fd) : sock(fd) {}
};

BrokerServer::BrokerServer(BrokerSettings settings, BrokerData data)
    : m_settings(std::move(settings)), m_data(std::move(data)) {}

BrokerServer::~BrokerServer() {
    Stop();
}

bool BrokerServer::Start(std::string* error) {
    // The socket is opened before the thread starts, so a port that cannot be had is reported to
    // the caller here, and m_port is known when Start returns.
    m_listen = ListenOnLoopback(m_settings.port, &m_port, error);
    if (m_listen < 0)
        return false;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

void BrokerServer::Stop() {
    // The thread is stopped before m_lock is taken. Run needs that lock in each turn, so waiting
    // for it with the lock held could never end.
    StopServing(m_thread);
    std::lock_guard guard(m_lock);
    m_clients.clear();
    CloseListening(m_listen);
}

void BrokerServer::DropConnections() {
    std::lock_guard guard(m_lock);
    // Queued for the next turn of Run, so the connections are still there when this returns and
    // drops is counted only later. Clients already dead are skipped so that they are not counted
    // twice.
    m_commands.push_back([this] {
        for (auto& c : m_clients)
            if (!c->dead) {
                c->dead = true;
                ++m_stats.drops;
            }
    });
}

void BrokerServer::RefuseOrders(const std::string& text) {
    std::lock_guard guard(m_lock);
    // Acts from the next order line on, without a command, since no connection is touched. An
    // empty text lets orders through again.
    m_data.orderRefusal = text;
}

void BrokerServer::Stall(bool stalled) {
    std::lock_guard guard(m_lock);
    // Only the sending of lines is affected: see Queue, which discards them. Received lines are
    // still handled and still change data and stages.
    m_stalled = stalled;
}

void BrokerServer::LeaveOrdersUnanswered(bool leave) {
    std::lock_guard guard(m_lock);
    // Order commands are then counted in orders and ordersUnanswered but get no reply and change
    // no table; see OnOrder.
    m_leaveUnanswered = leave;
}

void BrokerServer::RotateKeys(std::uint32_t key) {
    std::lock_guard guard(m_lock);
    m_commands.push_back([this, key] {
        ForSessions(nullptr, [&](Client& c) {
            // The line must be queued before the key changes, as Queue scrambles with c.key at
            // that moment and the client can read the new key only under the old one.
            Queue(c, platform::FormatC("SK:%u", key));
            c.key = key;
            // From here on the proof in an "Update" line is expected to be scrambled with this
            // key, inside the scrambling of the line itself.
            c.rotatedKey = key;
        });
    });
}

void BrokerServer::Broadcast(const std::string& line) {
    std::lock_guard guard(m_lock);
    m_commands.push_back(
        [this, line] { ForSessions(nullptr, [&](Client& c) { Queue(c, line); }); });
}

void BrokerServer::AskNewSecondPassword(const std::string& user, std::uint32_t key) {
    std::lock_guard guard(m_lock);
    m_commands.push_back([this, user, key] {
        ForSessions(&user, [&](Client& c) {
            // Announced under the old key, as in RotateKeys. rotatedKey is left alone, so this key
            // does not alter how a proof is read.
            Queue(c, platform::FormatC("NewPW2:%u", key));
            c.key = key;
            c.newSecondPassword = true;
        });
    });
}

void BrokerServer::AskNewQuestions(const std::string& user) {
    std::lock_guard guard(m_lock);
    m_commands.push_back([this, user] {
        // Looked up when the command runs, not when it is queued, so answers saved in the meantime
        // are included. For an unknown user nothing is sent.
        const BrokerUser* u = m_data.User(user);
        if (!u)
            return;
        std::string chosen;
        for (const auto& [id, answer] : u->answers)
            chosen += std::to_string(id) + "|";
        ForSessions(&user, [&](Client& c) {
            // Every question goes out as "Data3Q:<id>|<English>|<Arabic>" first; the closing line
            // then names the ids the user has already answered, such as "2|5|".
            for (const auto& [id, q] : m_data.questions)
                Queue(c, platform::FormatC("Data3Q:%d|", id) + q.first + "|" + q.second);
            Queue(c, "New3Q:" + chosen);
        });
    });
}

// Calls act for the sessions that have reached Ready, or with a user given, for all of that
// user's. Connections still logging on are passed over, so a broadcast does not reach them later
// either.
void BrokerServer::ForSessions(const std::string* user, const std::function<void(Client&)>& act) {
    for (auto& c : m_clients)
        if (c->stage == Client::Ready && !c->dead && (!user || c->user == *user))
            act(*c);
}

BrokerServer::Stats BrokerServer::GetStats() const {
    std::lock_guard guard(m_lock);
    return m_stats;
}

BrokerData BrokerServer::Data() const {
    std::lock_guard guard(m_lock);
    return m_data;
}

std::vector<std::vector<std::string>> BrokerServer::Received() const {
    std::lock_guard guard(m_lock);
    // m_log is one list for all connections; the count lets the lines be handed back grouped by
    // connection.
    return ByConnection(m_log, m_stats.connections);
}

void BrokerServer::Log(const char* dir, int conn, const std::string& line) const {
    if (!m_settings.verbose)
        return;
    // Passwords, answers and proofs never reach the log.
    std::string text = line.substr(0, 200);
    // "LoG:" is in the list but skipped here, because the direction matters for it: the client's
    // logon line is masked below, while the server's reply stays readable.
    for (const char* secret :
         {"LoG:", "Pw:", "PW2:", "PW2Mod:", "QA:", "NewQA:", "ModQA:", "Update:"})
        if (text.rfind(secret, 0) == 0 && std::string_view(secret) != "LoG:")
            text = std::string(secret) + "***";
    if (dir[0] == '<' && text.rfind("LoG:", 0) == 0)
        text = "LoG:***";
    std::fprintf(stderr, "[%d] %s %s\n", conn, dir, Printable(text).c_str());
}

void BrokerServer::Queue(Client& c, const std::string& line) {
    // A stalled line is lost, not held back: nothing is sent later when the stall ends.
    if (m_stalled)
        return;
    // The wire carries Windows-1256 text. The conversion comes before the scrambling, which works
    // on the bytes to be sent.
    std::string wire = platform::ToCp1256(line);
    if (c.key) {
        olbem::StrScrambler scrambler;
        wire = scrambler.EncodeLink(wire, c.key);
    }
    // A line too long for a frame is dropped as a whole and reported on stderr; the connection
    // goes on without it.
    if (!olbem::AppendFrame(c.out, wire)) {
        std::fprintf(stderr, "loopback-broker: line of %zu bytes not sent (too long)\n",
                     wire.size());
        return;
    }
    Log(">", c.number, line);
}

bool BrokerServer::Flush(Client& c) {
    return SendPending(c.sock.Handle(), c.out, c.outPos);
}

void BrokerServer::Handle(Client& c, const std::string& wire) {
    olbem::StrScrambler scrambler;
    // The link thread says goodbye as it stands, whatever the session key.
    std::string plain =
        c.key && wire != olbem::kByeMessage ? scrambler.DecodeLink(wire, c.key) : wire;
    std::string line = platform::FromCp1256(plain);
    Log("<", c.number, line);
    KeepReceived(m_log, m_logBytes, m_settings.logBytes, c.number, line);
    if (plain == olbem::kByeMessage) {
        ++m_stats.byes;
        c.dead = true;
        return;
    }
    // The command is what stands before the first colon, so a payload may contain further ones. A
    // line with no colon is a command with an empty payload.
    std::size_t colon = line.find(':');
    std::string command = colon == std::string::npos ? line : line.substr(0, colon);
    std::string payload = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (c.stage == Client::Logon) {
        if (command != "LoG") {
            c.closing = true; // the logon line comes first
            return;
        }
        std::string text;
        // Decoded from plain, not from line: the scrambled bytes need not be text and would not
        // survive the conversion. Only the decoded result is converted.
        scrambler.DecodeTimed(plain.substr(4), text);
        OnLogon(c, platform::FromCp1256(text));
        return;
    }
    if (command == "Update") {
        // The proof is checked on the bytes: its scrambled form need not be text.
        const std::string bytes = plain.substr(plain.find(':') + 1);
        std::size_t bar = bytes.find('|');
        std::string proof = bar == std::string::npos ? "" : bytes.substr(bar + 1);
        // After a key rotation the proof has a scrambling of its own, which is undone before the
        // comparison below.
        if (c.rotatedKey) {
            std::string decoded;
            scrambler.Decode(proof, decoded, c.rotatedKey);
            proof = decoded;
        }
        if (bytes.substr(0, bar) != std::to_string(olbem::kBrokerUpdateNumber) ||
            proof != platform::ToCp1256(m_settings.handshake)) {
            ++m_stats.handshakesBad;
            c.dead = true; // a client that cannot prove itself gets nothing more
            return;
        }
        ++m_stats.handshakesOk;
        // A later proof, such as one sent after a key change, is only checked and counted. Going
        // on would start the session a second time.
        if (c.stage != Client::Handshake)
            return;
        const BrokerUser* u = m_data.User(c.user);
        Queue(c, "HB:" + std::to_string(std::time(nullptr)));
        // The length test makes sure that position 12 exists, the highest one asked.
        if (u && u->secondMode == 3 && u->secondPassword.size() >= 12) {
            c.stage = Client::SecondPassword;
            // Asked in this order, but the client answers in ascending order, which is why the
            // copy is sorted before it is compared.
            c.positions = {12, 3, 7};
            Queue(c, "GetPW2:12|3|7");
        } else if (u && u->secondMode == 4 && !u->answers.empty()) {
            c.stage = Client::Question;
            // The question with the lowest id among the user's answers is asked, as std::map keeps
            // its keys in order.
            c.question = u->answers.begin()->first;
            auto q = m_data.questions[c.question];
            Queue(c, platform::FormatC("GetQA:%d|", c.question) + q.first + "|" + q.second);
        } else {
            SendSession(c);
        }
        return;
    }
    if (c.stage == Client::Handshake)
        return; // nothing before the proof
    if (c.stage == Client::SecondPassword || c.stage == Client::Question) {
        const BrokerUser* u = m_data.User(c.user);
        bool ok = false;
        if (c.stage == Client::SecondPassword && command == "PW2" && u) {
            // "3|c|7|g|12|l|": every asked position with its character.
            auto parts = SplitBars(payload);
            std::vector<int> asked = c.positions;
            std::sort(asked.begin(), asked.end());
            // Three positions with one character each make six parts; the closing bar adds none.
            // With the second password "abcdefghijkl" the expected reply is "3|c|7|g|12|l|".
            ok = parts.size() == 6;
            for (std::size_t i = 0; ok && i < 3; ++i) {
                int pos = platform::ReadLong(parts[2 * i]);
                // Positions count from 1, hence pos - 1 in the substr. The range is checked before
                // that call, which would throw for a start beyond the end.
                ok = pos == asked[i] && pos >= 1 &&
                     static_cast<std::size_t>(pos) <= u->secondPassword.size() &&
                     parts[2 * i + 1] ==
                         u->secondPassword.substr(static_cast<std::size_t>(pos - 1), 1);
            }
        } else if (c.stage == Client::Question && command == "QA" && u) {
            auto parts = SplitBars(payload);
            auto it = u->answers.find(c.question);
            ok = parts.size() >= 2 && platform::ReadLong(parts[0]) == c.question &&
                 it != u->answers.end() && parts[1] == it->second;
        } else {
            // Any other line during the second check is ignored and does not use up the attempt.
            return;
        }
        if (!ok) {
            ++m_stats.secondBad;
            Queue(c, "LoG:Second check failed");
            // One wrong answer ends the connection. It is set to closing and not dead, so that the
            // message above is still sent.
            c.closing = true;
            return;
        }
        ++m_stats.secondOk;
        SendSession(c);
        return;
    }
    OnReady(c, command, payload);
}

void BrokerServer::OnLogon(Client& c, const std::string& text) {
    // "$" ["/" passcode "/"] user "/" password "=" identity " {" ...
    std::string passcode, rest;
    // The '$' is the mark that the line was decoded as expected; without it the connection ends
    // with no reply.
    if (text.empty() || text[0] != '$') {
        c.closing = true;
        return;
    }
    rest = text.substr(1);
    // A slash directly after '$' announces a passcode. "$/77/u1/x~!y=pc {" gives passcode "77",
    // user "u1" and password "x~y"; without a passcode the line starts "$u1/".
    if (!rest.empty() && rest[0] == '/') {
        std::size_t end = rest.find('/', 1);
        if (end == std::string::npos) {
            c.closing = true;
            return;
        }
        passcode = rest.substr(1, end - 1);
        rest = rest.substr(end + 1);
    }
    std::size_t slash = rest.find('/');
    // Each search starts at the separator found before it and hands on npos if that one was
    // missing, so the single test of ident covers all three.
    std::size_t eq = slash == std::string::npos ? slash : rest.find('=', slash);
    std::size_t ident = eq == std::string::npos ? eq : rest.find(" {", eq);
    if (ident == std::string::npos) {
        c.closing = true;
        return;
    }
    std::string user = rest.substr(0, slash);
    // Unescaped only after the cut, so an '=' in the password, sent in its escaped form, does not
    // end it early.
    std::string password = UnescapeText(rest.substr(slash + 1, eq - slash - 1));
    const BrokerUser* u = m_data.User(user);
    // The denial is tested before the password, so such a user gets this text whatever was typed.
    // The stage stays at Logon and another attempt may follow on the same connection.
    if (u && !u->denial.empty()) {
        ++m_stats.denials;
        Queue(c, "LoG:" + u->denial);
        return;
    }
    // Unknown user, wrong password and wrong passcode get the same reply. A user without a
    // passcode must send none, since the comparison is exact.
    if (!u || u->password != password || u->passcode != passcode) {
        ++m_stats.denials;
        Queue(c, "LoG:Invalid user ID or password");
        return;
    }
    ++m_stats.logons;
    c.user = user;
    c.stage = Client::Handshake;
    Queue(c, platform::FormatC("LoG:OK%u", m_settings.sessionKey));
    // Set after the reply is queued: "LoG:OK" carries the key and has to go out before lines are
    // scrambled with it.
    c.key = m_settings.sessionKey;
    c.rotatedKey = 0;
}

void BrokerServer::SendSession(Client& c) {
    const BrokerUser* u = m_data.User(c.user);
    c.stage = Client::Ready;
    ++m_stats.sessions;
    const std::string customer = u ? u->customer : "";
    Queue(c, "CustomerID:" + customer);
    Queue(c, "VeskPrivs:" + m_data.privileges);
    // The first character of the customer field decides the role: "-5" is officer 5, "+123" and
    // "123" are both customer 123. Exactly one of officerId and customerId is filled, or neither
    // if the field is empty.
    const bool officer = !customer.empty() && customer[0] == '-';
    const std::string officerId = officer ? customer.substr(1) : "";
    const std::string customerId = !customer.empty() && customer[0] == '+' ? customer.substr(1)
                                   : officer                               ? ""
                                                                           : customer;
    for (const BrokerTableData& t : m_data.tables) {
        // Each is -1 for a table without that column. The tests in take run from the strictest
        // owner to the loosest, and the first column present decides alone.
        int byCustomer = t.Field("CustomerID"), byManager = t.Field("ManID"),
            byOfficer = t.Field("Officer_ID");
        auto take = [&](const BrokerRow& r) {
            auto value = [&](int f) {
                auto it = r.fields.find(f);
                return it == r.fields.end() ? std::string() : it->second;
            };
            // Picked by name before any column is looked at, since this table shares the columns
            // of the orders and would otherwise be filtered by customer.
            if (t.name == "VeskManOrders")
                return officer;
            // A table with a manager column goes to officers only, even if it also has a
            // CustomerID: a customer's logon gets none of its rows here.
            if (byManager >= 0)
                return officer && value(byManager) == officerId;
            if (byOfficer >= 0)
                return officer && value(byOfficer) == officerId;
            // The test for an empty customerId keeps rows without a customer from matching a user
            // without one.
            if (byCustomer >= 0)
                return !customerId.empty() && value(byCustomer) == customerId;
            return true; // the look-up tables
        };
        for (const std::string& l : TableLines(t, true, take))
            Queue(c, l);
    }
}

void BrokerServer::OnReady(Client& c, const std::string& command, const std::string& payload) {
    BrokerUser* u = m_data.User(c.user);
    if (!u)
        return;
    // Order commands come first and return true even when they are refused, so none of the
    // branches below sees them.
    if (OnOrder(c, command, payload))
        return;
    auto parts = SplitBars(payload);
    if (command == "Pw") {
        // user | old | new |
        if (parts.size() >= 3 && parts[0] == c.user && UnescapeText(parts[1]) == u->password &&
            !parts[2].empty()) {
            u->password = UnescapeText(parts[2]);
            Queue(c, "Err:ok:Password changed");
        } else {
            Queue(c, "Err:Password not changed");
        }
    } else if (command == "PW2Mod") {
        // Four parts are required although only the first three are read. The minimum of 8 applies
        // to the new password after unescaping.
        if (parts.size() >= 4 && parts[0] == c.user &&
            UnescapeText(parts[1]) == u->secondPassword && UnescapeText(parts[2]).size() >= 8) {
            u->secondPassword = UnescapeText(parts[2]);
            Queue(c, "Err:ok:Second password changed");
        } else {
            Queue(c, "Err:Second password not changed");
        }
    } else if (command == "PW2" && c.newSecondPassword) {
        // Cleared before the answer is judged, so each request takes one answer; after a refusal
        // the user has to be asked again.
        c.newSecondPassword = false;
        // No bar is allowed, because the characters asked for at logon are returned between bars
        // and one of them could not be told from a separator.
        if (payload.size() >= 9 && payload.find('|') == std::string::npos) {
            u->secondPassword = payload;
            // Turns on the second-password check for the next logon, replacing a security question
            // if that was the mode.
            u->secondMode = 3;
            Queue(c, "Err:ok:Second password set");
        } else {
            Queue(c, "Err:Second password refused");
        }
    } else if (command == "Edit3Q") {
        std::string chosen;
        for (const auto& [id, answer] : u->answers)
            chosen += std::to_string(id) + "|";
        for (const auto& [id, q] : m_data.questions)
            Queue(c, platform::FormatC("Data3Q:%d|", id) + q.first + "|" + q.second);
        Queue(c, "Edit3Q:" + chosen);
    } else if (command == "NewQA" || command == "ModQA") {
        const bool mod = command == "ModQA";
        // "ModQA" puts the id of the replaced question in front:
        // replaced|selected|answer|language. "NewQA" has only the last three, so the indexes below
        // shift by one.
        std::size_t need = mod ? 4 : 3;
        int replaced = mod && parts.size() >= need ? platform::ReadLong(parts[0]) : 0;
        int selected = parts.size() >= need ? platform::ReadLong(parts[mod ? 1 : 0]) : 0;
        std::string answer = parts.size() >= need ? parts[mod ? 2 : 1] : "";
        int language = parts.size() >= need ? platform::ReadLong(parts[need - 1]) : 0;
        // The chosen question must exist and must not have an answer yet. For "ModQA" the replaced
        // one must have an answer, so nothing is erased unless a new answer takes its place.
        bool ok = m_data.questions.count(selected) && !u->answers.count(selected) &&
                  answer.size() >= 2 && (language == 1 || language == 2) &&
                  (!mod || u->answers.count(replaced));
        if (ok) {
            if (mod)
                u->answers.erase(replaced);
            u->answers[selected] = answer;
            u->secondMode = 4;
            // The language number picks the text of the confirmation: 1 is Arabic, 2 is English.
            Queue(c, language == 1 ? "Err:ok:تم حفظ السؤال" : "Err:ok:Question saved");
        } else {
            Queue(c, "Err:Question not saved");
        }
    } else if (command == "ImpAcc") {
        const BrokerTableData* accounts = m_data.Table("VeskAccounts");
        const bool officer = !u->customer.empty() && u->customer[0] == '-';
        std::string customer;
        if (accounts && officer)
            for (const BrokerRow& r : accounts->rows) {
                auto a = r.fields.find(accounts->Field("AccountID"));
                auto m = r.fields.find(accounts->Field("ManID"));
                auto id = r.fields.find(accounts->Field("CustomerAccountID"));
                // An officer gets an account only if its ManID is the officer's own number.
                // Otherwise customer stays empty and the reply is the same as for an account that
                // does not exist.
                if (a != r.fields.end() && a->second == payload && m != r.fields.end() &&
                    m->second == u->customer.substr(1) && id != r.fields.end())
                    customer = id->second;
            }
        if (customer.empty()) {
            Queue(c, "Err:Account not found");
            return;
        }
        for (const char* name : {"Stocks", "VeskOrders", "PPower"}) {
            // Only data rows are sent, without definitions, as the client received those in
            // SendSession.
            const BrokerTableData* t = m_data.Table(name);
            if (!t)
                continue;
            int f = t->Field("AccountID");
            for (const std::string& l : TableLines(*t, false, [&](const BrokerRow& r) {
                     auto it = r.fields.find(f);
                     return it != r.fields.end() && it->second == payload;
                 }))
                Queue(c, l);
        }
        // The customer of the account becomes the logon's.
        Queue(c, "CustomerID:" + customer);
    } else if (command == "Search") {
        bool ok = false;
        auto lines = Search(*u, payload, &ok);
        ++m_stats.searches;
        if (!ok) {
            ++m_stats.searchesRefused;
            Queue(c, "Err:Search refused");
            return;
        }
        for (const std::string& l : lines)
            Queue(c, l);
    } else if (command == "TD") {
        // "Table;key|field=value;...": field writes on one row.
        std::size_t semi = payload.find(';'), bar = payload.find('|');
        // The key stands between the first ';' and the first '|', so the bar must come later or
        // the length below would wrap around. A malformed line gets no reply.
        if (semi == std::string::npos || bar == std::string::npos || bar < semi)
            return;
        BrokerTableData* t = m_data.Table(payload.substr(0, semi));
        if (!t)
            return;
        std::string key = payload.substr(semi + 1, bar - semi - 1);
        for (BrokerRow& r : t->rows) {
            if (r.fields[t->keyField] != key)
                continue;
            std::string rest = payload.substr(bar + 1);
            std::size_t start = 0;
            while (start < rest.size()) {
                std::size_t end = rest.find(';', start);
                std::string item = rest.substr(start, end == std::string::npos ? end : end - start);
                std::size_t eq = item.find('=');
                int field = eq == std::string::npos ? 0 : platform::ReadLong(item.substr(0, eq));
                // An item without '=' reads as field 0 and is skipped. Writes to the key field are
                // skipped too, so the row can still be found under its key.
                if (field > 0 && field != t->keyField)
                    r.fields[field] = item.substr(eq + 1);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            // The whole row is sent back and not just the fields written, so the sender sees the
            // state after all of them.
            Queue(c, RowLine(*t, r));
        }
    } else if (command == "TM") {
        // "u<officer>|t<table id>=<flags>|": the officer's watch of a table; kept, answered
        // with nothing.
    } else if (command == "HB") {
        // The client's heartbeat after a silence: a live server answers at once.
        Queue(c, "HB:" + std::to_string(std::time(nullptr)));
    }
}

namespace {

// Like SplitBars but for order lines: "a;;b;" gives "a", "", "b". Positions matter to the callers,
// so empty fields between semicolons are kept.
std::vector<std::string> SplitSemis(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t semi = s.find(';', start);
        parts.push_back(s.substr(start, semi == std::string::npos ? semi : semi - start));
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    return parts;
}

// "Null" and empty read as nothing.
std::string Value(const std::string& field) {
    return field == "Null" ? std::string() : field;
}

// "dd-mm-yyyy" as the tables hold dates, "yyyy-mm-dd".
std::string TableDate(const std::string& field) {
    // Only the length and the two dashes are checked. Anything else, "Null" included, gives an
    // empty date, which the order then stores as its DateLimit.
    if (field.size() != 10 || field[2] != '-' || field[5] != '-')
        return {};
    return field.substr(6, 4) + "-" + field.substr(3, 2) + "-" + field.substr(0, 2);
}

// Local date with the time of day, as stored in OrderDate. tm_year counts from 1900 and tm_mon
// from 0, hence the additions; localtime_r fills the caller's own struct instead of a shared one.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return platform::FormatC("%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                             tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

} // namespace

// Decides whether a user may act on an account, for new orders as well as for changes through
// OrderCall::Find. An account listed in VeskAccounts is judged by its row alone; the rule at the
// end is for accounts that are not listed.
bool BrokerServer::MayTrade(const BrokerUser& u, const std::string& account) const {
    if (!platform::IsAllDigits(account))
        return false;
    const BrokerTableData* accounts = m_data.Table("VeskAccounts");
    const bool officer = !u.customer.empty() && u.customer[0] == '-';
    const std::string customer =
        !u.customer.empty() && u.customer[0] == '+' ? u.customer.substr(1) : u.customer;
    if (!accounts)
        return false;
    for (const BrokerRow& r : accounts->rows) {
        auto field = [&](const char* name) {
            auto it = r.fields.find(accounts->Field(name));
            return it == r.fields.end() ? std::string() : it->second;
        };
        if (field("AccountID") != account)
            continue;
        return officer ? field("ManID") == u.customer.substr(1)
                       : field("CustomerAccountID") == customer;
    }
    // A customer's own accounts carry its number before three digits.
    return !officer && account.size() > 3 && account.substr(0, account.size() - 3) == customer;
}

// One order command's reply and the order tables it writes.
struct BrokerServer::OrderCall {
    BrokerServer& server;
    Client& c;
    const BrokerUser* u; // set wherever the tables are
    std::string number;  // "<n>": the form that waits for this reply
    BrokerTableData* orders;
    BrokerTableData* manOrders;
    bool officer;

    // With a waiting form the reply is "Err:<12>ok", where number already holds the angle
    // brackets. Without one, a plain "ok" is spelled out as "ok:Order placed". An empty refusal
    // counts as success, so callers must pass a text to refuse.
    void Reply(const std::string& ok, const std::string& refusal) {
        if (!refusal.empty()) {
            ++server.m_stats.orderRefusals;
            server.Queue(c, "Err:" + number + refusal);
        } else if (!number.empty()) {
            server.Queue(c, "Err:" + number + ok);
        } else {
            server.Queue(c, "Err:" + (ok == "ok" ? std::string("ok:Order placed") : ok));
        }
    }
    void Refuse(const std::string& refusal) { Reply("", refusal); }

    // Writes the fields into the order in both tables and sends the rows.
    void Update(const std::string& orderId, const std::map<std::string, std::string>& values,
                const BrokerRow* fresh) {
        // Either table may lack the order, and then it is skipped. With fresh given the row is
        // added instead, to the manager orders only when an officer places it.
        for (BrokerTableData* t : {orders, manOrders}) {
            if (!t)
                continue;
            BrokerRow* row = nullptr;
            for (BrokerRow& r : t->rows)
                if (r.fields[t->keyField] == orderId)
                    row = &r;
            if (!row && fresh && (t == orders || officer)) {
                t->rows.push_back(*fresh);
                // Taken after the push_back, which may move the rows and leave earlier pointers
                // into them dangling.
                row = &t->rows.back();
            }
            if (!row)
                continue;
            for (const auto& [name, value] : values)
                if (int f = t->Field(name); f >= 0)
                    row->fields[f] = value;
            server.Queue(c, RowLine(*t, *row));
        }
    }

    // The manager orders share the orders' columns; customers never see them.
    BrokerRow* Find(const std::string& id) const {
        for (BrokerTableData* t : {orders, officer ? manOrders : nullptr}) {
            if (!t)
                continue;
            for (BrokerRow& r : t->rows)
                if (r.fields[t->keyField] == id) {
                    auto acc = r.fields.find(t->Field("AccountID"));
                    // An order on an account the user may not trade gives nullptr, just like a
                    // missing one, so the caller reports both as not found. The pointer holds only
                    // until a row is added to that table.
                    return acc != r.fields.end() && server.MayTrade(*u, acc->second) ? &r : nullptr;
                }
        }
        return nullptr;
    }

    std::string Field(const BrokerRow& r, const char* name) const {
        auto it = r.fields.find(orders->Field(name));
        return it == r.fields.end() ? std::string() : it->second;
    }
};

bool BrokerServer::OnOrder(Client& c, const std::string& command, const std::string& payload) {
    // "Or1" to "Or5", each also with a trailing "P" for a private order. "OrPr1" is not taken for
    // one of these because its third character is no digit.
    const bool isNew = command.size() >= 3 && command.rfind("Or", 0) == 0 && command[2] >= '1' &&
                       command[2] <= '5' && (command.size() == 3 || command.substr(3) == "P");
    const bool isModify = command == "OrM";
    const bool isCancel = command == "OrX";
    const bool isPrivate = command == "OrPr1" || command == "OrPr0";
    const bool isTrade = command == "Trade";
    if (!isNew && !isModify && !isCancel && !isPrivate && !isTrade)
        return false;
    const BrokerUser* u = m_data.User(c.user);
    ++m_stats.orders;
    if (m_leaveUnanswered) {
        ++m_stats.ordersUnanswered;
        return true;
    }
    std::string rest = payload, number;
    // For "<12>rest" the number kept is "<12>" with its brackets, ready for the reply. If the
    // brackets do not hold digits, the text stays part of the order line.
    if ((isNew || isModify) && rest.size() > 2 && rest[0] == '<') {
        std::size_t close = rest.find('>');
        if (close != std::string::npos &&
            platform::IsAllDigits(std::string_view(rest).substr(1, close - 1))) {
            number = rest.substr(0, close + 1);
            rest = rest.substr(close + 1);
        }
    }
    OrderCall call{*this,
                   c,
                   u,
                   number,
                   m_data.Table("VeskOrders"),
                   m_data.Table("VeskManOrders"),
                   u && !u->customer.empty() && u->customer[0] == '-'};
    // Checked before anything else uses them: the methods called below dereference both orders and
    // u.
    if (!call.orders || !u) {
        call.Refuse("Orders are not taken");
        return true;
    }
    const std::vector<std::string> f = SplitSemis(rest);
    if (isNew)
        PlaceOrder(call, command, f);
    else
        ChangeOrder(call, command, rest, f);
    return true;
}

void BrokerServer::PlaceOrder(OrderCall& call, const std::string& command,
                              const std::vector<std::string>& f) {
    if (f.size() < 8)
        return call.Refuse("Order line not complete");
    const BrokerUser& u = *call.u;
    // A customer's logon names its own account by its user id.
    const bool own = f[0] == call.c.user && !u.customer.empty() && u.customer[0] != '-';
    const std::string account =
        own ? (u.customer[0] == '+' ? u.customer.substr(1) : u.customer) + "001" : f[0];
    const std::string side = f[1], symbol = f[2];
    const long long quantity = platform::ReadLong(f[3]);
    if (!MayTrade(u, account))
        return call.Refuse("Account not allowed");
    if ((side != "1" && side != "2") || symbol.empty() || quantity <= 0)
        return call.Refuse("Order not valid");
    if (!m_data.orderRefusal.empty())
        return call.Refuse(m_data.orderRefusal);
    if (quantity > m_data.maxQuantity)
        return call.Refuse("Quantity above the limit");
    // The id is drawn only after all checks have passed, so refused orders use up none.
    const std::string id = std::to_string(m_data.nextOrderId++);
    // The reverse of the account rule: "123001" belongs to customer "123". An account of three
    // digits or fewer stands for itself.
    std::string customer = account.size() > 3 ? account.substr(0, account.size() - 3) : account;
    BrokerRow fresh;
    // The key has to be in the row before it is stored, because later changes find the order by
    // this field.
    fresh.fields[call.orders->keyField] = id;
    // The digit of the command sets the flags below: 2 is SameDay, 3 is T1Flag, 4 and 5 are
    // ShortFlag, and 1 sets none of them.
    const char kind = command[2];
    call.Update(id,
                {{"OrderID", id},
                 {"CustomerID", customer},
                 {"AccountID", account},
                 {"SymbolID", symbol},
                 {"OrderType", side},
                 {"Quantity", Grouped(quantity)},
                 {"PriceLimit", Value(f[5]).empty() ? "0" : f[5]},
                 {"OrderStatus", "1"},
                 {"Completed", ""},
                 {"OrderDate", Today()},
                 {"Private", command.size() == 4 ? "1" : "0"},
                 {"CustodianID", Value(f[6]).empty() ? "0" : f[6]},
                 {"StopLossLimit", f.size() >= 11 && !Value(f[10]).empty() ? f[10] : "0"},
                 {"DateLimit", TableDate(f[7])},
                 {"SameDay", kind == '2' ? "1" : "0"},
                 {"T1Flag", kind == '3' ? "1" : "0"},
                 {"ShortFlag", kind == '4' || kind == '5' ? "1" : "0"}},
                &fresh);
    call.Reply("ok", "");
}

void BrokerServer::ChangeOrder(OrderCall& call, const std::string& command, const std::string& rest,
                               const std::vector<std::string>& f) {
    if (f.empty())
        return call.Refuse("Order line not complete");
    const bool isTrade = command == "Trade";
    // A trade line is separated by commas, so f[0] would hold all of it: from "5551, 100, 12" the
    // order id is cut out as "5551".
    const std::string target = isTrade ? rest.substr(0, rest.find(',')) : f[0];
    BrokerRow* row = call.Find(target);
    if (!row)
        return call.Refuse("Order not found");
    // Status "1" is what PlaceOrder writes. A recorded trade sets "2" and a cancellation "3",
    // after which neither a modification nor a cancellation is accepted.
    const bool open = call.Field(*row, "OrderStatus") == "1";
    if (command == "OrM") {
        if (f.size() < 5) {
            call.Refuse("Order line not complete");
        } else if (!open) {
            call.Refuse("Order can no longer be changed");
        } else if (!m_data.orderRefusal.empty()) {
            call.Refuse(m_data.orderRefusal);
        } else if (platform::ReadLong(f[1]) <= 0) {
            call.Refuse("Order not valid");
        } else {
            call.Update(f[0],
                        {{"Quantity", Grouped(platform::ReadLong(f[1]))},
                         {"PriceLimit", Value(f[2]).empty() ? "0" : f[2]},
                         {"DateLimit", TableDate(f[3])}},
                        nullptr);
            call.Reply("ok:Order changed", "");
        }
    } else if (command == "OrX") {
        // orderRefusal is not consulted here: an open order can be cancelled while new orders and
        // modifications are being refused.
        if (!open) {
            call.Refuse("Order can no longer be cancelled");
        } else {
            call.Update(f[0], {{"OrderStatus", "3"}}, nullptr);
            call.Reply("ok:Order cancelled", "");
        }
    } else if (!isTrade) {
        call.Update(f[0], {{"Private", command == "OrPr1" ? "1" : "0"}}, nullptr);
        call.Reply(command == "OrPr1" ? "ok:Order made private" : "ok:Order made public", "");
    } else {
        // "Trade:<order>, <quantity>, <price>"
        const std::size_t comma = rest.find(',');
        const long long quantity =
            comma == std::string::npos ? 0 : platform::ReadLong(rest.substr(comma + 1));
        if (quantity <= 0) {
            call.Refuse("Trade not valid");
        } else {
            call.Update(target, {{"OrderStatus", "2"}, {"Completed", std::to_string(quantity)}},
                        nullptr);
            call.Reply("ok:Trade recorded", "");
        }
    }
}

std::vector<std::string> BrokerServer::Search(const BrokerUser& user, const std::string& where,
                                              bool* ok) {
    SearchForm form;
    *ok = ParseSearch(where, form);
    std::vector<std::string> lines;
    const BrokerTableData* t = m_data.Table("VeskAccounts");
    if (!*ok || !t)
        return lines;
    int field = t->Field(form.field), manager = t->Field("AccountmanagerID");
    for (const std::string& l : TableLines(*t, false, [&](const BrokerRow& r) {
             auto value = [&](int f) {
                 auto it = r.fields.find(f);
                 return it == r.fields.end() ? std::string() : it->second;
             };
             // Without a manager in the condition all rows are candidates. Should the table have
             // no such column, value gives an empty string, and a condition with a manager finds
             // nothing.
             return (form.manager.empty() || value(manager) == form.manager) &&
                    Matches(form, value(field));
         }))
        lines.push_back(l);
    return lines;
}

void BrokerServer::Run(std::stop_token stop) {
    auto nextBeat = Clock::now() + std::chrono::milliseconds(m_settings.heartbeatMs);
    std::string message;
    while (!stop.stop_requested()) {
        // Called before the guard is taken, as it is given m_lock itself. The lock is free between
        // turns, which is when the public methods get in.
        std::vector<pollfd> fds = PollReady(m_lock, m_listen, m_clients, 10);
        std::lock_guard guard(m_lock);
        if (int fd = AcceptReady(fds[0]); fd >= 0) {
            auto c = std::make_unique<Client>(fd);
            c->number = ++m_stats.connections;
            m_clients.push_back(std::move(c));
        }
        std::vector<std::function<void()>> commands;
        // The list is emptied before its commands run. They run with m_lock held and so must not
        // call the public methods, which would lock it again.
        commands.swap(m_commands);
        for (auto& f : commands)
            f();
        auto now = Clock::now();
        bool beat = m_settings.heartbeatMs > 0 && now >= nextBeat;
        // Counted from now and not from the missed time, so a late turn is followed by one
        // heartbeat and not by several to catch up.
        if (beat)
            nextBeat = now + std::chrono::milliseconds(m_settings.heartbeatMs);
        for (auto& c : m_clients) {
            int r = -1;
            // Takes all complete messages of this client. The flags are tested before each read,
            // so lines behind a goodbye or a failed check are not handled.
            while (!c->closing && !c->dead && (r = c->sock.ReceiveMessage(message)) == 1)
                Handle(*c, message);
            // A result of 0 or -2 ends the connection; any other result leaves it open for the
            // next turn.
            if (!c->closing && !c->dead && (r == 0 || r == -2))
                c->dead = true;
            // Applies to every stage before Ready, so a client that stops at the proof or the
            // second check is dropped as well.
            if (!c->dead && c->stage != Client::Ready &&
                now - c->accepted > std::chrono::milliseconds(m_settings.loginTimeoutMs))
                c->dead = true;
            if (beat && !c->dead && c->stage == Client::Ready)
                Queue(*c, "HB:" + std::to_string(std::time(nullptr)));
            // Flushed after the handling, so replies and heartbeats of this turn leave in the same
            // turn where the socket takes them.
            if (!c->dead && !Flush(*c))
                c->dead = true;
            if (c->closing && c->out.empty())
                c->dead = true;
        }
        // Removed only here, after the loop, since the loop and the commands hold references to
        // the clients.
        std::erase_if(m_clients, [](const auto& c) { return c->dead; });
    }
}

} // namespace loopback
