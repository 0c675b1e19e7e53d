#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Language.h"
#include "platform/core/OleDate.h"

// What the broker views and the order form take from the application that hosts them. The
// program's wiring fills it; an empty slot answers as a run without an application does.
namespace olbem {

struct TradingHost {
    // None without an application.
    std::function<std::optional<platform::Language>()> interfaceLanguage;
    // The market server's date; left as given without one.
    std::function<void(platform::OleDate&)> serverDate;
    std::function<std::string(const std::string& name)> setting; // "" when unset
    std::function<void(const std::string& symbol, std::string& name, platform::Language)>
        symbolName;
};

TradingHost& GetTradingHost();

// The slots' answers, with the defaults of an empty slot.
platform::Language HostLanguage();
platform::OleDate HostServerDate();

} // namespace olbem
