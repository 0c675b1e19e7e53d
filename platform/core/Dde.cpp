/*
 * Carries DDE-style conversations (connect, request, advise) between processes of one user over
 * Unix stream sockets. A server Instance puts a socket in its service's folder; a Client tries the
 * sockets there until one accepts its topic. Both sides exchange length-prefixed frames, built by
 * FrameWriter, split off by NextFrame and decoded by FrameReader. The server runs on the event
 * loop: incoming frames become callback transactions, and answers wait in a buffer per
 * conversation until the socket is writable. The client blocks instead, setting aside advise data
 * that arrives while it waits for an answer.
 */
#include "platform/core/Dde.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"

namespace platform::dde {

// Topic("1", "2") gives "S1C2", the form that ParseTopic takes apart.
std::string Topic(const std::string& a, const std::string& b) {
    return "S" + a + "C" + b;
}

// Splits at the first S and the last C, so a C inside `a` survives but one inside `b` moves the
// split: "SXCYCZ" gives "XCY" and "Z". Both parts come back upper-cased and may be empty. On 0
// neither output is touched.
int ParseTopic(const std::string& topic, std::string& a, std::string& b) {
    std::string up = platform::ToUpper(topic);
    std::size_t s = up.find('S');
    std::size_t c = up.rfind('C');
    if (s == std::string::npos || c == std::string::npos || c <= s)
        return 0;
    a = up.substr(s + 1, c - s - 1);
    b = up.substr(c + 1);
    return 1;
}

namespace fs = std::filesystem;

namespace {

// These numbers travel on the wire, so both sides must agree on them. Those below 16 go from
// client to server, the others from server to client.
enum : std::uint8_t {
    kConnect = 1,
    kRequest = 2,
    kAdviseStart = 3,
    kAdviseStop = 4,
    kConnectAnswer = 16,
    kRequestAnswer = 17,
    kAdviseAnswer = 18,
    kAdviseData = 19,
};

// A client frame is names and a format: anything larger is not ours.
constexpr std::uint32_t kMaxClientFrame = 1u << 17;
constexpr std::uint32_t kMaxServerFrame = 64u << 20;
constexpr std::size_t kDefaultMaxUnread = 4u << 20;

// Collects the fields of one frame in the order in which the reader on the other side takes them;
// nothing in the body marks a field's type, so the two orders must match.
struct FrameWriter {
    std::string body;
    void U8(std::uint8_t v) { body.push_back(char(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(char((v >> (8 * i)) & 0xFF));
    }
    // A name longer than the 16-bit length holds is cut on a byte: names are short.
    void Name(const std::string& utf8) {
        std::string bytes = ToCp1256(utf8);
        if (bytes.size() > 0xFFFF)
            bytes.resize(0xFFFF);
        body.push_back(char(bytes.size() & 0xFF));
        body.push_back(char(bytes.size() >> 8));
        body += bytes;
    }
    void Data(const std::string& bytes) {
        U32(std::uint32_t(bytes.size()));
        body += bytes;
    }
    // The frame with its length in front.
    std::string Frame(std::uint8_t type) const {
        std::string out;
        // The length counts the type byte and the body but not itself. A request for item "A" has
        // a body of 2 + 1 + 4 = 7 bytes, so the length is 8 and the whole frame 12 bytes.
        std::uint32_t n = std::uint32_t(body.size() + 1);
        for (int i = 0; i < 4; ++i)
            out.push_back(char((n >> (8 * i)) & 0xFF));
        out.push_back(char(type));
        out += body;
        return out;
    }
};

// Reads a frame body; every read past the end fails the reader, and then stays failed.
struct FrameReader {
    // A reference, not a copy: the body must outlive the reader.
    const std::string& body;
    std::size_t pos = 0;
    bool ok = true;

    bool Take(std::size_t n) {
        // `pos` moves only after a successful Take, so it never passes the size and the
        // subtraction cannot wrap.
        if (!ok || body.size() - pos < n)
            return ok = false;
        return true;
    }
    std::uint8_t U8() {
        if (!Take(1))
            return 0;
        return std::uint8_t(body[pos++]);
    }
    std::uint32_t U32() {
        if (!Take(4))
            return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(body[pos + i])) << (8 * i);
        pos += 4;
        return v;
    }
    std::string Name() {
        if (!Take(2))
            return {};
        std::size_t n = std::uint8_t(body[pos]) | (std::size_t(std::uint8_t(body[pos + 1])) << 8);
        pos += 2;
        if (!Take(n))
            return {};
        std::string s = FromCp1256(std::string_view(body).substr(pos, n));
        pos += n;
        return s;
    }
    std::string Data() {
        std::uint32_t n = U32();
        // If the length itself could not be read, `n` is 0, but Take still fails because `ok` is
        // already false.
        if (!Take(n))
            return {};
        std::string s = body.substr(pos, n);
        pos += n;
        return s;
    }
};

// Splits the next whole frame off the front of `buffer`: its type and body. False when none is
// whole yet; `bad` when the length is out of bounds.
bool NextFrame(std::string& buffer, std::uint32_t maxFrame, std::uint8_t& type, std::string& body,
               bool& bad) {
    bad = false;
    if (buffer.size() < 4)
        return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= std::uint32_t(std::uint8_t(buffer[i])) << (8 * i);
    // Checked before waiting for the rest, so a bad length is reported as soon as its 4 bytes are
    // there and the buffer is not filled up for it. Zero is bad because even an empty body has its
    // type byte.
    if (n == 0 || n > maxFrame) {
        bad = true;
        return false;
    }
    if (buffer.size() - 4 < n)
        return false;
    type = std::uint8_t(buffer[4]);
    body.assign(buffer, 5, n - 1);
    buffer.erase(0, 4 + std::size_t(n));
    return true;
}

// A folder that is ours alone: made 0700 when missing, refused when it is a link, another
// user's, or not a folder; a folder of ours that others may enter is closed to them.
bool PrivateFolder(const fs::path& dir) {
    // An existing entry is fine at this point; what it really is gets decided by the lstat below,
    // which looks at a link itself and not at its target.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return false;
    return true;
}

// The folder name of a service: upper-cased, with anything but letters, digits, '_' and '-'
// turned into '_' (a service name never picks a path).
std::string ServiceFolderName(const std::string& service) {
    // "my.app" becomes "MY_APP", and so does "my_app": two services can share a folder. The
    // connect frame therefore carries the service name as given, and the server's callback decides
    // on that. An empty name stays empty and is refused by ServiceFolder.
    std::string name = ToUpper(service);
    for (char& c : name) {
        bool fine = (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-';
        if (!fine)
            c = '_';
    }
    return name;
}

bool FillAddress(const fs::path& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string& s = path.native();
    // A path that would fill the whole array is refused too, since the last byte must stay the
    // zero that memset put there.
    if (s.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, s.data(), s.size());
    return true;
}

// A connected socket to `path`, or -1.
int ConnectTo(const fs::path& path, int* error = nullptr) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Set only when connect itself failed. A path that is too long or a missing socket leaves
        // it alone, which lets RegisterService tell a refused connection from other failures.
        if (error)
            *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Shared by all instances of the process. Together with the process id it gives each registration
// its own file name, such as "812-1.sock" and then "812-2.sock".
std::atomic<unsigned> g_socketSerial{0};

// The steady clock, so that setting the system time neither stretches nor cuts a client's
// deadline.
std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The text goes out in code page 1256 with a closing zero byte, which Client::TextOf uses to find
// its end.
Reply Reply::Text(const std::string& utf8) {
    std::string bytes = ToCp1256(utf8);
    bytes.push_back('\0');
    return Reply{1, std::move(bytes)};
}

// Server and client both come through here, so they meet only if they see the same runtime folder,
// or the same root when that variable is unset or not an absolute path. Asking for the folder also
// creates it, on the client's side as well.
std::optional<fs::path> ServiceFolder(const std::string& service) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path base = runtime != nullptr && runtime[0] == '/' ? fs::path(runtime) : PathMap::Root();
    std::string name = ServiceFolderName(service);
    if (name.empty())
        return std::nullopt;
    fs::path shared = base / "qeb-dde";
    if (!PrivateFolder(shared))
        return std::nullopt;
    fs::path dir = shared / name;
    if (!PrivateFolder(dir))
        return std::nullopt;
    return dir;
}

// --- server ------------------------------------------------------------------------------

namespace {

// One client's connection as the server sees it. It is unconfirmed from accept until the callback
// agrees to its connect frame, then confirmed until it closes; before that, a request or advise
// frame ends it.
struct Conversation {
    Conv id = 0;
    int fd = -1;
    SocketWatchId watch = 0;
    bool confirmed = false; // the callback accepted the connect
    bool closed = false;
    bool dropping = false; // over the unread limit: nothing more is sent, a drop is queued
    std::string service, topic;
    std::string topicKey; // the topic upper-cased: how advises find it
    // `in` keeps bytes that do not make a whole frame yet, and `out` holds frames not yet fully
    // written.
    std::string in, out;
    std::size_t outSent = 0; // bytes of `out` already written
    struct Loop {
        std::string item; // as the client spelled it first
        std::uint32_t format = 0;
    };
    std::map<std::string, Loop> loops; // by upper-cased item
};

} // namespace

// The server's state, shared by the loop's handlers and the Instance methods. `convs` owns the
// conversations and `byTopic` holds only their ids, so a lookup by topic has to go through `convs`
// as well. Handlers keep this object's address, so the watches must be gone before it is
// destroyed.
struct Instance::Impl {
    EventLoop& loop;
    Callback callback;
    int listenFd = -1;
    SocketWatchId listenWatch = 0;
    std::optional<fs::path> path;
    std::map<Conv, std::shared_ptr<Conversation>> convs;
    // Confirmed conversations by upper-cased topic, in order of confirmation.
    std::map<std::string, std::vector<Conv>, std::less<>> byTopic;
    Conv lastConv = 0;
    std::size_t maxUnread = kDefaultMaxUnread;
    std::shared_ptr<int> alive = std::make_shared<int>(0); // for queued drops

