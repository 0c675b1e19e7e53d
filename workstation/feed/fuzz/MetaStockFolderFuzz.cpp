// Random bytes as a MetaStock folder another program left (index files, data files, a
// journal): opening, reading and the export's writes neither crash nor read or write out of
// bounds, and a write the export does not report as failed reads back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "workstation/feed/fuzz/FolderPack.h"
#include "workstation/feed/links/MetaStockWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace olbem;
using namespace olbem::msfl;

// The process's folder, made for each input and removed after it (libFuzzer's exit runs no
// clean-up). One name throughout: the library keeps the index of each folder it has seen.
struct Root {
    fs::path path;
    Root() {
        // In memory where there is room: every write is synced.
        const fs::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = base / ("qebmsfuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string string() const { return path.string(); }
};

// Each input's files get times of their own, so that the library's cache of an unchanged
// folder never takes one input's index for the next's.
void Lay(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files) {
    static long long tick = 0;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) {
        std::ofstream(dir / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        ++tick;
        const timespec times[2] = {{tick / 1000000000, tick % 1000000000},
                                   {tick / 1000000000, tick % 1000000000}};
        ::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
    }
}

void ReadAll(const fs::path& dir) {
    std::int8_t number = 0;
    if (MSFL1_OpenDirectory(dir.c_str(), &number, MSFL_DIR_READ_ONLY) != MSFL_NO_ERR)
        return;
    for (const char* symbol : {"ABC", "XYZ", "S1", "S258", "NEW"}) {
        for (int interval : {0, 5}) {
            const MSFL_SECURITY_KEY key = MetaStockWriter::MakeKey(symbol, number, interval);
            std::int32_t handle = 0;
            if (MSFL1_GetSecurityHandle(&key, &handle) != MSFL_NO_ERR)
                continue;
            MSFL_SECURITY_INFO info{};
            info.iRecordSize = sizeof info;
            MSFL1_GetSecurityInfo(handle, &info);
            std::vector<MSFL_PRICE_RECORD> bars;
            ReadBars(handle, bars);
            const MSFL_DATE_TIME when{20240102, 0};
            MSFL1_FindDataDate(handle, &when, nullptr, 2);
        }
    }
    MSFL1_CloseDirectory(number);
}

// The folder holds the security's bar of that date with that close.
bool Holds(const fs::path& dir, const char* symbol, int date, float close) {
    std::int8_t number = 0;
    if (MSFL1_OpenDirectory(dir.c_str(), &number, MSFL_DIR_READ_ONLY) != MSFL_NO_ERR)
        return false;
    const MSFL_SECURITY_KEY key = MetaStockWriter::MakeKey(symbol, number, 0);
    std::int32_t handle = 0;
    std::vector<MSFL_PRICE_RECORD> bars;
    if (MSFL1_GetSecurityHandle(&key, &handle) == MSFL_NO_ERR)
        ReadBars(handle, bars);
    MSFL1_CloseDirectory(number);
    for (const MSFL_PRICE_RECORD& b : bars)
        if (b.lDate == date && b.fClose == close)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Root root;
    const fs::path dir = root.path / "D";
    Lay(dir, folderpack::Unpack(data, size));
    ReadAll(dir);

    MetaStockWriter writer;
    bool failed = false;
    writer.SetFailureReport([&](const std::string&) { failed = true; });
    int first = 0;
    writer.ReadSecurityDates("ABC", root.string(), "D", 0, first);
    const std::vector<MetaStockBar> bar = {{11, 10, 12, 9, 700, 20240105, 0, 0, 0}};
    writer.WriteBars("ABC", bar, root.string(), "D", nullptr, 1, 0, 0);
    writer.WriteBars("XYZ", bar, root.string(), "D", nullptr, 1, 5, 0);
    // A failure is told once a folder: a writer of its own tells this one.
    MetaStockWriter adding;
    failed = false;
    adding.SetFailureReport([&](const std::string&) { failed = true; });
    adding.WriteBars("NEW", bar, root.string(), "D", nullptr, 1, 0, 0);
    if (!failed && !Holds(dir, "NEW", 20240105, 11))
        std::abort(); // a write told as done that is not there
    ReadAll(dir);
    return 0;
}
