#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workstation/community/RunnableFiles.h"

// Club objects other users send: reading their bytes within bounds, and what the
// workstation does with each kind. Other users' texts are escaped before they become dialog
// lines, and received files never run.
namespace olbem {

using Bytes = std::vector<unsigned char>;

// An object with an envelope: a 32-bit little-endian length n, n bytes of "ZorvanObj" XML,
// then the data.
struct EnvelopeObject {
    std::string title, ext, senderId, userState;
    bool isFile = false;
    Bytes data;
};

// Nothing when n is negative or more than the bytes after it.
std::optional<EnvelopeObject> ReadEnvelopeObject(const Bytes& bytes);
// The text up to the first zero byte, or the end.
std::string TextUpToZero(const Bytes& bytes);
// A received title or name as a file name: separators and characters no file name takes
// removed; empty when nothing usable is left ("", ".", "..").
std::string SafeFileName(const std::string& name);
// Where a document named by another user or the server is kept and saved: that name made
// safe, in the received files' folder ("c:\qeb\Temp\name"); empty when nothing usable is left.
std::string ReceivedDocumentPath(const std::string& name);
// Writes a new file readable by its owner only; false when it cannot.
bool WritePrivateFile(const std::filesystem::path& file, const Bytes& bytes);
// Writes a received file into its folder (made when missing) as WritePrivateFile does and hands
// it to `open`, except one the desktop would run: that is only kept, and `kept` is told. False,
// with nothing opened, when it cannot be written.
bool SaveAndOpenReceived(const std::filesystem::path& file, const Bytes& bytes,
                         const std::function<void(const std::filesystem::path&)>& open,
                         const std::function<void(const std::filesystem::path&)>& kept);

class ReceivedObjects {
public:
    static constexpr int kTextMessage = 1, kEnvelope = 3, kLink = 5;

    struct Services {
        std::function<void(const std::string& text, const std::string& title)> showText;
        std::function<void(const std::string& address)> openLink;
        // The confirmation table (lines "name|value", our markup) with its prompt; true when
        // accepted. With `confirm` false the lines are only shown.
        std::function<bool(const std::vector<std::string>& lines, const std::string& prompt,
                           bool confirm)>
            showTable;
        // The desktop's application for the file.
        std::function<void(const std::filesystem::path& file)> openFile;
        // A file the desktop would run: saved, not opened; the user is told where it is.
        std::function<void(const std::filesystem::path& file)> keptUnopened;
        std::function<void(const Bytes& workspace)> loadWorkspace;
        // Into the application's store under the name, then opened as a document with that
        // title and path (a received document's path, never the sender's words as they are).
        std::function<void(const std::string& storeName, Bytes data, const std::string& title,
                           const std::string& path)>
            openStored;
        // The club-object store.
        std::function<void(const std::string& name, const Bytes& bytes)> keep;
        std::function<void(const std::string& text)> error;
        // Where received files go ("c:\qeb\Temp").
        std::filesystem::path tempFolder;
    };

    explicit ReceivedObjects(Services services) : m_sv(std::move(services)) {}

    // A club object: tag 1 just downloaded (kept in the store afterwards), 2 from the store.
    void OnClubObject(int typeId, int tag, const std::string& objectName, const std::string& title,
                      const Bytes& bytes);

private:
    void OnEnvelope(const EnvelopeObject& object);
    void SaveAndOpen(const EnvelopeObject& object);

    Services m_sv;
};

} // namespace olbem
