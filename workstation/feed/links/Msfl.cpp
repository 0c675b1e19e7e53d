#include "workstation/feed/links/Msfl.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    int file = 0; // F<n>
    std::string symbol, name, longName;
    char periodicity = 'D';
    int interval = 0;
    int fields = 6;
    int firstDate = 0, lastDate = 0; // yyyymmdd of the stored bars, 0 for none
};

struct Directory {
    fs::path path;
    bool writable = false;
    std::map<int, Security> securities; // by file number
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
    std::map<int, Security> securities;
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

int ShortDate(int yyyymmdd) {
    return yyyymmdd == 0 ? 0 : yyyymmdd - 19000000;
}
int LongDate(float yymmdd) {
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

// Writes `bytes` at `offset` of the file, creating it when missing.
bool WriteAt(const fs::path& p, std::size_t offset, const std::string& bytes) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += std::size_t(n);
    }
    return ::close(fd) == 0;
}

fs::path DataPath(const Directory& d, int file) {
    return d.path / ("F" + std::to_string(file) + (file <= kMasterSecurities ? ".DAT" : ".MWD"));
}

// Reads the index files of a folder; false when one is damaged.
bool LoadIndex(Directory& d) {
    std::string master, emaster, xmaster;
    if (ReadFile(d.path / "MASTER", master)) {
        ReadFile(d.path / "EMASTER", emaster);
        if (master.size() % kMasterRec != 0)
            return false;
        for (std::size_t at = kMasterRec; at + kMasterRec <= master.size(); at += kMasterRec) {
            Security s;
            s.file = std::uint8_t(master[at]);
            if (s.file == 0)
                continue;
            s.fields = std::uint8_t(master[at + 4]);
            s.name = GetText(master, at + 7, 16);
            s.periodicity = master[at + 33];
            s.interval = int(GetU16(master, at + 34));
            s.symbol = GetText(master, at + 36, 14);
            s.longName = s.name;
            std::size_t e = (at / kMasterRec) * kEmasterRec;
            if (e + kEmasterRec <= emaster.size()) {
                s.longName = GetText(emaster, e + 139, 53);
                s.firstDate = LongDate(GetFloat(emaster, e + 64));
                s.lastDate = LongDate(GetFloat(emaster, e + 72));
            }
            d.securities[s.file] = s;
        }
    }
    if (ReadFile(d.path / "XMASTER", xmaster)) {
        if (xmaster.size() % kXmasterRec != 0)
            return false;
        for (std::size_t at = kXmasterRec; at + kXmasterRec <= xmaster.size(); at += kXmasterRec) {
            if (xmaster[at] != 0x01)
                continue;
            Security s;
            s.symbol = GetText(xmaster, at + 1, 15);
            s.longName = s.name = GetText(xmaster, at + 16, 46);
            s.periodicity = xmaster[at + 62];
            s.interval = int(GetU16(xmaster, at + 63));
            s.file = int(GetU16(xmaster, at + 65));
            s.fields = (GetU16(xmaster, at + 70) & 128) ? 7 : 6;
            s.firstDate = int(GetU32(xmaster, at + 104));
            s.lastDate = int(GetU32(xmaster, at + 108));
            d.securities[s.file] = s;
        }
    }
    return true;
}

int HighestFile(const Directory& d, bool master) {
    int top = 0;
    for (const auto& [file, s] : d.securities)
        if ((file <= kMasterSecurities) == master)
            top = std::max(top, file);
    return top;
}

