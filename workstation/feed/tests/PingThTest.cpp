#include "workstation/feed/requests/PingTh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

using namespace olbem;

TEST(PingPackets, ChecksumOfKnownWords) {
    // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2 (folded); inverted 220d. The
    // words are read in the order they are stored, so the bytes are those of host-order words.
    const std::uint16_t words[] = {0x0001, 0xf203, 0xf4f5, 0xf6f7};
    EXPECT_EQ(IcmpChecksum(words, sizeof words), 0x220d);
    const unsigned char odd[] = {0x01};
    std::uint16_t w = 0;
    std::memcpy(&w, odd, 1);
    EXPECT_EQ(IcmpChecksum(odd, 1), static_cast<std::uint16_t>(~w));
    EXPECT_EQ(IcmpChecksum(nullptr, 0), 0xFFFF);
}

TEST(PingPackets, EchoRequestLayoutAndSelfCheck) {
    unsigned char b[44];
    std::uint16_t sum = BuildEchoRequest(b, sizeof b);
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(b[1], 0);
    std::uint16_t stored, id;
    std::memcpy(&stored, b + 2, 2);
    std::memcpy(&id, b + 4, 2);
    EXPECT_EQ(stored, sum);
    EXPECT_EQ(id, static_cast<std::uint16_t>(::getpid() & 0xFFFF));
    EXPECT_EQ(b[6], 0);
    EXPECT_EQ(b[7], 0);
    for (std::size_t i = 12; i < sizeof b; ++i)
        EXPECT_EQ(b[i], 0x45);
    // A message that carries its own checksum sums to zero.
    EXPECT_EQ(IcmpChecksum(b, sizeof b), 0);
}

TEST(PingPackets, RepliesAcceptedOnlyWithOurIdentifier) {
    const std::uint16_t ours = 0x1234;
    auto datagram = [](int headerWords, unsigned char type, std::uint16_t id, std::size_t icmp) {
        std::vector<unsigned char> d(static_cast<std::size_t>(headerWords) * 4 + icmp, 0);
        d[0] = static_cast<unsigned char>(0x40 | headerWords);
        std::size_t h = static_cast<std::size_t>(headerWords) * 4;
        if (icmp > 0)
            d[h] = type;
        if (icmp >= 6)
            std::memcpy(d.data() + h + 4, &id, 2);
        return d;
    };
    struct Case {
        std::vector<unsigned char> d;
        int accepted;
    };
    const Case cases[] = {
        {datagram(5, 0, ours, 8), 1},   {datagram(6, 0, ours, 40), 1}, // IP options
        {datagram(5, 0, 0x4321, 8), 0},                                // another process's reply
        {datagram(5, 8, ours, 8), 0},                                  // an echo request
        {datagram(5, 0, ours, 7), 0},                                  // too short
        {datagram(15, 0, ours, 2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEchoReply(c.d.data(), c.d.size(), ours), c.accepted);
}

TEST(PingRound, PayloadTooSmallFailsBeforeAnySocket) {
    PingResult r;
    PingError e = PingOk;
    EXPECT_EQ(Ping("127.0.0.1", r, 10, 5000, 7, &e), 0);
    EXPECT_EQ(e, PingNoBuffers);
    EXPECT_EQ(Ping("", r, 10, 100, 32, &e), 0); // resolves to nothing, locally
    EXPECT_EQ(e, PingUnknownHost);
}

TEST(PingRound, LoopbackRoundTripOrAClearRefusal) {
    PingResult r;
    PingError e = PingOk;
    int ok = Ping("127.0.0.1", r, 10, 5000, 32, &e);
    // Set where ping sockets are known to be allowed, so that a refusal fails the test.
    const bool required = std::getenv("QEB_REQUIRE_PING") != nullptr;
    if (!ok) {
        ASSERT_FALSE(required) << "ping failed with error " << e;
        // Forbidden by net.ipv4.ping_group_range: said so, not a silent failure.
        ASSERT_EQ(e, PingUnavailable);
        PingTh th;
        th.SetHost("127.0.0.1");
        th.Start();
        for (int i = 0; i < 2000 && th.GetStatusText().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(th.GetStatusText(), "ping unavailable");
        th.Stop();
        GTEST_SKIP() << "ping sockets are not permitted here";
    }
    EXPECT_EQ(r.address, "127.0.0.1");
    EXPECT_GE(r.ms, 0);
    EXPECT_LT(r.ms, 5000);

    PingTh th;
    th.SetHost("127.0.0.1");
    th.Start();
    for (int i = 0; i < 2000 && th.GetPingsDone() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(th.GetPingsDone(), 1);
    EXPECT_TRUE(th.GetStatusText().empty());
    th.Stop(); // cuts the 10 s pause short
    EXPECT_FALSE(th.IsRunning());
}

TEST(PingThread, StopsInEveryState) {
    {
        PingTh never; // never started
        never.Stop();
    }
    {
        PingTh idle; // started without a host: it only waits
        idle.Start();
        idle.Stop();
        EXPECT_FALSE(idle.IsRunning());
        EXPECT_EQ(idle.GetPing(), 0);
    }
    {
        PingTh soon;
        soon.SetHost("127.0.0.1");
        soon.Start();
        soon.Stop(); // possibly before its loop began
        EXPECT_FALSE(soon.IsRunning());
    }
}

} // namespace
