/*
 * Maps link names to Listsener threads and turns each send into a single string posted on the
 * named one, next to session values that windows store and read back. Send encodes its text first
 * when the name has a nonzero session value, while packets and chunked transfers are framed by
 * MakeLinkPacket and posted as they are. Register has to come before SetScramble for a name,
 * because binding erases the value. The stub methods at the end reach the same object through
 * g_hub, which SetProgLink publishes and the destructor clears.
 */
#include "workstation/feed/requests/ProgLink.h"

#include <algorithm>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/feed/wire/WSock.h"

namespace olbem {

namespace {

// Not owned. Null before SetProgLink is called and again after the published hub is destroyed, so
// every use tests it first.
ProgLink* g_hub = nullptr;

// Low byte first whatever the host order: 2500 (0x09C4) is appended as C4 09.
void PutLittle16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Leading decimal digits of a release text such as "6.1.0-13-amd64".
long LeadingNumber(const char*& p) {
    // Moves the caller's pointer past the digits, so GetDiagnostics can look at what follows.
    // Without a leading digit the result is 0 and the pointer stays put.
    long n = 0;
    while (platform::IsDigit(*p))
        n = n * 10 + (*p++ - '0');
    return n;
}

} // namespace

std::string MakeLinkPacket(std::string_view header, const void* data, std::size_t length) {
    std::string message;
    message.reserve(header.size() + 2 + length);
    message.append(header);
    // The cast keeps the low 16 bits, so callers must bound the length first, as SendPacket does:
    // 65536 would be written as 0.
    PutLittle16(message, static_cast<std::uint16_t>(length));
    // With length 0 the data pointer is not touched and may be null.
    if (length > 0)
        message.append(static_cast<const char*>(data), length);
    return message;
}

std::size_t MaxLinkPacketData(std::size_t headerLength) {
    // Compared before subtracting because the type is unsigned: a header that fills the frame
    // would otherwise wrap round to a huge limit. A 10-byte header leaves kMaxFrameBody - 12.
    return headerLength + 2 >= kMaxFrameBody ? 0 : kMaxFrameBody - headerLength - 2;
}

ProgLink::ProgLink() : m_relayAddress(kDefaultRelayAddress) {}

ProgLink::~ProgLink() {
    // Only the published hub clears the pointer, so destroying another instance does not cut the
    // stubs off from the current one.
    if (g_hub == this)
        g_hub = nullptr;
}

// Posts the message exactly as given; any encoding has to be done by the caller beforehand, as
// Send does.
bool ProgLink::Queue(const std::string& name, std::string message) {
    auto it = m_links.find(name);
    if (it == m_links.end() || !it->second)
        return false;
    it->second->Post(std::move(message));
    return true;
}

// The hub never deletes the thread, so whoever registered it must remove the name before
// destroying it.
Listsener* ProgLink::GetLink(const std::string& name) const {
    auto it = m_links.find(name);
    return it == m_links.end() ? nullptr : it->second;
}

int ProgLink::Send(const std::string& name, std::string_view text) {
    if (!m_links.count(name))
        return 0;
    auto s = m_scramble.find(name);
    // A name without an entry and a stored 0 both end up as 0, which selects the plain text below.
    long value = s == m_scramble.end() ? 0 : s->second;
    std::string line = value != 0
                           ? StrScrambler().EncodeLink(text, static_cast<std::uint32_t>(value))
                           : std::string(text);
    return Queue(name, std::move(line)) ? 1 : 0;
}

int ProgLink::Register(const std::string& name, Listsener* link) {
    if (link)
        m_links[name] = link;
    else
        m_links.erase(name);
    // Done on both paths, so a thread newly bound to the name sends plain text until SetScramble
    // is called again.
    m_scramble.erase(name);
    return 1;
}

// The name is not checked against m_links. A value set before Register is lost, since Register
// erases it.
int ProgLink::SetScramble(const std::string& name, long value) {
    if (value < 0)
        m_scramble.erase(name);
    else
        m_scramble[name] = value;
    return 1;
}

int ProgLink::SendPacket(const std::string& name, std::string_view header, const void* data,
                         long length) {
    if (!m_links.count(name) || length < 0 || (length > 0 && !data))
        return 0;
    // An oversize packet could not be framed and would only end the link.
    if (static_cast<std::size_t>(length) > MaxLinkPacketData(header.size()))
        return 0;
    // The result can be ignored: the name was found above and Register never stores a null link. A
    // zero-length packet is queued too, as the header and two zero bytes, and then the answer is
    // also 0.
    Queue(name, MakeLinkPacket(header, data, static_cast<std::size_t>(length)));
    return static_cast<int>(length);
}

int ProgLink::SendChunked(const std::string& name, std::string_view header, const void* data,
                          long length) {
    if (!header.empty() && length >= 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Rounds up: 6000 bytes give 8499 / 2500 = 3 chunks, 5000 give 2, and 0 gives none, so
        // only the leading packet is sent.
        std::uint32_t count = static_cast<std::uint32_t>((length + kChunkSize - 1) / kChunkSize);
        unsigned char head[8];
        platform::PutLittle32(head, static_cast<std::uint32_t>(length));
        platform::PutLittle32(head + 4, count);
        // The leading packet carries the total length and the chunk count, both little-endian, and
        // must go out before the chunks that it announces.
        SendPacket(name, header, head, 8);
        for (std::uint32_t k = 0; k < count; ++k) {
            long offset = static_cast<long>(k) * kChunkSize;
            // The last chunk takes what remains: of 6000 bytes, k = 2 starts at 5000 and sends
            // 1000.
            long size = std::min(kChunkSize, length - offset);
            SendPacket(name, header, bytes + offset, size);
        }
        return 0;
    }
    // Reached with an empty header or a negative length. The length is not used here, so the data
    // must end in a NUL; null data sends the header alone. Unlike Send, this path ignores the
    // session value.
    std::string message(header);
    if (data) {
        const char* text = static_cast<const char*>(data);
        message.append(text, std::strlen(text));
    }
    Queue(name, std::move(message));
    return 0;
}

int ProgLink::SetUser(const std::string& userName, long userId) {
    m_userName = userName;
    m_userId = userId;
    return 1;
}

int ProgLink::GetUser(std::string& userName, long& userId) {
    userName = m_userName;
    userId = m_userId;
    return 1;
}

int ProgLink::SetOption(long option) {
    m_option = option;
    return 1;
}

int ProgLink::GetOption(long& option) {
    option = m_option;
    // The option is written either way; the answer only tells whether it is nonzero.
    return m_option != 0 ? 1 : 0;
}

int ProgLink::GetClubPrivileges(long clubId) {
    // Compared row by row: neither the club id nor the user name ever becomes query text.
    kelmora::WRset* set = kelmora::WRset::GetEntity("Club_User2");
    if (!set)
        return 0;
    int clubCol = set->GetColumnSeq("Club_ID");
    int userCol = set->GetColumnSeq("User_ID_Str");
    int privCol = set->GetColumnSeq("default_privs");
    if (clubCol < 0 || userCol < 0 || privCol < 0)
        return 0;
    int found = 0;
    std::string privs, value;
    kelmora::Position pos = set->GetStartPosition();
    // Nothing else in the loop changes pos, so GetNextRecord is what moves it on, and each
    // continue goes to the following row.
    while (pos) {
        kelmora::WRecord* r = set->GetNextRecord(pos);
        if (!r || !set->GetData(r, clubCol, value))
            continue;
        std::size_t used = 0;
        std::string_view club = platform::TrimBlanks(value);
        long id = platform::ReadLong(club, &used);
        // The whole trimmed cell must be a number: "42x" uses 2 of 3 characters and is skipped. An
        // empty cell has used and size both 0, hence the separate test for 0.
        if (used == 0 || used != club.size() || id != clubId)
            continue;
        // Exact comparison, with neither trimming nor case folding, against the name stored by
        // SetUser.
        if (!set->GetData(r, userCol, value) || value != m_userName)
            continue;
        // A second matching row makes the answer ambiguous, so no privileges are given rather than
        // those of either row.
        if (++found > 1)
            return 0;
        set->GetData(r, privCol, privs);
    }
    return found == 1 ? static_cast<int>(platform::ReadLong(privs)) : 0;
}

int ProgLink::SetPing(long ms) {
    m_pingLast = ms;
    if (ms > m_pingHigh)
        m_pingHigh = ms;
    // 0 stands for no lowest yet, so the first sample is taken as it is. Samples 40, 25, 60 leave
    // last 60, highest 60, lowest 25.
    if (m_pingLow == 0 || ms < m_pingLow)
        m_pingLow = ms;
    return 1;
}

int ProgLink::GetPing(long& last, long& highest, long& lowest) {
    last = m_pingLast;
    highest = m_pingHigh;
    lowest = m_pingLow;
    return 1;
}

int ProgLink::SetMessageCounts(long handled, long waiting) {
    m_handled = handled;
    m_waiting = waiting;
    return 1;
}

int ProgLink::GetMessageCounts(long& handled, long& waiting) {
    handled = m_handled;
    waiting = m_waiting;
    return 1;
}

int ProgLink::SetDisconnections(long count) {
    m_disconnections = count;
    return 1;
}

int ProgLink::GetDisconnections(long& count) {
    count = m_disconnections;
    return 1;
}

// Appends "label|value" lines without clearing the vector first.
int ProgLink::GetDiagnostics(std::vector<std::string>& lines) {
    lines.push_back(
        platform::FormatC("User ID|%s (%d)", m_userName.c_str(), static_cast<int>(m_userId)));
    lines.push_back("Repeater|" + m_repeaterName);
    long major = 0, minor = 0;
    std::string version;
    utsname u{};
    // If uname fails, the System line still appears, with 0, 0 and an empty version.
    if (::uname(&u) == 0) {
        const char* p = u.release;
        major = LeadingNumber(p);
        // For "6.1.0-13-amd64" p now stands on the first dot; stepping over it reads the minor
        // number 1.
        if (*p == '.')
            minor = LeadingNumber(++p);
        version = std::string(u.sysname) + " " + u.version;
    }
    lines.push_back(platform::FormatC("System|%ld, %ld, %s", major, minor, version.c_str()));
    long page = ::sysconf(_SC_PAGESIZE);
    long pages = ::sysconf(_SC_PHYS_PAGES);
    // Each factor is divided by 1024 before multiplying, which keeps the product small: 4096-byte
    // pages times 4194304 pages give 4 * 4096 = 16384. sysconf answers -1 on failure, which gives
    // 0 here.
    long mbytes = page > 0 && pages > 0 ? (page / 1024) * (pages / 1024) : 0;
    lines.push_back(platform::FormatC("Memory|%ld MBytes", mbytes));
    lines.push_back(platform::FormatC("Ping|%d, (%d-%d)", static_cast<int>(m_pingLast),
                                      static_cast<int>(m_pingLow), static_cast<int>(m_pingHigh)));
    lines.push_back(platform::FormatC("Messages|Count=%ld, Buffered=%ld", m_handled, m_waiting));
    lines.push_back(platform::FormatC("Disconnections|%d", static_cast<int>(m_disconnections)));
    return 1;
}

int ProgLink::SetRelayAddress(const std::string& address) {
    m_relayAddress = address;
    return 1;
}

int ProgLink::GetRelayAddress(std::string& address) {
    address = m_relayAddress;
    return 1;
}

void ProgLink::SetInterfaceLanguage(platform::Language language) {
    m_language = language;
}

platform::Language ProgLink::InterfaceLanguage() {
    return m_language;
}

void ProgLink::SetChatOpen(int flag) {
    m_chatOpen = flag;
}

int ProgLink::IsChatOpen() {
    return m_chatOpen;
}

int ProgLink::SetTradesEnabled(int flag) {
    m_trades = flag;
    return 1;
}

int ProgLink::IsTradesEnabled() {
    return m_trades;
}

void SetProgLink(ProgLink* hub) {
    g_hub = hub;
}

ProgLink* GetProgLink() {
    return g_hub;
}

platform::Language HubLanguage() {
    // A published hub starts out as English, so the answer changes from Arabic as soon as one is
    // set, even before SetInterfaceLanguage.
    return g_hub ? g_hub->InterfaceLanguage() : platform::Language::Arabic;
}

// The stub ------------------------------------------------------------------------------------

int ProgLinkStub::Send(const std::string& name, std::string_view text) {
    // g_hub is read on every call, so a stub may be created before the hub is published and kept
    // after it is gone.
    return g_hub ? g_hub->Send(name, text) : 0;
}
int ProgLinkStub::Register(const std::string& name, Listsener* link) {
    // Without a hub the binding is not remembered; it must be made again once one is published.
    return g_hub ? g_hub->Register(name, link) : 0;
}
int ProgLinkStub::SendChunked(const std::string& name, std::string_view header, const void* data,
                              long length) {
    // Tells nothing about delivery, as the hub's own SendChunked answers 0 as well.
    return g_hub ? g_hub->SendChunked(name, header, data, length) : 0;
}
int ProgLinkStub::SetScramble(const std::string& name, long value) {
    return g_hub ? g_hub->SetScramble(name, value) : 0;
}
int ProgLinkStub::SetUser(const std::string& userName, long userId) {
    return g_hub ? g_hub->SetUser(userName, userId) : 0;
}
int ProgLinkStub::GetUser(std::string& userName, long& userId) {
    // Without a hub the references keep the caller's values; the same holds for the other getters
    // with output parameters below.
    return g_hub ? g_hub->GetUser(userName, userId) : 0;
}
int ProgLinkStub::SetOption(long option) {
    return g_hub ? g_hub->SetOption(option) : 0;
}
int ProgLinkStub::GetOption(long& option) {
    // 0 has two meanings: no hub, with the option untouched, or a stored option of 0, which is
    // written.
    return g_hub ? g_hub->GetOption(option) : 0;
}
int ProgLinkStub::GetClubPrivileges(long clubId) {
    return g_hub ? g_hub->GetClubPrivileges(clubId) : 0;
}
int ProgLinkStub::SetPing(long ms) {
    return g_hub ? g_hub->SetPing(ms) : 0;
}
int ProgLinkStub::GetPing(long& last, long& highest, long& lowest) {
    return g_hub ? g_hub->GetPing(last, highest, lowest) : 0;
}
int ProgLinkStub::SetMessageCounts(long handled, long waiting) {
    return g_hub ? g_hub->SetMessageCounts(handled, waiting) : 0;
}
int ProgLinkStub::GetMessageCounts(long& handled, long& waiting) {
    return g_hub ? g_hub->GetMessageCounts(handled, waiting) : 0;
}
int ProgLinkStub::SetDisconnections(long count) {
    return g_hub ? g_hub->SetDisconnections(count) : 0;
}
int ProgLinkStub::GetDisconnections(long& count) {
    return g_hub ? g_hub->GetDisconnections(count) : 0;
}
int ProgLinkStub::GetDiagnostics(std::vector<std::string>& lines) {
    return g_hub ? g_hub->GetDiagnostics(lines) : 0;
}
int ProgLinkStub::SetRelayAddress(const std::string& address) {
    return g_hub ? g_hub->SetRelayAddress(address) : 0;
}
int ProgLinkStub::GetRelayAddress(std::string& address) {
    return g_hub ? g_hub->GetRelayAddress(address) : 0;
}
int ProgLinkStub::SetChatOpen(int flag) {
    // The hub's setter returns nothing, so the stub supplies the 1 that tells the flag was stored.
    if (!g_hub)
        return 0;
    g_hub->SetChatOpen(flag);
    return 1;
}
int ProgLinkStub::IsChatOpen() {
    return g_hub ? g_hub->IsChatOpen() : 0;
}
int ProgLinkStub::SetTradesEnabled(int flag) {
    return g_hub ? g_hub->SetTradesEnabled(flag) : 0;
}
int ProgLinkStub::IsTradesEnabled() {
    return g_hub ? g_hub->IsTradesEnabled() : 0;
}

} // namespace olbem
