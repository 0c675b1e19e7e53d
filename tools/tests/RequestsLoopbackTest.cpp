// Pending requests and the side services against the loopback server, through the market
// session: chart data and a history from coded replies, a file download, uploads in chunks,
// user messages both ways, and the replay after "AllSent".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"
#include "recordsets/records/WRset.h"
#include "series/PGraph.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/tests/LoopbackSupport.h"
#include "tools/tests/RequestSupport.h"
#include "workstation/feed/RequestServices.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/wire/Listsener.h"

namespace {

using olbem::MarketSession;

// The frame's port: a real link thread registered in the hub, and the request services.
struct RequestPort : feedtest::FakePort {
    // MakeLink hands this queue and its lock to the link, and TakeIncoming drains the same queue
    // with the same lock; that is how lines cross from the link's thread to the session.
    std::deque<std::string> wire;
    std::mutex lock;
    // These four are borrowed, not owned. SetUp fills them before a test connects, since MakeLink
    // dereferences `hub` and the two service callbacks dereference `services`.
    platform::EventLoop* loop = nullptr;
    platform::MessageTarget* owner = nullptr;
    olbem::ProgLink* hub = nullptr;
    olbem::RequestServices* services = nullptr;
    // Counts over the whole test and is not reset by a reconnect, so a test waits for 1 after the
    // first logon and for 2 after the second.
    int allSent = 0;

    std::unique_ptr<olbem::MarketLink> MakeLink(const olbem::LinkConfig& config) override {
        return olbem::MakeHubLink(config, &wire, &lock, loop, owner, *hub);
    }
    int TakeIncoming(int max, std::function<void(std::string&&)> out) override {
        return olbem::TakeIncomingFrom(wire, lock, max, out);
    }
    void OnAllSent(bool) override { ++allSent; }
    void OnServiceCommand(const std::string& command, const std::string& payload) override {
        FakePort::OnServiceCommand(command, payload);
        services->OnServiceCommand(command, payload);
    }
    void RouteReply(long id, const std::string& command, const std::string& reply) override {
        services->RouteReply(id, command, reply);
    }
};

// Keeps the messages in the order they come. It stands in for the main window, and without a
// session it serves as a plain progress window.
struct Recorder : platform::MessageTarget {
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        got.push_back({msg, static_cast<long>(w), static_cast<long>(l)});
        // The message has been recorded by now, so `got` holds drops as well as notices.
        if (msg == olbem::WmSinkDropped && session) // as the main frame does
            session->OnSinkDropped(static_cast<long>(l));
    }
    MarketSession* session = nullptr;
    struct Got {
        std::uint32_t msg;
        long w, l;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
};

// The members are destroyed in reverse order, which matters here: `services` refers to `hub`, and
// the session refers to `port` and `loop`, so each is declared after what it uses.
struct Requests : ::testing::Test {
    platform::ManualLoop loop;
    olbem::ProgLink hub;
    olbem::RequestServices services{hub};
    RequestPort port;
    Recorder mainWindow;
    std::unique_ptr<loopback::MarketServer> server;
    std::unique_ptr<MarketSession> s;