    Impl(EventLoop& l, Callback cb) : loop(l), callback(std::move(cb)) {}

    // Without a callback the answer is an empty Reply. The connect transaction does not come
    // through here, as it passes the service in the second name before anything is confirmed.
    Reply Call(std::uint32_t type, std::uint32_t format, const Conversation& c,
               const std::string& name2) {
        Transaction t{type, format, c.id, c.topic, name2};
        return callback ? callback(t) : Reply{};
    }

    void Accept() {
        // Takes in all waiting connections at once; the listening socket does not block, so
        // accept4 fails when none is left and that ends the loop.
        for (;;) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // The folder is ours alone; the peer's user is checked all the same.
            ucred cred{};
            socklen_t len = sizeof cred;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
                cred.uid != ::geteuid()) {
                ::close(fd);
                continue;
            }
            auto c = std::make_shared<Conversation>();
            // Zero is never given out, and after the counter wraps an id still in use is skipped.
            do {
                c->id = ++lastConv;
            } while (c->id == 0 || convs.count(c->id));
            c->fd = fd;
            Conv id = c->id;
            // The handler captures the id instead of the conversation, so an event for one already
            // closed finds nothing in OnReady.
            c->watch = loop.WatchSocket(fd, EventLoop::kSocketRead,
                                        [this, id](int, unsigned ready) { OnReady(id, ready); });
            if (c->watch == 0) {
                ::close(fd);
                continue;
            }
            convs.emplace(id, std::move(c));
        }
    }

