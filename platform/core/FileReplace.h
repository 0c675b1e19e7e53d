#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Writes `bytes` to `file` through a temporary beside it that is then renamed over it, so the
// file holds either its old contents or all the new ones. The temporary is created new under a
// name of its own (never opened through a link or file someone left there) and synced before
// the rename. The file keeps the permissions it had; a new one gets 0666 less the umask. False
// when any step fails; the temporary never stays behind. Temporaries of this file that a
// stopped save left (ours, unlocked) are removed first.
bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The same, but the file ends with exactly `mode` (the key store's owner-only files).
bool ReplaceFileWithMode(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         unsigned mode);

} // namespace platform
