#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/EventLoop.h"
#include "workstation/feed/RequestServices.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/session/SessionPort.h"

// The part of the main frame's session port that does not depend on windows: the incoming
// list and its lock, the link hub with the market link registered as "Main", the request
// services, and the session itself. The frame derives from it and supplies the settings,
// the parameters and the dialogs; tests do the same with plain fields.
namespace olbem {

class FramePort : public SessionPort, public platform::MessageTarget {
public:
    // Publishes the hub and this object as the requests' main window (SetProgLink,
    // SetSinkMainWindow) and makes the session on `loop`.
    explicit FramePort(platform::EventLoop& loop);
    // Ends the session (and its link) first, then withdraws what it published.
    ~FramePort() override;
    FramePort(const FramePort&) = delete;
    FramePort& operator=(const FramePort&) = delete;

    MarketSession& Session() { return *m_session; }
    ProgLink& Hub() { return m_hub; }
    RequestServices& Services() { return m_services; }

    // A link thread over this port's incoming list, registered in the hub as "Main" while
    // it runs; WmLinkState goes to the session.
    std::unique_ptr<MarketLink> MakeLink(const LinkConfig& config) override;
    int TakeIncoming(int max, std::function<void(std::string&&)> out) override;

    // Frames that override these call the base first.
    // Installs the upload over the "Main" link.
    void OnLinkStarted(const std::string& host) override;
    void OnServiceCommand(const std::string& command, const std::string& payload) override;
    void RouteReply(long id, const std::string& command, const std::string& reply) override;
    // "Club_Obj" watches the club-object store with this object as the window.
    void OnTableDeclared(const std::string& name, int id) override;
    // The repeater name is also kept in the hub.
    void ShowRepeater(const std::string& name) override;
    // WmSinkDropped goes to the session; the frame takes the rest (file notices...).
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    platform::EventLoop& m_loop;
    std::deque<std::string> m_incoming;
    std::mutex m_lock;
    ProgLink m_hub;
    RequestServices m_services{m_hub};
    std::unique_ptr<MarketSession> m_session;
};

} // namespace olbem
