#include "workstation/toolkit/OwnerDrawnPopups.h"

#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/PopupTracker.h"

namespace olbem {

using platform::gui::CMenu;
using platform::gui::Menu;
using platform::gui::Window;

namespace {

int Track(const Menu& menu, QPoint screen, std::uint32_t flags, Window* owner) {
    CMenu popup;
    if (!popup.Attach(platform::gui::CreateMenuFrom(menu)))
        return 0;
    return TrackGMenuPopup(&popup, flags, screen.x(), screen.y(), owner);
}

} // namespace

void InstallOwnerDrawnPopups() {
    SetPopupPresenter([](const Menu& menu, QPoint screen, std::uint32_t flags, Window* owner) {
        Track(menu, screen, flags, owner);
    });
    SetPopupTracker([](const Menu& menu, const QPoint& screen, QWidget* owner,
                       bool rightButton) -> std::uint32_t {
        std::uint32_t flags = platform::gui::TPM_RETURNCMD;
        if (rightButton)
            flags |= platform::gui::TPM_RIGHTBUTTON;
        const int chosen = Track(menu, screen, flags, dynamic_cast<Window*>(owner));
        return chosen > 0 ? static_cast<std::uint32_t>(chosen) : 0;
    });
}

} // namespace olbem
