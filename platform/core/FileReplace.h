#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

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

// The whole file as bytes; nothing, with "cannot open PATH" in error, when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error);

// A file written in pieces (a download) that appears under its name only when whole: the
// pieces go into a temporary made as ReplaceFile makes it, Commit syncs it and renames it
// over the file, and a replacement dropped uncommitted removes its temporary. Until Commit
// the file keeps what it held, and nothing is ever written through a link planted under
// its name.
class FileReplacement {
public:
    explicit FileReplacement(std::filesystem::path file);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary; false (errno set) when it cannot.
    bool Open();
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(std::span<const std::uint8_t> bytes);
    // Empties the temporary to start the file again.
    bool Restart();
    // False, and the temporary gone, when the sync or the rename fails or a write failed.
    bool Commit();
    void Abort();

private:
    std::filesystem::path m_file, m_temp;
    int m_fd = -1;
    bool m_failed = false;
};

} // namespace platform
