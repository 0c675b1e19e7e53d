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
bool g_trackerGiven = false;

} // namespace

PopupTrackFn SetPopupTracker(PopupTrackFn tracker) {
    PopupTrackFn previous = Slot();
    g_trackerGiven = bool(tracker);
    Slot() = tracker ? std::move(tracker) : PopupTrackFn(PlainTrack);
    return previous;
}

bool HasPopupTracker() {
    return g_trackerGiven;
}

std::uint32_t TrackPopupReturnCmd(const platform::gui::Menu& menu, const QPoint& screen,
                                  QWidget* owner, bool rightButton) {
    return Slot()(menu, screen, owner, rightButton);
}

} // namespace olbem
