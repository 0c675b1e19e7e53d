#pragma once

#include <string_view>

#include "platform/core/Language.h"

// What both ends of the broker line agree on: the port, the handshake sentence and the broker
// tables, as the loopback broker server and the logon share them.
namespace olbem {

inline constexpr int kBrokerPort = 4891;
// The sentence of the handshake line (43 characters); the setting BrokerHandshakeSentence
// replaces it, the loopback broker server's --handshake likewise.
inline constexpr const char* kDefaultBrokerHandshake =
    "Loopback broker sends greetings to you all.";
// The handshake's "Update:" number.
inline constexpr int kBrokerUpdateNumber = 7;
// The connections manager's broker-list request, unless the settings say otherwise.
inline constexpr const char* kDefaultHiddenUser = "^^";
inline constexpr const char* kDefaultHiddenPassword = ".7351.846157";
// The line numbers the interface language 1 Arabic, 2 English, unlike the files' 0 and 1.
constexpr int BrokerLanguageNumber(platform::Language language) noexcept {
    return platform::IsArabic(language) ? 1 : 2;
}

struct BrokerTable {
    int id;
    const char* name;  // as the broker's "E" line names it
    const char* local; // the local table it fills
};
// Stocks, VeskOrders and VeskManOrders share the market feed's ids; the others sit on ids
// the market feed leaves free. The broker's order states arrive as "OrderStatus", the name of
// the local reference table of the market's order states (Val, Eng_Name, Arb_Name): they are
// kept as "VeskOrderStatus" instead, so neither hides the other.
inline constexpr BrokerTable kBrokerTables[] = {
    {50, "Stocks", "Stocks"},
    {54, "VeskOrders", "VeskOrders"},
    {60, "VeskManOrders", "VeskManOrders"},
    {70, "VeskAccounts", "VeskAccounts"},
    {71, "VeskOrderTmp", "VeskOrderTmp"},
    {72, "VeskOrderTmp2", "VeskOrderTmp2"},
    {73, "VeskOrderVia", "VeskOrderVia"},
    {74, "VeskExecutionRule", "VeskExecutionRule"},
    {75, "PPower", "PPower"},
    {76, "BKeeper", "BKeeper"},
    {77, "OrderStatus", "VeskOrderStatus"},
};
inline constexpr const char* kBrokerOrderStatusTable = "VeskOrderStatus";

// The local table a broker table of that name fills; null for a name the broker does not use.
inline const char* LocalBrokerTableName(std::string_view name) {
    for (const BrokerTable& t : kBrokerTables)
        if (name == t.name)
            return t.local;
    return nullptr;
}

inline bool IsBrokerTableName(std::string_view name) {
    return LocalBrokerTableName(name) != nullptr;
}

} // namespace olbem