    // Closes the socket and forgets the conversation; with `tell`, a confirmed one is first
    // announced to the callback (its information still readable then).
    void Close(const std::shared_ptr<Conversation>& c, bool tell) {
        // Makes a second call harmless: OnReady closes after end of stream even when a frame
        // handled just before has already closed the conversation.
        if (c->closed)
            return;
        if (tell && c->confirmed) {
            c->dropping = true; // nothing more goes out while the callback runs
            Call(XTYP_DISCONNECT, 0, *c, std::string());
            if (c->closed)
                return;
        }
        c->closed = true;
        // A topic with no conversation left is removed, so `byTopic` does not grow with topics
        // used once. Advises still running end silently here: no XTYP_ADVSTOP is sent for them.
        if (c->confirmed) {
            auto t = byTopic.find(c->topicKey);
            if (t != byTopic.end()) {
                std::erase(t->second, c->id);
                if (t->second.empty())
                    byTopic.erase(t);
            }
        }
        loop.UnwatchSocket(c->watch);
        ::close(c->fd);
        convs.erase(c->id);
    }

    // Drops a conversation later, from the loop: a drop found while sending may be inside the
    // callback's own walk over its conversations.
    void QueueDrop(const std::shared_ptr<Conversation>& c) {
        if (c->dropping)
            return;
        c->dropping = true;
        std::weak_ptr<int> token = alive;
        Conv id = c->id;
        loop.Post([this, token, id] {
            if (token.expired())
                return;
            auto it = convs.find(id);
            if (it != convs.end())
                Close(it->second, true);
        });
    }

