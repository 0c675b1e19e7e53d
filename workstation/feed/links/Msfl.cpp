#include "workstation/feed/links/Msfl.h"

#include "platform/core/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olbem::msfl {

namespace fs = std::filesystem;

std::uint32_t ToMbf(float value) {
    std::uint32_t ieee;
    std::memcpy(&ieee, &value, 4);
    std::uint32_t exponent = (ieee >> 23) & 0xFF;
    if (exponent == 0) // zero and the denormals, too small for the format
        return 0;
    std::uint32_t sign = ieee >> 31;
    std::uint32_t mantissa = ieee & 0x7FFFFF;
    exponent += 2;
    if (exponent > 0xFF) // infinities and the largest values: the largest MBF
        return 0xFF7FFFFFu | (sign << 23);
    return (exponent << 24) | (sign << 23) | mantissa;
}

float FromMbf(std::uint32_t bits) {
    std::uint32_t exponent = bits >> 24;
    if (exponent <= 2) // zero, and values below IEEE's normal range
        return 0.0f;
    std::uint32_t sign = (bits >> 23) & 1;
    std::uint32_t ieee = (sign << 31) | ((exponent - 2) << 23) | (bits & 0x7FFFFF);
    float f;
    std::memcpy(&f, &ieee, 4);
    return f;
}

namespace {

constexpr std::size_t kMasterRec = 53, kEmasterRec = 192, kXmasterRec = 150;

struct Security {
    int file = 0;   // F<n>
    int record = 0; // its record in MASTER and EMASTER (files up to 255) or in XMASTER
    std::string symbol, name, longName;
    char periodicity = 'D';
    int interval = 0;
    int fields = 6; // 6 daily, 7 with the time; any other count is another program's layout
    int firstDate = 0, lastDate = 0; // yyyymmdd as the index holds them, 0 for none
    int collectionDate = 0;          // yyyymmdd, written once when the security is added
    bool added = false;              // staged: not in the folder's files yet
};

struct Bar {
    int date = 0; // yyyymmdd
    int time = 0; // hhmmss
    float open = 0, high = 0, low = 0, close = 0, volume = 0;
};

// The parsed index of a folder. Records counts are those of the index files (header record
// not counted), staged additions included.
struct Index {
    std::map<int, Security> securities; // by file number
    int masterRecords = 0, xmasterRecords = 0;
};

// Writes are staged here and reach the files together at the next unlock or close, through
// the folder's journal (see Commit).
struct Staged {
    std::vector<Bar> bars; // every bar of the security after the staged writes
    std::size_t from = 0;  // the first bar that differs from the data file
};

struct Directory {
    fs::path path;
    bool writable = false;
    bool failed = false; // a commit failed: the parsed index is not kept at close
    Index index;
    std::map<int, Staged> staged; // by file number
};

struct Handle {
    int dir = 0;
    int file = 0;
    int lockFd = -1;
};

// What the index files looked like when a folder was last closed: reopening an unchanged
// folder reuses its parsed index (a folder of 10,000 securities is opened for every write).
struct IndexStamp {
    struct File {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const File&) const = default;
    };
    File files[3];
    bool operator==(const IndexStamp&) const = default;
};
struct CachedIndex {
    IndexStamp stamp;
    Index index;
};

std::mutex g_mutex;
std::map<std::string, CachedIndex> g_indexCache;

