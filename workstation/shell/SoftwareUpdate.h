#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The workstation's side of a software update: which version the server announces, the
// packages kept in the versions folder with their size files, and the check of a downloaded
// package before anything offers to install it.
namespace olbem {

class CMainFrame;
class FileData;
class InstallSW;

// The number after the six-character product prefix of the announced text (trimmed); 0 for
// a text of the prefix alone or shorter.
int AnnouncedVersionNumber(const std::string& text);
// Update Software is offered while the table exists and announces a newer version.
bool UpdateOffered(bool tableExists, const std::string& announced, int runningVersion);

// "Zorvan<n>.msi" in the folder; its size file ends in "siz" instead of "msi".
std::filesystem::path PackagePath(const std::filesystem::path& folder, int version);
std::filesystem::path SizeFileOf(const std::filesystem::path& package);
// The package exists and its size file's number (its first 20 bytes) is the package's size.
// When the size file is missing, unreadable or disagrees, it is deleted and the package
// counts as incomplete.
bool PackageComplete(const std::filesystem::path& package);
// "%ld\n\r" of the package's size; false when the package or the file cannot be had.
bool WriteSizeFile(const std::filesystem::path& package);

// The signature and every hash of a downloaded package against the trusted key (a PEM text),
// then its signed version: the one it was offered as, and not older than the running one.
// A package that fails is deleted with its size file; the reason comes back (a version's
// reason in English and Arabic halves, split by '|').
std::optional<std::string> RefuseUnverifiedPackage(const std::filesystem::path& package,
                                                   const std::string& publicPem,
                                                   std::optional<int> offeredVersion = {},
                                                   std::optional<int> runningVersion = {});
// The trusted key beside the program folder: share/qeb/update.pub of the installed copy (or
// of the build tree, which has the same layout); nothing when the folder is not there.
std::optional<std::filesystem::path> TrustedKeyOf(const std::filesystem::path& programFolder);
// True when the program folder belongs to an installed copy (the installer can replace it).
bool IsInstalledCopy(const std::filesystem::path& programFolder);
// At the workstation's start: an update step that a crash cut short in the installed copy is
// finished or undone, unless an installer is at work on it. False when something could not
// be mended.
bool RecoverInstalledCopy(const std::filesystem::path& programFolder);

// One download per package: a second Update Software finds the one still running instead of
// truncating the file under it. Requests leave the list as they end (Forget).
class PackageDownloads {
public:
    FileData* Find(const std::string& package) const;
    void Add(const std::string& package, FileData* request);
    void Forget(FileData* request);
    bool Empty() const { return m_running.empty(); }

private:
    std::map<std::string, FileData*> m_running;
};

// The main frame's software update, which the frame hands out: command ID_NEW_SW, the
// packages in the versions folder, the downloads still running and the dialog that shows them.
class FrameUpdate {
public:
    explicit FrameUpdate(CMainFrame& frame);
    ~FrameUpdate();
    // The announced version: "/v:" of the command line, else column 5001 of table 15's row
    // "5000=1;", trimmed; empty without either.
    std::string AnnouncedVersion();
    bool HasVersionTable();
    // Command ID_NEW_SW: the running version's package made sure of, then the announced one.
    void OnUpdateSoftware();
    // Makes sure the package of `version` is in the versions folder, downloading it (or
    // joining its download still running), shows the dialog, and with `install` 1 and
    // "Install now" on a checked package prepares the installer and closes the frame. 1.
    int FetchVersion(int version, int install);
    // The dialog of the last FetchVersion while it runs (tests answer it), else null.
    InstallSW* GetInstallDialog() const { return m_installDialog; }
    bool IsDownloading(const std::string& package) const {
        return m_downloads.Find(package) != nullptr;
    }
    // The lock on "olbem.lock" in the data root, held while the frame lives: the installer
    // waits until it is free.
    void HoldRunLock();

private:
    class DownloadRelay;
    CMainFrame& m_frame;
    PackageDownloads m_downloads;
    std::map<FileData*, std::shared_ptr<DownloadRelay>> m_downloadRelays;
    InstallSW* m_installDialog = nullptr;
    std::shared_ptr<void> m_runLock;
};

} // namespace olbem