    void SetUp() override {
        // The loop, the hub, the sinks' main window and the upload function are process-wide
        // settings; TearDown puts each of them back to null so that the next test starts without
        // pointers into this fixture.
        platform::EventLoop::SetCurrent(&loop);
        olbem::SetProgLink(&hub);
        olbem::SetSinkMainWindow(&mainWindow);
        olbem::SetUploadFunction(olbem::UploadOverMainLink);
        loopback::MarketSettings settings = loopbacktest::QuietSettings();
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(settings, server));
        s = std::make_unique<MarketSession>(port, loop);
        // The port is completed after the session is built because the session is itself the
        // link's owner. No link is made before LoggedOnAndLoaded calls Connect.
        port.loop = &loop;
        port.owner = s.get();
        port.hub = &hub;
        port.services = &services;
        // Reads `s` at the time of the call, so nothing may be sent through the services once
        // TearDown has reset the session.
        services.SetSend([this](const std::string& text) { return s->SendToServer(text); });
        loopbacktest::PointAt(*s, *server);
        mainWindow.session = s.get();
    }
    void TearDown() override {
        // Cleared before the sinks are deleted, so that a drop reported by an unfinished one is
        // recorded but no longer passed to the session. The sinks go while the main window is
        // still set, and the session goes before the server it talks to.
        mainWindow.session = nullptr;
        olbem::DeleteAllSinks();
        s.reset();
        server->Stop();
        olbem::SetUploadFunction(nullptr);
        olbem::SetSinkMainWindow(nullptr);
        olbem::SetProgLink(nullptr);
        platform::EventLoop::SetCurrent(nullptr);
    }
    template <class F> bool PumpUntil(F done) { return loopbacktest::PumpUntil(loop, done); }
    // Connects when there is no link yet; otherwise it just waits. `allSent` is the total to
    // reach, not a number of further "AllSent" lines.
    bool LoggedOnAndLoaded(int allSent = 1) {
        if (!s->HasLink())
            s->Connect(false);
        return PumpUntil([&] { return port.allSent >= allSent; });
    }
    int Count(std::size_t connection, const std::string& prefix) {
        return loopbacktest::CountReceived(*server, connection, prefix);
    }
    // Gives back the session's own result: 1 when the line was sent, 0 when there was no link to
    // send it on.
    int Send(olbem::Sink& request, const std::string& query) {
        std::string line;
        request.BuildRequest(query, line);
        return s->SendToServer(line);
    }
};

TEST_F(Requests, ChartDataFillsASeriesFromCodedReplies) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    olbem::GraphData chart;
    chart.SetKey("Graph?");
    auto* g = loopbacktest::MinuteSeries();
    chart.SetGraph(g);
    // The server codes these rows (today, within its base-year window, before 16:00).
    int coded = 0;
    // Builds the reply the server would give for this same query and counts its "G:" lines, the
    // coded form. This makes sure that the test goes through the decoder and does not pass on
    // plain rows.
    for (const std::string& l :
         loopback::BuildGraphReply(loopback::MarketData::BuiltIn(), loopback::FeedOptions{},
                                   chart.GetId(), "**EGS60121C018|31", std::time(nullptr)))
        coded += l.rfind("G:", 0) == 0;
    EXPECT_EQ(coded, 20);
    ASSERT_EQ(Send(chart, "**EGS60121C018|31"), 1);
    // Waits for at least 20 and then checks for exactly 20, so a row added twice fails the test
    // instead of ending the wait unnoticed.
    ASSERT_TRUE(PumpUntil([&] { return g->GetSize() >= 20; })) << g->GetSize();
    EXPECT_EQ(g->GetSize(), 20);
    for (int i = 0; i < g->GetSize(); ++i) {
        plintar::PObj* p = g->GetPoint(i);
        EXPECT_GT(p->GetClose(), 0);
        EXPECT_GE(p->GetHigh(), p->GetLow());
    }
    // Marks the request finished before it leaves scope; an unfinished one is reported as dropped
    // and unlinked at the server, as ARequestDroppedUnfinishedIsUnlinked shows.
    chart.SetDone();
}

