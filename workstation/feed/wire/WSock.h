#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

// The framed socket of a server link. Every message, both ways, is one WSockFrame:
//   offset 0, 2 bytes: body length N, little-endian, 0..32767 (signed 16-bit on the peer)
//   offset 2, N bytes: the body (text or binary packet), no terminator
// Frames follow each other with no separator. Bodies are wire bytes (Windows-1256 text or
// binary); nothing here converts them.
namespace olbem {

inline constexpr std::size_t kMaxFrameBody = 32767;
// Receive calls take at most this many bytes at a time.
inline constexpr std::size_t kReceiveChunk = 3999;

// Appends the frame of `body` to `out`. False (and nothing appended) when the body is too
// long to frame.
bool AppendFrame(std::string& out, std::string_view body);

// Reassembles frames from a byte stream that arrives in arbitrary pieces.
class FrameReader {
public:
    enum Result { NeedMore = 0, Message = 1, BadLength = -1 };

    // Consumes bytes from [p, end) until one message is complete (Message: `out` holds it and
    // `p` points past its last byte) or the bytes run out (NeedMore: all consumed). A length
    // above kMaxFrameBody gives BadLength; the stream cannot be resynchronised after it, so
    // the reader stays in that state until Reset.
    Result Take(const char*& p, const char* end, std::string& out);
    void Reset();
    // True when no part of a frame is pending.
    bool AtFrameStart() const { return m_readingLength && m_expected == 2; }

private:
    std::size_t m_expected = 2;  // bytes of the length field or body still to come
    std::uint16_t m_length = 0;  // the length field, filled low byte first
    bool m_readingLength = true; // false while the body is read
    bool m_bad = false;
    std::string m_body; // the part of the body received so far
};

// A TCP socket carrying WSockFrames. One thread uses it at a time.
class WSock {
public:
    WSock();
    // Takes ownership of a connected socket (the server side of a link).
    explicit WSock(int fd);
    WSock(const WSock&) = delete;
    WSock& operator=(const WSock&) = delete;
    ~WSock();

    // A blocking stream socket on any local port with address reuse. False on failure.
    bool Create();
    // Connects to host (name or dotted address) and port. Gives 0 on success, else the error
    // code (errno, or a resolver error as a negative number). Waits in short slices that
    // check `stop`; a stop request gives ECANCELED.
    int Connect(const std::string& host, int port, std::stop_token stop);
    void SetBufferSizes(int bytes);
    bool SetNonBlocking(bool on);
    bool SetKeepAlive(bool on);
    // The local address of a connected socket as dotted text, empty when unknown.
    std::string LocalAddress() const;
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }

    // Reads towards one message. 1: a message is complete (in `out`); -1: no complete
    // message yet and nothing more to read now, the link alive; 0: the peer closed; -2: a
    // socket error, a refused frame length, or a would-block answer while the socket no
    // longer answers a query of its keep-alive option.
    int ReceiveMessage(std::string& out);
    // Sends the whole range. The length when done, 0 when the socket accepted nothing, -1 on
    // an error or a stop request. Waits for room with poll in short slices that check `stop`;
    // with `maxWaitMs` >= 0 it gives up (-1) after waiting that long in all.
    long SendAll(const char* data, std::size_t size, std::stop_token stop = {}, int maxWaitMs = -1);
    // Sends one frame. 0 or less means failure; a body over kMaxFrameBody fails before any
    // byte is written.
    long SendMessage(std::string_view body, std::stop_token stop = {}, int maxWaitMs = -1);

    // Bytes received but not yet handed out as messages (for tests of the reader state).
    bool HasPendingInput() const { return m_inPos < m_in.size() || !m_reader.AtFrameStart(); }

private:
    int m_fd = -1;
    FrameReader m_reader;
    std::string m_in; // received bytes not yet taken by the reader
    std::size_t m_inPos = 0;
    std::string m_frame; // scratch for SendMessage
};

} // namespace olbem
