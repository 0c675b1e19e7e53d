// Random bytes as the export link's symbol lists ("_Ms.als"): refused, leaving both lists
// empty as a damaged file does, or read; what is read writes back to bytes that read again and
// write the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "workstation/feed/links/EquisLists.h"

namespace {

olbem::EquisNames Names(const std::string& symbol) {
    return {symbol, symbol};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::EquisRealTimeList realTime(Names);
    olbem::EquisDailyList daily(Names, nullptr);
    realTime.Symbols()["KEPT"] = olbem::kMin1;
    daily.Symbols()["KEPT"] = 0;
    if (!olbem::MsAliasFile::Read(std::vector<std::uint8_t>(data, data + size), realTime, daily)) {
        if (!realTime.Symbols().empty() || !daily.Symbols().empty())
            std::abort(); // a refused file left symbols behind
        return 0;
    }
    const std::vector<std::uint8_t> once = olbem::MsAliasFile::Write(realTime, daily);
    olbem::EquisRealTimeList realTime2(Names);
    olbem::EquisDailyList daily2(Names, nullptr);
    if (!olbem::MsAliasFile::Read(once, realTime2, daily2) ||
        olbem::MsAliasFile::Write(realTime2, daily2) != once)
        std::abort();
    return 0;
}
