/*
 * Tests the wire framing and the socket built on it. A frame is a two-byte length, low byte first,
 * followed by a body of at most 32767 bytes. FrameReader rebuilds messages from whatever pieces
 * arrive, and WSock sends and receives such frames over a non-blocking socket. The reader is
 * tested on plain buffers, the socket on a connected pair whose other end the tests drive by hand,
 * and connecting on a local port without a listener.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "workstation/feed/tests/LinkPeer.h"
#include "workstation/feed/wire/WSock.h"

using olbem::FrameReader;
using olbem::WSock;

namespace {

std::string Frame(const std::string& body) {
    std::string out;
    EXPECT_TRUE(olbem::AppendFrame(out, body));
    return out;
}

// Feeds `stream` to a reader in pieces of `step` bytes and collects the messages.
std::vector<std::string> ReadInPieces(const std::string& stream, std::size_t step, bool* bad) {
    // One reader serves the whole stream, because a header or body cut by a piece's end has to be
    // continued with the next piece.
    FrameReader reader;
    std::vector<std::string> messages;
    std::string message;
    *bad = false;
    for (std::size_t at = 0; at < stream.size(); at += step) {
        const char* p = stream.data() + at;
        const char* end = stream.data() + std::min(stream.size(), at + step);
        // A piece can hold several frames, so Take is called until it has moved p to the end.
        while (p < end) {
            auto r = reader.Take(p, end, message);
            // A refused reader takes no more bytes, so p would stand still and this loop would not
            // end.
            if (r == FrameReader::BadLength) {
                *bad = true;
                return messages;
            }
            if (r == FrameReader::Message)
                messages.push_back(message);
        }
    }
    return messages;
}

TEST(FrameReading, MessagesSurviveAnySplit) {
    // The bodies cover the longest allowed frame, empty ones between others, and one with a zero
    // byte, which needs an explicit length as a C string would stop there.
    const std::string longest(olbem::kMaxFrameBody, 'L');
    const std::vector<std::string> bodies = {
        "Log:_u/p", "", "D:8;AB|1=2;", "", longest, std::string("\0\xFF\x01", 3), "HB:"};
    std::string stream;
    for (const auto& b : bodies)
        stream += Frame(b);
    // One byte at a time (length bytes in separate segments), odd pieces, all in one read.
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                             std::size_t{3999}, stream.size()}) {
        bool bad = false;
        EXPECT_EQ(ReadInPieces(stream, step, &bad), bodies) << "step " << step;
        EXPECT_FALSE(bad);
    }
}

TEST(FrameReading, ZeroLengthFrameIsAnEmptyMessageAtOnce) {
    FrameReader reader;
    std::string zero("\0\0", 2);
    const char* p = zero.data();
    // The old text shows that an empty message clears the output.
    std::string out = "stale";
    EXPECT_EQ(reader.Take(p, zero.data() + zero.size(), out), FrameReader::Message);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(reader.AtFrameStart());
}

TEST(FrameReading, LengthsBeyondTheLimitAreRefused) {
    struct Case {
        std::string header;
        bool refused;
    };
    const Case cases[] = {
        {std::string("\xFF\x7F", 2), false}, // 32767
        {std::string("\x00\x80", 2), true},  // 32768
        {std::string("\xFF\xFF", 2), true},  // 65535
    };
    for (const Case& c : cases) {
        // FF 7F is 255 + 127 * 256 = 32767, so that body takes 32767 of the 40000 bytes. The next
        // two 'x' read as the length 30840, which is allowed, but just 7231 bytes remain, so no
        // second message comes.
        std::string stream = c.header + std::string(40000, 'x');
        bool bad = false;
        auto messages = ReadInPieces(stream, 5, &bad);
        EXPECT_EQ(bad, c.refused);
        if (!c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].size(), 32767u);
        }
    }
    // The refusal sticks until a reset.
    FrameReader reader;
    // The refused header is consumed and the second call takes nothing more, so after the reset p
    // stands at the frame of "ok".
    std::string stream = std::string("\x00\x80", 2) + Frame("ok");
    const char* p = stream.data();
    std::string out;
    EXPECT_EQ(reader.Take(p, stream.data() + stream.size(), out), FrameReader::BadLength);
    EXPECT_EQ(reader.Take(p, stream.data() + stream.size(), out), FrameReader::BadLength);
    reader.Reset();
    EXPECT_EQ(reader.Take(p, stream.data() + stream.size(), out), FrameReader::Message);
    EXPECT_EQ(out, "ok");
}

TEST(FrameReading, FramingRefusesTooLongBodies) {
    std::string out;
    EXPECT_TRUE(olbem::AppendFrame(out, std::string(32767, 'a')));
    EXPECT_EQ(out.size(), 32769u);
    EXPECT_EQ(out.substr(0, 2), std::string("\xFF\x7F", 2));
    std::string none;
    // A refused body must leave the output untouched, since a lone header would put the peer out
    // of step.
    EXPECT_FALSE(olbem::AppendFrame(none, std::string(32768, 'a')));
    EXPECT_TRUE(none.empty());
}

// Two connected stream sockets, the first in a WSock.
struct SocketPair : ::testing::Test {
    int fds[2] = {-1, -1};
    std::unique_ptr<WSock> sock;
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        sock = std::make_unique<WSock>(fds[0]);
        ASSERT_TRUE(sock->SetNonBlocking(true));
        ASSERT_TRUE(sock->SetKeepAlive(true));
    }
    void TearDown() override {
        // The WSock was given fds[0], so the fixture closes just its own end, unless a test has
        // closed it and set it to -1.
        sock.reset();
        if (fds[1] >= 0)
            ::close(fds[1]);
    }
    void PeerWrite(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string PeerReadAvailable() {
        std::string got;
        char buf[70000];
        ssize_t n;
        while ((n = ::recv(fds[1], buf, sizeof buf, MSG_DONTWAIT)) > 0)
            got.append(buf, static_cast<std::size_t>(n));
        return got;
    }
};

// The results are 1 for a message, 0 for a closed peer, -1 for nothing complete yet and -2 for a
// refused length. The literal below is split because "\x00ab" would be read as one long hex
// escape.
TEST_F(SocketPair, ReceiveAnswers) {
    std::string message;
    EXPECT_EQ(sock->ReceiveMessage(message), -1); // nothing yet, link alive
    PeerWrite(Frame("one") + Frame("") +
              std::string("\x05\x00"
                          "ab",
                          4));
    EXPECT_EQ(sock->ReceiveMessage(message), 1);
    EXPECT_EQ(message, "one");
    EXPECT_EQ(sock->ReceiveMessage(message), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(sock->ReceiveMessage(message), -1); // "ab" of 5 bytes so far
    PeerWrite("cde");
    EXPECT_EQ(sock->ReceiveMessage(message), 1);
    EXPECT_EQ(message, "abcde");
    PeerWrite(std::string("\x00\x80", 2));
    EXPECT_EQ(sock->ReceiveMessage(message), -2); // refused length: the link is reset
}

// Bytes that arrived before the close are still delivered; 0 comes after the last message.
TEST_F(SocketPair, PeerCloseAfterMessagesDeliversThemFirst) {
    PeerWrite(Frame("last"));
    ::close(fds[1]);
    fds[1] = -1;
    std::string message;
    EXPECT_EQ(sock->ReceiveMessage(message), 1);
    EXPECT_EQ(message, "last");
    EXPECT_EQ(sock->ReceiveMessage(message), 0);
}

TEST_F(SocketPair, SendFramesAndRefuseTooLongBodiesBeforeAnyByte) {
    EXPECT_GT(sock->SendMessage("Log:_a/b"), 0);
    EXPECT_GT(sock->SendMessage(""), 0);
    EXPECT_GT(sock->SendMessage(std::string(32767, 'z')), 0);
    EXPECT_EQ(PeerReadAvailable(), Frame("Log:_a/b") + Frame("") + Frame(std::string(32767, 'z')));
    // The length is checked before writing, so the peer sees nothing, not even a header.
    EXPECT_LE(sock->SendMessage(std::string(32768, 'z')), 0);
    EXPECT_EQ(PeerReadAvailable(), "");
}

TEST_F(SocketPair, SendToAStuckPeerGivesUpOnStop) {
    // Fill the peer's buffers; the send must then wait, and a stop request ends the wait.
    std::stop_source stop;
    std::string block(32767, 'b');
    long r = 1;
    int sent = 0;
    // The peer never reads, so its buffers fill up and a send finds no room within 200 ms. The
    // limit of 10000 blocks ends the loop should that not happen.
    while (r > 0 && sent < 10000) {
        r = sock->SendAll(block.data(), block.size(), stop.get_token(), 200);
        ++sent;
    }
    EXPECT_EQ(r, -1); // gave up after waiting 200 ms for room
    stop.request_stop();
    // No time limit is passed here, so the stop already requested is what has to end the wait.
    EXPECT_EQ(sock->SendAll(block.data(), block.size(), stop.get_token()), -1);
}

TEST(WSockConnect, RefusedAndCancelled) {
    // A port with no listener, held so that no other test can take it meanwhile.
    feedtest::HeldPort closed;
    ASSERT_TRUE(closed.Ok());
    int port = closed.Port();

    WSock sock;
    ASSERT_TRUE(sock.Create());
    // Connect returns the errno value, with 0 for success. Create is called again before the
    // second attempt to start from a new socket.
    EXPECT_EQ(sock.Connect("127.0.0.1", port, {}), ECONNREFUSED);
    std::stop_source stop;
    stop.request_stop();
    ASSERT_TRUE(sock.Create());
    // Either refused at once or cancelled; never a success.
    EXPECT_NE(sock.Connect("127.0.0.1", port, stop.get_token()), 0);
}

} // namespace
