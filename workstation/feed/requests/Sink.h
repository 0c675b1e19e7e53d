#pragma once

#include "workstation/resources/ResourceIds.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class MessageTarget;
}

// Pending server requests. A request line is the key, the id in decimal, '|' and the query
// ("Graph?1042|**EGS60121C018|31"); every reply line is the command, ':', the id, '|' and the
// payload, and reaches the request of that id. UI thread only: nothing here is locked.
namespace olbem {

// Posted to the main window (lParam = the id) when a request is destroyed before it was
// marked done, so that the server is told to forget the id.
inline constexpr std::uint32_t WmSinkDropped = res::WmSinkDropped;

class NewsTree;

class Sink {
public:
    // Registers the request under the next id (1000 for the first of the process).
    Sink();
    // Unregisters; posts WmSinkDropped when the done flag is still 0.
    virtual ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    long GetId() const { return m_id; }
    int IsDone() const { return m_done; }
    // Set by the owner (or a self-deleting kind) when no further replies are wanted.
    void SetDone(int done = 1) { m_done = done; }
    const std::string& GetKey() const { return m_key; }
    void SetKey(std::string key) { m_key = std::move(key); }
    // The query of the last line built; replayed after the session is re-established.
    const std::string& GetQuery() const { return m_query; }
    void ClearQuery() { m_query.clear(); }
    // Kinds that ask for something else on the next replay keep that query instead.
    void KeepQuery(std::string query) { m_query = std::move(query); }
    // Where the news kinds put what they receive (not owned).
    void SetTree(NewsTree* tree, long item) {
        m_tree = tree;
        m_treeItem = item;
    }
    NewsTree* GetTree() const { return m_tree; }
    long GetTreeItem() const { return m_treeItem; }

    // One reply payload (binary chunks may hold any byte). The base answers 0.
    virtual int OnData(std::string_view payload);
    // Keeps the query; the line becomes key + "%ld|" of the id + query. 1.
    virtual int BuildRequest(const std::string& query, std::string& line);
    // Kinds that accumulate empty themselves before a replay. The base answers 0.
    virtual int Reset();
    // Calls OnData. A kind may delete itself inside: nothing touches the request after it.
    virtual int Dispatch(std::string_view payload);

    // payload = the id, '|' and the reply. The request's answer, or 0 when the '|' is
    // missing or first, or no live request has the id.
    static int RouteReply(std::string_view payload, int extra = 0);

    // The connection the last line was built on (0 = none connected then).
    int SentOnConnection() const { return m_sentOn; }

private:
    long m_id = 0;
    int m_done = 0;
    std::string m_query;
    std::string m_key;
    NewsTree* m_tree = nullptr;
    long m_treeItem = 0;
    int m_sentOn = 0;
};

Sink* FindSink(long id);
// Orders two requests by id.
bool CompareSinkIds(const Sink* a, const Sink* b);
// The number of live requests.
int CountSinks();

using SinkSendCallback = int (*)(void* context, const std::string& line);
// After "AllSent": every request not done and not already sent on the current connection
// of the "Main" link is reset and, when its kept query is not empty, built again and passed
// to the callback in id order (stops at the first answer 0). Gives the number collected.
int ReplayPendingSinks(void* context, SinkSendCallback send);

// The main window of the UI thread, where WmSinkDropped goes (null: nothing is posted).
void SetSinkMainWindow(platform::MessageTarget* window);
platform::MessageTarget* GetSinkMainWindow();

// Deletes every live request (shutdown). Their destructors post nothing.
void DeleteAllSinks();

} // namespace olbem