    // Writes as much as the socket takes without blocking. What is left stays in `out`, with
    // `outSent` marking where to go on.
    void Flush(const std::shared_ptr<Conversation>& c) {
        while (c->outSent < c->out.size()) {
            ssize_t n = ::send(c->fd, c->out.data() + c->outSent, c->out.size() - c->outSent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c->outSent += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            QueueDrop(c); // the peer is gone
            return;
        }
        // Written bytes are cut off the front only once they pass 64 KiB, so a slow reader does
        // not cause the rest to be moved after every small write.
        if (c->outSent == c->out.size()) {
            c->out.clear();
            c->outSent = 0;
        } else if (c->outSent > (1u << 16)) {
            c->out.erase(0, c->outSent);
            c->outSent = 0;
        }
        // Write events are asked for only while something waits; an idle socket is nearly always
        // writable and would wake the loop again and again.
        bool waiting = !c->out.empty();
        loop.SetSocketEvents(c->watch,
                             EventLoop::kSocketRead | (waiting ? EventLoop::kSocketWrite : 0u));
    }

    // Output goes out when the socket is next writable, so that the advises of one pass of
    // the loop leave in one write.
    void Send(const std::shared_ptr<Conversation>& c, const std::string& frame) {
        if (c->closed || c->dropping)
            return;
        // When bytes were already waiting, the write event is already on and need not be set
        // again.
        bool idle = c->out.size() == c->outSent;
        c->out += frame;
        // The limit counts this frame too: with the default of 4 MiB, 3 MiB waiting plus a frame
        // of 2 MiB drops the conversation. A single frame above the limit does so even when the
        // client has read everything.
        if (c->out.size() - c->outSent > maxUnread) {
            QueueDrop(c);
            return;
        }
        if (idle)
            loop.SetSocketEvents(c->watch, EventLoop::kSocketRead | EventLoop::kSocketWrite);
    }

    void OnReady(Conv id, unsigned ready) {
        auto it = convs.find(id);
        if (it == convs.end())
            return;
        std::shared_ptr<Conversation> c = it->second; // held while its frames run
        if (ready & EventLoop::kSocketWrite)
            Flush(c);
        if (!(ready & EventLoop::kSocketRead) || c->closed)
            return;
        char buffer[8192];
        for (;;) {
            ssize_t n = ::recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                c->in.append(buffer, std::size_t(n));
                // Twice the largest frame, 256 KiB, bounds what one busy client can pile up in a
                // round. HandleFrames then runs before more is read.
                if (c->in.size() > 2 * kMaxClientFrame)
                    break; // handle what is whole, read the rest next round
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // End of stream or error: what came before still counts.
            HandleFrames(c);
            Close(c, true);
            return;
        }
        HandleFrames(c);
    }

    void HandleFrames(const std::shared_ptr<Conversation>& c) {
        std::uint8_t type = 0;
        std::string body;
        bool bad = false;
        // Checked again before each frame, because the callback behind the last one may have
        // closed or dropped the conversation. Frames that follow are then left unread in `in`.
        while (!c->closed && !c->dropping && NextFrame(c->in, kMaxClientFrame, type, body, bad)) {
            if (!Handle(c, type, body)) {
                Close(c, true);
                return;
            }
        }
        if (bad && !c->closed)
            Close(c, true);
    }

    // False for a frame that breaks the protocol (the conversation is then dropped).
    bool Handle(const std::shared_ptr<Conversation>& c, std::uint8_t type,
                const std::string& body) {
        FrameReader r{body};
        if (type == kConnect) {
            // A conversation has one topic for its whole life, so a second connect frame breaks
            // the protocol.
            if (c->confirmed)
                return false;
            c->service = r.Name();
            c->topic = r.Name();
            if (!r.ok)
                return false;
            Transaction t{XTYP_CONNECT, 0, c->id, c->topic, c->service};
            bool yes = callback && callback(t).result != 0;
            FrameWriter w;
            w.U8(yes ? 1 : 0);
            Send(c, w.Frame(kConnectAnswer));
            if (!yes) {
                Close(c, false);
                return true;
            }
            // All of this comes before the confirm transaction, so that its callback can already
            // query the conversation and post advises to it.
            c->confirmed = true;
            c->topicKey = ToUpper(c->topic);
            byTopic[c->topicKey].push_back(c->id);
            Call(XTYP_CONNECT_CONFIRM, 0, *c, c->service);
            return true;
        }
        if (!c->confirmed)
            return false;
        std::string item = r.Name();
        // A stop frame carries no format; the loop remembers the one it was started with.
        std::uint32_t format = type == kAdviseStop ? 0 : r.U32();
        if (!r.ok)
            return false;
        FrameWriter w;
        switch (type) {
        case kRequest: {
            Reply reply = Call(XTYP_REQUEST, format, *c, item);
            // The flag tells "no data" apart from empty data. A length follows in both cases, so
            // the client reads the two alike.
            w.U8(reply.data ? 1 : 0);
            w.Data(reply.data.value_or(std::string()));
            Send(c, w.Frame(kRequestAnswer));
            return true;
        }
        case kAdviseStart: {
            bool yes = Call(XTYP_ADVSTART, format, *c, item).result != 0;
            // A second start for the same item in any letter case is answered yes but keeps the
            // first spelling and format. The callback may have disconnected the conversation,
            // hence the check.
            if (yes && !c->closed)
                c->loops.try_emplace(ToUpper(item), Conversation::Loop{item, format});
            w.U8(yes ? 1 : 0);
            Send(c, w.Frame(kAdviseAnswer));
            return true;
        }
        case kAdviseStop: {
            auto loopIt = c->loops.find(ToUpper(item));
            bool had = loopIt != c->loops.end();
            if (had) {
                // The format is copied before the entry goes, and the entry goes before the
                // callback runs, so an advise posted from that callback no longer reaches this
                // item.
                std::uint32_t loopFormat = loopIt->second.format;
                c->loops.erase(loopIt);
                Call(XTYP_ADVSTOP, loopFormat, *c, item);
            }
            w.U8(had ? 1 : 0);
            Send(c, w.Frame(kAdviseAnswer));
            return true;
        }
        default:
            return false;
        }
    }
};

Instance::Instance(EventLoop& loop, Callback callback)
    : m_impl(std::make_unique<Impl>(loop, std::move(callback))) {}

// Each Close takes an entry out of `convs`, which ends the loop. The callback is not told, since
// its owner is the one taking the instance down.
Instance::~Instance() {
    while (!m_impl->convs.empty())
        m_impl->Close(m_impl->convs.begin()->second, false);
    UnregisterService();
}

// An instance holds one registration at a time: a second call fails until UnregisterService.
// Several processes may serve the same service, each with its own socket in the folder.
bool Instance::RegisterService(const std::string& service) {
    if (m_impl->listenFd >= 0)
        return false;
    auto dir = ServiceFolder(service);
    if (!dir)
        return false;
    // Sockets left by processes that ended refuse connections: clear them away.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*dir, ec)) {
        if (!entry.is_socket(ec))
            continue;
        // Stays 0 unless connect fails, so a socket is removed only on a plain refusal; after any
        // other error the file is left in place.
        int error = 0;
        int fd = ConnectTo(entry.path(), &error);
        if (fd >= 0)
            ::close(fd);
        else if (error == ECONNREFUSED)
            fs::remove(entry.path(), ec);
    }
    fs::path path =
        *dir / (std::to_string(::getpid()) + "-" + std::to_string(++g_socketSerial) + ".sock");
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    // Stored before the watch is made, so that UnregisterService can undo everything if the watch
    // fails.
    m_impl->listenFd = fd;
    m_impl->path = path;
    Impl* impl = m_impl.get();
    m_impl->listenWatch = m_impl->loop.WatchSocket(fd, EventLoop::kSocketRead,
                                                   [impl](int, unsigned) { impl->Accept(); });
    if (m_impl->listenWatch == 0) {
        UnregisterService();
        return false;
    }
    return true;
}

// Stops new connections only; conversations already open go on. The watch is removed before the
// descriptor is closed, so the loop does not watch a number that the system may hand out again.
// Calling it when nothing is registered does nothing.
void Instance::UnregisterService() {
    if (m_impl->listenFd < 0)
        return;
    m_impl->loop.UnwatchSocket(m_impl->listenWatch);
    m_impl->listenWatch = 0;
    ::close(m_impl->listenFd);
    m_impl->listenFd = -1;
    if (m_impl->path)
        ::unlink(m_impl->path->c_str());
    m_impl->path.reset();
}

// Asks the callback for fresh data once for every advise loop that matches, and sends it to that
// loop's client. An empty item means all items of the topic, while an empty topic is not a
// wildcard. True means that a loop matched, even if the callback then gave no data.
bool Instance::PostAdvise(const std::string& topic, const std::string& item) {
    const std::string wantTopic = ToUpper(topic);
    const std::string wantItem = ToUpper(item);
    // A snapshot: the callback may disconnect conversations meanwhile.
    std::vector<std::shared_ptr<Conversation>> targets;
    if (auto t = m_impl->byTopic.find(wantTopic); t != m_impl->byTopic.end()) {
        for (Conv id : t->second) {
            auto it = m_impl->convs.find(id);
            if (it != m_impl->convs.end() && !it->second->dropping)
                targets.push_back(it->second);
        }
    }
    bool matched = false;
    for (const auto& c : targets) {
        // Copied because the callback may start or stop advises while this runs. Each client gets
        // the item back in its own first spelling: "PRICE" for one, "price" for another.
        std::vector<Conversation::Loop> loops;
        if (item.empty()) {
            for (const auto& [key, loop] : c->loops)
                loops.push_back(loop);
        } else if (auto it = c->loops.find(wantItem); it != c->loops.end()) {
            loops.push_back(it->second);
        }
        for (const auto& loop : loops) {
            if (c->closed || c->dropping)
                break;
            matched = true;
            Reply reply = m_impl->Call(XTYP_ADVREQ, loop.format, *c, loop.item);
            if (!reply.data)
                continue;
            FrameWriter w;
            w.Name(loop.item);
            w.Data(*reply.data);
            m_impl->Send(c, w.Frame(kAdviseData));
        }
    }
    return matched;
}

// The side that ends a conversation is not told about it: no XTYP_DISCONNECT reaches the callback.
bool Instance::Disconnect(Conv conv) {
    auto it = m_impl->convs.find(conv);
    if (it == m_impl->convs.end())
        return false;
    m_impl->Close(it->second, false);
    return true;
}

std::optional<ConvInfo> Instance::QueryConvInfo(Conv conv) const {
    auto it = m_impl->convs.find(conv);
    // During the connect transaction the conversation is still unconfirmed, so the callback gets
    // nothing here and must use the transaction's names.
    if (it == m_impl->convs.end() || !it->second->confirmed)
        return std::nullopt;
    return ConvInfo{it->second->service, it->second->topic};
}

// Takes effect at the next Send; bytes already waiting are not measured again until then.
void Instance::SetMaxUnread(std::size_t bytes) {
    m_impl->maxUnread = bytes;
}

std::size_t Instance::ConversationCount() const {
    std::size_t n = 0;
    for (const auto& [id, c] : m_impl->convs)
        n += c->confirmed ? 1 : 0;
    return n;
}

const std::optional<fs::path>& Instance::SocketPath() const {
    return m_impl->path;
}

// --- client ------------------------------------------------------------------------------

struct Client::Impl {
    // -1 once the connection is lost; the object stays usable and its calls then fail.
    int fd = -1;
    std::string in;
    std::deque<Advise> advises;

