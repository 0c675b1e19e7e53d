#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workstation/community/ReceivedObjects.h"

// The main frame's user objects: uploading a layout, a document or a link, opening (or
// moderating) an object from the user-objects menu, fetching missing ones, and what a
// fetched object does once it arrives.
namespace olbem {

// "folder.name.ext".
std::string UserObjectName(const std::string& folder, const std::string& name,
                           const std::string& ext);
// A menu label "object name.UObj id", split at its last '.'; false without one or without a
// decimal id.
bool SplitUserObjectLabel(const std::string& label, std::string& name, long& id);
// The open-file filter of the listed document types: rows of (Name, Note).
std::string DocumentFilter(const std::vector<std::pair<std::string, std::string>>& rows);
// The name a UObj row's object is cached under: Name without the part between its first and
// second '.' (the second '.' included), then '.' and ext.
std::string CachedUserObjectName(const std::string& name, const std::string& ext);

class UserObjects {
public:
    static constexpr long kMaxDocument = 50000;

    struct UploadFields {
        std::string folder = "Zorv", name, ext, address;
        bool link = false;
    };
    struct Services {
        // The upload dialog over the fields; false when cancelled.
        std::function<bool(UploadFields&)> askUpload;
        // The current workspace as an archive (marker -2).
        std::function<Bytes()> workspaceArchive;
        // An ObjectSend of the bytes under the name.
        std::function<void(const std::string& name, Bytes bytes)> upload;
        // (Name, Note) of the document types the server lists.
        std::function<std::vector<std::pair<std::string, std::string>>()> documentTypes;
        // The open-file dialog (the file must exist); empty when cancelled.
        std::function<std::string(const std::string& filter)> chooseFile;
        std::function<void(const std::string& text)> error;
        std::function<bool()> isAdmin;
        // The moderation dialog on the object, hide preset; true when accepted.
        std::function<bool(const std::string& objectName, bool& remove, bool& hide)> moderate;
        std::function<long(long uobjId)> flagsOf;
        std::function<void(const std::string& line)> send;
        // The application's store.
        std::function<std::optional<Bytes>(const std::string& name)> stored;
        std::function<void(const std::string& name, Bytes bytes)> store;
        std::function<void(const std::string& address)> openLink;
        // Opens the stored or data-folder document of that name, then gives it the title and
        // the path (a received document's path); false when nothing opened.
        std::function<bool(const std::string& name, const std::string& title,
                           const std::string& path)>
            openDocument;
        // A DataImg request: its query, object name and continuation text.
        std::function<void(const std::string& query, const std::string& name,
                           const std::string& continuation)>
            requestDataImg;
        // The files a workspace names that the store lacks; nothing when it cannot be read.
        std::function<std::optional<std::vector<std::string>>(const Bytes& workspace)> missing;
        // Loads a workspace archive (negative marker); false when damaged.
        std::function<bool(const Bytes& workspace)> loadWorkspace;
        // Loads the stored workspace object of that name.
        std::function<void(const std::string& name)> loadStoredWorkspace;
        std::function<void(const std::filesystem::path& file)> openFile;
        // A file the desktop would run: saved, not opened; the user is told where it is.
        std::function<void(const std::filesystem::path& file)> keptUnopened;
        std::filesystem::path tempFolder;
    };

    explicit UserObjects(Services services) : m_sv(std::move(services)) {}

    void UploadLayout();
    void UploadLink();
    void UploadDocument();
    void OnUserObjectCommand(const std::string& label, bool shift);
    // False for a name that is not a workspace object.
    bool OpenProfile(const std::string& name);
    // False when damaged or waiting for missing objects.
    bool ApplyWorkspaceObject(const std::string& name, const Bytes& bytes);
    void RequestDataImg(const std::string& name) { Request(name, name, {}); }
    // A DataImg download (tag 0) with the name it was asked for.
    void OnDownload(const std::string& objectName, const std::string& continuation, Bytes bytes);
    // `ext` with its dot, matched against the listed types' names (any case).
    bool IsDocumentType(const std::string& ext) const;

private:
    void Request(const std::string& query, const std::string& name,
                 const std::string& continuation);
    void Fail(const std::string& text) const;

    Services m_sv;
};

} // namespace olbem