// The index entry of one security, written where it belongs; with `counts`, the headers'
// counts too (only adding a security changes them).
bool WriteEntry(const Directory& d, const Security& s, bool counts) {
    int masters = 0, xmasters = 0;
    if (counts)
        for (const auto& [file, other] : d.securities)
            (file <= kMasterSecurities ? masters : xmasters)++;
    if (s.file <= kMasterSecurities) {
        std::string head(kMasterRec, '\0');
        PutU16(head, 0, unsigned(masters));
        PutU16(head, 2, unsigned(HighestFile(d, true)));
        std::string m(kMasterRec, '\0');
        m[0] = char(s.file);
        PutU16(m, 1, 0x65);
        m[3] = char(4 * s.fields);
        m[4] = char(s.fields);
        PutText(m, 7, 16, s.name.substr(0, 16), ' ');
        PutU32(m, 25, ToMbf(float(ShortDate(s.firstDate))));
        PutU32(m, 29, ToMbf(float(ShortDate(s.lastDate))));
        m[33] = s.periodicity;
        PutU16(m, 34, unsigned(s.interval));
        PutText(m, 36, 14, s.symbol, ' ');
        std::string ehead(kEmasterRec, '\0');
        PutU16(ehead, 0, unsigned(masters));
        PutU16(ehead, 2, unsigned(HighestFile(d, true)));
        std::string e(kEmasterRec, '\0');
        e[2] = char(s.file);
        e[6] = char(s.fields);
        PutText(e, 11, 14, s.symbol, '\0');
        PutText(e, 32, 16, s.name.substr(0, 16), '\0');
        e[60] = s.periodicity;
        PutU16(e, 62, unsigned(s.interval));
        PutFloat(e, 64, float(ShortDate(s.firstDate)));
        PutFloat(e, 72, float(ShortDate(s.lastDate)));
        PutFloat(e, 126, float(s.firstDate));
        PutText(e, 139, 53, s.longName.substr(0, 52), '\0');
        return (!counts || WriteAt(d.path / "MASTER", 0, head)) &&
               WriteAt(d.path / "MASTER", std::size_t(s.file) * kMasterRec, m) &&
               (!counts || WriteAt(d.path / "EMASTER", 0, ehead)) &&
               WriteAt(d.path / "EMASTER", std::size_t(s.file) * kEmasterRec, e);
    }
    std::string head(kXmasterRec, '\0');
    const unsigned char magic[4] = {0x5D, 0xFE, 0x58, 0x4D};
    std::memcpy(head.data(), magic, 4);
    PutU16(head, 10, unsigned(xmasters));
    PutU16(head, 20, unsigned(HighestFile(d, false) + 1));
    std::string x(kXmasterRec, '\0');
    x[0] = 0x01;
    PutText(x, 1, 15, s.symbol.substr(0, 14), '\0');
    PutText(x, 16, 46, s.longName.substr(0, 45), '\0');
    x[62] = s.periodicity;
    PutU16(x, 63, unsigned(s.interval));
    PutU16(x, 65, unsigned(s.file));
    PutU16(x, 70, s.fields == 7 ? 191u : 63u);
    PutU32(x, 104, std::uint32_t(s.firstDate));
    PutU32(x, 108, std::uint32_t(s.lastDate));
    return (!counts || WriteAt(d.path / "XMASTER", 0, head)) &&
           WriteAt(d.path / "XMASTER", std::size_t(s.file - kMasterSecurities) * kXmasterRec, x);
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
    auto s = d->securities.find(it->second.file);
    if (s == d->securities.end())
        return nullptr;
    if (dir)
        *dir = d;
    if (h)
        *h = &it->second;
    return &s->second;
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

struct Bar {
    int date = 0; // yyyymmdd
    int time = 0; // hhmmss
    float open = 0, high = 0, low = 0, close = 0, volume = 0;
};

std::vector<Bar> ReadBarsOf(const Directory& d, const Security& s) {
    std::vector<Bar> bars;
    std::string data;
    const std::size_t rec = std::size_t(4 * s.fields);
    if (!ReadFile(DataPath(d, s.file), data) || data.size() < rec)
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

// hour x 100000 + minute x 1000 + second -> hhmmss.
int FileTime(std::int32_t t) {
    return (t / 100000) * 10000 + ((t / 1000) % 100) * 100 + t % 1000;
}

long Stamp(int date, int time) {
    return long(date) * 1000000L + time;
}

} // namespace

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
    Directory d;
    d.path = p;
    d.writable = writable;
    IndexStamp stamp = StampOf(p);
    auto cached = g_indexCache.find(p.string());
    if (cached != g_indexCache.end() && cached->second.stamp == stamp) {
        d.securities = std::move(cached->second.securities); // back at close
        g_indexCache.erase(cached);
    } else if (!LoadIndex(d)) {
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
    for (auto it = g_handles.begin(); it != g_handles.end();) {
        if (it->second.dir == dirNumber) {
            if (it->second.lockFd >= 0)
                ::close(it->second.lockFd);
            it = g_handles.erase(it);
        } else {
            ++it;
        }
    }
    Directory& d = g_dirs[dirNumber];
    CachedIndex& cache = g_indexCache[d.path.string()];
    cache.stamp = StampOf(d.path);
    cache.securities = std::move(d.securities);
    g_dirs.erase(dirNumber);
    return MSFL_NO_ERR;
}

int MSFL1_GetSecurityHandle(const MSFL_SECURITY_KEY* key, std::int32_t* handle) {
    if (!key || !handle)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = DirOf(key->cDirNumber);
    if (!d)
        return MSFL_ERR_BAD_DIR_NUMBER;
    std::string symbol = Bounded(key->szSymbol, sizeof key->szSymbol);
    for (const auto& [file, s] : d->securities) {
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
    std::lock_guard lock(g_mutex);
    Security* s = SecurityOf(handle);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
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
    info->wFields = std::uint16_t(s->fields == 7 ? 191 : 63);
    return MSFL_NO_ERR;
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
    if (s.symbol.empty() || s.symbol.size() > std::size_t(kMaxSymbolChars))
        return MSFL_ERR_BAD_ARGUMENT;
    for (const auto& [file, other] : d->securities)
        if (other.symbol == s.symbol && other.periodicity == s.periodicity &&
            other.interval == s.interval)
            return MSFL_ERR_SECURITY_EXISTS;
    if (d->securities.size() >= std::size_t(kMaxSecurities))
        return MSFL_ERR_TOO_MANY_SECURITIES;
    int file = 1;
    while (d->securities.count(file))
        ++file;
    s.file = file;
    // The stored bars give the dates; a new security has none.
    d->securities[file] = s;
    std::string head(std::size_t(4 * s.fields), '\0');
    PutU16(head, 2, 1);
    std::error_code ec;
    fs::remove(DataPath(*d, file), ec);
    if (!WriteAt(DataPath(*d, file), 0, head) || !WriteEntry(*d, s, true)) {
        d->securities.erase(file);
        return MSFL_ERR_IO;
    }
    info->hSecurity = NewHandle(dirNumber, file);
    return MSFL_NO_ERR;
}

int MSFL1_GetSecurityLockedStatus(std::int32_t handle, int* status, MSFL_LOCK_INFO* info) {
    if (!status)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Security* s = SecurityOf(handle, &d);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    if (info)
        info->lProcess = 0;
    *status = 0;
    int fd = ::open(DataPath(*d, s->file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return MSFL_NO_ERR;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        *status = 1;
    ::close(fd); // drops the probe's own lock
    return MSFL_NO_ERR;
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
    if (h->lockFd >= 0)
        return MSFL_NO_ERR;
    int fd = ::open(DataPath(*d, s->file).c_str(), O_RDWR | O_CLOEXEC);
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
    Handle* h = nullptr;
    if (!SecurityOf(handle, nullptr, &h))
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    if (h->lockFd < 0)
        return MSFL_ERR_NOT_LOCKED;
    ::close(h->lockFd);
    h->lockFd = -1;
    return MSFL_NO_ERR;
}

int MSFL1_FindDataDate(std::int32_t handle, const MSFL_DATE_TIME* when, std::int32_t* position,
                       int) {
    if (!when)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Security* s = SecurityOf(handle, &d);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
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
}

int MSFL2_WriteDataRec(std::int32_t handle, const MSFL_PRICE_RECORD* record, int) {
    if (!record)
        return MSFL_ERR_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Security* s = SecurityOf(handle, &d);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    if (!d->writable)
        return MSFL_ERR_READ_ONLY;
    Bar bar;
    bar.date = record->lDate;
    bar.time = s->fields == 7 ? FileTime(record->lTime) : 0;
    bar.open = record->fOpen;
    bar.high = record->fHigh;
    bar.low = record->fLow;
    bar.close = record->fClose;
    bar.volume = record->fVolume;
    auto bars = ReadBarsOf(*d, *s);
    // The first bar not before this one: the same stamp is replaced, else it goes in there.
    const long stamp = Stamp(bar.date, bar.time);
    std::size_t at = 0;
    while (at < bars.size() && Stamp(bars[at].date, bars[at].time) < stamp)
        ++at;
    const bool replace = at < bars.size() && Stamp(bars[at].date, bars[at].time) == stamp;
    if (replace)
        bars[at] = bar;
    else
        bars.insert(bars.begin() + long(at), bar);
    if (bars.size() >= 0xFFFF)
        return MSFL_ERR_TOO_MANY_SECURITIES;
    // Only this bar and those after it are written (appending writes one record).
    const std::size_t rec = std::size_t(4 * s->fields);
    std::string tail;
    for (std::size_t i = at; i < (replace ? at + 1 : bars.size()); ++i)
        tail += BarBytes(*s, bars[i]);
    std::string head(rec, '\0');
    PutU16(head, 2, unsigned(bars.size() + 1));
    if (!WriteAt(DataPath(*d, s->file), (at + 1) * rec, tail) ||
        !WriteAt(DataPath(*d, s->file), 0, head.substr(0, 4)))
        return MSFL_ERR_IO;
    int first = bars.front().date, last = bars.back().date;
    if (first != s->firstDate || last != s->lastDate) {
        s->firstDate = first;
        s->lastDate = last;
        if (!WriteEntry(*d, *s, false))
            return MSFL_ERR_IO;
    }
    return MSFL_NO_ERR;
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
    std::lock_guard lock(g_mutex);
    Directory* d = nullptr;
    Security* s = SecurityOf(handle, &d);
    if (!s)
        return MSFL_ERR_BAD_SECURITY_HANDLE;
    out.clear();
    for (const Bar& b : ReadBarsOf(*d, *s)) {
        MSFL_PRICE_RECORD r{};
        r.lDate = b.date;
        r.lTime = (b.time / 10000) * 100000 + ((b.time / 100) % 100) * 1000 + b.time % 100;
        if (s->fields != 7)
            r.lTime = 0;
        r.fOpen = b.open;
        r.fHigh = b.high;
        r.fLow = b.low;
        r.fClose = b.close;
        r.fVolume = b.volume;
        r.wFields = std::uint16_t(s->fields == 7 ? 191 : 63);
        out.push_back(r);
    }
    return MSFL_NO_ERR;
}

} // namespace olbem::msfl
