// Every writer of files in the program, by source file: the stored files go through the one
// atomic writer (FileReplace), and the few that cannot are listed here with the reason. A
// plain stream opened for writing anywhere else, or a new writer, fails until it is listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Source files that open files for writing themselves, and why they may.
const std::map<std::string, const char*> kOwnWriters = {
    {"platform/core/FileReplace.cpp", "the atomic writer itself"},
    {"platform/core/KeyStore.cpp", "its lock file, never written"},
    {"installer/core/Session.cpp", "the workstation's run lock, never written"},
    {"installer/core/Package.cpp", "package files, each new in a new staging folder"},
    {"installer/core/Layout.cpp", "the installed manifest, new in the staging folder"},
    {"workstation/feed/links/Msfl.cpp",
     "data files of a folder other programs share, updated in place by record"},
    {"workstation/community/ReceivedObjects.cpp", "received files, owner-only, links refused"},
    {"platform/core/AudioFileOutput.cpp", "a recording, written as the sound comes"},
};
// Of those, the ones that may use a plain stream.
const std::set<std::string> kStreams = {"platform/core/AudioFileOutput.cpp"};

bool Holds(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos)
            return true;
    return false;
}

// fopen with a mode that writes: the last string of the call is its mode.
bool OpensForWriting(const std::string& text) {
    for (std::size_t at = text.find("fopen("); at != std::string::npos;
         at = text.find("fopen(", at + 1)) {
        const std::string call = text.substr(at, text.find(';', at) - at);
        const std::size_t close = call.rfind('"');
        const std::size_t open = close == std::string::npos || close == 0
                                     ? std::string::npos
                                     : call.rfind('"', close - 1);
        if (open != std::string::npos &&
            call.substr(open, close - open).find_first_of("wa+") != std::string::npos)
            return true;
    }
    return false;
}

bool IsPlainStream(const std::string& text) {
    return OpensForWriting(text) ||
           Holds(text, {"std::ofstream", "std::fstream", "freopen(", "QIODevice::WriteOnly",
                        "QIODevice::ReadWrite", "QIODevice::Append", "QFile::WriteOnly",
                        "QFile::ReadWrite", "QFile::Append", "QSaveFile"});
}

bool IsProgramSource(const fs::path& relative) {
    const std::string text = relative.generic_string();
    for (const char* part : {"/tests/", "/fuzz/", "/gen/"})
        if (text.find(part) != std::string::npos)
            return false;
    const std::string ext = relative.extension().string();
    return ext == ".cpp" || ext == ".h";
}

TEST(WriterAuditTest, EveryWriterOfTheProgramIsTheAtomicOneOrListed) {
    const fs::path top = QEB_SOURCE_DIR;
    std::set<std::string> writers;
    int scanned = 0;
    for (const char* folder : {"platform", "workstation", "dbdriver", "installer", "recordsets",
                               "series", "charting", "langres"}) {
        for (const auto& e : fs::recursive_directory_iterator(top / folder)) {
            const fs::path relative = fs::relative(e.path(), top);
            if (!e.is_regular_file() || !IsProgramSource(relative))
                continue;
            ++scanned;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            const std::string name = relative.generic_string();
            const bool stream = IsPlainStream(text);
            if (stream || Holds(text, {"O_WRONLY", "O_RDWR", "O_CREAT"}))
                writers.insert(name);
            EXPECT_TRUE(!stream || kStreams.count(name))
                << name << " writes through a plain stream: use platform::ReplaceFile";
            EXPECT_TRUE(!writers.count(name) || kOwnWriters.count(name))
                << name << " opens files for writing itself: use platform::ReplaceFile";
        }
    }
    EXPECT_GT(scanned, 100) << "the sources were not found under " << top;
    // A writer that went away leaves the list too, so the list stays the inventory.
    for (const auto& [name, why] : kOwnWriters)
        EXPECT_TRUE(writers.count(name)) << name << " (" << why << ") no longer writes";
}

} // namespace
