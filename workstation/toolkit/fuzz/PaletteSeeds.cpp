// Seeds for the palette fuzzer: theme files as the program writes them: palette-seeds DIR.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "workstation/toolkit/TPalette.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // Gives two files, themes-1 and themes-2. Each holds the count first and then that many
    // records, the order in which the fuzz target writes its own.
    for (int count : {1, 2}) {
        platform::Archive ar;
        ar.WriteLong(count);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<olbem::TPalette> p = olbem::MakeDefaultPalette();
            // Changes entry 3 in the first record and entry 4 in the second, so the two differ.
            p->SetEntryColor(i + 3, 0x12, 0x34, 0x56);
            p->Serialize(ar);
        }
        // Binary mode keeps newline bytes in the archive from being translated.
        std::ofstream out(dir / ("themes-" + std::to_string(count)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(ar.Buffer().data()),
                  std::streamsize(ar.Buffer().size()));
    }
    return 0;
}
