// Seeds for the dropped symbols fuzzer: the symbol lists the program's views drag, as the
// export pages' drop target hands them on ('@' after each symbol turned to ','):
// dropped-seeds DIR.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/fuzz/SeedFolder.h"
#include "workstation/trading/core/OrderRules.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = qebfuzz::SeedFolder(argc, argv);
    if (out.empty())
        return 2;
    const std::vector<std::vector<std::string>> lists = {
        {"EGS60121C018"}, {"EGS60121C018", "EGS30201C011", "NBK"}, {}};
    int n = 0;
    for (const auto& symbols : lists) {
        std::string text = olbem::SymbolListText(symbols);
        std::replace(text.begin(), text.end(), '@', ',');
        std::ofstream(out / ("list-" + std::to_string(n++)), std::ios::binary) << text;
    }
    return 0;
}
