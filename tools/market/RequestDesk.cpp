/*
 * Answers the file, object, upload and user-message requests of a market client, out of maps held
 * in memory. Handle takes the lock, picks a helper by the message's command word, and the helper
 * appends its answers to `out`, where an empty addressee means the asker. An upload runs as a
 * ticketed conversation: GrantUpload issues a ticket, "Sink:" messages carrying it fill the
 * record, and TakeCompleted hands over the finished ones. Relay then offers an upload to other
 * users, who fetch it with tickets of their own. One counter numbers the tickets of all three
 * kinds, and upload records are referred to by index.
 */
#include "tools/market/RequestDesk.h"

#include <algorithm>
#include <ctime>

#include "platform/core/Number.h"

namespace loopback {

namespace {

// Low byte first, whatever the machine's own byte order: 1234 (0x04D2) becomes D2 04 00 00.
std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// Walks from the highest byte down, so the first byte ends up lowest. The caller must make sure
// that four bytes exist at `at`; the unsigned char cast keeps bytes from 0x80 up from
// sign-extending into the rest.
std::uint32_t ReadLe32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Reads "<digits>|" at `from`: the id and the position after the bar, or false.
bool ReadId(const std::string& m, std::size_t from, long& id, std::size_t& after) {
    // The outputs are written only on success. For "File:42|a.txt" with `from` 5, the bar is at 7,
    // id becomes 42 and `after` 8, where the path begins. An empty id, a sign or a space is
    // refused.
    std::size_t bar = m.find('|', from);
    if (bar == std::string::npos || bar == from)
        return false;
    for (std::size_t i = from; i < bar; ++i)
        if (m[i] < '0' || m[i] > '9')
            return false;
    id = platform::ReadLong(m.substr(from, bar - from));
    after = bar + 1;
    return true;
}

std::string ExchangeTime() {
    // The offset is added to the clock before the UTC conversion, so it stays the same all year:
    // 22:30:00 UTC gives "00:30:00".
    std::time_t now = std::time(nullptr) + 2 * 3600; // GMT+2
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &tm);
    return text;
}

// Numbered fields "n=value|..."; the later field of a number wins.
std::map<int, std::string> Fields(const std::string& text) {
    std::map<int, std::string> f;
    std::size_t start = 0, bar;
    while ((bar = text.find('|', start)) != std::string::npos) {
        std::string field = text.substr(start, bar - start);
        start = bar + 1;
        // The first '=' splits the field, so a value may hold more of them: "4=a=b|" gives 4 ->
        // "a=b". A field with no number before the '=' is skipped, and text after the last bar is
        // never read.
        std::size_t eq = field.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        f[static_cast<int>(platform::ReadLong(field.substr(0, eq)))] = field.substr(eq + 1);
    }
    return f;
}

// Incoming messages are cut at this length to separate the ticket from the rest, so it must match
// the letter and "%06d" used wherever tickets are made.
constexpr std::size_t kTicketLength = 7; // "T000001"

} // namespace

RequestDesk::RequestDesk() {
    // A built-in package and an object, so that the demo has something to fetch.
    std::string package(1234, '\0');
    for (std::size_t i = 0; i < package.size(); ++i)
        package[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    m_files["Versions\\Zorvan101.msi"] = package;
    m_objects["logo.png"] = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'L');
    m_admins.insert("operator");
}

// Adding a path that is already there replaces its bytes. ServeFile looks the path up by exact
// match.
void RequestDesk::AddFile(const std::string& path, std::string bytes) {
    std::lock_guard guard(m_lock);
    m_files[path] = std::move(bytes);
}

void RequestDesk::AddObject(const std::string& name, std::string bytes) {
    std::lock_guard guard(m_lock);
    m_objects[name] = std::move(bytes);
}

void RequestDesk::AddAdmin(const std::string& user) {
    std::lock_guard guard(m_lock);
    m_admins.insert(user);
}

// The limit is inclusive and is compared in GrantUpload, so it takes effect with the next upload
// request.
void RequestDesk::SetMaxUpload(long bytes) {
    std::lock_guard guard(m_lock);
    m_maxUpload = bytes;
}

// Returns a copy made under the lock, so the caller can go through it while uploads continue.
std::vector<RequestDesk::Upload> RequestDesk::Uploads() const {
    std::lock_guard guard(m_lock);
    return m_uploads;
}

std::vector<long> RequestDesk::Unlinked() const {
    std::lock_guard guard(m_lock);
    return m_unlinked;
}

std::vector<std::string> RequestDesk::Delivered() const {
    std::lock_guard guard(m_lock);
    return m_delivered;
}

