// A session built the standard way, through the frame's port: the login, a chart request
// filling a price series, a file download, an object notice and an upload, a request dropped
// unfinished, and the requests replayed after "AllSent" on a new connection.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

#include "platform/core/EventLoop.h"
#include "series/PGraph.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/tests/LoopbackSupport.h"
#include "tools/tests/RequestSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/wire/Listsener.h"

namespace {

struct Got {
    std::uint32_t msg;
    long w, l;
    bool operator==(const Got&) const = default;
};

// The frame's side: settings in a map, dialogs that are never needed here, and the notices
// the requests post to the main window.
struct TestFrame : olbem::FramePort {
    using FramePort::FramePort;
    std::map<std::string, std::string> settings;
    std::vector<std::string> shown;
    std::vector<Got> notices;
    int allSent = 0;

    bool GetSetting(const std::string& name, std::string& value) override {
        return feedtest::FindValue(settings, name, value);
    }
    bool SetSetting(const std::string& name, const std::string& value) override {
        settings[name] = value;
        return true;
    }
    bool GetParam(int, std::string&) override { return false; }
    int GetVersionNumber() override { return 650; }
    void ShowMessage(const std::string& text, const std::string& caption,
                     olbem::MessageIcon) override {
        shown.push_back(caption + ": " + text);
    }
    void AskLogin(std::function<void(bool, olbem::LoginAnswer)>) override {
        shown.push_back("login dialog");
    }
    void AskNewPassword(const std::string&, int, int,
                        std::function<void(bool, std::string)>) override {
        shown.push_back("password dialog");
    }
    void OnAllSent(bool) override { ++allSent; }
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        FramePort::OnMessage(msg, w, l);
        notices.push_back({msg, static_cast<long>(w), static_cast<long>(l)});
    }
};

struct Progress : platform::MessageTarget {
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        got.push_back({msg, static_cast<long>(w), static_cast<long>(l)});
    }
    std::vector<Got> got;
};

struct Frame : ::testing::Test {
    platform::ManualLoop loop;
    std::unique_ptr<loopback::MarketServer> server;
    std::unique_ptr<TestFrame> frame;

    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        loopback::MarketSettings settings = loopbacktest::QuietSettings();
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(settings, server));
        frame = std::make_unique<TestFrame>(loop);
        olbem::MarketSession& s = frame->Session();
        loopbacktest::PointAt(s, *server);
    }
    void TearDown() override {
        olbem::DeleteAllSinks();
        frame.reset();
        if (server)
            server->Stop();
        platform::EventLoop::SetCurrent(nullptr);
    }
    template <class F> bool PumpUntil(F done) { return loopbacktest::PumpUntil(loop, done); }
    bool LoggedOnAndLoaded(int allSent = 1) {
        if (!frame->Session().HasLink())
            frame->Session().Connect(false);
        return PumpUntil([&] { return frame->allSent >= allSent; });
    }
    // As a window sends a request: through the hub, by the link's name.
    int Send(olbem::Sink& request, const std::string& query) {
        std::string line;
        request.BuildRequest(query, line);
        return frame->Hub().Send("Main", line);
    }
    int Count(std::size_t connection, const std::string& prefix) {
        return loopbacktest::CountReceived(*server, connection, prefix);
    }
    // Logged on, a minute chart asked and its 20 points come.
    void AskFilledChart(olbem::GraphData& chart, plintar::PGraph*& g) {
        chart.SetKey("Graph?");
        g = loopbacktest::MinuteSeries();
        chart.SetGraph(g);
        ASSERT_TRUE(LoggedOnAndLoaded());
        ASSERT_EQ(Send(chart, "EGS65571C019|51"), 1);
        ASSERT_TRUE(PumpUntil([&] { return g->GetSize() >= 20; }));
    }
};

