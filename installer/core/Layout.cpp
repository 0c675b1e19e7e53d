#include "installer/core/Layout.h"

#include "installer/core/Package.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace ondra {
namespace {

constexpr std::string_view kAside = ".aside";

std::optional<int> ParseVersion(std::string_view s) {
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(s));
}

std::vector<fs::path> AsideFolders(const fs::path& prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(prefix / "versions", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > kAside.size() && name.ends_with(kAside) &&
            ParseVersion(std::string_view(name).substr(0, name.size() - kAside.size())) &&
            fs::is_directory(fs::symlink_status(it->path())))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

fs::path AsideOf(const fs::path& prefix, int version) {
    return prefix / "versions" / (std::to_string(version) + std::string(kAside));
}

StepResult Failed(const fs::path& prefix, int code, std::string message) {
    std::string why;
    if (!RestoreAside(prefix, &why))
        message += "; " + why;
    return {code, std::move(message)};
}

} // namespace

fs::path VersionFolder(const fs::path& prefix, int version) {
    return prefix / "versions" / std::to_string(version);
}

std::optional<int> CurrentVersion(const fs::path& prefix) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(prefix / "current", ec);
    if (ec || !fs::is_directory(prefix / "current", ec))
        return std::nullopt;
    return ParseVersion(target.filename().string());
}

bool SwitchCurrent(const fs::path& prefix, const fs::path& target) {
    const fs::path temp = prefix / ".current.new";
    std::error_code ec;
    fs::remove(temp, ec);
    fs::create_symlink(target.lexically_relative(prefix), temp, ec);
    if (ec)
        return false;
    fs::rename(temp, prefix / "current", ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<fs::path> PrefixOfProgram(const fs::path& program) {
    std::error_code ec;
    // The folder's links resolved; the program itself need not be there yet.
    const fs::path bin = fs::canonical(program.parent_path(), ec);
    if (ec)
        return std::nullopt;
    const fs::path version = bin.parent_path();
    const fs::path versions = version.parent_path();
    if (bin.filename() != "bin" || versions.filename() != "versions")
        return std::nullopt;
    std::string name = version.filename().string();
    if (name.ends_with(kAside))
        name.resize(name.size() - kAside.size());
    if (!ParseVersion(name))
        return std::nullopt;
    return versions.parent_path();
}

std::optional<int> VersionOfPackageName(const fs::path& package) {
    std::string name = package.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (!name.starts_with("zorvan") || !name.ends_with(".msi"))
        return std::nullopt;
    return ParseVersion(std::string_view(name).substr(6, name.size() - 10));
}

StepResult RemoveVersion(const fs::path& prefix, int version) {
    std::error_code ec;
    const fs::path folder = VersionFolder(prefix, version);
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return {0, "version " + std::to_string(version) + " is not installed"};
    const fs::path aside = AsideOf(prefix, version);
    if (fs::exists(fs::symlink_status(aside, ec)))
        return {4,
                "an earlier removal of version " + std::to_string(version) + " is still pending"};
    const bool wasCurrent = CurrentVersion(prefix) == version;
    fs::rename(folder, aside, ec);
    if (ec)
        return {4, "cannot move version " + std::to_string(version) + " aside: " + ec.message()};
    if (wasCurrent && !SwitchCurrent(prefix, aside)) {
        fs::rename(aside, folder, ec);
        return {4, "cannot switch the current version"};
    }
    return {0, "version " + std::to_string(version) + " moved aside"};
}

StepResult InstallPackage(const fs::path& prefix, const fs::path& package,
                          std::string_view publicPem) {
    PackageCheck check = VerifyPackage(package, publicPem);
    if (!check.ok)
        return Failed(prefix, 3, "package refused: " + check.error);
    const int version = check.manifest.version;
    std::error_code ec;
    fs::create_directories(prefix / "versions", ec);
    if (ec)
        return Failed(prefix, 5, "cannot create " + (prefix / "versions").string());
    // The same version again (a reinstallation) goes aside like a removal.
    if (fs::exists(fs::symlink_status(VersionFolder(prefix, version), ec))) {
        StepResult moved = RemoveVersion(prefix, version);
        if (moved.code != 0)
            return Failed(prefix, moved.code, moved.message);
    }
    const fs::path staging = prefix / "versions" / ("." + std::to_string(version) + ".new");
    fs::remove_all(staging, ec);
    fs::create_directory(staging, ec);
    if (ec)
        return Failed(prefix, 5, "cannot create " + staging.string());
    check = ExtractPackage(package, publicPem, staging);
    if (check.ok && check.manifest.version != version)
        check = {false, "package changed while installing", {}, {}};
    if (check.ok) {
        std::FILE* f = std::fopen((staging / kInstalledManifest).c_str(), "wbx");
        const bool written =
            f && std::fwrite(check.manifestText.data(), 1, check.manifestText.size(), f) ==
                     check.manifestText.size();
        if (!f || std::fflush(f) != 0 || fsync(fileno(f)) != 0 || !written)
            check = {false, "cannot write the installed manifest", {}, {}};
        if (f)
            std::fclose(f);
    }
    if (!check.ok) {
        fs::remove_all(staging, ec);
        return Failed(prefix, 3, "package refused: " + check.error);
    }
    fs::rename(staging, VersionFolder(prefix, version), ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return Failed(prefix, 5, "cannot put version " + std::to_string(version) + " in place");
    }
    if (!SwitchCurrent(prefix, VersionFolder(prefix, version))) {
        fs::remove_all(VersionFolder(prefix, version), ec);
        return Failed(prefix, 5, "cannot switch the current version");
    }
    PurgeAside(prefix);
    return {0, "version " + std::to_string(version) + " installed"};
}

bool RestoreAside(const fs::path& prefix, std::string* error) {
    bool ok = true;
    std::optional<fs::path> last;
    for (const fs::path& aside : AsideFolders(prefix)) {
        std::string name = aside.filename().string();
        name.resize(name.size() - kAside.size());
        const fs::path back = prefix / "versions" / name;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(back, ec))) {
            ok = false;
            if (error)
                *error = "version " + name + " exists twice";
            continue;
        }
        fs::rename(aside, back, ec);
        if (ec) {
            ok = false;
            if (error)
                *error = "cannot put version " + name + " back";
            continue;
        }
        last = back;
    }
    std::error_code ec;
    const bool currentLeads = fs::is_directory(prefix / "current", ec);
    if (last && !currentLeads && !SwitchCurrent(prefix, *last)) {
        ok = false;
        if (error)
            *error = "cannot switch the current version back";
    }
    return ok;
}

