/*
 * Holds the process-wide main window in a QPointer, which turns null when the window is destroyed.
 */
#include "platform/gui/MainWnd.h"

#include <QPointer>

namespace platform::gui {

namespace {
QPointer<Window>& MainSlot() {
    static QPointer<Window> main;
    return main;
}
} // namespace

Window* GetMainWnd() {
    return MainSlot().data();
}

void SetMainWnd(Window* window) {
    MainSlot() = window;
}

} // namespace platform::gui
