#pragma once
// A MetaStock folder as one fuzz input: parts of a name number (one byte, taken modulo the
// names below), a length (u32, little-endian, cut at the input's end) and the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace folderpack {

inline const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"MASTER",   "EMASTER",  "XMASTER", "F1.DAT",
                                                   "F2.DAT",   "F3.DAT",   "F4.DAT",  "F5.DAT",
                                                   "F256.MWD", "F260.MWD", "MSFL.JNL"};
    return names;
}

inline std::string Pack(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) {
        std::size_t n = 0;
        while (n < Names().size() && Names()[n] != name)
            ++n;
        if (n == Names().size())
            continue;
        out.push_back(char(n));
        for (int i = 0; i < 4; ++i)
            out.push_back(char((bytes.size() >> (8 * i)) & 0xFF));
        out += bytes;
    }
    return out;
}

// The files in order; a name given again replaces its bytes.
inline std::vector<std::pair<std::string, std::string>> Unpack(const std::uint8_t* data,
                                                               std::size_t size) {
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t at = 0;
    while (at < size) {
        const std::string& name = Names()[data[at] % Names().size()];
        std::size_t length = 0;
        for (int i = 0; i < 4 && at + 1 + std::size_t(i) < size; ++i)
            length |= std::size_t(data[at + 1 + std::size_t(i)]) << (8 * i);
        at = std::min(size, at + 5);
        length = std::min(length, size - at);
        std::string bytes(reinterpret_cast<const char*>(data) + at, length);
        at += length;
        bool replaced = false;
        for (auto& f : files)
            if (f.first == name)
                f.second = bytes, replaced = true;
        if (!replaced)
            files.emplace_back(name, std::move(bytes));
    }
    return files;
}

} // namespace folderpack
