#include "workstation/toolkit/PopupMenus.h"

#include <QMenu>
#include <QPointer>

namespace olbem {

using namespace platform::gui;

namespace {
PopupPresenter g_presenter;
}

void SetPopupPresenter(PopupPresenter presenter) {
    g_presenter = std::move(presenter);
}

bool HasPopupPresenter() {
    return bool(g_presenter);
}

void ShowPopupMenu(const Menu& menu, QPoint screen, std::uint32_t flags, Window* owner) {
    if (g_presenter) {
        g_presenter(menu, screen, flags, owner);
        return;
    }
    auto* popup = new QMenu(owner);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Window> target = owner;
    FillQMenu(popup, menu, owner, [target](std::uint32_t id) {
        if (target)
            target->SendMessage(WM_COMMAND, WPARAM(id), 0);
    });
    popup->popup(screen);
}

} // namespace olbem