TEST_F(Frame, LoginChartAndFileDownload) {
    EXPECT_EQ(olbem::GetProgLink(), &frame->Hub());
    EXPECT_EQ(olbem::GetSinkMainWindow(), frame.get());
    ASSERT_TRUE(LoggedOnAndLoaded());
    olbem::Listsener* main = frame->Hub().GetLink("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsConnected());
    EXPECT_TRUE(frame->shown.empty());

    olbem::GraphData chart;
    chart.SetKey("Graph?");
    plintar::PGraph* g = loopbacktest::MinuteSeries();
    chart.SetGraph(g);
    ASSERT_EQ(Send(chart, "**EGS60121C018|31"), 1);
    ASSERT_TRUE(PumpUntil([&] { return g->GetSize() >= 20; })) << g->GetSize();
    EXPECT_EQ(g->GetSize(), 20);
    for (int i = 0; i < g->GetSize(); ++i)
        EXPECT_GE(g->GetPoint(i)->GetHigh(), g->GetPoint(i)->GetLow());
    chart.SetDone();

    // A download: binary chunks whose bytes cover the whole code page.
    Progress progress;
    const auto path = loopbacktest::DownloadTestFile(*this, "frame-dl-", progress);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(progress.got,
              (std::vector<Got>{{4059, 1, 3}, {4059, 2, 3}, {4059, 3, 3}, {4059, 0, 0}}));
    ASSERT_NO_FATAL_FAILURE(loopbacktest::ExpectTestFile(path));
    EXPECT_TRUE(server->Desk().Unlinked().empty());
}

TEST_F(Frame, NoticesUploadsAndDroppedRequestsGoThroughTheMainWindow) {
    ASSERT_TRUE(LoggedOnAndLoaded());
    // An object with no window of its own tells the main window.
    const long objectId = loopbacktest::SendLogoRequest(*this);
    ASSERT_TRUE(PumpUntil([&] { return !frame->notices.empty(); }));
    ASSERT_EQ(frame->notices[0], (Got{olbem::WmFileReceived, 5, objectId}));
    auto* found = dynamic_cast<olbem::FileImg*>(olbem::FindSink(objectId));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->TakeBuffer().size(), 3008u);
    delete found;

    // The upload over the main link, installed when the link started.
    const std::vector<unsigned char> data = loopbacktest::UploadBytes();
    (new olbem::ObjectSend)->Start("View1.sav", data);
    ASSERT_TRUE(PumpUntil([&] { return loopbacktest::FirstUploadComplete(*server); }));
    EXPECT_EQ(server->Desk().Uploads()[0].data, std::string(data.begin(), data.end()));

    // Closed before its owner marked it done: the main window has the session unlink it.
    const long dropped = loopbacktest::SendAndDropChart(*this);
    ASSERT_TRUE(PumpUntil([&] { return !server->Desk().Unlinked().empty(); }));
    EXPECT_EQ(server->Desk().Unlinked(), (std::vector<long>{dropped}));
}

TEST_F(Frame, RequestsGoAgainAfterAllSentOnANewConnection) {
    olbem::GraphData chart;
    plintar::PGraph* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskFilledChart(chart, g));
    const std::string line = "Graph?" + std::to_string(chart.GetId()) + "|";
    EXPECT_EQ(Count(0, line), 1); // not sent again by the first replay

    olbem::Listsener* first = frame->Hub().GetLink("Main");
    server->DropConnections();
    ASSERT_TRUE(LoggedOnAndLoaded(2));
    ASSERT_TRUE(PumpUntil([&] { return Count(1, line) == 1 && g->GetSize() >= 20; }));
    EXPECT_EQ(g->GetSize(), 20); // emptied and filled again
    EXPECT_EQ(Count(1, line), 1);
    EXPECT_EQ(frame->Hub().GetLink("Main"), first); // the same link thread reconnected
    long disconnections = 0;
    frame->Hub().GetDisconnections(disconnections);
    EXPECT_EQ(disconnections, 1);
    chart.SetDone();

    // A new connect replaces the "Main" link; the frame's end withdraws it.
    frame->Session().Connect(false);
    ASSERT_TRUE(PumpUntil([&] { return frame->allSent >= 3; }));
    EXPECT_NE(frame->Hub().GetLink("Main"), nullptr);
    frame.reset();
    EXPECT_EQ(olbem::GetProgLink(), nullptr);
    EXPECT_EQ(olbem::GetSinkMainWindow(), nullptr);
    EXPECT_EQ(olbem::GetUploadFunction(), nullptr);
}

TEST_F(Frame, AServerSwitchReplaysRequestsAndTellsTheHubTheUser) {
    olbem::GraphData chart;
    plintar::PGraph* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskFilledChart(chart, g));
    const std::string line = "Graph?" + std::to_string(chart.GetId()) + "|";

    // A new link thread, whose first connection must not count as the old link's first.
    server->Broadcast("UseIP:127.0.0.1");
    ASSERT_TRUE(LoggedOnAndLoaded(2));
    ASSERT_TRUE(PumpUntil([&] { return Count(1, line) == 1 && g->GetSize() >= 20; }))
        << Count(1, line) << " " << g->GetSize();
    EXPECT_EQ(g->GetSize(), 20);
    std::string user;
    long userId = -1;
    frame->Hub().GetUser(user, userId);
    EXPECT_EQ(user, "trader");
    chart.SetDone();
}

} // namespace
