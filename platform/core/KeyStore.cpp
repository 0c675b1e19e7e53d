#include "platform/core/KeyStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <functional>
#include <system_error>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"

// A hive file is text, one record a line:
//   QEBKEYS 1            the first line, the format's version
//   K <key>              starts a key (its full path, backslash-separated)
//   S <name>=<value>     a string value of the key above
//   D <name>=<decimal>   a DWORD value of the key above
// Key, names and values escape '%', '=', '[', bytes below 0x20 and 0x7F as %XX, so any
// bytes round-trip and a line never breaks; UTF-8 text stays readable.
namespace platform {

namespace {

constexpr std::string_view kMagic = "QEBKEYS 1";

struct Value {
    std::string name;
    bool isDword = false;
    std::string text;
    std::uint32_t dword = 0;
};

struct Key {
    std::string path;
    std::vector<Value> values; // in order of first setting
};

using HiveData = std::vector<Key>;

// "\SOFTWARE\\A\" -> "SOFTWARE\A": empty components dropped.
std::string NormalKey(std::string_view key) {
    std::string out;
    std::size_t i = 0;
    while (i < key.size()) {
        std::size_t j = key.find('\\', i);
        if (j == std::string_view::npos)
            j = key.size();
        if (j > i) {
            if (!out.empty())
                out.push_back('\\');
            out.append(key.substr(i, j - i));
        }
        i = j + 1;
    }
    return out;
}

bool IsUnder(std::string_view path, std::string_view parent) {
    if (parent.empty())
        return !path.empty();
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           EqualsAsciiNoCase(path.substr(0, parent.size()), parent);
}

std::string Escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[') {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int hi = HexDigitValue(text[i + 1]);
        int lo = HexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

// Nothing when the text is not a hive file: a write then refuses rather than lose what it
// cannot read. A last line without its line feed is no record.
std::optional<HiveData> Parse(std::string_view text) {
    HiveData hive;
    if (text.empty())
        return hive;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            // Every line we write ends in a line feed: one without it was cut short by
            // outside damage, and taking it would make the cut value permanent.
            if (!first)
                break;
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kMagic)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        if (line.size() < 2 || line[1] != ' ')
            return std::nullopt;
        std::string_view rest = line.substr(2);
        if (line[0] == 'K') {
            auto path = Unescape(rest);
            if (!path)
                return std::nullopt;
            hive.push_back(Key{NormalKey(*path), {}});
            continue;
        }
        if ((line[0] != 'S' && line[0] != 'D') || hive.empty())
            return std::nullopt;
        std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        auto name = Unescape(rest.substr(0, eq));
        auto data = Unescape(rest.substr(eq + 1));
        if (!name || !data)
            return std::nullopt;
        Value v;
        v.name = std::move(*name);
        if (line[0] == 'D') {
            v.isDword = true;
            auto [p, ec] = std::from_chars(data->data(), data->data() + data->size(), v.dword);
            if (ec != std::errc() || p != data->data() + data->size())
                return std::nullopt;
        } else {
            v.text = std::move(*data);
        }
        hive.back().values.push_back(std::move(v));
    }
    return hive;
}

std::string Format(const HiveData& hive) {
    std::string out(kMagic);
    out.push_back('\n');
    for (const Key& key : hive) {
        out += "K " + Escape(key.path) + "\n";
        for (const Value& v : key.values) {
            if (v.isDword)
                out += "D " + Escape(v.name) + "=" + std::to_string(v.dword) + "\n";
            else
                out += "S " + Escape(v.name) + "=" + Escape(v.text) + "\n";
        }
    }
    return out;
}

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The hive as it stands on disk; an absent file is an empty hive.
std::optional<HiveData> Load(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok())
        return errno == ENOENT ? std::optional<HiveData>(HiveData{}) : std::nullopt;
    std::string text;
    if (!ReadAll(fd.get(), text))
        return std::nullopt;
    return Parse(text);
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
}

