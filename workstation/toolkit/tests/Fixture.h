#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "platform/core/PathMap.h"

namespace olbem::test {

using Bytes = std::vector<std::uint8_t>;

// Concatenates byte pieces and strings into one fixture.
struct ByteBuilder {
    Bytes bytes;
    ByteBuilder& b(std::initializer_list<int> v) {
        for (int x : v)
            bytes.push_back(std::uint8_t(x));
        return *this;
    }
    ByteBuilder& s(const std::string& text) { // one length byte, then the characters
        bytes.push_back(std::uint8_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// A data root of its own for each test process, removed when the process ends.
inline const std::filesystem::path& TestRoot() {
    static std::filesystem::path root = [] {
        auto p =
            std::filesystem::temp_directory_path() / ("qeb-toolkit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        platform::PathMap::SetRoot(p);
        return p;
    }();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const bool cleanup = std::atexit([] {
                                    std::error_code ec;
                                    std::filesystem::remove_all(root, ec);
                                }) == 0;
    (void)cleanup;
    return root;
}

// A folder of its own under the system's temporary one, its name begun with `prefix`, removed
// with the object; an empty path when it could not be made.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// A text file written whole, its folders made first.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace olbem::test
