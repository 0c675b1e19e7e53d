#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

// Workspaces: the open document windows with their places, the list and custom colours, the
// main frame's state, the links between views and each window's workspace membership, in the
// class library's archive (little-endian int32, length-prefixed single-byte text).
//
// Current format:
//   int32 marker (-2; any negative value reads as current, the links text only for -2)
//   int32 language (1 English, 0 Arabic)
//   int32 n, then n records, bottom-most window first:
//     CString docName; CString path (or "__k" when embedded, k from 1)
//     int32 left, top, right, bottom; int32 minimised x, y; int32 show state
//     [embedded: the document's own Serialize, no class tag]
//   5 x int32 list colours; 16 x int32 custom colours (top byte of the first: the palette
//   theme index); the main frame's state; [-2: CString links text]
// Older format (first int32 >= 0): per template in registration order (docNames neither
// excluded nor "NexView") an int32 count, then {CString path, 4 x int32 rectangle} each; then
// the colours and the main frame's state.
// Links text: link groups "a0>a1>...>|" (a0 follows the rest), then membership groups
// "alias>state^".
namespace olbem {

class AppDocuments;
class COlbemApp;
class MemSum;

class WorkspaceFile {
public:
    struct Services {
        // The main frame's part; until it exists, four empty band counts.
        std::function<void(platform::Archive&)> mainFrameState;
        // Colours read from a workspace; unset, the application keeps them.
        std::function<void(const std::array<std::uint32_t, 5>&,
                           const std::array<std::uint32_t, 16>&)>
            applyColors;
        // The main frame's profile opener (club profile with an empty name); false until then.
        std::function<bool(const std::string&)> openProfile;
        // Palette theme by index (index 0 is never asked for).
        std::function<void(int)> selectTheme;
        // The file dialog of Load (false) and of the saves (true), starting in the data root:
        // the chosen name, empty when cancelled. A Qt file dialog by default.
        std::function<std::string(bool save)> chooseFile;
        // The session's table of live aggregates, which the profile's first load fills with
        // the connection figures; null (nothing added) until the session has one.
        std::function<MemSum*()> sums;
        // Messages with a caption; the themed message box by default.
        std::function<void(const std::string& text, const std::string& caption, std::uint32_t type)>
            message;
    };

    WorkspaceFile(COlbemApp& app, AppDocuments& docs);

    Services& GetServices() { return m_services; }

    static bool IsExcludedFromWorkspace(const std::string& docName);

    // 0 when there is no window to write, else 1.
    int SaveWorkspaceArchive(platform::Archive& ar, int marker, bool embed);
    // Reads after the marker. A damaged or truncated archive stops the reading where the
    // error is met (LastLoadError says where and why); the windows whose records were whole
    // stay, the one whose record was cut is closed. Also stops at a docName no template
    // has. `fromOutside`: paths that leave the data root are not opened.
    int LoadWorkspaceArchive(platform::Archive& ar, int marker, bool fromOutside = false);
    // A name in the data folder; false when it cannot be opened. `error`: the file and what
    // failed, when it could not be read or was damaged.
    bool LoadWorkspaceFile(const std::string& name, std::string* error = nullptr);
    // Empty when the last read met no damage.
    const std::string& LastLoadError() const { return m_loadError; }
    // A workspace object from the in-memory store; 0 when absent or empty.
    int LoadWorkspaceObject(const std::string& name);
    // Writes a new file and renames it over the old one; false when it cannot be written.
    bool SaveWorkspaceFile(const std::string& path, bool embed);
    int ListMissingWorkspaceObjects(platform::Archive& ar, std::vector<std::string>& list);
    // The alias given while embedded documents are written, else the document's path.
    static std::string GetDocumentAlias(const void* document);

    // The profile name DefaultProfile gives (".sto" appended) and whether "DEFAULT.STO" may
    // stand in for a missing file.
    struct ProfileChoice {
        std::string file;
        bool fallback = false;
    };
    static ProfileChoice ChooseProfile(const std::string& defaultProfile,
                                       const std::string& userName);
    // File > Load (ID_FILE_LOAD), Save All (ID_FILE_SAVE_ALL), Save Layout (ID_FILE_SAVEGROUP) on
    // the application.
    void AddCommands();
    void OnFileLoad();
    // False, writing nothing, while a document that belongs in workspaces has no path. A
    // save that fails says so with the file and the reason.
    bool OnFileSaveAll();
    bool OnFileSaveLayout();

    // The profile after the server's "AllSent"; the first call of the run also adds the
    // "Logged", "Highest" and "Lowest" rows to the sums table.
    void LoadUserProfile(const std::string& userName);
    // The workspace file the next start reads for the user of the last profile load (the
    // name in the data folder); empty before a load or when the profile is a user object.
    std::string NextStartProfile() const;

private:
    void ReadOlderFormat(platform::Archive& ar, std::int32_t first);
    void ReadColorsAndFrame(platform::Archive& ar);
    void MainFrameState(platform::Archive& ar);
    bool SaveChosen(bool embed);
    std::string ChooseWithDialog(bool save) const;
    void Tell(const std::string& text, const std::string& caption, std::uint32_t type);

    COlbemApp& m_app;
    AppDocuments& m_docs;
    Services m_services;
    bool m_firstRead = true;
    bool m_sumsAdded = false;
    int m_themeRead = -1;
    std::string m_loadError;
    std::string m_userName;                              // of the last profile load
    static std::map<const void*, std::string> m_aliases; // filled only while writing
};

} // namespace olbem
