#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Language.h"

// The link hub: the one place through which windows, documents and requests reach the
// server links by name ("Main", "Vesk"), plus a few session facts many windows show.
// UI thread only; the only hand-over to a link thread is Listsener::Post.
namespace olbem {

class Listsener;

// One message on a link: the header bytes, the data length (16-bit little-endian), the data.
// The whole message travels as one frame, so header + 2 + data is at most kMaxFrameBody.
std::string MakeLinkPacket(std::string_view header, const void* data, std::size_t length);
// The largest data length that fits one frame after `headerLength` header bytes.
std::size_t MaxLinkPacketData(std::size_t headerLength);

class ProgLink {
public:
    ProgLink();
    virtual ~ProgLink();
    ProgLink(const ProgLink&) = delete;
    ProgLink& operator=(const ProgLink&) = delete;

    // Queues the text on the link, in the link form when it has a session value. 0 when no
    // link bears the name.
    virtual int Send(const std::string& name, std::string_view text);
    // Binds the name to the thread (null removes it); always forgets the name's session value.
    virtual int Register(const std::string& name, Listsener* link);
    // A negative value removes the session value; 0 is stored and sends unscrambled.
    virtual int SetScramble(const std::string& name, long value);
    // A chunked transfer of 2500-byte packets (header not empty, length >= 0), otherwise the
    // header and the data as text up to its first NUL. Always 0.
    virtual int SendChunked(const std::string& name, std::string_view header, const void* data,
                            long length);
    // One packet; the length, or 0 when no link bears the name or the packet would not fit
    // one frame (then nothing is queued).
    virtual int SendPacket(const std::string& name, std::string_view header, const void* data,
                           long length);
    virtual int SetUser(const std::string& userName, long userId);
    virtual int GetUser(std::string& userName, long& userId);
    virtual int SetOption(long option);
    virtual int GetOption(long& option);
    // default_privs of the Club_User2 row of this club and the hub's user; 0 unless exactly
    // one row matches.
    virtual int GetClubPrivileges(long clubId);
    virtual int SetPing(long ms);
    virtual int GetPing(long& last, long& highest, long& lowest);
    virtual int SetMessageCounts(long handled, long waiting);
    virtual int GetMessageCounts(long& handled, long& waiting);
    virtual int SetDisconnections(long count);
    virtual int GetDisconnections(long& count);
    virtual int GetDiagnostics(std::vector<std::string>& lines);
    virtual int SetRelayAddress(const std::string& address);
    virtual int GetRelayAddress(std::string& address);
    virtual void SetInterfaceLanguage(platform::Language language);
    virtual platform::Language InterfaceLanguage();
    virtual void SetChatOpen(int flag);
    virtual int IsChatOpen();
    virtual int SetTradesEnabled(int flag);
    virtual int IsTradesEnabled();

    // Not forwarded by the stub: the repeater name the dispatcher stores, and the link
    // thread behind a name (null when none), for code that needs its state.
    void SetRepeaterName(const std::string& name) { m_repeaterName = name; }
    const std::string& GetRepeaterName() const { return m_repeaterName; }
    Listsener* GetLink(const std::string& name) const;

    // The chunk size of SendChunked.
    static constexpr long kChunkSize = 2500;
    // The relay address until SetRelayAddress.
    static constexpr const char* kDefaultRelayAddress = "127.0.0.1";

private:
    // Queues one message unscrambled; false when no link bears the name.
    bool Queue(const std::string& name, std::string message);

    std::map<std::string, Listsener*> m_links;
    std::map<std::string, long> m_scramble;
    long m_userId = 0;
    std::string m_userName;
    long m_option = 0;
    long m_handled = 0;
    long m_waiting = 0;
    long m_disconnections = 0;
    long m_pingLast = 0;
    long m_pingHigh = 0;
    long m_pingLow = 0; // 0 = no lowest yet
    std::string m_relayAddress;
    platform::Language m_language = platform::Language::English;
    int m_chatOpen = 0;
    int m_trades = 0;
    std::string m_repeaterName;
};

// The hub the stubs reach: published by its owner (the main frame) while it lives.
void SetProgLink(ProgLink* hub);
ProgLink* GetProgLink();
// The hub's interface language; Arabic without a hub, where every stub answers 0.
platform::Language HubLanguage();

// Forwards to the published hub; every operation answers 0 while there is none.
class ProgLinkStub {
public:
    virtual ~ProgLinkStub() = default;
    virtual int Send(const std::string& name, std::string_view text);
    virtual int Register(const std::string& name, Listsener* link);
    virtual int SendChunked(const std::string& name, std::string_view header, const void* data,
                            long length);
    virtual int SetScramble(const std::string& name, long value);
    virtual int SetUser(const std::string& userName, long userId);
    virtual int GetUser(std::string& userName, long& userId);
    virtual int SetOption(long option);
    virtual int GetOption(long& option);
    virtual int GetClubPrivileges(long clubId);
    virtual int SetPing(long ms);
    virtual int GetPing(long& last, long& highest, long& lowest);
    virtual int SetMessageCounts(long handled, long waiting);
    virtual int GetMessageCounts(long& handled, long& waiting);
    virtual int SetDisconnections(long count);
    virtual int GetDisconnections(long& count);
    virtual int GetDiagnostics(std::vector<std::string>& lines);
    virtual int SetRelayAddress(const std::string& address);
    virtual int GetRelayAddress(std::string& address);
    virtual int SetChatOpen(int flag);
    virtual int IsChatOpen();
    virtual int SetTradesEnabled(int flag);
    virtual int IsTradesEnabled();
};

} // namespace olbem
