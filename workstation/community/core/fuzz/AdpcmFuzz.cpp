// The voice decoder on any bytes, and the chat's classification of what arrives.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "workstation/community/core/ChatLine.h"
#include "workstation/community/core/MsAdpcm.h"

// Feeds any bytes to the voice decoder, requiring at least the samples of the whole blocks, then
// runs the voice test and the payload split on them for crashes only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto samples = community::AdpcmDecode(std::span<const std::uint8_t>(data, size));
    // Dividing first drops a partial last block, whose samples may only add to the count.
    std::size_t whole = size / community::kAdpcmBlockBytes * community::kAdpcmBlockSamples;
    if (samples.size() < whole)
        std::abort();
    community::IsVoicePayload(std::string_view(reinterpret_cast<const char*>(data), size));
    community::SplitChatPayload(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
