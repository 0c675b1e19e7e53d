/*
 * Keeps several versions of a program side by side under one prefix and turns the link current
 * from one to another by renames, so that a stopped process leaves names that tell how far it
 * came. An installation is verified, extracted into a dot-named staging folder, renamed to its
 * number, noted, switched to and followed by the purge of what was moved aside. A failure before
 * the switch goes through Failed, which puts the moved versions back. RecoverLayout reads the
 * leftover names and the note in a fixed order: unfinished steps first, then a finished switch,
 * then purges, and only then the way back. The end of the code writes the desktop start item,
 * which leads through current and so outlives a change of version.
 */
#include "installer/core/Layout.h"

#include "installer/core/Package.h"
#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace ondra {
namespace {

// RecoverLayout cuts this suffix off with a literal 6, its length, so the two must change
// together.
constexpr std::string_view kAside = ".aside";
// A folder with this suffix may already have lost files, so RestoreAside does not look for it; it
// can only be purged further.
constexpr std::string_view kPurge = ".purge";

// Null outside the tests, which makes Checkpoint do nothing.
void (*g_checkpoint)() = nullptr;
// After each change a crash could leave behind.
void Checkpoint() {
    if (g_checkpoint)
        g_checkpoint();
}

// Looks at the name itself, so a link that leads nowhere still counts, and a missing name gives
// false.
bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// Nine digits at most keep stoi within an int: 999999999 still fits. Signs, spaces and an empty
// text are refused; leading zeros pass, so "007" gives 7.
std::optional<int> ParseVersion(std::string_view s) {
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(s));
}

// The folders "<n><suffix>" in versions, links not followed.
std::vector<fs::path> MarkedFolders(const fs::path& prefix, std::string_view suffix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(prefix / "versions", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than the suffix, so a bare ".aside" is passed over; "12.aside"
        // leaves "12" for ParseVersion.
        if (name.size() > suffix.size() && name.ends_with(suffix) &&
            ParseVersion(std::string_view(name).substr(0, name.size() - suffix.size())) &&
            fs::is_directory(fs::symlink_status(it->path())))
            out.push_back(it->path());
    }
    // The order is that of the text, not of the numbers: "10.aside" comes before "9.aside".
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> AsideFolders(const fs::path& prefix) {
    return MarkedFolders(prefix, kAside);
}

// Swaps two names in one step; false where the file system cannot.
bool ExchangeNames(const fs::path& a, const fs::path& b) {
    // Both names must exist. The kernel swaps them in one step, so neither is missing at any
    // moment.
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Deletes the files a version folder's own manifest lists, then its folders when empty;
// anything else found there stays, in <n>.kept.
void PurgeFolder(const fs::path& folder, std::string_view suffix) {
    std::error_code ec;
    // Without a readable manifest no listed file is known, so the files stay and the folder ends
    // as .kept.
    if (auto text = ReadSmallFile(folder / kInstalledManifest, 16u << 20)) {
        if (auto manifest = ParseManifest(*text)) {
            for (const ManifestEntry& f : manifest->files) {
                const fs::path file = folder / f.path;
                // Only a regular file under the listed name is deleted; a link or a folder that
                // took its place is not the installed file.
                if (fs::is_regular_file(fs::symlink_status(file, ec)))
                    fs::remove(file, ec);
                Checkpoint();
            }
        }
        // The manifest goes after the files it lists: a purge stopped in the loop above can read
        // it again and carry on.
        fs::remove(folder / kInstalledManifest, ec);
    }
    // The installer's own working copy, made from that version's program.
    fs::remove(folder / "bin/ondra2", ec);
    // Folders deepest first; a folder holding anything not ours stays.
    std::vector<fs::path> folders;
    // The paths are gathered before any is deleted, as the iterator must not walk a tree that
    // changes under it. Links to folders are not entered.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (fs::is_directory(fs::symlink_status(it->path())))
            folders.push_back(it->path());
    // A folder's path is longer than its parent's, so sorting by falling length puts "share/icons"
    // before "share", which is then empty when its turn comes.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return a.native().size() > b.native().size();
    });
    for (const fs::path& f : folders)
        if (fs::is_empty(f, ec))
            fs::remove(f, ec);
    if (fs::is_empty(folder, ec)) {
        fs::remove(folder, ec);
    } else {
        // What is left is not ours; kept under a name that is never put back.
        std::string kept = folder.filename().string();
        // "7.purge" becomes "7.kept". If the rename fails, the folder keeps its purge suffix and
        // the next purge tries it again.
        kept.replace(kept.size() - suffix.size(), suffix.size(), ".kept");
        fs::rename(folder, folder.parent_path() / kept, ec);
    }
    Checkpoint();
}

