#include "workstation/toolkit/PopupTracker.h"

#include <QMenu>

#include "workstation/toolkit/HookSlot.h"

namespace olbem {

namespace {

std::uint32_t PlainTrack(const platform::gui::Menu& menu, const QPoint& screen, QWidget* owner,
                         bool) {
    QMenu qmenu(owner);
    std::uint32_t chosen = 0;
    platform::gui::FillQMenu(&qmenu, menu, nullptr, [&](std::uint32_t id) { chosen = id; });
    qmenu.exec(screen);
    return chosen;
}

HookSlot<PopupTrackFn>& Slot() {
    static HookSlot<PopupTrackFn> slot{PopupTrackFn(PlainTrack)};
    return slot;
}

} // namespace

PopupTrackFn SetPopupTracker(PopupTrackFn tracker) {
    return Slot().Install(std::move(tracker));
}

bool HasPopupTracker() {
    return Slot().Given();
}

std::uint32_t TrackPopupReturnCmd(const platform::gui::Menu& menu, const QPoint& screen,
                                  QWidget* owner, bool rightButton) {
    return Slot().Current()(menu, screen, owner, rightButton);
}

} // namespace olbem
