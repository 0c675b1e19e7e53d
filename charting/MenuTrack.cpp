/*
 * Shows a pop-up menu through an installed tracker, or through a modal Qt menu when none is set.
 */
#include "charting/MenuTrack.h"

#include <QMenu>

namespace vantrel {

namespace {

MenuTracker& Slot() {
    static MenuTracker tracker;
    return tracker;
}

} // namespace

MenuTracker SetMenuTracker(MenuTracker tracker) {
    MenuTracker previous = std::move(Slot());
    Slot() = std::move(tracker);
    return previous;
}

std::uint32_t TrackMenu(const platform::gui::Menu& menu, QPoint screen, QWidget* owner) {
    if (const MenuTracker& tracker = Slot())
        return tracker(menu, screen, owner);
    QMenu popup(owner);
    // Stays 0 when the menu is dismissed without a choice.
    std::uint32_t chosen = 0;
    // The callback writes to a local, which exec() keeps alive by blocking.
    platform::gui::FillQMenu(&popup, menu, nullptr, [&chosen](std::uint32_t id) { chosen = id; });
    popup.exec(screen);
    return chosen;
}

} // namespace vantrel