// Holds the decimal number of the version being switched to, from just before the switch until the
// purge after it is done.
fs::path SwitchNote(const fs::path& prefix) {
    return prefix / "versions/.switching";
}

fs::path AsideOf(const fs::path& prefix, int version) {
    return prefix / "versions" / (std::to_string(version) + std::string(kAside));
}

// The failure exit of InstallPackage: it undoes any move aside before reporting. The code stays
// that of the first failure, and a failed restore only lengthens the message.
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

// While current stands on "7.aside" this gives nothing, because the suffix fails ParseVersion;
// InstalledVersion gives 7 then. RecoverLayout relies on the difference to tell a finished switch
// from a pending removal.
std::optional<int> CurrentVersion(const fs::path& prefix) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(prefix / "current", ec);
    if (ec || !fs::is_directory(prefix / "current", ec))
        return std::nullopt;
    return ParseVersion(target.filename().string());
}

// The link is built under a temporary name and renamed over current, so current is replaced
// without being absent in between. On failure the old link stays as it was.
bool SwitchCurrent(const fs::path& prefix, const fs::path& target) {
    const fs::path temp = prefix / ".current.new";
    std::error_code ec;
    // A leftover from an earlier stop would make create_symlink fail.
    fs::remove(temp, ec);
    // The link is relative to the prefix, for instance "versions/7", so it still leads right when
    // the whole prefix is moved.
    fs::create_symlink(target.lexically_relative(prefix), temp, ec);
    if (ec)
        return false;
    Checkpoint();
    fs::rename(temp, prefix / "current", ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    Checkpoint();
    return true;
}

// Started through <prefix>/current/bin, the folder resolves to <prefix>/versions/7/bin, and the
// names are checked upwards from there. A parent folder that does not exist gives nothing.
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
    // A program may still be running from a version moved aside, so "7.aside" counts as 7.
    if (name.ends_with(kAside))
        name.resize(name.size() - kAside.size());
    if (!ParseVersion(name))
        return std::nullopt;
    return versions.parent_path();
}

std::optional<int> VersionOfPackageName(const fs::path& package) {
    std::string name = package.filename().string();
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 0x7f can have as plain char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (!name.starts_with("zorvan") || !name.ends_with(".msi"))
        return std::nullopt;
    // Six characters of prefix and four of extension come off: "zorvan12.msi" has 12 characters,
    // so two are left, "12". "zorvan.msi" leaves none and is refused by ParseVersion.
    return ParseVersion(std::string_view(name).substr(6, name.size() - 10));
}

// Deletes no program files: the folder only changes its name, and PurgeAside or RestoreAside
// decides its fate later. Code 4 means it could not be moved.
StepResult RemoveVersion(const fs::path& prefix, int version) {
    std::error_code ec;
    const fs::path folder = VersionFolder(prefix, version);
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return {0, "version " + std::to_string(version) + " is not installed"};
    const fs::path aside = AsideOf(prefix, version);
    // The aside name must be free, since it is needed below for either a link or the folder.
    if (fs::exists(fs::symlink_status(aside, ec)))
        return {4,
                "an earlier removal of version " + std::to_string(version) + " is still pending"};
    const std::string name = "version " + std::to_string(version);
    // An empty CurrentVersion is unequal to any number, so a version that current does not stand
    // on takes the plain rename at the end.
    if (CurrentVersion(prefix) == version) {
        // current must lead to the programs at every moment: it moves first onto a link that
        // already bears the aside name, and the folder then takes that name in one exchange.
        fs::create_symlink(folder.filename(), aside, ec);
        if (ec)
            return {4, "cannot move " + name + " aside: " + ec.message()};
        // For version 7, "7.aside" is now a link to "7"; once current is switched, it reaches the
        // folder through that link.
        Checkpoint();
        if (!SwitchCurrent(prefix, aside)) {
            fs::remove(aside, ec);
            return {4, "cannot switch the current version"};
        }
        // After the exchange "7.aside" is the real folder, and current, which already names it,
        // needs no further change. The link now called "7" points to its own name and is of no
        // use.
        if (ExchangeNames(folder, aside)) {
            Checkpoint();
            fs::remove(folder, ec); // the link, now under the folder's name
            return {0, name + " moved aside"};
        }
        // No exchange on this file system: back to the plain order, whose gap between the
        // rename and the switch the next start repairs (RecoverLayout).
        SwitchCurrent(prefix, folder);
        // The link is dropped only after current was pointed back at the folder, and it must be
        // gone before the folder can take its name.
        fs::remove(aside, ec);
        fs::rename(folder, aside, ec);
        if (ec)
            return {4, "cannot move " + name + " aside: " + ec.message()};
        Checkpoint();
        if (!SwitchCurrent(prefix, aside)) {
            // Gives the folder its old name again, which is where current still points.
            fs::rename(aside, folder, ec);
            return {4, "cannot switch the current version"};
        }
        return {0, name + " moved aside"};
    }
    fs::rename(folder, aside, ec);
    if (ec)
        return {4, "cannot move " + name + " aside: " + ec.message()};
    return {0, name + " moved aside"};
}