void PurgeAside(const fs::path& prefix) {
    for (const fs::path& aside : AsideFolders(prefix)) {
        std::error_code ec;
        if (auto text = ReadSmallFile(aside / kInstalledManifest, 16u << 20)) {
            if (auto manifest = ParseManifest(*text)) {
                for (const ManifestEntry& f : manifest->files) {
                    const fs::path file = aside / f.path;
                    if (fs::is_regular_file(fs::symlink_status(file, ec)))
                        fs::remove(file, ec);
                }
            }
            fs::remove(aside / kInstalledManifest, ec);
        }
        // The installer's own working copy, made from that version's program.
        fs::remove(aside / "bin/ondra2", ec);
        // Folders deepest first; a folder holding anything not ours stays.
        std::vector<fs::path> folders;
        for (auto it = fs::recursive_directory_iterator(aside, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (fs::is_directory(fs::symlink_status(it->path())))
                folders.push_back(it->path());
        std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
            return a.native().size() > b.native().size();
        });
        for (const fs::path& f : folders)
            if (fs::is_empty(f, ec))
                fs::remove(f, ec);
        if (fs::is_empty(aside, ec)) {
            fs::remove(aside, ec);
        } else {
            // What is left is not ours; kept under a name that is never put back.
            std::string kept = aside.filename().string();
            kept.replace(kept.size() - kAside.size(), kAside.size(), ".kept");
            fs::rename(aside, aside.parent_path() / kept, ec);
        }
    }
}

fs::path DefaultApplicationsFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return fs::path(data) / "applications";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / ".local/share/applications";
    return {};
}

bool WriteDesktopEntry(const fs::path& applications, const fs::path& prefix) {
    if (applications.empty())
        return false;
    std::error_code ec;
    fs::create_directories(applications, ec);
    const fs::path file = applications / "zorvan-internet.desktop";
    std::string icon = (prefix / "current/share/qeb/olbem.png").string();
    if (auto old = ReadSmallFile(file, 1 << 16)) {
        std::istringstream in(*old);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Icon=", 0) == 0 && line.size() > 5)
                icon = line.substr(5);
    }
    const std::string text = "[Desktop Entry]\nType=Application\nName=Zorvan Internet\nExec=\"" +
                             (prefix / "current/bin/olbem").string() + "\"\nIcon=" + icon +
                             "\nTerminal=false\nCategories=Office;Finance;\n";
    const fs::path temp = applications / ".zorvan-internet.desktop.new";
    fs::remove(temp, ec);
    std::FILE* f = std::fopen(temp.c_str(), "wx");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

} // namespace ondra