IndexStamp StampOf(const fs::path& dir) {
    IndexStamp stamp;
    const char* names[3] = {"MASTER", "EMASTER", "XMASTER"};
    for (int i = 0; i < 3; ++i) {
        struct stat st {};
        if (::stat((dir / names[i]).c_str(), &st) != 0)
            continue;
        auto& f = stamp.files[i];
        f.exists = true;
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.size = st.st_size;
        f.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return stamp;
}
std::map<int, Directory> g_dirs; // by directory number 1..127
std::map<std::int32_t, Handle> g_handles;
std::int32_t g_lastHandle = 0;

void PutU16(std::string& b, std::size_t at, unsigned v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
unsigned GetU16(const std::string& b, std::size_t at) {
    return std::uint8_t(b[at]) | (unsigned(std::uint8_t(b[at + 1])) << 8);
}
std::uint32_t GetU32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
    return v;
}
void PutFloat(std::string& b, std::size_t at, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, at, v);
}
float GetFloat(const std::string& b, std::size_t at) {
    std::uint32_t v = GetU32(b, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
void PutText(std::string& b, std::size_t at, std::size_t width, const std::string& s, char pad) {
    for (std::size_t i = 0; i < width; ++i)
        b[at + i] = i < s.size() ? s[i] : pad;
}
std::string GetText(const std::string& b, std::size_t at, std::size_t width) {
    std::string s = b.substr(at, width);
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Dates another program left may be anything: out of range they read as none.
int ShortDate(int yyyymmdd) {
    return yyyymmdd == 0 || yyyymmdd < INT_MIN + 19000000 ? 0 : yyyymmdd - 19000000;
}
int LongDate(float yymmdd) {
    if (!(std::fabs(yymmdd) < 2.0e9f))
        return 0;
    long v = std::lround(yymmdd);
    return v == 0 ? 0 : int(v + 19000000);
}

bool ReadFile(const fs::path& p, std::string& out) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

// The bytes of one record of an index file; zeros where the file has none.
std::string RecordAt(const fs::path& p, std::size_t size, int record) {
    std::string r(size, '\0');
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return r;
    ssize_t n = ::pread(fd, r.data(), size, off_t(std::size_t(record) * size));
    ::close(fd);
    if (n < ssize_t(size))
        std::fill(r.begin() + std::max<ssize_t>(n, 0), r.end(), '\0');
    return r;
}

std::function<bool()> g_writeStep;

bool WriteStep() {
    return !g_writeStep || g_writeStep();
}

// --- the folder's journal ---------------------------------------------------------------
//
// A change to a folder touches a data file and one to three index files. All of it is first
// written to the journal "MSFL.JNL" (replaced whole, synced), then applied in place, then the
// journal is removed. Opening a folder applies a journal left behind by a stop, so a folder
// always reads as before the change or after it. Changes are applied in place (never by
// renaming new files over the old) so that a lock another program holds on a data file keeps
// guarding that file.
//
// Journal: "QEBMSJ01", u32 changes; each: u16 name length, name (a file of the folder), u64
// offset, u32 length, u8 truncate after, the bytes; then u64 FNV-1a of everything before it.

constexpr const char* kJournal = "MSFL.JNL";
constexpr const char kJournalMagic[8] = {'Q', 'E', 'B', 'M', 'S', 'J', '0', '1'};

struct Change {
    std::string file;
    std::uint64_t offset = 0;
    std::string bytes;
    bool truncate = false; // the file ends after these bytes
};

std::uint64_t Fnv(const std::string& b) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : b)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}

void Append(std::string& b, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(char((v >> (8 * i)) & 0xFF));
}

std::uint64_t Take(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint64_t(std::uint8_t(b[at + std::size_t(i)])) << (8 * i);
    return v;
}

std::string JournalBytes(const std::vector<Change>& changes) {
    std::string b(kJournalMagic, sizeof kJournalMagic);
    Append(b, changes.size(), 4);
    for (const Change& c : changes) {
        Append(b, c.file.size(), 2);
        b += c.file;
        Append(b, c.offset, 8);
        Append(b, c.bytes.size(), 4);
        b.push_back(c.truncate ? 1 : 0);
        b += c.bytes;
    }
    Append(b, Fnv(b), 8);
    return b;
}

// Null when the bytes are not a whole journal.
std::optional<std::vector<Change>> ParseJournal(const std::string& b) {
    if (b.size() < sizeof kJournalMagic + 12 ||
        b.compare(0, sizeof kJournalMagic, kJournalMagic, sizeof kJournalMagic) != 0 ||
        Take(b, b.size() - 8, 8) != Fnv(b.substr(0, b.size() - 8)))
        return std::nullopt;
    std::vector<Change> out;
    const std::size_t end = b.size() - 8;
    std::size_t at = sizeof kJournalMagic;
    std::uint64_t count = Take(b, at, 4);
    at += 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (end - at < 2)
            return std::nullopt;
        Change c;
        std::size_t name = std::size_t(Take(b, at, 2));
        at += 2;
        if (end - at < name + 13)
            return std::nullopt;
        c.file = b.substr(at, name);
        at += name;
        c.offset = Take(b, at, 8);
        std::size_t length = std::size_t(Take(b, at + 8, 4));
        c.truncate = b[at + 12] != 0;
        at += 13;
        if (end - at < length || c.file.empty() || c.file.find('/') != std::string::npos ||
            c.file[0] == '.')
            return std::nullopt;
        c.bytes = b.substr(at, length);
        at += length;
        out.push_back(std::move(c));
    }
    if (at != end)
        return std::nullopt;
    return out;
}

