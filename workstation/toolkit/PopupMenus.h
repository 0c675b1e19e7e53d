#pragma once

#include <cstdint>
#include <functional>

#include <QPoint>

#include "platform/gui/Menu.h"
#include "platform/gui/Window.h"

// How the toolkit's bars and frames show a pop-up menu: one place, so the themed pop-up
// can take over every one of them at once.
namespace olbem {

// The pop-up tracks the right button (TPM_RIGHTBUTTON).
constexpr std::uint32_t kPopupRightButton = 0x0002;

// (menu, screen point, flags, owner): the owner receives the chosen item's WM_COMMAND.
using PopupPresenter =
    std::function<void(const platform::gui::Menu&, QPoint, std::uint32_t, platform::gui::Window*)>;
// Null restores the default: a Qt pop-up filled from the menu, with the owner's update
// handlers run before it opens; it returns at once (not modal).
void SetPopupPresenter(PopupPresenter presenter);
bool HasPopupPresenter();
void ShowPopupMenu(const platform::gui::Menu& menu, QPoint screen, std::uint32_t flags,
                   platform::gui::Window* owner);

} // namespace olbem