// The length prefix is two bytes, low byte first, which covers payloads up to 65535 bytes; 1234
// bytes get the prefix D2 04. TakeSinkMessage reads the same layout.
std::string RequestDesk::Packet(const std::string& bytes) {
    std::string p;
    p.push_back(static_cast<char>(bytes.size() & 0xFF));
    p.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
    return p + bytes;
}

// True means that the message was taken, even when nothing was added to `out`; false leaves it to
// the caller. The helpers called from here take no lock themselves and rely on this one.
bool RequestDesk::Handle(const std::string& user, const std::string& message,
                         std::vector<Out>& out) {
    std::lock_guard guard(m_lock);
    if (message.rfind("Sink:", 0) == 0) {
        TakeSinkMessage(user, message.substr(5), out);
        return true;
    }
    std::size_t colon = message.find(':');
    std::size_t ask = message.find('?');
    // Whichever of ':' and '?' comes first decides the form. "Msg:bob|4=ok?|" is a command despite
    // its question mark, and "DataImg?5|a:b" is a request despite its colon.
    if (colon != std::string::npos && (ask == std::string::npos || colon < ask)) {
        std::string command = message.substr(0, colon);
        if (command == "Panic" || command == "Alert" || command == "Msg") {
            Deliver(user, command, message.substr(colon + 1), out);
            return true;
        }
        long id = 0;
        std::size_t after = 0;
        if (command == "File" && ReadId(message, colon + 1, id, after)) {
            ServeFile(id, message.substr(after), out);
            return true;
        }
        // The main frame's form of "DataImg?".
        if (command == "DataImg" && ReadId(message, colon + 1, id, after)) {
            ServeObject(id, message.substr(after), out);
            return true;
        }
        return false;
    }
    if (ask == std::string::npos)
        return false;
    std::string key = message.substr(0, ask + 1);
    long id = 0;
    std::size_t after = 0;
    if (!ReadId(message, ask + 1, id, after))
        return false;
    std::string query = message.substr(after);
    if (key == "Unlink?") {
        m_unlinked.push_back(id); // tolerated: the server simply forgets the id
        return true;
    }
    if (key == "DataImg?") {
        ServeObject(id, query, out);
        return true;
    }
    if (key == "ObjectSend?" || key == "ObjectSend2?" || key == "CommObjectSend?") {
        GrantUpload(user, key, id, query, out);
        return true;
    }
    return false;
}

void RequestDesk::ServeFile(long id, const std::string& path, std::vector<Out>& out) {
    const std::string prefix = platform::FormatC("File:%ld|", id);
    auto it = m_files.find(path);
    if (it == m_files.end()) {
        out.push_back({"", prefix + Packet("")}); // an empty packet ends an empty file
        return;
    }
    const std::string& bytes = it->second;
    // Header: "QPKG", 8 zero bytes, the size at offset 12, the path from offset 16.
    std::string header(kFileHeader, '\0');
    header.replace(0, 4, "QPKG");
    header.replace(12, 4, Le32(static_cast<std::uint32_t>(bytes.size())));
    header.replace(16, std::min(path.size(), kFileHeader - 16), path.substr(0, kFileHeader - 16));
    out.push_back({"", prefix + Packet(header)});
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        std::size_t n = std::min(kFileChunk, bytes.size() - offset);
        out.push_back({"", prefix + Packet(bytes.substr(offset, n))});
        offset += n;
    }
    // The receiver knows the end by a packet shorter than kFileChunk. A file of exactly two chunks
    // therefore needs an empty third packet, and so does an empty file, which skips the loop
    // above.
    if (bytes.size() % kFileChunk == 0)
        out.push_back({"", prefix + Packet("")}); // the last chunk was full: end it
}

void RequestDesk::ServeObject(long id, const std::string& name, std::vector<Out>& out) {
    auto it = m_objects.find(name);
    if (it == m_objects.end())
        return; // unknown objects get no answer
    SendObject(platform::FormatC("DataImg:%ld|", id), it->second, out);
}

// Sends a first packet of eight bytes, the total size and the chunk count, and then the chunks.
// Both object requests and relays use it, with the prefix telling them apart.
void RequestDesk::SendObject(const std::string& prefix, const std::string& bytes,
                             std::vector<Out>& out) {
    // Rounds up: one byte more than a full chunk counts as 2 chunks. An empty object counts 0, and
    // its size packet is all that is sent.
    auto count = static_cast<std::uint32_t>((bytes.size() + kObjectChunk - 1) / kObjectChunk);
    out.push_back(
        {"", prefix + Packet(Le32(static_cast<std::uint32_t>(bytes.size())) + Le32(count))});
    for (std::size_t offset = 0; offset < bytes.size(); offset += kObjectChunk)
        out.push_back({"", prefix + Packet(bytes.substr(offset, kObjectChunk))});
}