    ~Impl() {
        if (fd >= 0)
            ::close(fd);
    }

    // Blocks until the system has taken the whole frame. MSG_NOSIGNAL turns a vanished server into
    // an error return instead of a SIGPIPE that would end the process.
    bool SendAll(const std::string& frame) {
        std::size_t done = 0;
        while (fd >= 0 && done < frame.size()) {
            ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Lose();
                return false;
            }
            done += std::size_t(n);
        }
        return fd >= 0;
    }

    // Only the descriptor goes. Advises already set aside stay, and WaitAdvise still hands them
    // out.
    void Lose() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // The next frame, waiting until the deadline (-1: none).
    bool ReadFrame(std::int64_t deadline, std::uint8_t& type, std::string& body) {
        for (;;) {
            bool bad = false;
            if (NextFrame(in, kMaxServerFrame, type, body, bad))
                return true;
            if (bad || fd < 0) {
                Lose();
                return false;
            }
            int wait = -1;
            if (deadline >= 0) // a deadline already passed still looks once
                wait = int(std::clamp<std::int64_t>(deadline - SteadyMs(), 0, 1 << 30));
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, wait);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            char buffer[65536];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Lose();
                return false;
            }
            in.append(buffer, std::size_t(n));
        }
    }

    // Waits for a frame of `want`, keeping advise data that comes first; with `anyAdvise`,
    // the first advise ends the wait too.
    std::optional<std::string> Await(std::uint8_t want, int timeoutMs, bool anyAdvise = false) {
        std::int64_t deadline = timeoutMs < 0 ? -1 : SteadyMs() + timeoutMs;
        std::uint8_t type = 0;
        std::string body;
        while (ReadFrame(deadline, type, body)) {
            if (type == kAdviseData) {
                FrameReader r{body};
                Advise a;
                a.item = r.Name();
                a.data = r.Data();
                if (r.ok)
                    advises.push_back(std::move(a));
                // The caller finds the advise in the queue, not in the return value. A malformed
                // one is not queued but ends this wait as well.
                if (anyAdvise)
                    return std::nullopt;
                continue;
            }
            if (type == want)
                return body;
            Lose(); // out of order: not our peer
            return std::nullopt;
        }
        return std::nullopt;
    }
};

