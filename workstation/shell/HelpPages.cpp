/*
 * Finds the help pages on disk: PageOf turns a topic into a file and an anchor, and ReadMap loads
 * the table from context ids to topics. Both work on the folder passed in and keep no state, so
 * changed files count at the next call.
 */
#include "workstation/shell/HelpPages.h"

#include <fstream>

#include "platform/core/PathMap.h"

namespace olbem {

namespace fs = std::filesystem;

namespace help {

fs::path DefaultFolder() {
    return platform::PathMap::Root() / kFolderName;
}

bool PageOf(const fs::path& folder, const std::string& topic, platform::Language language,
            fs::path& page, std::string& fragment) {
    const std::size_t hash = topic.find('#');
    const std::string name = topic.substr(0, hash);
    // "Name.htm#part" gives the fragment "part". It is set even when the call then fails, whereas
    // `page` changes only on success.
    fragment = hash == std::string::npos ? std::string() : topic.substr(hash + 1);
    // A page name only: topics come from the pages' links and the map file too.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    // With an error code a missing folder yields false instead of an exception.
    std::error_code ec;
    if (platform::IsArabic(language) && fs::is_regular_file(folder / "ar" / name, ec)) {
        page = folder / "ar" / name;
        return true;
    }
    if (!fs::is_regular_file(folder / name, ec))
        return false;
    page = folder / name;
    return true;
}

std::map<std::uint32_t, std::string> ReadMap(const fs::path& folder) {
    std::map<std::uint32_t, std::string> map;
    // A file that cannot be opened gives an empty map.
    std::ifstream in(folder / kMapFile);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == 0 || eq == std::string::npos || eq + 1 == line.size())
            continue;
        std::uint32_t id = 0;
        // Nine digits at most keep the id within 32 bits.
        bool digits = eq <= 9;
        for (std::size_t i = 0; i < eq && digits; ++i) {
            digits = line[i] >= '0' && line[i] <= '9';
            id = id * 10 + std::uint32_t(line[i] - '0');
        }
        // emplace keeps the first line of a repeated id.
        if (digits)
            map.emplace(id, line.substr(eq + 1));
    }
    return map;
}

} // namespace help

} // namespace olbem
