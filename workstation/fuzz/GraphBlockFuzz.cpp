// Random bytes as a Graph block: refused, or read whole and written back the same.
#include <cstddef>
#include <cstdint>

#include "charting/GGraph.h"
#include "workstation/fuzz/FuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::fuzz::CheckRoundTrip<vantrel::GGraph>(data, size);
    return 0;
}