void RequestDesk::GrantUpload(const std::string& user, const std::string& key, long id,
                              const std::string& query, std::vector<Out>& out) {
    const std::string reply = platform::FormatC("Sink:%ld|", id);
    // The last bar separates the length, so the name itself may contain bars: "a|b|500" is the
    // object "a|b" of 500 bytes.
    std::size_t bar = query.rfind('|');
    std::string name = bar == std::string::npos ? query : query.substr(0, bar);
    std::size_t used = 0;
    long length = bar == std::string::npos ? -1 : platform::ReadLong(query.substr(bar + 1), &used);
    if (name.empty()) {
        out.push_back({"", reply + "no:Missing object name"});
        return;
    }
    // A missing bar or a length that is not a number leaves `used` at 0 and is refused here too.
    // Zero and exactly m_maxUpload are accepted.
    if (used == 0 || length < 0 || length > m_maxUpload) {
        out.push_back({"", reply + "no:Object too large"});
        return;
    }
    Upload u;
    u.user = user;
    u.key = key;
    u.object = name;
    u.length = length;
    // The index the record will have once it is pushed below. The ticket maps and m_requestIds
    // keep this number, so records must not be removed or reordered.
    std::size_t index = m_uploads.size();
    m_requestIds[index] = id;
    // This kind first collects text lines under an "L" ticket and gets its "T" ticket for the data
    // only on "Confirm:". The other kinds get the "T" ticket at once.
    if (key == "ObjectSend2?") {
        std::string lines = platform::FormatC("L%06d", m_nextTicket++);
        m_lineTickets[lines] = index;
        m_uploads.push_back(std::move(u));
        out.push_back({"", reply + "ok:" + lines});
        return;
    }
    u.ticket = platform::FormatC("T%06d", m_nextTicket++);
    m_tickets[u.ticket] = index;
    // The answer is built before the record is moved into m_uploads, since the move may leave
    // u.ticket empty.
    out.push_back({"", reply + "ok:" + u.ticket});
    m_uploads.push_back(std::move(u));
}

