// Seeds for the selection names' fuzzer: a condition the condition builder makes, then the
// names the picker lists for the symbol lists a new data root holds.
// selection-names-seeds DIR
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/ConditionBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path lists = dir / "lists";
    std::filesystem::create_directories(lists);
    for (const std::string& file : seed::SeedRootFiles())
        if (platform::EndsWithAsciiNoCase(file, ".lst"))
            std::ofstream(lists / file) << "x";
    const std::vector<std::string> names = olbem::ListFile(lists);
    std::filesystem::remove_all(lists);

    olbem::ConditionBuilder builder;
    builder.AddSingle("Last", olbem::kValueNumber, 5, "1", "");
    builder.AddSector(5);
    builder.Push(0, -1);
    builder.Push(1, 0);
    const std::string built = builder.BuildCondition();
    std::string joined;
    for (const std::string& n : names)
        joined += "\n" + n;
    int k = 0;
    for (const std::string& condition :
         {built, names.empty() ? built : olbem::ApplySelectionName(built, names.front(), names)})
        std::ofstream(dir / ("names" + std::to_string(++k)), std::ios::binary)
            << condition << joined;
    return 0;
}
