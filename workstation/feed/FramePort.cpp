#include "workstation/feed/FramePort.h"

#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/Sink.h"

namespace olbem {

FramePort::FramePort(platform::EventLoop& loop) : m_loop(loop) {
    m_session = std::make_unique<MarketSession>(*this, m_loop);
    m_services.SetSend([this](const std::string& text) { return m_session->SendToServer(text); });
    SetProgLink(&m_hub);
    SetSinkMainWindow(this);
}

FramePort::~FramePort() {
    // The session's link unregisters from the hub while both still exist.
    m_session.reset();
    if (GetSinkMainWindow() == this)
        SetSinkMainWindow(nullptr);
    if (GetProgLink() == &m_hub) {
        SetProgLink(nullptr);
        if (GetUploadFunction() == UploadOverMainLink)
            SetUploadFunction(nullptr);
    }
}

std::unique_ptr<MarketLink> FramePort::MakeLink(const LinkConfig& config) {
    return MakeHubLink(config, &m_incoming, &m_lock, &m_loop, m_session.get(), m_hub);
}

int FramePort::TakeIncoming(int max, std::function<void(std::string&&)> out) {
    return TakeIncomingFrom(m_incoming, m_lock, max, out);
}

void FramePort::OnLinkStarted(const std::string&) {
    SetUploadFunction(UploadOverMainLink);
}

void FramePort::OnServiceCommand(const std::string& command, const std::string& payload) {
    m_services.OnServiceCommand(command, payload);
}

void FramePort::RouteReply(long id, const std::string& command, const std::string& reply) {
    m_services.RouteReply(id, command, reply);
}

void FramePort::OnTableDeclared(const std::string& name, int) {
    m_services.OnTableDeclared(name, this);
}

void FramePort::ShowRepeater(const std::string& name) {
    m_hub.SetRepeaterName(name);
}

void FramePort::OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (msg == WmSinkDropped && m_session)
        m_session->OnMessage(msg, wParam, lParam);
}

} // namespace olbem
