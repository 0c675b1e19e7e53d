// Random bytes as the column library (ZorvColumns.cld): refused, leaving the library as it
// was, or read whole; what is read writes back to bytes that read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "workstation/views/ColumnDef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::ColumnLibrary library;
    library["KEPT"] = std::make_unique<olbem::ColumnDef>(0, "K", "Kept");
    std::string error;
    if (!olbem::ReadColumnLibrary(std::vector<std::uint8_t>(data, data + size), library, &error)) {
        if (library.size() != 1 || !library.count("KEPT"))
            std::abort(); // a refused file changed the library
        return 0;
    }
    const std::vector<std::uint8_t> once = olbem::WriteColumnLibrary(library);
    olbem::ColumnLibrary again;
    if (!olbem::ReadColumnLibrary(once, again, &error) || olbem::WriteColumnLibrary(again) != once)
        std::abort();
    return 0;
}
