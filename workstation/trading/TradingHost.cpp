/*
 * Holds the one host object, built on first use, and answers for its empty slots: English for the
 * language, the present time for the server date.
 */
#include "workstation/trading/TradingHost.h"

namespace olbem {

TradingHost& GetTradingHost() {
    static TradingHost host;
    return host;
}

platform::Language HostLanguage() {
    const TradingHost& host = GetTradingHost();
    return (host.interfaceLanguage ? host.interfaceLanguage() : std::nullopt)
        .value_or(platform::Language::English);
}

platform::OleDate HostServerDate() {
    platform::OleDate d = platform::OleDate::Now();
    if (GetTradingHost().serverDate)
        GetTradingHost().serverDate(d);
    return d;
}

} // namespace olbem
