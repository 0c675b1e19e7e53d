#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/PathMap.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"

// What the main frame's tests start the real program on: the seeded data root with the
// database driver beside the program, and a loopback market server that knows the trader.
namespace olbem::test {

// The seeded database in the data root and the driver as the build placed it in a "prog"
// folder of the test's own, which the program is started from. The data-source step writes
// the user's ODBC file: it stays inside the root too. The driver is copied once, since a
// library may stay mapped after its last user lets go.
inline void SeedProgramRoot(std::filesystem::path& prog) {
    ::setenv("ODBCINI", (platform::PathMap::Root() / "odbc.ini").c_str(), 1);
    std::string error;
    ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
    prog = platform::PathMap::Root() / "prog";
    std::filesystem::create_directories(prog);
    if (!std::filesystem::exists(prog / "libsorbix.so"))
        std::filesystem::copy_file(QEB_DRIVER_FILE, prog / "libsorbix.so");
}

// The market on a free port without its ticks, "trader" / "secret1" among its users, with
// `privileges` added to the server's ("4=1|" makes an administrator).
inline void StartTraderMarket(std::unique_ptr<loopback::MarketServer>& server,
                              const std::string& privileges = {}) {
    loopback::MarketSettings settings;
    settings.port = 0;
    settings.tickMs = 0;
    settings.users["trader"] = "secret1";
    settings.privileges += privileges;
    server = std::make_unique<loopback::MarketServer>(settings, loopback::MarketData::BuiltIn());
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
}

} // namespace olbem::test
