#pragma once

#include <filesystem>
#include <string>

// A new user's data root as start-up expects it: the local database with the reference
// tables filled from the loopback server's data set, its data-link file, and (by the
// palette tool) the palette file.
namespace seed {

// Writes "QebLocal.mdb" (a SQLite file) and "qeblocal.udl" into `root`, replacing both.
// False with a message on failure.
bool WriteSeedDatabase(const std::filesystem::path& root, std::string* error);

// Writes "DEFAULT.STO" into `root`, replacing it: the workspace a user without a profile of
// their own starts with, one new Data Display window. False with a message on failure.
bool WriteDefaultProfile(const std::filesystem::path& root, std::string* error);

} // namespace seed