// Gathers the ids from the "UserID:" lines, in order and without repeats. "UserID:12,x,12,0,7"
// gives 12 and 7: a part must be wholly a number and above zero.
std::vector<long> RequestDesk::RecipientIds(const std::vector<std::string>& lines) {
    std::vector<long> ids;
    for (const std::string& line : lines) {
        if (line.rfind("UserID:", 0) != 0)
            continue;
        std::size_t start = 7;
        // Start may equal the line's length, as after a trailing comma; the part is then empty and
        // is skipped. At the last part `comma` is the line's length, so the next start lies past
        // it and ends the loop.
        while (start <= line.size()) {
            std::size_t comma = std::min(line.find(',', start), line.size());
            std::string part = line.substr(start, comma - start);
            std::size_t used = 0;
            long id = platform::ReadLong(part, &used);
            if (!part.empty() && used == part.size() && id > 0 &&
                std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
            start = comma + 1;
        }
    }
    return ids;
}

// Takes the lock itself, so it is called outside Handle. Each login gets its own ticket and copy
// of the data, and the offer is addressed to that login.
void RequestDesk::Relay(const Upload& upload, const std::vector<std::string>& logins,
                        std::vector<Out>& out) {
    std::lock_guard guard(m_lock);
    for (const std::string& login : logins) {
        std::string ticket = platform::FormatC("R%06d", m_nextTicket++);
        // The -1 marks a relay whose addressee has not yet sent a request id; TakeRelayMessage
        // tests for it to tell the two steps apart.
        m_relays[ticket] = {login, upload.data, -1};
        out.push_back({login, "ObjectSend2:" + ticket + "|" + upload.object + "|" +
                                  std::to_string(upload.data.size())});
    }
}

std::size_t RequestDesk::PendingRelays() const {
    std::lock_guard guard(m_lock);
    return m_relays.size();
}

// False only when the ticket is no relay, which lets TakeSinkMessage try it as an upload. The
// addressee sends "R000007|ok:42|" and gets "Sink:42|Confirm:", then sends "R000007|ok:" and gets
// the object. A message that doesn't fit the current step is dropped without an answer.
bool RequestDesk::TakeRelayMessage(const std::string& user, const std::string& body,
                                   std::vector<Out>& out) {
    auto r = m_relays.find(body.substr(0, kTicketLength));
    if (r == m_relays.end())
        return false;
    // Only the addressee may fetch what was sent to it.
    if (r->second.to != user)
        return true;
    const std::string rest = body.substr(kTicketLength);
    if (r->second.requestId < 0) {
        // "|ok:<id>|": the addressee's request
        long id = 0;
        std::size_t after = 0;
        if (rest.rfind("|ok:", 0) != 0 || !ReadId(rest, 4, id, after) || after != rest.size())
            return true;
        r->second.requestId = id;
        out.push_back({"", platform::FormatC("Sink:%ld|Confirm:", id)});
        return true;
    }
    if (rest != "|ok:")
        return true;
    SendObject(platform::FormatC("Sink:%ld|", r->second.requestId), r->second.data, out);
    // Erased only after sending, because SendObject reads the data through `r`. The ticket works
    // once, and PendingRelays counts the relays still unfetched.
    m_relays.erase(r);
    return true;
}

void RequestDesk::TakeSinkMessage(const std::string& user, const std::string& body,
                                  std::vector<Out>& out) {
    if (body.size() < kTicketLength)
        return;
    if (TakeRelayMessage(user, body, out))
        return;
    std::string ticket = body.substr(0, kTicketLength);
    std::string rest = body.substr(kTicketLength);
    // Line stage: each message is stored as a line until "Confirm:" arrives, and later ones are
    // ignored. The confirmation opens the data stage on the same record under a new "T" ticket,
    // answered with the id of the original request.
    if (auto l = m_lineTickets.find(ticket); l != m_lineTickets.end()) {
        Upload& u = m_uploads[l->second];
        if (u.confirmed)
            return;
        if (rest != "Confirm:") {
            u.lines.push_back(rest);
            return;
        }
        u.confirmed = true;
        u.ticket = platform::FormatC("T%06d", m_nextTicket++);
        m_tickets[u.ticket] = l->second;
        out.push_back({"", platform::FormatC("Sink:%ld|ok:", m_requestIds[l->second]) + u.ticket});
        return;
    }
    auto t = m_tickets.find(ticket);
    if (t == m_tickets.end() || rest.size() < 2)
        return;
    Upload& u = m_uploads[t->second];
    // Undoes Packet: two length bytes, low first, then the data. Bytes beyond the stated length
    // are cut off, and substr returns what is there if fewer arrived.
    std::size_t n = static_cast<unsigned char>(rest[0]) |
                    static_cast<std::size_t>(static_cast<unsigned char>(rest[1])) << 8;
    std::string data = rest.substr(2, n);
    // The first packet carries the total size and the chunk count, as in SendObject, and one under
    // eight bytes is ignored. A total of zero completes the upload here, since no data will
    // follow.
    if (!u.headerSeen) {
        if (data.size() < 8)
            return;
        u.total = ReadLe32(data, 0);
        u.count = ReadLe32(data, 4);
        u.headerSeen = true;
        u.complete = u.total == 0;
        if (u.complete)
            m_completed.push_back(t->second);
        return;
    }
    // Stops data after the end from being added, and keeps the index from entering m_completed
    // twice.
    if (u.complete)
        return;
    u.chunks.push_back(data.size());
    u.data += data;
    // Completion goes by bytes, not by the chunk count: with a total of 10, packets of 6 and 4
    // finish it on the second.
    u.complete = u.data.size() >= u.total;
    if (u.complete)
        m_completed.push_back(t->second);
}

// Hands over each finished upload once, as a copy. The records stay in m_uploads, which keeps the
// stored indices valid.
std::vector<RequestDesk::Upload> RequestDesk::TakeCompleted() {
    std::lock_guard guard(m_lock);
    std::vector<Upload> done;
    for (std::size_t i : m_completed)
        done.push_back(m_uploads[i]);
    m_completed.clear();
    return done;
}

void RequestDesk::Deliver(const std::string& user, const std::string& command,
                          const std::string& payload, std::vector<Out>& out) {
    // "<to>|3=<title>|4=<text>|"
    std::size_t bar = payload.find('|');
    // An empty addressee is dropped, because in `out` it would mean the sender.
    if (bar == std::string::npos || bar == 0)
        return;
    std::string to = payload.substr(0, bar);
    // "Msg" is open to every user; the other two need a name in m_admins. A refused message goes
    // no further than this notice and is not recorded in m_delivered.
    if ((command == "Panic" || command == "Alert") && !m_admins.count(user)) {
        out.push_back({"", "DispMes:*Only operators may send " + command + " messages|Messages"});
        return;
    }
    // Only fields 3 and 4 are used, and a missing one comes out empty. "Msg:bob|3=Hi|4=Lunch|"
    // from ann reaches bob as "Msg:0=2|1=ann|2=<time>|3=Hi|4=Lunch|".
    std::map<int, std::string> f = Fields(payload.substr(bar + 1));
    int level = command == "Panic" ? 0 : command == "Alert" ? 1 : 2;
    // The sender and the level are the server's own; the message cannot name them.
    std::string line = platform::FormatC("Msg:0=%d|1=", level) + user + "|2=" + ExchangeTime() +
                       "|3=" + f[3] + "|4=" + f[4] + "|";
    m_delivered.push_back(line);
    out.push_back({to, line});
}

} // namespace loopback