// Moving hands over the Impl and leaves the source with none, which is why the public methods test
// `m_impl` first.
Client::Client() : m_impl(std::make_unique<Impl>()) {}
Client::~Client() = default;
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;

std::optional<Client> Client::Connect(const std::string& service, const std::string& topic,
                                      int timeoutMs) {
    auto dir = ServiceFolder(service);
    if (!dir)
        return std::nullopt;
    std::error_code ec;
    std::vector<fs::path> sockets;
    for (const auto& entry : fs::directory_iterator(*dir, ec))
        if (entry.is_socket(ec))
            sockets.push_back(entry.path());
    // Gives a fixed order, by text and not by age: "1000-1.sock" comes before "999-1.sock".
    std::sort(sockets.begin(), sockets.end());
    for (const auto& path : sockets) {
        int fd = ConnectTo(path);
        if (fd < 0)
            continue;
        Client client;
        client.m_impl->fd = fd;
        FrameWriter w;
        w.Name(service);
        w.Name(topic);
        if (!client.m_impl->SendAll(w.Frame(kConnect)))
            continue;
        // The timeout applies to each server tried, so three silent ones with 500 ms may take 1.5
        // s in all. A client that is not returned closes its socket when it goes out of scope.
        auto answer = client.m_impl->Await(kConnectAnswer, timeoutMs);
        if (answer && !answer->empty() && (*answer)[0] == 1)
            return client;
    }
    return std::nullopt;
}

