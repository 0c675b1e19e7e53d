#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/records/Watcher.h"

namespace platform {
class MessageTarget;
}

// Named in-memory files: objects received from the server (user objects, club files,
// images) kept without touching the disk. Names compare without regard to case.
namespace olbem {

// One stored file. Its handle is a process-wide number, given when its bytes are stored and
// renewed whenever they are replaced, that readers of the same process resolve through
// ResolveVFileUrl; the bytes' address never leaves the store.
class VFile {
public:
    VFile(std::string name, std::vector<unsigned char> bytes);
    ~VFile();
    VFile(const VFile&) = delete;
    VFile& operator=(const VFile&) = delete;

    const std::string& GetName() const { return m_name; }
    const unsigned char* GetBuffer() const { return m_bytes.data(); }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    std::uint32_t GetHandle() const { return m_handle; }
    // Replaces the bytes; the file gets a new handle, so addresses handed out before stop
    // resolving.
    void Replace(std::vector<unsigned char> bytes);
    // "///<handle>:<length>.<extension>", the extension lower-cased; 0 (text unchanged) when
    // the name has no '.'.
    int GetUrl(std::string& url) const;

private:
    void Publish();
    void Withdraw();

    std::vector<unsigned char> m_bytes;
    std::string m_name;
    std::uint32_t m_handle = 0;
};

// The bytes behind a pseudo address, while the file lives and its length still matches;
// null otherwise (a forged, stale or malformed address).
const VFile* ResolveVFileUrl(const std::string& url);

class VFileMan {
public:
    VFileMan();
    ~VFileMan();
    VFileMan(const VFileMan&) = delete;
    VFileMan& operator=(const VFileMan&) = delete;

    // Stores the bytes under the name; an existing name keeps its first spelling and gets
    // the new bytes.
    VFile* Put(const std::string& name, std::vector<unsigned char> bytes);
    VFile* Put(const std::string& name, const void* data, std::size_t length);
    // The stored bytes (length in `length`), or null when absent.
    const unsigned char* Get(const std::string& name, int& length) const;
    bool Exists(const std::string& name) const;
    // 0 when absent; else 1, with the pseudo address (text unchanged without an extension).
    int GetUrl(const std::string& name, std::string& url) const;
    int Remove(const std::string& name);
    int GetCount() const { return static_cast<int>(m_files.size()); }

private:
    std::map<std::string, std::unique_ptr<VFile>> m_files; // lower-cased name -> file
};

// The club-object store: drops a cached file as soon as its row's "Version" changes.
class VStore : public VFileMan {
public:
    VStore();
    ~VStore();

    // Only the first call with an existing table does anything: watches its updates. 0 when
    // already watching or when the table does not exist.
    int Watch(const std::string& table, platform::MessageTarget* window, std::uint32_t message,
              int kind);
    platform::MessageTarget* GetWindow() const { return m_window; }
    std::uint32_t GetMessage() const { return m_message; }
    int GetKind() const { return m_kind; }

    static int OnEntityChange(long a, unsigned long event, void* context, void* sender, void* item,
                              void* extra);

private:
    kelmora::WatchList m_watches;
    platform::MessageTarget* m_window = nullptr;
    std::uint32_t m_message = 0;
    int m_kind = 2;
};

// The program-wide club-object store.
VStore& GetVStore();

} // namespace olbem
