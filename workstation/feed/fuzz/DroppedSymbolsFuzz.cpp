// Random text dropped on the MetaStock export pages' lists, as the drop target hands it on:
// each list takes whole symbols only (no blank, no ','), never one twice, never more than its
// maximum, and what it holds then writes and reads back through the symbol list file (its
// ASCII symbols as they were).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "workstation/feed/links/EquisLists.h"

namespace {

olbem::EquisNames Names(const std::string& symbol) {
    return {symbol, symbol};
}

template <class List> void Check(const List& list, const std::vector<std::string>& added) {
    std::set<std::string> seen;
    for (const std::string& s : added)
        if (s.empty() || s.find_first_of(" ,") != std::string::npos || !seen.insert(s).second)
            std::abort(); // a part of a symbol, or one twice
    if (int(list.Symbols().size()) > list.Maximum())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    olbem::EquisRealTimeList realTime(Names);
    olbem::EquisDailyList daily(Names, nullptr);
    for (int round = 0; round < 2; ++round) { // the same drop again adds nothing
        const auto r = realTime.Drop(text);
        const auto d = daily.Drop(text);
        Check(realTime, r);
        Check(daily, d);
        if (round == 1 && (!r.empty() || !d.empty()))
            std::abort();
    }
    const auto bytes = olbem::MsAliasFile::Write(realTime, daily);
    olbem::EquisRealTimeList realTime2(Names);
    olbem::EquisDailyList daily2(Names, nullptr);
    if (!olbem::MsAliasFile::Read(bytes, realTime2, daily2)) {
        std::fprintf(stderr, "the list file written is refused\n");
        std::abort();
    }
    // Symbols are ASCII; other bytes pass the file's text conversion and may read back
    // otherwise.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (ascii &&
        (realTime2.Symbols() != realTime.Symbols() || daily2.Symbols() != daily.Symbols())) {
        std::fprintf(stderr, "read back: %zu of %zu intraday, %zu of %zu daily symbols\n",
                     realTime2.Symbols().size(), realTime.Symbols().size(), daily2.Symbols().size(),
                     daily.Symbols().size());
        std::abort(); // what the drop gave does not survive the list file
    }
    return 0;
}
