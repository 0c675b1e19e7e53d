#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"

// Dynamic data exchange over local sockets: the server side keeps the model of the system's
// DDE library (one callback for every transaction, a registered service name, conversations,
// advise loops per conversation, posting an advise), and a small blocking client speaks to it.
//
// Where the sockets live: a folder "qeb-dde" (mode 0700, ours) under $XDG_RUNTIME_DIR, else
// under the data root; inside it one folder per service name (upper-cased) holding one socket
// per serving process. A client tries each socket of the service until one accepts its topic.
//
// Wire (both ways): frames of a 4-byte little-endian length, then a type byte and the body.
// Names travel as a 2-byte little-endian length and Windows-1256 bytes; data as a 4-byte
// length and its bytes (CF_TEXT: the text and its terminating zero).
//   client: 1 connect(service, topic)   2 request(item, format)  3 advise start(item, format)
//           4 advise stop(item)
//   server: 16 connect answer(ok byte)  17 request answer(ok byte, data)
//           18 advise start/stop answer(ok byte)  19 advise data(item, data)
// The server answers the client's frames in order; advise data may come between answers.
namespace platform::dde {

// Topic names of the form "S<a>C<b>" (the case of the letters is not significant).
std::string Topic(const std::string& a, const std::string& b);
// 1 with the two parts, upper-cased; 0 when the text is not of that form.
int ParseTopic(const std::string& topic, std::string& a, std::string& b);

using Conv = std::uint32_t; // a conversation handle: non-zero, not reused while the server lives

// Transaction types and formats, with the system's numbers.
enum : std::uint32_t {
    XTYP_ADVDATA = 0x4010,
    XTYP_ADVREQ = 0x2022,
    XTYP_ADVSTART = 0x1030,
    XTYP_ADVSTOP = 0x8040,
    XTYP_CONNECT = 0x1062,
    XTYP_CONNECT_CONFIRM = 0x8072,
    XTYP_REQUEST = 0x20B0,
    XTYP_DISCONNECT = 0x80C2,
};
enum : std::uint32_t { CF_TEXT = 1 };
enum : std::uintptr_t { DDE_FACK = 0x8000 };

// What the callback gets. For XTYP_CONNECT and _CONNECT_CONFIRM, name1 is the topic and name2
// the service; for the others name1 is the topic and name2 the item. Names are UTF-8 (they
// crossed as Windows-1256).
struct Transaction {
    std::uint32_t type = 0;
    std::uint32_t format = 0;
    Conv conv = 0;
    std::string name1;
    std::string name2;
};

// The callback's answer: a result code, and for _REQUEST and _ADVREQ the data (none: refused).
struct Reply {
    std::uintptr_t result = 0;
    std::optional<std::string> data;

    static Reply Bool(bool yes) { return Reply{yes ? 1u : 0u, std::nullopt}; }
    // A CF_TEXT data handle: the UTF-8 text in Windows-1256, with its terminating zero.
    static Reply Text(const std::string& utf8);
};

using Callback = std::function<Reply(const Transaction&)>;

struct ConvInfo {
    std::string service;
    std::string topic;
};

// The folder of a service's sockets, created (0700) as needed; none when it cannot be made or
// the shared folder is not a private folder of ours.
std::optional<std::filesystem::path> ServiceFolder(const std::string& service);

// The server side. UI thread only: every callback runs on the loop's thread, inside the loop.
// The callback may call PostAdvise and Disconnect; a conversation it disconnects is gone when
// the callback returns.
class Instance {
public:
    Instance(EventLoop& loop, Callback callback);
    ~Instance(); // closes every conversation (no callback) and the socket
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Opens this process's socket for the service. False when no socket can be made or a name
    // is registered already.
    bool RegisterService(const std::string& service);
    void UnregisterService();

    // Asks the callback (XTYP_ADVREQ) for every advise loop on the topic and item (every item
    // of the topic when the item is empty) and sends what it answers. Names compare without
    // regard to case. False when no loop matched.
    bool PostAdvise(const std::string& topic, const std::string& item);
    // Ends a conversation; our own callback is not called. False when unknown.
    bool Disconnect(Conv conv);
    // Readable until the conversation is gone (so inside its XTYP_DISCONNECT too).
    std::optional<ConvInfo> QueryConvInfo(Conv conv) const;

    // A conversation whose client leaves more than this many bytes unread is dropped (the
    // callback then sees XTYP_DISCONNECT): nothing ever blocks the loop. 4 MB by default.
    void SetMaxUnread(std::size_t bytes);
    std::size_t ConversationCount() const;
    const std::optional<std::filesystem::path>& SocketPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A blocking client: one conversation per object. Every wait is bounded by its timeout.
class Client {
public:
    ~Client();
    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;

    // Tries each socket of the service until one accepts the topic; none when none does.
    static std::optional<Client> Connect(const std::string& service, const std::string& topic,
                                         int timeoutMs = 2000);

    // The data (CF_TEXT bytes, Windows-1256, with the zero) or none when refused or lost.
    std::optional<std::string> Request(const std::string& item, int timeoutMs = 2000);
    bool StartAdvise(const std::string& item, int timeoutMs = 2000);
    bool StopAdvise(const std::string& item, int timeoutMs = 2000);

    struct Advise {
        std::string item; // UTF-8
        std::string data; // as sent
    };
    // The next advise, waiting up to timeoutMs (-1: without end); none on timeout or when the
    // server went away (then Connected() is false).
    std::optional<Advise> WaitAdvise(int timeoutMs);
    bool Connected() const;
    int Descriptor() const;

    // The text of CF_TEXT data: up to its zero, Windows-1256 to UTF-8.
    static std::string TextOf(const std::string& data);

private:
    Client();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::dde
