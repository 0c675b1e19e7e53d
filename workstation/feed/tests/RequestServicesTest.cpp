/*
 * Runs the request services on a real hub and a hand-driven event loop, and checks how server
 * words and replies reach the objects they are meant for. Replies go in through RouteReply by
 * request id, service words through OnServiceCommand, and lines going out land in `sent` instead
 * of on a link. The current loop and the sinks are shared by the whole process, so the fixture
 * installs the loop before each test and clears both afterwards.
 */
#include "workstation/feed/RequestServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/requests/VFileMan.h"

namespace {

using namespace olbem;

class RequestServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        services.SetSend([this](const std::string& line) {
            sent.push_back(line);
            return 1;
        });
    }
    // The sinks go first, while the loop is still current and the services still exist.
    void TearDown() override {
        DeleteAllSinks();
        platform::EventLoop::SetCurrent(nullptr);
    }
    platform::ManualLoop loop;
    ProgLink hub;
    // Declared after the hub it works on: members are destroyed in reverse order, so the hub
    // outlives it.
    RequestServices services{hub};
    std::vector<std::string> sent;
};

TEST_F(RequestServicesTest, BinaryRepliesReachTheRequestByteForByte) {
    auto* object = new FileImg;
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // Two length bytes (8), then the total of 256 bytes and the count of 1 chunk, low bytes first.
    // The explicit sizes are needed because a zero byte would otherwise end the literal.
    std::string header =
        std::string("\x08\x00", 2) + std::string("\x00\x01\x00\x00\x01\x00\x00\x00", 8);
    std::string chunk = std::string("\x00\x01", 2) + bytes;
    // The session hands binary replies over as the wire bytes.
    EXPECT_EQ(services.RouteReply(object->GetId(), "DataImg", header), 1);
    EXPECT_EQ(services.RouteReply(object->GetId(), "DataImg", chunk), 1);
    // Fatal, so that the buffer is compared only once the announced chunk is in.
    ASSERT_TRUE(object->IsComplete());
    EXPECT_EQ(std::string(object->GetBuffer().begin(), object->GetBuffer().end()), bytes);
    delete object;
}

TEST_F(RequestServicesTest, TextRepliesReachTheRequestInTheWireCodePage) {
    struct Recording : Sink {
        int OnData(std::string_view payload) override {
            got = std::string(payload);
            return 1;
        }
        std::string got;
    } request;
    const std::string wire = "\xC7\xE1\xD3\xE6\xDE|12.5"; // Arabic letters in the code page
    EXPECT_EQ(services.RouteReply(request.GetId(), "Watch", platform::FromCp1256(wire)), 1);
    EXPECT_EQ(request.got, wire);
    // "sink" in any case is binary: its bytes are not read as UTF-8.
    EXPECT_EQ(services.RouteReply(request.GetId(), "sink", wire), 1);
    EXPECT_EQ(request.got, wire);
    // The request lives on the stack and is marked done before it goes, so that it does not count
    // as dropped.
    request.SetDone();
}

TEST_F(RequestServicesTest, OfferedObjectIsAskedForWithTheSendersKey) {
    EXPECT_TRUE(services.OnServiceCommand("ObjectSend2", "desk|Chart 1.tgr|3"));
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].rfind("Sink:desk|ok:", 0), 0u);
    // 13 is the length of "Sink:desk|ok:", so the id starts there.
    long id = platform::ReadLong(sent[0].substr(13));
    auto* offered = dynamic_cast<FileImg2*>(FindSink(id));
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(sent[0], "Sink:desk|ok:" + std::to_string(id) + "|");
    EXPECT_EQ(offered->GetObjectName(), "Chart 1.tgr");
    EXPECT_EQ(offered->GetLinkName(), "Main");
    EXPECT_EQ(offered->GetKind(), 3);
    EXPECT_TRUE(offered->GetQuery().empty()); // never asked for again
    // Malformed offers make nothing.
    for (const char* p : {"desk", "desk|name", "desk||3"})
        EXPECT_TRUE(services.OnServiceCommand("ObjectSend2", p));
    // The offers lack name and kind, the kind, and the name in turn. The word is still answered
    // true, but no request goes out.
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(RequestServicesTest, SwitchesMessagesAndReplay) {
    EXPECT_TRUE(services.OnServiceCommand("SyncTR", "1"));
    EXPECT_EQ(hub.IsTradesEnabled(), 1);
    EXPECT_TRUE(services.OnServiceCommand("SyncTR", "0"));
    EXPECT_EQ(hub.IsTradesEnabled(), 0);
    EXPECT_TRUE(services.OnServiceCommand("Msg", "0=2|1=desk|2=10:15|3=Hello|4=Text|"));
    EXPECT_EQ(services.Messages().Received().size(), 1u);
    EXPECT_EQ(services.Messages().Send(2, "desk", "T", "x"), "");
    EXPECT_EQ(sent.back(), "Msg:desk|3=T|4=x|");

    GraphData chart;
    chart.SetKey("Graph?");
    std::string line;
    chart.BuildRequest("EGS60121C018|51", line);
    // Emptied so that the replayed line is the only one left to compare.
    sent.clear();
    EXPECT_TRUE(services.OnServiceCommand("ReplayPendingSinks", ""));
    EXPECT_EQ(sent, (std::vector<std::string>{line}));
    chart.SetDone();
    // False tells the caller that this word was not taken here.
    EXPECT_FALSE(services.OnServiceCommand("GHols", "20240101;"));
}

TEST_F(RequestServicesTest, ClubObjectsTableStartsTheStoresWatch) {
    auto set = std::make_unique<kelmora::WRset>();
    set->AddColumn(1, "ID", 0);
    set->AddColumn(2, "Version", 1);
    ASSERT_EQ(kelmora::WRset::Register(set.get(), "Club_Obj"), 1);
    set->Insert("7", "1=banner.png;2=1;");
    set->Update("7", "1=banner.png;"); // the insert's columns leave the change list
    services.OnTableDeclared("Other", nullptr);
    // The second argument is null, so the watch has to find the table by its registered name.
    services.OnTableDeclared("Club_Obj", nullptr);
    EXPECT_EQ(GetVStore().GetMessage(), WmFileReceived);
    GetVStore().Put("banner.png", "v1", 2);
    // Only the version changes, from 1 to 2, and that alone must drop the stored file.
    set->Update("7", "2=2;");
    EXPECT_FALSE(GetVStore().Exists("banner.png"));
    kelmora::WRset::Unregister("Club_Obj");
    set.reset(); // the store forgets its watch with the table
}

} // namespace
