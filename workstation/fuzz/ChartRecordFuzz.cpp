// Random bytes as a chart document's record: refused, or read whole and written back the
// same.
#include <cstddef>
#include <cstdint>

#include "charting/GraphView.h"
#include "workstation/fuzz/FuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    olbem::fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::fuzz::CheckRoundTrip<vantrel::GraphView>(data, size);
    return 0;
}