TEST_F(Requests, HistoryRowsFillTheHistoryTable) {
    auto history = std::make_unique<kelmora::WRset>();
    const char* names[] = {"SymbolID", "Date", "Open", "Close", "High", "Low", "Volume"};
    for (int i = 0; i < 7; ++i)
        history->AddColumn(i, names[i], i == 0 ? 0 : 1);
    // The request below is never given a table: its rows find this one by the registered name
    // "History", so the name must be registered before the request is sent.
    ASSERT_EQ(kelmora::WRset::Register(history.get(), "History"), 1);
    ASSERT_TRUE(LoggedOnAndLoaded());
    olbem::HistoryData request("EGS30901C010");
    request.SetKey("Graph?");
    ASSERT_EQ(Send(request, "EGS30901C010|51"), 1);
    ASSERT_TRUE(PumpUntil([&] { return history->GetCount() >= 20; }));
    EXPECT_EQ(history->GetCount(), 20);
    kelmora::Position pos = history->GetStartPosition();
    kelmora::WRecord* r = history->GetNextRecord(pos);
    ASSERT_NE(r, nullptr);
    std::string symbol;
    history->GetData(r, 0, symbol);
    EXPECT_EQ(symbol, "EGS30901C010");
    // A row's key starts with the symbol and a colon, so the rows of several symbols can share the
    // table.
    EXPECT_EQ(r->GetKey().rfind("EGS30901C010:", 0), 0u);
    request.SetDone();
    // The registry was given a raw pointer, so the name is withdrawn before `history` is destroyed
    // at the end of the scope.
    kelmora::WRset::Unregister("History");
}

TEST_F(Requests, FileDownloadReportsProgressAndMatchesItsSize) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    // Has no session, so it just records. It has to outlive the download, and DownloadTestFile
    // returns a path only when the request is gone.
    Recorder progress;
    const auto path = loopbacktest::DownloadTestFile(*this, "requests-dl-", progress);
    ASSERT_FALSE(path.empty());
    using G = Recorder::Got;
    // 1234 bytes: a header, then 500, 500 and 234.
    EXPECT_EQ(progress.got,
              (std::vector<G>{{4059, 1, 3}, {4059, 2, 3}, {4059, 3, 3}, {4059, 0, 0}}));
    // Must come before ExpectTestFile, which removes the file after reading it.
    EXPECT_EQ(std::filesystem::file_size(path), 1234u);
    ASSERT_NO_FATAL_FAILURE(loopbacktest::ExpectTestFile(path));
    EXPECT_TRUE(server->Desk().Unlinked().empty()); // it ended done: no "Unlink?"
}

TEST_F(Requests, ObjectArrivesThroughItsNotice) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    const long id = loopbacktest::SendLogoRequest(*this);
    ASSERT_TRUE(PumpUntil([&] { return !mainWindow.got.empty(); }));
    // The notice carries the value given to SetNotice, 5, and the id of the sink, by which the
    // receiver looks the object up.
    ASSERT_EQ(mainWindow.got[0], (Recorder::Got{olbem::WmFileReceived, 5, id}));
    auto* found = dynamic_cast<olbem::FileImg*>(olbem::FindSink(mainWindow.got[0].l));
    ASSERT_NE(found, nullptr);
    std::vector<unsigned char> bytes = found->TakeBuffer();
    ASSERT_EQ(bytes.size(), 3008u);
    EXPECT_EQ(bytes[0], 0x89);
    EXPECT_EQ(bytes[3007], 'L');
    // A sink that reports by notice stays alive for its receiver, who takes the buffer and then
    // deletes it.
    delete found;
}

