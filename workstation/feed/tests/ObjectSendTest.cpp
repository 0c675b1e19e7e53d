/*
 * Follows an upload from its request line to the last data packet, with real peers reading the
 * links. The server's answers are injected through Sink::RouteReply, so each test decides when
 * they come and in what order. An "ok:" reply carries a token, and whatever is sent next starts
 * with "Sink:" and that token. The hub, the upload function and the message box are installed
 * through global setters, so the fixture sets them before each test and takes them back
 * afterwards.
 */
#include "workstation/feed/requests/ObjectSend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "workstation/feed/tests/ProgLinkPeer.h"
#include "workstation/feed/tests/SinkFixture.h"

namespace {

using olbem::ObjectSend;
using olbem::ObjectSend2;

// The hub with a "Main" and a "Club" link, each read by its peer.
class ObjectSendTest : public feedtest::SinkFixture {
protected:
    void SetUp() override {
        SinkFixture::SetUp();
        olbem::SetProgLink(&hub);
        olbem::SetUploadFunction(olbem::UploadOverMainLink);
        // Refusal texts are collected here instead of being displayed. The lambda holds `this`, so
        // it must be removed before the fixture is destroyed.
        olbem::SetObjectSendMessageBox([this](const std::string& m) { shown.push_back(m); });
    }
    void TearDown() override {
        // Sinks are deleted while the hooks and the hub are still in place; only then are the
        // global pointers cleared, before the members they refer to go away.
        olbem::DeleteAllSinks();
        olbem::SetObjectSendMessageBox(nullptr);
        olbem::SetUploadFunction(nullptr);
        olbem::SetProgLink(nullptr);
        SinkFixture::TearDown();
    }
    // Reads a chunked transfer: the header packet, then the data packets.
    std::vector<std::size_t> ReadTransfer(feedtest::ProgLinkPeer& peer, const std::string& header,
                                          std::uint32_t& total, std::uint32_t& count,
                                          std::string& data) {
        std::string head = peer.Next();
        EXPECT_EQ(head.substr(0, header.size()), header);
        // After the prefix come two bytes that are skipped here, then the total length and the
        // chunk count, four bytes each: ten in all.
        EXPECT_EQ(head.size(), header.size() + 2 + 8);
        total = feedtest::Little32(head, header.size() + 2);
        count = feedtest::Little32(head, header.size() + 6);
        std::vector<std::size_t> sizes;
        // The number of packets to read comes from the header itself, so a count of 0 reads no
        // data packet.
        for (std::uint32_t k = 0; k < count; ++k) {
            std::string p = peer.Next();
            EXPECT_EQ(p.substr(0, header.size()), header);
            // The chunk length is stored low byte first: 500 is F4 01, that is 244 + 1 * 256. The
            // casts to unsigned char keep F4 from turning negative where char is signed.
            std::size_t n =
                static_cast<unsigned char>(p[header.size()]) |
                static_cast<std::size_t>(static_cast<unsigned char>(p[header.size() + 1])) << 8;
            // The declared length is recorded, while `data` collects the bytes that really came;
            // the callers check both.
            sizes.push_back(n);
            data += p.substr(header.size() + 2);
        }
        return sizes;
    }
    olbem::ProgLink hub;
    std::vector<std::string> shown;
};

// The pattern repeats every 251 bytes, which does not divide 500, so chunks begin with different
// values (0, then 249, then 247) and a swapped or repeated chunk shows up in the comparison.
std::vector<unsigned char> Data(std::size_t n) {
    std::vector<unsigned char> d(n);
    for (std::size_t i = 0; i < n; ++i)
        d[i] = static_cast<unsigned char>(i % 251);
    return d;
}

TEST_F(ObjectSendTest, UploadOverTheMainLinkGoesIn500ByteChunks) {
    feedtest::ProgLinkPeer main(hub, "Main");
    ASSERT_TRUE(main.Ready());
    struct Case {
        std::size_t length;
        std::uint32_t count;
        std::vector<std::size_t> sizes;
    };
    // 1200 leaves a short last chunk, 1000 divides evenly and gets no empty one after it, and 0
    // sends only the header packet.
    const Case cases[] = {{1200, 3, {500, 500, 200}}, {1000, 2, {500, 500}}, {0, 0, {}}};
    for (const Case& c : cases) {
        auto* send = new ObjectSend;
        long id = send->GetId();
        std::vector<unsigned char> bytes = Data(c.length);
        EXPECT_EQ(send->Start("View1.sav", bytes), 1);
        EXPECT_EQ(main.Next(),
                  "ObjectSend?" + std::to_string(id) + "|View1.sav|" + std::to_string(c.length));
        // The id before the '|' selects the waiting sink. The reply sends the data and ends the
        // sink, so `send` is not used after this.
        EXPECT_EQ(olbem::Sink::RouteReply(std::to_string(id) + "|ok:T-77"), 1);
        EXPECT_EQ(olbem::FindSink(id), nullptr);
        std::uint32_t total = 0, count = 0;
        std::string data;
        EXPECT_EQ(ReadTransfer(main, "Sink:T-77", total, count, data), c.sizes);
        EXPECT_EQ(total, c.length);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(data, std::string(bytes.begin(), bytes.end()));
    }
    loop.RunPending();
    EXPECT_TRUE(mainWindow.got.empty()); // each was done when it went: no drop notice
}

TEST_F(ObjectSendTest, UploadOverANamedLinkGoesIn2500ByteChunks) {
    feedtest::ProgLinkPeer main(hub, "Main");
    feedtest::ProgLinkPeer club(hub, "Club");
    ASSERT_TRUE(main.Ready() && club.Ready());
    // The constructor's text takes the place of "ObjectSend?" at the start of the request line.
    auto* send = new ObjectSend("CommObjectSend?");
    long id = send->GetId();
    std::vector<unsigned char> bytes = Data(1200);
    send->StartOnLink("Notes.txt", bytes, "Club");
    EXPECT_EQ(club.Next(), "CommObjectSend?" + std::to_string(id) + "|Notes.txt|1200");
    olbem::Sink::RouteReply(std::to_string(id) + "|ok:X");
    std::uint32_t total = 0, count = 0;
    std::string data;
    // 1200 bytes fit into a single chunk of up to 2500; over the main link the same data takes
    // three.
    EXPECT_EQ(ReadTransfer(club, "Sink:X", total, count, data), (std::vector<std::size_t>{1200}));
    EXPECT_EQ(count, 1u);
    hub.Send("Main", "marker"); // nothing went over the main link meanwhile
    EXPECT_EQ(main.Next(), "marker");
}

TEST_F(ObjectSendTest, RepliesThatDoNotReleaseTheData) {
    feedtest::ProgLinkPeer main(hub, "Main");
    ASSERT_TRUE(main.Ready());
    auto* send = new ObjectSend;
    long id = send->GetId();
    send->Start("a.sav", Data(10));
    // Takes the request line off the peer, so that the marker at the end is the next thing it can
    // read.
    main.Next();
    const std::string idBar = std::to_string(id) + "|";
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "ok"), 0);  // no colon: still waiting
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + ":ok"), 0); // colon first
    EXPECT_EQ(olbem::FindSink(id), send);
    // Any text after "no:" goes to the message box, and the sink ends without sending its data.
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "no:Folder is full"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Folder is full"}));
    EXPECT_EQ(olbem::FindSink(id), nullptr);
    // Packets are read in the order they were sent, so data released by mistake would turn up
    // before the marker.
    hub.Send("Main", "marker");
    EXPECT_EQ(main.Next(), "marker"); // nothing was sent
}

