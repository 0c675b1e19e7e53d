/*
 * Sends text, packets and chunked data through a hub to links registered by name and compares what
 * arrives at the other end byte for byte. Tests that expect frames attach a ProgLinkPeer over
 * loopback and take one frame per Next(), so reads must follow the order of the sends. The others
 * need no link. The stub test goes through the one published hub pointer and the club test through
 * a table registered by name, and both withdraw that shared state before they end.
 */
#include "workstation/feed/requests/ProgLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "recordsets/records/WRset.h"
#include "workstation/feed/tests/ProgLinkPeer.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/feed/wire/WSock.h"

namespace {

using olbem::ProgLink;

// A packet read back: header of known length, then 2-byte length, then data.
struct Packet {
    std::string header;
    std::size_t length = 0;
    std::string data;
};
// Needs a message of at least headerLength + 2 bytes.
Packet Split(const std::string& message, std::size_t headerLength) {
    Packet p;
    p.header = message.substr(0, headerLength);
    // Low byte first: C4 09 reads as 0xC4 + 0x09 * 256 = 2500. The casts keep a byte above 7F from
    // turning negative.
    p.length = static_cast<unsigned char>(message[headerLength]) |
               static_cast<std::size_t>(static_cast<unsigned char>(message[headerLength + 1])) << 8;
    p.data = message.substr(headerLength + 2);
    return p;
}

// The first packet announces the total length and the number of chunks as two 32-bit numbers, and
// the chunks follow under the same header. The cases share one peer, so a stray packet would be
// read as the next case's announcement.
TEST(ProgLinkChunks, ChunkedTransferCutsIntoAnnouncedPackets) {
    struct Case {
        long length;
        std::uint32_t count;
        std::vector<std::size_t> chunks;
    };
    // A chunk carries up to 2500 bytes here: 5000 must not add an empty third one, 5001 leaves a
    // chunk of one byte, and 0 is announced with nothing after it.
    const Case cases[] = {
        {5000, 2, {2500, 2500}},
        {5001, 3, {2500, 2500, 1}},
        {0, 0, {}},
        {2499, 1, {2499}},
    };
    ProgLink hub;
    feedtest::ProgLinkPeer peer(hub, "Club");
    ASSERT_TRUE(peer.Ready());
    for (const Case& c : cases) {
        std::vector<unsigned char> data(static_cast<std::size_t>(c.length));
        // The pattern repeats every 256 bytes, and 2500 is not a multiple of that: the second
        // chunk starts with 2500 * 7 mod 256 = 92, the first with 0, so swapped or repeated chunks
        // fail the comparison.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i * 7);
        EXPECT_EQ(hub.SendChunked("Club", "Sink:T1", data.data(), c.length), 0);
        Packet head = Split(peer.Next(), 7);
        EXPECT_EQ(head.header, "Sink:T1");
        ASSERT_EQ(head.length, 8u) << c.length;
        EXPECT_EQ(feedtest::Little32(head.data, 0), static_cast<std::uint32_t>(c.length));
        EXPECT_EQ(feedtest::Little32(head.data, 4), c.count);
        std::string joined;
        for (std::size_t size : c.chunks) {
            Packet p = Split(peer.Next(), 7);
            EXPECT_EQ(p.header, "Sink:T1");
            EXPECT_EQ(p.length, size);
            EXPECT_EQ(p.data.size(), size);
            joined += p.data;
        }
        EXPECT_EQ(joined, std::string(data.begin(), data.end())) << c.length;
    }
    // Nothing else was queued: the next message is the marker.
    hub.Send("Club", "end");
    EXPECT_EQ(peer.Next(), "end");
}

TEST(ProgLinkChunks, EmptyHeaderOrNegativeLengthSendsOneText) {
    ProgLink hub;
    feedtest::ProgLinkPeer peer(hub, "Main");
    ASSERT_TRUE(peer.Ready());
    // sizeof text is 11, but just the three characters before the first zero byte are expected.
    const char text[] = "abc\0hidden";
    EXPECT_EQ(hub.SendChunked("Main", "", text, sizeof text), 0);
    EXPECT_EQ(peer.Next(), "abc");
    // With -1 the text ends at its zero byte, and the header goes directly in front of it, with no
    // length bytes.
    EXPECT_EQ(hub.SendChunked("Main", "Sink:T|", "Confirm:", -1), 0);
    EXPECT_EQ(peer.Next(), "Sink:T|Confirm:");
}

// SendChunked answers 0 here and also when its packets arrive, as above, so its result does not
// tell the two apart.
TEST(ProgLinkSend, UnknownNameQueuesNothing) {
    ProgLink hub;
    unsigned char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(hub.Send("Nowhere", "x"), 0);
    EXPECT_EQ(hub.SendPacket("Nowhere", "H", b, 4), 0);
    EXPECT_EQ(hub.SendChunked("Nowhere", "H", b, 4), 0);
}

TEST(ProgLinkSend, PacketThatCannotBeFramedIsRefused) {
    ProgLink hub;
    feedtest::ProgLinkPeer peer(hub, "Main");
    ASSERT_TRUE(peer.Ready());
    std::string header = "Sink:1234";
    // A frame body holds the header, two length bytes and the data, so this is the largest data
    // that still fits.
    std::size_t fits = olbem::kMaxFrameBody - header.size() - 2;
    std::vector<unsigned char> big(fits + 1, 0x41);
    EXPECT_EQ(hub.SendPacket("Main", header, big.data(), static_cast<long>(fits + 1)), 0);
    EXPECT_EQ(hub.SendPacket("Main", header, big.data(), static_cast<long>(fits)),
              static_cast<int>(fits));
    std::string m = peer.Next();
    EXPECT_EQ(m.size(), olbem::kMaxFrameBody);
    // The link is still up: the refused packet never reached it.
    hub.Send("Main", "after");
    EXPECT_EQ(peer.Next(), "after");
}

TEST(ProgLinkSend, SessionValueScramblesUntilTheNameIsRegisteredAgain) {
    ProgLink hub;
    feedtest::ProgLinkPeer peer(hub, "Vesk");
    ASSERT_TRUE(peer.Ready());
    olbem::StrScrambler s;

    hub.SetScramble("Vesk", 4321);
    hub.Send("Vesk", "Order:1");
    std::string line = peer.Next();
    EXPECT_NE(line, "Order:1");
    EXPECT_EQ(s.DecodeLink(line, 4321), "Order:1");

    hub.SetScramble("Vesk", 0); // stored, sends plain
    hub.Send("Vesk", "Order:2");
    EXPECT_EQ(peer.Next(), "Order:2");

    // A working value goes in first: after the 0 above, lines are plain anyway and the removal
    // would prove nothing.
    hub.SetScramble("Vesk", 99);
    hub.SetScramble("Vesk", -1); // removed
    hub.Send("Vesk", "Order:3");
    EXPECT_EQ(peer.Next(), "Order:3");

    hub.SetScramble("Vesk", 99);
    hub.Register("Vesk", &peer.Link()); // registering again forgets the value
    hub.Send("Vesk", "Order:4");
    EXPECT_EQ(peer.Next(), "Order:4");
}

TEST(ProgLinkFacts, PingFiguresKeepLastHighestAndLowest) {
    struct Step {
        long ms, last, high, low;
    };
    // A lowest value of 0 gives way to the next figure: 0 then 40 makes it 40, and the later 0
    // makes it 0 until 30 replaces it. The highest stays at 90 through the last three steps.
    const Step steps[] = {{0, 0, 0, 0},     {40, 40, 40, 40}, {25, 25, 40, 25},
                          {90, 90, 90, 25}, {0, 0, 90, 0},    {30, 30, 90, 30}};
    ProgLink hub;
    for (const Step& s : steps) {
        hub.SetPing(s.ms);
        long last, high, low;
        hub.GetPing(last, high, low);
        EXPECT_EQ(last, s.last) << s.ms;
        EXPECT_EQ(high, s.high) << s.ms;
        EXPECT_EQ(low, s.low) << s.ms;
    }
}

TEST(ProgLinkFacts, DiagnosticsLinesInOrder) {
    ProgLink hub;
    hub.SetUser("trader7", 12);
    hub.SetRepeaterName("Loopback");
    hub.SetPing(20);
    hub.SetPing(35);
    hub.SetMessageCounts(1500, 3);
    hub.SetDisconnections(2);
    std::vector<std::string> lines;
    EXPECT_EQ(hub.GetDiagnostics(lines), 1);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "User ID|trader7 (12)");
    EXPECT_EQ(lines[1], "Repeater|Loopback");
    // rfind from position 0 matches only at the start; what follows depends on the machine.
    EXPECT_EQ(lines[2].rfind("System|", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Memory|", 0), 0u);
    EXPECT_NE(lines[3].find(" MBytes"), std::string::npos);
    EXPECT_EQ(lines[4], "Ping|35, (20-35)");
    EXPECT_EQ(lines[5], "Messages|Count=1500, Buffered=3");
    EXPECT_EQ(lines[6], "Disconnections|2");
}

TEST(ProgLinkFacts, OptionAnswersWhetherSet) {
    ProgLink hub;
    // Starts at -1 to show that an unset option still writes 0.
    long option = -1;
    EXPECT_EQ(hub.GetOption(option), 0);
    EXPECT_EQ(option, 0);
    hub.SetOption(7);
    EXPECT_EQ(hub.GetOption(option), 1);
    EXPECT_EQ(option, 7);
}

TEST(ProgLinkStubs, AnswerZeroWithoutHubAndForwardWithOne) {
    // Clears the pointer so that the first half does not depend on what ran before.
    olbem::SetProgLink(nullptr);
    olbem::ProgLinkStub stub;
    std::string name;
    long id = 0, a = 0, b = 0, c = 0;
    EXPECT_EQ(stub.Send("Main", "x"), 0);
    EXPECT_EQ(stub.SetUser("u", 1), 0);
    EXPECT_EQ(stub.GetUser(name, id), 0);
    EXPECT_EQ(stub.GetPing(a, b, c), 0);
    EXPECT_EQ(stub.SetTradesEnabled(1), 0);
    EXPECT_EQ(stub.IsTradesEnabled(), 0);
    EXPECT_EQ(olbem::HubLanguage(), platform::Language::Arabic);
    {
        ProgLink hub;
        olbem::SetProgLink(&hub);
        EXPECT_EQ(olbem::HubLanguage(), platform::Language::English);
        hub.SetInterfaceLanguage(platform::Language::Arabic);
        EXPECT_EQ(olbem::HubLanguage(), platform::Language::Arabic);
        EXPECT_EQ(stub.SetUser("desk", 5), 1);
        EXPECT_EQ(stub.GetUser(name, id), 1);
        EXPECT_EQ(name, "desk");
        EXPECT_EQ(id, 5);
        EXPECT_EQ(stub.SetTradesEnabled(3), 1);
        EXPECT_EQ(stub.IsTradesEnabled(), 3);
        EXPECT_EQ(stub.SetChatOpen(1), 1);
        EXPECT_EQ(hub.IsChatOpen(), 1);
        std::string relay;
        EXPECT_EQ(stub.GetRelayAddress(relay), 1);
        EXPECT_EQ(relay, ProgLink::kDefaultRelayAddress);
    } // the hub's destructor withdraws it
    EXPECT_EQ(olbem::GetProgLink(), nullptr);
    EXPECT_EQ(stub.IsTradesEnabled(), 0);
}

TEST(ProgLinkClubs, PrivilegesOfExactlyOneRowForClubAndUser) {
    auto set = std::make_unique<kelmora::WRset>();
    set->AddColumn(1, "Club_ID", 1);
    set->AddColumn(2, "User_ID_Str", 0);
    set->AddColumn(3, "default_privs", 1);
    ASSERT_EQ(kelmora::WRset::Register(set.get(), "Club_User2"), 1);
    set->Insert("a", "1=10;2=desk;3=5;");
    set->Insert("b", "1=11;2=desk;3=6;");
    set->Insert("c", "1=11;2=desk' or '1'='1;3=9;");
    set->Insert("d", "1=12;2=desk;3=1;");
    set->Insert("e", "1=12;2=desk;3=3;");
    ProgLink hub;
    hub.SetUser("desk", 0);
    EXPECT_EQ(hub.GetClubPrivileges(10), 5);
    EXPECT_EQ(hub.GetClubPrivileges(11), 6);
    EXPECT_EQ(hub.GetClubPrivileges(12), 0); // two rows
    EXPECT_EQ(hub.GetClubPrivileges(13), 0); // none
    hub.SetUser("desk' or '1'='1", 0);       // a name is compared, never run
    EXPECT_EQ(hub.GetClubPrivileges(11), 9);
    // Were the name run as a condition, its '1'='1' part could let row a in.
    EXPECT_EQ(hub.GetClubPrivileges(10), 0);
    // Taken out of the registry while the table still exists; `set` frees it at the end of the
    // scope.
    kelmora::WRset::Unregister("Club_User2");
}

} // namespace
