// Server messages of any shape through the dispatcher into declared market tables: nothing may
// crash, hang or read out of bounds. Input: messages separated by '\n'.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/EventLoop.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ManualLoop loop;
    feedtest::FakePort port;
    olbem::MarketSession session(port, loop);
    for (const char* line :
         {"SK:1", "FDef:0|101,117,102,103,409,410", "E:30=All_Symbols", "T:30;2=SCode;",
          "D:30;EGS1|2=FE;", "E:8=SymbolMarketStats", "T:8;101=SymbolID;102=GroupID|N;",
          "T:9;103=LastTradePrice|N;", "E:1=SymbolTrade", "T:1;101=SymbolID;409=TradePrice|N;",
          "E:14=MarketByPrice", "E:16=Orders", "T:16;1=SymbolID;2=OrderType|N;3=Price|N;"})
        session.OnServerMessage(line);
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    while (from <= input.size()) {
        std::size_t end = input.find('\n', from);
        if (end == std::string::npos)
            end = input.size();
        session.OnServerMessage(input.substr(from, end - from));
        from = end + 1;
    }
    return 0;
}
