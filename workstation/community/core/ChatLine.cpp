#include "workstation/community/core/ChatLine.h"

#include "platform/core/Text.h"
#include "workstation/community/core/MsAdpcm.h"

namespace community {

std::string ChatTextBytes(std::string_view utf8) {
    return platform::ToCp1256(utf8);
}

std::string WireAsText(std::string_view bytes) {
    return platform::FromCp1256(bytes);
}

std::string TextAsWire(std::string_view text) {
    return platform::ToCp1256(text);
}

std::string ChatLineFor(std::string_view peer, std::string_view payloadBytes) {
    std::string line = std::string(kChatCommand) + ":" + platform::ToCp1256(peer) + "|";
    line += payloadBytes;
    return line;
}

std::optional<ChatReceived> SplitChatPayload(std::string_view payload) {
    std::size_t bar = payload.find('|');
    if (bar == std::string_view::npos || bar < 2)
        return std::nullopt;
    return ChatReceived{std::string(payload.substr(0, bar)), std::string(payload.substr(bar + 1))};
}

bool IsVoicePayload(std::string_view payload) {
    if (payload.size() <= kChatTextAlways)
        return false;
    for (std::size_t at = 0; at < payload.size(); at += kAdpcmBlockBytes)
        if (static_cast<unsigned char>(payload[at]) >= kAdpcmPairs)
            return false;
    return true;
}

} // namespace community
