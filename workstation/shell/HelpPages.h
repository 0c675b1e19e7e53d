#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Language.h"

namespace olbem {

// The help pages: a folder of HTML pages with an "ar" folder of the same pages in Arabic, a
// contents page and a map file of "id=topic" lines.
namespace help {

inline constexpr const char* kFolderName = "zorvani600";
inline constexpr const char* kContentsPage = "Contents.htm";
inline constexpr const char* kMapFile = "help.map";

// The help folder under the data root.
std::filesystem::path DefaultFolder();
// The page of a topic ("Name.htm" or "Name.htm#part"), the Arabic one when there is one;
// false for a topic that is not a plain page name of the folder or whose page is missing.
bool PageOf(const std::filesystem::path& folder, const std::string& topic,
            platform::Language language, std::filesystem::path& page, std::string& fragment);
// The folder's map; lines that are not "number=topic" are skipped.
std::map<std::uint32_t, std::string> ReadMap(const std::filesystem::path& folder);

} // namespace help

} // namespace olbem
