/*
 * Reads bytes from a C stdio stream or from a string held in memory, behind the same interface.
 * Each of the two keeps its own m_position, which moves by the bytes a Read delivered or to the
 * target of a successful Seek, so GetPosition answers without asking the stream.
 */
#include "series/SourceFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/core/PathMap.h"

namespace plintar {

std::unique_ptr<DiskSourceFile> DiskSourceFile::Open(const std::string& name,
                                                     platform::PathMap::Origin origin) {
    if (name.empty())
        return nullptr;
    std::optional<std::filesystem::path> path = platform::PathMap::Resolve(name, origin);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return nullptr;
    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return nullptr;
    return std::unique_ptr<DiskSourceFile>(new DiskSourceFile(file, name));
}

DiskSourceFile::~DiskSourceFile() {
    std::fclose(m_file);
}

std::size_t DiskSourceFile::Read(void* data, std::size_t size) {
    const std::size_t n = std::fread(data, 1, size, m_file);
    m_position += n;
    return n;
}

bool DiskSourceFile::Seek(std::uint64_t offset) {
    // off_t is signed, so a larger offset would turn negative in the cast below.
    if (offset > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    m_position = offset;
    return true;
}

std::size_t MemorySourceFile::Read(void* data, std::size_t size) {
    if (m_position >= m_bytes.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(size, m_bytes.size() - m_position);
    std::memcpy(data, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

bool MemorySourceFile::Seek(std::uint64_t offset) {
    // An offset equal to the size is accepted as the end position, where Read returns 0; one past
    // it is refused.
    if (offset > m_bytes.size())
        return false;
    m_position = offset;
    return true;
}

} // namespace plintar
