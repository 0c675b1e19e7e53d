#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// An installed copy: <prefix>/versions/<n>/ (bin, lib, share, and the manifest it came with)
// and <prefix>/current, a link to the version in use that is replaced by a rename. A version
// being removed is first moved aside (<prefix>/versions/<n>.aside, with current pointing at
// it so its programs still start); it goes only when the next installation succeeded, and
// comes back when it failed.
namespace ondra {

struct StepResult {
    int code = 0; // the exit code of the package tool: 0 done
    std::string message;
};

std::filesystem::path VersionFolder(const std::filesystem::path& prefix, int version);
std::optional<int> CurrentVersion(const std::filesystem::path& prefix);
bool SwitchCurrent(const std::filesystem::path& prefix, const std::filesystem::path& target);

// The prefix of the installed copy whose bin folder holds `program` (<prefix>/versions/<n>/bin
// or <prefix>/current/bin), links resolved; nothing when it is not an installed copy.
std::optional<std::filesystem::path> PrefixOfProgram(const std::filesystem::path& program);

// The version of the copy in use: current's version, also while it is moved aside.
std::optional<int> InstalledVersion(const std::filesystem::path& prefix);

struct InstallRules {
    // The version the package was offered as; its signed version must be this one.
    std::optional<int> expectedVersion;
    // A version older than the installed one is refused unless it is named here.
    std::optional<int> olderAllowed;
};

// Verifies the package, writes it into a new folder, renames that into place, switches
// current and only then removes the versions moved aside. Any failure before the switch
// leaves what was installed, and restores what was moved aside. Code 3: the package is
// refused (signature, hashes, version); 5: it could not be written (a full disk, say).
StepResult InstallPackage(const std::filesystem::path& prefix, const std::filesystem::path& package,
                          std::string_view publicPem, const InstallRules& rules = {});
// Moves the version aside; a version not installed is nothing to do.
StepResult RemoveVersion(const std::filesystem::path& prefix, int version);
// Puts every version moved aside back and current on it when current does not lead anywhere
// else; false when one could not be put back.
bool RestoreAside(const std::filesystem::path& prefix, std::string* error = nullptr);
// Deletes the files that the versions moved aside list in their own manifests, then their
// folders when empty; anything else found there stays, in <n>.kept.
void PurgeAside(const std::filesystem::path& prefix);

// Finds what a step cut short by a crash left and finishes or undoes it: staging folders
// and links of a removal go, a purge is finished, and current leads to a version again.
// With `undoRemovals` versions moved aside come back as well (no installer is at work).
// Every step above keeps current leading to a runnable version at each moment, but for
// the removal on a file system that cannot exchange two names, which this repairs.
bool RecoverLayout(const std::filesystem::path& prefix, bool undoRemovals,
                   std::string* error = nullptr);
// Held by the installer while it works on a copy (<prefix>/.ondra.lock): the workstation
// leaves the layout alone meanwhile.
std::filesystem::path InstallerLockOf(const std::filesystem::path& prefix);

// Called after each change a crash could leave behind: the tests stop the process there.
void SetCheckpointForTests(void (*checkpoint)());

// The version a package file names: "Zorvan<n>.msi" in any case.
std::optional<int> VersionOfPackageName(const std::filesystem::path& package);

inline constexpr const char* kInstalledManifest = ".ondra-manifest";

// The start item "Zorvan Internet" (zorvan-internet.desktop in the applications folder)
// starting <prefix>/current/bin/olbem. An icon the entry already has is kept (the branding
// sets it); new file, then rename. False when it could not be written.
bool WriteDesktopEntry(const std::filesystem::path& applications,
                       const std::filesystem::path& prefix);
// $XDG_DATA_HOME/applications, else ~/.local/share/applications; empty without either.
std::filesystem::path DefaultApplicationsFolder();

} // namespace ondra
