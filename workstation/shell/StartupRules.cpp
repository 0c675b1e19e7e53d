/*
 * Holds the rules applied when the program starts and ends: reading switches, the time zone and
 * colour defaults, the version number, starting the installer and registering the local ODBC
 * source. Most functions turn their arguments into a value and touch nothing else.
 * InstallerArguments yields the list that StartDetached can run, and RegisterLocalDataSource takes
 * apart the list that OdbcAttributes builds, so the format of that list is shared between the two.
 */
#include "workstation/shell/StartupRules.h"

#include <odbcinst.h>
#include <spawn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Text.h"

extern char** environ;

namespace olbem {

namespace {

// Takes the first place where the name occurs. In "/s:host /v:3" the name "/s:" ends at 3 and the
// next blank is at 7, which gives "host". In "/s: host" the blank follows at once, so the whole
// rest " host" is returned, blank included.
std::string SwitchValue(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + name.size();
    const std::size_t end = line.find_first_of(" \t\r\n", start);
    if (end == std::string::npos || end == start)
        return line.substr(start);
    return line.substr(start, end - start);
}

} // namespace

CommandLine ParseCommandLine(const std::string& line) {
    CommandLine c;
    if (line.empty())
        return c;
    c.quarnix = line.find("/Quarnix") != std::string::npos;
    // The values come out lower-cased as well, and the switch names passed below have to be in
    // lower case to be found.
    const std::string lower = platform::ToLower(line);
    c.server = SwitchValue(lower, "/s:");
    c.version = SwitchValue(lower, "/v:");
    c.fixedIp = SwitchValue(lower, "/fip:");
    return c;
}

int TimeZoneOffsetFrom(const std::string& setting, long gmtOffsetSeconds) {
    // atoi stops at the first character that is no digit, so "3:30" gives 3. "-5" does not start
    // with a digit and falls through to the clock, where -12600 seconds give -3.
    const std::string_view trimmed = platform::TrimBlanks(setting);
    if (!trimmed.empty() && platform::IsDigit(trimmed.front()))
        return std::atoi(std::string(trimmed).c_str());
    return int(gmtOffsetSeconds / 3600);
}

int TimeZoneOffsetNow(const std::string& setting) {
    // localtime_r need not read the TZ setting by itself, so it is read here first.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    long offset = 0;
    if (::localtime_r(&now, &local) != nullptr)
        offset = local.tm_gmtoff;
    return TimeZoneOffsetFrom(setting, offset);
}

std::array<std::uint32_t, 5> DefaultListColors() {
    return {0xC0C0C0, 0x80FFFF, 0x808080, 0xC0C0C0, 0x000000};
}

std::array<std::uint32_t, 16> DefaultCustomColors() {
    std::array<std::uint32_t, 16> colors{};
    for (std::uint32_t c = 0; c < 16; ++c) {
        // Red sits in the lowest byte. Colour 9 has bits 3 and 0, which gives 0x0000FF; colour 7
        // has the three colour bits without bit 3, which gives 0x808080; 0 and 8 are both black.
        const std::uint32_t v = (c & 8) ? 255 : 128;
        const std::uint32_t r = (c & 1) ? v : 0;
        const std::uint32_t g = (c & 2) ? v : 0;
        const std::uint32_t b = (c & 4) ? v : 0;
        colors[c] = r | (g << 8) | (b << 16);
    }
    return colors;
}

int VersionNumberOf(const std::string& version) {
    unsigned part[4] = {0, 0, 0, 0};
    // Parts the text lacks stay 0: "1.2" gives MS 65538 and the result 6553800.
    std::sscanf(version.c_str(), "%u.%u.%u.%u", &part[0], &part[1], &part[2], &part[3]);
    const unsigned long long ms =
        (static_cast<unsigned long long>(part[0] & 0xFFFF) << 16) | (part[1] & 0xFFFF);
    return int((ms * 10 + (part[2] & 0xFFFF)) * 10 + (part[3] & 0xFFFF));
}

std::vector<std::string> InstallerArguments(const std::filesystem::path& programFolder,
                                            int versionNumber, int newVersion,
                                            const std::string& packagePath) {
    std::error_code ec;
    const std::filesystem::path installer = programFolder / "ondra";
    // With ec the test does not throw; a file that cannot be examined counts as absent and the
    // package tool is chosen.
    if (std::filesystem::is_regular_file(installer, ec))
        return {installer.string(), "/a:", "/u:" + std::to_string(versionNumber),
                "/i:" + std::to_string(newVersion)};
    // By its full path: a search of PATH could start another program of that name.
    return {(programFolder / "ondra-pkg").string(), "/fav", packagePath};
}

bool StartDetached(const std::vector<std::string>& args) {
    if (args.empty())
        return false;
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // A name with a slash is used as it stands; a bare name is searched for in PATH. The error
    // comes back as the result, not through errno.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

std::string OdbcAttributes(const std::string& databasePath) {
    std::string path = databasePath;
    if (!platform::EndsWithAsciiNoCase(path, ".mdb"))
        path += ".mdb";
    std::string list;
    for (const std::string& a :
         {std::string("DSN=zorvan"), std::string("UID=admin"), "DBQ=" + path}) {
        list += a;
        // Appended as a character, so the string holds zero bytes inside: its length has to come
        // from size(), as c_str() would end after the DSN part.
        list += '\0';
    }
    list += '\0';
    return list;
}

namespace {

// The user data source's entry, "" when it has none.
std::string UserSourceEntry(const char* entry) {
    // A null entry asks for the names of the entries instead of a value. They come back in this
    // one buffer with zero bytes between them, so the length is taken from the returned count.
    char value[4096] = {};
    const int n =
        SQLGetPrivateProfileString("zorvan", entry, "", value, int(sizeof value) - 1, "odbc.ini");
    return std::string(value, static_cast<std::size_t>(n > 0 ? n : 0));
}

// The source holds exactly these entries already: every start writes the same ones, and each
// write rewrites the whole file.
bool UserSourceHolds(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string keys = UserSourceEntry(nullptr); // each name ends with a zero byte
    std::vector<std::string> names;
    for (std::size_t at = 0; at < keys.size() && keys[at] != '\0';) {
        names.emplace_back(keys.c_str() + at);
        at += names.back().size() + 1;
    }
    // Equal counts, together with each wanted name being found, rule out a stray extra entry in
    // the source.
    if (names.size() != entries.size())
        return false;
    for (const auto& [key, value] : entries)
        if (std::find(names.begin(), names.end(), key) == names.end() ||
            UserSourceEntry(key.c_str()) != value)
            return false;
    return true;
}

} // namespace

bool RegisterLocalDataSource(const std::string& databasePath,
                             const std::filesystem::path& resolvedPath) {
    // Attribute by attribute, as a user data source: the SQLite driver has no setup dialog.
    SQLSetConfigMode(ODBC_USER_DSN);
    // The driver has to stay the first entry, because the writing loop below starts at the second.
    std::vector<std::pair<std::string, std::string>> entries = {{"Driver", "SQLite3"}};
    const std::string attributes = OdbcAttributes(databasePath);
    for (std::size_t at = 0; at < attributes.size() && attributes[at] != '\0';) {
        const std::string attr = attributes.c_str() + at;
        at += attr.size() + 1;
        const std::size_t eq = attr.find('=');
        // The DSN part names the section itself and is no entry in it. UID and DBQ remain, so the
        // source ends up with four entries.
        if (attr.substr(0, eq) != "DSN")
            entries.emplace_back(attr.substr(0, eq), attr.substr(eq + 1));
    }
    entries.emplace_back("Database", resolvedPath.string());
    if (UserSourceHolds(entries)) {
        // The mode holds for the whole process, so each way out puts it back to both kinds of
        // source.
        SQLSetConfigMode(ODBC_BOTH_DSN);
        return true;
    }
    if (!SQLWriteDSNToIni("zorvan", "SQLite3")) {
        SQLSetConfigMode(ODBC_BOTH_DSN);
        return false;
    }
    // The write stands to the left of && in the loop, so a refused entry makes the result false
    // but the entries after it are still written.
    bool ok = true;
    // The driver went with the source itself.
    for (std::size_t i = 1; i < entries.size(); ++i)
        ok = SQLWritePrivateProfileString("zorvan", entries[i].first.c_str(),
                                          entries[i].second.c_str(), "odbc.ini") &&
             ok;
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return ok;
}

} // namespace olbem
