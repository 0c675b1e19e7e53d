/*
 * Checks the rules that requests share: how ids are given out, how a request line is built, how a
 * reply finds its request and what a replay sends after a lost link. A Probe takes the place of a
 * real kind and records what reaches it. A request can be found by its id until it is destroyed;
 * unless SetDone was called first, its end posts a notice to the main window. That is why the
 * tests mark their probes done before they go.
 */
#include "workstation/feed/requests/Sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/tests/ProgLinkPeer.h"
#include "workstation/feed/tests/SinkFixture.h"

namespace {

using olbem::Sink;

// Records every reply and every reset.
class Probe : public Sink {
public:
    explicit Probe(std::string key = "Graph?") { SetKey(std::move(key)); }
    int OnData(std::string_view payload) override {
        // Copied, because the view points into the caller's payload.
        replies.emplace_back(payload);
        return 1;
    }
    int Reset() override {
        ++resets;
        return 1;
    }
    std::vector<std::string> replies;
    int resets = 0;
};

using SinkTest = feedtest::SinkFixture;

// Takes replayed lines: context must point to a vector of strings, and returning 1 lets the replay
// go on to the next line.
int Collect(void* context, const std::string& line) {
    static_cast<std::vector<std::string>*>(context)->push_back(line);
    return 1;
}

TEST_F(SinkTest, IdsCountUpWhateverTheKind) {
    Probe a;
    Probe b("File:");
    Probe c("ObjectSend?");
    EXPECT_GE(a.GetId(), 1000);
    // Consecutive ids show one counter for different keys; File: and ObjectSend? have none of
    // their own.
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
    EXPECT_EQ(c.GetId(), a.GetId() + 2);
    EXPECT_EQ(olbem::FindSink(b.GetId()), &b);
    a.SetDone();
    b.SetDone();
    c.SetDone();
}

TEST_F(SinkTest, RequestLineIsKeyIdBarQuery) {
    Probe p("Graph?");
    std::string line;
    // The query holds a bar of its own; only the first bar in the line ends the id.
    EXPECT_EQ(p.BuildRequest("**EGS60121C018|31", line), 1);
    EXPECT_EQ(line, "Graph?" + std::to_string(p.GetId()) + "|**EGS60121C018|31");
    EXPECT_EQ(p.GetQuery(), "**EGS60121C018|31");
    p.SetDone();
}

TEST_F(SinkTest, RepliesReachTheirRequestOnly) {
    auto p = std::make_unique<Probe>();
    long id = p->GetId();
    const std::string bar = std::to_string(id) + "|";
    struct Case {
        std::string payload;
        int result;
    };
    // With id 1000, "1000|" arrives as an empty text, "1000no bar" is refused although the number
    // is right, and " 1000|spaced" arrives because the leading space is skipped.
    const Case cases[] = {
        {bar + "1,2024-01-05 10:30,10,11,9,10.5,1000", 1},
        {bar, 1},             // an empty reply still reaches it
        {"|" + bar + "x", 0}, // no id before the bar
        {std::to_string(id) + "no bar", 0},
        {"99999999|x", 0},
        {" " + bar + "spaced", 1}, // the id is read as the C library reads numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sink::RouteReply(c.payload), c.result) << c.payload;
    ASSERT_EQ(p->replies.size(), 3u);
    EXPECT_EQ(p->replies[0], "1,2024-01-05 10:30,10,11,9,10.5,1000");
    EXPECT_EQ(p->replies[1], "");
    EXPECT_EQ(p->replies[2], "spaced");

    p->SetDone();
    p.reset();
    // A reply can still come in after its request is gone; it must be refused rather than reach
    // the freed object.
    EXPECT_EQ(Sink::RouteReply(bar + "late"), 0);
    loop.RunPending();
    EXPECT_TRUE(mainWindow.got.empty()); // done: no drop notice
}

TEST_F(SinkTest, DestroyingAnUnfinishedRequestPostsItsId) {
    // Kept outside the block because the probe is gone when the notice arrives; the id is all that
    // the receiver gets.
    long id;
    {
        Probe p;
        id = p.GetId();
    }
    EXPECT_EQ(olbem::FindSink(id), nullptr);
    EXPECT_TRUE(mainWindow.got.empty()); // posted, not sent
    loop.RunPending();
    ASSERT_EQ(mainWindow.got.size(), 1u);
    EXPECT_EQ(mainWindow.got[0].msg, olbem::WmSinkDropped);
    EXPECT_EQ(mainWindow.got[0].w, 0u);
    EXPECT_EQ(mainWindow.got[0].l, id);

    olbem::SetSinkMainWindow(nullptr);
    { Probe q; }
    loop.RunPending();
    EXPECT_EQ(mainWindow.got.size(), 1u); // no main window, nothing posted
}

TEST_F(SinkTest, ReplayResetsAndSendsPendingInIdOrder) {
    // Created out of order relative to their ids' use: 1005, 1001, 1003.
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 5; ++i)
        probes.push_back(std::make_unique<Probe>());
    std::string line;
    // Built in the order fifth, first, third, while the lines below must come out as first, third,
    // fifth.
    probes[4]->BuildRequest("E|51", line);
    probes[0]->BuildRequest("A|51", line);
    probes[2]->BuildRequest("C|51", line);
    // [1] never built a line (empty query); [3] is done.
    probes[3]->BuildRequest("D|51", line);
    probes[3]->SetDone();

    std::vector<std::string> sent;
    EXPECT_EQ(olbem::ReplayPendingSinks(&sent, Collect), 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "Graph?" + std::to_string(probes[0]->GetId()) + "|A|51");
    EXPECT_EQ(sent[1], "Graph?" + std::to_string(probes[2]->GetId()) + "|C|51");
    EXPECT_EQ(sent[2], "Graph?" + std::to_string(probes[4]->GetId()) + "|E|51");
    // The reset clears partial results, so that answers sent again don't add to the old ones.
    EXPECT_EQ(probes[0]->resets, 1);
    EXPECT_EQ(probes[1]->resets, 1); // reset even though not sent again
    EXPECT_EQ(probes[3]->resets, 0);
    for (auto& p : probes)
        p->SetDone();
}

TEST_F(SinkTest, ReplayStopsAtTheFirstRefusedLine) {
    Probe a, b;
    std::string line;
    a.BuildRequest("A", line);
    b.BuildRequest("B", line);
    int calls = 0;
    // Captures nothing, so it can be passed as a plain function; the count travels through
    // context.
    auto refuse = [](void* context, const std::string&) {
        ++*static_cast<int*>(context);
        return 0;
    };
    // The result is 2 although only one line was offered: it counts the pending requests, not the
    // lines accepted.
    EXPECT_EQ(olbem::ReplayPendingSinks(&calls, refuse), 2);
    EXPECT_EQ(calls, 1);
    a.SetDone();
    b.SetDone();
}

TEST_F(SinkTest, ReplaySkipsLinesAlreadySentOnThisConnection) {
    feedtest::PublishedHub hub;
    feedtest::ProgLinkPeer peer(hub, "Main");
    ASSERT_TRUE(peer.Ready());

    Probe before, during;
    std::string line;
    hub.Register("Main", nullptr); // built while no link is up: its line was lost
    before.BuildRequest("B", line);
    hub.Register("Main", &peer.Link());
    during.BuildRequest("D", line); // built on the current connection: already sent

    std::vector<std::string> sent;
    EXPECT_EQ(olbem::ReplayPendingSinks(&sent, Collect), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "Graph?" + std::to_string(before.GetId()) + "|B");
    // A reset here would throw away replies that may already be coming in on the live connection.
    EXPECT_EQ(during.resets, 0);

    // After the session is re-established both go again, each once.
    ASSERT_TRUE(peer.Reconnect());
    sent.clear();
    EXPECT_EQ(olbem::ReplayPendingSinks(&sent, Collect), 2);
    sent.clear();
    // The replay itself marks its lines as sent on this connection, so running it again sends
    // nothing.
    EXPECT_EQ(olbem::ReplayPendingSinks(&sent, Collect), 0);

    before.SetDone();
    during.SetDone();
}

} // namespace
