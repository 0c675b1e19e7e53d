#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/broker/BrokerData.h"
#include "workstation/trading/core/BrokerProtocol.h"

// A broker server on 127.0.0.1 for tests and the demo. It speaks the broker line protocol
// over the wire's framing and scrambler, logs users on from its data set, checks the
// handshake, runs the second-password and security-question flows, and answers account
// imports and searches from its tables: a search text is matched against the few forms the
// account search builds and evaluated in code, so nothing a client sends is executed.
namespace loopback {

struct BrokerSettings {
    int port = olbem::kBrokerPort; // 0: any free port
    std::string handshake = olbem::kDefaultBrokerHandshake;
    std::uint32_t sessionKey = 123; // sent as "LoG:OK<key>"
    int heartbeatMs = 0;            // "HB:" every so often; 0: never
    int loginTimeoutMs = 30000;
    bool verbose = false;
    std::size_t logBytes = 8u << 20;
};

class BrokerServer {
public:
    BrokerServer(BrokerSettings settings, BrokerData data);
    ~BrokerServer();

    bool Start(std::string* error);
    void Stop();
    int Port() const { return m_port; }

    // Any thread; carried out by the server's thread.
    void DropConnections();
    // "SK:<key>" to every logged-on client; the key changes for it at once.
    void RotateKeys(std::uint32_t key);
    // One line (UTF-8) to every logged-on client, in its link form.
    void Broadcast(const std::string& line);
    // "NewPW2:<key>" or "New3Q:<chosen>" to the clients of one user.
    void AskNewSecondPassword(const std::string& user, std::uint32_t key);
    void AskNewQuestions(const std::string& user);
    // From now on every new order and modification is refused with `text` (empty: none).
    void RefuseOrders(const std::string& text);
    // While set, order lines are taken and neither booked nor answered, as when the link
    // fails between a line and its reply.
    void LeaveOrdersUnanswered(bool leave);
    // While set, the server keeps its connections and reads, but sends nothing: a stalled
    // server.
    void Stall(bool stalled);

    struct Stats {
        int connections = 0;
        int logons = 0;
        int denials = 0;
        int handshakesOk = 0;
        int handshakesBad = 0;
        int secondOk = 0;
        int secondBad = 0;
        int byes = 0;
        int drops = 0;
        int searches = 0;
        int searchesRefused = 0;
        int sessions = 0; // sessions sent (customer, privileges, tables)
        int orders = 0;   // order lines taken
        int orderRefusals = 0;
        int ordersUnanswered = 0;
    };
    Stats GetStats() const;
    // The plain lines received (UTF-8), by connection number from 1.
    std::vector<std::vector<std::string>> Received() const;
    // A copy of the data set as it stands (field writes and changed passwords included).
    BrokerData Data() const;

private:
    struct Client;
    void Run(std::stop_token stop);
    void Handle(Client& c, const std::string& wire);
    void OnLogon(Client& c, const std::string& text);
    void OnReady(Client& c, const std::string& command, const std::string& payload);
    void SendSession(Client& c);
    // Calls `act` for each client in session (only `*user`'s when given); on the server's
    // thread, under the lock.
    void ForSessions(const std::string* user, const std::function<void(Client&)>& act);
    // The order lines; false for a command that is not one.
    bool OnOrder(Client& c, const std::string& command, const std::string& payload);
    struct OrderCall;
    void PlaceOrder(OrderCall& call, const std::string& command, const std::vector<std::string>& f);
    void ChangeOrder(OrderCall& call, const std::string& command, const std::string& rest,
                     const std::vector<std::string>& f);
    // The account is the client's own, or one of the officer's accounts.
    bool MayTrade(const BrokerUser& u, const std::string& account) const;
    void Queue(Client& c, const std::string& line); // UTF-8, in the client's link form
    bool Flush(Client& c);
    void Log(const char* dir, int conn, const std::string& line) const;
    std::vector<std::string> Search(const BrokerUser& user, const std::string& where, bool* ok);

    BrokerSettings m_settings;
    int m_listen = -1;
    int m_port = 0;

    mutable std::mutex m_lock; // guards everything below
    BrokerData m_data;
    bool m_leaveUnanswered = false;
    bool m_stalled = false;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::deque<std::pair<int, std::string>> m_log;
    std::size_t m_logBytes = 0;
    Stats m_stats;
    std::vector<std::function<void()>> m_commands;
    std::jthread m_thread;
};

// "~!" to "~" and "~~" with two hex digits to that byte: the reverse of EscapeText.
std::string UnescapeText(const std::string& text);

} // namespace loopback