// Unlike CurrentVersion it accepts the aside suffix, so a reinstallation after a removal is still
// measured against the version that was in use. A current that leads nowhere gives nothing.
std::optional<int> InstalledVersion(const fs::path& prefix) {
    std::error_code ec;
    if (!fs::is_directory(prefix / "current", ec))
        return std::nullopt;
    std::string name = fs::read_symlink(prefix / "current", ec).filename().string();
    if (ec)
        return std::nullopt;
    if (name.ends_with(kAside))
        name.resize(name.size() - kAside.size());
    return ParseVersion(name);
}

// Until the switch succeeds each failure removes what was newly written and returns through
// Failed. The order of note, switch, purge and removal of the note is what lets RecoverLayout
// judge a stopped run.
StepResult InstallPackage(const fs::path& prefix, const fs::path& package,
                          std::string_view publicPem, const InstallRules& rules) {
    // This pass writes nothing, so a bad package is refused before any folder is made or moved.
    PackageCheck check = VerifyPackage(package, publicPem);
    if (!check.ok)
        return Failed(prefix, 3, "package refused: " + check.error);
    const int version = check.manifest.version;
    // The signed version is the one that counts: a genuine older package under a newer
    // package's name is a downgrade in disguise.
    if (rules.expectedVersion && *rules.expectedVersion != version)
        return Failed(prefix, 3,
                      "package refused: it holds version " + std::to_string(version) +
                          ", not the version " + std::to_string(*rules.expectedVersion) +
                          " it was offered as");
    // An equal version passes as a reinstallation. With 12 installed, 11 is refused unless
    // olderAllowed holds exactly 11; an empty olderAllowed differs from every version.
    if (const auto installed = InstalledVersion(prefix);
        installed && version < *installed && rules.olderAllowed != version)
        return Failed(prefix, 3,
                      "package refused: version " + std::to_string(version) +
                          " is older than the installed version " + std::to_string(*installed) +
                          " (ondra-pkg --downgrade " + std::to_string(version) +
                          " installs it on purpose)");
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
    // Staging as ".12.new" lies in the same folder as its final name, so a plain rename finishes
    // it. The leading dot keeps it from being taken for a version, and RecoverLayout deletes it by
    // this pattern.
    const fs::path staging = prefix / "versions" / ("." + std::to_string(version) + ".new");
    fs::remove_all(staging, ec);
    fs::create_directory(staging, ec);
    if (ec)
        return Failed(prefix, 5, "installation failed: cannot create " + staging.string());
    Checkpoint();
    // The package is read from disk a second time and may have changed since, so all checks run
    // again. The version must also match, as the downgrade check and the folder names rest on the
    // first reading.
    check = ExtractPackage(package, publicPem, staging);
    if (check.ok && check.manifest.version != version)
        check = {false, "package changed while installing", false, {}, {}};
    if (check.ok) {
        const fs::path file = staging / kInstalledManifest;
        // O_EXCL refuses to overwrite: a package that brought its own file of this name makes the
        // installation fail here.
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        bool written = fd >= 0;
        // A write may take only part of the text, so the loop continues at the first byte not yet
        // written. A result of zero counts as failure, which keeps it from spinning.
        for (std::size_t at = 0; written && at < check.manifestText.size();) {
            const ssize_t n =
                ::write(fd, check.manifestText.data() + at, check.manifestText.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            at += written ? std::size_t(n) : 0;
        }
        written = written && ::fsync(fd) == 0;
        // Saved before close, which may change errno; the message below depends on it.
        const int why = errno;
        if (fd >= 0)
            ::close(fd);
        if (!written)
            check = {false,
                     why == ENOSPC || why == EDQUOT
                         ? "the disk is full: cannot write the installed manifest"
                         : "cannot write the installed manifest",
                     true,
                     {},
                     {}};
    }
    if (!check.ok) {
        fs::remove_all(staging, ec);
        // A package that checks but cannot be written is a failed installation, not a refusal.
        if (check.writeFailed)
            return Failed(prefix, 5, "installation failed: " + check.error);
        return Failed(prefix, 3, "package refused: " + check.error);
    }
    Checkpoint();
    // The version appears under its number complete, manifest included, or not at all.
    fs::rename(staging, VersionFolder(prefix, version), ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return Failed(prefix, 5, "cannot put version " + std::to_string(version) + " in place");
    }
    Checkpoint();
    // Which version the switch is for: once current stands on it, what is aside goes, even
    // when a crash comes between the switch and the purge.
    const std::string number = std::to_string(version);
    // The note must be on disk before the switch. Stopped after the switch, RecoverLayout finds
    // current on the noted version and purges; stopped before it, the two differ and the old
    // version can come back.
    if (!platform::ReplaceFile(
            SwitchNote(prefix),
            {reinterpret_cast<const std::uint8_t*>(number.data()), number.size()})) {
        fs::remove_all(VersionFolder(prefix, version), ec);
        return Failed(prefix, 5, "cannot write " + SwitchNote(prefix).string());
    }
    Checkpoint();
    if (!SwitchCurrent(prefix, VersionFolder(prefix, version))) {
        fs::remove(SwitchNote(prefix), ec);
        fs::remove_all(VersionFolder(prefix, version), ec);
        return Failed(prefix, 5, "cannot switch the current version");
    }
    Checkpoint();
    // The note goes after the purge, so a stop in between still leaves the proof that the old
    // versions are to be deleted.
    PurgeAside(prefix);
    fs::remove(SwitchNote(prefix), ec);
    return {0, "version " + std::to_string(version) + " installed"};
}

bool RestoreAside(const fs::path& prefix, std::string* error) {
    bool ok = true;
    std::optional<fs::path> last;
    std::error_code ec0;
    // Read before any rename, because current may stand on a name that is about to change.
    const fs::path currentTarget = fs::read_symlink(prefix / "current", ec0);
    for (const fs::path& aside : AsideFolders(prefix)) {
        std::string name = aside.filename().string();
        name.resize(name.size() - kAside.size());
        const fs::path back = prefix / "versions" / name;
        std::error_code ec;
        // With "7" and "7.aside" both present neither is touched, and the remaining folders are
        // still tried. The error text keeps the last problem only.
        if (fs::exists(fs::symlink_status(back, ec))) {
            ok = false;
            if (error)
                *error = "version " + name + " exists twice";
            continue;
        }
        // If current stood on this aside name, it leads nowhere from here until the switch at the
        // end.
        fs::rename(aside, back, ec);
        if (ec) {
            ok = false;
            if (error)
                *error = "cannot put version " + name + " back";
            continue;
        }
        Checkpoint();
        // The version current stood on wins over any other put back.
        if (!last || currentTarget.filename() == aside.filename() ||
            currentTarget.filename() == back.filename())
            last = back;
    }
    std::error_code ec;
    // A current that still leads to a version is left alone. With 5 and 7 put back and current
    // last on "5.aside", it goes to 5, not to the higher number.
    const bool currentLeads = fs::is_directory(prefix / "current", ec);
    if (last && !currentLeads && !SwitchCurrent(prefix, *last)) {
        ok = false;
        if (error)
            *error = "cannot switch the current version back";
    }
    return ok;
}

// Works in two rounds: every aside folder is renamed first, and deletion starts only then. The
// second round also picks up purges left from an earlier run.
void PurgeAside(const fs::path& prefix) {
    // Marked first, so that a purge cut short is finished, never put back half deleted.
    for (const fs::path& aside : AsideFolders(prefix)) {
        std::string name = aside.filename().string();
        // "7.aside" becomes "7.purge".
        name.replace(name.size() - kAside.size(), kAside.size(), kPurge);
        std::error_code ec;
        fs::rename(aside, aside.parent_path() / name, ec);
        Checkpoint();
    }
    for (const fs::path& folder : MarkedFolders(prefix, kPurge))
        PurgeFolder(folder, kPurge);
}

// The order counts: the note is judged before anything is put back, or an old version would return
// after a finished installation. Purges are finished before current is checked for a place to
// stand.
bool RecoverLayout(const fs::path& prefix, bool undoRemovals, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(prefix / "versions", ec))
        return true;
    if (IsLink(prefix / ".current.new"))
        fs::remove(prefix / ".current.new", ec);
    const fs::path currentTarget = fs::read_symlink(prefix / "current", ec);
    // Collected first, since the loop below deletes entries of the same folder.
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(prefix / "versions", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        std::error_code ec2;
        // ".12.new" has seven characters; without the dot and the four of ".new", "12" is left.
        // More than five characters means at least one remains for the number.
        if (name.size() > 5 && name.front() == '.' && name.ends_with(".new") &&
            ParseVersion(std::string_view(name).substr(1, name.size() - 5))) {
            // A staging folder whose installation never finished.
            fs::remove_all(entry, ec2);
        } else if (IsLink(entry) && name.ends_with(kAside)) {
            // A removal stopped before its exchange: the folder still has its own name.
            const fs::path folder = entry.parent_path() / name.substr(0, name.size() - 6);
            // current leaves the link before the link is deleted, otherwise it would lead nowhere.
            if (currentTarget.filename() == entry.filename())
                SwitchCurrent(prefix, folder);
            fs::remove(entry, ec2);
        } else if (IsLink(entry) && ParseVersion(name)) {
            // A removal stopped after its exchange: the link left under the folder's name.
            fs::remove(entry, ec2);
        }
    }
    // An installation whose switch was made is finished: what it put aside goes.
    if (auto note = ReadSmallFile(SwitchNote(prefix), 64)) {
        const std::optional<int> switched = ParseVersion(*note);
        // The test of switched comes first because two empty optionals compare equal, and an
        // unreadable note must not start a purge.
        if (switched && CurrentVersion(prefix) == switched)
            PurgeAside(prefix);
        // The note goes even when the switch was not made; the versions aside then wait for
        // RestoreAside.
        fs::remove(SwitchNote(prefix), ec);
    }
    // A purge cut short is finished.
    for (const fs::path& folder : MarkedFolders(prefix, kPurge))
        PurgeFolder(folder, kPurge);
    bool ok = true;
    // Pending removals go back when asked, and whenever current leads nowhere.
    if (undoRemovals || !fs::is_directory(prefix / "current", ec))
        ok = RestoreAside(prefix, error);
    // Asked again because RestoreAside may have given current a target.
    if (!fs::is_directory(prefix / "current", ec)) {
        // Nothing to put back: the newest version there is.
        std::optional<int> newest;
        // Compares numbers, so 10 beats 9, and takes real folders only, not links or names with a
        // suffix.
        for (auto it = fs::directory_iterator(prefix / "versions", ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            if (auto v = ParseVersion(it->path().filename().string());
                v && fs::is_directory(fs::symlink_status(it->path())) && (!newest || *v > *newest))
                newest = v;
        if (newest && !SwitchCurrent(prefix, VersionFolder(prefix, *newest))) {
            ok = false;
            if (error)
                *error = "cannot switch the current version";
        }
    }
    // An empty versions folder is no error: there is nothing current could lead to, and the result
    // stays true.
    return ok;
}

// Only names the file; taking and releasing the lock is left to the callers.
fs::path InstallerLockOf(const fs::path& prefix) {
    return prefix / ".ondra.lock";
}

void SetCheckpointForTests(void (*checkpoint)()) {
    g_checkpoint = checkpoint;
}

// Relative or empty values are passed over: XDG_DATA_HOME falls back to HOME, and without a usable
// HOME the empty path makes WriteDesktopEntry return false.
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
    // The default icon, like the program, is addressed through current, so the entry need not
    // change with the version.
    std::string icon = (prefix / "current/share/qeb/olbem.png").string();
    if (auto old = ReadSmallFile(file, 1 << 16)) {
        std::istringstream in(*old);
        // The last Icon line with a value wins; a bare "Icon=" has five characters and leaves the
        // default. Other changes made to the old entry are not carried over.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Icon=", 0) == 0 && line.size() > 5)
                icon = line.substr(5);
    }
    // The program's path is quoted so that a prefix with spaces stays one argument.
    const std::string text = "[Desktop Entry]\nType=Application\nName=Zorvan Internet\nExec=\"" +
                             (prefix / "current/bin/olbem").string() + "\"\nIcon=" + icon +
                             "\nTerminal=false\nCategories=Office;Finance;\n";
    return platform::ReplaceFile(file,
                                 {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace ondra
