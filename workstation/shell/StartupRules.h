#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/ProgramOptions.h"

// The small rules of start-up and shutdown, free of the application object so that each
// reads as a table of cases.
namespace olbem {

struct CommandLine {
    bool quarnix = false;
    std::string server;  // "/s:"
    std::string version; // "/v:"
    std::string fixedIp; // "/fip:"
};

// Arguments after the program name joined by blanks (our own options already taken out).
using platform::JoinArguments;
// "/Quarnix" is tested exactly first; then the line is lower-cased and each switch's value
// runs to the first blank, tab, CR or LF after it, or to the end when the value starts with
// one of them.
CommandLine ParseCommandLine(const std::string& line);

// The TimeZone setting when, left-trimmed, it starts with a digit; else the offset of the
// clock in force (seconds east of GMT) in whole hours, truncated toward zero.
int TimeZoneOffsetFrom(const std::string& setting, long gmtOffsetSeconds);
// The same with the local clock's offset now (daylight time included).
int TimeZoneOffsetNow(const std::string& setting);

// Col1, Col2, Bg1, Bg2, Fg.
std::array<std::uint32_t, 5> DefaultListColors();
// Colour c: intensity 255 with bit 3, else 128; bits 0, 1, 2 give red, green, blue.
std::array<std::uint32_t, 16> DefaultCustomColors();

// ((MS * 10) + LS high) * 10 + LS low of "M.m.B.R", MS being M << 16 | m; 0.6.5.0 gives 650.
int VersionNumberOf(const std::string& version);

// The installer started at exit: "ondra" in the program folder with "/a:", "/u:<version>",
// "/i:<new>"; without it the program folder's package tool with "/fav" and the package.
std::vector<std::string> InstallerArguments(const std::filesystem::path& programFolder,
                                            int versionNumber, int newVersion,
                                            const std::string& packagePath);
// Starts the program detached in a session of its own, without a shell and without waiting;
// false when it could not be started.
bool StartDetached(const std::vector<std::string>& args);

// "DSN=zorvan", "UID=admin", "DBQ=<path>" (".mdb" appended unless it ends so, any case),
// each ended by a zero byte, and a final zero byte.
std::string OdbcAttributes(const std::string& databasePath);
// Writes the user data source "zorvan" of the SQLite driver with those attributes and
// Database=<resolvedPath>; false when the installer library refused.
bool RegisterLocalDataSource(const std::string& databasePath,
                             const std::filesystem::path& resolvedPath);

} // namespace olbem
