#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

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

inline Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace olbem::test
