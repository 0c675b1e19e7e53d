// Random bytes as the theme (palette) file: its palette records are refused with an archive
// error or read whole, and what is read writes back to bytes that read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "workstation/toolkit/TPalette.h"

namespace {

std::vector<std::uint8_t> WriteAll(const std::vector<std::unique_ptr<olbem::TPalette>>& all) {
    platform::Archive ar;
    ar.WriteLong(std::int32_t(all.size()));
    for (const auto& p : all)
        p->Serialize(ar);
    return ar.Buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<olbem::TPalette>> read;
    try {
        platform::Archive ar(data, size);
        read = olbem::ReadPaletteRecords(ar);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    const std::vector<std::uint8_t> once = WriteAll(read);
    platform::Archive again(once);
    std::vector<std::unique_ptr<olbem::TPalette>> back;
    try {
        back = olbem::ReadPaletteRecords(again);
    } catch (const platform::ArchiveError&) {
        std::abort(); // the program's own file refused
    }
    if (WriteAll(back) != once)
        std::abort();
    return 0;
}
