// Seeds for the MetaStock folder fuzzer, as the program's own export leaves folders:
// metastock-seeds DIR.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/fuzz/SeedFolder.h"
#include "platform/core/tests/TempFolder.h"
#include "workstation/feed/fuzz/FolderPack.h"
#include "workstation/feed/links/MetaStockWriter.h"

namespace fs = std::filesystem;
using namespace olbem;

namespace {

// Binary mode keeps the index files byte for byte, and a file that cannot be opened gives an empty
// string.
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Parts go in the order of Names(), not in folder order, so the same folder gives the same seed.
// Files that Names() does not list are left out.
void Save(const fs::path& folder, const fs::path& seed) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : folderpack::Names())
        if (fs::exists(folder / name))
            files.emplace_back(name, Read(folder / name));
    const std::string bytes = folderpack::Pack(files);
    std::ofstream(seed, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    const fs::path out = qebfuzz::SeedFolder(argc, argv);
    if (out.empty())
        return 2;
    // The exports are written here and not in `out`, which receives just the packed form of each
    // folder.
    const fs::path root = qebtest::MakeTempFolder("qebmsseed");
    if (root.empty())
        return 1;
    MetaStockWriter writer;
    std::vector<MetaStockBar> bars;
    // Three bars dated 20240102 to 20240104 with closes 12, 13 and 14, all inside the low of 9 and
    // the high of 14.
    for (int day = 2; day <= 4; ++day)
        bars.push_back({10.0 + day, 10, 14, 9, 100.0 * day, 20240100 + day, 0, 0, 0});

    writer.WriteBars("ABC", bars, root.string(), "daily", nullptr, 0, 0, 0);
    writer.WriteBars("XYZ", bars, root.string(), "daily", nullptr, 0, 0, 0);
    Save(root / "daily", out / "daily");

    std::vector<MetaStockBar> intraday = bars;
    // The three bars keep their dates and get the times 10:00, 10:05 and 10:10, in step with the
    // interval of 5 passed below.
    for (std::size_t i = 0; i < intraday.size(); ++i)
        intraday[i].hour = 10, intraday[i].minute = int(5 * i);
    writer.WriteBars("XYZ", intraday, root.string(), "intraday", nullptr, 0, 5, 0);
    Save(root / "intraday", out / "intraday");

    // Past the 255 securities of the first index: the extended one holds the rest.
    for (int i = 0; i < 260; ++i)
        writer.WriteBars("S" + std::to_string(i), {bars[0]}, root.string(), "many", nullptr, 0, 0,
                         0);
    Save(root / "many", out / "many");

    // A journal left by a stop after it was written and before it was applied.
    writer.WriteBars("ABC", bars, root.string(), "journal", nullptr, 0, 0, 0);
    int step = 0;
    // The first step returns true (step 1) and the second false (step 2), which stops the write
    // there.
    msfl::SetWriteStepHook([&] { return ++step <= 1; });
    writer.WriteBars("ABC", {{20, 20, 21, 19, 5, 20240110, 0, 0, 0}}, root.string(), "journal",
                     nullptr, 1, 0, 0);
    // The hook holds a reference to the local `step`, so it is taken out as soon as the
    // interrupted write returns.
    msfl::SetWriteStepHook(nullptr);
    Save(root / "journal", out / "journal");

    fs::remove_all(root);
    return 0;
}
