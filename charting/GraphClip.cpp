/*
 * Frames a graph and its data source as one block of bytes and reads such a block back, leaving
 * the encoding of the contents to the archive.
 */
#include "charting/GraphClip.h"

#include "platform/core/Archive.h"

namespace vantrel {

std::vector<std::uint8_t> WriteGraphBlock(GGraph& graph, const plintar::Source* source) {
    platform::Archive ar;
    graph.Serialize(ar);
    ar.WriteObject(source);
    const std::vector<std::uint8_t>& bytes = ar.Buffer();
    std::vector<std::uint8_t> block(4);
    const auto n = static_cast<std::uint32_t>(bytes.size());
    // Low byte first on every machine: a length of 300 is written as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    block.insert(block.end(), bytes.begin(), bytes.end());
    return block;
}

std::optional<PastedGraph> ReadGraphBlock(std::span<const std::uint8_t> block) {
    if (block.size() < 4)
        return std::nullopt;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(block[static_cast<std::size_t>(i)]) << (8 * i);
    // The size is at least 4 here, so the subtraction cannot wrap; testing n + 4 instead could
    // overflow 32 bits.
    if (n > block.size() - 4)
        return std::nullopt;
    try {
        platform::Archive ar(block.data() + 4, n);
        PastedGraph out;
        out.graph = std::make_unique<GGraph>();
        out.graph->Serialize(ar);
        out.source = ar.ReadOwnedObjectAs<plintar::Source>();
        if (!ar.AtEnd())
            return std::nullopt;
        return out;
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

} // namespace vantrel
