#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whether a received file is one the desktop would run, or hand to something that runs code,
// when asked to open it: a program, a script, a launcher, a Java or Windows package, a page
// with scripts, or an archive holding any of these. By its name and by its content each: either
// one that runs is enough. What cannot be looked into (cut, encrypted, past the limits below)
// counts as running, so that it is kept, never opened.
namespace olbem {

bool IsRunnableFile(const std::filesystem::path& file);
// The same for bytes under a name (an archive's entry, a file not yet written).
bool IsRunnableContent(const std::string& name, std::string_view bytes);

} // namespace olbem