// Empty when the connection is lost, the time runs out or the server has no data for the item;
// Connected tells the first case apart. Text data still has its closing zero byte, which TextOf
// removes.
std::optional<std::string> Client::Request(const std::string& item, int timeoutMs) {
    if (!m_impl)
        return std::nullopt; // moved from
    FrameWriter w;
    w.Name(item);
    w.U32(CF_TEXT);
    if (!m_impl->SendAll(w.Frame(kRequest)))
        return std::nullopt;
    auto body = m_impl->Await(kRequestAnswer, timeoutMs);
    if (!body)
        return std::nullopt;
    FrameReader r{*body};
    bool ok = r.U8() == 1;
    std::string data = r.Data();
    if (!r.ok || !ok)
        return std::nullopt;
    return data;
}

// True only says that the server accepted the loop. Data follows when the server posts an advise
// for the item.
bool Client::StartAdvise(const std::string& item, int timeoutMs) {
    if (!m_impl)
        return false; // moved from
    FrameWriter w;
    w.Name(item);
    w.U32(CF_TEXT);
    if (!m_impl->SendAll(w.Frame(kAdviseStart)))
        return false;
    auto body = m_impl->Await(kAdviseAnswer, timeoutMs);
    return body && !body->empty() && (*body)[0] == 1;
}

