/*
 * Carries user objects between the workspace, the server and the desktop through the callbacks in
 * m_sv. A menu command or profile opening first tries what is already stored, and sends a request
 * only when that yields nothing. The answer comes back later through OnDownload, where the
 * object's extension and the continuation text sent with the request decide what happens next. A
 * workspace object may need others first, so applying one can send further requests instead of
 * loading it. Callbacks may be left empty, and the calls made here test for that first.
 */
#include "workstation/community/UserObjects.h"

#include <fstream>
#include <iterator>

#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           platform::AsciiLower(text.substr(text.size() - tail.size())) ==
               platform::AsciiLower(tail);
}

} // namespace

std::string UserObjectName(const std::string& folder, const std::string& name,
                           const std::string& ext) {
    return folder + "." + name + "." + ext;
}

// Splitting at the last '.' lets the object name keep its own dots: "Zorv.Desk.sto.17" gives
// "Zorv.Desk.sto" and 17. The whole tail must be read as a number, so "17x" and a label ending in
// '.' are refused. On false the name is untouched, but id may already have been overwritten.
bool SplitUserObjectLabel(const std::string& label, std::string& name, long& id) {
    const std::size_t dot = label.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::string digits = label.substr(dot + 1);
    std::size_t used = 0;
    id = platform::ReadLong(digits, &used);
    if (digits.empty() || used != digits.size() || id < 0)
        return false;
    name = label.substr(0, dot);
    return true;
}

// A row ("Report.doc", "Text") adds "Text (*.doc)|*.doc|", and the final "|" ends the list. A name
// without a dot is taken whole as the extension.
std::string DocumentFilter(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string filter;
    for (const auto& [name, note] : rows) {
        const std::size_t dot = name.rfind('.');
        const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
        filter += note + " (*." + ext + ")|*." + ext + "|";
    }
    return filter + "|";
}

// For "Zorv.12.Desk" and "sto" the dots are at 4 and 7, so "Zorv." and "Desk" are joined to give
// "Zorv.Desk.sto". With fewer than two dots the name is kept whole.
std::string CachedUserObjectName(const std::string& name, const std::string& ext) {
    std::string base = name;
    const std::size_t first = name.find('.');
    const std::size_t second = first == std::string::npos ? first : name.find('.', first + 1);
    if (second != std::string::npos)
        base = name.substr(0, first + 1) + name.substr(second + 1);
    return base + "." + ext;
}

void UserObjects::Fail(const std::string& text) const {
    if (m_sv.error)
        m_sv.error(text);
}

void UserObjects::Request(const std::string& query, const std::string& name,
                          const std::string& continuation) {
    if (m_sv.requestDataImg)
        m_sv.requestDataImg(query, name, continuation);
}

void UserObjects::UploadLayout() {
    UploadFields f;
    f.name = "New Config";
    f.ext = "sto";
    // The tests run left to right, so the archive is built only after the dialog was accepted.
    if (!m_sv.askUpload || !m_sv.askUpload(f) || !m_sv.workspaceArchive || !m_sv.upload)
        return;
    m_sv.upload(UserObjectName(f.folder, f.name, f.ext), m_sv.workspaceArchive());
}

void UserObjects::UploadLink() {
    UploadFields f;
    f.name = "New Link";
    f.ext = "lnk";
    f.link = true;
    if (!m_sv.askUpload || !m_sv.askUpload(f) || !m_sv.upload)
        return;
    Bytes bytes(f.address.begin(), f.address.end());
    bytes.push_back(0); // the peer reads the address up to its zero
    m_sv.upload(UserObjectName(f.folder, f.name, f.ext), std::move(bytes));
}

void UserObjects::UploadDocument() {
    if (!m_sv.chooseFile || !m_sv.askUpload || !m_sv.upload)
        return;
    std::vector<std::pair<std::string, std::string>> types;
    if (m_sv.documentTypes)
        types = m_sv.documentTypes();
    const std::string chosen = m_sv.chooseFile(DocumentFilter(types));
    if (chosen.empty())
        return;
    const std::filesystem::path path(chosen);
    UploadFields f;
    // path.extension() keeps its dot and UserObjectName adds one, so it is cut off here; a file
    // without an extension leaves ext empty.
    std::string ext = path.extension().string();
    f.ext = platform::AsciiLower(ext.empty() ? ext : ext.substr(1));
    const std::string title = path.stem().string();
    // The first dot of the stem separates the folder: "Team.Plan.v2.PDF" presets folder "Team",
    // name "Plan.v2" and ext "pdf". Without a dot the default folder stays. The dialog may still
    // change these fields.
    const std::size_t dot = title.find('.');
    if (dot == std::string::npos) {
        f.name = title;
    } else {
        f.folder = title.substr(0, dot);
        f.name = title.substr(dot + 1);
    }
    if (!m_sv.askUpload(f))
        return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail("Cannot read " + chosen + ".");
        return;
    }
    // The size is tested before anything is read into memory; exactly 50000 bytes still passes.
    if (size > std::uintmax_t(kMaxDocument)) {
        Fail("File length exceeds 50k");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened has its fail bit set without end-of-file, and is reported
    // instead of being uploaded as empty.
    if (!in.good() && !in.eof()) {
        Fail("Cannot read " + chosen + ".");
        return;
    }
    m_sv.upload(UserObjectName(f.folder, f.name, f.ext), std::move(bytes));
}