TEST_F(Requests, UploadGoesInChunksAfterTheServersTicket) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    const std::vector<unsigned char> data = loopbacktest::UploadBytes(); // above 127 survive
    auto* upload = new olbem::ObjectSend;
    // The id is read before Start because the upload deletes itself when it is finished;
    // afterwards the pointer may not be used, and FindSink with the id tells whether it is gone.
    long id = upload->GetId();
    upload->Start("View1.sav", data);
    ASSERT_TRUE(PumpUntil([&] { return loopbacktest::FirstUploadComplete(*server); }));
    auto u = server->Desk().Uploads()[0];
    EXPECT_EQ(u.object, "View1.sav");
    EXPECT_EQ(u.length, 1200);
    EXPECT_EQ(u.total, 1200u);
    // 1200 bytes in chunks of at most 500 make three: 500, 500 and 200.
    EXPECT_EQ(u.count, 3u);
    EXPECT_EQ(u.chunks, (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_EQ(u.data, std::string(data.begin(), data.end()));
    EXPECT_EQ(olbem::FindSink(id), nullptr);

    // The two-step form: lines and "Confirm:" after the first ticket, the data after the second.
    auto* upload2 = new olbem::ObjectSend2;
    upload2->AddLine("To:operator");
    upload2->AddLine("Subject:chart");
    upload2->Start("c.tgr", std::vector<unsigned char>(600, 'c'));
    // The size is tested first, so `all[1]` is not read while the server knows of the first upload
    // alone.
    ASSERT_TRUE(PumpUntil([&] {
        auto all = server->Desk().Uploads();
        return all.size() == 2 && all[1].complete;
    }));
    auto u2 = server->Desk().Uploads()[1];
    EXPECT_EQ(u2.lines, (std::vector<std::string>{"To:operator", "Subject:chart"}));
    EXPECT_TRUE(u2.confirmed);
    EXPECT_EQ(u2.chunks, (std::vector<std::size_t>{500, 100}));

    // Refused: the server's words are shown, nothing is sent.
    std::vector<std::string> shown;
    olbem::SetObjectSendMessageBox([&](const std::string& m) { shown.push_back(m); });
    // The message box function writes to `shown` by reference. Declared after `shown`, this guard
    // runs before that vector is destroyed, also when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetObjectSendMessageBox(
        [&] { olbem::SetObjectSendMessageBox(nullptr); });
    server->Desk().SetMaxUpload(100);
    auto* refused = new olbem::ObjectSend;
    long refusedId = refused->GetId();
    // 101 bytes is one more than the limit set above.
    refused->Start("big.sav", std::vector<unsigned char>(101, 'b'));
    // A refused upload ends too: its sink is gone, just as after a complete one.
    ASSERT_TRUE(PumpUntil([&] { return olbem::FindSink(refusedId) == nullptr; }));
    EXPECT_EQ(shown, (std::vector<std::string>{"Object too large"}));
    EXPECT_EQ(server->Desk().Uploads().size(), 2u);
}

TEST_F(Requests, UserMessagesBothWays) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    std::vector<olbem::Tone> tones;
    services.Messages().SetTones([&](const olbem::Tone& t) { tones.push_back(t); });
    // Send returns an empty text when the message was accepted for sending, otherwise the reason.
    // The addressee is the logged-on user himself, so the one session sees both the sending and
    // the delivery.
    EXPECT_EQ(services.Messages().Send(olbem::LevelNormal, "trader", "Hello", "Market opens late"),
              "");
    ASSERT_TRUE(PumpUntil([&] { return !services.Messages().Received().empty(); }));
    const olbem::ReceivedMessage& m = services.Messages().Received()[0];
    EXPECT_EQ(m.sender, "trader"); // the server names the sender
    EXPECT_EQ(m.header, "Hello");
    EXPECT_EQ(m.text, "Market opens late");
    EXPECT_EQ(m.level, 2);
    EXPECT_EQ(m.timeSent.size(), 8u);
    EXPECT_EQ(tones, (std::vector<olbem::Tone>{{1200, 200}, {800, 200}}));

    // Panic only from an operator: the server refuses it for this user.
    EXPECT_EQ(services.Messages().Send(olbem::LevelPanic, "trader", "Halt", "Stop"), "");
    ASSERT_TRUE(PumpUntil([&] { return !port.shown.empty(); }));
    EXPECT_NE(port.shown.back().find("Only operators may send Panic messages"), std::string::npos);
    EXPECT_EQ(services.Messages().Received().size(), 1u);
    // A typed '|' never reaches the wire.
    EXPECT_EQ(services.Messages().Send(2, "trader", "T", "x|1=operator"),
              "Character not allowed |");
}

TEST_F(Requests, ARequestDroppedUnfinishedIsUnlinked) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    // The chart is a local of SendAndDropChart and is destroyed there without SetDone. The drop
    // reaches the main window as WmSinkDropped, Recorder hands it to the session, and the server
    // then gets the "Unlink?" with the same id.
    const long id = loopbacktest::SendAndDropChart(*this);
    ASSERT_TRUE(PumpUntil([&] { return !server->Desk().Unlinked().empty(); }));
    EXPECT_EQ(server->Desk().Unlinked(), (std::vector<long>{id}));
}

