#include "platform/gui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QVariant>

#include <mutex>

#include "platform/gui/Resources.h"

namespace platform::gui {

namespace {
const QEvent::Type kMessageEvent = QEvent::Type(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    MessageEvent(std::uint32_t msg, WPARAM w, LPARAM l)
        : QEvent(kMessageEvent), msg(msg), w(w), l(l) {}
    std::uint32_t msg;
    WPARAM w;
    LPARAM l;
};

const char* const kControlIdProperty = "qebControlId";

// Live windows by handle. Posting under the lock means a window cannot finish dying between
// the look-up and the post; Qt drops the events of a destroyed receiver.
struct HandleRegistry {
    std::mutex lock;
    std::map<std::uint32_t, Window*> live;
    std::uint32_t next = 1;
};
HandleRegistry& Handles() {
    static HandleRegistry r;
    return r;
}
} // namespace

Window::Window(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // Top-level windows made after a language switch take the new direction (children follow
    // their parents); open ones keep theirs until their own handlers refresh them.
    if (!parent)
        setLayoutDirection(Resources::CurrentLayoutDirection());
    std::lock_guard<std::mutex> guard(Handles().lock);
    m_handle = Handles().next++;
    Handles().live[m_handle] = this;
}

Window::~Window() {
    std::lock_guard<std::mutex> guard(Handles().lock);
    Handles().live.erase(m_handle);
}

Window* Window::FromHandle(std::uint32_t handle) {
    std::lock_guard<std::mutex> guard(Handles().lock);
    auto it = Handles().live.find(handle);
    return it == Handles().live.end() ? nullptr : it->second;
}

bool Window::PostToHandle(std::uint32_t handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(Handles().lock);
    auto it = Handles().live.find(handle);
    if (it == Handles().live.end())
        return false;
    QCoreApplication::postEvent(it->second, new MessageEvent(msg, wParam, lParam));
    return true;
}

void Window::PostMessage(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(this, new MessageEvent(msg, wParam, lParam));
}

LRESULT Window::SendMessage(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    return WindowProc(msg, wParam, lParam);
}

void Window::SendMessageToDescendants(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    // Depth first in creation order; a handler may destroy windows, so each is held by a
    // guard.
    QList<QPointer<QWidget>> all;
    for (QWidget* w : findChildren<QWidget*>())
        all.append(w);
    for (auto& w : all)
        if (auto* win = dynamic_cast<Window*>(w.data()))
            win->SendMessage(msg, wParam, lParam);
}

void Window::OnMessage(std::uint32_t msg, MessageFn fn) {
    m_handlers[msg] = std::move(fn);
}

LRESULT Window::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (auto h = m_handlers.find(msg); h != m_handlers.end()) {
        auto fn = h->second; // the handler may replace itself
        return fn(wParam, lParam);
    }
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT Window::DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        OnTimer(std::uint32_t(wParam));
        return 0;
    case WM_COMMAND:
        return RunCommandReporting(*this, std::uint32_t(wParam & 0xFFFF)) ? 1 : 0;
    case WM_CLOSE:
        close();
        return 0;
    default:
        return 0;
    }
}

bool Window::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
    KillTimer(id);
    int qtId = startTimer(int(intervalMs), Qt::PreciseTimer);
    if (qtId == 0)
        return false;
    m_timers[id] = qtId;
    m_byQtId[qtId] = id;
    return true;
}

bool Window::KillTimer(std::uint32_t id) {
    auto t = m_timers.find(id);
    if (t == m_timers.end())
        return false;
    killTimer(t->second);
    m_byQtId.erase(t->second);
    m_timers.erase(t);
    return true;
}

std::string Window::GetWindowText() const {
    return windowTitle().toStdString();
}

void Window::SetWindowText(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

Window* Window::FromWidget(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* win = dynamic_cast<Window*>(w))
            return win;
    return nullptr;
}

bool Window::event(QEvent* e) {
    if (e->type() == kMessageEvent) {
        auto* m = static_cast<MessageEvent*>(e);
        WindowProc(m->msg, m->w, m->l);
        return true;
    }
    return QWidget::event(e);
}

void Window::timerEvent(QTimerEvent* e) {
    auto t = m_byQtId.find(e->timerId());
    if (t == m_byQtId.end()) {
        QWidget::timerEvent(e);
        return;
    }
    WindowProc(WM_TIMER, t->second, 0);
}

int ControlId(const QWidget* widget) {
    if (!widget)
        return -1;
    if (auto* w = dynamic_cast<const Window*>(widget))
        return w->GetDlgCtrlID();
    QVariant v = widget->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : -1;
}

void SetControlId(QWidget* widget, int id) {
    if (auto* w = dynamic_cast<Window*>(widget))
        w->SetDlgCtrlID(id);
    else
        widget->setProperty(kControlIdProperty, id);
}

QWidget* FindControl(const QWidget* parent, int id) {
    if (!parent || id == -1)
        return nullptr;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (ControlId(w) == id)
            return w;
    return nullptr;
}

} // namespace platform::gui
