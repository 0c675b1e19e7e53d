#pragma once

#include <cstdint>
#include <functional>

#include <QPoint>

#include "platform/gui/Menu.h"

class QWidget;

// How the library's windows show a pop-up menu: the menu at a screen point for an owner,
// answering the chosen command id (0 for none); the owner then runs the command itself.
// The default is a Qt menu; tests install a tracker that chooses.
namespace vantrel {

using MenuTracker =
    std::function<std::uint32_t(const platform::gui::Menu& menu, QPoint screen, QWidget* owner)>;

// An empty tracker restores the default; returns the previous one.
MenuTracker SetMenuTracker(MenuTracker tracker);
std::uint32_t TrackMenu(const platform::gui::Menu& menu, QPoint screen, QWidget* owner);

} // namespace vantrel
