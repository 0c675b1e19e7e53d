#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The loopback server's answers to the requests that carry files, objects and user messages
// (MARKET-FEED.md, "Requests"). Messages and answers are wire bytes (Windows-1256 text or
// binary link packets). Thread-safe: the server thread handles, tests read the results.
namespace loopback {

class RequestDesk {
public:
    RequestDesk();

    // An answer: to the asking client (empty user) or to every client logged on as `user`.
    struct Out {
        std::string user;
        std::string line;
    };

    // Serves a file for "File:" requests under its server-side path (compared exactly).
    void AddFile(const std::string& path, std::string bytes);
    // Serves an object for "DataImg?" requests under its name.
    void AddObject(const std::string& name, std::string bytes);
    // Users who may send "Panic:" and "Alert:".
    void AddAdmin(const std::string& user);
    // Largest upload granted.
    void SetMaxUpload(long bytes);

    // True when the message was one of the desk's; `out` gets the answers.
    bool Handle(const std::string& user, const std::string& message, std::vector<Out>& out);

    struct Upload {
        std::string user, key, object;
        long length = 0; // announced in the request
        std::string ticket;
        std::vector<std::string> lines; // ObjectSend2 lines, before "Confirm:"
        bool confirmed = false;
        std::uint32_t total = 0, count = 0; // the transfer header
        bool headerSeen = false;
        std::vector<std::size_t> chunks; // sizes of the data packets
        std::string data;
        bool complete = false;
    };
    std::vector<Upload> Uploads() const;
    // The uploads completed since the last call, each handed over once.
    std::vector<Upload> TakeCompleted();
    std::vector<long> Unlinked() const;

    // The user ids of an ObjectSend2 upload's "UserID:" lines.
    static std::vector<long> RecipientIds(const std::vector<std::string>& lines);
    // Offers a completed ObjectSend2 upload to each of `logins` as an "ObjectSend2" line. The
    // addressee fetches it with "Sink:<relay ticket>|ok:<id>|": the answer is "Confirm:", and
    // once the client sends the key again, the object in packets ({total, count}, then chunks).
    void Relay(const Upload& upload, const std::vector<std::string>& logins, std::vector<Out>& out);
    // Relays not yet fetched whole.
    std::size_t PendingRelays() const;
    // Messages delivered, as sent to the addressee.
    std::vector<std::string> Delivered() const;

    static constexpr std::size_t kFileChunk = 500;
    static constexpr std::size_t kFileHeader = 280;
    static constexpr std::size_t kObjectChunk = 2500;

private:
    // The packet form: 2-byte little-endian length, then the bytes.
    static std::string Packet(const std::string& bytes);
    void ServeFile(long id, const std::string& path, std::vector<Out>& out);
    void ServeObject(long id, const std::string& name, std::vector<Out>& out);
    void GrantUpload(const std::string& user, const std::string& key, long id,
                     const std::string& query, std::vector<Out>& out);
    void TakeSinkMessage(const std::string& user, const std::string& body, std::vector<Out>& out);
    bool TakeRelayMessage(const std::string& user, const std::string& body, std::vector<Out>& out);
    void SendObject(const std::string& prefix, const std::string& bytes, std::vector<Out>& out);
    void Deliver(const std::string& user, const std::string& command, const std::string& payload,
                 std::vector<Out>& out);

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_objects;
    std::set<std::string> m_admins;
    long m_maxUpload = 1L << 20;
    int m_nextTicket = 1;
    // ticket -> upload index; line tickets of ObjectSend2 -> upload index.
    std::map<std::string, std::size_t> m_tickets;
    std::map<std::string, std::size_t> m_lineTickets;
    std::map<std::size_t, long> m_requestIds; // upload index -> request id
    std::vector<Upload> m_uploads;
    std::vector<std::size_t> m_completed; // indexes not yet handed over
    std::vector<long> m_unlinked;
    std::vector<std::string> m_delivered;
    struct RelayEntry {
        std::string to, data;
        long requestId = -1; // the addressee's request, once it asked
    };
    std::map<std::string, RelayEntry> m_relays; // relay ticket "R......" -> the offer
};

} // namespace loopback