TEST_F(Requests, PendingRequestsGoAgainAfterAllSentOnceEach) {
    // Built before any link: its line is lost, so the first "AllSent" sends it.
    olbem::GraphData chart;
    chart.SetKey("Graph?");
    auto* g = new plintar::PGraph;
    g->SetType(7);
    g->SetCloseType(1);
    g->SetTimeUnit(5, 1);
    chart.SetGraph(g);
    // There is no link yet, so the result is 0, but the request stays pending with its query.
    EXPECT_EQ(Send(chart, "EGS65571C019|51"), 0);
    // The closing '|' belongs to the prefix: without it, id 1 would also count the lines of id 12.
    const std::string line = "Graph?" + std::to_string(chart.GetId()) + "|";
    ASSERT_TRUE(LoggedOnAndLoaded());
    ASSERT_TRUE(PumpUntil([&] { return g->GetSize() >= 20; }));
    EXPECT_EQ(Count(0, line), 1);

    // A request sent on this connection is not sent again by the next replay on it.
    olbem::GraphData later;
    later.SetKey("Graph?");
    // This request is given no series of its own, so the wait further down checks GetGraph for
    // null before asking its size.
    Send(later, "EGS3G0Z1C014|51");
    const std::string laterLine = "Graph?" + std::to_string(later.GetId()) + "|";
    // At the server before the drop, or it was never sent on this connection.
    ASSERT_TRUE(PumpUntil([&] { return Count(0, laterLine) == 1; }));

    // Reconnect: the series is emptied and filled again, each request asked for once.
    server->DropConnections();
    // The second "AllSent" of the test, the one that ends the loading on the new connection.
    ASSERT_TRUE(LoggedOnAndLoaded(2));
    // The size alone proves nothing here, because the 20 bars of the first connection would
    // satisfy it; the line must also have reached the server on connection 1.
    ASSERT_TRUE(PumpUntil([&] { return g->GetSize() >= 20 && Count(1, line) == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return later.GetGraph() && later.GetGraph()->GetSize() >= 20; }));
    EXPECT_EQ(g->GetSize(), 20);
    EXPECT_EQ(Count(1, line), 1);
    // Connection 0 still shows one line: the replay went out on the new connection alone.
    EXPECT_EQ(Count(0, laterLine), 1);
    EXPECT_EQ(Count(1, laterLine), 1);
    chart.SetDone();
    later.SetDone();
}

// Another member's workstation: its own link in the hub, its replies routed as the frame does.
struct Peer : platform::MessageTarget {
    // The link fills `incoming` under `lock`, and Deliver empties it on the test's side. Both are
    // destroyed before `link`, being declared after it, so the link has to be stopped while the
    // peer is still whole.
    olbem::Listsener link;
    std::deque<std::string> incoming;
    std::mutex lock;
    bool loggedOn = false;
    void OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    void Deliver() {
        std::deque<std::string> got;
        {
            // The lock is held for the swap alone, so the link can go on adding lines while the
            // replies are routed.
            std::lock_guard g(lock);
            got.swap(incoming);
        }
        for (const std::string& m : got) {
            // Stays true once set, whatever lines follow.
            loggedOn |= m.rfind("Log:OK", 0) == 0;
            // Cuts off the five characters of "Sink:" and leaves the id and the answer. Other
            // lines are dropped, as this peer does nothing but upload.
            if (m.rfind("Sink:", 0) == 0)
                olbem::Sink::RouteReply(std::string_view(m).substr(5));
        }
    }
};

std::string Envelope(const std::string& xml, const std::string& data) {
    std::string b;
    // The length of the XML comes first, in four bytes with the lowest first: 300 is 0x12C and
    // gives 2C 01 00 00. It tells a reader where the XML ends and the raw data begins.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>(xml.size() >> (8 * i)));
    return b + xml + data;
}