TEST_F(ObjectSendTest, LinesAndConfirmGoBeforeTheData) {
    feedtest::ProgLinkPeer main(hub, "Main");
    ASSERT_TRUE(main.Ready());
    auto* send = new ObjectSend2;
    long id = send->GetId();
    send->AddLine("To:desk");
    send->AddLine("Subject:chart");
    send->Start("c.tgr", Data(600));
    EXPECT_EQ(main.Next(), "ObjectSend2?" + std::to_string(id) + "|c.tgr|600");
    const std::string idBar = std::to_string(id) + "|";
    // The first ok releases only the lines and the closing "Confirm:", each directly behind the
    // token. The sink stays registered and keeps the data for a second ok.
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "ok:T1"), 1);
    EXPECT_EQ(main.Next(), "Sink:T1To:desk");
    EXPECT_EQ(main.Next(), "Sink:T1Subject:chart");
    EXPECT_EQ(main.Next(), "Sink:T1Confirm:");
    EXPECT_EQ(olbem::FindSink(id), send);
    // The second reply brings its own token, and the data goes out under T2, not T1.
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "ok:T2"), 1);
    std::uint32_t total = 0, count = 0;
    std::string data;
    EXPECT_EQ(ReadTransfer(main, "Sink:T2", total, count, data),
              (std::vector<std::size_t>{500, 100}));
    EXPECT_EQ(olbem::FindSink(id), nullptr);
}

TEST_F(ObjectSendTest, AnOddFirstReplyMakesTheNextOneReleaseTheData) {
    feedtest::ProgLinkPeer main(hub, "Main");
    ASSERT_TRUE(main.Ready());
    auto* send = new ObjectSend2;
    long id = send->GetId();
    send->AddLine("L");
    send->Start("d.sav", Data(3));
    main.Next();
    const std::string idBar = std::to_string(id) + "|";
    // This reply is not an ok, yet it uses up the first step: the line "L" is not sent, and the
    // next ok goes straight to the data.
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "wait:a moment"), 1);
    EXPECT_EQ(olbem::Sink::RouteReply(idBar + "ok:T9"), 1);
    std::uint32_t total = 0, count = 0;
    std::string data;
    // A line sent first would fail the header size check in ReadTransfer: "Sink:T9L" has 8 bytes
    // where 17 are expected.
    ReadTransfer(main, "Sink:T9", total, count, data); // the data, no lines
    EXPECT_EQ(total, 3u);
}

TEST_F(ObjectSendTest, NothingIsSentWithoutLinkOrUpload) {
    // Takes away the upload function that SetUp installed. No peer is created in this test either,
    // so the hub has no "Main" link.
    olbem::SetUploadFunction(nullptr);
    auto* send = new ObjectSend;
    EXPECT_EQ(send->Start("x", Data(5)), 1); // no upload function: nothing to send with
    olbem::Sink::RouteReply(std::to_string(send->GetId()) + "|ok:T");
    // Without a main link the upload over it queues nothing either.
    EXPECT_EQ(olbem::UploadOverMainLink("Sink:T", "abc", 3), 0);
}

} // namespace
