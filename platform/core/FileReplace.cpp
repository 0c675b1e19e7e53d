#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// "<file>.new-<8 hex>", opened O_EXCL|O_NOFOLLOW: whatever already stands under a name (a
// planted link included) makes us pick another rather than write through it.
int CreateTemporary(const fs::path& file, unsigned createMode, fs::path& temp) {
    static std::atomic<std::uint32_t> counter{0};
    static const std::uint32_t seed = std::random_device{}();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t tag =
            seed ^ (static_cast<std::uint32_t>(::getpid()) << 12) ^ (++counter * 0x9E3779B9u);
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".new-%08x", tag);
        temp = file;
        temp += suffix;
        int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// `mode`: the permissions to give the file; none: keep the replaced file's.
bool Replace(const fs::path& file, std::span<const std::uint8_t> bytes,
             std::optional<unsigned> mode) {
    if (!mode) {
        struct stat old {};
        if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            mode = old.st_mode & 07777;
    }
    fs::path temp;
    // Without a mode to copy, the kernel applies the umask to 0666 as for any new file.
    int fd = CreateTemporary(file, mode ? 0600 : 0666, temp);
    if (fd < 0)
        return false;
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is synced.
    fs::path folder = file.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool ReplaceFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    return Replace(file, bytes, std::nullopt);
}

bool ReplaceFileWithMode(const fs::path& file, std::span<const std::uint8_t> bytes, unsigned mode) {
    return Replace(file, bytes, mode);
}

} // namespace platform