TEST_F(Requests, AnObjectSentToMembersReachesEachLoggedOnAddresseeOnly) {
    ASSERT_TRUE(LoggedOnAndLoaded()); // trader, User_ID 11
    Peer peer;
    peer.link.SetIncoming(&peer.incoming, &peer.lock);
    peer.link.SetHost("127.0.0.1");
    peer.link.SetPort(server->Port());
    peer.link.SetLoginLine("Log:_member/pw=tester@box (6.1.2) [0.01]");
    peer.link.SetOwner(&loop, &peer, olbem::WmLinkState);
    // StartOnLink finds its link by this name in the hub, so the peer is registered before the
    // upload starts.
    hub.Register("Peer", &peer.link);
    peer.link.Start();
    // The session's loop does not deliver the peer's lines, so each check of the condition empties
    // its queue first. With the plain PumpUntil the ticket for the peer's upload would never be
    // routed and the wait would not succeed.
    auto pump = [&](auto done) {
        return PumpUntil([&] {
            peer.Deliver();
            return done();
        });
    };
    ASSERT_TRUE(pump([&] { return peer.loggedOn; }));

    // Binary data past the envelope, with a zero and bytes above 127, longer than one chunk.
    std::string data(3000, '\0');
    // Steps of 7 run through all 256 byte values before they repeat, since 7 and 256 share no
    // factor; the first byte is zero.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    const std::string bytes =
        Envelope("<ZorvanObj><Title>notes</Title><Ext>txt</Ext><IsFile/><SenderID>Member</SenderID>"
                 "</ZorvanObj>",
                 data);
    auto* send = new olbem::ObjectSend2;
    // 11 twice, 14 not logged on, 99 nobody, "x" no id.
    send->AddLine("UserID:11,14,11");
    send->AddLine("UserID:99,x");
    send->StartOnLink("Name_Eng=notes.txt;Owner_id=0;Type_ID=3;",
                      std::vector<unsigned char>(bytes.begin(), bytes.end()), "Peer");
    ASSERT_TRUE(pump([&] { return !mainWindow.got.empty(); }));
    // One notice, although 11 was named twice.
    ASSERT_EQ(mainWindow.got.size(), 1u);
    EXPECT_EQ(mainWindow.got[0].msg, olbem::WmFileReceived);
    EXPECT_EQ(mainWindow.got[0].w, 1);
    auto* got = dynamic_cast<olbem::FileImg*>(olbem::FindSink(mainWindow.got[0].l));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetKind(), 3);
    EXPECT_EQ(got->GetObjectName(), "Name_Eng=notes.txt;Owner_id=0;Type_ID=3;");
    std::vector<unsigned char> received = got->TakeBuffer();
    EXPECT_EQ(std::string(received.begin(), received.end()), bytes);
    delete got;
    // A relay is forgotten once its addressee has been served; the ids that were not logged on or
    // not known leave none waiting.
    EXPECT_EQ(server->Desk().PendingRelays(), 0u);
    // The sender was offered nothing.
    EXPECT_EQ(loopbacktest::CountReceived(*server, 1, "Sink:R"), 0);

    // The name is withdrawn from the hub first, so that nobody is handed a link that is being
    // stopped.
    hub.Register("Peer", nullptr);
    peer.link.Stop();
}

