#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/PathMap.h"

namespace plintar {

// The file object a file source reads: a file on disk, or an unnamed file in memory (text a
// user handed over, such as the clipboard's). Offsets are 64-bit.
class SourceFile {
public:
    virtual ~SourceFile() = default;
    // Up to size bytes from the current position; fewer at the end, 0 at the end or on error.
    virtual std::size_t Read(void* data, std::size_t size) = 0;
    // False when the position cannot be taken; the position is then unchanged.
    virtual bool Seek(std::uint64_t offset) = 0;
    virtual std::uint64_t GetPosition() const = 0;
    // The name the file was opened by; empty for a memory file.
    virtual const std::string& GetName() const = 0;
};

class DiskSourceFile : public SourceFile {
public:
    // Opens the file read-only (the name through the data-root resolver, an outside name
    // only inside the root); null when it cannot be opened or is not a regular file (a
    // source seeks back to its lines, and a device may never end).
    static std::unique_ptr<DiskSourceFile>
    Open(const std::string& name,
         platform::PathMap::Origin origin = platform::PathMap::Origin::Own);
    ~DiskSourceFile() override;

    std::size_t Read(void* data, std::size_t size) override;
    bool Seek(std::uint64_t offset) override;
    std::uint64_t GetPosition() const override { return m_position; }
    const std::string& GetName() const override { return m_name; }

private:
    DiskSourceFile(std::FILE* file, std::string name) : m_file(file), m_name(std::move(name)) {}
    std::FILE* m_file;
    std::string m_name;
    std::uint64_t m_position = 0;
};

class MemorySourceFile : public SourceFile {
public:
    explicit MemorySourceFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::size_t Read(void* data, std::size_t size) override;
    bool Seek(std::uint64_t offset) override;
    std::uint64_t GetPosition() const override { return m_position; }
    const std::string& GetName() const override { return m_name; }

private:
    std::string m_bytes;
    std::string m_name;
    std::uint64_t m_position = 0;
};

} // namespace plintar
