// Tests of how deep a reader or parser goes build their input by nesting one piece in another.
#pragma once

#include <string>
#include <string_view>

namespace qebtest {

// `open` depth times, then `inside`, then `close` depth times.
inline std::string Nested(std::string_view open, std::string_view inside, std::string_view close,
                          int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += open;
    out += inside;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

} // namespace qebtest