TEST_F(Requests, ARelayedObjectGoesOnlyToItsAddressee) {
    // Someone else's connection naming the relay ticket gets nothing.
    loopback::RequestDesk desk;
    loopback::RequestDesk::Upload u;
    u.object = "Name_Eng=x;";
    u.data = "abc";
    std::vector<loopback::RequestDesk::Out> out;
    // Works on a desk without a server: Relay puts an offer into `out` for the addressee, with the
    // relay's ticket, the object's name and its size, here 3 for "abc".
    desk.Relay(u, {"trader"}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].user, "trader");
    EXPECT_EQ(out[0].line, "ObjectSend2:R000001|Name_Eng=x;|3");
    out.clear();
    // True with nothing in `out`: the line was the desk's to handle, but a wrong user is given no
    // answer.
    EXPECT_TRUE(desk.Handle("member", "Sink:R000001|ok:5|", out));
    EXPECT_TRUE(out.empty());
    // Before the addressee asked, a bare key is not yet the go-ahead.
    EXPECT_TRUE(desk.Handle("trader", "Sink:R000001|ok:", out));
    EXPECT_TRUE(out.empty());
    // The 5 is the addressee's own request id; from here on the desk answers to "Sink:5|" and no
    // longer by ticket.
    EXPECT_TRUE(desk.Handle("trader", "Sink:R000001|ok:5|", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].line, "Sink:5|Confirm:");
    out.clear();
    EXPECT_TRUE(desk.Handle("member", "Sink:R000001|ok:", out));
    EXPECT_TRUE(out.empty());
    // The same bare line that was ignored above now releases the data, because the addressee has
    // named his id in between.
    EXPECT_TRUE(desk.Handle("trader", "Sink:R000001|ok:", out));
    ASSERT_EQ(out.size(), 2u); // {total, count}, then the bytes
    // Two length bytes, low byte first, stand before the data. "abc" is added as a string of its
    // own because directly after \x00 its letters would be read as more hex digits.
    EXPECT_EQ(out[1].line, std::string("Sink:5|\x03\x00", 9) + "abc");
    EXPECT_EQ(desk.PendingRelays(), 0u);
    // Repeated ids are kept once, in the order first seen. An empty list, another key, the
    // negative -2 and the malformed 5x add nothing, while the 12 after them is still taken.
    EXPECT_EQ(loopback::RequestDesk::RecipientIds(
                  {"UserID:3,4,3", "UserID:", "Other:7", "UserID:-2,5x,12"}),
              (std::vector<long>{3, 4, 12}));
}

TEST_F(Requests, ClubItemsAreServedToTheirMembersOnly) {
    ASSERT_TRUE(LoggedOnAndLoaded()); // trader: a member of clubs 34 and 35, not 36
    // Each call makes a new object that reports to the main window; the caller deletes it after
    // its notice.
    auto fetch = [&](const std::string& item) {
        auto* object = new olbem::FileImg;
        object->SetKey("CommDataImg:");
        object->SetNotice(olbem::WmFileReceived, 1);
        Send(*object, item);
        return object;
    };
    olbem::FileImg* welcome = fetch("101");
    ASSERT_TRUE(PumpUntil([&] { return !mainWindow.got.empty(); }));
    EXPECT_EQ(mainWindow.got[0].l, welcome->GetId());
    std::vector<unsigned char> text = welcome->TakeBuffer();
    // The item's closing zero byte is part of what is served, so it is added to the expected text.
    EXPECT_EQ(std::string(text.begin(), text.end()),
              std::string("Welcome to the Market Club.") + '\0');
    delete welcome;

    // A desk of its own with one more item, 105 in club 36, tests the refusal without the server.
    // The row and its data are both put in before the desk is built.
    loopback::ClubData d = loopback::ClubData::BuiltIn();
    loopback::ItemRow row;
    row.id = 105;
    row.clubId = 36;
    row.typeId = 1;
    d.items.push_back(row);
    d.itemData[105] = "for club 36";
    loopback::ClubDesk clubs(d);
    std::vector<loopback::RequestDesk::Out> out;
    // Taken but not answered, since trader is not in club 36; the same line from member brings the
    // item.
    EXPECT_TRUE(clubs.Handle("trader", "CommDataImg:7|105", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(clubs.Handle("member", "CommDataImg:7|105", out));
    ASSERT_EQ(out.size(), 2u);
    // 12 is the ten characters of the prefix and two length bytes; 0x0b is 11, the length of "for
    // club 36". The reply begins with "DataImg:" but keeps the id 7 of the request.
    EXPECT_EQ(out[1].line, std::string("DataImg:7|\x0b\x00", 12) + "for club 36");
    out.clear();
    EXPECT_TRUE(clubs.Handle("member", "CommDataImg:7|105|x", out)); // not the form
    EXPECT_TRUE(out.empty());
}

} // namespace
