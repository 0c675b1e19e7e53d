#include "workstation/feed/RequestServices.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/wire/Listsener.h"

namespace olbem {

namespace {

class HubLink final : public MarketLink {
public:
    HubLink(const LinkConfig& config, std::deque<std::string>* incoming, std::mutex* lock,
            platform::EventLoop* loop, platform::MessageTarget* owner, ProgLink& hub)
        : m_hub(hub) {
        StartLinkThread(m_thread, config, incoming, lock, loop, owner);
        m_hub.Register("Main", &m_thread);
    }
    ~HubLink() override { Stop(); }
    void Post(std::string message) override { m_thread.Post(std::move(message)); }
    void SetLoginLine(std::string line) override { m_thread.SetLoginLine(std::move(line)); }
    bool IsConnected() const override { return m_thread.IsConnected(); }
    void Stop() override {
        if (m_hub.GetLink("Main") == &m_thread)
            m_hub.Register("Main", nullptr);
        m_thread.Stop();
    }

private:
    ProgLink& m_hub;
    Listsener m_thread;
};

int SendThrough(void* context, const std::string& line) {
    auto* send = static_cast<std::function<int(const std::string&)>*>(context);
    return *send ? (*send)(line) : 0;
}

} // namespace

std::unique_ptr<MarketLink> MakeHubLink(const LinkConfig& config, std::deque<std::string>* incoming,
                                        std::mutex* lock, platform::EventLoop* loop,
                                        platform::MessageTarget* owner, ProgLink& hub) {
    return std::make_unique<HubLink>(config, incoming, lock, loop, owner, hub);
}

RequestServices::RequestServices(ProgLink& hub) : m_hub(hub) {
    m_messages.SetSend([this](const std::string& line) { return m_send ? m_send(line) : 0; });
}

void RequestServices::SetSend(std::function<int(const std::string&)> send) {
    m_send = std::move(send);
}

int RequestServices::RouteReply(long id, const std::string& command, const std::string& reply) {
    std::string line = platform::FormatC("%ld|", id);
    if (IsBinaryReply(command))
        line += reply;
    else
        line += platform::ToCp1256(reply);
    return Sink::RouteReply(line);
}

void RequestServices::OnTableDeclared(const std::string& name, platform::MessageTarget* window) {
    if (name == "Club_Obj")
        GetVStore().Watch(name, window, WmFileReceived, 2);
}

bool RequestServices::OnServiceCommand(const std::string& command, const std::string& payload) {
    if (command == "ReplayPendingSinks") {
        ReplayPendingSinks(&m_send, SendThrough);
        return true;
    }
    if (command == "SetUser") {
        // A re-login names the user; the hub keeps its user id.
        std::string name;
        long id = 0;
        m_hub.GetUser(name, id);
        m_hub.SetUser(payload, id);
        return true;
    }
    if (platform::CompareNoCase(command, "Msg") == 0) {
        m_messages.OnServerMessage(payload);
        return true;
    }
    if (platform::CompareNoCase(command, "SyncTR") == 0) {
        m_hub.SetTradesEnabled(platform::ReadLong(payload) != 0 ? 1 : 0);
        return true;
    }
    if (command == "ObjectSend2") {
        // "<sender>|<object name>|<count>": the count is not used.
        std::size_t first = payload.find('|');
        std::size_t last = payload.rfind('|');
        if (first == std::string::npos || last == first)
            return true;
        std::string sender = payload.substr(0, first);
        std::string name = payload.substr(first + 1, last - first - 1);
        if (name.empty())
            return true;
        auto* request = new FileImg2; // deleted by the receiver of its notice
        request->SetNames(name, "Main");
        request->SetNotice(WmFileReceived, 1);
        request->SetKind(3);
        request->SetKey("Sink:" + sender + "|ok:");
        std::string line;
        request->BuildRequest("", line);
        if (m_send)
            m_send(line);
        return true;
    }
    return false;
}

} // namespace olbem
