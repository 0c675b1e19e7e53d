#pragma once

#include <optional>
#include <string>
#include <string_view>

// The chat's lines on the market connection: "Ums:" + peer + "|" + payload, the payload the
// raw bytes of a Windows-1256 text or of one recorded voice buffer (any byte, zero included).
namespace community {

inline constexpr std::size_t kMaxChatTextBytes = 400;
// Payloads up to this size are always text.
inline constexpr std::size_t kChatTextAlways = 100;
inline constexpr std::size_t kMaxVoicePlayBytes = 4096;
inline constexpr std::string_view kChatCommand = "Ums";
inline constexpr std::string_view kChatHello = "Hi";

// The bytes a typed (UTF-8) text takes on the wire: one a character, '?' outside the page;
// Arabic-Indic digits (both forms) go as ASCII digits.
std::string ChatTextBytes(std::string_view utf8);

// The session hands text over as UTF-8 and converts it at the wire; every byte of the Arabic
// code page has its own character, so wire bytes (voice included) pass through it unchanged
// as these texts.
std::string WireAsText(std::string_view bytes);
std::string TextAsWire(std::string_view text);

// The line to send for a payload of wire bytes; the peer is UTF-8.
std::string ChatLineFor(std::string_view peer, std::string_view payloadBytes);

// A received "Ums" payload: the peer before the first '|' (at index 2 or later, else none)
// and the bytes after it.
struct ChatReceived {
    std::string peer; // wire bytes
    std::string payload;
};
std::optional<ChatReceived> SplitChatPayload(std::string_view payload);

// Voice when over 100 bytes and every 256-byte block starts with a predictor index 0-6;
// typed text never starts a block with a byte below 7.
bool IsVoicePayload(std::string_view payload);

} // namespace community
