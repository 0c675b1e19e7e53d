#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/UserMessages.h"
#include "workstation/feed/session/SessionPort.h"
#include "workstation/feed/wire/Listsener.h" // LinkConfig, and the loop and target it names

// What the frame's session port hands to the requests and side services: replies to pending
// requests, "Msg", "ObjectSend2", "SyncTR", the user of a re-login ("SetUser") and the replay
// after "AllSent".
namespace olbem {

// The market link as a link thread registered in the hub as "Main" while it runs, so that
// the hub, the uploads and the replay reach it by name.
std::unique_ptr<MarketLink> MakeHubLink(const LinkConfig& config, std::deque<std::string>* incoming,
                                        std::mutex* lock, platform::EventLoop* loop,
                                        platform::MessageTarget* owner, ProgLink& hub);

class RequestServices {
public:
    explicit RequestServices(ProgLink& hub);

    // SendToServer: a UTF-8 text queued on the market link; 0 without one.
    void SetSend(std::function<int(const std::string&)> send);

    // A reply as the session hands it over (see SessionPort::RouteReply); requests get the
    // wire bytes.
    int RouteReply(long id, const std::string& command, const std::string& reply);
    // True when the command was one of these services'.
    bool OnServiceCommand(const std::string& command, const std::string& payload);
    // "Club_Obj" starts the club-object store's watch, telling `window` (the main frame).
    void OnTableDeclared(const std::string& name, platform::MessageTarget* window);

    UserMessages& Messages() { return m_messages; }

private:
    ProgLink& m_hub;
    std::function<int(const std::string&)> m_send;
    UserMessages m_messages;
};

} // namespace olbem
