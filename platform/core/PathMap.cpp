#include "platform/core/PathMap.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/Text.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::path& RootSlot() {
    static fs::path root;
    return root;
}

std::once_flag g_defaultRoot;

fs::path Normalised(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec)
        abs = p;
    abs = abs.lexically_normal();
    // "/a/b/" -> "/a/b", so that parent_path() is the folder above.
    if (abs.has_filename() || abs == abs.root_path())
        return abs;
    return abs.parent_path();
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("QEB_ROOT"); env != nullptr && *env != '\0')
        return env;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local/share/qeb";
}

// Case folding for names: ASCII letters and the code page's one other pair, Œ/œ
// (U+0152/U+0153, UTF-8 C5 92 / C5 93). Other bytes compare as they are.
std::string Fold(std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == '\xC5' && i + 1 < out.size() && out[i + 1] == '\x93')
            out[++i] = '\x92';
    }
    return out;
}

bool Exists(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `folder` that `name` names: itself when it exists as spelled, else the first
// (in byte order) that matches without regard to case, else `name` as spelled.
std::string MatchComponent(const fs::path& folder, const std::string& name) {
    if (Exists(folder / name))
        return name;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return name;
    std::string want = Fold(name);
    std::string best;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == "..")
            continue;
        if (Fold(entry) == want && (!found || entry < best)) {
            best = entry;
            found = true;
        }
    }
    ::closedir(dir);
    return found ? best : name;
}

// `p` (absolute, without "." or "..") with the links of its longest existing prefix resolved
// and the rest as spelled. Nothing when an existing part does not resolve (a dangling link, a
// loop): what it would create or open is unknown.
std::optional<fs::path> Resolved(const fs::path& p) {
    std::vector<fs::path> parts(p.begin(), p.end());
    for (std::size_t n = parts.size(); n > 0; --n) {
        fs::path prefix;
        for (std::size_t i = 0; i < n; ++i)
            prefix /= parts[i];
        if (!Exists(prefix))
            continue;
        char* real = ::realpath(prefix.c_str(), nullptr);
        if (real == nullptr)
            return std::nullopt;
        fs::path out = real;
        std::free(real);
        for (std::size_t i = n; i < parts.size(); ++i)
            out /= parts[i];
        return out;
    }
    return p;
}

// Whether `p` names `folder` or something in it, component by component.
bool IsWithin(const fs::path& p, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), p.begin(), p.end()).first == folder.end();
}

std::vector<std::string> SplitComponents(std::string_view text) {
    return SplitSkippingEmpty(text, '/');
}

bool IsRootComponent(std::string_view c) {
    return Fold(c) == "QEB";
}

struct Parsed {
    enum Base { UnderRoot, BesideRoot, Absolute } base;
    std::vector<std::string> parts;
};

// Splits a logical name into where it starts and its components.
std::optional<Parsed> ParseLogical(std::string_view logical) {
    if (logical.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string text(logical);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    Parsed p;
    bool drive = text.size() >= 2 && text[1] == ':' &&
                 ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
    if (drive) {
        p.parts = SplitComponents(std::string_view(text).substr(2));
        bool isC = text[0] == 'c' || text[0] == 'C';
        if (isC && !p.parts.empty() && IsRootComponent(p.parts.front())) {
            p.parts.erase(p.parts.begin());
            p.base = Parsed::UnderRoot;
        } else {
            p.base = Parsed::BesideRoot;
        }
    } else if (!text.empty() && text[0] == '/') {
        p.parts = SplitComponents(text);
        p.base = Parsed::Absolute;
    } else {
        p.parts = SplitComponents(text);
        p.base = Parsed::UnderRoot;
    }
    return p;
}

} // namespace

void PathMap::InitFromArgs(int& argc, char** argv) {
    std::optional<fs::path> chosen;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        int take = 0;
        if (arg == "--root" && i + 1 < argc) {
            chosen = argv[i + 1];
            take = 2;
        } else if (arg.rfind("--root=", 0) == 0) {
            chosen = std::string(arg.substr(7));
            take = 1;
        }
        if (take == 0)
            continue;
        for (int j = i; j + take <= argc; ++j)
            argv[j] = j + take < argc ? argv[j + take] : nullptr;
        argc -= take;
        break;
    }
    SetRoot(chosen ? *chosen : DefaultRoot());
    std::error_code ec;
    fs::create_directories(Root(), ec);
}

void PathMap::SetRoot(const fs::path& root) {
    std::call_once(g_defaultRoot, [] {}); // a root set by hand is never replaced by the default
    RootSlot() = Normalised(root);
}

const fs::path& PathMap::Root() {
    std::call_once(g_defaultRoot, [] { RootSlot() = Normalised(DefaultRoot()); });
    return RootSlot();
}

std::optional<fs::path> PathMap::Resolve(std::string_view logical, Origin origin) {
    auto parsed = ParseLogical(logical);
    if (!parsed)
        return std::nullopt;
    const fs::path& root = Root();
    fs::path current;
    switch (parsed->base) {
    case Parsed::UnderRoot:
        current = root;
        break;
    case Parsed::BesideRoot:
        if (origin == Origin::Outside)
            return std::nullopt;
        current = root.parent_path();
        break;
    case Parsed::Absolute:
        if (origin == Origin::Outside)
            return std::nullopt;
        current = "/";
        break;
    }
    // How far below the root the walk stands; from outside it may never go above it.
    std::size_t depth = 0;
    bool missing = false; // once a component is missing, the rest are taken as spelled
    for (const std::string& part : parsed->parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (depth == 0 && parsed->base == Parsed::UnderRoot && origin == Origin::Outside)
                return std::nullopt;
            if (depth > 0)
                --depth;
            if (current.has_parent_path() && current != current.root_path())
                current = current.parent_path();
            missing = !Exists(current);
            continue;
        }
        std::string name = missing ? part : MatchComponent(current, part);
        current /= name;
        ++depth;
        if (!missing && !Exists(current))
            missing = true;
    }
    if (origin == Origin::Outside) {
        // The spelling stays inside; a link inside the root may still lead out of it.
        auto real = Resolved(current);
        auto realRoot = Resolved(root);
        if (!real || !realRoot || !IsWithin(*real, *realRoot))
            return std::nullopt;
    }
    return current;
}

std::optional<fs::path> PathMap::ResolveOrHost(std::string_view name) {
    if (!name.empty() && name[0] == '/')
        return fs::path(name);
    return Resolve(name);
}

bool PathMap::IsUnderRoot(std::string_view logical) {
    return Resolve(logical, Origin::Outside).has_value();
}

bool PathMap::IsOneFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           !(name.size() >= 2 && name[1] == ':');
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace platform
