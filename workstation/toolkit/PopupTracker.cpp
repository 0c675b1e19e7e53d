#include "workstation/toolkit/PopupTracker.h"

#include <QMenu>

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

PopupTrackFn& Slot() {
    static PopupTrackFn tracker = PlainTrack;
    return tracker;
}

} // namespace

PopupTrackFn SetPopupTracker(PopupTrackFn tracker) {
    PopupTrackFn previous = Slot();
    Slot() = tracker ? std::move(tracker) : PopupTrackFn(PlainTrack);
    return previous;
}

std::uint32_t TrackPopupReturnCmd(const platform::gui::Menu& menu, const QPoint& screen,
                                  QWidget* owner, bool rightButton) {
    return Slot()(menu, screen, owner, rightButton);
}

} // namespace olbem
