// Random bytes as a view file (.vue): each input is refused with a reason or read whole.
// What is read writes back to bytes that read again to the same definition, so a field the
// reader and the writer see differently is found as well as a crash or sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "workstation/views/ViewFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::ViewFileContext context;
    context.localDbPath = "C:\\Qeb\\local.mdb";
    context.language =
        size > 0 && (data[0] & 1) ? platform::Language::Arabic : platform::Language::English;
    olbem::ViewDefinition view;
    std::string error;
    if (!olbem::LoadViewFile(std::vector<std::uint8_t>(data, data + size), context, view, &error)) {
        if (error.empty())
            std::abort(); // refused without a reason
        return 0;
    }
    const std::vector<std::uint8_t> once = olbem::SaveViewFile(view);
    olbem::ViewDefinition again;
    if (!olbem::LoadViewFile(once, context, again, &error))
        std::abort(); // the program's own file refused
    if (olbem::SaveViewFile(again) != once)
        std::abort(); // read and written differently
    return 0;
}
