#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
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

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// A save holds an exclusive lock on its temporary until the rename, so an unlocked one is
// what a stopped save left. Only our own regular files go, never a link or another user's.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".new-";
    fs::path folder = file.parent_path();
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!IsTemporaryName(candidate.filename().string(), prefix))
            continue;
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(candidate.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
}

// "<file>.new-<8 hex>", opened O_EXCL|O_NOFOLLOW: whatever already stands under a name (a
// planted link included) makes us pick another rather than write through it. Locked before
// use; if a cleaner took the name between the open and the lock, another name is tried.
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
        if (fd < 0) {
            if (errno != EEXIST)
                return fd;
            continue;
        }
        // Where the file system has no locks the cleaner cannot lock either, and leaves it.
        ::flock(fd, LOCK_EX);
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void SyncFolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// `mode`: the permissions to give the file; none: keep the replaced file's.
bool Replace(const fs::path& file, std::span<const std::uint8_t> bytes,
             std::optional<unsigned> mode) {
    if (!mode) {
        struct stat old {};
        if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            mode = old.st_mode & 07777;
    }
    RemoveStaleTemporaries(file);
    fs::path temp;
    // Without a mode to copy, the kernel applies the umask to 0666 as for any new file.
    int fd = CreateTemporary(file, mode ? 0600 : 0666, temp);
    if (fd < 0)
        return false;
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The lock lasts until the rename: closing first would let a cleaner take the temporary.
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    const int why = errno; // the caller tells the reason
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd); // synced already: nothing of the data waits on the close
    if (!ok) {
        errno = why;
        return false;
    }
    // The rename itself lasts only once the folder is synced.
    SyncFolderOf(file);
    return true;
}

} // namespace

bool ReplaceFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    return Replace(file, bytes, std::nullopt);
}

bool ReplaceFileWithMode(const fs::path& file, std::span<const std::uint8_t> bytes, unsigned mode) {
    return Replace(file, bytes, mode);
}

FileReplacement::FileReplacement(fs::path file) : m_file(std::move(file)) {}

FileReplacement::~FileReplacement() {
    Abort();
}

bool FileReplacement::Open() {
    Abort();
    RemoveStaleTemporaries(m_file);
    m_failed = false;
    m_fd = CreateTemporary(m_file, 0666, m_temp);
    return m_fd >= 0;
}

bool FileReplacement::Write(std::span<const std::uint8_t> bytes) {
    if (m_fd < 0 || m_failed)
        return false;
    m_failed = !WriteAll(m_fd, bytes);
    return !m_failed;
}

bool FileReplacement::Restart() {
    if (m_fd < 0)
        return false;
    m_failed = ::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0;
    return !m_failed;
}

bool FileReplacement::Commit() {
    if (m_fd < 0)
        return false;
    const bool ok =
        !m_failed && ::fsync(m_fd) == 0 && ::rename(m_temp.c_str(), m_file.c_str()) == 0;
    const int why = errno;
    if (!ok)
        ::unlink(m_temp.c_str());
    ::close(m_fd);
    m_fd = -1;
    if (!ok) {
        errno = why;
        return false;
    }
    SyncFolderOf(m_file);
    return true;
}

void FileReplacement::Abort() {
    if (m_fd < 0)
        return;
    ::unlink(m_temp.c_str());
    ::close(m_fd);
    m_fd = -1;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

} // namespace platform
