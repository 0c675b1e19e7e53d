/*
 * Asks the system for user, host and kernel in turn; a failed lookup leaves a placeholder and the
 * rest still follow.
 */
#include "workstation/feed/wire/ClientId.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/Number.h"

namespace olbem {

std::string AppendClientId() {
    std::string out;
    const passwd* pw = ::getpwuid(::getuid());
    out += pw && pw->pw_name && *pw->pw_name ? pw->pw_name : "???";
    out += '@';
    // A truncated host name may come back unterminated; the zeroed last byte, kept out of the
    // call, ends it.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0])
        out += host;
    else
        out += "???";
    utsname u{};
    int major = 0, minor = 0;
    // Release "6.8.0-41" gives " (6.8.2)": the last number is fixed, not read from the kernel.
    if (::uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2)
        out += platform::FormatC(" (%d.%d.%d)", major, minor, 2);
    else
        out += " (?)";
    return out;
}

} // namespace olbem
