#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "charting/GGraph.h"
#include "series/Source.h"

// The clipboard block of the "Graph" format: a 32-bit little-endian length, then that many
// archive bytes: the graph record (ending with its series' definition) and the data source
// as an object with its class tag (a null object when there is none).
namespace vantrel {

inline constexpr const char* kGraphFormat = "Graph";

std::vector<std::uint8_t> WriteGraphBlock(GGraph& graph, const plintar::Source* source);

struct PastedGraph {
    std::unique_ptr<GGraph> graph;           // its series owned by it, not yet subscribed
    std::unique_ptr<plintar::Source> source; // null when the block holds none
};
// Nothing unless the whole block reads: the length lies within the bytes, the record is
// complete, the object is a Source, and no archive byte is left over. Another process may
// have written the block.
std::optional<PastedGraph> ReadGraphBlock(std::span<const std::uint8_t> block);

} // namespace vantrel
