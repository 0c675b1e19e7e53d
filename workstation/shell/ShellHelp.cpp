/*
 * Finds a .desktop shortcut in a folder by its name or its program and sets its icon.
 * UpdateShortcut turns a folder id into a path, UpdateShortcutIn looks the shortcut up there, and
 * WriteIcon rewrites the file if the icon differs. Both searches run through FindLink, which
 * parses the candidates with ReadLink and applies the match it is given. Parsing goes line by
 * line: group headers switch a flag, and keys count only inside [Desktop Entry]. Nothing is cached
 * between calls, so a search reads the files anew.
 */
#include "workstation/shell/ShellHelp.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/FileReplace.h"
#include "platform/core/Text.h"

namespace olbem {

namespace fs = std::filesystem;

namespace {

// A variable set to the empty string counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string Home() {
    return EnvOr("HOME", "/");
}

// A file that does not open gives no lines, the same as an empty one. Carriage returns at line
// ends are dropped so that CRLF files parse alike.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "Key=value" (blanks around '=' allowed) of the main group; false for another key, a
// localised one ("Name[ar]") among them.
bool KeyValue(const std::string& line, std::string_view key, std::string& value) {
    // The first '=' splits the line, so a value may hold more of them: "Exec=run --a=b" gives "run
    // --a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    if (platform::TrimBlanks(std::string_view(line).substr(0, eq)) != key)
        return false;
    value = std::string(platform::TrimBlanks(std::string_view(line).substr(eq + 1)));
    return true;
}

// The program of an Exec= line: its first word, quotes taken off.
std::string ExecProgram(const std::string& exec) {
    std::string out;
    std::size_t i = 0;
    while (i < exec.size() && platform::IsBlank(exec[i]))
        ++i;
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            // A backslash inside the quotes is dropped and the character after it taken as it is,
            // so an escaped quote does not end the word.
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            out += exec[i];
        }
        return out;
    }
    while (i < exec.size() && !platform::IsBlank(exec[i]))
        out += exec[i++];
    return out;
}

template <class Match>
std::optional<ShellHelp::Link> FindLink(const fs::path& folder, Match match) {
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error code given, a folder that cannot be opened yields no entries, and the search
    // ends empty instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".desktop")
            files.push_back(entry.path());
    // The folder's order is the file system's; sorted, the first match is always the same.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        if (auto link = ShellHelp::ReadLink(f); link && match(*link))
            return link;
    return std::nullopt;
}

} // namespace

fs::path ShellHelp::FolderPath(int folder) {
    if (folder == 11)
        return fs::path(EnvOr("XDG_DATA_HOME", Home() + "/.local/share")) / "applications";
    if (folder != 0)
        return {};
    // user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop"
    const fs::path dirs =
        fs::path(EnvOr("XDG_CONFIG_HOME", Home() + "/.config")) / "user-dirs.dirs";
    // Lines with another key or a path that is not absolute are passed over; if none fits, Desktop
    // under the home folder is the answer.
    for (const std::string& line : ReadLines(dirs)) {
        std::string value;
        if (!KeyValue(line, "XDG_DESKTOP_DIR", value))
            continue;
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With HOME=/home/u, "$HOME/Desktop" loses its first five characters and becomes
        // /home/u/Desktop.
        if (value.rfind("$HOME", 0) == 0)
            value = Home() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return fs::path(Home()) / "Desktop";
}

// Empty for a path that is not a regular file and for a file without a [Desktop Entry] line. An
// absent key leaves its field empty, and of a repeated key the last one counts.
std::optional<ShellHelp::Link> ShellHelp::ReadLink(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    Link link;
    link.file = file;
    bool inEntry = false, seen = false;
    for (const std::string& line : ReadLines(file)) {
        const std::string_view t = platform::TrimBlanks(line);
        if (!t.empty() && t.front() == '[') {
            inEntry = t == "[Desktop Entry]";
            seen |= inEntry;
            continue;
        }
        if (!inEntry)
            continue;
        std::string value;
        if (KeyValue(line, "Name", value))
            link.name = value;
        else if (KeyValue(line, "Exec", value))
            link.target = ExecProgram(value);
        else if (KeyValue(line, "Icon", value))
            link.icon = value;
    }
    if (!seen)
        return std::nullopt;
    return link;
}

std::optional<ShellHelp::Link> ShellHelp::FindLinkByName(const std::string& text,
                                                         const fs::path& folder) {
    return FindLink(folder,
                    [&](const Link& l) { return platform::CompareNoCase(l.name, text) == 0; });
}

std::optional<ShellHelp::Link> ShellHelp::FindLinkByTarget(const std::string& text,
                                                           const fs::path& folder) {
    const bool bare = text.find('/') == std::string::npos;
    return FindLink(folder, [&](const Link& l) {
        std::string target = l.target;
        if (bare)
            target =
                target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
        // Without the empty check, an empty text would match a shortcut that has no Exec= line.
        return !target.empty() && platform::CompareNoCase(target, text) == 0;
    });
}

bool ShellHelp::WriteIcon(const Link& link, const std::string& iconFile) {
    std::vector<std::string> lines = ReadLines(link.file);
    bool inEntry = false, written = false;
    std::size_t entryEnd = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = platform::TrimBlanks(lines[i]);
        if (!t.empty() && t.front() == '[') {
            // Only the first end of the entry's group is kept; it stays at lines.size() when no
            // other group follows.
            if (inEntry && entryEnd == lines.size())
                entryEnd = i;
            inEntry = t == "[Desktop Entry]";
            continue;
        }
        std::string value;
        if (inEntry && KeyValue(lines[i], "Icon", value)) {
            // The loop goes on after this, so a repeated Icon key is changed as well and ReadLink,
            // which keeps the last, reads back the new icon.
            lines[i] = "Icon=" + iconFile;
            written = true;
        }
    }
    if (!written) {
        // No icon line yet: one at the end of the entry's group.
        std::size_t at = entryEnd;
        // Blank lines before the next group stay below the new line: with that group at index 5
        // and a blank at 4, the icon line goes in at 4.
        while (at > 0 && platform::TrimBlanks(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + std::ptrdiff_t(at), "Icon=" + iconFile);
    }
    std::string text;
    for (const std::string& l : lines)
        text += l + '\n';
    // The permissions stay the file's own (a launcher's executable bit matters).
    return platform::ReplaceFile(link.file,
                                 {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool ShellHelp::UpdateShortcutIn(const fs::path& folder, const std::string& linkText,
                                 const std::string& iconFile, bool byName) {
    std::optional<Link> link =
        byName ? FindLinkByName(linkText, folder) : FindLinkByTarget(linkText, folder);
    if (link && platform::CompareNoCase(link->icon, iconFile) != 0)
        WriteIcon(*link, iconFile);
    return false;
}

bool ShellHelp::UpdateShortcut(int folder, const std::string& linkText, const std::string& iconFile,
                               bool byName) {
    const fs::path path = FolderPath(folder);
    if (path.empty())
        return false;
    return UpdateShortcutIn(path, linkText, iconFile, byName);
}

} // namespace olbem
