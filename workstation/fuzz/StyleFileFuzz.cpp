// Random bytes as the style file: refused, entering nothing, or read whole and written back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "workstation/fuzz/FuzzApp.h"
#include "workstation/toolkit/THeme.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::THemes styles;
    platform::Archive in(std::vector<std::uint8_t>(data, data + size));
    try {
        styles.Serialize(in);
    } catch (const platform::ArchiveError&) {
        if (styles.Count() != 0)
            std::abort(); // a refused file entered a style
        return 0;
    }
    olbem::fuzz::CheckRoundTrip<olbem::THemes>(data, size);
    return 0;
}
