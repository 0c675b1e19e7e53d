// Random lines from a broker server, one a line, through the logon's dispatch and the order
// rules' readers of server text: nothing crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/trading/core/OrderRules.h"
#include "workstation/trading/core/fuzz/BrokerPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static olbem::ProgLink hub;
    olbem::SetProgLink(&hub);
    platform::ManualLoop loop;
    brokerfuzz::NullPort port;
    olbem::VeskConfig config;
    config.marketUserId = "mkt7";
    config.clientId = "fuzz";
    olbem::VeskCon logon(loop, port, config);
    logon.SetUserId("u1");
    logon.SetPassword("secret1");
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : platform::SplitKeepingEmpty(text, '\n')) {
        logon.OnServerMessage(line);
        olbem::ParsePrivileges(line);
        olbem::JudgeReply(true, line);
        olbem::JudgeReply(false, line);
        olbem::IsPrivateText(line);
        std::string symbol;
        int custodian = 0;
        olbem::SplitDroppedHolding(line, symbol, custodian);
        olbem::HoldingOfAccount(line, "1001");
    }
    loop.Advance(1000);
    olbem::SetProgLink(nullptr);
    return 0;
}