// False also when no such advise was running. Data that came in before the answer stays queued, so
// WaitAdvise may still return this item afterwards.
bool Client::StopAdvise(const std::string& item, int timeoutMs) {
    if (!m_impl)
        return false; // moved from
    FrameWriter w;
    w.Name(item);
    if (!m_impl->SendAll(w.Frame(kAdviseStop)))
        return false;
    auto body = m_impl->Await(kAdviseAnswer, timeoutMs);
    return body && !body->empty() && (*body)[0] == 1;
}

std::optional<Client::Advise> Client::WaitAdvise(int timeoutMs) {
    if (!m_impl)
        return std::nullopt; // moved from
    // An advise that arrived during an earlier Request is returned at once, without waiting. With
    // a timeout of 0 the socket is looked at without blocking.
    if (m_impl->advises.empty())
        m_impl->Await(kAdviseData, timeoutMs, true);
    if (m_impl->advises.empty())
        return std::nullopt;
    Advise a = std::move(m_impl->advises.front());
    m_impl->advises.pop_front();
    return a;
}

bool Client::Connected() const {
    return m_impl && m_impl->fd >= 0;
}

// For waiting on the connection together with other descriptors. Advises already queued do not
// make it readable, so they have to be taken with WaitAdvise before waiting on it.
int Client::Descriptor() const {
    return m_impl ? m_impl->fd : -1;
}

std::string Client::TextOf(const std::string& data) {
    // Data without a zero byte is taken whole.
    return FromCp1256(std::string_view(data).substr(0, data.find('\0')));
}

} // namespace platform::dde
