#pragma once

#include <cstdint>
#include <functional>

#include <QPoint>

#include "platform/gui/Menu.h"

class QWidget;

// How the toolkit's own windows show a context menu: the menu at a screen point, owned by
// `owner`, answering the chosen command id (0 when nothing was chosen) instead of sending it.
// The default is a plain Qt menu; the program installs its owner-drawn menus here.
namespace olbem {

using PopupTrackFn = std::function<std::uint32_t(
    const platform::gui::Menu& menu, const QPoint& screen, QWidget* owner, bool rightButton)>;

// Installs a tracker (an empty one restores the default); returns the previous one.
PopupTrackFn SetPopupTracker(PopupTrackFn tracker);
bool HasPopupTracker();
std::uint32_t TrackPopupReturnCmd(const platform::gui::Menu& menu, const QPoint& screen,
                                  QWidget* owner, bool rightButton = false);

} // namespace olbem
