#pragma once

#include <string>

namespace olbem {

// The client identity of the login line, "user@computer (major.minor.2)": the user and
// computer names ("???" for a name that cannot be read) and the kernel's version, " (?)" when
// that cannot be read.
std::string AppendClientId();

} // namespace olbem
