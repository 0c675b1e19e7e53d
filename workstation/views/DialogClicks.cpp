/*
 * Registers one WM_COMMAND handler that owns the click map and looks up the low word of wParam; an
 * id without an entry, or another notification code, goes on to DefWindowProc.
 */
#include "workstation/views/DialogClicks.h"

#include <utility>

#include "platform/gui/Dialog.h"

namespace olbem {
namespace pg = platform::gui;

void OnClicks(pg::Dialog& dialog, std::map<int, std::function<void()>> handlers) {
    dialog.OnMessage(
        pg::WM_COMMAND, [&dialog, handlers = std::move(handlers)](pg::WPARAM w, pg::LPARAM l) {
            const auto it = handlers.find(int(w & 0xFFFF));
            if (((w >> 16) & 0xFFFF) == pg::Dialog::BN_CLICKED && it != handlers.end()) {
                it->second();
                return pg::LRESULT(0);
            }
            return dialog.DefWindowProc(pg::WM_COMMAND, w, l);
        });
}

} // namespace olbem
