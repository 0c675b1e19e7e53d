#pragma once

#include <optional>

#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"

namespace olbem {

// The first popup of a menu resource, copied for the caller to change; nothing when the
// resource or its popup is missing.
inline std::optional<platform::gui::Menu> FirstPopup(int menuId) {
    std::optional<platform::gui::Menu> base = platform::gui::Resources::LoadMenu(menuId);
    const platform::gui::Menu* popup = base ? base->GetSubMenu(0) : nullptr;
    if (popup == nullptr)
        return std::nullopt;
    return popup->Clone();
}

} // namespace olbem
