// Seeds for the symbol list fuzzer, as the program's writer makes them: alias-seeds DIR.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/fuzz/SeedFolder.h"
#include "workstation/feed/links/EquisLists.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir = qebfuzz::SeedFolder(argc, argv);
    if (dir.empty())
        return 2;
    const auto names = [](const std::string& s) { return olbem::EquisNames{s, s}; };
    for (int n : {0, 3}) {
        olbem::EquisRealTimeList realTime(names);
        olbem::EquisDailyList daily(names, nullptr);
        for (int i = 0; i < n; ++i) {
            realTime.Symbols()["R" + std::to_string(i)] =
                olbem::kMin5 | (i ? 0 : olbem::kUnassigned);
            daily.Symbols()["D" + std::to_string(i)] = 0;
        }
        realTime.SetSortColumn(1);
        daily.SetSortColumn(n);
        const auto bytes = olbem::MsAliasFile::Write(realTime, daily);
        std::ofstream out(dir / ("lists-" + std::to_string(n) + ".als"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
