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
    const char* name;
};
// Stocks, VeskOrders and VeskManOrders share the market feed's ids; the others sit on ids
// the market feed leaves free.
inline constexpr BrokerTable kBrokerTables[] = {
    {50, "Stocks"},       {54, "VeskOrders"},    {60, "VeskManOrders"}, {70, "VeskAccounts"},
    {71, "VeskOrderTmp"}, {72, "VeskOrderTmp2"}, {73, "VeskOrderVia"},  {74, "VeskExecutionRule"},
    {75, "PPower"},       {76, "BKeeper"},       {77, "OrderStatus"},
};

inline bool IsBrokerTableName(std::string_view name) {
    for (const BrokerTable& t : kBrokerTables)
        if (name == t.name)
            return true;
    return false;
}

} // namespace olbem