// Runs `change` on the hive under the hive's lock and writes the result as a new file renamed
// over the old. Readers never lock: they see the old file or the new one whole. The lock is
// held on a file of its own that is never renamed: a lock on the hive file would stay with
// the old inode that the rename replaces, so a writer waiting on it would wake holding nothing.
bool Modify(const std::filesystem::path& folder, const std::filesystem::path& file,
            const std::function<bool(HiveData&)>& change) {
    EnsureFolder(folder);
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    Fd lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.ok())
        return false;
    int rc;
    do {
        rc = ::flock(lock.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return false;

    auto hive = Load(file);
    if (!hive || !change(*hive))
        return false;
    const std::string text = Format(*hive);
    return ReplaceFileWithMode(
        file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0600);
    // the lock goes with `lock`
}

Key* FindKey(HiveData& hive, std::string_view path) {
    for (Key& k : hive)
        if (EqualsAsciiNoCase(k.path, path))
            return &k;
    return nullptr;
}

const Value* FindValue(const HiveData& hive, std::string_view key, std::string_view name) {
    std::string path = NormalKey(key);
    for (const Key& k : hive) {
        if (!EqualsAsciiNoCase(k.path, path))
            continue;
        for (const Value& v : k.values)
            if (EqualsAsciiNoCase(v.name, name))
                return &v;
    }
    return nullptr;
}

// The named value of the hive file's key when it is there and of the kind asked.
std::optional<Value> ReadValue(const std::filesystem::path& file, std::string_view key,
                               std::string_view name, bool dword) {
    auto data = Load(file);
    if (!data)
        return std::nullopt;
    const Value* v = FindValue(*data, key, name);
    if (v == nullptr || v->isDword != dword)
        return std::nullopt;
    return *v;
}

bool SetValue(HiveData& hive, std::string_view key, Value value) {
    std::string path = NormalKey(key);
    if (path.empty())
        return false;
    Key* k = FindKey(hive, path);
    if (k == nullptr) {
        hive.push_back(Key{path, {}});
        k = &hive.back();
    }
    for (Value& v : k->values) {
        if (EqualsAsciiNoCase(v.name, value.name)) {
            value.name = v.name; // the name keeps the spelling it was created with
            v = std::move(value);
            return true;
        }
    }
    k->values.push_back(std::move(value));
    return true;
}

} // namespace

KeyStore::KeyStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    EnsureFolder(m_folder);
}

KeyStore& KeyStore::Default() {
    static KeyStore store(PathMap::Root() / "registry");
    return store;
}

std::filesystem::path KeyStore::HiveFile(Hive hive) const {
    return m_folder /
           (hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE.keys" : "HKEY_CURRENT_USER.keys");
}

std::optional<std::string> KeyStore::GetString(Hive hive, std::string_view key,
                                               std::string_view name) const {
    auto v = ReadValue(HiveFile(hive), key, name, false);
    return v ? std::optional<std::string>(std::move(v->text)) : std::nullopt;
}

std::optional<std::uint32_t> KeyStore::GetDword(Hive hive, std::string_view key,
                                                std::string_view name) const {
    auto v = ReadValue(HiveFile(hive), key, name, true);
    return v ? std::optional<std::uint32_t>(v->dword) : std::nullopt;
}

bool KeyStore::SetString(Hive hive, std::string_view key, std::string_view name,
                         std::string_view value) {
    return Modify(m_folder, HiveFile(hive), [&](HiveData& h) {
        return SetValue(h, key, Value{std::string(name), false, std::string(value), 0});
    });
}

bool KeyStore::SetDword(Hive hive, std::string_view key, std::string_view name,
                        std::uint32_t value) {
    return Modify(m_folder, HiveFile(hive), [&](HiveData& h) {
        return SetValue(h, key, Value{std::string(name), true, {}, value});
    });
}

bool KeyStore::DeleteValue(Hive hive, std::string_view key, std::string_view name) {
    return Modify(m_folder, HiveFile(hive), [&](HiveData& h) {
        Key* k = FindKey(h, NormalKey(key));
        if (k == nullptr)
            return false;
        auto it = std::find_if(k->values.begin(), k->values.end(),
                               [&](const Value& v) { return EqualsAsciiNoCase(v.name, name); });
        if (it == k->values.end())
            return false;
        k->values.erase(it);
        return true;
    });
}

bool KeyStore::DeleteKey(Hive hive, std::string_view key) {
    std::string path = NormalKey(key);
    if (path.empty())
        return false;
    return Modify(m_folder, HiveFile(hive), [&](HiveData& h) {
        auto gone = [&](const Key& k) {
            return EqualsAsciiNoCase(k.path, path) || IsUnder(k.path, path);
        };
        auto size = h.size();
        h.erase(std::remove_if(h.begin(), h.end(), gone), h.end());
        return h.size() != size;
    });
}

std::vector<std::string> KeyStore::ValueNames(Hive hive, std::string_view key) const {
    std::vector<std::string> names;
    auto data = Load(HiveFile(hive));
    if (!data)
        return names;
    std::string path = NormalKey(key);
    for (const Key& k : *data)
        if (EqualsAsciiNoCase(k.path, path))
            for (const Value& v : k.values)
                names.push_back(v.name);
    return names;
}

std::vector<std::string> KeyStore::SubKeys(Hive hive, std::string_view key) const {
    std::vector<std::string> names;
    auto data = Load(HiveFile(hive));
    if (!data)
        return names;
    std::string path = NormalKey(key);
    for (const Key& k : *data) {
        if (!IsUnder(k.path, path))
            continue;
        std::string_view rest = std::string_view(k.path).substr(path.empty() ? 0 : path.size() + 1);
        std::string child(rest.substr(0, rest.find('\\')));
        bool known = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& n) { return EqualsAsciiNoCase(n, child); });
        if (!known)
            names.push_back(std::move(child));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(AsciiUpper(x)) <
                                                       static_cast<unsigned char>(AsciiUpper(y));
                                            });
    });
    return names;
}

} // namespace platform
