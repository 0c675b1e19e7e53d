#pragma once

#include <string>
#include <vector>

#include "tools/market/MarketServer.h"

namespace loopbacktest {

// The lines the server got, over all its connections, that start with the key.
inline std::vector<std::string> ReceivedStartingWith(const loopback::MarketServer& server,
                                                     const std::string& key) {
    std::vector<std::string> out;
    for (const auto& connection : server.Received())
        for (const auto& line : connection)
            if (line.rfind(key, 0) == 0)
                out.push_back(line);
    return out;
}

} // namespace loopbacktest
