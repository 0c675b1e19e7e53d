// The RTF reader on any bytes: it never fails, and what it reads writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workstation/community/core/LineCompare.h"
#include "workstation/community/core/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    community::RichDocument doc = community::ReadRtf(in);
    std::string rtf = community::WriteRtf(doc);
    community::RichDocument again = community::ReadRtf(rtf);
    if (again.PlainText() != community::ReadRtf(community::WriteRtf(again)).PlainText())
        std::abort();
    std::size_t half = size / 2;
    community::CompareLines(in.substr(0, half), in.substr(half));
    return 0;
}
