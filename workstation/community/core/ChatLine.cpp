/*
 * Converts chat texts between UTF-8 and the Windows-1256 bytes of the wire, builds the line to
 * send, and splits and classifies received payloads.
 */
#include "workstation/community/core/ChatLine.h"

#include "platform/core/Text.h"
#include "workstation/community/core/MsAdpcm.h"

namespace community {

std::string ChatTextBytes(std::string_view utf8) {
    // The Arabic code page has no digits of its own: Arabic-Indic and Eastern Arabic-Indic
    // digits would leave as '?', so they go as the ASCII digits they stand for.
    std::string mapped;
    mapped.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The digits are the UTF-8 pairs D9 A0-A9 and DB B0-B9; D9 A3 gives A3 - A0 = 3, so '3'. A
        // lead byte at the very end is copied as it is.
        if ((lead == 0xD9 || lead == 0xDB) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            const unsigned char first = lead == 0xD9 ? 0xA0 : 0xB0;
            if (next >= first && next <= first + 9) {
                mapped += static_cast<char>('0' + (next - first));
                ++i;
                continue;
            }
        }
        mapped += utf8[i];
    }
    return platform::ToCp1256(mapped);
}

std::string WireAsText(std::string_view bytes) {
    return platform::FromCp1256(bytes);
}

std::string TextAsWire(std::string_view text) {
    return platform::ToCp1256(text);
}

std::string ChatLineFor(std::string_view peer, std::string_view payloadBytes) {
    std::string line = std::string(kChatCommand) + ":" + platform::ToCp1256(peer) + "|";
    // Already wire bytes, so converting them again would damage them.
    line += payloadBytes;
    return line;
}

std::optional<ChatReceived> SplitChatPayload(std::string_view payload) {
    std::size_t bar = payload.find('|');
    // A first bar that comes too early is refused, not skipped: "a|b|c" gives none.
    if (bar == std::string_view::npos || bar < 2)
        return std::nullopt;
    return ChatReceived{std::string(payload.substr(0, bar)), std::string(payload.substr(bar + 1))};
}

bool IsVoicePayload(std::string_view payload) {
    if (payload.size() <= kChatTextAlways)
        return false;
    // A payload of 300 bytes is tested at 0 and 256. The unsigned cast keeps bytes from 0x80 up
    // from counting as negative and passing.
    for (std::size_t at = 0; at < payload.size(); at += kAdpcmBlockBytes)
        if (static_cast<unsigned char>(payload[at]) >= kAdpcmPairs)
            return false;
    return true;
}

} // namespace community
