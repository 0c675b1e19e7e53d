#pragma once
// What the window readers' fuzzers share: the one application their windows need (offscreen
// unless the environment says otherwise) and the read-write-read check.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"

namespace olbem::fuzz {

inline void StartApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: at exit Qt's own statics go first, and an application ended after
    // them crashes.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// A data root of the process's own, so nothing of the user's is read or written; removed at
// exit.
inline const std::filesystem::path& StartDataRoot() {
    static const struct Root {
        std::filesystem::path dir;
        ~Root() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } root{[] {
        std::string dir = (std::filesystem::temp_directory_path() / "qeb-fuzz-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            std::abort();
        return std::filesystem::path(dir);
    }()};
    platform::PathMap::SetRoot(root.dir);
    return root.dir;
}

// Thing must read and write itself through Serialize. Bytes it refuses end the run; bytes it
// reads must write back to bytes that it reads again and writes the same, or the fuzzer stops
// with the reason.
template <class Thing> void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto roundTrip = [&why](const std::vector<std::uint8_t>& bytes,
                                  std::vector<std::uint8_t>& out) {
        Thing thing;
        platform::Archive in(bytes);
        try {
            thing.Serialize(in);
        } catch (const platform::ArchiveError& e) {
            why = e.what();
            return false;
        }
        platform::Archive store;
        thing.Serialize(store);
        out = store.Buffer();
        return true;
    };
    std::vector<std::uint8_t> once, twice;
    if (!roundTrip(std::vector<std::uint8_t>(data, data + size), once))
        return;
    if (!roundTrip(once, twice)) {
        std::fprintf(stderr, "what was written is refused: %s\n", why.c_str());
        std::abort();
    }
    if (twice != once) {
        const auto at = std::mismatch(once.begin(), once.end(), twice.begin(), twice.end());
        std::fprintf(stderr, "written again it differs at byte %td\n", at.first - once.begin());
        std::abort();
    }
}

} // namespace olbem::fuzz
