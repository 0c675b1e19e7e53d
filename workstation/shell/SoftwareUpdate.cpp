/*
 * Decides whether an update is on offer, checks the package downloaded for it and keeps track of
 * running downloads. The announced text gives a version number, the number a package path, and the
 * path a size file. WriteSizeFile records the package's size and PackageComplete compares it
 * later, so the record must be made once the package is whole. A matching size says nothing about
 * the content; RefuseUnverifiedPackage checks signature and version separately and deletes what
 * fails.
 */
#include "workstation/shell/SoftwareUpdate.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "installer/core/Layout.h"
#include "installer/core/Package.h"
#include "installer/core/Session.h"
#include "platform/core/FileReplace.h"

namespace fs = std::filesystem;

namespace olbem {

namespace {
constexpr std::size_t kPrefixLength = 6;

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}
// As the update dialog shows versions: 650 is 6.50.
std::string VersionText(int version) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", version / 100.0);
    return text;
}
} // namespace

int AnnouncedVersionNumber(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.size() <= kPrefixLength)
        return 0;
    // "Zorvan650" gives 650; the first six characters are skipped whatever they are, and a rest
    // that does not start with a number gives 0.
    return std::atoi(t.c_str() + kPrefixLength);
}

// The comparison is strict: with 650 running, "Zorvan650" offers nothing and "Zorvan651" does.
bool UpdateOffered(bool tableExists, const std::string& announced, int runningVersion) {
    return tableExists && !Trimmed(announced).empty() &&
           runningVersion < AnnouncedVersionNumber(announced);
}

fs::path PackagePath(const fs::path& folder, int version) {
    return folder / ("Zorvan" + std::to_string(version) + ".msi");
}

fs::path SizeFileOf(const fs::path& package) {
    std::string s = package.string();
    if (s.size() >= 3)
        s.replace(s.size() - 3, 3, "siz");
    return s;
}

bool PackageComplete(const fs::path& package) {
    std::error_code ec;
    const fs::path sizeFile = SizeFileOf(package);
    const auto size = fs::file_size(package, ec);
    // Without a package the answer is no, and the size file is left alone.
    if (ec)
        return false;
    std::ifstream in(sizeFile, std::ios::binary);
    // One byte more than is read, so the zeroed array stays terminated for strtoll.
    char head[21] = {};
    if (in)
        in.read(head, 20);
    // A size file shorter than 20 bytes leaves the stream in a failed state, so the count of bytes
    // read decides.
    const bool opened = bool(in) || in.gcount() > 0;
    if (opened) {
        char* end = nullptr;
        const long long number = std::strtoll(head, &end, 10);
        // `end` equal to `head` means no number was found. Negative numbers are ruled out before
        // the cast to unsigned, which would make them huge.
        if (end != head && number >= 0 && static_cast<unsigned long long>(number) == size)
            return true;
    }
    in.close();
    fs::remove(sizeFile, ec);
    return false;
}

bool WriteSizeFile(const fs::path& package) {
    std::error_code ec;
    const auto size = fs::file_size(package, ec);
    if (ec)
        return false;
    const std::string text = std::to_string(static_cast<long>(size)) + "\n\r";
    return platform::ReplaceFile(SizeFileOf(package),
                                 {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> RefuseUnverifiedPackage(const fs::path& package,
                                                   const std::string& publicPem,
                                                   std::optional<int> offeredVersion,
                                                   std::optional<int> runningVersion) {
    const ondra::PackageCheck check = ondra::VerifyPackage(package, publicPem);
    std::optional<std::string> why;
    const int signedVersion = check.manifest.version;
    // The version comes from the package's own manifest, so it is judged only once the package
    // check has passed.
    if (!check.ok)
        why = check.error;
    else if (offeredVersion && signedVersion != *offeredVersion)
        why = "The package holds version " + VersionText(signedVersion) + ", not " +
              VersionText(*offeredVersion) + "|الحزمة تحمل الإصدار " + VersionText(signedVersion) +
              " وليس " + VersionText(*offeredVersion);
    else if (runningVersion && signedVersion < *runningVersion)
        why = "The package holds version " + VersionText(signedVersion) + ", older than " +
              VersionText(*runningVersion) + "|الحزمة تحمل الإصدار " + VersionText(signedVersion) +
              "، وهو أقدم من " + VersionText(*runningVersion);
    if (!why)
        return std::nullopt;
    std::error_code ec;
    fs::remove(package, ec);
    fs::remove(SizeFileOf(package), ec);
    return why;
}

bool RecoverInstalledCopy(const fs::path& programFolder) {
    // A folder outside an installed copy has nothing to recover, and a held lock means an
    // installer is at work; both count as success.
    const auto prefix = ondra::PrefixOfProgram(programFolder / "olbem");
    if (!prefix || ondra::IsLockHeld(ondra::InstallerLockOf(*prefix).string()))
        return true;
    return ondra::RecoverLayout(*prefix, true);
}

bool IsInstalledCopy(const fs::path& programFolder) {
    return ondra::PrefixOfProgram(programFolder / "olbem").has_value();
}

std::optional<fs::path> TrustedKeyOf(const fs::path& programFolder) {
    std::error_code ec;
    // Links are resolved first, so the parent is that of the real folder: /opt/x/bin leads to
    // /opt/x/share/qeb/update.pub. Whether the key file exists is not checked here.
    const fs::path real = fs::canonical(programFolder, ec);
    if (ec)
        return std::nullopt;
    return real.parent_path() / "share/qeb/update.pub";
}

FileData* PackageDownloads::Find(const std::string& package) const {
    const auto it = m_running.find(package);
    return it == m_running.end() ? nullptr : it->second;
}

// The map holds plain pointers and deletes none, so a request must be forgotten before it is
// destroyed. Adding a package again replaces its entry.
void PackageDownloads::Add(const std::string& package, FileData* request) {
    m_running[package] = request;
}

void PackageDownloads::Forget(FileData* request) {
    for (auto it = m_running.begin(); it != m_running.end();)
        it = it->second == request ? m_running.erase(it) : std::next(it);
}

} // namespace olbem
