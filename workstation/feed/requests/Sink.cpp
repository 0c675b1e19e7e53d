#include "workstation/feed/requests/Sink.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/wire/Listsener.h"

namespace olbem {

namespace {

// id -> live request; ordered, so iteration is by id.
std::map<long, Sink*>& Registry() {
    static std::map<long, Sink*> registry;
    return registry;
}
long g_nextId = 1000;
platform::MessageTarget* g_mainWindow = nullptr;
bool g_deletingAll = false;

// The number of the main link's current connection, 0 while it is not connected: a line
// queued then is dropped by the link thread before its next connection. Numbers are unique
// in the process, so a line sent before a server switch is never taken as sent on the new link.
int CurrentConnection() {
    ProgLink* hub = GetProgLink();
    Listsener* link = hub ? hub->GetLink("Main") : nullptr;
    return link && link->IsConnected() ? link->ConnectionNumber() : 0;
}

} // namespace

Sink::Sink() {
    m_id = g_nextId++;
    Registry()[m_id] = this;
}

Sink::~Sink() {
    Registry().erase(m_id);
    if (m_done || g_deletingAll || !g_mainWindow)
        return;
    platform::EventLoop* loop = platform::EventLoop::Current();
    if (loop && platform::MessageTarget::IsAlive(g_mainWindow))
        loop->PostMessage(g_mainWindow, WmSinkDropped, 0, static_cast<std::intptr_t>(m_id));
}

int Sink::OnData(std::string_view) {
    return 0;
}

int Sink::BuildRequest(const std::string& query, std::string& line) {
    m_query = query;
    line = m_key + platform::FormatC("%ld|", m_id) + query;
    m_sentOn = CurrentConnection();
    return 1;
}

int Sink::Reset() {
    return 0;
}

int Sink::Dispatch(std::string_view payload) {
    return OnData(payload);
}

int Sink::RouteReply(std::string_view payload, int) {
    std::size_t bar = payload.find('|');
    if (bar == std::string_view::npos || bar == 0)
        return 0;
    Sink* sink = FindSink(platform::ReadLong(payload.substr(0, bar)));
    return sink ? sink->Dispatch(payload.substr(bar + 1)) : 0;
}

Sink* FindSink(long id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

bool CompareSinkIds(const Sink* a, const Sink* b) {
    return a->GetId() < b->GetId();
}

int CountSinks() {
    return static_cast<int>(Registry().size());
}

int ReplayPendingSinks(void* context, SinkSendCallback send) {
    if (Registry().empty())
        return 0;
    // Lines built on the current connection went out on it already; sending them again
    // would double chart points and uploads.
    int current = CurrentConnection();
    std::vector<Sink*> collected;
    std::vector<Sink*> all;
    for (auto& [id, sink] : Registry())
        all.push_back(sink);
    for (Sink* sink : all) {
        if (sink->IsDone())
            continue;
        if (current != 0 && sink->SentOnConnection() == current)
            continue;
        sink->Reset();
        if (!sink->GetQuery().empty())
            collected.push_back(sink);
    }
    std::sort(collected.begin(), collected.end(), CompareSinkIds);
    for (Sink* sink : collected) {
        std::string line;
        std::string query = sink->GetQuery();
        sink->BuildRequest(query, line);
        if (!send || send(context, line) == 0)
            break;
    }
    return static_cast<int>(collected.size());
}

void SetSinkMainWindow(platform::MessageTarget* window) {
    g_mainWindow = window;
}

platform::MessageTarget* GetSinkMainWindow() {
    return g_mainWindow;
}

void DeleteAllSinks() {
    g_deletingAll = true;
    while (!Registry().empty())
        delete Registry().begin()->second;
    g_deletingAll = false;
}

} // namespace olbem
