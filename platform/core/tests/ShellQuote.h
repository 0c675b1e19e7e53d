// Tests that run a program through the shell (system, popen) name it by its path in the build
// folder, which may hold blanks and quotes like any folder a clone lands in.
#pragma once

#include <string>
#include <string_view>

namespace qebtest {

// The text as one shell word: in single quotes, each quote of its own closed and escaped.
inline std::string ShellQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace qebtest
