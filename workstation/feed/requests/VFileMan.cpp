/*
 * Keeps named files in memory and gives them pseudo addresses that can be resolved within the
 * process. VFileMan owns the files by lower-cased name, while each VFile enters itself in a shared
 * handle table when its bytes are stored and leaves it when they are replaced or destroyed. GetUrl
 * writes handle and length into an address, and ResolveVFileUrl checks both against the table.
 * VStore adds a table watch that removes a file when the version of its row changes.
 */
#include "workstation/feed/requests/VFileMan.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/WRset.h"

namespace olbem {

namespace {

// handle -> live file. Handles count up and are never reused, so a stale address cannot
// reach a newer file.
std::unordered_map<std::uint32_t, const VFile*>& Handles() {
    // Built on first use, so a file created during static initialisation already finds the table.
    static std::unordered_map<std::uint32_t, const VFile*> handles;
    return handles;
}
// Starts at 1, which leaves 0, the member's initial value, for a file not yet published.
std::uint32_t g_nextHandle = 1;

} // namespace

VFile::VFile(std::string name, std::vector<unsigned char> bytes)
    : m_bytes(std::move(bytes)), m_name(std::move(name)) {
    Publish();
}

VFile::~VFile() {
    Withdraw();
}

void VFile::Publish() {
    m_handle = g_nextHandle++;
    Handles()[m_handle] = this;
}

void VFile::Withdraw() {
    Handles().erase(m_handle);
}

// Withdraw must run first, while m_handle still holds the old number. Publish overwrites it, and
// the old entry would then stay in the table and keep old addresses resolving.
void VFile::Replace(std::vector<unsigned char> bytes) {
    Withdraw();
    m_bytes = std::move(bytes);
    Publish();
}

int VFile::GetUrl(std::string& url) const {
    // The last dot counts. "Logo.PNG" with handle 7 and 1200 bytes gives "///7:1200.png".
    std::size_t dot = m_name.rfind('.');
    if (dot == std::string::npos)
        return 0;
    url = platform::FormatC("///%lu:%d.", static_cast<unsigned long>(m_handle), GetLength()) +
          platform::ToLower(m_name.substr(dot + 1));
    return 1;
}

// For "///7:1200.png" the handle is 7 and the length 1200; the extension must follow a dot but is
// not compared. The result is not owned by the caller and dies with the file.
const VFile* ResolveVFileUrl(const std::string& url) {
    if (url.compare(0, 3, "///") != 0)
        return nullptr;
    std::size_t colon = url.find(':', 3);
    std::size_t dot = colon == std::string::npos ? colon : url.find('.', colon);
    // Besides missing separators, this refuses an empty handle (colon at 3) and an empty length
    // (dot right after the colon), which stoul and stol would throw on.
    if (colon == std::string::npos || dot == std::string::npos || colon == 3 || dot == colon + 1)
        return nullptr;
    auto digits = [](const std::string& s, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (s[i] < '0' || s[i] > '9')
                return false;
        // Nine digits reach 999999999 at most, which fits 32 bits, so the conversions below cannot
        // overflow.
        return to - from <= 9;
    };
    if (!digits(url, 3, colon) || !digits(url, colon + 1, dot))
        return nullptr;
    auto handle = static_cast<std::uint32_t>(std::stoul(url.substr(3, colon - 3)));
    long length = std::stol(url.substr(colon + 1, dot - colon - 1));
    auto it = Handles().find(handle);
    if (it == Handles().end() || it->second->GetLength() != length)
        return nullptr;
    return it->second;
}

VFileMan::VFileMan() = default;
VFileMan::~VFileMan() = default;

VFile* VFileMan::Put(const std::string& name, std::vector<unsigned char> bytes) {
    std::string key = platform::ToLower(name);
    auto it = m_files.find(key);
    if (it != m_files.end()) {
        // The VFile object stays, so pointers from an earlier Put remain good, but its handle and
        // buffer change.
        it->second->Replace(std::move(bytes));
        return it->second.get();
    }
    auto file = std::make_unique<VFile>(name, std::move(bytes));
    // Taken before the move, which leaves `file` empty. The map owns the object from then on.
    VFile* p = file.get();
    m_files.emplace(std::move(key), std::move(file));
    return p;
}

VFile* VFileMan::Put(const std::string& name, const void* data, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Null data stores an empty file, whatever length is given.
    return Put(name, std::vector<unsigned char>(p, p + (p ? length : 0)));
}

// `length` is left unchanged when the name is absent. The pointer belongs to the file and must not
// be kept across a Put or Remove of that name.
const unsigned char* VFileMan::Get(const std::string& name, int& length) const {
    auto it = m_files.find(platform::ToLower(name));
    if (it == m_files.end())
        return nullptr;
    length = it->second->GetLength();
    return it->second->GetBuffer();
}

bool VFileMan::Exists(const std::string& name) const {
    return m_files.count(platform::ToLower(name)) != 0;
}

int VFileMan::GetUrl(const std::string& name, std::string& url) const {
    auto it = m_files.find(platform::ToLower(name));
    if (it == m_files.end())
        return 0;
    it->second->GetUrl(url);
    return 1;
}

// Erasing the entry destroys the file, whose destructor withdraws its handle, so its addresses
// stop resolving at once.
int VFileMan::Remove(const std::string& name) {
    return m_files.erase(platform::ToLower(name)) ? 1 : 0;
}

VStore::VStore() = default;

VStore::~VStore() {
    // The watch carries this store as its context, so it must end before the store does.
    m_watches.RemoveAll();
}

int VStore::Watch(const std::string& table, platform::MessageTarget* window, std::uint32_t message,
                  int kind) {
    // The list becomes empty again once the watched table goes away, and Watch can then be called
    // anew.
    if (!m_watches.IsEmpty())
        return 0;
    kelmora::WRset* set = kelmora::WRset::GetEntity(table);
    if (!set)
        return 0;
    m_window = window;
    m_message = message;
    m_kind = kind;
    m_watches.Add(set->Watch(kelmora::WatchUpdate | kelmora::WatchGoingAway, OnEntityChange, this));
    return 1;
}

// Runs as a static callback, with the store passed as the context. For an update, sender is the
// table and item the record; for a table going away, item is the watch handle, so the event must
// be tested before item is cast.
int VStore::OnEntityChange(long, unsigned long event, void* context, void* sender, void* item,
                           void*) {
    auto* store = static_cast<VStore*>(context);
    if (event == kelmora::WatchGoingAway) {
        // The table goes away (item = the watch handle): forget it, its watcher frees it.
        store->m_watches.Remove(item, 1);
        return 0;
    }
    if (event != kelmora::WatchUpdate || !sender || !item)
        return 0;
    auto* set = static_cast<kelmora::WRset*>(sender);
    auto* record = static_cast<kelmora::WRecord*>(item);
    int version = set->GetColumnSeq("Version");
    int idCol = set->GetColumnSeq("ID");
    if (version < 0 || idCol < 0)
        return 0;
    const std::vector<int>& dirty = record->GetDirtyList();
    // Changes to other columns leave the cached file in place.
    if (std::find(dirty.begin(), dirty.end(), version) == dirty.end())
        return 0;
    std::string id;
    // The row's ID serves as the file name. Removing one that was never cached does nothing.
    if (set->GetData(record, idCol, id))
        store->Remove(id);
    return 0;
}

VStore& GetVStore() {
    static VStore store;
    return store;
}

} // namespace olbem
