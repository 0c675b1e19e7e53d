#pragma once

#include <string>

#include "platform/core/OleDate.h"

namespace plintar_test {

// A date, and a date to the second as tests compare it.
inline platform::OleDate D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return platform::OleDate(y, mo, d, h, mi, s);
}
inline std::string Text(const platform::OleDate& d) {
    return d.Format("%Y-%m-%d %H:%M:%S");
}

} // namespace plintar_test
