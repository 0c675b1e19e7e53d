#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The program's shortcuts in the desktop's folders, as freedesktop .desktop files: a
// shortcut is a regular file ending in ".desktop" whose [Desktop Entry] group names it
// (Name=), its program (the first word of Exec=) and its icon (Icon=). Names, targets and
// icons compare without regard to ASCII case. A changed shortcut is written to a new file
// that is renamed over the old one, so a failed write leaves the old one whole; the other
// lines are kept as they were.
namespace olbem {

class ShellHelp {
public:
    // Folder 0: the desktop (XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop); 11: the
    // applications menu ($XDG_DATA_HOME/applications, else ~/.local/share/applications).
    // Empty for any other id.
    static std::filesystem::path FolderPath(int folder);

    struct Link {
        std::filesystem::path file;
        std::string name;   // Name=
        std::string target; // the program of Exec=
        std::string icon;   // Icon=
    };
    static std::optional<Link> ReadLink(const std::filesystem::path& file);

    // The first shortcut in the folder whose name equals the text.
    static std::optional<Link> FindLinkByName(const std::string& text,
                                              const std::filesystem::path& folder);
    // The first shortcut whose target equals the text; a text without '/' is compared with
    // the target's file name only.
    static std::optional<Link> FindLinkByTarget(const std::string& text,
                                                const std::filesystem::path& folder);

    // Gives the shortcut found by name (or by target) in the folder the icon file, unless it
    // has it already. Nothing is reported either way: always false.
    bool UpdateShortcut(int folder, const std::string& linkText, const std::string& iconFile,
                        bool byName);
    // The same in a folder given by path.
    bool UpdateShortcutIn(const std::filesystem::path& folder, const std::string& linkText,
                          const std::string& iconFile, bool byName);
    // Writes the icon line of the shortcut (new file, then rename); false when it could not.
    static bool WriteIcon(const Link& link, const std::string& iconFile);
};

} // namespace olbem