bool SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Applies the changes to one file in their order, then syncs it.
bool ApplyToFile(const fs::path& dir, const std::vector<const Change*>& changes) {
    if (!WriteStep())
        return false;
    int fd = ::open((dir / changes.front()->file).c_str(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (const Change* c : changes) {
        std::size_t done = 0;
        while (ok && done < c->bytes.size()) {
            ssize_t n = ::pwrite(fd, c->bytes.data() + done, c->bytes.size() - done,
                                 off_t(c->offset + done));
            ok = n > 0;
            done += ok ? std::size_t(n) : 0;
        }
        if (ok && c->truncate)
            ok = ::ftruncate(fd, off_t(c->offset + c->bytes.size())) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool ApplyAndForget(const fs::path& dir, const std::vector<Change>& changes) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<const Change*>> byFile;
    for (const Change& c : changes) {
        auto& list = byFile[c.file];
        if (list.empty())
            order.push_back(c.file);
        list.push_back(&c);
    }
    for (const std::string& file : order)
        if (!ApplyToFile(dir, byFile[file]))
            return false;
    if (!WriteStep())
        return false;
    std::error_code ec;
    fs::remove(dir / kJournal, ec);
    return !ec && SyncFolder(dir);
}

// Only one process changes a folder's files at a time.
struct FolderLock {
    explicit FolderLock(const fs::path& dir)
        : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
    }
    ~FolderLock() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

bool Commit(const fs::path& dir, const std::vector<Change>& changes) {
    if (changes.empty())
        return true;
    FolderLock lock(dir);
    const std::string journal = JournalBytes(changes);
    if (!WriteStep() || !platform::ReplaceFile(
                            dir / kJournal, {reinterpret_cast<const std::uint8_t*>(journal.data()),
                                             journal.size()}))
        return false;
    return ApplyAndForget(dir, changes);
}

// Finishes a change a stop interrupted, and removes our own temporaries of the journal. False
// when a journal is there and cannot be applied.
bool Recover(const fs::path& dir) {
    FolderLock lock(dir); // another process's temporary is not stale
    std::error_code ec;
    if (!fs::exists(dir / kJournal, ec)) {
        if (DIR* d = ::opendir(dir.c_str())) {
            const std::string stale = std::string(kJournal) + ".new-";
            std::vector<std::string> names;
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name).rfind(stale, 0) == 0)
                    names.push_back(e->d_name);
            ::closedir(d);
            for (const std::string& n : names)
                fs::remove(dir / n, ec);
        }
        return true;
    }
    std::string bytes;
    if (!ReadFile(dir / kJournal, bytes))
        return !fs::exists(dir / kJournal, ec); // another process finished it
    auto changes = ParseJournal(bytes);
    if (!changes) // never ours, or not whole: nothing of it was applied
        return fs::remove(dir / kJournal, ec), true;
    return ApplyAndForget(dir, *changes);
}

// --- the index files ---------------------------------------------------------------------

fs::path DataPath(const fs::path& dir, int file) {
    return dir / ("F" + std::to_string(file) + (file <= kMasterSecurities ? ".DAT" : ".MWD"));
}
std::string DataName(int file) {
    return "F" + std::to_string(file) + (file <= kMasterSecurities ? ".DAT" : ".MWD");
}

// Reads the index files of a folder; false when one is damaged.
bool LoadIndex(const fs::path& dir, Index& index) {
    std::string master, emaster, xmaster;
    if (ReadFile(dir / "MASTER", master)) {
        ReadFile(dir / "EMASTER", emaster);
        if (master.size() % kMasterRec != 0)
            return false;
        index.masterRecords = master.empty() ? 0 : int(master.size() / kMasterRec) - 1;
        for (std::size_t at = kMasterRec; at + kMasterRec <= master.size(); at += kMasterRec) {
            Security s;
            s.file = std::uint8_t(master[at]);
            if (s.file == 0)
                continue;
            s.record = int(at / kMasterRec);
            s.fields = std::uint8_t(master[at + 4]);
            s.name = GetText(master, at + 7, 16);
            s.periodicity = master[at + 33];
            s.interval = int(GetU16(master, at + 34));
            s.symbol = GetText(master, at + 36, 14);
            s.longName = s.name;
            std::size_t e = std::size_t(s.record) * kEmasterRec;
            if (e + kEmasterRec <= emaster.size()) {
                s.longName = GetText(emaster, e + 139, 53);
                if (s.longName.empty())
                    s.longName = s.name;
                s.firstDate = LongDate(GetFloat(emaster, e + 64));
                s.lastDate = LongDate(GetFloat(emaster, e + 72));
            } else {
                s.firstDate = LongDate(FromMbf(GetU32(master, at + 25)));
                s.lastDate = LongDate(FromMbf(GetU32(master, at + 29)));
            }
            index.securities[s.file] = s;
        }
    }
    if (ReadFile(dir / "XMASTER", xmaster)) {
        if (xmaster.size() % kXmasterRec != 0)
            return false;
        index.xmasterRecords = xmaster.empty() ? 0 : int(xmaster.size() / kXmasterRec) - 1;
        for (std::size_t at = kXmasterRec; at + kXmasterRec <= xmaster.size(); at += kXmasterRec) {
            if (xmaster[at] != 0x01)
                continue;
            Security s;
            s.record = int(at / kXmasterRec);
            s.symbol = GetText(xmaster, at + 1, 15);
            s.longName = s.name = GetText(xmaster, at + 16, 46);
            s.periodicity = xmaster[at + 62];
            s.interval = int(GetU16(xmaster, at + 63));
            s.file = int(GetU16(xmaster, at + 65));
            s.fields = (std::uint8_t(xmaster[at + 70]) & 128) ? 7 : 6;
            s.collectionDate = int(GetU32(xmaster, at + 104));
            s.firstDate = int(GetU32(xmaster, at + 108));
            s.lastDate = int(GetU32(xmaster, at + 116));
            if (s.lastDate == 0 && s.firstDate != 0 && s.collectionDate != 0) {
                // Written by our own earlier releases: first date at 104, last at 108.
                s.lastDate = s.firstDate;
                s.firstDate = s.collectionDate;
            }
            if (s.file > kMasterSecurities)
                index.securities[s.file] = s;
        }
    }
    return true;
}

int HighestFile(const Index& index, bool master) {
    int top = 0;
    for (const auto& [file, s] : index.securities)
        if ((file <= kMasterSecurities) == master)
            top = std::max(top, file);
    return top;
}

int FieldBits(const Security& s) {
    return s.fields == 7 ? 191 : 63;
}

// Bars we read and write: six fields, or seven with the time. A security of another count
// (open interest, no open, or a damaged index) stays listed, so that its symbol and file stay
// taken, but its bars are neither read nor written.
bool OurLayout(const Security& s) {
    return s.fields == 6 || s.fields == 7;
}

// The index records of one security as changes: a new security's records are ours whole
// (with the headers' counts); an existing one's records keep every byte but the dates, so
// that what other programs keep there survives.
void EntryChanges(const fs::path& dir, const Index& index, const Security& s,
                  std::vector<Change>& out) {
    const std::uint32_t first = std::uint32_t(s.firstDate), last = std::uint32_t(s.lastDate);
    if (s.file <= kMasterSecurities) {
        std::string m = s.added ? std::string(kMasterRec, '\0')
                                : RecordAt(dir / "MASTER", kMasterRec, s.record);
        std::string e = s.added ? std::string(kEmasterRec, '\0')
                                : RecordAt(dir / "EMASTER", kEmasterRec, s.record);
        if (s.added) {
            m[0] = char(s.file);
            PutU16(m, 1, 0x65);
            m[3] = char(4 * s.fields);
            m[4] = char(s.fields);
            PutText(m, 7, 16, s.name.substr(0, 16), ' ');
            m[33] = s.periodicity;
            PutU16(m, 34, unsigned(s.interval));
            PutText(m, 36, 14, s.symbol, ' ');
            m[50] = ' ';
            e[2] = char(s.file);
            e[6] = char(s.fields);
            e[7] = char(FieldBits(s));
            e[9] = ' ';
            PutText(e, 11, 14, s.symbol, '\0');
            PutText(e, 32, 16, s.name.substr(0, 16), '\0');
            e[60] = s.periodicity;
            PutU16(e, 62, unsigned(s.interval));
            PutText(e, 139, 53, s.longName.substr(0, 52), '\0');
        }
        PutU32(m, 25, ToMbf(float(ShortDate(int(first)))));
        PutU32(m, 29, ToMbf(float(ShortDate(int(last)))));
        PutFloat(e, 64, float(ShortDate(int(first))));
        PutFloat(e, 72, float(ShortDate(int(last))));
        PutU32(e, 126, first);
        out.push_back({"MASTER", std::uint64_t(s.record) * kMasterRec, m, false});
        out.push_back({"EMASTER", std::uint64_t(s.record) * kEmasterRec, e, false});
        if (s.added) {
            for (const char* name : {"MASTER", "EMASTER"}) {
                const std::size_t size = name[0] == 'M' ? kMasterRec : kEmasterRec;
                std::string head = RecordAt(dir / name, size, 0);
                PutU16(head, 0, unsigned(index.masterRecords));
                PutU16(head, 2, unsigned(HighestFile(index, true)));
                out.push_back({name, 0, head, false});
            }
        }
        return;
    }
    std::string x =
        s.added ? std::string(kXmasterRec, '\0') : RecordAt(dir / "XMASTER", kXmasterRec, s.record);
    if (s.added) {
        x[0] = 0x01;
        PutText(x, 1, 15, s.symbol.substr(0, 14), '\0');
        PutText(x, 16, 46, s.longName.substr(0, 45), '\0');
        x[62] = s.periodicity;
        PutU16(x, 63, unsigned(s.interval));
        PutU16(x, 65, unsigned(s.file));
        PutU16(x, 70, unsigned(FieldBits(s)));
        PutU32(x, 104, std::uint32_t(s.collectionDate));
    }
    PutU32(x, 108, first);
    PutU32(x, 116, last);
    out.push_back({"XMASTER", std::uint64_t(s.record) * kXmasterRec, x, false});
    if (s.added) {
        std::string head = RecordAt(dir / "XMASTER", kXmasterRec, 0);
        const unsigned char magic[4] = {0x5D, 0xFE, 0x58, 0x4D};
        std::memcpy(head.data(), magic, 4);
        PutU16(head, 10, unsigned(index.xmasterRecords));
        PutU16(head, 14, unsigned(index.xmasterRecords));
        PutU16(head, 18, unsigned(HighestFile(index, false) + 1));
        out.push_back({"XMASTER", 0, head, false});
    }
}

Directory* DirOf(int number) {
    auto it = g_dirs.find(number);
    return it == g_dirs.end() ? nullptr : &it->second;
}

// The handle's folder and security, or null.
Security* SecurityOf(std::int32_t handle, Directory** dir = nullptr, Handle** h = nullptr) {
    auto it = g_handles.find(handle);
    if (it == g_handles.end())
        return nullptr;
    Directory* d = DirOf(it->second.dir);
    if (!d)
        return nullptr;
    auto s = d->index.securities.find(it->second.file);
    if (s == d->index.securities.end())
        return nullptr;
    if (dir)
        *dir = d;
    if (h)
        *h = &it->second;
    return &s->second;
}

// A call on a security handle: `body(d, s)` under the library's lock, with the handle's folder
// and security; a stale handle gets its error without it.
template <class Body> int OnSecurity(std::int32_t handle, Body body) {
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Security* s = SecurityOf(handle, &d);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    return body(d, s);
}

std::int32_t NewHandle(int dir, int file) {
    for (auto& [id, h] : g_handles)
        if (h.dir == dir && h.file == file)
            return id;
    std::int32_t id = ++g_lastHandle;
    g_handles[id] = Handle{dir, file, -1};
    return id;
}

std::string Bounded(const char* text, std::size_t width) {
    std::size_t n = 0;
    while (n < width && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

// The bars of the security: the staged ones, else those of its data file.
std::vector<Bar> ReadBarsOf(const Directory& d, const Security& s) {
    if (auto st = d.staged.find(s.file); st != d.staged.end())
        return st->second.bars;
    std::vector<Bar> bars;
    if (s.added || !OurLayout(s))
        return bars;
    std::string data;
    const std::size_t rec = std::size_t(4 * s.fields);
    if (!ReadFile(DataPath(d.path, s.file), data) || data.size() < rec)
        return bars;
    std::size_t count =
        std::min<std::size_t>(GetU16(data, 2) > 0 ? GetU16(data, 2) - 1 : 0, data.size() / rec - 1);
    for (std::size_t i = 1; i <= count; ++i) {
        std::size_t at = i * rec;
        Bar b;
        int f = 0;
        auto next = [&] { return FromMbf(GetU32(data, at + 4 * std::size_t(f++))); };
        b.date = LongDate(next());
        if (s.fields == 7)
            b.time = int(std::lround(next()));
        b.open = next();
        b.high = next();
        b.low = next();
        b.close = next();
        b.volume = next();
        bars.push_back(b);
    }
    return bars;
}

std::string BarBytes(const Security& s, const Bar& b) {
    std::string r(std::size_t(4 * s.fields), '\0');
    std::size_t at = 0;
    auto put = [&](float v) {
        PutU32(r, at, ToMbf(v));
        at += 4;
    };
    put(float(ShortDate(b.date)));
    if (s.fields == 7)
        put(float(b.time));
    put(b.open);
    put(b.high);
    put(b.low);
    put(b.close);
    put(b.volume);
    return r;
}

// Writes what is staged in the folder: data, index records and headers in one journal. On
// failure the staged writes are dropped and the folder reads as before them (or, when the
// journal was written, as after them at its next opening).
bool CommitStaged(Directory& d) {
    bool anyAdded = false;
    for (const auto& [file, s] : d.index.securities)
        anyAdded = anyAdded || s.added;
    if (d.staged.empty() && !anyAdded)
        return true;
    std::vector<Change> changes;
    std::vector<Security> updated;
    for (auto& [file, s] : d.index.securities) {
        auto st = d.staged.find(file);
        if (st == d.staged.end() && !s.added)
            continue;
        Security next = s;
        const std::size_t rec = std::size_t(4 * s.fields);
        std::string head(rec, '\0');
        if (st == d.staged.end()) { // added without bars
            PutU16(head, 2, 1);
            changes.push_back({DataName(file), 0, head, true});
            next.firstDate = next.lastDate = 0;
        } else {
            const std::vector<Bar>& bars = st->second.bars;
            const std::size_t from = s.added ? 0 : st->second.from;
            std::string tail;
            for (std::size_t i = from; i < bars.size(); ++i)
                tail += BarBytes(s, bars[i]);
            if (s.added) {
                PutU16(head, 2, unsigned(bars.size() + 1));
                changes.push_back({DataName(file), 0, head + tail, true});
            } else {
                changes.push_back({DataName(file), (from + 1) * rec, tail, false});
                std::string count(2, '\0');
                PutU16(count, 0, unsigned(bars.size() + 1));
                changes.push_back({DataName(file), 2, count, false});
            }
            next.firstDate = bars.empty() ? 0 : bars.front().date;
            next.lastDate = bars.empty() ? 0 : bars.back().date;
        }
        if (s.added || next.firstDate != s.firstDate || next.lastDate != s.lastDate)
            EntryChanges(d.path, d.index, next, changes);
        next.added = false;
        updated.push_back(next);
    }
    d.staged.clear();
    if (!Commit(d.path, changes)) {
        d.failed = true;
        for (auto it = d.index.securities.begin(); it != d.index.securities.end();) {
            if (!it->second.added) {
                ++it;
                continue;
            }
            --(it->first <= kMasterSecurities ? d.index.masterRecords : d.index.xmasterRecords);
            it = d.index.securities.erase(it);
        }
        return false;
    }
    for (const Security& s : updated)
        d.index.securities[s.file] = s;
    return true;
}

// hour x 100000 + minute x 1000 + second -> hhmmss.
int FileTime(std::int32_t t) {
    return (t / 100000) * 10000 + ((t / 1000) % 100) * 100 + t % 1000;
}

long Stamp(int date, int time) {
    return long(date) * 1000000L + time;
}

} // namespace

void SetWriteStepHook(std::function<bool()> hook) {
    std::lock_guard lock(g_mutex);
    g_writeStep = std::move(hook);
}

bool HasWriteStepHook() {
    std::lock_guard lock(g_mutex);
    return bool(g_writeStep);
}

int MSFL1_OpenDirectory(const char* path, std::int8_t* dirNumber, unsigned flags) {
    if (!path || !dirNumber)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    fs::path p(path);
    std::error_code ec;
    const bool writable = flags == MSFL_DIR_READ_WRITE;
    if (!fs::is_directory(p, ec)) {
        if (!writable || !fs::is_directory(p.parent_path(), ec) || !fs::create_directory(p, ec))
            return MSFL_ERR_DIR_NOT_FOUND;
    }
    if (writable && ::access(p.c_str(), W_OK) != 0)
        return MSFL_ERR_READ_ONLY;
    int number = 1;
    while (g_dirs.count(number))
        ++number;
    if (number > 127)
        return MSFL_ERR_BAD_ARGUMENT;
    if (!Recover(p))
        return MSFL_ERR_IO;
    Directory d;
    d.path = p;
    d.writable = writable;
    IndexStamp stamp = StampOf(p);
    auto cached = g_indexCache.find(p.string());
    if (cached != g_indexCache.end() && cached->second.stamp == stamp) {
        d.index = std::move(cached->second.index); // back at close
        g_indexCache.erase(cached);
    } else if (!LoadIndex(p, d.index)) {
        return MSFL_ERR_DIR_DAMAGED;
    }
    g_dirs[number] = std::move(d);
    *dirNumber = std::int8_t(number);
    return MSFL_NO_ERR;
}

int MSFL1_CloseDirectory(std::int8_t dirNumber) {
    std::lock_guard lock(g_mutex);
    if (!g_dirs.count(dirNumber))
        return MSFL_ERR_BAD_DIR_NUMBER;
    Directory& d = g_dirs[dirNumber];
    const bool committed = CommitStaged(d);
    for (auto it = g_handles.begin(); it != g_handles.end();) {
        if (it->second.dir == dirNumber) {
            if (it->second.lockFd >= 0)
                ::close(it->second.lockFd);
            it = g_handles.erase(it);
        } else {
            ++it;
        }
    }
    if (d.failed) {
        g_indexCache.erase(d.path.string());
    } else {
        CachedIndex& cache = g_indexCache[d.path.string()];
        cache.stamp = StampOf(d.path);
        cache.index = std::move(d.index);
    }
    g_dirs.erase(dirNumber);
    return committed ? MSFL_NO_ERR : MSFL_ERR_IO;
}

int MSFL1_GetSecurityHandle(const MSFL_SECURITY_KEY* key, std::int32_t* handle) {
    if (!key || !handle)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = DirOf(key->cDirNumber);
    if (!d)
        return MSFL_ERR_BAD_DIR_NUMBER;
    std::string symbol = Bounded(key->szSymbol, sizeof key->szSymbol);
    for (const auto& [file, s] : d->index.securities) {
        if (s.symbol == symbol && s.periodicity == key->cPeriodicity &&
            (s.periodicity == 'D' || s.interval == key->wInterval)) {
            *handle = NewHandle(key->cDirNumber, file);
            return MSFL_NO_ERR;
        }
    }
    return MSFL_ERR_SECURITY_NOT_FOUND;
}

int MSFL1_GetSecurityInfo(std::int32_t handle, MSFL_SECURITY_INFO* info) {
    if (!info)
        return MSFL_ERR_BAD_ARGUMENT;
    return OnSecurity(handle, [&](Directory* d, Security* s) -> int {
        std::int32_t size = info->iRecordSize;
        std::memset(info, 0, sizeof *info);
        info->iRecordSize = size;
        info->hSecurity = handle;
        std::snprintf(info->szName, sizeof info->szName, "%s", s->longName.c_str());
        std::snprintf(info->szSymbol, sizeof info->szSymbol, "%s", s->symbol.c_str());
        info->cPeriodicity = s->periodicity;
        info->wInterval = std::uint16_t(s->interval);
        info->lFirstDate = s->firstDate;
        info->lLastDate = s->lastDate;
        if (auto st = d->staged.find(s->file); st != d->staged.end() && !st->second.bars.empty()) {
            info->lFirstDate = st->second.bars.front().date;
            info->lLastDate = st->second.bars.back().date;
        }
        info->wFields = std::uint16_t(FieldBits(*s));
        return MSFL_NO_ERR;
    });
}

int MSFL1_AddSecurity(std::int8_t dirNumber, MSFL_SECURITY_INFO* info, int) {
    if (!info)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = DirOf(dirNumber);
    if (!d)
        return MSFL_ERR_BAD_DIR_NUMBER;
    if (!d->writable)
        return MSFL_ERR_READ_ONLY;
    Security s;
    s.symbol = Bounded(info->szSymbol, sizeof info->szSymbol);
    s.longName = Bounded(info->szName, sizeof info->szName);
    s.name = s.longName.substr(0, 16);
    s.periodicity = info->cPeriodicity == 'I' ? 'I' : 'D';
    s.interval = s.periodicity == 'I' ? info->wInterval : 0;
    s.fields = (info->wFields & 128) ? 7 : 6;
    s.collectionDate = info->lCollectionDate;
    if (s.symbol.empty() || s.symbol.size() > std::size_t(kMaxSymbolChars))
        return MSFL_ERR_BAD_ARGUMENT;
    Index& index = d->index;
    for (const auto& [file, other] : index.securities)
        if (other.symbol == s.symbol && other.periodicity == s.periodicity &&
            other.interval == s.interval)
            return MSFL_ERR_SECURITY_EXISTS;
    if (index.securities.size() >= std::size_t(kMaxSecurities))
        return MSFL_ERR_TOO_MANY_SECURITIES;
    // The lowest free file number; MASTER holds 255 records at most.
    int file = index.masterRecords < kMasterSecurities ? 1 : kMasterSecurities + 1;
    while (index.securities.count(file))
        ++file;
    if (file <= kMasterSecurities && index.masterRecords >= kMasterSecurities)
        file = kMasterSecurities + 1;
    s.file = file;
    s.added = true; // the stored bars give the dates; a new security has none
    s.record = file <= kMasterSecurities ? ++index.masterRecords : ++index.xmasterRecords;
    index.securities[file] = s;
    info->hSecurity = NewHandle(dirNumber, file);
    return MSFL_NO_ERR;
}

int MSFL1_GetSecurityLockedStatus(std::int32_t handle, int* status, MSFL_LOCK_INFO* info) {
    if (!status)
        return MSFL_ERR_BAD_ARGUMENT;
    return OnSecurity(handle, [&](Directory* d, Security* s) -> int {
        if (info)
            info->lProcess = 0;
        *status = 0;
        int fd = ::open(DataPath(d->path, s->file).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return MSFL_NO_ERR;
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            *status = 1;
        ::close(fd); // drops the probe's own lock
        return MSFL_NO_ERR;
    });
}

int MSFL1_LockSecurity(std::int32_t handle, int lockType) {
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Handle* h = nullptr;
    Security* s = SecurityOf(handle, &d, &h);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    if (lockType != kLockWrite)
        return MSFL_ERR_BAD_ARGUMENT;
    if (!d->writable)
        return MSFL_ERR_READ_ONLY;
    if (!OurLayout(*s))
        return MSFL_ERR_DIR_DAMAGED;
    if (h->lockFd >= 0)
        return MSFL_NO_ERR;
    // A new security's file is made empty here; only the commit lists it in the index. A link
    // planted in the data file's place is not followed.
    int fd = ::open(DataPath(d->path, s->file).c_str(),
                    O_RDWR | O_CLOEXEC | O_NOFOLLOW | (s->added ? O_CREAT : 0), 0644);
    if (fd < 0)
        return MSFL_ERR_IO;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return MSFL_ERR_LOCKED;
    }
    h->lockFd = fd;
    return MSFL_NO_ERR;
}

int MSFL1_UnlockSecurity(std::int32_t handle) {
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Handle* h = nullptr;
    if (!SecurityOf(handle, &d, &h))
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    if (h->lockFd < 0)
        return MSFL_ERR_NOT_LOCKED;
    // The writes made under the lock reach the files before another writer can take it.
    const bool committed = CommitStaged(*d);
    ::close(h->lockFd);
    h->lockFd = -1;
    return committed ? MSFL_NO_ERR : MSFL_ERR_IO;
}

int MSFL1_FindDataDate(std::int32_t handle, const MSFL_DATE_TIME* when, std::int32_t* position,
                       int) {
    if (!when)
        return MSFL_ERR_BAD_ARGUMENT;
    return OnSecurity(handle, [&](Directory* d, Security* s) -> int {
        const int time = s->fields == 7 ? FileTime(when->lTime) : 0;
        auto bars = ReadBarsOf(*d, *s);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            if (bars[i].date == when->lDate && bars[i].time == time) {
                if (position)
                    *position = std::int32_t(i);
                return MSFL_NO_ERR;
            }
        }
        return MSFL_ERR_DATE_NOT_FOUND;
    });
}

int MSFL2_WriteDataRec(std::int32_t handle, const MSFL_PRICE_RECORD* record, int) {
    if (!record)
        return MSFL_ERR_BAD_ARGUMENT;
    return OnSecurity(handle, [&](Directory* d, Security* s) -> int {
        if (!d->writable)
            return MSFL_ERR_READ_ONLY;
        if (!OurLayout(*s))
            return MSFL_ERR_DIR_DAMAGED;
        Bar bar;
        bar.date = record->lDate;
        bar.time = s->fields == 7 ? FileTime(record->lTime) : 0;
        bar.open = record->fOpen;
        bar.high = record->fHigh;
        bar.low = record->fLow;
        bar.close = record->fClose;
        bar.volume = record->fVolume;
        auto found = d->staged.find(s->file);
        Staged staged;
        if (found == d->staged.end()) {
            staged.bars = ReadBarsOf(*d, *s);
            staged.from = staged.bars.size();
        } else {
            staged = found->second;
        }
        std::vector<Bar>& bars = staged.bars;
        // The first bar not before this one: the same stamp is replaced, else it goes in there.
        const long stamp = Stamp(bar.date, bar.time);
        std::size_t at = 0;
        while (at < bars.size() && Stamp(bars[at].date, bars[at].time) < stamp)
            ++at;
        const bool replace = at < bars.size() && Stamp(bars[at].date, bars[at].time) == stamp;
        if (!replace && bars.size() + 1 >= 0xFFFF)
            return MSFL_ERR_TOO_MANY_SECURITIES;
        if (replace)
            bars[at] = bar;
        else
            bars.insert(bars.begin() + long(at), bar);
        staged.from = std::min(staged.from, at); // only this bar and those after it are written
        d->staged[s->file] = std::move(staged);
        return MSFL_NO_ERR;
    });
}

int MSFL1_GetErrorMessage(int code, char* buffer, int size) {
    static const std::map<int, const char*> texts = {
        {MSFL_NO_ERR, "No error"},
        {MSFL_ERR_BAD_ARGUMENT, "Bad argument"},
        {MSFL_ERR_DIR_NOT_FOUND, "Folder not found"},
        {MSFL_ERR_DIR_DAMAGED, "Folder index damaged"},
        {MSFL_ERR_BAD_DIR_NUMBER, "Folder not open"},
        {MSFL_ERR_SECURITY_NOT_FOUND, "Security not found"},
        {MSFL_ERR_SECURITY_EXISTS, "Security exists"},
        {MSFL_ERR_TOO_MANY_SECURITIES, "Folder full"},
        {MSFL_ERR_BAD_SECURITY_HANDLE, "Bad security handle"},
        {MSFL_ERR_LOCKED, "Security locked"},
        {MSFL_ERR_NOT_LOCKED, "Security not locked"},
        {MSFL_ERR_READ_ONLY, "Folder opened read-only"},
        {MSFL_ERR_IO, "Read or write failed"},
        {MSFL_ERR_DATE_NOT_FOUND, "Date not found"},
    };
    if (!buffer || size <= 0)
        return MSFL_ERR_BAD_ARGUMENT;
    auto it = texts.find(code);
    std::snprintf(buffer, std::size_t(size), "%s",
                  it == texts.end() ? "Unknown error" : it->second);
    return MSFL_NO_ERR;
}

int ReadBars(std::int32_t handle, std::vector<MSFL_PRICE_RECORD>& out) {
    return OnSecurity(handle, [&](Directory* d, Security* s) -> int {
        out.clear();
        for (const Bar& b : ReadBarsOf(*d, *s)) {
            MSFL_PRICE_RECORD r{};
            r.lDate = b.date;
            r.lTime = std::int32_t((b.time / 10000) * 100000LL + ((b.time / 100) % 100) * 1000 +
                                   b.time % 100);
            if (s->fields != 7)
                r.lTime = 0;
            r.fOpen = b.open;
            r.fHigh = b.high;
            r.fLow = b.low;
            r.fClose = b.close;
            r.fVolume = b.volume;
            r.wFields = std::uint16_t(FieldBits(*s));
            out.push_back(r);
        }
        return MSFL_NO_ERR;
    });
}

} // namespace olbem::msfl
