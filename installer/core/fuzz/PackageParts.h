#pragma once
// An update package as one fuzz input, in parts between "\n--\n" lines: the manifest text
// (signed by the harness with a key of its own, so that what lies behind the signature is
// reached), then one part an entry: a kind byte (taken modulo the kinds), the path up to a
// newline, the link target up to a newline, and the rest its bytes.
#include <string>
#include <string_view>
#include <vector>

#include "installer/core/Package.h"

namespace packageparts {

inline constexpr std::string_view kBreak = "\n--\n";

inline std::string Join(const std::string& manifest, const std::vector<ondra::RawEntry>& entries) {
    std::string out = manifest;
    for (const ondra::RawEntry& e : entries) {
        out += kBreak;
        out.push_back(char(e.type));
        out += e.path + "\n" + e.target + "\n" + e.data;
    }
    return out;
}

inline std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(kBreak, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + kBreak.size();
    }
}

inline ondra::RawEntry Entry(const std::string& part) {
    ondra::RawEntry e;
    if (part.empty())
        return e;
    e.type = ondra::RawEntry::Type(std::uint8_t(part[0]) % 5);
    const std::size_t path = part.find('\n', 1);
    e.path = part.substr(1, path == std::string::npos ? std::string::npos : path - 1);
    if (path == std::string::npos)
        return e;
    const std::size_t target = part.find('\n', path + 1);
    e.target =
        part.substr(path + 1, target == std::string::npos ? std::string::npos : target - path - 1);
    if (target != std::string::npos)
        e.data = part.substr(target + 1);
    e.mode = e.type == ondra::RawEntry::Type::Directory ? 0755 : 0644;
    return e;
}

} // namespace packageparts
