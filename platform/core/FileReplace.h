#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Writes `bytes` to `file` through a temporary beside it (the name + ".new") that is then
// renamed over it, so the file holds either its old contents or all the new ones. False when
// any step fails; the temporary never stays behind.
bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace platform