// Shift moderates only for an administrator; for anyone else it is ignored and the object opens as
// usual.
void UserObjects::OnUserObjectCommand(const std::string& label, bool shift) {
    std::string name;
    long id = 0;
    if (!SplitUserObjectLabel(label, name, id))
        return;
    if (shift && m_sv.isAdmin && m_sv.isAdmin()) {
        // Bit 0 of the flags means hidden. It presets the dialog and is kept for comparison, so
        // that accepting without a change sends nothing. Removal takes precedence over a changed
        // hide setting.
        const bool hidden = m_sv.flagsOf && (m_sv.flagsOf(id) & 1) != 0;
        bool remove = false, hide = hidden;
        if (!m_sv.moderate || !m_sv.moderate(name, remove, hide) || !m_sv.send)
            return;
        if (remove)
            m_sv.send(platform::FormatC("UobjMod:D %ld", id));
        else if (hide != hidden)
            m_sv.send(platform::FormatC("UobjMod:%s %ld", hide ? "H" : "S", id));
        return;
    }
    std::optional<Bytes> bytes = m_sv.stored ? m_sv.stored(name) : std::nullopt;
    if (EndsWithNoCase(name, ".sto")) {
        if (bytes) {
            ApplyWorkspaceObject(name, *bytes);
            return;
        }
    } else if (EndsWithNoCase(name, ".lnk")) {
        if (bytes) {
            if (m_sv.openLink)
                m_sv.openLink(TextUpToZero(*bytes));
            return;
        }
    } else {
        // The server's name opens a document only as one file name of the store or the data
        // folder, never as a path out of it.
        const std::string path = ReceivedDocumentPath(name);
        if (!platform::PathMap::IsOneFileName(name) || path.empty()) {
            Fail("The object has no usable name.");
            return;
        }
        const std::size_t dot = name.rfind('.');
        if (m_sv.openDocument &&
            m_sv.openDocument(name, dot == std::string::npos ? name : name.substr(0, dot), path))
            return;
    }
    // Reached when the object is not stored or no document opened. The query is the numeric id,
    // while the name travels along so that OnDownload can tell the type.
    Request(std::to_string(id), name, {});
}

// True means only that the name is a workspace object: it is also returned when the object still
// has to be fetched or its load failed.
bool UserObjects::OpenProfile(const std::string& name) {
    if (!EndsWithNoCase(name, ".sto"))
        return false;
    if (std::optional<Bytes> bytes = m_sv.stored ? m_sv.stored(name) : std::nullopt)
        ApplyWorkspaceObject(name, *bytes);
    else
        Request(name, name, {});
    return true;
}

// With A, B and C missing, A and B are requested with "*" and C with the workspace's name.
// OnDownload merely stores an object marked "*", and on a name loads that workspace from the
// store. The order of the requests therefore matters, and the workspace itself must be stored by
// then.
bool UserObjects::ApplyWorkspaceObject(const std::string& name, const Bytes& bytes) {
    if (!m_sv.missing)
        return false;
    std::optional<std::vector<std::string>> missing = m_sv.missing(bytes);
    if (!missing)
        return false; // damaged: ignored
    if (!missing->empty()) {
        // The workspace opens when its last object, the one carrying its name, arrives.
        for (std::size_t i = 0; i < missing->size(); ++i)
            Request((*missing)[i], (*missing)[i], i + 1 == missing->size() ? name : "*");
        return false;
    }
    return m_sv.loadWorkspace && m_sv.loadWorkspace(bytes);
}

// Compares from the last dot of each row's name, so a row "Report.DOC" matches ".doc". Rows
// without a dot match nothing, nor does an extension that is empty or a lone dot.
bool UserObjects::IsDocumentType(const std::string& ext) const {
    if (ext.size() < 2 || ext[0] != '.' || !m_sv.documentTypes)
        return false;
    for (const auto& row : m_sv.documentTypes()) {
        const std::size_t dot = row.first.rfind('.');
        if (dot != std::string::npos &&
            platform::AsciiLower(row.first.substr(dot)) == platform::AsciiLower(ext))
            return true;
    }
    return false;
}

void UserObjects::OnDownload(const std::string& objectName, const std::string& continuation,
                             Bytes bytes) {
    const std::size_t dot = objectName.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : objectName.substr(dot);
    const std::string base = dot == std::string::npos ? objectName : objectName.substr(0, dot);
    // Listed document types are tested before anything else: they are written to the temporary
    // folder and do not go into the store or use the continuation.
    if (IsDocumentType(ext)) {
        const std::string file = SafeFileName(objectName);
        if (file.empty() || m_sv.tempFolder.empty()) {
            Fail("The object has no usable name.");
            return;
        }
        // A listed type is still another user's file: a program or launcher never starts.
        const std::filesystem::path path = m_sv.tempFolder / file;
        if (!SaveAndOpenReceived(path, bytes, m_sv.openFile, m_sv.keptUnopened))
            Fail("Cannot write " + path.string() + ".");
        return;
    }
    // The store takes the bytes by move, so a copy is kept for the workspace and link branches
    // below.
    const Bytes kept = bytes;
    if (m_sv.store)
        m_sv.store(objectName, std::move(bytes));
    if (EndsWithNoCase(ext, ".sto")) {
        ApplyWorkspaceObject(objectName, kept);
    } else if (EndsWithNoCase(ext, ".lnk")) {
        if (m_sv.openLink)
            m_sv.openLink(TextUpToZero(kept));
    } else if (!continuation.empty()) {
        // "*" marks an object of a set whose last member is still to come, so storing it was all
        // there was to do.
        if (continuation != "*" && m_sv.loadStoredWorkspace)
            m_sv.loadStoredWorkspace(continuation);
    } else if (!platform::PathMap::IsOneFileName(objectName) ||
               ReceivedDocumentPath(objectName).empty()) {
        Fail("The object has no usable name.");
    } else if (m_sv.openDocument) {
        m_sv.openDocument(objectName, base, ReceivedDocumentPath(objectName));
    }
}

} // namespace olbem
