#include "platform/gui/MouseTracking.h"

#include "platform/gui/ProcessHooks.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

namespace platform::gui {

namespace {

QPointer<Window>& CaptureSlot() {
    static QPointer<Window> capture;
    return capture;
}

// Delivers one leave to its window and removes itself.
class LeaveWatcher : public QObject {
public:
    explicit LeaveWatcher(Window* window)
        : QObject(window), m_window(window), m_handle(window->Handle()) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A window being destroyed gets a last leave from Qt; it takes no more messages.
        if (watched == m_window && e->type() == QEvent::Leave &&
            Window::FromHandle(m_handle) != m_window)
            return false;
        if (watched == m_window && e->type() == QEvent::Leave) {
            m_window->removeEventFilter(this);
            deleteLater();
            m_done = true;
            m_window->SendMessage(WM_MOUSELEAVE_CLIENT, 0, 0);
        }
        return false;
    }

public:
    bool m_done = false;

private:
    Window* m_window;
    std::uint32_t m_handle;
};

LeaveWatcher* PendingOf(const Window* window) {
    for (QObject* child : window->children())
        if (auto* w = dynamic_cast<LeaveWatcher*>(child); w && !w->m_done)
            return w;
    return nullptr;
}

} // namespace

Window* SetCapture(Window* window) {
    Window* previous = CaptureSlot().data();
    if (previous && previous != window)
        previous->releaseMouse();
    CaptureSlot() = window;
    if (window)
        window->grabMouse();
    return previous;
}

bool ReleaseCapture() {
    Window* holder = CaptureSlot().data();
    if (!holder)
        return false;
    holder->releaseMouse();
    CaptureSlot() = nullptr;
    return true;
}

Window* GetCapture() {
    return CaptureSlot().data();
}

bool TrackMouseLeave(Window* window) {
    if (!window)
        return false;
    if (!PendingOf(window))
        new LeaveWatcher(window);
    return true;
}

bool IsTrackingMouseLeave(const Window* window) {
    return window && PendingOf(window) != nullptr;
}

namespace {
bool& WarpAllowed() {
    static bool allowed = true;
    return allowed;
}
} // namespace

bool WarpCursor(QPoint screen) {
    if (!WarpAllowed() || QGuiApplication::platformName().startsWith("wayland"))
        return false;
    QCursor::setPos(screen);
    return QCursor::pos() == screen;
}

bool CursorWarpAllowed() {
    return WarpAllowed();
}

void SetCursorWarpAllowed(bool allowed) {
    WarpAllowed() = allowed;
}

} // namespace platform::gui
