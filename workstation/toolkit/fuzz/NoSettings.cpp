// The settings store stands empty for the palette readers: they read files, never settings.
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

int ReadRegistryValue(const std::string&, const std::string&, std::string&) {
    return 0;
}

int WriteRegistryValue(const std::string&, const std::string&, const std::string&) {
    return 0;
}

} // namespace olbem
