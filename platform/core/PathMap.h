#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The install folder "c:\Qeb" is a data root: --root DIR, else $QEB_ROOT, else
// ~/.local/share/qeb. Every path the system names goes through Resolve: backslashes to
// slashes, the drive and root prefix mapped, each component matched first exactly, then
// without regard to case (ASCII and the code page's case pairs; the first in byte order when
// several match), a new last component created as spelled. Logical names ("c:\qeb\x.sav")
// stay in memory, settings and archives; they turn into Linux paths only at open, create
// and stat.
namespace platform {

class PathMap {
public:
    // Where a name came from: our own code and settings, or outside (server, file contents,
    // drops). A name from outside may not leave the root.
    enum class Origin { Own, Outside };

    // Reads --root DIR (removing it from argv), else $QEB_ROOT, else the default; creates
    // the folder when missing.
    static void InitFromArgs(int& argc, char** argv);
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // Maps a logical name to a path. Relative names resolve in the root; "c:\Qeb" matches
    // only at a component boundary. Another drive path of our own maps beside the root
    // (<root>/../Name); from outside it is refused, as is any name that would leave the
    // root, by its spelling or through a link: a name from outside counts as leaving when the
    // path it resolves to (the links of its existing part followed) lies outside the
    // resolved root, or when an existing part does not resolve. Nothing when refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view logical,
                                                        Origin origin = Origin::Own);
    // A host path ("/...") exactly as it stands, with no case matching; any other name
    // through Resolve, as one of our own.
    static std::optional<std::filesystem::path> ResolveOrHost(std::string_view name);
    // True when the logical name lies under the root ("c:\qeb\..." or relative, no escape,
    // no link out): the rule for a name from outside.
    static bool IsUnderRoot(std::string_view logical);
    // True when a name from outside names one file in whatever folder it is put in: no
    // separator of either kind, no drive, neither "." nor "..".
    static bool IsOneFileName(std::string_view name);
};

// The file-name part of a name: the text after its last slash or backslash. Logical names
// ("c:\qeb\x.sav") and host paths ("/home/u/x.sav") both reach the same callers.
std::string_view FileNamePart(std::string_view path);

} // namespace platform
