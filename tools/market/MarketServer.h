#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/market/ClubDesk.h"
#include "tools/market/MarketData.h"
#include "tools/market/RequestDesk.h"
#include "workstation/feed/wire/MarketProtocol.h"

// A market server on 127.0.0.1 for tests and the demo: it speaks the market-line protocol
// over framed sockets, logs clients on, sends the feed of MARKET-FEED.md, answers requests
// from its data set (never running any query text it receives) and can drop its connections
// on command so that clients reconnect.
namespace loopback {

struct MarketSettings {
    int port = olbem::kDefaultMarketPort; // 0: any free port
    // The handshake sentence that the client scrambles with the session value.
    std::string handshake = olbem::kDefaultHandshake;
    int sessionValue = 24680;                 // sent as "SK:<n>"
    std::map<std::string, std::string> users; // user -> password; empty: any login is taken
    int baseYear = 0;                         // 0: this year
    int heartbeatMs = 1000;                   // "DateTime:" every so often; 0: never
    int tickMs = 500;                         // live rows every so often; 0: never
    bool coded = true;
    std::string version = "1.0";
    std::string repName = "Loopback";
    bool verbose = false; // every message to stderr
    // A client is dropped once this much output waits for it, checked as each request is
    // answered, so that one client that never reads cannot grow the server without bound.
    std::size_t maxPendingOutput = 64u << 20;
    // A connection not logged on this long after it was accepted is dropped.
    int loginTimeoutMs = 30000;
    // The received messages kept for Received(), the oldest going first.
    std::size_t logBytes = 8u << 20;
    // The broker list's one entry, at 127.0.0.1, answering "BrokerStr?".
    std::string brokerName = "Loopback Broker";
    // Sent as "Privs:" after the logon: the broker host, the broker's name, its web trading
    // page, the logon line's extra text and the passcode field.
    std::string privileges = "1=127.0.0.1|7=Loopback|8=http://127.0.0.1/trading|12=LB|15=1|";
    // Lines sent to each connection right after its initial load, as they stand.
    std::vector<std::string> afterLoad;
    // The demo's feed (FeedOptions::lively) with its news: a headline every so often.
    bool lively = false;
    int newsMs = 60000;
};

class MarketServer {
public:
    MarketServer(MarketSettings settings, MarketData data);
    ~MarketServer();

    // Listens on 127.0.0.1 and starts serving. False with a message when the port is taken.
    bool Start(std::string* error);
    void Stop();
    int Port() const { return m_port; }

    // Any thread. Closes every client connection (their clients reconnect).
    void DropConnections();
    // Any thread. Sends one line to every logged-on client.
    void Broadcast(const std::string& line);
    // Any thread. Sends the next live tick to every client that has its initial load.
    void Tick();
    // Any thread. With the lively feed: publishes the next headline now.
    void News();

    struct Stats {
        int connections = 0; // accepted
        int logins = 0;      // accepted logins
        int refusedLogins = 0;
        int handshakesOk = 0;
        int handshakesBad = 0;
        int byes = 0;       // "_Bye:" received
        int drops = 0;      // connections dropped on command
        int overflows = 0;  // clients dropped for output they left waiting
        int lateLogins = 0; // connections dropped for not logging on in time
        int loads = 0;      // initial loads sent
    };
    Stats GetStats() const;
    // The messages received, by connection number (from 1), in order: the latest up to
    // MarketSettings::logBytes in all (older ones are forgotten).
    std::vector<std::vector<std::string>> Received() const;
    // Files, objects, uploads and user messages (RequestDesk.h).
    RequestDesk& Desk() { return m_desk; }
    // The club tables and statements (ClubDesk.h).
    ClubDesk& Clubs() { return m_clubs; }

private:
    struct Client;
    void Run(std::stop_token stop);
    void OnLogon(Client& c, const std::string& command, const std::string& payload);
    void OnUpdate(Client& c, const std::string& payload);
    void Handle(Client& c, const std::string& message);
    void Queue(Client& c, const std::string& line);
    // Answers to the asker (empty user), to a user's clients, or to every client ("*"). With
    // m_lock held.
    void Deliver(Client& c, const std::vector<RequestDesk::Out>& answers);
    bool Flush(Client& c);
    void Log(const char* dir, int conn, const std::string& line) const;
    // The news requests of the lively feed; false for any other request. With m_lock held.
    bool AnswerNews(Client& c, long id, const std::string& query);
    void PublishHeadline(std::time_t now);

    MarketSettings m_settings;
    MarketData m_data;
    RequestDesk m_desk;
    ClubDesk m_clubs;
    FeedOptions m_options;
    int m_listen = -1;
    int m_port = 0;
    std::uint64_t m_tick = 0;

    mutable std::mutex m_lock; // guards the fields below and the clients' output
    std::vector<std::unique_ptr<Client>> m_clients;
    // (connection number, message), oldest first; m_logBytes of messages in all.
    std::deque<std::pair<int, std::string>> m_log;
    std::size_t m_logBytes = 0;
    Stats m_stats;
    std::atomic<bool> m_dropRequested{false};
    std::atomic<int> m_ticksRequested{0};
    std::vector<std::string> m_broadcasts;
    // The headlines published so far, and the standing headline requests: (connection
    // number, request id, exchange messages or the day's news).
    std::vector<Headline> m_headlines;
    struct NewsWatch {
        int connection;
        long id;
        bool exchange;
    };
    std::vector<NewsWatch> m_newsWatches;
    std::atomic<int> m_newsRequested{0};
    std::jthread m_thread;
};

} // namespace loopback
